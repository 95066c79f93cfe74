#!/usr/bin/env bash
# Configures and builds into build/ (or $VELLORO_BUILD_DIR): everything, or the targets given
# as --target NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELLORO_BUILD_DIR:-build}
targets=()
configure=()
while (($#)); do
    if [ "$1" = --target ] && (($# > 1)); then
        targets+=(--target "$2")
        shift 2
    else
        configure+=("$1")
        shift
    fi
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build "$build" --parallel "${targets[@]}"
