// A print command such as the system spooler: "sh -c COMMAND" in a process
// group of its own, the job on its standard input, its standard output
// discarded and the start of its error output kept for the message. Nothing
// here waits: the pipe is written as far as it takes bytes, the command's
// end is looked for, and it can be stopped for good (the whole group).
#pragma once

#include <string>
#include <sys/types.h>

namespace textwin::terminal {

class PrintCommand {
public:
    PrintCommand() = default;
    ~PrintCommand();
    PrintCommand(const PrintCommand &) = delete;
    PrintCommand &operator=(const PrintCommand &) = delete;

    // 0, or the errno of what failed.
    int start(const std::string &command);
    // Bytes taken (0 when the pipe is full), or -errno (-EPIPE once the
    // command no longer reads).
    ssize_t write_some(const char *data, size_t size);
    // End of the job: the command sees end of input.
    void close_input();
    // Sends sig to the command and everything it started.
    void stop(int sig);
    // True once the command has ended; then status() is its wait status.
    bool ended();
    int status() const { return status_; }
    // The first line the command wrote to its error output, if any.
    std::string error_line();

private:
    void read_errors();

    pid_t pid_ = -1;
    int input_ = -1;
    int errors_ = -1;
    bool stopping_ = false;
    bool ended_ = false;
    int status_ = 0;
    std::string error_text_;
};

}  // namespace textwin::terminal
