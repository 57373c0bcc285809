#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes PNG pictures of korvel.exe under Xvfb and Wine, as on a Russian
# Windows with the classic look, and writes them to docs/ beside the Linux
# ones: the main window's five pages (docs/windows-page1.png to
# windows-page5.png), the about box (docs/windows-about.png) and the folder
# chooser on a folder with Cyrillic names (docs/windows-folder-chooser.png).
# Run it after ./scripts/windows.sh; it installs Xvfb, xdotool and
# ImageMagick when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
install_missing xvfb xdotool imagemagick

build="build-windows"
cmake --build "$build" --target korvel window_places
# The glibc locale that Cyrillic file names need under Wine, as the tests
# have it.
cmake -DPREFIX="$PWD/$build/wine-prefix" -DLOCALES="$PWD/$build/locale" \
  -P cmake/WinePrefix.cmake
export LOCPATH=$PWD/$build/locale
export WINEPREFIX=$PWD/$build/gallery-prefix

# shellcheck source=scripts/x-session.sh
source scripts/x-session.sh
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

# A folder of a fixed name, so that the folder chooser's picture is the same
# each time.
work=${TMPDIR:-/tmp}/korvel-screenshots
rm -rf "$work"
stop() {
  wineserver -k 2>/dev/null || true
  x_session_stop
  rm -rf "$work"
}
trap stop EXIT
x_session_start
wine_prefix_make
wine_places_read "$build/tests/app/window_places.exe"

# A portable copy without settings, run from a folder with Cyrillic names,
# which the folder chooser opens on.
mkdir -p "$work/Korvel" "$work/Загрузки/Музыка" "$work/Загрузки/Фото"
cp "$build/korvel.exe" "$work/Korvel/"
cd "$work/Загрузки"
docs=$OLDPWD/docs

# The picture of a window once its drawing has settled, the mouse pointer
# out of the way at the end of the main window's menu bar, where the keys
# typed go to the program.
picture() {
  local width
  read -r width _ <<<"${wine_places[client]}"
  xdotool mousemove --window "$wine_window" $((width - 2)) 2
  sleep 0.5
  import -window "$1" "$docs/$2.png"
}

# Waits for the top-level window of the given title and prints its id.
window_named() {
  timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

# Keys go to the window under the mouse pointer, at its corner here.
press_in() {
  xdotool mousemove --window "$1" 1 1 key "$2"
}

window_gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

wine_korvel_start "$work/Korvel/korvel.exe"
for page in 1 2 3 4 5; do
  wine_click "TabPage$page"
  picture "$wine_window" "windows-page$page"
done

# Справка > О программе from the keyboard: F10 opens the menu bar on its
# first menu, "Файл", Right twice goes to "Справка", Down opens it, Up takes
# its last item.
xdotool key F10 Right Right Down Up Return
about=$(window_named "О программе")
picture "$about" windows-about
press_in "$about" Return
wine_wait_until 60 window_gone "О программе"

wine_click TabPage1
wine_click Button4 # the folder chooser
chooser=$(window_named "Выбор папки")
picture "$chooser" windows-folder-chooser
press_in "$chooser" Escape
wine_wait_until 60 window_gone "Выбор папки"
wine_click SpeedButton3 # Закрыть
wine_korvel_wait_end
echo "written: docs/windows-page{1..5}.png docs/windows-about.png" \
  "docs/windows-folder-chooser.png"
