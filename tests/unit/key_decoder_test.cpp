#include "key_decoder.h"
#include "textwin.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using textwin::terminal::InputCharset;
using textwin::terminal::InputEvent;
using textwin::terminal::KeyDecoder;

namespace {

// Everything the reads give: each read fed when it came (1 ms apart, as the
// terminals sent them), events taken after each read as the backend does,
// and what is left once the Esc delay has passed.
std::vector<InputEvent> events_of(const std::vector<std::string> &reads, const InputCharset &charset = {},
                                  bool mouse_utf8 = false) {
    KeyDecoder decoder(25, charset);
    decoder.set_mouse_utf8(mouse_utf8);
    std::vector<InputEvent> events;
    InputEvent e;
    long now = 1000;
    for (const std::string &read : reads) {
        decoder.feed(read.data(), read.size(), now);
        while (decoder.next(&e, now)) events.push_back(e);
        ++now;
    }
    while (decoder.next(&e, now + 100)) events.push_back(e);
    return events;
}

std::vector<uint16_t> keys_of(const std::vector<std::string> &reads, const InputCharset &charset = {}) {
    std::vector<uint16_t> keys;
    for (const InputEvent &e : events_of(reads, charset))
        if (e.kind == InputEvent::Key) keys.push_back(e.code);
    return keys;
}

std::vector<uint16_t> decode(const std::string &bytes, const InputCharset &charset = {}) {
    return keys_of({bytes}, charset);
}

std::string hex(const std::vector<uint16_t> &codes) {
    std::string out;
    char buffer[8];
    for (uint16_t c : codes) {
        std::snprintf(buffer, sizeof buffer, " %04X", c);
        out += buffer;
    }
    return out.empty() ? " (none)" : out;
}

// ---------------------------------------------------------------------------
// The PC's key codes, as its keyboard service reports them: the reference
// the recorded bytes are checked against.

struct EditCodes {
    const char *name;
    uint16_t plain, ctrl, alt;  // Shift gives the plain code
};
constexpr EditCodes pc_edit_keys[] = {
    {"Home", 0x4700, 0x7700, 0x9700},  {"Up", 0x4800, 0x8D00, 0x9800},     {"Prior", 0x4900, 0x8400, 0x9900},
    {"Left", 0x4B00, 0x7300, 0x9B00},  {"Right", 0x4D00, 0x7400, 0x9D00},  {"End", 0x4F00, 0x7500, 0x9F00},
    {"Down", 0x5000, 0x9100, 0xA000},  {"Next", 0x5100, 0x7600, 0xA100},   {"Insert", 0x5200, 0x9200, 0xA200},
    {"Delete", 0x5300, 0x9300, 0xA300},
};
// F1-F12: plain, Shift, Ctrl, Alt.
constexpr uint16_t pc_function_keys[12][4] = {
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900}, {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00}, {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100}, {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
};
const std::map<std::string, uint16_t> pc_other_keys = {
    {"a", 0x1E61},          {"Z", 0x2C5A},           {"x", 0x2D78},           {"ctrl+r", KEY_CTRL_R},
    {"space", 0x3920},      {"Return", KEY_ENTER},   {"BackSpace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},       {"shift+Tab", KEY_SHIFT_TAB},                     {"Escape", KEY_ESC},
    {"ctrl+j", KEY_CTRL_ENTER},                      {"ctrl+h", KEY_CTRL_BACKSPACE},
    {"ctrl+BackSpace", KEY_CTRL_BACKSPACE},          {"ctrl+Return", KEY_CTRL_ENTER},
    {"alt+x", KEY_ALT_X},   {"alt+shift+x", KEY_ALT_X},                       {"alt+a", 0x1E00},
    {"alt+BackSpace", 0x0E00},                       {"alt+Return", 0x1C00},  {"alt+Tab", 0xA500},
    {"alt+Escape", 0x0100}, {"alt+1", 0x7800},       {"alt+0", 0x8100},       {"alt+minus", 0x8200},
    {"alt+equal", 0x8300},
    // The keypad with Num Lock on: Enter, the digits and signs with their
    // own scan codes (a terminal that sends plain digits gives the digit
    // row's, see the exceptions).
    {"KP_Enter", KEY_ENTER}, {"ctrl+KP_Enter", KEY_CTRL_ENTER},               {"alt+KP_Enter", 0xA600},
    {"KP_0", 0x5230},       {"KP_1", 0x4F31},        {"KP_5", 0x4C35},        {"KP_9", 0x4939},
    {"KP_Decimal", KEY_PAD_PERIOD},                  {"KP_Add", 0x4E2B},      {"KP_Subtract", 0x4A2D},
    {"KP_Multiply", 0x372A}, {"KP_Divide", 0x352F},
    // Characters beyond ASCII: code page 437, scan code 0; none for €.
    {"type:é", 0x0082},     {"type:ü", 0x0081},      {"type:ß", 0x00E1},      {"type:ñ", 0x00A4},
    {"eacute", 0x0082},
    // ø is not in code page 437: it reads as eight-bit meta, Alt-X (the
    // stock xterm's Alt-x is this very character).
    {"type:ø", KEY_ALT_X},
};

// What the PC gives for a key name of the recordings (xdotool's names);
// -1 for a name the table does not know; 0 for a key the PC has no code for.
int pc_code(std::string key) {
    if (key.rfind("numlock:", 0) == 0) key = key.substr(8);
    if (key == "type:€") return 0;
    const auto other = pc_other_keys.find(key);
    if (other != pc_other_keys.end()) return other->second;
    int modifier = 0;  // 0 none, 1 Shift, 2 Ctrl, 3 Alt
    for (const auto &[prefix, m] : {std::pair<std::string, int>{"shift+", 1}, {"ctrl+", 2}, {"alt+", 3}}) {
        if (key.rfind(prefix, 0) == 0) {
            modifier = m;
            key = key.substr(prefix.size());
        }
    }
    for (const EditCodes &e : pc_edit_keys)
        if (key == e.name) return modifier == 3 ? e.alt : modifier == 2 ? e.ctrl : e.plain;
    if (key.size() >= 2 && key[0] == 'F') {
        const int f = std::atoi(key.c_str() + 1);
        if (f >= 1 && f <= 12) return pc_function_keys[f - 1][modifier];
    }
    return -1;
}

// Where a terminal cannot report the key or reports it as another one, what
// it gives instead, and why. A vector with no code: the bytes are swallowed.
const std::map<std::string, std::vector<uint16_t>> exceptions = {
    // Eight-bit meta in UTF-8 (no Esc prefix asked for): an Alt key whose
    // character code page 437 has is that character.
    {"xterm-stock alt+BackSpace", {0x0098}},  // ÿ
    {"xterm-stock alt+a", {0x00A0}},          // á
    {"xterm-stock alt+1", {0x00F1}},          // ±
    {"xterm-stock alt+0", {0x00F8}},          // °
    {"xterm-stock alt+equal", {0x00AB}},      // ½
    // rxvt's keypad Enter carries no Ctrl.
    {"urxvt-program ctrl+KP_Enter", {KEY_ENTER}},
    // rxvt sends Shift-F1 and Shift-F2 as F11 and F12.
    {"urxvt-program shift+F1", {0x8500}},
    {"urxvt-program shift+F2", {0x8600}},
    // Without application keypad mode tmux sends LF for keypad Enter:
    // Ctrl-Enter. The backend asks for the mode (tmux-program).
    {"tmux-stock KP_Enter", {KEY_CTRL_ENTER}},
    {"tmux-stock alt+KP_Enter", {0x1C00}},
    // tmux reports Ctrl with keypad Enter by a key number of its own.
    {"tmux-program ctrl+KP_Enter", {}},
    // Under a locale without characters beyond ASCII, xterm's Latin-1 é
    // (E9h) is eight-bit meta: Alt-I.
    {"xterm-stock-C eacute", {0x1700}},
};

// Terminals that send the keypad's digits and signs as plain characters
// (Num Lock on): the digit row's codes.
const std::map<std::string, uint16_t> plain_keypad = {
    {"KP_0", 0x0B30},       {"KP_1", 0x0231},        {"KP_5", 0x0635},       {"KP_9", 0x0A39},
    {"KP_Decimal", 0x342E}, {"KP_Add", 0x0D2B},      {"KP_Subtract", 0x0C2D}, {"KP_Multiply", 0x092A},
    {"KP_Divide", 0x352F},
};

struct Recording {
    std::string terminal, key;
    std::vector<std::string> reads;  // empty: the terminal sent nothing
};

std::string unhex(const std::string &text) {
    std::istringstream in(text);
    std::string out, byte;
    while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
    return out;
}

std::vector<Recording> recordings() {
    std::ifstream in(TEXTWIN_SOURCE_DIR "/tests/keys/recorded_keys.txt");
    std::vector<Recording> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Recording r;
        std::string reads;
        std::getline(fields, r.terminal, '\t');
        std::getline(fields, r.key, '\t');
        std::getline(fields, reads);
        if (reads != "none") {
            std::istringstream parts(reads);
            std::string part;
            while (std::getline(parts, part, '|')) r.reads.push_back(unhex(part));
        }
        out.push_back(r);
    }
    return out;
}

std::vector<uint16_t> expected_keys(const Recording &r) {
    const auto exception = exceptions.find(r.terminal + " " + r.key);
    if (exception != exceptions.end()) return exception->second;
    std::string whole;
    for (const std::string &read : r.reads) whole += read;
    // Alt-Esc as an Esc prefix is Esc twice, as two Escs typed while the
    // program was busy; it is read so.
    if (whole == "\x1b\x1b") return {KEY_ESC, KEY_ESC};
    // A terminal that sends CR for Ctrl-Enter or a modified keypad Enter
    // reports no modifier (Ctrl-J is the fallback): Enter.
    if (whole == "\r") return {KEY_ENTER};
    const auto digit = plain_keypad.find(r.key);
    if (digit != plain_keypad.end() && whole.size() == 1) return {digit->second};
    const int code = pc_code(r.key);
    EXPECT_GE(code, 0) << "no PC code for " << r.key;
    if (code <= 0) return {};
    return {static_cast<uint16_t>(code)};
}

}  // namespace

