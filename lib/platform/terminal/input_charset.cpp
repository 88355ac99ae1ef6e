/*
 * Turns the locale's charset into the table the key decoder reads typed bytes beyond ASCII with.
 */
#include "input_charset.h"

#include "locale_charset.h"

namespace textwin::terminal {

InputCharset input_charset_for(const LocaleCharset &locale) {
    InputCharset table;
    if (locale.is_utf8()) return table;
    table.utf8 = false;
    bool any = false;
    for (int b = 0x80; b <= 0xFF; ++b) {
        table.high[b - 0x80] = locale.to_unicode(static_cast<uint8_t>(b));
        any = any || table.high[b - 0x80] != 0;
    }
    // When no byte stands for a character (plain ASCII), typed high bytes are read as UTF-8.
    return any ? table : InputCharset();
}

}  // namespace textwin::terminal
