/*
 * Implements the in-memory PC as a row-major grid of 16-bit cells, with the attribute in the high
 * byte and the character in the low byte, plus a BIOS-style cursor, rectangle scrolling and canned
 * adapter answers read from AdapterAnswers. The cursor shape can be set through set_cursor_shape
 * or through word writes to the CRT controller ports, and both paths land in the same
 * cur_start_/cur_end_ fields that get_cursor and cursor_visible read. Every port read bumps one
 * shared counter, and that counter makes the status bits alternate.
 */
#include "emulated_pc.h"

#include <algorithm>

namespace textwin {

// Every cell starts as 0x0720, a space with attribute 07.
EmulatedPc::EmulatedPc(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols), 0x0720) {}

void EmulatedPc::resize(int rows, int cols) {
    // Copies the overlapping top-left rectangle, re-indexing with the new width; e.g. going from
    // 25 x 80 to 30 x 100 keeps all 25 x 80 old cells at the same row and column and leaves the
    // new ones blank.
    std::vector<uint16_t> fresh(static_cast<size_t>(rows * cols), 0x0720);
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            fresh[static_cast<size_t>(r * cols + c)] = cells_[static_cast<size_t>(r * cols_ + c)];
    cells_.swap(fresh);
    rows_ = rows;
    cols_ = cols;
}

uint16_t EmulatedPc::cell(int row, int col) const {
    // An off-grid read answers a blank cell and never indexes outside the grid.
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return 0x0720;
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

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
    cur_row_ = row & 0xFF;
    cur_col_ = col & 0xFF;
}

void EmulatedPc::scroll(bool up, int lines, int attr, int top, int left, int bottom, int right) {
    // The rectangle is clipped to the grid first; if clipping leaves it empty, nothing happens.
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, cols_ - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    const uint16_t blank = static_cast<uint16_t>(((attr & 0xFF) << 8) | ' ');
    if (lines <= 0 || lines >= height) lines = height;
    // Scrolling up fills destination rows top-down and scrolling down fills them bottom-up, so
    // each source row is read before it is overwritten.
    for (int i = 0; i < height; ++i) {
        const int dst = up ? top + i : bottom - i;
        const int src = up ? dst + lines : dst - lines;
        for (int c = left; c <= right; ++c) {
            // A source row outside the rectangle gives the blank fill; e.g. scrolling up 2 over
            // rows 5..9 moves rows 7..9 to 5..7 and blanks rows 8 and 9.
            const bool inside = up ? src <= bottom : src >= top;
            cells_[static_cast<size_t>(dst * cols_ + c)] =
                inside ? cells_[static_cast<size_t>(src * cols_ + c)] : blank;
        }
    }
}

uint16_t EmulatedPc::read_cell_at_cursor() { return cell(cur_row_, cur_col_); }

void EmulatedPc::write_cell_at_cursor(int ch, int attr, int count) {
    int pos = cur_row_ * cols_ + cur_col_;
    const int total = rows_ * cols_;
    // Writing runs on across row ends and stops at the end of the grid; a count of zero or less
    // writes nothing.
    for (int i = 0; i < count && pos < total; ++i, ++pos)
        cells_[static_cast<size_t>(pos)] = static_cast<uint16_t>(((attr & 0xFF) << 8) | (ch & 0xFF));
}

bool EmulatedPc::display_combination(int *code) {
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
    switch (offset) {
    // Offset 0x4A answers the live column count and 0x84 answers the configured rows byte.
    case 0x4A: return static_cast<uint8_t>(cols_);
    case 0x84: return static_cast<uint8_t>(answers_.rows_byte);
    default: return 0;
    }
}

uint16_t EmulatedPc::bios_data_word(int offset) {
    // Offset 0x63 answers 0x3D4, one of the two ports that write_port_word listens on.
    if (offset == 0x63) return 0x3D4;
    return bios_data_byte(offset);
}

// The status ports: the retrace bits go on and off with every read, so a
// wait for the start of a retrace always ends after a read or two.
uint8_t EmulatedPc::read_port(int port) {
    ++port_reads_;
    // E.g. the first read of 0x3DA makes port_reads_ 1 and gives 0x09, and the next read gives
    // 0x00; reads of other ports also advance the count.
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
    // The low byte picks the register and the high byte carries its value.
    const int reg = value & 0xFF;
    const int data = value >> 8;
    if (reg == 0x0A) cur_start_ = data;
    if (reg == 0x0B) cur_end_ = data;
}

}  // namespace textwin
