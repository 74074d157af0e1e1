# Fails when a file includes what its layer may not use. Run as
#   cmake -DROOT=<source dir> -DMAP=<layers.txt> [-DMODEL_WORLD=ON] -P CheckLayers.cmake
# MAP holds one "LAYER path" line per file, the path relative to ROOT.
#
# The rules:
# - each layer includes only its own files and those of the layers it may use;
# - the core includes no Qt header;
# - no file but the frame's own and the program's main includes ui/FrmMain.h;
# - with MODEL_WORLD, nothing in model/ includes world/.

cmake_minimum_required(VERSION 3.25)

set(USES_CORE CORE)
set(USES_KIT KIT CORE)
set(USES_PRINT PRINT CORE)
set(USES_EDITOR EDITOR KIT CORE)
set(USES_TOOL TOOL KIT CORE)
set(USES_WIZARD WIZARD EDITOR TOOL KIT PRINT CORE)
set(USES_PROGRAM PROGRAM WIZARD EDITOR TOOL KIT PRINT CORE)
set(USES_CLI CLI PRINT CORE)
set(FRAME_HEADER ui/FrmMain.h)
set(FRAME_FILES ui/FrmMain.cpp ui/FrmMainCharacter.cpp ui/FrmMainPrint.cpp app/main.cpp)

file(STRINGS ${MAP} entries)
foreach(entry ${entries})
  string(REPLACE " " ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 path)
  set("LAYER_OF_${path}" ${layer})
endforeach()

set(faults)
foreach(entry ${entries})
  string(REPLACE " " ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 path)
  file(STRINGS ${ROOT}/${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
    if(layer STREQUAL "CORE" AND included MATCHES "^Q[A-Za-z]*$|^Qt[A-Za-z]*/")
      list(APPEND faults "${path}: the core includes the Qt header <${included}>")
      continue()
    endif()
    if(included STREQUAL FRAME_HEADER AND NOT path IN_LIST FRAME_FILES)
      list(APPEND faults "${path}: only the frame includes ${FRAME_HEADER}")
      continue()
    endif()
    if(MODEL_WORLD AND path MATCHES "^model/" AND included MATCHES "^world/")
      list(APPEND faults "${path}: the model includes ${included} from the world")
      continue()
    endif()
    if(DEFINED "LAYER_OF_${included}")
      set(target_layer "${LAYER_OF_${included}}")
      if(NOT target_layer IN_LIST USES_${layer})
        list(APPEND faults "${path}: the ${layer} layer may not include ${included} of the ${target_layer} layer")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layer rules broken:\n  ${text}")
endif()
