# Sourced by shell checks: start_fake_modem FOLDER [STATE] starts a private bus
# (private-bus.conf) and the fake ModemManager on it with one modem in that MMModemState
# (default 8, registered), recording each message that goes to
# FOLDER/modem-sent.jsonl (and "send-called PATH" at each Send to FOLDER/fake-modem.out); it
# exports DBUS_SYSTEM_BUS_ADDRESS for what runs next, and stop_fake_modem ends both (call it
# from the caller's EXIT trap).
fake_modem_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fake_modem_pids=()

start_fake_modem() {
    local folder=$1 state=${2:-8} python="" candidate address
    for candidate in /usr/bin/python3 python3; do
        if "$candidate" -c 'import dbus, dbus.mainloop.glib, gi' 2>/dev/null; then
            python=$candidate
            break
        fi
    done
    fake_modem_python=$python
    if [ -z "$python" ]; then
        echo "fake-modem: no python3 with python3-dbus (scripts/setup.sh installs it)" >&2
        return 1
    fi
    dbus-daemon --config-file="$fake_modem_support/private-bus.conf" --fork \
        --print-address=1 --print-pid=1 >"$folder/bus" || return 1
    address=$(sed -n 1p "$folder/bus")
    fake_modem_pids+=("$(sed -n 2p "$folder/bus")")
    "$python" "$fake_modem_support/fake_modem_manager.py" --address "$address" --modem "$state" \
        --record "$folder/modem-sent.jsonl" >"$folder/fake-modem.out" &
    fake_modem_pids+=("$!")
    local tries=0
    until grep -q ready "$folder/fake-modem.out" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "$!" 2>/dev/null; then
            echo "fake-modem: the fake ModemManager did not start" >&2
            return 1
        fi
        sleep 0.1
    done
    : >>"$folder/modem-sent.jsonl"
    export DBUS_SYSTEM_BUS_ADDRESS=$address
}

stop_fake_modem() {
    local pid
    for pid in "${fake_modem_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    fake_modem_pids=()
}

# fake_modem_call METHOD [STRING]: a call of the fake's control interface (SetSendBehaviour ...).
fake_modem_call() {
    "$fake_modem_python" - "$DBUS_SYSTEM_BUS_ADDRESS" "$@" <<'PYTHON'
import sys
import dbus
address, method = sys.argv[1], sys.argv[2]
control = dbus.bus.BusConnection(address).get_object("org.freedesktop.ModemManager1", "/test/Control")
getattr(control, method)(*sys.argv[3:], dbus_interface="test.FakeModemManager.Control")
PYTHON
}
