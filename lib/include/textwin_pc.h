// The emulated PC's display adapter as the library's detection sees it.
// The terminal backend sets it from the terminal (colour or monochrome,
// number of rows); a headless test may set any answer to try the library's
// detection and its monochrome mapping.
// C++ only: a C program runs on the adapter the backend reports.
#pragma once

#ifdef __cplusplus
#include <cstdint>

namespace textwin {

struct AdapterAnswers {
    bool has_display_combination = true;
    int display_code = 8;  // VGA colour
    bool has_ega = true;
    int ega_bh = 0;
    int equipment = 0x20;  // initial mode: 80-column colour
    int rows_byte = 24;    // BIOS data 0040:0084, rows minus one
    int desqview = -1;
    uint8_t hercules_bits = 0x00;
    bool hercules_toggles = false;
};

}  // namespace textwin

#endif
