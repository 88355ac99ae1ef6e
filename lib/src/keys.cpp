// The one key reader: queued keys, the keyboard and the mouse as keys, the
// idle routine, menu item hot keys and program hot keys; the mouse layer.
#include "internal.h"

using namespace textwin;
using namespace textwin::detail;

// FIFO of keys pushed by key_push, oldest at the head. key_read hands these out before it looks at
// the keyboard or the mouse. Each record comes from lx_alloc and is freed when it is taken.
QueuedKey *key_queue = nullptr;
// Program hot keys as a doubly linked list; hotkey_set puts new entries at the head. Codes stay
// unique because hotkey_set updates an existing entry instead of adding a second one.
HotKey *hotkey_list = nullptr;
// Called over and over while key_read, or a menu's mouse wait, has no key to return.
Routine key_idle_routine = nullptr;
// Bit MOUSE_KEYS turns pointer moves and clicks into keys in key_read. Bit MOUSE_MENUS lets menus
// show the pointer and take clicks. It stays 0 until mouse_detect finds a mouse.
uint16_t mouse_mode = 0;
// Set to 1 by a menu only while it waits for a key, so key_read can tell that a hot key ran during
// that wait.
uint8_t menu_key_wait = 0;

// Frees every queued key and every hot key with lx_free, then puts the mouse mode, the idle
// routine and the menu flag back to their start values.
void textwin::detail::reset_keys() {
    while (key_queue) {
        QueuedKey *next = key_queue->next;
        lx_free(key_queue);
        key_queue = next;
    }
    while (hotkey_list) {
        HotKey *next = hotkey_list->next;
        lx_free(hotkey_list);
        hotkey_list = next;
    }
    key_idle_routine = nullptr;
    mouse_mode = 0;
    menu_key_wait = 0;
}

namespace {

// Precondition: key_queue is not null. The new head's prev is cleared so the list never points
// back at the freed record.
uint16_t take_queued() {
    QueuedKey *oldest = key_queue;
    key_queue = oldest->next;
    if (key_queue) key_queue->prev = nullptr;
    const uint16_t code = oldest->code;
    lx_free(oldest);
    return code;
}

// When this holds after a hot key has run, key_read returns 0. The menu then finds no item for
// that key and waits again.
bool menus_waiting() { return menu_key_wait == 1 && (mouse_mode & MOUSE_MENUS); }

// Row 12, column 40 is the reference point that mouse_key measures moves from. Clearing the
// buttons drops releases counted before this point.
void recentre_mouse() {
    mouse_set_pos(12, 40);
    mouse_clear_buttons();
}

// The key the mouse makes: a button released, or the pointer moved out of
// the centre (up and down before left and right); 0 for none.
uint16_t mouse_key() {
    // A release of button 0 gives Enter and a release of button 1 gives Esc. The dead zone is rows
    // 11-13 and columns 37-43. For example, a pointer at row 10, column 50 gives KEY_UP.
    int buttons, count, row, col;
    mouse_get_release(0, &buttons, &count, &row, &col);
    if (count > 0) return KEY_ENTER;
    mouse_get_release(1, &buttons, &count, &row, &col);
    if (count > 0) return KEY_ESC;
    mouse_get_pos(&buttons, &row, &col);
    if (row < 11) return KEY_UP;
    if (row > 13) return KEY_DOWN;
    if (col < 37) return KEY_LEFT;
    if (col > 43) return KEY_RIGHT;
    return 0;
}

// Linear search; returns null when no entry has the code.
HotKey *find_hotkey(uint16_t code) {
    for (HotKey *h = hotkey_list; h; h = h->next)
        if (h->code == code) return h;
    return nullptr;
}

}  // namespace

// Keys are taken in this order: queued keys, then the keyboard or the mouse (with the idle routine
// while waiting), then menu item hot keys, then program hot keys. A hot key whose result is 0 is
// used up, and the loop reads again.
uint16_t key_read() {
    Platform &p = plat();
    if (key_queue) return take_queued();
    // The pointer is re-centred before waiting. Otherwise an offset left over from earlier use
    // would produce a movement key at once.
    if ((mouse_mode & MOUSE_KEYS) && !p.key_waiting()) recentre_mouse();
    for (;;) {
        uint16_t code = 0;
        bool from_mouse = false;
        // Each poll checks, in turn, the queue (an idle routine may push keys), the idle routine,
        // the keyboard and the mouse. idle_pause runs between polls.
        if ((mouse_mode & MOUSE_KEYS) && !p.key_waiting()) {
            for (;;) {
                if (key_queue) return take_queued();
                if (key_idle_routine) key_idle_routine();
                if (p.key_waiting()) {
                    code = p.read_key();
                    break;
                }
                code = mouse_key();
                if (code) {
                    from_mouse = true;
                    break;
                }
                p.idle_pause();
            }
        } else {
            // The queue is checked on every pass because a hot key handler may have pushed keys.
            if (key_queue) return take_queued();
            if (key_idle_routine) {
                // Without an idle routine, read_key alone does the waiting.
                while (!p.key_waiting()) {
                    key_idle_routine();
                    if (!p.key_waiting()) p.idle_pause();
                }
            }
            code = p.read_key();
        }
        // Keys made from the mouse are offered to the hot keys as well.
        if (menu_hotkey_search(code)) {
            if (menus_waiting()) return 0;
        } else {
            // The result is copied before the handler runs, because the handler may remove this
            // entry with hotkey_set, which frees it.
            HotKey *hot = find_hotkey(code);
            if (!hot) return code;
            const uint16_t result = hot->result;
            hotkey_run_handler(hot->handler);
            if (menus_waiting()) return 0;
            // A non-zero result replaces the hot key. A result of 0 means the key was used up and
            // reading goes on.
            if (result) return result;
        }
        // A mouse movement or click used up by a hot key counts once: the
        // pointer goes back to the centre, or it would make the same key
        // again and again.
        if (from_mouse) recentre_mouse();
    }
}

