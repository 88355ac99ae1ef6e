// Costs of the heavy library operations and bytes sent to the terminal per
// screen update. Run: cmake -DTEXTWIN_BENCH=ON ... && ./textwin_bench
#include "screen_writer.h"
#include "textwin.h"
#include "textwin_headless.h"

#include <benchmark/benchmark.h>

#include <vector>

using textwin::headless::Session;
using namespace textwin::terminal;

namespace {

// Each round opens a double-bordered full-screen window, shades its shadow cells and closes it,
// putting back what both covered, so every round starts from the same screen.
void OpenShadowCloseFullWindow(benchmark::State &state) {
    Session s;
    for (auto _ : state) {
        win_open(0, 0, 22, 77, BOX_DOUBLE, 0x1F, 0x1F);
        win_shadow(0x07);
        win_close();
    }
}
BENCHMARK(OpenShadowCloseFullWindow);

void ActivateUnderWindows(benchmark::State &state) {
    Session s;
    // Windows stacked above the first; the wrapped offsets keep each rectangle on screen, e.g. i =
    // 14 gives rows 15 to 22 and columns 17 to 44.
    const int above = static_cast<int>(state.range(0));
    win_open(2, 2, 20, 60, BOX_SINGLE, 0x1F, 0x1F);
    win_shadow(0x07);
    for (int i = 0; i < above; ++i) {
        win_open(1 + i % 15, 3 + i % 40, 8 + i % 15, 30 + i % 40, BOX_SINGLE, 0x2F, 0x2F);
        win_shadow(0x07);
    }
    // Each round brings the window at the bottom of the stack to the top.
    for (auto _ : state) {
        // Walks prev down to the oldest window; once activated it is on top, so the next round
        // takes the one that was above it.
        Window *bottom = win_active;
        while (bottom->prev) bottom = bottom->prev;
        win_activate(bottom->handle);
    }
}
BENCHMARK(ActivateUnderWindows)->Arg(4)->Arg(16)->Arg(64);

void FormKeystroke(benchmark::State &state) {
    Session s;
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    static char name[64];
    long keys = 0;
    for (auto _ : state) {
        // Building the form and queueing keys stay outside the timing: form_read() frees the form
        // when it returns, so each round defines it again.
        state.PauseTiming();
        form_begin(0x35, 0x39);
        field_define(0, 0, name, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 0, KEEP_CLEAR, nullptr, 0);
        // Forty keys alternating 'a' and 'b' in the low byte, then Ctrl-Enter to accept; the
        // 43-position mask takes all forty.
        for (int i = 0; i < 40; ++i) key_push(static_cast<uint16_t>(0x1E61 + (i % 2)));
        key_push(KEY_CTRL_ENTER);
        state.ResumeTiming();
        form_read();
        keys += 41;
    }
    // keys counts 40 characters plus Ctrl-Enter per round; kIsRate divides it by the elapsed time.
    state.counters["keys/s"] = benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(FormKeystroke);

// Bytes the terminal receives for typical updates, in 16 colours.
void BytesPerUpdate(benchmark::State &state) {
    Session s;
    ScreenWriter writer(ColourMode::Sixteen);
    CursorState cursor{0, 0, false, false};
    uint16_t *cells = s.pc().video_memory();
    auto update = [&] { return writer.update(cells, 25, 80, 25, 80, cursor).size(); };
    win_open(0, 0, 23, 79, BOX_NONE, 0, 0x3B);
    win_open(24, 0, 24, 79, BOX_NONE, 0, 0x1B);
    win_puts_right(0, 78, 0x1B, "(Alt_X)=Quit");
    size_t full = 0, clock = 0, open = 0, close = 0, move = 0;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        // invalidate() makes the next update send the whole screen, so full measures a complete
        // redraw; each later update sends only what changed since the previous one.
        writer.invalidate();
        full = update();
        scr_put_string(24, 1, 0x1B, odd ? "2:05 PM" : "2:06 PM");
        clock = update();
        win_open(3, 2, 22, 76, BOX_SINGLE, 0x78, 0x78);
        win_shadow(0x07);
        win_puts(" A page of text\n with two lines\n");
        open = update();
        win_close();
        close = update();
        // The menu bar moves one item down (or back up).
        scr_fill(12, 27, 12, 51, ' ', odd ? 0x1B : 0x74);
        scr_fill(13, 27, 13, 51, ' ', odd ? 0x74 : 0x1B);
        move = update();
    }
    state.counters["full"] = static_cast<double>(full);
    state.counters["clock"] = static_cast<double>(clock);
    state.counters["menu_move"] = static_cast<double>(move);
    state.counters["page_open"] = static_cast<double>(open);
    state.counters["page_close"] = static_cast<double>(close);
}
BENCHMARK(BytesPerUpdate)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
