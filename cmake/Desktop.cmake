# What the programs take from the desktop files: the window icon (the same
# PNGs the install puts into the icon theme).
if(TARGET tamsholt3e)
  file(GLOB TAMSHOLT_ICON_PNGS RELATIVE ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor
       CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor/*/apps/org.tamsholt.Tamsholt3e.png)
  list(TRANSFORM TAMSHOLT_ICON_PNGS PREPEND ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor/)
  qt_add_resources(tamsholt3e tamsholt3e_icons PREFIX /icons
                   BASE ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor FILES ${TAMSHOLT_ICON_PNGS})
endif()
