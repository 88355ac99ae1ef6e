#!/usr/bin/env bash
# lxconfig in a real terminal: a missing file, an edit with the Sound pop-up,
# the confirmation and the saved, scrambled record.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
SAMPLE="$(cd "$(dirname "$0")/../.." && pwd)/lxconfig/sample/lettrix.cfg"

start 80 25 "'$BIN_DIR/lxconfig'"
wait_exit 1
wait_for "Lettrix.cfg not found!"

cp "$SAMPLE" "$WORK/lettrix.cfg"
start 80 25 "'$BIN_DIR/lxconfig'"
wait_for "Lettrix's Configeration."
wait_for "Default Library:"
keys secret Tab
wait_for "OFF"
keys O
keys Tab words
keys C-j
wait_for "Is this information correct?"
keys Enter
wait_exit 0
[ "$(stat -c %s "$WORK/lettrix.cfg")" = 31 ] || fail "the record is not 31 bytes"
# Unscramble (add 4Ch to every byte) and compare.
plain="$(od -An -v -tu1 "$WORK/lettrix.cfg" | tr -s ' ' '\n' | grep -v '^$' |
    while read -r b; do printf '%02x' $(( (b + 0x4C) % 256 )); done)"
expected="$(printf 'SECRET  \0OFF\0GENERAL \0WORDS   \0' | od -An -v -tx1 | tr -d ' \n')"
[ "$plain" = "$expected" ] || fail "saved record $plain, expected $expected"

# A second run shows the saved values; Alt-X and Y leave without saving.
start 80 25 "'$BIN_DIR/lxconfig'"
wait_for "Default Library:"
wait_for "SECRET"
wait_for "WORDS"
keys M-x
wait_for "Quit LXCONFIG, are you sure?"
keys y
wait_exit 0
echo "lxconfig ok"
