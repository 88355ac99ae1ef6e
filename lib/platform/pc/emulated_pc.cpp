/*
 * Emulates the PC that the library programs against: a buffer of character and attribute words,
 * BIOS video services, DOS console and keyboard calls and a mouse driver, with a Backend doing the
 * showing and waiting. Input takes one path: wait() hands this object to backend_.wait_input as
 * its InputSink, and what arrives fills keys_ and the pointer, button and release state that the
 * driver calls read. The host is taken over lazily: ensure_begun calls begin() before the first
 * frame or key check, suspend() and finish() call end(), and exit() finishes before exit_process.
 * One machine is installed at a time through machine_install, and machine() aborts when none is.
 */
#include "emulated_pc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace textwin {

void Backend::exit_process(int code) { std::exit(code); }

// Every cell starts as 0720h: a space in attribute 07h, light grey on black.
EmulatedPc::EmulatedPc(Backend &backend, int rows, int cols)
    : backend_(backend), rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols), 0x0720) {}

// Keeps the overlapping top-left block and fills the rest with blanks: going from 25 x 80 to 50 x
// 80 keeps all 25 rows and adds 25 blank ones.
void EmulatedPc::resize(int rows, int cols) {
    std::vector<uint16_t> fresh(static_cast<size_t>(rows * cols), 0x0720);
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            fresh[static_cast<size_t>(r * cols + c)] = cells_[static_cast<size_t>(r * cols_ + c)];
    cells_.swap(fresh);
    rows_ = rows;
    cols_ = cols;
}

