#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows the forms of the Win32 renderer under Xvfb and Wine and takes PNG
# pictures of them into build-windows/gallery/: the window with every kind of
# control, the main window's five pages and the about box. Run it after
# ./scripts/windows.sh; it installs Xvfb, xdotool and ImageMagick when they
# are missing.
#
# Wine runs as a Russian system (ANSI code page 1251, so "MS Sans Serif" has
# its Cyrillic letters) in a prefix of its own with Wine's fonts and the
# classic Windows colours.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
install_missing xvfb xauth xdotool imagemagick

cmake --build build-windows --target gallery
gallery=build-windows/tests/winview/gallery.exe
pictures=build-windows/gallery
mkdir -p "$pictures"

export WINEPREFIX=$PWD/build-windows/gallery-prefix
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh

# shellcheck source=scripts/x-session.sh
source scripts/x-session.sh
gallery_pid=""
stop() {
  if [[ -n $gallery_pid ]]; then kill "$gallery_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  x_session_stop
}
trap stop EXIT
x_session_start

wine_prefix_make

# Starts the gallery on a form and waits for its window. Without a window
# manager the X window is the client area with the menu bar above it.
window=""
show() {
  local started=$EPOCHREALTIME
  "${russian[@]}" wine "$gallery" "$1" &
  gallery_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --class gallery.exe 2>/dev/null |
      head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || { echo "the $1 window did not appear" >&2; return 1; }
  echo "$1: window after $(awk "BEGIN { print $EPOCHREALTIME - $started }") s"
  sleep 0.5
  xdotool mousemove --window "$window" 0 0
}

picture() {
  sleep 0.3
  import -window "$window" "$pictures/$1.png"
}

close() {
  kill "$gallery_pid" 2>/dev/null || true
  wait "$gallery_pid" 2>/dev/null || true
  gallery_pid=""
}

# The tabs of the five pages, below a menu bar of 19 pixels.
pages() {
  local tab_x=(30 90 170 258 340)
  for page in 1 2 3 4 5; do
    xdotool mousemove --window "$window" "${tab_x[$page - 1]}" 29 click 1
    xdotool mousemove --window "$window" 0 0
    picture "$1-page$page"
  done
}

show kinds
pages kinds
close
show main
pages main
close
show about
picture about
close
echo "written: $pictures/{kinds,main}-page{1..5}.png $pictures/about.png"
