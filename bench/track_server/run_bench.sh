#!/usr/bin/env bash
# Throughput of track_server, run by hand (never from CTest).
#
# Builds a Release track_server, writes a session of 50 tracks, starts the
# server on a loopback port and lets wrk, a separate process, ask for the
# session for a few seconds: once served from the cache, once with the
# reload parameter so that every request reads and renders the file again.
# Prints requests per second and errors; exits 1 below 2,000 requests per
# second or on any error.
#
# Settings through the environment: BUILD_DIR (default /tmp/build-ts-release),
# PORT (default 32199), DURATION (default 5s), CONNECTIONS (default 16).
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-/tmp/build-ts-release}
port=${PORT:-32199}
duration=${DURATION:-5s}
connections=${CONNECTIONS:-16}
min_rps=2000

command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)"; exit 2; }

echo "building Release track_server in $build ..."
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_SANITIZE=OFF \
  -DKORVAN_GUI=OFF -DKORVAN_TESTS=OFF >/dev/null
cmake --build "$build" --target track_server -j2 >/dev/null

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/sessions"
{
  printf '[session]\r\ntype=genome\r\n[genome]\r\nnum_tracks=50\r\nregion=chr1:1-1000\r\n'
  for i in $(seq 1 50); do
    printf '[track%d]\r\ntitle=ChIP sample %d <peaks>\r\ntype=signal\r\nsrc_filename=C:\\Data\\Run %d\\sample_%d.bar\r\n' \
      "$i" "$i" "$i" "$i"
  done
} >"$work/sessions/bench.ini"

"$build/bin/track_server" --port "$port" --sessions "$work/sessions" >"$work/server.log" 2>&1 &
server_pid=$!
url="http://127.0.0.1:$port/session?name=bench"
for _ in $(seq 1 100); do
  curl -sf -o /dev/null "$url" && break
  sleep 0.05
done
if ! kill -0 "$server_pid" 2>/dev/null; then
  echo "the server did not stay up (port $port taken?):"
  cat "$work/server.log"
  exit 2
fi
rows=$(curl -sf "$url" | grep -c '<tr><td>' || true)
[ "$rows" -eq 50 ] || { echo "expected 50 track rows, got $rows"; exit 2; }

status=0
run() {
  local label=$1 target=$2 out rps non2xx socket_errors
  out=$(wrk -t2 -c"$connections" -d"$duration" "$target")
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $NF}' <<<"$out")
  socket_errors=$(awk '/Socket errors:/ {sub(/.*Socket errors: /, ""); print}' <<<"$out")
  printf '%-8s %10s requests/s   non-2xx: %s   socket errors: %s\n' \
    "$label" "$rps" "${non2xx:-0}" "${socket_errors:-none}"
  if [ -n "$non2xx" ] || [ -n "$socket_errors" ] || awk -v r="$rps" -v m="$min_rps" 'BEGIN {exit !(r < m)}'; then
    status=1
  fi
}
echo "wrk: 2 threads, $connections connections, $duration, session of 50 tracks"
run cached "$url"
run reload "$url&reload_session_ini_file=Reload"
exit $status