uint16_t EmulatedPc::cell(int row, int col) const {
    // Reads outside the screen give a blank cell instead of indexing out of range.
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return 0x0720;
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

// ------------------------------------------------------------ BIOS video ---

void EmulatedPc::set_cursor_shape(int start, int end) {
    cur_start_ = start & 0xFF;
    cur_end_ = end & 0xFF;
}

void EmulatedPc::get_cursor(int *row, int *col, int *start, int *end) {
    if (row) *row = cur_row_;
    if (col) *col = cur_col_;
    if (start) *start = cur_start_;
    if (end) *end = cur_end_;
}

void EmulatedPc::set_cursor(int row, int col) {
    // Masked to a byte as the BIOS keeps it, so -1 becomes 255, which write_cell_at_cursor treats
    // as off the screen.
    cur_row_ = row & 0xFF;
    cur_col_ = col & 0xFF;
}

void EmulatedPc::scroll(bool up, int lines, int attr, int top, int left, int bottom, int right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, cols_ - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    const uint16_t blank = static_cast<uint16_t>(((attr & 0xFF) << 8) | ' ');
    // A count of 0, or one at least as tall as the window, blanks the whole window.
    if (lines <= 0 || lines >= height) lines = height;
    // Scrolling up fills from the top and scrolling down from the bottom, so each source row is
    // read before it is overwritten. Rows 0-4 scrolled up by 2 take rows 2-4 into 0-2 and blank
    // rows 3 and 4.
    for (int i = 0; i < height; ++i) {
        const int dst = up ? top + i : bottom - i;
        const int src = up ? dst + lines : dst - lines;
        for (int c = left; c <= right; ++c) {
            const bool inside = up ? src <= bottom : src >= top;
            cells_[static_cast<size_t>(dst * cols_ + c)] =
                inside ? cells_[static_cast<size_t>(src * cols_ + c)] : blank;
        }
    }
}

uint16_t EmulatedPc::read_cell_at_cursor() { return cell(cur_row_, cur_col_); }

// Cells beyond the cursor's row end are dropped, as the direct path drops
// them: a cursor past the right edge (or a byte that wrapped from -1) never
// writes on a later row.
void EmulatedPc::write_cell_at_cursor(int ch, int attr, int count) {
    if (cur_row_ >= rows_ || cur_col_ >= cols_) return;
    // A run is cut at the row's end: count 10 at column 75 of 80 writes 5 cells, and a negative
    // count writes none.
    const int end = cur_col_ + std::min(count, cols_ - cur_col_);
    for (int col = cur_col_; col < end; ++col)
        cells_[static_cast<size_t>(cur_row_ * cols_ + col)] =
            static_cast<uint16_t>(((attr & 0xFF) << 8) | (ch & 0xFF));
}

bool EmulatedPc::display_combination(int *code) {
    // With no answer configured, the call reports failure and leaves *code untouched.
    if (!answers_.has_display_combination) return false;
    *code = answers_.display_code;
    return true;
}

bool EmulatedPc::ega_information(int *bh) {
    if (!answers_.has_ega) return false;
    *bh = answers_.ega_bh;
    return true;
}

uint8_t EmulatedPc::bios_data_byte(int offset) {
    // Only the column count (4Ah) and the rows-minus-one byte (84h) are answered; every other
    // offset reads 0.
    switch (offset) {
    case 0x4A: return static_cast<uint8_t>(cols_);
    case 0x84: return static_cast<uint8_t>(answers_.rows_byte);
    default: return 0;
    }
}

uint16_t EmulatedPc::bios_data_word(int offset) {
    // Word 63h gives 3D4h, one of the two ports on which write_port_word accepts cursor registers.
    if (offset == 0x63) return 0x3D4;
    return bios_data_byte(offset);
}

// The status ports: the retrace bits go on and off with every read, so a
// wait for the start of a retrace always ends after a read or two.
uint8_t EmulatedPc::read_port(int port) {
    ++port_reads_;
    // port_reads_ counts reads of every port, so a read of another port shifts this alternation
    // between 09h and 00h. On 3BAh, bit 7 toggles only when hercules_toggles is set, and the other
    // bits are fixed.
    if (port == 0x3DA) return (port_reads_ & 1) ? 0x09 : 0x00;
    if (port == 0x3BA) {
        const uint8_t toggle = (answers_.hercules_toggles && (port_reads_ & 1)) ? 0x80 : 0x00;
        return static_cast<uint8_t>(toggle | answers_.hercules_bits);
    }
    return 0;
}

// The CRT controller's cursor registers give the cursor shape.
void EmulatedPc::write_port_word(int port, uint16_t value) {
    if (port != 0x3D4 && port != 0x3B4) return;
    // The low byte selects the register and the high byte is its value: 0Ah sets the start scan
    // line and 0Bh the end.
    const int reg = value & 0xFF;
    const int data = value >> 8;
    if (reg == 0x0A) cur_start_ = data;
    if (reg == 0x0B) cur_end_ = data;
}

// --------------------------------------------------------- the host side ---

void EmulatedPc::ensure_begun() {
    if (begun_) return;
    // Clearing suspended_ on every begin means resume() is honoured only once after each
    // suspend().
    suspended_ = false;
    backend_.begin();
    begun_ = true;
}

void EmulatedPc::show() {
    ensure_begun();
    Frame frame{};
    frame.cells = cells_.data();
    frame.rows = rows_;
    frame.cols = cols_;
    frame.cursor_row = cur_row_;
    frame.cursor_col = cur_col_;
    frame.cursor_visible = cursor_visible();
    // A block when the span covers four scan lines or more: 6 to 7 is an underline, 0 to 7 a
    // block.
    frame.cursor_block = cur_end_ - cur_start_ >= 3;
    backend_.show(frame);
}

void EmulatedPc::wait(int timeout_ms) {
    // When input has ended for good, the machine finishes and the process ends with code 1.
    if (!backend_.wait_input(timeout_ms, *this)) exit(1);
}

void EmulatedPc::poll_input() {
    // Before the host is begun, the mouse calls poll nothing, so they never take the host over.
    if (begun_) wait(0);
}

void EmulatedPc::suspend() {
    backend_.printer_end_job();
    if (begun_) backend_.end();
    begun_ = false;
    suspended_ = true;
}

bool EmulatedPc::resume() {
    if (!suspended_) return false;
    // show() begins the host again through ensure_begun, and the Backend contract makes this first
    // frame a full repaint.
    show();
    return true;
}

void EmulatedPc::finish() {
    // Guards against a second call, such as exit() running after finish() already has.
    if (finished_) return;
    finished_ = true;
    backend_.printer_end_job();
    // No last frame: giving the host back clears the screen anyway, and
    // nothing on this way out may need the heap (it may be what ran out).
    if (begun_) {
        backend_.end();
        begun_ = false;
    }
    backend_.finish();
}

void EmulatedPc::exit(int code) {
    finish();
    backend_.exit_process(code);
    std::abort();  // an exit that returned is a broken backend
}

void EmulatedPc::clear_console() {
    for (auto &c : cells_) c = 0x0F20;
    set_cursor(0, 0);
    console_cleared_ = true;
}

// ------------------------------------------------------- DOS and keyboard ---

void EmulatedPc::dos_putc(int ch) {
    if (ch == 7) backend_.bell();
}

void EmulatedPc::printer_putc(int ch) { backend_.printer_byte(static_cast<char>(ch)); }

bool EmulatedPc::key_waiting() {
    // Takes only input already waiting, beginning the host first if needed.
    ensure_begun();
    wait(0);
    return !keys_.empty();
}

int EmulatedPc::console_read_char() {
    if (!key_waiting()) return 0;
    const uint16_t code = keys_.front();
    keys_.pop_front();
    return code & 0xFF;
}

uint16_t EmulatedPc::read_key() {
    backend_.printer_end_job();
    show();
    // Checks for a key without waiting, then waits up to a second and repaints, so a frame is
    // shown about once a second while no key comes; this loop never returns without a key.
    for (;;) {
        wait(0);
        if (!keys_.empty()) {
            const uint16_t code = keys_.front();
            keys_.pop_front();
            return code;
        }
        wait(1000);
        show();
    }
}

void EmulatedPc::idle_pause() {
    backend_.printer_end_job();
    show();
    if (!keys_.empty()) return;
    // Waits at most 100 ms, and not at all when a key is already buffered.
    wait(100);
}

// ----------------------------------------------------------- mouse driver ---

int EmulatedPc::mouse_reset() {
    // 0 reports no driver; FFFFh reports one, and only then does the host start reporting mouse
    // events.
    if (!backend_.has_mouse()) return 0;
    backend_.report_mouse();
    return 0xFFFF;
}

void EmulatedPc::mouse_show() {
    // hide_count_ never drops below zero, so extra shows do not need matching hides later.
    if (hide_count_ > 0) --hide_count_;
}

void EmulatedPc::mouse_hide() { ++hide_count_; }

void EmulatedPc::mouse_position(int *buttons, int *x, int *y) {
    poll_input();
    *buttons = buttons_;
    *x = pointer_x_;
    *y = pointer_y_;
}

void EmulatedPc::mouse_set_position(int x, int y) {
    poll_input();
    pointer_x_ = x;
    pointer_y_ = y;
}

int EmulatedPc::mouse_release_info(int button, int *count, int *x, int *y) {
    poll_input();
    const int b = button & 1;
    *count = releases_[b];
    *x = release_x_[b];
    *y = release_y_[b];
    releases_[b] = 0;
    return buttons_;
}

// A pointer the host cannot move (a terminal's) counts movements from where
// it was last reported, so the pointer the driver re-centres still moves
// when the mouse does; a scripted pointer is where the script puts it.
void EmulatedPc::deliver_mouse(const MouseReport &report) {
    // With absolute pointers, the report's cell sets the pointer; otherwise the first report only
    // sets the reference point, and reports at column 10 and then 12 move the pointer 16 units
    // right.
    if (backend_.pointer_absolute()) {
        pointer_x_ = report.col * 8;
        pointer_y_ = report.row * 8;
    } else {
        if (last_row_ >= 0) {
            pointer_x_ += (report.col - last_col_) * 8;
            pointer_y_ += (report.row - last_row_) * 8;
        }
        last_row_ = report.row;
        last_col_ = report.col;
    }
    // Host button 0 becomes driver button 0 and host button 2 driver button 1; the middle button,
    // no button and any motion report change no button state.
    const int button = report.button == 0 ? 0 : (report.button == 2 ? 1 : -1);
    if (button < 0 || report.motion) return;
    if (report.release) {
        buttons_ &= ~(1 << button);
        ++releases_[button];
        release_x_[button] = report.col * 8;
        release_y_[button] = report.row * 8;
    } else {
        buttons_ |= 1 << button;
    }
}

// ------------------------------------------------------------ the machine ---

namespace {
EmulatedPc *current = nullptr;
std::string status_line;
}  // namespace

EmulatedPc &machine() {
    // Every driver and BIOS call needs an installed machine, so a call before one is installed
    // stops the program with a message.
    if (!current) {
        std::fputs("textwin: no backend started (start the terminal or a headless session first)\n", stderr);
        std::abort();
    }
    return *current;
}

void machine_install(EmulatedPc *pc) { current = pc; }
EmulatedPc *machine_installed() { return current; }

void set_status_text(const std::string &line) { status_line = line; }

}  // namespace textwin

// The pointer goes into status_line, so it stays valid only until the next set_status_text.
extern "C" const char *textwin_status_text(void) { return textwin::status_line.c_str(); }
