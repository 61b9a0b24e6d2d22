"""Reads the user's applications menu as one desktop's session reads it,
with that desktop's own menu library where one can be installed, and prints
one line for every entry in a folder: the folder's path (names joined with
"/"), a tab, the entry's name, a tab, the path of its desktop file.

  GNOME  gnome-menus (GMenu), XDG_MENU_PREFIX=gnome-
  Xfce   garcon, XDG_MENU_PREFIX=xfce-
  MATE   mate-menus (MateMenu), XDG_MENU_PREFIX=mate-
  KDE    KService's kbuildsycoca5 --menutest, no prefix (Plasma sets none;
         KService then reads kf5-applications.menu)
  LXQt   lxqt-applications.menu, XDG_MENU_PREFIX=lxqt-, through python-xdg's
         parser of the menu format: LXQt's own library, libqtxdg, offers
         no program that prints a menu

usage: menu_folders.py gnome|xfce|mate|kde|lxqt"""
import os
import subprocess
import sys

PREFIXES = {"gnome": "gnome-", "xfce": "xfce-", "mate": "mate-", "kde": None, "lxqt": "lxqt-"}


def gmenu_entries(module, tree):
    tree.load_sync()

    def walk(directory, path):
        it = directory.iter()
        while True:
            kind = it.next()
            if kind == module.TreeItemType.INVALID:
                return
            if kind == module.TreeItemType.DIRECTORY:
                sub = it.get_directory()
                yield from walk(sub, path + [sub.get_name()])
            elif kind == module.TreeItemType.ENTRY:
                entry = it.get_entry()
                yield "/".join(path), entry.get_app_info().get_name(), entry.get_desktop_file_path()

    yield from walk(tree.get_root_directory(), [])


def gnome():
    import gi
    gi.require_version("GMenu", "3.0")
    from gi.repository import GMenu
    yield from gmenu_entries(GMenu, GMenu.Tree.new("applications.menu", GMenu.TreeFlags.NONE))


def mate():
    import gi
    gi.require_version("MateMenu", "2.0")
    from gi.repository import MateMenu
    yield from gmenu_entries(MateMenu, MateMenu.Tree.new("mate-applications.menu", MateMenu.TreeFlags.NONE))


def xfce():
    import gi
    gi.require_version("Garcon", "1.0")
    from gi.repository import Garcon
    menu = Garcon.Menu.new_applications()
    menu.load(None)

    def walk(m, path):
        for element in m.get_elements():
            if isinstance(element, Garcon.Menu):
                yield from walk(element, path + [element.get_directory().get_name()])
            elif isinstance(element, Garcon.MenuItem):
                yield "/".join(path), element.get_name(), element.get_file().get_path()

    yield from walk(menu, [])


def kde():
    cache = os.path.join(os.environ["XDG_CACHE_HOME"], "kde-menu")
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    done = subprocess.run(["kbuildsycoca5", "--noincremental", "--menutest"], env=env,
                          capture_output=True, text=True, check=True)
    data = [os.environ["XDG_DATA_HOME"]] + os.environ.get("XDG_DATA_DIRS", "/usr/share").split(":")
    for line in done.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) < 2:
            continue
        # It prints the desktop file's ID: found as the menu finds it.
        found = [os.path.join(d, "applications", fields[1]) for d in data]
        found = [p for p in found if os.path.exists(p)]
        if not found:
            continue
        path = found[0]
        name = ""
        with open(path, encoding="utf-8") as f:
            for text in f:
                if text.startswith("Name="):
                    name = text[5:].rstrip("\n")
                    break
        yield fields[0].rstrip("/"), name, path


def lxqt():
    import xdg.Menu

    def walk(m, path):
        for entry in m.getEntries():
            if isinstance(entry, xdg.Menu.Menu):
                yield from walk(entry, path + [entry.getName()])
            elif isinstance(entry, xdg.Menu.MenuEntry):
                yield "/".join(path), entry.DesktopEntry.getName(), entry.DesktopEntry.getFileName()

    yield from walk(xdg.Menu.parse(), [])


def main():
    desktop = sys.argv[1]
    prefix = PREFIXES[desktop]
    if prefix is None:
        os.environ.pop("XDG_MENU_PREFIX", None)
    else:
        os.environ["XDG_MENU_PREFIX"] = prefix
    for folder, name, path in globals()[desktop]():
        print(f"{folder}\t{name}\t{path}")


main()
