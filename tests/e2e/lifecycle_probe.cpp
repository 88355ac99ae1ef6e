// A program's life on the terminal through the public routines only: lines
// for standard output and its own printf while the screen is shown, a
// suspension around another program, a plain return from main, and a crash
// of a stack that ran out.
#include "textwin.h"
#include "textwin_terminal.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Never reached: the recursion runs until the stack is gone.
volatile long deepest = -1;

long run_out_of_stack(long depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == deepest) return frame[0];
    return run_out_of_stack(depth + 1) + frame[0];
}
}  // namespace

int main() {
    if (textwin_start_terminal("lifecycle_probe") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    scr_video_init();
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    win_puts("probe screen: s runs a command, q returns from main, o overflows the stack\n");
    std::printf("1 printed while the screen is shown\n");
    textwin_output_line("2 a line for standard output");
    for (;;) {
        const int ch = key_read() & 0xFF;
        if (ch == 'q') break;
        if (ch == 'o') return static_cast<int>(run_out_of_stack(0));
        if (ch != 's') continue;
        if (textwin_suspend() != TEXTWIN_OK) return 2;
        // The command meets the terminal as the shell had it. A test may
        // give a command of its own (PROBE_COMMAND).
        const char *command = std::getenv("PROBE_COMMAND");
        const int status = std::system(command ? command
                                               : "stty -a | grep -q -- '-icanon' && echo '3 command saw raw mode' "
                                                 "|| echo '3 command saw the usual terminal'");
        if (textwin_resume() != TEXTWIN_OK || status != 0) return 3;
        win_puts("resumed\n");
    }
    std::printf("4 printed after the last key\n");
    return 0;
}
