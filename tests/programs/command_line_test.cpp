// The programs' command line: --help and --version answer and end, every
// other argument is refused with one line and exit code 2, and nothing at
// all happens without arguments.
#include "command_line.h"
#include "config_help.h"
#include "reader_help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const ProgramDescription reader{"lxread", reader_help_text};

struct Outcome {
    int code;
    std::string out, err;
};

std::string contents(std::FILE *file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

Outcome run(const ProgramDescription &program, std::vector<const char *> arguments) {
    arguments.insert(arguments.begin(), program.name);
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    const int code = program_command_line(static_cast<int>(arguments.size()), arguments.data(), program, out, err);
    return {code, contents(out), contents(err)};
}

struct Case {
    std::vector<const char *> arguments;
    int code;
    std::string refusal;  // the whole of standard error for code 2
};

TEST(CommandLine, EachArgumentListGetsItsAnswer) {
    const std::string help = reader_help_text;
    const std::string version = std::string("lxread ") + program_version() + "\n";
    const Case cases[] = {
        {{}, -1, ""},
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--help", "--version"}, 0, ""},
        {{"--version", "--help"}, 0, ""},
        {{"--version", "--version"}, 0, ""},
        {{"-h"}, 2, "lxread: unknown argument '-h' (try --help)\n"},
        {{"--HELP"}, 2, "lxread: unknown argument '--HELP' (try --help)\n"},
        {{"--vers"}, 2, "lxread: unknown argument '--vers' (try --help)\n"},
        {{"--help=1"}, 2, "lxread: unknown argument '--help=1' (try --help)\n"},
        {{"lettrix.cfg"}, 2, "lxread: unknown argument 'lettrix.cfg' (try --help)\n"},
        {{""}, 2, "lxread: unknown argument '' (try --help)\n"},
        {{"--"}, 2, "lxread: unknown argument '--' (try --help)\n"},
        // A bad argument wins over a good one, wherever it stands.
        {{"--help", "x"}, 2, "lxread: unknown argument 'x' (try --help)\n"},
        {{"y", "--version"}, 2, "lxread: unknown argument 'y' (try --help)\n"},
        // Control characters stay out of the one line and out of the terminal.
        {{"a\nb\x1b[2J\x7f"}, 2, "lxread: unknown argument 'a?b?[2J?' (try --help)\n"},
        // Other bytes (a UTF-8 name) are shown as given.
        {{"Zo\xc3\xab"}, 2, "lxread: unknown argument 'Zo\xc3\xab' (try --help)\n"},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const char *a : c.arguments) shown += std::string(" [") + a + "]";
        SCOPED_TRACE("arguments:" + shown);
        const Outcome o = run(reader, c.arguments);
        EXPECT_EQ(o.code, c.code);
        if (c.code == 2) {
            EXPECT_EQ(o.err, c.refusal);
            EXPECT_EQ(o.out, "");
        } else if (c.code == 0) {
            const bool wants_help = std::string(c.arguments[0]) == "--help" ||
                                    (c.arguments.size() > 1 && std::string(c.arguments[1]) == "--help");
            EXPECT_EQ(o.out, wants_help ? help : version);
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, "");
        }
    }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    EXPECT_TRUE(std::regex_match(program_version(), std::regex(R"(\d+\.\d+\.\d+)"))) << program_version();
    EXPECT_EQ(run({"lxconfig", config_help_text}, {"--version"}).out,
              std::string("lxconfig ") + program_version() + "\n");
}

TEST(CommandLine, AnswerThatCannotBeWrittenIsAFailure) {
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::FILE *err = std::tmpfile();
    const char *arguments[] = {"lxread", "--help"};
    EXPECT_EQ(program_command_line(2, arguments, reader, full, err), 1);
    std::fclose(full);
    EXPECT_EQ(contents(err), "lxread: cannot write to standard output: No space left on device\n");
}

// The help names every variable the program reads, says what the program
// does and which files it uses, and fits an 80-column terminal.
TEST(CommandLine, HelpTextsNameTheirEnvironmentAndFit) {
    struct Help {
        const char *text;
        std::vector<std::string> mentions;
    };
    const Help helps[] = {
        {reader_help_text,
         {"Usage: lxread [--help | --version]", "documentation pages", "order letter", "Alt-X", "Ctrl-Enter",
          "lxprint.txt", "LXPRINTER ", "LXPRINTER_CHARSET", "ESCDELAY", "NO_COLOR", "COLORTERM", "TERM",
          "Exit status"}},
        {config_help_text,
         {"Usage: lxconfig [--help | --version]", "lettrix.cfg", "Sound", "Alt-X", "Ctrl-Enter", "ESCDELAY",
          "NO_COLOR", "COLORTERM", "TERM", "Exit status"}},
    };
    for (const Help &h : helps) {
        const std::string text = h.text;
        SCOPED_TRACE(text.substr(0, text.find('\n')));
        for (const std::string &word : h.mentions) EXPECT_NE(text.find(word), std::string::npos) << word;
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 79u) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        }
    }
    // lxconfig prints nothing, so the printer settings are not its own.
    EXPECT_EQ(std::string(config_help_text).find("LXPRINTER"), std::string::npos);
}

}  // namespace
