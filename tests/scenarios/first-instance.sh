# Sourced by the program checks. start_first_instance LOG starts "$program" on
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
