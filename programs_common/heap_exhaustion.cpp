// When the heap runs out, the program ends with a message instead of an
// exception that nothing can catch (at start-up not even the exception
// itself can be allocated, and the runtime aborts). Nothing on this way out
// allocates: the new-handler notes the failure and calls exit; the exit
// handlers registered after this one (the terminal backend's among them)
// give the terminal back first; the handler registered here runs after them
// and writes the message on the normal screen.
#include "heap_exhaustion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

const char *exhaustion_message = nullptr;
volatile bool heap_exhausted = false;

void write_message() {
    if (!heap_exhausted || !exhaustion_message) return;
    std::fflush(stdout);
    const size_t length = std::strlen(exhaustion_message);
    if (write(1, exhaustion_message, length) == static_cast<ssize_t>(length)) (void)write(1, "\n", 1);
}

[[noreturn]] void on_heap_exhausted() {
    // Out of memory again while ending: end without running anything more.
    if (heap_exhausted) _exit(1);
    heap_exhausted = true;
    std::exit(1);
}

}  // namespace

void program_exit_on_heap_exhaustion(const char *message) {
    exhaustion_message = message;
    std::atexit(write_message);
    std::set_new_handler(on_heap_exhausted);
}
