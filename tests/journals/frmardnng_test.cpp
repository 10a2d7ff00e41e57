// The dunning options window through its keys and clicks: Ctrl-F3 and the menu open it,
// the standard list pages and toggles, "Create File" writes the golden data file and Yes
// notches the codes up; a high-volume client's click gives its summary and prints its
// notice to the recording printer with every line at its x and its sheet breaks.

#include "journals/ui/frmardnng.h"

#include "core/station.h"
#include "files/qcefile.h"
#include "journals/dunning.h"
#include "journals/receivables.h"
#include "journals/dunning_fixture.h"
#include "journals/ui/journalsinstall.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmsetprinter.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;


// A file that cannot be opened reads as an empty array, so the caller sees it only through the
// comparison it makes.
QByteArray readDunningFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own station, main window and one high-volume client, AHW. The receivables
// file is left to the tests, which write it before opening the window when they need one.
class DunningWindow : public ::testing::Test {
protected:
    DunningWindow()
    {
        // The ages of the receivables are counted from this day: an item of 090126 is 91 days old,
        // one of 112026 is 11, and one dated 120126 belongs to the current month.
        t.clock.setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        QuickEntryRecord client;
        client.CustomerName = QStringLiteral("ACME HOME WARRANTY  (claims)");
        client.CustomerAddress = QStringLiteral("PO BOX 4410");
        client.CustomerCity = QStringLiteral("DENVER, CO 80201");
        client.HvcAbbreviation = QStringLiteral("AHW");
        // The client's record carries a "(claims)" tail that the abbreviation table below leaves
        // out; the list and the notice are expected to show the name without it.
        t.writeFile(s.paths.QCEFilePath, EncodeQuickEntryRecord(client));
        // The count and the two lists describe the same entries by position, so a client added
        // here needs all three changed together.
        s.HvcAbbreviations.QuickEntryCount = 1;
        s.HvcAbbreviations.QuickEntryNames = {QStringLiteral("ACME HOME WARRANTY")};
        s.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("AHW")};
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
    }
    ~DunningWindow() override
    {
        // The main window goes first, then the deletions it posted are carried out while the
        // station still exists. Without that flush a form could linger and be found by name in the
        // next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A form that is unloaded but not yet deleted can still be found by name, so it counts as
    // closed here.
    frmARDnng* form() const
    {
        auto* w = qobject_cast<frmARDnng*>(Form::findLoaded(QStringLiteral("frmARDnng")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // The key goes to whichever widget has the focus, as a typed key would, and to the main window
    // when none has it.
    frmARDnng& ctrlF3()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F3, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    void key(frmARDnng& w, Qt::Key k)
    {
        QTest::keyClick(&w, k);
        QApplication::processEvents();
    }
    // Rows count from 1. The click lands 120 twips below the row's top edge, so row 1 is hit at
    // 120 and row 3 at two row heights plus 120.
    void clickRow(frmARDnng& w, int row)
    {
        QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, twipsToPixels((row - 1) * frmARDnng::RowHeightTwips + 120)));
        QApplication::processEvents();
    }
    // Call this before the click that brings up the printer dialog, because that click does not
    // return until the dialog is answered. The timer runs inside the dialog's own event loop and
    // does nothing until the dialog is visible.
    void answerPrinterDialog()
    {
        auto* poll = new QTimer(main.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the click, so a tick during the closing cannot press OK again. One
            // call therefore answers one dialog.
            poll->stop();
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        poll->start();
    }

    // The order of these members matters: the station reference is taken from t, and the main
    // window, declared last, is destroyed before the station it uses.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
};

TEST_F(DunningWindow, CtrlF3AndTheMenuOpenTheChoice)
{
    frmARDnng& w = ctrlF3();
    EXPECT_EQ(w.caption(), QStringLiteral("Choose Your Option"));
    EXPECT_EQ(w.size(), QSize(twipsToPixels(7665), twipsToPixels(4335)));
    EXPECT_EQ(w.cmdMkLst->text(), QStringLiteral("&Standard Dunning"));
    EXPECT_EQ(w.cmdHWLst->text(), QStringLiteral("Special &HVC-type Notice"));
    key(w, Qt::Key_PageDown);  // a beep in Choice mode, nothing else
    EXPECT_EQ(w.CurrentPage, 0);
    key(w, Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);

    QAction* item = main->findChild<QAction*>(QStringLiteral("mnuMakeDnng"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    EXPECT_NE(form(), nullptr);
}

TEST_F(DunningWindow, TheStandardListTogglesWritesTheGoldenFileAndNotchesUp)
{
    // Records are numbered from 1 in file order, which the notice code checks below rely on.
    // Record 1 is a day old yet listed, while record 2 is left out: the month decides, not the age
    // in days.
    t.writeFile(s.paths.ARFilePath,
                test::DunningReceivable("113026", 20001, 80, 20, "Smith, John", "1 Oak St", "0") +
                    test::DunningReceivable("120126", 20002, 80, 0, "Early, Ed") +                    // this month
                    test::DunningReceivable("101526", 20003, 45.5f, 0, "Smith, John", "1 Oak St", "1") +
                    test::DunningReceivable("101626", 20004, 99, 0, "Smith, John", "1 Oak St", "1") + // set to N
                    test::DunningReceivable("093026", 20005, 50, 0, "AHW-Green [PO 7781]") +          // the client's
                    test::DunningReceivable("090126", 20006, 120.25f, 0, "Ace Rentals", "9 Elm St", "9"));
    frmARDnng& w = ctrlF3();
    key(w, Qt::Key_S);
    EXPECT_EQ(w.caption(), QStringLiteral("Accounts to Send Dunning Letters to (pg 1 of 1)"));
    EXPECT_EQ(w.cmdMkLst->text(), QStringLiteral("Create File"));
    EXPECT_FALSE(w.cmdHWLst->isEnabled());
    // Records 1, 3, 4 and 6 remain of the six, so the third row is record 4.
    ASSERT_EQ(w.List.size(), 4u);
    key(w, Qt::Key_PageDown);  // the last page: a beep
    EXPECT_EQ(w.CurrentPage, 1);

    clickRow(w, 3);
    EXPECT_FALSE(w.List[2].selected);
    // Two clicks on one row cancel out: the first takes the entry off, the second puts it back.
    clickRow(w, 1);
    clickRow(w, 1);
    EXPECT_TRUE(w.List[0].selected);
    clickRow(w, 9);  // beyond the last entry
    clickRow(w, 16); // below the list: the band
    // Four entries less the one switched off; the two clicks outside the entries changed nothing.
    EXPECT_EQ(std::count_if(w.List.begin(), w.List.end(), [](const DunningListEntry& e) { return e.selected; }), 3);

    const QString path = t.root() + QStringLiteral("/DunList.doc");
    t.dialogs.answerFile(DialogKind::SaveFile, path);
    // The three invoices left are two of Smith, John and one of Ace Rentals, hence two clients.
    // Both answers must be queued before the key, since the dialogs come up while it is handled.
    t.dialogs.answer(Answer::Yes, QStringLiteral("representing 3 invoices, as applicable to 2 different clients"));
    key(w, Qt::Key_S);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(readDunningFile(path), readDunningFile(QStringLiteral(WF_SAMPLE_DIR "/../tests/journals/dunningcases/standard/DunList.doc")));
    // Only the notices written move up: record 1 from 0 to 1 and record 3 from 1 to 2. Record 2
    // was not listed and record 4 was switched off, so both keep their codes, and record 6 stays
    // at 9, the highest code.
    EXPECT_EQ(ReadReceivable(s, 1).NoticeCode, QStringLiteral("1"));
    EXPECT_EQ(ReadReceivable(s, 2).NoticeCode, QStringLiteral("0"));
    EXPECT_EQ(ReadReceivable(s, 3).NoticeCode, QStringLiteral("2"));
    EXPECT_EQ(ReadReceivable(s, 4).NoticeCode, QStringLiteral("1"));
    EXPECT_EQ(ReadReceivable(s, 6).NoticeCode, QStringLiteral("9"));
    EXPECT_EQ(w.caption(), QStringLiteral("Choose Your Option"));
    EXPECT_TRUE(w.cmdHWLst->isEnabled());
}

TEST_F(DunningWindow, AClientsClickGivesItsSummaryAndPrintsItsNotice)
{
    QByteArray file;
    // 30 open items of the client older than 31 days, one young, one of another case.
    for (int i = 0; i < 30; ++i)
        file += test::DunningReceivable("090126", 30000 + i, 100, 25, "AHW-Owner " + QByteArray::number(i) + " [PO" +
                                                            QByteArray::number(500 + i) + "]");
    file += test::DunningReceivable("112026", 31000, 60, 0, "AHW-Young [PO9]");
    file += test::DunningReceivable("090126", 31001, 60, 0, "ahw-Lower [PO8]");
    t.writeFile(s.paths.ARFilePath, file);

    frmARDnng& w = ctrlF3();
    key(w, Qt::Key_H);
    EXPECT_EQ(w.caption(), QStringLiteral("Select a HighVolumeCompany (pg 1 of 1)"));
    EXPECT_FALSE(w.cmdMkLst->isEnabled());
    ASSERT_EQ(w.List.size(), 1u);
    EXPECT_EQ(w.List[0].mergeName, QStringLiteral("ACME HOME WARRANTY"));

    // The summary counts all 32 items, the young one and the lower-case one included: 30 at $100
    // and two at $60 make $3,120 invoiced.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Zero to 30 days . . . 1 items, valued at $60.00"));
    // A cutoff that is no number is refused and the question is put again, so two answers are
    // queued for it.
    t.dialogs.answerText(QStringLiteral("abc"), QStringLiteral("Enter the cutoff"));
    t.dialogs.answerText(QStringLiteral("30"), QStringLiteral("Enter the cutoff"));
    answerPrinterDialog();
    clickRow(w, 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.texts().first().contains(
        QStringLiteral("Over 120 days . . . . 0 items, valued at $0.00")));
    EXPECT_TRUE(t.dialogs.texts().first().contains(
        QStringLiteral("Total receivables . . 32 items, originally invoiced at $3,120.00")));

    // 27 rows on the first sheet, the other 4 and the closing on a second job.
    const auto& docs = t.printing.documents();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_TRUE(docs[0]->ended);
    EXPECT_TRUE(docs[1]->ended);
    const test::RecordedDocument& first = *docs[0];
    const test::DrawnItem* date = first.findText(QStringLiteral("December 01, 2026"));
    ASSERT_NE(date, nullptr);
    // Every expected x is 500 plus the text's own offset; a text at offset zero, such as the
    // client's name, stands at 500.
    EXPECT_DOUBLE_EQ(date->x, 500 + 4200);
    EXPECT_EQ(date->font.size, 10.5);
    ASSERT_NE(first.findText(QStringLiteral("Acme Home Warranty")), nullptr);
    EXPECT_DOUBLE_EQ(first.findText(QStringLiteral("Acme Home Warranty"))->x, 500);
    // The 31 items are the 30 of 91 days and the lower-case one, so the abbreviation matches
    // whatever its case; the item of 11 days falls under the cutoff.
    EXPECT_NE(first.findText(QStringLiteral(
                  "We currently have 31 items outstanding from your company that are more than 30 days past due.")),
              nullptr);
    EXPECT_DOUBLE_EQ(first.findText(QStringLiteral("LIST OF PAST DUE ITEMS"))->x, 500 + 3700);
    EXPECT_DOUBLE_EQ(first.findText(QStringLiteral("BALANCE DUE"))->x, 500 + 9100);
    const test::DrawnItem* po = first.findText(QStringLiteral("PO500"));
    ASSERT_NE(po, nullptr);
    EXPECT_DOUBLE_EQ(po->x, 500);
    EXPECT_DOUBLE_EQ(first.findText(QStringLiteral("30000"))->x, 500 + 1950);
    // Numbering starts at PO500, so PO526 is the 27th row and the last on this sheet. PO8 is past
    // due too, but as the 31st item it goes to the second.
    EXPECT_NE(first.findText(QStringLiteral("PO526")), nullptr);
    EXPECT_EQ(first.findText(QStringLiteral("PO527")), nullptr);
    EXPECT_EQ(first.findText(QStringLiteral("PO9")), nullptr);
    EXPECT_EQ(first.findText(QStringLiteral("PO8")), nullptr);
    const test::DrawnItem* balance = first.findText(QStringLiteral("$75.00"));
    ASSERT_NE(balance, nullptr);
    // Amounts are aligned by their right edge, so x plus the text's width is checked, with room
    // for a difference in measured width.
    EXPECT_NEAR(balance->x + test::RecordingCanvas().textWidth(QStringLiteral("$75.00")), 500 + 10200, 400);
    EXPECT_NE(docs[1]->findText(QStringLiteral("PO527")), nullptr);
    EXPECT_NE(docs[1]->findText(QStringLiteral("Thanking you in advance for your attention to this matter.")), nullptr);
    EXPECT_EQ(first.findText(QStringLiteral("Sincerely,")), nullptr);
}

// The item is 91 days old, past every cutoff tried here, so the sentence stays in the singular and
// only its number changes. The entry is read as a number and printed anew: " 030 " gives 30 and
// 6e1 gives 60, while 30.5 keeps its fraction.
TEST_F(DunningWindow, TheNoticePrintsTheCutoffAsTheNumberEntered)
{
    t.writeFile(s.paths.ARFilePath, test::DunningReceivable("090126", 30000, 100, 25, "AHW-Owner [PO500]"));
    frmARDnng& w = ctrlF3();
    key(w, Qt::Key_H);
    const struct {
        const char* typed;
        const char* printed;
    } cases[] = {{"30", "30"}, {"30.0", "30"}, {" 030 ", "30"}, {"30.5", "30.5"}, {"6e1", "60"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        t.dialogs.answer(Answer::Yes, QStringLiteral("Zero to 30 days"));
        t.dialogs.answerText(QString::fromLatin1(c.typed), QStringLiteral("Enter the cutoff"));
        answerPrinterDialog();
        // The recorded documents pile up over the cases, so each case checks for exactly one more
        // and reads the last.
        const qsizetype printed = t.printing.documents().size();
        clickRow(w, 1);
        EXPECT_EQ(t.dialogs.pending(), 0);
        ASSERT_EQ(t.printing.documents().size(), printed + 1);
        const test::RecordedDocument& notice = *t.printing.documents().back();
        const QString line = QStringLiteral("We currently have 1 item outstanding from your company that is more than ") +
                             QString::fromLatin1(c.printed) + QStringLiteral(" days past due.");
        EXPECT_NE(notice.findText(line), nullptr) << line.toStdString();
    }
}

// The standard notices' list with a row clicked.
WF_PICTURE(DunningWindow, Standard)
{
    QByteArray file;
    // Eighteen October items, all before the current month, with balances from $50.00 to $173.25
    // and codes running 0, 1, 2 in turn, so the picture shows varied rows.
    for (int i = 0; i < 18; ++i)
        file += test::DunningReceivable("101526", 20100 + i, 50.0f + 7.25f * float(i), 0,
                                        "Customer" + QByteArray::number(i) + ", Pat", "1 Oak St",
                                        QByteArray::number(i % 3));
    t.writeFile(s.paths.ARFilePath, file);
    frmARDnng& w = ctrlF3();
    key(w, Qt::Key_S);
    clickRow(w, 2);
    // Gives the window time to repaint after the click before the picture is taken.
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmardnng-standard.png"));
}

} // namespace
} // namespace wf
