// LXCONFIG: the game's configuration record and its editor.
#pragma once

#include <cstdint>

// The game's start-up settings, stored byte for byte in lettrix.cfg.
struct ConfigRecord {
    char reset_password[9];
    char sound[4];
    char default_library[9];
    char words_password[9];
};
static_assert(sizeof(ConfigRecord) == 31, "the record is the file's 31 bytes");

inline constexpr const char *CFG_FILE_NAME = "lettrix.cfg";
// Every byte is stored as its value minus this constant (the game's own).
inline constexpr uint8_t CFG_SCRAMBLE = 0x4C;

extern ConfigRecord config;
// Set when a save failed; the program then ends with exit code 1.
extern bool cfg_write_failed;

void cfg_read();
void cfg_write();

void config_main();
void config_screen();
void config_edit();
void config_quit();
void config_sound_popup();
[[noreturn]] void config_exit();
