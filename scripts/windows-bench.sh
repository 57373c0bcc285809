#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows start-up benchmark (bench/win32_startup_bench.py): korvel.exe
# against a bare Win32 program, both under Wine, RUNS starts each (default
# 41), after a returning user's start-up ("stored": every option saved,
# passwords sealed, full histories), a first one ("fresh": none of korvel's
# files), or both, each reported on its own. Run by hand, after
# scripts/windows.sh has configured build-windows/:
#   scripts/windows-bench.sh [RUNS] [stored|fresh|both]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-41}
case ${2:-both} in
  stored | fresh) start_ups=("$2") ;;
  both) start_ups=(stored fresh) ;;
  *)
    echo "usage: $0 [RUNS] [stored|fresh|both]" >&2
    exit 2
    ;;
esac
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

# Each start-up in a folder of its own, made anew: the programs as they are
# installed, without their debugging sections (Wine reads an image's
# sections into memory whole, and those would be most of either program's
# memory); korvel.ini and the histories beside them for a returning user;
# and the list of the windows korvel's main window is made of then.
for start_up in "${start_ups[@]}"; do
  folder=$bench/$start_up
  rm -rf "$folder"
  mkdir -p "$folder"
  for program in win32_startup_probe win32_control_list win32_minimal_window; do
    x86_64-w64-mingw32-strip -o "$folder/$program.exe" \
      "$build/bench/$program.exe"
  done
  (cd "$folder" &&
    "${KORVEL_WINE:-wine}" win32_control_list.exe startup.windows startup.shown \
      "$start_up")
done
for start_up in "${start_ups[@]}"; do
  python3 bench/win32_startup_bench.py "$bench/$start_up" "$runs"
done
