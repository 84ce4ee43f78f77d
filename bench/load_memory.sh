#!/usr/bin/env bash
# Peak memory loading the largest text headless, beside vim on the same file, in one run:
# `kaldor --script` of a script that loads it (32760 lines of 1022 characters, 33.5 MB, the
# files benchmark's text) against `vim -u NONE -es -c q FILE`, each measured by GNU time's
# maximum resident set size; also kaldor's base (the same script without a file), and loading
# and saving it again (as is, and with variants recoded to Win1251) beside vim writing it
# (`vim -u NONE -es -c 'w! COPY' -c q FILE`). Prints the figures, kaldor's peaks over vim's,
# and kaldor's peak as base + k × the file's size.
# Usage: bench/load_memory.sh [KALDOR_BINARY] [FILE] [RUNS]
#   default build/app/kaldor, the files benchmark's text (made by build/bench/bench when
#   missing), 5 runs (the lowest peak of each counts).
# vim and GNU time are needed for the measurement only (apt-get install vim time).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kaldor="${1:-$root/build/app/kaldor}"
file="${2:-${TMPDIR:-/tmp}/kaldor-files-bench/text1022-866.txt}"
runs="${3:-5}"
for tool in vim /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "load_memory.sh: $tool is not installed" >&2; exit 1; }
done
if [ ! -f "$file" ]; then
  "$root/build/bench/bench" --benchmark_filter='^BM_Iconv/1022/8' >/dev/null
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf 'set MaxLines 32760\nset MaxLineLen 1024\nexpect lastline 32760\n' >"$tmp/load.ks"
printf 'set MaxLines 32760\nset MaxLineLen 1024\nexpect lastline 0\n' >"$tmp/base.ks"
printf 'set MaxLines 32760\nset MaxLineLen 1024\nexpect lastline 32760\nfile %s\nmenu mnuSAVEDOS\n' \
  "$tmp/copy.txt" >"$tmp/save.ks"
printf 'set MaxLines 32760\nset MaxLineLen 1024\nexpect lastline 32760\nfile %s\noptions accept recode\nmenu mnuSAVEWIN\n' \
  "$tmp/copy-win.txt" >"$tmp/save-win.ks"
unset DISPLAY WAYLAND_DISPLAY

peak() {  # peak COMMAND...: the lowest maximum RSS in kB over the runs
  local best=""
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%M' -o "$tmp/rss" "$@" >"$tmp/out" 2>&1 </dev/null || { cat "$tmp/out" >&2; exit 1; }
    local kb; kb="$(tail -1 "$tmp/rss")"
    if [ -z "$best" ] || [ "$kb" -lt "$best" ]; then best="$kb"; fi
  done
  echo "$best"
}
cat "$file" >/dev/null  # in the page cache for everyone
base="$(peak "$kaldor" --script "$tmp/base.ks")"
loaded="$(peak "$kaldor" --script "$tmp/load.ks" "$file")"
vim="$(peak vim -u NONE -es -c q "$file")"
# Each save writes a new file (a copy left by the run before would be asked about).
saved="$(peak bash -c 'rm -f "$1/copy.txt"; exec "$2" --script "$1/save.ks" "$3"' - "$tmp" "$kaldor" "$file")"
cmp -s "$file" "$tmp/copy.txt" || { echo "load_memory.sh: the saved copy differs from the file" >&2; exit 1; }
savedWin="$(peak bash -c 'rm -f "$1/copy-win.txt"; exec "$2" --script "$1/save-win.ks" "$3"' - "$tmp" "$kaldor" "$file")"
vimSaved="$(peak vim -u NONE -es -c "w! $tmp/vim-copy.txt" -c q "$file")"
size=$(( $(stat -c %s "$file") / 1024 ))
awk -v base="$base" -v loaded="$loaded" -v vim="$vim" -v size="$size" -v file="$file" \
    -v saved="$saved" -v savedWin="$savedWin" -v vimSaved="$vimSaved" 'BEGIN {
  printf "peak RSS loading %s (%.1f MiB), lowest of the runs\n", file, size / 1024
  printf "  kaldor --script, no file   %7.1f MiB\n", base / 1024
  printf "  kaldor --script, the file  %7.1f MiB   = base + %.2f x the file\n", loaded / 1024, (loaded - base) / size
  printf "  vim -u NONE -es -c q       %7.1f MiB\n", vim / 1024
  printf "  kaldor / vim               %7.3fx\n", loaded / vim
  printf "load and save again\n"
  printf "  kaldor, as is              %7.1f MiB   = base + %.2f x the file\n", saved / 1024, (saved - base) / size
  printf "  kaldor, Win1251 with tabs  %7.1f MiB\n", savedWin / 1024
  printf "  vim -u NONE -es -c w! -c q %7.1f MiB\n", vimSaved / 1024
  printf "  kaldor / vim               %7.3fx as is, %.3fx with variants\n", saved / vimSaved, savedWin / vimSaved
}'
