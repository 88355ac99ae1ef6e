// Forms and their fields: begin, define, draw, routines, free.
#include "internal.h"
#include "mask_elements.h"

#include <cstring>

using namespace textwin::detail;

// Pushes a new, empty form at the head of the active window's form list, so the newest form is the
// one that field_define, field_set_routines and form_read work on.
int form_begin(int normal_attr, int active_attr) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    auto *form = static_cast<Form *>(lx_alloc(sizeof(Form)));
    if (!form) return set_error(ERR_NO_MEMORY);
    form->next = win_active->form;
    if (form->next) form->next->prev = form;
    form->prev = nullptr;
    win_active->form = form;
    active_attr = scr_map_attr(active_attr);
    // With mono mapping, the caller's normal attribute is ignored and becomes the reverse of the
    // mapped active attribute.
    if (video.map_mono) normal_attr = scr_reverse_attr(active_attr);
    form->normal_attr = static_cast<uint8_t>(normal_attr);
    form->active_attr = static_cast<uint8_t>(active_attr);
    form->fields = nullptr;
    form->current = nullptr;
    form->passed_point = 0;
    form->insert = 0;
    return set_error(ERR_OK);
}

// Adds a field to the newest form. The buffer must hold the mask's length plus a terminator,
// because it is cleared to that size and copied at that size.
int field_define(int row, int col, char *buffer, const char *mask, int type, int keep, ValidateRoutine validate,
                 uint16_t help) {
    if (win_count == 0 || !win_active->form) return set_error(ERR_NO_FORM);
    Form *form = win_active->form;
    const int code = win_goto(row, col);
    if (code) return code;
    MaskMeasure measure;
    parse_mask(mask, measure, nullptr);
    const int length = measure.length;
    // A mask with no input positions is refused before anything is allocated or the form is
    // changed.
    if (length == 0) return set_error(ERR_BAD_MASK);
    if (keep != KEEP_CLEAR) text_set_width(buffer, length);
    auto *edit = static_cast<char *>(lx_alloc(static_cast<size_t>(length) + 1));
    auto *field = static_cast<Field *>(lx_alloc(sizeof(Field)));
    FieldLayout *layout = layout_mask(mask, measure);
    // All three allocations are kept or none is; lx_free ignores the null ones.
    if (!edit || !field || !layout) {
        lx_free(edit);
        lx_free(field);
        lx_free(layout);
        return set_error(ERR_NO_MEMORY);
    }
    field->next = form->fields;
    if (field->next) field->next->prev = field;
    field->prev = nullptr;
    form->fields = field;
    // The new field is made current so that field_draw below draws it; form_read later picks its
    // own starting field.
    form->current = field;
    if (keep == KEEP_CLEAR) {
        std::memset(buffer, ' ', static_cast<size_t>(length));
        buffer[length] = '\0';
    }
    // edit is the working copy that the editor changes; the caller's buffer is written back only
    // when the form is accepted.
    std::memcpy(edit, buffer, static_cast<size_t>(length) + 1);
    field->row = static_cast<uint8_t>(row);
    field->col = static_cast<uint8_t>(col);
    field->buffer = buffer;
    field->edit = edit;
    field->mask = mask;
    field->type = static_cast<char>(type);
    field->keep = static_cast<uint8_t>(keep);
    field->validate = validate;
    field->layout = layout;
    field->width = static_cast<int16_t>(measure.width);
    field->mask_len = static_cast<int16_t>(std::strlen(mask));
    field->length = static_cast<int16_t>(length);
    field->decimal = static_cast<uint8_t>(measure.decimal);
    field->help = help;
    field->redisplay = 0;
    field->on_enter = nullptr;
    field->on_leave = nullptr;
    if (field->type == '9') field_align_number(edit, length, field->decimal, edit + length);
    field_draw(form, nullptr, 0);
    return set_error(ERR_OK);
}

// Routines attach to the head of the field list, which is the field defined last, so this call
// belongs right after that field's field_define.
int field_set_routines(Routine on_enter, Routine on_leave) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    Form *form = win_active->form;
    if (!form) return set_error(ERR_NO_FORM);
    if (!form->fields) return set_error(ERR_NO_FIELDS);
    form->fields->on_enter = on_enter;
    form->fields->on_leave = on_leave;
    return set_error(ERR_OK);
}

// Each byte is pushed as a key with its scan code in the high byte; at the first refused push the
// remaining bytes are dropped and 1 is returned.
int key_push_string(const char *text) {
    for (const auto *s = reinterpret_cast<const unsigned char *>(text); *s; ++s)
        if (key_push(static_cast<uint16_t>((key_scan_code(*s) << 8) | *s))) return 1;
    return 0;
}

void field_draw(Form *form, const char *from, int active) {
    const Field *f = form->current;
    // from points into the edit text, and its offset picks where drawing starts: from = edit + 3
    // skips the elements indexed 0 to 2.
    const int first = from ? static_cast<int>(from - f->edit) : 0;
    const int attr = active ? form->active_attr : form->normal_attr;
    const FieldLayout *layout = f->layout;
    // Elements before the first position drawn stay as they are; literals
    // after it are drawn again.
    for (const MaskElement *e = layout->elements; e < layout->elements + layout->count; ++e) {
        if (e->index < first) continue;
        const int c = f->col + e->column;
        switch (e->kind) {
        case MaskElement::Literal:
            for (int i = 0; i < e->size; ++i) win_char_at(f->row, c + i, attr, static_cast<unsigned char>(e->text[i]));
            break;
        case MaskElement::Point: win_char_at(f->row, c, attr, '.'); break;
        default: {
            // A hidden field shows a blank at every input position.
            const bool hidden = f->type == 'P' || (e->kind == MaskElement::Position && e->mask_char == 'P');
            win_char_at(f->row, c, attr, hidden ? ' ' : static_cast<unsigned char>(f->edit[e->index]));
            break;
        }
        }
    }
}

void form_redraw_marked(Form *form) {
    // field_draw draws only the current field, so current is switched to each marked field and
    // then restored; the field that was current is drawn active and the others normal.
    Field *saved = form->current;
    for (Field *f = form->fields; f; f = f->next) {
        if (!f->redisplay) continue;
        form->current = f;
        field_draw(form, nullptr, f == saved);
        f->redisplay = 0;
    }
    form->current = saved;
}

// Frees each field's edit copy and layout, then the fields and the form; the caller's buffers and
// masks are not freed.
void textwin::detail::free_form_records(Form *form) {
    Field *f = form->fields;
    while (f) {
        Field *next = f->next;
        lx_free(f->edit);
        lx_free(f->layout);
        lx_free(f);
        f = next;
    }
    lx_free(form);
}

void form_free(Form *form) {
    // Only a form at the head of the active window's list is unlinked; any other form is freed
    // without touching the list.
    if (win_count && win_active->form == form) {
        win_active->form = form->next;
        if (form->next) form->next->prev = nullptr;
    }
    free_form_records(form);
}
