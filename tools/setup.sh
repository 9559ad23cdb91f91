#!/usr/bin/env bash
# Installs everything the build, the tests and the Windows job need.
# Idempotent: it only calls apt-get or npm when something is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

mapfile -t packages < <(grep -v '^\s*#' "$root/tools/packages.txt" | grep -v '^\s*$')
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Node.js comes with the machine; Debian's npm only when it does not.
if ! command -v npm >/dev/null; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q nodejs npm
fi

# Font packages from npm, kept out of the repo (the build embeds them).
npm_dir="$root/third_party/npm"
mapfile -t npm_packages < <(grep -v '^\s*#' "$root/tools/npm-packages.txt" | grep -v '^\s*$')
need_npm=0
for p in "${npm_packages[@]}"; do
  [ -d "$npm_dir/node_modules/$p" ] || need_npm=1
done
if [ $need_npm = 1 ]; then
  mkdir -p "$npm_dir"
  echo "setup: installing ${npm_packages[*]} from npm"
  npm install --prefix "$npm_dir" --no-audit --no-fund --ignore-scripts "${npm_packages[@]}" >/dev/null
fi
