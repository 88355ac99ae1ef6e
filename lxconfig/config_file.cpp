// Reading and writing lettrix.cfg: one scrambled 31-byte record.
#include "config.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

ConfigRecord config = {};
bool cfg_write_failed = false;

namespace {

void scramble(int direction) {
    auto *bytes = reinterpret_cast<uint8_t *>(&config);
    for (size_t i = 0; i < sizeof config; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] + direction * CFG_SCRAMBLE);
}

// A file may hold any bytes: each field ends within its own width, so no
// text of the record runs into the next field or past the record.
void terminate_fields() {
    config.reset_password[8] = '\0';
    config.sound[3] = '\0';
    config.default_library[8] = '\0';
    config.words_password[8] = '\0';
}

void upper(char *field, size_t width) {
    for (size_t i = 0; i < width; ++i)
        if (field[i] >= 'a' && field[i] <= 'z') field[i] = static_cast<char>(field[i] - 32);
}

[[noreturn]] void fail(const char *message) {
    textwin::platform().write_line(message);
    textwin::end_program(1);
}

}  // namespace

void cfg_read() {
    std::FILE *file = std::fopen(CFG_FILE_NAME, "rb");
    if (!file) fail("Lettrix.cfg not found!");
    const size_t blocks = std::fread(&config, sizeof config, 1, file);
    if (blocks == 1) {
        scramble(+1);
    } else if (!std::feof(file)) {
        textwin::platform().write_line("File read error");
        scramble(+1);
    }
    std::fclose(file);
    terminate_fields();
}

// The record goes to a new file beside lettrix.cfg that replaces the old
// one only when all 31 bytes are on the disk, so a failed save leaves the
// old file as it was.
void cfg_write() {
    upper(config.reset_password, sizeof config.reset_password);
    upper(config.default_library, sizeof config.default_library);
    upper(config.words_password, sizeof config.words_password);
    scramble(-1);

    std::string temp = std::string(CFG_FILE_NAME) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        // Every failed save says the same: the old file is still there.
        textwin::platform().write_line("File write error.");
        cfg_write_failed = true;
        return;
    }
    // The file holds passwords: a new one is for its owner only, an
    // existing one keeps its permissions.
    struct stat old {};
    fchmod(fd, stat(CFG_FILE_NAME, &old) == 0 ? (old.st_mode & 07777) : 0600);
    ssize_t written = 0;
    do {
        written = write(fd, &config, sizeof config);
    } while (written < 0 && errno == EINTR);
    const bool ok = written == static_cast<ssize_t>(sizeof config) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!ok || !closed || std::rename(temp.c_str(), CFG_FILE_NAME) != 0) {
        std::remove(temp.c_str());
        textwin::platform().write_line("File write error.");
        cfg_write_failed = true;
    }
}
