// Starting on the terminal: the checks that can refuse it, what terminfo
// and the environment say about it, and the machine installed on it.
#include "textwin_terminal.h"

#include "emulated_pc.h"
#include "terminal_backend.h"
#include "standard_streams.h"
#include "terminal_modes.h"
#include "terminfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

namespace textwin::terminal {

namespace {

bool env_set(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

std::string format(const char *pattern, const std::string &name, int a = 0, int b = 0) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, name.c_str(), a, b);
    return line;
}

// Colours, cursor shapes, mouse and the alternate screen, from terminfo and
// the environment.
void describe_terminal(TerminalSetup &setup) {
    const TermCaps caps = read_terminfo(1);
    const char *colorterm = std::getenv("COLORTERM");
    setup.colours = ColourMode::Eight;
    if (env_set("NO_COLOR") || caps.colours < 8) setup.colours = ColourMode::Mono;
    else if (colorterm && (!std::strcmp(colorterm, "truecolor") || !std::strcmp(colorterm, "24bit")))
        setup.colours = ColourMode::Direct;
    else if (caps.colours >= 16) setup.colours = ColourMode::Sixteen;
    const char *term = std::getenv("TERM");
    const bool console = term && std::strncmp(term, "linux", 5) == 0;
    setup.console = console;
    setup.cursor_shapes = !console;
    setup.mouse = !console;
    setup.charset = LocaleCharset::from_environment();
    setup.glyphs = ScreenGlyphs(setup.charset, caps.line_drawing);
    if (!caps.enter_screen.empty()) setup.enter_screen = caps.enter_screen;
    if (!caps.exit_screen.empty()) setup.exit_screen = caps.exit_screen;
    if (env_set("ESCDELAY")) setup.esc_delay_ms = std::atol(std::getenv("ESCDELAY"));
}

// Whatever way the program ends, the terminal is given back and the kept
// lines are shown: also when main simply returns.
void finish_at_exit() {
    if (EmulatedPc *pc = machine_installed()) pc->finish();
}

}  // namespace

}  // namespace textwin::terminal

extern "C" int textwin_start_terminal(const char *program_name) {
    using namespace textwin;
    using namespace textwin::terminal;
    open_missing_standard_streams();
    const std::string name = program_name && *program_name ? program_name : "textwin";
    if (machine_installed()) {
        set_status_text(name + ": the screen is already in use");
        return TEXTWIN_ALREADY_STARTED;
    }
    if (!isatty(0) || !isatty(1)) {
        set_status_text(format("%s: standard input and output must be a terminal", name));
        return TEXTWIN_NOT_A_TERMINAL;
    }
    int rows = 25, cols = 80;
    TerminalBackend::read_size(1, &rows, &cols);
    if (rows < 25 || cols < 80) {
        set_status_text(format("%s: needs a terminal of at least 80 x 25 (this one is %d x %d)", name, cols, rows));
        return TEXTWIN_TOO_SMALL;
    }
    set_status_text("");
    // terminfo's own allocations do not survive a full heap: make sure the
    // heap has room first, through the allocator whose failure the program
    // can handle (its new-handler), and leave that room for terminfo.
    ::operator delete(::operator new(64 * 1024));

    TerminalSetup setup;
    setup.program_name = name;
    describe_terminal(setup);
    setup.screen_fd = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (setup.screen_fd < 0) setup.screen_fd = 1;
    setup.private_fd = modes::open_private_output(1);
    const bool mono = setup.colours == ColourMode::Mono;

    static TerminalBackend backend(std::move(setup));
    // Rows as the BIOS data area has them: anything but 43, 50 or 60 is 25.
    const int shown_rows = (rows == 43 || rows == 50 || rows == 60) ? rows : 25;
    static EmulatedPc pc(backend, shown_rows, 80);
    // A monochrome terminal answers as a monochrome VGA, so the library's
    // own monochrome mapping applies.
    pc.answers().display_code = mono ? 7 : 8;
    pc.answers().rows_byte = shown_rows - 1;
    machine_install(&pc);
    install_signal_handlers();
    std::atexit(finish_at_exit);
    return TEXTWIN_OK;
}
