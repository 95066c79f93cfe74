#!/usr/bin/env bash
# A second launch while the running instance's main thread is held in a sender pass for as long
# as it takes (here: its history is a pipe nobody writes yet) is answered at once: it hands over
# and ends with 0, it is not refused for want of an answer.
#   second-launch-during-pass.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=first-instance.sh
source "$here/first-instance.sh"
program_check_begin
cp -R "$here/due-message-in-background.container/." "$scratch/container/"
mkfifo "$scratch/container/Documents/historySent.plist"
chmod -R go-rwx "$scratch"
fail() {
    echo "second-launch-during-pass: $*"
    show_logs first second
    exit 1
}

cat >"$scratch/pass.scenario" <<'PASS'
clock 2027-03-28T09:31
home
keep-alive
PASS
"$program" --container "$scratch/container" --automation "$scratch/pass.scenario" \
    >"$scratch/first.log" 2>&1 &
first=$!
# In the pass once it has logged the pending list; it then waits on the history.
for _ in $(seq 1 400); do
    grep -q "savearray=" "$scratch/first.log" && break
    kill -0 "$first" 2>/dev/null || fail "the first instance ended early"
    sleep 0.05
done
grep -q "savearray=" "$scratch/first.log" || fail "the first instance never began its pass"

# Longer than a later launch ever waits for an answer, had it to come from the main thread.
sleep 6
"$program" --container "$scratch/container" 2>"$scratch/second.log"
status=$?
[ "$status" -eq 0 ] || fail "the second launch during the pass ended with $status"
grep -q "in use by a running instance" "$scratch/second.log" ||
    fail "the second launch during the pass did not hand over"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
echo "second-launch-during-pass: answered while the main thread was in a pass"
