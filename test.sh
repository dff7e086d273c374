#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
install_missing
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTALIO_SANITIZE=ON -DVENTALIO_TESTS=ON >/dev/null
cmake --build build-test
cd build-test
ctest -j"$(nproc)" --output-on-failure
