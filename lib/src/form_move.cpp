// The field editor's cursor inside a field, movement between fields in
// screen order, and the whole-field check.
#include "form_edit.h"

#include <cstdlib>

namespace textwin::detail {

// Keeps the editor's four cursor values in step: the text position, the mask position taken from
// the element's mask_offset, and the screen row and column, where the column is the field's column
// plus the element's column.
void place_cursor(Form *form, int index) {
    const Field *f = form->current;
    const MaskElement &e = position_element(f, index);
    form->text_pos = f->edit + index;
    form->mask_pos = f->mask + e.mask_offset;
    form->row = f->row;
    form->col = static_cast<uint8_t>(f->col + e.column);
}

void move_cursor_to(Form *form, int index) {
    place_cursor(form, index);
    const Field *f = form->current;
    const bool here = position_element(f, index).after_point;
    // passed_point is true only on the first position after the point. With after_point false at
    // index 2 and true at index 3, moving to 3 sets it and moving to 4 clears it; index 0 sets it
    // when that position already lies after the point.
    form->passed_point = index == 0 ? here : (here && !position_element(f, index - 1).after_point);
}

namespace {
// Fields are ordered by screen position as row * width + col, so with width 80, row 2 column 5
// gives 165; end_key adds length - 1 to reach the field's last cell.
long start_key(const Field *f, int width) { return f->row * static_cast<long>(width) + f->col; }
long end_key(const Field *f, int width) { return start_key(f, width) + f->length - 1; }
int window_width() { return win_active->right - win_active->left + 1; }
}  // namespace

// Picks the topmost field, leftmost on that row; on a tie the field earlier in the list wins.
Field *first_field(const Form *form) {
    Field *best = nullptr;
    for (Field *f = form->fields; f; f = f->next)
        if (!best || f->row < best->row || (f->row == best->row && f->col < best->col)) best = f;
    return best;
}

Field *last_field(const Form *form) {
    Field *best = nullptr;
    for (Field *f = form->fields; f; f = f->next)
        if (!best || f->row > best->row ||
            (f->row == best->row && f->col + f->length > best->col + best->length))
            best = f;
    return best;
}

// Picks the nearest field starting after from. Past the last field it wraps to first_field, and
// with only one field that is from itself.
Field *next_field(const Form *form, const Field *from) {
    const int w = window_width();
    Field *best = nullptr;
    for (Field *f = form->fields; f; f = f->next)
        if (start_key(f, w) > start_key(from, w) && (!best || start_key(f, w) < start_key(best, w))) best = f;
    return best ? best : first_field(form);
}

namespace {
// Picks the field whose end comes latest before from starts, and wraps to last_field when there is
// none.
Field *previous_field(const Form *form, const Field *from) {
    const int w = window_width();
    Field *best = nullptr;
    for (Field *f = form->fields; f; f = f->next)
        if (end_key(f, w) < start_key(from, w) && (!best || end_key(f, w) > end_key(best, w))) best = f;
    return best ? best : last_field(form);
}

// The field above or below the cursor and the column to aim for.
Field *vertical_target(const Form *form, bool below, int *target) {
    const int r = form->row, c = form->col;
    Field *best = nullptr;
    int best_distance = 0, best_t = 0;
    for (Field *f = form->fields; f; f = f->next) {
        if (below ? f->row > r : f->row < r) {
            const int last = f->col + f->width - 1;
            // t is the cursor column clamped to the field's width: cursor column 30 against a
            // field at columns 10 to 17 gives t 17 and distance 13.
            const int t = (c >= f->col && c <= last) ? c : (last < c ? last : f->col);
            const int distance = std::abs(c - t);
            const bool nearer_row = best && (below ? f->row < best->row : f->row > best->row);
            // The smallest distance wins; an equal distance goes to the row nearer the cursor.
            if (!best || distance < best_distance || (distance == best_distance && nearer_row)) {
                best = f;
                best_distance = distance;
                best_t = t;
            }
        }
    }
    // When no field lies in that direction, Below wraps to the first field at its left edge and
    // Above to the last field at its right end.
    if (!best) {
        best = below ? first_field(form) : last_field(form);
        best_t = below ? best->col : best->col + best->width - 1;
    }
    *target = best_t;
    return best;
}
}  // namespace

void call_field_routine(Routine routine) {
    if (!routine) return;
    routine();
    // The routine may have changed other fields; they are drawn again in
    // the newest form of the window active now.
    if (win_count && win_active->form) form_redraw_marked(win_active->form);
}

// The field is drawn normal before on_leave runs, and insert mode and the block cursor end along
// with the field.
void form_leave_field(Form *form) {
    field_draw(form, nullptr, 0);
    call_field_routine(form->current->on_leave);
    form->insert = 0;
    scr_cursor_normal();
}

void form_enter_field(Form *form) {
    help_category = form->current->help;
    field_draw(form, nullptr, 1);
    call_field_routine(form->current->on_enter);
}

int form_goto_field(Form *form, Goto how) {
    // A failing check keeps the current field, with the cursor where field_check moved it, and
    // returns the check's value.
    if (const int failed = field_check(form)) return failed;
    form_leave_field(form);
    Field *target = nullptr;
    int column = 0;
    switch (how) {
    case Goto::Previous: target = previous_field(form, form->current); break;
    case Goto::Next: target = next_field(form, form->current); break;
    case Goto::First: target = first_field(form); break;
    case Goto::Last: target = last_field(form); break;
    case Goto::Above:
    case Goto::Below: target = vertical_target(form, how == Goto::Below, &column); break;
    }
    form->current = target;
    // Above and Below land on the first position whose column reaches the target column, or else
    // on the last position; for the other moves the caller places the cursor.
    if (how == Goto::Above || how == Goto::Below) {
        int index = target->length - 1;
        for (int i = 0; i < target->length; ++i) {
            if (target->col + position_element(target, i).column >= column) {
                index = i;
                break;
            }
        }
        move_cursor_to(form, index);
    }
    form_enter_field(form);
    return 0;
}

void field_home(Form *form) { move_cursor_to(form, 0); }

void field_last_pos(Form *form) { place_cursor(form, form->current->length - 1); }

void field_end(Form *form) {
    const int before = cursor_index(form);
    field_last_pos(form);
    const Field *f = form->current;
    // A blank field, or one whose last position is filled, keeps the cursor on the last position.
    if (text_is_blank(f->edit) || f->edit[f->length - 1] != ' ') return;
    int i = f->length - 1;
    while (i > 0 && f->edit[i] == ' ') --i;
    // Otherwise the cursor goes just after the last non-blank character: "ab" in 8 positions gives
    // 2, and End pressed again at 2 goes on to the last position, 7.
    const int target = i + 1;
    if (target == before) field_last_pos(form);
    else place_cursor(form, target);
}

Move form_cursor_right(Form *form) {
    const int i = cursor_index(form);
    if (i + 1 < form->current->length) {
        // Moving right uses move_cursor_to, which keeps passed_point current; moving left below
        // uses place_cursor and leaves passed_point as it was.
        move_cursor_to(form, i + 1);
        return Move::InField;
    }
    if (form_goto_field(form, Goto::Next)) return Move::Refused;
    field_home(form);
    return Move::ToOtherField;
}

Move form_cursor_left(Form *form) {
    const int i = cursor_index(form);
    if (i > 0) {
        place_cursor(form, i - 1);
        return Move::InField;
    }
    if (form_goto_field(form, Goto::Previous)) return Move::Refused;
    field_last_pos(form);
    return Move::ToOtherField;
}

bool on_last_position_of_last_field(const Form *form) {
    return form->current == last_field(form) && cursor_index(form) == form->current->length - 1;
}

}  // namespace textwin::detail

