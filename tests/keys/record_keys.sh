#!/usr/bin/env bash
# Re-records the bytes real terminals send for the keys the key decoder must
# know, into tests/keys/recorded_keys.txt (the unit test's table reads it).
# Not run by the test suite: it needs an X server and the terminals
# (xvfb xterm rxvt-unicode sakura xdotool tmux python3).
#
# Each terminal runs keyrec.py, which sends the input modes the terminal
# backend asks for (or none: "stock"), takes raw mode and logs every read();
# xdotool types one key at a time and the new reads are that key's bytes.
# tmux is driven with send-keys.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/recorded_keys.txt}"
work="$(mktemp -d)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$work/home"
mkdir -p "$HOME"

# The input modes the terminal backend sets (terminal_backend.cpp keeps the same).
program_modes=$'\e[?1036;1039s\e[?1036h\e[?1039h\e[>4;1m\e='

xvfb_pid=
cleanup() {
    [ -n "${term_pid:-}" ] && kill "$term_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    tmux -L "keyrec-$$" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# -noreset: the keymap loaded below stays when the last client leaves.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# Letters beyond the US layout on spare keys, so that xdotool types them
# without remapping a key on the fly (which races with the terminal).
mkdir -p "$work/xkb/symbols"
cat >"$work/xkb/symbols/textwin" <<'XKB'
xkb_symbols "letters" {
    key <FK13> { [ ediaeresis, Ediaeresis ] };
    key <FK14> { [ eacute, Eacute ] };
    key <FK15> { [ udiaeresis, Udiaeresis ] };
    key <FK16> { [ ssharp, ssharp ] };
    key <FK17> { [ ntilde, Ntilde ] };
    key <FK18> { [ oslash, Oslash ] };
    key <FK19> { [ EuroSign, EuroSign ] };
};
XKB
setxkbmap -print | sed 's/\(xkb_symbols *{ *include "[^"]*\)"/\1+textwin(letters)"/' |
    xkbcomp -w0 -I"$work/xkb" - "$DISPLAY"

keys_basic=(a Z ctrl+r space Return BackSpace Tab shift+Tab Escape ctrl+j ctrl+h ctrl+BackSpace ctrl+Return)
keys_alt=(alt+x alt+shift+x alt+a alt+BackSpace alt+Return alt+Tab alt+Escape alt+1 alt+0 alt+minus alt+equal)
keys_nav=()
for k in Up Down Left Right Home End Prior Next Insert Delete; do
    keys_nav+=("$k" "shift+$k" "ctrl+$k" "alt+$k")
done
keys_fn=()
for n in $(seq 12); do keys_fn+=("F$n" "shift+F$n" "ctrl+F$n" "alt+F$n"); done
# The keypad, then Enter again with Num Lock toggled: xterm ignores the
# application keypad mode while Num Lock is on. (xdotool types the keypad
# digits with Num Lock on whatever the state.)
keys_pad=(KP_Enter ctrl+KP_Enter alt+KP_Enter KP_0 KP_1 KP_5 KP_9 KP_Decimal KP_Add KP_Subtract KP_Multiply KP_Divide
    Num_Lock KP_Enter Num_Lock)
texts=(é ü ß ñ ø €)
all_keys=("${keys_basic[@]}" "${keys_alt[@]}" "${keys_nav[@]}" "${keys_fn[@]}" "${keys_pad[@]}")

: >"$out.new"
{
    echo "# Bytes real terminals sent for each key, recorded by tests/keys/record_keys.sh"
    echo "# under Xvfb with xdotool (tmux: send-keys), locale C.UTF-8 unless the"
    echo "# terminal's name says otherwise. Columns: terminal, key, the bytes of each"
    echo "# read() in hex, reads separated by '|'; 'none' when the terminal sent nothing"
    echo "# (it kept the key for itself). 'program' terminals had the backend's input"
    echo "# modes set; 'stock' ones none."
} >>"$out.new"

# lines FILE: the number of lines in FILE.
lines() { wc -l <"$1"; }

# collect FILE BEFORE: the reads after line BEFORE, once the terminal is quiet.
collect() {
    local file="$1" before="$2" i n quiet=0
    for ((i = 0; i < 30; i++)); do
        [ "$(lines "$file")" -gt "$before" ] && break
        sleep 0.05
    done
    n="$(lines "$file")"
    while [ "$quiet" -lt 3 ]; do
        sleep 0.05
        if [ "$(lines "$file")" -eq "$n" ]; then quiet=$((quiet + 1)); else n="$(lines "$file")"; quiet=0; fi
    done
    if [ "$n" -eq "$before" ]; then echo none; return; fi
    tail -n +"$((before + 1))" "$file" | cut -d' ' -f2- | paste -sd'|' | sed 's/|/ | /g'
}

# record_x NAME MODES CLASS COMMAND...: a terminal under X, COLS x 25 cells.
# Keys are xdotool's names; "Num_Lock" toggles it for the keys after it
# (which are then written as "numlock:KEY"); "click:C,R" is a left click
# at column C, row R (0-based).
COLS=80
record_x() {
    local name="$1" modes="$2" class="$3" rec="$work/$1.rec" window k before label numlock=
    local width height x y
    shift 3
    rm -f "$rec" "$rec.ready"
    "$@" python3 "$here/keyrec.py" "$rec" "$(printf '%s' "$modes" | od -An -tx1 | tr -d ' \n')" \
        >"$work/$name.log" 2>&1 &
    term_pid=$!
    for _ in $(seq 200); do [ -e "$rec.ready" ] && break; sleep 0.1; done
    [ -e "$rec.ready" ] || { echo "$name did not start" >&2; cat "$work/$name.log" >&2; exit 1; }
    sleep 0.5
    touch "$rec"
    window="$(xdotool search --pid "$term_pid" --class "$class" 2>/dev/null | tail -1 || true)"
    [ -n "$window" ] || window="$(xdotool search --class "$class" | tail -1)"
    xdotool windowfocus --sync "$window"
    for k in "${keys[@]}"; do
        if [ "$k" = Num_Lock ]; then
            xdotool key Num_Lock
            if [ -n "$numlock" ]; then numlock=; else numlock="numlock:"; fi
            continue
        fi
        before="$(lines "$rec")"
        if [[ "$k" == click:* ]]; then
            eval "$(xdotool getwindowgeometry --shell "$window")"
            x="${k#click:}"
            y="${x#*,}"
            x="${x%,*}"
            xdotool mousemove --window "$window" $((2 + x * (WIDTH - 4) / COLS + 2)) \
                $((2 + y * (HEIGHT - 4) / 25 + 4)) click 1
        else
            xdotool key --clearmodifiers "$k"
        fi
        printf '%s\t%s\t%s\n' "$name" "$numlock$k" "$(collect "$rec" "$before")" >>"$out.new"
    done
    for t in "${texts[@]}"; do
        before="$(lines "$rec")"
        xdotool type "$t"
        printf '%s\t%s\t%s\n' "$name" "type:$t" "$(collect "$rec" "$before")" >>"$out.new"
    done
    kill "$term_pid" 2>/dev/null || true
    wait "$term_pid" 2>/dev/null || true
    term_pid=
}

# tmux's names for the keys above.
tmux_name() {
    local k="$1" mods="" base
    while [[ "$k" == *+?* ]]; do
        case "${k%%+*}" in shift) mods+="S-" ;; ctrl) mods+="C-" ;; alt) mods+="M-" ;; esac
        k="${k#*+}"
    done
    case "$k" in
    Return) base=Enter ;; BackSpace) base=BSpace ;; Prior) base=PPage ;; Next) base=NPage ;;
    Insert) base=IC ;; Delete) base=DC ;; minus) base=- ;; equal) base== ;; space) base=Space ;;
    KP_Enter) base=KPEnter ;; KP_Decimal) base=KP. ;; KP_Add) base=KP+ ;; KP_Subtract) base=KP- ;;
    KP_Multiply) base='KP*' ;; KP_Divide) base=KP/ ;; KP_*) base="KP${k#KP_}" ;;
    *) base="$k" ;;
    esac
    [ "$mods" = "S-" ] && [ "$base" = Tab ] && { echo BTab; return; }
    if [ "$mods" = "S-" ] && [ "${#base}" = 1 ]; then echo "${base^^}"; return; fi
    if [[ "$mods" == *S-* ]] && [ "${#base}" = 1 ]; then mods="${mods/S-/}"; base="${base^^}"; fi
    echo "$mods$base"
}

