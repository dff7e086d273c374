#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo installation on first use and starts
# the program on it.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
install_missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTALIO_TESTS=OFF >/dev/null
cmake --build build

DEMO="${VENTALIO_DEMO:-$HOME/.local/share/ventalio-demo}"
./demo/preparar-demo.sh "$(pwd)/build" "$DEMO"
export VENTALIO_APPDIR="$DEMO"
export VENTALIO_REGISTRY="$DEMO/registro.reg"
exec ./build/src/ventalio "$@"
