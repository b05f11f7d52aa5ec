#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (60 s
# unless FUZZ_SECONDS says otherwise), seeded with the fixtures and samples.
# Name targets to run only those: scripts/fuzz.sh FormatFuzz DocumentFuzz.
# A finding leaves its input in build/fuzz/findings; keep it as a small
# fixture under tests/data/<format>/ named for what it shows, with a
# regression test beside the reader's tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ContainerFuzz Deflate64Fuzz FormatFuzz DocumentFuzz RtfFuzz ApparatusLayoutFuzz)

# Optimised with assertions kept: unoptimised, the instrumented inline Qt
# helpers alone cost more than the readers under test.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG="-g -O2" -DCMAKE_CXX_FLAGS_DEBUG="-g -O2" \
    -DLECTIORA_FUZZ=ON -DLECTIORA_SANITIZE=ON -DLECTIORA_TESTS=OFF
cmake --build "$build" --parallel 4 --target "${targets[@]}"

corpus="$build/corpus"
mkdir -p "$build/findings" "$corpus"/{container,deflate64,format,document,rtf,apparatus}
cp -n "$root"/tests/data/container/*.qrx "$root"/tests/data/container/corrupt/* "$corpus/container/"
cp -n "$root"/tests/data/document/*.qrx "$corpus/document/"
# Damaged files are documents to open as well: reported, never imported.
cp -n "$root"/tests/data/container/corrupt/* "$corpus/document/"
cp -n "$root/samples/Sample.qrx" "$corpus/document/sample.qrx"
# Damaged embedded-object lists, each put into a small document of its own.
for ole in "$root"/tests/data/ole-part/corrupt/*; do
    python3 - "$root/tests/data/document/saved-state1.qrx" "$ole" \
        "$corpus/document/ole-$(basename "$ole").qrx" <<'PY'
import sys
document = open(sys.argv[1], 'rb').read()
part = open(sys.argv[2], 'rb').read()
end = document.rstrip(b'\x01')
open(sys.argv[3], 'wb').write(end + b'{OLE\\' + part + b'\\OLE}\r\n' + document[len(end):])
PY
done
cp -n "$root/samples/handwritten/Sample.qrx" "$corpus/document/handwritten-sample.qrx"
# Format seeds: the Format, Sigla and Fonts parts of the documents above, one
# text each, and the stored format with its items one a line.
for document in "$corpus"/document/*.qrx; do
    python3 - "$document" "$corpus/format/$(basename "$document" .qrx).txt" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
def part(name):
    start = data.find(b'{' + name + b'\\')
    end = data.find(b'\\' + name + b'}', start + 1)
    return data[start + len(name) + 2:end] if start >= 0 and end > start else b''
open(sys.argv[2], 'wb').write(b'\\'.join([part(b'Format'), part(b'Sigla'), part(b'Fonts')]))
PY
done
tr '\n' '\\' < "$root/tests/data/document/format-two-notes.txt" > "$corpus/format/format-two-notes.txt"
# RTF seeds: the hand-written fixtures and the damaged ones.
cp -n "$root"/tests/data/rtf/*.rtf "$root"/tests/data/rtf/corrupt/* "$corpus/rtf/"
# Apparatus seeds: the first apparatus part of each document above, and the
# kept findings.
for document in "$corpus"/document/*.qrx; do
    python3 - "$document" "$corpus/apparatus/$(basename "$document" .qrx).txt" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
start = data.find(b'{Apparatus1\\')
end = data.find(b'\\Apparatus1}', start + 1)
if start >= 0 and end > start:
    open(sys.argv[2], 'wb').write(data[start + 12:end])
PY
done
cp -n "$root"/tests/data/print/apparatus/* "$corpus/apparatus/"

# The caps of a run follow the bound opening must keep: no input makes it
# use more than 1 GiB or 60 s. A single allocation beyond 1 GiB is a finding
# at once; the resident limit leaves room for the sanitizers' own memory.
malloc_limit_mb=1024
rss_limit_mb=2048
timeout_seconds=60

export QT_QPA_PLATFORM=offscreen
# Allocation stacks are cut to their first frame: the fast unwinder walks on
# through Qt's frames (built without frame pointers) into stale stack
# values, so every stack it stores is new, and their store grew without
# bound and cost half of each run. Run a finding's input through the target
# by hand for full allocation stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for target in "${targets[@]}"; do
    case "$target" in
        ContainerFuzz) seeds="$corpus/container" ;;
        Deflate64Fuzz) seeds="$corpus/deflate64" ;;
        FormatFuzz) seeds="$corpus/format" ;;
        DocumentFuzz) seeds="$corpus/document" ;;
        RtfFuzz) seeds="$corpus/rtf" ;;
        ApparatusLayoutFuzz) seeds="$corpus/apparatus" ;;
        *) echo "unknown fuzz target $target" >&2; exit 2 ;;
    esac
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout="$timeout_seconds" \
        -rss_limit_mb="$rss_limit_mb" -malloc_limit_mb="$malloc_limit_mb" \
        -artifact_prefix="$build/findings/$target-" "$seeds" || status=$?
done
exit $status
