#!/usr/bin/env bash
# Installs what is missing on a Debian machine (as root): for building the
# programs, and unless --run is given, for the tests as well.
set -euo pipefail
needed=()
command -v cmake >/dev/null || needed+=(cmake)
command -v g++ >/dev/null || needed+=(g++)
command -v make >/dev/null || needed+=(make)
[ -e /usr/include/term.h ] || [ -e /usr/include/ncursesw/term.h ] || needed+=(libncurses-dev)
# The build finds terminfo through pkg-config (so do C programs using the library).
command -v pkg-config >/dev/null || needed+=(pkg-config)
if [ "${1:-}" != "--run" ]; then
    command -v tmux >/dev/null || needed+=(tmux)
    command -v pgrep >/dev/null || needed+=(procps)
    command -v script >/dev/null || needed+=(bsdutils)
    command -v groff >/dev/null || needed+=(groff-base)
    command -v man >/dev/null || needed+=(man-db)
    command -v strace >/dev/null || needed+=(strace)
    command -v clang++ >/dev/null || needed+=(clang)
    [ -e /usr/include/gtest/gtest.h ] || needed+=(libgtest-dev)
    # A locale with a decimal comma, compiled by a unit test with localedef.
    [ -e /usr/share/i18n/locales/de_DE ] || needed+=(locales)
    # A real xterm under a virtual X server, for the character set tests
    # (their 8-bit locale is made with localedef from the sources above).
    command -v Xvfb >/dev/null || needed+=(xvfb)
    command -v xterm >/dev/null || needed+=(xterm)
    command -v xdotool >/dev/null || needed+=(xdotool)
    # The xterm key test loads letters beyond the US layout into the keymap.
    command -v xkbcomp >/dev/null || needed+=(x11-xkb-utils)
    [ -d /usr/share/fonts/X11/misc ] || needed+=(xfonts-base)
fi
install() {
    [ $# -gt 0 ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: $* (run as root, or install them with apt-get)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    [ -n "${apt_updated:-}" ] || apt-get update -qq
    apt_updated=1
    apt-get install -y -qq "$@"
}
install "${needed[@]}"
# libFuzzer's runtime is packaged per clang version: the one of the clang
# installed (scripts/test.sh builds the fuzzers with a clang++ that links them).
if [ "${1:-}" != "--run" ] && ! bash "$(dirname "$0")/find_fuzz_compiler.sh" >/dev/null 2>&1; then
    install "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
fi
