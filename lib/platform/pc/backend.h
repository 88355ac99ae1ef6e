// What a host does for the emulated PC: show its cells and cursor, wait for
// input and hand it over, tell the time, take printer bytes and lines for
// standard output, and begin and end its use of the host (also around a
// suspension). The PC model keeps everything else: video memory, the BIOS,
// the keyboard buffer and the mouse driver.
#pragma once

#include <cstdint>
#include <string>

namespace textwin {

struct TimeOfDay {
    int hour, minute, second, hundredths;
};

// The screen as the PC shows it.
struct Frame {
    const uint16_t *cells;  // rows x cols, character low, attribute high
    int rows, cols;
    int cursor_row, cursor_col;
    bool cursor_visible;
    bool cursor_block;  // a block rather than an underline
};

// A mouse report in screen cells. Button 0 left, 1 middle, 2 right, 3 none
// (a movement only).
struct MouseReport {
    int row = 0, col = 0;
    int button = 3;
    bool release = false;
    bool motion = false;
};

// Where a backend delivers input: the PC's keyboard buffer and mouse driver.
class InputSink {
public:
    virtual void deliver_key(uint16_t code) = 0;
    virtual void deliver_mouse(const MouseReport &report) = 0;

protected:
    ~InputSink() = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Takes the host over: called before the first frame is shown or input
    // is waited for, and again to resume after end(). The next show()
    // repaints everything.
    virtual void begin() = 0;
    // Gives the host back as it was found (the program ends or steps aside).
    virtual void end() = 0;
    // The program is ending, after end(): last words (a printer problem).
    virtual void finish() {}

    virtual void show(const Frame &frame) = 0;
    virtual void bell() = 0;

    // Waits up to timeout_ms for input and delivers what came; 0 takes only
    // what is there already. Returns false when input has ended for good
    // (the terminal went away).
    virtual bool wait_input(int timeout_ms, InputSink &into) = 0;

    virtual TimeOfDay clock() = 0;

    virtual void printer_byte(char ch) = 0;
    // The job ends: the program waits for a key after printing, or ends.
    virtual void printer_end_job() {}

    virtual void output_line(const std::string &line) = 0;

    // The mouse: whether the host has one, and from now on report it.
    virtual bool has_mouse() = 0;
    virtual void report_mouse() {}
    // True when the host's pointer is the driver's pointer and moves where
    // the driver puts it (a scripted mouse); false when the host only tells
    // where a pointer it cannot move has gone (a terminal), so the driver
    // counts movements.
    virtual bool pointer_absolute() const = 0;

    // Ends the process after the machine has finished.
    [[noreturn]] virtual void exit_process(int code);
};

}  // namespace textwin
