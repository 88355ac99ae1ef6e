/*
 * Checks that the five documentation pages fit their text window and keep their expected layout.
 * Each PageText has a title and two null-terminated arrays of lines, `first` and `second`. `lines`
 * copies such an array into a vector, and `blocks` splits that vector into runs of non-blank
 * lines. The first test checks every line of every page for window height, width, leading space
 * and final newline. The second pins each page's row counts and paragraph shape.
 */
#include "reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The terminating null pointer is not copied, so an array holding only the null gives an empty
// vector.
std::vector<std::string> lines(const char *const *text) {
    std::vector<std::string> out;
    for (; *text; ++text) out.emplace_back(*text);
    return out;
}

// Lengths of the runs of non-blank lines (paragraphs and headings).
std::vector<size_t> blocks(const std::vector<std::string> &text) {
    // Only a line that is exactly "\n" ends a run. For example {"a\n", "\n", "b\n", "c\n"} gives
    // {1, 2}. Two blank lines in a row add no zero-length run, because a run is pushed only when
    // it is nonzero.
    std::vector<size_t> out;
    size_t run = 0;
    for (const std::string &line : text) {
        if (line == "\n") {
            if (run) out.push_back(run);
            run = 0;
        } else {
            ++run;
        }
    }
    // The last run has no blank line after it, so it is pushed here.
    if (run) out.push_back(run);
    return out;
}

}  // namespace

TEST(DocumentationTexts, EveryLineFitsThePageWindow) {
    for (const PageText *page : {&page_introduction, &page_registering, &page_selection, &page_libraries, &page_notes}) {
        for (const char *const *part : {page->first, page->second}) {
            const std::vector<std::string> text = lines(part);
            EXPECT_LE(text.size(), 17u) << page->title;
            for (const std::string &line : text) {
                // An ASSERT rather than an EXPECT, because the line.back() call below would be
                // undefined on an empty string.
                ASSERT_FALSE(line.empty());
                EXPECT_EQ(line.back(), '\n') << line;
                if (line == "\n") continue;
                EXPECT_EQ(line[0], ' ') << line;
                // The subtraction leaves out the newline, so the visible width, leading space
                // included, is at most 72.
                EXPECT_LE(line.size() - 1, 72u) << line;
            }
        }
    }
}

TEST(DocumentationTexts, RowsAndParagraphs) {
    struct Expect {
        const PageText *page;
        const char *title;
        size_t first_rows, second_rows;
    };
    const Expect expected[] = {
        {&page_introduction, "[ Introduction ]", 17, 9},
        {&page_registering, "[ Registering ]", 15, 8},
        {&page_selection, "[ Selection ]", 15, 6},
        {&page_libraries, "[ Libraries ]", 15, 7},
        {&page_notes, "[ Notes ]", 9, 13},
    };
    for (const Expect &e : expected) {
        EXPECT_STREQ(e.page->title, e.title);
        EXPECT_EQ(lines(e.page->first).size(), e.first_rows) << e.title;
        EXPECT_EQ(lines(e.page->second).size(), e.second_rows) << e.title;
    }
    EXPECT_EQ(blocks(lines(page_introduction.first)), (std::vector<size_t>{1, 7, 7}));
    EXPECT_EQ(lines(page_introduction.first)[0], " Hardware requirement.\n");
    EXPECT_EQ(blocks(lines(page_introduction.second)), (std::vector<size_t>{1, 6}));
    EXPECT_EQ(lines(page_introduction.second)[0], " Installation\n");
    EXPECT_EQ(blocks(lines(page_registering.first)), (std::vector<size_t>{1, 13}));
    EXPECT_EQ(blocks(lines(page_registering.second)), (std::vector<size_t>{2, 3, 1}));
    // blocks {2, 3, 1} puts a blank line at row 2, so rows 3 to 5 are exactly the three-line
    // block. rfind(..., 0) returns 0 only when the line starts with the 17 spaces.
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(lines(page_registering.second)[static_cast<size_t>(i)].rfind(std::string(17, ' '), 0), 0u);
    EXPECT_EQ(blocks(lines(page_selection.first)), (std::vector<size_t>{1, 13}));
    EXPECT_EQ(blocks(lines(page_libraries.first)), (std::vector<size_t>{1, 13}));
    EXPECT_EQ(blocks(lines(page_notes.first)), (std::vector<size_t>{9}));
    EXPECT_EQ(blocks(lines(page_notes.second)), (std::vector<size_t>{2, 8, 1}));
}
