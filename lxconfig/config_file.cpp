// Reading and writing lettrix.cfg: one scrambled 31-byte record.
#include "config.h"
#include "file_save.h"

#include "textwin_program.h"

#include <cerrno>
#include <fcntl.h>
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
    textwin_output_line(message);
    textwin_exit(1);
}

}  // namespace

// Only a plain file is read: a pipe or a device could block the program
// before it shows anything, or never end; a directory holds no record.
void cfg_read() {
    struct stat file {};
    if (stat(CFG_FILE_NAME, &file) != 0) fail("Lettrix.cfg not found!");
    if (!S_ISREG(file.st_mode)) fail("File read error");
    // Not blocking: should a pipe take the file's place meanwhile, it is
    // found out below instead of waited for.
    const int fd = open(CFG_FILE_NAME, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("Lettrix.cfg not found!");
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(fd);
        fail("File read error");
    }
    auto *record = reinterpret_cast<char *>(&config);
    size_t got = 0;
    bool error = false;
    while (got < sizeof config) {
        const ssize_t n = read(fd, record + got, sizeof config - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0;
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got == sizeof config) {
        scramble(+1);
    } else if (error) {
        textwin_output_line("File read error");
        scramble(+1);
    }
    terminate_fields();
}

void cfg_write() {
    upper(config.reset_password, sizeof config.reset_password);
    upper(config.default_library, sizeof config.default_library);
    upper(config.words_password, sizeof config.words_password);
    scramble(-1);
    switch (save_file(CFG_FILE_NAME, &config, sizeof config)) {
    case SaveResult::Saved:
        break;
    case SaveResult::NotWritable:
        fail("Lettrix.cfg not found!");
    case SaveResult::Failed:
        // The old file is as it was.
        textwin_output_line("File write error.");
        cfg_write_failed = true;
        break;
    }
}
