// The headless backend. Script events lie in the future: one happens (a key
// joins the keyboard buffer, the clock moves, the mouse moves) only when the
// library waits, so discarding type-ahead never eats a key the test meant
// for later, and a wait with the script used up fails the test at once.
#include "textwin_headless.h"

#include "cp437.h"
#include "emulated_pc.h"
#include "screen_dump.h"
#include "screen_svg.h"
#include "textwin_keys.h"

#include <deque>

namespace textwin::headless {

namespace {

// One scripted event: Key uses code, Move uses row and col, Click adds button, Call uses action,
// and Tick uses none of them.
struct Event {
    enum Kind { Key, Tick, Move, Click, Call } kind = Key;
    uint16_t code = 0;
    int row = 0, col = 0, button = 0;
    std::function<void()> action;
};

// Answers the library's waits from the script queue; begin, end and show do nothing because
// nothing is drawn.
class ScriptBackend final : public Backend {
public:
    explicit ScriptBackend(HeadlessPc &pc) : pc_(pc) {}

    std::deque<Event> script;
    // Time since midnight in hundredths of a second, moved only by set_time and Tick events.
    long clock_hundredths = 0;

    void begin() override {}
    void end() override {}
    void show(const Frame &) override {}
    void bell() override { ++pc_.bells; }

    bool wait_input(int timeout_ms, InputSink &into) override {
        // A zero timeout is a poll and takes no event, so polling never moves the script on.
        if (timeout_ms == 0) return true;
        if (script.empty())
            throw ScriptExhausted("the library waits for input but the test script has none left\n" + pc_.dump());
        // Each real wait takes exactly one event, even a Tick or Call that delivers no input, and
        // reports true.
        Event e = std::move(script.front());
        script.pop_front();
        switch (e.kind) {
        case Event::Key: into.deliver_key(e.code); break;
        // E.g. with tick_seconds 1, each Tick adds 100 hundredths.
        case Event::Tick: clock_hundredths += pc_.tick_seconds * 100L; break;
        case Event::Move: {
            MouseReport move;
            move.row = e.row;
            move.col = e.col;
            move.motion = true;
            into.deliver_mouse(move);
            break;
        }
        case Event::Click: {
            MouseReport click;
            click.row = e.row;
            click.col = e.col;
            // Button 1 is reported as 2; any other number passes through unchanged.
            click.button = e.button == 1 ? 2 : e.button;
            into.deliver_mouse(click);
            // The press and its release are both delivered within the same wait.
            click.release = true;
            into.deliver_mouse(click);
            break;
        }
        case Event::Call: e.action(); break;
        }
        return true;
    }

    TimeOfDay clock() override {
        // Wraps at 24 hours; e.g. 9000123 becomes 360123, which gives hundredths 23, second 1,
        // minute 0 and hour 1.
        long t = clock_hundredths % (24L * 3600 * 100);
        TimeOfDay tod{};
        tod.hundredths = static_cast<int>(t % 100);
        t /= 100;
        tod.second = static_cast<int>(t % 60);
        t /= 60;
        tod.minute = static_cast<int>(t % 60);
        tod.hour = static_cast<int>(t / 60);
        return tod;
    }

    void printer_byte(char ch) override { pc_.printer += ch; }
    void output_line(const std::string &line) override { pc_.output.push_back(line); }
    bool has_mouse() override { return pc_.mouse_installed; }
    bool pointer_absolute() const override { return true; }
    // Throws HeadlessExit carrying the code in place of ending the process.
    [[noreturn]] void exit_process(int code) override { throw HeadlessExit{code}; }

private:
    HeadlessPc &pc_;
};

}  // namespace

struct HeadlessPc::Impl {
    // backend is declared before machine, so it is built first and can be handed to the machine;
    // the rows byte is set to rows - 1 so BIOS offset 0x84 matches the grid.
    Impl(HeadlessPc &pc, int rows, int cols) : backend(pc), machine(backend, rows, cols) {
        machine.answers().rows_byte = rows - 1;
    }
    ScriptBackend backend;
    EmulatedPc machine;

