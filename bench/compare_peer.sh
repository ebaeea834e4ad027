#!/usr/bin/env bash
# The race with the TaskJuggler scheduler (tj3), whole process against whole
# process: both read the same generated project from a file (tasks with
# work, resources, dependencies, priorities, earliest starts, one working
# week, holidays and leave; no due dates on either side), plan it over the
# same year in quarter-hour slots and write the result. Runs alternate on
# one core; each size's time is the median. Both plans are then checked by
# one checker (bench_race --check, which reads neither scheduler's code):
# dependencies kept, no resource booked twice, work only in working time,
# every task booked in full, and no task starting later than it could while
# its resource has an hour or more free in between, nor waiting so between
# two pieces once begun, and no due missed while the late work had room
# before it, nor while work that could have gone after it (and still met
# its own due, or one handed back by what waits for it) held that room, nor
# while work late anyway held it; and no task waiting, ready, while its
# resource works on lower-priority work that could have gone after it
# (each read at the priority it runs at), nor late behind work of no higher
# priority with time to spare that could have gone after it.
# Each side's plan end (the end of its last booking, in days from the
# start) is shown beside a bound no plan can beat (the latest earliest
# finish along the links, and each resource's work from each earliest start
# on), with the unplanned tasks and hours, the late tasks with their hours
# of work after the due, their days from due to end and the median and
# 90th percentile of their working hours from due to end, the hours a resource works
# on a lower priority while a ready task of a higher one waits (of them,
# work with no due on it or downstream, and dated work that could have gone
# after the waiting task), read with the leaf's own priority and again with
# the one the work runs at (its parents' when higher, raised to the highest
# of what waits for it), and the mean and 90th-percentile finish in days
# of each entered priority; a last table gives these figures side by side.
# tj3 is installed here when missing; nothing in the build or tests needs it.
#   bench/compare_peer.sh [TASKS...]        default: 1000 5000 10000, the
#                                           long-chain shape chains-1000 chains-5000
#                                           chains-10000, and the shape with due
#                                           dates, start-after dates and chains
#                                           across people dues-1000 dues-2000
#                                           dues-3000, the one whose dues can
#                                           all be met at once while priorities
#                                           pull against them pulls-1000
#                                           pulls-2000 pulls-3000, and the one of
#                                           high priorities without dues beside
#                                           lower ones due weeks later, at a load
#                                           of 0.8 and 0.95, with its dues and
#                                           without: prio-N, prio95-N,
#                                           prio-nodues-N and prio95-nodues-N for
#                                           N 1000 2000 3000 (due dates on our
#                                           side only)
# Environment: OM_BUILD_DIR (default build), OM_BENCH_CORE (default 7),
# OM_PEER_RUNS (alternating runs per size; default 3), OM_PEER_KEEP (a
# folder to keep the files and plans in), OM_PEER_BEFORE (another build's
# bench_race: its plans are timed in the same alternation and checked too,
# for a before and after), OM_RACE_LOAD (see bench_race).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OM_BUILD_DIR:-$root/build}"
core="${OM_BENCH_CORE:-7}"
runs="${OM_PEER_RUNS:-3}"
ours="$build/bench/bench_race"
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  sizes=(1000 5000 10000 chains-1000 chains-5000 chains-10000 dues-1000 dues-2000 dues-3000
    pulls-1000 pulls-2000 pulls-3000)
  for shape in prio prio95 prio-nodues prio95-nodues; do
    sizes+=("$shape-1000" "$shape-2000" "$shape-3000")
  done
fi

if [ ! -x "$ours" ]; then
  echo "no $ours: build the benchmarks first (cmake --build build --target bench_race)" >&2
  exit 2
fi
if ! command -v tj3 >/dev/null 2>&1; then
  echo "installing tj3..." >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  if ! "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tj3 >&2; then
    "${sudo_cmd[@]}" apt-get update -qq >&2
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tj3 >&2
  fi
fi

if [ -n "${OM_PEER_KEEP:-}" ]; then
  work="$OM_PEER_KEEP"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/omrace.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi

