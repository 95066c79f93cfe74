#!/usr/bin/env bash
# The command line as a user meets it: --help and --version print and end well; an unknown
# option, a stray argument or an option left without its value ends with status 2 and one
# line on standard error, and makes nothing (no folder named after an option in the current
# folder).
#   command-line.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/here" "$scratch/run"
chmod -R go-rwx "$scratch"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$scratch/run" TZ=UTC VELLORO_SMS_CONTAINER="$scratch/container"
cd "$scratch/here"
failures=0
fail() {
    echo "command-line: $*"
    failures=$((failures + 1))
}

for good in --help --version; do
    "$program" "$good" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 0 ] || fail "$good ended with $status"
    [ -s "$scratch/out" ] && [ ! -s "$scratch/err" ] || fail "$good: not on standard output alone"
done
"$program" --help | grep -q -- "--background" || fail "--help does not list --background"
"$program" --version | grep -qx "velloro-sms [0-9.]*" || fail "--version: $("$program" --version)"

bad_lines=("--container" "--container --contacts people.vcf" "--frobnicate" "Documents"
           "--telephony sim" "--automation")
for line in "${bad_lines[@]}"; do
    # shellcheck disable=SC2086 # the words of the line are the arguments
    "$program" $line >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 2 ] || fail "\"$line\" ended with $status, not 2"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "\"$line\": not one line on stderr: $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "\"$line\" printed on standard output"
done
[ -z "$(ls -A "$scratch/here")" ] || fail "it made $(ls -A "$scratch/here") in the current folder"
[ ! -e "$scratch/container" ] || fail "it made the container"
[ "$failures" -eq 0 ] || exit 1
echo "command-line: --help and --version end well; ${#bad_lines[@]} bad lines end with 2 and one line"
