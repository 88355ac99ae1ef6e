#!/usr/bin/env bash
# Signals at awkward moments: while the terminal is being taken over (at
# start-up and on resumption after a suspension), a system call held by
# strace keeps the program in the window; and while the terminal takes no
# output (a frozen emulator, a stalled link), its output is stopped. Each
# time the program must end at once and leave the terminal as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || { echo "strace is needed (scripts/deps.sh installs it)" >&2; exit 1; }
# Every case holds the program with strace; a sandbox that forbids tracing
# (ptrace denied by seccomp, say) leaves nothing to try.
if ! strace -o /dev/null true 2>/dev/null; then
    echo "signals: strace cannot trace here (ptrace is not allowed); the signals are not tried" >&2
    exit 77
fi
HOLD_US=4000000  # how long the first write after attaching is held

pane_pid() { "${TMUX_CMD[@]}" display-message -p -t e2e '#{pane_pid}'; }
pane_tty() { "${TMUX_CMD[@]}" display-message -p -t e2e '#{pane_tty}'; }
pane_flags() {
    "${TMUX_CMD[@]}" display-message -p -t e2e \
        'alternate=#{alternate_on} wrap=#{wrap_flag} cursor=#{cursor_flag} mouse=#{mouse_any_flag}'
}
wait_file() {
    local i
    for ((i = 0; i < 600; i++)); do [ -s "$WORK/$1" ] && return 0; sleep 0.05; done
    fail "no $1"
}
# wait_raw: until the program has changed the terminal's settings.
wait_raw() {
    local tty before i
    tty="$(pane_tty)"
    before="$(cat "$WORK/modes.before")"
    for ((i = 0; i < 1500; i++)); do
        [ "$(stty -g -F "$tty")" != "$before" ] && return 0
        sleep 0.02
    done
    fail "the program never set its terminal modes"
}
# ended CASE: the program ended with exit code 1 and gave the settings back.
ended() {
    wait_file modes.after
    [ "$(cat "$WORK/rc.txt")" = "1" ] || fail "$1: exit code $(cat "$WORK/rc.txt"), expected 1"
    cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "$1: the terminal settings were not given back"
}
# given_back CASE: also the alternate screen, autowrap, cursor and mouse.
given_back() {
    ended "$1"
    [ "$(pane_flags)" = "alternate=0 wrap=1 cursor=1 mouse=0" ] || fail "$1: terminal left with $(pane_flags)"
}
# run_recorded COMMAND: runs it with the settings recorded before and after.
run_recorded() {
    rm -f "$WORK/modes.after" "$WORK/rc.txt"
    start 80 25 "stty -g > modes.before; $1; echo \$? > rc.txt; stty -g > modes.after"
    wait_file modes.before
}

# 1. SIGTERM right after raw mode is set at start-up, before the screen is
#    taken: the first write is held.
run_recorded "strace -o /dev/null -e trace=write -e inject=write:delay_enter=$HOLD_US:when=1 '$BIN_DIR/lxread'"
wait_raw
tracer="$(pgrep -P "$(pane_pid)" -x strace)"
kill -TERM "$(pgrep -P "$tracer" -x lxread)"
given_back "SIGTERM at start-up"

# 2. SIGHUP while the terminal is taken back after a suspension.
run_recorded "PROBE_COMMAND='echo > suspended; while [ ! -e go ]; do sleep 0.05; done' '$BIN_DIR/lifecycle_probe'"
wait_for "probe screen"
probe="$(pgrep -P "$(pane_pid)" -x lifecycle_probe)"
keys s
wait_file suspended
strace -p "$probe" -o /dev/null -e trace=write -e inject=write:delay_enter=$HOLD_US:when=1 2> "$WORK/strace.log" &
for i in $(seq 600); do grep -q attached "$WORK/strace.log" && break; sleep 0.05; done
touch "$WORK/go"
wait_raw
kill -HUP "$probe"
given_back "SIGHUP on resumption"
wait

# 3. A terminal that takes no output: the program blocks writing its
#    screen, and each ending signal still ends it, with the settings back.
for sig in INT QUIT TERM; do
    run_recorded "'$BIN_DIR/lxread'"
    wait_for "[ MAIN MENU ]"
    reader="$(pgrep -P "$(pane_pid)" -x lxread)"
    tty="$(pane_tty)"
    "$BIN_DIR/tty_flow" "$tty" off
    keys Down Up Down
    # Blocked in write (system call 1 on x86-64; elsewhere just wait a little).
    for i in $(seq 200); do grep -q '^1 ' "/proc/$reader/syscall" 2>/dev/null && break; sleep 0.05; done
    kill -"$sig" "$reader"
    for i in $(seq 100); do kill -0 "$reader" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$reader" 2>/dev/null && { "$BIN_DIR/tty_flow" "$tty" on; fail "SIG$sig did not end a program on a stalled terminal within 5 s"; }
    "$BIN_DIR/tty_flow" "$tty" on
    ended "SIG$sig on a stalled terminal"
done
# 4. Signals no handler of the program's is waiting for, whose default is to
#    end the process: the terminal is given back and the program still dies
#    of the signal, as its parent expects.
for sig in USR1 ALRM XCPU; do
    run_recorded "'$BIN_DIR/lxread'"
    wait_for "[ MAIN MENU ]"
    kill -"$sig" "$(pgrep -P "$(pane_pid)" -x lxread)"
    wait_file modes.after
    expected=$((128 + $(kill -l "$sig")))
    [ "$(cat "$WORK/rc.txt")" = "$expected" ] || fail "SIG$sig: exit status $(cat "$WORK/rc.txt"), expected $expected"
    cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "SIG$sig: the terminal settings were not given back"
    [ "$(pane_flags)" = "alternate=0 wrap=1 cursor=1 mouse=0" ] || fail "SIG$sig: terminal left with $(pane_flags)"
done
echo "signals ok"
