#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCS_BUILD_TESTS=OFF -DCS_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)" --target countersteer
exec ./build/app/countersteer "$@"
