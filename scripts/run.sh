#!/usr/bin/env bash
# Installs the dependencies, builds Tenbora (Release), builds the default data folder when it is
# missing, and starts Tenbora.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
PRODUCT="${TNB_BUILD_DIR:-$ROOT/build}/Tenbora"
if [ ! -d "$PRODUCT/TNB_DATA" ]; then
  echo "run: building the default data folder"
  "$PRODUCT/bin/tnb" data build --demo --out "$PRODUCT/TNB_DATA"
fi
exec "$PRODUCT/bin/tenbora"
