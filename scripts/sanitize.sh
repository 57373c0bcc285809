#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Korvel and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs every test there under
# ctest, the real program under Xvfb included; any finding fails the run.
# LeakSanitizer stays on. The sanitizers' options and the few suppressed
# leaks of system libraries are compiled into every program
# (tests/reliability/sanitizer_defaults.cpp). Run ./scripts/setup.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
mkdir -p build-asan
defaults=$PWD/build-asan/sanitizer_defaults.o
c++ -c -O1 -o "$defaults" tests/reliability/sanitizer_defaults.cpp
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DKORVEL_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize $defaults" >/dev/null
cmake --build build-asan --parallel "$(nproc)"

# The package test builds and checks the Debian package, which is made from
# the normal build; a sanitized binary is no package.
ctest --test-dir build-asan --output-on-failure --timeout 900 -LE package
