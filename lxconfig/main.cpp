/*
 * Starts the configuration program: it arranges for running out of memory to end the program,
 * answers `--help` or `--version` and exits, then starts the terminal (printing its status text
 * and exiting 1 if that fails) and runs config_main.
 */
#include "command_line.h"
#include "heap_exhaustion.h"
#include "config.h"
#include "config_help.h"
#include "textwin_terminal.h"

#include <cstdio>

int main(int argc, char **argv) {
    program_exit_on_heap_exhaustion("Memory allocation error");
    if (const int code = program_command_line(argc, argv, {"lxconfig", config_help_text}); code >= 0) return code;
    if (textwin_start_terminal("lxconfig") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    config_main();
}
