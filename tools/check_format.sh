#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as the repository's .clang-format says,
# naming each such file. `tools/check_format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tracked files and the new ones not ignored (the build folders are), that are still there.
files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  exit 0
fi
# clang-format writes each finding as FILE:LINE:COLUMN: error: ...
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ -z "$unformatted" ]; then
  printf '%s\n' "$report" # clang-format itself failed: say why
  exit 1
fi
printf '%s\n' "$unformatted" | sed 's/^/not formatted: /'
echo "check_format: run tools/check_format.sh --fix (clang-format -i on the files above)"
exit 1
