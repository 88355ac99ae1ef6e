// Code page 437 as Unicode, for showing cells in a terminal or a dump.
#pragma once

#include <cstdint>
#include <string>

namespace textwin {

char32_t cp437_to_unicode(uint8_t ch);
void append_utf8(std::string &out, char32_t cp);

}  // namespace textwin
