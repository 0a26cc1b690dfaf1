#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the program with this script's arguments.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)"

program=build/release/bin/kestrane
if [[ ! -x "$program" ]]; then
    echo "Built build/release; the program $program does not exist yet."
    exit 0
fi
exec "$program" "$@"
