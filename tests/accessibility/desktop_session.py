"""A private desktop for one test run: an X server of its own, a D-Bus session
bus, the accessibility bus that screen readers listen on, and the program under
test on them. Every process is started in a process group of its own and that
group is ended on the way out, whatever failed, so nothing outlives the test.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def missing_tools():
    """Names of the programs the session needs that this machine lacks."""
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "dbus-send", "xdotool") if shutil.which(tool) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    return missing


def wait_for(condition, timeout, what, interval=0.05, pump=None):
    """Polls condition() until it returns a true value, which is returned.
    Raises TimeoutError naming what was awaited when timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        if pump is not None:
            pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _read_line(stream, timeout, what):
    """One line a starting server prints about itself, within timeout seconds."""
    ready, _, _ = select.select([stream], [], [], timeout)
    if not ready:
        raise TimeoutError(f"{what} did not start within {timeout} s")
    line = stream.readline().strip()
    if not line:
        raise RuntimeError(f"{what} ended before it was ready")
    return line


class DesktopSession:
    """Context manager: on entry the X server, the session bus and the
    accessibility bus run, and env holds what a client needs to reach them."""

    def __init__(self, start_timeout=10.0):
        self.start_timeout = start_timeout
        self.processes = []
        self.env = None
        self._runtime_dir = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, args, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
               pass_fds=()):
        process = subprocess.Popen(
            args,
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=stdout,
            stderr=stderr,
            pass_fds=pass_fds,
            start_new_session=True,
            text=True,
        )
        self.processes.append(process)
        return process

    def _start(self):
        self._runtime_dir = tempfile.TemporaryDirectory(prefix="travix-a11y-")
        env = {
            key: value
            for key, value in os.environ.items()
            if key not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY",
                           "WAYLAND_DISPLAY", "NO_AT_BRIDGE", "QT_QPA_PLATFORM")
        }
        env["XDG_RUNTIME_DIR"] = self._runtime_dir.name

        # Xvfb picks a free display itself and writes its number to the pipe.
        read_end, write_end = os.pipe()
        try:
            self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp"], env, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as display_pipe:
            env["DISPLAY"] = ":" + _read_line(display_pipe, self.start_timeout, "Xvfb")

        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                          stdout=subprocess.PIPE)
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(bus.stdout, self.start_timeout,
                                                     "the D-Bus session bus")

        # Started by hand rather than on demand, so that it belongs to this
        # session's processes and is ended with them.
        self._spawn([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env)
        self.env = env
        wait_for(self._accessibility_bus_up, self.start_timeout, "the accessibility bus")

    def _accessibility_bus_up(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            env=self.env, capture_output=True, text=True, timeout=5)
        return result.returncode == 0 and "unix:" in result.stdout

    def launch(self, args, extra_env, output):
        """Starts a program on this desktop, its output going to the open file
        output; it is ended with the session."""
        env = dict(self.env)
        env.update(extra_env)
        return self._spawn(args, env, stdout=output, stderr=subprocess.STDOUT)

    def run(self, args, timeout=10.0):
        """Runs a short helper command on this desktop and waits for it."""
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout,
                              check=True)

    def close(self):
        # The latest first: the program before the buses, the buses before
        # the X server.
        for process in reversed(self.processes):
            _end_group(process)
        self.processes.clear()
        if self._runtime_dir is not None:
            self._runtime_dir.cleanup()
            self._runtime_dir = None


def _end_group(process, grace=3.0):
    """Ends the process and whatever it started in its group: politely first."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            continue
        # The leader is gone; its group may still hold what it started.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        break
    if process.stdout is not None:
        process.stdout.close()
