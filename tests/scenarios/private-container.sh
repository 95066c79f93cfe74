#!/usr/bin/env bash
# After a whole road (launch, a message composed and saved, sent in the background) every
# folder the program made in its container is 0700 and every file 0600, even under a umask that
# would let anyone read them: they hold people's messages and numbers. A container that another
# program left open to others (0777 folders, 0666 files) is made private at the next start, and
# temporary files of rewrites a killed process left are removed.
#   private-container.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run"
chmod 700 "$scratch" "$scratch/run"
container="$scratch/container" # made by the program
fail() { echo "private-container: $*"; echo "--- log:"; cat "$scratch/log"; exit 1; }

cat >"$scratch/road.scenario" <<'ROAD'
clock 2027-05-10T08:00
tap right
focus content
type content "Private words"
type numberField "5551234"
return numberField
tap setTimeButton
pick-date dtPicker 2027-05-10T08:05
back
expect-shown saveButton
tap saveButton
expect-rows 1
home
clock 2027-05-10T08:06
keep-alive
expect-outbox 1
open
expect-rows 0
ROAD

unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY VELLORO_SMS_CONTAINER LC_ALL LC_TIME LC_MESSAGES
(
    umask 000
    env TZ=UTC LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run" \
        "$program" --container "$container" --automation "$scratch/road.scenario"
) >"$scratch/log" 2>&1 || fail "the road did not play through"

for made in Documents/toBeSent.plist Documents/historySent.plist Telephony/outbox.jsonl; do
    [ -f "$container/$made" ] || fail "the road left no $made"
done
open_folders=$(find "$container" -type d ! -perm 700)
open_files=$(find "$container" ! -type d ! -perm 600)
[ -z "$open_folders" ] || fail "folders not private: $(cd "$container" && find . -type d ! -perm 700 -printf '%m %p ')"
[ -z "$open_files" ] || fail "files not private: $(cd "$container" && find . ! -type d ! -perm 600 -printf '%m %p ')"
echo "private-container: $(find "$container" -type d | wc -l) folders 0700, $(find "$container" ! -type d | wc -l) files 0600"

# A container made by someone else, open to all, with leftovers of killed rewrites.
loose="$scratch/loose"
mkdir -p "$loose/Documents" "$loose/Telephony"
cat >"$loose/Documents/toBeSent.plist" <<'LIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array/>
</plist>
LIST
echo 'half a rewrite' >"$loose/Documents/.toBeSent.plist.AbC123"
echo 'half a rewrite' >"$loose/Documents/.historySent.plist.x1Y2z3"
echo 'kept' >"$loose/Documents/notes.txt"
: >"$loose/Telephony/outbox.jsonl"
chmod 0777 "$loose" "$loose/Documents" "$loose/Telephony"
chmod 0666 "$loose"/Documents/* "$loose"/Documents/.*.plist.* "$loose/Telephony/outbox.jsonl"
printf 'expect-rows 0\n' >"$scratch/look.scenario"
env TZ=UTC LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run" \
    "$program" --container "$loose" --automation "$scratch/look.scenario" >"$scratch/log" 2>&1 ||
    fail "the loose container did not open"
open_folders=$(cd "$loose" && find . -type d ! -perm 700 -printf '%m %p ')
open_files=$(cd "$loose" && find . ! -type d ! -perm 600 -printf '%m %p ')
[ -z "$open_folders" ] || fail "loose folders left open: $open_folders"
[ -z "$open_files" ] || fail "loose files left open: $open_files"
stale=$(cd "$loose/Documents" && ls -A | grep -E '^\.(toBeSent|historySent)\.plist\.' || true)
[ -z "$stale" ] || fail "temporary files of killed rewrites left: $stale"
[ -f "$loose/Documents/notes.txt" ] || fail "a file that is no temporary file was removed"
grep -q "was open to others" "$scratch/log" || fail "the log does not say what was made private"
echo "private-container: a loose container made private, its stale temporary files removed"
