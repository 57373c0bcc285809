#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes PNG pictures of the main window's five pages from the real program
# under Xvfb (a real X server, not the offscreen platform) and writes them to
# docs/. Run it after ./scripts/setup.sh; it needs xdotool and ImageMagick,
# which it installs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v xdotool >/dev/null || missing+=(xdotool)
command -v import >/dev/null || missing+=(imagemagick)
if ((${#missing[@]})); then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
# shellcheck source=x-session.sh
source "$(dirname "$0")/x-session.sh"
trap 'x_session_stop; rm -rf "$work"' EXIT
x_session_start

# A home of its own, so no settings of the developer's show.
HOME=$work XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
  XDG_DATA_HOME=$work/data korvel_start build/korvel
sleep 0.5

# Without a window manager the window has no frame: the picture is the
# menu bar and the client area.
for page in 1 2 3 4 5; do
  show_page "$page"
  xdotool mousemove --window "$korvel_window" 600 600
  sleep 0.3
  import -window "$korvel_window" "docs/main-window-page$page.png"
done
echo "written: docs/main-window-page{1..5}.png"
