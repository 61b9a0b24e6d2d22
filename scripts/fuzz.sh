#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs one of them, or each in turn, from its committed corpus:
#
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#
# NAME is a target without its "fuzz_" (midi_reader), or "all". SECONDS 0
# replays the committed corpus once and stops: the smoke run CI makes. New
# inputs go to build-fuzz/corpus/NAME/, crashes to build-fuzz/crashes/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh NAME|all SECONDS [libFuzzer options...]" >&2
  exit 2
fi
name=$1 seconds=$2
shift 2

bash scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRELO_SANITIZE=ON -DOMBRELO_FUZZ=ON >/dev/null
cmake --build build-fuzz --target ombrelo_fuzzers

list=build-fuzz/fuzz/fuzzers.txt
if [ "$name" != all ] && ! grep -q "^$name " "$list"; then
  echo "fuzz.sh: no fuzz target $name; there are: $(cut -d' ' -f1 "$list" | tr '\n' ' ')" >&2
  exit 2
fi

export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp"
export OMBRELO_TEST_HOME_BASE="$root/build-fuzz/home"

# Each run gets a home of its own, as the tests do: no settings file of the
# user's is read.
run() {
  local target=$1 corpus=$root/fuzz/corpus/$2
  local binary=$root/build-fuzz/fuzz/fuzz_$target
  local found=$root/build-fuzz/corpus/$target crashes=$root/build-fuzz/crashes/$target/
  mkdir -p "$corpus" "$found" "$crashes"
  echo "fuzz.sh: $target"
  if [ "$seconds" -eq 0 ]; then
    bash tests/support/isolated-home.sh "$binary" -runs=0 -artifact_prefix="$crashes" "${options[@]}" "$corpus" </dev/null
  else
    bash tests/support/isolated-home.sh "$binary" -max_total_time="$seconds" -artifact_prefix="$crashes" \
      "${options[@]}" "$found" "$corpus" </dev/null
  fi
}

options=("$@")
while read -r target corpus; do
  if [ "$name" = all ] || [ "$name" = "$target" ]; then
    run "$target" "$corpus"
  fi
done < "$list"
