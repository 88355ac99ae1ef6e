// A field's mask parsed into its elements once, when the field is defined:
// input positions (a mask character or a set), literal text and the
// decimal point, each with its screen column. Drawing, the cursor, typing
// and the field check walk these elements instead of the mask string.
#pragma once

#include "textwin.h"

#include <cstring>

struct MaskElement {
    enum Kind : uint8_t { Position, IncludedSet, ExcludedSet, Literal, Point };
    Kind kind;
    char mask_char;    // Position: its mask character; sets: '<' or '['
    bool after_point;  // the decimal point comes before it
    int column;        // screen column, counted from the field's first
    int index;         // input position: its own; literal and point: the next one
    int mask_offset;   // where the element starts in the mask string
    int size;          // characters of the literal text, or listed in the set
    const char *text;  // the literal text, or the set's list (in the mask)

    bool is_input() const { return kind == Position || kind == IncludedSet || kind == ExcludedSet; }
};

// What field_define keeps of a mask: its elements in mask order, and for
// each input position its element.
struct FieldLayout {
    int count;
    const MaskElement *elements;
    const MaskElement *const *positions;
};

namespace textwin::detail {

// What a walk over a mask measures. A malformed mask leaves every count 0.
struct MaskMeasure {
    int width = 0;     // screen columns
    int length = 0;    // input positions
    int decimal = 0;   // 1-based index of the first position after the point
    int elements = 0;  // elements of every kind
};

// The one walk over a mask: measures it and, when out is not null, writes
// its elements there (room for measure.elements of them, from a walk without
// out). Returns false for a malformed mask.
bool parse_mask(const char *mask, MaskMeasure &measure, MaskElement *out);

// The layout of a measured, well-formed mask, in one block from lx_alloc;
// null when the heap is exhausted. Freed with lx_free.
FieldLayout *layout_mask(const char *mask, const MaskMeasure &measure);

}  // namespace textwin::detail

// Whether an input element admits a character by its class or set (a blank
// only where the class admits one).
inline bool element_admits(const MaskElement &e, int ch) {
    if (e.kind == MaskElement::Position) return field_char_ok(ch & 0xFF, e.mask_char) == 1;
    const bool listed = ch != '\0' && std::memchr(e.text, ch, static_cast<size_t>(e.size)) != nullptr;
    return e.kind == MaskElement::IncludedSet ? listed : !listed;
}

// The element of input position index (0-based) of a defined field.
inline const MaskElement &position_element(const Field *f, int index) { return *f->layout->positions[index]; }
