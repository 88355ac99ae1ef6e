// Menus: definition of menu trees, the selection loop with its moves, hot
// letters, the mouse, sub-menus and pull-downs, and the item hot keys that
// the key reader searches.
#include "internal.h"

#include <cstring>
#include <optional>

using namespace textwin;
using namespace textwin::detail;

// The newest top-level menu tree. Older trees hang off it through older and newer.
Menu *menu_root = nullptr;
// The menu being defined, or the one menu_run runs.
Menu *menu_current = nullptr;
// The number of menu_begin calls not yet ended.
int16_t menu_depth = 0;
// The depth at which the last item was added. menu_begin needs menu_depth <= this, so a sub-menu
// can begin only after its parent has an item.
int16_t menu_item_depth = 0;

namespace {

// Frees items and sub-menus recursively, then the menu itself.
void free_tree(Menu *m) {
    MenuItem *item = m->items;
    while (item) {
        MenuItem *next = item->next;
        if (item->submenu) free_tree(item->submenu);
        lx_free(item);
        item = next;
    }
    lx_free(m);
}

int border_of(const Menu *m) { return m->border_style == BOX_NONE ? 0 : 1; }

// With a bar width, every item takes that many columns; without one, each takes its text length.
int item_width(const Menu *m, const MenuItem *item) {
    return m->bar_width ? m->bar_width : static_cast<int>(std::strlen(item->text));
}

void pointer_show() {
    if (mouse_mode & MOUSE_MENUS) {
        mouse_show();
        mouse_set_text_cursor(0, 0xFFFF, 0x7700);
    }
}

void pointer_hide() {
    if (mouse_mode & MOUSE_MENUS) mouse_hide();
}

// The hot attribute goes only to the first character equal to the hot letter. For example, text
// "Save" with offset 1 and bar width 6 fills column 0 and column 5 with blanks and puts the text
// in columns 1-4.
void draw_item(const Menu *m, const MenuItem *item, bool highlighted) {
    pointer_hide();
    const int w = item_width(m, item);
    const int len = static_cast<int>(std::strlen(item->text));
    bool hot_done = false;
    for (int i = 0; i < w; ++i) {
        const bool in_text = i >= m->text_offset && i <= m->text_offset + len - 1;
        const unsigned char ch = in_text ? static_cast<unsigned char>(item->text[i - m->text_offset]) : ' ';
        int attr;
        if (highlighted) {
            attr = m->bar_attr;
        } else if (item->flags & ITEM_DISABLED) {
            attr = m->disabled_attr;
        } else if (!hot_done && ch == item->hot_letter) {
            attr = m->hot_attr;
            hot_done = true;
        } else {
            attr = m->text_attr;
        }
        win_char_at(item->row, item->col + i, attr, ch);
    }
    pointer_show();
}

// The menu, help category and active window are saved and restored. A routine may therefore open
// windows or run other menus without disturbing this one.
void call_routine(Routine routine) {
    pointer_hide();
    Menu *saved_menu = menu_current;
    const uint16_t saved_help = help_category;
    const int handle = win_count ? win_active->handle : 0;
    routine();
    menu_current = saved_menu;
    help_category = saved_help;
    if (handle) win_activate(handle);
    pointer_show();
}

// Closes the active window, which is the menu's own. A top-level menu is also unlinked from the
// root chain and freed, so once run it must be defined again; a sub-menu stays in its tree.
void close_menu(Menu *m, int previous_handle) {
    pointer_hide();
    win_close();
    if (previous_handle) win_activate(previous_handle);
    if (m == menu_root) {
        menu_root = m->older;
        if (menu_root) menu_root->newer = nullptr;
        menu_current = menu_root;
        free_tree(m);
    }
}

// --- movement ---
enum Move { FIRST, LAST, RIGHT, LEFT, DOWN, UP };

// Orders items row by row. With a menu 20 columns wide, an item at row 2, column 5 has key 45.
// column_key orders column by column in the same way.
long reading_key(const Menu *m, const MenuItem *i) { return i->row * (m->right - m->left + 1L) + i->col; }
long column_key(const Menu *m, const MenuItem *i) { return i->col * (m->bottom - m->top + 1L) + i->row; }

// One move without regard to disabled items. Ties go to the item defined
// last, which comes first in the list.
MenuItem *raw_step(const Menu *m, const MenuItem *from, Move move) {
    MenuItem *best = nullptr;
    for (MenuItem *i = m->items; i; i = i->next) {
        switch (move) {
        case FIRST:
            if (!best || i->row < best->row || (i->row == best->row && i->col < best->col)) best = i;
            break;
        case LAST:
            if (!best || i->row > best->row || (i->row == best->row && i->col > best->col)) best = i;
            break;
        case RIGHT:
            if (reading_key(m, i) > reading_key(m, from) && (!best || reading_key(m, i) < reading_key(m, best)))
                best = i;
            break;
        case LEFT:
            if (reading_key(m, i) < reading_key(m, from) && (!best || reading_key(m, i) > reading_key(m, best)))
                best = i;
            break;
        case DOWN:
            if (column_key(m, i) > column_key(m, from) && (!best || column_key(m, i) < column_key(m, best)))
                best = i;
            break;
        case UP:
            if (column_key(m, i) < column_key(m, from) && (!best || column_key(m, i) > column_key(m, best)))
                best = i;
            break;
        }
    }
    // When nothing lies beyond the item, the move wraps: Right and Down go to the first item, Left
    // and Up to the last.
    if (!best) best = raw_step(m, nullptr, (move == RIGHT || move == DOWN) ? FIRST : LAST);
    return best;
}

// Disabled items are skipped by stepping again in the same direction; FIRST continues rightward
// and LAST leftward. The guard of two steps per item ends the loop when every item is disabled,
// leaving a disabled item.
MenuItem *move_from(const Menu *m, const MenuItem *from, Move move) {
    MenuItem *item = raw_step(m, from, move);
    const Move again = move == FIRST ? RIGHT : move == LAST ? LEFT : move;
    int guard = 0;
    for (MenuItem *i = m->items; i; i = i->next) guard += 2;
    while ((item->flags & ITEM_DISABLED) && guard-- > 0) item = raw_step(m, item, again);
    return item;
}

// Redraws the old bar item plain, moves the bar and sets the help category to the item's.
void highlight(Menu *m, MenuItem *item) {
    if (m->current && m->current != item) draw_item(m, m->current, false);
    m->current = item;
    help_category = item->help_category;
    draw_item(m, item, true);
}

// Item positions are relative to the interior, so the top-left corner and the border are added
// before comparing with the pointer.
MenuItem *hit_test(const Menu *m, int row, int col) {
    const int b = border_of(m);
    for (MenuItem *i = m->items; i; i = i->next) {
        const int r = m->top + b + i->row;
        const int c = m->left + b + i->col;
        if (row == r && col >= c && col <= c + item_width(m, i) - 1) return i;
    }
    return nullptr;
}

// Returns 0 at once without menu mouse use, and also when a key is waiting. Clicking an enabled
// item highlights it and returns Enter. Clicking the parent bar from a pull-down pushes that
// item's hot letter and returns Esc: the pull-down closes and the parent acts on the letter. A
// right click returns Esc.
uint16_t mouse_wait(Menu *m) {
    if (!(mouse_mode & MOUSE_MENUS)) return 0;
    Platform &p = plat();
    mouse_clear_buttons();
    while (!p.key_waiting() && !key_queue) {
        if (key_idle_routine) key_idle_routine();
        int buttons, count, row, col;
        mouse_get_release(0, &buttons, &count, &row, &col);
        if (count > 0) {
            MenuItem *item = hit_test(m, row, col);
            if (item && !(item->flags & ITEM_DISABLED)) {
                if (item != m->current) highlight(m, item);
                return KEY_ENTER;
            }
            if (!item && (m->type & MENU_PULLDOWN) && m->parent) {
                MenuItem *parent_item = hit_test(m->parent, row, col);
                if (parent_item && !(parent_item->flags & ITEM_DISABLED)) {
                    key_push(parent_item->hot_letter);
                    return KEY_ESC;
                }
            }
        }
        mouse_get_release(1, &buttons, &count, &row, &col);
        if (count > 0) return KEY_ESC;
        p.idle_pause();
    }
    return 0;
}

// A remembered item is kept only while it is still in the menu and enabled.
MenuItem *starting_item(Menu *m) {
    if (m->type & MENU_REMEMBER) {
        for (MenuItem *i = m->items; i; i = i->next)
            if (i == m->current && !(i->flags & ITEM_DISABLED)) return i;
    }
    // The initial tag is looked up among this menu's own items (the item
    // defined last wins), so a tag of another menu of the tree never makes
    // a foreign item the start. When that item is disabled the menu starts
    // on its first selectable item.
    for (MenuItem *i = m->items; i; i = i->next)
        if (i->tag == m->initial_tag) return (i->flags & ITEM_DISABLED) ? move_from(m, nullptr, FIRST) : i;
    return move_from(m, nullptr, FIRST);
}

// Searches depth first, newest items first. Only an enabled item with a select routine runs; the
// routine is run through hotkey_run_handler. Only the tree at menu_root is searched.
bool hotkey_in_tree(Menu *m, uint16_t code) {
    for (MenuItem *i = m->items; i; i = i->next) {
        if (i->hot_key && i->hot_key == code && !(i->flags & ITEM_DISABLED) && i->select_routine) {
            hotkey_run_handler(i->select_routine);
            return true;
        }
        if (i->submenu && hotkey_in_tree(i->submenu, code)) return true;
    }
    return false;
}

// Returns the first item with the tag, depth first, or null.
MenuItem *find_in_tree(Menu *m, int tag) {
    for (MenuItem *i = m->items; i; i = i->next) {
        if (i->tag == tag) return i;
        if (i->submenu)
            if (MenuItem *found = find_in_tree(i->submenu, tag)) return found;
    }
    return nullptr;
}

}  // namespace

