#!/usr/bin/env bash
# The key-code viewer receives the PC codes of keys as tmux sends them.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start 80 25 "'$BIN_DIR/example_keycodes'"
"${TMUX_CMD[@]}" set-option -s extended-keys on
wait_for "Key codes"

# check KEY CODE: after the key, the newest line the viewer wrote shows CODE.
check() {
    local key="$1" code="$2" i
    keys "$key"
    for ((i = 0; i < 100; i++)); do
        if screen | grep -o 'key [0-9A-F]\{4\}' | tail -1 | grep -q "key $code"; then return 0; fi
        sleep 0.05
    done
    fail "$key did not give $code"
}
check BTab 0F00
check C-Left 7300
check C-Right 7400
check Home 4700
check End 4F00
check DC 5300
check IC 5200
check Escape 011B
check C-j 1C0A
check a 1E61
check C-h 0E7F
check C-Enter 1C0A
keys M-x
wait_exit 0
echo "keycodes ok"
