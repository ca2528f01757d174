#!/usr/bin/env bash
# Checks with clang-format the C++ lines this checkout changed, and with --fix formats them.
#
# The lines checked are those that differ from where this checkout left main: on a branch, every commit since
# then and the uncommitted work; on main itself (a fresh clone, as CI has), the last commit. Lines nobody
# touched stay as they are, so a file formatted by an older rule never fails someone else's check.
#
# Usage: scripts/check-format.sh [--fix]
# Exit: 0 formatted (or fixed), 1 not formatted, 77 nothing to check against (no git checkout, no earlier
# commit, no clang-format).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
fix=false
case ${1:-} in
  --fix) fix=true ;;
  "") ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null || ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "format: not checked (needs a git checkout and clang-format)"
  exit 77
fi

# Where this checkout left main (CORVANE_FORMAT_BASE names another reference).
base=
for ref in ${CORVANE_FORMAT_BASE:-} main origin/main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$ref") && break
  fi
done
if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
  base=$(git rev-parse -q --verify 'HEAD^' || true)
fi
if [ -z "$base" ]; then
  echo "format: not checked (no earlier commit to compare with)"
  exit 77
fi
short=$(git rev-parse --short "$base")

# One line per changed C++ file: its name, then its changed lines as clang-format arguments. (Files are
# checked one clang-format process each, side by side: its start-up is most of the cost.)
ranges=$(git diff -U0 --no-color --no-ext-diff --diff-filter=AMR "$base" -- '*.cpp' '*.h' |
  awk '/^\+\+\+ b\// { file = substr($0, 7); next }
       /^@@ / { split($3, r, ","); start = substr(r[1], 2); count = (r[2] == "") ? 1 : r[2]
                if (count > 0) lines[file] = lines[file] " --lines=" start ":" (start + count - 1) }
       END { for (f in lines) print f lines[f] }' | sort)
lines_of() { awk -v f="$1" '$1 == f { $1 = ""; print; exit }' <<<"$ranges"; }  # <file>: its --lines
check_one() {  # <file> <--lines...>: prints the file when clang-format would change those lines
  clang-format --dry-run -Werror "${@:2}" "$1" >/dev/null 2>&1 || echo "$1"
}
export -f check_one
files=
if [ -n "$ranges" ]; then
  files=$(xargs -r -L1 -P "$(nproc)" bash -c 'check_one "$@"' _ <<<"$ranges" | sort)
fi
if [ -z "$files" ]; then
  echo "format: ok (lines changed since $short)"
  exit 0
fi

if $fix; then
  echo "Formatting the lines changed since $short in:"
  while read -r file; do
    lines_of "$file" | xargs clang-format -i "$file"
    echo "    $file"
  done <<<"$files"
  exit 0
fi

echo "format: NOT OK. These files have lines changed since $short that clang-format would change:"
sed 's/^/    /' <<<"$files"
echo "What it would change:"
while read -r file; do
  lines_of "$file" | xargs clang-format "$file" | diff -u "$file" - --label "a/$file" --label "b/$file" || true
done <<<"$files" | head -n 200 || true
echo "Fix them with this one command, then commit:"
echo "    scripts/check-format.sh --fix"
exit 1
