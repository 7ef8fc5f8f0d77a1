#!/usr/bin/python3
# A stand-in for the desktop's notification service on a private session bus: it takes the
# name org.freedesktop.Notifications, answers as a notification server does, and writes each
# Notify call as one JSON line to the file named by its first argument. Once it holds the
# name it creates the file named by its second argument. With CLICK set in the environment it
# answers each notification a second later as if the user had clicked it.
#   notification_service.py CALLS READY [capability ...]
import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, calls, capabilities):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.calls = calls
        self.capabilities = capabilities
        self.next_id = 1

    @dbus.service.method(IFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return self.capabilities

    @dbus.service.method(IFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "natalix tests", "1", "1.2")

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        with open(self.calls, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app": str(app), "replaces": int(replaces),
                                  "summary": str(summary), "body": str(body),
                                  "actions": [str(a) for a in actions],
                                  "timeout": int(timeout)}) + "\n")
        self.next_id += 1
        id = dbus.UInt32(self.next_id - 1)
        if os.environ.get("CLICK"):
            GLib.timeout_add(1000, lambda: self.ActionInvoked(id, "default") and False)
        return id

    @dbus.service.signal(IFACE, signature="us")
    def ActionInvoked(self, id, key):
        pass

    @dbus.service.method(IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, id):
        pass


def main():
    calls, ready = sys.argv[1], sys.argv[2]
    capabilities = sys.argv[3:] or ["body", "actions"]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(IFACE, bus)
    service = Notifications(bus, calls, capabilities)
    open(ready, "w").close()
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