// Frees every tree in the older chain.
void textwin::detail::reset_menus() {
    while (menu_root) {
        Menu *older = menu_root->older;
        free_tree(menu_root);
        menu_root = older;
    }
    menu_current = nullptr;
    menu_depth = 0;
    menu_item_depth = 0;
}

bool textwin::detail::menu_hotkey_search(uint16_t code) {
    return menu_root && hotkey_in_tree(menu_root, code);
}

// At depth 0 the menu becomes the new root, with older roots chained behind it. Nested, it becomes
// the sub-menu of the newest item of menu_current, which is the head of its item list. The values
// are narrowed to 8 bits.
int menu_begin(int top, int left, int bottom, int right, int style, int border_attr, int window_attr,
               Routine open_routine) {
    if (menu_depth > menu_item_depth) return set_error(ERR_MENU_ORDER);
    auto *m = static_cast<Menu *>(lx_alloc(sizeof(Menu)));
    if (!m) return set_error(ERR_NO_MEMORY);
    if (menu_depth == 0) {
        m->older = menu_root;
        m->newer = nullptr;
        m->parent = nullptr;
        if (menu_root) menu_root->newer = m;
        menu_root = m;
    } else {
        m->parent = menu_current;
        menu_current->items->submenu = m;
    }
    menu_current = m;
    m->top = static_cast<uint8_t>(top);
    m->left = static_cast<uint8_t>(left);
    m->bottom = static_cast<uint8_t>(bottom);
    m->right = static_cast<uint8_t>(right);
    m->border_style = static_cast<uint8_t>(style);
    m->border_attr = static_cast<uint8_t>(scr_map_attr(border_attr));
    m->window_attr = static_cast<uint8_t>(scr_map_attr(window_attr));
    m->open_routine = open_routine;
    m->items = nullptr;
    ++menu_depth;
    return set_error(ERR_OK);
}

