#include "locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using namespace textwin::terminal;

namespace {

struct TableCase {
    const char *codeset;
    uint8_t byte;
    char32_t character;  // 0: the byte stands for no character of its own
};

// What glibc's own tables say these charsets hold.
const TableCase table_cases[] = {
    {"ISO-8859-1", 0xE9, U'é'},  {"ISO-8859-1", 0xA0, 0x00A0},  {"ISO-8859-1", 0xBD, U'½'},
    {"ISO-8859-1", 0xFF, U'ÿ'},  {"ISO-8859-1", 0x80, 0},       {"ISO-8859-1", 0x9B, 0},  // C1 controls
    {"ISO-8859-1", 0xAD, 0},     // soft hyphen: no column of its own
    {"ISO-8859-15", 0xA4, U'€'}, {"ISO-8859-15", 0xBD, U'œ'},
    {"KOI8-R", 0x80, U'─'},      {"KOI8-R", 0xC1, U'а'},        {"KOI8-R", 0xA5, U'╔'},
    {"CP1252", 0x80, U'€'},      {"CP1252", 0x81, 0},           // a hole in the set
    {"ANSI_X3.4-1968", 0xE9, 0}, {"EUC-JP", 0xA4, 0},           // only starts a sequence
    {"NO-SUCH-CHARSET", 0xE9, 0},
};

TEST(LocaleCharset, SingleByteTablesFollowTheCLibrary) {
    for (const TableCase &c : table_cases) {
        SCOPED_TRACE(std::string(c.codeset) + " byte " + std::to_string(c.byte));
        const LocaleCharset charset = LocaleCharset::from_codeset(c.codeset);
        EXPECT_FALSE(charset.is_utf8());
        EXPECT_EQ(charset.to_unicode(c.byte), c.character);
        if (c.character) {
            EXPECT_EQ(charset.to_byte(c.character), c.byte);
        }
    }
}

TEST(LocaleCharset, AsciiStandsForItselfAndMissingCharactersHaveNoByte) {
    for (const char *codeset : {"ISO-8859-1", "ANSI_X3.4-1968", "UTF-8"}) {
        const LocaleCharset charset = LocaleCharset::from_codeset(codeset);
        EXPECT_EQ(charset.to_unicode('A'), U'A');
        EXPECT_EQ(charset.to_byte(U'~'), '~');
        EXPECT_EQ(charset.to_byte(U'─'), -1) << codeset;
        EXPECT_EQ(charset.to_byte(U'☺'), -1) << codeset;
    }
    EXPECT_EQ(LocaleCharset::from_codeset("ANSI_X3.4-1968").to_byte(U'é'), -1);
    EXPECT_EQ(LocaleCharset::from_codeset("UTF-8").to_byte(U'é'), -1);  // two bytes, not one
}

TEST(LocaleCharset, Utf8UnderEveryItsNames) {
    for (const char *codeset : {"UTF-8", "utf8", "Utf-8"}) EXPECT_TRUE(LocaleCharset::from_codeset(codeset).is_utf8());
    for (const char *codeset : {"UTF-16", "ISO-8859-1", ""}) EXPECT_FALSE(LocaleCharset::from_codeset(codeset).is_utf8());
}

// Sets LC_ALL, LC_CTYPE, LANG and LOCPATH for one test and puts them back.
class LocaleEnvironment : public ::testing::Test {
protected:
    static constexpr const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};
    void SetUp() override {
        for (size_t i = 0; i < 4; ++i) {
            const char *value = std::getenv(names[i]);
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < 4; ++i) {
            if (saved_[i]) setenv(names[i], saved_[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
    }
    static void set(const char *lc_all, const char *lc_ctype, const char *lang) {
        const char *values[] = {lc_all, lc_ctype, lang};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
    }
    std::optional<std::string> saved_[4];
};

struct EnvironmentCase {
    const char *lc_all, *lc_ctype, *lang;
    bool utf8;
    int byte_of_e_acute;  // -1: the charset has no é of one byte
};

const EnvironmentCase environment_cases[] = {
    {nullptr, nullptr, nullptr, false, -1},                 // nothing set: the C locale
    {"C.UTF-8", "C", "C", true, -1},                        // LC_ALL wins
    {"", "C", "C.UTF-8", false, -1},                        // an empty LC_ALL counts as unset
    {nullptr, "C.UTF-8", "C", true, -1},                    // LC_CTYPE before LANG
    {nullptr, nullptr, "C.UTF-8", true, -1},
    {nullptr, nullptr, "POSIX", false, -1},
    // Named but not installed here: the charset in the name is what the
    // user's terminal was set up for.
    {nullptr, nullptr, "xx_NOWHERE.ISO-8859-1", false, 0xE9},
    {nullptr, nullptr, "xx_NOWHERE.utf8@euro", true, -1},
    {nullptr, nullptr, "xx_NOWHERE", false, -1},
};

TEST_F(LocaleEnvironment, TheVariablesCountAsTheCLibraryCountsThem) {
    const std::string program_locale = std::setlocale(LC_ALL, nullptr);
    for (const EnvironmentCase &c : environment_cases) {
        SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_ctype ? c.lc_ctype : "-") + " " +
                     (c.lang ? c.lang : "-"));
        set(c.lc_all, c.lc_ctype, c.lang);
        const LocaleCharset charset = LocaleCharset::from_environment();
        EXPECT_EQ(charset.is_utf8(), c.utf8) << charset.codeset();
        EXPECT_EQ(charset.to_byte(U'é'), c.byte_of_e_acute);
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), program_locale) << "the program's own locale was changed";
}

// A real Latin-1 locale, made with localedef into a directory of the test's
// own. Its name says nothing of its charset, so only the C library's own
// answer can give ISO-8859-1. Read in a child process: the C library keeps
// what it loaded through LOCPATH for the life of the process, which the leak
// checker would count against the test.
TEST_F(LocaleEnvironment, AnInstalledEightBitLocaleGivesItsCharset) {
    if (!std::filesystem::exists("/usr/share/i18n/locales/en_US") || system("command -v localedef >/dev/null") != 0)
        GTEST_SKIP() << "no locale sources (Debian package locales) or no localedef";
    char dir[] = "/tmp/textwin-locale-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string command = std::string("localedef -i en_US -f ISO-8859-1 ") + dir + "/xx_LATIN 2>/dev/null";
    const int made = system(command.c_str());
    if (made == 0) {
        setenv("LOCPATH", dir, 1);
        set(nullptr, "xx_LATIN", "C.UTF-8");
        EXPECT_EXIT(
            {
                const LocaleCharset charset = LocaleCharset::from_environment();
                std::fprintf(stderr, "codeset %s, utf8 %d, e-acute %d, FCh U+%04X\n", charset.codeset().c_str(),
                             charset.is_utf8(), charset.to_byte(U'\u00e9'), unsigned(charset.to_unicode(0xFC)));
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "codeset ISO-8859-1, utf8 0, e-acute 233, FCh U\\+00FC");
    }
    std::filesystem::remove_all(dir);
    ASSERT_EQ(made, 0) << command;
}

}  // namespace
