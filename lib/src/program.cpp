// A program's life on the screen: its end, its lines for standard output,
// the console clear, and stepping aside for another program.
#include "internal.h"

#include <cstdio>
#include <cstdlib>

using namespace textwin;

extern "C" {

void textwin_exit(int code) {
    if (EmulatedPc *pc = machine_installed()) pc->exit(code);
    std::exit(code);
}

void textwin_output_line(const char *line) {
    if (!line) line = "";
    if (EmulatedPc *pc = machine_installed()) {
        pc->write_line(line);
        return;
    }
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void textwin_clear_console(void) {
    if (EmulatedPc *pc = machine_installed()) pc->clear_console();
}

int textwin_suspend(void) {
    EmulatedPc *pc = machine_installed();
    if (!pc) return TEXTWIN_NOT_STARTED;
    if (!pc->suspended()) pc->suspend();
    return TEXTWIN_OK;
}

int textwin_resume(void) {
    EmulatedPc *pc = machine_installed();
    if (!pc) return TEXTWIN_NOT_STARTED;
    return pc->resume() ? TEXTWIN_OK : TEXTWIN_NOT_SUSPENDED;
}

}  // extern "C"
