#!/usr/bin/env bash
# Cross-builds the Win32 pieces and the app with the prepared Qt for Windows,
# checks marrowind.exe's texts and its pipe, runs the Win32-side and the app's
# Qt-based tests under Wine in a fresh prefix, and captures the signed-in app
# drawn by the Windows build while it talks to marrowind.exe over the pipe.
#
# MW_WINDOWS_QT names the Qt tarball when it is not in ../shared/toolchains
# beside the checkout; MW_WINDOWS_SHOT is where the PNG goes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# The Qt for Windows, unpacked into the build folder once per tarball. It
# lies in ../shared/toolchains beside the main checkout: beside this tree,
# or beside the checkout this one was cloned from or is a worktree of.
qt_name=qt-6.4.2-mingw-w64.tar.xz
qt_places=("$root")
origin="$(git -C "$root" config --get remote.origin.url 2>/dev/null || true)"
[ -d "$origin" ] && qt_places+=("$(cd "$origin" && pwd)")
common="$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
[ -n "$common" ] && qt_places+=("$(dirname "$common")")
qt_tarball="${MW_WINDOWS_QT:-}"
if [ -z "$qt_tarball" ]; then
  for place in "${qt_places[@]}"; do
    if [ -f "$place/../shared/toolchains/$qt_name" ]; then
      qt_tarball="$place/../shared/toolchains/$qt_name"
      break
    fi
  done
fi
[ -f "$qt_tarball" ] || {
  echo "windows: no $qt_name in ../shared/toolchains beside ${qt_places[*]} (set MW_WINDOWS_QT)" >&2
  exit 1
}
qt_dir="$root/build/windows-cross/qt-mingw64"
qt_stamp="$(stat -c '%s %Y' "$qt_tarball")"
if [ "$(cat "$qt_dir/.unpacked-from" 2>/dev/null)" != "$qt_stamp" ]; then
  rm -rf "$qt_dir"
  mkdir -p "$root/build/windows-cross"
  tar -C "$root/build/windows-cross" -xJf "$qt_tarball"
  echo "$qt_stamp" >"$qt_dir/.unpacked-from"
fi

# cpp-httplib for the fake control server, from Debian's source package of
# the version installed here (its binary package has a Linux library only).
tools/windows-httplib.sh "$root/build/windows-cross/cpp-httplib"

cmake --preset windows-cross >/dev/null
targets=(marrowin_secure_storage_tests marrowind_win_tests mw_daemon_system_tests)
# The app's client core, built with Qt for Windows: records, the API client
# against the fake control server, the store, the controller, the local node.
qt_targets=(mw_models_tests mw_data_tests mw_state_tests mw_app_controller_tests
            mw_app_controller_server_tests mw_local_tests mw_daemon_client_win_tests)
cmake --build --preset windows-cross -j "${MW_JOBS:-$(nproc)}" --target "${targets[@]}" marrowind \
  "${qt_targets[@]}" marrowin mw_demo_profile
# The demo control server runs on this machine, as for ./dev run.
[ -f build/dev/build.ninja ] || cmake --preset dev >/dev/null
cmake --build --preset dev -j "${MW_JOBS:-$(nproc)}" --target mw_demo_server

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

# The Qt programs find Qt's DLLs and the mingw runtime through WINEPATH (the
# app has them deployed beside it). Wine hands a QT_ variable to a Windows
# program only when written with a WINE prefix.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
gcc_runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
export WINEPATH="$(winpath "$qt_dir/bin");$(winpath "$gcc_runtime");$(winpath /usr/x86_64-w64-mingw32/lib)"
export WINETZ=Europe/Berlin TZ=Europe/Berlin WINEQT_QPA_PLATFORM=minimal \
  WINEQT_FORCE_STDERR_LOGGING=1
for t in "${qt_targets[@]}"; do
  exe="$(find build/windows-cross -name "$t.exe" | head -n 1)"
  echo "windows: $t under Wine"
  timeout 600 "$wine" "$exe" --gtest_brief=1 || status=1
done
unset WINEQT_QPA_PLATFORM

echo "windows: marrowin.exe signed in, with marrowind.exe run --dev over the pipe"
shot="${MW_WINDOWS_SHOT:-$root/build/windows-cross/run/devices.png}"
if ! tools/windows-pair.sh "$root/build/windows-cross" "$root/build/dev" "$shot" "$wine"; then
  status=1
fi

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
