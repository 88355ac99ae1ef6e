#!/usr/bin/env bash
# A program's whole life on the terminal: what it writes to standard output
# while the screen is shown appears in order once the terminal is given
# back, a command run while it is suspended meets the shell's terminal, and
# a plain return from main leaves the terminal as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

pane_flags() {
    "${TMUX_CMD[@]}" display-message -p -t e2e \
        'alternate=#{alternate_on} wrap=#{wrap_flag} cursor=#{cursor_flag} mouse=#{mouse_any_flag}'
}

start 80 25 "stty -g > modes.before; '$BIN_DIR/lifecycle_probe'; echo rc=\$? > rc.txt; stty -g > modes.after"
wait_for "probe screen"
screen | grep -q "printed while" && fail "standard output landed on the screen"
keys s
wait_for "resumed"
wait_for "probe screen"
keys q
for i in $(seq 200); do [ -s "$WORK/modes.after" ] && break; sleep 0.05; done
[ "$(cat "$WORK/rc.txt")" = "rc=0" ] || fail "the probe ended with $(cat "$WORK/rc.txt")"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back"
[ "$(pane_flags)" = "alternate=0 wrap=1 cursor=1 mouse=0" ] || fail "terminal left with $(pane_flags)"
# Every line, in the order written; the command's between them.
got="$(screen | grep -E '^[1-4] ' | cut -c1 | tr -d '\n')"
[ "$got" = "1234" ] || fail "lines shown in the order $got, expected 1234"
wait_for "3 command saw the usual terminal"
screen | grep -q "probe screen" && fail "the program's screen is still shown"

# A crash of a stack that ran out (no room left there for a signal handler)
# still gives the terminal back.
start 80 25 "stty -g > modes.before; '$BIN_DIR/lifecycle_probe'; echo rc=\$? > rc.txt; stty -g > modes.after"
wait_for "probe screen"
rm -f "$WORK/modes.after"
keys o
for i in $(seq 400); do [ -s "$WORK/modes.after" ] && break; sleep 0.05; done
[ "$(cat "$WORK/rc.txt")" = "rc=139" ] || fail "the overflowing probe ended with $(cat "$WORK/rc.txt")"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back after a stack overflow"
[ "$(pane_flags)" = "alternate=0 wrap=1 cursor=1 mouse=0" ] || fail "terminal left with $(pane_flags) after a stack overflow"
echo "lifecycle ok"
