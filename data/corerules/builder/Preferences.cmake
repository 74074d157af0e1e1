# Embeds the character builder's preferences for the core classes in the core
# as a text constant (they are not part of the world file).
set(BUILDER_PREFS ${CMAKE_SOURCE_DIR}/data/corerules/builder/preferences.json)
file(READ ${BUILDER_PREFS} TAMSHOLT_BUILDER_PREFERENCES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUILDER_PREFS})
configure_file(${CMAKE_SOURCE_DIR}/data/corerules/builder/BuilderPreferences.cpp.in
  ${CMAKE_BINARY_DIR}/generated/BuilderPreferences.cpp @ONLY)
target_sources(tamsholt_core PRIVATE ${CMAKE_BINARY_DIR}/generated/BuilderPreferences.cpp)
