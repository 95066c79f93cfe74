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
