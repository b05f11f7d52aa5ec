#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (60 s
# unless FUZZ_SECONDS says otherwise), seeded with the container fixtures.
# A crash leaves its input in build/fuzz/findings; keep it as a fixture in
# tests/data/container/corrupt/ named "crash-...".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DLECTIORA_FUZZ=ON -DLECTIORA_SANITIZE=ON -DLECTIORA_TESTS=OFF
cmake --build "$build" --parallel 4 --target ContainerFuzz Deflate64Fuzz
mkdir -p "$build/findings" "$build/corpus/container" "$build/corpus/deflate64"
cp -n "$root"/tests/data/container/*.qrx "$root"/tests/data/container/corrupt/* "$build/corpus/container/"
export QT_QPA_PLATFORM=offscreen
"$build/fuzz/ContainerFuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$build/findings/" "$build/corpus/container"
"$build/fuzz/Deflate64Fuzz" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$build/findings/" "$build/corpus/deflate64"
