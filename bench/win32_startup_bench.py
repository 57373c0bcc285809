#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of korvel.exe against a bare Win32 program, both under Wine.

Run it with scripts/windows-bench.sh [RUNS] [stored|fresh|both], which
builds the programs in build-windows/, makes the benchmark's own Wine
prefix and a folder for each start-up with the programs and their input,
keeps one Wine server running across all runs (so that its start is not
measured) and runs this driver once for each folder: FOLDER RUNS.

The yardstick (win32_minimal_window.exe) creates the windows of korvel's
main window directly with CreateWindowEx, as korvel's renderer made them
after a returning user's start-up: classes, styles, places, texts, fonts,
colours, pictures, the tab control with its five pages, the menu and the
hints, listed from the real window by win32_control_list.exe. The folder's
name is the start-up: "stored", a returning user's (korvel.ini with every
option saved and the passwords sealed, full histories), or "fresh", a first
one (none of korvel's files); the list is taken in each. What korvel costs
beyond the yardstick is its own: the form model, the renderer, reading
korvel.ini and the histories, unsealing the passwords, COM, and the windows
it keeps.

Both programs (korvel's is win32_startup_probe.exe, korvel.exe with the
probe) end when their window is drawn and idle: the first time the message
queue is empty after the main window's first WM_PAINT. They are started by
turns, which goes first alternating, after one start of each to fill the
caches. Reported are the medians of: the time on the clock from starting
the process to its line, the time since the process was created and the
processor time it had used (both as the process saw them), its peak working
set and peak private memory (GetProcessMemoryInfo), and the Linux process's
peak resident memory; and the median of each round's ratio, each program's
over the yardstick's. The goal is at most 1.00 for time and memory. The machine
is measured as it is: its load average is printed before and after.

Beside them, in the same turns, the yardstick twice more, so that the
figures show what is left to win: with the windows that stand when korvel's
start-up is done, the shown page's alone (startup.shown, listed by
win32_control_list.exe before it shows the other pages); and the floor,
the main window alone (the list's first line, kept as startup.empty), an
empty Win32 window.
"""
import os
import statistics
import subprocess
import sys
import time


def start_once(command, folder):
    """Starts the program, reads its line, waits for its end."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    line = process.stdout.readline().decode()
    seconds = time.perf_counter() - start
    _, process.returncode, usage = os.wait4(process.pid, 0)
    fields = line.split()
    if len(fields) != 5 or fields[0] != "shown":
        raise SystemExit(f"{command[-2]} showed no window: {line!r}")
    return {
        "wall ms": seconds * 1e3,
        "in-process ms": float(fields[2]) * 1e3,
        "processor ms": float(fields[1]) * 1e3,
        "working set KiB": float(fields[3]),
        "private KiB": float(fields[4]),
        "Linux RSS KiB": float(usage.ru_maxrss),
    }


def load():
    with open("/proc/loadavg") as averages:
        return " ".join(averages.read().split()[:3])


def main():
    folder, runs = sys.argv[1], int(sys.argv[2])
    wine = os.environ.get("KORVEL_WINE", "wine")
    # By the columns they are reported in; the yardstick program three times,
    # each with a list of its own.
    yardstick = [wine, "win32_minimal_window.exe"]
    programs = {
        "korvel": [wine, "win32_startup_probe.exe"],
        "yardstick": yardstick + ["startup.windows"],
        "shown page alone": yardstick + ["startup.shown"],
        "floor": yardstick + ["startup.empty"],
    }
    with open(os.path.join(folder, "startup.windows"), "rb") as windows, \
            open(os.path.join(folder, "startup.empty"), "wb") as window:
        window.write(windows.readline())
    print(f"{os.path.basename(folder)} start-up, "
          f"load average before: {load()}")
    for command in programs.values():
        start_once(command, folder)
    rounds = []
    for run in range(runs):
        order = list(programs.items())
        if run % 2:
            order.reverse()
        rounds.append({name: start_once(command, folder)
                       for name, command in order})
    print(f"load average after:  {load()}")
    print(f"medians of {runs} starts each, and each one's median ratio to "
          "the yardstick:")
    print(f"  {'':17}" + "".join(f"{name:>18}" for name in programs))
    for key in rounds[0]["korvel"]:
        cells = []
        for name in programs:
            median = statistics.median(r[name][key] for r in rounds)
            ratio = statistics.median(r[name][key] / r['yardstick'][key]
                                      for r in rounds)
            cells.append(f"{median:12.1f} {ratio:5.2f}")
        print(f"  {key:17}" + "".join(cells))


if __name__ == "__main__":
    main()
