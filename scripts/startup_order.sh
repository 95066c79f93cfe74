#!/usr/bin/env bash
# Writes app/startup-functions.txt, the program's functions that a launch runs before its first
# frame, in the order they first run. The program is linked with them side by side at the start
# of its code (app/CMakeLists.txt): a launch then maps a few of its 64 KiB blocks of code instead
# of nearly all of them (the kernel maps a program's code by such blocks, whatever part of one
# runs).
#
# The list comes from a launch of a build with -finstrument-functions (in build-order/, or
# $VELLORO_ORDER_BUILD_DIR), to its first frame on the offscreen platform, in a container made
# by a launch before it and holding a few messages to be sent, so that the rows' code is in it
# too, as in a launch of someone who uses the program. Run this again when the way to the first frame changes much: a stale
# list costs memory, never correctness (a name no function has any more matches nothing; a
# function it misses stays where the linker would put it anyway).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=${VELLORO_ORDER_BUILD_DIR:-build-order}
cmake -S . -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS=-finstrument-functions -DVELLORO_TESTS=OFF -DVELLORO_BENCH=ON >/dev/null
cmake --build "$scratch" --parallel --target velloro-sms bench_frame_probe
recorder="$scratch/function-recorder.so"
c++ -std=c++20 -O2 -shared -fPIC tools/startup_order/FunctionRecorder.cpp -o "$recorder"

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
mkdir -m 700 "$run/runtime"
mkdir -p -m 700 "$run/container/Documents"
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">'
    echo '<plist version="1.0">'
    echo '<array>'
    for i in 1 2 3; do
        printf '\t<array>\n\t\t<date>2099-06-0%sT09:20:00Z</date>\n\t\t<string>+49 170 555000%s</string>\n' "$i" "$i"
        printf '\t\t<string></string>\n\t\t<string>Message %s</string>\n\t</array>\n' "$i"
    done
    echo '</array>'
    echo '</plist>'
} >"$run/container/Documents/toBeSent.plist"
for launch in first recorded; do
    env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$run/runtime" DBUS_SESSION_BUS_ADDRESS= \
        LANG=en_US.UTF-8 LD_PRELOAD="$recorder $scratch/bench/libbench_frame_probe.so" \
        VELLORO_PROBE_OUT="$run/probe-$launch" VELLORO_RECORD_OUT="$run/$launch" \
        "$scratch/app/velloro-sms" --container "$run/container" >"$run/log" 2>&1 || true
    grep -q frame_ns "$run/probe-$launch" || { cat "$run/log"; echo "startup_order: no first frame"; exit 1; }
done

nm --defined-only "$scratch/app/velloro-sms" >"$run/symbols"
python3 - "$run/symbols" "$run/recorded" app/startup-functions.txt <<'PYTHON'
import re
import sys

symbols_file, recorded_file, out_file = sys.argv[1:]
# Every name of each address: a constructor's or destructor's section is named after one of
# its aliases (C1/C2, D1/D2), which one the compiler's choice.
names = {}
for line in open(symbols_file):
    parts = line.split()
    if len(parts) == 3 and parts[1] in "tTwW":
        names.setdefault(int(parts[0], 16), []).append(parts[2])
# The thunks that reach a function through another base are never recorded (they jump to it
# uninstrumented): each goes with the function ("_ZThn16_N4plat..." with "_ZN4plat...").
thunks = {}
for all_names in names.values():
    for name in all_names:
        m = re.fullmatch(r"_ZT(?:hn?\d+|vn?\d+_n?\d+)_(.+)", name)
        if m:
            thunks.setdefault("_Z" + m.group(1), []).append(name)
order, seen = [], set()
for line in open(recorded_file):
    for function in names.get(int(line, 16), []):
        for name in [function] + thunks.get(function, []):
            # main and the static initialisers come with the rest of .text.startup.
            if name in seen or name == "main" or name.startswith("_GLOBAL__sub_I_"):
                continue
            seen.add(name)
            order.append(name)
with open(out_file, "w") as out:
    out.write("# The program's functions that a launch runs before its first frame, in the order\n"
              "# they first run (app/CMakeLists.txt links them side by side). Written by\n"
              "# scripts/startup_order.sh; do not edit.\n")
    out.write("".join(name + "\n" for name in order))
print(f"startup_order: {len(order)} functions in {out_file}")
PYTHON
