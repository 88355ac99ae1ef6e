// The services the library takes from the PC: video memory, the BIOS video
// and keyboard services, the adapter's ports and data area, DOS, the mouse
// driver, the printer, the clock and process exit. Library code reaches the
// machine only through this interface; the backends implement it.
#pragma once

#include <cstdint>
#include <string>

namespace textwin {

struct TimeOfDay {
    int hour, minute, second, hundredths;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Video memory: rows x cols cells (character low, attribute high).
    virtual uint16_t *video_memory() = 0;
    virtual int memory_rows() const = 0;
    virtual int memory_cols() const = 0;

    // BIOS video service (page 0).
    virtual void set_cursor_shape(int start, int end) = 0;
    virtual void get_cursor(int *row, int *col, int *start, int *end) = 0;
    virtual void set_cursor(int row, int col) = 0;
    virtual void scroll(bool up, int lines, int attr, int top, int left, int bottom, int right) = 0;
    virtual uint16_t read_cell_at_cursor() = 0;
    virtual void write_cell_at_cursor(int ch, int attr, int count) = 0;
    // Display combination (function 1Ah): true and the display code when supported.
    virtual bool display_combination(int *code) = 0;
    // EGA information (function 12h, BL=10h): true when an EGA answers, with BH.
    virtual bool ega_information(int *bh) = 0;
    virtual int equipment_word() = 0;
    virtual uint8_t bios_data_byte(int offset) = 0;
    virtual uint16_t bios_data_word(int offset) = 0;
    virtual uint8_t read_port(int port) = 0;
    virtual void write_port_word(int port, uint16_t value) = 0;
    // DESQview: the segment to use, or -1 when it is absent.
    virtual int desqview_segment(int current) = 0;

    // DOS.
    virtual void dos_putc(int ch) = 0;         // standard output (7 = bell)
    virtual void printer_putc(int ch) = 0;     // the standard printer device
    virtual bool key_waiting() = 0;            // input status, nothing removed
    virtual int console_read_char() = 0;       // removes one waiting character
    virtual TimeOfDay time_of_day() = 0;
    virtual int dos_major_version() = 0;
    virtual bool mouse_vector_set() = 0;

    // BIOS keyboard: waits for and removes the next key.
    virtual uint16_t read_key() = 0;
    // Called between idle passes while no key waits: blocks for a short
    // tick or until input arrives, so that waiting never spins.
    virtual void idle_pause() = 0;

    // Mouse driver (positions in driver units).
    virtual int mouse_reset() = 0;
    virtual void mouse_show() = 0;
    virtual void mouse_hide() = 0;
    virtual void mouse_position(int *buttons, int *x, int *y) = 0;
    virtual void mouse_set_position(int x, int y) = 0;
    virtual void mouse_press_info(int button) = 0;
    virtual int mouse_release_info(int button, int *count, int *x, int *y) = 0;
    virtual void mouse_text_pointer(int type, int screen_mask, int cursor_mask) = 0;

    // Process.
    virtual void write_line(const std::string &line) = 0;  // a line on standard output
    virtual void clear_console() = 0;                       // white on black, cursor home
    [[noreturn]] virtual void exit(int code) = 0;
};

// The platform in use. Installing one is the caller's job; without one the
// library asks the factory below (programs install the terminal backend).
Platform &platform();
void platform_install(Platform *p);
Platform *platform_installed();
// Ends the program through the platform (never returns).
[[noreturn]] void end_program(int code);

}  // namespace textwin
