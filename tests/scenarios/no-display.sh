#!/usr/bin/env bash
# Without a display the program says so in one line, with how to run it under a virtual
# display, and ends with a failure; an automation run takes the offscreen platform instead.
#   no-display.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run"
chmod -R go-rwx "$scratch"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS VELLORO_SMS_CONTAINER
export XDG_RUNTIME_DIR="$scratch/run" TZ=UTC

"$program" --container "$scratch/c1" >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -ne 0 ] || { echo "no-display: it ran without a display"; exit 1; }
[ "$(wc -l <"$scratch/err")" -eq 1 ] || { echo "no-display: not one line:"; cat "$scratch/err"; exit 1; }
grep -q "no display" "$scratch/err" && grep -q "xvfb-run -a bash scripts/run.sh" "$scratch/err" ||
    { echo "no-display: the line does not say how:"; cat "$scratch/err"; exit 1; }
[ ! -e "$scratch/c1/Documents" ] || { echo "no-display: it touched the container"; exit 1; }

printf 'expect-outbox 0\n' >"$scratch/s.scenario"
"$program" --container "$scratch/c2" --automation "$scratch/s.scenario" >"$scratch/out" 2>"$scratch/err" ||
    { echo "no-display: the automation run failed:"; cat "$scratch/out" "$scratch/err"; exit 1; }
echo "no-display: one line, status $status; automation ran offscreen"
