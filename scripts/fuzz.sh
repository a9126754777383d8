#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang and the address, undefined-behaviour and
# float-cast-overflow sanitizers in build-fuzz/, and runs them.
#   scripts/fuzz.sh [TARGET|all] [SECONDS]    e.g. scripts/fuzz.sh csv_import 600
# Each target starts from a corpus in build-fuzz/corpus/<target>: the small hand-made seeds of
# tests/fuzz/seeds, generated whole tiles, and real files (the shared data folder, and a built
# data folder when build/Tenbora/TNB_DATA exists) copied at run time; nothing of them is kept in
# the repository. Inputs that crash, hang or break a reader's promise land in
# build-fuzz/artifacts/<target>/; the log of each run is build-fuzz/logs/<target>.log.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TNB_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SHARED="${TNB_SHARED_DATA:-$ROOT/../shared/data}"
DATA="${TNB_FUZZ_DATA_FOLDER:-$ROOT/build/Tenbora/TNB_DATA}"
ALL=(elevation_tile online_elevation gsi_tile name_lists declination start_position services_ini csv_import gpx exif)
WHICH="${1:-all}"
SECONDS_EACH="${2:-120}"
if [ "$WHICH" = all ]; then TARGETS=("${ALL[@]}"); else TARGETS=("$WHICH"); fi
for t in "${TARGETS[@]}"; do
  [[ " ${ALL[*]} " == *" $t "* ]] || { echo "fuzz.sh: unknown target $t (one of: ${ALL[*]})" >&2; exit 2; }
done

CXX_BIN="$(command -v clang++-14 || command -v clang++)"
GEN=()
command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD/Makefile" ] && GEN=(-G Ninja)
cmake -S "$ROOT" -B "$BUILD" "${GEN[@]}" -DCMAKE_CXX_COMPILER="$CXX_BIN" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNB_FUZZ=ON >/dev/null
cmake --build "$BUILD" --parallel 2 --target "${TARGETS[@]/#/fuzz_}"

# Real files for a target's corpus (whatever of them exists here).
real_seeds() {
  local t="$1" dir="$2"
  case "$t" in
    elevation_tile) for f in $(ls "$DATA"/01/*.bh2 2>/dev/null | head -n 4); do cp "$f" "$dir/"; done ;;
    online_elevation) cp "$SHARED"/dem/gsi_fixtures/*.txt "$dir" 2>/dev/null || true ;;
    gsi_tile) cp "$SHARED"/dem/gsi_fixtures/*.txt "$SHARED"/dem/gsi_fixtures/*.png "$dir" 2>/dev/null || true ;;
    name_lists)
      for f in "$DATA"/03/5338.033 "$DATA"/03/11.03 "$DATA"/03/03.03 "$DATA"/50/5338.50; do
        [ -f "$f" ] && cp "$f" "$dir/$(basename "$f").seed"
      done
      # The hundred famous mountains in the summit-file layout.
      [ -f "$SHARED/mountains/hyakumeizan_100_joined_with_gsi.csv" ] &&
        awk -F, 'NR > 1 && NR <= 60 { printf "%s,%s,%s,%s,%s,%s,1\r\n", $2, $3, $4, $5, $6, $7 }' \
          "$SHARED/mountains/hyakumeizan_100_joined_with_gsi.csv" > "$dir/hyakumeizan.033" ;;
    declination)
      [ -f "$DATA/03/1307.03" ] && head -c 20000 "$DATA/03/1307.03" > "$dir/1307.03"
      [ -f "$SHARED/declination/gsi_declination_table_1deg.csv" ] &&
        awk -F, 'NR > 1 && NR <= 40 { d = int($3); m = int(($3 - d) * 60); printf "x,y,%d°%d′,533805\r\n", d, m }' \
          "$SHARED/declination/gsi_declination_table_1deg.csv" > "$dir/gsi_1deg.03" ;;
    gpx) cp "$SHARED"/gpx/*.gpx "$dir" 2>/dev/null || true ;;
    exif) cp "$SHARED"/photos/*.jpg "$dir" 2>/dev/null || true ;;
    start_position) [ -f "$DATA/10/1.03" ] && cp "$DATA/10/1.03" "$dir/" ;;
    services_ini) [ -f "$DATA/10/services.ini" ] && cp "$DATA/10/services.ini" "$dir/" ;;
    csv_import)
      if [ -f "$SHARED/mountains/hyakumeizan_100_joined_with_gsi.csv" ]; then
        { printf '\000name,reading,prefecture,elevation,lat,lon,class\n'
          awk -F, 'NR > 1 && NR <= 30 { printf "%s,%s,%s,%s,%s,%s,1\n", $2, $3, $4, $5, $6, $7 }' \
            "$SHARED/mountains/hyakumeizan_100_joined_with_gsi.csv"; } > "$dir/hyakumeizan.csv"
      fi
      if [ -f "$SHARED/municipalities/localgovjp_localgovjp-utf8.csv" ]; then
        { printf '\002name,reading,prefecture,elevation,lat,lon\n'
          awk -F, 'NR > 1 && NR <= 30 { printf "%s,%s,%s,,%s,%s\n", $4, $5, $2, $6, $7 }' \
            "$SHARED/municipalities/localgovjp_localgovjp-utf8.csv"; } > "$dir/municipalities.csv"
      fi ;;
  esac
  return 0
}

mkdir -p "$BUILD/logs"
python3 "$ROOT/tests/fuzz/make_seeds.py" "$BUILD/corpus"
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  [ -d "$ROOT/tests/fuzz/seeds/$t" ] && cp "$ROOT/tests/fuzz/seeds/$t"/* "$corpus/"
  real_seeds "$t" "$corpus"
  echo "== fuzz_$t for ${SECONDS_EACH}s ($(ls "$corpus" | wc -l) inputs in the corpus)"
  # The sanitizers' own checks of Qt's process-lifetime allocations are not ours.
  set +e
  LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp" ASAN_OPTIONS="new_delete_type_mismatch=0" \
  QT_QPA_PLATFORM=offscreen "$BUILD/fuzz/fuzz_$t" "$corpus" -max_total_time="$SECONDS_EACH" -timeout=20 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$artifacts/" > "$BUILD/logs/$t.log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  found=$(ls "$artifacts" | wc -l)
  echo "   exit $rc, $runs executions, $found artifacts in $artifacts"
done
