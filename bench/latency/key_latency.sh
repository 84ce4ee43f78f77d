#!/bin/bash
# Key-to-paint latency of the editor beside vim and cat in xterm, on a virtual X server.
# Needs Xvfb, xterm, vim and python3-xlib (benchmark only: not part of the test set-up).
#   bench/latency/key_latency.sh [-d DISPLAY_NUMBER] NAME=BINARY [NAME=BINARY ...] [-- options]
# e.g. bench/latency/key_latency.sh main=/work/main/build/app/kaldor new=build/app/kaldor
set -euo pipefail
number=46
if [ "${1:-}" = "-d" ]; then number=$2; shift 2; fi
editors=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do editors+=(--editor "$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#editors[@]} -gt 0 ] || { echo "usage: $0 [-d N] NAME=BINARY ... [-- options]" >&2; exit 2; }
Xvfb ":$number" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=":$number" /usr/bin/python3 "$(dirname "$0")/key_latency.py" "${editors[@]}" "$@"
