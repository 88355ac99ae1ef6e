// An in-memory PC shared by both backends: the cell grid that stands for
// video memory, the BIOS cursor, rectangle scrolling, the adapter's answers,
// the data area and the retrace bits of the status ports. The backends add
// keys, mouse, clock, printer and output.
#pragma once

#include "platform.h"

#include <vector>

namespace textwin {

struct AdapterAnswers {
    bool has_display_combination = true;
    int display_code = 8;  // VGA colour
    bool has_ega = true;
    int ega_bh = 0;
    int equipment = 0x20;  // initial mode: 80-column colour
    int rows_byte = 24;    // BIOS data 0040:0084, rows minus one
    int desqview = -1;
    uint8_t hercules_bits = 0x00;
    bool hercules_toggles = false;
};

class EmulatedPc : public Platform {
public:
    EmulatedPc(int rows, int cols);

    uint16_t *video_memory() override { return cells_.data(); }
    int memory_rows() const override { return rows_; }
    int memory_cols() const override { return cols_; }

    void set_cursor_shape(int start, int end) override;
    void get_cursor(int *row, int *col, int *start, int *end) override;
    void set_cursor(int row, int col) override;
    void scroll(bool up, int lines, int attr, int top, int left, int bottom, int right) override;
    uint16_t read_cell_at_cursor() override;
    void write_cell_at_cursor(int ch, int attr, int count) override;
    bool display_combination(int *code) override;
    bool ega_information(int *bh) override;
    int equipment_word() override { return answers_.equipment; }
    uint8_t bios_data_byte(int offset) override;
    uint16_t bios_data_word(int offset) override;
    uint8_t read_port(int port) override;
    void write_port_word(int port, uint16_t value) override;
    int desqview_segment(int) override { return answers_.desqview; }
    int dos_major_version() override { return 6; }

    AdapterAnswers &answers() { return answers_; }
    // Resizes the grid (the terminal changed size); cells kept where they fit.
    void resize(int rows, int cols);
    int cursor_row() const { return cur_row_; }
    int cursor_col() const { return cur_col_; }
    int cursor_start() const { return cur_start_; }
    int cursor_end() const { return cur_end_; }
    bool cursor_visible() const { return (cur_start_ & 0x30) == 0; }
    uint16_t cell(int row, int col) const;

protected:
    int rows_, cols_;
    std::vector<uint16_t> cells_;
    int cur_row_ = 0, cur_col_ = 0;
    int cur_start_ = 6, cur_end_ = 7;
    AdapterAnswers answers_;
    unsigned port_reads_ = 0;
    uint8_t crtc_index_ = 0;
};

}  // namespace textwin
