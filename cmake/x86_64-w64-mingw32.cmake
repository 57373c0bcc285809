# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows program with Debian's MinGW-w64 (POSIX threads) and
# runs its test programs under Wine:
#   cmake -S . -B build-windows \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVEL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained file per program: the C and C++ runtimes and the
# threads library linked in, only system DLLs imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Each test program runs under Wine in a prefix of its own build tree, made
# by the test fixture `wine_prefix`, so nothing touches the user's ~/.wine.
# The prefix has no Mono or Gecko to offer and nothing to log. The tests
# run as on a Russian system (LC_ALL=ru_RU.UTF-8, see korvel_add_test):
# Wine takes the ANSI code page 1251 from it, and file names with Cyrillic
# letters need the glibc locale too, which the fixture compiles into the
# build tree (LOCPATH) rather than into the system.
set(KORVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KORVEL_WINE_LOCALES ${CMAKE_BINARY_DIR}/locale)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${KORVEL_WINE_PREFIX} LOCPATH=${KORVEL_WINE_LOCALES}
    WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wine)
