// The terminal backend: the emulated PC shown in a real terminal. Raw mode,
// the alternate screen, changed cells only, our own key decoder, SGR mouse
// reports for the mouse driver, the printer as a print destination.
#pragma once

#include "backend.h"
#include "cp437_output.h"
#include "key_decoder.h"
#include "print_destination.h"
#include "screen_writer.h"

#include <memory>
#include <string>
#include <termios.h>
#include <vector>

namespace textwin::terminal {

// What the start routine found out about the terminal.
struct TerminalSetup {
    std::string program_name;
    ColourMode colours = ColourMode::Eight;
    bool console = false;       // the Linux console:
    bool cursor_shapes = true;  // it has no cursor shapes
    bool mouse = true;          // nor mouse reports
    LocaleCharset charset;      // what the terminal and standard output are sent in
    ScreenGlyphs glyphs;        // each code page 437 glyph in it
    std::string enter_screen = "\x1b[?1049h";  // alternate screen, from terminfo
    std::string exit_screen = "\x1b[?1049l";
    long esc_delay_ms = 25;
    int screen_fd = 1;   // where the screen goes (standard output's terminal)
    int private_fd = -1; // the same terminal, non-blocking, for the undo writes
};

class TerminalBackend final : public Backend {
public:
    explicit TerminalBackend(TerminalSetup setup);
    ~TerminalBackend() override;

    void begin() override;
    void end() override;
    void finish() override;
    void show(const Frame &frame) override;
    void bell() override { bell_ = true; }
    bool wait_input(int timeout_ms, InputSink &into) override;
    TimeOfDay clock() override;
    void printer_byte(char ch) override { printer_->put(ch); }
    void printer_end_job() override { printer_->end_job(); }
    void output_line(const std::string &line) override;
    bool has_mouse() override { return setup_.mouse; }
    void report_mouse() override;
    bool pointer_absolute() const override { return false; }
    [[noreturn]] void exit_process(int code) override;

    // The terminal's size (rows, columns) as it is now.
    static bool read_size(int fd, int *rows, int *cols);

    // A mode the program sets while it holds the terminal, with what undoes it.
    struct Mode {
        std::string set, undo;
    };

private:
    void take_over();
    void give_back();
    // Takes the terminal back after the program was stopped and continued.
    void catch_up();
    void capture_stdout();
    void write_screen(const std::string &bytes);

    TerminalSetup setup_;
    std::vector<Mode> modes_;
    bool held_ = false;  // the terminal is ours (raw, alternate screen)
    int term_rows_ = 25, term_cols_ = 80;
    ScreenWriter writer_;
    std::unique_ptr<PrintDestination> printer_;
    KeyDecoder decoder_;
    bool capturing_ = false;  // standard output goes to a file meanwhile
    std::vector<std::string> kept_lines_;  // lines kept when it cannot
    bool bell_ = false;
    bool mouse_on_ = false;
};

// The signals that end, stop or resize the program while it holds the
// terminal. Installed once; signals the program was started with ignored
// stay ignored.
void install_signal_handlers();
// Set by the handlers, read and cleared by the backend.
bool take_resize_notice();
bool take_resume_notice();
// Counts suspensions, so a screen write cut by one is abandoned.
unsigned suspensions();

}  // namespace textwin::terminal
