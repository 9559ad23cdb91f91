#!/usr/bin/env bash
# Runs every libFuzzer target in a build folder for the given seconds each.
set -euo pipefail
build_dir="$1"; seconds="${2:-60}"
shopt -s nullglob
found=0
for f in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  found=1
  name="$(basename "$f")"
  corpus="$build_dir/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$(dirname "$0")/../fuzz/seeds/${name#fuzz_}"
  echo "fuzz: $name for ${seconds}s"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  "$f" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${args[@]}" 2>&1 | tail -n 4
done
[ $found = 1 ] || echo "fuzz: no targets"
