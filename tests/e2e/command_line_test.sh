#!/usr/bin/env bash
# The programs' command line, on a real pseudo-terminal and without one:
# --help and --version answer and end, any other argument is refused with
# one line and exit code 2, and none of them takes the terminal over or
# changes its modes. The manual pages render without warnings and agree
# with --help and --version.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
VERSION="$(sed -n 's/^project(textwin VERSION \([0-9][0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
[ -n "$VERSION" ] || fail "no project version in CMakeLists.txt"
ESC=$'\e'

# on_terminal NAME PROGRAM ARGUMENT: runs the program on a pseudo-terminal.
# Every byte it sent there lands in NAME.out (the terminal's CR LF line ends
# kept), its exit code in NAME.rc, the terminal modes before and after in
# NAME.before and NAME.after.
on_terminal() {
    local name="$1" command
    command="stty -g > $name.before; $(printf '%q %q' "$2" "$3"); echo \$? > $name.rc; stty -g > $name.after"
    (cd "$WORK" && script -q -e -c "$command" "$name.typescript" < /dev/null > /dev/null)
    # The typescript adds a line before and two lines after what was sent.
    sed '1d' "$WORK/$name.typescript" | head -n -2 > "$WORK/$name.out"
    cmp -s "$WORK/$name.before" "$WORK/$name.after" || fail "$name changed the terminal's modes"
    if grep -q "$ESC" "$WORK/$name.out"; then fail "$name sent escape sequences to the terminal"; fi
}

# Environment variables named by --help and by the manual page's ENVIRONMENT.
help_variables() { sed -n '/^Environment:/,/^$/p' | sed -n 's/^  \([A-Z][A-Z_]*\) .*/\1/p' | sort; }
man_variables() { sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' "$1" | sed -n 's/^\.B \([A-Z][A-Z_]*\)$/\1/p' | sort; }

for program in lxread lxconfig; do
    bin="$BIN_DIR/$program"

    # Without a terminal (the programs themselves refuse to start there).
    "$bin" --help < /dev/null > "$WORK/help.txt" 2> "$WORK/err.txt" || fail "$program --help: exit code $?"
    [ ! -s "$WORK/err.txt" ] || fail "$program --help wrote to standard error"
    head -1 "$WORK/help.txt" | grep -qx "Usage: $program \[--help | --version\]" || fail "$program --help: no usage line"
    for variable in ESCDELAY NO_COLOR COLORTERM TERM; do
        grep -q "^  $variable " "$WORK/help.txt" || fail "$program --help does not name $variable"
    done
    [ "$("$bin" --version < /dev/null)" = "$program $VERSION" ] || fail "$program --version: wrong answer"
    code=0
    "$bin" --colour < /dev/null > "$WORK/out.txt" 2> "$WORK/err.txt" || code=$?
    [ "$code" = 2 ] || fail "$program --colour: exit code $code, expected 2"
    [ ! -s "$WORK/out.txt" ] || fail "$program --colour wrote to standard output"
    [ "$(cat "$WORK/err.txt")" = "$program: unknown argument '--colour' (try --help)" ] ||
        fail "$program --colour: wrong message: $(cat "$WORK/err.txt")"

    # On a terminal: the same answers, nothing else sent, the modes kept.
    on_terminal "$program-help" "$bin" --help
    [ "$(cat "$WORK/$program-help.rc")" = 0 ] || fail "$program --help on a terminal: exit code"
    tr -d '\r' < "$WORK/$program-help.out" | cmp -s - "$WORK/help.txt" || fail "$program --help on a terminal differs"
    on_terminal "$program-version" "$bin" --version
    [ "$(cat "$WORK/$program-version.out")" = "$program $VERSION"$'\r' ] || fail "$program --version on a terminal"
    on_terminal "$program-unknown" "$bin" x
    [ "$(cat "$WORK/$program-unknown.rc")" = 2 ] || fail "$program x on a terminal: exit code"
    [ "$(cat "$WORK/$program-unknown.out")" = "$program: unknown argument 'x' (try --help)"$'\r' ] ||
        fail "$program x on a terminal: wrote $(od -c "$WORK/$program-unknown.out")"

    # The manual page: no warnings, the same version and environment.
    page="$ROOT/docs/man/$program.1"
    warnings="$(groff -man -ww -z "$page" 2>&1)"
    [ -z "$warnings" ] || fail "$program.1: $warnings"
    MANWIDTH=80 man --warnings -l "$page" 2> "$WORK/man-err.txt" | grep -q "^NAME" || fail "man -l $program.1 shows nothing"
    if grep -qi "warning" "$WORK/man-err.txt"; then fail "man -l $program.1: $(cat "$WORK/man-err.txt")"; fi
    head -1 "$page" | grep -q "\"textwin $VERSION\"" || fail "$program.1 does not carry version $VERSION"
    diff <(help_variables < "$WORK/help.txt") <(man_variables "$page") > "$WORK/variables.diff" ||
        fail "--help and $program.1 name different environment variables: $(cat "$WORK/variables.diff")"
done
echo "command line ok"
