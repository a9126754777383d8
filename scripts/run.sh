#!/usr/bin/env bash
# Installs the dependencies, builds Tenbora (Release), builds the default data folder when it is
# missing, and starts Tenbora.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
PRODUCT="${TNB_BUILD_DIR:-$ROOT/build}/Tenbora"
# The build may already have put the route planner into TNB_DATA/20, so test for a data file.
if [ ! -f "$PRODUCT/TNB_DATA/10/11.10" ]; then
  echo "run: building the default data folder"
  "$PRODUCT/bin/tnb" data build --demo --out "$PRODUCT/TNB_DATA"
fi
exec "$PRODUCT/bin/tenbora"
