#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the whole test suite through CTest.
# Exits non-zero on any failure. TNB_SANITIZE=1 runs the suite on an address+undefined sanitizer build;
# TNB_TEST_LABEL=fast (or slow, browser, realdata) runs only the tests with that label.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
if [ "${TNB_SANITIZE:-0}" = "1" ]; then
  export TNB_BUILD_DIR="$ROOT/build-asan" TNB_BUILD_TYPE=Debug
  "$ROOT/scripts/build.sh" -DTNB_SANITIZE=ON
else
  "$ROOT/scripts/build.sh"
fi
BUILD="${TNB_BUILD_DIR:-$ROOT/build}"
cd "$BUILD"
LABEL=()
[ -n "${TNB_TEST_LABEL:-}" ] && LABEL=(-L "$TNB_TEST_LABEL")
ctest --output-on-failure --timeout 600 -j "$(nproc)" "${LABEL[@]}"