// Items are added at the head, so the list runs from newest to oldest. Setting menu_item_depth
// records that the current menu has an item.
int menu_item(int row, int col, const char *text, int hot_letter, int tag, int flags, Routine select_routine,
              uint16_t hot_key, uint16_t help) {
    if (menu_depth == 0) return set_error(ERR_NO_MENU_BEGUN);
    auto *item = static_cast<MenuItem *>(lx_alloc(sizeof(MenuItem)));
    if (!item) return set_error(ERR_NO_MEMORY);
    item->next = menu_current->items;
    if (item->next) item->next->prev = item;
    item->prev = nullptr;
    menu_current->items = item;
    item->submenu = nullptr;
    item->row = static_cast<uint8_t>(row);
    item->col = static_cast<uint8_t>(col);
    item->text = text;
    item->hot_letter = static_cast<uint8_t>(hot_letter);
    item->tag = static_cast<int16_t>(tag);
    item->flags = static_cast<uint8_t>(flags);
    item->select_routine = select_routine;
    item->hot_key = hot_key;
    item->help_category = help;
    menu_item_depth = menu_depth;
    return set_error(ERR_OK);
}

// Fails when the current menu has no item yet. The bar width is clipped to the interior: left 10
// and right 29 with a border give 18. The text offset counts only with a bar width. On a mono
// mapping, the bar is the text attribute reversed.
int menu_end(int initial_tag, int type, int bar_width, int text_offset, int text_attr, int hot_attr,
             int disabled_attr, int bar_attr) {
    if (menu_depth == 0 || menu_depth > menu_item_depth) return set_error(ERR_MENU_ORDER);
    Menu *m = menu_current;
    const int interior = m->right - m->left + 1 - 2 * border_of(m);
    if (bar_width > interior) bar_width = interior;
    m->initial_tag = static_cast<int16_t>(initial_tag);
    m->type = static_cast<uint8_t>(type);
    m->bar_width = static_cast<uint8_t>(bar_width);
    m->text_offset = bar_width ? static_cast<uint8_t>(text_offset) : 0;
    m->current = nullptr;
    m->text_attr = static_cast<uint8_t>(scr_map_attr(text_attr));
    m->hot_attr = static_cast<uint8_t>(scr_map_attr(hot_attr));
    m->disabled_attr = static_cast<uint8_t>(scr_map_attr(disabled_attr));
    m->bar_attr = static_cast<uint8_t>(video.map_mono ? scr_reverse_attr(m->text_attr) : bar_attr);
    // Defining continues in the parent. Lowering both depths leaves the parent's item depth equal
    // to its depth again.
    menu_current = m->parent ? m->parent : menu_root;
    --menu_depth;
    --menu_item_depth;
    return set_error(ERR_OK);
}

