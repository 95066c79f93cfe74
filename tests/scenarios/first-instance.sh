# Sourced by the program checks.
#
# program_check_begin makes $scratch, private to the user, with container/ and run/ in it, and
# removes it at exit, ending the first instance ($first) first if it still runs.
program_check_begin() {
    scratch=$(mktemp -d)
    first=""
    trap program_check_end EXIT
    mkdir -p "$scratch/container" "$scratch/run"
    chmod -R go-rwx "$scratch"
    # Every instance of the check in one setting of its own: no desktop, bus or container of the
    # caller's, one locale and zone.
    export TZ=UTC LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run"
    unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY VELLORO_SMS_CONTAINER LC_ALL LC_TIME \
        LC_MESSAGES
}
program_check_end() {
    [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
    rm -rf "$scratch"
}
# show_logs NAME... prints each $scratch/NAME.log there is, under its name.
show_logs() {
    for log in "$@"; do
        [ -f "$scratch/$log.log" ] && { echo "--- $log:"; cat "$scratch/$log.log"; }
    done
}

# start_first_instance LOG starts "$program" on
# "$scratch/container" in the background, its standard error into LOG, sets $first to its pid and
# returns once it listens for later launches; fail (the caller's) ends the check if it never does.
start_first_instance() {
    "$program" --container "$scratch/container" 2>"$1" &
    first=$!
    for _ in $(seq 1 200); do
        # Its socket, not the lock files of the folders it holds, which come first.
        [ -n "$(find "$scratch/run" -maxdepth 1 -name 'velloro-sms-*' -type s)" ] && return 0
        kill -0 "$first" 2>/dev/null || fail "the first instance ended early"
        sleep 0.05
    done
    fail "the first instance never listened"
}

# expect_hand_over DIR WHAT: a plain launch on DIR hands over to the first instance and ends with 0
# (its log in $scratch/second.log); WHAT names that launch in a failure.
expect_hand_over() {
    "$program" --container "$1" 2>"$scratch/second.log"
    local status=$?
    [ "$status" -eq 0 ] || fail "$2 ended with $status"
    grep -q "in use by a running instance" "$scratch/second.log" || fail "$2 did not hand over"
}

# expect_sending_run_refused DIR WHAT: an automation run on DIR that would send at once is refused,
# sends nothing (the caller's sends counts them) and leaves the first instance running; its log in
# $scratch/third.log.
expect_sending_run_refused() {
    cat >"$scratch/send.scenario" <<'SEND'
clock 2027-03-28T09:31
home
keep-alive
expect-outbox 1
SEND
    "$program" --container "$1" --automation "$scratch/send.scenario" >"$scratch/third.log" 2>&1
    local status=$?
    [ "$status" -ne 0 ] || fail "$2 played its script"
    [ "$(sends)" -eq 0 ] || fail "$2 sent $(sends) message(s)"
    kill -0 "$first" 2>/dev/null || fail "the first instance ended"
}
