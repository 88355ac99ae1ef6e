// Windows: the stack, open and close with the covered cells saved, shadows,
// titles, and the window cursor.
#include "internal.h"

#include <cstring>

using namespace textwin;
using namespace textwin::detail;

// Shared state of the window module; most calls set last_error, and reset_windows sets all of
// these back.
int16_t last_error = 0;
// Top of the window stack; prev links lead down the stack, and the top window's next is null.
Window *win_active = nullptr;
int16_t win_count = 0;
// Only grows, so handles are not reused until reset_windows.
uint16_t win_last_handle = 0;
char fill_char = ' ';
uint16_t help_category = 0;

namespace {
// Number of cells the shadow covers: two columns to the right of rows top+1 through bottom, plus
// the row below from left+2 to right+2. For top 1, bottom 5, left 20, right 58 that is 8 + 39 = 47
// cells.
int shadow_cells(const Window *w) { return 2 * (w->bottom - w->top) + (w->right - w->left + 1); }
}  // namespace

// Frees every window from the top down without restoring the screen under them.
void textwin::detail::reset_windows() {
    while (win_count > 0) {
        Window *w = win_active;
        win_active = w->prev;
        lx_free(w->shadow_under);
        lx_free(w->under);
        lx_free(w);
        --win_count;
    }
    win_active = nullptr;
    win_count = 0;
    win_last_handle = 0;
    fill_char = ' ';
    help_category = 0;
    last_error = 0;
}

int win_open(int top, int left, int bottom, int right, int style, int border_attr, int text_attr) {
    if (style < 0 || style > 5) {
        last_error = ERR_BAD_BOX;
        return 0;
    }
    const int border = style == BOX_NONE ? 0 : 1;
    // A window must span at least its border, so bottom must be at least top + border and right at
    // least left + border.
    if (bottom - border < top || right - border < left) {
        last_error = ERR_BAD_COORD;
        return 0;
    }
    border_attr = scr_map_attr(border_attr);
    text_attr = scr_map_attr(text_attr);
    auto *w = static_cast<Window *>(lx_alloc(sizeof(Window)));
    if (!w) {
        last_error = ERR_NO_MEMORY;
        return 0;
    }
    // The cells are saved before anything is drawn, so win_close can put back what the window
    // covered.
    w->under = scr_save_region(top, left, bottom, right);
    if (!w->under) {
        lx_free(w);
        last_error = ERR_NO_MEMORY;
        return 0;
    }
    if (win_active) win_active->next = w;
    w->prev = win_active;
    w->next = nullptr;
    win_active = w;
    if (border) scr_draw_box(top, left, bottom, right, style, border_attr);
    scr_fill(top + border, left + border, bottom - border, right - border, fill_char, text_attr);
    ++win_last_handle;
    w->handle = static_cast<int16_t>(win_last_handle);
    w->top = static_cast<uint8_t>(top);
    w->left = static_cast<uint8_t>(left);
    w->bottom = static_cast<uint8_t>(bottom);
    w->right = static_cast<uint8_t>(right);
    w->border_style = static_cast<uint8_t>(style);
    w->text_attr = static_cast<uint8_t>(text_attr);
    w->border_attr = static_cast<uint8_t>(border_attr);
    w->border = static_cast<uint8_t>(border);
    w->cursor_row = static_cast<uint8_t>(top + border);
    w->cursor_col = static_cast<uint8_t>(left + border);
    w->attr = static_cast<uint8_t>(text_attr);
    w->title = nullptr;
    w->title_pos = 0;
    w->help_category = 0;
    w->form = nullptr;
    w->shadow_under = nullptr;
    // 255 marks a window without a shadow.
    w->shadow_attr = 255;
    ++win_count;
    // Only after win_count is raised, since win_goto refuses when no window is open; this homes
    // the cursor in the interior.
    win_goto(0, 0);
    last_error = ERR_OK;
    return w->handle;
}

