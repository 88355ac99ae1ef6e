// textwin: overlapping text windows, menus, masked data-entry forms,
// prompts, joined box lines and printer output on an 80-column text screen.
//
// The library keeps one set of globals for the whole program (the active
// window, the key queue, the menu tree ...) and reports failures through
// `last_error`. It draws on an emulated PC that a backend shows: a real
// terminal (textwin_terminal.h) or the in-memory headless PC of the tests
// (textwin_headless.h). Key codes are in textwin_keys.h, the routines that
// start and end a program's use of the screen in textwin_program.h.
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

extern int16_t last_error;

typedef void (*Routine)(void);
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
extern const unsigned char box_styles[6][14];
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

int scr_video_init(void);
int scr_detect_adapter(void);
int scr_map_attr(int attr);
int scr_reverse_attr(int attr);
void scr_put_cell(int row, int col, int attr, int ch);
void scr_put_string(int row, int col, int attr, const char *text);
void scr_fill(int top, int left, int bottom, int right, int ch, int attr);
void scr_draw_box(int top, int left, int bottom, int right, int style, int attr);
void scr_set_cursor(int row, int col);
void scr_get_cursor(int *row, int *col);
void scr_bios_put(int ch, int attr);
uint16_t scr_bios_read(void);
void scr_set_cursor_shape(int start, int end);
void scr_get_cursor_shape(int *start, int *end);
void scr_cursor_hide(void);
void scr_cursor_show(void);
void scr_cursor_normal(void);
void scr_cursor_block(void);
uint16_t *scr_save_screen(void);
void scr_restore_screen(uint16_t *buffer);
SavedRegion *scr_save_region(int top, int left, int bottom, int right);
void scr_restore_region(SavedRegion *region);
void scr_dos_putc(int ch);

// ------------------------------------------------------------ windows ---
enum TEXTWIN_ENUM_TYPE(int) { TITLE_LEFT = 1, TITLE_CENTRE = 2, TITLE_RIGHT = 3 };

typedef struct Form Form;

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

extern Window *win_active;
extern int16_t win_count;
extern uint16_t win_last_handle;
extern char fill_char;
extern uint16_t help_category;

int win_open(int top, int left, int bottom, int right, int style, int border_attr, int text_attr);
int win_close(void);
int win_shadow(int attr);
int win_unshadow(void);
int win_title(const char *title, int position, int attr);
int win_set_attr(int attr);
int win_clear(int attr);
int win_puts_centred(int row, int attr, const char *text);
int win_puts_right(int row, int col, int attr, const char *text);
int win_check_row(int row);
int win_check_col(int col);
int win_check_pos(int row, int col);
Window *win_find(int handle);
int win_handle(void);
int win_goto(int row, int col);
int win_where(int *row, int *col);
int win_activate(int handle);

// -------------------------------------------------------- text output ---
enum TEXTWIN_ENUM_TYPE(int) { TAB_WIDTH = 8 };

int win_putc(int ch);
int win_puts(const char *text);
int win_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
int win_char_at(int row, int col, int attr, int ch);
int win_text_at(int row, int col, int attr, const char *text);
int win_text_border(const char *text, int bottom, int col, int attr);
int win_clear_eol(void);
int win_clear_eow(void);
int win_repeat(int ch, int count);
int win_scroll(int count, int up);

// ------------------------------------------------------- joined lines ---
int line_horizontal(int row, int col, int length, int style, int attr);
int line_vertical(int row, int col, int length, int style, int attr);

// ------------------------------------------------ printer and strings ---
void prn_putc(int ch);
void prn_puts(const char *text);
void prn_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

int text_is_blank(const char *text);
char *text_find(const char *sub, const char *text);
char *text_delete(const char *sub, char *text);
char *text_insert(const char *ins, char *text, int pos);
char *text_replace(char *text, const char *old_text, const char *new_text);
char *text_set_width(char *text, int width);
char *text_shift_left(char *text, int count);
char *text_shift_right(char *text, int count);
int text_next_stop(int value, int step);
int text_mixed_case(const char *start, const char *pos, int ch);
char *text_time(int format);

// ------------------------------------------------- keys, mouse, hot keys ---

enum TEXTWIN_ENUM_TYPE(uint16_t) { MOUSE_KEYS = 1, MOUSE_MENUS = 2 };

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

extern QueuedKey *key_queue;
extern HotKey *hotkey_list;
extern Routine key_idle_routine;
extern uint16_t mouse_mode;
extern uint8_t menu_key_wait;

uint16_t key_read(void);
int key_push(uint16_t code);
int key_wait_char(void);
int hotkey_set(uint16_t code, Routine handler, uint16_t result);
void hotkey_run_handler(Routine routine);
// Throws away every key typed ahead (DOS console input until none waits).
void key_discard_typeahead(void);
// Waits for one key straight from the keyboard: no queue, mouse, hot keys
// or idle routine.
uint16_t key_read_direct(void);

int mouse_detect(void);
void mouse_set_mode(int mode);
void mouse_show(void);
void mouse_hide(void);
void mouse_set_pos(int row, int col);
void mouse_get_pos(int *buttons, int *row, int *col);
void mouse_get_release(int button, int *buttons, int *count, int *row, int *col);
void mouse_clear_buttons(void);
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

extern Menu *menu_root;
extern Menu *menu_current;
extern int16_t menu_depth;
extern int16_t menu_item_depth;

int menu_begin(int top, int left, int bottom, int right, int style, int border_attr,
               int window_attr, Routine open_routine);
int menu_item(int row, int col, const char *text, int hot_letter, int tag, int flags,
              Routine select_routine, uint16_t hot_key, uint16_t help);
int menu_end(int initial_tag, int type, int bar_width, int text_offset, int text_attr,
             int hot_attr, int disabled_attr, int bar_attr);
int menu_run(void);
MenuItem *menu_find_item(int tag);

// ------------------------------------------------------------ prompts ---
extern uint8_t esc_enabled;

int prompt_char(const char *accepted, int default_char);
int error_box(const char *message);

// -------------------------------------------------------------- forms ---
enum TEXTWIN_ENUM_TYPE(uint8_t) { KEEP_CLEAR = 0, KEEP_TEXT = 1, KEEP_REPLACE = 2 };

typedef struct FieldLayout FieldLayout;  // the mask parsed into its elements (library-internal)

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

int field_char_ok(int ch, int mask_char);
void field_parse_mask(const char *mask, int *width, int *length, int *decimal);
void field_align_integer(char *text, int length, int decimal, char *from);
void field_align_number(char *text, int length, int decimal, char *from);
double field_number(const char *text, int int_digits, int dec_digits);

int form_begin(int normal_attr, int active_attr);
int field_define(int row, int col, char *buffer, const char *mask, int type, int keep,
                 ValidateRoutine validate, uint16_t help);
int field_set_routines(Routine on_enter, Routine on_leave);
int key_push_string(const char *text);
void field_draw(Form *form, const char *from, int active);
void form_redraw_marked(Form *form);
void form_free(Form *form);
int form_read(void);
int field_check(Form *form);

// ------------------------------------------------------ whole library ---
// Frees every window, menu, form, queued key and hot key and puts every
// global back to its initial value (tests and embedders that run several
// programs in one process).
void textwin_reset(void);

#ifdef __cplusplus
}
#endif
