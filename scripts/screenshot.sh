#!/usr/bin/env bash
# Renders the workbench on the demo project without a screen into
# docs/workbench.png, the README's picture. The demo is laid out under a
# neutral folder (scripts/picture-folder.sh); the installation made for it
# has no display server, so nothing is left running.
set -euo pipefail
cd "$(dirname "$0")/.."
# Any configured build folder will do (KORVAN_BUILD_DIR); "build" is made
# as scripts/run.sh makes it.
build=${KORVAN_BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target korvan korvan-tools

root=$(pwd)
source scripts/picture-folder.sh
prepare_picture_folder
install=$picture_dir
mkdir -p docs
KORVAN_TOOLS=$root/$build/bin/korvan-tools scripts/lay-out-demo.sh "$install" "$install/browser/wwwroot/sessions"
echo "Korvan=$install" > "$install/Korvan.ini"
(cd "$install" &&
  QT_QPA_PLATFORM=offscreen "$root/$build/bin/korvan" --screenshot "$root/docs/workbench.png" \
    "$install/demo/demo.kvs")
remove_picture_folder
echo "wrote docs/workbench.png"
