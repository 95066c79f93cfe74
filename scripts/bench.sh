#!/usr/bin/env bash
# Builds Release into build-bench/ (or $VELLORO_BENCH_BUILD_DIR) and runs every benchmark.
# Arguments are passed to the launch benchmark (its number of runs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELLORO_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORO_BENCH=ON \
    -DVELLORO_TESTS=OFF >/dev/null
cmake --build "$build" --parallel
bench="$build/bench"
export LANG=${LANG:-en_US.UTF-8} TZ=${TZ:-UTC}

echo "== keep-alive lateness"
"$bench/bench_keepalive_lateness" 24
echo
echo "== launch to first frame and memory"
"$bench/bench_launch" "$@"
echo
echo "== list screen reload"
"$bench/bench_list_reload" 10000
echo
echo "== CPU in the background"
"$bench/bench_background_cpu" 20
echo
echo "== list files: load and rewrite beside libplist"
"$bench/bench_list_files"
echo
echo "== passes with 10, 100 and 1,000 due"
"$bench/bench_due_passes"
echo
echo "== one sender pass"
"$bench/bench_sender_pass"
