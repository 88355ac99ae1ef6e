// Screen access: adapter detection, cells, strings, rectangles, boxes,
// saved regions and the hardware cursor, on the direct or the BIOS path.
#include "internal.h"

#include <cstring>

using namespace textwin;
using namespace textwin::detail;

// Starting video state, used until scr_video_init runs. reset_screen repeats these same values, so
// the two must change together.
VideoState video = {0xB800, ADAPTER_CGA, 25, 80, 8, 8, 0, 0, 0, 10, 0, 1};
// This cursor shape is stored by scr_cursor_hide and put back by scr_cursor_show.
uint8_t cursor_saved_start = 6;
uint8_t cursor_saved_end = 7;

// scr_draw_box reads only indexes 0 to 7 of a style: 1 and 6 are the top and bottom edges, 3 and 4
// the left and right sides, and 0, 2, 5 and 7 the corners.
const unsigned char box_styles[6][14] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9, 0xC5, 0xC3, 0xB4, 0xC2, 0xC1, 0},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC, 0xCE, 0xCC, 0xB9, 0xCB, 0xCA, 0},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD, 0xD7, 0xC7, 0xB6, 0xD2, 0xD0, 0},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE, 0xD8, 0xC6, 0xB5, 0xD1, 0xCF, 0},
    {0xDC, 0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDF, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0},
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0},
};

namespace textwin::detail {

// Cells outside the platform buffer read as 0x0720 instead of touching memory past it. The buffer
// is row-major, so (2, 5) with 80 memory columns is index 165.
uint16_t vram_get(int row, int col) {
    Platform &p = plat();
    if (row < 0 || col < 0 || row >= p.memory_rows() || col >= p.memory_cols()) return 0x0720;
    return p.video_memory()[row * p.memory_cols() + col];
}

// Writes outside the buffer are dropped, which lets callers pass rectangles that run off the
// screen.
void vram_put(int row, int col, uint16_t cell) {
    Platform &p = plat();
    if (row < 0 || col < 0 || row >= p.memory_rows() || col >= p.memory_cols()) return;
    p.video_memory()[row * p.memory_cols() + col] = cell;
}

// The loop waits for bit 0x01 of port 0x3DA to go low and then high. The return therefore comes at
// the start of a new interval flagged by that bit, never part way through one.
void wait_horizontal_retrace() {
    Platform &p = plat();
    while (p.read_port(0x3DA) & 0x01) {}
    while (!(p.read_port(0x3DA) & 0x01)) {}
}

// This is the same two-step wait on bit 0x08, used once before longer direct writes instead of
// once per cell.
void wait_vertical_retrace() {
    Platform &p = plat();
    while (p.read_port(0x3DA) & 0x08) {}
    while (!(p.read_port(0x3DA) & 0x08)) {}
}

// On the BIOS path the hardware cursor is moved to the cell and left there.
uint16_t screen_read(int row, int col) {
    if (video.use_bios) {
        scr_set_cursor(row, col);
        return scr_bios_read();
    }
    if (video.snow_check) wait_horizontal_retrace();
    return vram_get(row, col);
}

// These values must match the initializer of video and of the two saved cursor values above.
void reset_screen() {
    video = {0xB800, ADAPTER_CGA, 25, 80, 8, 8, 0, 0, 0, 10, 0, 1};
    cursor_saved_start = 6;
    cursor_saved_end = 7;
}

}  // namespace textwin::detail

