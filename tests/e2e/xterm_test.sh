#!/usr/bin/env bash
# lxread in a real xterm with its stock settings under Xvfb, typed at with
# xdotool as a person types: Alt-X asks to quit, Alt-Backspace and
# Alt-Enter at the main menu do not end the program, an accented name typed
# into the order form shows on the screen and reaches the letter, and the
# terminal's modes are given back.
#
# What xterm shows is read from its log of the program's output (xterm -l),
# drawn again in a tmux pane: the bytes xterm got, seen through a second
# terminal, without changing what xterm itself sends.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

for tool in Xvfb xterm xdotool xkbcomp setxkbmap; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE XTERM_LOCALE
export HOME="$WORK/home"
mkdir -p "$HOME"

xvfb_pid=
xterm_pid=
stop_x() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    cleanup
}
trap stop_x EXIT

# An X server on a display of its own.
# -noreset: the keymap loaded below stays when the last client leaves.
exec 5>"$WORK/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 300); do [ -s "$WORK/display" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
if [ ! -s "$WORK/display" ]; then
    echo "SKIP: the X server did not start: $(tail -3 "$WORK/xvfb.log")"
    exit 77
fi
export DISPLAY=":$(cat "$WORK/display")"
# Letters beyond the US layout on spare keys, so that xdotool types them
# with keys of the keymap rather than a key it remaps on the fly (which
# races with xterm reading the keymap).
mkdir -p "$WORK/xkb/symbols"
cat >"$WORK/xkb/symbols/textwin" <<'EOF'
xkb_symbols "letters" {
    key <FK13> { [ ediaeresis, Ediaeresis ] };
    key <FK14> { [ udiaeresis, Udiaeresis ] };
};
EOF
setxkbmap -print | sed 's/\(xkb_symbols *{ *include "[^"]*\)"/\1+textwin(letters)"/' |
    xkbcomp -w0 -I"$WORK/xkb" - "$DISPLAY" || fail "the keymap could not be loaded"

cd "$WORK"
xterm -geometry 80x25 -l -lf "$WORK/xterm.log" -e sh -c \
    "stty -g > modes.before; LXPRINTER='$WORK/printed.txt' '$BIN_DIR/lxread'; echo \$? > exit; stty -g > modes.after; sleep 600" \
    >"$WORK/xterm.err" 2>&1 &
xterm_pid=$!

# The window, once it is shown and has the keyboard focus.
window=
for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --pid "$xterm_pid" 2>/dev/null | tail -1 || true)"
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null && break
    window=
    sleep 0.1
done
[ -n "$window" ] || fail "no xterm window: $(cat "$WORK/xterm.err")"

# The screen as xterm has it: its log replayed into a fresh 80 x 25 pane,
# on a server of its own each time (this runs in pipelines' subshells).
screen() {
    local t=(tmux -L "textwin-e2e-$$-$BASHPID-$RANDOM" -f /dev/null) done="$WORK/replayed.$BASHPID" i
    rm -f "$done"
    "${t[@]}" -u new-session -d -s replay -x 80 -y 25 "cat '$WORK/xterm.log'; touch '$done'; sleep 600"
    for ((i = 0; i < 500; i++)); do [ -e "$done" ] && break; sleep 0.02; done
    "${t[@]}" capture-pane -p -t replay
    "${t[@]}" kill-server
    rm -f "$done"
}
# wait_for TEXT / wait_gone TEXT: by the clock, as each look replays the log.
wait_for() {
    local end=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$end" ]; do
        grep -qF -- "$1" <<<"$(screen)" && return 0
        sleep 0.1
    done
    echo "--- xterm's screen ---" >&2
    screen >&2
    fail "the screen never showed: $1"
}
wait_gone() {
    local end=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$end" ]; do
        grep -qF -- "$1" <<<"$(screen)" || return 0
        sleep 0.1
    done
    echo "--- xterm's screen ---" >&2
    screen >&2
    fail "the screen still shows: $1"
}
xkey() { xdotool key --clearmodifiers "$@"; }
xtype() { xdotool type --delay 30 "$@"; }
running() { [ ! -s "$WORK/exit" ] || fail "lxread ended (exit code $(cat "$WORK/exit"))"; }

wait_for "[ MAIN MENU ]"

# Alt with Backspace and Enter (xterm keeps Alt-Enter for its full-screen
# switch) are no Esc: the main menu stays. Alt-X then asks to quit.
xkey alt+BackSpace
xkey alt+Return
xkey alt+x
wait_for "Quit LXREAD, are you sure?"
running
xkey n
wait_gone "Quit LXREAD, are you sure?"
grep -qF "[ MAIN MENU ]" <<<"$(screen)" || fail "the main menu is gone"

# An accented name typed into the order form.
xkey r
wait_for "[ Lettrix v1.0 Registration Form ]"
xtype 010291
xtype 2
xkey Return
xtype "Zoë Müller"
wait_for "Zoë Müller"
xkey Tab
xtype acme
xkey Tab
xtype "1 Main St"
xkey Tab
xtype springfield
xkey Tab
xtype il62701
xtype 2175550100
wait_for "(217) 555-0100"
xkey ctrl+j
wait_for "Total \$   30.00"
xkey ctrl+j
wait_for "Is this information correct?"
xkey Return
wait_for "Print out the registration?"
xkey Return
wait_for "Press any key to begin."
xkey p
wait_for "[ MAIN MENU ]"
for _ in $(seq 200); do grep -q "Name:" "$WORK/printed.txt" 2>/dev/null && break; sleep 0.05; done
# The letter carries the name as UTF-8, the way the screen shows it (the
# PC's own bytes only with LXPRINTER_CHARSET=cp437, not set here).
grep -q "Name: Zoë Müller" "$WORK/printed.txt" ||
    fail "the letter lacks the name in UTF-8: $(grep -a 'Name:' "$WORK/printed.txt" | od -c | head -3)"

xkey alt+x
wait_for "Quit LXREAD, are you sure?"
xkey y
for _ in $(seq 600); do [ -s "$WORK/exit" ] && break; sleep 0.05; done
[ "$(cat "$WORK/exit" 2>/dev/null)" = 0 ] || fail "lxread did not end with exit code 0 after Alt-X"
for _ in $(seq 200); do [ -s "$WORK/modes.after" ] && break; sleep 0.05; done
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back"
echo "xterm ok"