// Needs a current menu, but searches only the tree at menu_root.
MenuItem *menu_find_item(int tag) {
    if (!menu_current) {
        set_error(ERR_NO_MENU);
        return nullptr;
    }
    MenuItem *found = menu_root ? find_in_tree(menu_root, tag) : nullptr;
    set_error(found ? ERR_OK : ERR_NOT_FOUND);
    return found;
}

namespace {

// One run of a menu: its window, the selection loop and the items chosen.
// The menu ends with a result: a tag, -1, or one of the MENU_ codes.
class MenuRun {
public:
    // The handle of the window active before the menu opens, or 0 when none is.
    explicit MenuRun(Menu *m) : m_(m), previous_(win_count ? win_active->handle : 0) {}

    // Opens the window, runs the open routine, draws the items and
    // highlights the starting one. A result when the menu cannot run.
    std::optional<int> open() {
        // When win_open fails the run ends with -1 and nothing to close.
        pointer_hide();
        if (!win_open(m_->top, m_->left, m_->bottom, m_->right, m_->border_style, m_->border_attr, m_->window_attr))
            return -1;
        pointer_show();
        if (m_->open_routine) call_routine(m_->open_routine);
        pointer_show();
        // The list runs newest first, so it is walked from the tail to draw items in definition
        // order.
        MenuItem *tail = m_->items;
        while (tail && tail->next) tail = tail->next;
        bool any_enabled = false;
        for (MenuItem *i = tail; i; i = i->prev) {
            draw_item(m_, i, false);
            if (!(i->flags & ITEM_DISABLED)) any_enabled = true;
        }
        // Closes the window and ends with -1 when every item is disabled.
        if (!any_enabled) return end(-1, ERR_NO_SELECTABLE);
        MenuItem *start = starting_item(m_);
        m_->current = nullptr;
        highlight(m_, start);
        return std::nullopt;
    }

