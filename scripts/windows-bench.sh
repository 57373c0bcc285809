#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows start-up benchmark (bench/win32_startup_bench.py): korvel.exe
# against a bare Win32 program, both under Wine, RUNS starts each (default
# 41). Run by hand, after scripts/windows.sh has configured build-windows/:
#   scripts/windows-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-41}
build="build-windows"
bench=$build/bench/startup

cmake --build $build --parallel 2 --target win32_startup_probe \
  win32_control_list win32_minimal_window

# A prefix of its own, as the tests' (null display driver, a Russian
# system), so that the benchmark and the tests leave each other alone.
export WINEPREFIX=$PWD/$build/bench/wine-prefix
export LOCPATH=$PWD/$build/locale
cmake -DPREFIX="$WINEPREFIX" -DLOCALES="$LOCPATH" -P cmake/WinePrefix.cmake
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=ru_RU.UTF-8
# The loader itself, without the wrapper script around it.
if [[ -x /usr/lib/wine/wine64 ]]; then
  export WINELOADER=/usr/lib/wine/wine64 KORVEL_WINE=/usr/lib/wine/wine64
fi

# One Wine server for every run, started and ended here.
wineserver -p </dev/null &>/dev/null || true # one may run already
trap 'wineserver -k || true' EXIT

# The programs as they are installed, without their debugging sections:
# Wine reads an image's sections into memory whole, and those would be most
# of either program's memory.
mkdir -p $bench
for program in win32_startup_probe win32_control_list win32_minimal_window; do
  x86_64-w64-mingw32-strip -o $bench/$program.exe $build/bench/$program.exe
done

# korvel.ini and the histories beside the programs, and the list of the
# windows korvel's main window is made of.
(cd $bench && "${KORVEL_WINE:-wine}" win32_control_list.exe startup.windows)
python3 bench/win32_startup_bench.py "$bench" "$runs"
