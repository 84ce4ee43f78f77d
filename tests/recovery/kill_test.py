#!/usr/bin/env python3
"""Kills the editor (kill -9) at random moments while keys are fed to it, starts it again,
answers Yes to the recovery question and checks that the recovered text is the text as it was
at some moment within the last second before the kill: never older, never garbled.

    kill_test.py DRIVER [--kills N] [--big N] [--seed S]

--kills: how many kills in all (default 100); --big: how many of them on the largest text,
32760 lines of 1024 characters, 33.5 MB (default 4; the full run uses more)."""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WINDOW_MS = 1000


def one_kill(driver, folder, seed, lines, run_seconds):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    log_path = os.path.join(folder, "states.log")
    with open(log_path, "w") as log:
        child = subprocess.Popen([driver, "edit", folder, str(seed), str(lines)], stdout=log)
        # Wait for the prepared text, then let it edit for a while.
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and os.path.getsize(log_path) == 0:
            time.sleep(0.01)
        time.sleep(run_seconds)
        killed_at = time.monotonic() * 1000.0
        child.send_signal(signal.SIGKILL)
        child.wait()
    states = []
    with open(log_path) as log:
        for row in log:
            parts = row.split()
            if len(parts) == 2 and len(parts[1]) == 16:  # a line cut by the kill is left out
                states.append((int(parts[0]), parts[1]))
    if not states:
        return "the driver reported no state"
    recovered = subprocess.run([driver, "recover", folder], capture_output=True, text=True,
                               timeout=300).stdout.strip()
    if recovered == "none":
        recovered = states[0][1]  # no journal: the text as prepared (as a file would give it)
    # The texts of the last second: every state reported in it, and the one in force when
    # it began.
    allowed = set()
    start = killed_at - WINDOW_MS
    before = [h for t, h in states if t < start]
    if before:
        allowed.add(before[-1])
    allowed.update(h for t, h in states if t >= start)
    if recovered in allowed:
        return None
    known = [i for i, (t, h) in enumerate(states) if h == recovered]
    if known:
        t = states[known[-1]][0]
        return "recovered the text of %.0f ms before the kill (%d lines)" % (killed_at - t, lines)
    return "recovered a text that never was (%d lines)" % lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--big", type=int, default=4)
    parser.add_argument("--seed", type=int, default=20261213)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="kaldor_kill_")
    failures = []
    try:
        for k in range(args.kills):
            if k < args.big:
                lines = 32760
            else:
                lines = rng.choice([10, 10, 50, 200, 1000, 5000])
            run_seconds = rng.uniform(0.05, 1.5)
            why = one_kill(args.driver, os.path.join(root, "k%d" % k), rng.randrange(1 << 30), lines,
                           run_seconds)
            if why:
                failures.append("kill %d: %s" % (k + 1, why))
                print(failures[-1], flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d kills, %d lost more than a second" % (args.kills, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
