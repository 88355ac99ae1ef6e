#include "key_decoder.h"

#include "textwin.h"

#include <vector>

namespace textwin::terminal {

namespace {

uint16_t char_code(int ch) { return static_cast<uint16_t>((key_scan_code(ch) << 8) | ch); }

uint16_t plain_byte(unsigned char b) {
    switch (b) {
    case 0x0D: return KEY_ENTER;
    case 0x0A: return KEY_CTRL_ENTER;  // Ctrl-J: the Ctrl-Enter every terminal can send
    case 0x09: return KEY_TAB;
    case 0x7F: return KEY_BACKSPACE;
    case 0x08: return KEY_CTRL_BACKSPACE;
    case 0x00: return 0x0300;
    default: return char_code(b);
    }
}

bool is_letter(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// A key reported with a modifier (modifyOtherKeys or CSI u).
uint16_t modified_key(int key, int modifiers) {
    const int m = modifiers > 0 ? modifiers - 1 : 0;
    const bool shift = m & 1, alt = m & 2, ctrl = m & 4;
    switch (key) {
    case 13: return ctrl ? KEY_CTRL_ENTER : (alt ? 0x1C00 : KEY_ENTER);
    case 8:
    case 127: return ctrl ? KEY_CTRL_BACKSPACE : KEY_BACKSPACE;
    case 9: return shift ? KEY_SHIFT_TAB : KEY_TAB;
    case 27: return KEY_ESC;
    default: break;
    }
    if (key < 0x20 || key > 0x7E) return 0;
    if (is_letter(key)) {
        const int scan = key_scan_code(key);
        if (alt) return static_cast<uint16_t>(scan << 8);
        if (ctrl) return static_cast<uint16_t>((scan << 8) | (key & 0x1F));
        if (shift && key >= 'a') key -= 32;
    } else if (alt) {
        return static_cast<uint16_t>(key_scan_code(key) << 8);
    }
    return char_code(key);
}

std::vector<int> numbers(const std::string &params) {
    std::vector<int> out;
    int value = 0;
    bool any = false;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > 100000) value = 100000;
            any = true;
        } else if (c == ';' || c == ':') {
            out.push_back(any ? value : -1);
            value = 0;
            any = false;
            if (c == ':') break;  // sub-parameters are not needed
        }
    }
    out.push_back(any ? value : -1);
    return out;
}

uint16_t cursor_key(char final, int modifiers) {
    const int m = modifiers > 0 ? modifiers - 1 : 0;
    const bool ctrl = m & 4, alt = m & 2;
    switch (final) {
    case 'A': return ctrl ? 0x8D00 : alt ? 0x9800 : KEY_UP;
    case 'B': return ctrl ? 0x9100 : alt ? 0xA000 : KEY_DOWN;
    case 'C': return ctrl ? KEY_CTRL_RIGHT : alt ? 0x9D00 : KEY_RIGHT;
    case 'D': return ctrl ? KEY_CTRL_LEFT : alt ? 0x9B00 : KEY_LEFT;
    case 'H': return ctrl ? KEY_CTRL_HOME : KEY_HOME;
    case 'F': return ctrl ? KEY_CTRL_END : KEY_END;
    case 'P': return 0x3B00;
    case 'Q': return 0x3C00;
    case 'R': return 0x3D00;
    case 'S': return 0x3E00;
    default: return 0;
    }
}

uint16_t tilde_key(int number, int modifiers) {
    const bool ctrl = modifiers > 0 && ((modifiers - 1) & 4);
    switch (number) {
    case 1:
    case 7: return ctrl ? KEY_CTRL_HOME : KEY_HOME;
    case 2: return ctrl ? 0x9200 : KEY_INS;
    case 3: return ctrl ? 0x9300 : KEY_DEL;
    case 4:
    case 8: return ctrl ? KEY_CTRL_END : KEY_END;
    case 5: return ctrl ? 0x8400 : 0x4900;
    case 6: return ctrl ? 0x7600 : 0x5100;
    case 11: return 0x3B00;
    case 12: return 0x3C00;
    case 13: return 0x3D00;
    case 14: return 0x3E00;
    case 15: return 0x3F00;
    case 17: return 0x4000;
    case 18: return 0x4100;
    case 19: return 0x4200;
    case 20: return 0x4300;
    case 21: return 0x4400;
    case 23: return 0x8500;
    case 24: return 0x8600;
    default: return 0;
    }
}

}  // namespace

void KeyDecoder::push_key(uint16_t code) {
    InputEvent e;
    e.kind = InputEvent::Key;
    e.code = code;
    events_.push_back(e);
}

void KeyDecoder::feed(const char *bytes, size_t count, long now_ms) {
    if (count == 0) return;
    if (pending_.empty()) pending_since_ = now_ms;
    pending_.append(bytes, count);
    decode(now_ms, false);
}

bool KeyDecoder::next(InputEvent *event, long now_ms) {
    if (!pending_.empty()) decode(now_ms, now_ms - pending_since_ >= esc_delay_ms_);
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
}

