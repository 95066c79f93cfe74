#!/usr/bin/env bash
# A second launch on the same container hands over to the running instance, which comes to the
# foreground, and exits 0; SIGTERM then ends the first one well (will terminate, then exit 0).
#   second-launch.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=first-instance.sh
source "$here/first-instance.sh"
program_check_begin
fail() { echo "second-launch: $*"; echo "--- first instance's log:"; cat "$scratch/first.log"; exit 1; }

start_first_instance "$scratch/first.log"

"$program" --container "$scratch/container" 2>"$scratch/second.log"
status=$?
[ "$status" -eq 0 ] || fail "the second launch ended with $status: $(cat "$scratch/second.log")"
grep -q "in use by a running instance" "$scratch/second.log" || fail "the second launch did not say it handed over"
for _ in $(seq 1 100); do
    grep -q "another launch: to the foreground" "$scratch/first.log" && break
    sleep 0.05
done
grep -q "another launch: to the foreground" "$scratch/first.log" || fail "the first instance was not asked to the foreground"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

kill -TERM "$first"
wait "$first"
status=$?
first=""
[ "$status" -eq 0 ] || fail "after SIGTERM the first instance ended with $status"
[ ! -e "$scratch/container/velloro-sms.lock" ] || fail "the lock file outlived its instance"
echo "second-launch: handed over, and SIGTERM ended the first instance with 0"
