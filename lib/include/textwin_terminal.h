// The terminal backend: installs a platform that shows the library's screen
// in the terminal on standard input and output. It takes the terminal over
// when the screen is first used and gives it back at exit, on the signals
// that end a program, and on a crash. Messages that name the program use
// `program_name`.
#pragma once

void textwin_use_terminal(const char *program_name);
