#include "terminal_backend.h"

#include "terminal_modes.h"
#include "monotonic_clock.h"
#include "file_size_limit.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

namespace textwin::terminal {

namespace {

// How long giving the terminal back waits for a terminal that takes nothing.
constexpr int end_patience_ms = 1000;

// Holds signals off while the stack of modes changes in the normal flow, so
// that a handler never finds it half changed.
class SignalsHeld {
public:
    explicit SignalsHeld(bool ending_too) {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTSTP);
        if (ending_too) {
            for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTTOU}) sigaddset(&held, s);
        }
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t before_;
};

// The input modes the key decoder relies on. xterm sends Alt as an Esc
// prefix instead of an eight-bit meta character (metaSendsEscape and
// altSendsEscape; the terminal's own settings are saved and put back);
// Ctrl-Enter and the like come as modifyOtherKeys reports (reset to the
// terminal's own setting at exit); the keypad in application mode makes
// keypad Enter a key of its own (tmux sends LF, Ctrl-J, for it otherwise).
// The Linux console's keypad Enter is CR already, and its application
// keypad would turn the keypad's / * - into F2-F4: it is left alone there.
TerminalBackend::Mode input_modes(bool console) {
    if (console) return {"\x1b[?1036;1039s\x1b[?1036h\x1b[?1039h\x1b[>4;1m", "\x1b[>4m\x1b[?1036;1039r"};
    return {"\x1b[?1036;1039s\x1b[?1036h\x1b[?1039h\x1b[>4;1m\x1b=", "\x1b>\x1b[>4m\x1b[?1036;1039r"};
}

termios raw_settings(const termios &saved) {
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

TerminalBackend::TerminalBackend(TerminalSetup setup)
    : setup_(std::move(setup)),
      writer_(setup_.colours, setup_.cursor_shapes, setup_.glyphs),
      printer_(PrintDestination::from_environment()),
      decoder_(setup_.esc_delay_ms, input_charset_for(setup_.charset)) {
    // Each mode with what undoes it, in the order they are set.
    modes_.push_back({setup_.enter_screen + "\x1b[2J", "\x1b[0m\x1b[2J" + setup_.exit_screen});
    modes_.push_back({"\x1b[?7l", "\x1b[?7h"});   // autowrap off
    modes_.push_back({"", "\x1b[0 q\x1b[?25h"});  // the cursor the writer shapes and hides
    // The terminal's line-drawing set, where the locale needs it for box lines.
    modes_.push_back({setup_.glyphs.enable_line_drawing(), setup_.glyphs.exit_line_drawing()});
    modes_.push_back(input_modes(setup_.console));
    modes::set_terminal(0, setup_.private_fd >= 0 ? setup_.private_fd : setup_.screen_fd);
}

TerminalBackend::~TerminalBackend() {
    if (held_) give_back();
}

bool TerminalBackend::read_size(int fd, int *rows, int *cols) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    *rows = size.ws_row;
    *cols = size.ws_col;
    return true;
}

void TerminalBackend::begin() { take_over(); }

void TerminalBackend::end() {
    if (held_) give_back();
}

// Every change is recorded with its undo before it is made: a signal at
// any moment finds on the stack all that must be put back.
void TerminalBackend::take_over() {
    SignalsHeld no_suspension(false);
    capture_stdout();
    termios saved{};
    if (tcgetattr(0, &saved) == 0) {
        modes::record_settings(saved);
        const termios raw = raw_settings(saved);
        tcsetattr(0, TCSAFLUSH, &raw);
    }
    std::string set;
    for (const Mode &mode : modes_) {
        modes::record_sequence(mode.undo.c_str());
        set += mode.set;
    }
    held_ = true;
    read_size(setup_.screen_fd, &term_rows_, &term_cols_);
    writer_.invalidate();
    write_screen(set);
}

void TerminalBackend::give_back() {
    SignalsHeld none(true);
    modes::unwind(end_patience_ms);
    held_ = false;
    capturing_ = false;
}

// While the screen is shown, standard output goes to a file, so that what
// the program prints there (its own printf too) does not land on the
// screen; given back, the terminal gets it all in the order written.
void TerminalBackend::capture_stdout() {
    if (setup_.screen_fd == 1) return;  // no descriptor of its own for the screen
    std::fflush(stdout);
    int file = memfd_create("textwin-stdout", MFD_CLOEXEC);
    if (file < 0) file = open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file < 0) return;
    modes::record_capture(setup_.screen_fd, file);
    dup2(file, 1);
    capturing_ = true;
    // The file size limit binds this file too: a line it cannot take is
    // kept in memory.
    keep_file_size_limit_from_killing();
}

void TerminalBackend::catch_up() {
    if (take_resume_notice() && held_) take_over();
}

