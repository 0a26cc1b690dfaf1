#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

# Packages only the tests need follow the build's own list.
scripts/install-deps.sh

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON
cmake --build build/sanitize -j"$(nproc)"
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j"$(nproc)"
