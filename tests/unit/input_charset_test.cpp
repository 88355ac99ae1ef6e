#include "input_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>

using textwin::terminal::input_charset_from_locale;
using textwin::terminal::InputCharset;

// glibc keeps the split LOCPATH of every newlocale() call made while it is
// set (only this test sets it): not ours to free.
extern "C" const char *__lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// Sets an environment variable for one test and puts it back after.
struct ScopedEnv {
    std::string name;
    std::string old;
    bool had;
    ScopedEnv(const char *n, const char *value) : name(n) {
        const char *o = std::getenv(n);
        had = o != nullptr;
        if (had) old = o;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

}  // namespace

TEST(InputCharset, Utf8AndAsciiLocalesReadUtf8) {
    for (const char *locale : {"C.UTF-8", "C", "POSIX", "no_SUCH.locale"}) {
        ScopedEnv all("LC_ALL", locale);
        EXPECT_TRUE(input_charset_from_locale().utf8) << locale;
    }
}

// A single-byte locale gives each byte its character; the program's own
// locale stays the C locale it started with. The locales are built with
// localedef into a directory of the test's own.
TEST(InputCharset, SingleByteLocaleTable) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("textwin-locales-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string build = "localedef -i en_US -f ISO-8859-1 '" + (dir / "en_US.ISO-8859-1").string() +
                              "' >/dev/null 2>&1 && localedef -i ru_RU -f KOI8-R '" + (dir / "ru_RU.KOI8-R").string() +
                              "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef or the locale sources (package locales) are missing";
    }
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ScopedEnv path("LOCPATH", dir.c_str());
    {
        ScopedEnv all("LC_ALL", "en_US.ISO-8859-1");
        const InputCharset latin1 = input_charset_from_locale();
        EXPECT_FALSE(latin1.utf8);
        EXPECT_EQ(latin1.high[0xE9 - 0x80], U'\u00E9');
        EXPECT_EQ(latin1.high[0xF8 - 0x80], U'\u00F8');
        EXPECT_EQ(latin1.high[0x80 - 0x80], U'\u0080');
    }
    {
        ScopedEnv all("LC_ALL", "ru_RU.KOI8-R");
        const InputCharset koi8 = input_charset_from_locale();
        EXPECT_FALSE(koi8.utf8);
        EXPECT_EQ(koi8.high[0x80 - 0x80], U'\u2500');
        EXPECT_EQ(koi8.high[0xC1 - 0x80], U'\u0430');
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);
    std::filesystem::remove_all(dir);
}
