// The terminal backend: the emulated PC shown in a real terminal. Raw mode,
// the alternate screen, changed cells only, our own key decoder, SGR mouse
// reports as a mouse driver, the printer as a print destination; the
// terminal is given back on every way out.
#include "textwin_terminal.h"

#include "../emulated_pc.h"
#include "cp437_output.h"
#include "input_charset.h"
#include "key_decoder.h"
#include "locale_charset.h"
#include "print_destination.h"
#include "screen_writer.h"
#include "standard_streams.h"
#include "terminfo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace textwin::terminal {

namespace {

// Monotonic milliseconds, for example 3 s and 250000000 ns give 3250.
long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Unset and empty both count as not set.
bool env_set(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

// Keeps retrying on EINTR and EAGAIN, and returns without a report on any other error or a
// zero-byte write.
void write_all(int fd, const char *data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Kept in plain storage so the signal handlers can use them.
char restore_sequence[256];
// Filled by start(); append_sequence keeps each length below 255.
size_t restore_length = 0;
char enter_sequence[256];
size_t enter_length = 0;
termios saved_termios{};
termios raw_termios{};
// True between take_terminal and give_back_terminal. The exchange there lets only the first caller
// write the restore sequence, whether that is a handler, the destructor or finish.
std::atomic<bool> terminal_taken{false};
// Set on taking the terminal, so the next present invalidates the writer and sends the whole
// screen again.
std::atomic<bool> need_redraw{false};
// Set by the SIGWINCH handler; present reads the new size.
std::atomic<bool> size_changed{false};

void give_back_terminal() {
    if (!terminal_taken.exchange(false)) return;
    write_all(1, restore_sequence, restore_length);
    // TCSAFLUSH also discards input not yet read.
    tcsetattr(0, TCSAFLUSH, &saved_termios);
}

void take_terminal() {
    // Raw settings go in before the enter sequence, the reverse of give_back_terminal.
    tcsetattr(0, TCSAFLUSH, &raw_termios);
    write_all(1, enter_sequence, enter_length);
    terminal_taken = true;
    need_redraw = true;
}

void on_ending_signal(int) {
    give_back_terminal();
    // _exit skips atexit functions and destructors, so nothing runs after the terminal is given
    // back.
    _exit(1);
}

// Re-raising under the default action makes the process die of the same signal, so its status
// shows the crash.
void on_crash_signal(int sig) {
    give_back_terminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_suspend(int) {
    // Read before give_back_terminal clears it, so continuing takes the terminal back only if it
    // was held at the stop.
    const bool taken = terminal_taken.load();
    give_back_terminal();
    signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs: let it through, so
    // that the process stops here until it is continued.
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
    raise(SIGTSTP);
    // Continued: take the screen back and repaint it.
    signal(SIGTSTP, on_suspend);
    if (taken) take_terminal();
}

void on_resize(int) { size_changed = true; }

// The input modes the key decoder relies on. xterm sends Alt as an Esc
// prefix instead of an eight-bit meta character (metaSendsEscape and
// altSendsEscape; the terminal's own settings are saved and put back);
// Ctrl-Enter and the like come as modifyOtherKeys reports (reset to the
// terminal's own setting at exit); the keypad in application mode makes
// keypad Enter a key of its own (tmux sends LF, Ctrl-J, for it otherwise).
// The Linux console's keypad Enter is CR already, and its application
// keypad would turn the keypad's / * - into F2-F4: it is left alone there.
const char *input_modes_on(bool console) {
    return console ? "\x1b[?1036;1039s\x1b[?1036h\x1b[?1039h\x1b[>4;1m"
                   : "\x1b[?1036;1039s\x1b[?1036h\x1b[?1039h\x1b[>4;1m\x1b=";
}
const char *input_modes_off(bool console) {
    return console ? "\x1b[>4m\x1b[?1036;1039r" : "\x1b>\x1b[>4m\x1b[?1036;1039r";
}

// The emulated PC over a real terminal: screen calls start the terminal on first use, input is
// gathered by pump, and present sends the changed cells.
class TerminalPc final : public EmulatedPc {
public:
    explicit TerminalPc(std::string name)
        : EmulatedPc(25, 80), name_(std::move(name)), charset_(LocaleCharset::from_environment()) {
        printer_ = PrintDestination::from_environment();
        const char *delay = std::getenv("ESCDELAY");
        // ESCDELAY unset or empty gives 25 ms; a value atol cannot read gives 0.
        decoder_ = KeyDecoder(delay && *delay ? std::atol(delay) : 25, input_charset_for(charset_));
    }
    ~TerminalPc() override { give_back_terminal(); }

    // Every screen or cursor access calls start(), so the terminal is taken only when the program
    // first touches the screen.
    uint16_t *video_memory() override {
        start();
        return EmulatedPc::video_memory();
    }
    int memory_rows() const override { return rows_; }
    int memory_cols() const override { return cols_; }
    void set_cursor_shape(int s, int e) override {
        start();
        EmulatedPc::set_cursor_shape(s, e);
    }
    void get_cursor(int *r, int *c, int *s, int *e) override {
        start();
        EmulatedPc::get_cursor(r, c, s, e);
    }
    void set_cursor(int r, int c) override {
        start();
        EmulatedPc::set_cursor(r, c);
    }
    uint8_t bios_data_byte(int offset) override {
        start();
        return EmulatedPc::bios_data_byte(offset);
    }
    bool display_combination(int *code) override {
        start();
        return EmulatedPc::display_combination(code);
    }

    void dos_putc(int ch) override {
        // Only the bell is kept, to be sent by the next present; every other character is dropped.
        if (ch == 7) bell_ = true;
    }
    void printer_putc(int ch) override { printer_->put(static_cast<char>(ch)); }
    bool key_waiting() override {
        start();
        // pump(0) polls without waiting.
        pump(0);
        return !keys_.empty();
    }
    int console_read_char() override {
        if (!key_waiting()) return 0;
        const uint16_t code = keys_.front();
        keys_.pop_front();
        // Only the low byte of the queued code is returned, so 0x1C0D gives 0x0D; with no key
        // waiting, 0.
        return code & 0xFF;
    }
    TimeOfDay time_of_day() override {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        tm local{};
        localtime_r(&tv.tv_sec, &local);
        // Microseconds become hundredths: 456789 gives 45.
        return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
    }
    bool mouse_vector_set() override { return true; }
    uint16_t read_key() override {
        start();
        // A print job ends when the program waits for a key, and the screen is brought up to date
        // before any wait.
        printer_->end_job();
        present();
        for (;;) {
            pump(0);
            if (!keys_.empty()) {
                const uint16_t code = keys_.front();
                keys_.pop_front();
                return code;
            }
            const long deadline = decoder_.deadline();
            // With a pending escape due at now + 25 the wait is 25 ms; with none it is 1000 ms.
            // The printer may shorten either.
            pump(printer_->bounded_wait(deadline < 0 ? 1000 : std::max(0L, deadline - now_ms())));
            printer_->service();
            present();
        }
    }
    void idle_pause() override {
        start();
        printer_->end_job();
        present();
        if (!keys_.empty()) return;
        const long deadline = decoder_.deadline();
        // At most 100 ms, less when the decoder has an earlier deadline.
        const long wait = deadline < 0 ? 100 : std::min(100L, std::max(0L, deadline - now_ms()));
        pump(printer_->bounded_wait(wait));
    }

    int mouse_reset() override {
        start();
        const char *term = std::getenv("TERM");
        // The Linux console gets no mouse and reports 0; elsewhere it reports 0xFFFF.
        if (term && std::strncmp(term, "linux", 5) == 0) return 0;
        if (!mouse_on_) {
            mouse_on_ = true;
            // SGR reports where the terminal has them, else UTF-8 (1005) or
            // X10 ones, which the decoder reads too.
            static const char on[] = "\x1b[?1000h\x1b[?1003h\x1b[?1005h\x1b[?1006h";
            write_all(1, on, sizeof on - 1);
            // Added to the enter sequence, so taking the terminal again after a stop turns
            // reporting back on.
            append_sequence(enter_sequence, enter_length, on);
            decoder_.set_mouse_utf8(true);
        }
        return 0xFFFF;
    }
    void mouse_show() override {}
    void mouse_hide() override {}
    void mouse_position(int *buttons, int *x, int *y) override {
        pump(0);
        *buttons = buttons_;
        *x = pointer_x_;
        *y = pointer_y_;
    }
    void mouse_set_position(int x, int y) override {
        pump(0);
        // Ties the given pixel position to the last cell seen, so later motion moves the pointer
        // relative to it.
        anchor_x_ = pointer_x_ = x;
        anchor_y_ = pointer_y_ = y;
        anchor_row_ = last_row_;
        anchor_col_ = last_col_;
    }
    void mouse_press_info(int) override {}
    int mouse_release_info(int button, int *count, int *x, int *y) override {
        pump(0);
        // Only bit 0 of button picks the counter; reading it sets the count back to 0.
        const int b = button & 1;
        *count = releases_[b];
        *x = release_x_[b];
        *y = release_y_[b];
        releases_[b] = 0;
        return buttons_;
    }
    void mouse_text_pointer(int, int, int) override {}

    void write_line(const std::string &cp437_line) override {
        const std::string line = cp437_text_for_locale(cp437_line, charset_);
        if (terminal_taken) {
            // While the terminal is held, lines are kept and printed by finish after it is given
            // back.
            held_.push_back(line);
        } else {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }
    void clear_console() override {
        // Fills every cell with 0x0F20 and homes the cursor; nothing is sent until the next
        // present.
        for (auto &c : cells_) c = 0x0F20;
        EmulatedPc::set_cursor(0, 0);
    }
    [[noreturn]] void exit(int code) override {
        finish();
        // A print job that failed is the run's failure too.
        std::exit(code == 0 && printer_->failed() ? 1 : code);
    }

private:
    static void append_sequence(char *buffer, size_t &length, const char *text) {
        const size_t n = std::strlen(text);
        // Text that does not fit whole is left out whole, so a buffer never ends partway through a
        // sequence. Length 250 plus 10 bytes gives 260, so the text is skipped.
        if (length + n < 255) {
            std::memcpy(buffer + length, text, n);
            length += n;
        }
    }

    void start() {
        if (started_) return;
        started_ = true;
        // Standard input and standard output must both be terminals; otherwise the program exits
        // with status 1.
        if (!isatty(0) || !isatty(1)) {
            std::fprintf(stderr, "%s: standard input and output must be a terminal\n", name_.c_str());
            std::exit(1);
        }
        read_size();
        if (term_rows_ < 25 || term_cols_ < 80) {
            std::fprintf(stderr, "%s: needs a terminal of at least 80 x 25 (this one is %d x %d)\n", name_.c_str(),
                         term_cols_, term_rows_);
            std::exit(1);
        }
        const TermCaps caps = read_terminfo(1);
        const char *colorterm = std::getenv("COLORTERM");
        ColourMode mode = ColourMode::Eight;
        // NO_COLOR or fewer than 8 colours gives Mono before COLORTERM is looked at.
        if (env_set("NO_COLOR") || caps.colours < 8) mode = ColourMode::Mono;
        else if (colorterm && (!std::strcmp(colorterm, "truecolor") || !std::strcmp(colorterm, "24bit")))
            mode = ColourMode::Direct;
        else if (caps.colours >= 16) mode = ColourMode::Sixteen;
        const char *term = std::getenv("TERM");
        const bool console = term && std::strncmp(term, "linux", 5) == 0;
        const ScreenGlyphs glyphs(charset_, caps.line_drawing);
        writer_ = std::make_unique<ScreenWriter>(mode, !console, glyphs);
        // A monochrome terminal answers as a monochrome VGA, so the library's
        // own monochrome mapping applies.
        answers_.display_code = mode == ColourMode::Mono ? 7 : 8;
        // A 50-row terminal shows 50 rows; a 30-row one shows 25.
        const int rows = (term_rows_ == 43 || term_rows_ == 50 || term_rows_ == 60) ? term_rows_ : 25;
        resize(rows, 80);
        answers_.rows_byte = rows - 1;

        tcgetattr(0, &saved_termios);
        raw_termios = saved_termios;
        raw_termios.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
        raw_termios.c_cflag |= CS8;
        raw_termios.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
        // read waits for at least one byte, but pump reads only after poll has reported input.
        raw_termios.c_cc[VMIN] = 1;
        raw_termios.c_cc[VTIME] = 0;

        // Enter gets the alternate screen first. Restore ends with leaving it and puts line
        // drawing and input modes back before that, so the steps are undone in reverse order.
        enter_length = restore_length = 0;
        append_sequence(enter_sequence, enter_length, caps.enter_screen.empty() ? "\x1b[?1049h" : caps.enter_screen.c_str());
        append_sequence(enter_sequence, enter_length, "\x1b[?7l\x1b[2J");
        append_sequence(enter_sequence, enter_length, glyphs.enable_line_drawing().c_str());
        append_sequence(restore_sequence, restore_length, glyphs.exit_line_drawing().c_str());
        append_sequence(enter_sequence, enter_length, input_modes_on(console));
        append_sequence(restore_sequence, restore_length, input_modes_off(console));
        append_sequence(restore_sequence, restore_length,
                        "\x1b[0m\x1b[?1003l\x1b[?1000l\x1b[?1005l\x1b[?1006l\x1b[?7h\x1b[0 q\x1b[?25h\x1b[2J");
        append_sequence(restore_sequence, restore_length, caps.exit_screen.empty() ? "\x1b[?1049l" : caps.exit_screen.c_str());

        struct sigaction action{};
        sigemptyset(&action.sa_mask);
        action.sa_handler = on_ending_signal;
        // Handlers are in place before take_terminal, so a signal any time after the terminal is
        // taken gives it back.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
        action.sa_handler = on_crash_signal;
        action.sa_flags = SA_RESETHAND;
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
        action.sa_flags = 0;
        action.sa_handler = on_suspend;
        sigaction(SIGTSTP, &action, nullptr);
        action.sa_handler = on_resize;
        sigaction(SIGWINCH, &action, nullptr);
        // With SIGPIPE ignored, a write to a terminal that has gone returns an error instead of
        // ending the process.
        signal(SIGPIPE, SIG_IGN);
        take_terminal();
    }

    void read_size() {
        winsize size{};
        // A failed ioctl or a zero size keeps the previous values, which start at 80 x 25.
        if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            term_rows_ = size.ws_row;
            term_cols_ = size.ws_col;
        }
    }

    void present() {
        // Nothing is sent while the terminal is not held, as during a stop.
        if (!terminal_taken) return;
        if (size_changed.exchange(false)) {
            read_size();
            need_redraw = true;
        }
        if (need_redraw.exchange(false)) writer_->invalidate();
        CursorState cursor;
        cursor.row = cursor_row();
        cursor.col = cursor_col();
        // The cursor is shown only inside the real terminal.
        cursor.visible = cursor_visible() && cursor.row < term_rows_ && cursor.col < term_cols_;
        // A shape with end minus start of at least 3 is a block: 0 to 7 is a block, 6 to 7 is not.
        cursor.block = cursor_end() - cursor_start() >= 3;
        std::string out = writer_->update(cells_.data(), rows_, cols_, term_rows_, term_cols_, cursor);
        if (bell_) {
            out += '\a';
            bell_ = false;
        }
        if (!out.empty()) write_all(1, out.data(), out.size());
    }

    // Reads what input there is, waiting up to timeout_ms for some.
    void pump(long timeout_ms) {
        pollfd fd{0, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(timeout_ms));
        if (ready > 0) {
            if (fd.revents & POLLIN) {
                char buffer[4096];
                const ssize_t n = read(0, buffer, sizeof buffer);
                // End of file or a hard read error ends the program; EINTR and EAGAIN only skip
                // this read.
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) end_of_input();
                if (n > 0) decoder_.feed(buffer, static_cast<size_t>(n), now_ms());
            } else if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                end_of_input();
            }
        }
        InputEvent event;
        // The decoder is drained even when nothing was read, so an escape whose delay has run out
        // still comes out as a key.
        while (decoder_.next(&event, now_ms())) {
            if (event.kind == InputEvent::Key) keys_.push_back(event.code);
            else mouse_event(event);
        }
    }

    // Pointer pixels move 8 per cell from the anchor, and the first event sets the anchor. With
    // anchor column 10, anchor_x_ 80 and column 12 the pointer is at 96.
    void mouse_event(const InputEvent &e) {
        if (anchor_row_ < 0) {
            anchor_row_ = e.row;
            anchor_col_ = e.col;
        }
        last_row_ = e.row;
        last_col_ = e.col;
        pointer_x_ = anchor_x_ + (e.col - anchor_col_) * 8;
        pointer_y_ = anchor_y_ + (e.row - anchor_row_) * 8;
        // Terminal button 0 is driver button 0 and button 2 is driver button 1; others and motion
        // change no button state.
        const int driver_button = e.button == 0 ? 0 : (e.button == 2 ? 1 : -1);
        if (driver_button < 0 || e.motion) return;
        if (e.release) {
            buttons_ &= ~(1 << driver_button);
            ++releases_[driver_button];
            // Release positions are absolute cell times 8, not relative to the anchor.
            release_x_[driver_button] = e.col * 8;
            release_y_[driver_button] = e.row * 8;
        } else {
            buttons_ |= 1 << driver_button;
        }
    }

    [[noreturn]] void end_of_input() {
        finish();
        std::exit(1);
    }

    // The last screen goes out before the terminal is given back, and the held lines are printed
    // after that.
    void finish() {
        printer_->end_job();
        if (terminal_taken) present();
        give_back_terminal();
        for (const std::string &line : held_) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
        }
        held_.clear();
        std::fflush(stdout);
        // Print jobs still under way are finished with the terminal already
        // given back, so a slow destination never holds a frozen screen.
        if (printer_->finish(1000)) {
            std::fprintf(stderr, "%s: waiting for the print job to finish (at most %d s)\n", name_.c_str(),
                         (printer_->timing.exit_limit_ms + printer_->timing.reap_ms - 1000) / 1000);
            printer_->finish();
        }
        for (const std::string &line : printer_->problems()) std::fprintf(stderr, "%s: %s\n", name_.c_str(), line.c_str());
    }

    std::string name_;
    LocaleCharset charset_;
    bool started_ = false;
    int term_rows_ = 25, term_cols_ = 80;
    std::unique_ptr<ScreenWriter> writer_;
    std::unique_ptr<PrintDestination> printer_;
    KeyDecoder decoder_;
    std::deque<uint16_t> keys_;
    std::vector<std::string> held_;
    bool bell_ = false;
    bool mouse_on_ = false;
    // -1 in anchor_row_ means no mouse event has been seen yet.
    int anchor_row_ = -1, anchor_col_ = -1, last_row_ = -1, last_col_ = -1;
    int anchor_x_ = 0, anchor_y_ = 0, pointer_x_ = 0, pointer_y_ = 0;
    int buttons_ = 0;
    int releases_[2] = {0, 0};
    int release_x_[2] = {0, 0}, release_y_[2] = {0, 0};
};

}  // namespace

}  // namespace textwin::terminal

void textwin_use_terminal(const char *program_name) {
    textwin::terminal::open_missing_standard_streams();
    // The static object lives until exit, and its destructor gives the terminal back if finish has
    // not.
    static textwin::terminal::TerminalPc pc(program_name);
    textwin::platform_install(&pc);
}
