#!/usr/bin/python3
"""Reads the configurator as a screen reader does: over AT-SPI, on a private
desktop (desktop_session.py). Every input of the form must be announced with
its role and the caption that names it, the register display and the current
outputs with what they show, the logo with what it opens; the controls of the
inactive chopper mode must be reported as disabled; the note a decode shows
must be announced as an alert or dialog carrying its text.

Usage: screen_reader_test.py PROGRAM FORM.ui
Exits 0 when every check passes, 1 when one fails, 77 (skipped) when the
accessibility pieces of the desktop are not installed.
"""

import importlib.util
import os
import signal
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from desktop_session import DesktopSession, missing_tools, wait_for

SKIPPED = 77

# The roles a screen reader announces for the kinds of input in the form.
ROLE_OF_CLASS = {
    "QComboBox": "combo box",
    "QCheckBox": "check box",
    "TSpinEdit": "spin button",
    "TFloatSpinEdit": "spin button",
    "QLineEdit": "text",
    "QPushButton": "push button",
}
INPUT_ROLES = set(ROLE_OF_CLASS.values())

# What the register display and the current outputs show right after start:
# (a word the name must hold, the text shown).
STARTUP_DISPLAY = [
    ("DRVCTRL", " 000008"),
    ("DRVCTRL", " 00000000000000001000"),
    ("CHOPCONF", " 080180"),
    ("CHOPCONF", " 10000000000110000000"),
    ("SMARTEN", " 0A0000"),
    ("SMARTEN", " 10100000000000000000"),
    ("SGCSCONF", " 0C0000"),
    ("SGCSCONF", " 11000000000000000000"),
    ("DRVCONF", " 0E0000"),
    ("DRVCONF", " 11100000000000000000"),
    ("RMS current (A):", "0.021"),
    ("Peak current (A):", "0.029"),
]

COIL_CURRENT_NOTE = "This can also be coil current data."
WINDOW_TITLE = "Travix Configurator"


class Form:
    """What the form says each input is called and which are disabled."""

    def __init__(self, path):
        root = ElementTree.parse(path).getroot()
        self.widgets = {w.get("name"): w for w in root.iter("widget")}
        captions = {}
        for widget in self.widgets.values():
            buddy = widget.find("property[@name='buddy']/cstring")
            if buddy is not None:
                captions[buddy.text] = _string(widget, "text")
        self.inputs = []  # (object name, role, the name a reader must say)
        for name, widget in self.widgets.items():
            role = ROLE_OF_CLASS.get(widget.get("class"))
            if role is None:
                continue
            caption = (_string(widget, "accessibleName") or captions.get(name)
                       or _string(widget, "text"))
            self.inputs.append((name, role, caption))
        self.initially_disabled = [
            name for name, role, _ in self.inputs
            if self.widgets[name].findtext("property[@name='enabled']/bool") == "false"]

    def caption_of(self, object_name):
        return next(caption for name, _, caption in self.inputs if name == object_name)


def _string(widget, property_name):
    return widget.findtext(f"property[@name='{property_name}']/string")


class Report:
    """Collects failed checks, so that one run lists all that is wrong."""

    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


class Reader:
    """The program as AT-SPI shows it, read fresh on every query."""

    def __init__(self, pyatspi, atspi, process):
        self.pyatspi = pyatspi
        self.atspi = atspi
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            if process.poll() is not None:
                raise RuntimeError(f"the configurator ended with {process.returncode} "
                                   "before it showed its window")
            for candidate in desktop:
                if candidate is not None and candidate.get_process_id() == process.pid:
                    return candidate
            return None

        self.app = wait_for(application, 20, "the configurator on the accessibility bus")
        # States and texts change while the test runs; a cached answer would be stale.
        self.app.set_cache_mask(atspi.Cache.NONE)
        self.window = wait_for(lambda: self.top_level(("frame", "filler", "window"),
                                                      WINDOW_TITLE),
                               20, "the window on the accessibility bus")

    def top_level(self, roles, name=None):
        for child in self.app:
            if child is not None and child.getRoleName() in roles and (
                    name is None or child.name == name):
                return child
        return None

    def walk(self, root=None):
        """Every object below root, depth first."""
        stack = [root or self.window]
        while stack:
            node = stack.pop()
            yield node
            stack.extend(child for child in reversed(list(node)) if child is not None)

    def find(self, role, name, root=None):
        for node in self.walk(root):
            if node.getRoleName() == role and node.name == name:
                return node
        return None

    def enabled(self, node):
        states = node.getState()
        return (states.contains(self.pyatspi.STATE_ENABLED)
                or states.contains(self.pyatspi.STATE_SENSITIVE))

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def focused(self, node):
        return node.getState().contains(self.pyatspi.STATE_FOCUSED)

    def text(self, node):
        try:
            return node.queryText().getText(0, -1)
        except NotImplementedError:
            return None

    def press(self, node, action_name):
        action = node.queryAction()
        for index in range(action.nActions):
            if action.getName(index) == action_name:
                return action.doAction(index)
        raise AssertionError(f"{node.getRoleName()} {node.name!r} offers no action {action_name}")


