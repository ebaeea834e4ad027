#!/usr/bin/env bash
# Runs the date, calendar, planner and module test programs once more in
# another zone (Europe/Berlin unless one is given), with the fixtures' UTC
# hold off: their days, weeks and clock changes are then the user's. Each
# program runs whole in one process, which costs a fraction of the per-test
# runs of the suite. Run after a build (scripts/test.sh builds everything).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
zone="${1:-Europe/Berlin}"
cd "$OM_BUILD/tests"
programs=()
for pattern in 'test_LibDate_*' test_AppDaziruRudiz_ririz_entry test_AppDaziruRudiz_ririz_schedule \
    test_AppDaziruRudiz_ririz_display test_AppDaziruRudiz_ririz_project test_AppDaziruRudiz_qt_entry \
    test_AppDaziruRudiz_qt_resource test_AppDaziruRudiz_qt_views 'test_RovOzazo_ririz*' \
    'test_RovOzazo_qt*'; do
  for p in $pattern; do
    [[ -f "$p" && -x "$p" ]] && programs+=("$p")
  done
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "No test programs in $OM_BUILD/tests: build first" >&2
  exit 1
fi
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
run_one() {
  OM_TEST_TZ="$zone" OM_TEST_UTC_HOLD=off QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    timeout 600 "./$1" >"$logs/$1.log" 2>&1 || echo "$1" >>"$logs/failed"
}
om_run_each run_one "${programs[@]}"
echo "${#programs[@]} test programs run in $zone with the UTC hold off"
om_report_failed "$logs" "in $zone"
