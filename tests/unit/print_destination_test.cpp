/*
 * Tests PrintDestination, which collects a job byte by byte through put, treats each end_job as
 * one print job, and delivers it to a plain file, a FIFO, a terminal device or a shell command
 * written after a '|'. Each test feeds bytes, then drives the job to its end in one of two ways:
 * it calls service in a loop until busy is false, or it calls finish. It then checks the
 * destination's contents together with problems(), failed() and busy(). Deadlines come from the
 * timing fields, set before the job starts. Tests that change the whole process run in death-test
 * children that exit 0 on success.
 */
#include "print_destination.h"
#include "standard_streams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using textwin::terminal::PrintDestination;

namespace {
// A test that would hang without the fix ends as a failure instead.
struct Watchdog {
    // Arms SIGALRM, whose default action ends the process, so a test stuck in a blocking call
    // fails after 60 seconds instead of holding up the whole run.
    Watchdog() { alarm(60); }
    // Cancels the pending alarm so it cannot end a later test in the same process.
    ~Watchdog() { alarm(0); }
};

class TempDir {
public:
    // mkdtemp creates the directory and fills in the XXXXXX of the buffer in place, so pattern
    // then holds the new directory's name; if mkdtemp fails, path_ is left empty.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "textwin-print-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    // The error_code overload of remove_all reports failure instead of throwing, so a leftover
    // entry never makes this destructor throw.
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Builds a plain string path, so dir / "name" can go straight to C calls through c_str().
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Reads the whole file in binary mode so CR LF pairs come back unchanged; a file that cannot be
// opened reads as an empty string, which the pid polling further down relies on.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Creates or truncates the file and writes the text as raw bytes.
void write_file(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// PrintDestination takes its job one byte at a time, so a string is fed through put character by
// character.
void put(PrintDestination &d, const std::string &text) {
    for (char c : text) d.put(c);
}

// Each problem line is followed by a newline, so a test can search the text or compare it whole;
// no problems give an empty string.
std::string all_problems(const PrintDestination &d) {
    std::string text;
    for (const std::string &line : d.problems()) text += line + "\n";
    return text;
}

// Something shaped like the order letter: 1,260 bytes in CR LF lines.
std::string letter() {
    std::string text;
    // Appends numbered lines until the text holds at least 1,260 bytes, cuts it to 1,258 and adds
    // CR LF, so the letter is exactly 1,260 bytes and ends on a whole line; the expected messages
    // quote that size.
    for (int line = 0; text.size() < 1260; ++line) text += "  line " + std::to_string(line) + " of the order letter\r\n";
    text.resize(1258);
    return text + "\r\n";
}

// A process that has gone, or is only waiting to be reaped by someone else.
bool process_runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The state letter follows the command name, which sits in parentheses and may itself contain
    // ')', so the last ')' is found and the state read two characters later. A missing /proc entry
    // gives empty text and counts as not running, and state Z counts as gone too.
    const size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}
// Polls every 50 ms, 20 times a second, so seconds * 20 rounds give up after about that many
// seconds; it returns true as soon as the process is gone.
bool process_ends_within(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (!process_runs(pid)) return true;
        usleep(50000);
    }
    return false;
}
// The children of the tests that change the whole process.
[[noreturn]] void print_under_file_size_limit(const std::string &path, rlim_t limit) {
    // Soft and hard limit alike, so the child cannot raise it again. The file already holds 2,000
    // bytes and the limit is 2,000 + 1,096, so only 1,096 bytes of the 1,260-byte letter fit;
    // going past the limit raises SIGXFSZ, whose default action would end the child before it
    // reaches exit.
    const rlimit file_size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &file_size);
    PrintDestination d(path);
    put(d, letter());
    d.end_job();
    const std::string said = all_problems(d);
    // Written to standard error so a failing death test shows what the destination reported.
    std::fputs(said.c_str(), stderr);
    // Status 0 tells the parent two things: the child lived through the limit, and the partial job
    // was taken back out.
    std::exit(said.find("File too large; the unfinished job (1096 bytes of 1260) was taken back out") != std::string::npos
                  ? 0
                  : 1);
}

