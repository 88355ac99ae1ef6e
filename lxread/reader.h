// LXREAD: documentation pages, the order form and its printed order, the
// main menu with the status-line clock.
#pragma once

#include <cstdint>

// Frame: start-up, the fixed screen, the quit question, the exit.
extern uint16_t *reader_saved_screen;
extern int16_t reader_saved_row, reader_saved_col;
extern int16_t reader_saved_shape_start, reader_saved_shape_end;  // the cursor shape at start
extern int16_t reader_quit_busy;
void reader_startup();
void reader_draw_screen();
void reader_quit_confirm();
[[noreturn]] void reader_exit();
void reader_shadow();
// Opens a window or ends the program with exit code 1.
void reader_open_or_end(int top, int left, int bottom, int right, int style, int border_attr, int text_attr);
// "Memory allocation error" on standard output, exit code 1.
[[noreturn]] void reader_out_of_memory();
// The result of a library call that allocates; ends the program as above
// when the heap ran out.
int reader_need(int result);

// Documentation.
void reader_doc_menu();
void reader_doc_menu_open();
void reader_page_introduction();
void reader_page_registering();
void reader_page_selection();
void reader_page_libraries();
void reader_page_notes();
void reader_page_wait(int row);

struct PageText {
    const char *title;
    const char *const *first;   // lines, each ending in a newline; null ends the list
    const char *const *second;
};
extern const PageText page_introduction, page_registering, page_selection, page_libraries, page_notes;

// Order form.
struct OrderData {
    char date[11];
    char quantity[7];
    char name[45];
    char company[45];
    char address[45];
    char city[22];
    char state[3];
    char zip[6];
    char phone[15];
};
extern OrderData order;
extern int order_total_shown;
void reader_order_form();
int reader_check_date(char *text);
void reader_print_order(float total);

// Main routine.
void reader_main();
void reader_main_menu();
void reader_main_menu_open();
void reader_clock();
