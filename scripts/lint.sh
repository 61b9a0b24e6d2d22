#!/usr/bin/env bash
# Checks what a reader would otherwise check by eye, and says where each
# fault is:
# - the C++ sources are in the format .clang-format gives (clang-format -i
#   on a file mends it);
# - the shell scripts are clean by shellcheck;
# - each commit since the last release tag (or, without one, each of the
#   last 50) has a subject "area: what changed" of at most 72 characters
#   and a body, which says why.
# Every check runs; the status is 1 when any of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

areas='base|dos|kernel|afx|user|commdlg|help|framework|ctl3d|mci|version|dde|player|setup|progman|tests|build|bench|docs'
status=0

echo "lint: format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! output=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
  unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | uniq)
  echo "lint: not in the format of .clang-format (clang-format -i mends them):" >&2
  while IFS= read -r line; do echo "  $line"; done <<<"${unformatted:-$output}" >&2
  status=1
fi

echo "lint: shell scripts"
scripts=()
while IFS= read -r file; do
  case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b' && scripts+=("$file") ;;
  esac
done < <(git ls-files scripts tests .ci packaging)
shellcheck -x -P SCRIPTDIR "${scripts[@]}" || status=1

echo "lint: commit messages"
if tag=$(git describe --tags --abbrev=0 2>/dev/null); then
  range=("$tag..HEAD")
else
  range=(-50 HEAD)
fi
while IFS= read -r commit; do
  subject=$(git log -1 --format=%s "$commit")
  body=$(git log -1 --format=%b "$commit")
  fault=
  if [ ${#subject} -gt 72 ]; then
    fault="its subject is ${#subject} characters long, more than 72"
  elif ! [[ $subject =~ ^($areas):\ [^[:space:]] ]]; then
    fault="its subject does not start with an area ($areas) and \": \""
  elif [ -z "${body//[[:space:]]/}" ]; then
    fault="it has no body to say why"
  fi
  if [ -n "$fault" ]; then
    echo "lint: commit $(git log -1 --format=%h "$commit") \"$subject\": $fault" >&2
    status=1
  fi
done < <(git rev-list --no-merges "${range[@]}")

[ "$status" -eq 0 ] && echo "lint: ok"
exit "$status"