def pump_events(glib):
    """Lets the events the program sends arrive, so none piles up unread."""
    context = glib.MainContext.default()
    while context.pending():
        context.iteration(False)


def check_inputs(reader, form, report):
    """Every list, check box, spin box, text field and button: role and name."""
    seen = {}
    for node in reader.walk():
        role = node.getRoleName()
        if role in INPUT_ROLES:
            report.expect(node.name.strip() != "",
                          f"an anonymous {role} (description {node.description!r})")
            seen.setdefault((role, node.name), []).append(node)
    for object_name, role, caption in form.inputs:
        if not report.expect(caption, f"{object_name}: the form gives it no caption"):
            continue
        found = seen.get((role, caption))
        names_of_role = sorted(name for r, name in seen if r == role)
        report.expect(found, f"{object_name}: no {role} named {caption!r}; "
                             f"those of that role are named {names_of_role}")


def check_displays(reader, report):
    """The register display and the current outputs: a name and the text shown."""
    shown = [(node.name, reader.text(node)) for node in reader.walk()
             if node.getRoleName() == "label"]
    for word, text in STARTUP_DISPLAY:
        named = [name for name, node_text in shown if node_text == text or name == text]
        report.expect(
            any(word in name and node_text == text for name, node_text in shown),
            f"no field named after {word} shows {text!r} as its text; "
            f"fields showing it are named {named}")


def check_logo(reader, report):
    images = [node for node in reader.walk() if node.getRoleName() in ("image", "link")]
    report.expect(
        any("adaptive current" in (node.name + " " + node.description).lower()
            and "page" in (node.name + " " + node.description).lower() for node in images),
        "the logo does not say that it opens the page about adaptive current control: "
        + str([(node.name, node.description) for node in images]))


class Keyboard:
    """Keys typed into the X server, as the user's keyboard would."""

    def __init__(self, desktop, pid):
        self.desktop = desktop
        window = desktop.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid),
                              "--name", WINDOW_TITLE]).stdout.split()[0]
        # No window manager runs: the window is given the input focus directly.
        desktop.run(["xdotool", "windowfocus", "--sync", window])

    def press(self, *keys):
        self.desktop.run(["xdotool", "key", "--delay", "20", *keys])

    def type(self, text):
        self.desktop.run(["xdotool", "type", "--delay", "20", text])


def focus(reader, node, what):
    node.queryComponent().grabFocus()
    wait_for(lambda: reader.focused(node), 5, f"the focus on {what}")


def check_chopper_mode(reader, form, keyboard, report):
    """The controls of the inactive mode are disabled, the others enabled,
    and they change places when the mode changes."""
    mode_list = reader.find("combo box", form.caption_of("CbChopConfChm"))
    resolution = reader.find("combo box", form.caption_of("CbDrvCtrlMRes"))
    if not (report.expect(mode_list, "no chopper mode list to switch")
            and report.expect(resolution, "no resolution list to start from")):
        return
    # The page is brought forward as a keyboard user does: Ctrl+Tab from the
    # list on the first page.
    focus(reader, resolution, "the resolution list")
    keyboard.press("ctrl+Tab")
    try:
        wait_for(lambda: reader.showing(mode_list), 5, "Ctrl+Tab to show the CHOPCONF page")
    except TimeoutError as error:
        report.expect(False, str(error))
        reader.press(reader.find("page tab", "CHOPCONF"), "Press")
    standard = ["CbChopConfHDec", "EditChopConfHEnd", "EditChopConfHStart"]
    constant_off_time = form.initially_disabled

    def controls(names):
        role_of = {name: role for name, role, _ in form.inputs}
        return {name: reader.find(role_of[name], form.caption_of(name)) for name in names}

    def expect_enabled(names, enabled, mode):
        for name, node in controls(names).items():
            if report.expect(node, f"{name} not found"):
                report.expect(reader.enabled(node) == enabled,
                              f"in {mode} mode {name} is reported as "
                              f"{'enabled' if reader.enabled(node) else 'not enabled'}")

    report.expect(constant_off_time, "the form disables no control of the other mode")
    expect_enabled(standard, True, "standard")
    expect_enabled(constant_off_time, False, "standard")

    focus(reader, mode_list, "the chopper mode list")
    keyboard.press("Down")
    first = controls(constant_off_time[:1])[constant_off_time[0]] if constant_off_time else None
    try:
        wait_for(lambda: first is None or reader.enabled(first), 5,
                 "the constant off-time controls to become enabled")
    except TimeoutError as error:
        report.expect(False, str(error))
    expect_enabled(standard, False, "constant off-time")
    expect_enabled(constant_off_time, True, "constant off-time")


