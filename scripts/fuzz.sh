#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each from its committed seed corpus.
#   scripts/fuzz.sh [--seconds S] [--jobs J] [--build DIR] [TARGET...]
# S seconds per target (default 300; 0 runs until stopped), J targets at once (default 2). TARGET is
# a corpus name (stored_values, script, ...); default all. New inputs go to DIR/fuzz/corpus/<target>/
# (the seeds in tests/fuzz/corpus/ are read, never written); an input that breaks a target is saved
# as DIR/fuzz/crash-<target>-* and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=300
jobs=2
build=build-fuzz
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
# Warnings are the release build's job (GCC, -Werror); clang warns about other things in code it
# does not own, which must not stop the fuzzers.
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGWARDEN_FUZZ=ON \
  -DRINGWARDEN_TESTS=OFF -DRINGWARDEN_BENCH=OFF -DRINGWARDEN_WERROR=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzzers >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

out="$build/fuzz"
run_one() {
  local target="$1" work="$out/corpus/$1" log="$out/$1.log"
  mkdir -p "$work"
  local time_flag=()
  [ "$seconds" != 0 ] && time_flag=(-max_total_time="$seconds")
  # Memory and time per input are bounded, so a decoder that loops or balloons on an input fails.
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$out/fuzz_$target" "${time_flag[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$out/crash-$target-" -print_final_stats=1 \
       "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no fault"
  else
    echo "fuzz $target: FAULT (see $log)"
    grep -m3 -E 'ERROR|invariant|runtime error' "$log" || tail -5 "$log"
    return 1
  fi
}
export -f run_one
export out seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
