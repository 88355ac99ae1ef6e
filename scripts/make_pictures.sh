#!/usr/bin/env bash
# Rewrites the README's pictures, docs/pictures/*.svg, from the screens the
# programs show now: builds the screen_pictures tool and runs it. Look at the
# pictures and at `git diff` before committing them; the test
# pictures.MatchTheScreensTheyShow fails until the committed pictures match.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --run
# The build directory of scripts/test.sh, or a new one without the tests.
[ -e build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTWIN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target screen_pictures >/dev/null
rm -f docs/pictures/*.svg
build/tools/screen_pictures lxconfig/sample/lettrix.cfg docs/pictures
