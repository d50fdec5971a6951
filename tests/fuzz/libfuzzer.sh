#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it for a bounded time: gns_fuzz (the
# GNS reader, the default), paradox_fuzz and memo_fuzz (the exchange tables and their
# memos) or anciens_fuzz (the old editions' record readers).
# Usage: tests/fuzz/libfuzzer.sh [seconds] [target]   (default 60; needs clang and libFuzzer)
set -euo pipefail
cd "$(dirname "$0")"
B=${FUZZ_BUILD_DIR:-../../build-fuzz}
CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
CIBLE=${2:-gns_fuzz}
cmake --build "$B" --target "$CIBLE"
mkdir -p "$B/corpus-$CIBLE"
"$B/$CIBLE" -max_total_time="${1:-60}" -max_len=65536 -rss_limit_mb=2048 "$B/corpus-$CIBLE"
