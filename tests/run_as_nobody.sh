#!/usr/bin/env bash
# Runs a test binary's filter as the unprivileged user nobody, so that tests
# of permissions mean something when the suite runs as root. Skips (exit 77)
# when that cannot be done here; fails when the filter selects no test.
set -u
binary="$1"
filter="$2"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v runuser >/dev/null || exit 77
    runuser -u nobody -- test -x "$binary" || exit 77
    as_user=(runuser -u nobody --)
fi
cd /tmp || exit 77
selected="$("${as_user[@]}" "$binary" --gtest_filter="$filter" --gtest_list_tests | grep -c '^  ')"
if [ "$selected" -eq 0 ]; then
    echo "no test matches $filter" >&2
    exit 1
fi
exec "${as_user[@]}" "$binary" --gtest_filter="$filter"
