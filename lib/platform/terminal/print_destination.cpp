/*
 * Collects printed characters into jobs and delivers them one at a time, without blocking, to a
 * file, FIFO or device, or to a shell command when the setting starts with '|'. put appends to the
 * collecting buffer, turning code page 437 bytes into UTF-8 when asked. end_job moves that buffer
 * into the queue, and service moves the front job on; advance either finishes a job or returns
 * false to be called again later. Problems are gathered through note and fail, without repeats and
 * capped in number. finish, also run by the destructor, sets a deadline for the program's end;
 * after it, jobs not yet begun are dropped and waiting stages give up.
 */
#include "print_destination.h"

#include "cp437.h"
#include "print_command.h"
#include "print_file.h"
#include "monotonic_clock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>

namespace textwin::terminal {

namespace {
void sleep_ms(long ms) {
    // Splits the delay into whole seconds and nanoseconds: 1250 gives {1, 250000000}.
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

std::string seconds(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    // Only tenths are shown: 1250 gives "1.2 s" and 3000 gives "3 s".
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

std::string bytes(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// How often delivery moves on while a job is under way.
constexpr long delivery_tick_ms = 20;
// note keeps at most this many lines, plus one more saying that further problems followed.
constexpr size_t most_problems = 5;
}  // namespace

struct PrintDestination::Job {
    // A command job goes from Writing to CommandEnding once its input is closed, then to Stopping
    // after SIGTERM and to Killing after SIGKILL; a file job stays in Writing.
    enum class Stage { Opening, Writing, CommandEnding, Stopping, Killing };
    std::string data;
    size_t sent = 0;
    Stage stage = Stage::Opening;
    bool started = false;
    long started_at = 0;
    long stage_started_at = 0;
    PrintFile file;
    PrintCommand command;
    std::string stop_reason;  // why the command is being stopped
};

PrintDestination::PrintDestination(std::string setting, Charset charset)
    : setting_(std::move(setting)), command_(!setting_.empty() && setting_[0] == '|'), charset_(charset) {}

PrintDestination::~PrintDestination() { finish(); }

std::unique_ptr<PrintDestination> PrintDestination::from_environment() {
    const char *target = std::getenv("LXPRINTER");
    const char *charset_name = std::getenv("LXPRINTER_CHARSET");
    Charset charset = Charset::Utf8;
    bool known = true;
    if (charset_name && *charset_name) {
        if (!strcasecmp(charset_name, "cp437") || !strcasecmp(charset_name, "ibm437")) charset = Charset::Cp437;
        else known = !strcasecmp(charset_name, "utf-8") || !strcasecmp(charset_name, "utf8");
    }
    // Without LXPRINTER, jobs go to lxprint.txt, a path relative to the working directory.
    auto destination = std::make_unique<PrintDestination>(target && *target ? target : "lxprint.txt", charset);
    if (!known)
        destination->note(std::string("LXPRINTER_CHARSET=") + charset_name +
                          " is not known (utf-8 or cp437); printing was done in UTF-8");
    return destination;
}

std::string PrintDestination::name() const { return "'" + (command_ ? setting_.substr(1) : setting_) + "'"; }

void PrintDestination::note(const std::string &line) {
    // A repeated line is dropped. Once most_problems lines are kept, one marker line is added, and
    // after that new lines are dropped silently.
    if (std::find(problems_.begin(), problems_.end(), line) != problems_.end()) return;
    if (problems_.size() < most_problems) problems_.push_back(line);
    else if (problems_.size() == most_problems) problems_.push_back("printing: more problems followed");
}

void PrintDestination::fail(const std::string &line) {
    failed_ = true;
    note("printing failed: " + line);
}

void PrintDestination::put(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    const size_t before = collecting_.size();
    // Once the buffer holds max_job_bytes, further characters are only counted; end_job reports
    // that count with the job.
    if (before >= max_job_bytes) {
        ++left_out_;
        return;
    }
    // Below 80h code page 437 is ASCII, and the control characters are the
    // printer's own.
    if (charset_ == Charset::Utf8 && byte >= 0x80) append_utf8(collecting_, cp437_to_unicode(byte));
    else collecting_ += ch;
}

void PrintDestination::end_job() {
    if (!collecting_.empty()) {
        auto job = std::make_unique<Job>();
        // The swap leaves collecting_ empty for the next job without copying the data.
        job->data.swap(collecting_);
        if (left_out_ > 0)
            fail("a print job longer than " + bytes(max_job_bytes) + " was cut there; " + bytes(left_out_) +
                 " were left out");
        left_out_ = 0;
        queue_.push_back(std::move(job));
    }
    // Runs even when nothing new was queued, so each end of a job also moves earlier jobs on.
    service();
}

// While delivery is under way, a caller waiting for input wakes at least every delivery_tick_ms so
// that service can run.
long PrintDestination::bounded_wait(long ms) const { return busy() ? std::min(ms, delivery_tick_ms) : ms; }

void PrintDestination::service() {
    const long now = now_ms();
    while (!queue_.empty() && advance(*queue_.front(), now)) queue_.pop_front();
}

bool PrintDestination::finish(long limit_ms) {
    end_job();
    const long start = now_ms();
    // The first call fixes the program's end deadline; later calls keep it.
    if (exit_deadline_ < 0) exit_deadline_ = start + timing.exit_limit_ms;
    // A negative limit waits until nothing is busy. The result says whether delivery is still
    // under way.
    while (busy() && (limit_ms < 0 || now_ms() - start < limit_ms)) {
        sleep_ms(delivery_tick_ms);
        service();
    }
    return busy();
}

bool PrintDestination::due(long since, int allowed_ms, long now) const {
    // Also due once the end deadline has passed, so every waiting stage gives up at the program's
    // end without waiting out its own allowance.
    return now - since >= allowed_ms || (exit_deadline_ >= 0 && now >= exit_deadline_);
}

std::string PrintDestination::took_only(const Job &job, long now) const {
    const std::string part = bytes(job.sent) + " of " + std::to_string(job.data.size());
    // The wording tells whether write_ms ran out or the end deadline cut the job short first.
    if (now - job.started_at < timing.write_ms) return "had taken only " + part + " when the program ended";
    return "took only " + part + " within " + seconds(timing.write_ms);
}

// Moves one job on; true once it is over (delivered or given up).
bool PrintDestination::advance(Job &job, long now) {
    if (!job.started) {
        // A job not yet begun when the end deadline has passed is dropped, not started.
        if (exit_deadline_ >= 0 && now >= exit_deadline_) {
            fail("the program ended before a print job (" + bytes(job.data.size()) + ") could be printed");
            return true;
        }
        job.started = true;
        job.started_at = now;
        // A shell given nothing to run would end at once with status 0, the
        // job unread, as if it had been printed.
        if (command_ && setting_.find_first_not_of(" \t", 1) == std::string::npos) {
            fail("LXPRINTER names no command after '|'; the job (" + bytes(job.data.size()) + ") was not printed");
            return true;
        }
        const int error = command_ ? job.command.start(setting_.substr(1)) : job.file.open(setting_);
        if (error != 0) {
            struct stat st{};
            const std::string lost = "; the job (" + bytes(job.data.size()) + ") was not printed";
            if (command_) fail("cannot start " + name() + ": " + std::strerror(error) + lost);
            else if (error == ENXIO && stat(setting_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
                fail("no program is reading the FIFO " + name() + lost);
            else fail("cannot open " + name() + ": " + std::strerror(error) + lost);
            return true;
        }
        job.stage = Job::Stage::Writing;
    }
    return command_ ? write_command(job, now) : write_file(job, now);
}

bool PrintDestination::write_file(Job &job, long now) {
    const std::string lost = "; the job (" + bytes(job.data.size()) + ") was not printed";
    // A regular file is locked before its first byte is written. While another program holds the
    // lock, the job waits until write_ms after its start.
    if (job.file.regular() && job.sent == 0 && !job.file.try_lock()) {
        if (!due(job.started_at, timing.write_ms, now)) return false;
        fail(name() + " stayed locked by another program for " + seconds(timing.write_ms) + lost);
        return true;
    }
    int error = 0;
    while (job.sent < job.data.size()) {
        const ssize_t n = job.file.write_some(job.data.data() + job.sent, job.data.size() - job.sent);
        // A result of 0 leaves error at 0, so the job waits for a later call instead of failing.
        if (n <= 0) {
            error = static_cast<int>(-n);
            break;
        }
        job.sent += static_cast<size_t>(n);
    }
    if (job.sent == job.data.size()) {
        if (const int close_error = job.file.close())
            fail("closing " + name() + " failed: " + std::strerror(close_error) + "; the job (" +
                 bytes(job.data.size()) + ") may be incomplete");
        return true;
    }
    // With no error, the job is tried again until write_ms has passed since it started.
    if (error == 0 && !due(job.started_at, timing.write_ms, now)) return false;
    const std::string part = bytes(job.sent) + " of " + std::to_string(job.data.size());
    const std::string what =
        error ? "cannot write " + name() + ": " + std::strerror(error) : name() + " " + took_only(job, now);
    if (!job.file.regular()) {
        // A FIFO or a device cannot be taken back from.
        fail(what + (job.sent ? "; the rest was not printed" : lost));
        return true;
    }
    // For a regular file, take_back's result decides how the partial job is reported.
    switch (job.file.take_back()) {
    case PrintFile::TakeBack::Nothing:
        fail(what + lost + ", the file is as it was");
        break;
    case PrintFile::TakeBack::Done:
        fail(what + "; the unfinished job (" + part + ") was taken back out, the file is as it was");
        break;
    case PrintFile::TakeBack::OtherWriter:
        fail(what + "; " + part + " of the unfinished job stay in the file, since another program wrote to it meanwhile");
        break;
    case PrintFile::TakeBack::Failed:
        fail(what + "; " + part + " of the unfinished job stay in the file (cannot take them back out: " +
             std::strerror(job.file.take_back_error()) + ")");
        break;
    }
    return true;
}

void PrintDestination::stop_command(Job &job, int sig, long now) {
    job.command.stop(sig);
    job.command.close_input();
    // Signals and closes input together, so the command is not left waiting for more of the job.
    job.stage = sig == SIGKILL ? Job::Stage::Killing : Job::Stage::Stopping;
    job.stage_started_at = now;
}

bool PrintDestination::write_command(Job &job, long now) {
    if (job.stage == Job::Stage::Writing) {
        bool broken = false;
        while (job.sent < job.data.size()) {
            const ssize_t n = job.command.write_some(job.data.data() + job.sent, job.data.size() - job.sent);
            if (n <= 0) {
                // Only a negative result means the command no longer reads; 0 means the pipe is
                // full for now.
                broken = n < 0;
                break;
            }
            job.sent += static_cast<size_t>(n);
        }
        if (job.sent == job.data.size() || broken) {
            // Sent whole, or the command no longer reads: its end tells.
            job.command.close_input();
            job.stage = Job::Stage::CommandEnding;
            job.stage_started_at = now;
        } else if (due(job.started_at, timing.write_ms, now)) {
            // Stopped before its input ends, so that it does not act on a
            // part of the job.
            job.stop_reason = took_only(job, now);
            stop_command(job, SIGTERM, now);
            return false;
        } else {
            return false;
        }
    }
    // Checked right after writing ends and in every later stage, so a command that has ended is
    // judged at once.
    if (job.command.ended()) {
        command_verdict(job);
        return true;
    }
    switch (job.stage) {
    case Job::Stage::CommandEnding:
        if (due(job.stage_started_at, timing.command_grace_ms, now)) {
            const std::string had = " after it had the job (" + bytes(job.sent) + ")";
            // As with took_only, the words tell whether the grace ran out or the end deadline came
            // first.
            job.stop_reason = now - job.stage_started_at < timing.command_grace_ms
                                  ? "had not ended when the program ended" + had
                                  : "did not end within " + seconds(timing.command_grace_ms) + had;
            stop_command(job, SIGTERM, now);
        }
        return false;
    case Job::Stage::Stopping:
        // A command that SIGTERM has not ended within stop_grace_ms gets SIGKILL.
        if (due(job.stage_started_at, timing.stop_grace_ms, now)) stop_command(job, SIGKILL, now);
        return false;
    case Job::Stage::Killing:
        // The only way left: it gets its time even at the program's end.
        if (now - job.stage_started_at < timing.reap_ms) return false;
        fail(name() + " " + job.stop_reason + " and did not end even after SIGKILL");
        return true;
    default:
        return false;
    }
}

void PrintDestination::command_verdict(Job &job) {
    const int status = job.command.status();
    const std::string said = job.command.error_line();
    const std::string its_words = said.empty() ? "" : " (" + said + ")";
    const std::string part = job.sent < job.data.size()
                                 ? "; " + bytes(job.sent) + " of " + std::to_string(job.data.size()) + " were sent to it"
                                 : "; it had the whole job (" + bytes(job.sent) + ")";
    // The stop stages are reported by the reason for stopping, not by the wait status, since the
    // signal came from here.
    if (job.stage == Job::Stage::Killing) {
        fail(name() + " " + job.stop_reason + " and was killed with SIGKILL, since SIGTERM did not end it");
    } else if (job.stage == Job::Stage::Stopping) {
        fail(name() + " " + job.stop_reason + " and was stopped with SIGTERM");
    } else if (WIFSIGNALED(status)) {
        fail(name() + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
             ")" + part);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        fail(name() + " ended with exit status " + std::to_string(WEXITSTATUS(status)) + its_words + part);
    } else if (job.sent < job.data.size()) {
        fail(name() + " ended before it had read the whole job" + its_words + part);
    }
}

}  // namespace textwin::terminal
