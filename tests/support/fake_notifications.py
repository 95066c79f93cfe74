#!/usr/bin/env python3
"""A desktop notification service (org.freedesktop.Notifications) for tests, made to be started
on demand by a test's own bus through a .service file: it connects to the bus that started it
(DBUS_STARTER_ADDRESS), takes the name, and appends each Notify call to the file given as its
argument as one JSON line {"app_name", "app_icon", "summary", "body", "actions", "hints"}.
It ends when its bus goes away."""

import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.record = record
        self.last = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        self.last += 1
        with open(self.record, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app_name": str(app_name), "app_icon": str(app_icon),
                                  "summary": str(summary), "body": str(body),
                                  "actions": [str(a) for a in actions],
                                  "hints": {str(k): str(v) for k, v in hints.items()}},
                                 ensure_ascii=False) + "\n")
        return dbus.UInt32(self.last)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("fake", "tests", "1", "1.2")

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(os.environ["DBUS_STARTER_ADDRESS"])
    service = Notifications(bus, sys.argv[1])  # noqa: F841 (exported while we run)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)  # noqa: F841
    loop = GLib.MainLoop()
    bus.call_on_disconnection(lambda _: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
