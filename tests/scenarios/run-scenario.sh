#!/usr/bin/env bash
# Plays one scenario through the program: a fresh container (with the scenario's
# <name>.container/ copied in), a fixed time zone and locale, Qt's offscreen platform, and no
# way to the desktop of whoever runs it. Relative paths in the scenario (screenshots) land in
# the output folder. A <name>.vcf beside the scenario is given as its address book
# (--contacts); a line "# TZ: Area/City" in the scenario sets its time zone (else
# $SCENARIO_TZ, else UTC); a line "# OPTIONS: ..." adds launch options (words split at
# spaces); a line "# MODEM: fake [STATE]" runs it with a fake ModemManager on a private system
# bus, its modem in that state (tests/support/fake-modem.sh), whose record of what went out is the check's second argument.
# A line "# Fails at: STEP: REASON" says the run must stop at that step for that
# reason (a refused tap, say), and no other way. A <name>.check.py next to the scenario then
# checks what the run left in the container (its path is the argument).
#   run-scenario.sh PROGRAM SCENARIO OUTPUT-FOLDER
set -euo pipefail
program=$(realpath "$1")
scenario=$(realpath "$2")
out=$3

scratch=$(mktemp -d)
# shellcheck source=../support/fake-modem.sh
source "$(dirname "$0")/../support/fake-modem.sh"
trap 'stop_fake_modem; rm -rf "$scratch"' EXIT
container="$scratch/container"
mkdir -p "$container" "$scratch/run" "$out"
fixtures="${scenario%.scenario}.container"
if [ -d "$fixtures" ]; then
    cp -R "$fixtures/." "$container/"
fi
chmod -R go-rwx "$scratch"
launch=(--container "$container")
contacts="${scenario%.scenario}.vcf"
if [ -f "$contacts" ]; then
    launch+=(--contacts "$contacts")
fi
options=$(sed -n 's/^# OPTIONS: *//p' "$scenario" | head -n 1)
if [ -n "$options" ]; then
    read -r -a extra <<<"$options"
    launch+=("${extra[@]}")
fi
zone=$(sed -n 's/^# TZ: *\([^ ]*\) *$/\1/p' "$scenario" | head -n 1)
zone=${zone:-${SCENARIO_TZ:-UTC}}
if [ ! -e "/usr/share/zoneinfo/$zone" ] && [ "$zone" != UTC ]; then
    echo "run-scenario: no time zone $zone on this machine (tzdata)" >&2
    exit 1
fi
check_arguments=("$container")
if grep -q '^# MODEM: fake' "$scenario"; then
    start_fake_modem "$scratch" "$(sed -n 's/^# MODEM: fake *\([-0-9]*\).*$/\1/p' "$scenario" | head -n 1)"
    check_arguments+=("$scratch/modem-sent.jsonl")
fi
cd "$out"

unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY VELLORO_SMS_CONTAINER LC_ALL LC_TIME LC_MESSAGES
# Set for the program alone: the shell need not have the locale installed.
set +e
env TZ="$zone" LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run" \
    "$program" "${launch[@]}" --automation "$scenario" | tee "$scratch/steps"
status=${PIPESTATUS[0]}
set -e
expected_failure=$(sed -n 's/^# Fails at: *//p' "$scenario" | head -n 1)
if [ -z "$expected_failure" ]; then
    [ "$status" -eq 0 ] || exit "$status"
elif [ "$status" -ne 1 ] ||
    [ "$(tail -n 1 "$scratch/steps" | sed -n 's/^automation: FAILED at line [0-9]*: //p')" != \
        "$expected_failure" ]; then
    echo "run-scenario: the run should have stopped at: $expected_failure" >&2
    exit 1
fi
checks="${scenario%.scenario}.check.py"
if [ -f "$checks" ]; then
    python3 "$checks" "${check_arguments[@]}"
fi