// Every key recorded from xterm (stock and with the backend's modes),
// rxvt-unicode, a VTE terminal and tmux gives the PC's code: read as it came
// (ESC and the rest in two reads from VTE), in one read, byte by byte, and
// with another key after it in the same read.
TEST(KeyDecoder, RecordedTerminals) {
    const std::vector<Recording> all = recordings();
    ASSERT_GT(all.size(), 500u) << "tests/keys/recorded_keys.txt is missing or short";
    int checked = 0;
    std::map<std::string, int> per_terminal;
    for (const Recording &r : all) {
        if (r.reads.empty() || r.key.rfind("click:", 0) == 0) continue;
        const std::vector<uint16_t> expected = expected_keys(r);
        const std::string what = r.terminal + " " + r.key;
        EXPECT_EQ(hex(keys_of(r.reads)), hex(expected)) << what << " as recorded";
        std::string whole;
        for (const std::string &read : r.reads) whole += read;
        EXPECT_EQ(hex(decode(whole)), hex(expected)) << what << " in one read";
        std::vector<std::string> bytes;
        for (char c : whole) bytes.emplace_back(1, c);
        EXPECT_EQ(hex(keys_of(bytes)), hex(expected)) << what << " byte by byte";
        ++checked;
        ++per_terminal[r.terminal];
        // Esc with a key right after it in the same read is Alt with that
        // key: no terminal can tell them apart.
        if (whole.find_first_not_of('\x1b') == std::string::npos) continue;
        std::vector<std::string> followed = r.reads;
        followed.back() += "a";
        std::vector<uint16_t> then_a = expected;
        then_a.push_back(0x1E61);
        EXPECT_EQ(hex(keys_of(followed)), hex(then_a)) << what << " with a key after it in the same read";
    }
    for (const char *terminal :
         {"xterm-stock", "xterm-program", "urxvt-program", "sakura-program", "tmux-stock", "tmux-program", "xterm-stock-C"})
        EXPECT_GE(per_terminal[terminal], 5) << terminal << " has too few recordings";
    EXPECT_GT(checked, 500);
}