int win_close() {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Window *w = win_active;
    // The shadow lies outside the saved region, so it is undone first.
    if (w->shadow_under) win_unshadow();
    scr_restore_region(w->under);
    --win_count;
    win_active = w->prev;
    lx_free(w);
    if (win_active) {
        win_active->next = nullptr;
        // The cursor returns to where the window below left it, and its help category comes back
        // if it set one.
        scr_set_cursor(win_active->cursor_row, win_active->cursor_col);
        if (win_active->help_category) help_category = win_active->help_category;
    }
    return set_error(ERR_OK);
}

int win_shadow(int attr) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Window *w = win_active;
    // A second call on a shadowed window changes nothing.
    if (w->shadow_under) return set_error(ERR_OK);
    auto *buffer = static_cast<uint16_t *>(lx_alloc(sizeof(uint16_t) * shadow_cells(w)));
    if (!buffer) return set_error(ERR_NO_MEMORY);
    attr = scr_map_attr(attr);
    if (video.snow_check) wait_vertical_retrace();
    int n = 0;
    auto shade = [&](int row, int col) {
        const uint16_t cell = screen_read(row, col);
        buffer[n++] = cell;
        // The shade keeps each cell's character and the top bit of its old attribute, and replaces
        // the rest of the attribute with `attr`.
        scr_put_cell(row, col, attr | ((cell >> 8) & 0x80), cell & 0xFF);
    };
    // This order, two cells per row and then the row below, must match the order in which
    // win_unshadow reads the buffer back.
    for (int row = w->top + 1; row <= w->bottom; ++row) {
        shade(row, w->right + 1);
        shade(row, w->right + 2);
    }
    for (int col = w->left + 2; col <= w->right + 2; ++col) shade(w->bottom + 1, col);
    if (video.use_bios) scr_set_cursor(w->cursor_row, w->cursor_col);
    w->shadow_under = buffer;
    w->shadow_attr = static_cast<uint8_t>(attr);
    return set_error(ERR_OK);
}

int win_unshadow() {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Window *w = win_active;
    if (!w->shadow_under) return set_error(ERR_OK);
    const uint16_t *buffer = w->shadow_under;
    int n = 0;
    if (video.snow_check) wait_vertical_retrace();
    // `n` runs on across both loops, reading cells back in the order win_shadow stored them.
    for (int row = w->top + 1; row <= w->bottom; ++row) {
        for (int col = w->right + 1; col <= w->right + 2; ++col, ++n)
            scr_put_cell(row, col, buffer[n] >> 8, buffer[n] & 0xFF);
    }
    if (video.snow_check) wait_vertical_retrace();
    for (int col = w->left + 2; col <= w->right + 2; ++col, ++n)
        scr_put_cell(w->bottom + 1, col, buffer[n] >> 8, buffer[n] & 0xFF);
    lx_free(w->shadow_under);
    w->shadow_under = nullptr;
    w->shadow_attr = 255;
    return set_error(ERR_OK);
}

int win_title(const char *title, int position, int attr) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Window *w = win_active;
    attr = scr_map_attr(attr);
    // Redrawing the border erases an old title when it is removed or replaced.
    if (w->border && (!title || w->title))
        scr_draw_box(w->top, w->left, w->bottom, w->right, w->border_style, w->border_attr);
    if (title && w->border) {
        const int first = w->left + 1;
        const int width = w->right - w->left - 1;
        const int len = static_cast<int>(std::strlen(title));
        int start;
        // The title goes on the top border row of interior width `width`. Left starts one cell in
        // when three cells are spare; centre with left 20, right 58, and a 10-character title
        // starts at 21 + 18 - 5 = 34.
        if (position == TITLE_LEFT) {
            start = width - 3 >= len ? first + 1 : first;
        } else if (position == TITLE_CENTRE) {
            start = width - 2 >= len ? first + width / 2 - len / 2 : first;
        } else {
            // Right-aligned titles stay one cell clear of the corner when the gap exceeds 2; width
            // 37 and length 10 give d = 26.
            int d = width - len;
            if (d > 2) --d;
            start = len <= width ? first + d : first;
        }
        const int size = (width > len ? width : len) + 1;
        auto *copy = static_cast<char *>(lx_alloc(static_cast<size_t>(size)));
        if (!copy) return set_error(ERR_NO_MEMORY);
        std::memcpy(copy, title, static_cast<size_t>(len) + 1);
        // Titles longer than the interior are cut to its width.
        if (width >= 0 && width < len) copy[width] = '\0';
        scr_put_string(w->top, start, attr, copy);
        lx_free(copy);
    }
    // Only the pointer is kept, so the caller's string must outlive its use as the title.
    w->title = title;
    w->title_pos = static_cast<uint8_t>(position);
    w->title_attr = static_cast<uint8_t>(attr);
    return set_error(ERR_OK);
}

