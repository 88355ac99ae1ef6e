// Saving lettrix.cfg the way its user set it up: links, permissions, owner,
// a directory that takes no new file, a write that fails. The cases marked
// for an ordinary user are run again as one when the suite runs as root.
#include "lxconfig_fixture.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root may write where an ordinary user cannot, so such a case proves nothing under root and is
// skipped.
#define AS_ORDINARY_USER_ONLY() \
    if (geteuid() == 0) GTEST_SKIP() << "root may write here; this case runs as an ordinary user"

class LxconfigSave : public LxconfigFixture {
protected:
    // Types a new reset password and confirms the form; `meanwhile` runs
    // after the file was read and before the save. Returns the exit code.
    int save_new_password(const std::function<void()> &meanwhile = {}) {
        // Resetting the library, the recorded output and the console flag lets one test run
        // several saves, each checked on its own.
        textwin_reset();
        pc.output.clear();
        pc.console_cleared = false;
        // Ctrl-Enter confirms the form, and `meanwhile` is queued before the final Enter, so it
        // runs while the program waits for that key.
        pc.type("new");
        pc.key(KEY_CTRL_ENTER);
        if (meanwhile) pc.call(meanwhile);
        pc.key(KEY_ENTER);
        return run();
    }
    // The record expected after a save: the typed password as the reset text, with the other
    // fields as sample() wrote them.
    static std::string new_record() { return record("NEW", " ON", "GENERAL", ""); }

