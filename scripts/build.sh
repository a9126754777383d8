#!/usr/bin/env bash
# Configures and builds Tenbora into build/ (Release). Extra arguments go to cmake's configure step.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TNB_BUILD_DIR:-$ROOT/build}"
GEN=()
command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD/Makefile" ] && GEN=(-G Ninja)
cmake -S "$ROOT" -B "$BUILD" "${GEN[@]}" -DCMAKE_BUILD_TYPE="${TNB_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"
