#include "print_destination.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace textwin::terminal {

namespace {
bool is_command(const std::string &setting) { return !setting.empty() && setting[0] == '|'; }
std::string command_of(const std::string &setting) { return setting.substr(1); }

void sleep_ms(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}
}  // namespace

PrintDestination::~PrintDestination() { end_job(); }

void PrintDestination::note(const std::string &line) {
    if (problem_.empty()) problem_ = line;
}

void PrintDestination::open() {
    failed_ = false;
    if (is_command(setting_)) {
        // A command that stops reading must not kill the program with
        // SIGPIPE: the failed write is reported instead.
        signal(SIGPIPE, SIG_IGN);
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) {
            failed_ = true;
            note("printing failed: cannot start '" + command_of(setting_) + "': " + std::strerror(errno));
            return;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            failed_ = true;
            note("printing failed: cannot start '" + command_of(setting_) + "': " + std::strerror(errno));
            return;
        }
        if (pid == 0) {
            dup2(pipe_fds[0], 0);
            const int null_fd = ::open("/dev/null", O_WRONLY);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            signal(SIGPIPE, SIG_DFL);
            execl("/bin/sh", "sh", "-c", command_of(setting_).c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipe_fds[0]);
        fcntl(pipe_fds[1], F_SETFD, FD_CLOEXEC);
        fd_ = pipe_fds[1];
        child_ = pid;
        return;
    }
    fd_ = ::open(setting_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed_ = true;
        note("printing failed: cannot open '" + setting_ + "': " + std::strerror(errno));
    }
}

void PrintDestination::put(char ch) {
    if (fd_ < 0 && !failed_) open();
    if (failed_) return;
    buffer_ += ch;
    if (buffer_.size() >= 4096) flush();
}

void PrintDestination::flush() {
    size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            note(is_command(setting_) ? "printing failed: '" + command_of(setting_) + "' took no more of the printout"
                                      : "printing failed: cannot write '" + setting_ + "': " + std::strerror(errno));
        } else {
            done += static_cast<size_t>(n);
        }
    }
    buffer_.clear();
}

void PrintDestination::end_job() {
    if (fd_ >= 0) {
        flush();
        close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
    failed_ = false;
    if (child_ > 0) {
        int status = 0;
        pid_t done = 0;
        for (int waited = 0; waited <= command_timeout_ms; waited += 10) {
            done = waitpid(child_, &status, WNOHANG);
            if (done != 0) break;
            sleep_ms(10);
        }
        const std::string command = command_of(setting_);
        if (done == 0) {
            kill(child_, SIGTERM);
            waitpid(child_, &status, 0);
            note("printing: '" + command + "' did not finish and was stopped");
        } else if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            // The command's own verdict says more than a cut-short write.
            problem_ = "printing failed: '" + command + "' ended with exit status " +
                       std::to_string(WEXITSTATUS(status));
        } else if (done > 0 && WIFSIGNALED(status)) {
            note("printing failed: '" + command + "' was killed by signal " + std::to_string(WTERMSIG(status)));
        }
        child_ = -1;
    }
}

}  // namespace textwin::terminal
