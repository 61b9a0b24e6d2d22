"""Checks, with the freedesktop menu parser of python-xdg (which leaves the
escapes of values to its caller), that the user's
applications menu holds a folder with an item that starts one program in one
directory, and that the item's desktop entry holds no key it should not.

usage: menu_check.py FOLDER ITEM PROGRAM DIRECTORY
Exit status 0 when all holds; what differs is printed."""
import os
import sys

import xdg.Menu

ALLOWED_KEYS = {"Type", "Version", "Name", "Exec", "Path", "Icon", "StartupWMClass", "Terminal"}


def unescape(value):
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            i += 1
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(value[i], value[i]))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def exec_arguments(value):
    """The arguments of an Exec value, by the quoting rules of
    freedesktop.org's desktop entry format."""
    text, args, current, quoted, started, i = unescape(value), [], [], False, False, 0
    while i < len(text):
        c = text[i]
        if c == "%":
            # Field codes are read before the quotes, so "%%" is "%" anywhere.
            if i + 1 < len(text) and text[i + 1] == "%":
                i += 1
                current.append("%")
                started = True
            else:
                raise ValueError("field code in Exec: " + text)
        elif quoted:
            if c == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
                i += 1
                current.append(text[i])
            elif c == '"':
                quoted = False
            else:
                current.append(c)
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append("".join(current))
            current, started = [], False
        else:
            current.append(c)
            started = True
        i += 1
    if quoted:
        raise ValueError("unbalanced quote in Exec")
    if started or current:
        args.append("".join(current))
    return args


def raw_keys(path):
    keys = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("[") or not line.strip():
                continue
            keys.append(line.split("=", 1)[0].strip())
    return keys


def entries(menu, folder=()):
    for entry in menu.getEntries():
        if isinstance(entry, xdg.Menu.Menu):
            yield from entries(entry, folder + (entry.getName(),))
        elif isinstance(entry, xdg.Menu.MenuEntry):
            yield folder, entry


def main():
    folder, item, program, directory = sys.argv[1:5]
    found = False
    for path, entry in entries(xdg.Menu.parse()):
        desktop = entry.DesktopEntry
        print("entry:", repr("/".join(path)), repr(desktop.getName()), repr(desktop.get("Exec")))
        if path != (folder,) or unescape(desktop.getName()) != item:
            continue
        found = True
        keys = raw_keys(desktop.getFileName())
        if sorted(keys) != sorted(set(keys)) or not set(keys) <= ALLOWED_KEYS:
            print("unexpected keys:", keys)
            return 1
        # A program whose path launchers cannot read from Exec is started
        # through a link to it.
        args = exec_arguments(desktop.get("Exec"))
        if len(args) != 1 or os.path.realpath(args[0]) != os.path.realpath(program):
            print("Exec starts", args, "not", [program])
            return 1
        if unescape(desktop.getPath()) != directory:
            print("Path is", repr(unescape(desktop.getPath())), "not", repr(directory))
            return 1
    if not found:
        print("no item", repr(item), "in folder", repr(folder))
        return 1
    return 0


sys.exit(main())
