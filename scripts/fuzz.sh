#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, every project library instrumented) and
# runs each of them for SECONDS, one after the other, starting from its seed corpus in the tree.
# Prints per target the executions, the speed, the coverage at start and at the end, and the
# findings (crash, leak, timeout and out-of-memory inputs, kept under build/fuzz/runs/TARGET/).
# Exits with 1 when any target found something.
#
# Usage: scripts/fuzz.sh SECONDS [TARGET...]      (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift

cmake --preset fuzz >/dev/null
nice -n 10 cmake --build --preset fuzz --target zrv_fuzzers -j "$(nproc)"

build=build/fuzz
manifest=$build/fuzz/targets.txt
declare -A seeds
order=()
while read -r name corpus; do
  [[ -n "$name" ]] || continue
  seeds[$name]=$corpus
  order+=("$name")
done <"$manifest"
if [[ $# -gt 0 ]]; then
  for name in "$@"; do
    [[ -n "${seeds[$name]:-}" ]] || { echo "fuzz: no target named $name" >&2; exit 2; }
  done
  order=("$@")
fi

# The first "cov:" of a run and its last one (libFuzzer prints one with each new finding and
# on every doubling of the executions).
first_cov() { grep -m1 -oE 'INITED cov: [0-9]+' "$1" | grep -oE '[0-9]+$' || echo 0; }
last_cov() { grep -oE '\bcov: [0-9]+' "$1" | tail -1 | grep -oE '[0-9]+$' || echo 0; }
stat_of() { grep -m1 -oE "stat::$2: *[0-9]+" "$1" | grep -oE '[0-9]+$' || echo 0; }

results=()
found_any=0
for name in "${order[@]}"; do
  run=$build/runs/$name
  rm -rf "$run/corpus"
  mkdir -p "$run/corpus" "$run/findings"
  if [[ -d "${seeds[$name]}" ]]; then
    cp -r "${seeds[$name]}/." "$run/corpus/"
  fi
  echo "fuzz: $name for ${seconds}s"
  set +e
  nice -n 10 "$build/fuzz/$name" "$run/corpus" -max_total_time="$seconds" -print_final_stats=1 \
    -timeout=25 -rss_limit_mb=3072 -artifact_prefix="$run/findings/" >"$run/log" 2>&1
  status=$?
  set -e
  findings=$(find "$run/findings" -type f | wc -l)
  [[ $findings -eq 0 && $status -ne 0 ]] && findings="exit $status"
  [[ "$findings" != 0 ]] && found_any=1
  results+=("$(printf '%-34s %12s %8s %9s %9s %9s' "$name" "$(stat_of "$run/log" number_of_executed_units)" \
    "$(stat_of "$run/log" average_exec_per_sec)" "$(first_cov "$run/log")" "$(last_cov "$run/log")" \
    "$findings")")
done

printf '\n%-34s %12s %8s %9s %9s %9s\n' target executions exec/s "cov start" "cov end" findings
printf '%s\n' "${results[@]}"
exit $found_any
