#include "key_decoder.h"
#include "textwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using textwin::terminal::InputEvent;
using textwin::terminal::KeyDecoder;

namespace {

// All keys the bytes give once the Esc delay has passed.
std::vector<uint16_t> decode(const std::string &bytes) {
    KeyDecoder decoder(25);
    decoder.feed(bytes.data(), bytes.size(), 1000);
    std::vector<uint16_t> keys;
    InputEvent e;
    while (decoder.next(&e, 2000))
        if (e.kind == InputEvent::Key) keys.push_back(e.code);
    return keys;
}

}  // namespace

TEST(KeyDecoder, Table) {
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<uint16_t> keys;
    };
    const std::vector<Case> cases = {
        {"letters", "aZ", {0x1E61, 0x2C5A}},
        {"space and period", " .", {0x3920, KEY_PERIOD}},
        {"Enter", "\r", {KEY_ENTER}},
        {"Ctrl-J is Ctrl-Enter", "\n", {KEY_CTRL_ENTER}},
        {"Tab", "\t", {KEY_TAB}},
        {"Backspace", "\x7f", {KEY_BACKSPACE}},
        {"Ctrl-H is Ctrl-Backspace", "\x08", {KEY_CTRL_BACKSPACE}},
        {"Ctrl-R T Y U", "\x12\x14\x19\x15", {KEY_CTRL_R, KEY_CTRL_T, KEY_CTRL_Y, KEY_CTRL_U}},
        {"lone Esc", "\x1b", {KEY_ESC}},
        {"Alt-X", "\x1bx", {KEY_ALT_X}},
        {"Alt-X capital", "\x1bX", {KEY_ALT_X}},
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
        {"SS3 arrows", "\x1bOA\x1bOD", {KEY_UP, KEY_LEFT}},
        {"Home End xterm", "\x1b[H\x1b[F", {KEY_HOME, KEY_END}},
        {"Home End SS3", "\x1bOH\x1bOF", {KEY_HOME, KEY_END}},
        {"Home End vt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
        {"Ins Del", "\x1b[2~\x1b[3~", {KEY_INS, KEY_DEL}},
        {"Ctrl arrows", "\x1b[1;5D\x1b[1;5C", {KEY_CTRL_LEFT, KEY_CTRL_RIGHT}},
        {"Ctrl Home End", "\x1b[1;5H\x1b[1;5F", {KEY_CTRL_HOME, KEY_CTRL_END}},
        {"rxvt Ctrl arrows", "\x1bOd\x1bOc", {KEY_CTRL_LEFT, KEY_CTRL_RIGHT}},
        {"rxvt Ctrl Home End", "\x1b[7^\x1b[8^", {KEY_CTRL_HOME, KEY_CTRL_END}},
        {"Shift-Tab", "\x1b[Z", {KEY_SHIFT_TAB}},
        {"keypad period", "\x1bOn", {KEY_PAD_PERIOD}},
        {"modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", {KEY_CTRL_ENTER}},
        {"modifyOtherKeys Ctrl-Backspace", "\x1b[27;5;127~", {KEY_CTRL_BACKSPACE}},
        {"modifyOtherKeys Alt-x", "\x1b[27;3;120~", {KEY_ALT_X}},
        {"CSI u Ctrl-Enter", "\x1b[13;5u", {KEY_CTRL_ENTER}},
        {"CSI u Ctrl-r", "\x1b[114;5u", {KEY_CTRL_R}},
        {"CSI u plain a", "\x1b[97u", {0x1E61}},
        {"Linux console F1", "\x1b[[A", {0x3B00}},
        {"F1 xterm", "\x1bOP", {0x3B00}},
        {"unknown sequence swallowed", "\x1b[99;99X" "a", {0x1E61}},
        {"device reply swallowed", "\x1b[?62;c" "b", {0x3062}},
        {"UTF-8 swallowed", "\xc3\xa9" "c", {0x2E63}},
        {"Esc Esc", "\x1b\x1b", {KEY_ESC, KEY_ESC}},
    };
    for (const Case &c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
    KeyDecoder decoder(25);
    InputEvent e;
    decoder.feed("\x1b", 1, 100);
    EXPECT_FALSE(decoder.next(&e, 110));
    EXPECT_EQ(decoder.deadline(), 125);
    decoder.feed("x", 1, 115);  // within the delay: Alt-X
    ASSERT_TRUE(decoder.next(&e, 116));
    EXPECT_EQ(e.code, KEY_ALT_X);
    decoder.feed("\x1b", 1, 200);
    EXPECT_FALSE(decoder.next(&e, 210));
    ASSERT_TRUE(decoder.next(&e, 226));
    EXPECT_EQ(e.code, KEY_ESC);
    EXPECT_EQ(decoder.deadline(), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
    KeyDecoder decoder(25);
    InputEvent e;
    decoder.feed("\x1b[1;", 4, 0);
    EXPECT_FALSE(decoder.next(&e, 5));
    decoder.feed("5D", 2, 6);
    ASSERT_TRUE(decoder.next(&e, 7));
    EXPECT_EQ(e.code, KEY_CTRL_LEFT);
}

TEST(KeyDecoder, SgrMouseReports) {
    KeyDecoder decoder(25);
    const std::string bytes = "\x1b[<0;41;13M\x1b[<0;41;13m\x1b[<35;10;3M\x1b[<2;5;6m\x1b[<64;1;1M";
    decoder.feed(bytes.data(), bytes.size(), 0);
    std::vector<InputEvent> events;
    InputEvent e;
    while (decoder.next(&e, 100)) events.push_back(e);
    ASSERT_EQ(events.size(), 4u) << "the wheel is left out";
    EXPECT_EQ(events[0].kind, InputEvent::Mouse);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_FALSE(events[0].release);
    EXPECT_EQ(events[0].row, 12);
    EXPECT_EQ(events[0].col, 40);
    EXPECT_TRUE(events[1].release);
    EXPECT_TRUE(events[2].motion);
    EXPECT_EQ(events[2].button, 3);
    EXPECT_EQ(events[2].row, 2);
    EXPECT_EQ(events[3].button, 2);
    EXPECT_TRUE(events[3].release);
}
