/*
 * Tests the registration order form reached from reader_main's main menu. It checks the form's
 * layout, the date checks, the computed total, and the two Ctrl-Enter acceptance with its
 * confirmation. It also checks the print prompt and the letter that ends up in pc.printer. SetUp
 * sets the clock to 9:30 before each test, and fill_order types one complete order. After
 * acceptance the global order holds the fields as typed, with the date as six digits without
 * slashes. Each test leaves the main menu with Esc so reader_main returns 0.
 */
#include "program_fixture.h"
#include "reader.h"

namespace {

class OrderForm : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        pc.set_time(9, 30);
    }
    // From the main menu: the order form, filled in (tests/e2e/lxread_test.sh
    // types the same order).
    void fill_order(const char *quantity = "2") {
        // "r" opens the form; the date needs no Tab because six digits fill it and the cursor
        // moves on, while the shorter quantity is left with Enter.
        pc.type("r");
        pc.type("010291");
        pc.type(quantity).key(KEY_ENTER);
        pc.type("jane van doe").key(KEY_TAB);
        pc.type("acme corp").key(KEY_TAB);
        pc.type("1 Main St.").key(KEY_TAB);
        pc.type("springfield").key(KEY_TAB);
        // State, ZIP and phone are typed without Tab because each fills its field and the cursor
        // moves on.
        pc.type("il");
        pc.type("62701");
        pc.type("2175550100");
    }
    int run() { return session.run(reader_main); }
    // True when row 12, column 30 has attribute 0x74, the main-menu bar on the Registration item.
    bool bar_at_registration() const { return pc.attr(12, 30) == 0x74; }
};

}  // namespace

TEST_F(OrderForm, WindowFieldsAndInstructions) {
    pc.type("r");
    pc.call([this] {
        EXPECT_EQ(pc.text(2, 10, 34), "[ Lettrix v1.0 Registration Form ]");
        EXPECT_EQ(pc.text(20, 56, 13), " [Esc]=Abort ");
        EXPECT_EQ(pc.ch(15, 8), 0xCC);
        EXPECT_EQ(pc.ch(15, 70), 0xB9);
        EXPECT_EQ(pc.text(16, 10, 59), "Press Control-Enter twice to accept the data.  Registration");
        EXPECT_EQ(pc.attr(16, 10), 0x71);
        EXPECT_EQ(pc.text(4, 12, 12), "Today's date");
        EXPECT_EQ(pc.text(4, 25, 8), "  /  /  ");
        EXPECT_EQ(pc.attr(4, 25), 0x39);
        EXPECT_EQ(pc.text(4, 45, 4), "   0") << "an empty quantity shows 0";
        EXPECT_EQ(pc.attr(4, 45), 0x35);
        EXPECT_EQ(pc.text(14, 49, 14), "(   )    -    ");
        EXPECT_EQ(pc.attr(21, 10), 0x07) << "order window shadow";
        expect_golden("lxread_order_form");
    });
    // Esc on the form asks whether to print; n declines, and the second Esc leaves the main menu,
    // so nothing reaches the printer.
    pc.key(KEY_ESC).type("n");
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(pc.printer.empty());
}

TEST_F(OrderForm, TwiceControlEnterConfirmPrintAndTheLetter) {
    fill_order();
    // The first Ctrl-Enter computes the total and capitalizes the name: quantity 2 at $15.00 each
    // gives $30.00. The second Ctrl-Enter opens the confirmation.
    pc.key(KEY_CTRL_ENTER);
    pc.call([this] {
        EXPECT_EQ(pc.text(4, 51, 15), "Total $   30.00");
        EXPECT_EQ(pc.text(6, 25, 12), "Jane Van Doe");
    });
    pc.key(KEY_CTRL_ENTER);
    pc.call([this] { EXPECT_EQ(pc.text(22, 25, 31), " Is this information correct? Y"); });
    pc.key(KEY_ENTER);
    pc.call([this] { EXPECT_EQ(pc.text(16, 25, 30), " Print out the registration? Y"); });
    pc.key(KEY_ENTER);
    pc.call([this] {
        EXPECT_EQ(pc.text(15, 30, 20), "Prepare the printer.");
        EXPECT_EQ(pc.attr(15, 30), 0x21);
        EXPECT_EQ(pc.text(17, 42, 13), " [Esc]=Abort ");
        EXPECT_TRUE(pc.printer.empty());
    });
    // The printer prompt waits for a key; 'p' prints, after which the order global holds the date
    // and phone as bare digits.
    pc.key('p');
    pc.call([] {
        EXPECT_STREQ(order.date, "010291");
        EXPECT_STREQ(order.phone, "2175550100");
    });
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);

    // The letter, byte for byte (CR LF line ends), is the one the end-to-end
    // test prints from the real program with the same order typed in.
    golden::expect_text("tests/e2e/order_letter.txt", pc.printer);
}

