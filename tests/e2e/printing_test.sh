#!/usr/bin/env bash
# lxread printing the order letter to destinations that block or fail, in a
# real terminal: the program stays responsive, the message comes after it
# has ended, the exit code says the job failed, a print file keeps only
# whole letters, and nothing the print command started is left running.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# wait_for_line GREP_OPTION LINE: until a whole line shows it (-F as it is,
# -E a pattern); wrapped lines are joined, for messages longer than the
# terminal is wide.
wait_for_line() {
    local how="$1" line="$2" i
    for ((i = 0; i < 400; i++)); do
        if "${TMUX_CMD[@]}" capture-pane -p -J -t e2e | grep -qx "$how" -- "$line"; then return 0; fi
        sleep 0.05
    done
    fail "the screen never showed the line: $line"
}

# Still answering keys: a menu opens and closes, Alt-X asks and quits.
still_responsive_then_quit() {
    keys d
    wait_for "[ Documentation Menu ]"
    keys Escape
    wait_gone "[ Documentation Menu ]"
    keys M-x
    wait_for "Quit LXREAD, are you sure?"
    keys y
}

# Standard error closed: the command's pipe is not lost to it.
start 80 25 "LXPRINTER='|cat > piped.txt' '$BIN_DIR/lxread' 2>&-"
wait_for "[ MAIN MENU ]"
print_order
keys Escape
wait_exit 0
grep -q "TOTAL \$   0.00" "$WORK/piped.txt" || fail "the command did not receive the letter"
letter_size="$(wc -c < "$WORK/piped.txt")"

# A FIFO that nobody reads: the job fails at once instead of blocking.
mkfifo "$WORK/fifo"
start 80 25 "LXPRINTER='$WORK/fifo' '$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
print_order
still_responsive_then_quit
wait_exit 1
wait_for_line -F "lxread: printing failed: no program is reading the FIFO '$WORK/fifo'; the job ($letter_size bytes) was not printed"

# A print command that ignores SIGTERM: stopped for good at the end, along
# with what it started.
stubborn='trap "" TERM; echo $$ > pids; sleep 100 & echo $! >> pids; wait'
printf '|%s' "$stubborn" > "$WORK/printer"
start 80 25 "LXPRINTER=\"\$(cat printer)\" '$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
print_order
still_responsive_then_quit
wait_for_line -F "lxread: printing failed: '$stubborn' did not end within 3 s after it had the job ($letter_size bytes) and was killed with SIGKILL, since SIGTERM did not end it"
wait_exit 1
for pid in $(cat "$WORK/pids"); do
    state="$(ps -o stat= -p "$pid" 2>/dev/null || true)"
    case "$state" in "" | Z*) ;; *) fail "process $pid of the print command still runs ($state)" ;; esac
done

# A print file that cannot take the whole letter (the file size limit
# leaves room for 500 more bytes): the part written is taken back out.
head -c $((3 * 1024 - 500)) /dev/zero | tr '\0' 'k' > "$WORK/full.txt"
cp "$WORK/full.txt" "$WORK/full.before"
start 80 25 "ulimit -f 3; LXPRINTER='$WORK/full.txt' '$BIN_DIR/lxread'"
wait_for "[ MAIN MENU ]"
print_order
keys Escape
wait_exit 1
wait_for_line -E "lxread: printing failed: cannot write '.*/full.txt': File too large; the unfinished job \(500 bytes of $letter_size\) was taken back out, the file is as it was"
cmp -s "$WORK/full.txt" "$WORK/full.before" || fail "the print file keeps part of a letter"

echo "printing ok"
