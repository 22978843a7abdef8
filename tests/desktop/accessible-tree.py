#!/usr/bin/python3
# Prints what a screen reader sees of one program, as one JSON array of its
# accessible objects in tree order: depth, role, name, description, text (of
# objects that hold text), the box on the screen and the states that matter.
#   accessible-tree.py PID   → [{"depth": 0, "role": "application", ...}, ...]
# Children past the first 400 of one object are left out (a table's rows).
import json
import sys

import pyatspi

MAX_CHILDREN = 400


def node(accessible, depth):
    states = accessible.getState()
    entry = {
        "depth": depth,
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "enabled": states.contains(pyatspi.STATE_ENABLED),
    }
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["box"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        entry["box"] = [0, 0, 0, 0]
    try:
        text = accessible.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        entry["text"] = ""
    return entry


def walk(accessible, depth, out):
    try:
        out.append(node(accessible, depth))
        count = accessible.childCount
    except Exception:  # the object went away while being read
        return
    for index in range(min(count, MAX_CHILDREN)):
        try:
            child = accessible.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    out = []
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        try:
            if application is not None and application.get_process_id() == pid:
                walk(application, 0, out)
        except Exception:
            continue
    json.dump(out, sys.stdout, ensure_ascii=False)


main()
