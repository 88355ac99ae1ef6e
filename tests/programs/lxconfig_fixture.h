// Runs lxconfig's main routine on the headless PC, with records written
// and read back scrambled as the game stores them.
#pragma once

#include "config.h"
#include "program_fixture.h"

#include <string>

inline std::string scrambled(const std::string &plain) {
    std::string out = plain;
    for (char &c : out) c = static_cast<char>(static_cast<uint8_t>(c) - CFG_SCRAMBLE);
    return out;
}

inline std::string unscrambled(std::string bytes) {
    for (char &c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) + CFG_SCRAMBLE);
    return bytes;
}

// A record as lxconfig writes it: each text blank-padded, then a zero.
inline std::string record(const std::string &reset, const std::string &sound, const std::string &library,
                          const std::string &words) {
    auto field = [](std::string text, size_t width) {
        text.resize(width - 1, ' ');
        return text + '\0';
    };
    return field(reset, 9) + field(sound, 4) + field(library, 9) + field(words, 9);
}

class LxconfigFixture : public ProgramFixture {
protected:
    void sample() { write_file("lettrix.cfg", scrambled(record("", " ON", "GENERAL", ""))); }
    std::string saved(const std::string &name = "lettrix.cfg") { return unscrambled(read_file(name)); }
    int run() { return session.run(config_main); }
};
