#!/usr/bin/env bash
# Keys as tmux sends them to lxread: keypad Enter is Enter (tmux sends LF,
# Ctrl-J, for it unless the keypad is in application mode, which the
# program asks for), keypad digits type digits, Ctrl-J still accepts a form,
# Alt with Backspace or Enter is no Esc, and old mouse reports are clicks.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start 80 25 "LXPRINTER='$WORK/printed.txt' '$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"

# Alt-Backspace, Alt-Enter and Alt-Tab at the main menu: nothing happens.
keys M-BSpace
keys M-Enter
keys M-Tab
# Keypad Enter chooses the highlighted item: Documentation, then
# Registration (the bar starts on Exit).
keys Up Up KPEnter
wait_for "[ Documentation Menu ]"
[ -s "$WORK/exit" ] && fail "lxread ended"
keys Escape
wait_gone "[ Documentation Menu ]"
keys Down KPEnter
wait_for "[ Lettrix v1.0 Registration Form ]"

# In the form keypad Enter moves on like Enter and the keypad's digits are
# digits; Ctrl-J accepts the form at once.
keys KP0 KP1 KP0 KP2 KP9 KP1 KP2 KPEnter
keys "jane doe" Tab acme Tab "1 Main St" Tab springfield Tab il 62701 2175550100
wait_for "(217) 555-0100"
screen | grep -q "Is this information correct?" && fail "keypad Enter accepted the form"
keys C-j
wait_for "Total \$   30.00"
keys C-j
wait_for "Is this information correct?"
keys Enter
wait_for "Print out the registration?"
keys n
wait_gone "[ Lettrix v1.0 Registration Form ]"
wait_for "[ MAIN MENU ]"

# Old mouse reports (X10 bytes, as from a terminal without SGR reports): a
# click beside the menu (column 69, row 5) types nothing (its bytes once
# typed e, for Exit); a click on Documentation chooses it.
"${TMUX_CMD[@]}" send-keys -t e2e -l $'\e[M e%\e[M#e%'
"${TMUX_CMD[@]}" send-keys -t e2e -l $'\e[M H,\e[M#H,'
wait_for "[ Documentation Menu ]"
keys Escape
wait_gone "[ Documentation Menu ]"

# Keypad Enter on Exit ends the program.
keys End KPEnter
wait_exit 0
echo "keys ok"
