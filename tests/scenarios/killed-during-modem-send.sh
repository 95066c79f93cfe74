#!/usr/bin/env bash
# The program is killed while the modem is sending a due message (Send has not answered), once
# when the message had gone and once when it had not. The next start settles the pass cut
# short by asking ModemManager: either way the message goes out through the modem exactly once,
# stands once in the sent history and once in the outbox, and leaves the pending list.
#   killed-during-modem-send.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
# shellcheck source=../support/fake-modem.sh
source "$here/../support/fake-modem.sh"
trap 'stop_fake_modem; rm -rf "$scratch"' EXIT
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY VELLORO_SMS_CONTAINER LC_ALL LC_TIME LC_MESSAGES
failures=0
fail() {
    echo "killed-during-modem-send: $*"
    failures=$((failures + 1))
}

run_case() {
    local behaviour=$1 folder="$scratch/$1"
    local container="$folder/container"
    mkdir -p "$container/Documents" "$folder/run"
    cat >"$container/Documents/toBeSent.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
	<array>
		<date>2027-05-02T08:00:00Z</date>
		<string>+33 6 12 34 56 78</string>
		<string></string>
		<string>Le train a du retard — à tout à l'heure</string>
	</array>
</array>
</plist>
PLIST
    chmod -R go-rwx "$folder"
    start_fake_modem "$folder" || { fail "$behaviour: no fake modem"; return; }
    fake_modem_call SetSendBehaviour "$behaviour"
    printf 'clock 2027-05-02T08:20\nhome\nkeep-alive\n' >"$folder/killed.scenario"
    printf 'clock 2027-05-02T08:21\nhome\nkeep-alive\nexpect-outbox 1\nopen\nexpect-rows 0\n' \
        >"$folder/next.scenario"
    local launch=(env TZ=UTC LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$folder/run"
                  "$program" --container "$container" --telephony modem --automation)

    "${launch[@]}" "$folder/killed.scenario" >"$folder/killed.log" 2>&1 &
    local pid=$! tries=0
    until grep -q send-called "$folder/fake-modem.out"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 600 ] || ! kill -0 "$pid" 2>/dev/null; then
            fail "$behaviour: the program never reached the modem's Send"
            tail -n 5 "$folder/killed.log"
            return
        fi
        sleep 0.1
    done
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    fake_modem_call SetSendBehaviour send

    "${launch[@]}" "$folder/next.scenario" >"$folder/next.log" 2>&1 ||
        fail "$behaviour: the next start failed: $(grep -E '^automation|error' "$folder/next.log" | tail -n 3)"
    stop_fake_modem
    python3 - "$container" "$folder/modem-sent.jsonl" "$behaviour" <<'PYTHON' || failures=$((failures + 1))
import json, plistlib, sys
container, record, behaviour = sys.argv[1:]
number, text = "+33 6 12 34 56 78", "Le train a du retard — à tout à l'heure"
sent = [json.loads(l) for l in open(record, encoding="utf-8") if l.strip()]
outbox = [json.loads(l) for l in open(container + "/Telephony/outbox.jsonl", encoding="utf-8") if l.strip()]
history = plistlib.load(open(container + "/Documents/historySent.plist", "rb"))
pending = plistlib.load(open(container + "/Documents/toBeSent.plist", "rb"))
problems = []
if [(s["number"], s["text"]) for s in sent] != [(number, text)]:
    problems.append("the modem sent %r" % sent)
if [(o["address"], o["text"]) for o in outbox] != [(number, text)] or \
        [o.get("modemMessage") for o in outbox] != [s["path"] for s in sent]:
    problems.append("the outbox holds %r" % outbox)
if [r[1] for r in history] != [number]:
    problems.append("the history holds %r" % history)
if pending:
    problems.append("still pending: %r" % pending)
for p in problems:
    print("killed-during-modem-send: %s: %s" % (behaviour, p))
sys.exit(1 if problems else 0)
PYTHON
}

run_case send-then-hang # it went before the kill
run_case hang           # it had not
[ "$failures" -eq 0 ] || exit 1
echo "killed-during-modem-send: killed in Send, gone or not: sent once, in the history once, in the outbox once"
