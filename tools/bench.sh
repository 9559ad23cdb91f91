#!/usr/bin/env bash
# Runs every benchmark program in a build folder (or those named).
set -euo pipefail
build_dir="$1"; shift || true
shopt -s nullglob
for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  if [ $# -gt 0 ] && [[ ! " $* " == *" ${name#bench_} "* ]]; then continue; fi
  echo "== $name"
  "$b"
done
