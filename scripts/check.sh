#!/usr/bin/env bash
# Builds the toolkit-free libraries and their tests with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-check (any compiler; gcc by
# default) and runs every test program there. Run it before handing over
# work that touches a reader or a writer.
#   scripts/check.sh [test program name pattern]
# With --tsan it builds the threaded image library's tests instead with
# ThreadSanitizer in build-tsan and runs them (the cache's loader thread
# racing loads, removals and deletes):
#   scripts/check.sh --tsan [test program name pattern, default LibImage]
# With --program it builds the program's own test program (the whole
# program, every screen included) with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-check-program and runs its tests of
# the program's end: a window opened on a good file, used and quit.
#   scripts/check.sh --program [gtest filter, default the quit tests]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "${1:-}" = "--program" ]; then
  build="${OM_PROGRAM_CHECK_BUILD_DIR:-$root/build-check-program}"
  jobs="${OM_CHECK_JOBS:-3}"
  filter="${2:-*Quit*}"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOM_TEST_DEBUG_INFO=ON \
      -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DOM_BUILD_TESTS=ON -DOM_BUILD_BENCH=OFF -DOM_BUILD_FUZZ=OFF >/dev/null
  fi
  # Uses of freed or half-destroyed objects are what is looked for: the
  # toolkit's screens and fonts live until the process ends, so leaks are
  # not (the test listing at the link runs under the same options).
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
  # Only what the program's tests need, not every test program.
  ninja -C "$build" -j "$jobs" test_AppRadaruDidizar_main
  if ! "$build/tests/test_AppRadaruDidizar_main" --gtest_brief=1 --gtest_filter="$filter"; then
    echo "FAILED under the sanitizers: test_AppRadaruDidizar_main ($filter)" >&2
    exit 1
  fi
  echo "The program's tests $filter pass under AddressSanitizer and UndefinedBehaviorSanitizer."
  exit 0
fi

if [ "${1:-}" = "--tsan" ]; then
  build="${OM_TSAN_BUILD_DIR:-$root/build-tsan}"
  jobs="${OM_CHECK_JOBS:-3}"
  pattern="${2:-LibImage}"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  if [ -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -DOM_TEST_DEBUG_INFO=ON >/dev/null
  else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOM_TEST_DEBUG_INFO=ON \
      -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DOM_PCH=OFF \
      -DOM_BUILD_TESTS=ON -DOM_BUILD_BENCH=OFF -DOM_BUILD_FUZZ=OFF
  fi
  mapfile -t programs < <(ninja -C "$build" -t targets all |
    sed -n 's/^\(test_[A-Za-z0-9_]*\): .*/\1/p' | grep -v '_autogen' | grep -e "$pattern" | sort -u)
  if [ ${#programs[@]} -eq 0 ]; then
    echo "no test programs match '${pattern}'" >&2
    exit 2
  fi
  ninja -C "$build" -j "$jobs" "${programs[@]}"
  # Qt's own library is not instrumented: its internals are suppressed, so
  # what is reported is a race in our code.
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
  export TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
  failed=()
  for p in "${programs[@]}"; do
    exe="$(find "$build/tests" -maxdepth 1 -type f -name "$p" -perm -u+x | head -n 1)"
    echo "== $p"
    if [ -z "$exe" ] || ! "$exe" --gtest_brief=1; then
      failed+=("$p")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED under ThreadSanitizer: ${failed[*]}" >&2
    exit 1
  fi
  echo "All ${#programs[@]} test programs pass under ThreadSanitizer."
  exit 0
fi
build="${OM_CHECK_BUILD_DIR:-$root/build-check}"
jobs="${OM_CHECK_JOBS:-3}"
pattern="${1:-}"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# Configured every time (quick once done), so new folders' tests are listed.
if [ -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -DOM_TEST_DEBUG_INFO=ON >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOM_TEST_DEBUG_INFO=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DOM_BUILD_TESTS=ON -DOM_BUILD_BENCH=OFF -DOM_BUILD_FUZZ=OFF
fi

# The test programs of toolkit-free folders: every test_* target except the
# screen folders' (".../qt"), the GUI model's, which use Qt Gui, and the program's.
mapfile -t programs < <(ninja -C "$build" -t targets all | sed -n 's/^\(test_[A-Za-z0-9_]*\): .*/\1/p' |
  grep -v -e '_autogen' -e '_qt$' -e '_qt_' -e '^test_LibGui' -e '^test_App' | grep -e "${pattern:-.}" | sort -u)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no test programs match '${pattern}'" >&2
  exit 2
fi
ninja -C "$build" -j "$jobs" "${programs[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
failed=()
for p in "${programs[@]}"; do
  exe="$(find "$build/tests" -maxdepth 1 -type f -name "$p" -perm -u+x | head -n 1)"
  if [ -z "$exe" ]; then
    echo "not built: $p" >&2
    failed+=("$p")
    continue
  fi
  echo "== $p"
  if ! "$exe" --gtest_brief=1; then
    failed+=("$p")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED under the sanitizers: ${failed[*]}" >&2
  exit 1
fi
echo "All ${#programs[@]} test programs pass under AddressSanitizer and UndefinedBehaviorSanitizer."
