#!/usr/bin/env bash
# Both programs under a tight address-space limit (ulimit -v), on a terminal
# (a pty from script): from the lowest limit at which the program loads at
# all up to one at which it starts normally. Every run that runs out of
# memory ends with "Memory allocation error" and exit code 1, after giving
# the terminal back; none aborts.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
SAMPLE="$(cd "$(dirname "$0")/../.." && pwd)/lxconfig/sample/lettrix.cfg"
command -v script >/dev/null || { echo "memory: no script command" >&2; exit 77; }
cd "$WORK"
cp "$SAMPLE" "$WORK/lettrix.cfg"

# loads KB PROGRAM: true when the program gets past the dynamic loader.
loads() {
    local code=0
    (ulimit -v "$1"; exec "$BIN_DIR/$2") </dev/null >/dev/null 2>&1 || code=$?
    [ "$code" != 127 ]
}

# on_terminal KB PROGRAM: runs it on an 80 x 25 pty for at most 3 s; the
# terminal's output, then the exit code, in $WORK/out.
on_terminal() {
    script -qec "sh -c 'stty rows 25 cols 80; ulimit -v $1; TERM=xterm exec timeout --foreground 3 \"$BIN_DIR/$2\"'; echo \"exit=\$?\"" \
        /dev/null </dev/null >"$WORK/out" 2>&1 || true
}

for program in lxconfig lxread; do
    # The lowest limit at which it loads, to 16 KB.
    low=1024 high=262144
    loads "$high" "$program" || fail "$program does not load with $high KB"
    while ((high - low > 16)); do
        middle=$(((low + high) / 2))
        if loads "$middle" "$program"; then high=$middle; else low=$middle; fi
    done
    exhausted=0 started=0
    for ((limit = high; limit < high + 4096; limit += 8)); do
        on_terminal "$limit" "$program"
        out="$(tr -d '\r' <"$WORK/out")"
        code="$(grep -ao 'exit=[0-9]*' <<<"$out" | tail -1)"
        case "$code" in
        exit=127) ;;  # the loader, still
        exit=1)
            grep -aq 'Memory allocation error' <<<"$out" || fail "$program at $limit KB: exit code 1 without the message: $out"
            if grep -aq $'\e\[?1049h' <<<"$out"; then
                # The full screen was on: it is given back before the message.
                after="${out##*$'\e[?1049l'}"
                grep -aq 'Memory allocation error' <<<"$after" || fail "$program at $limit KB: the message came before the terminal was given back"
            fi
            exhausted=$((exhausted + 1))
            ;;
        exit=124)
            case "$program" in lxconfig) title="Configeration" ;; *) title="Documentation." ;; esac
            if grep -aq "$title" <<<"$out"; then started=1; break; fi
            ;;
        *) fail "$program at $limit KB: ${code:-no exit code}: $(grep -ao 'terminate[^\r]*' <<<"$out" || true)" ;;
        esac
    done
    ((started)) || fail "$program never started up to $limit KB"
    ((exhausted > 0)) || fail "$program: no limit between $high and $limit KB ran out of memory"
    echo "$program: loads from $high KB, ran out of memory $exhausted times, starts at $limit KB"
done
echo "memory ok"
