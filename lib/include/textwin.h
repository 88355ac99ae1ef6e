// textwin: overlapping text windows, menus, masked data-entry forms,
// prompts, joined box lines and printer output on an 80-column text screen.
//
// The library keeps one set of globals for the whole program (the active
// window, the key queue, the menu tree ...) and reports failures through
// `last_error`. It draws on an emulated PC that a backend shows: a real
// terminal (textwin_terminal.h) or the in-memory headless PC of the tests
// (textwin_headless.h). Key codes are in textwin_keys.h, the routines that
// start and end a program's use of the screen in textwin_program.h.
//
// Order of calls: start a backend first (textwin_start_terminal(), or a
// headless session in tests), then scr_video_init(), then open a window before
// writing, and build menus and forms as their sections say. Every routine that
// draws, reads keys or the mouse, tells the time or prints needs a started
// backend; without one the program stops with a message on standard error.
//
// Coordinates: scr_ routines and the rectangles of windows and menus take
// absolute screen rows and columns (0-based, inclusive); win_ and line_
// routines take rows and columns of the active window's interior (the cells
// inside its border), menu items and fields those of their own window's.
// Attributes are PC attribute bytes, passed through scr_map_attr() by every
// routine that takes one. Text is code page 437, one byte per cell.
//
// Strings are read during the call only, unless a comment below says the
// library keeps the pointer: then the string must stay valid (and unchanged)
// for as long as the comment says.
#pragma once

#include <stdint.h>

#include "textwin_keys.h"
#include "textwin_program.h"

