#include "reader.h"
#include "textwin_terminal.h"

int main() {
    textwin_use_terminal("lxread");
    reader_main();
}