    static std::vector<std::string> entries(const fs::path &dir = ".") {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // remove_all also clears directories and links left by an earlier case, and it removes the
    // links themselves rather than their targets.
    static void clear_directory() {
        for (const auto &entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    }
    static struct stat status(const char *path) {
        struct stat st {};
        EXPECT_EQ(stat(path, &st), 0) << path;
        return st;
    }
    // What a name is, as far as a save could change it.
    static std::string state_of(const char *path) {
        // lstat describes a link as a link with its target, and a name that is gone as "missing";
        // the inode shows whether a name was replaced by another file.
        struct stat st {};
        if (lstat(path, &st) != 0) return "missing";
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino);
        if (S_ISLNK(st.st_mode)) state += " -> " + fs::read_symlink(path).string();
        if (S_ISREG(st.st_mode)) state += " " + read_file(path);
        return state;
    }
};

// A file size limit for one save: the write of the record fails.
class FileSizeLimit {
public:
    // Lowers only the soft limit, so the destructor can set the old one back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

}  // namespace

TEST_F(LxconfigSave, WhatMayNotBeWrittenIsRefusedAndLeftAsItWas) {
    struct Case {
        const char *what;
        bool root_may_write;
        std::function<void()> meanwhile;
    };
    // Moves the sample aside as old.cfg before putting something else under the name, so the
    // checks can also see that the moved file was left alone.
    auto replace_by = [](const std::function<void()> &make) {
        return [make] {
            fs::rename("lettrix.cfg", "old.cfg");
            make();
        };
    };
    // The read-only file is skipped under root, since root may write it.
    const Case cases[] = {
        {"a read-only file", true, [] { chmod("lettrix.cfg", 0444); }},
        {"a directory in its place", false, replace_by([] { fs::create_directory("lettrix.cfg"); })},
        {"a pipe in its place", false, replace_by([] { mkfifo("lettrix.cfg", 0600); })},
        {"a link to a device in its place", false, replace_by([] { fs::create_symlink("/dev/null", "lettrix.cfg"); })},
    };
    for (const Case &c : cases) {
        if (c.root_may_write && geteuid() == 0) continue;
        SCOPED_TRACE(c.what);
        clear_directory();
        sample();
        std::string before, old_before;
        std::vector<std::string> names;
        // The states are taken inside meanwhile, after the change and before the save, so the
        // comparisons below cover only what the save did.
        const int code = save_new_password([&] {
            c.meanwhile();
            before = state_of("lettrix.cfg");
            old_before = state_of("old.cfg");
            names = entries();
        });
        // A refused save ends with code 1 and the not-found message last, while the confirmation
        // window stays drawn.
        EXPECT_EQ(code, 1);
        ASSERT_FALSE(pc.output.empty());
        EXPECT_EQ(pc.output.back(), "Lettrix.cfg not found!");
        EXPECT_FALSE(pc.console_cleared) << "the windows stay on the screen";
        EXPECT_EQ(pc.text(22, 24, 31), " Is this information correct? Y");
        EXPECT_EQ(state_of("lettrix.cfg"), before);
        EXPECT_EQ(state_of("old.cfg"), old_before);
        EXPECT_EQ(entries(), names) << "nothing new in the directory";
    }
}

TEST_F(LxconfigSave, AReadOnlyDirectoryGetsTheFileWrittenInPlace) {
    AS_ORDINARY_USER_ONLY();
    // With 0 the file is exactly the record; with 9 extra bytes the in-place write must also cut
    // the file to the record's length.
    for (const size_t extra : {0u, 9u}) {  // a record, and a longer file cut to the record
        SCOPED_TRACE(extra);
        clear_directory();
        write_file("lettrix.cfg", scrambled(record("", " ON", "GENERAL", "")) + std::string(extra, 'x'));
        const ino_t inode = status("lettrix.cfg").st_ino;
        // A directory without write permission takes no new entry, so only an in-place write can
        // succeed; permission comes back before the checks and the next clear_directory.
        chmod(".", 0555);
        const int code = save_new_password();
        chmod(".", 0755);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(saved(), new_record());
        EXPECT_EQ(status("lettrix.cfg").st_ino, inode) << "the same file, written in place";
        EXPECT_EQ(entries(), std::vector<std::string>{"lettrix.cfg"});
    }
}

TEST_F(LxconfigSave, ASymbolicLinkLeadsToTheFileThatIsSaved) {
    struct Case {
        const char *what;
        std::function<void()> set_up;
        std::function<void()> meanwhile;
    };
    // In each case the file under game/ is the one saved and the links stay, including when the
    // target is removed while the form waits.
    const Case cases[] = {
        {"a link into another directory", [] { fs::create_symlink("game/lettrix.cfg", "lettrix.cfg"); }, {}},
        {"a link to a link",
         [] {
             fs::create_symlink("game/lettrix.cfg", "game.cfg");
             fs::create_symlink("game.cfg", "lettrix.cfg");
         },
         {}},
        {"a link whose file went away meanwhile", [] { fs::create_symlink("game/lettrix.cfg", "lettrix.cfg"); },
         [] { fs::remove("game/lettrix.cfg"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_directory();
        fs::create_directory("game");
        write_file("game/lettrix.cfg", scrambled(record("", " ON", "GENERAL", "")));
        c.set_up();
        const std::vector<std::string> names = entries();
        EXPECT_EQ(save_new_password(c.meanwhile), 0);
        EXPECT_TRUE(fs::is_symlink("lettrix.cfg")) << "the link is still a link";
        EXPECT_EQ(saved("game/lettrix.cfg"), new_record());
        EXPECT_EQ(entries(), names);
        EXPECT_EQ(entries("game"), std::vector<std::string>{"lettrix.cfg"});
    }
    // Only the last case's file was made anew, because its target was removed meanwhile, so this
    // mode check after the loop concerns that file.
    EXPECT_EQ(status("game/lettrix.cfg").st_mode & 07777, 0600u) << "a file made anew is for its owner only";
}

TEST_F(LxconfigSave, HardLinkedNamesKeepSharingOneFile) {
    sample();
    fs::create_directory("game");
    // With a second hard link, replacing the name by a new file would split the two names, so the
    // test checks for the same inode and a link count of 2.
    fs::create_hard_link("lettrix.cfg", "game/lettrix.cfg");
    const ino_t inode = status("lettrix.cfg").st_ino;
    EXPECT_EQ(save_new_password(), 0);
    EXPECT_EQ(saved(), new_record());
    EXPECT_EQ(saved("game/lettrix.cfg"), new_record());
    EXPECT_EQ(status("lettrix.cfg").st_ino, inode);
    EXPECT_EQ(status("lettrix.cfg").st_nlink, 2u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"game", "lettrix.cfg"}));
    EXPECT_EQ(entries("game"), std::vector<std::string>{"lettrix.cfg"});
}

TEST_F(LxconfigSave, PermissionsOwnerAndAttributesStay) {
    for (const mode_t mode : {0600u, 0640u, 0664u, 0604u}) {
        SCOPED_TRACE(mode);
        clear_directory();
        sample();
        chmod("lettrix.cfg", mode);
        // The file system may not support extended attributes, so has_note decides whether the
        // check below applies.
        const bool has_note = setxattr("lettrix.cfg", "user.note", "kept", 4, 0) == 0;
        const struct stat before = status("lettrix.cfg");
        EXPECT_EQ(save_new_password(), 0);
        EXPECT_EQ(saved(), new_record());
        const struct stat after = status("lettrix.cfg");
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        if (has_note) {
            char note[8] = {};
            EXPECT_EQ(getxattr("lettrix.cfg", "user.note", note, sizeof note), 4);
            EXPECT_STREQ(note, "kept");
        }
        EXPECT_EQ(entries(), std::vector<std::string>{"lettrix.cfg"});
    }
    // The file went away while the form was open: a new one, for its owner only.
    clear_directory();
    sample();
    // Removing the file while the form waits makes the save create it anew.
    EXPECT_EQ(save_new_password([] { fs::remove("lettrix.cfg"); }), 0);
    EXPECT_EQ(saved(), new_record());
    EXPECT_EQ(status("lettrix.cfg").st_mode & 07777, 0600u);
}

TEST_F(LxconfigSave, RootSavingAUsersFileLeavesItTheUsers) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    const passwd *user = getpwnam("nobody");
    if (!user) GTEST_SKIP() << "no user nobody";
    sample();
    ASSERT_EQ(chown("lettrix.cfg", user->pw_uid, user->pw_gid), 0);
    chmod("lettrix.cfg", 0640);
    EXPECT_EQ(save_new_password(), 0);
    EXPECT_EQ(saved(), new_record());
    const struct stat after = status("lettrix.cfg");
    EXPECT_EQ(after.st_uid, user->pw_uid);
    EXPECT_EQ(after.st_gid, user->pw_gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST_F(LxconfigSave, AFailedWriteKeepsTheOldBytesAndLeavesNothingBehind) {
    struct Case {
        const char *what;
        std::string bytes;
        bool hard_link;  // a hard-linked file is written in place
    };
    // The first case is saved as a new copy and the hard-linked two in place; "ABCDE" is shorter
    // than the 31-byte record (9+4+9+9), so writing it in place would grow it.
    const Case cases[] = {
        {"a new copy", scrambled(record("", " ON", "GENERAL", "")), false},
        {"in place, a record", scrambled(record("", " ON", "GENERAL", "")), true},
        {"in place, a short file that would grow", "ABCDE", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_directory();
        write_file("lettrix.cfg", c.bytes);
        if (c.hard_link) fs::create_hard_link("lettrix.cfg", "other.cfg");
        const std::vector<std::string> names = entries();
        // No room for a byte; for the short file room for 10, so that its
        // write is cut short and its old bytes have to be put back.
        std::unique_ptr<FileSizeLimit> limit;
        // A size under 31 picks out the five-byte file for the 10-byte room; the limit starts
        // inside meanwhile, so reading the file is not affected.
        const int code = save_new_password([&] { limit = std::make_unique<FileSizeLimit>(c.bytes.size() < 31 ? 10 : 0); });
        // Lifted before the checks, so that read_file and the next case run without it.
        limit.reset();
        EXPECT_EQ(code, 1);
        ASSERT_FALSE(pc.output.empty());
        EXPECT_EQ(pc.output.back(), "File write error.");
        EXPECT_EQ(read_file("lettrix.cfg"), c.bytes);
        EXPECT_EQ(entries(), names);
    }
}

TEST_F(LxconfigSave, WhatIsNotAFileIsNotReadAndNothingIsDrawn) {
    struct Case {
        const char *what;
        std::function<void()> make;
    };
    // The pipe has a writer and bytes waiting, so a reader that took it for
    // a file would go on to the form rather than wait.
    int pipe_writer = -1;
    // Each case puts something other than a regular file under the name before the program starts,
    // so the refusal comes from the read.
    const Case cases[] = {
        {"a directory", [] { fs::create_directory("lettrix.cfg"); }},
        {"a device", [] { fs::create_symlink("/dev/zero", "lettrix.cfg"); }},
        {"a pipe",
         [&] {
             mkfifo("lettrix.cfg", 0600);
             // Opened read-write and non-blocking, so the open does not wait for a reader and the
             // pipe keeps a writer during the run.
             pipe_writer = open("lettrix.cfg", O_RDWR | O_NONBLOCK);
             ASSERT_EQ(write(pipe_writer, scrambled(record("", " ON", "GENERAL", "")).data(), 31), 31);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_directory();
        c.make();
        textwin_reset();
        pc.output.clear();
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(pc.output, std::vector<std::string>{"File read error"});
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(pc.row_text(11), std::string(80, ' '));
    }
    // Closed only after the loop, so the pipe keeps its writer through the pipe case's run.
    close(pipe_writer);
}
