#!/usr/bin/env bash
# Makes samples/Sample.qrx with the program itself: the hand-written text
# container in samples/handwritten is opened and saved again, so the sample
# holds every part as this build writes it. Needs a built program; the
# first argument names it (default: the release build of run.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/app/lectiora}"
cp "$root/samples/handwritten/Sample.qrx" "$root/samples/Sample.qrx"
"$program" --resave "$root/samples/Sample.qrx"
rm -f "$root/samples/Sample.~qr"