# record_tmux NAME MODES: tmux's own encoding of the keys, sent with send-keys.
record_tmux() {
    local name="$1" modes="$2" rec="$work/$1.rec" k before t=(tmux -L "keyrec-$$" -f /dev/null)
    rm -f "$rec" "$rec.ready"
    "${t[@]}" kill-server 2>/dev/null || true
    "${t[@]}" new-session -d -x 80 -y 25 \
        "python3 '$here/keyrec.py' '$rec' '$(printf '%s' "$modes" | od -An -tx1 | tr -d ' \n')'"
    "${t[@]}" set-option -g escape-time 10
    for _ in $(seq 200); do [ -e "$rec.ready" ] && break; sleep 0.1; done
    touch "$rec"
    sleep 0.3
    for k in "${keys[@]}"; do
        [ "$k" = Num_Lock ] && break  # tmux knows no Num Lock
        before="$(lines "$rec")"
        "${t[@]}" send-keys "$(tmux_name "$k")" 2>/dev/null || true
        printf '%s\t%s\t%s\n' "$name" "$k" "$(collect "$rec" "$before")" >>"$out.new"
    done
    for x in "${texts[@]}"; do
        [ "$x" = ø ] && continue  # tmux's key table has no such key
        before="$(lines "$rec")"
        "${t[@]}" send-keys -l "$x"
        printf '%s\t%s\t%s\n' "$name" "type:$x" "$(collect "$rec" "$before")" >>"$out.new"
    done
    "${t[@]}" kill-server
}

