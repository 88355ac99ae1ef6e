/*
 * Checks that win_activate raises a window so that the screen always equals the windows painted
 * from the bottom of the stack to the top, shadows and blink bits included. paint_background lays
 * down a known pattern. open_model_window draws each window through the library and records it as
 * a ModelWindow in a vector that mirrors the stack. paint rebuilds the expected cells from the
 * background and that vector, and grab reads the real cells in the same row-major order. Every
 * activation or close is applied to the vector in the same way as to the library, and then the two
 * screens are compared.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using textwin::headless::Session;

namespace {

// A patterned screen; with blinking, every third cell blinks.
void paint_background(bool blinking = false) {
    // Attributes cycle through 0x10 to 0x16 by r+c, and characters run through 'a' to 'z'. Row 1,
    // column 2, for example, gets attribute 0x13 and 'f'. With blinking, cells where (r*5+c)%3 is
    // 0, such as (0,0), get 0x80 as well.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            const int blink = blinking && (r * 5 + c) % 3 == 0 ? 0x80 : 0;
            scr_put_cell(r, c, (0x10 + (r + c) % 7) | blink, 'a' + (r * 3 + c) % 26);
        }
}

// A window as a painter would draw it: its own cells, then its shadow over
// whatever lies below.
struct ModelWindow {
    // The handle's last digit fills the interior cells, so overlapping windows can be told apart
    // on the screen.
    int handle, top, left, bottom, right;
    uint8_t fill_attr;
    int shadow_attr;  // -1: none
};

// Windows are drawn in vector order, so the last element is the top. Each cell is attribute<<8 |
// character, indexed r*80+c with no bounds check.
std::vector<uint16_t> paint(const std::vector<uint16_t> &background, const std::vector<ModelWindow> &stack) {
    std::vector<uint16_t> screen = background;
    for (const ModelWindow &w : stack) {
        for (int r = w.top; r <= w.bottom; ++r)
            for (int c = w.left; c <= w.right; ++c) {
                const bool edge = r == w.top || r == w.bottom || c == w.left || c == w.right;
                screen[r * 80 + c] = static_cast<uint16_t>((w.fill_attr << 8) | (edge ? '#' : '0' + w.handle % 10));
            }
        if (w.shadow_attr >= 0) {
            auto shade = [&](int r, int c) {
                uint16_t &cell = screen[r * 80 + c];
                // The shadow keeps the character below and that cell's blink bit, and replaces the
                // rest of the attribute. Shadow 0x07 over a 0xCF cell therefore gives 0x87.
                cell = static_cast<uint16_t>(((w.shadow_attr | ((cell >> 8) & 0x80)) << 8) | (cell & 0xFF));
            };
            // The shadow covers two columns right of the window, from the row below its top to its
            // bottom, plus the row under its bottom from left+2 to right+2. For rows 3–10 and
            // columns 3–30, that is columns 31–32 on rows 4–10 and row 11 on columns 5–32.
            for (int r = w.top + 1; r <= w.bottom; ++r) {
                shade(r, w.right + 1);
                shade(r, w.right + 2);
            }
            for (int c = w.left + 2; c <= w.right + 2; ++c) shade(w.bottom + 1, c);
        }
    }
    return screen;
}

// Row-major order, matching paint's r*80+c indexing, so the two vectors compare cell for cell.
std::vector<uint16_t> grab(const textwin::headless::HeadlessPc &pc) {
    std::vector<uint16_t> cells;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) cells.push_back(pc.cell(r, c));
    return cells;
}

// BOX_NONE means the library draws no border, so the '#' edge written here with window-relative
// coordinates matches what paint draws. The shadow starts as -1, and callers set it after
// win_shadow.
int open_model_window(std::vector<ModelWindow> &stack, int top, int left, int bottom, int right, uint8_t attr) {
    const int handle = win_open(top, left, bottom, right, BOX_NONE, attr, attr);
    for (int r = 0; r <= bottom - top; ++r)
        for (int c = 0; c <= right - left; ++c) {
            const bool edge = r == 0 || c == 0 || r == bottom - top || c == right - left;
            win_char_at(r, c, attr, edge ? '#' : '0' + handle % 10);
        }
    stack.push_back({handle, top, left, bottom, right, attr, -1});
    return handle;
}

}  // namespace

// Activating with no windows at all reports ERR_NO_WINDOW. Activating the only window, which is
// already active, leaves the screen as it was. A handle that was never opened reports
// ERR_NOT_FOUND.
TEST(Activate, ActiveWindowAndUnknownHandle) {
    Session s;
    EXPECT_EQ(win_activate(1), ERR_NO_WINDOW);
    win_open(2, 2, 8, 20, BOX_SINGLE, 0x1F, 0x1F);
    const std::string before = s.pc().dump();
    EXPECT_EQ(win_activate(1), ERR_OK);
    EXPECT_EQ(s.pc().dump(), before);
    EXPECT_EQ(win_activate(7), ERR_NOT_FOUND);
}

TEST(Activate, ThreeOverlappingWindows) {
    Session s;
    paint_background();
    const std::string original = s.pc().dump();
    std::vector<ModelWindow> stack;
    open_model_window(stack, 2, 2, 12, 40, 0x1E);
    open_model_window(stack, 5, 20, 15, 60, 0x2F);
    open_model_window(stack, 8, 10, 20, 50, 0x4F);
    const std::string with_abc = s.pc().dump();
    ASSERT_EQ(win_activate(1), ERR_OK);
    EXPECT_EQ(win_active->handle, 1);
    // A is now on top, so its whole rectangle shows its own attribute, including cells that B and
    // C covered.
    for (int r = 2; r <= 12; ++r)
        for (int c = 2; c <= 40; ++c) ASSERT_EQ(s.pc().attr(r, c), 0x1E) << r << "," << c;
    win_close();
    EXPECT_NE(s.pc().dump(), with_abc);  // A's cells are gone
    // B and C as before the activation, and A's cells gone.
    for (int r = 5; r <= 15; ++r)
        for (int c = 20; c <= 60; ++c)
            if (!(r >= 8 && r <= 20 && c >= 10 && c <= 50)) {
                ASSERT_EQ(s.pc().attr(r, c), 0x2F);
            }
    win_close();
    win_close();
    // Closing every window restores the patterned background exactly.
    EXPECT_EQ(s.pc().dump(), original);
}

TEST(Activate, WindowUnderAShadowAndAShadowUnderAWindow) {
    Session s;
    paint_background();
    const std::string original = s.pc().dump();
    const std::vector<uint16_t> background = grab(s.pc());
    std::vector<ModelWindow> stack;
    open_model_window(stack, 3, 3, 10, 30, 0x1E);
    win_shadow(0x08);
    stack.back().shadow_attr = 0x08;
    open_model_window(stack, 6, 25, 14, 50, 0x3F);
    win_shadow(0x07);
    stack.back().shadow_attr = 0x07;
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    ASSERT_EQ(win_activate(1), ERR_OK);
    // Handle 1 was the first element of the model. Rotating moves it to the end, which is the top.
    std::rotate(stack.begin(), stack.begin() + 1, stack.end());
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    win_close();
    stack.pop_back();
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    win_close();
    EXPECT_EQ(s.pc().dump(), original);
}

// The two windows do not overlap. Activation therefore only relinks the stack: the new active
// window's prev is the other window, and that window's next points back to it.
TEST(Activate, UncoveredWindowOnlyMovesInTheStack) {
    Session s;
    win_open(0, 0, 5, 10, BOX_SINGLE, 0x1F, 0x1F);
    win_open(10, 30, 15, 50, BOX_SINGLE, 0x2F, 0x2F);
    const std::string before = s.pc().dump();
    EXPECT_EQ(win_activate(1), ERR_OK);
    EXPECT_EQ(s.pc().dump(), before);
    EXPECT_EQ(win_active->handle, 1);
    EXPECT_EQ(win_active->prev->handle, 2);
    EXPECT_EQ(win_active->prev->next, win_active);
}

namespace {

// Random opens, shadows, activations and closes: the screen always equals
// the windows painted from the bottom of the stack to the top. With
// blinking, the background, windows and shadows blink here and there.
void random_stacks_match_a_painted_model(unsigned seed, bool blinking) {
    // Fixed seeds make a failure reproducible, and the round and step are printed with it.
    std::mt19937 random(seed);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint16_t> background;
        Session s;
        paint_background(blinking);
        background = grab(s.pc());
        std::vector<ModelWindow> stack;
        for (int step = 0; step < 14; ++step) {
            const int action = static_cast<int>(random() % 4);
            // Actions 0 and 1 open a window, which is half the draws. An empty model always opens,
            // so activate and close never see an empty stack.
            if (action <= 1 || stack.empty()) {
                // top ≤ 14, bottom ≤ 21, left ≤ 49 and right ≤ 74. The shadow then reaches at most
                // row 22 and column 76, inside the 25×80 screen that paint indexes without checks.
                const int top = static_cast<int>(random() % 15), left = static_cast<int>(random() % 50);
                const int bottom = top + 1 + static_cast<int>(random() % 7);
                const int right = left + 1 + static_cast<int>(random() % 25);
                // Non-blinking attributes range from 0x10 to 0x6F.
                int attr = static_cast<int>(0x10 + random() % 0x60);
                if (blinking && random() % 2) attr |= 0x80;
                open_model_window(stack, top, left, bottom, right, static_cast<uint8_t>(attr));
                if (random() % 2) {
                    int shadow = static_cast<int>(random() % 8);
                    if (blinking && random() % 4 == 0) shadow |= 0x80;
                    win_shadow(shadow);
                    stack.back().shadow_attr = shadow;
                }
            } else if (action == 2) {
                // The chosen window moves to the top of the model, and the others keep their
                // order.
                const size_t index = random() % stack.size();
                ASSERT_EQ(win_activate(stack[index].handle), ERR_OK);
                const ModelWindow w = stack[index];
                stack.erase(stack.begin() + static_cast<long>(index));
                stack.push_back(w);
            } else {
                win_close();
                stack.pop_back();
            }
            ASSERT_EQ(grab(s.pc()), paint(background, stack)) << "round " << round << " step " << step
                                                                     << "\n" << s.pc().dump();
        }
        // Each remaining window is closed from the top, and the screen is checked after every
        // close.
        while (!stack.empty()) {
            win_close();
            stack.pop_back();
            ASSERT_EQ(grab(s.pc()), paint(background, stack));
        }
    }
}

}  // namespace

TEST(Activate, RandomStacksMatchAPaintedModel) { random_stacks_match_a_painted_model(20261212, false); }

TEST(Activate, RandomStacksWithBlinkingMatchAPaintedModel) { random_stacks_match_a_painted_model(20261213, true); }

// A window whose cells lie under another window's shadow, with a blinking
// window over that shadow: after activation the window's cells do not blink,
// not even once the blinking window is closed, and the shadow left on the
// blinking window's place blinks only where the cell below it does.
TEST(Activate, BlinkOfACoveringWindowStaysWithIt) {
    Session s;
    paint_background();
    const std::vector<uint16_t> background = grab(s.pc());
    std::vector<ModelWindow> stack;
    open_model_window(stack, 2, 2, 12, 40, 0x1E);  // A
    open_model_window(stack, 3, 10, 8, 30, 0x2F);  // B, its shadow on A
    win_shadow(0x07);
    stack.back().shadow_attr = 0x07;
    open_model_window(stack, 4, 25, 11, 50, 0xCF);  // C blinks, over B's shadow
    ASSERT_EQ(grab(s.pc()), paint(background, stack));
    // Cell (5,31) lies in A, in B's shadow (columns 31–32, rows 4–8) and in C (rows 4–11, columns
    // 25–50). Once A is on top, it must read A's own 0x1E with no blink from C.
    ASSERT_EQ(win_activate(stack[0].handle), ERR_OK);
    std::rotate(stack.begin(), stack.begin() + 1, stack.end());
    EXPECT_EQ(s.pc().attr(5, 31), 0x1E) << "A's cell under B's shadow and C";
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    // After the rotate the model is B, C, A, so stack[1] is C. The second rotate moves C to the
    // end, giving B, A, C.
    ASSERT_EQ(win_activate(stack[1].handle), ERR_OK);  // C back on top
    std::rotate(stack.begin() + 1, stack.begin() + 2, stack.end());
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    win_close();  // C
    stack.pop_back();
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    EXPECT_EQ(s.pc().attr(5, 31), 0x1E) << "A's cell, without C's blink";
    // Only B and its shadow remain. Background (5,31) is 0x10+(36%7) = 0x11, and shadow 0x07 keeps
    // its zero blink bit, so the cell reads 0x07.
    win_close();  // A
    stack.pop_back();
    EXPECT_EQ(grab(s.pc()), paint(background, stack));
    EXPECT_EQ(s.pc().attr(5, 31), 0x07) << "B's shadow on the background, without blink";
}
