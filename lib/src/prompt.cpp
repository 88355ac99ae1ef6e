// One-key prompts and the error box.
#include "internal.h"

#include <cstring>

using namespace textwin::detail;

// When nonzero, Escape aborts prompt_char with ERR_ESCAPE and a result of 0. textwin_reset sets it
// back to 1.
uint8_t esc_enabled = 1;

// Keys are read until one settles the prompt. Escape gives 0 when enabled, Enter gives
// default_char when that is nonzero, and a byte found in accepted is taken as is. A zero low byte
// is skipped, because strchr would match the terminator. The chosen character is echoed at the
// window cursor.
int prompt_char(const char *accepted, int default_char) {
    if (win_count == 0) {
        last_error = ERR_NO_WINDOW;
        return 0;
    }
    int answer;
    for (;;) {
        const int ch = key_read() & 0xFF;
        if (ch == 27 && esc_enabled) {
            last_error = ERR_ESCAPE;
            return 0;
        }
        if (ch == 13 && default_char) {
            answer = default_char;
            break;
        }
        if (ch && std::strchr(accepted, ch)) {
            answer = ch;
            break;
        }
    }
    win_putc(answer);
    last_error = ERR_OK;
    // The answer comes back as a signed byte, so codes above 127 are returned as negative numbers.
    return static_cast<int8_t>(answer);
}

// The box is three rows tall, two rows below the cursor, or four above it once the cursor is past
// row 20. It moves left when it would pass the right edge: a 10-character message gives w = 13, so
// at column 70 of 80, 83 is not below 80 and left becomes 80 - 1 - 13 = 66. The box beeps, waits
// for a key, closes, and puts the cursor back.
int error_box(const char *message) {
    const int n = static_cast<int>(std::strlen(message));
    const int w = n + 3;
    int row, col;
    scr_get_cursor(&row, &col);
    const int top = row <= 20 ? row + 2 : row - 4;
    int left = col + w < video.cols ? col : video.cols - 1 - w;
    if (left < 0) return set_error(ERR_TOO_LONG);
    const int box_attr = video.mono ? 0x07 : 0x4F;
    const int message_attr = video.mono ? 0x0F : 0x4E;
    if (!win_open(top, left, top + 2, left + w, BOX_SINGLE, box_attr, box_attr)) return last_error;
    win_title("[ Error ]", TITLE_CENTRE, box_attr);
    win_set_attr(message_attr);
    win_putc(' ');
    win_puts(message);
    scr_dos_putc(7);
    key_wait_char();
    win_close();
    scr_set_cursor(row, col);
    return set_error(ERR_OK);
}
