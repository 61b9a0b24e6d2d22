#!/usr/bin/python3
"""What a screen reader is told of a program, read over AT-SPI.

  atspi_tree.py tree APP TITLE   waits (10 s) until the application named APP
                                 shows a window titled TITLE (- for its active
                                 window) and prints that window's tree
  atspi_tree.py focus APP        prints the accessible of APP that has the focus

One accessible a line, indented by two spaces a level:
  ROLE "NAME"[ labelled-by "LABEL"][ STATE...]
with a line break in a name written \\n.
STATE is any of focusable, focused, checked, selected, disabled.
"""
import sys
import time

import pyatspi

STATES = [
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
]


def shown(text):
    return text.replace("\r", "").replace("\n", "\\n")


def line(acc):
    text = f'{acc.getRoleName()} "{shown(acc.name)}"'
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            text += f' labelled-by "{shown(relation.getTarget(0).name)}"'
    states = acc.getState()
    text += "".join(f" {name}" for state, name in STATES if states.contains(state))
    if not states.contains(pyatspi.STATE_SENSITIVE):
        text += " disabled"
    return text


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def application(name):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.name == name:
            return app
    return None


def window(app_name, title):
    for _ in range(100):
        app = application(app_name)
        for win in children(app) if app is not None else []:
            states = win.getState()
            if not states.contains(pyatspi.STATE_SHOWING):
                continue
            if win.name == title or (title == "-" and states.contains(pyatspi.STATE_ACTIVE)):
                return win
        time.sleep(0.1)
    sys.exit(f'atspi_tree: {app_name} shows no window "{title}"')


def tree(acc, depth=0):
    print("  " * depth + line(acc))
    for child in children(acc):
        if child is not None:
            tree(child, depth + 1)


def focused(acc):
    if acc.getState().contains(pyatspi.STATE_FOCUSED):
        return acc
    for child in children(acc):
        found = focused(child) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "tree":
        tree(window(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 3 and sys.argv[1] == "focus":
        found = focused(window(sys.argv[2], "-"))
        print(line(found) if found is not None else "nothing")
    else:
        sys.exit(__doc__)


main()
