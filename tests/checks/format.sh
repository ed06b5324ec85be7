#!/bin/bash
# Every C++ file of the project follows its .clang-format: fails naming the files that do not.
#   format.sh SOURCE_DIR
set -u
src=$(cd "${1:?source folder}" && pwd)
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
cd "$src"
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C++ files under $src" >&2; exit 1; }
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted as .clang-format says (clang-format -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
