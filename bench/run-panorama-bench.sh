#!/usr/bin/env bash
# Builds the panorama benchmark and prints its figures: wall time, the split into tile loading,
# projection, shading, filling and labels, one thread, terrain ranges 50–200 km, peak memory.
# Usage: bench/run-panorama-bench.sh [DATA_FOLDER]   (default: a demo folder built on first use)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TNB_BUILD_DIR:-$ROOT/build}"
TNB_BUILD_DIR="$BUILD" TNB_BUILD_TYPE=Release TNB_BUILD_TARGETS="tnb tnb_panorama_bench" \
  "$ROOT/scripts/build.sh" >/dev/null
DATA="${1:-${TMPDIR:-/tmp}/tnb-bench-demo}"
if [ ! -d "$DATA/01" ]; then
  echo "building the demo data folder in $DATA"
  "$BUILD/Tenbora/bin/tnb" data build --demo --out "$DATA" >/dev/null
fi
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "whole run: %e s wall, peak resident memory %M KB" "$BUILD/bench/tnb_panorama_bench" "$DATA"
else
  "$BUILD/bench/tnb_panorama_bench" "$DATA"
fi
