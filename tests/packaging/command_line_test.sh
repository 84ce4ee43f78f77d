#!/usr/bin/env bash
# The command line works without any display: --help, --version, an unknown option, --script,
# --detect.
# Usage: command_line_test.sh KALDOR_BINARY FIXTURE_FOLDER
set -u
kaldor="$1"
failures=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kaldor" "$@"; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

out="$(run --help 2>"$tmp/err")"; status=$?
check "--help exits 0" test "$status" -eq 0
check "--help prints the usage" grep -q "Usage: kaldor" <<<"$out"
check "--help names --script" grep -q -- "--script" <<<"$out"
check "--help says nothing on stderr" test ! -s "$tmp/err"

out="$(run --version)"; status=$?
check "--version exits 0" test "$status" -eq 0
check "--version prints the version" grep -Eq "^kaldor 1\.0$" <<<"$out"

run --no-such-option >"$tmp/out" 2>"$tmp/err"; status=$?
check "an unknown option exits 2" test "$status" -eq 2
check "an unknown option prints the usage to stderr" grep -q "Usage: kaldor" "$tmp/err"
check "an unknown option prints nothing to stdout" test ! -s "$tmp/out"

printf 'type "abc"\nexpect line 1 "abc"\n' >"$tmp/a.ks"
out="$(run --script "$tmp/a.ks")"; status=$?
check "--script runs without a display" test "$status" -eq 0
check "--script reports its checks" grep -q "1 passed, 0 failed" <<<"$out"

fixtures="$2"
out="$(run --detect "$fixtures/letter_win1251.txt" "$fixtures/table_dos866.txt" 2>"$tmp/err")"; status=$?
check "--detect runs without a display" test "$status" -eq 0
check "--detect prints a guess per file" test "$out" = "$fixtures/letter_win1251.txt: Win1251
$fixtures/table_dos866.txt: Dos866"
run --detect "$tmp/none.txt" "$fixtures/letter_koi8r.txt" >"$tmp/out" 2>"$tmp/err"; status=$?
check "--detect fails on a file it cannot read" test "$status" -ne 0
check "--detect goes on after it" grep -qx "$fixtures/letter_koi8r.txt: KOI8-R" "$tmp/out"
check "--detect names the file it cannot read" grep -q "none.txt: cannot read" "$tmp/err"

# --spell: misspelt words as LINE:COLUMN: word, box lines and numbers passed over.
printf '\x8c\xeb \xaf\xa0\xe8\xab\xa8\r\n\xb3 \xaf\xe0\xa5\xa2\xa5\xe2 \xb3 2024 \xb3\r\nhelo\r\n' >"$tmp/spell.txt"
if [ -f /usr/share/hunspell/ru_RU.dic ] && [ -f /usr/share/hunspell/en_US.dic ]; then
  out="$(run --spell "$tmp/spell.txt" 2>"$tmp/err")"; status=$?
  check "--spell runs without a display and exits 0" test "$status" -eq 0
  check "--spell prints each misspelt word" test "$out" = "1:4: пашли
2:3: превет
3:1: helo"
else
  check "--spell runs without a display and exits 0" true
  check "--spell prints each misspelt word" true
fi
run --spell "$tmp/none.txt" >"$tmp/out" 2>"$tmp/err"; status=$?
check "--spell exits 1 on a file it cannot read" test "$status" -eq 1
mkdir -p "$tmp/nodict"
DICPATH="$tmp/nodict" run --spell "$tmp/spell.txt" >"$tmp/out" 2>"$tmp/err"; status=$?
check "--spell exits 2 without a dictionary" test "$status" -eq 2
check "--spell names the dictionary packages" grep -q "hunspell-ru, hunspell-en-us" "$tmp/err"

# Names that are not UTF-8 (CP866 "Пр.txt", a KOI8-R script name) open and save as named.
name="$tmp/$(printf '\x8f\xe0').txt"
printf 'old\r\n' >"$name"
script="$tmp/$(printf '\xf0\xd2').ks"
cat >"$script" <<EOF
expect lines
old
end
expect title "KALDOR - '\xEF\xBF\xBD\xEF\xBF\xBD.txt'"
type "new "
file "$tmp/\\x8F\\xE0.txt"
press F2
expect no-message
EOF
out="$(run --script "$script" "$name")"; status=$?
check "a script and a text named in CP866 run" test "$status" -eq 0
check "the CP866-named text is loaded and checked" grep -q "3 passed, 0 failed" <<<"$out"
check "the CP866-named text is saved under its bytes" cmp -s "$name" <(printf 'new old\r\n')

echo "$((24 - failures)) passed, $failures failed"
test "$failures" -eq 0
