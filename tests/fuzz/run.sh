#!/usr/bin/env bash
# Runs every fuzz target built in DIR for SECONDS (default 20) from its seeds (seeds.txt and its
# regression inputs), all at once, and prints each target's executions. Fails when a target
# crashed, broke its property, tripped a sanitizer or leaked; the input that did it is kept in
# DIR/artifacts and printed in Base64, to become a file of tests/fuzz/regressions/TARGET.
set -u
dir="$(cd "$1" && pwd)"
seconds="${2:-20}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="$dir/artifacts"
mkdir -p "$artifacts"

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

names=()
while read -r name folders; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  names+=("$name")
  seeds=()
  for f in $folders; do seeds+=("$root/$f"); done
  [ -d "$here/regressions/$name" ] && seeds+=("$here/regressions/$name")
  mkdir -p "$work/$name"
  (
    cd "$work" || exit 1
    "$dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$work/$name" "${seeds[@]}" >"$work/$name.log" 2>&1
    echo $? >"$work/$name.rc"
  ) &
done <"$here/seeds.txt"
start=$SECONDS
wait
echo "fuzz: ${#names[@]} targets ran for ${seconds} s each, side by side, in $((SECONDS - start)) s"

failed=0
for name in "${names[@]}"; do
  rc="$(cat "$work/$name.rc" 2>/dev/null || echo missing)"
  execs="$(awk '/stat::number_of_executed_units/ {print $2}' "$work/$name.log")"
  corpus="$(ls "$work/$name" | wc -l)"
  if [ "$rc" = 0 ]; then
    printf 'fuzz %-15s ok: %s executions, %s inputs in the corpus\n' "$name" "${execs:-?}" "$corpus"
  else
    failed=$((failed + 1))
    printf 'fuzz %-15s FAILED (exit %s) after %s executions:\n' "$name" "$rc" "${execs:-?}"
    grep -v '^#\|^INFO\|NEW_FUNC\|^\s*$' "$work/$name.log" | tail -60
    for a in "$artifacts/$name-"*; do
      [ -f "$a" ] && echo "input $(basename "$a") (Base64): $(base64 -w0 "$a")"
    done
  fi
done
for bin in "$dir"/fuzz_*; do
  name="${bin##*/fuzz_}"
  if [[ ! " ${names[*]} " =~ " $name " ]]; then
    echo "fuzz $name FAILED: it has no line in tests/fuzz/seeds.txt"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $(( ${#names[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
