#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pastes a text into an interactive shell as a terminal does, and runs it.

Usage: paste_into_shell.py TEXT_FILE SHELL [ARG...]

Starts the shell on a pseudo-terminal, waits for its prompt, and writes the
text as a terminal writes a paste: between the bracketed paste marks when
the shell asked for them (ESC [ ? 2004 h), else as it is. Then it presses
Enter, waits until the shell is quiet and ends it with "exit". Prints what
the terminal showed and exits with the shell's status, or 124 when the
shell did not end in time.
"""
import os
import pty
import select
import signal
import sys
import time


def read_until_quiet(fd, quiet, limit):
    """What the terminal shows until nothing comes for `quiet` seconds."""
    shown = b""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the shell ended
            break
        if not chunk:
            break
        shown += chunk
    return shown


def main():
    with open(sys.argv[1], "rb") as source:
        text = source.read()
    command = sys.argv[2:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    shown = read_until_quiet(fd, 1.0, 20)
    if b"\x1b[?2004h" in shown:
        text = b"\x1b[200~" + text + b"\x1b[201~"
    os.write(fd, text)
    shown += read_until_quiet(fd, 0.3, 5)
    os.write(fd, b"\r")
    shown += read_until_quiet(fd, 1.0, 20)
    os.write(fd, b"exit\r")
    deadline = time.monotonic() + 20
    status = None
    while time.monotonic() < deadline:
        shown += read_until_quiet(fd, 0.2, 1)
        ended, code = os.waitpid(pid, os.WNOHANG)
        if ended:
            status = os.waitstatus_to_exitcode(code)
            break
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        status = 124
    sys.stdout.write(shown.decode("utf-8", "replace"))
    return status


if __name__ == "__main__":
    sys.exit(main())
