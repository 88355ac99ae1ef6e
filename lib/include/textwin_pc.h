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
    // Whether the video BIOS answers the display combination call, and its
    // display code (1 MDA, 2 CGA, 4 EGA, 5 EGA mono, 7 VGA mono, 8 VGA, 10-12
    // MCGA).
    bool has_display_combination = true;
    int display_code = 8;  // VGA colour
    // Whether an EGA answers its information call, and what it puts in BH (0
    // colour).
    bool has_ega = true;
    int ega_bh = 0;
    int equipment = 0x20;  // initial mode: 80-column colour
    int rows_byte = 24;    // BIOS data 0040:0084, rows minus one
    // The video segment DESQview gives, or -1 when it is absent; the Hercules
    // status port's bits (4-6 tell the card) and whether its bit 7 toggles
    // (a Hercules card is there).
    int desqview = -1;
    uint8_t hercules_bits = 0x00;
    bool hercules_toggles = false;
};

}  // namespace textwin

#endif
