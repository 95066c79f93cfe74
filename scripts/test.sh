#!/usr/bin/env bash
# Installs what is missing, builds from the sources and runs every test: with GCC in build/
# (or $VELLORO_BUILD_DIR), then with clang in build-clang/ (or $VELLORO_CLANG_BUILD_DIR),
# warnings as errors for both. The benchmarks are built by the GCC build alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build=${VELLORO_BUILD_DIR:-build}
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

clang_build=${VELLORO_CLANG_BUILD_DIR:-build-clang}
CC=clang CXX=clang++ VELLORO_BUILD_DIR="$clang_build" bash scripts/build.sh -DVELLORO_BENCH=OFF
ctest --test-dir "$clang_build" --output-on-failure --parallel "$(nproc)" --timeout 300
