#!/usr/bin/env bash
# Installs what is missing, builds, installs into build/install (the
# installation folder is build/install/lib/korvan) and starts the workbench
# on the demo project.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF
cmake --build build -j"$(nproc)"

root=$(pwd)
prefix=$root/build/install
install=$prefix/lib/korvan
sessions=$install/browser/wwwroot/sessions
# The programs, the display server and the empty tool and sessions folders.
cmake --install build --prefix "$prefix"
mkdir -p "$install/demo"
# The demo's files, with its workspace and session pointing at them.
scripts/lay-out-demo.sh "$install" "$sessions"
echo "Korvan=$install" > "$install/Korvan.ini"

cd "$install"
exec "$install/korvan" "$install/demo/demo.kvs"
