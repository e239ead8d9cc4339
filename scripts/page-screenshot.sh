# Sourced by the picture scripts: a page saved as a PNG by Debian's Chromium
# without a screen. Needs $work (scripts/track-server-run.sh sets it).
#
#   source scripts/page-screenshot.sh
#   screenshot_page URL OUT.png WIDTH,HEIGHT

screenshot_page() {
  local url=$1 out=$2 size=$3 browser
  browser=$(command -v chromium || command -v chromium-browser || true)
  [ -n "$browser" ] || { echo "Chromium is missing (Debian package chromium)"; exit 2; }
  # Chromium's sandbox cannot start for root; only then go without it.
  local sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
  "$browser" --headless=new "${sandbox[@]}" --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size="$size" --screenshot="$out" "$url" > "$work/browser.log" 2>&1 || {
    echo "Chromium failed:"
    tail -20 "$work/browser.log"
    exit 1
  }
  [ -s "$out" ] || { echo "no screenshot was written"; exit 1; }
}
