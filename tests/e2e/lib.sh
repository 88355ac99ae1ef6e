# Helpers for driving the real programs in tmux: a private server, a fixed
# 80 x 25 window, a low escape-time, and waits on what the screen shows.
set -euo pipefail

BIN_DIR="$(cd "$1" && pwd)"
WORK="$(mktemp -d)"
RUN=0
TMUX_CMD=(tmux -L "textwin-e2e-$$-0" -f /dev/null)

cleanup() {
    "${TMUX_CMD[@]}" kill-server 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    "${TMUX_CMD[@]}" capture-pane -p -t e2e >&2 2>/dev/null || true
    exit 1
}

# start COLUMNS ROWS COMMAND: runs the command in a new window (a UTF-8
# terminal, so under a UTF-8 locale); its exit code lands in $WORK/exit.
start() {
    local cols="$1" rows="$2"
    shift 2
    rm -f "$WORK/exit"
    # Each run gets a server of its own, so no run meets a server on its way out.
    "${TMUX_CMD[@]}" kill-server 2>/dev/null || true
    RUN=$((RUN + 1))
    TMUX_CMD=(tmux -L "textwin-e2e-$$-$RUN" -f /dev/null)
    "${TMUX_CMD[@]}" new-session -d -s e2e -x "$cols" -y "$rows" \
        "cd '$WORK' && export TERM=screen-256color LC_ALL=C.UTF-8 && $* ; echo \$? > '$WORK/exit'; sleep 600"
    "${TMUX_CMD[@]}" set-option -g escape-time 10 >/dev/null
}

screen() { "${TMUX_CMD[@]}" capture-pane -p -t e2e; }
screen_colours() { "${TMUX_CMD[@]}" capture-pane -p -e -t e2e; }

# wait_for TEXT [SECONDS]: until the screen shows the text.
wait_for() {
    local text="$1" limit="${2:-10}" i
    for ((i = 0; i < limit * 20; i++)); do
        if screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    fail "the screen never showed: $text"
}

# wait_gone TEXT: until the screen no longer shows the text.
wait_gone() {
    local text="$1" i
    for ((i = 0; i < 200; i++)); do
        if ! screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    fail "the screen still shows: $text"
}

# wait_exit CODE: until the program ended, with that exit code.
wait_exit() {
    local expected="$1" i
    for ((i = 0; i < 200; i++)); do
        if [ -s "$WORK/exit" ]; then
            local code
            code="$(cat "$WORK/exit")"
            [ "$code" = "$expected" ] || fail "exit code $code, expected $expected"
            return 0
        fi
        sleep 0.05
    done
    fail "the program did not end"
}

keys() { "${TMUX_CMD[@]}" send-keys -t e2e "$@"; }

# From the main menu: the order form as it stands, printed.
print_order() {
    keys r
    wait_for "Registration Form"
    keys Escape
    wait_for "Print out the registration?"
    keys y
    wait_for "Press any key to begin."
    keys p
    wait_gone "Registration Form"
    wait_for "[ MAIN MENU ]"
}

# golden_text FILE: the text rows of a golden screen (see
# tests/support/golden_file.h), trailing blanks removed, as `screen` shows them.
golden_text() {
    sed -n '/^attributes:$/q; s/^ *[0-9]* |\(.*\)|$/\1/; s/ *$//; p' "$1"
}
