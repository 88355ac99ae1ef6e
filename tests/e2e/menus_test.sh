#!/usr/bin/env bash
# The menu demo by keys and by mouse clicks (SGR mouse reports).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start 80 25 "'$BIN_DIR/example_menus'"
wait_for "Alt-X quits"
keys Down
wait_for " Open"
keys Down Enter
wait_for "Saved the file"
keys Right
wait_for " Copy"
# Esc on its own: Esc with an arrow in one burst is rxvt's Alt-arrow.
keys Escape
wait_gone " Copy"
keys Right Enter
wait_for "Green"
keys Down Enter
wait_for "Green chosen"
keys Escape
wait_gone "Blue (disabled)"
# A click on " About " on the bar (row 2, column 27 counted from 1).
"${TMUX_CMD[@]}" send-keys -t e2e -l $'\e[<0;28;2M\e[<0;28;2m'
wait_for "textwin menu demo"
keys M-x
wait_for "Quit the demo?"
keys n
wait_gone "Quit the demo?"
# A right click leaves the bar, whose Esc asks to quit.
"${TMUX_CMD[@]}" send-keys -t e2e -l $'\e[<2;40;20M\e[<2;40;20m'
wait_for "Quit the demo?"
keys y
wait_exit 0
echo "menus ok"
