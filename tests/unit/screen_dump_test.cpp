// The text form of a screen used by failing tests and golden files: exact
// layout, any size, every attribute readable back, and differences that name
// the cells.
#include "screen_dump.h"
#include "cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using textwin::DumpedScreen;
using textwin::parse_screen_dump;
using textwin::screen_dump;
using textwin::screen_dump_differences;

namespace {

// Packs a cell as the screen tests hold it: attribute in the high byte, character in the low byte.
uint16_t cell(uint8_t attr, uint8_t ch) { return static_cast<uint16_t>(attr << 8 | ch); }

std::vector<uint16_t> small_screen() {
    // 2 rows of 5: a framed word on blue, a blinking cell, a grey shadow.
    return {cell(0x1F, 0xC9), cell(0x1F, 'H'), cell(0x1F, 'i'), cell(0x1F, 0xBB), cell(0x07, ' '),
            cell(0x1F, 0xC8), cell(0x9E, '!'), cell(0x1F, 0x00), cell(0x1F, 0xBC), cell(0x07, '|')};
}

}  // namespace

// Legend letters are given in order of first appearance, reading row by row; the NUL character in
// row 1 shows as a blank, like a space.
TEST(ScreenDump, TextRowsAttributeLettersAndLegend) {
    const std::vector<uint16_t> cells = small_screen();
    EXPECT_EQ(screen_dump(cells.data(), 2, 5),
              " 0 |╔Hi╗ |\n"
              " 1 |╚! ╝||\n"
              "attributes:\n"
              " 0 |aaaab|\n"
              " 1 |acaab|\n"
              "legend:\n"
              "a = 1F white on blue\n"
              "b = 07 light grey on black\n"
              "c = 9E blinking yellow on blue\n");
}

// A letter goes with where an attribute first appears, not with its value, so when every b cell
// turns 08 only the legend line changes and everything above the legend stays equal.
TEST(ScreenDump, AnAttributeThatChangesValueKeepsItsLetter) {
    std::vector<uint16_t> cells = small_screen();
    const std::string before = screen_dump(cells.data(), 2, 5);
    cells[4] = cell(0x08, ' ');
    cells[9] = cell(0x08, '|');
    const std::string after = screen_dump(cells.data(), 2, 5);
    const size_t legend = before.find("legend:");
    EXPECT_EQ(after.substr(0, legend), before.substr(0, legend));
    EXPECT_NE(after.find("b = 08 dark grey on black\n"), std::string::npos) << after;
}

TEST(ScreenDump, EveryCharacterAndAttributeReadsBackOnAnyScreenSize) {
    struct Size {
        int rows, cols;
    };
    for (const Size size : {Size{16, 16}, Size{1, 256}, Size{128, 3}}) {
        std::vector<uint16_t> cells;
        // The attribute counts down from 255 while the character steps by 7, which is odd, so each
        // run of 256 cells holds every attribute and every character once. The sizes cover a
        // square, a single wide row and a tall narrow screen.
        for (int i = 0; i < size.rows * size.cols; ++i)
            cells.push_back(cell(static_cast<uint8_t>(255 - i % 256), static_cast<uint8_t>((i * 7 + 1) % 256)));
        const std::string dump = screen_dump(cells.data(), size.rows, size.cols);
        DumpedScreen back;
        std::string error;
        ASSERT_TRUE(parse_screen_dump(dump, &back, &error)) << error << "\n" << dump;
        ASSERT_EQ(back.rows, size.rows);
        ASSERT_EQ(back.cols, size.cols);
        for (int i = 0; i < size.rows * size.cols; ++i) {
            std::string glyph;
            textwin::append_utf8(glyph, textwin::cp437_to_unicode(static_cast<uint8_t>(cells[i])));
            // Glyphs are compared as the UTF-8 of their code page 437 mapping, the form the dump
            // writes.
            ASSERT_EQ(back.glyphs[i], glyph) << "cell " << i;
            ASSERT_EQ(back.attrs[i], cells[i] >> 8) << "cell " << i;
        }
    }
}

TEST(ScreenDump, DifferencesNameTheCellsWithTextAndAttributes) {
    std::vector<uint16_t> cells = small_screen();
    const std::string expected = screen_dump(cells.data(), 2, 5);
    cells[1] = cell(0x1F, 'h');         // text only
    cells[2] = cell(0x70, 'i');         // attribute only, next to it
    cells[8] = cell(0x1E, 0xBC);        // attribute only, elsewhere
    const std::string actual = screen_dump(cells.data(), 2, 5);
    // Changed cells side by side in a row join into one column range; rows without changes are
    // left out. A line whose cells share one attribute adds its colour name, while one spanning
    // two attributes just lists their values.
    EXPECT_EQ(screen_dump_differences(expected, actual),
              "row 0, columns 1-2:\n"
              "  expected |Hi| 1F white on blue\n"
              "  shown    |hi| 1F 70\n"
              "row 1, column 3:\n"
              "  expected |╝| 1F white on blue\n"
              "  shown    |╝| 1E yellow on blue\n");
    EXPECT_EQ(screen_dump_differences(expected, expected), "");
    // With a limit of 1, only the first difference is shown and the rest are counted.
    EXPECT_NE(screen_dump_differences(expected, actual, 1).find("... and 1 more"), std::string::npos);
}

TEST(ScreenDump, DifferencesReportASizeChangeOrAnUnreadableFile) {
    const std::vector<uint16_t> cells = small_screen();
    const std::string two_rows = screen_dump(cells.data(), 2, 5);
    const std::string one_row = screen_dump(cells.data(), 1, 5);
    // A size change is reported alone, columns by rows, without listing cells.
    EXPECT_EQ(screen_dump_differences(two_rows, one_row), "the expected screen is 5 x 2, the screen 5 x 1\n");

    struct Broken {
        const char *what, *find, *replace, *reason;
    };
    // Each broken dump must fail to parse with its own reason, and a dump that cannot be read
    // makes the differences say so instead of comparing.
    for (const Broken &b : {
             Broken{"short text row", " 1 |╚! ╝||", " 1 |╚! ╝|", "text row 1 has 4 cells"},
             Broken{"row label", " 1 |╚", " 7 |╚", "is not text row 1"},
             Broken{"no attributes", "attributes:", "colours:", "is not text row 2"},
             Broken{"symbol without legend", " 1 |acaab|", " 1 |axaab|", "the symbol x is not in the legend"},
             Broken{"bad legend line", "c = 9E", "c is 9E", "is no legend entry"},
         }) {
        std::string broken = two_rows;
        const size_t at = broken.find(b.find);
        ASSERT_NE(at, std::string::npos) << b.what;
        broken.replace(at, std::string(b.find).size(), b.replace);
        DumpedScreen screen;
        std::string error;
        EXPECT_FALSE(parse_screen_dump(broken, &screen, &error)) << b.what;
        EXPECT_NE(error.find(b.reason), std::string::npos) << b.what << ": " << error;
        EXPECT_NE(screen_dump_differences(broken, two_rows).find("the expected screen cannot be read"),
                  std::string::npos)
            << b.what;
    }
}
