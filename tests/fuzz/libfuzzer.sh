#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it for a bounded time.
# Usage: tests/fuzz/libfuzzer.sh [seconds] [target]   (default 60 and gns_fuzz; the
# targets: gns_fuzz, paradox_fuzz, memo_fuzz; needs clang and libFuzzer)
set -euo pipefail
cd "$(dirname "$0")"
B=${FUZZ_BUILD_DIR:-../../build-fuzz}
CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
T=${2:-gns_fuzz}
cmake --build "$B" --target "$T"
C="$B/corpus"
[ "$T" = gns_fuzz ] || C="$B/corpus-$T"
mkdir -p "$C"
"$B/$T" -max_total_time="${1:-60}" -max_len=65536 -rss_limit_mb=2048 "$C"
