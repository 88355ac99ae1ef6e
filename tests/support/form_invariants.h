// What must hold for a form being edited, whatever keys came: each edit copy
// keeps exactly its field's length, the cursor stands on an input position
// of the current field, and only admitted characters or blanks are stored.
// Insert and delete move a field's characters along it, so a character may
// stand at a position other than the one that admitted it (the field's check
// catches that when the user leaves); what never happens is a character
// that no position of its field admits.
#pragma once

#include "textwin.h"
#include "../../lib/src/mask_elements.h"

#include <cstring>
#include <string>

namespace form_invariants {

inline bool admitted(const Field *f, const MaskElement &element, char ch) {
    if (ch == ' ') return true;
    // Numeric alignment may write zeros into positions that admit digits.
    return element_admits(element, ch) || (element.kind == MaskElement::Position && f->type == '9' && ch == '0');
}

inline bool admitted_somewhere(const Field *f, char ch) {
    for (int i = 0; i < f->length; ++i)
        if (admitted(f, position_element(f, i), ch)) return true;
    return false;
}

// An empty string when all holds, else what broke.
inline std::string check(const Form *form) {
    if (!form) return {};
    bool current_found = false;
    for (const Field *f = form->fields; f; f = f->next) {
        if (static_cast<int>(std::strlen(f->edit)) != f->length) return "an edit copy changed its length";
        if (f == form->current) current_found = true;
        // The input elements of the mask beside the stored characters.
        for (int position = 0; position < f->length; ++position) {
            const MaskElement &element = position_element(f, position);
            const char ch = f->edit[position];
            if (!admitted_somewhere(f, ch)) return std::string("a character the mask refuses was stored: ") + ch;
            if (f == form->current && form->text_pos == f->edit + position &&
                form->mask_pos != f->mask + element.mask_offset)
                return "the cursor's mask position does not match its text position";
        }
    }
    if (!current_found) return "the current field is not one of the form's";
    const Field *c = form->current;
    if (form->text_pos < c->edit || form->text_pos >= c->edit + c->length) return "the cursor left the field";
    return {};
}

// A form of six fields with every kind of mask element, in a new window.
struct SampleForm {
    char date[11] = "", quantity[8] = "12", amount[8] = "", name[24] = "ann", phone[12] = "", code[8] = "";
    void define() {
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(1, 2, date, "<01>#'/'<0123>#'/'<89>#", 0, KEEP_TEXT, nullptr, 0);
        field_define(1, 20, quantity, "9999", '9', KEEP_TEXT, nullptr, 0);
        field_define(3, 2, amount, "999.99", '9', KEEP_CLEAR, nullptr, 0);
        field_define(3, 20, name, "MMMMMMMMMMMMMMMMMMMM", 0, KEEP_REPLACE, nullptr, 0);
        field_define(5, 2, phone, "'('###') '###'-'####", 0, KEEP_TEXT, nullptr, 0);
        field_define(5, 30, code, "[xyz]XP H", 'U', KEEP_TEXT, nullptr, 0);
    }
};

}  // namespace form_invariants