// Descriptors 0 and 2 are closed first, so new descriptors such as the command's pipe would get
// those lowest free numbers. The letter must still reach the spool file whole, with no problem
// recorded.
[[noreturn]] void print_without_standard_streams(const std::string &spool) {
    close(0);
    close(2);
    PrintDestination d("|cat > '" + spool + "'");
    put(d, letter());
    d.end_job();
    // finish waits for the command to end, so cat has written the spool file before it is read
    // back.
    d.finish();
    std::exit(read_file(spool) == letter() && d.problems().empty() ? 0 : 1);
}

// Identifies the null device by file type and device number from fstat, since an open descriptor
// carries no path.
bool is_dev_null(int fd) {
    struct stat st{};
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}

// Records the identity of descriptor 1, then closes 0 and 2. It exits 0 only if
// open_missing_standard_streams put the null device on 0 and 2 and left 1 on the same file,
// compared by inode and device.
[[noreturn]] void open_the_missing_standard_streams() {
    struct stat out_before{}, out{};
    fstat(1, &out_before);
    close(0);
    close(2);
    textwin::terminal::open_missing_standard_streams();
    const bool out_kept = fstat(1, &out) == 0 && out.st_ino == out_before.st_ino && out.st_dev == out_before.st_dev;
    std::exit(is_dev_null(0) && is_dev_null(2) && out_kept ? 0 : 1);
}
}  // namespace

// A plain file takes each job during end_job itself: busy is already false, and both jobs follow
// the earlier contents in order.
TEST(PrintDestination, FileJobsAreAppendedWhole) {
    TempDir dir;
    write_file(dir / "print.txt", "kept\r\n");
    PrintDestination d(dir / "print.txt");
    put(d, "first\r\n");
    d.end_job();
    put(d, "second\r\n");
    d.end_job();
    EXPECT_FALSE(d.busy());
    EXPECT_EQ(read_file(dir / "print.txt"), "kept\r\nfirst\r\nsecond\r\n");
    EXPECT_TRUE(d.problems().empty()) << all_problems(d);
    EXPECT_FALSE(d.failed());
}

TEST(PrintDestination, CodePage437GoesOutAsUtf8UnlessThePcBytesAreAskedFor) {
    // é, box corner, light shade, pound sign; then the printer's own controls.
    const std::string pc_text = "Zo\x89 M\x81ller \x82\xC9\xB0\x9C\r\n\x0C\x1B\x45\x7F";
    const std::string utf8 = "Zo\xC3\xAB M\xC3\xBCller \xC3\xA9\xE2\x95\x94\xE2\x96\x91\xC2\xA3\r\n\x0C\x1B\x45\x7F";
    struct Case {
        const char *setting;  // LXPRINTER_CHARSET; null: unset
        std::string expected;
        bool noted;
    };
    // Unset and both UTF-8 spellings convert to UTF-8, and both code-page spellings pass the bytes
    // through. An unknown name falls back to UTF-8 and notes exactly one problem. The trailing
    // control bytes are the same in both expected strings, so they pass through either way.
    const Case cases[] = {
        {nullptr, utf8, false},  {"utf-8", utf8, false}, {"UTF8", utf8, false},
        {"cp437", pc_text, false}, {"IBM437", pc_text, false}, {"latin1", utf8, true},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        const std::string path = dir / "letter.txt";
        // File jobs append, so the file left by the previous case is removed first.
        std::remove(path.c_str());
        setenv("LXPRINTER", path.c_str(), 1);
        if (c.setting) setenv("LXPRINTER_CHARSET", c.setting, 1);
        else unsetenv("LXPRINTER_CHARSET");
        // from_environment takes the destination from LXPRINTER and the character set from
        // LXPRINTER_CHARSET.
        auto d = PrintDestination::from_environment();
        put(*d, pc_text);
        d->end_job();
        EXPECT_EQ(read_file(path), c.expected);
        EXPECT_FALSE(d->failed());
        EXPECT_EQ(d->problems().size(), c.noted ? 1u : 0u) << all_problems(*d);
        if (c.noted) {
            EXPECT_NE(all_problems(*d).find("LXPRINTER_CHARSET=latin1 is not known"), std::string::npos);
        }
    }
    // Environment changes last for the whole test process, so both variables are cleared for the
    // tests that follow.
    unsetenv("LXPRINTER");
    unsetenv("LXPRINTER_CHARSET");
}

