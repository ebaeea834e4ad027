#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz and runs it for the given seconds
# on a copy of its seed corpus (the repository is never written).
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Findings land in the current folder as crash-*, leak-*, timeout-* files.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  echo "targets: $(cd "$(dirname "$0")/../fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$root/fuzz/$target.cpp" ]; then
  echo "no such fuzz target: $target" >&2
  exit 2
fi

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DOM_BUILD_FUZZ=ON -DOM_BUILD_TESTS=OFF -DOM_BUILD_BENCH=OFF
fi
cmake --build "$build" --target "$target" --parallel "${OM_FUZZ_BUILD_JOBS:-3}"

corpus="$(mktemp -d "${TMPDIR:-/tmp}/omfuzz-$target.XXXXXX")"
trap 'rm -rf "$corpus"' EXIT
if [ -d "$root/fuzz/corpus/$target" ]; then
  cp -r "$root/fuzz/corpus/$target/." "$corpus/"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The toolkit's own process-lifetime allocations, as in the sanitizer check.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
# A target's dictionary, when it has one, lends the mutator its tokens.
dict=()
if [ -f "$root/fuzz/$target.dict" ]; then
  dict=(-dict="$root/fuzz/$target.dict")
fi
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  "${dict[@]}" "$@" "$corpus"
