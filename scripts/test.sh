#!/usr/bin/env bash
# Builds everything and runs every test: unit, program and end-to-end tests
# (in tmux), then the unit and program tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, then short libFuzzer runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTWIN_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTEXTWIN_SANITIZE=ON -DTEXTWIN_TESTS=ON >/dev/null
cmake --build build-sanitize -j"$jobs" --target unit_tests program_tests
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
# Bounded fuzzing of the key decoder and of the form editor (libFuzzer).
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTWIN_FUZZ=ON -DTEXTWIN_SANITIZE=ON \
    -DTEXTWIN_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target key_decoder_fuzz form_keys_fuzz
for fuzzer in key_decoder_fuzz form_keys_fuzz; do
    ./build-fuzz/$fuzzer -seed=1 -max_total_time="${FUZZ_SECONDS:-20}" 2>&1 | tail -1
done
echo "all tests passed"
