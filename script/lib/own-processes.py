#!/usr/bin/python3
"""Runs a command and ends, when it ends or is stopped, every process it
started, even those that left its process group or session: a server that a
test runner starts detached (Playwright's webServer), a daemon that forks
away. It becomes their subreaper, so orphans come to it rather than to init,
and it reaps none of them before they are signalled: their ids cannot be
taken by another process meanwhile. Exits with the command's status.
Usage: own-processes.py COMMAND [ARG...]"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE_SECONDS = 10


def children():
    """This process's children, zombies included, from /proc."""
    own = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        if ppid == own:
            found.append(int(entry))
    return found


def reap():
    """Reaps every child that has ended."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_all():
    """Signals the children, and those that come to it as their parents end,
    until none is left: TERM first, KILL after the grace time."""
    deadline = time.monotonic() + GRACE_SECONDS
    signalled = {}
    while True:
        left = children()
        if not left:
            return
        chosen = signal.SIGTERM if time.monotonic() < deadline else signal.SIGKILL
        for pid in left:
            if signalled.get(pid) != chosen:
                try:
                    os.kill(pid, chosen)
                except ProcessLookupError:
                    pass
                signalled[pid] = chosen
        time.sleep(0.1)
        reap()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.split("Usage: ")[1])
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("own-processes: cannot become a subreaper")
    # The handlers go in before the command starts: a signal that this
    # process inherited as ignored (a background job of a shell without job
    # control ignores SIGINT) then starts the command at its default, so
    # that Ctrl+C, or the INT passed on, stops it. One that comes before the
    # command is there is passed on as soon as it is.
    started = []
    pending = []

    def stop(number, _):
        if started:
            started[0].send_signal(number)
        else:
            pending.append(number)

    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop)
    command = subprocess.Popen(sys.argv[1:])
    started.append(command)
    for number in pending:
        command.send_signal(number)
    status = command.wait()
    end_all()
    sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    main()
