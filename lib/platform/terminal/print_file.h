// A print file or device, written without ever waiting: opened non-blocking
// (a FIFO that nobody reads fails at once instead of waiting for a reader),
// written only as far as it takes bytes now. A regular file is locked for
// the job and appended to; a job that cannot be written whole is taken back
// out, so the file keeps only whole jobs.
#pragma once

#include <string>
#include <sys/types.h>

namespace textwin::terminal {

class PrintFile {
public:
    PrintFile() = default;
    ~PrintFile();
    PrintFile(const PrintFile &) = delete;
    PrintFile &operator=(const PrintFile &) = delete;

    // 0, or the errno of the failed open.
    int open(const std::string &path);
    bool regular() const { return regular_; }
    // Regular files only: false while another program holds the lock.
    bool try_lock();
    // Bytes taken (0 when a FIFO or device takes none now), or -errno.
    ssize_t write_some(const char *data, size_t size);
    // 0, or the errno of a failed close (a network file system may only
    // report a failed write there).
    int close();

    enum class TakeBack {
        Nothing,      // nothing of the job reached the file
        Done,         // the file is as it was before the job
        OtherWriter,  // another program wrote after the job's bytes: they stay
        Failed,       // truncating failed (errno in take_back_error())
    };
    // Regular files only: removes what this job appended.
    TakeBack take_back();
    int take_back_error() const { return take_back_error_; }

private:
    std::string path_;
    int fd_ = -1;
    bool regular_ = false;
    bool created_ = false;     // the job created the file: taking back removes it
    off_t job_start_ = -1;     // where the job's first byte landed
    off_t job_end_ = -1;       // just past its last byte
    bool contiguous_ = true;   // no other writer's bytes between the job's own
    int take_back_error_ = 0;
};

}  // namespace textwin::terminal
