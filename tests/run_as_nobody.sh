#!/usr/bin/env bash
# Runs a test binary's filter as the unprivileged user nobody, so that tests
# of permissions mean something when the suite runs as root. A build tree
# that nobody cannot reach (a checkout under root's home, say) is no reason
# to skip: the binary is copied to a directory of its own first. Skips
# (exit 77) when it cannot be done here at all; fails when the filter
# selects no test.
set -u
binary="$1"
filter="$2"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v runuser >/dev/null || { echo "no runuser: cannot run as nobody" >&2; exit 77; }
    getent passwd nobody >/dev/null || { echo "no user nobody" >&2; exit 77; }
    as_user=(runuser -u nobody --)
    if ! "${as_user[@]}" test -x "$binary"; then
        copy="$(mktemp -d)" || exit 77
        trap 'rm -rf "$copy"' EXIT
        chmod 755 "$copy" && cp "$binary" "$copy/" || exit 77
        binary="$copy/$(basename "$binary")"
        "${as_user[@]}" "$binary" --gtest_list_tests >/dev/null 2>&1 || {
            echo "nobody cannot run a copy of the test binary in $copy (a noexec /tmp?)" >&2
            exit 77
        }
    fi
fi
cd /tmp || exit 77
selected="$("${as_user[@]}" "$binary" --gtest_filter="$filter" --gtest_list_tests | grep -c '^  ')"
if [ "$selected" -eq 0 ]; then
    echo "no test matches $filter" >&2
    exit 1
fi
"${as_user[@]}" "$binary" --gtest_filter="$filter"