    // The next key: a click on an item, or a key from the key reader.
    uint16_t wait_key() {
        // menu_key_wait marks this wait, so a hot key run inside key_read makes it return 0.
        help_category = m_->current->help_category;
        menu_key_wait = 1;
        uint16_t key = mouse_wait(m_);
        if (!key) key = key_read();
        menu_key_wait = 0;
        return key;
    }

    // What a key does: moves the bar, chooses an item (set in chosen) or
    // ends the menu (the result).
    std::optional<int> act_on_key(uint16_t key, MenuItem *&chosen) {
        // Esc ends the menu only when esc_enabled is set or the menu is a pull-down. Down on a
        // pull-down item opens it. Left or Right in a pull-down ends it with MENU_LEFT or
        // MENU_RIGHT, so the parent bar moves. In pull-down mode, moving on the bar also chooses
        // the new item.
        switch (key) {
        case KEY_ESC:
            if (esc_enabled || (m_->type & MENU_PULLDOWN)) {
                draw_item(m_, m_->current, false);
                return end(-1, ERR_ESCAPE);
            }
            break;
        case KEY_ENTER: chosen = m_->current; break;
        case KEY_HOME: highlight(m_, move_from(m_, m_->current, FIRST)); break;
        case KEY_END: highlight(m_, move_from(m_, m_->current, LAST)); break;
        case KEY_UP:
            if (m_->type & (MENU_VERTICAL | MENU_PULLDOWN)) highlight(m_, move_from(m_, m_->current, UP));
            break;
        case KEY_DOWN:
            if (m_->current->flags & ITEM_PULLDOWN) chosen = m_->current;
            else if (m_->type & (MENU_VERTICAL | MENU_PULLDOWN)) highlight(m_, move_from(m_, m_->current, DOWN));
            break;
        case KEY_LEFT:
        case KEY_RIGHT: {
            const bool left = key == KEY_LEFT;
            if (m_->type & MENU_PULLDOWN) {
                draw_item(m_, m_->current, false);
                return end(left ? MENU_LEFT : MENU_RIGHT, ERR_OK);
            }
            if (m_->type & MENU_HORIZONTAL) highlight(m_, move_from(m_, m_->current, left ? LEFT : RIGHT));
            if (pulldown_mode_) chosen = m_->current;
            break;
        }
        // Any other key is tried as a hot letter by its low byte; 0 from key_read finds nothing.
        default: chosen = hot_letter(key & 0xFF); break;
        }
        return std::nullopt;
    }

