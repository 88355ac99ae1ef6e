// The headless backend. Script keys lie in the future: one arrives (joins
// the type-ahead) only when the library waits, so discarding type-ahead
// never eats a key the test meant for later.
#include "textwin.h"
#include "textwin_headless.h"
#include "cp437.h"
#include "screen_dump.h"
#include "screen_svg.h"

namespace textwin::headless {

// rows_byte holds the row count minus one, which bios_data_byte answers at offset 84h; 25 rows
// give 24.
HeadlessPc::HeadlessPc(int rows, int cols) : EmulatedPc(rows, cols) {
    answers_.rows_byte = rows - 1;
}

// Queues the key in the script, not the type-ahead: it reaches typeahead_ only when
// step_one_non_key plays it while the library waits, as a word with the scan code high and the
// character low.
HeadlessPc &HeadlessPc::key(uint16_t code) {
    Event e;
    e.kind = Event::Key;
    e.code = code;
    script_.push_back(e);
    return *this;
}

HeadlessPc &HeadlessPc::keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes) key(c);
    return *this;
}

// Goes byte by byte, so a multibyte UTF-8 character becomes several keys, each with key_scan_code
// of that byte in the high byte.
HeadlessPc &HeadlessPc::type(const std::string &text) {
    for (unsigned char c : text) key(static_cast<uint16_t>((key_scan_code(c) << 8) | c));
    return *this;
}

// The clock moves by tick_seconds per tick only when the tick is played, not when it is queued.
HeadlessPc &HeadlessPc::tick(int count) {
    for (int i = 0; i < count; ++i) {
        Event e;
        e.kind = Event::Tick;
        script_.push_back(e);
    }
    return *this;
}

HeadlessPc &HeadlessPc::mouse_move(int row, int col) {
    Event e;
    e.kind = Event::Move;
    e.row = row;
    e.col = col;
    script_.push_back(e);
    return *this;
}

HeadlessPc &HeadlessPc::mouse_click(int button, int row, int col) {
    Event e;
    e.kind = Event::Click;
    e.row = row;
    e.col = col;
    e.button = button;
    script_.push_back(e);
    return *this;
}

// The action runs when the script reaches it, after the library has consumed every key queued
// before it.
HeadlessPc &HeadlessPc::call(std::function<void()> action) {
    Event e;
    e.kind = Event::Call;
    e.action = std::move(action);
    script_.push_back(std::move(e));
    return *this;
}

// Unlike key(), the code goes straight into the buffer, so key_waiting sees it before any script
// event is played.
HeadlessPc &HeadlessPc::typeahead(uint16_t code) {
    typeahead_.push_back(code);
    return *this;
}

// Hundredths since midnight: 1:02:03.04 gives ((1 * 60 + 2) * 60 + 3) * 100 + 4 = 372304.
void HeadlessPc::set_time(int hour, int minute, int second, int hundredths) {
    clock_hundredths_ = ((hour * 60L + minute) * 60L + second) * 100L + hundredths;
}

// Wraps at 8,640,000 hundredths (24 hours), so ticks past midnight start a new day; each division
// peels off one unit.
TimeOfDay HeadlessPc::time_of_day() {
    long t = clock_hundredths_ % (24L * 3600 * 100);
    TimeOfDay tod{};
    tod.hundredths = static_cast<int>(t % 100);
    t /= 100;
    tod.second = static_cast<int>(t % 60);
    t /= 60;
    tod.minute = static_cast<int>(t % 60);
    tod.hour = static_cast<int>(t / 60);
    return tod;
}

// Only BEL is counted; every other byte is dropped.
void HeadlessPc::dos_putc(int ch) {
    if (ch == 7) ++bells;
}

void HeadlessPc::printer_putc(int ch) { printer += static_cast<char>(ch); }

bool HeadlessPc::key_waiting() { return !typeahead_.empty(); }

// Never plays the script: it returns 0 on an empty type-ahead, and returns only the character
// byte, dropping the scan code.
int HeadlessPc::console_read_char() {
    if (typeahead_.empty()) return 0;
    const uint16_t code = typeahead_.front();
    typeahead_.pop_front();
    return code & 0xFF;
}

