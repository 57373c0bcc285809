#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every target with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time each; fails on any finding.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" \
  >/dev/null
targets=$(sed -n 's/^korvel_add_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
cmake --build build-fuzz --parallel "$(nproc)" \
  --target $(for t in $targets; do echo "${t}_fuzz"; done)

status=0
for target in $targets; do
  work=build-fuzz/fuzz-work/$target
  mkdir -p "$work/corpus" "$work/findings"
  cp -n tests/fuzz/corpus/"$target"/* "$work/corpus/" 2>/dev/null || true
  echo "== fuzzing $target for ${seconds}s"
  if ! build-fuzz/tests/fuzz/"${target}_fuzz" "$work/corpus" \
      -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -artifact_prefix="$work/findings/" -print_final_stats=1 2>"$work/log"; then
    tail -40 "$work/log"
    echo "!! $target: a finding is in $work/findings/; add it to tests/fuzz/corpus/$target/"
    status=1
  else
    grep -E 'stat::number_of_executed_units' "$work/log" || true
  fi
done
exit $status
