#!/usr/bin/env bash
# The phone list, a program written in C, on a real terminal: its menu, its
# form and its list window by keys; Quit returns from main, and the line it
# wrote while the screen was shown appears once the terminal is given back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start 80 25 "'$BIN_DIR/example_phone_list'"
wait_for "Phone list, a textwin example in C" 20
keys a
wait_for "New entry" 20
keys -l "ann"
keys Enter
keys -l "5551234567"
keys Enter
wait_for "Entry added" 20
keys l
wait_for "Ann                   (555) 123-4567" 20
keys Enter
wait_gone " Phone list "
keys q
wait_exit 0
screen | grep -qx "entries: 1" || fail "the line written at the end is not shown"
screen | grep -q "Phone list, a textwin example in C" && fail "the program's screen is still shown"
echo "phone list ok"
