#!/usr/bin/env bash
# Checks around a test run that the tests leave the build tree as the build
# made it. CTest runs "begin" before every test and the checks after all of
# them (fixture kalvora_buildtree).
#   buildtreecheck.sh begin|runtime|source|uptodate <build> <source> <ninja>
# begin    notes the run-time folders, the source tree and the build's pending
#          work in <build>/Testing/buildtree;
# runtime  fails when a file or folder in the run-time folders came, went or changed,
#          or when a test or benchmark program wrote its own folder into the
#          user's cache, settings or data folders (each should use its temporary HOME);
# source   the same for the source tree (build folders and .git left out);
# uptodate fails when the next build has work, telling the work the tests
#          made from work that was pending before them.
set -euo pipefail
mode="$1" build="$(cd "$2" && pwd)" source="$(cd "$3" && pwd)" ninja="$4"
state="$build/Testing/buildtree"
runtime_folders=(setting data log resource locale tool bin plugin)

# Every entry with its kind, size and modification time (ns).
list_runtime() {
  local folders=()
  for f in "${runtime_folders[@]}"; do [ -e "$build/$f" ] && folders+=("$f"); done
  (cd "$build" && find "${folders[@]}" -printf '%y %s %T@ %p\n' | LC_ALL=C sort -k4)
}

# The user's folders named after a test or benchmark program (Qt names a
# program's cache and settings folders after it).
list_home() {
  local programs=() name d
  [ -d "$build/testbin" ] || return 0
  for name in "$build"/testbin/*; do
    if [ -f "$name" ] && [ -x "$name" ]; then programs+=("$(basename "$name")"); fi
  done
  for d in "${XDG_CACHE_HOME:-$HOME/.cache}" "${XDG_CONFIG_HOME:-$HOME/.config}" "${XDG_DATA_HOME:-$HOME/.local/share}"; do
    [ -d "$d" ] || continue
    for name in "${programs[@]}"; do
      if [ -e "$d/$name" ]; then find "$d/$name" -printf '%y %s %T@ %p\n'; fi
    done
  done | LC_ALL=C sort -k4
}

list_source() {
  (cd "$source" && find . \( -path ./.git -o -path './build' -o -path './build-*' \) -prune \
     -o -path "./${build#"$source"/}" -prune -o -printf '%y %s %T@ %p\n' | LC_ALL=C sort -k4)
}

# What a build would do now: a dry run of every edge except the regeneration
# of build.ninja, which a dry run always reports once the sources are globbed
# (the glob check cannot run without running).
list_pending() {
  local manifest output
  manifest="$(mktemp "${TMPDIR:-/tmp}/kalvora-manifest-XXXXXX")"
  output="$manifest.out"
  echo "include build.ninja" > "$manifest"
  if ! NINJA_STATUS='[%f/%t] ' "$ninja" -C "$build" -f "$manifest" -n > "$output" 2>&1; then
    cat "$output" >&2
    rm -f "$manifest" "$output"
    return 1
  fi
  sed -n 's/^\[[0-9]*\/[0-9]*\] //p' "$output" | LC_ALL=C sort
  rm -f "$manifest" "$output"
}

# Fails naming every entry that came, went or changed since "begin".
compare() {  # what, name of the list
  local what="$1" list="$2" changes
  changes="$(diff "$state/$list" "$state/$list.after" | sed -n 's/^[<>] [a-z] [0-9]* [0-9.]* //p' | LC_ALL=C sort -u || true)"
  if [ -n "$changes" ]; then
    echo "$what changed during the tests:"
    printf '%s\n' "$changes" | sed 's/^/  /'
    return 1
  fi
  echo "$what unchanged"
}

if [ "$mode" != begin ] && [ ! -d "$state" ]; then
  echo "no record of the tests' beginning in $state (test buildtree_begin)" >&2
  exit 1
fi

case "$mode" in
  begin)
    mkdir -p "$state"
    list_runtime > "$state/runtime"
    list_home > "$state/home"
    list_source > "$state/source"
    list_pending > "$state/pending"
    ;;
  runtime)
    list_runtime > "$state/runtime.after"
    list_home > "$state/home.after"
    status=0
    compare "The run-time folders of $build" runtime || status=1
    compare "The user's own folders" home || status=1
    exit $status
    ;;
  source)
    list_source > "$state/source.after"
    compare "The source tree $source" source
    ;;
  uptodate)
    list_pending > "$state/pending.after"
    if [ -s "$state/pending.after" ]; then
      made="$(LC_ALL=C comm -13 "$state/pending" "$state/pending.after")"
      stale="$(LC_ALL=C comm -12 "$state/pending" "$state/pending.after")"
      echo "The next build of $build has work to do."
      [ -z "$made" ] || { echo "Made by the tests:"; printf '%s\n' "$made" | sed 's/^/  /'; }
      [ -z "$stale" ] || { echo "Pending already before the tests:"; printf '%s\n' "$stale" | sed 's/^/  /'; }
      exit 1
    fi
    echo "The next build has no work to do"
    ;;
  *) echo "usage: $0 begin|runtime|source|uptodate <build> <source> <ninja>" >&2; exit 2 ;;
esac
