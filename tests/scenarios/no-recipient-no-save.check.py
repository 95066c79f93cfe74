"""What no-recipient-no-save leaves: the one stored message went out, number and name intact."""
import plistlib
import sys
from pathlib import Path

documents = Path(sys.argv[1]) / "Documents"


def records(name):
    with open(documents / name, "rb") as f:
        return [record[1:] for record in plistlib.load(f)]


failures = []
for name, expected in [
    ("toBeSent.plist", []),
    ("historySent.plist", [["5550002", "Carla", "Call Carla"]]),
]:
    found = records(name)
    if found != expected:
        failures.append(f"{name}: expected {expected}, found {found}")
for failure in failures:
    print("check failed:", failure)
sys.exit(1 if failures else 0)
