// The order form, its date check and the printed order letter.
#include "reader.h"

#include "textwin.h"

// Backs every field of the form. reader_main zeroes it, and it keeps its contents between openings
// of the form during one run.
OrderData order = {};
// The first time the form is accepted, the total is only shown and the form runs again. Once set,
// the flag stays set, so later openings of the form ask for confirmation at the first acceptance.
int order_total_shown = 0;

namespace {

// This is the same fee that the page texts and the printed letter state as $15.00; changing it
// here changes neither of them.
constexpr double unit_price = 15.00;

// Opens a three-row window from column 24 to `right`, offers Y as the default, and returns true
// only for Y or y.
bool ask(int top, int right, int attr, const char *question) {
    reader_open_or_end(top, 24, top + 2, right, BOX_SINGLE, attr, attr);
    reader_shadow();
    win_puts(question);
    key_discard_typeahead();
    const int answer = prompt_char("YyNn", 'Y');
    win_close();
    return answer == 'Y' || answer == 'y';
}

// Rebuilt on every pass of the form loop. The fields write straight into the buffers of `order`,
// so what was typed is still there on the next pass.
void define_fields() {
    form_begin(0x35, 0x39);
    struct Row {
        const char *label;
        int label_row, label_col, row, col;
        const char *mask;
        int type;
        char *buffer;
        ValidateRoutine validate;
    };
    static const char *const name_mask = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
    static const char *const address_mask = "*******************************************";
    // reader_check_date and reader_print_order both treat the stored date as bare digits: month,
    // then day, then year. The quoted slashes are shown only, and the leading digits are limited
    // to 0–1 for the month and 0–3 for the day.
    const Row rows[] = {
        {"Today's date", 1, 3, 1, 16, "<01>#'/'<0123>#'/'<89>#", 0, order.date, reader_check_date},
        {"Quantity", 1, 27, 1, 36, "9999", '9', order.quantity, nullptr},
        {"Full Name", 3, 3, 3, 16, name_mask, 0, order.name, nullptr},
        {"Company", 5, 3, 5, 16, name_mask, 0, order.company, nullptr},
        {"Address", 7, 3, 7, 16, address_mask, 0, order.address, nullptr},
        {"City", 9, 3, 9, 16, "MMMMMMMMMMMMMMMMMMMMM", 0, order.city, nullptr},
        {"State", 9, 41, 9, 50, "UU", 0, order.state, nullptr},
        {"Zipcode", 11, 3, 11, 16, "#####", 0, order.zip, nullptr},
        {"Phone", 11, 31, 11, 40, "'('###') '###'-'####", 0, order.phone, nullptr},
    };
    // Each label is drawn just before its field is defined, in the order the rows are listed.
    for (const Row &r : rows) {
        win_text_at(r.label_row, r.label_col, 0x71, r.label);
        field_define(r.row, r.col, r.buffer, r.mask, r.type, KEEP_TEXT, r.validate, 0);
    }
}

}  // namespace

// A blank date is accepted. Month and day are checked only against 1–12 and 1–31, whatever the
// month, and the year is not checked. A month typed as "1" then "3" gives 13 and is refused with
// result 1; a bad day gives 3. Any nonzero result refuses the entry.
int reader_check_date(char *text) {
    if (text_is_blank(text)) return 0;
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int day = (text[2] - '0') * 10 + (text[3] - '0');
    if (month < 1 || month > 12) {
        error_box("Invalid month");
        return 1;
    }
    if (day < 1 || day > 31) {
        error_box("Invalid day");
        return 3;
    }
    return 0;
}

