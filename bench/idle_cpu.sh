#!/usr/bin/env bash
# CPU time lxread uses while it waits at its main menu (clock running), and
# the time to its first complete screen. Usage: bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
bin="$(cd "$1" && pwd)/lxread"
seconds="${2:-10}"
sock="textwin-bench-$$"
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 "TERM=screen-256color '$bin'"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
start=$(date +%s%N)
until tmux -L "$sock" capture-pane -p | grep -q "(Alt_X)=Quit"; do sleep 0.005; done
echo "first complete screen: $(( ($(date +%s%N) - start) / 1000000 )) ms"
shell=$(tmux -L "$sock" display-message -p '#{pane_pid}')
pid=$(pgrep -P "$shell" -x lxread || echo "$shell")
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "cpu while waiting ${seconds} s: $(( (after - before) * 1000 / hz )) ms"