int win_set_attr(int attr) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    win_active->attr = static_cast<uint8_t>(scr_map_attr(attr));
    return set_error(ERR_OK);
}

int win_clear(int attr) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    const Window *w = win_active;
    // Clears the interior with fill_char and homes the cursor.
    scr_fill(interior_top(w), interior_left(w), interior_bottom(w), interior_right(w), fill_char, attr);
    win_goto(0, 0);
    return set_error(ERR_OK);
}

int win_puts_centred(int row, int attr, const char *text) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    if (win_check_pos(row, 0)) return set_error(ERR_BAD_COORD);
    const Window *w = win_active;
    // Interior width; for width 37 and text length 24, the text starts 18 - 12 = 6 cells in.
    const int width = w->right - w->left + 1 - 2 * w->border;
    const int len = static_cast<int>(std::strlen(text));
    if (len > width) return set_error(ERR_TOO_LONG);
    scr_put_string(interior_top(w) + row, interior_left(w) + width / 2 - len / 2, attr, text);
    return set_error(ERR_OK);
}

int win_puts_right(int row, int col, int attr, const char *text) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    if (win_check_pos(row, col)) return set_error(ERR_BAD_COORD);
    const Window *w = win_active;
    const int len = static_cast<int>(std::strlen(text));
    // `col` is where the text ends: column 77 and 13 characters start at interior column 65.
    const int start = interior_left(w) + col - len + 1;
    if (start < interior_left(w)) return set_error(ERR_TOO_LONG);
    scr_put_string(interior_top(w) + row, start, attr, text);
    return set_error(ERR_OK);
}

// Without a window there is no interior: every position is outside.
int win_check_row(int row) {
    const Window *w = win_active;
    if (!w) return 1;
    // Interior rows run from 0 to bottom - top - 2 * border, so top 8, bottom 20 and border 1
    // allow rows 0 to 10; 1 means outside.
    return (row < 0 || row > w->bottom - w->top - 2 * w->border) ? 1 : 0;
}

int win_check_col(int col) {
    const Window *w = win_active;
    if (!w) return 1;
    return (col < 0 || col > w->right - w->left - 2 * w->border) ? 1 : 0;
}

int win_check_pos(int row, int col) { return (win_check_row(row) || win_check_col(col)) ? 1 : 0; }

// Searches from the top window down the prev links; nullptr when no open window has the handle.
Window *win_find(int handle) {
    for (Window *w = win_active; w; w = w->prev)
        if (w->handle == handle) return w;
    return nullptr;
}

// Answers 0 with ERR_NO_WINDOW when no window is open.
int win_handle() {
    if (win_count == 0) {
        last_error = ERR_NO_WINDOW;
        return 0;
    }
    last_error = ERR_OK;
    return win_active->handle;
}

int win_goto(int row, int col) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    // Coordinates are cut to 16 bits before the range check, then taken relative to the interior.
    row = static_cast<int16_t>(row);
    col = static_cast<int16_t>(col);
    if (win_check_pos(row, col)) return set_error(ERR_BAD_COORD);
    Window *w = win_active;
    w->cursor_row = static_cast<uint8_t>(interior_top(w) + row);
    w->cursor_col = static_cast<uint8_t>(interior_left(w) + col);
    scr_set_cursor(w->cursor_row, w->cursor_col);
    return set_error(ERR_OK);
}

// Reverses win_goto, giving the cursor relative to the interior.
int win_where(int *row, int *col) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    const Window *w = win_active;
    *row = w->cursor_row - interior_top(w);
    *col = w->cursor_col - interior_left(w);
    return set_error(ERR_OK);
}
