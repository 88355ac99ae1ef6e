// The emulated PC against a recording backend: when it takes the host over
// and gives it back, what it shows, and its mouse driver over a pointer the
// host cannot move.
#include "emulated_pc.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using textwin::Backend;
using textwin::EmulatedPc;
using textwin::Frame;
using textwin::InputSink;
using textwin::MouseReport;
using textwin::TimeOfDay;

namespace {

struct Exited {
    int code;
};

class RecordingBackend final : public Backend {
public:
    std::vector<std::string> calls;
    std::deque<MouseReport> reports;  // one delivered per wait with a timeout
    std::deque<uint16_t> keys;
    bool input_ends = false;

    void begin() override { calls.push_back("begin"); }
    void end() override { calls.push_back("end"); }
    void finish() override { calls.push_back("finish"); }
    void show(const Frame &f) override { calls.push_back("show " + std::to_string(f.cursor_row)); }
    void bell() override { calls.push_back("bell"); }
    bool wait_input(int timeout_ms, InputSink &into) override {
        if (timeout_ms == 0) return true;
        if (input_ends) return false;
        if (!reports.empty()) {
            into.deliver_mouse(reports.front());
            reports.pop_front();
        } else if (!keys.empty()) {
            into.deliver_key(keys.front());
            keys.pop_front();
        }
        return true;
    }
    TimeOfDay clock() override { return {}; }
    void printer_byte(char) override {}
    void printer_end_job() override { calls.push_back("end job"); }
    void output_line(const std::string &line) override { calls.push_back("line " + line); }
    bool has_mouse() override { return true; }
    void report_mouse() override { calls.push_back("mouse"); }
    bool pointer_absolute() const override { return false; }
    [[noreturn]] void exit_process(int code) override { throw Exited{code}; }
};

MouseReport at(int row, int col, int button = 3, bool release = false) {
    MouseReport r;
    r.row = row;
    r.col = col;
    r.button = button;
    r.release = release;
    r.motion = button == 3;
    return r;
}

}  // namespace

TEST(EmulatedPc, TakesTheHostOverOnlyWhenItFirstShowsOrWaits) {
    RecordingBackend host;
    EmulatedPc pc(host, 25, 80);
    pc.set_cursor(3, 4);
    pc.write_cell_at_cursor('x', 0x07, 5);
    pc.scroll(true, 1, 0x07, 0, 0, 24, 79);
    pc.write_line("kept");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"line kept"}));
    host.keys.push_back('a');
    EXPECT_EQ(pc.read_key(), 'a');
    EXPECT_EQ(host.calls, (std::vector<std::string>{"line kept", "end job", "begin", "show 3", "show 3"}));
}

TEST(EmulatedPc, SuspendsResumesAndFinishesOnce) {
    RecordingBackend host;
    EmulatedPc pc(host, 25, 80);
    pc.suspend();  // nothing taken yet: nothing to give back
    EXPECT_EQ(host.calls, (std::vector<std::string>{"end job"}));
    EXPECT_TRUE(pc.resume());
    host.calls.clear();
    pc.suspend();
    EXPECT_TRUE(pc.suspended());
    EXPECT_TRUE(pc.resume());
    EXPECT_FALSE(pc.resume()) << "not suspended any more";
    EXPECT_EQ(host.calls, (std::vector<std::string>{"end job", "end", "begin", "show 0"}));
    host.calls.clear();
    pc.set_cursor(7, 0);
    try {
        pc.exit(3);
        FAIL() << "exit returned";
    } catch (const Exited &e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"end job", "end", "finish"}));
    host.calls.clear();
    pc.finish();
    EXPECT_TRUE(host.calls.empty()) << "the end comes once";
}

TEST(EmulatedPc, TheEndOfInputEndsTheProgramWithCodeOne) {
    RecordingBackend host;
    EmulatedPc pc(host, 25, 80);
    host.input_ends = true;
    try {
        pc.read_key();
        FAIL() << "read_key returned";
    } catch (const Exited &e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(host.calls.back(), "finish");
}

// The driver re-centres its pointer, but a terminal's pointer stays where
// the user put it: movements between reports move the driver's pointer.
TEST(EmulatedPc, AHostPointerThatCannotBeMovedCountsMovements) {
    RecordingBackend host;
    EmulatedPc pc(host, 25, 80);
    EXPECT_EQ(pc.mouse_reset(), 0xFFFF);
    pc.mouse_set_position(320, 96);
    struct Step {
        MouseReport report;
        bool recentre;  // the driver puts the pointer back to 320, 96 first
        int x, y;
    };
    const Step steps[] = {
        {at(5, 10), false, 320, 96},  // the first report only says where the host pointer is
        {at(5, 12), false, 336, 96},
        {at(3, 12), false, 336, 80},
        {at(3, 13), true, 328, 96},
        {at(20, 0), false, 224, 232},
    };
    for (const Step &s : steps) {
        if (s.recentre) pc.mouse_set_position(320, 96);
        host.reports.push_back(s.report);
        pc.idle_pause();
        int buttons, x, y;
        pc.mouse_position(&buttons, &x, &y);
        EXPECT_EQ(x, s.x) << s.report.row << "," << s.report.col;
        EXPECT_EQ(y, s.y) << s.report.row << "," << s.report.col;
        EXPECT_EQ(buttons, 0);
    }
    // Releases count per button with their cell, the middle button is not
    // the driver's.
    host.reports = {at(7, 9, 2), at(7, 9, 2, true), at(1, 1, 1), at(1, 1, 1, true), at(2, 3, 0)};
    for (int i = 0; i < 5; ++i) pc.idle_pause();
    int count, x, y;
    EXPECT_EQ(pc.mouse_release_info(1, &count, &x, &y), 1) << "the left button is still down";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 72);
    EXPECT_EQ(y, 56);
    pc.mouse_release_info(1, &count, &x, &y);
    EXPECT_EQ(count, 0) << "reading the releases resets them";
    pc.mouse_release_info(0, &count, &x, &y);
    EXPECT_EQ(count, 0);
}
