#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a set time on its seed corpus, one after the other.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default 60 seconds, every target)
# New inputs that reach new code go to build-fuzz/corpus/<target>/ (the seed corpus in
# fuzz/corpus/ is left as it is); a crash leaves its input in build-fuzz/findings/<target>/.
# Replay one with: build-fuzz/fuzz/fuzz_<target> FILE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(load_as_is load_utf8 load_utf16 load_variants load_encrypted load_kdx
           recent_list group_list settings_file clipboard_text buffer_file)
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi
build="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  "${launcher[@]}" -DKALDOR_FUZZ=ON -DKALDOR_BUILD_APP=OFF -DKALDOR_BUILD_TESTS=OFF -DKALDOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== $target: ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$target" \
      2>"$build/$target.log"; then
    echo "   FOUND a fault: see $build/$target.log and $findings/"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/$target.log" | sed 's/^/   /'
done
exit "$status"
