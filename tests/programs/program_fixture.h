// Runs a program's main routine on the headless PC inside a fresh
// temporary directory (lettrix.cfg and other files stay there).
#pragma once

#include "textwin.h"
#include "textwin_headless.h"
#include "../support/golden_file.h"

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
    // tests/programs/golden. To regenerate the golden files after an intended
    // change, run the tests with TEXTWIN_UPDATE_GOLDEN=1 in the environment
    // and review `git diff` (see tests/support/golden_file.h).
    void expect_golden(const std::string &name) const {
        golden::expect_screen("tests/programs/golden/" + name + ".txt", pc.dump());
    }

    textwin::headless::Session session;
    textwin::headless::HeadlessPc &pc = session.pc();
    std::filesystem::path dir_, old_dir_;
};
