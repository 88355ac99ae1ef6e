/*
 * Drives config_main on the headless PC to test lettrix.cfg loading, the four-field form, the
 * Sound pop-up, the confirmation and quit questions, and saving. Each test writes or omits
 * lettrix.cfg in the fixture's temporary directory, queues keys, and places pc.call checks among
 * them. It then runs the program and inspects the exit code, console output and file bytes. A
 * saved record is 31 bytes: scrambled() and record() build it, and saved() reads it back for
 * comparison. Allocation failures are injected with lx_alloc_fail_after and switched off with
 * lx_alloc_never_fail.
 */
#include "lxconfig_fixture.h"
#include "textwin_alloc.h"

#include <random>
#include <sys/stat.h>

namespace {
class Lxconfig : public LxconfigFixture {};
}  // namespace

// With no lettrix.cfg, the program prints one message and returns 1 before opening any window, so
// win_count stays 0 and the top row is still 80 blanks.
TEST_F(Lxconfig, MissingFileEndsBeforeDrawing) {
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(pc.output.size(), 1u);
    EXPECT_EQ(pc.output[0], "Lettrix.cfg not found!");
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(pc.row_text(0), std::string(80, ' '));
}

TEST_F(Lxconfig, ScreenLayout) {
    // The file is written scrambled, as a save produces it, so the form shows the four texts as
    // stored; only the first field carries the active attribute.
    write_file("lettrix.cfg", scrambled(record("SECRET", "OFF", "ANIMALS", "WORDS")));
    pc.call([this] {
        EXPECT_EQ(pc.attr(0, 0), 0x3B);
        EXPECT_EQ(pc.text(24, 65, 13), "(Alt_X)=Abort");
        EXPECT_EQ(pc.attr(24, 77), 0x1B);
        EXPECT_NE(pc.row_text(2).find("Lettrix's Configeration."), std::string::npos);
        EXPECT_EQ(pc.text(4, 23, 32), "Copyright (c) 1991 Lexicon Works");
        EXPECT_EQ(pc.attr(2, 30), 0x4F);
        EXPECT_EQ(pc.ch(8, 18), 0xC9);
        EXPECT_EQ(pc.text(11, 25, 18), "   Reset Password:");
        EXPECT_EQ(pc.attr(11, 25), 0x71);
        EXPECT_EQ(pc.text(11, 44, 8), "SECRET  ");
        EXPECT_EQ(pc.attr(11, 44), 0x39) << "the first field is active";
        EXPECT_EQ(pc.text(13, 44, 3), "OFF");
        EXPECT_EQ(pc.attr(13, 44), 0x35);
        EXPECT_EQ(pc.text(15, 44, 8), "ANIMALS ");
        EXPECT_EQ(pc.text(17, 44, 8), "WORDS   ");
        EXPECT_EQ(pc.attr(9, 61), 0x07) << "the form window's shadow";
        expect_golden("lxconfig_start");
    });
    // Esc leaves without the confirmation: comparing the file bytes before and after proves
    // nothing is written, and this normal exit clears the console.
    pc.key(KEY_ESC);
    const std::string before = read_file("lettrix.cfg");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("lettrix.cfg"), before);
    EXPECT_TRUE(pc.console_cleared);
}

TEST_F(Lxconfig, EditSoundPopupConfirmAndSave) {
    sample();
    pc.type("abc");
    pc.key(KEY_TAB);  // arrives in Sound: the pop-up opens
    pc.call([this] {
        EXPECT_EQ(pc.text(13, 45, 3), " ON");
        EXPECT_EQ(pc.attr(13, 45), 0x4E) << "the bar starts on ON";
        EXPECT_EQ(pc.text(14, 45, 3), "OFF");
        expect_golden("lxconfig_sound_popup");
    });
    pc.type("O");  // the hot letter chooses OFF, typed into the field, which moves on
    pc.key(KEY_TAB);  // from Default Library to Words Password
    pc.type("pw1");
    // Ctrl-Enter accepts the form and opens the confirmation, whose default answer Y is then taken
    // by Enter.
    pc.key(KEY_CTRL_ENTER);
    pc.call([this] {
        EXPECT_EQ(pc.text(22, 24, 31), " Is this information correct? Y");
        EXPECT_EQ(pc.attr(22, 54), 0x3E);
    });
    pc.key(KEY_ENTER);
    EXPECT_EQ(run(), 0);
    // Typed letters are stored upper case ("abc" becomes "ABC", "pw1" becomes "PW1"), the library
    // keeps the GENERAL already in the file, and the record stays 31 bytes however short the texts
    // are.
    EXPECT_EQ(saved(), record("ABC", "OFF", "GENERAL", "PW1"));
    EXPECT_EQ(read_file("lettrix.cfg").size(), 31u);
}

