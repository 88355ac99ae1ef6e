// Helpers shared by the library's modules; not part of the public header.
#pragma once

#include "textwin.h"
#include "textwin_alloc.h"
#include "emulated_pc.h"

namespace textwin::detail {

// The machine the library runs on.
using Platform = EmulatedPc;
inline Platform &plat() { return machine(); }

// Stores the code in last_error and returns it.
inline int set_error(int code) {
    last_error = static_cast<int16_t>(code);
    return code;
}

// Video memory access on the direct path. Cells outside the grid are
// dropped on writing and read as blanks, so a window or shadow that runs off
// the screen never touches memory beyond it.
uint16_t vram_get(int row, int col);
void vram_put(int row, int col, uint16_t cell);
inline uint16_t make_cell(int ch, int attr) {
    return static_cast<uint16_t>(((attr & 0xFF) << 8) | (ch & 0xFF));
}

// Retrace waits on the CGA status port.
void wait_horizontal_retrace();
void wait_vertical_retrace();

// Screen cell read and write through the current output path (the BIOS
// path moves the hardware cursor to the cell).
uint16_t screen_read(int row, int col);

// Window interior limits of the active window.
inline int interior_top(const Window *w) { return w->top + w->border; }
inline int interior_left(const Window *w) { return w->left + w->border; }
inline int interior_bottom(const Window *w) { return w->bottom - w->border; }
inline int interior_right(const Window *w) { return w->right - w->border; }

// Menus: search for an item hot key (step 4 of the key reader).
bool menu_hotkey_search(uint16_t code);

// Frees a form, its fields and their edit copies (not unlinked from its window).
void free_form_records(Form *form);

// Frees what each module holds (textwin_reset).
void reset_windows();
void reset_keys();
void reset_menus();
void reset_screen();

}  // namespace textwin::detail
