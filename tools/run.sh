#!/usr/bin/env bash
# ./dev run [--sanitizers] [--screenshot FILE]: the demo control server, the
# development daemon and the app, each with its own folders under <build>/run,
# the app signed in to the demo account. Ctrl+C ends all three. Without a display the
# app runs under Xvfb. With --screenshot the app writes a PNG of its window
# once the signed-in devices page is shown, and everything ends.
#
# MARROWIN_DEMO_PASSWORD, when set, is the demo password; otherwise one is
# made for this run.
set -euo pipefail
build_dir="$(cd "$1" && pwd)"; shift || true

screenshot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screenshot)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "run: --screenshot needs a file name" >&2; exit 2; }
      screenshot="$(realpath -m "$2")"; shift 2 ;;
    *) echo "usage: ./dev run [--sanitizers] [--screenshot FILE]" >&2; exit 2 ;;
  esac
done

declare -A program=()
while IFS='=' read -r name path; do
  [ -n "$name" ] && program[$name]="$path"
done < "$build_dir/run_paths.txt"
for p in marrowind mw_demo_server mw_demo_profile; do
  [ -x "${program[$p]:-}" ] || { echo "run: $p is not built in $build_dir" >&2; exit 1; }
done
app="${program[marrowin]:-}"
if [ -n "$app" ] && [ ! -x "$app" ]; then app=""; fi

