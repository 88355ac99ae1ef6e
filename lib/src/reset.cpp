#include "internal.h"

void textwin_reset() {
    using namespace textwin::detail;
    // Forms belong to windows; free them before the windows go.
    for (Window *w = win_active; w; w = w->prev) {
        while (w->form) {
            Form *form = w->form;
            w->form = form->next;
            free_form_records(form);
        }
    }
    reset_windows();
    reset_menus();
    reset_keys();
    reset_screen();
    esc_enabled = 1;
}