TEST(PrintDestination, WithoutASettingTheLetterGoesToLxprintTxtHere) {
    TempDir dir;
    const auto here = std::filesystem::current_path();
    // Without LXPRINTER the default file name is relative, so the test works inside the temporary
    // directory. The inner scope destroys the destination before the old directory is restored.
    std::filesystem::current_path(dir.path());
    unsetenv("LXPRINTER");
    {
        auto d = PrintDestination::from_environment();
        put(*d, "x\r\n");
        d->end_job();
    }
    std::filesystem::current_path(here);
    EXPECT_EQ(read_file(dir / "lxprint.txt"), "x\r\n");
}

TEST(PrintDestination, CommandGetsTheJobOnItsInputWhileTheProgramGoesOn) {
    Watchdog watchdog;
    TempDir dir;
    // The command sleeps before cat reads, so the job cannot be taken during end_job; the test
    // checks that it goes on while the command still has the job pending.
    PrintDestination d("|sleep 0.3; cat > '" + (dir / "spool.txt") + "'");
    d.timing.command_grace_ms = 30000;  // however slowly a loaded machine runs it
    // With nothing pending, bounded_wait returns the caller's wait unchanged. While a job is under
    // way it shortens the wait below 100 ms, so an event loop wakes soon to call service.
    EXPECT_EQ(d.bounded_wait(1000), 1000);
    put(d, letter());
    d.end_job();
    // The command is still asleep: the job is under way, nothing waited.
    EXPECT_TRUE(d.busy());
    EXPECT_LT(d.bounded_wait(1000), 100);
    // service moves the job along without blocking; polling it until busy is false plays the part
    // of the program's main loop.
    while (d.busy()) {
        usleep(10000);
        d.service();
    }
    EXPECT_EQ(read_file(dir / "spool.txt"), letter());
    EXPECT_TRUE(d.problems().empty()) << all_problems(d);
    // Idle again, so the wait is no longer shortened.
    EXPECT_EQ(d.bounded_wait(1000), 1000);
}

TEST(PrintDestination, AFifoNobodyReadsFailsAtOnce) {
    Watchdog watchdog;
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // No process has the FIFO open for reading, so the job fails at once rather than waiting in
    // open. The message names the FIFO and the job size.
    PrintDestination d(dir / "fifo");
    put(d, letter());
    d.end_job();
    EXPECT_FALSE(d.busy());
    EXPECT_TRUE(d.failed());
    EXPECT_NE(all_problems(d).find("no program is reading the FIFO '" + (dir / "fifo") + "'; the job (1260 bytes) was not printed"),
              std::string::npos)
        << all_problems(d);
}

TEST(PrintDestination, ADestinationThatStopsTakingBytesMeetsTheDeadline) {
    Watchdog watchdog;
    TempDir dir;
    // 200,000 bytes, so writing stalls once the FIFO's or the terminal's buffer is full, and only
    // the write_ms deadline ends the job.
    const std::string job(200000, 'x');

    // A FIFO whose reader reads nothing.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Opening the read end non-blocking returns at once even without a writer, and it keeps a
    // reader on the FIFO so the destination's open succeeds; nothing is read until finish has
    // given up.
    const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        PrintDestination d(dir / "fifo");
        d.timing.write_ms = 300;
        put(d, job);
        d.end_job();
        EXPECT_TRUE(d.busy());
        // finish waits out the 300 ms deadline, then gives up on the rest of the job.
        d.finish();
        EXPECT_FALSE(d.busy());
        size_t in_pipe = 0;
        char buffer[65536];
        // Drains what did get into the pipe; the non-blocking read ends the loop with 0 or -1 once
        // the pipe is empty. The message must quote exactly this count.
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) in_pipe += static_cast<size_t>(n);
        EXPECT_GT(in_pipe, 0u);
        EXPECT_NE(all_problems(d).find("took only " + std::to_string(in_pipe) +
                                       " bytes of 200000 within 0.3 s; the rest was not printed"),
                  std::string::npos)
            << all_problems(d);
    }
    close(reader);

    // A terminal device whose other side nobody reads, like a printer that
    // is off line.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    {
        PrintDestination d(ptsname(master));
        d.timing.write_ms = 300;
        put(d, job);
        d.end_job();
        d.finish();
        EXPECT_TRUE(d.failed());
        EXPECT_NE(all_problems(d).find("bytes of 200000 within 0.3 s; the rest was not printed"), std::string::npos)
            << all_problems(d);
    }
    close(master);
}