// Plays one event and returns false when none is left. Positions go from cells to driver units of
// 8 per cell, so row 3, column 10 is (80, 24); a click counts a release only for buttons 0 and 1,
// while any other button just moves the pointer.
bool HeadlessPc::step_one_non_key() {
    if (script_.empty()) return false;
    Event e = std::move(script_.front());
    script_.pop_front();
    switch (e.kind) {
    case Event::Key: typeahead_.push_back(e.code); break;
    case Event::Tick: clock_hundredths_ += tick_seconds * 100L; break;
    case Event::Move:
        mouse_x_ = e.col * 8;
        mouse_y_ = e.row * 8;
        break;
    case Event::Click:
        mouse_x_ = e.col * 8;
        mouse_y_ = e.row * 8;
        if (e.button == 0 || e.button == 1) {
            ++releases_[e.button];
            release_x_[e.button] = mouse_x_;
            release_y_[e.button] = mouse_y_;
        }
        break;
    case Event::Call: e.action(); break;
    }
    return true;
}

// Ticks, moves and calls queued before the next key all take effect first; an empty script throws
// ScriptExhausted with the screen dump attached.
uint16_t HeadlessPc::read_key() {
    while (typeahead_.empty()) {
        if (!step_one_non_key())
            throw ScriptExhausted("the library waits for a key but the test script has none left\n" +
                                  dump());
    }
    const uint16_t code = typeahead_.front();
    typeahead_.pop_front();
    return code;
}

// Plays at most one event, and none while a key waits, so a polling loop advances the script one
// step per pause.
void HeadlessPc::idle_pause() {
    if (!typeahead_.empty()) return;
    if (!step_one_non_key())
        throw ScriptExhausted("the library waits for input but the test script has none left\n" +
                              dump());
}

// Held buttons are never reported; the script gives only releases, read through
// mouse_release_info.
void HeadlessPc::mouse_position(int *buttons, int *x, int *y) {
    *buttons = 0;
    *x = mouse_x_;
    *y = mouse_y_;
}

void HeadlessPc::mouse_set_position(int x, int y) {
    mouse_x_ = x;
    mouse_y_ = y;
}

void HeadlessPc::mouse_press_info(int) {}

int HeadlessPc::mouse_release_info(int button, int *count, int *x, int *y) {
    // Any odd button reads slot 1 and any even one slot 0; the count is cleared after reading, so
    // each release is reported once.
    const int b = button & 1;
    *count = releases_[b];
    *x = release_x_[b];
    *y = release_y_[b];
    releases_[b] = 0;
    return 0;
}

void HeadlessPc::clear_console() {
    console_cleared = true;
    // White on black blanks (0F20h), unlike the 0720h the buffer starts with.
    for (auto &c : cells_) c = 0x0F20;
    set_cursor(0, 0);
}

std::string HeadlessPc::text(int row, int col, int length) const {
    std::string out;
    // Reads length cells from col on and converts each from code page 437 to UTF-8.
    for (int i = 0; i < length; ++i) append_utf8(out, cp437_to_unicode(ch(row, col + i)));
    return out;
}

std::string HeadlessPc::row_text(int row) const { return text(row, 0, cols_); }

std::string HeadlessPc::dump() const { return screen_dump(cells_.data(), rows_, cols_); }

std::string HeadlessPc::svg() const {
    // The cursor shape comes from the current start and end scan lines, through svg_cursor.
    return screen_svg(cells_.data(), rows_, cols_, svg_cursor(cur_row_, cur_col_, cur_start_, cur_end_));
}

Session::Session(int rows, int cols) : pc_(rows, cols) {
    textwin_reset();
    platform_install(&pc_);
}

Session::~Session() {
    textwin_reset();
    platform_install(nullptr);
}

// Gives the code carried by HeadlessExit, or -1 when the routine returns without exiting; other
// exceptions, such as ScriptExhausted, pass through.
int Session::run(const std::function<void()> &main_routine) {
    try {
        main_routine();
    } catch (const HeadlessExit &e) {
        return e.code;
    }
    return -1;
}

}  // namespace textwin::headless
