#!/bin/sh
# Runs the X11 key test (its path is the first argument) on a virtual X server of its own.
# Exits 0 with a "skipped" line only when no X server can be started.
test_binary="$1"
if [ -z "$test_binary" ]; then
  echo "usage: $0 X11_KEYS_TEST_BINARY" >&2
  exit 2
fi

display_number=97
while [ -e "/tmp/.X${display_number}-lock" ] && [ "$display_number" -lt 120 ]; do
  display_number=$((display_number + 1))
done
display=":${display_number}"

log=$(mktemp)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$log"' EXIT

ready=0
tries=0
while [ "$tries" -lt 100 ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    break
  fi
  if DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
    ready=1
    break
  fi
  tries=$((tries + 1))
  sleep 0.1
done

if [ "$ready" -ne 1 ]; then
  echo "x11_keys_test: skipped: Xvfb could not start on $display"
  cat "$log"
  exit 0
fi

DISPLAY="$display" QT_QPA_PLATFORM=xcb "$test_binary"
