/*
 * Tests for the field mask routines. field_char_ok answers whether one character fits a mask
 * letter: 1 for yes, 0 for no, and -1 when the letter is no mask letter. field_parse_mask measures
 * a mask, the two align routines tidy the digits typed into a buffer, and field_number turns a
 * field's text into a double. The numeric tests pass the measurements that Measure checks, such as
 * length 5 and decimal position 4 for 999.99. The later tests fill the stack or switch LC_NUMERIC
 * to show that field_number depends only on the characters it is told to read.
 */
#include "textwin.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

TEST(Mask, BlankByMaskCharacter) {
    // A blank fits every letter of the first string and none of the second. 'Z' and '.' are no
    // mask letters, so the answer is -1 whatever the character.
    for (char m : std::string("%ALUMXPT*?FW")) EXPECT_EQ(field_char_ok(' ', m), 1) << m;
    for (char m : std::string("#9DHY")) EXPECT_EQ(field_char_ok(' ', m), 0) << m;
    EXPECT_EQ(field_char_ok(' ', 'Z'), -1);
    EXPECT_EQ(field_char_ok('a', '.'), -1);
}

TEST(Mask, CharacterClasses) {
    struct Case {
        char mask;
        const char *admitted;
        const char *refused;
    };
    // The '?' case lists nothing to refuse, so its inner loop runs zero times.
    const Case cases[] = {
        {'#', "0189", "a+-."},     {'9', "05+-.", "aZ/"},      {'%', "09", "a-"},
        {'D', "09-/", "a."},       {'H', "09afAF", "gG-"},     {'A', "azAZ", "0-"},
        {'X', "az09", "-."},       {'P', "aZ5", "*"},          {'T', "09()-", "a."},
        {'Y', "YNyn", "xX1"},      {'*', "~a0 !", "\x7f\x1f"}, {'?', "\x01\xff~", ""},
        {'F', ":\\.aZ0", "*?;,=+<>|/[]\""}, {'W', "*?:\\.", ";,=+<>|/[]\""},
    };
    for (const Case &c : cases) {
        // The cast keeps high bytes such as \xff at 255, so a signed char never passes a negative
        // value.
        for (const char *p = c.admitted; *p; ++p)
            EXPECT_EQ(field_char_ok(static_cast<unsigned char>(*p), c.mask), 1) << c.mask << " " << *p;
        for (const char *p = c.refused; *p; ++p)
            EXPECT_EQ(field_char_ok(static_cast<unsigned char>(*p), c.mask), 0) << c.mask << " " << *p;
    }
    EXPECT_EQ(field_char_ok(0, 'F'), 0);
    // Code page 437's Latin letters are letters (é 82h, Ñ A5h, ß E1h); its
    // Greek and symbols are not (Θ E9h, ─ C4h), but '*' takes every one.
    for (int ch : {0x82, 0x89, 0x9A, 0xA5, 0xE1}) {
        for (char m : std::string("ALUMXP")) EXPECT_EQ(field_char_ok(ch, m), 1) << m << " " << ch;
        EXPECT_EQ(field_char_ok(ch, '#'), 0) << ch;
    }
    for (int ch : {0x9B, 0xC4, 0xE9, 0xFE}) EXPECT_EQ(field_char_ok(ch, 'A'), 0) << ch;
    for (int ch : {0x82, 0xC4, 0xE9}) EXPECT_EQ(field_char_ok(ch, '*'), 1) << ch;
}

