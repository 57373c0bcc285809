#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the Windows program's first page under Xvfb and Wine, as
# korvel.exe draws it (the classic controls) and as korvel_visual_styles.exe
# does (the common controls 6 with visual styles), in one Wine prefix with
# Wine's own visual style on, so that only the programs' manifests differ:
#   docs/windows-classic-look.png, docs/windows-visual-styles.png
# Run it after ./scripts/windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
install_missing xvfb xauth xdotool imagemagick

cmake --build build-windows --target korvel korvel_visual_styles

export WINEPREFIX=$PWD/build-windows/looks-prefix
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh
# shellcheck source=scripts/x-session.sh
source scripts/x-session.sh

work=$(mktemp -d)
stop() {
  x_session_stop
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
x_session_start

wine_prefix_make
# Wine's own visual style, which the classic prefix turns off.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
  /v ThemeActive /d 1 /f >/dev/null 2>&1
wineserver -w

# Starts a copy of the program in a folder of its own (a portable copy with
# the factory settings) and takes the picture of its window.
picture() {
  mkdir -p "$work/$2"
  cp "$1" "$work/$2/korvel.exe"
  cd "$work/$2"
  korvel_start "${russian[@]}" wine korvel.exe
  cd - >/dev/null
  sleep 1
  xdotool mousemove --window "$korvel_window" 0 0
  sleep 0.3
  import -window "$korvel_window" "docs/$2.png"
  kill "$korvel_pid" 2>/dev/null || true
  wait "$korvel_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w
  echo "written: docs/$2.png"
}

picture build-windows/korvel.exe windows-classic-look
picture build-windows/korvel_visual_styles.exe windows-visual-styles
