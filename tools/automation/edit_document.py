#!/usr/bin/python3
"""Drives the running editor over the session D-Bus: opens a document,
puts a text at the start of its main text and saves it.

    python3 tools/automation/edit_document.py DOCUMENT.qrx "Text to insert. "

The objects the editor hands out live as long as the client that asked for
them stays on the bus, so one client makes every call (a chain of separate
`gdbus call` commands finds its objects gone).
"""
import sys
import time

import dbus

TIMEOUT = 600  # seconds; a call that asks the user waits for the answer
START_WAIT = 60  # seconds for a program just started to take its name on the bus


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, text = sys.argv[1], sys.argv[2]
    bus = dbus.SessionBus()
    deadline = time.monotonic() + START_WAIT
    while not bus.name_has_owner('QRX.Application'):
        if time.monotonic() > deadline:
            sys.exit('the editor is not running on this session bus')
        time.sleep(0.5)

    def obj(object_path):
        return bus.get_object('QRX.Application', object_path)

    def prop(object_path, interface, name):
        return obj(object_path).Get(interface, name, dbus_interface='org.freedesktop.DBus.Properties')

    app = obj('/Application').CreateInstance(dbus_interface='QRX.IClassFactory', timeout=TIMEOUT)
    document = obj(app).OpenFile(path, dbus_interface='QRX.IApplication', timeout=TIMEOUT)
    if document == '/':
        sys.exit('the editor could not open ' + path)
    window = prop(document, 'QRX.IDocument', 'MainText')
    obj(window).InsertText(text, dbus_interface='QRX.IWindow', timeout=TIMEOUT)
    obj(document).Save(dbus_interface='QRX.IDocument', timeout=TIMEOUT)
    print('saved', prop(document, 'QRX.IDocument', 'FileName'))


if __name__ == '__main__':
    main()
