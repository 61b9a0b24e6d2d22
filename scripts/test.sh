#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
# With --asan the sanitizer build runs as well.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

presets=(default)
[ "${1:-}" = "--asan" ] && presets+=(asan)

for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