void reader_print_order(float total) {
    // Seven blank lines form the top margin of the letter.
    for (int i = 0; i < 7; ++i) prn_putc('\n');
    prn_printf("  Remit To: Lexicon Works\n");
    prn_printf("            1200 Harbour Street, Suite 4\n");
    prn_printf("            Portland, ME 04101\n\n");
    // Inserting at 2 and then at 5 (the second index counts the first slash) turns the six stored
    // digits into the MM/DD/YY form.
    text_insert("/", order.date, 2);
    text_insert("/", order.date, 5);
    prn_printf("  Today's date: %s\n\n", order.date);
    // The slashes are taken out again because the same buffer backs the date field the next time
    // the form opens.
    text_replace(order.date, "/", "");
    text_replace(order.date, "/", "");
    prn_printf("  Qty.    Description of Each Registration                Each   Sub Total\n\n");
    prn_printf("  %s    Lettrix registration, a printed documentation, $15.00  $%7.2f\n", order.quantity,
               static_cast<double>(total));
    prn_printf("          the current registered  version of Lettrix,\n");
    prn_printf("          eligibility to submit personal libraries for\n");
    // The doubled percent sign prints a single "%" through the printf-style format.
    prn_printf("          a 50%% profit, and unlimited technical support.\n\n");
    prn_printf("          Check ____ 5 1/4 and ____ 3 1/2 inch diskette(s).\n\n");
    prn_printf("          Make sure that the number of diskette(s) match\n");
    prn_printf("          the quantity.\n\n");
    prn_printf("  _______________________________________________________________________\n");
    prn_printf("                                                           TOTAL $%7.2f\n\n", static_cast<double>(total));
    prn_printf("     Name: %s\n", order.name);
    prn_printf("  Company: %s\n", order.company);
    prn_printf("  Address: %s\n", order.address);
    prn_printf("           %s, %s %s\n", order.city, order.state, order.zip);
    // Ten digits "AAABBBCCCC" become "(AAABBBCCCC", then "(AAA) BBBCCCC", then "(AAA) BBB-CCCC".
    // Those 14 characters plus the terminator exactly fill phone[15].
    text_insert("(", order.phone, 0);
    text_insert(") ", order.phone, 4);
    text_insert("-", order.phone, 9);
    prn_printf("    Phone: %s\n\n", order.phone);
    // The punctuation is stripped back to bare digits so the phone field shows only what the user
    // typed when the form next opens.
    text_replace(order.phone, "-", "");
    text_replace(order.phone, ")", "");
    text_replace(order.phone, "(", "");
    text_replace(order.phone, " ", "");
    prn_printf("  All checks must be drawn on U.S. Funds in  U.S. Dollars.  Sorry no C.O.D.\n");
    prn_printf("  orders will be accepted.  You will receive your registered Lettrix within\n");
    prn_printf("  two weeks.  Questions?  Call Lexicon Works at (207) 555-0143.\n");
    prn_printf("  Thank you for your support.");
    prn_putc('\n');
}

void reader_order_form() {
    reader_open_or_end(2, 8, 20, 70, BOX_DOUBLE, 0x79, 0x79);
    reader_shadow();
    win_title("[ Lettrix v1.0 Registration Form ]", TITLE_LEFT, 0x79);
    win_text_border(" [Esc]=Abort ", 1, 48, 0x79);
    line_horizontal(12, 0, 61, BOX_DOUBLE, 0x79);
    win_text_at(13, 1, 0x71, "Press Control-Enter twice to accept the data.  Registration");
    win_text_at(14, 1, 0x71, "fee is $15.00 times the quantity.  Shipping and Handling is");
    win_text_at(15, 1, 0x71, "included  in the price.  Double check the  quantity and the");
    win_text_at(16, 1, 0x71, "total amount before continuing.");

    float total = 0;
    for (;;) {
        define_fields();
        const int result = form_read();
        // The total is computed before the result test, so the total printed later matches the
        // quantity field however the loop ended, abort included.
        total = static_cast<float>(field_number(order.quantity, 4, 0) * unit_price);
        if (result != ERR_OK) break;
        win_goto(1, 42);
        win_printf("Total $ %7.2f", static_cast<double>(total));
        // The first acceptance only displays the total so the user can check it, then the form is
        // read again.
        if (!order_total_shown) {
            order_total_shown = 1;
            continue;
        }
        if (ask(21, 57, 0x4E, " Is this information correct? \x1b" "A>Y\b")) break;
    }

    if (ask(15, 56, 0x1F, " Print out the registration? \x1b" "A>Y\b")) {
        reader_open_or_end(14, 24, 17, 56, BOX_SINGLE, 0x29, 0x29);
        reader_shadow();
        scr_cursor_hide();
        win_puts_centred(0, 0x21, "Prepare the printer.");
        win_puts_centred(1, 0x21, "Press any key to begin.");
        win_text_border(" [Esc]=Abort ", 1, 18, 0x29);
        // The low byte 27 is Esc. Both the printer notice and the form window are closed, and the
        // program returns without the final cursor hide.
        if ((key_read_direct() & 0xFF) == 27) {
            win_close();
            win_close();
            return;
        }
        reader_print_order(total);
        win_close();
    }
    // Closes the form window opened at the top of this function.
    win_close();
    scr_cursor_hide();
}
