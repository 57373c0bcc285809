# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Driving korvel.exe under Xvfb and Wine with xdotool, at the places the
# Win32 renderer gives its controls. Sourced after scripts/x-session.sh and
# scripts/wine-prefix.sh, with the X session started and the prefix made.
# Wine reads the keyboard in the glibc locale ru_RU.UTF-8 (LOCPATH where the
# tests compile it); letters outside ASCII are typed with an X keyboard
# layout that has them (setxkbmap ru), since Wine does not follow the keys
# xdotool maps for a moment.
#
#   wine_places_read PLACES_EXE  where the main window's controls stand
#                                 (tests/app/window_places.cpp), on this
#                                 display with this prefix's fonts
#   wine_korvel_start EXE ARG...  starts korvel.exe in the background and
#                                 waits for its main window
#   wine_click NAME               a left click on the middle of a control or
#                                 of a page's tab (TabPage1 to TabPage5)
#   wine_type_into NAME TEXT      clicks an edit or drop-down box and
#                                 replaces its text
#   wine_click_drawn NAME         clicks a control whose click changes what
#                                 the window shows (a page's tab) and waits
#                                 until it does: every key and click before
#                                 it has then been handled
#   wine_korvel_wait_end          waits until korvel.exe has ended, returns
#                                 its status
#   wine_wait_until SECONDS CMD... runs CMD until it succeeds, or fails once
#                                 the seconds have passed

# russian comes from scripts/wine-prefix.sh.
# shellcheck disable=SC2154
declare -A wine_places
wine_window=""
wine_menu_height=0
wine_korvel_pid=""

wine_places_read() {
  local name x y
  while read -r name x y; do
    wine_places[$name]="$x $y"
  done < <("${russian[@]}" wine "$1" | tr -d '\r')
  [[ -n ${wine_places[client]:-} ]] || {
    echo "$1 gave no places" >&2
    return 1
  }
}

# Without a window manager the X window is the client area with the menu
# bar above it.
wine_korvel_start() {
  "${russian[@]}" wine "$@" &
  wine_korvel_pid=$!
  wine_window=""
  wine_wait_until 120 wine_main_window_found || {
    echo "korvel.exe's window did not appear" >&2
    return 1
  }
  local client_width client_height WIDTH HEIGHT
  read -r client_width client_height <<<"${wine_places[client]}"
  eval "$(xdotool getwindowgeometry --shell "$wine_window" |
    grep -E '^(WIDTH|HEIGHT)=')"
  ((WIDTH == client_width)) || {
    echo "the window is $WIDTH pixels wide, its client area $client_width" >&2
    return 1
  }
  wine_menu_height=$((HEIGHT - client_height))
}

# A search fails now and then while Wine makes and ends windows of its own.
wine_main_window_found() {
  wine_window=$(xdotool search --onlyvisible --name '^Korvel v' 2>/dev/null |
    head -n1) || true
  [[ -n $wine_window ]]
}

wine_click() {
  [[ -n ${wine_places[$1]:-} ]] || {
    echo "no control $1" >&2
    return 1
  }
  local x y
  read -r x y <<<"${wine_places[$1]}"
  xdotool mousemove --window "$wine_window" "$x" $((y + wine_menu_height)) \
    click 1
}

wine_type_into() {
  wine_click "$1"
  xdotool key --clearmodifiers End shift+Home Delete
  xdotool type --delay 30 "$2"
}

wine_click_drawn() {
  local before
  before=$(wine_window_digest)
  wine_click "$1"
  wine_wait_until 60 wine_window_shows_other "$before" || {
    echo "the window did not change after a click on $1" >&2
    return 1
  }
}

wine_window_digest() {
  import -window "$wine_window" rgb:- | md5sum
}

wine_window_shows_other() {
  [[ $(wine_window_digest) != "$1" ]]
}

wine_korvel_wait_end() {
  timeout 60 tail --pid="$wine_korvel_pid" -f /dev/null || {
    echo "korvel.exe did not end" >&2
    return 1
  }
  local status=0
  wait "$wine_korvel_pid" || status=$?
  wine_korvel_pid=""
  return "$status"
}

wine_wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
