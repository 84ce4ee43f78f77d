#!/usr/bin/env bash
# kaldor --tables FORMAT FILE without a display: every table of a CP866 or UTF-8 report in each
# format, the HTML parsed back by Python's html.parser to the cells the CSV gives, merged rows,
# cells spanning rows, a broken table, a file without tables, a file that cannot be read.
# Usage: tables_command_line_test.sh KALDOR_BINARY FIXTURE_FOLDER
set -u
kaldor="$1"
fixtures="$2"
failures=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kaldor" "$@"; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

report="$fixtures/report_dos866.txt"
run --tables csv "$report" >"$tmp/csv" 2>"$tmp/err"; status=$?
check "--tables csv exits 0" test "$status" -eq 0
check "--tables csv says nothing on stderr" test ! -s "$tmp/err"
printf '%s\r\n' 'Отдел,I кв.,II кв.' ',руб.,руб.' '"Москва, ЦАО",1200,1350' '"""Тверь""",800,' \
  'Итого <всего> & ещё,,3350' '' 'Город,Адрес' 'Омск,"ул. Ленина, 5"' ',кв. 12' 'Орёл,пр. Мира | 7' >"$tmp/want"
check "--tables csv prints both tables, an empty line between" cmp -s "$tmp/csv" "$tmp/want"

run --tables csv "$fixtures/report_utf8.txt" >"$tmp/csv8"
check "a UTF-8 file gives the same tables" cmp -s "$tmp/csv8" "$tmp/want"

# A UTF-8 table with no Russian text at all: the box lines alone make it UTF-8.
printf '%s\n' '╔═══╦═══╗' '║ a ║ b ║' '╚═══╩═══╝' >"$tmp/latin.txt"
check "a UTF-8 table without Russian letters" test "$(run --tables csv "$tmp/latin.txt")" = $'a,b\r'

run --tables md "$report" >"$tmp/md"
printf '%s\n' '| Отдел | I кв. руб. | II кв. руб. |' '| --- | --- | --- |' '| Москва, ЦАО | 1200 | 1350 |' \
  '| "Тверь" | 800 |  |' '| Итого <всего> & ещё |  | 3350 |' '' '| Город | Адрес |' '| --- | --- |' \
  '| Омск | ул. Ленина, 5 |' '|  | кв. 12 |' '| Орёл | пр. Мира \| 7 |' >"$tmp/want"
check "--tables md: the header row, escaped bars" cmp -s "$tmp/md" "$tmp/want"

run --tables tsv "$report" >"$tmp/tsv"
check "--tables tsv separates by tabs" grep -q $'^Москва, ЦАО\t1200\t1350\r$' "$tmp/tsv"

# The HTML read back with Python's html.parser gives the cells the CSV module reads (a colspan
# standing for its empty cells in its row, a rowspan for its empty cells in the rows below, laid
# out as a browser lays out a table), and the header rows in <thead>.
cat >"$tmp/same.py" <<'PY'
import csv, sys
from html.parser import HTMLParser

