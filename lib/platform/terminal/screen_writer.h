// Turns the cell grid into terminal output: only the cells that changed
// since the last update, with exact colours, CP437 glyphs as the terminal
// can show them, and the cursor's place, visibility and shape.
#pragma once

#include "cp437_output.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace textwin::terminal {

enum class ColourMode { Mono, Eight, Sixteen, Direct };

struct CursorState {
    int row = 0, col = 0;
    bool visible = true;
    bool block = false;
};

class ScreenWriter {
public:
    explicit ScreenWriter(ColourMode mode, bool cursor_shapes = true, ScreenGlyphs glyphs = {})
        : mode_(mode), shapes_(cursor_shapes), glyphs_(std::move(glyphs)) {}
    // The next update repaints everything (after a resize or a return from
    // suspension).
    void invalidate() { shown_.clear(); }
    // The bytes that bring the terminal from what it shows to the grid.
    // Cells beyond the terminal's own size are left out. The terminal is
    // never left in its line-drawing set at the end.
    std::string update(const uint16_t *cells, int rows, int cols, int term_rows, int term_cols,
                       const CursorState &cursor);
    std::string sgr(uint8_t attr) const;

private:
    ColourMode mode_;
    bool shapes_;
    ScreenGlyphs glyphs_;
    std::vector<uint16_t> shown_;
    int shown_rows_ = 0, shown_cols_ = 0;
    CursorState shown_cursor_;
    bool cursor_known_ = false;
};

}  // namespace textwin::terminal
