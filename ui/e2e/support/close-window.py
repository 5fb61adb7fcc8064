#!/usr/bin/python3
"""close-window.py WINDOW_ID: asks a window to close, as a window manager's
close button does (a WM_DELETE_WINDOW message), rather than destroying it."""
import sys

from Xlib import X, display, protocol

d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1], 0))
delete = d.intern_atom("WM_DELETE_WINDOW")
message = protocol.event.ClientMessage(
    window=window,
    client_type=d.intern_atom("WM_PROTOCOLS"),
    data=(32, [delete, X.CurrentTime, 0, 0, 0]),
)
window.send_event(message, event_mask=X.NoEventMask)
# A round trip, not a flush: a client that ends straight after flushing can
# have its last request dropped by the server (about one in 250 here), and
# the window never hears the close request.
d.sync()
