#include "key_decoder.h"

#include "cp437.h"
#include "textwin_keys.h"

#include <cstring>
#include <vector>

namespace textwin::terminal {

namespace {

// A typed byte that no locale character stands for: eight-bit meta, Alt
// with the key of the byte's low seven bits.
constexpr char32_t raw_byte = 0x80000000u;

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

// Alt with an ASCII key, as the PC reports it: the key's scan code and no
// character; the digit row has codes of its own (Alt-1 7800h ... Alt-= 8300h).
uint16_t alt_key(int ch) {
    switch (ch) {
    case 0x1B: return 0x0100;
    case 0x7F:
    case 0x08: return 0x0E00;
    case 0x0D:
    case 0x0A: return 0x1C00;
    case 0x09: return 0xA500;
    case ' ': return 0x3920;  // the PC types a blank
    default: break;
    }
    if (ch < 0x20 || ch > 0x7E) return 0;  // Ctrl-Alt with a letter: the PC has no key
    const int scan = key_scan_code(ch);
    if (scan >= 0x02 && scan <= 0x0D) return static_cast<uint16_t>((scan + 0x76) << 8);
    return static_cast<uint16_t>(scan << 8);
}

// Ctrl with a printable key, as the PC reports it (Ctrl-R 1312h); 0 where
// the PC gives nothing (Ctrl-1).
uint16_t ctrl_key(int ch) {
    if (is_letter(ch)) return static_cast<uint16_t>((key_scan_code(ch) << 8) | (ch & 0x1F));
    switch (ch) {
    case '2':
    case '@': return 0x0300;
    case '6':
    case '^': return 0x071E;
    case '-':
    case '_': return 0x0C1F;
    case '[': return 0x1A1B;
    case '\\': return 0x2B1C;
    case ']': return 0x1B1D;
    default: return 0;
    }
}

// A typed character: its code page 437 byte with scan code 0, as a PC with
// a national keyboard gives it. U+0080-U+00FF that the code page lacks is
// eight-bit meta (a stock xterm sends Alt-x as U+00F8).
uint16_t text_key(char32_t cp) {
    if (cp & raw_byte) return alt_key(static_cast<int>(cp & 0x7F));
    const int b = cp437_from_unicode(cp);
    if (b >= 0x80) return static_cast<uint16_t>(b);
    if (b >= 0) return 0;  // shown by the glyph of a control code: no key types it
    if (cp >= 0x80 && cp <= 0xFF) return alt_key(static_cast<int>(cp & 0x7F));
    return 0;
}

struct Mods {
    bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8.
Mods mods_from(int parameter) {
    const int m = parameter > 1 ? parameter - 1 : 0;
    Mods mods;
    mods.shift = m & 1;
    mods.alt = (m & 2) || (m & 8);
    mods.ctrl = m & 4;
    return mods;
}

Mods with_alt(Mods m, bool alt) {
    m.alt = m.alt || alt;
    return m;
}

// The keys with Ctrl and Alt codes of their own. Shift leaves them as they
// are; where both are held the PC's order holds: Alt, then Ctrl.
enum EditKey { Home, Up, PgUp, Left, Centre, Right, End, Down, PgDn, Ins, Del };

uint16_t edit_key(EditKey key, Mods m) {
    struct Codes {
        uint8_t plain, ctrl, alt;
    };
    static constexpr Codes codes[] = {
        {0x47, 0x77, 0x97}, {0x48, 0x8D, 0x98}, {0x49, 0x84, 0x99}, {0x4B, 0x73, 0x9B},
        {0x4C, 0x8F, 0x00}, {0x4D, 0x74, 0x9D}, {0x4F, 0x75, 0x9F}, {0x50, 0x91, 0xA0},
        {0x51, 0x76, 0xA1}, {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3},
    };
    const Codes &c = codes[key];
    return static_cast<uint16_t>((m.alt ? c.alt : m.ctrl ? c.ctrl : c.plain) << 8);
}

// F1-F12 with Shift, Ctrl or Alt (Alt before Ctrl before Shift, as on the PC).
uint16_t function_key(int f, Mods m) {
    int scan;
    if (f <= 10) scan = m.alt ? 0x67 + f : m.ctrl ? 0x5D + f : m.shift ? 0x53 + f : 0x3A + f;
    else scan = (m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85) + (f - 11);
    return static_cast<uint16_t>(scan << 8);
}

// CSI number ~ (xterm, VTE, tmux), with rxvt's $ ^ @ endings for Shift,
// Ctrl and both. rxvt and the Linux console send Shift-F3 ... Shift-F10 as
// the F13 ... F20 numbers (25 ... 34); their Shift-F1 and Shift-F2 are the
// F11 and F12 numbers and read as such.
uint16_t tilde_key(int number, Mods m) {
    switch (number) {
    case 1:
    case 7: return edit_key(Home, m);
    case 2: return edit_key(Ins, m);
    case 3: return edit_key(Del, m);
    case 4:
    case 8: return edit_key(End, m);
    case 5: return edit_key(PgUp, m);
    case 6: return edit_key(PgDn, m);
    default: break;
    }
    static constexpr struct {
        int number, f;
        bool shift;
    } function_numbers[] = {
        {11, 1, false}, {12, 2, false}, {13, 3, false}, {14, 4, false}, {15, 5, false},  {17, 6, false},
        {18, 7, false}, {19, 8, false}, {20, 9, false}, {21, 10, false}, {23, 11, false}, {24, 12, false},
        {25, 3, true},  {26, 4, true},  {28, 5, true},  {29, 6, true},  {31, 7, true},   {32, 8, true},
        {33, 9, true},  {34, 10, true},
    };
    for (const auto &fn : function_numbers) {
        if (fn.number != number) continue;
        m.shift = m.shift || fn.shift;
        return function_key(fn.f, m);
    }
    return 0;
}

uint16_t letter_key(char final, Mods m) {
    switch (final) {
    case 'A': return edit_key(Up, m);
    case 'B': return edit_key(Down, m);
    case 'C': return edit_key(Right, m);
    case 'D': return edit_key(Left, m);
    case 'H': return edit_key(Home, m);
    case 'F': return edit_key(End, m);
    case 'E':
    case 'G': return edit_key(Centre, m);  // keypad 5 (G: the Linux console)
    case 'P': return function_key(1, m);
    case 'Q': return function_key(2, m);
    case 'R': return function_key(3, m);
    case 'S': return function_key(4, m);
    default: return 0;
    }
}

// SS3 keys: the cursor and F1-F4 keys, rxvt's Ctrl-arrows, and the keypad
// in application mode, which the backend asks for so that keypad Enter is
// told from Ctrl-J (tmux sends LF for it otherwise).
uint16_t ss3_key(char final, Mods m) {
    switch (final) {
    case 'a': return edit_key(Up, Mods{false, m.alt, true});
    case 'b': return edit_key(Down, Mods{false, m.alt, true});
    case 'c': return edit_key(Right, Mods{false, m.alt, true});
    case 'd': return edit_key(Left, Mods{false, m.alt, true});
    case 'M': return m.alt ? 0xA600 : m.ctrl ? KEY_CTRL_ENTER : KEY_ENTER;
    default: break;
    }
    // The keypad's characters with its own scan codes, as with Num Lock on.
    static constexpr struct {
        char final;
        uint16_t code;
    } keypad[] = {
        {'j', 0x372A}, {'k', 0x4E2B}, {'l', 0x332C}, {'m', 0x4A2D}, {'n', KEY_PAD_PERIOD}, {'o', 0x352F},
        {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133}, {'t', 0x4B34},         {'u', 0x4C35},
        {'v', 0x4D36}, {'w', 0x4737}, {'x', 0x4838}, {'y', 0x4939}, {'X', 0x0D3D},
    };
    for (const auto &k : keypad)
        if (k.final == final) return m.alt ? 0 : k.code;
    return letter_key(final, m);
}

// A key reported with its modifiers (xterm modifyOtherKeys, CSI u).
uint16_t modified_key(int key, Mods m) {
    switch (key) {
    case 13: return m.ctrl ? KEY_CTRL_ENTER : m.alt ? 0x1C00 : KEY_ENTER;
    case 8:
    case 127: return m.ctrl ? KEY_CTRL_BACKSPACE : m.alt ? 0x0E00 : KEY_BACKSPACE;
    case 9: return m.alt ? 0xA500 : m.ctrl ? 0x9400 : m.shift ? KEY_SHIFT_TAB : KEY_TAB;
    case 27: return m.alt ? 0x0100 : KEY_ESC;
    default: break;
    }
    if (key < 0x20) return 0;
    if (key > 0x7E) return m.alt || m.ctrl ? 0 : text_key(static_cast<char32_t>(key));
    if (m.alt) return alt_key(key);
    if (m.ctrl) return ctrl_key(key);
    if (m.shift && key >= 'a' && key <= 'z') key -= 32;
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

}  // namespace

void KeyDecoder::push_key(uint16_t code) {
    if (!code) return;
    InputEvent e;
    e.kind = InputEvent::Key;
    e.code = code;
    events_.push_back(e);
}

void KeyDecoder::feed(const char *bytes, size_t count, long now_ms) {
    if (count == 0) return;
    pending_since_ = now_ms;  // an unfinished sequence waits the delay after its newest byte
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

// A mouse report of the old forms: X10 bytes, UTF-8 (1005) or decimal
// (rxvt's 1015). The report says which button went down, but a release
// only that one did: the buttons seen going down are let go.
void KeyDecoder::mouse(int report, int col, int row) {
    if (report < 0 || col < 0 || row < 0 || (report & 64)) return;  // garbled, or the wheel
    InputEvent e;
    e.kind = InputEvent::Mouse;
    e.col = col;
    e.row = row;
    e.button = report & 3;
    e.motion = (report & 32) != 0;
    if (!e.motion && e.button == 3) {
        for (int b = 0; b < 3; ++b) {
            if (!(x10_buttons_ & (1u << b))) continue;
            e.button = b;
            e.release = true;
            events_.push_back(e);
        }
        x10_buttons_ = 0;
        return;
    }
    if (!e.motion) x10_buttons_ |= 1u << e.button;
    events_.push_back(e);
}

void KeyDecoder::csi(const std::string &params, char final, char prefix, bool alt) {
    const std::vector<int> n = numbers(params);
    const int first = n[0];
    const int second = n.size() > 1 ? n[1] : -1;
    if (prefix == '<') {  // SGR mouse report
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
    const Mods m = with_alt(mods_from(second), alt);
    Mods extra = m;
    uint16_t code = 0;
    switch (final) {
    case 'M':
        if (n.size() >= 3 && first >= 32) mouse(first - 32, n[1] - 1, n[2] - 1);
        return;
    case '~':
        code = first == 27 ? modified_key(n.size() > 2 ? n[2] : -1, m) : tilde_key(first, m);
        break;
    case '^':
        extra.ctrl = true;
        code = tilde_key(first, extra);
        break;
    case '$':
        extra.shift = true;
        code = tilde_key(first, extra);
        break;
    case '@':
        extra.ctrl = extra.shift = true;
        code = tilde_key(first, extra);
        break;
    case 'u': code = modified_key(first, m); break;
    case 'Z': code = KEY_SHIFT_TAB; break;
    case 'a': code = edit_key(Up, m); break;  // rxvt's Shift-arrows
    case 'b': code = edit_key(Down, m); break;
    case 'c': code = edit_key(Right, m); break;
    case 'd': code = edit_key(Left, m); break;
    default: code = letter_key(final, m); break;
    }
    push_key(code);
}

// Old mouse report: ESC [ M, then button, column and row, each 32 more than
// its value, as one byte or (mode 1005) as a UTF-8 character.
size_t KeyDecoder::decode_x10_mouse(size_t at, bool flush) {
    const size_t size = pending_.size();
    size_t i = at + 3;
    int value[3];
    for (int &v : value) {
        if (i >= size) return flush ? size - at : 0;
        const unsigned char b = static_cast<unsigned char>(pending_[i]);
        if (mouse_utf8_ && b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= size) return flush ? size - at : 0;
            const unsigned char c = static_cast<unsigned char>(pending_[i + 1]);
            if (c >= 0x80 && c <= 0xBF) {
                v = ((b & 0x1F) << 6) | (c & 0x3F);
                i += 2;
                continue;
            }
        }
        v = b;
        ++i;
    }
    mouse(value[0] - 32, value[1] - 33, value[2] - 33);
    return i - at;
}

size_t KeyDecoder::decode_csi(size_t at, bool flush, bool alt) {
    const size_t size = pending_.size();
    size_t i = at + 2;
    if (pending_[i] == 'M') return decode_x10_mouse(at, flush);
    if (pending_[i] == '[') {  // the Linux console's F1-F5
        if (i + 1 >= size) return flush ? size - at : 0;
        const char f = pending_[i + 1];
        if (f >= 'A' && f <= 'E') push_key(function_key(f - 'A' + 1, Mods{false, alt, false}));
        return 4;
    }
    char prefix = 0;
    if (pending_[i] && std::strchr("<=>?", pending_[i])) prefix = pending_[i++];
    const size_t params_start = i;
    while (i < size) {
        const unsigned char b = static_cast<unsigned char>(pending_[i]);
        if (b >= 0x40 && b <= 0x7E) {
            csi(pending_.substr(params_start, i - params_start), static_cast<char>(b), prefix, alt);
            return i - at + 1;
        }
        if (b == '$' && !prefix && i > params_start) {  // rxvt's Shift keys end there
            csi(pending_.substr(params_start, i - params_start), '$', 0, alt);
            return i - at + 1;
        }
        if (b < 0x20 || b > 0x3F) return i - at;  // broken off: swallow what came so far
        ++i;
    }
    return flush ? size - at : 0;  // an unfinished sequence is swallowed whole
}

size_t KeyDecoder::decode_ss3(size_t at, bool flush, bool alt) {
    const size_t size = pending_.size();
    size_t i = at + 2;
    while (i < size && pending_[i] >= '0' && pending_[i] <= ';') ++i;  // modifiers: ESC O 5 M
    if (i >= size) return flush ? size - at : 0;
    const unsigned char final = static_cast<unsigned char>(pending_[i]);
    if (final < 0x40 || final > 0x7E) {
        if (i > at + 2) return i - at;  // broken off
        if (!alt) push_key(alt_key('O'));
        return 2;
    }
    const std::vector<int> n = numbers(pending_.substr(at + 2, i - at - 2));
    push_key(ss3_key(static_cast<char>(final), with_alt(mods_from(n.back()), alt)));
    return i - at + 1;
}

// ESC [ or ESC O and what follows, from `at` (the ESC); with alt when an
// Esc came before it (rxvt's Alt with a cursor or function key).
size_t KeyDecoder::decode_sequence(size_t at, bool flush, bool alt) {
    const size_t size = pending_.size();
    if (at + 2 >= size) {
        if (!flush) return 0;
        if (!alt) push_key(alt_key(pending_[at + 1]));  // Alt-[ or Alt-O itself
        return 2;
    }
    return pending_[at + 1] == '[' ? decode_csi(at, flush, alt) : decode_ss3(at, flush, alt);
}

// Returns the number of bytes the escape at `at` takes, or 0 when more
// bytes are needed to tell.
size_t KeyDecoder::decode_escape(size_t at, bool flush) {
    const size_t size = pending_.size();
    if (at + 1 >= size) {
        if (!flush) return 0;
        push_key(KEY_ESC);
        return 1;
    }
    const unsigned char c = static_cast<unsigned char>(pending_[at + 1]);
    if (c == '[' || c == 'O') return decode_sequence(at, flush, false);
    if (c == 0x1B) {
        // ESC ESC [ ... is Alt with a key (rxvt); ESC ESC alone is Esc twice,
        // pressed while the program was busy.
        if (at + 2 >= size) {
            if (!flush) return 0;
            push_key(KEY_ESC);
            return 1;
        }
        const char d = pending_[at + 2];
        if (d == '[' || d == 'O') {
            const size_t used = decode_sequence(at + 1, flush, true);
            return used ? used + 1 : 0;
        }
        push_key(KEY_ESC);
        return 1;
    }
    if (c >= 0x80) {  // Alt with a character beyond ASCII: no PC key
        char32_t cp;
        const size_t used = decode_text(at + 1, flush, &cp);
        return used ? used + 1 : 0;
    }
    push_key(alt_key(c));  // Alt and the key; ESC DEL is Alt-Backspace, never Esc
    return 2;
}

// One typed character beyond ASCII at `at`: its code point, or raw_byte and
// the byte where none stands there. 0 when more bytes are needed to tell.
size_t KeyDecoder::decode_text(size_t at, bool flush, char32_t *cp) {
    const unsigned char lead = static_cast<unsigned char>(pending_[at]);
    if (!charset_.utf8) {
        const char32_t c = charset_.high[lead - 0x80];
        *cp = c ? c : raw_byte | lead;
        return 1;
    }
    size_t length;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        *cp = raw_byte | lead;  // not UTF-8: eight-bit meta
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        if (at + k >= pending_.size()) {
            if (!flush) return 0;
            *cp = raw_byte | lead;
            return 1;
        }
        const unsigned char b = static_cast<unsigned char>(pending_[at + k]);
        if (b < low || b > high) {
            *cp = raw_byte | lead;
            return 1;
        }
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (b & 0x3F);
    }
    *cp = value;
    return length;
}

void KeyDecoder::decode(long now_ms, bool flush) {
    size_t i = 0;
    const size_t size = pending_.size();
    while (i < size) {
        const unsigned char b = static_cast<unsigned char>(pending_[i]);
        size_t used = 1;
        if (b == 0x1B) {
            used = decode_escape(i, flush);
        } else if (b < 0x80) {
            push_key(plain_byte(b));
        } else {
            char32_t cp = 0;
            used = decode_text(i, flush, &cp);
            if (used) push_key(text_key(cp));
        }
        if (used == 0) break;
        i += used;
    }
    if (i > 0) {
        pending_.erase(0, i);
        pending_since_ = now_ms;
    }
}

}  // namespace textwin::terminal
