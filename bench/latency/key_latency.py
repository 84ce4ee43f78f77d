#!/usr/bin/python3
"""Key-to-paint latency of the editor's real window beside vim in xterm and cat in xterm.

Runs on an X display (a virtual one: see key_latency.sh). For each target window it sends a
key with XTest and polls a band of the screen (the first text row) until its pixels change;
the time from sending to the change is one sample. Keys per target, alternating with a key
that undoes the change (that one waited for, not counted):

  type      a letter and BackSpace (both counted)        editor, vim (insert mode), cat
  enter     Enter, then BackSpace                         editor, vim (insert mode)
  pgdn      PgDn (back to the start every 100 keys)       editor, vim
  ctrlpgdn  Ctrl+PgDn, then Ctrl+PgUp                     editor; vim: G, then gg
  enterdone Enter, then BackSpace, timed until the first text row and a band of rows further
            down both show what they show once the key is done   editor, vim (insert mode)

The other cases time the first change of the first text row: what a user sees change first
(in vim-in-xterm, after Enter, that is the cursor leaving the row, which xterm draws before it
moves the rows below). enterdone times the whole result: both bands as they stand once the
key is done, the moved rows included (the text only: the editor's scroll bar at the window's
right edge is left out, as xterm has none). Both Enter cases stop with an error if Enter moved
no rows in a target: the figure would be that of a cursor move.

All targets run in one X session side by side and are measured in turns, so that the load
of the machine falls on all of them alike. Prints p50 and p99 per key and target and the
ratios of each editor binary to vim in xterm and to cat in xterm.

  key_latency.py --editor NAME=BINARY [--editor NAME=BINARY ...] [--keys 400] [--rounds 4]
                 [--no-spelling NAME ...]

Checking as you type is on in every editor but those named by --no-spelling: the same binary
twice, once with it off, gives the cost of the checking.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kaldor_setup  # noqa: E402

FONT = 'DejaVu Sans Mono'
FONT_SIZE = 14
WIDTH, HEIGHT = 800, 548            # the editor window (its default size)
TERM_COLS, TERM_ROWS = 72, 22       # the same cells in xterm
TIMEOUT = 3.0
CASES = ('type', 'enter', 'enterdone', 'pgdn', 'ctrlpgdn')
INSERT_MODE_CASES = ('type', 'enter', 'enterdone')  # vim types them in insert mode


class Target:
    def __init__(self, name, kind, proc, window, folder=None):
        self.name, self.kind, self.proc, self.window, self.folder = name, kind, proc, window, folder
        self.band = None  # (x, y, w, h) on the root window
        self.samples = {}
        self.cpu = {}            # case -> processor seconds of the editor's process
        self.pending = None      # (case, processor seconds when it started)

    def cpu_seconds(self):
        """User and system time of the process, all its threads (the spelling worker too)."""
        with open(f'/proc/{self.proc.pid}/stat') as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    def account(self, case=None):
        """Closes the processor time of the case run last (work it left for a background
        thread counts until this target's next case starts) and opens the next one."""
        if self.kind != 'editor':
            return
        now = self.cpu_seconds()
        if self.pending:
            done, start = self.pending
            self.cpu[done] = self.cpu.get(done, 0.0) + now - start
        self.pending = (case, now) if case else None


class Session:
    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.width = self.d.screen().width_in_pixels
        self.ctrl = self.keycode('Control_L')
        self.shift = self.keycode('Shift_L')

    def keycode(self, name):
        return self.d.keysym_to_keycode(XK.string_to_keysym(name))

    def toplevels(self):
        out = set()
        for w in self.root.query_tree().children:
            try:
                if w.get_attributes().map_state == X.IsViewable and w.get_geometry().width > 50:
                    out.add(w.id)
            except Exception:
                pass
        return out

    def start(self, argv, cwd=None):
        before = self.toplevels()
        proc = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while time.time() < deadline:
            new = self.toplevels() - before
            if new:
                return proc, self.d.create_resource_object('window', new.pop())
            time.sleep(0.1)
        proc.kill()
        raise RuntimeError('no window from ' + ' '.join(argv))

    def place(self, window, x, y, size=None):
        if size:  # the editor widens its default-sized window to a long line length
            window.configure(x=x, y=y, width=size[0], height=size[1])
        else:
            window.configure(x=x, y=y)
        self.d.sync()
        time.sleep(0.5)

    def focus(self, window):
        ox, oy = self.origin(window)
        g = window.get_geometry()
        xtest.fake_input(self.d, X.MotionNotify, x=ox + g.width // 2, y=oy + g.height // 2)
        window.raise_window()
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.d.sync()
        time.sleep(0.3)

    def origin(self, window):
        t = window.translate_coords(self.root, 0, 0)
        return -t.x, -t.y

    def grab(self, band):
        x, y, w, h = band
        return self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def send(self, key, ctrl=False):
        code = self.keycode(key)
        modifiers = ([self.ctrl] if ctrl else []) + ([self.shift] if len(key) == 1 and key.isupper() else [])
        for m in modifiers:
            xtest.fake_input(self.d, X.KeyPress, m)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        for m in reversed(modifiers):
            xtest.fake_input(self.d, X.KeyRelease, m)
        self.d.sync()

    def timed(self, band, key, ctrl=False):
        """Seconds from sending the key to the first change of the band; None on time-out."""
        reference = self.grab(band)
        start = time.perf_counter()
        self.send(key, ctrl)
        while True:
            if self.grab(band) != reference:
                return time.perf_counter() - start
            if time.perf_counter() - start > TIMEOUT:
                return None

    def timed_until(self, bands, wanted, key):
        """Seconds from sending the key until every band shows its wanted picture; None on
        time-out."""
        start = time.perf_counter()
        self.send(key)
        waiting = list(range(len(bands)))
        while waiting:
            waiting = [i for i in waiting if self.grab(bands[i]) != wanted[i]]
            if time.perf_counter() - start > TIMEOUT:
                return None
        return time.perf_counter() - start

    def settle(self):
        time.sleep(0.02 + random.random() * 0.02)


def changed_rows(before, after, width, height):
    """The first and last pixel rows where two full window images differ."""
    stride = len(before) // height
    rows = [y for y in range(height) if before[y * stride:(y + 1) * stride] != after[y * stride:(y + 1) * stride]]
    return (rows[0], rows[-1]) if rows else None


def calibrate(s, t):
    """Finds the first text row on the screen from the change one typed letter makes there,
    and keeps its upper part (the editor's insert-mode cursor mark blinks at its bottom)."""
    s.focus(t.window)
    ox, oy = s.origin(t.window)
    g = t.window.get_geometry()
    upper = (ox, oy, g.width, g.height * 6 // 10)
    for attempt in range(10):  # the program may still be loading the text
        if t.kind == 'vim':
            s.send('i')
            time.sleep(0.3)
        before = s.grab(upper)
        s.send('x')
        time.sleep(0.5)
        after = s.grab(upper)
        s.send('BackSpace')
        time.sleep(0.5)
        rows = changed_rows(before, after, g.width, upper[3])
        if t.kind == 'vim':
            s.send('Escape')
            time.sleep(0.3)
        if rows:
            break
        time.sleep(1)
    if not rows:
        raise RuntimeError('typing changed nothing in ' + t.name)
    top, bottom = rows
    height = max(2, (bottom - top + 1) * 3 // 4)
    t.band = (ox, oy + top, g.width, height)
    # Rows well below the first (the fifth to the ninth or so at this letter size), which Enter
    # moves down; both without the window's right edge, where the editor's scroll bar is.
    t.lower_band = (ox, oy + top + 100, g.width - 40, 60)
    t.text_band = (ox, oy + top, g.width - 40, height)


def run_case(s, t, case, count):
    out = t.samples.setdefault(case, [])
    failures = t.samples.setdefault(case + ':timeouts', [])
    band = t.band
    if t.kind == 'vim' and case in INSERT_MODE_CASES:
        s.send('i')
        time.sleep(0.2)
    if case in ('enter', 'enterdone'):
        # The pictures both bands settle on after Enter and after the BackSpace undoing it.
        bands = [t.text_band, t.lower_band]
        s.send('Return')
        time.sleep(0.5)
        after_enter = [s.grab(b) for b in bands]
        s.send('BackSpace')
        time.sleep(0.5)
        after_backspace = [s.grab(b) for b in bands]
        if after_enter[1] == after_backspace[1]:
            raise RuntimeError(f'Enter moved no rows in {t.name}')
    for i in range(count):
        if case == 'type':
            dt = s.timed(band, 'x' if i % 2 == 0 else 'BackSpace')
        elif case == 'enter':
            dt = s.timed(band, 'Return')
            s.settle()
            s.timed(band, 'BackSpace')
        elif case == 'enterdone':
            dt = s.timed_until(bands, after_enter, 'Return')
            s.settle()
            s.timed_until(bands, after_backspace, 'BackSpace')
        elif case == 'pgdn':
            if i % 100 == 0:
                if t.kind == 'vim':
                    s.send('g')
                    s.timed(band, 'g')
                else:
                    s.timed(band, 'Prior', ctrl=True)
                s.settle()
            dt = s.timed(band, 'Next')
        elif case == 'ctrlpgdn':
            if t.kind == 'vim':
                dt = s.timed(band, 'G')
                s.settle()
                s.send('g')
                s.timed(band, 'g')
            else:
                dt = s.timed(band, 'Next', ctrl=True)
                s.settle()
                s.timed(band, 'Prior', ctrl=True)
        if dt is None:
            failures.append(1)
        else:
            out.append(dt * 1000)
        s.settle()
    if t.kind == 'vim' and case in INSERT_MODE_CASES:
        s.send('Escape')
        time.sleep(0.2)
    # Back to the start of the text for the next case.
    if t.kind == 'vim':
        s.send('g')
        s.send('g')
    elif t.kind == 'editor':
        s.send('Prior', ctrl=True)
    time.sleep(0.3)


def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p / 100 * (len(v) - 1))))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--editor', action='append', required=True, help='NAME=BINARY')
    ap.add_argument('--keys', type=int, default=400, help='samples per key and target')
    ap.add_argument('--rounds', type=int, default=4)
    ap.add_argument('--lines', type=int, default=8192)
    ap.add_argument('--length', type=int, default=1022)
    ap.add_argument('--cases', default=','.join(CASES),
                    help='the keys measured, of ' + ', '.join(CASES))
    ap.add_argument('--no-spelling', action='append', default=[], metavar='NAME',
                    help='this editor runs with checking as you type off (default on)')
    a = ap.parse_args()
    for tool in ('xterm', 'vim'):
        if not shutil.which(tool):
            sys.exit(f'{tool} is needed (apt-get install xterm vim python3-xlib)')

    work = tempfile.mkdtemp(prefix='kaldor-latency.')
    text = os.path.join(work, 'text.txt')
    kaldor_setup.write_text(text, a.lines, a.length)
    s = Session()
    targets = []
    slots = [(0, 0), (WIDTH + 40, 0), (0, HEIGHT + 60), (WIDTH + 40, HEIGHT + 60), (2 * WIDTH + 80, 0)]
    try:
        for spec in a.editor:
            name, binary = spec.split('=', 1)
            folder = os.path.join(work, name)
            subprocess.run([sys.executable, os.path.join(HERE, 'kaldor_setup.py'), folder, binary,
                            '--font-size', str(FONT_SIZE), '--max-lines', str(max(a.lines, 8192)),
                            '--line-length', '1024', '--width', str(WIDTH), '--height', str(HEIGHT),
                            '--spelling', 'off' if name in a.no_spelling else 'on'],
                           check=True)
            proc, window = s.start(['./kaldor', text], cwd=folder)
            targets.append(Target(name, 'editor', proc, window, folder))
        term = ['xterm', '-fa', FONT, '-fs', str(FONT_SIZE), '-geometry', f'{TERM_COLS}x{TERM_ROWS}', '-e']
        # -N: vim's own behaviour, not vi's. Started vi-compatible (-u NONE alone), vim in xterm
        # split the line at the first Enter only: at every later Enter of the Enter-BackSpace
        # pairs xterm was sent a cursor move and no rows were moved.
        proc, window = s.start(term + ['vim', '-u', 'NONE', '-N', '-c', 'set nowrap backspace=2', text])
        targets.append(Target('vim-in-xterm', 'vim', proc, window))
        proc, window = s.start(term + ['cat'])
        targets.append(Target('xterm+cat', 'cat', proc, window))
        for t, (x, y) in zip(targets, slots):
            s.place(t.window, x, y, (WIDTH, HEIGHT) if t.kind == 'editor' else None)
        time.sleep(2)  # the editors load the text
        for t in targets:
            calibrate(s, t)

        cases = [c for c in a.cases.split(',') if c in CASES]
        per_round = max(1, a.keys // a.rounds)
        for r in range(a.rounds):
            for case in cases:
                for t in targets:
                    if t.kind == 'cat' and case != 'type':
                        continue
                    s.focus(t.window)
                    t.account(case)
                    run_case(s, t, case, per_round)
            print(f'round {r + 1} of {a.rounds} done', file=sys.stderr)
        time.sleep(1)  # background work of the last case
        for t in targets:
            t.account()
    finally:
        for t in targets:
            t.proc.kill()
            t.proc.wait()

    names = {'type': 'type a character', 'enter': 'Enter', 'enterdone': 'Enter, all in place',
             'pgdn': 'PgDn', 'ctrlpgdn': 'Ctrl+PgDn (vim: G)'}
    print(f'key -> paint latency, ms (p50 / p99, {per_round * a.rounds} keys each; '
          f'text {a.lines} lines x {a.length} characters)')
    header = 'key'.ljust(20) + ''.join(t.name.rjust(18) for t in targets)
    print(header)
    for case in cases:
        row = names[case].ljust(20)
        for t in targets:
            v = t.samples.get(case, [])
            lost = len(t.samples.get(case + ':timeouts', []))
            cell = f'{pct(v, 50):.2f} / {pct(v, 99):.2f}' if v else '-'
            if lost:
                cell += f' ({lost} lost)'
            row += cell.rjust(18)
        print(row)
    print('processor time of the editor per key, ms (the undoing keys and background work included)')
    for case in cases:
        row = names[case].ljust(20)
        for t in targets:
            keys = per_round * a.rounds
            row += (f'{t.cpu[case] * 1000 / keys:.2f}' if case in t.cpu else '-').rjust(18)
        print(row)
    vim = next(t for t in targets if t.kind == 'vim')
    cat = next(t for t in targets if t.kind == 'cat')
    print('ratios (p50 / p99):')
    for t in targets:
        if t.kind != 'editor':
            continue
        for case in cases:
            for other in (vim, cat):
                ov, tv = other.samples.get(case), t.samples.get(case)
                if not ov or not tv:
                    continue
                print(f'  {t.name} / {other.name}, {names[case]}: '
                      f'{pct(tv, 50) / pct(ov, 50):.2f} / {pct(tv, 99) / pct(ov, 99):.2f}')
    shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
