#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
install_missing
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTALIO_SANITIZE=ON -DVENTALIO_SHARED_LIBS=ON -DVENTALIO_TESTS=ON >/dev/null
cmake --build build-test
(cd build-test && ctest -j"$(nproc)" --output-on-failure)

# The readers of outside files under libFuzzer (clang), each for a short while.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVENTALIO_FUZZ=ON -DVENTALIO_TESTS=OFF >/dev/null
cmake --build build-fuzz
(cd build-fuzz && ctest -j"$(nproc)" --output-on-failure)