def check_decode_note(reader, form, keyboard, report):
    """Decoding a word that may be coil current data announces the note."""
    field = reader.find("text", form.caption_of("EditSPIData"))
    button = reader.find("push button", form.caption_of("BtnDecodeSPIData"))
    if not (report.expect(field, "no datagram field") and report.expect(button, "no Decode button")):
        return
    focus(reader, field, "the datagram field")
    keyboard.type("3FFFF")
    wait_for(lambda: reader.text(field) == "3FFFF", 5, "the typed datagram in the field")
    reader.press(button, "Press")

    def note():
        for child in reader.app:
            if child is not None and child.getRoleName() in ("alert", "dialog"):
                return child
        return None

    dialog = wait_for(note, 10, "the note to be announced as an alert or dialog")
    spoken = [dialog.name, dialog.description] + [node.name for node in reader.walk(dialog)]
    report.expect(any(COIL_CURRENT_NOTE in text for text in spoken),
                  f"the {dialog.getRoleName()} does not carry the note; it says {spoken}")
    report.expect(dialog.getRoleName() == "alert" or COIL_CURRENT_NOTE in dialog.description,
                  f"the {dialog.getRoleName()} itself does not carry the note, only its parts")
    ok = reader.find("push button", "OK", dialog)
    if not report.expect(ok, "the note has no OK button"):
        return
    reader.press(ok, "Press")
    wait_for(lambda: note() is None, 10, "the note to close")
    # The datagram reached its page once the note was closed.
    wait_for(lambda: any(reader.text(node) == " 000309" for node in reader.walk()
                         if node.getRoleName() == "label"),
             5, "the decoded DRVCTRL word 000309 on the display")


def run(program, form_path):
    form = Form(form_path)
    report = Report()
    with DesktopSession() as desktop, tempfile.TemporaryFile(mode="w+") as output:
        # The reader below connects to the buses of this desktop only.
        os.environ.update({key: desktop.env[key]
                           for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi
        from gi.repository import Atspi, GLib

        started = time.monotonic()
        configurator = desktop.launch([program], {
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }, output)
        try:
            reader = Reader(pyatspi, Atspi, configurator)
            keyboard = Keyboard(desktop, configurator.pid)
            checks = (lambda: check_inputs(reader, form, report),
                      lambda: check_displays(reader, report),
                      lambda: check_logo(reader, report),
                      lambda: check_chopper_mode(reader, form, keyboard, report),
                      lambda: check_decode_note(reader, form, keyboard, report))
        except (TimeoutError, RuntimeError) as error:
            report.expect(False, str(error))
            checks = ()
        for check in checks:
            pump_events(GLib)
            try:
                check()
            except TimeoutError as error:
                report.expect(False, str(error))
            if configurator.poll() is not None:
                report.expect(False, f"the configurator ended with {configurator.returncode}")
                break
        print(f"read the window in {time.monotonic() - started:.1f} s")
        for failure in report.failures:
            print("FAIL:", failure)
        if report.failures:
            # What the program said may tell why (a sanitizer's report, a warning).
            output.seek(0)
            print("The configurator's output:\n" + output.read()[-4000:])
    return 1 if report.failures else 0


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    missing = missing_tools()
    # Only looked for: the binding connects to the buses it finds when it is
    # imported, which must be those of the private desktop.
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("python3-pyatspi")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        missing.append("gir1.2-atspi-2.0")
    if missing:
        print("SKIP: the accessibility test needs " + ", ".join(missing)
              + " (scripts/ensure-packages.sh installs them)")
        return SKIPPED
    # Ended from outside (a time-out of the test runner): the desktop is
    # still taken down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    return run(argv[1], argv[2])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
