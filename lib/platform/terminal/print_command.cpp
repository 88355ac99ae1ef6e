#include "print_command.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace textwin::terminal {

namespace {
// Keeps a pipe end off descriptors 0-2, so that setting up the command's
// standard streams cannot overwrite it.
int above_standard_streams(int fd) {
    if (fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

void close_if_open(int &fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A command that stops reading must not end the program: its write fails
// instead. A handler the program set itself is left alone.
void keep_broken_pipe_from_killing() {
    struct sigaction current{};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

constexpr size_t error_text_kept = 512;
}  // namespace

PrintCommand::~PrintCommand() {
    if (pid_ > 0 && !ended_) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, WNOHANG);
    }
    close_if_open(input_);
    close_if_open(errors_);
}

int PrintCommand::start(const std::string &command) {
    int in[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) return errno;
    if (pipe2(err, O_CLOEXEC) != 0) {
        const int e = errno;
        ::close(in[0]);
        ::close(in[1]);
        return e;
    }
    for (int *fd : {&in[0], &in[1], &err[0], &err[1]}) *fd = above_standard_streams(*fd);
    if (in[0] < 0 || in[1] < 0 || err[0] < 0 || err[1] < 0) {
        for (int *fd : {&in[0], &in[1], &err[0], &err[1]}) close_if_open(*fd);
        return EMFILE;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that stopping it stops what it started too;
    // the signals we ignore and any we block are the command's own again.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t to_default, none;
    sigemptyset(&to_default);
    sigaddset(&to_default, SIGPIPE);
    sigaddset(&to_default, SIGXFSZ);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &to_default);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string text = command;
    char sh[] = "sh", dash_c[] = "-c";
    char *argv[] = {sh, dash_c, text.data(), nullptr};
    const int result = posix_spawn(&pid_, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(err[1]);
    if (result != 0) {
        pid_ = -1;
        ::close(in[1]);
        ::close(err[0]);
        return result;
    }
    input_ = in[1];
    errors_ = err[0];
    fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
    fcntl(errors_, F_SETFL, fcntl(errors_, F_GETFL) | O_NONBLOCK);
    keep_broken_pipe_from_killing();
    return 0;
}

ssize_t PrintCommand::write_some(const char *data, size_t size) {
    if (input_ < 0) return -EPIPE;
    const ssize_t n = ::write(input_, data, size);
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -errno;
    return n;
}

void PrintCommand::close_input() { close_if_open(input_); }

void PrintCommand::stop(int sig) {
    if (pid_ <= 0 || ended_) return;
    stopping_ = true;
    kill(-pid_, sig);
    // A stopped process acts on SIGTERM only once it runs again.
    if (sig != SIGKILL) kill(-pid_, SIGCONT);
}

bool PrintCommand::ended() {
    if (ended_ || pid_ <= 0) return true;
    read_errors();
    if (stopping_) {
        // Once the command itself has gone, what it started and left behind
        // goes too; the group's number stays ours until the command is reaped.
        siginfo_t info{};
        if (waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
            kill(-pid_, SIGKILL);
    }
    const pid_t done = waitpid(pid_, &status_, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return false;
    // ECHILD: the program lets its children be reaped for it; the status is
    // lost then.
    if (done < 0) status_ = 0;
    ended_ = true;
    read_errors();
    return true;
}

void PrintCommand::read_errors() {
    char buffer[512];
    while (errors_ >= 0) {
        const ssize_t n = ::read(errors_, buffer, sizeof buffer);
        if (n > 0) {
            if (error_text_.size() < error_text_kept)
                error_text_.append(buffer, std::min(static_cast<size_t>(n), error_text_kept - error_text_.size()));
            continue;
        }
        if (n == 0) close_if_open(errors_);
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

std::string PrintCommand::error_line() {
    read_errors();
    std::string line;
    for (char c : error_text_) {
        if (c == '\n') {
            if (line.empty()) continue;
            break;
        }
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() > 160) line.resize(160);
    return line;
}

}  // namespace textwin::terminal
