// In-place string helpers and the time of day as text.
#include "internal.h"

#include <cstdio>
#include <cstring>

using namespace textwin::detail;

// Returns 1 when every character is a space, tab, newline, vertical tab, form feed or carriage
// return, and 0 at the first other character; an empty string has no other character and so counts
// as blank.
int text_is_blank(const char *text) {
    for (const char *s = text; *s; ++s) {
        const char c = *s;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return 0;
    }
    return 1;
}

// Tries each start position in turn, comparing the length of `sub` there, so the first match wins:
// finding "lo" in "hello" gives text + 3. An empty `text` yields nullptr even for an empty `sub`.
char *text_find(const char *sub, const char *text) {
    const size_t n = std::strlen(sub);
    for (size_t i = 0; text[i]; ++i)
        if (std::strncmp(text + i, sub, n) == 0) return const_cast<char *>(text + i);
    return nullptr;
}

char *text_delete(const char *sub, char *text) {
    char *at = text_find(sub, text);
    if (!at) return nullptr;
    // The tail after the match moves down with its terminator, hence the + 1; memmove because
    // source and destination overlap.
    std::memmove(at, at + std::strlen(sub), std::strlen(at + std::strlen(sub)) + 1);
    return text;
}

// The caller's buffer must have room for strlen(ins) more bytes, and pos must lie within the
// string: the tail moves right first, then `ins` fills the gap, so "abc" with "XY" at 1 becomes
// "aXYbc".
char *text_insert(const char *ins, char *text, int pos) {
    const size_t n = std::strlen(ins);
    std::memmove(text + pos + n, text + pos, std::strlen(text + pos) + 1);
    std::memcpy(text + pos, ins, n);
    return text;
}

char *text_replace(char *text, const char *old_text, const char *new_text) {
    char *at = text_find(old_text, text);
    if (!at) return nullptr;
    // The offset is kept because the deletion below moves the bytes that follow `at`.
    const int pos = static_cast<int>(at - text);
    std::memmove(at, at + std::strlen(old_text), std::strlen(at + std::strlen(old_text)) + 1);
    text_insert(new_text, text, pos);
    return text;
}

// Pads with spaces or cuts to exactly `width` characters; padding needs width + 1 bytes of buffer,
// and a negative width empties the string.
char *text_set_width(char *text, int width) {
    const int len = static_cast<int>(std::strlen(text));
    if (width < len) {
        text[width < 0 ? 0 : width] = '\0';
    } else {
        std::memset(text + len, ' ', static_cast<size_t>(width - len));
        text[width] = '\0';
    }
    return text;
}

// Each pass drops the first character and adds a space at the end, keeping the length: "abc"
// shifted by 2 becomes "c  ".
char *text_shift_left(char *text, int count) {
    const size_t len = std::strlen(text);
    if (len == 0) return text;
    for (int i = 0; i < count; ++i) {
        std::memmove(text, text + 1, len - 1);
        text[len - 1] = ' ';
    }
    return text;
}

// Each pass drops the last character and adds a space at the front: "abc" shifted by 1 becomes "
// ab".
char *text_shift_right(char *text, int count) {
    const size_t len = std::strlen(text);
    if (len == 0) return text;
    for (int i = 0; i < count; ++i) {
        std::memmove(text + 1, text, len - 1);
        text[0] = ' ';
    }
    return text;
}

int text_next_stop(int value, int step) {
    const int16_t sum = static_cast<int16_t>(value + step);
    const int16_t divisor = static_cast<int16_t>(step);
    // Without a step there are no stops: the value stays where it is.
    if (divisor == 0) return sum;
    // Rounds value + step down to a multiple of step in 16 bits: value 5, step 4 gives sum 9 and
    // then 8; value 8 gives 12. The remainder takes the sign of the sum, so -5 rounds to -4.
    return static_cast<int16_t>(sum - sum % divisor);
}

// A letter becomes upper case at the start of the string or after a space, comma, hyphen, full
// stop, slash or underscore, and lower case elsewhere; in "mary-ann" the 'a' after '-' becomes
// 'A'.
int text_mixed_case(const char *start, const char *pos, int ch) {
    bool upper = pos == start;
    if (!upper) {
        const char before = pos[-1];
        upper = before == ' ' || before == ',' || before == '-' || before == '.' || before == '/' ||
                before == '_';
    }
    if (upper && ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
    if (!upper && ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
    return ch;
}

// Returns a static buffer that each call overwrites.
char *text_time(int format) {
    static char result[16];
    char buffer[40];
    const textwin::TimeOfDay t = plat().time_of_day();
    // Hour 0 shows as 12 and 13 as 1, so 13:05 in format 2 reads "1:05 PM".
    const unsigned hour12 = t.hour == 0 ? 12 : (t.hour > 12 ? t.hour - 12 : t.hour);
    const bool pm = t.hour >= 12;
    // The unsigned cast sends negative formats to the default case.
    switch (static_cast<unsigned>(format)) {
    case 0: std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u.%02u", unsigned(t.hour), unsigned(t.minute), unsigned(t.second), unsigned(t.hundredths)); break;
    case 1: std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", unsigned(t.hour), unsigned(t.minute), unsigned(t.second)); break;
    case 2: std::snprintf(buffer, sizeof buffer, "%u:%02u %cM", hour12, unsigned(t.minute), pm ? 'P' : 'A'); break;
    case 3: std::snprintf(buffer, sizeof buffer, "%u:%02u%c", hour12, unsigned(t.minute), pm ? 'p' : 'a'); break;
    default: std::snprintf(buffer, sizeof buffer, "%u:%02u", hour12, unsigned(t.minute)); break;
    }
    // The result holds at most 15 characters even if the 40-byte buffer held more.
    std::memcpy(result, buffer, sizeof result - 1);
    result[sizeof result - 1] = '\0';
    return result;
}
