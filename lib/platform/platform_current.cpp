/*
 * Keeps the single installed Platform; platform() prints a message and aborts until one is
 * installed, and end_program ends the process through it.
 */
#include "platform.h"

#include <cstdio>
#include <cstdlib>

namespace textwin {

namespace {
Platform *current = nullptr;
}

Platform &platform() {
    if (!current) {
        std::fputs("textwin: no platform installed (install the terminal or headless backend first)\n", stderr);
        std::abort();
    }
    return *current;
}

// Installing null puts things back as before any install.
void platform_install(Platform *p) { current = p; }
Platform *platform_installed() { return current; }

void end_program(int code) {
    platform().exit(code);
    std::abort();  // an exit that returned is a broken backend
}

}  // namespace textwin