    // Runs a chosen item: its sub-menu, then its routine. A pull-down left
    // with Left or Right moves the bar and may choose the next item (next).
    std::optional<int> choose(MenuItem *item, MenuItem *&next) {
        next = nullptr;
        if (item->flags & ITEM_PULLDOWN) pulldown_mode_ = true;
        highlight(m_, item);
        int r = 0;
        if (item->submenu) {
            // menu_current is switched to the sub-menu for the nested run, and the result comes
            // back in r.
            r = run_submenu(item->submenu);
            // A sub-menu that failed ends this level too, with its error.
            if (r == -1 && last_error != ERR_ESCAPE) return end(-1, last_error);
        }
        // After any choice the initial tag is set to -1.
        m_->initial_tag = -1;
        if (item->select_routine) call_routine(item->select_routine);
        // Leaving a pull-down sideways moves the bar. The neighbour is chosen next only if it is
        // also a pull-down.
        if ((item->flags & ITEM_PULLDOWN) && (r == MENU_LEFT || r == MENU_RIGHT)) {
            MenuItem *neighbour = move_from(m_, item, r == MENU_LEFT ? LEFT : RIGHT);
            draw_item(m_, item, false);
            highlight(m_, neighbour);
            // Pull-down mode stays on: the next Left or Right chooses too.
            if (neighbour->flags & ITEM_PULLDOWN) next = neighbour;
            return std::nullopt;
        }
        pulldown_mode_ = false;
        // MENU_EXIT_ALL from a sub-menu ends this level with MENU_EXIT_ALL too, so every level
        // closes.
        if (r == MENU_EXIT_ALL || (item->flags & ITEM_EXIT_ALL)) {
            draw_item(m_, item, true);
            return end(MENU_EXIT_ALL, ERR_OK);
        }
        // The menu ends with the item's tag when the item has neither a sub-menu nor a routine,
        // when the sub-menu returned MENU_DONE, or when the item has ITEM_RETURN. Otherwise the
        // menu keeps running.
        if ((!item->submenu && !item->select_routine) || r == MENU_DONE || (item->flags & ITEM_RETURN))
            return end(item->tag, ERR_OK);
        return std::nullopt;
    }

private:
    // The first enabled item with the hot letter (case ignored) becomes the
    // highlighted one; it is chosen unless hot letters only move the bar.
    MenuItem *hot_letter(int ch) {
        // Only A-Z are folded to lower case. MENU_HOT_MOVES makes a hot letter move the bar
        // without choosing.
        if (!ch) return nullptr;
        const int lower = (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
        for (MenuItem *i = m_->items; i; i = i->next) {
            if (i->flags & ITEM_DISABLED) continue;
            const int hot = (i->hot_letter >= 'A' && i->hot_letter <= 'Z') ? i->hot_letter + 32 : i->hot_letter;
            if (hot == lower) {
                highlight(m_, i);
                return (m_->type & MENU_HOT_MOVES) ? nullptr : i;
            }
        }
        return nullptr;
    }

    // menu_run always runs menu_current, so menu_current is pointed at the sub-menu for the call
    // and set back afterwards.
    int run_submenu(Menu *submenu) {
        const uint16_t saved_help = help_category;
        menu_current = submenu;
        pointer_hide();
        const int r = menu_run();
        pointer_show();
        menu_current = m_;
        help_category = saved_help;
        return r;
    }

    // Closes the menu and ends the run with a result and an error code.
    int end(int result, int error) {
        // Closes the menu's window, reactivating the earlier one, then sets last_error.
        close_menu(m_, previous_);
        set_error(error);
        return result;
    }

    Menu *m_;
    int previous_;  // the window active before the menu opened
    // Set while a pull-down chain is open: Left and Right then open the neighbouring pull-down.
    bool pulldown_mode_ = false;
};

}  // namespace

int menu_run() {
    if (!menu_current) {
        set_error(ERR_NO_MENU);
        return -1;
    }
    // A definition still open (menu_begin without menu_end) stops the run.
    if (menu_depth || menu_item_depth) {
        set_error(ERR_MENU_UNFINISHED);
        return -1;
    }
    MenuRun run(menu_current);
    if (const auto ended = run.open()) return *ended;
    for (;;) {
        MenuItem *chosen = nullptr;
        if (const auto ended = run.act_on_key(run.wait_key(), chosen)) return *ended;
        // choose sets chosen to a pull-down neighbour, so a chain of pull-downs opens without a
        // key in between.
        while (chosen) {
            MenuItem *const item = chosen;
            if (const auto ended = run.choose(item, chosen)) return *ended;
        }
    }
}
