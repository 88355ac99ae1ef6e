// The field editor's cursor, movement between fields and checks, shared by
// the key handlers of form_read.
#pragma once

#include "internal.h"
#include "mask_elements.h"

namespace textwin::detail {

inline int cursor_index(const Form *form) { return static_cast<int>(form->text_pos - form->current->edit); }
// Puts the cursor on input position index of the current field.
void place_cursor(Form *form, int index);
// As a forward move would: passed_point tells whether the point was crossed.
void move_cursor_to(Form *form, int index);

enum class Goto { Previous, Next, First, Last, Above, Below };
Field *first_field(const Form *form);
Field *last_field(const Form *form);
Field *next_field(const Form *form, const Field *from);

// Calls a field routine and redraws the fields it marked.
void call_field_routine(Routine routine);
void form_leave_field(Form *form);
void form_enter_field(Form *form);
int form_goto_field(Form *form, Goto how);

void field_home(Form *form);
void field_last_pos(Form *form);
void field_end(Form *form);

// Cursor moves. A move past the field's end goes to the neighbouring field.
enum class Move { InField, ToOtherField, Refused };
Move form_cursor_right(Form *form);
Move form_cursor_left(Form *form);

bool on_last_position_of_last_field(const Form *form);

}  // namespace textwin::detail
