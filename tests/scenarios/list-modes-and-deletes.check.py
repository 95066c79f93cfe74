"""What list-modes-and-deletes leaves in the container's list files."""
import plistlib
import sys
from pathlib import Path

documents = Path(sys.argv[1]) / "Documents"


def texts(name):
    with open(documents / name, "rb") as f:
        return [record[3] for record in plistlib.load(f)]


failures = []
for name, expected in [
    ("toBeSent.plist", ["Happy birthday!", "Lunch?"]),
    ("historySent.plist", ["Running late"]),
]:
    found = texts(name)
    if found != expected:
        failures.append(f"{name}: expected {expected}, found {found}")
for failure in failures:
    print("check failed:", failure)
sys.exit(1 if failures else 0)
