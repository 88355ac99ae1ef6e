// The emulated PC the library runs on: video memory as a cell grid, the BIOS
// video service with its cursor and rectangle scrolling, the adapter's
// answers, data area and status ports, DOS services, the keyboard buffer and
// the mouse driver. One concrete machine; a backend (terminal or headless)
// shows its screen and feeds its keyboard and mouse.
#pragma once

#include "backend.h"
#include "textwin_pc.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace textwin {

class EmulatedPc final : private InputSink {
public:
    EmulatedPc(Backend &backend, int rows, int cols);

    // Video memory: rows x cols cells (character low, attribute high).
    uint16_t *video_memory() { return cells_.data(); }
    int memory_rows() const { return rows_; }
    int memory_cols() const { return cols_; }

    // BIOS video service (page 0).
    void set_cursor_shape(int start, int end);
    void get_cursor(int *row, int *col, int *start, int *end);
    void set_cursor(int row, int col);
    void scroll(bool up, int lines, int attr, int top, int left, int bottom, int right);
    uint16_t read_cell_at_cursor();
    void write_cell_at_cursor(int ch, int attr, int count);
    // Display combination (function 1Ah): true and the display code when supported.
    bool display_combination(int *code);
    // EGA information (function 12h, BL=10h): true when an EGA answers, with BH.
    bool ega_information(int *bh);
    int equipment_word() { return answers_.equipment; }
    uint8_t bios_data_byte(int offset);
    uint16_t bios_data_word(int offset);
    uint8_t read_port(int port);
    void write_port_word(int port, uint16_t value);
    // DESQview: the segment to use, or -1 when it is absent.
    int desqview_segment(int) { return answers_.desqview; }

    // DOS.
    void dos_putc(int ch);      // standard output (7 = bell)
    void printer_putc(int ch);  // the standard printer device
    bool key_waiting();         // input status, nothing removed
    int console_read_char();    // removes one waiting character
    TimeOfDay time_of_day() { return backend_.clock(); }
    int dos_major_version() { return 6; }
    bool mouse_vector_set() { return backend_.has_mouse(); }

    // BIOS keyboard: shows the screen, then waits for and removes the next key.
    uint16_t read_key();
    // Called between idle passes while no key waits: shows the screen, then
    // waits for a short tick or until input arrives, so waiting never spins.
    void idle_pause();

    // Mouse driver (positions in driver units, 8 per cell).
    int mouse_reset();
    void mouse_show();
    void mouse_hide();
    void mouse_position(int *buttons, int *x, int *y);
    void mouse_set_position(int x, int y);
    void mouse_press_info(int) {}
    int mouse_release_info(int button, int *count, int *x, int *y);
    void mouse_text_pointer(int, int, int) {}

    // Process.
    void write_line(const std::string &line) { backend_.output_line(line); }
    void clear_console();  // white on black, cursor home
    [[noreturn]] void exit(int code);
    // Steps aside (the host given back) and comes back with the whole screen.
    void suspend();
    bool resume();
    bool suspended() const { return suspended_; }
    // The program ends: print job ended, host given back, last words said.
    // Once only; exit() and the backend's end of the process call it.
    void finish();

    // The configuration and state a backend or a test looks at.
    AdapterAnswers &answers() { return answers_; }
    void resize(int rows, int cols);  // cells kept where they fit
    uint16_t cell(int row, int col) const;
    int cursor_row() const { return cur_row_; }
    int cursor_col() const { return cur_col_; }
    int cursor_start() const { return cur_start_; }
    int cursor_end() const { return cur_end_; }
    bool cursor_visible() const { return (cur_start_ & 0x30) == 0; }
    bool pointer_visible() const { return hide_count_ == 0; }
    bool &console_cleared() { return console_cleared_; }
    // A key already typed: joins the keyboard buffer at once.
    void type_ahead(uint16_t code) { keys_.push_back(code); }

private:
    void deliver_key(uint16_t code) override { keys_.push_back(code); }
    void deliver_mouse(const MouseReport &report) override;
    void ensure_begun();
    void show();
    // Waits for input; the end of input ends the program with exit code 1.
    void wait(int timeout_ms);
    void poll_input();

    Backend &backend_;
    int rows_, cols_;
    std::vector<uint16_t> cells_;
    int cur_row_ = 0, cur_col_ = 0;
    int cur_start_ = 6, cur_end_ = 7;
    AdapterAnswers answers_;
    unsigned port_reads_ = 0;
    bool begun_ = false, suspended_ = false, finished_ = false;
    bool console_cleared_ = false;

    std::deque<uint16_t> keys_;
    // The mouse driver.
    int pointer_x_ = 0, pointer_y_ = 0;
    int last_row_ = -1, last_col_ = -1;  // the host's last reported cell
    int buttons_ = 0;
    int releases_[2] = {0, 0};
    int release_x_[2] = {0, 0}, release_y_[2] = {0, 0};
    int hide_count_ = 1;
};

// The machine in use. Installing one is the backend's job (the terminal's
// start routine, a headless session); without one the library stops with a
// message.
EmulatedPc &machine();
void machine_install(EmulatedPc *pc);
EmulatedPc *machine_installed();

// The line textwin_status_text() gives: why the last start failed.
void set_status_text(const std::string &line);

}  // namespace textwin
