#!/usr/bin/env bash
# Cross-builds the Win32 pieces, checks marrowind.exe's texts and its pipe,
# and runs the Win32-side tests under Wine in a fresh prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset windows-cross >/dev/null
targets=(marrowin_secure_storage_tests marrowind_win_tests mw_daemon_system_tests)
cmake --build --preset windows-cross -j "${MW_JOBS:-$(nproc)}" --target "${targets[@]}" marrowind

export WINEPREFIX="$root/build/windows-cross/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"
rm -rf "$WINEPREFIX"
timeout 300 "$wine" wineboot --init >/dev/null 2>&1 || true
timeout 120 "$wine" winecfg -v win10 >/dev/null 2>&1 || true

status=0
daemon="$(find build/windows-cross -name marrowind.exe -path '*daemon*' | head -n 1)"
echo "windows: marrowind.exe version and help under Wine"
version="$(timeout 60 "$wine" "$daemon" version)" || status=1
if [ "$version" != "marrowind 0.1.0" ]; then
  echo "windows: unexpected version text: $version" >&2
  status=1
fi
# The help text is 821 bytes and a line feed, written byte for byte.
help_bytes="$(timeout 60 "$wine" "$daemon" help | wc -c)" || status=1
help_first="$(timeout 60 "$wine" "$daemon" help | head -n 1)" || status=1
if [ "$help_bytes" != 822 ] || [ "$help_first" != "marrowind: Marrowin node daemon" ]; then
  echo "windows: unexpected help text ($help_bytes bytes, first line: $help_first)" >&2
  status=1
fi
echo "windows: marrowind.exe run --dev answers status --dev --json through its pipe"
timeout 60 "$wine" "$daemon" run --dev >/dev/null 2>&1 &
dev_daemon=$!
answered=0
for _ in $(seq 1 20); do
  if timeout 20 "$wine" "$daemon" status --dev --json 2>/dev/null | grep -q '"mode": "dev"'; then
    answered=1
    break
  fi
  sleep 1
done
kill "$dev_daemon" 2>/dev/null || true
wait "$dev_daemon" 2>/dev/null || true
if [ "$answered" != 1 ]; then
  echo "windows: the development daemon did not answer" >&2
  status=1
fi

# An HTTPS server on loopback for the WinHTTP trust-root test: a test CA
# with a certificate for localhost, and a second CA that trusts nothing here.
tls="$root/build/windows-cross/tls"
rm -rf "$tls" && mkdir -p "$tls/ca-dir" "$tls/other-dir"
make_ca() { # name
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Marrowin test $1" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$tls/$1.key" -out "$tls/$1.pem" 2>/dev/null
}
make_ca ca && make_ca other-ca
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout "$tls/server.key" \
  -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' \
  >"$tls/server.ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" -CAcreateserial \
  -days 2 -extfile "$tls/server.ext" -out "$tls/server.pem" 2>/dev/null
cp "$tls/ca.pem" "$tls/ca-dir/$(openssl x509 -hash -noout -in "$tls/ca.pem").0"
cp "$tls/other-ca.pem" "$tls/other-dir/$(openssl x509 -hash -noout -in "$tls/other-ca.pem").0"
python3 tests/daemon/win/tls_test_server.py "$tls/server.pem" "$tls/server.key" >"$tls/port" &
tls_server=$!
for _ in $(seq 1 50); do [ -s "$tls/port" ] && break; sleep 0.1; done
export MW_TLS_TEST_PORT="$(cat "$tls/port")" MW_TLS_TEST_DIR="Z:$tls"

for t in "${targets[@]}"; do
  exe="$(find build/windows-cross -name "$t.exe" | head -n 1)"
  echo "windows: $t under Wine"
  timeout 600 "$wine" "$exe" --gtest_brief=1 || status=1
done
kill "$tls_server" 2>/dev/null || true

# The service life cycle: install, the service answering through its pipe,
# a stop by the service manager, removal. A persistent wineserver keeps
# services.exe up, so that a stopped automatic service is not started again
# by the next Wine command.
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"
# The server of the Wine commands above may still be shutting down; a service
# started through a persistent server that replaces it half-way fails to start.
timeout 60 "$wineserver" -w || true
timeout 30 "$wineserver" -p || true
service_life_cycle() {
  local out
  out="$(timeout 120 "$wine" "$daemon" install)" || { echo "install: $out" >&2; return 1; }
  for _ in $(seq 1 30); do
    out="$(timeout 30 "$wine" "$daemon" status --json 2>&1)" && break
    sleep 1
  done
  if ! grep -q '"mode": "service"' <<<"$out"; then echo "status --json: $out" >&2; return 1; fi
  timeout 60 "$wine" sc stop Marrowin >/dev/null || return 1
  for _ in $(seq 1 30); do
    out="$(timeout 30 "$wine" "$daemon" status 2>&1)" || true
    grep -q "(service: stopped)" <<<"$out" && break
    sleep 1
  done
  if [ "$out" != "marrowind: the Marrowin daemon is not running (service: stopped)" ]; then
    echo "status after stop: $out" >&2
    return 1
  fi
  local log
  log="$(find "$WINEPREFIX/drive_c" -path '*/Marrowin/marrowind.log' | head -n 1)"
  if [ "$(grep -c ' stopping$' "$log")" != 1 ]; then echo "stop log: $(cat "$log")" >&2; return 1; fi
  out="$(timeout 120 "$wine" "$daemon" uninstall --purge)" || { echo "uninstall: $out" >&2; return 1; }
  out="$(timeout 30 "$wine" "$daemon" status 2>&1)" || true
  if [ "$out" != "marrowind: the Marrowin daemon is not running (service: not installed)" ]; then
    echo "status after uninstall: $out" >&2
    return 1
  fi
  [ ! -e "$WINEPREFIX/drive_c/Program Files/Marrowin/marrowind.exe" ] || return 1
  out="$(timeout 30 "$wine" "$daemon" service 2>&1)" && return 1
  [ "$out" = "marrowind: not started by the service manager: IO error in winapi call" ] || {
    echo "service from a console: $out" >&2
    return 1
  }
}
echo "windows: marrowind service life cycle under Wine"
if ! service_life_cycle; then
  echo "windows: service life cycle failed; the Wine side follows" >&2
  timeout 30 "$wine" sc queryex Marrowin >&2 2>&1 || true
  find "$WINEPREFIX/drive_c" -path '*/Marrowin/marrowind.log' -print0 |
    while IFS= read -r -d '' f; do echo "--- $f" >&2; tail -n 40 "$f" >&2; done
  status=1
fi

timeout 60 "$wineserver" -k 2>/dev/null || true
exit $status