TEST(PrintDestination, ASlowReaderGetsTheWholeJobPieceByPiece) {
    Watchdog watchdog;
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string job;
    // Over 300,000 bytes of numbered lines, so the job can only go in piece by piece, and a lost
    // or repeated piece would show in the final comparison.
    for (int i = 0; job.size() < 300000; ++i) job += std::to_string(i) + "\r\n";
    PrintDestination d(dir / "fifo");
    put(d, job);
    d.end_job();
    std::string received;
    char buffer[4096];
    // Each round reads at most 4,096 bytes and then calls service, which writes as much as the
    // freed room takes.
    while (d.busy()) {
        usleep(1000);
        const ssize_t n = read(reader, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, static_cast<size_t>(n));
        d.service();
    }
    // Bytes written before busy turned false may still sit in the pipe, so they are drained before
    // comparing.
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
    close(reader);
    EXPECT_TRUE(received == job) << received.size() << " of " << job.size() << " bytes arrived";
    EXPECT_TRUE(d.problems().empty()) << all_problems(d);
}

TEST(PrintDestination, ADeviceThatRefusesTheJobIsReported) {
    // Every write to /dev/full fails with ENOSPC; the whole message is compared, including the job
    // size.
    PrintDestination d("/dev/full");
    put(d, letter());
    d.end_job();
    EXPECT_EQ(all_problems(d),
              "printing failed: cannot write '/dev/full': No space left on device; the job (1260 bytes) was not printed\n");
}

TEST(PrintDestination, AMissingDirectoryIsReported) {
    PrintDestination d("/nonexistent-directory/print.txt");
    put(d, "x");
    // A 1-byte job is reported as "1 byte", singular.
    d.end_job();
    EXPECT_EQ(all_problems(d), "printing failed: cannot open '/nonexistent-directory/print.txt': No such file or "
                               "directory; the job (1 byte) was not printed\n");
}

TEST(PrintDestination, AReadOnlyPrintFileIsLeftAlone) {
    // Root bypasses file permissions, so the open would succeed and the check would not apply.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    TempDir dir;
    write_file(dir / "print.txt", "kept\r\n");
    chmod((dir / "print.txt").c_str(), 0444);
    PrintDestination d(dir / "print.txt");
    put(d, letter());
    d.end_job();
    EXPECT_EQ(read_file(dir / "print.txt"), "kept\r\n");
    EXPECT_NE(all_problems(d).find("cannot open '" + (dir / "print.txt") + "': Permission denied"), std::string::npos)
        << all_problems(d);
}

