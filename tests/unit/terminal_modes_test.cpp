// The stack of terminal modes on a pseudo-terminal: changes undone newest
// first, the settings put back last, and a terminal that takes no output
// holds nobody up.
#include "terminal_modes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace modes = textwin::terminal::modes;

namespace {

// A pseudo-terminal pair whose slave end stands in for the terminal; whatever unwind writes to the
// slave can be read back from the master.
struct Pty {
    int master = -1, slave = -1, output = -1;
    Pty() {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        output = modes::open_private_output(slave);
        // The modes code is given the slave and a separate descriptor for it; the last test passes
        // the slave twice instead.
        modes::set_terminal(slave, output);
    }
    ~Pty() {
        // Resumes output in case a test stopped it with TCOOFF, before the descriptors are closed.
        tcflow(slave, TCOON);
        close(output);
        close(slave);
        close(master);
    }
    std::string read_all() const {
        std::string got;
        char buffer[256];
        const int flags = fcntl(master, F_GETFL);
        // Non-blocking, so the loop ends as soon as the master holds nothing more instead of
        // waiting for output.
        fcntl(master, F_SETFL, flags | O_NONBLOCK);
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
        return got;
    }
    // Records the settings, then changes them to raw mode.
    termios go_raw() const {
        termios saved{};
        tcgetattr(slave, &saved);
        // The recorded settings take one place on the stack, so two sequences recorded later give
        // a depth of 3.
        modes::record_settings(saved);
        termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        return saved;
    }
};

// Compares only the flag words and control characters; line speeds are not compared.
bool same_settings(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

TEST(TerminalModes, UndoesNewestFirstAndPutsTheSettingsBack) {
    Pty pty;
    ASSERT_GE(pty.output, 0) << "no private descriptor for the terminal";
    const termios saved = pty.go_raw();
    modes::record_sequence("[alt off]");
    modes::record_sequence("[wrap on]");
    // Two sequences plus the recorded settings.
    EXPECT_EQ(modes::depth(), 3);
    modes::unwind(100);
    EXPECT_EQ(modes::depth(), 0);
    // The sequence recorded last comes out first.
    EXPECT_EQ(pty.read_all(), "[wrap on][alt off]");
    termios now{};
    tcgetattr(pty.slave, &now);
    EXPECT_TRUE(same_settings(now, saved));
    modes::unwind(100);  // nothing left: nothing happens
    EXPECT_EQ(pty.read_all(), "");
}

TEST(TerminalModes, AStalledTerminalCostsOnePatienceAndTheSettingsStillComeBack) {
    Pty pty;
    const termios saved = pty.go_raw();
    for (int i = 0; i < 6; ++i) modes::record_sequence("[undo]");
    // Stops output on the slave, so nothing unwind writes can reach the master while it runs.
    ASSERT_EQ(tcflow(pty.slave, TCOOFF), 0);
    const auto begun = std::chrono::steady_clock::now();
    modes::unwind(200);
    const auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_LT(took, std::chrono::milliseconds(1500)) << "each undo waited for the stalled terminal";
    termios now{};
    tcgetattr(pty.slave, &now);
    EXPECT_TRUE(same_settings(now, saved));
    // Checks the slave descriptor itself, which must still be blocking once unwind is done.
    const int flags = fcntl(pty.slave, F_GETFL);
    EXPECT_FALSE(flags & O_NONBLOCK) << "the shared descriptor's flags were changed";
}

TEST(TerminalModes, WithoutAPrivateDescriptorTheSharedOneIsLeftBlocking) {
    Pty pty;
    // Registers the slave as both terminal and output, so unwind has no second descriptor to use.
    modes::set_terminal(pty.slave, pty.slave);
    pty.go_raw();
    modes::record_sequence("[undo]");
    modes::unwind(100);
    EXPECT_EQ(pty.read_all(), "[undo]");
    // The sequence is still written, and the slave is still blocking afterwards.
    EXPECT_FALSE(fcntl(pty.slave, F_GETFL) & O_NONBLOCK);
}
