// The field mask language: what each mask character admits, measuring a
// mask, numeric alignment and the value of a numeric field.
#include "internal.h"
#include "mask_elements.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace textwin::detail;

namespace {

// Letters are A-Z, a-z and the Latin letters national PC keyboards type
// beyond them: code page 437's accented letters (80h-9Ah, A0h-A5h) and ß.
bool is_letter(int ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= 0x80 && ch <= 0x9A) ||
           (ch >= 0xA0 && ch <= 0xA5) || ch == 0xE1;
}
bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

// A field's positions are counted in 8-bit record fields; the decimal index
// (positions + 1) must fit them too.
constexpr int max_positions = 254;

}  // namespace

int field_char_ok(int ch, int mask_char) {
    ch &= 0xFF;
    const bool blank = ch == ' ';
    switch (mask_char) {
    case '#': return is_digit(ch);
    case '9': return is_digit(ch) || ch == '+' || ch == '-' || ch == '.';
    case '%': return is_digit(ch) || blank;
    case 'D': return is_digit(ch) || ch == '-' || ch == '/';
    case 'H': return is_digit(ch) || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
    case 'A':
    case 'L':
    case 'U':
    case 'M': return is_letter(ch) || blank;
    case 'X':
    case 'P': return is_letter(ch) || is_digit(ch) || blank;
    case 'T': return is_digit(ch) || ch == '(' || ch == ')' || ch == '-' || blank;
    case 'Y': return ch == 'Y' || ch == 'N' || ch == 'y' || ch == 'n';
    case '*': return (ch >= 0x20 && ch <= 0x7E) || ch >= 0x80;
    case '?': return 1;
    case 'F': return ch != 0 && !std::strchr("*?;,=+<>|/[]\"", ch);
    case 'W': return ch != 0 && !std::strchr(";,=+<>|/[]\"", ch);
    default: return -1;
    }
}

namespace textwin::detail {

bool parse_mask(const char *mask, MaskMeasure &measure, MaskElement *out) {
    MaskMeasure m;
    bool point = false;
    auto malformed = [&] {
        measure = MaskMeasure{};
        return false;
    };
    auto add = [&](MaskElement::Kind kind, const char *at, int columns, const char *text, int size) {
        if (out) {
            MaskElement &e = out[m.elements];
            e.kind = kind;
            e.mask_char = *at;
            e.after_point = point;
            e.column = m.width;
            e.index = m.length;
            e.mask_offset = static_cast<int>(at - mask);
            e.size = size;
            e.text = text;
        }
        ++m.elements;
        m.width += columns;
    };
    for (const char *s = mask; *s; ++s) {
        const char c = *s;
        if (c == ' ') continue;
        if (c == '\'' || c == '"') {
            const char *close = std::strchr(s + 1, c);
            if (!close) return malformed();
            const int size = static_cast<int>(close - s - 1);
            add(MaskElement::Literal, s, size, s + 1, size);
            s = close;
        } else if (c == '.') {
            if (point) return malformed();
            add(MaskElement::Point, s, 1, s, 1);
            point = true;
            m.decimal = m.length + 1;
        } else if (c == '<' || c == '[') {
            const char *close = std::strchr(s + 1, c == '<' ? '>' : ']');
            if (!close) return malformed();
            const int size = static_cast<int>(close - s - 1);
            add(c == '<' ? MaskElement::IncludedSet : MaskElement::ExcludedSet, s, 1, s + 1, size);
            ++m.length;
            s = close;
        } else if (field_char_ok(0, c) != -1) {
            add(MaskElement::Position, s, 1, s, 1);
            ++m.length;
        } else {
            return malformed();
        }
    }
    if (!point) m.decimal = m.length + 1;
    if (m.length > max_positions) return malformed();
    measure = m;
    return true;
}

FieldLayout *layout_mask(const char *mask, const MaskMeasure &measure) {
    // One block: the record, the elements, then a pointer per position.
    static_assert(sizeof(FieldLayout) % alignof(MaskElement) == 0);
    static_assert(sizeof(MaskElement) % alignof(const MaskElement *) == 0);
    const size_t size = sizeof(FieldLayout) + sizeof(MaskElement) * static_cast<size_t>(measure.elements) +
                        sizeof(const MaskElement *) * static_cast<size_t>(measure.length);
    auto *block = static_cast<unsigned char *>(lx_alloc(size));
    if (!block) return nullptr;
    auto *layout = reinterpret_cast<FieldLayout *>(block);
    auto *elements = reinterpret_cast<MaskElement *>(block + sizeof(FieldLayout));
    auto *positions = reinterpret_cast<const MaskElement **>(elements + measure.elements);
    MaskMeasure again;
    parse_mask(mask, again, elements);
    for (int i = 0; i < measure.elements; ++i)
        if (elements[i].is_input()) positions[elements[i].index] = &elements[i];
    layout->count = measure.elements;
    layout->elements = elements;
    layout->positions = positions;
    return layout;
}

}  // namespace textwin::detail

