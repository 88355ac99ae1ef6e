/*
 * Reads the arguments before anything else and returns an exit code. Only `--help` and `--version`
 * are accepted; any other argument is refused at once with code 2. When both flags are given, the
 * help wins, and a failed write to `out` gives code 1 with the reason sent to `err`.
 */
#include "command_line.h"

#include <cerrno>
#include <cstring>
#include <string>

#ifndef TEXTWIN_VERSION
#error "TEXTWIN_VERSION (the project version) must be defined by the build"
#endif

namespace {

// An argument quoted in a message: control characters would break the one
// line (or be taken as commands by the terminal), so they are shown as '?'.
std::string printable(const char *argument) {
    std::string shown;
    for (const char *s = argument; *s; ++s) {
        const auto byte = static_cast<unsigned char>(*s);
        // Bytes below 0x20 and 0x7F become '?'. Bytes from 0x80 up pass through unchanged.
        shown += (byte < 0x20 || byte == 0x7F) ? '?' : *s;
    }
    return shown;
}

int answer(std::FILE *out, std::FILE *err, const ProgramDescription &program, const std::string &text) {
    // errno is cleared first so that a leftover value is not reported as the cause. If no cause is
    // recorded, the message ends without ": reason".
    errno = 0;
    // The flush and the error-flag check catch failures that fputs alone would leave buffered and
    // unnoticed.
    const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out);
    if (written) return 0;
    const int error = errno;
    std::fprintf(err, "%s: cannot write to standard output%s%s\n", program.name, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

}  // namespace

const char *program_version() { return TEXTWIN_VERSION; }

int program_command_line(int argc, const char *const *argv, const ProgramDescription &program, std::FILE *out,
                         std::FILE *err) {
    bool help = false, version = false;
    // Every argument is checked before any answer is written, so a bad argument anywhere means
    // nothing at all goes to `out`.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            std::fprintf(err, "%s: unknown argument '%s' (try --help)\n", program.name, printable(argv[i]).c_str());
            return 2;
        }
    }
    if (help) return answer(out, err, program, program.help);
    // Prints the program name and the build-defined version on one line, for example "lxread
    // 1.0.0".
    if (version) return answer(out, err, program, std::string(program.name) + " " + program_version() + "\n");
    return -1;
}
