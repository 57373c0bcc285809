# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Makes the Wine prefix that the Windows test programs run in, once per build
# tree, and the glibc locale ru_RU.UTF-8 they run in. Wine's null display
# driver gives them real windows, messages and focus without an X server.
# Run as: cmake -DPREFIX=<folder> -DLOCALES=<folder> -P WinePrefix.cmake
if(NOT EXISTS ${LOCALES}/ru_RU.UTF-8)
  file(MAKE_DIRECTORY ${LOCALES})
  execute_process(COMMAND localedef -i ru_RU -f UTF-8 ${LOCALES}/ru_RU.UTF-8
                  RESULT_VARIABLE result)
  if(result)
    message(FATAL_ERROR "localedef failed (${result})")
  endif()
endif()
set(ready ${PREFIX}/korvel-prefix-ready)
if(EXISTS ${ready})
  return()
endif()
file(REMOVE_RECURSE ${PREFIX})

set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET
                  ERROR_VARIABLE errors)
  if(result)
    message(FATAL_ERROR "${ARGN} failed (${result}): ${errors}")
  endif()
endfunction()

run(wine wineboot --init)
run(wine reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f)
# The driver is chosen when the Wine server starts: let this one end.
run(wineserver --wait)
file(TOUCH ${ready})
