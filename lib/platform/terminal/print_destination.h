// Where printed characters go: a file or device (appended to), or a command
// that reads them on its standard input, such as the system spooler. The
// LXPRINTER setting names it: a path, or "|command". Characters are
// collected per job; a job ends when the program next waits for a key
// (end_job) and is then delivered while the program goes on, a piece at a
// time: nothing here ever waits for the destination. Every job has a
// deadline; a job that cannot be delivered whole is reported, one line per
// job, and a print file keeps only whole jobs.
//
// Code page 437 goes out as UTF-8 unless the setting LXPRINTER_CHARSET=cp437
// asks for the PC's own bytes. Control characters (line ends, form feeds,
// printer escapes) pass unchanged either way.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textwin::terminal {

class PrintDestination {
public:
    enum class Charset { Utf8, Cp437 };
    struct Timing {
        int write_ms = 5000;          // for the destination to take the whole job
        int command_grace_ms = 3000;  // for a command to end by itself once it has the job
        int stop_grace_ms = 1000;     // from SIGTERM to SIGKILL
        int reap_ms = 1000;           // for a killed command to go
        int exit_limit_ms = 12000;    // for every job still under way at the program's end
    };

    explicit PrintDestination(std::string setting, Charset charset = Charset::Utf8);
    // LXPRINTER (lxprint.txt in the current directory without it) and
    // LXPRINTER_CHARSET.
    static std::unique_ptr<PrintDestination> from_environment();
    ~PrintDestination();
    PrintDestination(const PrintDestination &) = delete;
    PrintDestination &operator=(const PrintDestination &) = delete;

    void put(char ch);
    // Ends the job being collected and moves delivery on. Never waits.
    void end_job();
    // Moves delivery on as far as it goes now. Never waits.
    void service();
    // True while a job is on its way.
    bool busy() const { return !queue_.empty(); }
    // A wait of ms for something else, shortened while a job is on its way,
    // so that its delivery goes on meanwhile.
    long bounded_wait(long ms) const;
    // At the program's end: ends the job and delivers what is under way,
    // waiting at most limit_ms (all the jobs' deadlines when negative).
    // Returns whether a job is still under way.
    bool finish(long limit_ms = -1);

    // Whether a job failed, and one line per problem for the user.
    bool failed() const { return failed_; }
    const std::vector<std::string> &problems() const { return problems_; }

    Timing timing;
    static constexpr size_t max_job_bytes = 16 << 20;

private:
    struct Job;
    bool advance(Job &job, long now);
    bool write_file(Job &job, long now);
    bool write_command(Job &job, long now);
    void command_verdict(Job &job);
    void stop_command(Job &job, int sig, long now);
    bool due(long since, int allowed_ms, long now) const;
    std::string took_only(const Job &job, long now) const;
    void fail(const std::string &line);
    void note(const std::string &line);
    std::string name() const;

    std::string setting_;
    bool command_;
    Charset charset_;
    std::string collecting_;
    size_t left_out_ = 0;  // bytes beyond max_job_bytes
    std::deque<std::unique_ptr<Job>> queue_;
    long exit_deadline_ = -1;
    bool failed_ = false;
    std::vector<std::string> problems_;
};

}  // namespace textwin::terminal
