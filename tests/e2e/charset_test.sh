#!/usr/bin/env bash
# The screen and standard output under 8-bit locales, in a real xterm that
# follows the locale (8-bit mode, as xterm chooses for a locale that is not
# UTF-8): a Latin-1 locale made with localedef in the test's own directory,
# and the C locale; and under C.UTF-8, where every glyph is its Unicode self. The glyph chart example and lxread are shown, then
# ended; xterm's own copy of its screen (print-immediate, line-drawing cells
# marked by SO/SI) must match the expected screen cell for cell, and under
# the C locale the program must not have sent a single byte above 7Fh.
set -euo pipefail

BIN_DIR="$(cd "$1" && pwd)"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
XVFB_PID=""
XTERM_PID=""

cleanup() {
    if [ -n "$XTERM_PID" ]; then kill "$XTERM_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xterm xdotool localedef script perl; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done

mkdir "$WORK/locale"
localedef -i en_US -f ISO-8859-1 "$WORK/locale/en_US.ISO-8859-1" ||
    fail "could not make a Latin-1 locale (Debian package locales)"

# -noreset: the server must not start over whenever its last client
# (an xdotool, an xterm) goes, or the next one may find no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 300); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$WORK/display")"

# xterm's screen as text: line-drawing cells (between SO and SI) as the
# glyphs the VT100 set draws, attributes and line ends dropped.
decode_dump() {
    perl -Mutf8 -CSD -ne '
        s/\e#\d//g; s/\e\[[0-9;-]*m//g; s/\r?\n$//;
        s{\x0e([^\x0f]*)\x0f?}{ my $t = $1;
            $t =~ tr/`afgjklmnqtuvwxyz{|}~/◆▒°±┘┐┌└┼─├┤┴┬│≤≥π≠£·/; $t }ge;
        # The reader'"'"'s clock: cells 1-8, 7 or 8 characters by the hour.
        s/^ (\d:\d\d [AP]M |\d\d:\d\d [AP]M)/hh:mm xM /;
        s/ +$//; print "$_\n";' "$1"
}

# xterm_screen: xterm's current screen, decoded, on standard output.
xterm_screen() {
    local window="$1" dump
    rm -f "$WORK"/dump*
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key ctrl+shift+F12 2>/dev/null || true
    for _ in $(seq 100); do
        dump="$(ls "$WORK"/dump* 2>/dev/null | head -1 || true)"
        [ -n "$dump" ] && break
        sleep 0.05
    done
    [ -n "$dump" ] || return 0
    sleep 0.1
    decode_dump "$dump"
}

# wait_screen WINDOW EXPECTED_FILE NAME: until xterm shows exactly that.
wait_screen() {
    local window="$1" expected="$2" name="$3" i
    for ((i = 0; i < 60; i++)); do
        xterm_screen "$window" >"$WORK/screen.txt"
        cmp -s "$WORK/screen.txt" "$expected" && return 0
        sleep 0.5
    done
    diff "$expected" "$WORK/screen.txt" >&2 || true
    fail "$name: xterm never showed the expected screen (diff above: expected, shown)"
}

# run_in_xterm NAME LOCALE PROGRAM KEY: the program in xterm under the locale,
# its screen compared with charset_NAME.txt; then KEY ends it and the screen
# after it with charset_NAME_output.txt (its standard output, and a line the
# shell prints after it, which must not come out in the line-drawing set).
# The bytes the program sent land in $WORK/raw.NAME.
run_in_xterm() {
    local name="$1" locale="$2" program="$3" key="$4" window="" i state
    rm -f "$WORK/ended"
    LOCPATH="$WORK/locale" LC_ALL="$locale" TERM=xterm xterm -geometry 80x25 \
        -xrm "XTerm*printFileImmediate: $WORK/dump" -xrm 'XTerm*printOptsImmediate: 1' \
        -xrm 'XTerm*printModeImmediate: 1' \
        -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()' \
        -e sh -c "cd '$WORK' && script -q -c '$BIN_DIR/$program' '$WORK/raw.$name' || true;
                  printf 'after: lqqk\n'; touch '$WORK/ended'; sleep 600" >"$WORK/xterm.log" 2>&1 &
    XTERM_PID=$!
    for ((i = 0; i < 300; i++)); do
        window="$(xdotool search --pid "$XTERM_PID" 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        kill -0 "$XVFB_PID" 2>/dev/null && state="running" || state="gone"
        fail "$name: no xterm window on $DISPLAY (Xvfb $state): $(cat "$WORK/xterm.log" "$WORK/xvfb.log")"
    fi
    wait_screen "$window" "$HERE/charset_$name.txt" "$name screen"
    xdotool key "$key" || fail "$name: xdotool could not type $key"
    for ((i = 0; i < 300; i++)); do [ -e "$WORK/ended" ] && break; sleep 0.1; done
    [ -e "$WORK/ended" ] || fail "$name: $program did not end on $key"
    wait_screen "$window" "$HERE/charset_${name}_output.txt" "$name after the end"
    kill "$XTERM_PID"
    XTERM_PID=""
}

run_in_xterm utf8 C.UTF-8 example_charset x
run_in_xterm latin1 en_US.ISO-8859-1 example_charset x
run_in_xterm c C example_charset x
# Under the C locale nothing but ASCII goes to the terminal.
if LC_ALL=C grep -q -P '[\x80-\xFF]' "$WORK/raw.c"; then
    fail "bytes above 7Fh sent under the C locale: $(LC_ALL=C grep -a -o -P '.{0,8}[\x80-\xFF]+' "$WORK/raw.c" | head -3)"
fi
# The reader's own screen keeps its layout under Latin-1.
run_in_xterm lxread_latin1 en_US.ISO-8859-1 lxread Escape
echo "charset ok"
