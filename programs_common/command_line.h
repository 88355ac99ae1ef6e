// The programs' command line: `--help`, `--version` and nothing else. It is
// read before the terminal is touched, so asking for help or giving a wrong
// argument never changes the screen or the terminal's modes.
#pragma once

#include <cstdio>

struct ProgramDescription {
    const char *name;  // as the user types it; starts every message
    const char *help;  // the whole --help text, ending in a newline
};

// The version of the project the programs belong to ("1.0.0").
const char *program_version();

// Reads the arguments. Returns -1 when there is nothing to answer and the
// program should start; otherwise the exit code to end with at once:
// 0 after the help or the version went to `out`, 2 after a one-line
// refusal of an unknown argument went to `err`, 1 when `out` could not be
// written (the reason goes to `err`).
int program_command_line(int argc, const char *const *argv, const ProgramDescription &program,
                         std::FILE *out = stdout, std::FILE *err = stderr);
