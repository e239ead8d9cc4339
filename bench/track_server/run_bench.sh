#!/usr/bin/env bash
# Speed of track_server, run by hand (never from CTest).
#
# Builds a Release track_server and the benchmark programs, then:
#  1. the views of a 10,000,000-point signal file as the server makes them
#     (signal_view_bench): the first view reads and indexes the file (target
#     at most 1 s), each later view of a random 1 Mb region at most 20 ms;
#  2. the 4-track page with a gene track of 20,000 genes, conservation and
#     DNA added (genome_view_bench, in process, on a 100 Mb chr1 made by
#     make_genome_files): the first view and random 1 Mb views against the
#     signal-only page in the same run (goal: at most 2x its processor time
#     per view);
#  3. the same over HTTP: a fresh server's first page of a 4-track session on
#     that file, timed with curl;
#  4. wrk (a separate process, 2 threads, 16 connections) on
#     - the text page of a 50-track session, cached and with reload
#       (target at least 2,000 requests/s),
#     - the graphical page of the 4-track session: cached, with reload (the
#       session read and the page drawn each time), and a random 1 Mb region
#       each request (drawn each time) (target at least 1,000 requests/s).
# Prints the figures; exits 1 when a target is missed or wrk saw errors.
#
# Settings through the environment: BUILD_DIR (default /tmp/build-ts-release),
# PORT (default 32199), DURATION (default 5s), CONNECTIONS (default 16).
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-/tmp/build-ts-release}
port=${PORT:-32199}
duration=${DURATION:-5s}
connections=${CONNECTIONS:-16}

command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)"; exit 2; }

echo "building Release track_server and benchmarks in $build ..."
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_SANITIZE=OFF \
  -DKORVAN_GUI=OFF -DKORVAN_TESTS=OFF -DKORVAN_BENCH=ON >/dev/null
cmake --build "$build" --target track_server make_signal_bar signal_view_bench make_genome_files \
  genome_view_bench -j2 >/dev/null

source "$repo/scripts/track-server-run.sh"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

status=0
big=$work/big.bar
"$build/bin/make_signal_bar" "$big" 10000000 10 1 chr1:5000000:20:50000000:30
echo "== views of a 10,000,000-point file (in process)"
"$build/bin/signal_view_bench" "$big" 200 || status=1

mkdir -p "$work/sessions"
{
  printf '[session]\r\ntype=genome\r\n[genome]\r\nnum_tracks=50\r\nregion=chr1:1-1000\r\n'
  for i in $(seq 1 50); do
    printf '[track%d]\r\ntitle=ChIP sample %d <peaks>\r\ntype=gene\r\nsrc_filename=C:\\Data\\Run %d\\sample_%d.txt\r\n' \
      "$i" "$i" "$i" "$i"
  done
} >"$work/sessions/bench.ini"
{
  printf '[session]\r\ntype=genome\r\n[genome]\r\nnum_tracks=4\r\nregion=chr1:4500001-5500000\r\n'
  for i in 1 2 3 4; do
    printf '[track%d]\r\ntitle=signal %d\r\ntype=signal\r\nsrc_filename=%s\r\n' "$i" "$i" "$big"
  done
} >"$work/sessions/genome4.ini"

"$build/bin/make_genome_files" "$work/genome" 100000000 20000
{
  printf '[session]\r\ntype=genome\r\n[genome]\r\nnum_tracks=7\r\nregion=chr1:4500001-5500000\r\n'
  for i in 1 2 3 4; do
    printf '[track%d]\r\ntitle=signal %d\r\ntype=signal\r\nsrc_filename=%s\r\n' "$i" "$i" "$big"
  done
  printf '[track5]\r\ntitle=gene\r\ntype=gene\r\nsrc_filename=%s\r\n' "$work/genome/genes.bed12"
  printf '[track6]\r\ntitle=conservation\r\ntype=conservation\r\nfile_path=%s\r\n' "$work/genome/cons"
  printf '[track7]\r\ntitle=DNA\r\ntype=nucleotide\r\nfile_path=%s/\r\n' "$work/genome"
} >"$work/sessions/genome7.ini"
echo "== the 4-track page with genes, conservation and DNA against the signal-only page (in process)"
"$build/bin/genome_view_bench" "$work/sessions" genome4 genome7 100000000 200 || status=1

base="http://127.0.0.1:$port"
start_track_server "$build/bin/track_server" "$port" "$work/sessions" "$base/"
echo "== first page of the 4-track session over HTTP (fresh server, file not yet read)"
first=$(curl -sf -o "$work/first.html" -w '%{time_total}' "$base/session?name=genome4")
panels=$(grep -c '<polyline class="signal"' "$work/first.html" || true)
printf 'first page: %s s, %s signal panels\n' "$first" "$panels"
[ "$panels" -eq 4 ] || { echo "expected 4 drawn panels"; status=1; }
awk -v t="$first" 'BEGIN {exit !(t > 1.0)}' && status=1

cat >"$work/random_region.lua" <<'LUA'
-- Each request a different 1 Mb region of chr1, so every page is drawn anew.
math.randomseed(7)
request = function()
  local s = math.random(1, 98000000)
  return wrk.format("GET", "/session?name=genome4&region=chr1:" .. s .. "-" .. (s + 999999))
end
LUA

run() {
  local label=$1 min_rps=$2 target=$3 script=${4:-} out rps non2xx socket_errors
  out=$(wrk -t2 -c"$connections" -d"$duration" ${script:+-s "$script"} "$target")
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $NF}' <<<"$out")
  socket_errors=$(awk '/Socket errors:/ {sub(/.*Socket errors: /, ""); print}' <<<"$out")
  printf '%-22s %10s requests/s   non-2xx: %s   socket errors: %s\n' \
    "$label" "$rps" "${non2xx:-0}" "${socket_errors:-none}"
  if [ -n "$non2xx" ] || [ -n "$socket_errors" ] || awk -v r="$rps" -v m="$min_rps" 'BEGIN {exit !(r < m)}'; then
    status=1
  fi
}
echo "== wrk: 2 threads, $connections connections, $duration"
run "50 tracks, cached" 2000 "$base/session?name=bench"
run "50 tracks, reload" 2000 "$base/session?name=bench&reload_session_ini_file=Reload"
run "4 signals, cached" 1000 "$base/session?name=genome4"
run "4 signals, reload" 1000 "$base/session?name=genome4&reload_session_ini_file=Reload"
run "4 signals, random 1Mb" 1000 "$base/" "$work/random_region.lua"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
