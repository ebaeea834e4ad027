#!/usr/bin/env bash
# Runs the screen test programs once more on X displays (virtual ones, each
# with a window manager, started here), where the toolkit takes its key
# bindings, its shortcuts and the window activation from the X platform
# instead of the offscreen one: the keys a field keeps and the shortcuts a
# window fires are the desktop's there. Each program has a display of its
# own, so no program's windows take the focus from another's, and each of
# its tests runs in a process of its own, as in the suite. Run after a build
# (scripts/test.sh builds everything).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$OM_BUILD/tests"

# Tests that measure the layout against the offscreen platform's screen and
# font; they drive no keys. Left to the offscreen run.
skip="-TaskTreeTest.ARefillShowsWhatAFreshTreeShows:TaskTreeTest.AFillThatFindsNothingMovedShowsTheRowsAFreshTreeMakes"
skip+=":TaskTreeTest.ALargeFillInPlaceSettlesToWhatAFreshTreeShows:TaskTreeTest.RefillsSizeColumnsAsWithoutTheSizeMemo"
skip+=":CalendarTest.BusyMonthCellsShowWholeLinesAndTheMonthFillsTheView"
# Its editor and question are answered by the test mode's script, whose
# stand-in windows the window manager does not give the focus back from; in
# the program the keys are back in the tree once the editor goes.
skip+=":WindowRecalcTest.AnEditDiscardedWhileThePlanIsComingLeavesItComingAndTheKeysInTheTree"

programs=()
for p in test_*_qt test_*_qt_* test_AppRadaruDidizar_main; do
  [[ -f "$p" && -x "$p" ]] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "No test programs in $OM_BUILD/tests: build first" >&2
  exit 1
fi
for tool in Xvfb xauth openbox; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing: scripts/setup.sh installs it" >&2
    exit 1
  }
done

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# One program on a display of its own: an X server on a number no other
# server holds (tried from a place of its own in a high range, away from
# the desktops' and the developers' low numbers), which writes the number
# to a pipe once it takes clients and ends at once on a number in use; its
# cookie keeps other users of the machine off it. Then a window manager,
# which activates the windows the tests show as on a desktop and runs its
# start-up command (a write to a pipe) once it manages the screen.
run_one() {
  local program="$1" work server="" manager="" number="" try first
  work="$(mktemp -d "$logs/$program.XXXXXX")"
  stop() {
    local pid
    for pid in $manager $server; do
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    done
  }
  local cookie
  cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  local auth="$work/auth"
  : >"$auth"
  xauth -q -f "$auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
  first=$((200 + BASHPID % 600))
  for ((try = first; try < first + 60; try++)); do
    [ -e "/tmp/.X$try-lock" ] && continue
    rm -f "$work/ready"
    mkfifo "$work/ready"
    Xvfb ":$try" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -auth "$auth" \
      3>"$work/ready" >"$work/xvfb.log" 2>&1 &
    server=$!
    if read -r -t 60 number <"$work/ready" && [ -n "$number" ]; then
      break
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
    number=""
  done
  if [ -z "$number" ]; then
    echo "No X server could be started for $program:" >"$logs/$program.log"
    cat "$work/xvfb.log" >>"$logs/$program.log"
    echo "$program" >>"$logs/failed"
    return
  fi
  xauth -q -f "$auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
  mkfifo "$work/managed"
  DISPLAY=":$number" XAUTHORITY="$auth" XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" \
    openbox --sm-disable --startup "cp /dev/null $work/managed" >"$work/openbox.log" 2>&1 &
  manager=$!
  if ! timeout 60 cat "$work/managed" >/dev/null; then
    stop
    echo "The window manager did not start for $program:" >"$logs/$program.log"
    cat "$work/openbox.log" >>"$logs/$program.log"
    echo "$program" >>"$logs/failed"
    return
  fi
  local tests t
  export DISPLAY=":$number" XAUTHORITY="$auth" QT_QPA_PLATFORM=xcb TZ=UTC LC_ALL=C.UTF-8
  mapfile -t tests < <("./$program" --gtest_list_tests --gtest_filter="$skip" 2>/dev/null |
    awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
  if [ ${#tests[@]} -eq 0 ]; then
    echo "$program listed no tests on the X display" >>"$logs/$program.log"
    echo "$program" >>"$logs/failed"
  fi
  for t in "${tests[@]}"; do
    if ! timeout 300 "./$program" --gtest_filter="$t" >"$work/test.log" 2>&1; then
      cat "$work/test.log" >>"$logs/$program.log"
      grep -qx "$program" "$logs/failed" 2>/dev/null || echo "$program" >>"$logs/failed"
    fi
  done
  stop
}

om_run_each run_one "${programs[@]}"
echo "The tests of ${#programs[@]} screen test programs run on X displays"
om_report_failed "$logs" "on the X display"