keys=("${all_keys[@]}")
record_x xterm-stock "" xterm xterm -geometry 80x25 -e
record_x xterm-program "$program_modes" xterm xterm -geometry 80x25 -e
record_x urxvt-program "$program_modes" URxvt urxvt -geometry 80x25 -e
record_x sakura-program "$program_modes" sakura sakura -c 80 -r 25 -e
record_tmux tmux-stock ""
record_tmux tmux-program "$program_modes"
# Eight-bit meta under a locale without UTF-8: raw bytes.
keys=(alt+x alt+BackSpace alt+1 alt+a x eacute)
texts=()
LANG=C LC_ALL=C record_x xterm-stock-C "" xterm xterm -geometry 80x25 -e
# Mouse reports: the backend's modes without SGR (X10 coordinates, then
# UTF-8 coordinates), and with all of them. 120 columns, so that a column
# beyond 95 shows the UTF-8 form.
mouse_modes=$'\e[?1000h\e[?1003h'
keys=(click:69,5 click:100,20)
texts=()
COLS=120
record_x xterm-mouse-x10 "$mouse_modes" xterm xterm -geometry 120x25 -e
record_x xterm-mouse-utf8 "$mouse_modes"$'\e[?1005h' xterm xterm -geometry 120x25 -e
record_x xterm-mouse-program "$mouse_modes"$'\e[?1005h\e[?1006h' xterm xterm -geometry 120x25 -e
record_x urxvt-mouse-program "$mouse_modes"$'\e[?1005h\e[?1006h' URxvt urxvt +sb -b 2 -geometry 120x25 -e
mv "$out.new" "$out"
echo "recorded into $out"
