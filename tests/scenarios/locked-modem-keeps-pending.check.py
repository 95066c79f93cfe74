"""The locked modem sent nothing, and the message is still pending, not in the sent history."""
import plistlib
import sys

container, modem_record = sys.argv[1], sys.argv[2]
with open(modem_record, encoding="utf-8") as f:
    if f.read().strip():
        sys.exit("a locked modem sent a message")
with open(container + "/Documents/toBeSent.plist", "rb") as f:
    pending = plistlib.load(f)
if [r[1] for r in pending] != ["5550142"]:
    sys.exit("pending: %r" % pending)
try:
    with open(container + "/Documents/historySent.plist", "rb") as f:
        history = plistlib.load(f)
except FileNotFoundError:
    history = []
if history:
    sys.exit("the sent history holds a message that was not sent: %r" % history)
print("locked-modem-keeps-pending: nothing sent, the message waits")
