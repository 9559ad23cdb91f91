#!/usr/bin/env bash
# Starts what exists of the system.
set -euo pipefail
build_dir="$1"; shift || true
if [ -x "$build_dir/app/marrowin" ]; then
  exec "$build_dir/app/marrowin" "$@"
fi
echo "The desktop app's window does not exist yet. Built so far:"
find "$build_dir" -maxdepth 3 -type f -executable \( -name 'marrowin*' -o -name '*_tests' \) -printf '  %P\n' | sort
if [ -x "$build_dir/daemon/marrowind" ]; then
  echo; "$build_dir/daemon/marrowind" version
fi
