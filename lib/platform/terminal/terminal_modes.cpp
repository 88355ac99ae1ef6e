/*
 * Keeps a stack of terminal changes, each paired with what undoes it, in fixed storage that signal
 * handlers can read. The record functions fill an Entry and push it, and the count rises only
 * after the entry is fully written. unwind pops entries newest first: it writes undo sequences,
 * points standard output back at the terminal and replays captured output, or puts back saved
 * settings. set_terminal names the descriptors unwind uses and should be called before it.
 */
#include "terminal_modes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <unistd.h>

namespace textwin::terminal::modes {

namespace {

// Kind decides which fields count: Settings uses saved, Sequence uses bytes and length, Capture
// uses the two descriptors. Callers zero the rest.
struct Entry {
    enum Kind { Settings, Sequence, Capture } kind;
    termios saved;
    int real_fd, capture_fd;
    char bytes[128];
    size_t length;
};

// Plain storage: the signal handlers read it.
Entry stack[32];
// Only stack[0] to stack[recorded - 1] are valid; each reader goes by this count.
std::atomic<int> recorded{0};
int input = 0;
int output = 1;
// True when the output descriptor was already non-blocking, so unwind writes to it directly
// instead of switching its flags for each write.
bool output_private = false;

void push(const Entry &entry) {
    const int n = recorded.load();
    // A full stack of 32 drops the new entry without notice, so that change is never undone.
    if (n >= static_cast<int>(sizeof stack / sizeof stack[0])) return;
    stack[n] = entry;
    recorded.store(n + 1);  // only now can a signal handler see it
}

// Writes on the terminal's shared description: non-blocking for the moment
// of the write only, so the shell finds its flags as they were.
bool write_shared(const char *data, size_t size, int patience_ms) {
    // When F_GETFL fails, the flags are left alone and the write goes out in whatever mode the
    // descriptor has.
    const int flags = fcntl(output, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(output, F_SETFL, flags | O_NONBLOCK);
    const bool done = write_patiently(output, data, size, patience_ms);
    // Flags are put back only when this function changed them.
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(output, F_SETFL, flags);
    return done;
}

}  // namespace

void set_terminal(int input_fd, int output_fd) {
    input = input_fd;
    output = output_fd;
    const int flags = fcntl(output_fd, F_GETFL);
    output_private = flags >= 0 && (flags & O_NONBLOCK);
}

int open_private_output(int fd) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    // Opening the /proc link makes a new file description, so O_NONBLOCK here leaves the shell's
    // descriptor as it was. ttyname_r is the fallback, and a result that is not a terminal is
    // closed and reported as -1.
    int own = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) {
        char name[256];
        if (ttyname_r(fd, name, sizeof name) == 0) own = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (own >= 0 && !isatty(own)) {
        close(own);
        own = -1;
    }
    return own;
}

void record_settings(const termios &saved) {
    Entry e{};
    e.kind = Entry::Settings;
    e.saved = saved;
    push(e);
}

void record_sequence(const char *undo) {
    Entry e{};
    e.kind = Entry::Sequence;
    // A longer undo string is cut to the 128 bytes of the buffer.
    e.length = std::min(std::strlen(undo), sizeof e.bytes);
    std::memcpy(e.bytes, undo, e.length);
    push(e);
}

void record_capture(int real_fd, int capture_fd) {
    Entry e{};
    e.kind = Entry::Capture;
    e.real_fd = real_fd;
    e.capture_fd = capture_fd;
    push(e);
}

bool write_patiently(int fd, const char *data, size_t size, int patience_ms) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        // EINTR retries at once. EAGAIN waits in poll for at most patience_ms; a timeout (r == 0)
        // or any other error gives up.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd ready{fd, POLLOUT, 0};
            const int r = poll(&ready, 1, patience_ms);
            if (r > 0 || (r < 0 && errno == EINTR)) continue;
        }
        return false;
    }
    return true;
}

void unwind(int patience_ms) {
    // errno is saved and put back so the code a signal interrupted still sees its own value.
    const int saved_errno = errno;
    bool writable = true;
    // After one write gives up, writable stays false: later sequences and replays are skipped, but
    // settings and dup2 are still done.
    auto send = [&](const char *data, size_t size) {
        if (writable)
            writable = output_private ? write_patiently(output, data, size, patience_ms)
                                      : write_shared(data, size, patience_ms);
    };
    // recorded is read again on each pass and lowered only after its entry is done. An unwind run
    // by a signal handler meanwhile starts at the same count, and this loop then goes on from
    // whatever count it left.
    for (int n = recorded.load(); n > 0; n = recorded.load()) {
        const Entry &e = stack[n - 1];
        if (e.kind == Entry::Sequence) {
            send(e.bytes, e.length);
        } else if (e.kind == Entry::Capture) {
            // Standard output is pointed back at the terminal before the file is replayed. pread
            // from offset 0 in 4096-byte pieces leaves the file position as it was, and it stops
            // at end of file or on an error.
            dup2(e.real_fd, 1);
            char caught[4096];
            off_t at = 0;
            for (ssize_t got; (got = pread(e.capture_fd, caught, sizeof caught, at)) > 0; at += got)
                send(caught, static_cast<size_t>(got));
            close(e.capture_fd);
        } else {
            // Input typed for the program is not the shell's; the settings
            // change at once, without waiting for output to drain.
            tcflush(input, TCIFLUSH);
            tcsetattr(input, TCSANOW, &e.saved);
        }
        recorded.store(n - 1);
    }
    errno = saved_errno;
}

int depth() { return recorded.load(); }

}  // namespace textwin::terminal::modes
