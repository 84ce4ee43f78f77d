#!/bin/bash
# Screenshots of the main window of two editor binaries (e.g. before and after a change of the
# painting) at the given letter sizes, on the same sample text, under a virtual X server, and
# the count of differing pixels (ImageMagick compare -metric AE) per size. Needs Xvfb,
# xdotool and ImageMagick.
#   bench/paint/compare_screens.sh BEFORE_BINARY AFTER_BINARY [DISPLAY_NUMBER] [SIZE...]
set -euo pipefail
before=$1 after=$2
display=${3:-46}
shift $(( $# < 3 ? $# : 3 ))
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(14 22)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/kaldor-screens.XXXXXX)
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=":$display"
python3 "$here/../latency/kaldor_setup.py" --sample "$work/sample.txt"

shot() {  # binary size output
  local folder="$work/run-$(basename "$3" .png)"
  python3 "$here/../latency/kaldor_setup.py" "$folder" "$1" --font-size "$2"
  (cd "$folder" && exec ./kaldor "$work/sample.txt") >/dev/null 2>&1 &
  local pid=$! window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name "^KALDOR - " 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 1.5  # the first paint and the status line
  import -window "$window" "$3"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

status=0
for size in "${sizes[@]}"; do
  shot "$before" "$size" "$work/before-$size.png"
  shot "$after" "$size" "$work/after-$size.png"
  ae=$(compare -metric AE "$work/before-$size.png" "$work/after-$size.png" "$work/diff-$size.png" 2>&1 || true)
  echo "size $size: $ae differing pixels ($work/before-$size.png, $work/after-$size.png)"
  [ "$ae" = "0" ] || status=1
done
exit $status
