// Stops or restarts the output of a terminal, as a frozen terminal emulator
// or a stalled connection would: a program writing to it blocks.
// Usage: tty_flow DEVICE off|on
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tty_flow DEVICE off|on\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || tcflow(fd, std::strcmp(argv[2], "off") == 0 ? TCOOFF : TCOON) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    close(fd);
    return 0;
}
