#!/usr/bin/env bash
# Sets up a fresh machine, builds the program and starts it on the bundled
# sample edition.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLECTIORA_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target lectiora
exec "$build/app/lectiora" "$root/samples/Sample.qrx" "$@"
