"""What the fake modem sent: the two due messages, in list order, each once, with number and
text exactly as stored; and each outbox line names the message the modem made for it."""
import json
import sys

container, modem_record = sys.argv[1], sys.argv[2]
with open(modem_record, encoding="utf-8") as f:
    sent = [json.loads(line) for line in f if line.strip()]
expected = [("+48 600 100 200", "Zażółć gęślą jaźń — see you at 9 🚆"),
            ("5550188", "Second in the list, due first")]
got = [(s["number"], s["text"]) for s in sent]
if got != expected:
    sys.exit("the modem sent %r, not %r" % (got, expected))
with open(container + "/Telephony/outbox.jsonl", encoding="utf-8") as f:
    outbox = [json.loads(line) for line in f if line.strip()]
paths = [line.get("modemMessage") for line in outbox]
if paths != [s["path"] for s in sent]:
    sys.exit("the outbox names the modem's messages %r, not %r" % (paths, [s["path"] for s in sent]))
print("through-the-modem: 2 sent through the modem in list order, each once, each in the outbox")
