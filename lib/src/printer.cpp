// Printer output: characters to the platform's printer device.
#include "internal.h"

#include <cstdarg>
#include <cstdio>

using namespace textwin::detail;

// A newline byte is sent as a carriage return followed by the newline. Only the low byte of ch
// reaches the device, so a wider value prints as its low byte.
void prn_putc(int ch) {
    if ((ch & 0xFF) == '\n') plat().printer_putc('\r');
    plat().printer_putc(ch & 0xFF);
}

void prn_puts(const char *text) {
    for (const char *s = text; *s; ++s) prn_putc(static_cast<unsigned char>(*s));
}

// Formatted text is cut to 255 characters by the fixed buffer before it goes through prn_puts one
// byte at a time.
void prn_printf(const char *format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    prn_puts(buffer);
}
