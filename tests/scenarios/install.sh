#!/usr/bin/env bash
# cmake --install into a temporary prefix: the program, its resources (and none of CMake's
# files), the menu entry, the icon in the hicolor theme and the login's autostart entry land
# where a desktop looks for them; both entries validate; the installed program, moved with its
# prefix to another folder, runs and finds its resources there (and no others: without its
# main interface file it cannot start).
#   install.sh BUILD-FOLDER SOURCE-FOLDER
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "install: $*"
    failures=$((failures + 1))
}

prefix="$scratch/usr"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; echo "install: cmake --install failed"; exit 1; }

for file in bin/velloro-sms share/applications/velloro-sms.desktop \
    share/icons/hicolor/48x48/apps/velloro-sms.png share/icons/hicolor/scalable/apps/velloro-sms.svg \
    etc/xdg/autostart/velloro-sms.desktop; do
    [ -f "$prefix/$file" ] || fail "no $file"
done
[ -x "$prefix/bin/velloro-sms" ] || fail "the program is not executable"
resources="$prefix/share/velloro-sms/resources"
(cd "$source/resources" && find . -type f ! -name CMakeLists.txt ! -name '*.ts') | while read -r file; do
    cmp -s "$source/resources/$file" "$resources/$file" || echo "the resource $file"
done >"$scratch/missing"
for ts in "$source"/resources/translations/*.ts; do
    qm="$(basename "${ts%.ts}").qm"
    [ -s "$resources/translations/$qm" ] || echo "the translation $qm"
done >>"$scratch/missing"
[ ! -s "$scratch/missing" ] || fail "not installed: $(paste -sd, "$scratch/missing")"
strays=$(cd "$prefix" && find . \( -name 'CMake*' -o -name '*.cmake' -o -name '*.ts' -o -name 'test_*' \
    -o -name 'bench_*' \) -print)
[ -z "$strays" ] || fail "installed but not the program's: $strays"

command -v desktop-file-validate >/dev/null || { echo "install: desktop-file-validate is missing (scripts/setup.sh installs it)"; exit 1; }
for entry in "$prefix/share/applications/velloro-sms.desktop" "$prefix/etc/xdg/autostart/velloro-sms.desktop"; do
    desktop-file-validate "$entry" >"$scratch/validate" 2>&1 || fail "$entry: $(cat "$scratch/validate")"
    grep -qx "Icon=velloro-sms" "$entry" || fail "$entry names another icon"
done
grep -qx "Exec=velloro-sms" "$prefix/share/applications/velloro-sms.desktop" || fail "the menu entry starts something else"
grep -qx "Exec=velloro-sms --background" "$prefix/etc/xdg/autostart/velloro-sms.desktop" ||
    fail "the autostart entry does not start it in the background"

moved="$scratch/elsewhere"
mv "$prefix" "$moved"
mkdir -p "$scratch/run"
chmod -R go-rwx "$scratch"
printf 'expect-title "Sending List"\nhome\nopen\nexpect-title "Sending List"\n' >"$scratch/s.scenario"
unset VELLORO_SMS_RESOURCES DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY VELLORO_SMS_CONTAINER LC_ALL LC_MESSAGES
run() {
    env TZ=UTC LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run" \
        "$moved/bin/velloro-sms" --container "$scratch/container$1" --automation "$scratch/s.scenario" \
        >"$scratch/run$1.log" 2>&1
}
run 1 || fail "the installed program did not run: $(grep -E '^(automation|.*error)' "$scratch/run1.log" | tail -n 3)"
rm "$moved/share/velloro-sms/resources/interface/MainWindow.ui"
run 2 && fail "without its installed main interface file it still ran: it reads resources from elsewhere"

[ "$failures" -eq 0 ] || exit 1
echo "install: program, resources, menu entry, icon and autostart entry installed; both entries valid; it runs from its prefix"
