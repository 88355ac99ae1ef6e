// Where printed characters go: a file (appended to) or a command that reads
// them on its standard input, such as the system spooler. Chosen by the
// LXPRINTER setting: a path, or "|command". A job ends (file flushed and
// closed, command's input closed so that it submits the job) at end_job().
// Nothing here can crash or hang the program: a destination that fails
// drops the characters and keeps one line that says why.
#pragma once

#include <string>
#include <sys/types.h>

namespace textwin::terminal {

class PrintDestination {
public:
    explicit PrintDestination(std::string setting) : setting_(std::move(setting)) {}
    ~PrintDestination();
    PrintDestination(const PrintDestination &) = delete;
    PrintDestination &operator=(const PrintDestination &) = delete;

    void put(char ch);
    void end_job();
    bool job_open() const { return fd_ >= 0; }
    // The first problem met, as one line for the user; empty when none.
    const std::string &problem() const { return problem_; }
    // How long end_job waits for a command to finish.
    int command_timeout_ms = 3000;

private:
    void open();
    void flush();
    void note(const std::string &line);

    std::string setting_;
    std::string buffer_;
    std::string problem_;
    int fd_ = -1;
    pid_t child_ = -1;
    bool failed_ = false;  // this job's characters are being dropped
};

}  // namespace textwin::terminal
