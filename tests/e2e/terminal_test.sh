#!/usr/bin/env bash
# The terminal backend at its edges: a small terminal, no terminal, a
# signal, monochrome, and the example form's output after the screen is gone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start 70 20 "'$BIN_DIR/lxread'"
wait_exit 1
wait_for "needs a terminal of at least 80 x 25 (this one is 70 x 20)"

"$BIN_DIR/lxread" < /dev/null > "$WORK/out.txt" 2>&1 && fail "lxread ran without a terminal"
grep -q "must be a terminal" "$WORK/out.txt" || fail "no message without a terminal"

start 80 25 "'$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
shell_pid="$("${TMUX_CMD[@]}" display-message -p -t e2e '#{pane_pid}')"
pkill -TERM -P "$shell_pid" -x lxread || fail "no lxread to signal"
wait_exit 1
screen | grep -q "MAIN MENU" && fail "the screen was not given back after SIGTERM"

# Resized smaller and back: the screen is drawn again whole.
start 80 25 "'$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
"${TMUX_CMD[@]}" resize-window -t e2e -x 60 -y 20
wait_gone "(Alt_X)=Quit"
"${TMUX_CMD[@]}" resize-window -t e2e -x 80 -y 25
keys Down
wait_for "(Alt_X)=Quit"
wait_for "[ MAIN MENU ]"
keys Escape
wait_exit 0

# A crash still leaves the terminal usable.
start 80 25 "stty -g > modes.before; '$BIN_DIR/lxread'; stty -g > modes.after"
wait_for "[ MAIN MENU ]"
shell_pid="$("${TMUX_CMD[@]}" display-message -p -t e2e '#{pane_pid}')"
pkill -SEGV -P "$shell_pid" -x lxread
wait_gone "[ MAIN MENU ]"
for i in $(seq 100); do [ -s "$WORK/modes.after" ] && break; sleep 0.05; done
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back after a crash"

# Stopped from a shell with job control, the program gives the screen
# back; brought back with fg, it takes the screen again and goes on.
start 80 25 "PS1='$ ' bash --norc --noprofile -i"
keys "'$BIN_DIR/lxread'" Enter
wait_for "[ MAIN MENU ]"
shell_pid="$("${TMUX_CMD[@]}" display-message -p -t e2e '#{pane_pid}')"
bash_pid="$(pgrep -P "$shell_pid" -x bash)"
reader_pid="$(pgrep -P "$bash_pid" -x lxread)"
kill -TSTP "$reader_pid"
wait_for "Stopped"
wait_gone "[ MAIN MENU ]"
keys "fg" Enter
wait_for "[ MAIN MENU ]"
keys Escape
wait_gone "[ MAIN MENU ]"
keys "echo rc=\$?" Enter
wait_for "rc=0"

# A hang-up (the terminal goes away) ends the program.
start 80 25 "'$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
shell_pid="$("${TMUX_CMD[@]}" display-message -p -t e2e '#{pane_pid}')"
reader_pid="$(pgrep -P "$shell_pid" -x lxread)"
"${TMUX_CMD[@]}" kill-server
for i in $(seq 100); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$reader_pid" 2>/dev/null && fail "lxread still runs after the hang-up"

# Printing through a command: the order (Esc on the form, then Y) is piped.
start 80 25 "LXPRINTER='|cat > printed-by-pipe.txt' '$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
print_order
keys Escape
wait_exit 0
grep -q "TOTAL \$   0.00" "$WORK/printed-by-pipe.txt" || fail "the command did not receive the order"

start 80 25 "NO_COLOR=1 '$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
screen_colours | grep -q $'\e\[7m' || fail "no reverse video without colour"
keys Escape
wait_exit 0

start 80 25 "'$BIN_DIR/example_form'"
wait_for "Example form"
keys 010291 2175550100 12.5 Enter "ada lovelace" Tab secret C-j
wait_exit 0
# The values come out on the normal screen once the terminal is given back.
wait_for "name: Ada Lovelace"
wait_for "amount:   1250"
wait_for "password: ********"
echo "terminal ok"
