#!/usr/bin/env bash
# Runs every libFuzzer target in a build folder for the given seconds each,
# side by side (each fuzzer uses one core). A target that finds a crash fails
# the run and prints its whole log; its reproducer is left in fuzz-crashes/.
set -euo pipefail
build_dir="$1"; seconds="${2:-60}"
shopt -s nullglob
logs="$build_dir/fuzz-logs"
crashes="$build_dir/fuzz-crashes"
mkdir -p "$logs" "$crashes"
names=()
pids=()
for f in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  corpus="$build_dir/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$(dirname "$0")/../fuzz/seeds/${name#fuzz_}"
  echo "fuzz: $name for ${seconds}s"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  "$f" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/$name-" "${args[@]}" >"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done
if [ ${#names[@]} = 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
status=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz: $name"
    tail -n 4 "$logs/$name.log"
  else
    echo "fuzz: $name FAILED" >&2
    cat "$logs/$name.log" >&2
    status=1
  fi
done
exit $status
