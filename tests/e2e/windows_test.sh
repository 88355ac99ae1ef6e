#!/usr/bin/env bash
# The windows example in a real terminal: the same text as the headless
# backend's golden screen, box characters, titles, colours and a
# shadow; activation; closing window after window; the terminal's modes
# given back afterwards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
GOLDEN="$(dirname "$0")/windows_golden.txt"

start 80 25 "stty -g > '$WORK/modes.before'; '$BIN_DIR/example_windows'; s=\$?; stty -g > '$WORK/modes.after'; (exit \$s)"
wait_for "any key"
wait_for "Line 12 scrolls"
diff <(screen | sed 's/ *$//') <(golden_text "$GOLDEN") >&2 || fail "the screen differs from the golden screen"
colours="$(screen_colours)"
grep -q $'\e\\[93m.*╔' <<< "$colours" || fail "the output window's frame is not yellow"
grep -q $'\e\\[37m\e\\[40m  ' <<< "$colours" || fail "no shadow in light grey on black"
grep -q $'\e\\[30m\e\\[47m.*The lines join' <<< "$colours" || fail "the lines window is not black on grey"
keys x
wait_for "Line 8 scrolls the window up."
keys x
wait_gone "Line 8 scrolls the window up."
wait_for "[ Styles ]"
keys x
wait_gone "[ Styles ]"
keys x
wait_gone "[ Joined lines ]"
keys x
wait_gone "half blocks as the border"
wait_exit 0
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back"
screen | grep -q "any key" && fail "the alternate screen was not left"
echo "windows ok"
