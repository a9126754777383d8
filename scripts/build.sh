#!/usr/bin/env bash
# Configures and builds Tenbora into build/ (Release). Extra arguments go to cmake's configure step.
# TNB_BUILD_DIR and TNB_BUILD_TYPE choose another folder and build type; TNB_BUILD_TARGETS builds
# only the named targets.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TNB_BUILD_DIR:-$ROOT/build}"
GEN=()
command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD/Makefile" ] && GEN=(-G Ninja)
# ccache, when present, makes rebuilds in fresh clones and worktrees cheap; paths below the
# parent of the checkout are hashed relative, so two checkouts share their cache entries.
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" "${GEN[@]}" "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE="${TNB_BUILD_TYPE:-Release}" "$@" >/dev/null
TARGETS=()
[ -n "${TNB_BUILD_TARGETS:-}" ] && read -r -a TARGETS <<< "--target ${TNB_BUILD_TARGETS}"
cmake --build "$BUILD" --parallel "$(nproc)" "${TARGETS[@]}"
