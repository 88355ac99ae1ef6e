#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (as root).
set -euo pipefail
needed=()
command -v cmake >/dev/null || needed+=(cmake)
command -v g++ >/dev/null || needed+=(g++)
command -v tmux >/dev/null || needed+=(tmux)
command -v make >/dev/null || needed+=(make)
command -v clang++ >/dev/null || needed+=(clang)
[ -e /usr/include/gtest/gtest.h ] || needed+=(libgtest-dev)
[ -e /usr/include/term.h ] || [ -e /usr/include/ncursesw/term.h ] || needed+=(libncurses-dev)
dpkg -s ncurses-term >/dev/null 2>&1 || [ -e /usr/share/terminfo/t/tmux-256color ] || [ -e /lib/terminfo/t/tmux-256color ] || needed+=(ncurses-term)
if [ ${#needed[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${needed[*]} (run as root, or install them with apt-get)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${needed[@]}"
fi
