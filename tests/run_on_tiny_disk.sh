#!/usr/bin/env bash
# Runs a test binary's filter with a file system of 64 KiB of its own (a
# tmpfs in a private mount namespace) at $TEXTWIN_TINY_DISK, so that tests
# can fill a disk for real. Skips (exit 77) where no mount namespace can be
# had.
set -u
binary="$1"
filter="$2"
command -v unshare >/dev/null || exit 77
if [ "$(id -u)" -eq 0 ]; then namespace=(unshare --mount); else namespace=(unshare --map-root-user --mount); fi
"${namespace[@]}" true 2>/dev/null || exit 77
exec "${namespace[@]}" bash -c '
    disk="$(mktemp -d)" || exit 77
    if ! mount -t tmpfs -o size=64k textwin-tiny "$disk"; then rmdir "$disk"; exit 77; fi
    output="$(TEXTWIN_TINY_DISK="$disk" "$0" --gtest_filter="$1" 2>&1)"
    status=$?
    umount "$disk" && rmdir "$disk"
    printf "%s\n" "$output"
    [ "$status" -eq 0 ] || exit "$status"
    # A filter that matches nothing, or a test that skips itself, passes too:
    # what this runs must really have run.
    grep -q "^\[       OK \]" <<<"$output" || { echo "no test ran on the tiny disk" >&2; exit 1; }
' "$binary" "$filter"
