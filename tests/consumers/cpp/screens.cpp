// The scene run on the headless PC through the C++ session, its screen
// checked cell by cell.
#include "scene.h"
#include "textwin.h"
#include "textwin_headless.h"

#include <iostream>
#include <string>

namespace {
int failures = 0;
// Counts the failure and prints the screen dump, so main's return shows whether any check failed.
void expect(bool ok, const std::string &what, const textwin::headless::HeadlessPc &pc) {
    if (ok) return;
    ++failures;
    std::cerr << "failed: " << what << "\n" << pc.dump() << "\n";
}
}  // namespace

int main() {
    textwin::headless::Session session;
    textwin::headless::HeadlessPc &pc = session.pc();
    // Queued in the order scene_main reads them: Down and Enter choose Save, then the name is
    // typed and ended by Enter.
    pc.keys({KEY_DOWN, KEY_ENTER}).type("ann").key(KEY_ENTER);
    // Passing the returned tag to textwin_exit makes it the run's exit code.
    const int code = session.run([] { textwin_exit(scene_main()); });
    expect(code == 2, "the menu's Save (tag 2) ends the program, not " + std::to_string(code), pc);
    expect(pc.text(2, 5, 1) == "\u2554" && pc.row_text(2).find(" Consumer ") != std::string::npos,
           "the double frame with its title", pc);
    // Window row 11 at column 2 is screen row 14 at column 8: window top 2 plus the frame plus 11
    // gives 14, and left edge 5 plus the frame plus 2 gives 8.
    expect(pc.text(14, 8, 12) == "Chosen: Save", "row 14 names the item chosen", pc);
    expect(pc.text(15, 8, 16) == "Name: Ann       ", "row 15 holds the name as typed, in mixed case", pc);
    expect(pc.attr(14, 8) == 0x1F && pc.attr(2, 5) == 0x1E, "the window's colours", pc);
    // No key is left over, so scene_main read exactly the keys that were scripted.
    expect(pc.script_left() == 0, "every key read", pc);
    return failures != 0;
}
