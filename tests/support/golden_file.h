// Golden files: an expected screen or printout kept in the source tree and
// compared byte for byte.
//
// To regenerate them after an intended change, run the tests with
// TEXTWIN_UPDATE_GOLDEN=1 in the environment (for example
// `TEXTWIN_UPDATE_GOLDEN=1 ctest -LE e2e` in the build directory): every
// golden file a test reaches is rewritten instead of checked. Then read the
// change with `git diff` before committing it.
//
// Screens are in the format of textwin::screen_dump (HeadlessPc::dump): text
// rows, attribute rows of one letter per distinct attribute, and a legend.
// A mismatch shows the screen, then lists the differing cells with their
// text and attributes.
#pragma once

#include "screen_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace golden {

inline std::string path(const std::string &relative) { return std::string(TEXTWIN_SOURCE_DIR) + "/" + relative; }

inline bool updating() {
    const char *update = std::getenv("TEXTWIN_UPDATE_GOLDEN");
    return update && *update && std::string(update) != "0";
}

// True when the file was (re)written because updating() holds.
inline bool update_if_asked(const std::string &file, const std::string &bytes) {
    if (!updating()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in || std::string(std::istreambuf_iterator<char>(in), {}) != bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        EXPECT_TRUE(out.flush()) << "cannot write " << file;
        std::cerr << "golden file written: " << file << "\n";
    }
    return true;
}

inline bool read(const std::string &file, std::string *bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// `relative` is from the top of the source tree.
inline void expect_screen(const std::string &relative, const std::string &dump) {
    const std::string file = path(relative);
    if (update_if_asked(file, dump)) return;
    std::string expected;
    ASSERT_TRUE(read(file, &expected)) << "missing golden screen " << file
                                       << " (TEXTWIN_UPDATE_GOLDEN=1 writes it); the screen:\n" << dump;
    if (dump == expected) return;
    // The differing cells last, where the end of a log shows them.
    ADD_FAILURE() << "the screen:\n" << dump << "differs from " << relative << " in these cells:\n"
                  << textwin::screen_dump_differences(expected, dump);
}

// Any other text (a printout): the differing lines, control characters shown.
inline std::string visible(const std::string &line) {
    std::string out;
    for (unsigned char c : line) {
        if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        else out += static_cast<char>(c);
    }
    return out;
}

inline void expect_text(const std::string &relative, const std::string &actual) {
    const std::string file = path(relative);
    if (update_if_asked(file, actual)) return;
    std::string expected;
    ASSERT_TRUE(read(file, &expected)) << "missing golden file " << file << " (TEXTWIN_UPDATE_GOLDEN=1 writes it)";
    if (actual == expected) return;
    auto split = [](const std::string &text) {
        std::vector<std::string> lines;
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        if (at < text.size()) lines.push_back(text.substr(at));
        return lines;
    };
    const std::vector<std::string> want = split(expected), got = split(actual);
    std::string report;
    int shown = 0;
    for (size_t i = 0; i < std::max(want.size(), got.size()) && shown < 20; ++i) {
        const std::string w = i < want.size() ? visible(want[i]) : "(none)";
        const std::string g = i < got.size() ? visible(got[i]) : "(none)";
        if (w == g) continue;
        report += "line " + std::to_string(i + 1) + ":\n  expected " + w + "\n  got      " + g + "\n";
        ++shown;
    }
    if (report.empty()) report = "the lines agree; the texts differ in the newline at the end\n";
    ADD_FAILURE() << "the text differs from " << relative << " (" << want.size() << " lines expected, "
                  << got.size() << " got):\n" << report;
}

}  // namespace golden
