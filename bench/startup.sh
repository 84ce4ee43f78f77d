#!/usr/bin/env bash
# Headless start-up: `kaldor --script` of an empty script and `kaldor --version`, beside
# `vim -es -c q`, in one run. Each command starts N times, all interleaved so that the load of
# the machine falls on all of them alike. Prints per command the median and the lowest wall
# time of a start and the median CPU time (user + system, from the kernel's account of the
# finished child), and each figure's ratio to vim's. Where a compiler and Qt's development
# files are at hand, two programs that do nothing are measured too, one linked with Qt Widgets
# (as kaldor is) and one with Qt Core alone: the floor that loading the libraries sets.
# Usage: bench/startup.sh [KALDOR_BINARY] [N]      (default build/app/kaldor, 200 starts)
# Needs python3 for the timing; vim only for the comparison (apt-get install vim), not a
# dependency of the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kaldor="${1:-$root/build/app/kaldor}"
runs="${2:-200}"
command -v vim >/dev/null || { echo "startup.sh: vim is not installed" >&2; exit 1; }
[ -x "$kaldor" ] || { echo "startup.sh: no program at $kaldor" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/empty.ks"
unset DISPLAY WAYLAND_DISPLAY
floors=()
if command -v c++ >/dev/null && pkg-config --exists Qt6Widgets 2>/dev/null; then
  printf '#include <QCoreApplication>\nint main(int c, char** v) { QCoreApplication a(c, v); return 0; }\n' >"$tmp/empty.cpp"
  if c++ -O2 -fPIC -std=c++17 "$tmp/empty.cpp" -o "$tmp/empty-widgets" -Wl,--no-as-needed \
       $(pkg-config --cflags --libs Qt6Widgets) 2>/dev/null &&
     c++ -O2 -fPIC -std=c++17 "$tmp/empty.cpp" -o "$tmp/empty-core" $(pkg-config --cflags --libs Qt6Core) 2>/dev/null; then
    floors=("$tmp/empty-widgets" "$tmp/empty-core")
  fi
fi

python3 - "$kaldor" "$runs" "$tmp/empty.ks" "${floors[@]}" <<'PY'
import os, shutil, statistics, sys, time

kaldor, runs, script = sys.argv[1], int(sys.argv[2]), sys.argv[3]
vim = shutil.which("vim")
commands = [
    ("vim -es -c q", [vim, "-es", "-c", "q"]),
    ("kaldor --script (empty)", [kaldor, "--script", script]),
    ("kaldor --version", [kaldor, "--version"]),
]
if len(sys.argv) > 5:
    commands += [("empty program, Qt Widgets", [sys.argv[4]]), ("empty program, Qt Core", [sys.argv[5]])]
null = os.open(os.devnull, os.O_RDWR)
actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]

def start(argv):
    """One start: wall seconds and the child's own CPU seconds."""
    t0 = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"startup.sh: {' '.join(argv)} failed")
    return wall, usage.ru_utime + usage.ru_stime

for _, argv in commands:  # warm the page cache
    start(argv)
walls = [[] for _ in commands]
cpus = [[] for _ in commands]
for _ in range(runs):
    for i, (_, argv) in enumerate(commands):
        w, c = start(argv)
        walls[i].append(w)
        cpus[i].append(c)

ms = lambda s: f"{s * 1000:7.2f} ms"
median = [statistics.median(w) for w in walls]
cpu = [statistics.median(c) for c in cpus]
print(f"start-up, {runs} starts each, {kaldor}")
print(f"{'':27}{'median':>10}  {'lowest':>10}  {'cpu':>10}   ratio to vim: median, cpu")
for i, (name, _) in enumerate(commands):
    line = f"{name:27}{ms(median[i])}  {ms(min(walls[i]))}  {ms(cpu[i])}"
    if i > 0:
        line += f"   {median[i] / median[0]:5.2f}x  {cpu[i] / cpu[0]:5.2f}x"
    print(line)
PY