// A write cut short by a suspension is abandoned: the terminal shows the
// shell's screen now, and the whole screen is sent again on resumption.
void TerminalBackend::write_screen(const std::string &bytes) {
    const unsigned generation = suspensions();
    const char *data = bytes.data();
    size_t size = bytes.size();
    while (size > 0 && suspensions() == generation) {
        const ssize_t n = write(setup_.screen_fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

void TerminalBackend::show(const Frame &frame) {
    catch_up();
    if (!held_) return;
    if (take_resize_notice()) {
        read_size(setup_.screen_fd, &term_rows_, &term_cols_);
        writer_.invalidate();
    }
    CursorState cursor;
    cursor.row = frame.cursor_row;
    cursor.col = frame.cursor_col;
    cursor.visible = frame.cursor_visible && cursor.row < term_rows_ && cursor.col < term_cols_;
    cursor.block = frame.cursor_block;
    std::string out = writer_.update(frame.cells, frame.rows, frame.cols, term_rows_, term_cols_, cursor);
    if (bell_) {
        out += '\a';
        bell_ = false;
    }
    if (!out.empty()) write_screen(out);
}

bool TerminalBackend::wait_input(int timeout_ms, InputSink &into) {
    const long until = now_ms() + timeout_ms;
    for (;;) {
        long wait = std::max(0L, until - now_ms());
        const long pending = decoder_.deadline();
        if (pending >= 0) wait = std::min(wait, std::max(0L, pending - now_ms()));
        pollfd fd{0, POLLIN, 0};
        // Shorter while a print job is on its way, so its delivery goes on.
        const int ready = poll(&fd, 1, static_cast<int>(printer_->bounded_wait(wait)));
        const bool interrupted = ready < 0 && errno == EINTR;
        printer_->service();
        if (ready > 0) {
            if (fd.revents & POLLIN) {
                char buffer[4096];
                const ssize_t n = read(0, buffer, sizeof buffer);
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return false;
                if (n > 0) decoder_.feed(buffer, static_cast<size_t>(n), now_ms());
            } else if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                return false;
            }
        }
        bool delivered = false;
        InputEvent event;
        while (decoder_.next(&event, now_ms())) {
            delivered = true;
            if (event.kind == InputEvent::Key) {
                into.deliver_key(event.code);
            } else {
                MouseReport report;
                report.row = event.row;
                report.col = event.col;
                report.button = event.button;
                report.release = event.release;
                report.motion = event.motion;
                into.deliver_mouse(report);
            }
        }
        // A signal (a resize, a resumption) returns too, so the screen is
        // shown again at once.
        if (delivered || interrupted || now_ms() >= until) return true;
    }
}

TimeOfDay TerminalBackend::clock() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    localtime_r(&tv.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

void TerminalBackend::output_line(const std::string &cp437_line) {
    const std::string line = cp437_text_for_locale(cp437_line, setup_.charset);
    if (held_ && !capturing_) {
        kept_lines_.push_back(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    if (std::fflush(stdout) != 0 && capturing_) {
        // The capture file takes no more (its size limit): shown at the end.
        std::clearerr(stdout);
        kept_lines_.push_back(line);
    }
}

void TerminalBackend::finish() {
    for (const std::string &line : kept_lines_) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    kept_lines_.clear();
    std::fflush(stdout);
    // Print jobs still under way are finished with the terminal already
    // given back, so a slow destination never holds a frozen screen.
    const char *name = setup_.program_name.c_str();
    if (printer_->finish(1000)) {
        std::fprintf(stderr, "%s: waiting for the print job to finish (at most %d s)\n", name,
                     (printer_->timing.exit_limit_ms + printer_->timing.reap_ms - 1000) / 1000);
        printer_->finish();
    }
    for (const std::string &line : printer_->problems()) std::fprintf(stderr, "%s: %s\n", name, line.c_str());
}

void TerminalBackend::exit_process(int code) {
    // A print job that failed is the run's failure too.
    std::exit(code == 0 && printer_->failed() ? 1 : code);
}

void TerminalBackend::report_mouse() {
    if (mouse_on_) return;
    mouse_on_ = true;
    // SGR reports where the terminal has them, else UTF-8 (1005) or X10
    // ones, which the decoder reads too.
    const Mode mouse{"\x1b[?1000h\x1b[?1003h\x1b[?1005h\x1b[?1006h", "\x1b[?1003l\x1b[?1000l\x1b[?1005l\x1b[?1006l"};
    modes_.push_back(mouse);
    decoder_.set_mouse_utf8(true);
    if (!held_) return;
    SignalsHeld no_suspension(false);
    modes::record_sequence(mouse.undo.c_str());
    write_screen(mouse.set);
}

}  // namespace textwin::terminal
