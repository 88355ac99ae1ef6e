// Terminal input bytes to PC key codes (scan code high, character low) and
// mouse reports. Pure: bytes and a clock in, events out; no terminal needed.
#pragma once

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
    explicit KeyDecoder(long esc_delay_ms = 25) : esc_delay_ms_(esc_delay_ms) {}

    void feed(const char *bytes, size_t count, long now_ms);
    // The next decoded event, if any. A lone Esc (or an unfinished
    // sequence) waits until the delay has passed since its bytes arrived.
    bool next(InputEvent *event, long now_ms);
    // When the pending bytes must be looked at again (ms), or -1.
    long deadline() const;
    bool has_event() const { return !events_.empty(); }

private:
    void decode(long now_ms, bool flush);
    size_t decode_escape(size_t at, bool flush);
    void push_key(uint16_t code);
    void csi(const std::string &params, char final, char prefix);

    std::string pending_;
    long pending_since_ = 0;
    long esc_delay_ms_;
    std::deque<InputEvent> events_;
};

}  // namespace textwin::terminal
