#!/usr/bin/env bash
# lxread in a real terminal: menus, a page, the order form printed to a file,
# Alt-X, colours, and the terminal given back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start 80 25 "stty -g > '$WORK/modes.before'; LXPRINTER='$WORK/printed.txt' '$BIN_DIR/lxread'; s=\$?; stty -g > '$WORK/modes.after'; (exit \$s)"
wait_for "[ MAIN MENU ]"
wait_for "(Alt_X)=Quit"
screen_colours | grep -q $'\e\[.*44m' || fail "no blue background in the colours"
screen | grep -qE '^ ?[0-9]{1,2}:[0-9]{2} [AP]M' || fail "no clock on the status line"

keys d
wait_for "[ Documentation Menu ]"
keys i
wait_for "Hardware requirement."
wait_for "Press a key"
keys x
wait_for "Installation"
keys x
wait_gone "Installation"
keys Escape
wait_gone "[ Documentation Menu ]"

keys r
wait_for "[ Lettrix v1.0 Registration Form ]"
keys 010291 2 Enter
# The order of tests/programs/lxread_order_test.cpp, which expects the same letter.
keys "jane van doe" Tab "acme corp" Tab "1 Main St." Tab springfield Tab il 62701 2175550100
wait_for "(217) 555-0100"
keys C-j
wait_for "Total \$   30.00"
keys C-j
wait_for "Is this information correct?"
keys Enter
wait_for "Print out the registration?"
keys Enter
wait_for "Press any key to begin."
keys p
wait_gone "[ Lettrix v1.0 Registration Form ]"
wait_for "[ MAIN MENU ]"
for i in $(seq 50); do [ -s "$WORK/printed.txt" ] && break; sleep 0.05; done
cmp -s "$WORK/printed.txt" "$(dirname "$0")/order_letter.txt" || {
    diff <(cat -A "$WORK/printed.txt") <(cat -A "$(dirname "$0")/order_letter.txt") >&2 || true
    fail "the printed letter differs from the expected one"
}

keys M-x
wait_for "Quit LXREAD, are you sure?"
keys n
wait_gone "Quit LXREAD"
keys M-x
wait_for "Quit LXREAD, are you sure?"
keys y
wait_exit 0
screen | grep -q "MAIN MENU" && fail "the alternate screen was not left"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back"
echo "lxread ok"