TEST(Mask, Measure) {
    struct Case {
        const char *mask;
        int width, length, decimal;
    };
    // Each case gives the width in screen cells, the length in input positions, and the decimal
    // position. The decimal position is the 1-based position where the fraction begins, or length
    // + 1 when there is no point: 999.99 gives 6, 5, 4 and 9999 gives 4, 4, 5. Quoted text adds
    // cells, a <...> set adds one cell and one position, and bare spaces add nothing. The last
    // four masks are malformed (unknown letter, open quote, open set, two points) and give zeros.
    const Case cases[] = {
        {"<01>#'/'<0123>#'/'<89>#", 8, 6, 7},
        {"'('###') '###'-'####", 14, 10, 11},
        {"999.99", 6, 5, 4},
        {"9999", 4, 4, 5},
        {"UU", 2, 2, 3},
        {"# # #", 3, 3, 4},
        {"<>#", 2, 2, 3},
        {"\"it's\"X", 5, 1, 2},
        {".99", 3, 2, 1},
        {"'only text'", 9, 0, 1},
        {"", 0, 0, 1},
        {"#Z", 0, 0, 0},
        {"'open", 0, 0, 0},
        {"<01", 0, 0, 0},
        {"9.9.9", 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Starting every output at -1 shows that each one is written, zeros included.
        int w = -1, l = -1, d = -1;
        field_parse_mask(c.mask, &w, &l, &d);
        EXPECT_EQ(w, c.width) << c.mask;
        EXPECT_EQ(l, c.length) << c.mask;
        EXPECT_EQ(d, c.decimal) << c.mask;
    }
    const std::string huge(255, '#');
    int w, l, d;
    // The longest mask accepted has 254 positions; one more gives length 0.
    field_parse_mask(huge.c_str(), &w, &l, &d);
    EXPECT_EQ(l, 0) << "255 positions do not fit the records";
    field_parse_mask(huge.substr(1).c_str(), &w, &l, &d);
    EXPECT_EQ(l, 254);
}

// The two numbers are the length and the decimal position as Measure gives them (4, 5 for 9999; 5,
// 4 for 999.99). The last argument marks the cursor, and only text before it counts. "007 "
// becomes "   7", with its zeros dropped and the digit right aligned, and blanks become "   0".
// For 999.99 only the three integer cells are aligned, "12 " becoming " 12", while the fraction "5
// " is left as typed.
TEST(Mask, AlignInteger) {
    char a[] = "007 ";
    field_align_integer(a, 4, 5, a + 4);
    EXPECT_STREQ(a, "   7");
    char b[] = "    ";
    field_align_integer(b, 4, 5, b + 4);
    EXPECT_STREQ(b, "   0");
    char c[] = "5 12";
    field_align_integer(c, 4, 5, c + 1);
    EXPECT_STREQ(c, "   5");
    char d[] = "12 5 ";  // 999.99 with "12 " and "5 "
    field_align_integer(d, 5, 4, d + 3);
    EXPECT_STREQ(d, " 125 ");
}

TEST(Mask, AlignNumber) {
    char a[] = "12 5 ";
    field_align_number(a, 5, 4, a + 5);
    EXPECT_STREQ(a, " 1250");
    char b[] = "     ";
    field_align_number(b, 5, 4, b + 5);
    EXPECT_STREQ(b, "  000");
    char c[] = "  12";
    field_align_number(c, 4, 5, c + 4);
    EXPECT_STREQ(c, "  12");
    char d[] = "5 12";
    field_align_number(d, 4, 5, d + 1);
    EXPECT_STREQ(d, "   5");
}

TEST(Mask, Number) {
    // The two counts are the integer and fraction positions to read, so 3 + 2 for "12345" gives
    // 123.45. Blanks read as zero, trailing letters are ignored as in 12abc, and the nan and hex
    // forms give 0. Overflow gives ±HUGE_VAL and underflow gives 0.
    EXPECT_DOUBLE_EQ(field_number("12345", 3, 2), 123.45);
    EXPECT_DOUBLE_EQ(field_number("   2", 4, 0), 2.0);
    EXPECT_DOUBLE_EQ(field_number("    ", 4, 0), 0.0);
    EXPECT_DOUBLE_EQ(field_number("-012", 4, 0), -12.0);
    EXPECT_DOUBLE_EQ(field_number("nan1", 4, 0), 0.0);
    EXPECT_DOUBLE_EQ(field_number("0x1F", 4, 0), 0.0);
    EXPECT_DOUBLE_EQ(field_number("12abc", 5, 0), 12.0);
    const std::string long_text(300, '7');
    EXPECT_GT(field_number(long_text.c_str(), 200, 100), 1e70);
    EXPECT_EQ(field_number("1e999", 5, 0), HUGE_VAL);
    EXPECT_EQ(field_number("-1e999", 6, 0), -HUGE_VAL);
    EXPECT_EQ(field_number("1e-999", 6, 0), 0.0);
}

namespace {

// Leaves the stack below the caller full of the given character, so that a
// routine called next that reads one of its own buffers beyond what it wrote
// meets that character rather than whatever happened to be there.
[[gnu::noinline]] void fill_stack_with(char c) {
    // volatile keeps the stores from being dropped as dead, and noinline keeps the array in a
    // frame of its own below the caller.
    volatile char junk[8192];
    for (auto &cell : junk) cell = c;
}

}  // namespace

// An overflowing exponent's sign decides the result, whatever else lies on
// the stack: a stray '-' beyond the digits read must not turn an overflow
// into zero.
TEST(Mask, NumberOverflowLooksOnlyAtTheTextRead) {
    for (const char stray : {'-', '+', '0'}) {
        // The stack is refilled before every call, since the call before may have written over it.
        fill_stack_with(stray);
        EXPECT_EQ(field_number("-1e999", 6, 0), -HUGE_VAL) << "stack full of " << stray;
        fill_stack_with(stray);
        EXPECT_EQ(field_number("1e999", 5, 0), HUGE_VAL) << "stack full of " << stray;
        fill_stack_with(stray);
        EXPECT_EQ(field_number("1e-999", 6, 0), 0.0) << "stack full of " << stray;
    }
}

namespace {

// A locale whose decimal separator is a comma, for as long as it lives: an
// installed German locale, or one compiled into a private directory when
// none is installed. Empty when neither is possible.
class CommaLocale {
public:
    // Installed locales are tried first. Failing that, de_DE is compiled with localedef into a
    // fresh temporary directory and LOCPATH is pointed at it. Any failed step returns early and
    // leaves LC_NUMERIC as it was, which active() then reports.
    CommaLocale() {
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        // The string setlocale returns may be overwritten by the next setlocale call, so it is
        // copied before any other call is made.
        saved_ = previous ? previous : "C";
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) return;
        char pattern[] = "/tmp/textwin-locale-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        const std::string command = "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", dir_.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale() {
        // Restores the saved LC_NUMERIC. Only when a directory was made does it drop LOCPATH and
        // delete that directory.
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (!dir_.empty()) {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(dir_);
        }
    }
    // Asks the C library for the decimal point, so an installed locale and a compiled one count
    // alike.
    bool active() const { return *std::localeconv()->decimal_point == ','; }

private:
    std::string saved_, dir_;
};

}  // namespace

TEST(Mask, NumberIgnoresTheProgramsLocale) {
    CommaLocale german;
    if (!german.active()) GTEST_SKIP() << "no locale with a decimal comma (the locales package provides one)";
    // strtod stopping at the point shows that the comma locale is in force. field_number must
    // still give 12.5, since the point in "001250" comes from the counts 4 and 2 alone.
    EXPECT_DOUBLE_EQ(std::strtod("12.5", nullptr), 12.0) << "the C library now reads a comma";
    EXPECT_DOUBLE_EQ(field_number("001250", 4, 2), 12.5);
    EXPECT_DOUBLE_EQ(field_number("12345", 3, 2), 123.45);
    EXPECT_DOUBLE_EQ(field_number("-01e2", 5, 0), -100.0);
    EXPECT_DOUBLE_EQ(field_number(" 1250", 3, 2), 12.5);
}
