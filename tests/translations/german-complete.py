#!/usr/bin/env python3
"""Every text the program shows has a German entry.

Qt's lupdate finds the shown texts as the program looks them up: every localized("...") call,
every text marked QT_TRANSLATE_NOOP (a constant or a table looked up later) and every string of the
interface files that is not marked notr="true" (the loader translates exactly those). Each must
have a finished, non-empty translation in the German file.

usage: german-complete.py LUPDATE SOURCE_DIR GERMAN_TS
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Texts the scan must find; without them it did not look where the program does.
MUST_FIND = {"Sending List", "Enter Your SMS content Here", "All Contacts", "Today", "Save",
             "No recipient: enter a number or pick a contact."}


def messages(path):
    for context in ET.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            yield message


def main():
    lupdate, root, german_ts = sys.argv[1:4]
    root = os.path.abspath(root)
    folders = [os.path.join(root, f) for f in ("app", "messages", "platform", "screens",
                                                "resources/interface")]
    with tempfile.TemporaryDirectory() as scratch:
        found_ts = os.path.join(scratch, "shown.ts")
        run = subprocess.run([lupdate, "-silent", "-locations", "absolute",
                              "-tr-function-alias", "QT_TR_NOOP+=localized", *folders,
                              "-ts", found_ts], capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(found_ts):
            print("lupdate failed:", run.stderr, file=sys.stderr)
            return 1
        shown = {}
        for message in messages(found_ts):
            where = [f"{os.path.relpath(l.get('filename'), root)}:{l.get('line')}"
                     for l in message.iter("location")]
            shown.setdefault(message.findtext("source"), []).extend(where)

    german = {}
    for message in messages(german_ts):
        translation = message.find("translation")
        finished = translation is not None and translation.get("type") is None
        german[message.findtext("source")] = (translation.text or "") if finished else ""

    failures = 0
    for text in sorted(MUST_FIND - shown.keys()):
        print(f"the scan did not find {text!r}: it no longer sees the program's texts")
        failures += 1
    for text, where in sorted(shown.items()):
        if not german.get(text, "").strip():
            print(f"no German entry for {text!r} ({', '.join(where)})")
            failures += 1
    print(f"{len(shown)} shown texts, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