// The cursor position, the cursor shape and menu_current are saved and then restored. A handler
// that moves the cursor or defines menus therefore leaves the interrupted code as it was.
void hotkey_run_handler(Routine routine) {
    int start, end, row, col;
    scr_get_cursor_shape(&start, &end);
    scr_get_cursor(&row, &col);
    Menu *saved_menu = menu_current;
    routine();
    menu_current = saved_menu;
    scr_set_cursor(row, col);
    scr_set_cursor_shape(start, end);
}

// Returns 1 when lx_alloc fails and 0 otherwise. It walks to the tail so keys come out in push
// order: pushing A and then B makes key_read return A and then B.
int key_push(uint16_t code) {
    auto *record = static_cast<QueuedKey *>(lx_alloc(sizeof(QueuedKey)));
    if (!record) return 1;
    QueuedKey *newest = key_queue;
    while (newest && newest->next) newest = newest->next;
    record->prev = newest;
    record->next = nullptr;
    record->code = code;
    if (newest) newest->next = record;
    else key_queue = record;
    return 0;
}

// A null handler removes the entry and returns 2 if there is none. For an existing code only the
// handler is replaced; the stored result stays. Returns 1 when lx_alloc fails.
int hotkey_set(uint16_t code, Routine handler, uint16_t result) {
    HotKey *entry = find_hotkey(code);
    if (!handler) {
        if (!entry) return 2;
        if (entry->next) entry->next->prev = entry->prev;
        if (entry->prev) entry->prev->next = entry->next;
        if (entry == hotkey_list) hotkey_list = entry->next;
        lx_free(entry);
        return 0;
    }
    if (entry) {
        entry->handler = handler;
        return 0;
    }
    auto *fresh = static_cast<HotKey *>(lx_alloc(sizeof(HotKey)));
    if (!fresh) return 1;
    fresh->next = hotkey_list;
    if (hotkey_list) hotkey_list->prev = fresh;
    fresh->prev = nullptr;
    fresh->code = code;
    fresh->handler = handler;
    fresh->result = result;
    hotkey_list = fresh;
    return 0;
}

// Drains the keyboard buffer only; keys in key_queue stay.
void key_discard_typeahead() {
    Platform &p = plat();
    while (p.key_waiting()) p.console_read_char();
}

// Only the low byte of the code is returned; a queued key is still returned before any new
// keystroke.
int key_wait_char() {
    key_discard_typeahead();
    return key_read() & 0xFF;
}

// Reads the keyboard directly, past the queue, the mouse, the idle routine and every hot key.
uint16_t key_read_direct() {
    key_discard_typeahead();
    return plat().read_key();
}

// Below DOS 2 there is no mouse. Under DOS 2 the driver is reset only when the mouse vector is
// set. A non-zero answer turns on MOUSE_KEYS alone.
int mouse_detect() {
    Platform &p = plat();
    if (p.dos_major_version() < 2) return 0;
    if (p.dos_major_version() < 3 && !p.mouse_vector_set()) return 0;
    const int answer = p.mouse_reset();
    if (answer) mouse_mode = MOUSE_KEYS;
    return answer;
}

// Clamps the mode to 0-3. While mouse_mode is 0 nothing changes, so after mode 0 only mouse_detect
// turns the mouse on again.
void mouse_set_mode(int mode) {
    if (mode < 0) mode = 0;
    if (mode > 3) mode = 3;
    if (mouse_mode) mouse_mode = static_cast<uint16_t>(mode);
}

void mouse_show() { plat().mouse_show(); }
void mouse_hide() { plat().mouse_hide(); }

// Converts cells to driver coordinates. With cells 8 by 8, row 12 and column 40 become x 320 and y
// 96.
void mouse_set_pos(int row, int col) {
    plat().mouse_set_position(col * video.mouse_cell_width, row * video.mouse_cell_height);
}

// Undoes the scaling of mouse_set_pos, rounding down to the cell.
void mouse_get_pos(int *buttons, int *row, int *col) {
    int x, y;
    plat().mouse_position(buttons, &x, &y);
    *row = static_cast<int>(static_cast<unsigned>(y) / video.mouse_cell_height);
    *col = static_cast<int>(static_cast<unsigned>(x) / video.mouse_cell_width);
}

void mouse_get_release(int button, int *buttons, int *count, int *row, int *col) {
    int x, y;
    *buttons = plat().mouse_release_info(button, count, &x, &y);
    *row = static_cast<int>(static_cast<unsigned>(y) / video.mouse_cell_height);
    *col = static_cast<int>(static_cast<unsigned>(x) / video.mouse_cell_width);
}

// Reading the press and release counts of both buttons resets them in the mouse driver. Later
// release queries then count only new releases.
void mouse_clear_buttons() {
    Platform &p = plat();
    int count, x, y;
    p.mouse_press_info(0);
    p.mouse_press_info(1);
    p.mouse_release_info(0, &count, &x, &y);
    p.mouse_release_info(1, &count, &x, &y);
}

void mouse_set_text_cursor(int type, int screen_mask, int cursor_mask) {
    plat().mouse_text_pointer(type, screen_mask, cursor_mask);
}