    // Events are appended at the back and consumed from the front, in scripted order.
    void add(Event e) { backend.script.push_back(std::move(e)); }
};

HeadlessPc::HeadlessPc(int rows, int cols)
    : impl_(std::make_unique<Impl>(*this, rows, cols)), console_cleared(impl_->machine.console_cleared()) {}
HeadlessPc::~HeadlessPc() = default;

HeadlessPc &HeadlessPc::key(uint16_t code) {
    Event e;
    e.kind = Event::Key;
    e.code = code;
    impl_->add(std::move(e));
    return *this;
}

HeadlessPc &HeadlessPc::keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes) key(c);
    return *this;
}

HeadlessPc &HeadlessPc::type(const std::string &text) {
    // Each byte becomes one key, with the scan code in the high byte and the character in the low
    // byte.
    for (unsigned char c : text) key(static_cast<uint16_t>((key_scan_code(c) << 8) | c));
    return *this;
}

HeadlessPc &HeadlessPc::tick(int count) {
    for (int i = 0; i < count; ++i) {
        Event e;
        e.kind = Event::Tick;
        impl_->add(std::move(e));
    }
    return *this;
}

HeadlessPc &HeadlessPc::mouse_move(int row, int col) {
    Event e;
    e.kind = Event::Move;
    e.row = row;
    e.col = col;
    impl_->add(std::move(e));
    return *this;
}

HeadlessPc &HeadlessPc::mouse_click(int button, int row, int col) {
    Event e;
    e.kind = Event::Click;
    e.row = row;
    e.col = col;
    e.button = button;
    impl_->add(std::move(e));
    return *this;
}

HeadlessPc &HeadlessPc::call(std::function<void()> action) {
    Event e;
    e.kind = Event::Call;
    e.action = std::move(action);
    impl_->add(std::move(e));
    return *this;
}

// Goes straight into the machine's keyboard buffer now, unlike key, which waits in the script;
// discarding type-ahead can therefore remove this code.
HeadlessPc &HeadlessPc::typeahead(uint16_t code) {
    impl_->machine.type_ahead(code);
    return *this;
}

size_t HeadlessPc::script_left() const { return impl_->backend.script.size(); }

void HeadlessPc::set_time(int hour, int minute, int second, int hundredths) {
    // E.g. 1:00:01.23 gives ((1*60 + 0)*60 + 1)*100 + 23 = 360123.
    impl_->backend.clock_hundredths = ((hour * 60L + minute) * 60L + second) * 100L + hundredths;
}

bool HeadlessPc::mouse_visible() const { return impl_->machine.pointer_visible(); }
AdapterAnswers &HeadlessPc::answers() { return impl_->machine.answers(); }
int HeadlessPc::rows() const { return impl_->machine.memory_rows(); }
int HeadlessPc::cols() const { return impl_->machine.memory_cols(); }
uint16_t *HeadlessPc::video_memory() { return impl_->machine.video_memory(); }
uint16_t HeadlessPc::cell(int row, int col) const { return impl_->machine.cell(row, col); }
int HeadlessPc::cursor_row() const { return impl_->machine.cursor_row(); }
int HeadlessPc::cursor_col() const { return impl_->machine.cursor_col(); }
int HeadlessPc::cursor_start() const { return impl_->machine.cursor_start(); }
int HeadlessPc::cursor_end() const { return impl_->machine.cursor_end(); }
bool HeadlessPc::cursor_visible() const { return impl_->machine.cursor_visible(); }

std::string HeadlessPc::text(int row, int col, int length) const {
    std::string out;
    // Converts each of the length cells from col onward from code page 437 to UTF-8.
    for (int i = 0; i < length; ++i) append_utf8(out, cp437_to_unicode(ch(row, col + i)));
    return out;
}

std::string HeadlessPc::row_text(int row) const { return text(row, 0, cols()); }

std::string HeadlessPc::dump() const { return screen_dump(impl_->machine.video_memory(), rows(), cols()); }

std::string HeadlessPc::svg() const {
    const EmulatedPc &pc = impl_->machine;
    return screen_svg(impl_->machine.video_memory(), rows(), cols(),
                      svg_cursor(pc.cursor_row(), pc.cursor_col(), pc.cursor_start(), pc.cursor_end()));
}

// Passing false installs nullptr, which takes this machine out again.
void HeadlessPc::install(bool on) { machine_install(on ? &impl_->machine : nullptr); }

}  // namespace textwin::headless
