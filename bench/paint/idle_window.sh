#!/bin/bash
# CPU an idle window takes (the window open and focused, no key pressed) and its resident
# memory, on a virtual X server: each editor binary with no text, beside vim in xterm, xterm
# with cat and the smallest Qt Widgets window (build/bench/minimal_window). CPU is read from
# /proc/PID/stat over the given seconds (the editor's cursor blinks all the while). With -t
# the editors open the 8192-line text of 1022-character lines that vim opens, instead of none.
#   bench/paint/idle_window.sh [-d DISPLAY_NUMBER] [-s SECONDS] [-t] NAME=BINARY ... [-m MINIMAL_WINDOW]
set -euo pipefail
number=46 seconds=30 minimal="" with_text=""
editors=()
while [ $# -gt 0 ]; do
  case $1 in
    -d) number=$2; shift 2 ;;
    -s) seconds=$2; shift 2 ;;
    -m) minimal=$2; shift 2 ;;
    -t) with_text=1; shift ;;
    *) editors+=("$1"); shift ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/kaldor-idle.XXXXXX)
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=":$number"
ticks=$(getconf CLK_TCK)

cpu_ticks() {  # pids...: utime + stime of all
  local sum=0 p
  for p in "$@"; do
    set -- $(sed 's/^.*) //' "/proc/$p/stat")
    sum=$((sum + ${12} + ${13}))
  done
  echo $sum
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

measure() {  # name title-pattern pids-command...
  local name=$1 pattern=$2; shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$! window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 3
  local pids=$pid
  pids="$pids $(pgrep -P "$pid" || true)"
  local rss
  rss=$(rss_kb "$pid")
  local before after
  before=$(cpu_ticks $pids)
  sleep "$seconds"
  after=$(cpu_ticks $pids)
  printf '%-16s idle CPU %6.3f %% of a core over %s s (%d ticks)   RSS %6.1f MB\n' "$name" \
    "$(echo "($after - $before) * 100 / ($seconds * $ticks)" | bc -l)" "$seconds" $((after - before)) \
    "$(echo "$rss / 1024" | bc -l)"
  kill $pids 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 0.5
}

python3 "$here/../latency/kaldor_setup.py" --text "$work/text.txt" --lines 8192 --length 1022
for spec in "${editors[@]}"; do
  name=${spec%%=*} binary=${spec#*=}
  python3 "$here/../latency/kaldor_setup.py" "$work/$name" "$binary"
  measure "$name" "^KALDOR" "$work/$name/kaldor" ${with_text:+"$work/text.txt"}
done
measure vim-in-xterm "^vim-idle" xterm -xrm "XTerm*allowTitleOps: false" -T vim-idle -fa "DejaVu Sans Mono" -fs 14 -geometry 72x22 -e vim -u NONE "$work/text.txt"
measure xterm+cat "^cat-idle" xterm -xrm "XTerm*allowTitleOps: false" -T cat-idle -fa "DejaVu Sans Mono" -fs 14 -geometry 72x22 -e cat
[ -n "$minimal" ] && measure minimal-qt "^minimal" "$minimal"
exit 0
