#!/usr/bin/env bash
# Installs what is missing, builds a release of what it starts (the program, the simulator, the
# TFTP client and the translations; ./test.sh builds the tests) and starts the program with this
# script's arguments. CMAKE_BUILD_PARALLEL_LEVEL sets the build's job count (default: nproc).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Without the install-all dependency, cpack and cmake --install take what this script built
# and build no test first.
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
echo "Building the program, the simulator and the TFTP client with $jobs jobs;" \
    "the first build takes some minutes (see README)."
cmake --build build/release -j"$jobs" --target kestrane kestrane-modsim MyClient translations

exec build/release/bin/kestrane "$@"
