/*
 * Tests the text helpers and printer output; a headless session supplies the clock and printer
 * where a test needs them. Each check pins down an edge case: empty strings, missing matches, a
 * zero tab step, the 12-hour clock around midnight and noon, and printf output longer than its
 * buffer.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using textwin::headless::Session;

TEST(Text, Blank) {
    EXPECT_EQ(text_is_blank(""), 1);
    EXPECT_EQ(text_is_blank(" \t\n\v\f\r"), 1);
    EXPECT_EQ(text_is_blank("  x "), 0);
    // Only ASCII whitespace counts as blank; a byte above 127 does not.
    EXPECT_EQ(text_is_blank("\xA0"), 0);
}

TEST(Text, Find) {
    char empty[] = "";
    char x[] = "x";
    char digits[] = "1234";
    // An empty needle never matches an empty haystack, but it matches at the start of a non-empty
    // one.
    EXPECT_EQ(text_find("", empty), nullptr);
    EXPECT_EQ(text_find("", x), x);
    EXPECT_EQ(text_find("34", digits), digits + 2);
    EXPECT_EQ(text_find("35", digits), nullptr);
}

TEST(Text, InsertDeleteReplace) {
    char text[32] = "abcdefghij";
    // Each position counts in the text as earlier inserts left it: ") " at 4 lands after "(abc",
    // and "-" at 9 lands after "(abc) def".
    text_insert("(", text, 0);
    text_insert(") ", text, 4);
    text_insert("-", text, 9);
    EXPECT_STREQ(text, "(abc) def-ghij");
    // Returns the text itself after the deletion, and nullptr when the pattern is absent.
    EXPECT_EQ(text_delete(") ", text), text);
    EXPECT_STREQ(text, "(abcdef-ghij");
    EXPECT_EQ(text_delete("zz", text), nullptr);
    char pair[16] = "12 34";
    // Returns the buffer on success; when nothing matches it returns nullptr and leaves the text
    // as it was, and an empty replacement just removes the match.
    EXPECT_EQ(text_replace(pair, " ", "/"), pair);
    EXPECT_STREQ(pair, "12/34");
    EXPECT_EQ(text_replace(pair, "-", "/"), nullptr);
    EXPECT_STREQ(pair, "12/34");
    EXPECT_EQ(text_replace(pair, "/", ""), pair);
    EXPECT_STREQ(pair, "1234");
}

TEST(Text, WidthAndShifts) {
    char a[16] = "abc";
    // Pads with spaces or truncates to exactly the width.
    EXPECT_STREQ(text_set_width(a, 5), "abc  ");
    char b[16] = "abcdef";
    EXPECT_STREQ(text_set_width(b, 3), "abc");
    char c[16] = "abcd";
    // Shifts keep the length: characters pushed off one end are lost, spaces fill the other end,
    // and an empty string stays empty.
    EXPECT_STREQ(text_shift_left(c, 1), "bcd ");
    char d[16] = "abcd";
    EXPECT_STREQ(text_shift_left(d, 2), "cd  ");
    char e[16] = "abcd";
    EXPECT_STREQ(text_shift_right(e, 1), " abc");
    char empty[4] = "";
    EXPECT_STREQ(text_shift_left(empty, 3), "");
}

TEST(Text, NextStop) {
    // Gives the next multiple of the step strictly above the value: 7 gives 8, 8 gives 16, and -3
    // rises to 0.
    EXPECT_EQ(text_next_stop(0, 8), 8);
    EXPECT_EQ(text_next_stop(7, 8), 8);
    EXPECT_EQ(text_next_stop(8, 8), 16);
    EXPECT_EQ(text_next_stop(-3, 8), 0);
    // Without a step there is no stop to move on to: the value stays
    // (also for a step whose 16 bits are all zero).
    EXPECT_EQ(text_next_stop(5, 0), 5);
    EXPECT_EQ(text_next_stop(0, 0), 0);
    EXPECT_EQ(text_next_stop(5, 0x10000), 5);
}

TEST(Text, MixedCase) {
    const std::string typed = "van der berg-smith o'neil";
    char field[40] = {};
    // Each character is cased from the text before its position: it becomes upper case at the
    // start or after a space or hyphen, and lower case after a letter or an apostrophe.
    for (size_t i = 0; i < typed.size(); ++i)
        field[i] = static_cast<char>(text_mixed_case(field, field + i, typed[i]));
    EXPECT_STREQ(field, "Van Der Berg-Smith O'neil");
    char shout[8] = "ABC";
    // Letters inside a word are lowered even in a field of capitals; a non-letter passes through
    // unchanged.
    EXPECT_EQ(text_mixed_case(shout, shout + 1, 'D'), 'd');
    EXPECT_EQ(text_mixed_case(shout, shout, '1'), '1');
}

TEST(Text, Time) {
    struct Case {
        int hour, minute, second, hundredths, format;
        const char *text;
    };
    // Format 0 gives hh:mm:ss.hh and 1 gives 24-hour hh:mm:ss; 2 and 3 give 12-hour time with "
    // AM"/" PM" or "a"/"p", and 7 and -1 give 12-hour time with no suffix. Midnight and noon both
    // show as 12.
    const Case cases[] = {
        {0, 30, 0, 0, 2, "12:30 AM"},   {12, 0, 0, 0, 3, "12:00p"},     {23, 59, 0, 0, 7, "11:59"},
        {9, 3, 4, 5, 0, "09:03:04.05"}, {14, 5, 9, 37, 1, "14:05:09"},  {14, 5, 9, 37, 2, "2:05 PM"},
        {14, 5, 9, 37, 3, "2:05p"},     {11, 59, 0, 0, 3, "11:59a"},    {13, 1, 0, 0, -1, "1:01"},
        {0, 0, 0, 0, 2, "12:00 AM"},    {12, 0, 0, 0, 2, "12:00 PM"},
    };
    for (const Case &c : cases) {
        // A fresh session for each case, so each case sets its own clock.
        Session s;
        s.pc().set_time(c.hour, c.minute, c.second, c.hundredths);
        EXPECT_STREQ(text_time(c.format), c.text);
    }
}

TEST(Printer, NewlinesBecomeCarriageReturnAndLineFeed) {
    Session s;
    // Each \n sent to the printer goes out as \r\n, through puts and printf alike.
    prn_puts("A\nB");
    EXPECT_EQ(s.pc().printer, "A\r\nB");
    prn_printf("%d%%\n", 50);
    EXPECT_EQ(s.pc().printer, "A\r\nB50%\r\n");
    const std::string long_text(300, 'y');
    prn_printf("%s", long_text.c_str());
    // A single printf is cut to 255 characters, so the 300 y's arrive as 255.
    EXPECT_EQ(s.pc().printer.size(), std::string("A\r\nB50%\r\n").size() + 255);
}
