// Makes the pictures in docs/pictures: runs lxread and lxconfig on the
// headless PC with a key script each and writes the screens as SVG.
//
//   screen_pictures SAMPLE_CFG DIR          writes DIR/<picture>.svg
//   screen_pictures --check SAMPLE_CFG DIR  exit 1 unless DIR holds exactly
//                                           these pictures, byte for byte
//
// SAMPLE_CFG is the lettrix.cfg lxconfig edits (lxconfig/sample/lettrix.cfg).
// The clock is fixed, so the same program always gives the same pictures.
// scripts/make_pictures.sh builds this and rewrites docs/pictures.
#include "config.h"
#include "reader.h"
#include "textwin.h"
#include "textwin_headless.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using textwin::headless::HeadlessPc;
using textwin::headless::ScriptExhausted;
using textwin::headless::Session;

namespace {

struct Picture {
    std::string svg, dump;
};

// One run of a program: the script types keys and takes pictures on the way.
struct Scene {
    const char *description;
    void (*program)();
    std::function<void(HeadlessPc &, const std::function<void(const char *)> &take)> script;
};

const std::vector<Scene> &scenes() {
    static const std::vector<Scene> all = {
        {"lxread's main menu", reader_main,
         [](HeadlessPc &, const auto &take) { take("lxread_main_menu"); }},
        {"a documentation page", reader_main,
         [](HeadlessPc &pc, const auto &take) {
             pc.type("d").type("i");
             take("lxread_documentation");
         }},
        {"the order form, partly filled in", reader_main,
         [](HeadlessPc &pc, const auto &take) {
             pc.type("r").type("010291").type("2").key(KEY_ENTER);
             pc.type("jane van doe").key(KEY_TAB);
             pc.type("acme corp").key(KEY_TAB);
             pc.type("1 Main St.");
             take("lxread_order_form");
         }},
        {"lxconfig's form", config_main, [](HeadlessPc &, const auto &take) { take("lxconfig_form"); }},
    };
    return all;
}

// Runs every scene in a scratch directory holding a copy of the sample
// lettrix.cfg; false (with the reason on stderr) when a scene did not go
// as scripted.
bool make_pictures(const fs::path &sample_config, std::map<std::string, Picture> *pictures) {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "screen-pictures-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) {
        std::perror("screen_pictures: cannot make a scratch directory");
        return false;
    }
    const fs::path scratch = pattern, home = fs::current_path();
    fs::copy_file(sample_config, scratch / "lettrix.cfg", error);
    if (error) {
        std::cerr << "screen_pictures: cannot copy " << sample_config << ": " << error.message() << "\n";
        fs::remove_all(scratch, error);
        return false;
    }
    fs::current_path(scratch);
    bool ok = true;
    for (const Scene &scene : scenes()) {
        Session session;
        HeadlessPc &pc = session.pc();
        pc.set_time(10, 30);
        std::set<std::string> expected, taken;
        scene.script(pc, [&](const char *name) {
            expected.insert(name);
            pc.call([&pc, &taken, pictures, name] {
                (*pictures)[name] = {pc.svg(), pc.dump()};
                taken.insert(name);
            });
        });
        // The script ends after its last picture; the program then waits
        // for a key that does not come.
        std::string ending;
        try {
            const int code = session.run(scene.program);
            ending = "the program ended (exit code " + std::to_string(code) + ")";
        } catch (const ScriptExhausted &) {
            ending = "the program waited for more keys";
        }
        if (taken != expected) {
            std::cerr << "screen_pictures: " << scene.description << ": " << ending << " before every picture was "
                      << "taken; the key script no longer fits the program (tools/screen_pictures.cpp). The screen:\n"
                      << pc.dump();
            ok = false;
        }
    }
    fs::current_path(home);
    fs::remove_all(scratch, error);
    return ok;
}

std::string read_file(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int write_pictures(const std::map<std::string, Picture> &pictures, const fs::path &dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    for (const auto &[name, picture] : pictures) {
        const fs::path file = dir / (name + ".svg");
        std::ofstream out(file, std::ios::binary);
        out << picture.svg;
        if (!out.flush()) {
            std::cerr << "screen_pictures: cannot write " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    return 0;
}

int check_pictures(const std::map<std::string, Picture> &pictures, const fs::path &dir) {
    int wrong = 0;
    for (const auto &[name, picture] : pictures) {
        const fs::path file = dir / (name + ".svg");
        if (!fs::exists(file)) {
            std::cerr << file.string() << " is missing.\n";
            ++wrong;
        } else if (read_file(file) != picture.svg) {
            std::cerr << file.string() << " no longer matches the screen it shows, which is now:\n" << picture.dump;
            ++wrong;
        }
    }
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(dir, error))
        if (entry.path().extension() == ".svg" && !pictures.count(entry.path().stem().string())) {
            std::cerr << entry.path().string() << " is no picture this tool makes (any more).\n";
            ++wrong;
        }
    if (wrong) {
        std::cerr << "Regenerate the pictures with scripts/make_pictures.sh, look at them, and commit them.\n";
        return 1;
    }
    std::cout << pictures.size() << " pictures match their screens.\n";
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "usage: screen_pictures [--check] SAMPLE_CFG DIR\n";
        return 2;
    }
    const fs::path sample = fs::absolute(argv[argc - 2]), dir = argv[argc - 1];
    std::map<std::string, Picture> pictures;
    if (!make_pictures(sample, &pictures)) return 1;
    return check ? check_pictures(pictures, dir) : write_pictures(pictures, dir);
}