TEST(PrintDestination, APrintFileLockedByAnotherProgramWaitsForIt) {
    Watchdog watchdog;
    TempDir dir;
    write_file(dir / "print.txt", "kept\r\n");
    // An flock lock belongs to the open file description, so the test's own read-only descriptor
    // holds the file against the destination's separate open.
    const int other = open((dir / "print.txt").c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    {
        PrintDestination d(dir / "print.txt");
        // With the lock held, the job waits (busy), and finish gives up after 300 ms without
        // touching the file.
        d.timing.write_ms = 300;
        put(d, "never\r\n");
        d.end_job();
        EXPECT_TRUE(d.busy());
        d.finish();
        EXPECT_NE(all_problems(d).find("stayed locked by another program for 0.3 s"), std::string::npos)
            << all_problems(d);
    }
    EXPECT_EQ(read_file(dir / "print.txt"), "kept\r\n");
    {
        PrintDestination d(dir / "print.txt");
        put(d, "later\r\n");
        d.end_job();
        EXPECT_TRUE(d.busy());
        // Releasing the lock after end_job lets the waiting job finish its append during finish.
        flock(other, LOCK_UN);
        d.finish();
        EXPECT_TRUE(d.problems().empty()) << all_problems(d);
    }
    close(other);
    EXPECT_EQ(read_file(dir / "print.txt"), "kept\r\nlater\r\n");
}

// Needs a file system of 64 KiB of its own (tests/run_on_tiny_disk.sh).
TEST(PrintDestination, AFullDiskKeepsOnlyWholeJobs) {
    // Set by the script that mounts the small file system; elsewhere the test is skipped.
    const char *disk = std::getenv("TEXTWIN_TINY_DISK");
    if (!disk) GTEST_SKIP() << "runs on a tiny file system of its own";
    const std::string path = std::string(disk) + "/print.txt";
    const long page = sysconf(_SC_PAGESIZE);
    // An earlier letter, then a filler that takes every free page: the
    // file's last page keeps room for 1,096 more bytes, no more.
    const std::string before = std::string(static_cast<size_t>(2 * page - 1096), 'k');
    write_file(path, before);
    const int filler = open((std::string(disk) + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const std::string block(static_cast<size_t>(page), 'f');
    // Writes whole pages until the file system refuses, so no free block is left apart from the
    // room inside the print file's last page.
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);

    PrintDestination d(path);
    put(d, letter());
    d.end_job();
    // The 1,096 bytes that did get in were cut off again, so the file is exactly as before.
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(all_problems(d), "printing failed: cannot write '" + path +
                                   "': No space left on device; the unfinished job (1096 bytes of 1260) was taken "
                                   "back out, the file is as it was\n");
    // A job that fits still goes in whole.
    put(d, "short\r\n");
    // Seven bytes fit in the 1,096 left in the last page, so this job goes in whole.
    d.end_job();
    EXPECT_EQ(read_file(path), before + "short\r\n");

    // A new print file on a full disk is not left behind empty.
    PrintDestination fresh(std::string(disk) + "/new.txt");
    put(fresh, letter());
    fresh.end_job();
    // The file this destination created for its first job is removed again when that job fails.
    EXPECT_FALSE(exists(std::string(disk) + "/new.txt"));
    EXPECT_NE(all_problems(fresh).find("No space left on device; the job (1260 bytes) was not printed, the file is as it was"),
              std::string::npos)
        << all_problems(fresh);
}

TEST(PrintDestination, TheFileSizeLimitNeitherKillsNorLeavesHalfAJob) {
    TempDir dir;
    const std::string path = dir / "print.txt";
    // 2,000 bytes before the job, matching the limit the child sets.
    write_file(path, std::string(2000, 'k'));
    // In a child of its own: the limit holds for the whole process.
    EXPECT_EXIT(print_under_file_size_limit(path, 2000 + 1096), testing::ExitedWithCode(0), "");
    // The parent sees the file as it was: the child's 1,096 written bytes were taken back out.
    EXPECT_EQ(read_file(path), std::string(2000, 'k'));
}

TEST(PrintDestination, CommandsEndWithTheirOwnVerdict) {
    Watchdog watchdog;
    struct Case {
        std::string command;
        size_t job_size;
        // write_ms bounds handing the job to the command, grace_ms how long the command may run
        // once it has the job, and stop_ms how long SIGTERM is given before SIGKILL.
        int write_ms, grace_ms, stop_ms;
        std::string expected;
    };
    // Whether a command that ends at once had the job before it ended is a
    // race: only the verdict is certain.
    const Case cases[] = {
        {"echo 'no printer here' >&2; exit 3", 1260, 5000, 3000, 1000,
         "'echo 'no printer here' >&2; exit 3' ended with exit status 3 (no printer here); "},
        {"no-such-print-command", 1260, 5000, 3000, 1000, "ended with exit status 127 ("},
        {"kill -9 $$", 1260, 5000, 3000, 1000, "was ended by signal 9 (Killed)"},
        // A shell given nothing to run ends at once with status 0, the job unread.
        {"", 1260, 5000, 3000, 1000, "LXPRINTER names no command after '|'; the job (1260 bytes) was not printed"},
        {"  ", 1260, 5000, 3000, 1000, "LXPRINTER names no command after '|'; the job (1260 bytes) was not printed"},
        {"head -c 10 >/dev/null", 200000, 5000, 3000, 1000,
         "'head -c 10 >/dev/null' ended before it had read the whole job; "},
        // Has the job, never ends: stopped. SIGTERM is enough here, however
        // slowly the machine answers.
        {"sleep 30", 1260, 5000, 300, 5000, "'sleep 30' did not end within 0.3 s after it had the job (1260 bytes) and was stopped with SIGTERM"},
        // Takes nothing: stopped before its input ends, so it cannot act on
        // a part of the job.
        {"sleep 30", 200000, 300, 3000, 5000, "'sleep 30' took only "},
    };
    // Every case must end as failed with exactly one problem holding the expected text. Status 127
    // is the shell's own status for a command it cannot find, and 'kill -9 $$' makes the shell
    // kill itself. head reads 10 bytes and ends while most of the 200,000 bytes are still
    // unwritten.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        PrintDestination d("|" + c.command);
        d.timing.write_ms = c.write_ms;
        d.timing.command_grace_ms = c.grace_ms;
        d.timing.stop_grace_ms = c.stop_ms;
        put(d, std::string(c.job_size, 'x'));
        d.end_job();
        d.finish();
        EXPECT_TRUE(d.failed());
        ASSERT_EQ(d.problems().size(), 1u) << all_problems(d);
        EXPECT_NE(d.problems()[0].find(c.expected), std::string::npos) << d.problems()[0];
    }
}

TEST(PrintDestination, ACommandThatIgnoresSigtermIsKilledWithAllItStarted) {
    Watchdog watchdog;
    TempDir dir;
    const std::string pids = dir / "pids";
    // The shell ignores SIGTERM, writes its own pid, starts a background sleep and appends that
    // pid, then waits for it, leaving one line per process in the pids file.
    PrintDestination d("|trap '' TERM; echo $$ > '" + pids + "'; sleep 100 & echo $! >> '" + pids + "'; wait");
    d.timing.command_grace_ms = 60000;
    d.timing.stop_grace_ms = 300;
    put(d, letter());
    d.end_job();
    // Once the command ignores SIGTERM, its time is up.
    while (read_file(pids).find('\n') == read_file(pids).rfind('\n')) {
        usleep(10000);
        d.service();
    }
    // Lowering the grace only now makes sure the shell has reached the point where it ignores
    // SIGTERM. finish then sends SIGTERM, waits stop_grace_ms, and falls back to SIGKILL.
    d.timing.command_grace_ms = 300;
    d.finish();
    EXPECT_FALSE(d.busy());
    ASSERT_EQ(d.problems().size(), 1u) << all_problems(d);
    EXPECT_NE(d.problems()[0].find("'trap '' TERM; echo $$ > '" + pids +
                                   "'; sleep 100 & echo $! >> '" + pids +
                                   "'; wait' did not end within 0.3 s after it had the job (1260 bytes) and was killed with SIGKILL, "
                                   "since SIGTERM did not end it"),
              std::string::npos)
        << d.problems()[0];
    pid_t shell = 0, sleeper = 0;
    // %d skips the newline between the two pids.
    std::sscanf(read_file(pids).c_str(), "%d %d", &shell, &sleeper);
    EXPECT_TRUE(process_ends_within(shell, 10));
    // The shell dies by SIGKILL and cannot pass a signal on, so the background sleep ending shows
    // the kill reached it directly as well.
    EXPECT_TRUE(process_ends_within(sleeper, 10)) << "what the command started is left running";
}

TEST(PrintDestination, TheProgramsEndGivesUpOnJobsWithinItsLimit) {
    Watchdog watchdog;
    TempDir dir;
    // Two jobs queue up. The first, 7 bytes, fits in the pipe although the command never reads, so
    // the command counts as having it; the second, 8 bytes, never starts. Both graces are 60 s, so
    // only exit_limit_ms can end the wait.
    PrintDestination d("|trap '' TERM; echo > '" + (dir / "ready") + "'; sleep 100");
    d.timing.exit_limit_ms = 300;
    d.timing.stop_grace_ms = 60000;
    d.timing.command_grace_ms = 60000;
    put(d, "first\r\n");
    d.end_job();
    put(d, "second\r\n");
    d.end_job();
    // The ready file shows the shell has already set its trap, so SIGTERM cannot end it.
    while (!exists(dir / "ready")) {
        usleep(10000);
        d.service();
    }
    // finish returns false when it had to give up: the running command is killed at the exit
    // limit, and the queued job is reported as never printed.
    EXPECT_FALSE(d.finish());
    ASSERT_EQ(d.problems().size(), 2u) << all_problems(d);
    EXPECT_NE(d.problems()[0].find("had not ended when the program ended after it had the job (7 bytes) and was killed with SIGKILL"), std::string::npos)
        << d.problems()[0];
    EXPECT_EQ(d.problems()[1], "printing failed: the program ended before a print job (8 bytes) could be printed");
}

TEST(PrintDestination, ClosedStandardStreamsNeitherTakeNorLoseTheJob) {
    TempDir dir;
    const std::string spool = dir / "spool.txt";
    // Without standard input and error, a command's pipe would get their
    // numbers; the job still arrives whole.
    EXPECT_EXIT(print_without_standard_streams(spool), testing::ExitedWithCode(0), "");
    // And the missing ones are opened on /dev/null, those present kept.
    EXPECT_EXIT(open_the_missing_standard_streams(), testing::ExitedWithCode(0), "");
}
