#include "screen_writer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace textwin::terminal;

namespace {
std::vector<uint16_t> grid(uint16_t cell = 0x0720) { return std::vector<uint16_t>(25 * 80, cell); }
}  // namespace

TEST(ScreenWriter, ColoursPerMode) {
    EXPECT_EQ(ScreenWriter(ColourMode::Sixteen).sgr(0x1E), "\x1b[0;93;44m");
    EXPECT_EQ(ScreenWriter(ColourMode::Sixteen).sgr(0x4F), "\x1b[0;97;41m");
    EXPECT_EQ(ScreenWriter(ColourMode::Sixteen).sgr(0x86), "\x1b[0;33;40;5m");
    EXPECT_EQ(ScreenWriter(ColourMode::Eight).sgr(0x1E), "\x1b[0;33;44;1m");
    EXPECT_EQ(ScreenWriter(ColourMode::Direct).sgr(0x06), "\x1b[0;38;2;170;85;0;48;2;0;0;0m");
    EXPECT_EQ(ScreenWriter(ColourMode::Mono).sgr(0x70), "\x1b[0;7m");
    EXPECT_EQ(ScreenWriter(ColourMode::Mono).sgr(0x0F), "\x1b[0;1m");
}

TEST(ScreenWriter, OnlyChangedCellsAreSent) {
    ScreenWriter writer(ColourMode::Sixteen);
    std::vector<uint16_t> cells = grid();
    CursorState cursor;
    const std::string full = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(writer.update(cells.data(), 25, 80, 25, 80, cursor), "");
    cells[24 * 80 + 1] = 0x1B31;
    cells[24 * 80 + 2] = 0x1B32;
    const std::string small = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(small.find("\x1b[25;2H"), std::string::npos);
    EXPECT_NE(small.find("12"), std::string::npos);
    EXPECT_LT(small.size(), 60u);
    EXPECT_EQ(small.find("\x1b[2J"), std::string::npos);
}

TEST(ScreenWriter, GlyphsAsUtf8AndClipping) {
    ScreenWriter writer(ColourMode::Sixteen);
    std::vector<uint16_t> cells = grid();
    cells[0] = 0x07C9;
    cells[79] = 0x0701;
    CursorState cursor;
    const std::string out = writer.update(cells.data(), 25, 80, 24, 79, cursor);
    EXPECT_NE(out.find("\xe2\x95\x94"), std::string::npos);   // double top-left corner
    EXPECT_EQ(out.find("\xe2\x98\xba"), std::string::npos);   // column 79 lies off a 79-column terminal
}

TEST(ScreenWriter, CursorVisibilityAndShape) {
    ScreenWriter writer(ColourMode::Sixteen);
    std::vector<uint16_t> cells = grid();
    CursorState cursor{3, 4, true, false};
    writer.update(cells.data(), 25, 80, 25, 80, cursor);
    cursor.block = true;
    const std::string block = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(block.find("\x1b[2 q"), std::string::npos);
    EXPECT_NE(block.find("\x1b[4;5H"), std::string::npos);
    cursor.visible = false;
    EXPECT_EQ(writer.update(cells.data(), 25, 80, 25, 80, cursor), "\x1b[?25l");
    EXPECT_EQ(writer.update(cells.data(), 25, 80, 25, 80, cursor), "");
}