using namespace textwin::detail;

int field_check(Form *form) {
    Field *f = form->current;
    if (f->type == '9') field_align_number(f->edit, f->length, f->decimal, f->edit + f->length);
    int failed = 0;
    // A blank field skips the position checks but still goes to the validate routine.
    if (!text_is_blank(f->edit)) {
        for (int i = 0; i < f->length && !failed; ++i) {
            const MaskElement &e = position_element(f, i);
            const char ch = f->edit[i];
            // A numeric field may hold blanks where a mask character stands.
            const bool numeric_blank = f->type == '9' && ch == ' ' && e.kind == MaskElement::Position;
            if (!element_admits(e, ch) && !numeric_blank) failed = i + 1;
        }
    }
    if (failed) {
        move_cursor_to(form, failed - 1);
        return failed;
    }
    if (!f->validate) return 0;
    // The routine's result is read as a 16-bit signed value. A nonzero n puts the cursor on
    // position n - 1 when 1 <= n <= length, or on position 0 otherwise, and n is returned.
    const int n = static_cast<int16_t>(f->validate(f->edit));
    if (win_count && win_active->form) form_redraw_marked(win_active->form);
    if (n == 0) return 0;
    move_cursor_to(form, (n >= 1 && n <= f->length) ? n - 1 : 0);
    return n;
}
