#!/usr/bin/env python3
"""A stand-in for ModemManager on a private bus, for tests.

It claims org.freedesktop.ModemManager1 on the bus that DBUS_SYSTEM_BUS_ADDRESS (or --address)
names and serves the parts of ModemManager's interface that sending a text message touches: the
object manager at /org/freedesktop/ModemManager1, modems with Modem and Modem.Messaging, and the
messages Messaging.Create makes, with Sms.Send and their properties. The signatures of every
method come from ModemManager's published introspection XML, so a caller that does not speak the
real interface fails here as it would there.

A test steers it through test.FakeModemManager.Control at /test/Control:
  AddModem(state i, messaging b) -> path      a modem in that MMModemState
  RemoveModem(path)                           the modem goes away (InterfacesRemoved)
  SetSendBehaviour(behaviour s)               how the next Sms.Send calls answer:
      "send"                    the message goes (State SENT) and Send returns
      "error NAME MESSAGE"      Send fails with that D-Bus error, the message stays STORED
      "hang"                    Send never answers
      "send-then-hang"          the message goes, but Send never answers
      "vanish"                  the modem goes away during Send, which then fails
      "exit"                    ModemManager itself ends during Send, without an answer
  SetMessageState(path, state u)              a message's MMSmsState from now on, as a Send that
                                              never answered goes on: SENT (5) counts it as gone
                                              late, SENDING (4) keeps it in flight, STORED (1) is
                                              a send that failed
  Created() -> a(osssu)                       every message made: path, number, text, smsc, state
  Sent() -> a(oss)                            every message that went: path, number, text

--record FILE appends each message that went to FILE as a JSON line (for shell checks).
It prints "ready" on standard output once it owns its name, and "send-called PATH" at each Send.
"""

import argparse
import json
import os
import signal
import sys
import xml.etree.ElementTree as ElementTree

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACES = "/usr/share/dbus-1/interfaces"
SERVICE = "org.freedesktop.ModemManager1"
ROOT = "/org/freedesktop/ModemManager1"
MODEM = SERVICE + ".Modem"
MESSAGING = SERVICE + ".Modem.Messaging"
SMS = SERVICE + ".Sms"
OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "test.FakeModemManager.Control"

# MMSmsState and MMSmsPduType, from ModemManager-enums.h.
SMS_STATE_STORED = 1
SMS_STATE_SENDING = 4
SMS_STATE_SENT = 5
SMS_PDU_TYPE_SUBMIT = 2
SMS_STORAGE_UNKNOWN = 0


def _signatures():
    """(interface, method) -> (in signature, out signature), from the introspection XML."""
    table = {}
    for interface in (SERVICE, MODEM, MESSAGING, SMS):
        tree = ElementTree.parse(os.path.join(INTERFACES, interface + ".xml"))
        for node in tree.getroot().iter("interface"):
            for method in node.iter("method"):
                arguments = method.findall("arg")
                inputs = "".join(a.get("type") for a in arguments if a.get("direction", "in") == "in")
                outputs = "".join(a.get("type") for a in arguments if a.get("direction") == "out")
                table[(node.get("name"), method.get("name"))] = (inputs, outputs)
    return table


SIGNATURES = _signatures()


def method(interface, name, **extra):
    inputs, outputs = SIGNATURES[(interface, name)]
    return dbus.service.method(interface, in_signature=inputs, out_signature=outputs, **extra)


class Failure(dbus.exceptions.DBusException):
    def __init__(self, name, message):
        super().__init__(message, name=name)


class PropertyObject(dbus.service.Object):
    """An object with org.freedesktop.DBus.Properties over a dict per interface."""

    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.path = path
        self.props = {}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        try:
            return self.props[interface][name]
        except KeyError:
            raise Failure("org.freedesktop.DBus.Error.UnknownProperty", name) from None

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.props.get(interface, {}), signature="sv")

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def set(self, interface, name, value):
        self.props[interface][name] = value
        self.PropertiesChanged(interface, dbus.Dictionary({name: value}, signature="sv"), [])


