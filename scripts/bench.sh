#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all, printing figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/bench-packages.txt"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLECTIORA_TESTS=OFF -DLECTIORA_BENCH=ON
cmake --build "$build" --parallel "$(nproc)"
for program in "$build"/bench/*; do
    [ -x "$program" ] && [ -f "$program" ] && "$program" "$@"
done
