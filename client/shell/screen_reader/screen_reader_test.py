#!/usr/bin/python3
"""The main window as a screen reader (Orca) sees it, through AT-SPI.

Run with a session bus of its own; the test starts a virtual screen (Xvfb):
  dbus-run-session -- /usr/bin/python3 screen_reader_test.py APP_DIR
APP_DIR holds the program and the sample encyclopedia; the program runs on a
copy of the encyclopedia with settings of its own. The keys go in with xdotool,
as a reader types them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi
from gi.repository import GLib

APP_DIR = None
WINDOW_TITLE = 'Энциклопедия "Kalvoro"'
# Roles a reader acts on: each must say what it is.
CONTROL_ROLES = {"push button", "toggle button", "menu item", "check menu item", "page tab", "page tab list",
                 "table", "tree", "list", "text", "progress bar", "tool bar", "combo box", "check box",
                 "radio button", "menu"}


def wait_for(condition, timeout=30.0, step=0.2):
    """The first true answer of condition() within the timeout, else None."""
    end = time.time() + timeout
    while time.time() < end:
        pump_events(step)
        try:
            answer = condition()
        except Exception:  # the tree changes while it is read
            answer = None
        if answer:
            return answer
    return None


def pump_events(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find(node, match, skip=lambda node: False):
    """The first node under node (itself included) that matches, depth first."""
    stack = [node]
    while stack:
        current = stack.pop()
        try:
            if match(current):
                return current
            if skip(current):
                continue
            stack.extend(current[i] for i in reversed(range(current.childCount)))
        except Exception:
            continue
    return None


def find_all(node, match, skip=lambda node: False):
    found = []
    find(node, lambda n: found.append(n) if match(n) else False, skip)
    return found


def role(node):
    return node.getRoleName()


def is_web(node):
    return role(node) == "document web"


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def start_screen(cls):
        """A virtual screen on a display number Xvfb itself finds free."""
        read, write = os.pipe()
        cls.screen = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                      pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        assert number, "Xvfb did not start"
        os.environ["DISPLAY"] = ":" + number

    @classmethod
    def setUpClass(cls):
        cls.start_screen()
        cls.home = tempfile.mkdtemp()
        folder = os.path.join(cls.home, "encyclopedia")
        os.mkdir(folder)
        for name in os.listdir(APP_DIR):
            source = os.path.join(APP_DIR, name)
            if name in ("DB", "Images"):
                shutil.copytree(source, os.path.join(folder, name))
            elif name.endswith((".css", ".tpl", ".png")):
                shutil.copy(source, folder)
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QTWEBENGINE_DISABLE_SANDBOX="1",
                           XDG_CONFIG_HOME=os.path.join(cls.home, "config"),
                           XDG_DATA_HOME=os.path.join(cls.home, "data"),
                           XDG_CACHE_HOME=os.path.join(cls.home, "cache"))
        environment.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)  # the program asks for it itself
        environment.pop("QT_QPA_PLATFORM", None)  # the offscreen platform has no accessibility bridge
        cls.program = subprocess.Popen([os.path.join(APP_DIR, "kalvoro"), "--folder", folder], env=environment)
        cls.focus_events = []
        pyatspi.Registry.registerEventListener(cls.focus_events.append, "object:state-changed:focused")

        def main_window():
            for application in pyatspi.Registry.getDesktop(0):
                if application is not None and application.name == "kalvoro":
                    for frame in application:
                        if frame.name.startswith(WINDOW_TITLE) and frame.getState().contains(pyatspi.STATE_SHOWING):
                            cls.application = application
                            return frame
            return None

        cls.window = wait_for(main_window, 60)
        assert cls.window is not None, "the main window did not appear on the accessibility bus"
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + WINDOW_TITLE],
                             capture_output=True, text=True).stdout.split()
        assert ids, "the main window is not on the screen"
        cls.window_id = ids[0]

    @classmethod
    def tearDownClass(cls):
        cls.program.terminate()
        cls.program.wait(30)
        cls.screen.terminate()
        cls.screen.wait(30)
        shutil.rmtree(cls.home, ignore_errors=True)

    def press(self, key):
        """Presses the key and answers the control that then has the focus."""
        # No window manager gives the window back the keyboard after a menu closed.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id], check=True)
        pump_events(0.5)  # what earlier keys caused is not this key's doing
        del self.focus_events[:]
        subprocess.run(["xdotool", "key", key], check=True)
        pump_events(0.8)
        gained = [event.source for event in self.focus_events if event.detail1 == 1]
        return gained[-1] if gained else None

    def control(self, wanted_role, name):
        return find(self.window, lambda n: role(n) == wanted_role and n.name == name, is_web)

    def test_every_control_has_a_name(self):
        controls = find_all(self.window, lambda n: role(n) in CONTROL_ROLES, is_web)
        self.assertGreater(len(controls), 50)
        unnamed = [f"{role(n)} in {role(n.parent)} {n.parent.name!r}" for n in controls if not n.name.strip()
                   and role(n) not in ("menu", "text")]  # a submenu reads as its entry; a cell editor as its cell
        self.assertEqual(unnamed, [])
        described = ["Словник", "История", "Содержание статьи", "Поиск по тексту статей", "Панель инструментов"]
        for name in described:
            node = find(self.window, lambda n: n.name == name and role(n) != "page tab" and role(n) != "menu item", is_web)
            self.assertIsNotNone(node, name)
            self.assertTrue(node.description, name)

    def test_lists_read_as_titles(self):
        words = self.control("table", "Словник")
        self.assertIsNotNone(words)
        cells = find_all(words, lambda n: role(n) == "table cell")
        self.assertGreater(len(cells), 5)
        self.assertTrue(all(cell.name and not cell.name.isdigit() for cell in cells[:5]), [c.name for c in cells[:5]])
        outline = self.control("tree", "Содержание статьи")
        self.assertIn("Добро пожаловать!", [n.name for n in find_all(outline, lambda n: role(n) == "table cell")])

    def test_page_says_which_article_and_reads_its_headings(self):
        view = wait_for(lambda: find(self.window, lambda n: n.name == "Начальная страница" and n.childCount > 0, is_web))
        self.assertIsNotNone(view)
        document = find(view, is_web)
        heading = wait_for(lambda: find(document, lambda n: role(n) == "heading" and n.name == "СОДЕРЖАНИЕ"))
        self.assertIsNotNone(heading, "the page's heading is not in the tree")
        self.assertIsNotNone(find(document, lambda n: role(n) == "link" and n.name))

    def test_keys_move_the_focus_as_a_reader_expects(self):
        # Alt with a digit: a side tab and the focus in it; F6 round the page, the side panel and the find field.
        steps = [
            ("alt+2", "list", "История"),
            ("alt+3", "tree", "Содержание статьи"),
            ("alt+4", "text", "Поиск по тексту статей"),
            ("Tab", "list", "Найденные статьи"),
            ("alt+1", "table", "Словник"),
            ("shift+Tab", "text", "Найти статью"),
            # A tab bar reads as its current tab.
            ("shift+Tab", "page tab list", "Словник"),
            ("shift+Tab", "page tab list", "Обычный вид"),
            ("F6", None, "Начальная страница"),
            ("F6", "table", "Словник"),
            ("F6", "text", "Найти статью"),
        ]
        for key, wanted_role, name in steps:
            focused = self.press(key)
            self.assertIsNotNone(focused, key)
            if wanted_role is None:  # the page: its document or a part of it
                inside = focused
                while inside is not None and inside.name != name:
                    inside = inside.parent
                self.assertIsNotNone(inside, f"{key}: {role(focused)} {focused.name!r}")
            else:
                self.assertEqual((role(focused), focused.name), (wanted_role, name), key)

    def test_found_articles_read_as_titles_with_their_snippets(self):
        self.press("alt+4")
        subprocess.run(["xdotool", "type", "--delay", "50", "храм"], check=True)
        results = self.control("list", "Найденные статьи")
        items = wait_for(lambda: [n for n in results if role(n) == "list item"] or None, 20)
        self.assertTrue(items)
        self.assertTrue(all(item.name and item.description for item in items), [(i.name, i.description) for i in items])

    def test_f10_opens_the_menu_with_its_letters(self):
        self.press("F10")
        # Escape closes the menu, a second one leaves the menu bar.
        self.addCleanup(self.press, "Escape")
        self.addCleanup(self.press, "Escape")
        # An open menu is a window of its own.
        menu = wait_for(lambda: find(self.application, lambda n: role(n) == "popup menu" and n.childCount > 10
                                     and n.getState().contains(pyatspi.STATE_SHOWING), is_web))
        self.assertIsNotNone(menu)
        entries = [n for n in menu if role(n) == "menu item"]
        self.assertGreater(len(entries), 10)
        self.assertEqual(entries[0].name, "Содержание")
        # Each entry tells its keys, or its letter where it has none.
        for entry in entries:
            self.assertTrue(entry.queryAction().getKeyBinding(0), entry.name)


if __name__ == "__main__":
    APP_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
