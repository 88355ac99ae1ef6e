#!/usr/bin/env bash
# Installs what is missing on a Debian machine (as root): for building the
# programs, and unless --run is given, for the tests as well.
set -euo pipefail
needed=()
command -v cmake >/dev/null || needed+=(cmake)
command -v g++ >/dev/null || needed+=(g++)
command -v make >/dev/null || needed+=(make)
[ -e /usr/include/term.h ] || [ -e /usr/include/ncursesw/term.h ] || needed+=(libncurses-dev)
if [ "${1:-}" != "--run" ]; then
    command -v tmux >/dev/null || needed+=(tmux)
    command -v pgrep >/dev/null || needed+=(procps)
    command -v clang++ >/dev/null || needed+=(clang)
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || needed+=(libclang-rt-14-dev)
    [ -e /usr/include/gtest/gtest.h ] || needed+=(libgtest-dev)
fi
if [ ${#needed[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${needed[*]} (run as root, or install them with apt-get)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${needed[@]}"
fi
