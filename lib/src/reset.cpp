#include "internal.h"

void textwin_reset() {
    using namespace textwin::detail;
    // Forms belong to windows; free them before the windows go.
    for (Window *w = win_active; w; w = w->prev) {
        while (w->form) {
            Form *form = w->form;
            w->form = form->next;
            Field *f = form->fields;
            while (f) {
                Field *next = f->next;
                lx_free(f->edit);
                lx_free(f);
                f = next;
            }
            lx_free(form);
        }
    }
    reset_windows();
    reset_menus();
    reset_keys();
    reset_screen();
    esc_enabled = 1;
}
