# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A Wine prefix that looks like a Russian Windows with the classic look, for
# the programs that show Korvel's windows on an X display (the gallery, the
# screenshots, the session test, the start-up benchmark). Sourced after
# WINEPREFIX is set:
#
#   wine_prefix_make   makes the prefix once (it keeps a mark when ready)
#   "${russian[@]}" wine PROGRAM...
#                      runs a program as on a Russian system
#
# Wine takes the system's language from LC_ALL, without a glibc locale: the
# ANSI code page is then 1251, and "MS Sans Serif" has its Cyrillic letters.
# Wine does not look for its own fonts where Debian puts them; they are
# linked into the prefix. Wine 8's default theme paints the window colour
# and the active border alike, so the theme is off and the classic colours
# are set.

export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
russian=(env LC_ALL=ru_RU.UTF-8)

wine_prefix_make() {
  [[ -e $WINEPREFIX/korvel-prefix-ready ]] && return
  rm -rf "$WINEPREFIX"
  "${russian[@]}" wine wineboot --init >/dev/null 2>&1
  # Wine does not look for its own fonts where Debian puts them.
  ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  local settings
  settings=$(mktemp --suffix=.reg)
  cat >"$settings" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Times New Roman"="Liberation Serif"
"Comic Sans MS"="Comic Neue"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"

[HKEY_CURRENT_USER\Control Panel\Colors]
"ActiveBorder"="212 208 200"
"ActiveTitle"="10 36 106"
"ButtonDkShadow"="64 64 64"
"ButtonFace"="212 208 200"
"ButtonHilight"="255 255 255"
"ButtonLight"="212 208 200"
"ButtonShadow"="128 128 128"
"ButtonText"="0 0 0"
"GrayText"="128 128 128"
"Hilight"="10 36 106"
"HilightText"="255 255 255"
"InactiveBorder"="212 208 200"
"InfoText"="0 0 0"
"InfoWindow"="255 255 225"
"Menu"="212 208 200"
"MenuBar"="212 208 200"
"MenuText"="0 0 0"
"Scrollbar"="212 208 200"
"Window"="255 255 255"
"WindowFrame"="0 0 0"
"WindowText"="0 0 0"
REG
  wine regedit /S "$(winepath -w "$settings")" >/dev/null 2>&1
  rm -f "$settings"
  wineserver -w
  touch "$WINEPREFIX/korvel-prefix-ready"
}