run="$build_dir/run"
logs="$run/logs"
profile="$run/profile"   # the app's HOME: settings and secure store
daemon_data="$run/daemon" # the daemon's LOCALAPPDATA
mkdir -p "$logs" "$profile/config" "$profile/data"
# The daemon's identity belongs to the demo server of one run only.
rm -rf "$daemon_data"
mkdir -p "$daemon_data"
# The dev socket lives in a private folder; a Unix socket path is short.
runtime="$run/runtime"
if [ ${#runtime} -gt 80 ]; then runtime="$(mktemp -d /tmp/marrowin-run.XXXXXX)"; fi
mkdir -p "$runtime"
chmod 700 "$runtime"
socket="$runtime/marrowind-dev.sock"

pids=()
names=()
xvfb_pid=""
cleanup() {
  trap - EXIT INT TERM
  local i
  for i in "${!pids[@]}"; do kill -TERM "${pids[$i]}" 2>/dev/null || true; done
  for i in "${!pids[@]}"; do
    # A process that ignores TERM for 5 s is killed.
    for _ in $(seq 50); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$run/demo-password" "$run/server-url"
}
trap cleanup EXIT
# Ctrl+C is seen here only; the children are stopped by cleanup.
stopping=""
trap 'stopping=130' INT
trap 'stopping=143' TERM

start() { # name command...
  local name="$1"; shift
  "$@" &
  pids+=("$!")
  names+=("$name")
}
fail() { echo "run: $*" >&2; exit 1; }
alive() { kill -0 "$1" 2>/dev/null; }
# Waits up to $2 seconds for test $3..., failing when process $1 ends first.
wait_for() {
  local pid="$1" seconds="$2"; shift 2
  for _ in $(seq $((seconds * 10))); do
    [ -z "$stopping" ] || exit "$stopping"
    if "$@"; then return 0; fi
    alive "$pid" || return 1
    sleep 0.1
  done
  return 1
}

# Until Ctrl+C (every process then gets SIGINT too) or until one of them ends.
wait_any() {
  local status=0 i
  while [ -z "$stopping" ]; do
    status=0
    wait -n "${pids[@]}" || status=$?
    for i in "${!pids[@]}"; do alive "${pids[$i]}" || break 2; done
  done
  [ -z "$stopping" ] || exit "$stopping"
  for i in "${!pids[@]}"; do
    alive "${pids[$i]}" || fail "the ${names[$i]} ended (status $status); stopping the others"
  done
  exit 1
}

# 1. The demo control server.
password="${MARROWIN_DEMO_PASSWORD:-}"
if [ -z "$password" ]; then
  password="$(LC_ALL=C tr -dc 'A-Za-z0-9' < /dev/urandom | head -c 16 || true)"
fi
(umask 077; printf '%s\n' "$password" > "$run/demo-password")
rm -f "$run/server-url"
host_name="$(hostname)"
start "demo server" "${program[mw_demo_server]}" --password-file "$run/demo-password" \
  --url-file "$run/server-url" --log "$logs/demo-server.log" --host-name "$host_name"
wait_for "${pids[0]}" 10 test -s "$run/server-url" ||
  fail "the demo server did not start (see above and $logs/demo-server.log)"
server_url="$(head -n1 "$run/server-url")"

# 2. A token for the demo account, signed in over HTTP like the app would,
# saved into the app's profile by the app's own stores.
token="$(MW_PASSWORD="$password" python3 - "$server_url" <<'EOF'
import json, os, sys, urllib.request
body = json.dumps({"login": "demo", "password": os.environ["MW_PASSWORD"]}).encode()
req = urllib.request.Request(sys.argv[1] + "/api/v1/auth/login", body,
                             {"Content-Type": "application/json"})
print(json.load(urllib.request.urlopen(req, timeout=10))["token"])
EOF
)" || fail "signing in to the demo server failed"
profile_env=(HOME="$profile" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data"
             APPDATA="$profile/config" LOCALAPPDATA="$profile/data")
printf '%s\n' "$token" | env "${profile_env[@]}" "${program[mw_demo_profile]}" \
  --server "$server_url" > /dev/null || fail "the demo profile could not be written"
unset token

# 3. The development daemon.
start "daemon" env LOCALAPPDATA="$daemon_data" XDG_RUNTIME_DIR="$runtime" \
  "${program[marrowind]}" run --dev 2> "$logs/daemon-console.log"
wait_for "${pids[1]}" 10 test -S "$socket" ||
  fail "the daemon did not start: $(tail -n 3 "$logs/daemon-console.log" 2>/dev/null)"

cat <<EOF
Marrowin demo
  server    $server_url   (log: $logs/demo-server.log)
  user      demo
  password  $password
  daemon    marrowind run --dev on $socket (log: $daemon_data/Marrowin/daemon-dev/marrowind.log)
  profile   $profile
EOF

if [ -z "$app" ]; then
  [ -z "$screenshot" ] || fail "the app (marrowin) is not built yet, so there is no window to capture"
  echo "The app (marrowin) is not built yet; the server and the daemon run until Ctrl+C."
  wait_any
fi

# 4. The app, under Xvfb when there is no display.
app_env=("${profile_env[@]}" MARROWIN_DAEMON_PIPE="$socket")
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb > /dev/null || fail "no DISPLAY and no Xvfb (run ./dev setup)"
  n=99
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  xauthority="$run/xauthority"
  rm -f "$xauthority"
  xauth -f "$xauthority" add ":$n" . "$(mcookie)" 2> /dev/null
  Xvfb ":$n" -screen 0 1440x900x24 -nolisten tcp -auth "$xauthority" 2> "$logs/xvfb.log" &
  xvfb_pid=$!
  wait_for "$xvfb_pid" 10 test -e "/tmp/.X11-unix/X$n" ||
    fail "Xvfb did not start: $(tail -n 3 "$logs/xvfb.log")"
  # Xvfb draws OpenGL through Mesa's llvmpipe, on which the app chooses
  # Qt Quick's software renderer itself.
  echo "No DISPLAY: the app runs under Xvfb on :$n."
  app_env+=(DISPLAY=":$n" XAUTHORITY="$xauthority" QT_QPA_PLATFORM=xcb)
fi

app_args=()
[ -z "$screenshot" ] || { rm -f "$screenshot"; app_args=(--screenshot "$screenshot"); }
start "app" env "${app_env[@]}" "$app" "${app_args[@]}"
app_pid="${pids[2]}"

if [ -n "$screenshot" ]; then
  # The app exits by itself once the PNG is written; the others must live.
  for _ in $(seq 1200); do
    [ -z "$stopping" ] || exit "$stopping"
    alive "$app_pid" || break
    alive "${pids[0]}" || fail "the demo server ended while the app started"
    alive "${pids[1]}" || fail "the daemon ended while the app started"
    sleep 0.1
  done
  alive "$app_pid" && fail "the app wrote no screenshot within 120 s"
  status=0
  wait "$app_pid" || status=$?
  [ "$status" = 0 ] || fail "the app exited with status $status"
  [ "$(head -c 8 "$screenshot" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the app left no PNG at $screenshot"
  size="$(identify -format '%wx%h' "$screenshot" 2>/dev/null)" ||
    fail "$screenshot is not a readable PNG"
  echo "screenshot: $screenshot ($size)"
  exit 0
fi

wait_any
