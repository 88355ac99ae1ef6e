// Text output at the active window's cursor, with wrapping, scrolling,
// control characters and in-text escape sequences; text at positions and on
// border lines; clearing, repeating and scrolling.
#include "internal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Writes one cell at (r, c) on the path chosen for the call.
void put_glyph(int r, int c, int ch, int attr, bool bios) {
    if (bios) {
        scr_set_cursor(r, c);
        scr_bios_put(ch, attr);
    } else {
        vram_put(r, c, make_cell(ch, attr));
    }
}

// Applies one character's effect on the cursor (writing ordinary characters).
// The character may be 16 bits wide: only the codes 7, 8, 9, 10 and 13
// themselves are control characters, anything else writes its low byte.
void do_char(Window *w, int &r, int &c, int ch, bool bios) {
    const int L = interior_left(w), R = interior_right(w), T = interior_top(w);
    switch (ch) {
    case 7: scr_dos_putc(7); break;
    case 8:
        if (c == L) {
            c = R;
            if (r != T) --r;
        } else {
            --c;
        }
        break;
    case 9: c = L + text_next_stop(c - L, TAB_WIDTH); break;
    case 10:
        ++r;
        c = L;
        break;
    case 13: c = L; break;
    default:
        put_glyph(r, c, ch & 0xFF, w->attr, bios);
        ++c;
        break;
    }
}

// The wrap-and-scroll step that follows every character (or escape run).
void wrap_and_store(Window *w, int r, int c) {
    if (c > interior_right(w)) {
        c = interior_left(w);
        ++r;
    }
    if (r > interior_bottom(w)) {
        win_scroll(1, 1);
        r = interior_bottom(w);
    }
    w->cursor_row = static_cast<uint8_t>(r);
    w->cursor_col = static_cast<uint8_t>(c);
    scr_set_cursor(r, c);
}

}  // namespace

int win_putc(int ch) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Window *w = win_active;
    int r = w->cursor_row, c = w->cursor_col;
    if (video.use_bios || video.snow_check) scr_set_cursor(r, c);
    do_char(w, r, c, ch & 0xFFFF, video.use_bios || video.snow_check);
    wrap_and_store(w, r, c);
    return set_error(ERR_OK);
}

namespace {

// How an escape sequence ended.
enum class Escape {
    Done,      // interpreted; the run goes on if another ESC follows
    Dropped,   // not a sequence: the ESC is dropped, the byte is text
    CutShort,  // the string ended inside the sequence
};

// Interprets the escape sequence at s (s[0] is ESC) and moves s past what
// it consumed. Attribute changes start from the run's base attribute.
Escape escape_sequence(Window *w, const unsigned char *&s, int &base) {
    const unsigned char op = s[1];
    if (op == 0) return Escape::CutShort;
    // The parameter bytes the sequence needs, none of them the string's end.
    auto has_parameters = [&](int n) {
        for (int i = 2; i < 2 + n; ++i)
            if (s[i] == 0) return false;
        return true;
    };
    switch (op) {
    case '+':
    case '-':
        base = (base + (op == '+' ? 1 : -1)) & 0xFF;
        win_set_attr(base);
        s += 2;
        return Escape::Done;
    case 'A':
    case 'F':
    case 'B':
        if (!has_parameters(1)) return Escape::CutShort;
        if (op == 'A') win_set_attr(s[2]);
        else if (op == 'F') win_set_attr((s[2] & 0x07) | (base & 0xF8));
        else win_set_attr((s[2] & 0x70) | (base & 0x8F));
        s += 3;
        return Escape::Done;
    case 'I':
        win_set_attr(base ^ 0x08);
        s += 2;
        return Escape::Done;
    case 'L':
        win_set_attr(base ^ 0x80);
        s += 2;
        return Escape::Done;
    case 'X':
        win_set_attr(scr_reverse_attr(base));
        s += 2;
        return Escape::Done;
    case 'R':
    case 'C': {
        if (!has_parameters(1)) return Escape::CutShort;
        int row, col;
        win_where(&row, &col);
        const int value = static_cast<int8_t>(s[2]);
        if (op == 'R') win_goto(value, col);
        else win_goto(row, value);
        s += 3;
        return Escape::Done;
    }
    case 'D':
        if (!has_parameters(2)) return Escape::CutShort;
        win_repeat(s[2], static_cast<int8_t>(s[3]));
        s += 4;
        return Escape::Done;
    case 'E':
        if (!has_parameters(1)) return Escape::CutShort;
        if (s[2] == 'L') win_clear_eol();
        else if (s[2] == 'S') win_clear_eow();
        else if (s[2] == 'W') win_clear(w->text_attr);
        s += 3;
        return Escape::Done;
    default:
        ++s;
        return Escape::Dropped;
    }
}

// A run of escape sequences that follow each other directly, with the
// wrap-and-scroll step after the whole run. False when the string ended
// inside a sequence: the output ends there.
bool escape_run(Window *w, const unsigned char *&s) {
    int base = w->attr;
    Escape how = Escape::Done;
    while (*s == 27 && how == Escape::Done) how = escape_sequence(w, s, base);
    wrap_and_store(w, w->cursor_row, w->cursor_col);
    return how != Escape::CutShort;
}

}  // namespace

