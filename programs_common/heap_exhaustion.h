// The programs' way out when the heap runs out.
#pragma once

// From now on an allocation that fails ends the program with exit code 1
// (no exception escapes): `message` is written on standard output once the
// exit handlers registered later have run, the terminal backend's among
// them, which give the terminal back. Call it first in main.
void program_exit_on_heap_exhaustion(const char *message);
