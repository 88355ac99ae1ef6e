#!/usr/bin/env bash
# Uses textwin as projects outside it do, each step a ctest test:
#   run.sh install BUILD WORK       installs the build tree into WORK/prefix
#   run.sh cmake-package BUILD WORK  a C++ project with find_package(textwin),
#                                    and one in C alone
#   run.sh pkg-config BUILD WORK     a C program built with pkg-config's flags
#   run.sh subdirectory BUILD WORK   a project with add_subdirectory(textwin)
# The projects are configured with the build tree's generator and compilers
# (CMAKE_GENERATOR, CC, CXX in the environment).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
step="$1" build="$2" work="$3"
prefix="$work/prefix"

# Each output project is configured afresh.
configure() {
    local name="$1"
    shift
    rm -rf "${work:?}/$name"
    cmake -S "$here/$name" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release "$@"
}

case "$step" in
install)
    rm -rf "${prefix:?}"
    cmake --install "$build" --prefix "$prefix"
    ;;
cmake-package)
    for project in cmake_package cmake_package_c; do
        configure $project -DCMAKE_PREFIX_PATH="$prefix"
        cmake --build "$work/$project" -j2
        "$work/$project/screens"
        "$work/$project/terminal_start" </dev/null
    done
    ;;
pkg-config)
    export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    out="$work/pkg_config"
    rm -rf "$out"
    mkdir -p "$out"
    cc="${CC:-cc}"
    # shellcheck disable=SC2046
    "$cc" -std=c11 -Wall -Wextra -pedantic-errors -I"$here/common" -o "$out/screens" \
        "$here/c/screens.c" "$here/common/scene.c" $(pkg-config --cflags --libs textwin-headless)
    # shellcheck disable=SC2046
    "$cc" -std=c11 -Wall -Wextra -pedantic-errors -o "$out/terminal_start" \
        "$here/c/terminal_start.c" $(pkg-config --cflags --libs textwin-terminal)
    "$out/screens"
    "$out/terminal_start" </dev/null
    ;;
subdirectory)
    configure subdirectory -DTEXTWIN_SOURCE_DIR="$source_dir" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    cmake --build "$work/subdirectory" -j2 --target unit_tests
    "$work/subdirectory/unit_tests"
    ;;
*)
    echo "run.sh: unknown step $step" >&2
    exit 2
    ;;
esac
