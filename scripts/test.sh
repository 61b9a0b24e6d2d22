#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
#   --asan     every suite under AddressSanitizer and UBSan as well
#   --tsan     the suites that run threads under ThreadSanitizer as well
#   --shuffle  each suite's program whole once more, its tests in a random
#              order, so that a test that needs another's leftovers shows
# CI passes all three.
set -euo pipefail
cd "$(dirname "$0")/.."

asan='' tsan='' shuffle=''
for arg in "$@"; do
  case $arg in
    --asan) asan=1 ;;
    --tsan) tsan=1 ;;
    --shuffle) shuffle=1 ;;
    *)
      echo "usage: scripts/test.sh [--asan] [--tsan] [--shuffle]" >&2
      exit 2
      ;;
  esac
done

bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

# build_and_test PRESET: configures, builds and runs the preset's tests.
build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1" -j "$(nproc)"
}

build_and_test default
if [ -n "$shuffle" ]; then
  ctest --preset shuffle -j "$(nproc)"
fi
if [ -n "$asan" ]; then
  build_and_test asan
fi
if [ -n "$tsan" ]; then
  build_and_test tsan
fi
