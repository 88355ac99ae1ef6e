#!/usr/bin/env bash
# Prints the clang++ that can build the fuzzers (libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer): `clang++` first, then versioned ones, newest
# first. Fails when none can, for instance when the libclang-rt-N-dev package
# of the installed clang N is missing.
set -uo pipefail
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
candidates=(clang++ $(compgen -c clang++- | grep -E '^clang\+\+-[0-9]+$' | sort -t- -k2 -rn | uniq))
for cxx in "${candidates[@]}"; do
    command -v "$cxx" >/dev/null || continue
    if "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
        command -v "$cxx"
        exit 0
    fi
done
echo "no clang++ here links a fuzzer (is clang's libclang-rt-N-dev installed?)" >&2
exit 1
