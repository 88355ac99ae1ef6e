#!/usr/bin/env bash
# lxconfig in a real terminal: a missing file, an edit with the Sound pop-up,
# the confirmation and the saved, scrambled record.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
SAMPLE="$(cd "$(dirname "$0")/../.." && pwd)/lxconfig/sample/lettrix.cfg"

start 80 25 "'$BIN_DIR/lxconfig'"
wait_exit 1
wait_for "Lettrix.cfg not found!"

cp "$SAMPLE" "$WORK/lettrix.cfg"
start 80 25 "'$BIN_DIR/lxconfig'"
wait_for "Lettrix's Configeration."
wait_for "Default Library:"
keys secret Tab
wait_for "OFF"
keys O
keys Tab words
keys C-j
wait_for "Is this information correct?"
keys Enter
wait_exit 0
# expect_record TEXT: lettrix.cfg is 31 bytes and holds TEXT (printf form)
# once unscrambled (4Ch added to every byte).
expect_record() {
    [ "$(stat -c %s "$WORK/lettrix.cfg")" = 31 ] || fail "the record is not 31 bytes"
    local plain expected
    plain="$(od -An -v -tu1 "$WORK/lettrix.cfg" | tr -s ' ' '\n' | grep -v '^$' |
        while read -r b; do printf '%02x' $(( (b + 0x4C) % 256 )); done)"
    expected="$(printf "$1" | od -An -v -tx1 | tr -d ' \n')"
    [ "$plain" = "$expected" ] || fail "saved record $plain, expected $expected"
}
expect_record 'SECRET  \0OFF\0GENERAL \0WORDS   \0'

# A second run shows the saved values; Alt-X and Y leave without saving.
# The program's own screen is cleared and left: the terminal shows what it
# showed before.
start 80 25 "echo shown before lxconfig; '$BIN_DIR/lxconfig'"
wait_for "Default Library:"
wait_for "SECRET"
wait_for "WORDS"
keys M-x
wait_for "Quit LXCONFIG, are you sure?"
keys y
wait_exit 0
wait_for "shown before lxconfig"
screen | grep -q "Configeration" && fail "lxconfig's screen is still shown"
# A save that cannot be written (a file size limit of 0): "File write error."
# after the terminal is given back, exit code 1, the old file and nothing
# else. While the screen is shown, standard output is kept in a file, which
# the same limit binds: it must neither end the program nor lose the line.
cp "$SAMPLE" "$WORK/lettrix.cfg"
start 80 25 "(ulimit -f 0; exec '$BIN_DIR/lxconfig')"
wait_for "Default Library:"
keys new C-j
wait_for "Is this information correct?"
keys Enter
wait_exit 1
wait_for "File write error."
[ "$("${TMUX_CMD[@]}" display -p -t e2e '#{alternate_on}')" = 0 ] || fail "the terminal is still on the full screen"
cmp -s "$SAMPLE" "$WORK/lettrix.cfg" || fail "the failed save changed lettrix.cfg"
[ "$(cd "$WORK" && ls -d lettrix.cfg*)" = lettrix.cfg ] || fail "the failed save left $(cd "$WORK" && ls -d lettrix.cfg*)"

# A pipe named lettrix.cfg is refused at once, before anything is drawn.
rm -f "$WORK/lettrix.cfg"
mkfifo "$WORK/lettrix.cfg"
start 80 25 "'$BIN_DIR/lxconfig'"
wait_exit 1
wait_for "File read error"
rm -f "$WORK/lettrix.cfg"

# A save interrupted by SIGTERM or by the terminal going away leaves the
# old file or the new one and nothing else. The save's first flush is held
# up for 3 s by strace, and the signal comes meanwhile.
if ! strace -o /dev/null true 2>/dev/null; then
    echo "lxconfig: strace cannot trace here; the interrupted saves are not tried" >&2
    exit 77
fi
for how in SIGTERM closed-terminal; do
    cp "$SAMPLE" "$WORK/lettrix.cfg"
    rm -f "$WORK/pid"
    start 80 25 "strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000:when=1 \
        sh -c 'echo \$\$ > pid; exec \"$BIN_DIR/lxconfig\"'"
    wait_for "Default Library:"
    keys new C-j
    wait_for "Is this information correct?"
    keys Enter
    for ((i = 0; i < 400; i++)); do
        compgen -G "$WORK/lettrix.cfg.*" >/dev/null && break
        sleep 0.05
    done
    compgen -G "$WORK/lettrix.cfg.*" >/dev/null || fail "$how: the save never began"
    pid="$(cat "$WORK/pid")"
    if [ "$how" = SIGTERM ]; then kill -TERM "$pid"; else "${TMUX_CMD[@]}" kill-server; fi
    compgen -G "$WORK/lettrix.cfg.*" >/dev/null || fail "$how: the save was over before the signal came"
    for ((i = 0; i < 400; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "$how: lxconfig did not end"
    left="$(cd "$WORK" && ls -d lettrix.cfg*)"
    [ "$left" = lettrix.cfg ] || fail "$how: the directory holds $left"
    expect_record 'NEW     \0 ON\0GENERAL \0        \0'
    if [ "$how" = SIGTERM ]; then
        wait_exit 1
        [ "$("${TMUX_CMD[@]}" display -p -t e2e '#{alternate_on}')" = 0 ] || fail "the terminal is still on the full screen"
    fi
done
echo "lxconfig ok"
