# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Fails when a source under src/ breaks the rules of Layers.cmake: it
# includes a layer it may not, Qt outside the Qt layers, or a header of an
# operating system outside the places listed for that system's headers.
# Run as: cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# Whether the source (relative to src/) is in one of the places, each a
# folder or a file.
function(korvel_in_places source places result)
  set(inside FALSE)
  foreach(place IN LISTS places)
    if(source STREQUAL place OR source MATCHES "^${place}/")
      set(inside TRUE)
    endif()
  endforeach()
  set(${result} ${inside} PARENT_SCOPE)
endfunction()

# The places of each system's headers as the check's messages name them.
list(JOIN KORVEL_POSIX_PLACES ", " posix_places)
list(JOIN KORVEL_WINDOWS_PLACES ", " windows_places)

set(problems "")
foreach(layer IN LISTS KORVEL_LAYERS)
  set(allowed ${layer} ${KORVEL_LAYER_${layer}_MAY_INCLUDE})
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${layer}/*.h"
       "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_DIR}/src" "${source}")
    korvel_in_places(${relative} "${KORVEL_POSIX_PLACES}" posix_allowed)
    korvel_in_places(${relative} "${KORVEL_WINDOWS_PLACES}" windows_allowed)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(target IN_LIST KORVEL_LAYERS AND NOT target IN_LIST allowed)
          string(APPEND problems "\n  ${source}: ${layer} may not include ${target}: ${line}")
        endif()
      endif()
      if(NOT line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      string(TOLOWER "${header}" lower_header)
      if(header MATCHES "^Q[A-Za-z]+" AND NOT layer IN_LIST KORVEL_QT_LAYERS)
        string(APPEND problems "\n  ${source}: ${layer} may not include Qt: ${line}")
      elseif(lower_header MATCHES "^(${KORVEL_POSIX_HEADERS})$" AND NOT posix_allowed)
        string(APPEND problems "\n  ${source}: the POSIX header <${header}> belongs in ${posix_places}")
      elseif(lower_header MATCHES "^(${KORVEL_WINDOWS_HEADERS})$" AND NOT windows_allowed)
        string(APPEND problems "\n  ${source}: the Windows header <${header}> belongs in ${windows_places}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Layering broken:${problems}")
endif()
message(STATUS "Layering holds")
