#!/usr/bin/python3
"""accessible.py APP_NAME [WINDOW]: prints, as JSON, the accessibility tree of
the running application APP_NAME as its AT-SPI bridge exposes it: each node's
role, name, depth, description, value, text, focus, checked and selected states, a
button's, menu item's or list item's disabled state and box in its window.
With WINDOW, only the top-level window of that exact name is read (a dialog
of the toolkit's own while the page under it waits, which would answer each
question only after the bus's time-out)."""
import json
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)
nodes = []


def walk(node, depth):
    # A node the page removes while the tree is read is passed over with what lies below it.
    try:
        read(node, depth)
        children = [node.get_child_at_index(index) for index in range(node.get_child_count())]
    except GLib.Error:
        return
    for child in children:
        if child:
            walk(child, depth + 1)


def read(node, depth):
    entry = {"role": node.get_role_name(), "name": node.get_name(), "depth": depth}
    description = node.get_description()
    if description:
        entry["description"] = description
    value = node.get_value_iface()
    if value:
        entry["value"] = value.get_current_value()
    text = node.get_text_iface()
    if text and text.get_text(0, -1).strip():
        entry["text"] = text.get_text(0, -1)
    states = node.get_state_set()
    if states.contains(Atspi.StateType.FOCUSED):
        entry["focused"] = True
    if states.contains(Atspi.StateType.CHECKED):
        entry["checked"] = True
    if states.contains(Atspi.StateType.SELECTED):
        entry["selected"] = True
    choosable = ("button", "menu item", "list item")
    if any(kind in entry["role"] for kind in choosable) and not states.contains(Atspi.StateType.SENSITIVE):
        entry["disabled"] = True
    component = node.get_component_iface()
    if component:
        box = component.get_extents(Atspi.CoordType.WINDOW)
        entry["box"] = [box.x, box.y, box.width, box.height]
    nodes.append(entry)


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(index)
    if app and app.get_name() == sys.argv[1]:
        # Roles, names, descriptions and states come from the bridge's cache
        # snapshot instead of one bus call each: a quarter less time per read,
        # and fewer calls into a page that may be changing.
        app.set_cache_mask(Atspi.Cache.ALL)
        if len(sys.argv) > 2:
            read(app, 0)
            for window in (app.get_child_at_index(i) for i in range(app.get_child_count())):
                if window and window.get_name() == sys.argv[2]:
                    walk(window, 1)
        else:
            walk(app, 0)
print(json.dumps(nodes))
