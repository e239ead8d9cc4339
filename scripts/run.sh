#!/usr/bin/env bash
# Installs what is missing, builds, lays out an installation folder beside
# the build and starts the workbench on the demo project.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF
cmake --build build -j"$(nproc)"

root=$(pwd)
install=$root/build/install
sessions=$install/browser/wwwroot/sessions
mkdir -p "$install/bin" "$sessions" "$install/demo"
# The program sits in its installation folder, with Korvan.ini beside it,
# so it finds the installation whatever folder is current.
cp build/bin/korvan "$install/"
cp build/bin/track_server "$install/browser/"
# The demo's files, with its workspace and session pointing at them.
scripts/lay-out-demo.sh "$install" "$sessions"
echo "Korvan=$install" > "$install/Korvan.ini"

cd "$install"
exec "$install/korvan" "$install/demo/demo.kvs"
