#include "input_charset.h"

#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

namespace textwin::terminal {

InputCharset input_charset_from_locale() {
    InputCharset charset;
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!user) return charset;
    const char *codeset = nl_langinfo_l(CODESET, user);
    const bool ascii = !codeset || !std::strcmp(codeset, "ANSI_X3.4-1968") || !std::strcmp(codeset, "ASCII") ||
                       !std::strcmp(codeset, "US-ASCII");
    if (!ascii && std::strcmp(codeset, "UTF-8") != 0) {
        charset.utf8 = false;
        // The conversion functions follow the thread's locale: use the
        // user's for this loop only, the program's own stays as it was.
        const locale_t before = uselocale(user);
        for (int b = 0x80; b <= 0xFF; ++b) {
            std::mbstate_t state{};
            wchar_t wc = 0;
            const char byte = static_cast<char>(b);
            if (std::mbrtowc(&wc, &byte, 1, &state) == 1) charset.high[b - 0x80] = static_cast<char32_t>(wc);
        }
        uselocale(before);
    }
    freelocale(user);
    return charset;
}

}  // namespace textwin::terminal
