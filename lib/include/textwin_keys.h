/* Key codes as the PC keyboard service delivers them: scan code in the high
 * byte, character in the low byte. Shared by the library, the platform and
 * programs; usable from C and C++. */
#ifndef TEXTWIN_KEYS_H
#define TEXTWIN_KEYS_H

#include <stdint.h>

/* C++ keeps the codes' 16-bit type; C11 enumerations are int. */
#ifdef __cplusplus
#define TEXTWIN_ENUM_U16 : uint16_t
#else
#define TEXTWIN_ENUM_U16
#endif

enum TEXTWIN_ENUM_U16 {
    KEY_ESC = 0x011B,
    KEY_ENTER = 0x1C0D,
    KEY_CTRL_ENTER = 0x1C0A,
    KEY_BACKSPACE = 0x0E08,
    KEY_CTRL_BACKSPACE = 0x0E7F,
    KEY_TAB = 0x0F09,
    KEY_SHIFT_TAB = 0x0F00,
    KEY_CTRL_R = 0x1312,
    KEY_CTRL_T = 0x1414,
    KEY_CTRL_Y = 0x1519,
    KEY_CTRL_U = 0x1615,
    KEY_PERIOD = 0x342E,
    KEY_PAD_PERIOD = 0x532E,
    KEY_HOME = 0x4700,
    KEY_UP = 0x4800,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_END = 0x4F00,
    KEY_DOWN = 0x5000,
    KEY_INS = 0x5200,
    KEY_DEL = 0x5300,
    KEY_CTRL_LEFT = 0x7300,
    KEY_CTRL_RIGHT = 0x7400,
    KEY_CTRL_END = 0x7500,
    KEY_CTRL_HOME = 0x7700,
    KEY_ALT_X = 0x2D00,
};

#ifdef __cplusplus
extern "C" {
#endif

/* The scan code a US keyboard gives the ASCII character `ch` (0 for
 * characters outside 0-127). */
int key_scan_code(int ch);

#ifdef __cplusplus
}
#endif

#endif
