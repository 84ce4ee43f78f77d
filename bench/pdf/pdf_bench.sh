#!/usr/bin/env bash
# The longest text (32760 lines of Russian prose with box tables) to PDF: kaldor --pdf beside
# the Debian tools that turn plain text into PDF, on the same text in UTF-8, in the same run:
# enscript | ps2pdf and paps | ps2pdf. Prints each one's time, peak memory, file size and
# whether the PDF's text can be searched (pdftotext finds its Russian words), then the ratios.
#
# Usage: bench/pdf/pdf_bench.sh [KALDOR] [LINES]    (PAPS=0 leaves paps out: it takes minutes)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
kaldor="${1:-$here/../../build/app/kaldor}"
lines="${2:-32760}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$here/make_text.py" "$lines" "$work/text866.txt" "$work/text.txt"

# Runs a command line through the shell; sets seconds, kb (peak resident memory of the largest
# process) and bytes of the PDF named.
measure() {
  local pdf="$1"
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" bash -c "$*" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  read -r seconds kb <"$work/time"
  bytes=$(stat -c %s "$pdf")
  # The text can be searched when a word of the text comes back from the PDF.
  local text
  text=$(pdftotext -f 2 -l 3 "$pdf" - 2>/dev/null || true)
  if grep -q "накладная\|поставка\|договор" <<<"$text"; then searchable=yes; else searchable=no; fi
}

printf '%-22s %9s %10s %12s %10s\n' tool seconds "peak KB" "PDF bytes" searchable
measure "$work/kaldor.pdf" "env -u DISPLAY '$kaldor' --pdf '$work/text866.txt' '$work/kaldor.pdf'"
k_seconds=$seconds k_bytes=$bytes
printf '%-22s %9s %10s %12s %10s\n' "kaldor --pdf" "$seconds" "$kb" "$bytes" "$searchable"

measure "$work/enscript.pdf" "enscript -q -p - '$work/text.txt' | ps2pdf - '$work/enscript.pdf'"
e_seconds=$seconds e_bytes=$bytes
printf '%-22s %9s %10s %12s %10s\n' "enscript | ps2pdf" "$seconds" "$kb" "$bytes" "$searchable"

if [ "${PAPS:-1}" != 0 ]; then
  measure "$work/paps.pdf" "paps --font='DejaVu Sans Mono 10' --header '$work/text.txt' | ps2pdf - '$work/paps.pdf'"
  p_seconds=$seconds p_bytes=$bytes
  printf '%-22s %9s %10s %12s %10s\n' "paps | ps2pdf" "$seconds" "$kb" "$bytes" "$searchable"
fi

ratio() { python3 -c "print('%.3f' % ($1 / $2))"; }
echo
echo "kaldor / enscript: time $(ratio "$k_seconds" "$e_seconds"), size $(ratio "$k_bytes" "$e_bytes")"
if [ "${PAPS:-1}" != 0 ]; then
  echo "kaldor / paps:     time $(ratio "$k_seconds" "$p_seconds"), size $(ratio "$k_bytes" "$p_bytes")"
fi
