// Bringing a covered window to the top by exchanging cells between the
// screen and the saved buffers of the windows above it; nothing is redrawn
// from content.
#include "internal.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

uint16_t *rect_cell(Window *x, int r, int c) {
    if (r < x->top || r > x->bottom || c < x->left || c > x->right) return nullptr;
    return scr_region_cells(x->under) + (r - x->top) * (x->right - x->left + 1) + (c - x->left);
}

uint16_t *shadow_cell(Window *x, int r, int c) {
    if (!x->shadow_under) return nullptr;
    if ((c == x->right + 1 || c == x->right + 2) && r >= x->top + 1 && r <= x->bottom)
        return &x->shadow_under[(r - x->top - 1) * 2 + (c - x->right - 1)];
    if (r == x->bottom + 1 && c >= x->left + 2 && c <= x->right + 2)
        return &x->shadow_under[2 * (x->bottom - x->top) + (c - x->left - 2)];
    return nullptr;
}

uint16_t shaded(uint16_t cell, uint8_t shadow_attr) {
    return static_cast<uint16_t>(((shadow_attr | ((cell >> 8) & 0x80)) << 8) | (cell & 0xFF));
}

void screen_write(int r, int c, uint16_t cell) {
    if (video.use_bios) {
        scr_set_cursor(r, c);
        scr_bios_put(cell & 0xFF, cell >> 8);
        return;
    }
    if (video.snow_check) wait_horizontal_retrace();
    vram_put(r, c, cell);
}

// One exchange between the screen cell, W's buffer cell p and V's buffer
// cell q. Mode bit 0: q lies in V's shadow; bit 1: p is one of W's shadow cells.
//
// Afterwards the screen shows W on top: W's own cell (held by V until now),
// or W's shadow over what the other windows now show there. A blink bit
// travels only with the cell it belongs to: a covering window's blink is
// never added to W's cells, and a shadow blinks only where the cell under it
// does.
void exchange(int r, int c, uint16_t *p, uint16_t *q, int mode, Window *v, const Window *w) {
    uint16_t s = screen_read(r, c);
    const uint16_t own = *q;
    const uint16_t old_p = *p;
    *q = old_p;
    if (mode & 1) {
        // V's shadow now falls on what lay under W: pass the shadowed cell
        // up to the first window above V that covers the cell.
        uint16_t e = shaded(old_p, v->shadow_attr);
        bool stopped = false;
        for (Window *u = v->next; u; u = u->next) {
            if (uint16_t *cell = rect_cell(u, r, c)) {
                *cell = e;
                stopped = true;
                break;
            }
            // A second shadow over the same cell darkens what it passes on,
            // so the layering of both shadows survives the exchange.
            if (uint16_t *cell = shadow_cell(u, r, c)) {
                *cell = e;
                e = shaded(e, u->shadow_attr);
            }
        }
        if (!stopped) s = e;
    }
    *p = s;
    screen_write(r, c, (mode & 2) ? shaded(s, w->shadow_attr) : own);
}

void exchange_with_cover(Window *w, int r, int c, uint16_t *p, bool p_is_shadow) {
    for (Window *v = w->next; v; v = v->next) {
        if (uint16_t *q = rect_cell(v, r, c)) {
            exchange(r, c, p, q, p_is_shadow ? 2 : 0, v, w);
            return;
        }
        if (uint16_t *q = shadow_cell(v, r, c)) {
            exchange(r, c, p, q, p_is_shadow ? 3 : 1, v, w);
            return;
        }
    }
}

}  // namespace

int win_activate(int handle) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    if (win_active->handle == handle) return set_error(ERR_OK);
    Window *w = win_find(handle);
    if (!w) return set_error(ERR_NOT_FOUND);
    if (video.snow_check) wait_vertical_retrace();
    for (int r = w->top; r <= w->bottom; ++r)
        for (int c = w->left; c <= w->right; ++c) exchange_with_cover(w, r, c, rect_cell(w, r, c), false);
    if (w->shadow_under) {
        for (int r = w->top + 1; r <= w->bottom; ++r)
            for (int c = w->right + 1; c <= w->right + 2; ++c)
                exchange_with_cover(w, r, c, shadow_cell(w, r, c), true);
        for (int c = w->left + 2; c <= w->right + 2; ++c)
            exchange_with_cover(w, w->bottom + 1, c, shadow_cell(w, w->bottom + 1, c), true);
    }
    if (w->prev) w->prev->next = w->next;
    w->next->prev = w->prev;
    win_active->next = w;
    w->prev = win_active;
    w->next = nullptr;
    win_active = w;
    if (w->help_category) help_category = w->help_category;
    scr_set_cursor(w->cursor_row, w->cursor_col);
    return set_error(ERR_OK);
}
