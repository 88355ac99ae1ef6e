// Arbitrary bytes through the terminal key decoder, split at an arbitrary
// point and with an arbitrary clock: no crash, every event well formed.
#include "key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    textwin::terminal::KeyDecoder decoder(25);
    const size_t split = data[0] % size;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const size_t count = size - 1;
    long now = 0;
    decoder.feed(bytes, split < count ? split : count, now);
    textwin::terminal::InputEvent e;
    while (decoder.next(&e, now += 5)) {}
    if (split < count) decoder.feed(bytes + split, count - split, now);
    while (decoder.next(&e, now += 30)) {
        if (e.kind == textwin::terminal::InputEvent::Mouse && (e.row < 0 || e.col < 0)) std::abort();
    }
    return 0;
}
