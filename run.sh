#!/usr/bin/env bash
# Builds Ringwarden (release) into build/ and starts it; arguments go to the game,
# e.g. ./run.sh --headless --script play.txt
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target ringwarden
exec ./build/ringwarden "$@"
