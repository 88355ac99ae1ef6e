// form_read: the key loop of the field editor: typing, deleting, word
// moves, numeric alignment, acceptance and Esc.
#include "form_edit.h"

#include <cstring>

using namespace textwin::detail;

namespace {

Field *cur(Form *form) { return form->current; }

void redraw_from_cursor(Form *form) { field_draw(form, form->text_pos, 1); }

void blank_from(Field *f, int index) {
    for (int i = index; i < f->length; ++i) f->edit[i] = ' ';
}

void delete_at_cursor(Form *form, int count) {
    text_shift_left(form->text_pos, count);
    redraw_from_cursor(form);
}

// Arrival by Tab, Shift-Tab or Enter in a field whose text is replaced.
bool arrive(Form *form) {
    // For a KEEP_REPLACE field, the cursor goes after its text and true is returned, so the next
    // typed character blanks the field first.
    if (cur(form)->keep != KEEP_REPLACE) return false;
    if (!text_is_blank(cur(form)->edit)) field_end(form);
    return true;
}

void backspace(Form *form) {
    const int i = cursor_index(form);
    if (i > 0) {
        place_cursor(form, i - 1);
    } else if (form_goto_field(form, Goto::Previous) == 0) {
        field_end(form);
    }
    // Insert mode pulls the rest of the text left; overwrite mode only blanks the cell, both on
    // screen and in the text.
    if (form->insert) {
        delete_at_cursor(form, 1);
    } else {
        win_char_at(form->row, form->col, form->active_attr, ' ');
        *form->text_pos = ' ';
    }
}

// Blanks the word left of the cursor and puts the cursor after the word before it: "ab cd" with
// the cursor at 5 becomes "ab" with the cursor at 2, and in insert mode the text from there is
// shifted left by 3.
void delete_word_left(Form *form) {
    Field *f = cur(form);
    int i = cursor_index(form);
    if (i == 0) {
        backspace(form);
        return;
    }
    const int start = i;
    --i;
    while (i > 0 && f->edit[i] == ' ') --i;
    while (i > 0 && f->edit[i] != ' ') f->edit[i--] = ' ';
    // The loop above stops short of index 0, so a word that reaches the field's start loses its
    // first character here.
    if (i == 0) f->edit[0] = ' ';
    else ++i;
    while (i > 0 && f->edit[i] == ' ') --i;
    if (f->edit[i] != ' ') ++i;
    place_cursor(form, i);
    if (form->insert && start > i) text_shift_left(form->text_pos, start - i);
    redraw_from_cursor(form);
}

// Removes everything from the cursor to the start of the next word and blanks the tail: "ab cd" in
// 8 positions with the cursor at 0 becomes "cd" followed by blanks.
void delete_to_next_word(Form *form) {
    Field *f = cur(form);
    const int i = cursor_index(form);
    int j = i;
    while (j < f->length && f->edit[j] != ' ') ++j;
    while (j < f->length && f->edit[j] == ' ') ++j;
    std::memmove(f->edit + i, f->edit + j, static_cast<size_t>(f->length - j));
    blank_from(f, f->length - (j - i));
    redraw_from_cursor(form);
}

bool on_blank(Form *form) { return *form->text_pos == ' '; }

// Steps left over blanks, then over the word, then one step right so the cursor lands on the
// word's first character unless it is at position 0; each step may cross into the previous field.
void word_left(Form *form) {
    form_cursor_left(form);
    while (on_blank(form) && cursor_index(form) > 0) form_cursor_left(form);
    while (!on_blank(form) && cursor_index(form) > 0) form_cursor_left(form);
    if (cursor_index(form) > 0) form_cursor_right(form);
}

// Steps right past the rest of the word and the blanks after it; on reaching the last position,
// one more step goes to the next field.
void word_right(Form *form) {
    form_cursor_right(form);
    const auto last = [&] { return cursor_index(form) == cur(form)->length - 1; };
    while (!on_blank(form) && !last()) form_cursor_right(form);
    while (on_blank(form) && !last()) form_cursor_right(form);
    if (last()) form_cursor_right(form);
}

// Blanks the rest of this field and every field after it in screen order up to last_field, drawing
// those fields normal; the field being edited stays current.
void clear_to_end_of_form(Form *form) {
    blank_from(cur(form), cursor_index(form));
    redraw_from_cursor(form);
    Field *const editing = cur(form);
    Field *const last = last_field(form);
    for (Field *f = editing; f != last;) {
        f = next_field(form, f);
        blank_from(f, 0);
        form->current = f;
        field_draw(form, nullptr, 0);
    }
    form->current = editing;
}

// Brings back the caller's buffer, which holds the value from definition or from the last
// acceptance.
void restore_field(Form *form) {
    Field *f = cur(form);
    std::memcpy(f->edit, f->buffer, static_cast<size_t>(f->length) + 1);
    if (f->type == '9') field_align_number(f->edit, f->length, f->decimal, f->edit + f->length);
    field_draw(form, nullptr, 1);
}

// The integer part of a numeric field holds nothing but the zero that the
// alignment puts in its units position when the field is empty.
bool integer_part_is_placeholder(const Field *f) {
    // The units position is index decimal - 2. With decimal 4, "  0" in indices 0 to 2 is the
    // placeholder and " 10" is not.
    const int units = f->decimal - 2;
    if (units < 0 || f->edit[units] != '0') return false;
    for (int i = 0; i < units; ++i)
        if (f->edit[i] != ' ') return false;
    return true;
}

// Typing into the integer part of an empty numeric field starts a new
// number: the placeholder zero goes, so it cannot end up as a digit of the
// typed number when the field is aligned from its end on leaving.
void drop_placeholder_zero(Form *form) {
    Field *f = cur(form);
    // The zero is dropped only when typing at or before the units position.
    if (f->type != '9' || cursor_index(form) > f->decimal - 2 || !integer_part_is_placeholder(f)) return;
    for (int i = 0; i <= f->decimal - 2; ++i) f->edit[i] = ' ';
    field_draw(form, nullptr, 1);
}

void type_character(Form *form, uint16_t key, bool replace) {
    Field *f = cur(form);
    // In replace mode, the field is blanked and the cursor sent home before the key is examined.
    if (replace) {
        field_home(form);
        blank_from(f, 0);
        field_draw(form, nullptr, 1);
    }
    int ch = key & 0xFF;
    if (ch < 0x20 || ch == 0x7F) return;  // code page 437 characters above 7Fh are typed
    const MaskElement &element = position_element(f, cursor_index(form));
    const char mc = element.mask_char;
    // The first rule that applies decides: mixed, then upper, then lower case.
    if (mc == 'M' || f->type == 'M') {
        ch = text_mixed_case(f->edit, form->text_pos, ch);
    } else if (mc == 'U' || f->type == 'U') {
        if (ch >= 'a' && ch <= 'z') ch -= 32;
    } else if (mc == 'L' || f->type == 'L') {
        if (ch >= 'A' && ch <= 'Z') ch += 32;
    }
    // A blank is admitted everywhere; the field check catches it on leaving.
    if (ch != ' ' && !element_admits(element, ch)) return;
    drop_placeholder_zero(form);
    // This is decided before the cursor moves. On the last position of the last field the cursor
    // stays, so further typing overwrites that position.
    const bool advance = !on_last_position_of_last_field(form);
    if (form->insert) {
        text_shift_right(form->text_pos, 1);
        redraw_from_cursor(form);
    }
    const bool hidden = f->type == 'P' || (element.kind == MaskElement::Position && mc == 'P');
    win_char_at(form->row, form->col, form->active_attr, hidden ? ' ' : ch);
    *form->text_pos = static_cast<char>(ch);
    // Typing on into a KEEP_REPLACE field that has text puts the cursor after that text.
    if (advance && form_cursor_right(form) == Move::ToOtherField) {
        if (cur(form)->keep == KEEP_REPLACE && !text_is_blank(cur(form)->edit)) field_end(form);
    }
    Field *now = cur(form);
    // passed_point is true only right after the point is crossed, so the integer part is aligned
    // once per crossing.
    if (now->type == '9' && form->passed_point) {
        field_align_integer(now->edit, now->length, now->decimal, now->edit + now->decimal - 1);
        field_draw(form, nullptr, 1);
    }
}

void numeric_period(Form *form) {
    Field *f = cur(form);
    field_align_integer(f->edit, f->length, f->decimal, form->text_pos);
    field_draw(form, nullptr, 1);
    // Runs to the first decimal position; a move that leaves the field (or
    // is refused there) ends the run, so a form of one field cannot loop.
    for (;;) {
        const Move moved = form_cursor_right(form);
        if (moved != Move::InField || form->passed_point) break;
    }
}

// Checks every field in screen order; true when all passed.
bool accept(Form *form) {
    form_leave_field(form);
    // The walk starts at the first field and follows next_field until it wraps back. Each field
    // has its cursor sent home before its check, and the first failure leaves that field current.
    Field *const first = first_field(form);
    Field *f = first;
    do {
        form->current = f;
        field_home(form);
        if (field_check(form)) {
            // The user goes on typing in the failing field: show it active.
            help_category = f->help;
            field_draw(form, nullptr, 1);
            return false;
        }
        f = next_field(form, f);
    } while (f != first);
    return true;
}

// This is the only place where the caller's buffers change.
void copy_to_buffers(Form *form) {
    for (Field *f = form->fields; f; f = f->next)
        std::memcpy(f->buffer, f->edit, static_cast<size_t>(f->length) + 1);
}

// Every field's text goes back to its buffer and is drawn normal; the Esc handler frees the form
// right after.
void abandon(Form *form) {
    form_leave_field(form);
    Field *const editing = form->current;
    for (Field *f = form->fields; f; f = f->next) {
        std::memcpy(f->edit, f->buffer, static_cast<size_t>(f->length) + 1);
        if (f->type == '9') field_align_number(f->edit, f->length, f->decimal, f->edit + f->length);
        form->current = f;
        field_draw(form, nullptr, 0);
    }
    form->current = editing;
}

}  // namespace

