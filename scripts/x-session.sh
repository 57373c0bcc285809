# SPDX-License-Identifier: GPL-3.0-or-later
# Driving the real korvel under Xvfb with xdotool. Sourced by the scripts
# that do so; every function works on the variables below.
#
#   x_session_start          a private Xvfb on a free display; sets DISPLAY
#   x_session_stop           ends what was started here
#   recorder FILE            an executable script body that appends its
#                            arguments to FILE, one per line, then "--"
#   korvel_start PROGRAM...  starts korvel in the background (the caller sets
#                            its environment) and waits for its window
#   click X Y                a left click at X, Y of the window's client area
#                            (below the menu bar)
#   click_menu X             a left click at X in the menu bar
#   type_into X Y TEXT       clicks a field and replaces its text
#   show_page N              clicks the tab of page N (1 to 5)
#   korvel_wait_end          waits until korvel has ended, returns its status

x_display_pid=""
korvel_pid=""
korvel_window=""
menu_height=0

x_session_start() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$display_file" \
    2>/dev/null &
  x_display_pid=$!
  local number=""
  for _ in $(seq 100); do
    number=$(cat "$display_file")
    [[ -n $number ]] && break
    sleep 0.1
  done
  rm -f "$display_file"
  [[ -n $number ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$number
}

x_session_stop() {
  if [[ -n $korvel_pid ]] && kill -0 "$korvel_pid" 2>/dev/null; then
    kill -KILL "$korvel_pid" 2>/dev/null || true
  fi
  if [[ -n $x_display_pid ]]; then
    kill "$x_display_pid" 2>/dev/null || true
    wait "$x_display_pid" 2>/dev/null || true
  fi
}

# A program that records each run's arguments, a line each and "--" after
# them, into the file. Asked for its version alone, as Korvel asks wget
# which downloader it is, it answers as GNU Wget 1.x and records nothing.
recorder() {
  printf '#!/bin/sh\nif [ "$*" = --version ]; then echo "GNU Wget 1.21.3 built on linux-gnu."; exit 0; fi\nfor argument in "$@"; do printf "%%s\\n" "$argument"; done >>%q\necho -- >>%q\n' \
    "$1" "$1"
}

korvel_start() {
  "$@" &
  korvel_pid=$!
  korvel_window=""
  for _ in $(seq 150); do
    korvel_window=$(xdotool search --all --pid "$korvel_pid" \
      --name "^Korvel v" 2>/dev/null | head -n1 || true)
    [[ -n $korvel_window ]] && break
    kill -0 "$korvel_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $korvel_window ]] || { echo "the window did not appear" >&2; return 1; }
  # The client area is 256 pixels high; the menu bar takes the rest.
  local height
  height=$(xdotool getwindowgeometry "$korvel_window" |
    awk '/Geometry/ { split($2, size, "x"); print size[2] }')
  menu_height=$((height - 256))
  sleep 0.3
}

click() {
  xdotool mousemove --window "$korvel_window" "$1" $(($2 + menu_height)) \
    click 1
  sleep 0.2
}

click_menu() {
  xdotool mousemove --window "$korvel_window" "$1" $((menu_height / 2)) \
    click 1
  sleep 0.2
}

type_into() {
  click "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$3"
  sleep 0.2
}

show_page() {
  local tab_x=(30 100 180 265 355)
  click "${tab_x[$1 - 1]}" 10
}

korvel_wait_end() {
  local status=0
  wait "$korvel_pid" || status=$?
  korvel_pid=""
  return "$status"
}
