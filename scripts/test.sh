#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test. --fuzz then fuzzes the
# save-file loader for a minute (clang and libFuzzer); --sanitize builds and runs every test
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

sanitize=0 fuzz=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --fuzz) fuzz=1 ;;
    *) echo "usage: $0 [--sanitize] [--fuzz]" >&2; exit 2 ;;
  esac
done

cmake -S . -B build -G Ninja -DCS_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

if ((fuzz)); then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCS_FUZZ=ON -DCS_BUILD_TESTS=OFF -DCS_BUILD_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzz_load_record
  mkdir -p build-fuzz/corpus
  build-fuzz/fuzz/fuzz_load_record -max_total_time=60 -dict=fuzz/load_record.dict build-fuzz/corpus fuzz/corpus/load_record
  echo "fuzz: no crash in 60 s"
fi

if ((sanitize)); then
  cmake -S . -B build-sanitize -G Ninja -DCS_WERROR=ON -DCS_SANITIZE=ON -DCS_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  cmake --build build-sanitize -j "$jobs"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 900
fi
