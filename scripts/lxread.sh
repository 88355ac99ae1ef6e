#!/usr/bin/env bash
# Builds lxread and starts it in this terminal.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh" --run
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTWIN_TESTS=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc 2>/dev/null || echo 2)" --target lxread >/dev/null
exec "$here/build/lxread"
