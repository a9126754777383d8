#!/usr/bin/env bash
# The speed figures of the README: whole-process wall time, CPU time and peak memory of
# "tnb render panorama" (two threads and one), "tnb visible" and the start-up of "tnb mesh", then
# the engine's own split into phases (one thread and all threads), for the demo folder and, when
# the real data is present, a folder built from it (SRTM 3″ N35E138 filled with SRTM30, the GSHHG
# land mask, the GSI summits). The view: 北岳 35.6744 N 138.2389 E, terrain 100 km.
# Usage: bench/run-speed-bench.sh [RUNS]   (median of RUNS runs, default 5)
# Environment: TNB_SHARED_DATA (default ../shared/data beside the checkout), TNB_BENCH_DIR
# (where the data folders are built and kept, default $TMPDIR/tnb-speed-bench).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TNB_BUILD_DIR:-$ROOT/build}"
RUNS="${1:-5}"
SHARED="${TNB_SHARED_DATA:-$ROOT/../shared/data}"
WORK="${TNB_BENCH_DIR:-${TMPDIR:-/tmp}/tnb-speed-bench}"
TNB_BUILD_DIR="$BUILD" TNB_BUILD_TYPE=Release TNB_BUILD_TARGETS="tnb tnb-data tnb_panorama_bench tnb_process_bench" \
  "$ROOT/scripts/build.sh" >/dev/null
TNB="$BUILD/Tenbora/bin/tnb"
TIME="$BUILD/bench/tnb_process_bench"
mkdir -p "$WORK"

folders=()
if [ ! -d "$WORK/demo/01" ]; then
  echo "building the demo data folder in $WORK/demo"
  "$TNB" data build --demo --out "$WORK/demo" >/dev/null
fi
folders+=("demo")
DEM="$SHARED/dem/N35E138.hgt"
if [ -f "$DEM" ]; then
  if [ ! -d "$WORK/real/01" ]; then
    echo "building the real-data folder in $WORK/real"
    "$TNB" data build --out "$WORK/real" >/dev/null
    "$TNB" data import-dem --out "$WORK/real" \
      --land-mask "$SHARED/coastline/gshhg_full_landmask_3s_136.5-141E_34-37.5N.tif" \
      "$DEM" "$SHARED/dem/srtm30_137.44-139.94E_34.46-36.96N.tif" >/dev/null
    "$TNB" data import-summits --out "$WORK/real" "$SHARED/mountains/summits_wgs84.csv" >/dev/null
  fi
  folders+=("real")
else
  echo "no real data at $DEM: demo folder only"
fi

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) (before the runs)"
for name in "${folders[@]}"; do
  data="$WORK/$name"
  # The demo terrain lies around Mt Fuji's position; the real view is from 北岳.
  if [ "$name" = demo ]; then at=(--lat 35.33 --lon 138.6); else at=(--lat 35.6744 --lon 138.2389); fi
  echo
  echo "== $name folder ($data), ${at[*]}, terrain 100 km"
  "$TIME" "$RUNS" "render panorama, 2 threads" "$TNB" render panorama --data "$data" "${at[@]}" --range 100 \
    --threads 2 --seed 7 --out "$WORK/$name.jpg"
  "$TIME" "$RUNS" "render panorama, 1 thread" "$TNB" render panorama --data "$data" "${at[@]}" --range 100 \
    --threads 1 --seed 7 --out "$WORK/$name.jpg"
  "$TIME" "$RUNS" "render panorama 200 km, 2 threads" "$TNB" render panorama --data "$data" "${at[@]}" --range 200 \
    --threads 2 --seed 7 --out "$WORK/$name.jpg"
  "$TIME" "$RUNS" "visible, 2 threads" "$TNB" visible --data "$data" "${at[@]}" --range 100 --threads 2
  "$TIME" "$RUNS" "mesh (start-up)" "$TNB" mesh --lat 35.3606 --lon 138.7274
  echo "-- the engine inside one process (phases in thread seconds):"
  lat="${at[1]}" lon="${at[3]}"
  ground="$("$TNB" elevation --data "$data" --lat "$lat" --lon "$lon" --json | sed -n 's/.*"elevation": *\(-\{0,1\}[0-9]*\).*/\1/p')"
  "$BUILD/bench/tnb_panorama_bench" "$data" "$lat" "$lon" "${ground:-0}" 2>/dev/null
done
