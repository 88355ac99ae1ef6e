// Runs a program's main routine on the headless PC inside a fresh
// temporary directory (lettrix.cfg and other files stay there).
#pragma once

#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <unistd.h>

class ProgramFixture : public testing::Test {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        char pattern[] = "/tmp/textwin-test-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir_);
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    static void write_file(const std::string &name, const std::string &bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string &name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The whole screen (text and attributes) against a golden file in
    // tests/programs/golden; TEXTWIN_UPDATE_GOLDEN=1 writes it instead.
    void expect_golden(const std::string &name) const {
        const std::string path = std::string(TEXTWIN_SOURCE_DIR) + "/tests/programs/golden/" + name + ".txt";
        const std::string screen = pc.dump();
        if (std::getenv("TEXTWIN_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << screen;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "missing golden screen " << path;
        const std::string golden(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(screen, golden) << "screen " << name << " differs from its golden file";
    }

    textwin::headless::Session session;
    textwin::headless::HeadlessPc &pc = session.pc();
    std::filesystem::path dir_, old_dir_;
};
