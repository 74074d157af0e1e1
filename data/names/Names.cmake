# Compiles the two first-name lists into the core as text constants.
set(NAMES_DIR ${CMAKE_SOURCE_DIR}/data/names)
file(READ ${NAMES_DIR}/female-first-names.txt TAMSHOLT_FEMALE_NAMES)
file(READ ${NAMES_DIR}/male-first-names.txt TAMSHOLT_MALE_NAMES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${NAMES_DIR}/female-first-names.txt ${NAMES_DIR}/male-first-names.txt)
configure_file(${NAMES_DIR}/NameLists.cpp.in ${CMAKE_BINARY_DIR}/generated/NameLists.cpp @ONLY)
target_sources(tamsholt_core PRIVATE ${CMAKE_BINARY_DIR}/generated/NameLists.cpp)
