#!/usr/bin/env bash
# Side by side with the TaskJuggler scheduler (tj3): writes the same
# generated project (tasks with work, resources, dependencies, priorities,
# one working week, holidays and leave) as its input, runs both on one core
# and prints the times and the ratio. tj3 is installed here when missing;
# nothing in the build or the tests needs it.
#   bench/compare_peer.sh [TASKS...]        default: 1000 5000 10000
# Environment: OM_BUILD_DIR (default build), OM_BENCH_CORE (default 2),
# OM_PEER_RUNS (runs of tj3 per size, median; default 3).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OM_BUILD_DIR:-$root/build}"
core="${OM_BENCH_CORE:-2}"
runs="${OM_PEER_RUNS:-3}"
ours="$build/bench/bench_scheduler"
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  sizes=(1000 5000 10000)
fi

if [ ! -x "$ours" ]; then
  echo "no $ours: build the benchmarks first (cmake --build build --target bench_scheduler)" >&2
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

work="$(mktemp -d "${TMPDIR:-/tmp}/omcompare.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Seconds of one tj3 run on a file; fails loudly when tj3 refuses it.
tj3_seconds() {
  local file="$1" start end
  start=$(date +%s.%N)
  if ! (cd "$work" && taskset -c "$core" tj3 --silent --no-color --no-reports -c 1 "$file" \
      >"$work/tj3.out" 2>&1); then
    echo "tj3 failed on $file:" >&2
    head -20 "$work/tj3.out" >&2
    return 1
  fi
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# tj3's own start-up: a project with one task.
cat >"$work/empty.tjp" <<'EOF'
project empty "Empty" 2027-01-04 +30d
resource r "Person"
task t "Task" {
  effort 1h
  allocate r
}
EOF
startup=$(for _ in $(seq "$runs"); do tj3_seconds "$work/empty.tjp"; done | median)

printf '%-8s %10s %10s %10s %9s %13s\n' tasks ours_s tj3_s tj3_net_s ratio ratio_net
for n in "${sizes[@]}"; do
  file="$work/peer-$n.tjp"
  mine=$(taskset -c "$core" "$ours" --peer "$n" "$file" | tail -1)
  theirs=$(for _ in $(seq "$runs"); do tj3_seconds "$file"; done | median)
  net=$(echo "$theirs - $startup" | bc -l)
  printf '%-8s %10.4f %10.3f %10.3f %9.1f %13.1f\n' "$n" "$mine" "$theirs" "$net" \
    "$(echo "$theirs / $mine" | bc -l)" "$(echo "$net / $mine" | bc -l)"
done
echo "tj3 start-up (one-task project): ${startup}s; ratio_net leaves it out."
