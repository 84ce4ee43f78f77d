#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal build (unit, key-script
# and widget tests), then the core and its tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

echo "== build and test =="
bash "$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

echo "== sanitizer build and test =="
bash "$root/scripts/build.sh" "$root/build-asan" -DKALDOR_SANITIZE=ON -DKALDOR_BUILD_APP=OFF -DKALDOR_BUILD_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)")
