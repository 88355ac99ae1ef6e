#include "print_destination.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using textwin::terminal::PrintDestination;

namespace {
std::string temp_path(const char *name) {
    return (std::filesystem::temp_directory_path() / (std::string("textwin-") + std::to_string(getpid()) + name)).string();
}
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void put(PrintDestination &d, const std::string &text) {
    for (char c : text) d.put(c);
}
}  // namespace

TEST(PrintDestination, FileIsAppendedToPerJob) {
    const std::string path = temp_path("-print.txt");
    std::remove(path.c_str());
    PrintDestination d(path);
    put(d, "first\r\n");
    d.end_job();
    put(d, "second\r\n");
    d.end_job();
    EXPECT_EQ(read_file(path), "first\r\nsecond\r\n");
    EXPECT_TRUE(d.problem().empty());
    std::remove(path.c_str());
}

TEST(PrintDestination, CommandReceivesTheJobWhenItEnds) {
    const std::string path = temp_path("-spool.txt");
    std::remove(path.c_str());
    PrintDestination d("|cat > '" + path + "'");
    put(d, "order letter\r\n");
    EXPECT_TRUE(d.job_open());
    d.end_job();
    EXPECT_FALSE(d.job_open());
    EXPECT_EQ(read_file(path), "order letter\r\n");
    EXPECT_TRUE(d.problem().empty());
    std::remove(path.c_str());
}

TEST(PrintDestination, FailuresAreReportedNotFatal) {
    PrintDestination missing("/nonexistent-directory/print.txt");
    put(missing, "x");
    missing.end_job();
    EXPECT_NE(missing.problem().find("cannot open"), std::string::npos) << missing.problem();

    PrintDestination failing("|exit 3");
    failing.command_timeout_ms = 20000;  // the verdict comes as soon as the command ends
    put(failing, std::string(100000, 'x'));  // more than a pipe holds: the writes fail
    failing.end_job();
    EXPECT_NE(failing.problem().find("exit status 3"), std::string::npos) << failing.problem();

    PrintDestination stuck("|sleep 30");
    stuck.command_timeout_ms = 200;
    put(stuck, "x");
    stuck.end_job();
    EXPECT_NE(stuck.problem().find("did not finish"), std::string::npos) << stuck.problem();
}
