#!/usr/bin/env bash
# Installs what is missing, builds, and starts the workbench.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF
cmake --build build -j"$(nproc)"
exec build/bin/korvan-cli --help
