#!/usr/bin/env bash
# Shared by run.sh, test.sh and check.sh: installs what is missing, then
# configures and builds. Sourced, not run.
set -euo pipefail

OM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OM_BUILD="${OM_BUILD_DIR:-$OM_ROOT/build}"

om_packages=(
  build-essential cmake ninja-build ccache pkg-config python3 clang-format locales
  qtbase5-dev qtbase5-dev-tools qtscript5-dev libqt5networkauth5-dev qt5keychain-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  # The desktop registration of run.sh, and its test; without a desktop
  # session xdg-open knows a project file's type only through mimetype.
  xdg-utils desktop-file-utils shared-mime-info libfile-mimeinfo-perl
  # The screen tests' second run on X displays (scripts/test_xcb.sh).
  xvfb xauth openbox
)
# Locales the tests switch to (a decimal-comma one among them).
om_locales=(de_DE.UTF-8 en_US.UTF-8)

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
  om_generate_locales
}

om_generate_locales() {
  local have need=()
  have="$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')"
  for l in "${om_locales[@]}"; do
    local norm
    norm="$(echo "$l" | tr 'A-Z' 'a-z' | tr -d '-')"
    grep -qx "$norm" <<<"$have" || need+=("$l")
  done
  [ ${#need[@]} -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ] || [ ! -f /etc/locale.gen ]; then
    echo "Locales ${need[*]} are missing; locale tests will build their own" >&2
    return 0
  fi
  for l in "${need[@]}"; do
    sed -i "s/^# *\(${l//./\\.} \)/\1/" /etc/locale.gen
    grep -q "^${l//./\\.} " /etc/locale.gen || echo "$l UTF-8" >>/etc/locale.gen
  done
  locale-gen >/dev/null
}

# om_configure [cmake options...]: configures the build folder (again, if the
# options changed; CMake keeps what is unchanged).
om_configure() {
  export CCACHE_BASEDIR="$OM_ROOT"
  export CCACHE_NOHASHDIR=1
  # Precompiled headers: the compiler cache keeps the headers' build too, and
  # takes them by content, so a fresh clone hits the cache.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$OM_ROOT" -B "$OM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOM_WERROR="$werror" "$@" >/dev/null
}

# om_build [targets...]: builds the given targets, or everything.
om_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  om_configure
  cmake --build "$OM_BUILD" --parallel "$jobs" ${1:+--target "$@"}
}

# om_run_each FUNCTION ITEM...: runs FUNCTION ITEM for every item, as many at
# once as there are cores, and waits for them all. The function keeps its
# own log and notes a failure itself.
om_run_each() {
  local fn="$1" jobs running=0 item
  shift
  jobs="$(nproc 2>/dev/null || echo 2)"
  for item in "$@"; do
    "$fn" "$item" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
}

# om_report_failed LOGS WHERE: for each test program named in LOGS/failed,
# the failures of its log LOGS/PROGRAM.log; false when one failed.
om_report_failed() {
  local logs="$1" where="$2" p
  [ -f "$logs/failed" ] || return 0
  while read -r p; do
    echo "=== $p failed $where:"
    grep -E '^\[  FAILED  \]|Failure$|^Expected|Which is|^  Actual' "$logs/$p.log" | head -40 ||
      tail -20 "$logs/$p.log"
  done <"$logs/failed"
  return 1
}
