#!/usr/bin/env bash
# Cross-builds the Win32 pieces that exist so far and runs their tests under
# Wine in a fresh prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset windows-cross >/dev/null
targets=(marrowin_secure_storage_tests)
cmake --build --preset windows-cross -j "$(nproc)" --target "${targets[@]}"

export WINEPREFIX="$root/build/windows-cross/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"
rm -rf "$WINEPREFIX"
timeout 300 "$wine" wineboot --init >/dev/null 2>&1 || true
timeout 120 "$wine" winecfg -v win10 >/dev/null 2>&1 || true

status=0
for t in "${targets[@]}"; do
  exe="$(find build/windows-cross -name "$t.exe" | head -n 1)"
  echo "windows: $t under Wine"
  timeout 600 "$wine" "$exe" --gtest_brief=1 || status=1
done
timeout 60 /usr/lib/wine/wineserver -k 2>/dev/null || timeout 60 wineserver -k 2>/dev/null || true
exit $status
