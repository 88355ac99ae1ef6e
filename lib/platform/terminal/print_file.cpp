#include "print_file.h"

#include "file_size_limit.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textwin::terminal {

PrintFile::~PrintFile() { close(); }

int PrintFile::open(const std::string &path) {
    path_ = path;
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Knowing whether the job created the file lets a failed job leave no
    // empty file behind.
    fd_ = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), flags);
    // A link whose target does not exist yet: create the target, as a
    // plain append would.
    if (fd_ < 0 && errno == ENOENT) fd_ = ::open(path.c_str(), flags | O_CREAT, 0644);
    if (fd_ < 0) return errno;
    struct stat st{};
    regular_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    if (regular_) keep_file_size_limit_from_killing();
    return 0;
}

bool PrintFile::try_lock() {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    // Where the file system has no locks, the job goes on without one.
    return errno != EWOULDBLOCK;
}

ssize_t PrintFile::write_some(const char *data, size_t size) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -errno;
    if (regular_ && n > 0) {
        // Appending puts the offset just past the bytes written, wherever
        // other writers had moved the end of the file to.
        const off_t end = lseek(fd_, 0, SEEK_CUR);
        if (end < 0) {
            contiguous_ = false;
        } else if (job_start_ < 0) {
            job_start_ = end - n;
        } else if (end - n != job_end_) {
            contiguous_ = false;
        }
        job_end_ = end;
    }
    return n;
}

int PrintFile::close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
}

PrintFile::TakeBack PrintFile::take_back() {
    struct stat st{};
    if (fd_ < 0 || !regular_ || fstat(fd_, &st) != 0) {
        take_back_error_ = fd_ < 0 ? EBADF : errno;
        return TakeBack::Failed;
    }
    TakeBack result = TakeBack::Nothing;
    if (job_start_ >= 0) {
        // Only when the job's bytes are the file's last ones can cutting the
        // file back remove them and nothing else.
        if (!contiguous_ || st.st_size != job_end_) return TakeBack::OtherWriter;
        if (ftruncate(fd_, job_start_) != 0) {
            take_back_error_ = errno;
            return TakeBack::Failed;
        }
        st.st_size = job_start_;
        result = TakeBack::Done;
    }
    // A file this job created and left empty goes again, if the name still
    // leads to it.
    struct stat named{};
    if (created_ && st.st_size == 0 && stat(path_.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
        named.st_ino == st.st_ino)
        unlink(path_.c_str());
    return result;
}

}  // namespace textwin::terminal