TEST_F(Lxconfig, NoShowsTheFormAgainWithTheValues) {
    sample();
    pc.type("abc");
    pc.key(KEY_CTRL_ENTER);
    // Answering n returns to the form still holding the text as typed, in lower case; only the
    // saved record is upper case.
    pc.type("n");
    pc.call([this] { EXPECT_EQ(pc.text(11, 44, 8), "abc     "); });
    pc.key(KEY_CTRL_ENTER).key(KEY_ENTER);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), record("ABC", " ON", "GENERAL", ""));
}

TEST_F(Lxconfig, PopupEscGivesOff) {
    sample();
    pc.keys({KEY_TAB, KEY_ESC, KEY_CTRL_ENTER, KEY_ENTER});
    EXPECT_EQ(run(), 0);
    // The Sound text starts at byte 9, after the first field's 8 characters and a NUL, so Esc in
    // the pop-up stores "OFF" followed by a NUL.
    EXPECT_EQ(saved().substr(9, 4), std::string("OFF") + '\0');
}

TEST_F(Lxconfig, QuitBox) {
    sample();
    pc.key(KEY_TAB);  // in the pop-up
    pc.key(KEY_ALT_X);
    pc.call([this] {
        EXPECT_EQ(pc.text(11, 25, 32), " Quit LXCONFIG, are you sure? Y ");
        EXPECT_EQ(pc.attr(11, 55), 0x6E);
    });
    pc.key(KEY_ALT_X);  // inside the quit box: nothing
    pc.type("n");
    pc.call([this] {
        EXPECT_EQ(pc.text(11, 25, 5).find("Quit"), std::string::npos);
        EXPECT_EQ(pc.attr(13, 45), 0x4E) << "back in the pop-up";
    });
    pc.key(KEY_ENTER);  // the pop-up chooses ON
    // Esc counts as no just like n, so only the final y ends the program, with exit 0 and the file
    // left unchanged.
    pc.key(KEY_ALT_X).key(KEY_ESC);  // Esc counts as no
    pc.key(KEY_ALT_X).type("y");
    const std::string before = read_file("lettrix.cfg");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("lettrix.cfg"), before);
}

TEST_F(Lxconfig, EmptyAndLongFiles) {
    // An empty file gives blank fields, and accepting still writes a full 31-byte record.
    write_file("lettrix.cfg", "");
    pc.call([this] { EXPECT_EQ(pc.text(11, 44, 8), "        "); });
    pc.keys({KEY_CTRL_ENTER, KEY_ENTER});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("lettrix.cfg").size(), 31u);

    // Nine bytes after the 31-byte record are ignored and the record reads back as written;
    // textwin_reset gives the second run a fresh headless state.
    write_file("lettrix.cfg", scrambled(record("A", "OFF", "B", "C")) + std::string(9, 'x'));
    textwin_reset();
    pc.keys({KEY_CTRL_ENTER, KEY_ENTER});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), record("A", "OFF", "B", "C"));
}