// The whole recording of each terminal in one stream: no key swallows the
// next one.
TEST(KeyDecoder, RecordedTerminalsInOneStream) {
    std::map<std::string, std::string> streams;
    std::map<std::string, std::vector<uint16_t>> expected;
    for (const Recording &r : recordings()) {
        if (r.reads.empty() || r.key.rfind("click:", 0) == 0) continue;
        for (const std::string &read : r.reads) streams[r.terminal] += read;
        for (uint16_t code : expected_keys(r)) expected[r.terminal].push_back(code);
    }
    for (const auto &[terminal, stream] : streams) {
        // Esc and Alt-Esc (Esc twice) only end by the delay: not in a stream.
        std::string bytes;
        std::vector<uint16_t> keys;
        for (const Recording &r : recordings()) {
            if (r.terminal != terminal || r.reads.empty() || r.key.rfind("click:", 0) == 0) continue;
            if (r.key == "Escape" || r.key == "alt+Escape") continue;
            for (const std::string &read : r.reads) bytes += read;
            for (uint16_t code : expected_keys(r)) keys.push_back(code);
        }
        EXPECT_EQ(hex(decode(bytes)), hex(keys)) << terminal;
    }
}

// Mouse reports recorded from xterm and rxvt-unicode: X10 bytes, UTF-8
// coordinates (mode 1005) and SGR. A click is a press and a release of the
// left button at its cell, never keys; a click at column 69 of the main
// menu used to type the coordinate bytes and choose Exit.
TEST(KeyDecoder, RecordedMouseReports) {
    int clicks = 0;
    for (const Recording &r : recordings()) {
        if (r.key.rfind("click:", 0) != 0) continue;
        ASSERT_FALSE(r.reads.empty()) << r.terminal << " " << r.key;
        const int col = std::atoi(r.key.c_str() + 6);
        const int row = std::atoi(r.key.c_str() + r.key.find(',') + 1);
        const bool utf8 = r.terminal.find("utf8") != std::string::npos || r.terminal.find("program") != std::string::npos;
        const std::vector<InputEvent> events = events_of(r.reads, {}, utf8);
        std::vector<const InputEvent *> clicks_seen;
        for (const InputEvent &e : events) {
            EXPECT_EQ(e.kind, InputEvent::Mouse) << r.terminal << " " << r.key << " typed a key " << e.code;
            if (e.kind == InputEvent::Mouse && !e.motion && e.button == 0) clicks_seen.push_back(&e);
        }
        ASSERT_EQ(clicks_seen.size(), 2u) << r.terminal << " " << r.key;
        EXPECT_FALSE(clicks_seen[0]->release);
        EXPECT_TRUE(clicks_seen[1]->release);
        for (const InputEvent *e : clicks_seen) {
            EXPECT_EQ(e->col, col) << r.terminal << " " << r.key;
            EXPECT_EQ(e->row, row) << r.terminal << " " << r.key;
        }
        ++clicks;
    }
    EXPECT_GE(clicks, 8);
}

