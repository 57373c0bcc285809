# SPDX-License-Identifier: GPL-3.0-or-later
# Settings shared by every target of the project, and the test helper.

add_library(korvel_common INTERFACE)
target_compile_features(korvel_common INTERFACE cxx_std_20)
target_compile_options(korvel_common INTERFACE -Wall -Wextra -Wpedantic
                                               -Wshadow -Wnon-virtual-dtor)
target_compile_definitions(
  korvel_common INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                          QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_include_directories(korvel_common INTERFACE ${PROJECT_SOURCE_DIR}/src)

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# korvel_add_library(NAME SOURCES ... LINKS ...)
# A static library of the layer whose folder under src/ adds it. Of the
# project's libraries, LINKS may name only those of the layers that the
# layer may include (Layers.cmake); anything else stops the configuration.
function(korvel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT layer IN_LIST KORVEL_LAYERS)
    message(FATAL_ERROR "${name}: src/${layer} is no layer of Layers.cmake")
  endif()
  set(allowed ${layer} ${KORVEL_LAYER_${layer}_MAY_INCLUDE})
  foreach(link IN LISTS ARG_LINKS)
    if(NOT link MATCHES "^korvel_")
      continue()
    endif()
    # The layers below are added first: a library not there yet is above.
    set(link_layer "a layer above")
    if(TARGET ${link})
      get_target_property(link_layer ${link} KORVEL_LAYER)
    endif()
    if(NOT link_layer IN_LIST allowed)
      message(FATAL_ERROR "${name} (${layer}) may not link ${link} (${link_layer}): see cmake/Layers.cmake")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES KORVEL_LAYER ${layer})
  target_link_libraries(${name} PUBLIC korvel_common ${ARG_LINKS})
endfunction()

# korvel_add_test(NAME name SOURCES ... LINKS ... [GUI] [ENVIRONMENT ...]
#                 [LABELS ...] [TIMEOUT seconds])
# Registers a GoogleTest program. Every test gets a private HOME,
# XDG_RUNTIME_DIR and XDG folders under the build tree, so nothing touches the
# developer's own files; GUI tests also run with the offscreen platform.
function(korvel_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LINKS;ENVIRONMENT;LABELS"
                        ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korvel_common ${ARG_LINKS}
                                        GTest::gtest GTest::gmock)
  if(NOT ARG_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Wine shows the machine's own files on drive Z:.
  set(drive "")
  if(WIN32)
    set(drive "Z:")
  endif()
  target_compile_definitions(
    ${name} PRIVATE KORVEL_TEST_DATA="${drive}${PROJECT_SOURCE_DIR}/tests"
                    KORVEL_SOURCE_DIR="${drive}${PROJECT_SOURCE_DIR}"
                    KORVEL_BINARY_DIR="${drive}${PROJECT_BINARY_DIR}")
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  # Under Wine the tests run as on a Russian Windows, whose ANSI code page
  # 1251 the program's files are written in; Wine takes it from LC_ALL.
  set(locale C.UTF-8)
  if(WIN32)
    set(locale ru_RU.UTF-8)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(
    ${name}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               LABELS "${ARG_LABELS}"
               ENVIRONMENT
               "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_STATE_HOME=${home}/.local/state;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/run;QT_QPA_PLATFORM=offscreen;LC_ALL=${locale};${ARG_ENVIRONMENT}"
  )
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
  endif()
  file(MAKE_DIRECTORY ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
       OWNER_EXECUTE)
endfunction()
