#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Korvel need (only
# those missing), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev libsodium-dev libdbus-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  wget wget2 python3 xdg-utils
  fonts-liberation fonts-comic-neue
  xvfb xauth xterm xdotool dbus-daemon zsh xdg-user-dirs
  dpkg-dev file desktop-file-utils appstream groff-base man-db
  clang libclang-rt-14-dev
)

# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
install_missing "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
