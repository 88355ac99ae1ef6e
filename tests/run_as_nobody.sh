#!/usr/bin/env bash
# Runs a test binary's filter as the unprivileged user nobody, so that tests
# of permissions mean something when the suite runs as root. Skips (exit 77)
# when that cannot be done here.
set -u
binary="$1"
filter="$2"
if [ "$(id -u)" -ne 0 ]; then
    exec "$binary" --gtest_filter="$filter"
fi
command -v runuser >/dev/null || exit 77
runuser -u nobody -- test -x "$binary" || exit 77
cd /tmp || exit 77
exec runuser -u nobody -- "$binary" --gtest_filter="$filter" --gtest_fail_if_no_test_selected=1
