#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the SVG sources of the program icon and the button pictures into
# the PNG files that the program compiles in. Run it after changing an SVG and
# commit the PNG files with it; the build itself never needs an SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../src/view/resources"

if ! command -v rsvg-convert >/dev/null; then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends librsvg2-bin
fi

for size in 16 32 48; do
  rsvg-convert -w "$size" -h "$size" icons/korvel.svg -o "icons/korvel-$size.png"
done
for picture in pictures/*.svg; do
  rsvg-convert -w 16 -h 16 "$picture" -o "${picture%.svg}.png"
done