// Usable from C11 as well as C++: C linkage, and the enumerations keep their
// fixed type in C++ (in C their constants are ints of the same values).
#ifdef __cplusplus
#define TEXTWIN_ENUM_TYPE(type) : type
extern "C" {
#else
#define TEXTWIN_ENUM_TYPE(type)
#endif

// ---------------------------------------------------------------- errors ---
enum TEXTWIN_ENUM_TYPE(int) {
    ERR_OK = 0,
    ERR_ESCAPE = 1,
    ERR_NO_MEMORY = 2,
    ERR_NOT_FOUND = 3,
    ERR_NO_WINDOW = 4,
    ERR_BAD_COORD = 5,
    ERR_BAD_MASK = 6,
    ERR_NO_FIELDS = 7,
    ERR_TOO_LONG = 8,
    ERR_BAD_BOX = 9,
    ERR_NO_BORDER = 10,
    ERR_NO_SELECTABLE = 13,
    ERR_MENU_ORDER = 14,
    ERR_MENU_UNFINISHED = 15,
    ERR_NO_MENU = 16,
    ERR_NO_MENU_BEGUN = 17,
    ERR_NO_FORM = 19,
};

// The result of the last routine of windows, output, lines, menus, prompts or
// forms: ERR_OK (0) or an ERR_ code. Routines that return an ERR_ code return
// the same value.
extern int16_t last_error;

// A routine without arguments: handlers, idle, menu and field routines.
typedef void (*Routine)(void);
// A field's check: gets the field's text (input positions only); returns 0 when
// it is valid, else the 1-based position to put the cursor on.
typedef int (*ValidateRoutine)(char *text);

// ------------------------------------------------------ screen access ---
enum TEXTWIN_ENUM_TYPE(uint8_t) {
    ADAPTER_NONE = 0, ADAPTER_MDA = 1, ADAPTER_EGA_MONO = 2, ADAPTER_MCGA_MONO = 3,
    ADAPTER_VGA_MONO = 4, ADAPTER_HGC = 5, ADAPTER_HGC_PLUS = 6, ADAPTER_INCOLOR = 7,
    ADAPTER_CGA = 8, ADAPTER_EGA = 9, ADAPTER_MCGA = 10, ADAPTER_VGA = 11,
};

enum TEXTWIN_ENUM_TYPE(int) {
    BOX_SINGLE = 0, BOX_DOUBLE = 1, BOX_DOUBLE_SIDES = 2, BOX_DOUBLE_TOP = 3,
    BOX_BLOCK = 4, BOX_NONE = 5,
};

// What scr_video_init() found: the adapter, the screen's rows and columns,
// whether it is monochrome (`mono`) and colours are mapped to it (`map_mono`),
// and the output path (`use_bios`, `snow_check`: no visible difference on an
// emulated screen). `detect_desqview` 0 skips the DESQview check.
typedef struct VideoState VideoState;
struct VideoState {
    uint16_t segment;
    uint8_t adapter;
    uint8_t rows;
    uint8_t cols;
    uint8_t mouse_cell_height;
    uint8_t mouse_cell_width;
    uint8_t mono;
    uint8_t map_mono;
    uint8_t snow_check;
    uint8_t snow_bios_limit;
    uint8_t use_bios;
    uint8_t detect_desqview;
};

extern VideoState video;
// The 13 characters of each BOX_ style: corners, edges, cross and tees.
extern const unsigned char box_styles[6][14];
// The cursor shape scr_cursor_hide() remembered.
extern uint8_t cursor_saved_start;
extern uint8_t cursor_saved_end;

// A saved rectangle: header of four words, then the cells row by row,
// (bottom-top+1)*(right-left+1) of them, directly behind the header.
typedef struct SavedRegion SavedRegion;
struct SavedRegion {
    int16_t top, left, bottom, right;
};
#ifdef __cplusplus
inline uint16_t *scr_region_cells(SavedRegion *region) { return reinterpret_cast<uint16_t *>(region + 1); }
#else
static inline uint16_t *scr_region_cells(SavedRegion *region) { return (uint16_t *)(region + 1); }
#endif

// Detects the adapter and fills `video` (rows 25, 43, 50 or 60; 80 columns);
// returns the ADAPTER_ code. Call once after starting the backend, before any
// window.
int scr_video_init(void);
// The ADAPTER_ code of the display; `video` is left alone.
int scr_detect_adapter(void);
// The attribute to use: on a monochrome screen (`video.map_mono`) a colour
// attribute becomes its monochrome equivalent, else it is returned as is.
int scr_map_attr(int attr);
// The attribute with foreground and background colours exchanged (intensity and
// blink stay).
int scr_reverse_attr(int attr);
// Direct screen output, no checks: cells outside the screen are dropped.
// scr_put_string() writes no control characters: every byte is a glyph, and the
// text goes on at the next row's start after the last column. scr_fill() and
// scr_draw_box() take an inclusive rectangle; a style outside BOX_ draws
// nothing.
void scr_put_cell(int row, int col, int attr, int ch);
void scr_put_string(int row, int col, int attr, const char *text);
void scr_fill(int top, int left, int bottom, int right, int ch, int attr);
void scr_draw_box(int top, int left, int bottom, int right, int style, int attr);
// The hardware cursor (absolute).
void scr_set_cursor(int row, int col);
void scr_get_cursor(int *row, int *col);
// One cell at the hardware cursor, which does not move; scr_bios_read() gives
// the cell there (character low, attribute high).
void scr_bios_put(int ch, int attr);
uint16_t scr_bios_read(void);
// The cursor's scan lines; a start line with bit 4 or 5 set hides the cursor.
// scr_cursor_hide() remembers the shape (repeated hides keep it) and
// scr_cursor_show() puts it back; scr_cursor_normal() and scr_cursor_block()
// show an underline or a block cursor for the adapter.
void scr_set_cursor_shape(int start, int end);
void scr_get_cursor_shape(int *start, int *end);
void scr_cursor_hide(void);
void scr_cursor_show(void);
void scr_cursor_normal(void);
void scr_cursor_block(void);
// A copy of the whole screen (video.rows x video.cols cells) in a new block, or
// null when the heap is exhausted. scr_restore_screen() puts it back and frees
// it (null does nothing). The same for a rectangle, with its coordinates in the
// SavedRegion's header: scr_save_region(), scr_restore_region().
uint16_t *scr_save_screen(void);
void scr_restore_screen(uint16_t *buffer);
SavedRegion *scr_save_region(int top, int left, int bottom, int right);
void scr_restore_region(SavedRegion *region);
// DOS standard output: only the bell (7) does something (the terminal's bell);
// other characters are not shown. Use textwin_output_line() for text.
void scr_dos_putc(int ch);

// ------------------------------------------------------------ windows ---
enum TEXTWIN_ENUM_TYPE(int) { TITLE_LEFT = 1, TITLE_CENTRE = 2, TITLE_RIGHT = 3 };

typedef struct Form Form;

// A window's record; the library owns it. `title` is the pointer given to
// win_title(); `attr` is the output attribute, `text_attr` the one of the
// interior; `cursor_row`/`cursor_col` are absolute.
typedef struct Window Window;
struct Window {
    Window *prev;
    Window *next;
    Form *form;
    SavedRegion *under;
    uint16_t *shadow_under;
    const char *title;
    int16_t handle;
    uint16_t help_category;
    uint8_t top, left, bottom, right;
    uint8_t border_style;
    uint8_t text_attr;
    uint8_t border_attr;
    uint8_t border;
    uint8_t cursor_row, cursor_col;
    uint8_t attr;
    uint8_t title_pos;
    uint8_t title_attr;
    uint8_t shadow_attr;
};

// The active (topmost) window, null when none is open; windows form a stack
// through `prev`. Handles count up from 1 and are not reused. `fill_char` is
// the blank used for clearing. `help_category` is the help number of the menu
// item or field in use (the program's help key reads it).
extern Window *win_active;
extern int16_t win_count;
extern uint16_t win_last_handle;
extern char fill_char;
extern uint16_t help_category;

// Opens a window over the rectangle (absolute, border included) and makes it
// active, with its cursor at (0, 0); what it covers is saved. Returns its
// handle (1 or more), or 0 with last_error ERR_BAD_BOX (style not a BOX_),
// ERR_BAD_COORD (no room inside the border) or ERR_NO_MEMORY.
int win_open(int top, int left, int bottom, int right, int style, int border_attr, int text_attr);
// Closes the active window, puts back what it and its shadow covered and makes
// the window below active; ERR_NO_WINDOW when none is open. Read or free its
// forms first (form_read(), form_free()).
int win_close(void);
// Shades the cells one row below and two columns right of the active window in
// attr (each cell keeps its character and blink) and saves them; ERR_OK when it
// already has a shadow, ERR_NO_MEMORY. win_unshadow() puts them back.
int win_shadow(int attr);
int win_unshadow(void);
// Draws `title` on the top border at TITLE_LEFT, TITLE_CENTRE or TITLE_RIGHT,
// cut to the border's width (nothing without a border); null removes the title.
// The pointer is stored in the window's `title`, but the text is read only
// during the call. ERR_NO_MEMORY for its scratch copy.
int win_title(const char *title, int position, int attr);
// The active window's output attribute for win_putc, win_puts, win_printf and
// the clear routines.
int win_set_attr(int attr);
// Blanks the interior in attr and puts the cursor at (0, 0); the output
// attribute stays.
int win_clear(int attr);
// A text centred on an interior row, or ending at column col; the cursor does
// not move and bytes are glyphs. ERR_BAD_COORD for a row or column outside,
// ERR_TOO_LONG when the text does not fit (nothing written).
int win_puts_centred(int row, int attr, const char *text);
int win_puts_right(int row, int col, int attr, const char *text);
// 1 when the row, the column or the position lies outside the active window's
// interior, else 0; 1 when no window is open. last_error is left alone.
int win_check_row(int row);
int win_check_col(int col);
int win_check_pos(int row, int col);
// The open window with that handle, or null; last_error is left alone.
Window *win_find(int handle);
// The active window's handle, or 0 with ERR_NO_WINDOW.
int win_handle(void);
// Moves the window cursor (and the hardware cursor) to an interior position;
// ERR_BAD_COORD outside. win_where() gives the window cursor's position.
int win_goto(int row, int col);
int win_where(int *row, int *col);
// Brings an open window to the top, cell for cell with its shadow, without
// redrawing anything; ERR_NOT_FOUND for an unknown handle, ERR_OK when it is
// already active.
int win_activate(int handle);

// -------------------------------------------------------- text output ---
enum TEXTWIN_ENUM_TYPE(int) { TAB_WIDTH = 8 };

// Writes at the window cursor the way a terminal does, wrapping at the
// interior's right edge and scrolling at its bottom. win_putc() takes a 16-bit
// value: only 7, 8, 9, 10 and 13 themselves are control characters, any other
// value writes the glyph of its low byte.
int win_putc(int ch);
// The same for a string, with escape sequences (ESC and a command: attribute,
// cursor, clear, repeat; see docs/escapes.md); ERR_OK even when a cursor escape
// went outside. win_printf() formats into 256 bytes (cut at 255).
int win_puts(const char *text);
int win_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Text at an interior position, every byte a glyph; neither cursor moves.
// ERR_BAD_COORD for a start outside; win_text_at() goes on at the next row's
// start and gives ERR_TOO_LONG below the last row (what fitted stays).
int win_char_at(int row, int col, int attr, int ch);
int win_text_at(int row, int col, int attr, const char *text);
// Text on the top (bottom 0) or bottom border line, col counted from the
// window's left edge (0 = the corner); ERR_NO_BORDER, or ERR_TOO_LONG when it
// does not fit (nothing written).
int win_text_border(const char *text, int bottom, int col, int attr);
// Blank from the cursor to the end of its row, or also every row below, in the
// output attribute; the cursor stays.
int win_clear_eol(void);
int win_clear_eow(void);
// win_putc(ch) count times (none for count <= 0); the last error of those
// writes.
int win_repeat(int ch, int count);
// Scrolls the interior count rows up (up nonzero) or down; new rows are blank
// in the window's text attribute, and a count of 0 or at least the interior's
// height blanks it all.
int win_scroll(int count, int up);

// ------------------------------------------------------- joined lines ---
// A line of the BOX_ style's box characters from an interior position, length
// cells (at least 2) to the right or down. Its ends and crossings join lines of
// the same style already on the screen, and the window's border when that has
// the same lines. ERR_BAD_BOX; ERR_BAD_COORD at the first cell outside the
// interior (the cells before it stay drawn).
int line_horizontal(int row, int col, int length, int style, int attr);
int line_vertical(int row, int col, int length, int style, int attr);

// ------------------------------------------------ printer and strings ---
// Printer output: one byte, a string, or formatted text (256 bytes, cut at
// 255); a newline goes out as CR LF. The bytes form a print job that ends when
// the program next waits for a key, or at its end; the terminal backend
// delivers it to LXPRINTER's destination without waiting (no error here: a
// failed job is reported when the program has ended).
void prn_putc(int ch);
void prn_puts(const char *text);
void prn_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// 1 when the text holds only white space (or nothing), else 0.
int text_is_blank(const char *text);
// The first occurrence of sub in text, or null.
char *text_find(const char *sub, const char *text);
// Edits text in place and returns it: deletes or replaces the first occurrence
// (null when there is none), or inserts at index pos (at most its length). The
// caller's buffer must have room for the longer text.
char *text_delete(const char *sub, char *text);
char *text_insert(const char *ins, char *text, int pos);
char *text_replace(char *text, const char *old_text, const char *new_text);
// Cuts or pads with blanks to width characters; room for width + 1 bytes.
char *text_set_width(char *text, int width);
// Shifts the text count places, keeping its length: blanks come in at the other
// end.
char *text_shift_left(char *text, int count);
char *text_shift_right(char *text, int count);
// The next multiple of step after value (tab stops); value itself for a step of
// 0.
int text_next_stop(int value, int step);
// ch as a mixed-case field stores it at pos of the text beginning at start:
// upper case at the start and after a blank , - . / or _, lower case elsewhere.
// Only A-Z and a-z change.
int text_mixed_case(const char *start, const char *pos, int ch);
// The time of day from the backend's clock: format 0 "13:05:09.27", 1
// "13:05:09", 2 "1:05 PM", 3 "1:05p", others "1:05". A static buffer that the
// next call overwrites.
char *text_time(int format);

// ------------------------------------------------- keys, mouse, hot keys ---

enum TEXTWIN_ENUM_TYPE(uint16_t) { MOUSE_KEYS = 1, MOUSE_MENUS = 2 };

// The key queue's and hot key list's records; the library owns them.
typedef struct QueuedKey QueuedKey;
struct QueuedKey {
    QueuedKey *prev;
    QueuedKey *next;
    uint16_t code;
};

typedef struct HotKey HotKey;
struct HotKey {
    HotKey *next;
    HotKey *prev;
    uint16_t code;
    Routine handler;
    uint16_t result;
};

// The keys queued by key_push() and the program hot keys. key_idle_routine
// (null for none) is called again and again while key_read() waits, with a
// sleep of up to about 100 ms between calls that a key ends: it may draw, must
// be quick and must not read keys. Set it by assignment.
extern QueuedKey *key_queue;
extern HotKey *hotkey_list;
extern Routine key_idle_routine;
// MOUSE_ bits in use (0: no mouse); menu_key_wait is 1 while a menu waits for a
// key.
extern uint16_t mouse_mode;
extern uint8_t menu_key_wait;

// Waits for the next key code (docs/keys.md): a code queued by key_push() comes
// at once, as it is; otherwise the idle routine runs while nothing is typed,
// the mouse makes keys (MOUSE_KEYS), and a typed or mouse key is offered to the
// menu item hot keys, then the program hot keys. Returns 0 when a hot key ran
// while a menu with MOUSE_MENUS was waiting.
uint16_t key_read(void);
// Queues a code after those already queued: 0, or 1 when the heap is exhausted
// (not queued).
int key_push(uint16_t code);
// Throws away the type-ahead, then returns the character (low byte) of the next
// key_read().
int key_wait_char(void);
// Registers a program hot key: when key_read() gets `code`, it runs `handler`
// there and then returns `result`, or goes on waiting when result is 0. Again
// for the same code replaces the handler only; a null handler removes it.
// Returns 0, 1 when the heap is exhausted, 2 when removing a code not set.
int hotkey_set(uint16_t code, Routine handler, uint16_t result);
// Runs a handler and puts the cursor's position and shape and the current menu
// back afterwards.
void hotkey_run_handler(Routine routine);
// Throws away every key typed ahead (DOS console input until none waits).
void key_discard_typeahead(void);
// Waits for one key straight from the keyboard: no queue, mouse, hot keys
// or idle routine.
uint16_t key_read_direct(void);

// Nonzero when a mouse is there (in a terminal: one that reports the mouse);
// then mouse_mode becomes MOUSE_KEYS. mouse_set_mode() sets MOUSE_KEYS and
// MOUSE_MENUS bits, only once a mouse was detected; mode 0 turns the mouse off
// until mouse_detect() runs again.
int mouse_detect(void);
void mouse_set_mode(int mode);
// The pointer's visibility, counted: each hide needs a show.
void mouse_show(void);
void mouse_hide(void);
// The pointer's cell (and the buttons held: bit 0 left, bit 1 right).
// mouse_get_release() gives how often a button (0 left, 1 right) was released
// since last asked and where it last was; mouse_clear_buttons() forgets them
// all.
void mouse_set_pos(int row, int col);
void mouse_get_pos(int *buttons, int *row, int *col);
void mouse_get_release(int button, int *buttons, int *count, int *row, int *col);
void mouse_clear_buttons(void);
// Accepted and ignored: a terminal draws its own pointer.
void mouse_set_text_cursor(int type, int screen_mask, int cursor_mask);

// -------------------------------------------------------------- menus ---
enum TEXTWIN_ENUM_TYPE(uint8_t) {
    MENU_HORIZONTAL = 0x01,
    MENU_VERTICAL = 0x02,
    MENU_PULLDOWN = 0x08,
    MENU_HOT_MOVES = 0x10,
    MENU_REMEMBER = 0x20,
};
enum TEXTWIN_ENUM_TYPE(uint8_t) { ITEM_PULLDOWN = 0x01, ITEM_DISABLED = 0x02, ITEM_RETURN = 0x04, ITEM_EXIT_ALL = 0x08 };
enum TEXTWIN_ENUM_TYPE(int16_t) { MENU_DONE = 0x7FFC, MENU_EXIT_ALL = 0x7FFD, MENU_LEFT = 0x7FFE, MENU_RIGHT = 0x7FFF };

typedef struct MenuItem MenuItem;

// A menu's and an item's records; the library owns them. An item's `text` is
// the caller's string (kept, see menu_item()).
typedef struct Menu Menu;
struct Menu {
    Menu *older;
    Menu *newer;
    Menu *parent;
    MenuItem *items;
    MenuItem *current;
    Routine open_routine;
    int16_t initial_tag;
    uint8_t top, left, bottom, right;
    uint8_t border_style;
    uint8_t border_attr, window_attr;
    uint8_t type;
    uint8_t bar_width;
    uint8_t text_offset;
    uint8_t text_attr, hot_attr, disabled_attr, bar_attr;
};

struct MenuItem {
    MenuItem *next;
    MenuItem *prev;
    Menu *submenu;
    const char *text;
    Routine select_routine;
    int16_t tag;
    uint16_t help_category;
    uint16_t hot_key;
    uint8_t hot_letter;
    uint8_t row, col;
    uint8_t flags;
};

// The newest menu tree (older ones through `older`), the menu being defined or
// run, and the definition's nesting; library bookkeeping.
extern Menu *menu_root;
extern Menu *menu_current;
extern int16_t menu_depth;
extern int16_t menu_item_depth;

// Order of calls: menu_begin (the tree's top menu), menu_item ... ; a
// menu_begin right after an item makes a sub-menu of that item, ended by its
// menu_end; the top menu's menu_end; then menu_run(). A run of the top menu
// frees the tree when it ends, so define it again for the next run. A routine
// of a running menu may define and run a tree of its own.
//
// menu_begin: the menu's window rectangle (absolute), BOX_ style and
// attributes; open_routine (or null) runs each time the menu opens, with its
// window active. ERR_MENU_ORDER for a sub-menu before any item, ERR_NO_MEMORY.
int menu_begin(int top, int left, int bottom, int right, int style, int border_attr,
               int window_attr, Routine open_routine);
// An item of the menu being defined (the innermost one begun and not yet
// ended), at an interior position. `text` is kept by pointer and drawn from
// until the tree is freed. The hot letter chooses it (case ignored); `tag` is
// what menu_run() returns for it; ITEM_ flags; select_routine (or null) runs
// when it is chosen; hot_key (0: none) runs that routine from any key_read()
// while the tree is the newest one defined (not while a routine runs a tree of
// its own); help goes to help_category while it is
// highlighted. ERR_NO_MENU_BEGUN, ERR_NO_MEMORY.
int menu_item(int row, int col, const char *text, int hot_letter, int tag, int flags,
              Routine select_routine, uint16_t hot_key, uint16_t help);
// Ends the menu begun last: the item highlighted first (its tag; the first
// selectable item when none or a disabled one has it), MENU_ type bits, the
// highlight bar's width (0: the text's; cut to the interior) and the text's
// offset in it, and attributes. ERR_MENU_ORDER without a begun menu or items.
int menu_end(int initial_tag, int type, int bar_width, int text_offset, int text_attr,
             int hot_attr, int disabled_attr, int bar_attr);
// Runs the menu tree defined last; a chosen item runs its sub-menu and its
// routine and the menu goes on, unless the item has neither, or ITEM_RETURN:
// then the run returns its tag. Else MENU_EXIT_ALL; MENU_LEFT or MENU_RIGHT
// from a pull-down; or -1 with ERR_ESCAPE (Esc), ERR_NO_MENU,
// ERR_MENU_UNFINISHED (a menu_begin without menu_end), ERR_NO_SELECTABLE or
// win_open()'s error.
int menu_run(void);
// The first item with that tag in the newest tree (menu_root's; to change its flags before
// a run); null with ERR_NO_MENU or ERR_NOT_FOUND.
MenuItem *menu_find_item(int tag);

// ------------------------------------------------------------ prompts ---
// 1 (the default): Esc abandons prompts, menus and forms; 0: Esc is ignored
// there (pull-downs still close).
extern uint8_t esc_enabled;

// In the active window: waits for a key whose character is in `accepted` (case
// counts), or Enter for default_char when that is nonzero; writes it at the
// window cursor and returns it as a signed char (ERR_OK). Esc: 0 with
// ERR_ESCAPE; no window: 0 with ERR_NO_WINDOW.
int prompt_char(const char *accepted, int default_char);
// A box titled "[ Error ]" with the message below the hardware cursor (above it
// near the bottom), a bell, and a wait for any key; then the box closes and the
// cursor goes back. ERR_TOO_LONG when it would not fit the screen.
int error_box(const char *message);

// -------------------------------------------------------------- forms ---
// Order of calls: open a window, form_begin(), field_define() for each field
// (field_set_routines() right after the field it is for), then form_read(),
// which frees the form when it returns. Fields are visited in screen order. The
// mask language, field types and keys: docs/masks.md.
enum TEXTWIN_ENUM_TYPE(uint8_t) { KEEP_CLEAR = 0, KEEP_TEXT = 1, KEEP_REPLACE = 2 };

typedef struct FieldLayout FieldLayout;  // the mask parsed into its elements (library-internal)

// A field's and a form's records; the library owns them. `buffer` and `mask`
// are the caller's (kept); `edit` is the text being edited, which a field
// routine may change (set `redisplay` to have it drawn again).
typedef struct Field Field;
struct Field {
    Field *next;
    Field *prev;
    char *buffer;
    char *edit;
    const char *mask;
    ValidateRoutine validate;
    Routine on_enter;
    Routine on_leave;
    uint16_t help;
    int16_t length;
    int16_t width;
    int16_t mask_len;
    uint8_t row;
    uint8_t col;
    uint8_t keep;
    uint8_t decimal;
    uint8_t redisplay;
    char type;
    FieldLayout *layout;
};

struct Form {
    Form *next;
    Form *prev;
    Field *fields;
    Field *current;
    const char *mask_pos;
    char *text_pos;
    uint8_t row;
    uint8_t col;
    uint8_t passed_point;
    uint8_t insert;
    uint8_t normal_attr;
    uint8_t active_attr;
};

// 1 when the mask character admits ch, 0 when not, -1 when it is not a mask
// character.
int field_char_ok(int ch, int mask_char);
// Measures a mask: screen columns, input positions, and the 1-based position
// after the decimal point (length + 1 without one); all 0 when malformed.
void field_parse_mask(const char *mask, int *width, int *length, int *decimal);
// Numeric alignment in place: field_align_integer() blanks the integer part
// from `from` to the units position and right-aligns it (0 in the units
// position when empty); field_align_number() blanks from `from` to the end,
// then also left-aligns the decimal part, filled with zeros. `text + length` as
// from blanks nothing.
void field_align_integer(char *text, int length, int decimal, char *from);
void field_align_number(char *text, int length, int decimal, char *from);
// The value of a numeric field's text, with the point put back after int_digits
// characters; the point is the decimal separator whatever the locale says. 0
// for a text without digits.
double field_number(const char *text, int int_digits, int dec_digits);

// Begins a form in the active window: fields drawn in normal_attr, the field
// being edited in active_attr (on a monochrome screen normal is active
// reversed). ERR_NO_WINDOW, ERR_NO_MEMORY.
int form_begin(int normal_attr, int active_attr);
// Defines and draws a field of the form begun last in the active window, at an
// interior position. `buffer` (one byte per input position and a NUL) and
// `mask` are kept by pointer until form_read() or form_free(): the buffer gets
// the edited text only when the form is accepted. KEEP_CLEAR blanks the buffer
// now; KEEP_TEXT and KEEP_REPLACE keep its string, cut or padded. type '9'
// numeric, 'M', 'U', 'L' case, 'P' hidden, or 0; validate (or null) checks the
// field on leaving; help goes to help_category while it is current.
// ERR_NO_FORM, ERR_BAD_COORD, ERR_BAD_MASK (malformed, no input position or
// over 254), ERR_NO_MEMORY: then no field is added.
int field_define(int row, int col, char *buffer, const char *mask, int type, int keep,
                 ValidateRoutine validate, uint16_t help);
// Routines (or null) for the field defined last, run when the cursor enters or
// leaves it; an entry routine may fill the field by queueing keys.
// ERR_NO_WINDOW, ERR_NO_FORM, ERR_NO_FIELDS.
int field_set_routines(Routine on_enter, Routine on_leave);
// Queues the string's characters as keys with US scan codes: 0, or 1 when the
// heap ran out on the way.
int key_push_string(const char *text);
// Draws the form's current field from `from` (a pointer into its `edit`; null
// for all of it) in the active or normal attribute. form_redraw_marked() draws
// every field whose `redisplay` is set and clears the flags.
void field_draw(Form *form, const char *from, int active);
void form_redraw_marked(Form *form);
// Frees a form that will not be read (taking it off the active window when it
// is that window's newest form); the buffers stay as they are.
void form_free(Form *form);
// Runs the field editor on the newest form of the active window. ERR_OK: the
// form was accepted and every buffer holds its field's text; ERR_ESCAPE: Esc,
// the buffers unchanged. Either way the form is freed. ERR_NO_WINDOW,
// ERR_NO_FORM, ERR_NO_FIELDS: nothing happened.
int form_read(void);
// Checks the current field as leaving it does (aligning a numeric one): 0 when
// it passes, else the 1-based position that failed, with the cursor on it.
int field_check(Form *form);

// ------------------------------------------------------ whole library ---
// Frees every window, menu, form, queued key and hot key and puts every
// global back to its initial value (tests and embedders that run several
// programs in one process).
void textwin_reset(void);

#ifdef __cplusplus
}
#endif