void field_parse_mask(const char *mask, int *width, int *length, int *decimal) {
    MaskMeasure measure;
    parse_mask(mask, measure, nullptr);
    *width = measure.width;
    *length = measure.length;
    *decimal = measure.decimal;
}

void field_align_integer(char *text, int /*length*/, int decimal, char *from) {
    const int units = decimal - 2;  // index of the units position
    if (units < 0) return;
    for (char *p = from; p <= text + units; ++p)
        if (p >= text) *p = ' ';
    int dst = units;
    for (int src = units; src >= 0; --src)
        if (text[src] != ' ') text[dst--] = text[src];
    while (dst >= 0) text[dst--] = ' ';
    int i = 0;
    while (i < units && text[i] == ' ') ++i;
    while (i < units && text[i] == '0') text[i++] = ' ';
    if (text[units] == ' ') text[units] = '0';
}

void field_align_number(char *text, int length, int decimal, char *from) {
    for (char *p = from; p < text + length; ++p)
        if (p >= text) *p = ' ';
    field_align_integer(text, length, decimal, from);
    const int first = decimal - 1;  // index of the first decimal position
    if (first < 0 || first >= length) return;
    int dst = first;
    for (int src = first; src < length; ++src)
        if (text[src] != ' ') text[dst++] = text[src];
    while (dst < length) text[dst++] = '0';
}

double field_number(const char *text, int int_digits, int dec_digits) {
    char buffer[80];
    // The working buffer is bounded: a longer text is cut, never overflows.
    std::strncpy(buffer, text, sizeof buffer - 2);
    buffer[sizeof buffer - 2] = '\0';
    int keep = int_digits + dec_digits;
    if (keep < 0) keep = 0;
    if (keep < static_cast<int>(std::strlen(buffer))) buffer[keep] = '\0';
    const int len = static_cast<int>(std::strlen(buffer));
    if (int_digits >= 0 && int_digits <= len) {
        std::memmove(buffer + int_digits + 1, buffer + int_digits, static_cast<size_t>(len - int_digits) + 1);
        buffer[int_digits] = '.';
    }
    // Only a plain decimal number is read: sign, digits, point, exponent.
    // The point is always '.', whatever locale the program has set, so the
    // number is read without the C library's locale-bound parsing.
    const char *s = buffer;
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    char number[84];
    int n = 0;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    bool digits = false;
    while (is_digit(*s)) number[n++] = *s++, digits = true;
    if (*s == '.') {
        number[n++] = *s++;
        while (is_digit(*s)) number[n++] = *s++, digits = true;
    }
    if (!digits) return 0.0;
    if (*s == 'e' || *s == 'E') {
        const char *e = s + 1;
        if (*e == '+' || *e == '-') ++e;
        if (is_digit(*e)) {
            number[n++] = *s++;
            while (s < e) number[n++] = *s++;
            while (is_digit(*s)) number[n++] = *s++;
        }
    }
    double value = 0.0;
    if (std::from_chars(number, number + n, value, std::chars_format::general).ec == std::errc::result_out_of_range) {
        // At most 80 digits: only the exponent can leave the range, and its
        // sign tells which way. `number` has no terminating NUL: look at its
        // n characters only.
        value = std::memchr(number, '-', static_cast<size_t>(n)) ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}
