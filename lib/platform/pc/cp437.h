// Code page 437 as Unicode, for showing cells in a terminal or a dump, and
// back, for typed characters; and its nearest ASCII look-alikes for places
// that have only ASCII.
#pragma once

#include <cstdint>
#include <string>

namespace textwin {

char32_t cp437_to_unicode(uint8_t ch);
// The code page 437 byte that shows the character, or -1 when the code
// page has none. Printable ASCII is itself; a blank is 20h, never 00h.
int cp437_from_unicode(char32_t cp);
// The plain ASCII character that looks most like the glyph (the glyph
// itself for 20h-7Eh), for output that can show nothing else.
char cp437_to_ascii(uint8_t ch);
void append_utf8(std::string &out, char32_t cp);

}  // namespace textwin