class Message(PropertyObject):
    def __init__(self, fake, path, modem, number, text, smsc):
        super().__init__(fake.bus, path)
        self.fake = fake
        self.modem = modem
        self.props[SMS] = {
            "State": dbus.UInt32(SMS_STATE_STORED),
            "PduType": dbus.UInt32(SMS_PDU_TYPE_SUBMIT),
            "Number": dbus.String(number),
            "Text": dbus.String(text),
            "SMSC": dbus.String(smsc),
            "Storage": dbus.UInt32(SMS_STORAGE_UNKNOWN),
        }

    def state(self):
        return int(self.props[SMS]["State"])

    @method(SMS, "Send", async_callbacks=("reply", "fail"))
    def Send(self, reply, fail):
        behaviour = self.fake.send_behaviour
        print("send-called %s" % self.path, flush=True)
        if behaviour == "send-then-hang":
            self.set(SMS, "State", dbus.UInt32(SMS_STATE_SENT))
            self.fake.record_sent(self)
            self.fake.hanging.append((reply, fail))  # it went; the answer never comes
            return
        if behaviour == "hang":
            self.fake.hanging.append((reply, fail))  # kept, so the call is never answered
            return
        if behaviour == "exit":
            os._exit(0)  # ModemManager ends (crashes, restarts) before it answers
        if behaviour == "vanish":
            self.fake.remove_modem(self.modem.path)
            fail(Failure("org.freedesktop.ModemManager1.Error.Core.Aborted", "modem removed"))
            return
        if behaviour.startswith("error "):
            _, name, text = behaviour.split(" ", 2)
            fail(Failure(name, text))
            return
        if self.state() == SMS_STATE_SENT:
            fail(Failure("org.freedesktop.ModemManager1.Error.Core.WrongState", "already sent"))
            return
        self.set(SMS, "State", dbus.UInt32(SMS_STATE_SENDING))
        self.set(SMS, "State", dbus.UInt32(SMS_STATE_SENT))
        self.fake.record_sent(self)
        reply()


class Modem(PropertyObject):
    def __init__(self, fake, path, state, messaging):
        super().__init__(fake.bus, path)
        self.fake = fake
        self.messages = []
        self.props[MODEM] = {
            "State": dbus.Int32(state),
            "StateFailedReason": dbus.UInt32(0),
            "Manufacturer": dbus.String("Fake"),
            "Model": dbus.String("Modem"),
            "PrimaryPort": dbus.String("fake0"),
        }
        if messaging:
            self.props[MESSAGING] = {
                "Messages": dbus.Array([], signature="o"),
                "SupportedStorages": dbus.Array([], signature="u"),
                "DefaultStorage": dbus.UInt32(SMS_STORAGE_UNKNOWN),
            }

    def interfaces(self):
        return dbus.Dictionary(
            {name: dbus.Dictionary(props, signature="sv") for name, props in self.props.items()},
            signature="sa{sv}")

    def _messaging(self):
        if MESSAGING not in self.props:
            raise Failure("org.freedesktop.DBus.Error.UnknownInterface", "no messaging")

    @method(MESSAGING, "Create")
    def Create(self, properties):
        self._messaging()
        if "number" not in properties or ("text" not in properties and "data" not in properties):
            raise Failure("org.freedesktop.ModemManager1.Error.Core.InvalidArgs",
                          "number and text are mandatory")
        path = "%s/SMS/%d" % (ROOT, self.fake.next_message)
        self.fake.next_message += 1
        message = Message(self.fake, path, self, str(properties["number"]),
                          str(properties.get("text", "")), str(properties.get("smsc", "")))
        self.messages.append(message)
        self.fake.created.append(message)
        self.set(MESSAGING, "Messages", dbus.Array([m.path for m in self.messages], signature="o"))
        self.Added(path, False)
        return dbus.ObjectPath(path)

    @method(MESSAGING, "List")
    def List(self):
        self._messaging()
        return dbus.Array([m.path for m in self.messages], signature="o")

    @method(MESSAGING, "Delete")
    def Delete(self, path):
        self._messaging()
        for message in self.messages:
            if message.path == path:
                self.messages.remove(message)
                message.remove_from_connection()
                self.set(MESSAGING, "Messages",
                         dbus.Array([m.path for m in self.messages], signature="o"))
                self.Deleted(path)
                return
        raise Failure("org.freedesktop.ModemManager1.Error.Core.NotFound", "no such message")

    @dbus.service.signal(MESSAGING, signature="ob")
    def Added(self, path, received):
        pass

    @dbus.service.signal(MESSAGING, signature="o")
    def Deleted(self, path):
        pass


