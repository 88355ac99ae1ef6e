// The five documentation pages. Made by scripts/gen_texts.py: edit the
// texts there and run it again.
#include "reader.h"

namespace {

// show_page prints these strings in order with win_puts until the null entry, so the null must
// stay last. Counting one row per string, these seventeen lines fill rows 0 to 16. Row 17 is left
// for the prompt that reader_page_wait writes, so a longer list would reach that row.
const char *const page_introduction_first[] = {
    " Hardware requirement.\n",
    "\n",
    " Lettrix runs on any IBM PC, XT, AT, PS/2 or close compatible computer.\n",
    " It needs DOS version 2.0 or later and about 256K of free memory, of\n",
    " which the word libraries take the larger part.  A monochrome, CGA,\n",
    " EGA or VGA display will do; colours are used where the display has\n",
    " them.  One floppy disk drive is enough, a hard disk makes the game\n",
    " start faster.  A Microsoft compatible mouse is welcome but optional,\n",
    " and so is a printer, which is only needed for the order form.\n",
    "\n",
    " Lettrix is a word-guessing game with a purpose: it teaches spelling\n",
    " and vocabulary while it entertains.  Each round hides a word from one\n",
    " of its libraries and offers the word's definition as the clue.  The\n",
    " libraries are yours to build: a teacher can make one for a class, a\n",
    " parent for a child's reading list, a club for its own special terms.\n",
    " Words and definitions are typed in through the game's menus, and each\n",
    " library keeps its own list of the best scores.\n",
    nullptr,
};
// Printed after show_page clears the window. The final empty string still takes a row but shows
// nothing.
const char *const page_introduction_second[] = {
    " Installation\n",
    "\n",
    " On a floppy disk system, copy every file of the distribution disk to\n",
    " a freshly formatted disk, keep the original in a safe place, and start\n",
    " the game from the copy by typing LETTRIX at the DOS prompt.\n",
    " On a hard disk, make a directory such as C:\\LETTRIX, copy every file\n",
    " of the distribution disk into it, make it the current directory and\n",
    " type LETTRIX.  LXCONFIG, run from the same directory, sets it up.\n",
    "\n",
    nullptr,
};
// The fee given here matches unit_price in the order form. Changing the price means editing both,
// or the page and the computed total will disagree.
const char *const page_registering_first[] = {
    " Benefits\n",
    "\n",
    " Lettrix is user-supported software.  You may copy it and share it\n",
    " freely, and you may try it for thirty days at no charge.  If you go\n",
    " on using it after that time, please register it.  The registration\n",
    " fee is $15.00 for each copy.  Registered users receive the current\n",
    " version of the game without the reminder screens, a printed manual,\n",
    " the right to submit their own libraries for a share of the profit,\n",
    " and technical support by mail or telephone for as long as they use\n",
    " the game.  The registered version comes on 5 1/4 or 3 1/2 inch\n",
    " diskettes; please say which you want when you order.  Orders from\n",
    " outside the United States and Canada add $5.00 for postage.  Payment\n",
    " is due with the order, by check or money order drawn on a U.S. bank\n",
    " in U.S. dollars.  We regret that we cannot ship C.O.D. or accept\n",
    " purchase orders without payment.\n",
    nullptr,
};
// The "order form of this program" is the Registration item of the main menu, reader_order_form,
// which prints through reader_print_order.
const char *const page_registering_second[] = {
    " To order, print the file ORDER.FRM or fill in the order form of this\n",
    " program, which prints a complete order letter for you to mail.\n",
    "\n",
    "                 Lexicon Works\n",
    "                 1200 Harbour Street, Suite 4\n",
    "                 Portland, ME 04101\n",
    "\n",
    " Thank you for supporting user-supported software!\n",
    nullptr,
};
// This screen stops in the middle of a sentence that continues as the first string of
// page_selection_second. A reader sees the two halves across a key press, so moving the break
// means editing both lists.
const char *const page_selection_first[] = {
    " Options\n",
    "\n",
    " Lettrix can be played with the mouse or with the keyboard alone.  At\n",
    " any time F1 shows help on the screen you are looking at.  Options are\n",
    " chosen by moving the highlight bar with the arrow keys and pressing\n",
    " Enter, by typing the highlighted letter of an option, or by clicking\n",
    " it with the left mouse button; the right button or Esc steps back.\n",
    " From inside a game, press Esc to call up the game's main menu, where\n",
    " you can start a new round, change the level of play, look at the\n",
    " best scores or leave the game.\n",
    " The options that change words are guarded by a password, so that\n",
    " players cannot look up the answers.  Passwords are set with the\n",
    " configuration program LXCONFIG, which also names the word library the\n",
    " game opens first.  Another library can be chosen at any time from\n",
    " the game's Library menu; the library you choose stays open until you\n",
    nullptr,
};
// Starts with the rest of the sentence broken off at the end of page_selection_first.
const char *const page_selection_second[] = {
    " choose another or leave the game.  The next time the game starts it\n",
    " opens the default library again, as set with LXCONFIG.  LXCONFIG also\n",
    " turns the sound on or off.  For tournament play, set a reset password\n",
    " so that nobody can clear the list of best scores during the contest,\n",
    " and give every player the same library, so that all of them guess\n",
    " from the same words.\n",
    nullptr,
};
// Fifteen lines, within the seventeen rows a screen leaves above the key prompt at row 17.
const char *const page_libraries_first[] = {
    " Building a Library\n",
    "\n",
    " A library is a file that holds the words of the game together with\n",
    " their definitions, sorted into categories such as Animals, Geography\n",
    " or Science, and a list of the best scores made with it.  Anybody can\n",
    " build one: teachers for the words of a lesson, parents for a spelling\n",
    " test, clubs for their own subject.  A library may hold up to two\n",
    " thousand words in up to twenty categories.  The definitions are the\n",
    " clues the players see, so write them with care: short, exact and\n",
    " without the word itself.  Libraries can be shared with other players\n",
    " and submitted to us for distribution.\n",
    " To build a library, start the game and choose Words from the main\n",
    " menu; type the words password if one is set.  Choose New Library and\n",
    " give it a name of up to eight letters.  Then choose New Category and\n",
    " type the category's name.\n",
    nullptr,
};
// Begins a new sentence, so this screen reads on its own after the key press.
const char *const page_libraries_second[] = {
    " Now choose Add Word, type the word and press Enter, then type its\n",
    " definition on the lines that follow and press Ctrl-Enter to keep it.\n",
    " Repeat this for every word of the category, and add further\n",
    " categories in the same way.  Words can be changed or deleted later\n",
    " with Edit Word.  When you are done, choose Save Library; the new\n",
    " library then appears in the Library menu and can be made the default\n",
    " with LXCONFIG.\n",
    nullptr,
};
// Unlike the other first screens, this one has no heading line or blank line, so the text starts
// on row 0.
const char *const page_notes_first[] = {
    " This short documentation is meant to get you started and to let you\n",
    " judge whether Lettrix is worth registering.  It tells you what the\n",
    " game needs, how to install it, how to choose options and how to build\n",
    " a library of your own.  Registered users receive the complete manual,\n",
    " which covers every menu and option in detail, explains the scoring\n",
    " and the levels of play, and gives many hints for writing good\n",
    " definitions.  The general word library that comes with the game holds\n",
    " about five hundred common English words in ten categories, enough for\n",
    " many evenings of play while you build libraries of your own.\n",
    nullptr,
};
// The columns of the file list are lined up with spaces inside each string. An edited entry must
// keep its padding, because win_puts prints the strings exactly as they are.
const char *const page_notes_second[] = {
    " Please compare the files of your copy with the list below.  A file\n",
    " whose size, date or time differs may have been changed or infected.\n",
    "\n",
    " LETTRIX  EXE     98304  03-15-91   1:00a\n",
    " LXCONFIG EXE     31744  03-15-91   1:00a\n",
    " LXREAD   EXE     42496  03-15-91   1:00a\n",
    " GENERAL  LIB     65536  03-15-91   1:00a\n",
    " LETTRIX  CFG        31  03-15-91   1:00a\n",
    " ORDER    FRM      2048  03-15-91   1:00a\n",
    " README   DOC      4096  03-15-91   1:00a\n",
    " FILE_ID  DIZ       256  03-15-91   1:00a\n",
    "\n",
    "          8 file(s)     244511 bytes\n",
    nullptr,
};

}  // namespace

// Each page pairs the title that show_page draws with the two null-ended lists. These objects have
// external linkage because reader.h declares them extern and reader_pages.cpp passes them to
// show_page.
const PageText page_introduction = {"[ Introduction ]", page_introduction_first, page_introduction_second};
const PageText page_registering = {"[ Registering ]", page_registering_first, page_registering_second};
const PageText page_selection = {"[ Selection ]", page_selection_first, page_selection_second};
const PageText page_libraries = {"[ Libraries ]", page_libraries_first, page_libraries_second};
const PageText page_notes = {"[ Notes ]", page_notes_first, page_notes_second};
