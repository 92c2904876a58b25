#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the sources under src/ (and the project headers
# they include) and exits non-zero when any check finds something. It only reads: no fixes are applied.
#
#   scripts/tidy.sh [BUILD_DIR] [FILE...]
#
# BUILD_DIR must hold compile_commands.json (every configure of this project writes one); without it,
# build-tidy/ is configured, which needs no compiling. FILEs limit the run to those sources.
# TIDY_JOBS sets how many clang-tidy processes run at once (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v clang-tidy >/dev/null; then
  echo "tidy: clang-tidy is not installed (scripts/install-deps.sh --dev-tools installs it)" >&2
  exit 2
fi

build="${1:-$root/build-tidy}"
if [ $# -gt 0 ]; then shift; fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: configuring $build for its compile_commands.json"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find src -name '*.cpp' | sort)
fi
jobs="${TIDY_JOBS:-$(nproc 2>/dev/null || echo 2)}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# The compile database comes from GCC, whose warning options clang may not know.
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -I{} sh -c \
  'clang-tidy -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1 \
     || echo "$2: clang-tidy exited $?" >>"$3/failed"' \
  tidy "$build" {} "$out"

# A header included by many sources is reported once per source; each finding counts once.
findings="$(cat "$out"/*.log | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' | sort -u || true)"
if [ -z "$findings" ] && [ ! -f "$out/failed" ]; then
  echo "tidy: ${#files[@]} files, no findings"
  exit 0
fi
if [ -n "$findings" ]; then
  echo "$findings"
  echo
  echo "tidy: $(echo "$findings" | wc -l) findings in ${#files[@]} files:"
  echo "$findings" | grep -oE '\[[^]]+\]$' | sort | uniq -c | sort -rn
fi
# A source clang-tidy could not check (most often one that does not compile; its errors are above).
if [ -f "$out/failed" ]; then cat "$out/failed"; fi
exit 1
