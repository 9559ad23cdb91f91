#!/usr/bin/env bash
# windows-pair.sh WIN_BUILD DEV_BUILD FILE WINE: the Windows pair under Wine,
# as ./dev run --screenshot runs the Linux one. The demo control server runs
# on this machine (127.0.0.1 only), marrowind.exe runs --dev, the app's
# profile is seeded through its Windows stores (registry settings, DPAPI
# store), and marrowin.exe, drawn by Qt Quick's software renderer under Xvfb,
# writes FILE once the signed-in devices page is shown. Expects WINEPREFIX
# and WINEPATH (Qt's and the mingw runtime's DLLs) from the Windows job.
set -euo pipefail
win_build="$1" dev_build="$2" shot="$(realpath -m "$3")" wine="$4"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
find_exe() { find "$win_build" -name "$1.exe" -not -path '*/CMakeFiles/*' | head -n 1; }
daemon="$(find_exe marrowind)"
app="$(find_exe marrowin)"
profile_tool="$(find_exe mw_demo_profile)"
demo_server="$(find "$dev_build" -name mw_demo_server -type f -executable | head -n 1)"
for p in "$daemon" "$app" "$profile_tool" "$demo_server"; do
  [ -n "$p" ] || { echo "pair: a program is not built" >&2; exit 1; }
done

run="$win_build/run"
logs="$run/logs"
mkdir -p "$logs" "$(dirname "$shot")"
rm -f "$shot" "$run/server-url"
pids=()
xvfb_pid=""
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -f "$run/demo-password"
}
trap cleanup EXIT
fail() { echo "pair: $*" >&2; exit 1; }
wait_until() { # seconds test...
  local seconds="$1"; shift
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

# 1. The demo control server.
password="$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 16 || true)"
(umask 077; printf '%s\n' "$password" >"$run/demo-password")
"$demo_server" --password-file "$run/demo-password" --url-file "$run/server-url" \
  --log "$logs/demo-server.log" --host-name "$(hostname)" &
pids+=("$!")
wait_until 10 test -s "$run/server-url" || fail "the demo server did not start"
server_url="$(head -n1 "$run/server-url")"

# 2. The app's profile, signed in to the demo account.
token="$(MW_PASSWORD="$password" python3 - "$server_url" <<'EOF'
import json, os, sys, urllib.request
body = json.dumps({"login": "demo", "password": os.environ["MW_PASSWORD"]}).encode()
req = urllib.request.Request(sys.argv[1] + "/api/v1/auth/login", body,
                             {"Content-Type": "application/json"})
print(json.load(urllib.request.urlopen(req, timeout=10))["token"])
EOF
)" || fail "signing in to the demo server failed"
printf '%s\n' "$token" | timeout 120 "$wine" "$profile_tool" --server "$server_url" \
  >"$logs/profile.log" 2>&1 || fail "the demo profile could not be written: $(tail -n 3 "$logs/profile.log")"
unset token

# 3. The development daemon, with an identity of this run's server only.
find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Marrowin/daemon-dev' -prune \
  -exec rm -rf {} + 2>/dev/null || true
"$wine" "$daemon" run --dev >"$logs/daemon-console.log" 2>&1 &
pids+=("$!")
wait_until 60 sh -c 'timeout 20 "$0" "$1" status --dev --json 2>/dev/null | grep -q "\"mode\": \"dev\""' \
  "$wine" "$daemon" || fail "the development daemon did not answer: $(tail -n 3 "$logs/daemon-console.log")"

# 4. The app on a virtual display.
n=99
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1440x900x24 -nolisten tcp 2>"$logs/xvfb.log" &
xvfb_pid=$!
wait_until 10 test -e "/tmp/.X11-unix/X$n" || fail "Xvfb did not start"
DISPLAY=":$n" MARROWIN_DAEMON_PIPE='\\.\pipe\marrowind-dev' WINEQT_QUICK_BACKEND=software \
  "$wine" "$app" --screenshot "$(winpath "$shot")" >"$logs/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_until 180 sh -c "! kill -0 $app_pid 2>/dev/null || test -s '$shot'" || fail "marrowin.exe wrote no screenshot within 180 s"
# The app ends by itself once the PNG is written, as on Linux; one that is
# still running 20 s later is a failure (it is ended, and the run says so).
if ! wait_until 20 sh -c "! kill -0 $app_pid 2>/dev/null"; then
  kill -TERM "$app_pid" 2>/dev/null || true
  fail "marrowin.exe wrote the screenshot but had not exited 20 s later"
fi
status=0
wait "$app_pid" || status=$?
[ "$status" = 0 ] || fail "marrowin.exe exited with status $status: $(tail -n 5 "$logs/app.log")"
[ "$(head -c 8 "$shot" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "marrowin.exe left no PNG at $shot: $(tail -n 5 "$logs/app.log")"
echo "windows: screenshot $shot ($(identify -format '%wx%h' "$shot"))"