TEST_F(OrderForm, SecondVisitNeedsOneAcceptanceAndKeepsTheData) {
    fill_order();
    pc.keys({KEY_CTRL_ENTER, KEY_CTRL_ENTER, KEY_ENTER});
    pc.type("n");  // no printing
    // On a second visit the data are still in the form, and one Ctrl-Enter opens the confirmation;
    // n returns to the form, where the date shows with slashes.
    pc.type("r");
    pc.call([this] { EXPECT_EQ(pc.text(6, 25, 12), "Jane Van Doe"); });
    pc.key(KEY_CTRL_ENTER);
    pc.call([this] { EXPECT_NE(pc.row_text(22).find("Is this information correct?"), std::string::npos); });
    pc.type("n");
    pc.call([this] { EXPECT_EQ(pc.text(4, 25, 8), "01/02/91"); });
    pc.key(KEY_ESC).type("n").key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(OrderForm, DateChecks) {
    pc.type("r");
    // "13" then "0191" completes the date, and month 13 is rejected with a bell and an error box;
    // any key closes it and returns the cursor to column 25.
    pc.type("13");
    pc.type("0191");
    pc.call([this] {
        EXPECT_NE(pc.row_text(7).find("Invalid month"), std::string::npos) << pc.dump();
        EXPECT_EQ(pc.bells, 1);
    });
    pc.key('x');  // closes the error box
    pc.call([this] {
        EXPECT_EQ(pc.cursor_row(), 4);
        EXPECT_EQ(pc.cursor_col(), 25) << "on the month";
    });
    // With the cursor on the month, "0139" gives month 01 and day 39, rejected when the field is
    // left; the cursor then goes to the day at column 28.
    pc.type("0139").key(KEY_TAB);
    pc.call([this] { EXPECT_NE(pc.row_text(7).find("Invalid day"), std::string::npos) << pc.dump(); });
    pc.key('x');
    pc.call([this] { EXPECT_EQ(pc.cursor_col(), 28) << "on the day"; });
    pc.key(KEY_CTRL_U);
    pc.key(KEY_HOME).key(KEY_CTRL_U);  // an empty date passes
    pc.type("2");  // refused by the mask: no month starts with 2
    pc.call([this] { EXPECT_EQ(pc.text(4, 25, 2), "  "); });
    pc.key(KEY_TAB);
    pc.call([this] { EXPECT_EQ(pc.cursor_col(), 45); });
    pc.key(KEY_ESC).type("n").key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(OrderForm, EscThenYesPrintsThePreviousData) {
    pc.type("r");
    // Six digits fill the date and the seventh goes into the quantity. Esc then abandons the form
    // unaccepted. The letter printed after Enter and 'p' therefore has an empty date and a 0.00
    // total.
    pc.type("0102917");
    pc.key(KEY_ESC);
    pc.key(KEY_ENTER);  // print: yes
    pc.key('p');
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
    EXPECT_NE(pc.printer.find("  Today's date:   /  /  \r\n"), std::string::npos);
    EXPECT_NE(pc.printer.find("TOTAL $   0.00"), std::string::npos);
}

TEST_F(OrderForm, EscAtThePrinterPromptPrintsNothing) {
    fill_order();
    pc.keys({KEY_CTRL_ENTER, KEY_CTRL_ENTER, KEY_ENTER, KEY_ENTER});
    // Esc at "Prepare the printer." closes the prompt and the form together, returning to the main
    // menu with the bar on Registration and printing nothing.
    pc.key(KEY_ESC);
    pc.call([this] {
        EXPECT_EQ(pc.row_text(2).find("Registration Form"), std::string::npos) << "both windows closed";
        EXPECT_EQ(bar_at_registration(), true);
    });
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(pc.printer.empty());
}

TEST_F(OrderForm, ChangingTheQuantityUpdatesTheTotal) {
    // Quantity 3 gives $45.00. After the first Ctrl-Enter, Tab reaches the quantity, and 12
    // entered there gives 12 × $15.00 = $180.00 at the next acceptance.
    fill_order("3");
    pc.key(KEY_CTRL_ENTER);
    pc.call([this] { EXPECT_EQ(pc.text(4, 51, 15), "Total $   45.00"); });
    pc.key(KEY_TAB).type("12").key(KEY_ENTER);
    pc.key(KEY_CTRL_ENTER);
    pc.type("n");
    pc.call([this] { EXPECT_EQ(pc.text(4, 51, 15), "Total $  180.00"); });
    pc.key(KEY_ESC).type("n").key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

// However the quantity field is left, the letter orders what was typed.
TEST(OrderQuantity, TheLetterOrdersTheTypedQuantityHoweverTheFieldIsLeft) {
    // Each way of leaving the quantity runs in its own Session. With Ctrl-Enter the leaving key is
    // also the first acceptance, so only Tab and Down get one added. Every path then reaches the
    // total in the same state.
    for (const uint16_t leave : {KEY_TAB, KEY_DOWN, KEY_CTRL_ENTER}) {
        textwin::headless::Session session;
        textwin::headless::HeadlessPc &pc = session.pc();
        pc.set_time(9, 30);
        // Tab from the date reaches the quantity, where 2 is typed before the field is left by the
        // key under test.
        pc.type("r").key(KEY_TAB).type("2").key(leave);
        if (leave != KEY_CTRL_ENTER) pc.key(KEY_CTRL_ENTER);
        pc.call([&] { EXPECT_EQ(pc.text(4, 51, 15), "Total $   30.00") << std::hex << leave; });
        // Both the item line and the TOTAL line must show quantity 2 and $30.00, with CR LF line
        // ends.
        pc.keys({KEY_CTRL_ENTER, KEY_ENTER, KEY_ENTER}).key('p').key(KEY_ESC);
        EXPECT_EQ(session.run(reader_main), 0);
        EXPECT_NE(pc.printer.find("\r\n     2    Lettrix registration, a printed documentation, $15.00  $  30.00\r\n"),
                  std::string::npos)
            << std::hex << leave << "\n" << pc.printer;
        EXPECT_NE(pc.printer.find("TOTAL $  30.00\r\n"), std::string::npos) << std::hex << leave;
    }
}