// The display-combination query is tried first, with unknown codes counted as CGA. Next comes the
// EGA information query, where bh 0 means colour. Last come bits 4-5 of the equipment word: 1 or 2
// give CGA, 3 gives MDA and 0 gives none.
int scr_detect_adapter() {
    Platform &p = plat();
    int result;
    int code = 0;
    if (p.display_combination(&code)) {
        switch (code) {
        case 0: result = ADAPTER_NONE; break;
        case 1: result = ADAPTER_MDA; break;
        case 2: result = ADAPTER_CGA; break;
        case 4: result = ADAPTER_EGA; break;
        case 5: result = ADAPTER_EGA_MONO; break;
        case 7: result = ADAPTER_VGA_MONO; break;
        case 8: result = ADAPTER_VGA; break;
        case 10:
        case 12: result = ADAPTER_MCGA; break;
        case 11: result = ADAPTER_MCGA_MONO; break;
        default: result = ADAPTER_CGA; break;
        }
    } else {
        int bh = 0;
        if (!p.ega_information(&bh)) {
            switch ((p.equipment_word() >> 4) & 3) {
            case 1:
            case 2: result = ADAPTER_CGA; break;
            case 3: result = ADAPTER_MDA; break;
            default: result = ADAPTER_NONE; break;
            }
        } else {
            result = bh == 0 ? ADAPTER_EGA : ADAPTER_EGA_MONO;
        }
    }
    // An MDA result is probed further. If bit 0x80 of port 0x3BA changes within 32767 reads, bits
    // 0x70 of that port choose one of the three Hercules kinds; otherwise it stays MDA.
    if (result == ADAPTER_MDA) {
        const uint8_t first = p.read_port(0x3BA) & 0x80;
        bool changed = false;
        for (int i = 0; i < 32767; ++i) {
            if ((p.read_port(0x3BA) & 0x80) != first) {
                changed = true;
                break;
            }
        }
        if (changed) {
            switch (p.read_port(0x3BA) & 0x70) {
            case 0x00: result = ADAPTER_HGC; break;
            case 0x10: result = ADAPTER_HGC_PLUS; break;
            default: result = ADAPTER_INCOLOR; break;
            }
        }
    }
    return result;
}

// The video state is rebuilt from the detected adapter. use_bios and snow_check are cleared, so
// any earlier choice of output path has to be set again afterwards.
int scr_video_init() {
    Platform &p = plat();
    video.adapter = static_cast<uint8_t>(scr_detect_adapter());
    // Adapter codes below 8 count as monochrome: they get segment 0xB000 and mono set, while
    // higher codes get 0xB800.
    video.segment = video.adapter < 8 ? 0xB000 : 0xB800;
    // The row count is the data byte plus one. Any count other than 25, 43, 50 or 60 is replaced
    // by 25 below.
    video.rows = static_cast<uint8_t>(p.bios_data_byte(0x84) + 1);
    video.cols = p.bios_data_byte(0x4A);
    video.mono = video.adapter < 8 ? 1 : 0;
    video.map_mono = video.mono;
    video.use_bios = 0;
    video.snow_check = 0;
    if (video.rows != 25 && video.rows != 43 && video.rows != 50 && video.rows != 60) video.rows = 25;
    // A negative result from desqview_segment keeps the segment chosen above.
    if (video.detect_desqview) {
        const int segment = p.desqview_segment(video.segment);
        if (segment >= 0) video.segment = static_cast<uint16_t>(segment);
    }
    return video.adapter;
}

// Without map_mono only the low byte is kept. With it, backgrounds 2, 3, 6 and 7 become 0x70 plus
// blink. Otherwise foreground 8 becomes 0 and bits 0x07 are forced on. For example, 0x1E gives
// 0x0F, and 0xA4 (background 2, blink) gives 0xF0.
int scr_map_attr(int attr) {
    attr &= 0xFF;
    if (!video.map_mono) return attr;
    const int blink = attr & 0x80;
    const int background = (attr >> 4) & 7;
    if (background == 2 || background == 3 || background == 6 || background == 7) return 0x70 | blink;
    int foreground = attr & 0x0F;
    if (foreground == 8) foreground = 0;
    return (foreground | 0x07) | blink;
}

// The three foreground and three background colour bits trade places, while bits 0x88 stay. For
// example, 0x1E gives 0x60 | 0x01 | 0x08 = 0x69.
int scr_reverse_attr(int attr) {
    return ((attr & 0x07) << 4) | ((attr >> 4) & 0x07) | (attr & 0x88);
}

void scr_set_cursor(int row, int col) { plat().set_cursor(row, col); }

void scr_get_cursor(int *row, int *col) { plat().get_cursor(row, col, nullptr, nullptr); }

// The attribute is mapped again here. Mapping an already mapped value gives the same value, so
// callers that map first get the same cell.
void scr_bios_put(int ch, int attr) { plat().write_cell_at_cursor(ch, scr_map_attr(attr), 1); }

uint16_t scr_bios_read() { return plat().read_cell_at_cursor(); }

void scr_set_cursor_shape(int start, int end) { plat().set_cursor_shape(start, end); }

void scr_get_cursor_shape(int *start, int *end) { plat().get_cursor(nullptr, nullptr, start, end); }

