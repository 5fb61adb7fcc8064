#!/usr/bin/python3
# A drag source from outside the program: a small GTK window in the screen's
# bottom-right corner that offers one file (text/uri-list) to whatever it is
# dragged onto, the way a file manager does. It prints "ready X Y" (the
# middle of the window, in screen coordinates) once shown and ends when the
# drag ends or after 30 seconds. The test moves the pointer with xdotool.
import sys
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402

uri = GLib.filename_to_uri(sys.argv[1], None)
window = Gtk.Window(title="drag source")
window.set_default_size(80, 80)
screen = Gdk.Screen.get_default()
x, y = screen.get_width() - 100, screen.get_height() - 100
window.move(x, y)
box = Gtk.EventBox()
box.add(Gtk.Label(label="file"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)
box.connect("drag-data-get", lambda _w, _c, data, _i, _t: data.set_uris([uri]))
box.connect("drag-end", lambda *_: GLib.timeout_add(200, Gtk.main_quit))
window.connect("destroy", Gtk.main_quit)


def shown(*_):
    print(f"ready {x + 40} {y + 40}", flush=True)
    return False


window.connect("map-event", shown)
window.show_all()
GLib.timeout_add_seconds(30, Gtk.main_quit)
Gtk.main()
