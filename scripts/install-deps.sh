#!/usr/bin/env bash
# Installs every Debian package and npm package the project uses.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  qt6-webchannel-dev libgl-dev qt6-qpa-plugins libqt6webenginecore6-bin
  libexiv2-dev libturbojpeg0-dev libgdal-dev libimage-exiftool-perl
  fonts-noto-cjk xvfb xauth x11-apps
)
# Node.js may come from another source than Debian; take Debian's only when npm is absent.
command -v npm >/dev/null 2>&1 || APT_PACKAGES+=(nodejs npm)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Leaflet 1.3.0 for the map pages: kept in third_party/node_modules (not committed).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LEAFLET_DIR="$ROOT/third_party/node_modules/leaflet"
if [ ! -f "$LEAFLET_DIR/dist/leaflet.js" ] || ! grep -q '"version": "1.3.0"' "$LEAFLET_DIR/package.json" 2>/dev/null; then
  if command -v npm >/dev/null 2>&1; then
    echo "install-deps: fetching leaflet@1.3.0 from npm"
    mkdir -p "$ROOT/third_party"
    (cd "$ROOT/third_party" && npm install --silent --no-audit --no-fund --no-save --prefix . leaflet@1.3.0 >/dev/null)
  else
    echo "install-deps: npm is missing; the map pages will have no Leaflet copy" >&2
  fi
fi

# astronomy-engine 2.1.19: an independent ephemeris the sun and moon tests compare against
# (kept in third_party/node_modules, not committed; the tests skip without it).
ASTRO_DIR="$ROOT/third_party/node_modules/astronomy-engine"
if [ ! -f "$ASTRO_DIR/astronomy.js" ] || ! grep -q '"version": "2.1.19"' "$ASTRO_DIR/package.json" 2>/dev/null; then
  if command -v npm >/dev/null 2>&1; then
    echo "install-deps: fetching astronomy-engine@2.1.19 from npm"
    mkdir -p "$ROOT/third_party"
    (cd "$ROOT/third_party" && npm install --silent --no-audit --no-fund --no-save --prefix . leaflet@1.3.0 astronomy-engine@2.1.19 >/dev/null)
  else
    echo "install-deps: npm is missing; the ephemeris comparison tests will skip" >&2
  fi
fi
