#!/usr/bin/env bash
# Installs the Debian packages Ringwarden builds and tests with (xvfb and xauth: the tests that
# start the real window run it on a virtual X server through xvfb-run; fonts-wqy-microhei: the font
# Japanese, Korean and Chinese are drawn with, the smallest package that covers kana, hangul and
# hanzi; clang and its runtime libraries: the fuzz targets of tests/fuzz need libFuzzer, which only
# clang has; python3-matplotlib: tools/balance.py --career draws the career's curve with it). Safe
# to run again: it only installs what is missing, and uses sudo when not run as root.
# With --dev-tools it also installs clang-format and clang-tidy (scripts/tidy.sh uses them).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core python3 python3-matplotlib
  fonts-wqy-microhei
  xvfb xauth
  clang libclang-rt-14-dev
)
if [ "${1:-}" = "--dev-tools" ]; then
  packages+=(clang-format clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
