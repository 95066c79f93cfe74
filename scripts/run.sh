#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application (arguments pass through).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build=${VELLORO_BUILD_DIR:-build}
exec "$build/app/velloro-sms" "$@"
