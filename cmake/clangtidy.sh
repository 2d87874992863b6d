#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every source of the given
# folders in the build's compilation database, in parallel. The file is named
# explicitly, so a build folder outside the tree (where the test runs) checks
# with it too. Diagnostics count
# only in those folders' own files (not in generated moc/ui files, not in the
# libraries' headers). Any finding fails, listed once as file:line.
#
#   clangtidy.sh <source folder> <build folder> <folder>...   the tree
#   clangtidy.sh --cases <build folder> <file>...             a file's "// finding" marks
#
# With --cases each file is checked as a source of its own (flags of the
# database's first entry): every line marked "// finding" must be reported,
# and no other line may be.
set -euo pipefail

tidy=clang-tidy-14
runner=run-clang-tidy-14
config="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/.clang-tidy"
# The runner takes no file, only its text; clang-tidy reads both alike.
config_text="$(cat "$config")"
jobs="${KALVORA_JOBS:-$(nproc)}"

# Regular-expression text that matches the path as written.
quote() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g'; }

# file:line: check: message, one line per finding, from clang-tidy's output.
findings() {
  sed -E 's/\x1b\[[0-9;]*m//g' "$1" |
    sed -n -E 's/^(\/[^ :]+):([0-9]+):[0-9]+: (warning|error): (.*)$/\1:\2: \4/p' | sort -u -t: -k1,1 -k2,2n
}

out="$(mktemp)"
trap 'rm -f "$out"' EXIT

if [ "${1:-}" = "--cases" ]; then
  build="$2"
  shift 2
  status=0
  for file in "$@"; do
    flags="$(/usr/bin/python3 -c 'import json, shlex, sys
entry = json.load(open(sys.argv[1]))[0]
args = entry.get("arguments") or shlex.split(entry["command"])
keep, skip = [], False
for a in args[1:]:
    if skip: skip = False; continue
    if a in ("-o", "-c"): skip = a == "-o"; continue
    if a == entry["file"] or a.endswith(".cpp"): continue
    keep.append(a)
print("\n".join(keep))' "$build/compile_commands.json")"
    mapfile -t extra <<<"$flags"
    path="$(cd "$(dirname "$file")" && pwd)/$(basename "$file")"
    "$tidy" --quiet --config-file="$config" --header-filter="^$(quote "$path")\$" "$path" -- -xc++ "${extra[@]}" >"$out" 2>&1 || true
    got="$(findings "$out" | cut -d: -f2 | sort -un)"
    want="$(grep -n -E '// finding(:|$)' "$file" | cut -d: -f1 | sort -un)"
    if [ "$got" != "$want" ]; then
      echo "clang-tidy cases: $file: reported lines differ from the marked ones"
      diff <(echo "$want") <(echo "$got") | sed -n 's/^</  not reported:/p; s/^>/  reported, not marked:/p' || true
      findings "$out"
      status=1
    else
      echo "clang-tidy cases: $file: $(echo "$want" | wc -w) marked lines, all reported, no other"
    fi
  done
  exit $status
fi

src="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
shift 2
# The runner first lists the checks for a file "-" of the current folder,
# without the configuration it is given: it runs where the tree's file is found.
cd "$(dirname "$config")"
folders=()
for f in "$@"; do folders+=("$(quote "$(basename "$f")")"); done
own="^$(quote "$src")/($(IFS='|'; echo "${folders[*]}"))/"

start=$SECONDS
status=0
"$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$jobs" -quiet \
  -config "$config_text" -header-filter "$own" "$own(?!(.*/)?tests/)" >"$out" 2>&1 || status=$?
# Tests without the analyzer: QVERIFY returns through QTest::qVerify, which it
# cannot see into, so every QVERIFY(p) followed by p->... reads as a null call.
"$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$jobs" -quiet \
  -config "$config_text" -checks=-clang-analyzer-* -header-filter "$own" "$own(.*/)?tests/" >>"$out" 2>&1 || status=$?
list="$(findings "$out")"
files="$(grep -c -E "^$(command -v "$tidy") " "$out" || true)"
if [ -n "$list" ]; then
  printf '%s\n' "$list"
  echo "clang-tidy: $(printf '%s\n' "$list" | wc -l) findings in $files sources ($((SECONDS - start)) s);" \
    "$tidy -p $build FILE shows one file's with the analyzer's path"
  exit 1
fi
if [ "$status" -ne 0 ] || [ "$files" -eq 0 ]; then
  tail -n 40 "$out"
  echo "clang-tidy: failed to run (status $status, $files sources)"
  exit 1
fi
echo "clang-tidy: $files sources, no findings ($((SECONDS - start)) s)"
