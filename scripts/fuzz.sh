#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs one of them, or all of them, from the committed corpus:
#
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#
# NAME is a target without its "fuzz_" (midi_reader), or "all", which runs
# every target at once, one process each, and fails when any of them fails.
# SECONDS 0 replays the committed corpus once and stops: the smoke run CI
# makes. New inputs go to build-fuzz/corpus/NAME/, crashes to
# build-fuzz/crashes/NAME/, and with "all" each target's output to
# build-fuzz/logs/NAME.log.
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
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRELO_WERROR=ON -DOMBRELO_SANITIZE=ON -DOMBRELO_FUZZ=ON >/dev/null
cmake --build build-fuzz --target ombrelo_fuzzers -j 4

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
  if [ "$seconds" -eq 0 ]; then
    bash tests/support/isolated-home.sh "$binary" -runs=0 -artifact_prefix="$crashes" "${options[@]}" "$corpus" </dev/null
  else
    bash tests/support/isolated-home.sh "$binary" -max_total_time="$seconds" -artifact_prefix="$crashes" \
      "${options[@]}" "$found" "$corpus" </dev/null
  fi
}

options=("$@")
if [ "$name" != all ]; then
  corpus=$(awk -v name="$name" '$1 == name { print $2 }' "$list")
  echo "fuzz.sh: $name"
  run "$name" "$corpus"
  exit
fi

mkdir -p build-fuzz/logs
pids=() targets=()
while read -r target corpus; do
  run "$target" "$corpus" >"build-fuzz/logs/$target.log" 2>&1 &
  pids+=($!) targets+=("$target")
done < "$list"
echo "fuzz.sh: ${targets[*]} running, output in build-fuzz/logs/"

failed=()
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz.sh: ${targets[$i]}: $(grep -E '^(Done|#[0-9]+ +DONE)' "build-fuzz/logs/${targets[$i]}.log" | tail -1)"
  else
    failed+=("${targets[$i]}")
    echo "fuzz.sh: ${targets[$i]} FAILED, see build-fuzz/logs/${targets[$i]}.log" >&2
    tail -n 30 "build-fuzz/logs/${targets[$i]}.log" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
