# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, included by the root CMakeLists.txt with the toolchain
# cmake/x86_64-w64-mingw32.cmake: every layer but the Qt view, the Win32
# platform layer and renderer, korvel.exe, its installer, and the tests,
# run under Wine.

enable_language(RC)

# Wide-character Win32 calls only; Windows 7 is the oldest system targeted.
target_compile_definitions(
  korvel_common INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0601)

# korvel_add_windows_program(NAME SOURCES ... LINKS ...)
# A GUI program entered at wWinMain.
function(korvel_add_windows_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} WIN32 ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korvel_common ${ARG_LINKS})
  target_link_options(${name} PRIVATE -municode)
endfunction()

add_subdirectory(src/platform)
add_subdirectory(src/controls)
add_subdirectory(src/core)
add_subdirectory(src/settings)
add_subdirectory(src/ui)
add_subdirectory(src/winview)
add_subdirectory(src/app)
add_subdirectory(packaging/windows)
if(KORVEL_BUILD_BENCHMARKS)
  add_subdirectory(bench)
endif()

if(KORVEL_BUILD_TESTS)
  enable_testing()
  # GoogleTest from the sources Debian ships; nothing is downloaded.
  set(INSTALL_GTEST OFF)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL SYSTEM)

  # The Wine prefix the test programs run in (see korvel_add_test).
  add_test(NAME wine_prefix
           COMMAND ${CMAKE_COMMAND} -DPREFIX=${KORVEL_WINE_PREFIX}
                   -DLOCALES=${KORVEL_WINE_LOCALES} -P
                   ${PROJECT_SOURCE_DIR}/cmake/WinePrefix.cmake)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix
                                              TIMEOUT 300)

  add_subdirectory(tests)
endif()
