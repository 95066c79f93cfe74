#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests or benchmarks), and starts
# it (arguments pass through).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${VELLORO_BUILD_DIR:-build}
bash scripts/build.sh --target velloro-sms
exec "$build/app/velloro-sms" "$@"
