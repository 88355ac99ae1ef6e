/*
 * Checks the text-screen layer against a headless Session, whose simulated PC answers the hardware
 * probes and holds the screen, cursor and attributes that the tests read back through s.pc(). Most
 * tests set the answers or the global video fields, call the scr_ functions, and compare the
 * simulated screen with the expected cells. Adapter detection is driven by a table of cases. The
 * other tests cover video init, attribute mapping, direct versus BIOS drawing, boxes, cursor
 * shapes, saving and restoring regions, and clipping at the screen edge.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

using textwin::headless::Session;

// One row of the detection table: the answers the simulated PC gives to each probe, and the
// adapter code scr_detect_adapter must return for them.
struct AdapterCase {
    bool combination;
    int display_code;
    bool ega;
    int ega_bh;
    int equipment;
    bool hercules_toggles;
    uint8_t hercules_bits;
    int expected;
};

class AdapterDetection : public testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterDetection, GivesTheAdapterCode) {
    Session s;
    const AdapterCase &c = GetParam();
    auto &a = s.pc().answers();
    a.has_display_combination = c.combination;
    a.display_code = c.display_code;
    a.has_ega = c.ega;
    a.ega_bh = c.ega_bh;
    a.equipment = c.equipment;
    a.hercules_toggles = c.hercules_toggles;
    a.hercules_bits = c.hercules_bits;
    EXPECT_EQ(scr_detect_adapter(), c.expected);
}

// With combination set, the display code alone picks the adapter, and the table expects codes 6
// and 13 to give CGA too. Without it, the EGA probe decides through ega_bh, where 0 gives EGA and
// 1 gives EGA mono. Failing that, the equipment value decides: 0x10 and 0x20 give CGA, 0x30 gives
// MDA and 0 gives none. Code 1 with the Hercules toggles set gives HGC, HGC_PLUS or INCOLOR for
// hercules_bits 0x00, 0x10 and 0x50.
INSTANTIATE_TEST_SUITE_P(
    Table, AdapterDetection,
    testing::Values(AdapterCase{true, 0, false, 0, 0, false, 0, ADAPTER_NONE},
                    AdapterCase{true, 2, false, 0, 0, false, 0, ADAPTER_CGA},
                    AdapterCase{true, 4, false, 0, 0, false, 0, ADAPTER_EGA},
                    AdapterCase{true, 5, false, 0, 0, false, 0, ADAPTER_EGA_MONO},
                    AdapterCase{true, 7, false, 0, 0, false, 0, ADAPTER_VGA_MONO},
                    AdapterCase{true, 8, false, 0, 0, false, 0, ADAPTER_VGA},
                    AdapterCase{true, 10, false, 0, 0, false, 0, ADAPTER_MCGA},
                    AdapterCase{true, 11, false, 0, 0, false, 0, ADAPTER_MCGA_MONO},
                    AdapterCase{true, 12, false, 0, 0, false, 0, ADAPTER_MCGA},
                    AdapterCase{true, 6, false, 0, 0, false, 0, ADAPTER_CGA},
                    AdapterCase{true, 13, false, 0, 0, false, 0, ADAPTER_CGA},
                    AdapterCase{false, 0, true, 0, 0, false, 0, ADAPTER_EGA},
                    AdapterCase{false, 0, true, 1, 0, false, 0, ADAPTER_EGA_MONO},
                    AdapterCase{false, 0, false, 0, 0x10, false, 0, ADAPTER_CGA},
                    AdapterCase{false, 0, false, 0, 0x20, false, 0, ADAPTER_CGA},
                    AdapterCase{false, 0, false, 0, 0x00, false, 0, ADAPTER_NONE},
                    AdapterCase{false, 0, false, 0, 0x30, false, 0, ADAPTER_MDA},
                    AdapterCase{true, 1, false, 0, 0, true, 0x00, ADAPTER_HGC},
                    AdapterCase{true, 1, false, 0, 0, true, 0x10, ADAPTER_HGC_PLUS},
                    AdapterCase{true, 1, false, 0, 0, true, 0x50, ADAPTER_INCOLOR}));

// The cases expect byte + 1 rows for 24, 42, 49 and 59, and fall back to 25 rows for 0, 29 and 30;
// the column count stays 80 in every case.
TEST(VideoInit, RowsFollowTheDataAreaRule) {
    const std::pair<int, int> cases[] = {{0, 25}, {24, 25}, {42, 43}, {49, 50}, {59, 60}, {29, 25}, {30, 25}};
    for (auto [byte, rows] : cases) {
        Session s;
        s.pc().answers().rows_byte = byte;
        scr_video_init();
        EXPECT_EQ(video.rows, rows) << "BIOS row byte " << byte;
        EXPECT_EQ(video.cols, 80);
    }
}

// Display code 7 alone is enough to make init choose the B000 segment and turn on attribute
// mapping, with neither the BIOS path nor the snow check.
TEST(VideoInit, MonochromeAdapterMapsAttributesAndUsesB000) {
    Session s;
    s.pc().answers().display_code = 7;
    EXPECT_EQ(scr_video_init(), ADAPTER_VGA_MONO);
    EXPECT_EQ(video.segment, 0xB000);
    EXPECT_EQ(video.mono, 1);
    EXPECT_EQ(video.map_mono, 1);
    EXPECT_EQ(video.use_bios, 0);
    EXPECT_EQ(video.snow_check, 0);
}

// One Session serves three inits: the DESQview answer replaces the default B800 segment, and
// clearing detect_desqview makes the next init ignore that answer, so init must not reset
// detect_desqview itself.
TEST(VideoInit, DesqviewGivesItsSegment) {
    Session s;
    scr_video_init();
    EXPECT_EQ(video.segment, 0xB800);
    s.pc().answers().desqview = 0x1234;
    scr_video_init();
    EXPECT_EQ(video.segment, 0x1234);
    video.detect_desqview = 0;
    scr_video_init();
    EXPECT_EQ(video.segment, 0xB800);
}

TEST(Attributes, MonochromeMapping) {
    Session s;
    video.map_mono = 1;
    // Worked pairs with mapping on, such as 0x3B becoming 0x70 and 0x08 becoming 0x07; feeding
    // each result back in must not change it again.
    const std::pair<int, int> cases[] = {{0x3B, 0x70}, {0x1B, 0x0F}, {0x08, 0x07}, {0x18, 0x07}, {0xF0, 0xF0},
                                         {0x4D, 0x0F}, {0x87, 0x87}, {0x79, 0x70}, {0x5B, 0x0F}, {0xB8, 0xF0}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(scr_map_attr(in), out) << std::hex << in;
        EXPECT_EQ(scr_map_attr(scr_map_attr(in)), out) << "the mapping is idempotent";
    }
    video.map_mono = 0;
    // With map_mono cleared, every one of the 256 attributes passes through unchanged.
    for (int a = 0; a < 256; ++a) EXPECT_EQ(scr_map_attr(a), a);
}

TEST(Attributes, Reverse) {
    // The three cases fit one rule: the low three bits of foreground and background swap, while
    // the blink bit 0x80 and the intensity bit 0x08 stay put. 0x1E has background 1 and foreground
    // E, so the new background is E & 7 = 6 and the new foreground is 1 | 8 = 9, giving 0x69; 0x8F
    // keeps its blink bit and gives 0xF8.
    EXPECT_EQ(scr_reverse_attr(0x1E), 0x69);
    EXPECT_EQ(scr_reverse_attr(0x07), 0x70);
    EXPECT_EQ(scr_reverse_attr(0x8F), 0xF8);
}

TEST(Screen, StringWrapsToTheNextRow) {
    Session s;
    // Five characters from column 78 fill columns 78 and 79, then continue at column 0 of the next
    // row with the same attribute.
    scr_put_string(0, 78, 0x1F, "ABCDE");
    EXPECT_EQ(s.pc().text(0, 78, 2), "AB");
    EXPECT_EQ(s.pc().text(1, 0, 3), "CDE");
    EXPECT_EQ(s.pc().attr(1, 2), 0x1F);
}

TEST(Screen, SnowCheckSendsShortStringsThroughTheBios) {
    Session s;
    // With the snow check on, the nine-character string must still reach the screen, and the
    // cursor set beforehand must be back at row 3, column 4 afterwards; the ten-character string
    // checks that a longer one is drawn as well.
    video.snow_check = 1;
    scr_set_cursor(3, 4);
    scr_put_string(10, 0, 0x07, "123456789");
    int row, col;
    scr_get_cursor(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(s.pc().text(10, 0, 9), "123456789");
    scr_put_string(11, 0, 0x07, "1234567890");
    EXPECT_EQ(s.pc().text(11, 0, 10), "1234567890");
}

TEST(Screen, BiosPathDrawsTheSameAsTheDirectPath) {
    Session direct;
    scr_fill(2, 2, 4, 10, 'x', 0x1E);
    scr_draw_box(1, 1, 5, 11, BOX_DOUBLE, 0x1F);
    scr_put_cell(3, 5, 0x4F, 'Q');
    // The direct-path result is taken as a string before the second Session is created, and the
    // BIOS path, started from a cursor at 7,7, must reproduce it cell for cell.
    const std::string expected = direct.pc().dump();
    Session bios;
    video.use_bios = 1;
    scr_set_cursor(7, 7);
    scr_fill(2, 2, 4, 10, 'x', 0x1E);
    scr_draw_box(1, 1, 5, 11, BOX_DOUBLE, 0x1F);
    scr_put_cell(3, 5, 0x4F, 'Q');
    EXPECT_EQ(bios.pc().dump(), expected);
}

TEST(Screen, BoxOutline) {
    Session s;
    // Corners are inclusive: rows 2 to 5 and columns 3 to 8 make a box six cells wide, with the
    // sides drawn and the inside of row 3 left blank.
    scr_draw_box(2, 3, 5, 8, BOX_SINGLE, 0x07);
    EXPECT_EQ(s.pc().text(2, 3, 6), "┌────┐");
    EXPECT_EQ(s.pc().text(3, 3, 6), "│    │");
    EXPECT_EQ(s.pc().text(5, 3, 6), "└────┘");
}

TEST(Screen, BoxOfAnUnknownStyleDrawsNothing) {
    Session s;
    const std::string before = s.pc().dump();
    // Negative values, values just past the known styles and one value beyond 16 bits must all
    // leave the screen untouched.
    for (int style : {-1, 6, 99, 255, 0x10000}) scr_draw_box(2, 3, 5, 8, style, 0x07);
    EXPECT_EQ(s.pc().dump(), before);
}

TEST(Cursor, HideTwiceThenShowRestoresTheShape) {
    Session s;
    // Hiding twice must not overwrite the remembered 11-12 shape with the hidden one, so the
    // single show afterwards restores it.
    scr_set_cursor_shape(11, 12);
    scr_cursor_hide();
    scr_cursor_hide();
    EXPECT_FALSE(s.pc().cursor_visible());
    scr_cursor_show();
    EXPECT_EQ(s.pc().cursor_start(), 11);
    EXPECT_EQ(s.pc().cursor_end(), 12);
}

TEST(Cursor, ShapesByAdapter) {
    Session s;
    // Normal and block shapes depend on video.adapter and video.rows, which are changed in place
    // between calls. The default gives a normal cursor starting at 6 and a 1-7 block, MDA gives a
    // normal 11-12, and EGA with 43 rows gives a 0-0x0A block.
    scr_cursor_normal();
    EXPECT_EQ(s.pc().cursor_start(), 6);
    scr_cursor_block();
    EXPECT_EQ(s.pc().cursor_start(), 1);
    EXPECT_EQ(s.pc().cursor_end(), 7);
    video.adapter = ADAPTER_MDA;
    scr_cursor_normal();
    EXPECT_EQ(s.pc().cursor_start(), 11);
    EXPECT_EQ(s.pc().cursor_end(), 12);
    video.adapter = ADAPTER_EGA;
    video.rows = 43;
    scr_cursor_block();  // through the CRT controller
    EXPECT_EQ(s.pc().cursor_start(), 0x00);
    EXPECT_EQ(s.pc().cursor_end(), 0x0A);
}

TEST(SavedRegion, RestoreBringsBackEveryCellWithBlink) {
    Session s;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) scr_put_cell(r, c, (r * 7 + c) & 0xFF, 'a' + (c % 26));
    // Rows 3 to 9 and columns 5 to 40 inclusive give 7 rows of 36 cells, so the last saved cell
    // sits at index 6 * 36 + 35 = 251. Each cell compares as attribute << 8 | character, and the
    // attributes (r * 7 + c) & 0xFF reach 0x80 and above, so restore must bring back the blink bit
    // too.
    SavedRegion *region = scr_save_region(3, 5, 9, 40);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->bottom, 9);
    const uint16_t *cells = scr_region_cells(region);
    EXPECT_EQ(reinterpret_cast<const char *>(cells) - reinterpret_cast<const char *>(region), 8)
        << "the cells follow a header of four words";
    EXPECT_EQ(cells[0], s.pc().cell(3, 5));
    EXPECT_EQ(cells[6 * 36 + 35], s.pc().cell(9, 40)) << "the last cell";
    scr_fill(0, 0, 24, 79, '#', 0x4F);
    scr_restore_region(region);
    for (int r = 3; r <= 9; ++r)
        for (int c = 5; c <= 40; ++c) ASSERT_EQ(s.pc().cell(r, c), ((((r * 7 + c) & 0xFF) << 8) | ('a' + c % 26)));
    EXPECT_EQ(s.pc().ch(0, 0), '#');  // outside the region the fill stays
    const std::string saved_state = s.pc().dump();
    // The whole-screen save must bring the screen back to exactly the dump taken after the region
    // restore, even across an overwrite with the blinking attribute 0x87.
    uint16_t *screen = scr_save_screen();
    scr_fill(0, 0, 24, 79, ' ', 0x87);
    scr_restore_screen(screen);
    EXPECT_EQ(s.pc().dump(), saved_state);
}

TEST(Screen, DrawingOffTheGridIsDropped) {
    // On either path: the BIOS cursor holds a byte per coordinate, and a
    // cell beyond the right edge must not land on a later row.
    for (const int bios : {0, 1}) {
        Session s;
        video.use_bios = static_cast<uint8_t>(bios);
        const std::string before = s.pc().dump();
        // Row 30, column -1 and column 85 each lie off the 25 by 80 grid, as does the whole fill
        // at columns 90 to 95, so nothing may change.
        scr_put_cell(30, 5, 0x07, 'x');
        scr_put_cell(5, -1, 0x07, 'x');
        scr_put_cell(5, 85, 0x07, 'x');
        scr_fill(7, 90, 8, 95, '#', 0x07);
        EXPECT_EQ(s.pc().dump(), before) << "BIOS path " << bios;
        // Rows 23 to 27 and columns 78 to 85 clip to columns 78 and 79 of rows 23 and 24. If the
        // overflow wrapped, columns 80 onward of row 23 would land at the start of row 24, and
        // (0,0) checks that nothing past the bottom reaches the top row.
        scr_fill(23, 78, 27, 85, '#', 0x07);
        EXPECT_EQ(s.pc().ch(24, 79), '#');
        EXPECT_EQ(s.pc().ch(24, 0), ' ') << "BIOS path " << bios;
        EXPECT_EQ(s.pc().ch(0, 0), ' ') << "BIOS path " << bios;
        scr_fill(10, -2, 10, 3, '#', 0x07);  // the cells on the screen are drawn
        // Columns -2 and -1 are dropped, so only columns 0 to 3 get '#', and nothing spills
        // backwards into the end of row 9.
        EXPECT_EQ(s.pc().text(10, 0, 5), "#### ") << "BIOS path " << bios;
        EXPECT_EQ(s.pc().row_text(9), std::string(80, ' ')) << "BIOS path " << bios;
    }
}