// On the BIOS path the cursor is saved and restored around the single write. On the direct path
// under snow_check, two horizontal waits come before each cell.
void scr_put_cell(int row, int col, int attr, int ch) {
    attr = scr_map_attr(attr);
    if (video.use_bios) {
        int r, c;
        scr_get_cursor(&r, &c);
        scr_set_cursor(row, col);
        scr_bios_put(ch, attr);
        scr_set_cursor(r, c);
        return;
    }
    if (video.snow_check) {
        wait_horizontal_retrace();
        wait_horizontal_retrace();
    }
    vram_put(row, col, make_cell(ch, attr));
}

// The string wraps to column 0 of the next screen row at the screen width, which is 80 when cols
// is 0, not at any window edge. Under snow_check, strings shorter than snow_bios_limit go through
// the BIOS. Longer ones wait once for vertical retrace and then write memory directly.
void scr_put_string(int row, int col, int attr, const char *text) {
    attr = scr_map_attr(attr);
    const size_t len = std::strlen(text);
    const int cols = video.cols ? video.cols : 80;
    const bool bios = video.use_bios || (video.snow_check && len < video.snow_bios_limit);
    int saved_row = 0, saved_col = 0;
    if (bios) scr_get_cursor(&saved_row, &saved_col);
    else if (video.snow_check) wait_vertical_retrace();
    for (size_t i = 0; i < len; ++i) {
        if (bios) {
            scr_set_cursor(row, col);
            scr_bios_put(static_cast<unsigned char>(text[i]), attr);
        } else {
            vram_put(row, col, make_cell(static_cast<unsigned char>(text[i]), attr));
        }
        if (++col >= cols) {
            col = 0;
            ++row;
        }
    }
    if (bios) scr_set_cursor(saved_row, saved_col);
}

// Both edges of the rectangle are included. The BIOS path writes each row with one repeated-cell
// call of right - from + 1 cells.
void scr_fill(int top, int left, int bottom, int right, int ch, int attr) {
    attr = scr_map_attr(attr);
    for (int row = top; row <= bottom; ++row) {
        if (video.use_bios) {
            // Columns left of the screen are dropped, as on the direct path.
            const int from = left < 0 ? 0 : left;
            scr_set_cursor(row, from);
            plat().write_cell_at_cursor(ch, attr, right - from + 1);
            continue;
        }
        // Under snow_check, the vertical wait comes only before odd rows, so every second row.
        if (video.snow_check && (row & 1)) wait_vertical_retrace();
        for (int col = left; col <= right; ++col) vram_put(row, col, make_cell(ch, attr));
    }
}

// The edge loops skip the corner cells, which are drawn afterwards. A box only two cells wide or
// tall gets corners and no edge cells along that direction.
void scr_draw_box(int top, int left, int bottom, int right, int style, int attr) {
    // A style the table does not have draws nothing rather than reading
    // outside the table.
    if (style < 0 || style > 5) return;
    const unsigned char *box = box_styles[style];
    for (int col = left + 1; col <= right - 1; ++col) {
        scr_put_cell(top, col, attr, box[1]);
        scr_put_cell(bottom, col, attr, box[6]);
    }
    for (int row = top + 1; row <= bottom - 1; ++row) {
        scr_put_cell(row, left, attr, box[3]);
        scr_put_cell(row, right, attr, box[4]);
    }
    scr_put_cell(top, left, attr, box[0]);
    scr_put_cell(top, right, attr, box[2]);
    scr_put_cell(bottom, left, attr, box[5]);
    scr_put_cell(bottom, right, attr, box[7]);
}

// A start value with a 0x30 bit set counts as already hidden. A second hide then returns early,
// instead of saving the hidden shape over the visible one. Hercules adapters get start 0x3F and
// others 0x30.
void scr_cursor_hide() {
    int start, end;
    scr_get_cursor_shape(&start, &end);
    if (start & 0x30) return;
    cursor_saved_start = static_cast<uint8_t>(start);
    cursor_saved_end = static_cast<uint8_t>(end);
    const bool hercules = video.adapter >= ADAPTER_HGC && video.adapter <= ADAPTER_INCOLOR;
    scr_set_cursor_shape(hercules ? 0x3F : 0x30, 0);
}

// The saved shape is restored only when the current start has a 0x30 bit, so on a visible cursor
// this call changes nothing.
void scr_cursor_show() {
    int start, end;
    scr_get_cursor_shape(&start, &end);
    if (start & 0x30) scr_set_cursor_shape(cursor_saved_start, cursor_saved_end);
}

