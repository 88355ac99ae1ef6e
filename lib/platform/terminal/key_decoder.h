// Terminal input bytes to PC key codes (scan code high, character low) and
// mouse reports. Pure: bytes and a clock in, events out; no terminal needed.
//
// What the PC's keyboard service has a code for comes out as that code:
// Alt with letters, digits, Backspace, Enter, Tab and the editing keys;
// Shift, Ctrl and Alt with F1-F12; the keypad. Typed characters beyond
// ASCII come out as their code page 437 character (scan code 0), as a PC
// with a national keyboard gives them. Whatever the PC has no key for, and
// every sequence not understood, is swallowed whole: it never types
// anything and never reads as Esc.
#pragma once

#include "input_charset.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace textwin::terminal {

struct InputEvent {
    enum Kind { Key, Mouse } kind = Key;
    uint16_t code = 0;  // Key
    // Mouse: button 0 left, 1 middle, 2 right, 3 none (motion only).
    int button = 3;
    bool release = false;
    bool motion = false;
    int row = 0, col = 0;  // 0-based cell
};

class KeyDecoder {
public:
    // The delay comes from the environment: it is kept between no delay
    // and a minute, so that a lone Esc always ends as Esc.
    static constexpr long max_esc_delay_ms = 60'000;
    explicit KeyDecoder(long esc_delay_ms = 25, const InputCharset &charset = InputCharset())
        : esc_delay_ms_(std::clamp(esc_delay_ms, 0L, max_esc_delay_ms)), charset_(charset) {}

    // Mouse reports of the old form (ESC [ M and three bytes) carry their
    // values as UTF-8 characters once the terminal was asked to (mode 1005).
    void set_mouse_utf8(bool on) { mouse_utf8_ = on; }

    void feed(const char *bytes, size_t count, long now_ms);
    // The next decoded event, if any. A lone Esc (or an unfinished
    // sequence or character) waits until the delay has passed since its
    // newest byte arrived.
    bool next(InputEvent *event, long now_ms);
    // When the pending bytes must be looked at again (ms), or -1.
    long deadline() const;
    bool has_event() const { return !events_.empty(); }

private:
    void decode(long now_ms, bool flush);
    size_t decode_escape(size_t at, bool flush);
    size_t decode_sequence(size_t at, bool flush, bool alt);
    size_t decode_csi(size_t at, bool flush, bool alt);
    size_t decode_ss3(size_t at, bool flush, bool alt);
    size_t decode_x10_mouse(size_t at, bool flush);
    size_t decode_text(size_t at, bool flush, char32_t *cp);
    void csi(const std::string &params, char final, char prefix, bool alt);
    void mouse(int report, int col, int row);
    void push_key(uint16_t code);

    std::string pending_;
    long pending_since_ = 0;
    long esc_delay_ms_;
    InputCharset charset_;
    bool mouse_utf8_ = false;
    unsigned x10_buttons_ = 0;  // pressed, as old mouse reports do not say which one is let go
    std::deque<InputEvent> events_;
};

}  // namespace textwin::terminal
