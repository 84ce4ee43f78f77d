#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives a working program with its desktop entry, icon
# and man page; the desktop entry validates; the Debian package builds, and the binary extracted
# from it runs a key script.
# Usage: install_test.sh BUILD_DIR
set -u
build="$1"
failures=0
passed=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; passed=$((passed + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf 'set BuiltInKeyboard off\ntype "Привет"\nexpect line 1 "Привет"\n' >"$tmp/a.ks"
noDisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
check "the binary is installed" test -x "$tmp/prefix/bin/kaldor"
check "the desktop entry is installed" test -f "$tmp/prefix/share/applications/kaldor.desktop"
check "the icon is installed" test -f "$tmp/prefix/share/icons/hicolor/scalable/apps/kaldor.svg"
check "the man page is installed" test -f "$tmp/prefix/share/man/man1/kaldor.1"
check "the detailed help page is installed beside the binary" grep -q "К Р А Т К А Я" "$tmp/prefix/bin/kaldor-help.html"
check "the installed binary runs a script" noDisplay "$tmp/prefix/bin/kaldor" --script "$tmp/a.ks"
# The installed binary keeps its window open (offscreen) until it is stopped, rather than exit
# with an error.
opensWindow() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$tmp/home" timeout 3 "$1" >/dev/null 2>&1
  test $? -eq 124
}
check "the installed binary opens its window" opensWindow "$tmp/prefix/bin/kaldor"
# A portable copy is the executable alone in a folder of its own.
mkdir -p "$tmp/alone" && cp "$tmp/prefix/bin/kaldor" "$tmp/alone/"
check "the executable copied alone opens its window" opensWindow "$tmp/alone/kaldor"
if command -v desktop-file-validate >/dev/null; then
  check "the desktop entry validates" desktop-file-validate "$tmp/prefix/share/applications/kaldor.desktop"
fi
if command -v man >/dev/null; then
  check "the man page reads" bash -c "MANWIDTH=80 man -l '$tmp/prefix/share/man/man1/kaldor.1' 2>&1 | grep -q 'key-scripts.md'"
fi

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >/dev/null 2>"$tmp/cpack.err")
deb="$(ls "$tmp"/package/*.deb 2>/dev/null | head -1)"
check "the Debian package builds" test -n "$deb"
if [ -n "$deb" ]; then
  check "the package depends on Qt and the font" bash -c "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6 && dpkg-deb -f '$deb' Depends | grep -q fonts-dejavu-core"
  check "the package depends on libpng (PNG pictures)" bash -c "dpkg-deb -f '$deb' Depends | grep -q libpng16-16"
  check "the package depends on libsodium (.kdx files)" bash -c "dpkg-deb -f '$deb' Depends | grep -q libsodium23"
  check "the package depends on Hunspell and recommends its dictionaries" bash -c "dpkg-deb -f '$deb' Depends | grep -q libhunspell && dpkg-deb -f '$deb' Recommends | grep -q 'hunspell-ru, hunspell-en-us'"
  dpkg-deb -x "$deb" "$tmp/extracted"
  check "the packaged binary prints its version" bash -c "env -u DISPLAY '$tmp/extracted/usr/bin/kaldor' --version | grep -q '^kaldor '"
  check "the packaged binary runs a script" noDisplay "$tmp/extracted/usr/bin/kaldor" --script "$tmp/a.ks"
  check "the packaged binary opens its window" opensWindow "$tmp/extracted/usr/bin/kaldor"
  check "the package holds the desktop entry" test -f "$tmp/extracted/usr/share/applications/kaldor.desktop"
  check "the package holds the help page beside the binary" test -f "$tmp/extracted/usr/bin/kaldor-help.html"
else
  cat "$tmp/cpack.err"
fi
echo "$passed passed, $failures failed"
test "$failures" -eq 0
