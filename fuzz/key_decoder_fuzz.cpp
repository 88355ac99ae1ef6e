// Arbitrary bytes through the terminal key decoder, with either charset and
// either mouse coordinate form: no crash, every event well formed, nothing
// kept once the Esc delay has passed, and bytes split at an arbitrary point
// (arriving within the delay) decode exactly as in one read.
#include "key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using textwin::terminal::InputCharset;
using textwin::terminal::InputEvent;
using textwin::terminal::KeyDecoder;

namespace {

bool same(const InputEvent &a, const InputEvent &b) {
    return a.kind == b.kind && a.code == b.code && a.button == b.button && a.release == b.release &&
           a.motion == b.motion && a.row == b.row && a.col == b.col;
}

std::vector<InputEvent> drain(KeyDecoder &decoder, long now) {
    std::vector<InputEvent> events;
    InputEvent e;
    while (decoder.next(&e, now)) {
        if (e.kind == InputEvent::Key && e.code == 0) std::abort();
        if (e.kind == InputEvent::Mouse && (e.row < 0 || e.col < 0 || e.button < 0 || e.button > 3)) std::abort();
        events.push_back(e);
    }
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    InputCharset charset;
    if (data[0] & 1) {  // a single-byte charset with holes
        charset.utf8 = false;
        for (int b = 0x80; b <= 0xFF; ++b) charset.high[b - 0x80] = (b % 7) ? static_cast<char32_t>(b * 13) : 0;
    }
    const bool mouse_utf8 = data[0] & 2;
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const size_t count = size - 2;
    const size_t split = data[1] % (count + 1);

    KeyDecoder whole(25, charset);
    whole.set_mouse_utf8(mouse_utf8);
    whole.feed(bytes, count, 0);
    std::vector<InputEvent> expected = drain(whole, 0);
    for (const InputEvent &e : drain(whole, 100)) expected.push_back(e);
    if (whole.deadline() != -1) std::abort();  // nothing kept after the delay

    KeyDecoder parts(25, charset);
    parts.set_mouse_utf8(mouse_utf8);
    parts.feed(bytes, split, 0);
    std::vector<InputEvent> got = drain(parts, 5);
    parts.feed(bytes + split, count - split, 10);
    for (const InputEvent &e : drain(parts, 10)) got.push_back(e);
    for (const InputEvent &e : drain(parts, 200)) got.push_back(e);
    if (parts.deadline() != -1) std::abort();
    if (got.size() != expected.size()) std::abort();
    for (size_t i = 0; i < got.size(); ++i)
        if (!same(got[i], expected[i])) std::abort();

    // Byte by byte, as a slow link delivers them, then after the delay.
    KeyDecoder slow(25, charset);
    slow.set_mouse_utf8(mouse_utf8);
    for (size_t i = 0; i < count; ++i) {
        slow.feed(bytes + i, 1, static_cast<long>(i));
        drain(slow, static_cast<long>(i));
    }
    drain(slow, static_cast<long>(count) + 100);
    if (slow.deadline() != -1) std::abort();
    return 0;
}
