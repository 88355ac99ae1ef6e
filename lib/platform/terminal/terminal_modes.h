// The changes the program makes to the terminal, each recorded with what
// undoes it before it is made, on a stack that is unwound newest first on
// every way out: the end of the program, a suspension, the signals that end
// it, a crash. Unwinding is async-signal-safe and never blocks for long: the
// escape sequences that undo a change are written without blocking and
// given up when the terminal takes nothing for a while, and the terminal's
// settings (termios) are put back even then.
#pragma once

#include <cstddef>
#include <termios.h>

namespace textwin::terminal::modes {

// The terminal: its settings are those of `input_fd`; escape sequences go to
// `output_fd` (a descriptor of the terminal the stack may make non-blocking
// for itself; see open_private_output).
void set_terminal(int input_fd, int output_fd);

// A descriptor of the same terminal as `fd` with a file description of its
// own, opened non-blocking, so that the undo writes never block and never
// change the flags the shell shares on `fd`; -1 when it cannot be opened.
int open_private_output(int fd);

// Records the terminal settings that unwinding puts back.
void record_settings(const termios &saved);
// Records the escape sequence that undoes a change about to be sent
// (at most 127 bytes; longer ones are cut at a sequence boundary by the caller).
void record_sequence(const char *undo);

// Records that standard output was sent to `capture_fd` (a file) while
// `real_fd` keeps the terminal: unwinding points standard output back at
// the terminal and writes there what the file caught, then closes it.
void record_capture(int real_fd, int capture_fd);

// Undoes every recorded change, newest first. Each write waits at most
// `patience_ms` for a terminal that takes nothing, then the remaining
// sequences are given up. Safe in a signal handler.
void unwind(int patience_ms);
// Number of changes recorded and not undone.
int depth();

// Writes all of `data` to `fd`, waiting at most `patience_ms` whenever the
// descriptor takes nothing. Returns false when it gave up. Safe in a signal
// handler; `fd` should be non-blocking.
bool write_patiently(int fd, const char *data, size_t size, int patience_ms);

}  // namespace textwin::terminal::modes
