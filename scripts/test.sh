#!/usr/bin/env bash
# Builds everything and runs every test: unit and program tests, outside
# projects built against the installed library, end-to-end tests (in tmux), the unit and program tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, then short libFuzzer runs.
#
# One line per step with its result and time. The full log of every step is
# kept in build/test-logs; when a step fails, the end of its log is shown
# (TEST_LOG_LINES lines, 60 by default) and the command exits with 1.
# FUZZ_SECONDS sets each fuzzer's run time (20 by default).
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
logs=build/test-logs
mkdir -p "$logs"

duration() {
    local s=$1
    if ((s >= 60)); then printf '%dm%02ds' $((s / 60)) $((s % 60)); else printf '%ds' "$s"; fi
}

# step TITLE LOG COMMAND...: runs the command with its output in $logs/LOG.log.
step() {
    local title="$1" log="$logs/$2.log" begin=$SECONDS
    shift 2
    printf '%-40s ' "$title"
    if "$@" >"$log" 2>&1; then
        printf 'ok      %s\n' "$(duration $((SECONDS - begin)))"
        return
    fi
    printf 'FAILED  %s\n' "$(duration $((SECONDS - begin)))"
    echo "--- the end of $log (progress lines of passing work left out) ---"
    # Build progress and passing tests only bury the failure.
    grep -vE '^\[ *[0-9]+%\] (Building|Linking|Built)|^ +Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log" |
        tail -n "${TEST_LOG_LINES:-60}"
    exit 1
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTWIN_TESTS=ON &&
        cmake --build build -j"$jobs"
}
tests() { (cd build && ctest --output-on-failure "$@"); }
sanitizer_build() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTEXTWIN_SANITIZE=ON -DTEXTWIN_TESTS=ON &&
        cmake --build build-sanitize -j"$jobs" --target unit_tests program_tests c_headless_tests c_phone_list_tests
}
sanitizer_tests() {
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$jobs")
}
fuzz_build() {
    local cxx
    cxx="$(bash scripts/find_fuzz_compiler.sh)" || return 1
    echo "fuzzers built with $cxx"
    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTWIN_FUZZ=ON \
        -DTEXTWIN_SANITIZE=ON -DTEXTWIN_TESTS=OFF &&
        cmake --build build-fuzz -j"$jobs" --target key_decoder_fuzz form_keys_fuzz
}
# Inside the build directory, so a crash's input file lands there.
fuzz() { (cd build-fuzz && "./$1" -seed=1 -max_total_time="${FUZZ_SECONDS:-20}"); }

started=$SECONDS
step "installing what is missing" deps bash scripts/deps.sh
step "building" build build
step "unit and program tests" tests tests -j"$jobs" -LE "e2e|consumers"
step "outside projects using the library" consumers tests -j"$jobs" -L consumers
step "end-to-end tests" e2e tests -L e2e
step "sanitizer build" sanitizer-build sanitizer_build
step "unit and program tests with sanitizers" sanitizer-tests sanitizer_tests
step "fuzzer build" fuzz-build fuzz_build
step "fuzzing the key decoder" fuzz-key-decoder fuzz key_decoder_fuzz
step "fuzzing the form editor" fuzz-form-keys fuzz form_keys_fuzz
echo "all tests passed in $(duration $((SECONDS - started))) (logs in $logs)"