// Runs the editor on the active window's newest form until Enter accepts it or Esc abandons it.
// Either way the form is freed, so it no longer exists when form_read returns.
int form_read() {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Form *form = win_active->form;
    if (!form) return set_error(ERR_NO_FORM);
    if (!form->fields) return set_error(ERR_NO_FIELDS);
    form->current = first_field(form);
    field_home(form);
    help_category = form->current->help;
    // on_enter runs before arrive, so the KEEP_REPLACE blank test sees any text the routine set.
    call_field_routine(form->current->on_enter);
    bool replace = arrive(form);
    form->insert = 0;
    scr_cursor_normal();
    field_draw(form, nullptr, 1);

    for (;;) {
        win_goto(form->row, form->col);
        const uint16_t key = key_read();
        // Replace mode lasts for one key: it is cleared after each key unless that key arrived in
        // a new field.
        bool replace_next = false;
        switch (key) {
        case KEY_ESC:
            // With Esc disabled, the key is ignored.
            if (!esc_enabled) break;
            abandon(form);
            form_free(form);
            return set_error(ERR_ESCAPE);
        case KEY_BACKSPACE:
            // Backspace at the very start of the first field does nothing.
            if (!(form->current == first_field(form) && cursor_index(form) == 0)) backspace(form);
            break;
        case KEY_CTRL_BACKSPACE: delete_word_left(form); break;
        case KEY_SHIFT_TAB:
        case KEY_TAB:
            if (form_goto_field(form, key == KEY_TAB ? Goto::Next : Goto::Previous) == 0) {
                field_home(form);
                replace_next = arrive(form);
            }
            break;
        case KEY_CTRL_R: restore_field(form); break;
        case KEY_CTRL_T: delete_to_next_word(form); break;
        case KEY_CTRL_Y: clear_to_end_of_form(form); break;
        case KEY_CTRL_U:
            blank_from(cur(form), cursor_index(form));
            redraw_from_cursor(form);
            break;
        case KEY_ENTER:
        case KEY_CTRL_ENTER: {
            Field *f = cur(form);
            if (key == KEY_ENTER && f->type == '9') {
                // Enter in a numeric field aligns it from its end when the cursor is at position 0
                // or on the last position of the last field, and from the cursor otherwise.
                const bool from_end = cursor_index(form) == 0 || on_last_position_of_last_field(form);
                field_align_number(f->edit, f->length, f->decimal, from_end ? f->edit + f->length : form->text_pos);
                field_draw(form, nullptr, 1);
            }
            // Ctrl-Enter, or Enter in the last field, tries to accept the whole form; if a field
            // fails, the loop goes on with that field current.
            if (key == KEY_CTRL_ENTER || f == last_field(form)) {
                if (accept(form)) {
                    copy_to_buffers(form);
                    form_free(form);
                    return set_error(ERR_OK);
                }
            } else if (form_goto_field(form, Goto::Next) == 0) {
                field_home(form);
                replace_next = arrive(form);
            }
            break;
        }
        case KEY_PERIOD:
        case KEY_PAD_PERIOD:
            // Outside numeric fields, a period is typed as text.
            if (cur(form)->type == '9') numeric_period(form);
            else type_character(form, key, replace);
            break;
        case KEY_HOME: field_home(form); break;
        case KEY_UP: form_goto_field(form, Goto::Above); break;
        case KEY_DOWN: form_goto_field(form, Goto::Below); break;
        case KEY_LEFT: form_cursor_left(form); break;
        case KEY_RIGHT: form_cursor_right(form); break;
        case KEY_END: field_end(form); break;
        case KEY_INS:
            form->insert = !form->insert;
            if (form->insert) scr_cursor_block();
            else scr_cursor_normal();
            break;
        case KEY_DEL: delete_at_cursor(form, 1); break;
        case KEY_CTRL_LEFT: word_left(form); break;
        case KEY_CTRL_RIGHT: word_right(form); break;
        case KEY_CTRL_END:
            if (form_goto_field(form, Goto::Last) == 0) field_last_pos(form);
            break;
        case KEY_CTRL_HOME:
            if (form_goto_field(form, Goto::First) == 0) field_home(form);
            break;
        default: type_character(form, key, replace && cur(form)->keep == KEEP_REPLACE); break;
        }
        replace = replace_next;
    }
}