// The Linux console cannot run here: its keys are the strings of the
// kernel's built-in keymap (drivers/tty/vt/defkeymap.map and its string
// table; the terminfo entry "linux" lists the same strings). Alt sends an
// Esc prefix (the console's default meta mode); Shift-F1 ... Shift-F10 are
// the F11 ... F20 keys; Alt-F1 ... switch consoles and never reach a
// program. The backend asks the console for no keypad mode.
TEST(KeyDecoder, LinuxConsoleDefaultKeymap) {
    struct Case {
        const char *key;
        std::string bytes;
        uint16_t code;
    };
    const std::vector<Case> cases = {
        {"Up", "\x1b[A", KEY_UP},          {"Down", "\x1b[B", KEY_DOWN},     {"Right", "\x1b[C", KEY_RIGHT},
        {"Left", "\x1b[D", KEY_LEFT},      {"Home", "\x1b[1~", KEY_HOME},    {"Insert", "\x1b[2~", KEY_INS},
        {"Delete", "\x1b[3~", KEY_DEL},    {"End", "\x1b[4~", KEY_END},      {"PgUp", "\x1b[5~", 0x4900},
        {"PgDn", "\x1b[6~", 0x5100},       {"keypad 5", "\x1b[G", 0x4C00},   {"F1", "\x1b[[A", 0x3B00},
        {"F2", "\x1b[[B", 0x3C00},         {"F3", "\x1b[[C", 0x3D00},        {"F4", "\x1b[[D", 0x3E00},
        {"F5", "\x1b[[E", 0x3F00},         {"F6", "\x1b[17~", 0x4000},       {"F7", "\x1b[18~", 0x4100},
        {"F8", "\x1b[19~", 0x4200},        {"F9", "\x1b[20~", 0x4300},       {"F10", "\x1b[21~", 0x4400},
        {"F11", "\x1b[23~", 0x8500},       {"F12", "\x1b[24~", 0x8600},      {"Shift-F1 (F11)", "\x1b[23~", 0x8500},
        {"Shift-F3", "\x1b[25~", 0x5600},  {"Shift-F4", "\x1b[26~", 0x5700}, {"Shift-F5", "\x1b[28~", 0x5800},
        {"Shift-F6", "\x1b[29~", 0x5900},  {"Shift-F7", "\x1b[31~", 0x5A00}, {"Shift-F8", "\x1b[32~", 0x5B00},
        {"Shift-F9", "\x1b[33~", 0x5C00},  {"Shift-F10", "\x1b[34~", 0x5D00}, {"Enter", "\r", KEY_ENTER},
        {"keypad Enter", "\r", KEY_ENTER}, {"Backspace", "\x7f", KEY_BACKSPACE}, {"Tab", "\t", KEY_TAB},
        {"Alt-x", "\x1bx", KEY_ALT_X},     {"Alt-Backspace", "\x1b\x7f", 0x0E00}, {"Alt-Tab", "\x1b\t", 0xA500},
        {"Alt-Enter", "\x1b\r", 0x1C00},   {"Alt-1", "\x1b" "1", 0x7800},   {"Ctrl-J", "\n", KEY_CTRL_ENTER},
        {"Ctrl-Backspace", "\x08", KEY_CTRL_BACKSPACE},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hex(decode(c.bytes)), hex({c.code})) << c.key;
        EXPECT_EQ(hex(decode(c.bytes + "a")), hex({c.code, 0x1E61})) << c.key << " then a";
    }
}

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
        {"Esc Esc is Esc twice", "\x1b\x1b", {KEY_ESC, KEY_ESC}},
        {"Esc then Alt-X", "\x1b\x1bx", {KEY_ESC, KEY_ALT_X}},
        {"Alt-X", "\x1bx", {KEY_ALT_X}},
        {"Alt-X capital", "\x1bX", {KEY_ALT_X}},
        {"Alt-digits", "\x1b" "2\x1b" "9\x1b-\x1b=", {0x7900, 0x8000, 0x8200, 0x8300}},
        {"Alt with punctuation", "\x1b;\x1b/", {0x2700, 0x3500}},
        {"Alt-[ alone", "\x1b[", {0x1A00}},
        {"Alt-Space", "\x1b ", {0x3920}},
        {"Alt with a control key the PC lacks is swallowed", "\x1b\x01" "a", {0x1E61}},
        {"Alt with a character beyond ASCII is swallowed", "\x1b\xc3\xa9" "a", {0x1E61}},
        {"Alt-O alone", "\x1bO", {0x1800}},
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
        {"SS3 arrows", "\x1bOA\x1bOD", {KEY_UP, KEY_LEFT}},
        {"Ctrl-Shift arrow is Ctrl", "\x1b[1;6C", {KEY_CTRL_RIGHT}},
        {"Ctrl-Alt arrow is Alt", "\x1b[1;7C", {0x9D00}},
        {"Meta modifier counts as Alt", "\x1b[1;9A", {0x9800}},
        {"keypad 5", "\x1b[E\x1bOE", {0x4C00, 0x4C00}},
        {"keypad application keys", "\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo\x1bOp\x1bOw\x1bOy\x1bOX",
         {0x372A, 0x4E2B, 0x4A2D, KEY_PAD_PERIOD, 0x352F, 0x5230, 0x4737, 0x4939, 0x0D3D}},
        {"rxvt Ctrl-Shift F-key", "\x1b[13@", {0x6000}},
        {"rxvt Shift-Home then a key", "\x1b[7$a", {KEY_HOME, 0x1E61}},
        {"rxvt Ctrl-PgUp", "\x1b[5^", {0x8400}},
        {"modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", {KEY_CTRL_ENTER}},
        {"modifyOtherKeys Ctrl-Backspace", "\x1b[27;5;127~", {KEY_CTRL_BACKSPACE}},
        {"modifyOtherKeys Alt-x", "\x1b[27;3;120~", {KEY_ALT_X}},
        {"modifyOtherKeys Ctrl-Tab", "\x1b[27;5;9~", {0x9400}},
        {"modifyOtherKeys Ctrl-1: no PC key", "\x1b[27;5;49~" "a", {0x1E61}},
        {"modifyOtherKeys Alt-Esc", "\x1b[27;3;27~", {0x0100}},
        {"CSI u Ctrl-Enter", "\x1b[13;5u", {KEY_CTRL_ENTER}},
        {"CSI u Ctrl-r", "\x1b[114;5u", {KEY_CTRL_R}},
        {"CSI u Shift-a", "\x1b[97;2u", {0x1E41}},
        {"CSI u plain a", "\x1b[97u", {0x1E61}},
        {"CSI u e acute", "\x1b[233u", {0x0082}},
        {"Shift-Tab", "\x1b[Z", {KEY_SHIFT_TAB}},
        {"unknown sequence swallowed", "\x1b[99;99X" "a", {0x1E61}},
        {"unknown tilde number swallowed", "\x1b[200~" "a", {0x1E61}},
        {"device reply swallowed", "\x1b[?62;c" "b", {0x3062}},
        {"sequence broken by a control key", "\x1b[1;\r", {KEY_ENTER}},
        // Typed characters beyond ASCII.
        {"UTF-8 e acute", "\xc3\xa9" "c", {0x0082, 0x2E63}},
        {"UTF-8 box drawing is in code page 437", "\xe2\x94\x80", {0x00C4}},
        {"UTF-8 Greek alpha", "\xce\xb1", {0x00E0}},
        {"UTF-8 euro refused", "\xe2\x82\xac" "a", {0x1E61}},
        {"UTF-8 emoji refused", "\xf0\x9f\x98\x80" "a", {0x1E61}},
        {"UTF-8 section sign: only a control code's glyph", "\xc2\xa7" "a", {0x1E61}},
        {"Zoë Müller", "Zo\xc3\xab M\xc3\xbcller",
         {0x2C5A, 0x186F, 0x0089, 0x3920, 0x324D, 0x0081, 0x266C, 0x266C, 0x1265, 0x1372}},
        // Eight-bit meta: raw (LANG=C) and in UTF-8 (stock xterm).
        {"raw F8 is Alt-X and does not swallow the next key", "\xf8" "a", {KEY_ALT_X, 0x1E61}},
        {"raw E1 is Alt-A", "\xe1" "b", {0x1E00, 0x3062}},
        {"raw FF is Alt-Backspace", "\xff", {0x0E00}},
        {"raw 8D is Alt-Enter", "\x8d", {0x1C00}},
        {"UTF-8 U+00F8 is Alt-X", "\xc3\xb8", {KEY_ALT_X}},
        {"UTF-8 U+0089 is Alt-Tab", "\xc2\x89", {0xA500}},
        {"broken UTF-8 lead then a key", "\xc3" "a", {0x2E00, 0x1E61}},
        {"overlong UTF-8 is not a character", "\xc0\xaf", {0x7900, 0x3500}},
        {"surrogate in UTF-8 is not a character", "\xed\xa0\x80" "a", {0x3200, 0x3920, 0x1E61}},
    };
    for (const Case &c : cases) EXPECT_EQ(hex(decode(c.bytes)), hex(c.keys)) << c.name;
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

