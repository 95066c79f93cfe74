#!/usr/bin/env bash
# A second launch on a container in use, while a message there is due: a plain launch hands
# over and an automation run is refused, and neither sends; the running instance sends the
# message once, however often its keep-alive handler runs.
#   second-launch-sends-once.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=first-instance.sh
source "$here/first-instance.sh"
program_check_begin
# The pending list of the background scenario: one message due at 09:30, one later.
cp -R "$here/due-message-in-background.container/." "$scratch/container/"
chmod -R go-rwx "$scratch"
outbox="$scratch/container/Telephony/outbox.jsonl"
sends() { [ -f "$outbox" ] && wc -l <"$outbox" || echo 0; }
fail() {
    echo "second-launch-sends-once: $*"
    show_logs first second third
    exit 1
}

# The first instance is the container's; in the foreground it sends nothing.
start_first_instance "$scratch/first.log"

# A plain second launch hands over and ends.
expect_hand_over "$scratch/container" "the plain second launch"

# A second launch that would send at once is refused: it must not write the running one's lists.
expect_sending_run_refused "$scratch/container" "the automation run on a container in use"

kill -TERM "$first"
wait "$first"
first=""

# The container's own instance, once the first has gone, sends the due message once.
cat >"$scratch/own.scenario" <<'OWN'
clock 2027-03-28T09:31
home
keep-alive
keep-alive
advance 120
keep-alive
expect-outbox 1
OWN
"$program" --container "$scratch/container" --automation "$scratch/own.scenario" \
    >"$scratch/third.log" 2>&1 || fail "the container's own run failed"
[ "$(sends)" -eq 1 ] || fail "$(sends) sends, not one"
echo "second-launch-sends-once: the second launches sent nothing; the message went out once"
