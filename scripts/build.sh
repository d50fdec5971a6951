#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# Optimised as users get it (-O3), warnings as errors for developers and CI.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
  -DKELVARINTH_WERROR=${WERROR:-ON} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-2}"
