# The one version of the program: both programs' --version, the About box,
# the AppStream release and the Debian package show it. The project version
# is its number; the release letter follows it.
set(TAMSHOLT_RELEASE_LETTER "b")
set(TAMSHOLT_VERSION "${PROJECT_VERSION}${TAMSHOLT_RELEASE_LETTER}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/TamsholtVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/TamsholtVersion.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
