#!/usr/bin/env bash
# Sets up a fresh machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Prints the wall time of
# each phase at the end, also when a phase fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"

phases=()
phase_start=$(date +%s)
end_phase() {
    local now
    now=$(date +%s)
    phases+=("$(printf '%-10s %5d s' "$1" $((now - phase_start)))")
    phase_start=$now
}
print_phases() {
    echo "Wall time by phase:"
    printf '  %s\n' "${phases[@]}"
}
trap print_phases EXIT

"$root/scripts/setup.sh"
end_phase set-up

# Units are compiled in batches, by clang and with line tables only: the
# sanitizers' stack traces keep file and line, and the build takes a fraction
# of the time (clang compiles the sanitized batches in about 60 % of g++'s
# time). A batch hides a missing include, which scripts/run.sh, one unit at a
# time, would stop on: the units phase compiles every unit alone, syntax only.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLECTIORA_SANITIZE=ON -DLECTIORA_TESTS=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
end_phase configure
cmake --build "$build" --parallel "$(nproc)"
end_phase build
status=0
python3 "$root/scripts/check-units-alone.py" "$build" || status=$?
end_phase units

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@" || status=$?
end_phase tests
exit $status
