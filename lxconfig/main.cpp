#include "config.h"
#include "textwin_terminal.h"

int main() {
    textwin_use_terminal("lxconfig");
    config_main();
}
