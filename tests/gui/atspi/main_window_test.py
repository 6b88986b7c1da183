#!/usr/bin/env python3
"""The window as a screen reader sees it, over AT-SPI.

Run under a display and a session bus (xvfb-run -a dbus-run-session -- ...):
starts zq61-emu and zq61 with Qt's accessibility bridge on, answers the
start-up prompt through its OK button's action, reads the main window's
tree (every toolbar button, the logo, the view drop-down, the two views and
the menus named with their roles), then presses the "move up" button through
its action and sees the list show the folder above.

    main_window_test.py ZQ61 ZQ61_EMU

Exits 77 (skipped) when pyatspi is missing.
"""
import os
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("pyatspi is not installed (python3-pyatspi): skipped")
    sys.exit(77)

WINDOW_TITLE = "ZQ61 PC-Link Host 1.3"
# A button with a drop-down arrow is a push button, or a menu's push button.
BUTTON_ROLES = (pyatspi.ROLE_PUSH_BUTTON, getattr(pyatspi, "ROLE_PUSH_BUTTON_MENU", None))
# (role, name) of what a screen reader must find in the main window.
EXPECTED = [
    (pyatspi.ROLE_MENU_BAR, None),
    (pyatspi.ROLE_MENU_ITEM, "File"),
    (pyatspi.ROLE_MENU_ITEM, "Edit"),
    (pyatspi.ROLE_MENU_ITEM, "Rename"),
    (pyatspi.ROLE_TOOL_BAR, "toolbar"),
    (pyatspi.ROLE_PUSH_BUTTON, "move up"),
    (pyatspi.ROLE_PUSH_BUTTON, "copy"),
    (pyatspi.ROLE_PUSH_BUTTON, "paste"),
    (pyatspi.ROLE_PUSH_BUTTON, "delete"),
    (pyatspi.ROLE_PUSH_BUTTON, "refresh"),
    (pyatspi.ROLE_PUSH_BUTTON, "new"),
    (BUTTON_ROLES, "view"),
    (pyatspi.ROLE_PUSH_BUTTON, "ZQ61"),
    (pyatspi.ROLE_STATUS_BAR, None),
]
VIEW_ROLES = (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST)


def fail(message, root=None):
    print("FAIL:", message)
    if root is not None:
        dump(root)
    sys.exit(1)


def walk(node, depth=0):
    yield node, depth
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 400)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def dump(root):
    for node, depth in walk(root):
        try:
            print("  " * depth + f"[{node.getRoleName()}] {node.name!r}")
        except Exception:
            pass


def wait_for(what, probe, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = probe()
        except Exception:
            found = None
        if found is not None:
            return found
        time.sleep(0.25)
    fail(what + " did not appear")


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def find(root, role, name):
    roles = role if isinstance(role, tuple) else (role,)
    for node, _ in walk(root):
        try:
            if node.getRole() in roles and (name is None or node.name == name):
                return node
        except Exception:
            pass
    return None


def find_name(root, name):
    for node, _ in walk(root):
        try:
            if node.name == name:
                return node
        except Exception:
            pass
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name.lower() in ("press", "click"):
            action.doAction(i)
            return
    fail(f"{node.name!r} offers no press action, only {names}")


def main():
    window, emulator = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="zq61-atspi-") as scratch:
        env = dict(os.environ)
        for name in ("config", "data", "cache", "devices", "run"):
            os.makedirs(os.path.join(scratch, name), mode=0o700)
        env.update(XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_DATA_HOME=os.path.join(scratch, "data"),
                   XDG_CACHE_HOME=os.path.join(scratch, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(scratch, "run"),
                   ZQ61_DEVICE_DIR=os.path.join(scratch, "devices"),
                   ZQ61_TRANSPORT="dir",
                   QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        # The window opens the PC folder it showed last: a folder "inner" in
        # a folder "outer", so that "move up" shows "inner" as a row.
        inner = os.path.join(scratch, "outer", "inner")
        os.makedirs(inner)
        open(os.path.join(inner, "note.txt"), "w").close()
        settings = os.path.join(scratch, "config", "ZQ61 Program")
        os.makedirs(settings)
        with open(os.path.join(settings, "ZQ61.conf"), "w") as conf:
            conf.write(f"[Window]\nPCFolder={inner}/\nSMCShownLast=0\nstyle=1\n")

        emu = subprocess.Popen([emulator, "--card", os.path.join(scratch, "card")], env=env)
        app_process = None
        try:
            wait_for("the emulator's device", lambda: os.listdir(env["ZQ61_DEVICE_DIR"]) or None)
            # The accessibility bus and its registry up before the window asks for them.
            wait_for("the accessibility registry",
                     lambda: pyatspi.Registry.getDesktop(0).childCount >= 0 or None)
            app_process = subprocess.Popen([window], env=env)
            app = wait_for("zq61 on the accessibility bus", lambda: application(app_process.pid))
            ok = wait_for("the start-up prompt's OK",
                          lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "OK"))
            press(ok)
            frame = wait_for("the main window",
                             lambda: find(app, pyatspi.ROLE_FRAME, WINDOW_TITLE))
            files = wait_for("the file list", lambda: find(frame, pyatspi.ROLE_TREE, "files"))
            wait_for("the restored folder's row", lambda: find_name(files, "note.txt"))
            for role, name in EXPECTED:
                if find(frame, role, name) is None:
                    fail(f"no {role} named {name!r}",
                         frame)
            for name in ("folders", "files"):
                node = find_name(frame, name)
                if node is None or node.getRole() not in VIEW_ROLES:
                    fail(f"no view named {name!r}", frame)
            press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "move up"))
            wait_for("the folder above, with the row 'inner'", lambda: find_name(files, "inner"))
            print("PASS: the main window read and 'move up' pressed over AT-SPI")
        finally:
            for process in (app_process, emu):
                if process is not None:
                    process.terminate()
                    try:
                        process.wait(10)
                    except subprocess.TimeoutExpired:
                        process.kill()


if __name__ == "__main__":
    main()