# Wall and processor seconds (user plus system) of one whole process, as
# "wall cpu"; fails loudly when it fails. On a shared machine the wall
# clock also counts other programs' turns on the core.
# With OM_PEER_MAY_FAIL set, a failed run is timed all the same: the peer
# refuses a plan whose work does not all fit in its span, and its check
# then says so.
seconds() {
  local log="$1" t status=0
  shift
  t=$( { TIMEFORMAT='%R %U %S'; time taskset -c "$core" "$@" >"$log" 2>&1; } 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "failed: $*" >&2
    grep -v Warning "$log" | head -5 >&2
    if [ -z "${OM_PEER_MAY_FAIL:-}" ]; then
      return 1
    fi
    t=$(echo "$t" | tail -1)
  fi
  echo "$t" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

ours_run() {
  seconds "$work/ours-$1.log" "$ours" --plan "$work/race-$1.omp" "$work/race-$1-out.omp"
}
before="${OM_PEER_BEFORE:-}"
before_run() {
  seconds "$work/before-$1.log" "$before" --plan "$work/race-$1.omp" "$work/race-$1-before.omp"
}
tj3_run() {
  # The export is written to the working folder.
  OM_PEER_MAY_FAIL=1 seconds "$work/tj3-$1.log" env -C "$work" tj3 --silent --no-color -c 1 \
    "race-$1.tjp"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Alternating runs of both sides on one size; prints the medians as
# "ours_wall tj3_wall ours_cpu tj3_cpu".
race() {
  local n="$1" a=() b=() c=() i
  # A plan the peer left from an earlier run in a kept folder is not this one's.
  rm -f "$work/race-$n-tj3.tji"
  for i in $(seq "$runs"); do
    if [ -n "$before" ]; then
      c+=("$(before_run "$n")")
    fi
    a+=("$(ours_run "$n")")
    b+=("$(tj3_run "$n")")
  done
  echo "$(printf '%s\n' "${a[@]}" | cut -d' ' -f1 | median)" \
    "$(printf '%s\n' "${b[@]}" | cut -d' ' -f1 | median)" \
    "$(printf '%s\n' "${a[@]}" | cut -d' ' -f2 | median)" \
    "$(printf '%s\n' "${b[@]}" | cut -d' ' -f2 | median)"
  if [ -n "$before" ]; then
    echo "$(printf '%s\n' "${c[@]}" | cut -d' ' -f1 | median)" \
      "$(printf '%s\n' "${c[@]}" | cut -d' ' -f2 | median)" >"$work/before-$n.times"
  fi
}

for n in 1 "${sizes[@]}"; do
  "$ours" --write "$n" "$work" >&2
done

# Start cost: a project with one task.
read -r start_ours start_tj3 start_ours_cpu start_tj3_cpu < <(race 1)

# One side's figures from its check, as a row of the last table: late
# tasks, their hours of work after the due and the median and 90th
# percentile of their working hours from due to end; unplanned tasks and
# hours; the counts of a ready task waiting while its resource is free
# (idle first), begun work waiting so, and the rules of priority held back,
# late work behind slack and a due lost to late work; the inverted hours
# (all, undated, dated that could have moved) by the leaf's own priority
# and again by the priority the work runs at; the mean and 90th-percentile
# finish per priority (highest first) and the plan end.
figures() {
  awk -v side="$1" '
    $1 == side && $2 == "violations" {
      if ($3 == "-:") { none = 1 }
      for (i = 4; i <= NF; i++) {
        v = $(i + 1); sub(/;$/, "", v); count[$i] = v
      }
    }
    $1 == side && $2 == "unplanned" {
      part = ""
      for (i = 2; i <= NF; i++) {
        if ($i == "mean_finish_days" || $i == "p90_finish_days") { part = $i; continue }
        if (part == "" && i < NF) { v = $(i + 1); sub(/[hd]$/, "", v); value[$i] = v }
        if (part != "") {
          f = $i; sub(/^[0-9.]+:/, "", f); sub(/\(.*/, "", f)
          list[part] = list[part] (list[part] == "" ? "" : "/") f
        }
      }
    }
    $1 == side && $2 == "end" { end = $5 }
    END {
      if (none) { print "- - - - - - - - - - - - - - - - - - - -"; exit }
      printf "%s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s\n", value["late"],
        value["late_work"], value["late_by_median"], value["late_by_p90"],
        value["unplanned_tasks"], value["unplanned"], count["waits_idle"], count["waits_begun"],
        count["priority_held_back"], count["late_behind_slack"], count["due_lost_to_late"],
        value["inverted"], value["inverted_undated"], value["inverted_dated_movable"],
        value["raised_inverted"], value["raised_inverted_undated"],
        value["raised_inverted_dated_movable"], list["mean_finish_days"],
        list["p90_finish_days"], end
    }'
}
table="$work/figures.txt"
: >"$table"

printf '%-13s %9s %9s %7s %10s %10s %9s %9s %9s %9s %9s %9s %9s %9s %6s\n' tasks ours_s tj3_s ratio \
  ours_viol tj3_viol ours_net tj3_net ours_cpu tj3_cpu cpu_ratio ours_end tj3_end lower bound
for n in "${sizes[@]}"; do
  read -r mine theirs mine_cpu theirs_cpu < <(race "$n")
  check="$("$ours" --check "$n" "$work")"
  v_ours=$(echo "$check" | awk '/^ours violations/ { print $3 }' | tr -d ':')
  v_tj3=$(echo "$check" | awk '/^tj3 violations/ { print $3 }' | tr -d ':')
  e_ours=$(echo "$check" | awk '/^ours end/ { print $5 }')
  e_tj3=$(echo "$check" | awk '/^tj3 end/ { print $5 }')
  e_low=$(echo "$check" | awk '/^bound end/ { print $3 }')
  # Ours ends no later than the peer's end plus a twentieth of its plan.
  bound=-
  if [ -n "$e_ours" ] && [ -n "$e_tj3" ]; then
    bound=$(echo "$e_ours <= $e_tj3 * 1.05" | bc -l | sed 's/1/ok/;s/0/LATE/')
  fi
  printf '%-13s %9.3f %9.3f %7.1f %10s %10s %9.3f %9.3f %9.3f %9.3f %9.1f %9s %9s %9s %6s\n' "$n" \
    "$mine" "$theirs" "$(echo "$theirs / $mine" | bc -l)" "$v_ours" "$v_tj3" \
    "$(echo "$mine - $start_ours" | bc -l)" "$(echo "$theirs - $start_tj3" | bc -l)" \
    "$mine_cpu" "$theirs_cpu" "$(echo "$theirs_cpu / $mine_cpu" | bc -l)" "${e_ours:--}" \
    "${e_tj3:--}" "${e_low:--}" "$bound"
  echo "$check" | sed 's/^/    /'
  echo "    ours' steps (last run): $(tail -1 "$work/ours-$n.log")"
  echo "$n ours $mine_cpu $(echo "$check" | figures ours)" >>"$table"
  echo "$n tj3 $theirs_cpu $(echo "$check" | figures tj3)" >>"$table"
  if [ -n "$before" ]; then
    read -r b_wall b_cpu <"$work/before-$n.times"
    b_check="$("$ours" --check "$n" "$work" "$work/race-$n-before.omp.plan")"
    echo "    before: wall ${b_wall}s cpu ${b_cpu}s; $(echo "$b_check" | grep -E '^ours (violations|end|unplanned)' | tr '\n' ';')"
    echo "$n before $b_cpu $(echo "$b_check" | figures ours)" >>"$table"
  fi
done
echo
echo "figures: late tasks, their hours of work after the due, the median and 90th percentile of"
echo "their working hours from due to end; unplanned tasks and hours; tasks ready (idle_first) or"
echo "begun (begun_wait) waiting while their resource is free, held back behind lower work, late"
echo "behind work with time to spare (behind_slack), late behind work late anyway; hours of lower"
echo "work while a ready higher task waits (all, with no due on it or downstream, dated that could"
echo "have gone after it), by the leaf's own priority and (raised_) by the one it runs at, with its"
echo "parents' and the highest of what waits for it; finish in days per priority, highest first"
echo "(mean, 90th percentile); plan end in days; processor seconds (median)"
{
  echo "shape side late late_h late_by_med_h late_by_p90_h unplanned unplanned_h idle_first begun_wait held_back behind_slack lost_to_late inv_h undated_h movable_h raised_h raised_undated_h raised_movable_h mean_finish p90_finish end cpu_s"
  awk '{ out = $1 " " $2; for (i = 4; i <= NF; i++) { out = out " " $i }; print out " " $3 }' "$table"
} | column -t
printf 'start cost (one-task project, whole process): ours %.3fs (%.3fs processor), tj3 %.3fs (%.3fs processor); the net columns leave it out.\n' \
  "$start_ours" "$start_ours_cpu" "$start_tj3" "$start_tj3_cpu"
