// A data-entry form: a date, a telephone number, an amount with a decimal
// point, a name in mixed case, a hidden password and a validation routine
// that reports through the error box. The accepted values are printed
// with printf; they appear after the terminal is given back.
#include "textwin.h"
#include "textwin_terminal.h"

#include <cstdio>
#include <string>

namespace {
char date[7], phone[11], amount[8], name[31], password[9];

int check_amount(char *text) {
    if (field_number(text, 4, 2) <= 0.0) {
        error_box("The amount must be more than 0.00");
        return 1;
    }
    return 0;
}
}  // namespace

int main() {
    if (textwin_start_terminal("example_form") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    scr_video_init();
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    win_open(4, 10, 16, 69, BOX_DOUBLE, 0x1E, 0x1F);
    win_shadow(0x07);
    win_title("[ Example form: Ctrl-Enter or Ctrl-J accepts, Esc abandons ]", TITLE_LEFT, 0x1E);
    form_begin(0x70, 0x4F);
    win_text_at(1, 2, 0x1F, "Date");
    field_define(1, 14, date, "<01>#'/'<0123>#'/'##", 0, KEEP_CLEAR, nullptr, 0);
    win_text_at(3, 2, 0x1F, "Telephone");
    field_define(3, 14, phone, "'('###') '###'-'####", 0, KEEP_CLEAR, nullptr, 0);
    win_text_at(5, 2, 0x1F, "Amount");
    field_define(5, 14, amount, "9999.99", '9', KEEP_CLEAR, check_amount, 0);
    win_text_at(7, 2, 0x1F, "Name");
    field_define(7, 14, name, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 0, KEEP_CLEAR, nullptr, 0);
    win_text_at(9, 2, 0x1F, "Password");
    field_define(9, 14, password, "PPPPPPPP", 'U', KEEP_CLEAR, nullptr, 0);
    const int result = form_read();
    if (result != ERR_OK) {
        textwin_output_line("abandoned");
        textwin_exit(1);
    }
    // Printed while the form is still shown: the lines appear once the
    // terminal is given back, when main returns.
    std::printf("date: %s\ntelephone: %s\namount: %s\nname: %s\n", date, phone, amount, name);
    std::printf("password: %s\n", std::string(std::string(password).size(), '*').c_str());
    return 0;
}
