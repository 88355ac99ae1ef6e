// Files the library writes for the program (print files, kept standard
// output) may meet the file size limit: past it a write must fail, not end
// the program with the terminal still taken.
#pragma once

#include <csignal>

namespace textwin::terminal {

// SIGXFSZ ignored, unless the program set a handler of its own.
inline void keep_file_size_limit_from_killing() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
}

}  // namespace textwin::terminal
