#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs what is missing, then configures and
# builds. Sourced, not run.
set -euo pipefail

OM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OM_BUILD="${OM_BUILD_DIR:-$OM_ROOT/build}"

om_packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools qtscript5-dev libqt5networkauth5-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
)

om_install_missing() {
  local missing=()
  for p in "${om_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing packages and not root: run as root or install them: ${missing[*]}" >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

om_build() {
  export CCACHE_BASEDIR="$OM_ROOT"
  export CCACHE_NOHASHDIR=1
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  if [ ! -f "$OM_BUILD/build.ninja" ]; then
    cmake -S "$OM_ROOT" -B "$OM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
  cmake --build "$OM_BUILD" --parallel "$jobs"
}
