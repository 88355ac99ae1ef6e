// How a save goes.
//
// Normally a copy is made beside the file (beside the file a symbolic link
// names, when it is one), given the file's owner, group, permissions and
// extended attributes, written, flushed to disk and renamed over the file:
// a crash leaves the old file or the new one.
//
// The file is written in place instead when such a copy cannot be made or
// would change what the user set up: the directory takes no new file; the
// file has more than one hard link (a rename would give this name a file of
// its own and leave the other names with the old contents); or the copy
// cannot get the file's owner, group, permissions or attributes (a file of
// another user, shared through its group). In place, the bytes go out in
// one write at the start of the file and are flushed before the file is cut
// to their length, so at no time is the file shorter than the new contents;
// a write that fails puts the old bytes back. A small file lies in one disk
// block, which the disk writes whole.
#include "file_save.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Signals that would end the program wait until the save is over and act
// right after it, so an interrupted save leaves no copy behind. Faults of
// the program itself are not held. A file-size limit makes the write fail
// (and the save report it) instead of ending the program.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigfillset(&held);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ}) sigdelset(&held, sig);
        sigprocmask(SIG_BLOCK, &held, &old_mask_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &old_size_action_);
    }
    ~SignalsHeld() {
        sigaction(SIGXFSZ, &old_size_action_, nullptr);
        sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t old_mask_{};
    struct sigaction old_size_action_ {};
};

bool write_whole(int fd, const void *bytes, size_t size, off_t offset) {
    ssize_t written;
    do {
        written = pwrite(fd, bytes, size, offset);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(size);
}

std::string directory_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself reaches the disk (some file systems cannot flush a
// directory; the rename is done either way).
void flush_directory(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The file's extended attributes (its access control list among them) on
// the copy; true when the copy has exactly the file's attributes.
bool same_attributes(int from, int to) {
    ssize_t size = flistxattr(from, nullptr, 0);
    if (size < 0) return errno == ENOTSUP && flistxattr(to, nullptr, 0) <= 0;
    std::vector<char> names(static_cast<size_t>(size) + 1, '\0');
    size = flistxattr(from, names.data(), names.size() - 1);
    if (size < 0) return false;
    for (const char *name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        ssize_t length = fgetxattr(from, name, nullptr, 0);
        if (length < 0) return false;
        std::vector<char> value(static_cast<size_t>(length) + 1);
        length = fgetxattr(from, name, value.data(), value.size() - 1);
        if (length < 0 || fsetxattr(to, name, value.data(), static_cast<size_t>(length), 0) != 0) return false;
    }
    // Nothing more than the file has (a directory's default list, say).
    return flistxattr(to, nullptr, 0) == size;
}

enum class Copy { Saved, Failed, NotPossible };

// A copy beside `target` renamed over it. `old_fd` and `old` describe the
// file being replaced; without one (old_fd < 0) the new file is for its
// owner only.
Copy save_by_rename(const std::string &target, int old_fd, const struct stat &old, const void *bytes, size_t size) {
    std::string temp = target + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Copy::NotPossible;
    auto give_up = [&](Copy result) {
        close(fd);
        unlink(temp.c_str());
        return result;
    };
    struct stat made {};
    if (old_fd >= 0) {
        if (fstat(fd, &made) != 0) return give_up(Copy::NotPossible);
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
            return give_up(Copy::NotPossible);
        // The mode last: a change of owner clears the set-id bits.
        if (!same_attributes(old_fd, fd) || fchmod(fd, old.st_mode & 07777) != 0 || fstat(fd, &made) != 0 ||
            made.st_uid != old.st_uid || made.st_gid != old.st_gid || (made.st_mode & 07777) != (old.st_mode & 07777))
            return give_up(Copy::NotPossible);
    } else if (fchmod(fd, 0600) != 0) {
        return give_up(Copy::Failed);
    }
    if (!write_whole(fd, bytes, size, 0) || fsync(fd) != 0) return give_up(Copy::Failed);
    if (close(fd) != 0) {
        unlink(temp.c_str());
        return Copy::Failed;
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return Copy::Failed;
    }
    flush_directory(directory_of(target));
    return Copy::Saved;
}

SaveResult save_in_place(int fd, const struct stat &old, const void *bytes, size_t size) {
    // What the write covers, to put back should it fail (not readable when
    // the file is write-only).
    std::vector<char> before(size);
    const ssize_t kept = pread(fd, before.data(), size, 0);
    if (!write_whole(fd, bytes, size, 0)) {
        if (kept > 0) write_whole(fd, before.data(), static_cast<size_t>(kept), 0);
        if (old.st_size < static_cast<off_t>(size)) (void)ftruncate(fd, old.st_size);
        return SaveResult::Failed;
    }
    if (fsync(fd) != 0) return SaveResult::Failed;
    if (old.st_size > static_cast<off_t>(size) && (ftruncate(fd, static_cast<off_t>(size)) != 0 || fsync(fd) != 0))
        return SaveResult::Failed;
    return SaveResult::Saved;
}

// Read and write when the file allows it (the old bytes can be put back),
// else write only.
int open_existing(const char *path, int extra_flags = 0, mode_t mode = 0) {
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extra_flags;
    const int fd = open(path, O_RDWR | flags, mode);
    if (fd >= 0 || errno != EACCES) return fd;
    return open(path, O_WRONLY | flags, mode);
}

SaveResult save_open_file(const std::string &target, int fd, const void *bytes, size_t size) {
    struct stat old {};
    if (fstat(fd, &old) != 0 || !S_ISREG(old.st_mode)) return SaveResult::NotWritable;
    if (old.st_nlink == 1) {
        const Copy copy = save_by_rename(target, fd, old, bytes, size);
        if (copy == Copy::Saved) return SaveResult::Saved;
        if (copy == Copy::Failed) return SaveResult::Failed;
    }
    return save_in_place(fd, old, bytes, size);
}

}  // namespace

SaveResult save_file(const char *name, const void *bytes, size_t size) {
    const SignalsHeld held;
    struct stat file {};
    if (stat(name, &file) != 0) {
        if (errno != ENOENT) return SaveResult::NotWritable;
        struct stat link {};
        if (lstat(name, &link) != 0) {
            // No file (any more): a new one.
            const Copy copy = save_by_rename(name, -1, file, bytes, size);
            return copy == Copy::Saved ? SaveResult::Saved
                                       : copy == Copy::Failed ? SaveResult::Failed : SaveResult::NotWritable;
        }
        // A symbolic link to a file that is not there: the file it names is
        // made, and written in place (a rename would replace the link).
        const int fd = open_existing(name, O_CREAT, 0600);
        if (fd < 0) return SaveResult::NotWritable;
        struct stat made {};
        SaveResult result = SaveResult::NotWritable;
        if (fstat(fd, &made) == 0 && S_ISREG(made.st_mode)) result = save_in_place(fd, made, bytes, size);
        return close(fd) == 0 || result != SaveResult::Saved ? result : SaveResult::Failed;
    }
    // Devices, pipes and directories are not opened at all.
    if (!S_ISREG(file.st_mode)) return SaveResult::NotWritable;
    char *resolved = realpath(name, nullptr);
    if (!resolved) return SaveResult::NotWritable;
    const std::string target = resolved;
    std::free(resolved);
    const int fd = open_existing(target.c_str());
    if (fd < 0) return SaveResult::NotWritable;
    const SaveResult result = save_open_file(target, fd, bytes, size);
    return close(fd) == 0 || result != SaveResult::Saved ? result : SaveResult::Failed;
}
