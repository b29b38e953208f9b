#!/usr/bin/env bash
# Remakes the table of benchmark ratios: builds and runs every benchmark
# program in bench/ that prints ratios (ours against the peer plotting
# widget, or against another reference, measured in the same run), one after
# the other on one core, and closes with all their ratio lines and the load
# average. "scripts/bench.sh PATTERN" runs only the programs whose name
# matches the grep pattern.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern="${1:-.}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
programs=()
for src in bench/bench_*.cpp; do
    name=$(basename "$src" .cpp)
    grep -qE '"ratio|WITH_RATIOS' "$src" || continue
    echo "$name" | grep -qE -- "$pattern" || continue
    programs+=("$name")
done
[ ${#programs[@]} -gt 0 ] || { echo "no benchmark matches '$pattern'"; exit 1; }
cmake -S . -B build -G Ninja -DKW_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target "${programs[@]}" >/dev/null
# The last core, so that both sides of each comparison share one.
core=$(( $(nproc) - 1 ))
summary=$(mktemp)
out=$(mktemp)
trap 'rm -f "$summary" "$out"' EXIT
for name in "${programs[@]}"; do
    echo "== $name"
    taskset -c "$core" "build/bench/$name" 2>/dev/null | tee "$out" || echo "$name failed"
    grep -E '^ratio' "$out" | sed "s/^/$name: /" >>"$summary" || true
done
echo
echo "== ratios (below 1: ours is faster)"
cat "$summary"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