long KeyDecoder::deadline() const { return pending_.empty() ? -1 : pending_since_ + esc_delay_ms_; }

void KeyDecoder::csi(const std::string &params, char final, char prefix) {
    const std::vector<int> n = numbers(params);
    const int first = n[0];
    const int second = n.size() > 1 ? n[1] : -1;
    if (prefix == '<') {
        if (final != 'M' && final != 'm') return;
        if (n.size() < 3 || first < 0 || n[1] < 1 || n[2] < 1) return;
        if (first & 64) return;  // the wheel
        InputEvent e;
        e.kind = InputEvent::Mouse;
        e.button = first & 3;
        e.motion = (first & 32) != 0;
        e.release = final == 'm';
        e.col = n[1] - 1;
        e.row = n[2] - 1;
        events_.push_back(e);
        return;
    }
    if (prefix) return;  // private replies are not keys
    uint16_t code = 0;
    switch (final) {
    case '~':
        code = first == 27 ? modified_key(n.size() > 2 ? n[2] : -1, second) : tilde_key(first, second);
        break;
    case 'u': code = modified_key(first, second); break;
    case 'Z': code = KEY_SHIFT_TAB; break;
    case '^':
        if (first == 7) code = KEY_CTRL_HOME;
        else if (first == 8) code = KEY_CTRL_END;
        else if (first == 3) code = 0x9300;
        break;
    case 'a': code = KEY_UP; break;
    case 'b': code = KEY_DOWN; break;
    case 'c': code = KEY_RIGHT; break;
    case 'd': code = KEY_LEFT; break;
    default: code = cursor_key(final, second); break;
    }
    if (code) push_key(code);
}

// Returns the number of bytes the escape sequence at `at` takes, or 0 when
// more bytes are needed to tell.
size_t KeyDecoder::decode_escape(size_t at, bool flush) {
    const size_t size = pending_.size();
    if (at + 1 >= size) {
        if (!flush) return 0;
        push_key(KEY_ESC);
        return 1;
    }
    const unsigned char c = static_cast<unsigned char>(pending_[at + 1]);
    if (c == '[') {
        size_t i = at + 2;
        if (i < size && pending_[i] == '[') {  // Linux console F1-F5
            if (i + 1 >= size) return flush ? size - at : 0;
            const char f = pending_[i + 1];
            if (f >= 'A' && f <= 'E') push_key(static_cast<uint16_t>((0x3B + (f - 'A')) << 8));
            return 4;
        }
        char prefix = 0;
        if (i < size && (pending_[i] == '<' || pending_[i] == '>' || pending_[i] == '?' || pending_[i] == '='))
            prefix = pending_[i++];
        const size_t params_start = i;
        while (i < size) {
            const unsigned char b = static_cast<unsigned char>(pending_[i]);
            if (b >= 0x40 && b <= 0x7E) {
                csi(pending_.substr(params_start, i - params_start), static_cast<char>(b), prefix);
                return i - at + 1;
            }
            if (b < 0x20 || b > 0x3F) {
                // Not a sequence after all: swallow what came so far.
                return i - at;
            }
            ++i;
        }
        return flush ? size - at : 0;  // an unfinished sequence is swallowed whole
    }
    if (c == 'O') {
        if (at + 2 >= size) {
            if (!flush) return 0;
            push_key(static_cast<uint16_t>(key_scan_code('O') << 8));  // Alt-O
            return 2;
        }
        const char f = pending_[at + 2];
        uint16_t code = cursor_key(f, 0);
        if (f == 'a') code = 0x8D00;
        if (f == 'b') code = 0x9100;
        if (f == 'c') code = KEY_CTRL_RIGHT;
        if (f == 'd') code = KEY_CTRL_LEFT;
        if (f == 'M') code = KEY_ENTER;
        if (f == 'n') code = KEY_PAD_PERIOD;
        if (code) push_key(code);
        return 3;
    }
    if (c == 0x1B) {
        push_key(KEY_ESC);
        return 1;
    }
    if (c >= 0x20 && c <= 0x7E) {
        push_key(static_cast<uint16_t>(key_scan_code(c) << 8));  // Alt and the key
        return 2;
    }
    push_key(KEY_ESC);
    return 1;
}

void KeyDecoder::decode(long now_ms, bool flush) {
    size_t i = 0;
    const size_t size = pending_.size();
    while (i < size) {
        const unsigned char b = static_cast<unsigned char>(pending_[i]);
        if (b == 0x1B) {
            const size_t used = decode_escape(i, flush);
            if (used == 0) break;
            i += used;
        } else if (b < 0x80) {
            push_key(plain_byte(b));
            ++i;
        } else {
            // A UTF-8 character: no PC key types it; swallowed whole.
            size_t length = (b >= 0xF0) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 1;
            if (i + length > size) {
                if (!flush) break;
                length = size - i;
            }
            i += length;
        }
    }
    if (i > 0) {
        pending_.erase(0, i);
        pending_since_ = now_ms;
    }
}

}  // namespace textwin::terminal
