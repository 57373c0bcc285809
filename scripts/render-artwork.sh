#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the SVG sources of the program icon and the button pictures into
# the PNG files that the Linux program compiles in, and packs those into the
# icon files of the Windows program. Run it after changing an SVG and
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

# The same pictures as Windows icon files for the Win32 renderer: each image
# stored as PNG inside the icon file, which Windows reads since Vista.
python3 - <<'PYTHON'
import struct

def write_icon(target, pngs):
    images = [open(png, "rb").read() for png in pngs]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for png in images:
        width, height = struct.unpack(">II", png[16:24])
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0,
                                 1, 32, len(png), offset)
        offset += len(png)
    with open(target, "wb") as icon:
        icon.write(header + directory + b"".join(images))

windows = "../../winview/resources/"
write_icon(windows + "korvel.ico",
           ["icons/korvel-%d.png" % size for size in (16, 32, 48)])
for picture in ("paste", "paste-disabled"):
    write_icon(windows + picture + ".ico", ["pictures/%s.png" % picture])
PYTHON