class Tables(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables, self.cell, self.section = [], None, None
        self.heads = []
        self.below = {}  # by column: the first row below the cell spanning rows there
    def handle_starttag(self, tag, attrs):
        if tag == 'table': self.tables.append([]); self.heads.append(0); self.below = {}
        elif tag in ('thead', 'tbody'): self.section = tag
        elif tag == 'tr':
            self.tables[-1].append([])
            if self.section == 'thead': self.heads[-1] += 1
        elif tag in ('td', 'th'):
            a = dict(attrs)
            self.cell = ['', int(a.get('colspan', '1')), int(a.get('rowspan', '1'))]
        elif tag == 'br' and self.cell is not None: self.cell[0] += '\n'
    def covered(self):  # the columns that cells of the rows above span into
        rows = self.tables[-1]
        while self.below.get(len(rows[-1]), 0) > len(rows) - 1: rows[-1].append('')
    def handle_endtag(self, tag):
        if tag in ('td', 'th'):
            text, span, down = self.cell
            self.covered()
            rows = self.tables[-1]
            for k in range(span): self.below[len(rows[-1]) + k] = len(rows) - 1 + down
            rows[-1] += [text] + [''] * (span - 1)
            self.cell = None
        elif tag == 'tr': self.covered()
    def handle_data(self, data):
        if self.cell is not None: self.cell[0] += data

html_text, csv_text, heads = open(sys.argv[1], encoding='utf-8').read(), open(sys.argv[2], encoding='utf-8', newline='').read(), sys.argv[3]
parser = Tables(); parser.feed(html_text)
tables, current = [], []
for row in csv.reader(csv_text.splitlines(True)):
    if row == []:
        tables.append(current); current = []
    else:
        current.append([v.replace('\r\n', '\n') for v in row])
tables.append(current)
ok = parser.tables == tables and ','.join(map(str, parser.heads)) == heads
if not ok: print(parser.tables, parser.heads, tables, file=sys.stderr)
sys.exit(0 if ok else 1)
PY
run --tables html "$report" >"$tmp/html"
check "--tables html: one <table> each" test "$(grep -c '^<table>$' "$tmp/html")" -eq 2
check "--tables html parses back to the cells of the CSV" python3 "$tmp/same.py" "$tmp/html" "$tmp/csv" 2,1
run --tables html --merge-rows "$report" >"$tmp/html"
run --tables csv --merge-rows "$report" >"$tmp/csv"
check "--merge-rows: cells of several lines" grep -q '^"Москва, ЦАО' "$tmp/csv"
check "--merge-rows: the HTML parses back to the cells of the CSV" python3 "$tmp/same.py" "$tmp/html" "$tmp/csv" 1,1

# Cells spanning rows (rules drawn across only some of the columns), with colspans beside them,
# line by line and with the rows merged.
printf '%s\n' 'Sales' '╒══════╤═════════╕' '│ Name │ Amount  │' '│      ├────┬────┤' '│      │ RUB│ USD│' \
  '╞══════╪════╪════╡' '│ Ivan │ 10 │ 2  │' '├──────┼────┴────┤' '│ Petr │ none    │' '│ P.   ├────┬────┤' \
  '│      │ 5  │ 1  │' '╘══════╧════╧════╛' '' '╔═══╦═══╗' '║ a ║ b ║' '║ a2╠═══╣' '║   ║ c ║' '║   ║ c2║' \
  '╚═══╩═══╝' >"$tmp/spans.txt"
run --tables csv "$tmp/spans.txt" >"$tmp/csv"
printf '%s\r\n' 'Name,Amount,' ',RUB,USD' 'Ivan,10,2' '"Petr' 'P.",none,' ',5,1' '' '"a' 'a2",b' ',c' ',c2' >"$tmp/want"
check "rowspans: the value in the first row, empty values below" cmp -s "$tmp/csv" "$tmp/want"
run --tables html "$tmp/spans.txt" >"$tmp/html"
check "rowspans: the HTML has rowspan and colspan" grep -q '^<tr><td rowspan="2">Petr<br>P\.</td><td colspan="2">none</td></tr>$' "$tmp/html"
check "rowspans: the HTML parses back to the cells of the CSV" python3 "$tmp/same.py" "$tmp/html" "$tmp/csv" 2,2
run --tables csv --merge-rows "$tmp/spans.txt" >"$tmp/csv"
run --tables html --merge-rows "$tmp/spans.txt" >"$tmp/html"
check "rowspans, --merge-rows: the cell beside the spanning one holds its two lines" grep -q $'^,"c\r$' "$tmp/csv"
check "rowspans, --merge-rows: the HTML parses back to the cells of the CSV" \
  python3 "$tmp/same.py" "$tmp/html" "$tmp/csv" 2,2

run --tables csv "$fixtures/broken_dos866.txt" >"$tmp/out" 2>"$tmp/err"; status=$?
check "a broken table: exit 1" test "$status" -eq 1
check "a broken table: named by line and column" grep -q "broken_dos866.txt:7:9: the frame does not close" "$tmp/err"
check "a broken table: the good one is printed, the broken one not in part" test "$(cat "$tmp/out")" = $'a,b\r'

run --tables csv "$fixtures/no_table.txt" >"$tmp/out" 2>"$tmp/err"; status=$?
check "no table: exit 0" test "$status" -eq 0
check "no table: nothing printed" test ! -s "$tmp/out" -a ! -s "$tmp/err"

run --tables csv "$tmp/missing.txt" >"$tmp/out" 2>"$tmp/err"; status=$?
check "a file that cannot be read: exit 1" test "$status" -eq 1
check "a file that cannot be read: named" grep -q "missing.txt: cannot read" "$tmp/err"
run --tables csv "$tmp" >/dev/null 2>&1; status=$?
check "a folder: exit 1" test "$status" -eq 1

run --tables xls "$report" >/dev/null 2>"$tmp/err"; status=$?
check "an unknown format: exit 2" test "$status" -eq 2
run --merge-rows "$report" >/dev/null 2>&1; status=$?
check "--merge-rows alone: exit 2" test "$status" -eq 2

echo "$failures failed"
test "$failures" -eq 0
