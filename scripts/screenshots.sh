#!/usr/bin/env bash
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
trap 'kill "${korvel_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

display=:93
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A home of its own, so no settings of the developer's show.
HOME=$work XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
  XDG_DATA_HOME=$work/data build/korvel &
korvel_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "^Korvel v" 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5

# Without a window manager the window has no frame: the picture is the
# menu bar and the client area. The tabs stand in one row at the top of the
# client area, below the menu bar.
read -r menu_height < <(xdotool getwindowgeometry "$window" |
  awk '/Geometry/ { split($2, size, "x"); print size[2] - 256 }')
tab_y=$((menu_height + 10))
tab_x=(30 100 180 265 355)
for page in 1 2 3 4 5; do
  xdotool mousemove --window "$window" "${tab_x[page - 1]}" "$tab_y" click 1
  xdotool mousemove --window "$window" 600 600
  sleep 0.3
  import -window "$window" "docs/main-window-page$page.png"
done
echo "written: docs/main-window-page{1..5}.png"