// ESCDELAY comes from the environment: a huge or negative value still gives
// a deadline after the Esc arrived (a wrapped sum was a deadline in the past
// or never), and a lone Esc is still handed on in the end.
TEST(KeyDecoder, OutlandishDelaysStillEndInEsc) {
    for (const long delay : {LONG_MAX, LONG_MAX / 2 + 1, -1L, LONG_MIN}) {
        KeyDecoder decoder(delay);
        InputEvent e;
        decoder.feed("\x1b", 1, 1000);
        EXPECT_GE(decoder.deadline(), 1000) << delay;
        EXPECT_LE(decoder.deadline(), 1000 + 60'000) << delay;
        ASSERT_TRUE(decoder.next(&e, 1000 + 60'000)) << delay;
        EXPECT_EQ(e.code, KEY_ESC) << delay;
    }
}

// VTE sends Alt-Backspace as ESC and DEL in two reads; a key after the
// delay is a key of its own.
TEST(KeyDecoder, EscAndItsKeyInTwoReads) {
    EXPECT_EQ(hex(keys_of({"\x1b", "\x7f"})), hex({0x0E00}));
    EXPECT_EQ(hex(keys_of({"\x1b", "\r"})), hex({0x1C00}));
    EXPECT_EQ(hex(keys_of({"\x1b", "\x1b[A"})), hex({0x9800})) << "rxvt's Alt-Up split after the first Esc";
    KeyDecoder decoder(25);
    InputEvent e;
    decoder.feed("\x1b", 1, 0);
    ASSERT_FALSE(decoder.next(&e, 10));
    ASSERT_TRUE(decoder.next(&e, 30));
    EXPECT_EQ(e.code, KEY_ESC);
    decoder.feed("\x7f", 1, 40);
    ASSERT_TRUE(decoder.next(&e, 40));
    EXPECT_EQ(e.code, KEY_BACKSPACE);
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

// A character split across reads is one character; its first byte alone
// waits for the rest until the delay has passed, then reads as meta.
TEST(KeyDecoder, CharacterSplitAcrossReads) {
    EXPECT_EQ(hex(keys_of({"\xe2", "\x94", "\x80"})), hex({0x00C4}));
    KeyDecoder decoder(25);
    InputEvent e;
    decoder.feed("\xc3", 1, 0);
    EXPECT_FALSE(decoder.next(&e, 10));
    EXPECT_EQ(decoder.deadline(), 25);
    ASSERT_TRUE(decoder.next(&e, 25));
    EXPECT_EQ(e.code, 0x2E00);  // a raw C3: Alt-C
}

// A locale with a single-byte charset: its bytes are its characters.
TEST(KeyDecoder, SingleByteLocaleCharset) {
    InputCharset latin1;
    latin1.utf8 = false;
    for (int b = 0x80; b <= 0xFF; ++b) latin1.high[b - 0x80] = static_cast<char32_t>(b);
    EXPECT_EQ(hex(decode("Zo\xeb", latin1)), hex({0x2C5A, 0x186F, 0x0089}));
    EXPECT_EQ(hex(decode("\xf8" "a", latin1)), hex({KEY_ALT_X, 0x1E61})) << "ø is not in code page 437: meta";
    EXPECT_EQ(hex(decode("\xc3\xa9", latin1)), hex({0x2E00, 0x8100})) << "UTF-8 bytes are Latin-1 here";
    InputCharset koi8;  // KOI8-R: Cyrillic letters are not in code page 437, ─ is
    koi8.utf8 = false;
    koi8.high[0x80 - 0x80] = 0x2500;
    koi8.high[0xC1 - 0x80] = 0x0430;
    EXPECT_EQ(hex(decode("\x80\xc1" "a", koi8)), hex({0x00C4, 0x1E61}));
    EXPECT_EQ(hex(decode("\xfe", koi8)), hex({0x2900})) << "a byte the charset lacks is meta";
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

// Old reports: the release names no button, the one pressed is let go; the
// wheel is left out; rxvt's decimal form; cut off, nothing is typed.
TEST(KeyDecoder, OldMouseReports) {
    const std::vector<InputEvent> right = events_of({"\x1b[M\x22\x30\x25", "\x1b[M\x23\x30\x25", "\x1b[M\x60\x21\x21"});
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].button, 2);
    EXPECT_FALSE(right[0].release);
    EXPECT_EQ(right[0].col, 15);
    EXPECT_EQ(right[0].row, 4);
    EXPECT_EQ(right[1].button, 2);
    EXPECT_TRUE(right[1].release);
    const std::vector<InputEvent> decimal = events_of({"\x1b[32;70;6M\x1b[35;70;6M"});
    ASSERT_EQ(decimal.size(), 2u);
    EXPECT_EQ(decimal[1].col, 69);
    EXPECT_TRUE(decimal[1].release);
    EXPECT_TRUE(events_of({"\x1b[M "}).empty()) << "a report cut off types nothing";
    EXPECT_TRUE(events_of({"\x1b[M\x23\x30\x25"}).empty()) << "a release with no press lets nothing go";
    // UTF-8 coordinates are read as such only once asked for.
    const std::vector<InputEvent> wide = events_of({"\x1b[M \xc2\x85\x35"}, {}, true);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].col, 100);
    const std::vector<InputEvent> raw = events_of({"\x1b[M \xc2\x85\x35"}, {}, false);
    ASSERT_GE(raw.size(), 1u);
    EXPECT_EQ(raw[0].col, 0xC2 - 33);
}