TEST_F(Lxconfig, ArbitraryBytesStayWithinEachField) {
    std::string bytes(31, '\0');
    // Each byte is Q, R or S (cycling with i % 3) minus CFG_SCRAMBLE, so reading adds CFG_SCRAMBLE
    // back and shows QRS repeated, and each field shows only its own bytes.
    for (int i = 0; i < 31; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(('Q' - CFG_SCRAMBLE + i % 3) & 0xFF);
    write_file("lettrix.cfg", bytes);
    pc.call([this] {
        EXPECT_EQ(pc.text(11, 44, 8), "QRSQRSQR");
        EXPECT_EQ(pc.text(13, 44, 3), "QRS");
    });
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(Lxconfig, ReadingWhatWasSavedGivesTheSameTexts) {
    sample();
    pc.type("abcdefgh");
    pc.key(KEY_TAB).type(" ");  // the pop-up: Space chooses ON; the typed word moves on
    pc.type("lib_1").key(KEY_CTRL_U);  // the rest of GENERAL goes
    pc.key(KEY_TAB).type("w");
    pc.keys({KEY_CTRL_ENTER, KEY_ENTER});
    EXPECT_EQ(run(), 0);
    const std::string first = saved();
    textwin_reset();
    pc.keys({KEY_CTRL_ENTER, KEY_ENTER});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), first);
    EXPECT_EQ(first, record("ABCDEFGH", " ON", "LIB_1", "W"));
}

TEST_F(Lxconfig, AShortFileKeepsItsBytesAsRead) {
    write_file("lettrix.cfg", "ABCDE");  // not unscrambled: fewer than 31 bytes
    pc.call([this] { EXPECT_EQ(pc.text(11, 44, 8), "ABCDE   "); });
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

// Twenty records of random bytes come from a fixed seed, so every run sees the same sequence. The
// check is the window attribute 0x79 in the cell right after each field. That is column 52 after
// the 8-wide fields at column 44, and column 47 after the 3-wide Sound field.
TEST_F(Lxconfig, RandomRecordsNeverRunPastAField) {
    std::mt19937 random(31);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(31, '\0');
        for (char &b : bytes) b = static_cast<char>(random() & 0xFF);
        write_file("lettrix.cfg", bytes);
        textwin_reset();
        pc.call([this, round] {
            // Each field is drawn within its own width: the window shows
            // right after it.
            for (int row : {11, 15, 17}) EXPECT_EQ(pc.attr(row, 52), 0x79) << "round " << round;
            EXPECT_EQ(pc.attr(13, 47), 0x79) << "round " << round;
        });
        pc.key(KEY_ESC);
        EXPECT_EQ(run(), 0) << "round " << round;
    }
}

// Wherever the heap runs out, from the first window to the save, the
// program ends with the allocation error and exit code 1; nothing is saved
// and nothing ends as if all had gone well.
TEST_F(Lxconfig, EveryAllocationFailureEndsWithTheMessage) {
    sample();
    const std::string before = read_file("lettrix.cfg");
    // n is the number of allocations allowed to succeed before one fails. Raising it each round
    // walks the failure through the whole run until a run returns 0, which ends the loop. A fresh
    // Session per round keeps windows from the failed run out of the next.
    long n = 0;
    for (;; ++n) {
        ASSERT_LT(n, 1000) << "the save never came";
        textwin::headless::Session fresh;
        textwin::headless::HeadlessPc &p = fresh.pc();
        p.type("new").key(KEY_TAB).key(KEY_ENTER);  // the Sound pop-up chooses ON
        p.keys({KEY_CTRL_ENTER, KEY_ENTER});
        lx_alloc_fail_after(n);
        const int code = fresh.run(config_main);
        lx_alloc_never_fail();
        if (code == 0) break;
        SCOPED_TRACE("the allocation after " + std::to_string(n) + " fails");
        EXPECT_EQ(code, 1);
        ASSERT_FALSE(p.output.empty());
        EXPECT_EQ(p.output.back(), "Memory allocation error");
        // A failed run must not clear the console as a normal exit does, and must leave the file
        // byte for byte as sample() wrote it.
        EXPECT_FALSE(p.console_cleared);
        EXPECT_EQ(read_file("lettrix.cfg"), before);
    }
    // More than 20 failing rounds shows that the failure point moved through many allocations
    // before the save.
    EXPECT_GT(n, 20) << "windows, form, pop-up and confirmation all allocate";
    EXPECT_EQ(saved(), record("NEW", " ON", "GENERAL", ""));
}
