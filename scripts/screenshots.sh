#!/usr/bin/env bash
# Takes the pictures in docs/images/ by playing --automation runs of the real program on Qt's
# offscreen platform: the list, the editor, the send-time picker, the people picker, the home
# screen with a notification and the sent history in English, and the editor in German too.
#   bash scripts/screenshots.sh        (builds velloro-sms into $VELLORO_BUILD_DIR, else build/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VELLORO_BUILD_DIR:-build}
if [ -f "$build/build.ninja" ]; then
    cmake --build "$build" --target velloro-sms
else
    bash scripts/build.sh
fi
build=$(realpath "$build")
program="$build/app/velloro-sms"
images="$root/docs/images"
mkdir -p "$images"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
container="$scratch/seed" # each run plays on a copy of it
mkdir -p "$container/Documents" "$scratch/run"

# Two messages waiting, one of them due at 09:00, and two already sent.
cat >"$container/Documents/toBeSent.plist" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
	<array>
		<date>2027-06-01T09:00:00Z</date>
		<string>+1 555 0134</string>
		<string>Ortiz Maria</string>
		<string>Happy birthday! Cake at the office at noon.</string>
	</array>
	<array>
		<date>2027-06-03T07:30:00Z</date>
		<string>555-0188</string>
		<string></string>
		<string>Reminder: the car goes in for its service today.</string>
	</array>
</array>
</plist>
EOF
cat >"$container/Documents/historySent.plist" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
	<array>
		<date>2027-05-30T18:00:00Z</date>
		<string>+44 20 7946 0011</string>
		<string>Kim Jae</string>
		<string>Landed safely, see you tomorrow.</string>
	</array>
	<array>
		<date>2027-05-31T06:45:00Z</date>
		<string>555-0101</string>
		<string></string>
		<string>Don't forget the keys.</string>
	</array>
</array>
</plist>
EOF
cat >"$scratch/contacts.vcf" <<'EOF'
BEGIN:VCARD
VERSION:3.0
N:Berg;Anna;;;
FN:Anna Berg
TEL;TYPE=CELL:+49 170 5550101
TEL;TYPE=HOME:030 5550102
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Kim;Jae;;;
FN:Jae Kim
TEL;TYPE=CELL:+44 20 7946 0011
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Ortiz;Maria;;;
FN:Maria Ortiz
TEL;TYPE=CELL:+1 555 0134
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Novak;Tomas;;;
FN:Tomas Novak
TEL;TYPE=WORK:555-0177
END:VCARD
EOF
cat >"$scratch/screenshots.scenario" <<EOF
clock 2027-06-01T08:57
expect-rows 2
screenshot "$images/list.png"

tap right
type content "Dinner at eight? I'll book the table."
tap disKeyBtn
tap setTimeButton
pick-date dtPicker 2027-06-02T18:30
screenshot "$images/send-time-picker.png"
back
tap addContactButton
screenshot "$images/people-picker.png"
pick-contact "Anna Berg" "+49 170 5550101"
screenshot "$images/editor.png"
tap saveButton
expect-rows 3

home
clock 2027-06-01T08:59
advance 65
expect-outbox 1
screenshot "$images/home-screen.png"
open
tap History
expect-rows 3
screenshot "$images/history.png"
EOF

# The editor as a German user sees it, filled in the same way.
cat >"$scratch/editor-de.scenario" <<EOF
clock 2027-06-01T08:57
tap right
type content "Um acht zum Essen? Ich reserviere den Tisch."
tap disKeyBtn
tap setTimeButton
pick-date dtPicker 2027-06-02T18:30
back
tap addContactButton
pick-contact "Anna Berg" "+49 170 5550101"
screenshot "$images/editor-de.png"
EOF

unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY VELLORO_SMS_CONTAINER LC_ALL LC_TIME LC_MESSAGES
# play LOCALE SCENARIO: one run on a fresh copy of the seeded container.
play() {
    local run
    run="$scratch/$(basename "$2" .scenario)"
    cp -r "$container" "$run"
    env TZ=UTC LANG="$1" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run" \
        VELLORO_SMS_RESOURCES="$build/resources" \
        "$program" --container "$run" --contacts "$scratch/contacts.vcf" \
        --automation "$2" >"$run.log" 2>&1 ||
        {
            grep -E '^(automation|\[)' "$run.log" | tail -n 5 >&2
            exit 1
        }
}
play en_US.UTF-8 "$scratch/screenshots.scenario"
play de_DE.UTF-8 "$scratch/editor-de.scenario"
ls "$images"/*.png
