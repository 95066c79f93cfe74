"""What keyboard-covers-save leaves: no message stored."""
import plistlib
import sys
from pathlib import Path

pending = Path(sys.argv[1]) / "Documents" / "toBeSent.plist"
found = plistlib.loads(pending.read_bytes()) if pending.exists() else []
if found:
    print("check failed: toBeSent.plist holds", found)
sys.exit(1 if found else 0)