int win_puts(const char *text) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Window *w = win_active;
    const bool bios = video.use_bios || (video.snow_check && std::strlen(text) < video.snow_bios_limit);
    if (!bios && video.snow_check) wait_vertical_retrace();
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    while (*s) {
        if (*s == 27) {
            if (!escape_run(w, s)) break;
            continue;
        }
        int r = w->cursor_row, c = w->cursor_col;
        do_char(w, r, c, *s++, bios);
        wrap_and_store(w, r, c);
    }
    scr_set_cursor(w->cursor_row, w->cursor_col);
    return set_error(ERR_OK);
}

int win_printf(const char *format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    win_puts(buffer);
    return last_error;
}

int win_char_at(int row, int col, int attr, int ch) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    if (win_check_pos(row, col)) return set_error(ERR_BAD_COORD);
    const Window *w = win_active;
    attr = scr_map_attr(attr);
    const int r = interior_top(w) + row, c = interior_left(w) + col;
    if (video.use_bios) {
        int sr, sc;
        scr_get_cursor(&sr, &sc);
        scr_set_cursor(r, c);
        scr_bios_put(ch, attr);
        scr_set_cursor(sr, sc);
    } else {
        if (video.snow_check) {
            wait_horizontal_retrace();
            wait_horizontal_retrace();
        }
        vram_put(r, c, make_cell(ch, attr));
    }
    return set_error(ERR_OK);
}

int win_text_at(int row, int col, int attr, const char *text) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    if (win_check_pos(row, col)) return set_error(ERR_BAD_COORD);
    const Window *w = win_active;
    attr = scr_map_attr(attr);
    const bool bios = video.use_bios || (video.snow_check && std::strlen(text) < video.snow_bios_limit);
    int saved_row = 0, saved_col = 0;
    if (bios) scr_get_cursor(&saved_row, &saved_col);
    else if (video.snow_check) wait_vertical_retrace();
    int r = interior_top(w) + row, c = interior_left(w) + col;
    int code = ERR_OK;
    for (const auto *s = reinterpret_cast<const unsigned char *>(text); *s; ++s) {
        if (c > interior_right(w)) {
            c = interior_left(w);
            ++r;
        }
        if (r > interior_bottom(w)) {
            code = ERR_TOO_LONG;
            break;
        }
        put_glyph(r, c, *s, attr, bios);
        ++c;
    }
    if (bios) scr_set_cursor(saved_row, saved_col);
    return set_error(code);
}

int win_text_border(const char *text, int bottom, int col, int attr) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    const Window *w = win_active;
    if (w->border != 1) return set_error(ERR_NO_BORDER);
    const int width = w->right - w->left + 1;
    if (static_cast<int>(std::strlen(text)) > width - col) return set_error(ERR_TOO_LONG);
    scr_put_string(bottom ? w->bottom : w->top, w->left + col, attr, text);
    return set_error(ERR_OK);
}

int win_clear_eol() {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    const Window *w = win_active;
    if (video.snow_check) wait_vertical_retrace();
    for (int c = w->cursor_col; c <= interior_right(w); ++c) scr_put_cell(w->cursor_row, c, w->attr, fill_char);
    return set_error(ERR_OK);
}

int win_clear_eow() {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    const Window *w = win_active;
    win_clear_eol();
    for (int r = w->cursor_row + 1; r <= interior_bottom(w); ++r)
        for (int c = interior_left(w); c <= interior_right(w); ++c) scr_put_cell(r, c, w->attr, fill_char);
    return set_error(ERR_OK);
}

int win_repeat(int ch, int count) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    last_error = ERR_OK;
    for (int i = 0; i < count; ++i) win_putc(ch);
    return last_error;
}

int win_scroll(int count, int up) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    const Window *w = win_active;
    const int limit = w->bottom - w->top + 1;
    if (count > limit) count = limit;
    plat().scroll(up != 0, count, w->text_attr, interior_top(w), interior_left(w), interior_bottom(w),
                  interior_right(w));
    return set_error(ERR_OK);
}
