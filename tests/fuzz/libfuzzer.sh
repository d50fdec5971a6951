#!/usr/bin/env bash
# Builds the GNS reader's libFuzzer target with clang and runs it for a bounded time.
# Usage: tests/fuzz/libfuzzer.sh [seconds]   (default 60; needs clang and libFuzzer)
set -euo pipefail
cd "$(dirname "$0")"
B=${FUZZ_BUILD_DIR:-../../build-fuzz}
CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$B" --target gns_fuzz
mkdir -p "$B/corpus"
"$B/gns_fuzz" -max_total_time="${1:-60}" -max_len=65536 -rss_limit_mb=2048 "$B/corpus"
