#!/usr/bin/env bash
# Builds everything and runs every test: the release build (unit, scene and end-to-end tests, the
# command-line contract) and a second build of the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets (clang, libFuzzer) for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRINGWARDEN_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DRINGWARDEN_SANITIZE=ON -DRINGWARDEN_BENCH=OFF -DRINGWARDEN_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Every decoder's fuzz target, briefly, from its committed seeds (scripts/fuzz.sh runs them longer).
if command -v clang++ >/dev/null; then
  ./scripts/fuzz.sh --seconds 10 --jobs 2 --build build-fuzz
else
  echo "test.sh: clang++ is missing, the fuzz targets were not run" >&2
  exit 1
fi
echo "all tests passed"
