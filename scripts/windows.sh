#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows program into build-windows/ with Debian's
# MinGW-w64, runs its tests there under Wine, then makes the installer
# (build-windows/korvel-<version>-windows-x64.exe) and the portable ZIP
# beside it, both with the wget.exe that scripts/windows-wget.sh builds (once;
# later runs find it in the cache), and the sources of that wget.exe beside
# them. Installs the Debian packages it needs (only those missing) first.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake make
  g++-mingw-w64-x86-64-posix
  googletest # GoogleTest's sources, built with the cross compiler
  wine wine64
  fonts-wine # the Windows fonts Wine draws "MS Sans Serif" and Tahoma with
  locales    # the definition of ru_RU, compiled for Wine's Russian system
  nsis
  # The session test drives korvel.exe on a display of its own, with a
  # Russian keyboard for the Cyrillic letters, and sees it draw.
  xvfb xdotool x11-xkb-utils imagemagick
  # wget.exe, built from Debian's verified source packages
  # (scripts/windows-wget.sh), and the test CA of its HTTPS test.
  debian-archive-keyring dpkg-dev patch perl xz-utils bzip2 ca-certificates openssl
)

# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
install_missing "${packages[@]}"

wget_dir=$(scripts/windows-wget.sh)
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
  -DKORVEL_WGET_DIR="$wget_dir"
cmake --build build-windows --parallel "$(nproc)"
ctest --test-dir build-windows --output-on-failure --parallel "$(nproc)"
(cd build-windows && cpack)
