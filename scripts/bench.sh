#!/usr/bin/env bash
# Builds Release into build-bench/ (or $VELLORO_BENCH_BUILD_DIR) and runs every benchmark, then
# prints each ratio and figure that has a goal beside that goal, benchmark by benchmark.
# Arguments are passed to the launch benchmark (its number of runs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELLORO_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORO_BENCH=ON \
    -DVELLORO_TESTS=OFF >/dev/null
cmake --build "$build" --parallel
bench="$build/bench"
export LANG=${LANG:-en_US.UTF-8} TZ=${TZ:-UTC}
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

# run TITLE PROGRAM [ARGUMENTS...]: its output as it comes, and its lines with a goal kept.
run() {
    local title=$1
    shift
    echo "== $title"
    local status=0
    "$@" | tee >(grep -i "goal" | sed "s|^ *|$title: |" >>"$summary") || status=$?
    [ "$status" -eq 0 ] || echo "$title: ended with status $status" | tee -a "$summary"
    echo
}

run "keep-alive lateness" "$bench/bench_keepalive_lateness"
run "launch to first frame and memory" "$bench/bench_launch" "$@"
run "list screen reload" "$bench/bench_list_reload" 10000
run "CPU in the background" "$bench/bench_background_cpu" 20
run "list files: load and rewrite beside libplist" "$bench/bench_list_files"
run "one sender pass" "$bench/bench_sender_pass"
run "passes with 10, 100 and 1,000 due" "$bench/bench_due_passes"
run "people picker over 100,000 people" "$bench/bench_people_picker" 100000
sleep 1 # the last tee's grep finishes writing
echo "== ratios and figures beside their goals"
cat "$summary"
