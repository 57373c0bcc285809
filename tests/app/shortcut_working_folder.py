#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the working folder that a Windows shortcut (.lnk) starts its
# program in, as its shell link format ([MS-SHLLINK]) keeps it.
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = (
    0x1, 0x2, 0x4, 0x8, 0x10)
IS_UNICODE = 0x80

data = open(sys.argv[1], "rb").read()
(flags,) = struct.unpack_from("<I", data, 0x14)
offset = 0x4C
if flags & HAS_ID_LIST:
    offset += 2 + struct.unpack_from("<H", data, offset)[0]
if flags & HAS_LINK_INFO:
    offset += struct.unpack_from("<I", data, offset)[0]
unit = 2 if flags & IS_UNICODE else 1
for present in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
    if not flags & present:
        continue
    (count,) = struct.unpack_from("<H", data, offset)
    text = data[offset + 2:offset + 2 + count * unit]
    offset += 2 + count * unit
    if present == HAS_WORKING_DIR:
        print(text.decode("utf-16-le" if unit == 2 else "cp1252"))
        sys.exit(0)
sys.exit("the shortcut names no working folder")
