/* The phone list example, a program written in C, run headless from C:
 * each case is a key script, then what the screen shows (where the run
 * ends, or where it waits once the script is used up) and how it ended. */
#include "check.h"
#include "phone_list.h"
#include "textwin_keys.h"

/* These bound the fixed arrays in each scenario, and the unused entries stay zero so that the
   loops in run_scenario stop there. ANY_ROW makes shows search every row. */
enum { MAX_STEPS = 16, MAX_SHOWN = 4, ANY_ROW = -1 };

/* One script entry: text typed, or else a key. */
struct step {
    /* A step with text types that text and ignores key; a step with NULL text and key 0 ends the
       script. */
    const char *text;
    uint16_t key;
};

/* One expected text and the row it must be on; an entry with NULL text ends the list. */
struct shown {
    int row; /* or ANY_ROW */
    const char *text;
};

struct scenario {
    const char *name;
    struct step steps[MAX_STEPS];
    int result;          /* TEXTWIN_OK: ended; TEXTWIN_SCRIPT_ENDED: waits, screen checked there */
    const char *output;  /* the line written at the end, when it ended */
    struct shown shown[MAX_SHOWN];
    int attr_row, attr_col, attr;  /* one cell's attribute (attr 0: none checked) */
};

/* Initialisers for struct step, so each script reads as a list of keystrokes. */
#define ENTER {NULL, KEY_ENTER}
#define ESC {NULL, KEY_ESC}
#define TYPE(text) {text, 0}

/* Cases ending in TEXTWIN_SCRIPT_ENDED are checked on the screen where the program waits for a key
   no longer scripted. */
static const struct scenario scenarios[] = {
    {"two entries added and listed",
     {TYPE("a"), TYPE("ann"), ENTER, TYPE("5551234567"), ENTER, TYPE("a"), TYPE("bob lee"), ENTER,
      TYPE("5559876543"), ENTER, TYPE("l")},
     TEXTWIN_SCRIPT_ENDED, NULL,
     {{4, " Phone list "}, {6, "\xE2\x94\x82 Ann                   (555) 123-4567"},
      {7, "\xE2\x94\x82 Bob Lee               (555) 987-6543"}, {15, "a key closes the list"}},
     6, 19, 0x30},
    {"Quit ends with the count on standard output",
     {TYPE("a"), TYPE("ann"), ENTER, TYPE("5551234567"), ENTER, TYPE("q")},
     TEXTWIN_OK, "entries: 1", {{24, "Entry added"}}, 0, 0, 0},
    {"Esc at the menu ends too", {ESC}, TEXTWIN_OK, "entries: 0", {{1, "Phone list, a textwin example in C"}}, 1, 40, 0x1E},
    {"the form shows its fields, the first one active",
     {TYPE("a"), TYPE("jo")},
     TEXTWIN_SCRIPT_ENDED, NULL,
     {{8, " New entry "}, {10, "Name        Jo"}, {12, "Telephone   (   )    -"},
      {24, "Enter on the last field keeps the entry, Esc drops it"}},
     10, 29, 0x4F},
    {"an entry needs a name", {TYPE("a"), ENTER}, TEXTWIN_SCRIPT_ENDED, NULL,
     {{ANY_ROW, "Every entry needs a name"}}, 0, 0, 0},
    {"an entry needs a telephone number", {TYPE("a"), TYPE("ann"), ENTER, ENTER}, TEXTWIN_SCRIPT_ENDED, NULL,
     {{ANY_ROW, "A telephone number has ten digits"}}, 0, 0, 0},
    {"Esc drops the entry", {TYPE("a"), TYPE("ann"), ESC, TYPE("l")}, TEXTWIN_SCRIPT_ENDED, NULL,
     {{6, "No entries yet"}, {24, "Nothing added"}}, 0, 0, 0},
};

/* Matches the given row, or with ANY_ROW searches rows 0 to 24, for messages whose row the case
   does not fix. */
static int shows(int row, const char *text) {
    int r;
    if (row != ANY_ROW) return row_shows(row, text);
    for (r = 0; r < 25; ++r)
        if (row_shows(r, text)) return 1;
    return 0;
}

/* Each scenario gets a fresh 25 by 80 session, which is ended last so the next scenario starts
   clean. */
static void run_scenario(const struct scenario *s) {
    int i, exit_code = -1, result;
    CHECK(textwin_headless_start(25, 80) == TEXTWIN_OK, "%s: the session starts", s->name);
    /* Stops at the first all-zero step or after MAX_STEPS. */
    for (i = 0; i < MAX_STEPS && (s->steps[i].text || s->steps[i].key); ++i) {
        if (s->steps[i].text) textwin_headless_type(s->steps[i].text);
        else textwin_headless_key(s->steps[i].key);
    }
    result = textwin_headless_run(phone_list_main, &exit_code);
    CHECK(result == s->result, "%s: run gave %d", s->name, result);
    /* The exit code and output line are checked only when the program ended; for a waiting program
       only the screen is checked. */
    if (s->result == TEXTWIN_OK) {
        const char *line = textwin_headless_output(0);
        CHECK(exit_code == 0, "%s: exit code %d", s->name, exit_code);
        CHECK(line && strcmp(line, s->output) == 0, "%s: wrote \"%s\"", s->name, line ? line : "(nothing)");
        CHECK(textwin_headless_output(1) == NULL, "%s: one line only", s->name);
    }
    for (i = 0; i < MAX_SHOWN && s->shown[i].text; ++i)
        CHECK(shows(s->shown[i].row, s->shown[i].text), "%s: row %d shows \"%s\"", s->name, s->shown[i].row,
              s->shown[i].text);
    /* attr 0 means that no attribute is checked, so a cell whose attribute is 0 cannot be checked
       this way. */
    if (s->attr)
        CHECK(textwin_headless_attr(s->attr_row, s->attr_col) == s->attr, "%s: attribute %02X at %d,%d", s->name,
              textwin_headless_attr(s->attr_row, s->attr_col), s->attr_row, s->attr_col);
    textwin_headless_end();
}

int main(void) {
    size_t i;
    /* The size ratio gives the scenario count, which is seven here. */
    for (i = 0; i < sizeof scenarios / sizeof scenarios[0]; ++i) run_scenario(&scenarios[i]);
    if (check_failures) fprintf(stderr, "%d checks failed\n", check_failures);
    return check_failures != 0;
}