namespace {
// Each word holds the index in its low byte, 0x0A for start and 0x0B for end, with the value in
// its high byte. It goes to the port held in data word 0x63.
void program_crtc(int start, int end) {
    Platform &p = plat();
    const uint16_t port = p.bios_data_word(0x63);
    p.write_port_word(port, static_cast<uint16_t>((start << 8) | 0x0A));
    p.write_port_word(port, static_cast<uint16_t>((end << 8) | 0x0B));
}

void set_adapter_shape(bool block) {
    scr_cursor_show();
    switch (video.adapter) {
    case ADAPTER_CGA:
    case ADAPTER_VGA: scr_set_cursor_shape(block ? 1 : 6, 7); break;
    case ADAPTER_EGA:
        if (video.rows == 25) scr_set_cursor_shape(block ? 1 : 6, 7);
        else if (block) program_crtc(0x00, 0x0A);
        else program_crtc(0x06, 0x00);
        break;
    default: scr_set_cursor_shape(block ? 1 : 11, 12); break;
    }
}
}  // namespace

void scr_cursor_normal() { set_adapter_shape(false); }
void scr_cursor_block() { set_adapter_shape(true); }

namespace {
// Copies one row of cells between the screen and a buffer on the current path.
void copy_row(int row, int left, int count, uint16_t *buffer, bool to_screen) {
    // Each cell costs one cursor move and one BIOS call, and the cursor is left at the last cell.
    if (video.use_bios) {
        for (int i = 0; i < count; ++i) {
            scr_set_cursor(row, left + i);
            // A buffer cell holds the character in its low byte and the attribute in its high
            // byte.
            if (to_screen) scr_bios_put(buffer[i] & 0xFF, buffer[i] >> 8);
            else buffer[i] = scr_bios_read();
        }
        return;
    }
    if (video.snow_check && (row & 1)) wait_vertical_retrace();
    for (int i = 0; i < count; ++i) {
        if (to_screen) vram_put(row, left + i, buffer[i]);
        else buffer[i] = vram_get(row, left + i);
    }
}
}  // namespace

// The whole screen is saved as rows * cols cells in row order, or null is returned when allocation
// fails. scr_restore_screen takes the buffer and frees it.
uint16_t *scr_save_screen() {
    const int rows = video.rows, cols = video.cols;
    auto *buffer = static_cast<uint16_t *>(lx_alloc(sizeof(uint16_t) * rows * cols));
    if (!buffer) return nullptr;
    for (int r = 0; r < rows; ++r) copy_row(r, 0, cols, buffer + r * cols, false);
    return buffer;
}

// Each buffer can be restored only once, because it is freed here. The current rows and cols must
// match those in use when it was saved.
void scr_restore_screen(uint16_t *buffer) {
    if (!buffer) return;
    const int rows = video.rows, cols = video.cols;
    for (int r = 0; r < rows; ++r) copy_row(r, 0, cols, buffer + r * cols, true);
    lx_free(buffer);
}

// A header of four words is followed by height * width cells, so a 3 by 10 region takes (30 + 4) *
// 2 = 68 bytes. The corners are stored so that scr_restore_region needs only the pointer.
SavedRegion *scr_save_region(int top, int left, int bottom, int right) {
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    static_assert(sizeof(SavedRegion) == 4 * sizeof(uint16_t), "the cells follow a header of four words");
    auto *region = static_cast<SavedRegion *>(
        lx_alloc(static_cast<size_t>((height * width + 4) * 2)));
    if (!region) return nullptr;
    region->top = static_cast<int16_t>(top);
    region->left = static_cast<int16_t>(left);
    region->bottom = static_cast<int16_t>(bottom);
    region->right = static_cast<int16_t>(right);
    for (int r = 0; r < height; ++r) copy_row(top + r, left, width, scr_region_cells(region) + r * width, false);
    return region;
}

// The cells go back where they were read from, then the region is freed. A null region does
// nothing.
void scr_restore_region(SavedRegion *region) {
    if (!region) return;
    const int width = region->right - region->left + 1;
    const int height = region->bottom - region->top + 1;
    for (int r = 0; r < height; ++r)
        copy_row(region->top + r, region->left, width, scr_region_cells(region) + r * width, true);
    lx_free(region);
}

// error_box and character 7 in window output use this for the bell.
void scr_dos_putc(int ch) { plat().dos_putc(ch); }
