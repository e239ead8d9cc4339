# Sourced by the scripts that start a track_server by hand (the browser check
# and the benchmark): a scratch folder, the server in the background, and
# both gone when the script ends.
#
#   source scripts/track-server-run.sh
#   start_track_server PROGRAM PORT SESSIONS_FOLDER URL
#
# Sets work (the scratch folder, removed at exit) at once; the server's
# runtime folder (its token file) is $work/runtime, its log $work/server.log.

work=$(mktemp -d)
server_pid=""
cleanup_track_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup_track_server EXIT

# Starts the program and waits until URL answers; exits the script with 2
# when the server does not stay up (the port taken, most often).
start_track_server() {
  local program=$1 port=$2 sessions=$3 url=$4
  mkdir -p "$work/runtime"
  XDG_RUNTIME_DIR=$work/runtime "$program" --port "$port" --sessions "$sessions" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    curl -sf -o /dev/null "$url" && break
    sleep 0.1
  done
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "the server did not stay up (port $port taken?):"
    cat "$work/server.log"
    exit 2
  fi
}
