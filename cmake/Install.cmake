# Install rules and the Debian package. Included at the end of the top-level
# CMakeLists.txt, once every target exists.
#
#   cmake --install build --prefix P     the tree below, into P
#   cd build && cpack -G DEB             tamsholt3e_<version>_<arch>.deb
include(GNUInstallDirs)

set(TAMSHOLT_APP_ID org.tamsholt.Tamsholt3e)
set(TAMSHOLT_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/tamsholt3e)
set(TAMSHOLT_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/desktop)

install(TARGETS tamsholt3e-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tamsholt3e)
  install(TARGETS tamsholt3e RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The bundled worlds are read from here; users' own worlds go to their data folder.
if(TARGET corerules)
  install(FILES ${BIN_DIR}/campaigns/corerules.tw3 DESTINATION ${TAMSHOLT_SHARE_DIR}/campaigns)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/help/tamsholt3e.html)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/help/tamsholt3e.html DESTINATION ${TAMSHOLT_SHARE_DIR})
endif()

# ---- the desktop: entry, AppStream data, file types, icons -------------------
install(FILES ${TAMSHOLT_DESKTOP_DIR}/${TAMSHOLT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAMSHOLT_DESKTOP_DIR}/${TAMSHOLT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TAMSHOLT_DESKTOP_DIR}/${TAMSHOLT_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TAMSHOLT_APP_ID}.xml)
install(FILES ${TAMSHOLT_DESKTOP_DIR}/icons/${TAMSHOLT_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAMSHOLT_DESKTOP_DIR}/icons/application-x-tamsholt3e-character.svg
              ${TAMSHOLT_DESKTOP_DIR}/icons/application-x-tamsholt3e-world.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
# The PNGs are rendered from the SVGs by `make icons` and kept in the repository.
install(DIRECTORY ${TAMSHOLT_DESKTOP_DIR}/icons/hicolor/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor FILES_MATCHING PATTERN "*.png")

# ---- the Debian package ----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsholt3e)
set(CPACK_PACKAGE_VERSION ${TAMSHOLT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tamsholt 3e developers")
set(CPACK_PACKAGE_CONTACT "The Tamsholt 3e developers <tamsholt3e@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hero generator for third-edition fantasy role-playing games")
set(CPACK_PACKAGE_DESCRIPTION
    "A player builds a character in a wizard of fourteen pages, saves it and exports its sheet; a game master edits the rules and saves them as a campaign world. With a command-line tool for worlds, characters and sheets.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tamsholt3e.example.org")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link (Qt, the C++ run-time) are found by
# dpkg-shlibdeps; a font for the windows where no desktop fonts are installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

# ---- tests of the installed tree and the package -------------------------------
option(TAMSHOLT_PACKAGE_TEST "Test the installed tree and the Debian package" ON)
if(TAMSHOLT_PACKAGE_TEST AND TARGET tamsholt3e AND TARGET corerules)
  add_test(NAME install_tree
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_tree.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  add_test(NAME debian_package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package.sh ${CMAKE_BINARY_DIR})
  # Both install from the one build tree: cpack too runs the install step.
  set_tests_properties(install_tree debian_package PROPERTIES RESOURCE_LOCK build_install TIMEOUT 300)
endif()
