/*
 * Starts the reader: it arranges for running out of memory to end the program, answers `--help` or
 * `--version` and exits, then takes the terminal and runs reader_main.
 */
#include "command_line.h"
#include "heap_exhaustion.h"
#include "reader.h"
#include "reader_help.h"
#include "textwin_terminal.h"

int main(int argc, char **argv) {
    program_exit_on_heap_exhaustion("Memory allocation error");
    if (const int code = program_command_line(argc, argv, {"lxread", reader_help_text}); code >= 0) return code;
    textwin_use_terminal("lxread");
    reader_main();
}