class Manager(dbus.service.Object):
    def __init__(self, fake):
        super().__init__(fake.bus, ROOT)
        self.fake = fake

    @dbus.service.method(OBJECT_MANAGER, in_signature="", out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return dbus.Dictionary({m.path: m.interfaces() for m in self.fake.modems.values()},
                               signature="oa{sa{sv}}")

    @dbus.service.signal(OBJECT_MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OBJECT_MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass

    @method(SERVICE, "ScanDevices")
    def ScanDevices(self):
        pass


class Control(dbus.service.Object):
    def __init__(self, fake):
        super().__init__(fake.bus, "/test/Control")
        self.fake = fake

    @dbus.service.method(CONTROL, in_signature="ib", out_signature="o")
    def AddModem(self, state, messaging):
        return dbus.ObjectPath(self.fake.add_modem(state, messaging))

    @dbus.service.method(CONTROL, in_signature="o", out_signature="")
    def RemoveModem(self, path):
        self.fake.remove_modem(str(path))

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def SetSendBehaviour(self, behaviour):
        self.fake.send_behaviour = str(behaviour)

    @dbus.service.method(CONTROL, in_signature="ou", out_signature="")
    def SetMessageState(self, path, state):
        for message in self.fake.created:
            if message.path == path:
                message.set(SMS, "State", dbus.UInt32(state))
                if state == SMS_STATE_SENT:
                    self.fake.record_sent(message)
                return
        raise Failure("org.freedesktop.DBus.Error.UnknownObject", str(path))

    @dbus.service.method(CONTROL, in_signature="", out_signature="a(osssu)")
    def Created(self):
        return dbus.Array([(m.path, m.props[SMS]["Number"], m.props[SMS]["Text"],
                            m.props[SMS]["SMSC"], m.props[SMS]["State"])
                           for m in self.fake.created], signature="(osssu)")

    @dbus.service.method(CONTROL, in_signature="", out_signature="a(oss)")
    def Sent(self):
        return dbus.Array(self.fake.sent, signature="(oss)")


class Fake:
    def __init__(self, bus, record):
        self.bus = bus
        self.record = record
        self.modems = {}
        self.next_modem = 0
        self.next_message = 0
        self.send_behaviour = "send"
        self.created = []
        self.sent = []
        self.hanging = []
        self.manager = Manager(self)
        self.control = Control(self)

    def add_modem(self, state, messaging):
        path = "%s/Modem/%d" % (ROOT, self.next_modem)
        self.next_modem += 1
        modem = Modem(self, path, state, messaging)
        self.modems[path] = modem
        self.manager.InterfacesAdded(path, modem.interfaces())
        return path

    def remove_modem(self, path):
        modem = self.modems.pop(path, None)
        if modem is None:
            raise Failure("org.freedesktop.DBus.Error.UnknownObject", path)
        for message in modem.messages:
            message.remove_from_connection()
        modem.remove_from_connection()
        self.manager.InterfacesRemoved(path, list(modem.props.keys()))

    def record_sent(self, message):
        entry = (message.path, message.props[SMS]["Number"], message.props[SMS]["Text"])
        self.sent.append(entry)
        if self.record:
            with open(self.record, "a", encoding="utf-8") as out:
                out.write(json.dumps({"path": entry[0], "number": str(entry[1]),
                                      "text": str(entry[2])}, ensure_ascii=False) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default=os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"))
    parser.add_argument("--modem", type=int, action="append", default=[],
                        help="add a modem with Messaging in this MMModemState at start")
    parser.add_argument("--record")
    options = parser.parse_args()
    if not options.address:
        sys.exit("fake_modem_manager: no bus (DBUS_SYSTEM_BUS_ADDRESS or --address)")

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(options.address)
    fake = Fake(bus, options.record)
    for state in options.modem:
        fake.add_modem(state, True)
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)  # noqa: F841 (kept while we run)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    bus.call_on_disconnection(lambda _: loop.quit())
    print("ready", flush=True)
    loop.run()
    os._exit(0)  # its bus may be gone already: nothing is left to let go of


if __name__ == "__main__":
    main()
