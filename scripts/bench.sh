#!/usr/bin/env bash
# Builds the benchmarks and runs them all, or the one named; prints each
# benchmark's result line (its last line of output).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The start-up benchmark also measures Audacious, a player of the desktop,
# when it can be installed; only this script installs it.
if [ -z "${1:-}" ] || [ "$1" = startup ]; then
  if ! command -v audacious >/dev/null; then
    SUDO=$([ "$(id -u)" -eq 0 ] || echo sudo)
    $SUDO apt-get install -y -qq --no-install-recommends audacious >/dev/null 2>&1 \
      || echo "bench: audacious could not be installed; start-up is measured without it" >&2
  fi
fi
cmake --preset default >/dev/null
cmake --build --preset default

status=0
for bench in build/bench/*; do
  { [ -f "$bench" ] && [ -x "$bench" ]; } || continue
  name=$(basename "$bench")
  [ -n "${1:-}" ] && [ "$name" != "$1" ] && continue
  if output=$("$bench" 2>&1); then
    printf '%s\n' "$output" | tail -n 1
  else
    printf '%s\n' "$output" | tail -n 5 >&2
    echo "$name: failed" >&2
    status=1
  fi
done
exit $status
