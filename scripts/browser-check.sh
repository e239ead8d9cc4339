#!/usr/bin/env bash
# Looks at the genome view as a person would, run by hand: starts
# track_server on the demo project's sessions, opens the peak-detection
# session "chipseq_session" in Debian's Chromium without a screen and saves
# a screenshot (docs/genome-view.png unless told otherwise), then one of
# each other kind of demo session beside it: the genome tracks (genes,
# conservation, DNA), motif logos and a data plot. The demo is
# laid out under a neutral folder first (scripts/picture-folder.sh), so the
# picture shows no path of the build machine. Then it leaves a page open,
# asks the server to show another region the way the workbench does, and
# checks that the open page went there.
#
#   scripts/browser-check.sh [OUT.png]
#
# Settings through the environment: TRACK_SERVER (a built program; default:
# build it in build/ as scripts/run.sh does), PORT (default 32198), SESSION
# (default chipseq_session), REGION (added as &region=, default none),
# DEBUG_PORT (Chromium's DevTools port, read for the page's address; default
# 9229).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$repo/docs/genome-view.png}")
port=${PORT:-32198}
session=${SESSION:-chipseq_session}

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "Chromium is missing (Debian package chromium)"; exit 2; }

server=${TRACK_SERVER:-}
if [ -z "$server" ]; then
  cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF >/dev/null
  cmake --build "$repo/build" --target track_server -j2 >/dev/null
  server=$repo/build/bin/track_server
fi
# The demo genome is built with korvan-tools.
tools=${KORVAN_TOOLS:-}
if [ -z "$tools" ]; then
  cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF >/dev/null
  cmake --build "$repo/build" --target korvan-tools -j2 >/dev/null
  tools=$repo/build/bin/korvan-tools
fi

source "$repo/scripts/track-server-run.sh"
source "$repo/scripts/picture-folder.sh"
source "$repo/scripts/page-screenshot.sh"

# The demo's files and sessions, as scripts/run.sh lays them out.
prepare_picture_folder
KORVAN_TOOLS=$tools "$repo/scripts/lay-out-demo.sh" "$picture_dir" "$work/sessions"

url="http://127.0.0.1:$port/session?name=$session${REGION:+&region=$REGION}"
start_track_server "$server" "$port" "$work/sessions" "$url"

screenshot_page "$url" "$out" 940,760
echo "screenshot of $url: $out"

# The other session kinds, saved beside it: session|region|picture|size.
for page in "genome_view_session||genome-tracks.png|940,640" \
            "genome_view_session|chr1:371-510|genome-bases.png|940,560" \
            "motif_list_session||motif-logos.png|940,820" \
            "flank_cons_session||data-plot.png|940,600"; do
  IFS='|' read -r name region picture size <<< "$page"
  page_url="http://127.0.0.1:$port/session?name=$name${region:+&region=$region}"
  screenshot_page "$page_url" "$(dirname "$out")/$picture" "$size"
  echo "screenshot of $page_url: $(dirname "$out")/$picture"
done

# One window: an open page takes the next address from the server.
debug_port=${DEBUG_PORT:-9229}
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)  # no sandbox for root only
"$browser" --headless=new "${sandbox[@]}" --disable-gpu --user-data-dir="$work/profile-live" \
  --remote-debugging-port="$debug_port" "$url" >"$work/browser-live.log" 2>&1 &
browser_pid=$!
page_at() { curl -sf "http://127.0.0.1:$debug_port/json/list" | grep -F "\"url\": \"$1\"" >/dev/null; }
for _ in $(seq 1 100); do page_at "$url" && break; sleep 0.1; done
next="http://127.0.0.1:$port/session?name=$session&region=chr2:1-3000"
token=$(cat "$work"/runtime/korvan/track_server-"$port"-*.token)
answer=""
for _ in $(seq 1 50); do  # the page's script connects just after it loads
  answer=$(curl -s -X POST -H "Authorization: Bearer $token" --data-binary "$next" "http://127.0.0.1:$port/show")
  [ "$answer" = "Shown." ] && break
  sleep 0.1
done
moved=no
for _ in $(seq 1 50); do page_at "$next" && { moved=yes; break; }; sleep 0.1; done
kill "$browser_pid" 2>/dev/null || true
wait "$browser_pid" 2>/dev/null || true
remove_picture_folder
if [ "$moved" != yes ]; then
  echo "the open page did not go to $next (server said: $answer)"
  exit 1
fi
echo "the open page went to $next"
