// The funds journal window through its keys: the views of a journal made here printed on
// a recording canvas with their captions and totals, the pages turned, the partition
// update with its advice and message, the warnings of a crowded current area, the way
// Esc leads out, the search, the divert of an application and the documented refund.

#include "journals/ui/frmfunds.h"
#include "callsheets/callsheet_fixture.h"
#include "callsheets/ui/callsheetwindows.h"

#include "core/format.h"
#include "core/station.h"
#include "journals/fundsitems.h"
#include "journals/fundsjournal.h"
#include "journals/fundsview_fixture.h"
#include "journals/ui/journalsinstall.h"
#include "customers/ui/frmblacklist.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "parts/ui/frmprtsrqst.h"
#include "platform/ui/keys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/textbox.h"
#include "startup/managerpassword.h"
#include "program/ui/frmmdimenu.h"
#include "support/pictures.h"
#include "support/recording_sound.h"
#include "support/sample_program.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace wf {
namespace {

using namespace test;

class FundsWindow : public ::testing::Test {
protected:
    FundsWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
    }
    ~FundsWindow() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void journal(const QList<FundsJournalEntry>& entries) { t.writeFile(s.paths.FndsJrnlPath, FundsFile(entries)); }
    void partitionLog(const FundsPartitionLog& log) { t.writeFile(s.paths.FndsLogPath, log.toRecord()); }
    frmFunds* form() const
    {
        auto* w = qobject_cast<frmFunds*>(Form::findLoaded(QStringLiteral("frmFunds")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    frmFunds& open()
    {
        main->activateWindow();
        key(Qt::Key_F9, Qt::ControlModifier);
        EXPECT_NE(form(), nullptr);
        form()->setDrawingCanvas(&canvas);
        return *form();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), k, modifiers);
        QApplication::processEvents();
    }
    void keys(const char* letters)
    {
        for (const char* c = letters; *c; ++c)
            key(Qt::Key(Qt::Key_A + (*c - 'A')));
    }
    // The lines of the page on show: the texts drawn since the list area was last
    // cleared, one row of texts for each 195 twips.
    QList<QStringList> page() const
    {
        const QList<DrawnItem>& items = canvas.document().items;
        qsizetype from = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].kind == DrawnItem::Box && items[i].filled && items[i].x == 0 && items[i].y == 0)
                from = i + 1;
        QList<QStringList> rows;
        for (qsizetype i = from; i < items.size(); ++i) {
            if (items[i].kind != DrawnItem::Text)
                continue;
            const int row = int(items[i].y / 195);
            EXPECT_DOUBLE_EQ(items[i].y, row * 195.0);
            while (rows.size() <= row)
                rows.append(QStringList());
            rows[row].append(items[i].text);
        }
        return rows;
    }
    QString caption() const { return form() ? form()->caption() : QString(); }
    QByteArray stored() const { return t.readFile(s.paths.FndsJrnlPath); }
    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    void answerPassword(bool right)
    {
        t.dialogs.expect(DialogKind::Custom, QStringLiteral("Enter your manager/controller password"),
                         DialogReply{0, right ? QStringLiteral("kettle") : QStringLiteral("guess"), true});
        if (!right)
            t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    }
    // A click on list line `row` (from 1) at `x` twips.
    void click(Qt::MouseButton button, int row, double x)
    {
        QTest::mouseClick(form(), button, {}, QPoint(twipsToPixels(x), twipsToPixels(195.0 * (row - 1) + 97)));
        QApplication::processEvents();
    }
    void type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingCanvas canvas;
};

FundsPartitionLog windowLogAt(qint32 partition)
{
    FundsPartitionLog log;
    log.CurrentAreaPartition = partition;
    return log;
}

TEST_F(FundsWindow, TheViewsOfAJournalShowTheirItemsCaptionsAndTotals)
{
    // Before the partition (record 5): a settled check and cash, a refund and a deposit.
    // From it: an open check, a settled check, open cash, a refund, a move, a write-off.
    journal({FundsEntry("K", 2101, 40, Settled()), FundsEntry("C", 2102, 25, Settled()),
             FundsEntry("R", 2103, -5), FundsEntry("D", 1, 40, Settled()),
             FundsEntry("K", 2104, 1234.5, 0, 3), FundsEntry("K", 2105, 60, Settled(), 4),
             FundsEntry("C", 2106, 12.25, 0, 5), FundsEntry("R", 2107, -7.5, 0, 6),
             FundsEntry("O", 2108, -3, 0, 7), FundsEntry("U", 2109, 9, Settled(), 8)});
    FundsPartitionLog log = windowLogAt(5);
    log.ChecksCnt.setCount(1);
    log.CashCnt.setCount(1);
    log.RefundCnt.setCount(1);
    log.DpstdCnt.setCount(1);
    partitionLog(log);
    frmFunds& w = open();
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds"));
    EXPECT_FALSE(w.cmdRdcArea->isHidden());

    keys("VKRU");  // view, checks, receipts, undeposited
    EXPECT_FALSE(w.cmdRdcArea->isVisible());
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 1,  total value is $1,234.50)"));
    EXPECT_EQ(page(), (QList<QStringList>{{"04/04/26", "02104", "Payer 2104", "Check # 3104", "$1,234.50", ""}}));

    const struct {
        const char* letters;  // from the select frame on show: a new select choice
        const char* caption;
        QList<QStringList> lines;
    } selects[] = {
        {"C", "Journal of Funds (Page 1 of 1)",
         {{"04/01/26", "02101", "Payer 2101     ", "Check # 3101", "$40.00", "05/02/26"},
          {"04/05/26", "02105", "Payer 2105     ", "Check # 3105", "$60.00", "05/02/26"}}},
        {"A", "Journal of Funds (Page 1 of 1)",
         {{"04/01/26", "02101", "Payer 2101     ", "Check # 3101", "$40.00", "05/02/26"},
          {"04/04/26", "02104", "Payer 2104     ", "Check # 3104", "$1,234.50", ""},
          {"04/05/26", "02105", "Payer 2105     ", "Check # 3105", "$60.00", "05/02/26"}}},
    };
    for (const auto& c : selects) {
        keys(c.letters);
        EXPECT_EQ(caption(), QString::fromLatin1(c.caption)) << c.letters;
        EXPECT_EQ(page(), c.lines) << c.letters;
    }

    // Back to the bare window, then the other kinds: refunds and transfers of the current area.
    key(Qt::Key_Escape);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds"));
    EXPECT_TRUE(page().isEmpty());
    EXPECT_TRUE(w.frmKind->isHidden());
    keys("VORU");
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 1,  total value is -$7.50)"));
    EXPECT_EQ(page(), (QList<QStringList>{{"04/07/26", "02107", "Payer 2107", "Refund given", "($7.50)", ""}}));
    // With the select frame on show a new show choice reloads: every other entry of the area.
    QTest::mouseClick(w.optOthrAll, Qt::LeftButton, {}, QPoint(6, w.optOthrAll->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 1,  total value is -$1.50)"));
    EXPECT_EQ(page(), (QList<QStringList>{{"04/07/26", "02107", "Payer 2107", "Refund given", "($7.50)", ""},
                                          {"04/08/26", "02108", "Payer 2108", "MoveAppFrom", "($3.00)", ""},
                                          {"04/09/26", "02109", "Payer 2109", "Uncollectible", "$9.00", "05/02/26"}}));

    // The amounts' points stand in one character column (each column a "0" wide) left of
    // the date-out texts' column 71, whatever the amounts' lengths.
    const double column = canvas.textWidth(QStringLiteral("0"));
    int amounts = 0;
    for (const DrawnItem& item : canvas.document().texts()) {
        if (item.text.contains(QLatin1Char('$'))) {
            EXPECT_DOUBLE_EQ(item.x + item.text.indexOf(QLatin1Char('.')) * column, 65 * column)
                << item.text.toStdString();
            ++amounts;
        }
        if (item.text == QLatin1String("05/02/26")) {
            EXPECT_DOUBLE_EQ(item.x, 70 * column);
        }
    }
    EXPECT_GT(amounts, 0);
}

TEST_F(FundsWindow, FortyOldItemsOpenAtTheirLastPageAndThePagesTurn)
{
    // 40 settled checks, the partition at an open one after them, then 38 more open ones.
    QList<FundsJournalEntry> entries = FundsRun(40, "K", Settled(), 1);
    entries.append(FundsRun(39, "K", 0, 41));
    journal(entries);
    FundsPartitionLog log = windowLogAt(41);
    log.ChecksCnt.setCount(40);
    partitionLog(log);
    frmFunds& w = open();
    RecordingSound sound;

    keys("VKRC");
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 2 of 2)"));
    QList<QStringList> lines = page();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first().at(1), QStringLiteral("00039"));
    EXPECT_EQ(lines.last().at(1), QStringLiteral("00040"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 2 of 2)"));
    key(Qt::Key_PageUp);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 2)"));
    lines = page();
    ASSERT_EQ(lines.size(), 38);
    EXPECT_EQ(lines.first().at(1), QStringLiteral("00001"));
    EXPECT_EQ(lines.last().at(1), QStringLiteral("00038"));
    key(Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 2);

    // The current area: 39 open checks on two pages, the second with one line.
    keys("U");
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 2,  total value is $1,131.00)"));
    EXPECT_EQ(page().size(), 38);
    key(Qt::Key_PageDown);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 2 of 2,  total value is $1,131.00)"));
    ASSERT_EQ(page().size(), 1);
    EXPECT_EQ(page().first().at(1), QStringLiteral("00079"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 3);

    // Esc leads out a step at a time: the choice of functions, then the window closes.
    key(Qt::Key_Escape);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds"));
    EXPECT_FALSE(w.optView->isChecked());
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
}

TEST_F(FundsWindow, ACrowdedCurrentAreaWarnsAndAnOverflowLeavesTheWindowBare)
{
    const struct {
        int open;
        bool warned;
        bool overflow;
    } cases[] = {{500, false, false}, {501, true, false}, {1201, false, true}};
    for (const auto& c : cases) {
        journal(FundsRun(c.open, "C", 0));
        if (c.open > 800)
            t.dialogs.answer(Answer::Cancel, QStringLiteral("leaves --1201-- items in the CurrentArea"));
        frmFunds& w = open();
        if (c.warned)
            t.dialogs.answer(Answer::Ok, QStringLiteral("has loaded -501- records"));
        if (c.overflow)
            t.dialogs.answer(Answer::Ok, QStringLiteral("You have too many items in your -Current Area-"));
        keys("VCRU");
        EXPECT_EQ(t.dialogs.pending(), 0) << c.open;
        if (c.overflow) {
            EXPECT_EQ(caption(), QStringLiteral("Journal of Funds"));
            EXPECT_TRUE(w.frmKind->isHidden());
            EXPECT_FALSE(w.optView->isChecked());
            EXPECT_TRUE(w.items().isEmpty());
            EXPECT_TRUE(page().isEmpty());
        } else {
            EXPECT_EQ(w.ItemCnt, c.open);
            EXPECT_EQ(page().size(), 38);
        }
        w.Unload();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FundsWindow, TheAdviceComesOnceAbove800ItemsAndReduceAreaRewritesTheLog)
{
    // 801 records from the partition: 150 settled bankcards, then open ones.
    journal(FundsRun(150, "B", Settled()) + FundsRun(651, "B", 0, 500));
    t.dialogs.answer(Answer::Cancel, QStringLiteral("leaves --801-- items in the CurrentArea"));
    frmFunds& w = open();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.readFile(s.paths.FndsLogPath).isEmpty());
    // Another activation in the same window's life gives no advice.
    w.Form_Activate();

    t.dialogs.answer(Answer::Ok, QStringLiteral("moved forward  --150--  records, reducing the current area to  "
                                                "--651--  items."));
    QTest::mouseClick(w.cmdRdcArea, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(t.dialogs.pending(), 0);
    QByteArray expected(FundsPartitionLog::Length, '\0');
    qToLittleEndian<qint32>(151, expected.data());
    qToLittleEndian<qint16>(2, expected.data() + 12);    // BnkcrdCnt, tagged
    qToLittleEndian<qint16>(150, expected.data() + 14);
    EXPECT_EQ(t.readFile(s.paths.FndsLogPath), expected);
    EXPECT_EQ(w.partitionLog().partition(), 151);

    // 800 items left: the next window gives no advice; approving it on 801 runs the update.
    w.Unload();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    journal(FundsRun(150, "B", Settled()) + FundsRun(800, "B", 0, 500));
    open();
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(FundsWindow, TheSamplesCurrentAreaShowsItsOpenItemsByKind)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(MakeSampleCopy(folder, QDate(2026, 12, 14)));
    const QString netData = folder + QStringLiteral("/server/Wf/Netdata/");
    s.paths.FndsJrnlPath = netData + QStringLiteral("FndsJrnl");
    s.paths.FndsLogPath = netData + QStringLiteral("FndsLog");
    const qint64 partition = ReadFundsPartitionLog(s).partition();
    const qint64 records = FundsJournalCount(s);
    ASSERT_LT(partition, records);

    const struct {
        const char* letters;  // from the bare window
        QString kinds;        // the letters the view lists from the partition on
        bool openOnly;
    } views[] = {{"VAAU", QStringLiteral("KCBDTFUM"), true}, {"VKAU", QStringLiteral("KD"), true}};
    open();
    for (const auto& v : views) {
        QList<QStringList> expected;
        qint64 cents = 0;
        for (qint64 n = partition; n <= records; ++n) {
            const FundsJournalEntry e = ReadFundsJournalEntry(s, n);
            if (!v.kinds.contains(e.Kind.toUpper()) || (v.openOnly && e.DateOut != 0))
                continue;
            cents += e.Amount.units / 100;
            if (expected.size() < 38)
                expected.append({FormatDate(e.DateIn, QStringLiteral("mm/dd/yy")),
                                 QString::number(e.InvNmbr).rightJustified(5, QLatin1Char('0')), e.Name.trimmed(),
                                 FundsKindText(e.Kind, e.CheckNumber),
                                 FormatNumber(e.Amount.toDouble(), QStringLiteral("Currency")),
                                 e.DateOut > 0 ? FormatDate(e.DateOut, QStringLiteral("mm/dd/yy")) : QString()});
        }
        ASSERT_FALSE(expected.isEmpty()) << v.letters;
        keys(v.letters);
        EXPECT_TRUE(caption().endsWith(QStringLiteral("total value is %1)").arg(
            FormatNumber(cents / 100.0, QStringLiteral("$###,###,##0.00")))))
            << caption().toStdString();
        EXPECT_EQ(page(), expected) << v.letters;
        key(Qt::Key_Escape);
        EXPECT_EQ(caption(), QStringLiteral("Journal of Funds"));
    }
}

TEST_F(FundsWindow, TheSelectedLineIsRedrawnOnItsPageAndTheEditRowTakesTheKeys)
{
    journal(FundsRun(40, "C", 0));
    frmFunds& w = open();
    RecordingSound sound;
    keys("VCRU");
    ASSERT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 2,  total value is $1,180.00)"));
    // Item 40 is the second line of page 2: the page is shown first, then the line in light red.
    w.SlctdItem = 40;
    w.RedrawItemLine(12);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 2 of 2,  total value is $1,180.00)"));
    EXPECT_DOUBLE_EQ(w.SlctdLineY, 195);
    const DrawnItem& last = canvas.document().items.last();
    EXPECT_EQ(last.text, QString());  // the date-out column ends the line
    EXPECT_DOUBLE_EQ(last.y, 195);
    EXPECT_EQ(last.colour, QColor(Qt::red));
    const QList<DrawnItem> drawn = canvas.document().texts();
    EXPECT_EQ(drawn.at(drawn.size() - 3).text, QStringLiteral("Cash"));

    const struct {
        double x;
        QLineEdit* focus;
    } places[] = {{0, w.txtInv},     {500, w.txtDtIn},  {899, w.txtDtIn},  {900, w.txtInv},   {2000, w.txtNm},
                  {3420, w.txtKnd},  {5309, w.txtKnd}, {5310, w.txtAmnt}, {6299, w.txtAmnt}, {6500, w.txtAmnt}};
    for (const auto& p : places) {
        // The date-out box starts its advisory, and without the password the focus
        // goes to the amount box.
        if (p.x >= 6300) {
            t.dialogs.answer(Answer::Ok, QStringLiteral("Normally, this box is not filled-in by the user."));
            t.dialogs.answer(Answer::Ok, QStringLiteral("no password has yet been set"));
        }
        w.PlaceEditRow(195 - 45, p.x);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p.focus) << p.x;
    }
    // While the row is open the page keys do nothing; Esc closes the unedited row only.
    key(Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 0);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 2 of 2,  total value is $1,180.00)"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.txtDtIn->isHidden());
    EXPECT_NE(form(), nullptr);
    EXPECT_FALSE(w.frmKind->isHidden());
    key(Qt::Key_PageUp);
    EXPECT_EQ(caption(), QStringLiteral("Journal of Funds (Page 1 of 2,  total value is $1,180.00)"));
}

// The day the fixture's entries are made.
const QDate April1Day(2026, 4, 1);

TEST_F(FundsWindow, AClickedCurrentItemIsEditedAndSavedOnlyBehindThePassword)
{
    journal({FundsEntry("K", 101, 125), FundsEntry("C", 102, 40)});
    setPassword();
    frmFunds& w = open();
    keys("VARU");
    ASSERT_EQ(page().size(), 2);
    // A click over the kind column of line 2 opens the row there with the kind box focused.
    click(Qt::LeftButton, 2, 4000);
    ASSERT_FALSE(w.txtDtIn->isHidden());
    EXPECT_EQ(w.txtDtIn->y(), twipsToPixels(195 - 45));
    EXPECT_EQ(QApplication::focusWidget(), w.txtKnd);
    const QStringList shown = {w.txtDtIn->text(), w.txtInv->text(), w.txtNm->text(), w.txtKnd->text(),
                               w.txtAmnt->text(), w.txtDtOut->text()};
    EXPECT_EQ(shown, (QStringList{"04/01/26", "00102", "Payer 102", "Cash", "40", ""}));
    EXPECT_FALSE(w.EditsMade);
    EXPECT_EQ(w.txtKnd->toolTip(), QStringLiteral("Type CASH or BANKCARD for a fund receipt, or only the check number for a check"));

    // "b" in the emptied kind box is Bankcard and the focus moves on to the amount.
    w.txtKnd->clear();
    type(QStringLiteral("b"));
    EXPECT_EQ(w.txtKnd->text(), QStringLiteral("Bankcard"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtAmnt);
    w.txtAmnt->selectAll();
    type(QStringLiteral("45"));
    const QByteArray before = stored();
    answerPassword(false);
    key(Qt::Key_Return);
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(w.txtDtIn->isHidden());
    answerPassword(true);
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.txtDtIn->isHidden());
    EXPECT_EQ(stored(), fundsBytes(toStoredDate(April1Day), 101, "Payer 101", 'K', 1101, 1250000, 0) +
                            fundsBytes(toStoredDate(April1Day), 102, "Payer 102", 'B', 0, 450000, 0));
    EXPECT_EQ(w.items().at(1).ItemKind, QStringLiteral("Bankcard"));
}

TEST_F(FundsWindow, ADepositAtAnotherStationBetweenLoadingAndSavingIsToldAndTheListReloaded)
{
    journal({FundsEntry("K", 101, 125), FundsEntry("C", 102, 40)});
    setPassword();
    frmFunds& w = open();
    keys("VARU");
    click(Qt::LeftButton, 1, 6000);
    w.txtAmnt->selectAll();
    type(QStringLiteral("130"));
    journal({FundsEntry("K", 101, 125, Settled()), FundsEntry("C", 102, 40)});
    const QByteArray deposited = stored();
    answerPassword(true);
    t.dialogs.answer(Answer::Ok, QStringLiteral("changed at another station"));
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored(), deposited);
    EXPECT_TRUE(w.txtDtIn->isHidden());
    ASSERT_EQ(w.items().size(), 1);
    EXPECT_EQ(w.items().at(0).ItemInv, 102);
    ASSERT_EQ(page().size(), 1);
    EXPECT_TRUE(page().at(0).contains(QStringLiteral("Cash")));
}

TEST_F(FundsWindow, AddNewItemAppendsTheTypedReceiptAndARefusedSaveKeepsTheRow)
{
    journal({FundsEntry("K", 101, 125)});
    frmFunds& w = open();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Please note that typically entries are added"));
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(w.txtDtIn->isHidden());
    EXPECT_EQ(w.SlctdItem, 0);
    EXPECT_EQ(w.txtDtIn->y(), twipsToPixels(-45));
    EXPECT_EQ(w.txtDtIn->text(), FormatDate(t.clock.today(), QStringLiteral("mm/dd/yy")));
    EXPECT_EQ(QApplication::focusWidget(), w.txtInv);

    // Esc's question answered "Save" with an empty invoice: refused, the row stays.
    type(QStringLiteral("SMITH"));
    t.dialogs.answerOption(2, QStringLiteral("Do you want to"));
    t.dialogs.answer(Answer::Ok, FundsInvoiceRefusal);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.txtDtIn->isHidden());
    EXPECT_EQ(w.txtInv->text(), QStringLiteral("SMITH"));

    w.txtInv->setText(QStringLiteral("777"));
    w.txtInv->setFocus();
    key(Qt::Key_End);
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtNm);
    type(QStringLiteral("SMITH"));
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtKnd);
    type(QStringLiteral("c"));
    EXPECT_EQ(w.txtKnd->text(), QStringLiteral("Cash"));
    type(QStringLiteral("-12.5"));
    key(Qt::Key_Left);
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.txtKnd);
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.txtDtIn->isHidden());
    EXPECT_EQ(stored().mid(48), fundsBytes(toStoredDate(t.clock.today()), 777, "SMITH", 'C', 0, -125000, 0));
}

TEST_F(FundsWindow, ListsThatAreNotCurrentRefuseClicks)
{
    journal({FundsEntry("K", 101, 125, Settled()), FundsEntry("C", 102, 40)});
    frmFunds& w = open();
    RecordingSound sound;
    keys("VARA");
    ASSERT_EQ(page().size(), 2);
    const QString refusal = QStringLiteral("Edits or deletions may be done only from within a non-search type display");
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        t.dialogs.expect(DialogKind::Message, refusal, DialogReply{int(Answer::Ok), {}, true});
        click(button, 2, 1000);
        EXPECT_TRUE(w.txtDtIn->isHidden());
    }
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // A click below the last item is no click on an item.
    click(Qt::LeftButton, 3, 1000);
    EXPECT_EQ(sound.beeps, 2);
}

TEST_F(FundsWindow, ReceiptsAreDeletedAndWrittenOffBehindThePassword)
{
    FundsJournalEntry check = FundsEntry("K", 101, 125);
    check.Name = QStringLiteral("Longfellow-Hart");
    journal({check, FundsEntry("C", 102, 40), FundsEntry("D", 7, 165)});
    setPassword();
    frmFunds& w = open();
    keys("VAAU");
    ASSERT_EQ(page().size(), 3);
    const QString actions = QStringLiteral("Do you want to . . . |&Delete this item;");

    // A deposit is no receipt; Escape in the choice and a refused password change nothing.
    t.dialogs.answer(Answer::Ok, QStringLiteral("There is not presently provision for deleting entries"));
    click(Qt::RightButton, 3, 1000);
    t.dialogs.answerOption(0, actions);
    click(Qt::RightButton, 2, 1000);
    t.dialogs.answerOption(1, actions);
    answerPassword(false);
    click(Qt::RightButton, 2, 1000);
    const QByteArray untouched = FundsFile({check, FundsEntry("C", 102, 40), FundsEntry("D", 7, 165)});
    EXPECT_EQ(stored(), untouched);

    t.dialogs.answerOption(1, actions);
    answerPassword(true);
    click(Qt::RightButton, 2, 1000);
    EXPECT_EQ(stored().mid(48, 48), fundsBytes(toStoredDate(April1Day), 102, "Payer 102", 'X', 0, 400000, 0));
    EXPECT_TRUE(t.readFile(s.paths.SlsJrnlPath).isEmpty());
    ASSERT_EQ(page().size(), 2);

    // The check written off as missing: no job has its invoice, so the advisory is
    // offered with empty texts and the notes.
    t.clock.showAs(QDateTime(QDate(2026, 12, 16), QTime(15, 30)));
    t.dialogs.answerOption(3, actions);
    answerPassword(true);
    t.dialogs.answer(Answer::Yes, QStringLiteral("Unable to find this name in the Problem-Customer Advisory"));
    click(Qt::RightButton, 1, 1000);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored().left(48), fundsBytes(toStoredDate(April1Day), 101, "Longfellow-Hart", 'M', 0, 1250000,
                                            toStoredDate(QDateTime(QDate(2026, 12, 16), QTime(15, 30)))));
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), salesBytes("121626", "OF", "Longfellow", 101, 125.0f, 6));
    auto* advisory = qobject_cast<frmBlackList*>(Form::findLoaded(QStringLiteral("frmBlackList")));
    ASSERT_NE(advisory, nullptr);
    EXPECT_TRUE(advisory->isNewItem());
    EXPECT_EQ(advisory->txtBox[0]->text(), QString());
    EXPECT_EQ(advisory->txtBox[5]->text(),
              QStringLiteral("$125.00 Check # 1101 written-off as missing and unable to recover from customer"));
    ASSERT_EQ(page().size(), 1);
    EXPECT_EQ(w.items().at(0).ItemKind, QStringLiteral("checks deposited"));
}

// The job's number reaches the invoice box in five digits, as typed ones are.
TEST_F(FundsWindow, AReceiptFromTheJobWindowIsAppendedAndWrittenIntoThatJobsHistory)
{
    InstallWipReview(*main, s);
    JobRecord job;
    job.InvoiceNumber = 9001;
    job.Status = WorkingToSchedule;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    t.writeFile(s.paths.WipFilePath, job.toRecord());
    journal({FundsEntry("K", 101, 125)});
    main->activateWindow();
    key(Qt::Key_F7);
    auto* review = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->Loaded.Job.InvoiceNumber, 9001);

    // Esc right after the job window filled the row closes it without a question, and
    // ends the hand-back: a later addition is not written into the job.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Please note that typically entries are added"));
    QTest::mouseClick(review->optFundsReceipt, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    frmFunds& w = *form();
    EXPECT_EQ(w.txtInv->text(), QStringLiteral("09001"));
    EXPECT_EQ(w.txtNm->text(), QStringLiteral("Harper"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtKnd);
    EXPECT_FALSE(w.EditsMade);
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.txtDtIn->isHidden());
    EXPECT_EQ(t.dialogs.pending(), 0);

    // F on the job window's controls starts it again; the save hands the line back.
    review->activateWindow();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Please note that typically entries are added"));
    QTest::keyClick(review->pctControls, Qt::Key_F);
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.txtKnd);
    const QDate filled = t.clock.today();
    t.clock.showAs(QDateTime(QDate(2026, 12, 16), QTime(14, 7, 30)));
    type(QStringLiteral("1234"));
    EXPECT_EQ(w.txtKnd->text(), QStringLiteral("Check # 1234"));
    w.txtAmnt->setFocus();
    type(QStringLiteral("1250.5"));
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored().mid(48), fundsBytes(toStoredDate(filled), 9001, "Harper", 'K', 1234, 12505000, 0));
    EXPECT_TRUE(review->txtHistory->text().endsWith(
        QStringLiteral("\n12/16/26 14:07 %1: Rcvd $1,250.50 Check # 1234").arg(s.stations.StationInitials)))
        << review->txtHistory->text().toStdString();
    EXPECT_TRUE(review->Loaded.RcrdChngd);
    EXPECT_EQ(form(), nullptr);
}

// -- The search, the divert and the refund.

class FundsDialogues : public FundsWindow {
protected:
    FundsDialogues() { t.clock.showAs(QDateTime(QDate(2026, 12, 16), QTime(14, 7))); }
    static FundsJournalEntry entry(const char* kind, qint32 invoice, const char* name, double amount, qint32 check = 0)
    {
        FundsJournalEntry e = FundsEntry(kind, invoice, amount);
        e.Name = QString::fromLatin1(name);
        e.CheckNumber = check;
        return e;
    }
    // Jobs 10001 (Harper), 10002 (Lane) and 10003 (Custer) in progress.
    void jobs()
    {
        QByteArray bytes;
        const char* names[] = {"Harper, Ann", "Lane, Bo", "Custer, Al"};
        for (int i = 0; i < 3; ++i) {
            JobRecord job;
            job.InvoiceNumber = 10001 + i;
            job.Status = WorkingToSchedule;
            job.OriginDate = 46125.375;
            job.Desk = QStringLiteral("OF");
            job.CustomerName = QString::fromLatin1(names[i]);
            job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
            bytes += job.toRecord();
        }
        t.writeFile(s.paths.WipFilePath, bytes);
    }
    // Alt-D reaches the funds window in front, whose divert asks the password first
    // (refused here), and leaves the call sheet file as it was.
    void altDStartsTheDivert(QMdiSubWindow* funds, const QByteArray& callsheets)
    {
        answerPassword(false);
        key(Qt::Key_D, Qt::AltModifier);
        // The access key presses its button as a click does, a moment later.
        QTest::qWait(200);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(t.readFile(s.paths.CllShtFlPath) == callsheets);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), funds);
    }
    // The JobsCurrent window (F7) on the last of the jobs, or nullptr.
    frmWipReview* openJobsWindow()
    {
        InstallWipReview(*main, s);
        main->activateWindow();
        key(Qt::Key_F7);
        auto* review = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
        EXPECT_TRUE(review && review->Loaded.Job.InvoiceNumber == 10003);
        return review && review->Loaded.Job.InvoiceNumber == 10003 ? review : nullptr;
    }
    QString history(int slot) const
    {
        return JobRecord::fromRecord(t.readFile(s.paths.WipFilePath).mid((slot - 1) * JobRecord::Length, JobRecord::Length))
            .History.trimmed();
    }
    // The invoice and kind columns of the lines on show.
    QStringList shown() const
    {
        QStringList lines;
        for (const QStringList& row : page())
            if (row.size() >= 4)
                lines << row[1] + QLatin1Char(' ') + row[3];
        return lines;
    }
    QString instruction() const { return form()->lblInstrct->text(); }
    // Chooses "&Search" and the kind by its letter, with the entry line ready.
    void startSearch(const char* kindLetter)
    {
        keys("S");
        keys(kindLetter);
        ASSERT_TRUE(form()->txtEnter->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), form()->txtEnter);
    }
    void search(const QString& target)
    {
        form()->txtEnter->selectAll();
        type(target);
        EXPECT_EQ(instruction(), QStringLiteral("Press Enter to begin your search"));
        key(Qt::Key_Return);
    }
    // Back to the choice of functions: Esc hides the entry line, the second resets.
    void leave()
    {
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        EXPECT_TRUE(form()->frmKind->isHidden());
    }
    const double today = toStoredDate(QDate(2026, 12, 16));
};

TEST_F(FundsDialogues, SearchesByInvoiceCheckNumberAndNameShowTheirMatchesNewestFirst)
{
    journal({entry("K", 12345, "Harper", 125, 100), entry("R", 12345, "Harper", -20), entry("C", 500, "12345 Club", 5),
             entry("K", 600, "Lane", 40, 12345), entry("D", 12345, "3", 165), entry("C", 700, "Smithers", 7),
             entry("B", 701, "smith", 9), entry("K", 702, "Blacksmith", 11, 702)});
    frmFunds& w = open();
    const struct {
        const char* kind;
        const char* instruction;
        const char* target;
        QStringList lines;
    } searches[] = {
        {"A", "Enter the Invoice Number, Check Number or Name below", "12345",
         {"00600 Check # 12345", "00500 Cash", "12345 Refund given", "12345 Check # 100"}},
        {"A", "Enter the Invoice Number, Check Number or Name below", "012345",
         {"12345 Refund given", "12345 Check # 100"}},
        {"K", "Enter the Name, Invoice Number, or Check Number below", "12345",
         {"00600 Check # 12345", "12345 Check # 100"}},
        {"A", "Enter the Invoice Number, Check Number or Name below", "smi", {"00701 Bankcard", "00700 Cash"}},
        {"C", "Enter the Invoice Number or Name below", "smi", {"00700 Cash"}},
        {"B", "Enter the Invoice Number or Name below", "0", {"00701 Bankcard"}},
    };
    for (const auto& c : searches) {
        startSearch(c.kind);
        EXPECT_EQ(instruction(), QLatin1String(c.instruction)) << c.target;
        search(QLatin1String(c.target));
        EXPECT_EQ(shown(), c.lines) << c.kind << " " << c.target;
        EXPECT_EQ(instruction(), QStringLiteral("Those are all the entries matching your search request")) << c.target;
        EXPECT_EQ(w.SrchStart, 0);
        EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
        EXPECT_FALSE(w.PageOnShow);
        leave();
    }
    startSearch("A");
    search(QStringLiteral("Nobody"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(instruction(), QStringLiteral("Sorry, that entry cannot be found"));
    EXPECT_EQ(w.SrchStart, 8);
}

TEST_F(FundsDialogues, AnEmptyTargetPagesThirtyEightAtATimeAndANewTargetGoesOnFromThere)
{
    QList<FundsJournalEntry> entries = FundsRun(39, "C", 0, 100);
    entries << FundsEntry("D", 1, 390);
    journal(entries);
    frmFunds& w = open();
    startSearch("A");
    key(Qt::Key_Return);
    ASSERT_EQ(shown().size(), 38);
    EXPECT_EQ(shown().first(), QStringLiteral("00138 Cash"));
    EXPECT_EQ(shown().last(), QStringLiteral("00101 Cash"));
    EXPECT_EQ(instruction(),
              QStringLiteral("Press 'Enter' when ready to view the next page of matches to your search request"));
    EXPECT_EQ(w.SrchStart, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), (QStringList{"00101 Cash", "00100 Cash"}));
    EXPECT_EQ(instruction(), QStringLiteral("Those are all the entries matching your search request"));
    // After a full page a new target is searched from where that page ended.
    key(Qt::Key_Return);
    ASSERT_EQ(w.SrchStart, 2);
    search(QStringLiteral("120"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(instruction(), QStringLiteral("Sorry, that entry cannot be found"));
    EXPECT_EQ(w.SrchStart, 2);
}

TEST_F(FundsDialogues, EscDuringALongSearchStopsItAtTheNextProgressStepAndOtherKeysWait)
{
    QList<FundsJournalEntry> entries;
    for (int i = 0; i < 2500; ++i)
        entries << FundsEntry("C", 500 + i, 1, 0, i / 100);
    journal(entries);
    partitionLog(windowLogAt(2400));  // no advice to move the partition on opening
    frmFunds& w = open();
    startSearch("A");
    w.txtEnter->setText(QStringLiteral("2222"));
    // Pressed while the search lets events run for the first time: V is no choice of
    // the View function while the scan runs, and Esc asks for the stop.
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(form()->cmdExit->text(), QStringLiteral("StopSearch"));
        keys("V");
        key(Qt::Key_Escape);
        EXPECT_EQ(form()->cmdExit->text(), QStringLiteral("Abort"));
    });
    key(Qt::Key_Return);
    EXPECT_EQ(instruction(),
              QStringLiteral("Search aborted after reviewing 278 out of 2500 records, going back to 04/23/26"));
    EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
    EXPECT_TRUE(w.optSearch->isChecked());
    EXPECT_TRUE(w.frmShow->isHidden());
    EXPECT_TRUE(w.frmFunction->isEnabled());
    EXPECT_EQ(w.SrchStart, 2500);
    EXPECT_TRUE(shown().isEmpty());
    // The next Enter starts again from the same record and goes through.
    EXPECT_EQ(QApplication::focusWidget(), w.txtEnter);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), (QStringList{"02222 Cash"}));
    EXPECT_EQ(instruction(), QStringLiteral("Those are all the entries matching your search request"));

    // Closed while a search runs, the window stops it and closes once it has stopped.
    QTimer::singleShot(0, [this] {
        EXPECT_FALSE(form()->Unload());
        EXPECT_EQ(form()->cmdExit->text(), QStringLiteral("Abort"));
    });
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
}

TEST_F(FundsDialogues, ADivertAppendsItsPairAndNotesTheMoveInBothJobs)
{
    setPassword();
    jobs();
    journal({entry("K", 10001, "Harper", 125, 100)});
    const QByteArray before = stored();
    // The JobsCurrent window open on job 10003 shows the line the second move writes there.
    frmWipReview* review = openJobsWindow();
    ASSERT_NE(review, nullptr);
    frmFunds& w = open();

    // An invoice typed wrong and an amount that is no money are asked for again.
    answerPassword(true);
    t.dialogs.answerText(QStringLiteral("123"), QStringLiteral("Enter the invoice number you wish to move an application from."))
        .answerText(QStringLiteral("10001"), QStringLiteral("move an application from"))
        .answerText(QStringLiteral("abc"), QStringLiteral("Scanning the last thousand records only, that invoice shows "
                                                          "$125.00 credited, under the name Harper (whether"))
        .answerText(QStringLiteral("$1,050.00"), QStringLiteral("How much do you wish to move?"))
        .answerText(QStringLiteral("10002"), QStringLiteral("Enter the invoice # you wish to move this amount to."))
        .answer(Answer::Yes, QStringLiteral("With this transfer, your target invoice # 10002, under the name Lane, "
                                            "will have its credited funds change from $0.00 to $1,050.00  Is this "
                                            "your intent?"));
    keys("D");
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray pair = fundsBytes(today, 10001, "Harper", 'O', 0, -10500000, 0) +
                            fundsBytes(today, 10002, "Lane", 'I', 0, 10500000, 0);
    EXPECT_EQ(stored(), before + pair);
    const QString stamp = QStringLiteral("\r\n12/16/26 14:07 %1: ").arg(s.stations.StationInitials);
    EXPECT_TRUE(history(1).endsWith(stamp + QStringLiteral("Moved $1,050.00 to Inv # 10002"))) << history(1).toStdString();
    EXPECT_TRUE(history(2).endsWith(stamp + QStringLiteral("Rcv'd $1,050.00 in trnsfr from Inv # 10001")))
        << history(2).toStdString();
    EXPECT_FALSE(w.optDivert->isChecked());
    EXPECT_TRUE(w.cmdRdcArea->isHidden());

    // A source with no records: each Yes searches 1000 further; a name typed for it; a
    // target whose job's short name begins with "Cust"; a minus sign moves money back.
    answerPassword(true);
    t.dialogs.answerText(QStringLiteral("20999"), QStringLiteral("move an application from"))
        .answer(Answer::Yes, QStringLiteral("Scanning the most recent 1000 records in the FundsJournal, we have found "
                                            "no entries for the indicated invoice number.  Do you wish to search further?"))
        .answer(Answer::No, QStringLiteral("Scanning the most recent 2000 records"))
        .answer(Answer::Yes, QStringLiteral("Do you wish to transfer an amount even in the absence of verifying"))
        .answerText(QStringLiteral("Quill"), QStringLiteral("Enter the name on the source invoice."))
        .answerText(QStringLiteral("-20"), QStringLiteral("that invoice shows $0.00 credited, under the name Quill ("))
        .answerText(QStringLiteral("010003"), QStringLiteral("Enter the invoice #"))
        .answer(Answer::Yes, QStringLiteral("target invoice # 010003, under the name Cust, will have its credited funds "
                                            "change from $0.00 to ($20.00)"));
    keys("D");
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray back = fundsBytes(today, 20999, "Quill", 'O', 0, 200000, 0) +
                            fundsBytes(today, 10003, "Cust", 'I', 0, -200000, 0);
    EXPECT_EQ(stored(), before + pair + back);
    EXPECT_TRUE(history(3).endsWith(stamp + QStringLiteral("Rcv'd ($20.00) in trnsfr from Inv # 20999")))
        << history(3).toStdString();
    EXPECT_TRUE(review->txtHistory->text().endsWith(
        QStringLiteral("\n12/16/26 14:07 %1: Rcv'd ($20.00) in trnsfr from Inv # 20999").arg(s.stations.StationInitials)))
        << review->txtHistory->text().toStdString();

    // Refused at the password, at a target that is no invoice number, at the
    // confirmation: nothing is written, and the window is left neutral.
    const QByteArray jobsBefore = t.readFile(s.paths.WipFilePath);
    answerPassword(false);
    keys("D");
    answerPassword(true);
    t.dialogs.answerText(QStringLiteral("10001"), QStringLiteral("move an application from"))
        .answerText(QStringLiteral("5"), QStringLiteral("How much"))
        .answerText(QStringLiteral("1234"), QStringLiteral("Enter the invoice #"));
    keys("D");
    answerPassword(true);
    t.dialogs.answerText(QStringLiteral("10001"), QStringLiteral("move an application from"))
        .answerText(QStringLiteral("5"), QStringLiteral("How much"))
        .answerText(QStringLiteral("10002"), QStringLiteral("Enter the invoice #"))
        .answer(Answer::No, QStringLiteral("from $1,050.00 to $1,055.00  Is this your intent?"));
    keys("D");
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored(), before + pair + back);
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), jobsBefore);
    EXPECT_FALSE(w.optDivert->isChecked());
}

// The jobs window's own save refused (its history grown past the room for it), then the
// divert of $5.00 from 10001 to 10003, the job it shows.
class FundsDivertOverRefusedEdits : public FundsDialogues {
protected:
    frmWipReview* review = nullptr;
    QString typedDescription;
    QString typedHistory;
    const QString refusal = QStringLiteral("Nothing has been saved; please shorten the history and save again.");

    void SetUp() override
    {
        setPassword();
        jobs();
        journal({entry("K", 10001, "Harper", 125, 100)});
        review = openJobsWindow();
        ASSERT_NE(review, nullptr);
        review->txtDscrptn->setFocus();
        QTest::keyClicks(review->txtDscrptn, QStringLiteral("NOISY PUMP"));
        review->txtHistory->setText(review->txtHistory->text() + QLatin1Char('\n') +
                                    QString(JobRecord::HistoryWidth, QLatin1Char('h')));
        typedHistory = review->txtHistory->text();
        ASSERT_TRUE(review->Loaded.RcrdChngd);
        typedDescription = review->txtDscrptn->text();
        // Leaving the jobs window tries its save first.
        t.dialogs.answer(Answer::Ok, refusal);
        open();
        ASSERT_EQ(t.dialogs.pending(), 0);

        answerPassword(true);
        t.dialogs.answerText(QStringLiteral("10001"), QStringLiteral("move an application from"))
            .answerText(QStringLiteral("5"), QStringLiteral("How much do you wish to move?"))
            .answerText(QStringLiteral("10003"), QStringLiteral("Enter the invoice # you wish to move this amount to."))
            .answer(Answer::Yes, QStringLiteral("Is this your intent?"))
            .answer(Answer::Ok, refusal)
            .answer(Answer::Ok, refusal);
        // Each of the two lines (the source's, then this job's) tries the window's save.
        keys("D");
        ASSERT_EQ(t.dialogs.pending(), 0);
    }
    QString lineStamp() const { return QStringLiteral("\r\n12/16/26 14:07 %1: ").arg(s.stations.StationInitials); }
    void expectEditsOnScreen() const
    {
        EXPECT_EQ(review->txtDscrptn->text(), typedDescription);
        EXPECT_EQ(review->txtHistory->text(), typedHistory);
        EXPECT_TRUE(review->Loaded.RcrdChngd);
    }
    // Another station's save of the job in `slot`, its description changed.
    void saveOnAnotherStation(qint64 slot, const QString& description)
    {
        TestStation other(t);
        Catalogue& files = other.station().catalogue;
        files.OpenJobsCurrentFile(false);
        JobRecord job = ReadJobRecord(files, slot);
        job.Description = description;
        WriteJobRecord(files, slot, job);
        files.CloseJobsCurrentFile();
    }
};

// The divert's line still reaches the job, and the window keeps the typed description and
// history on screen, unsaved, rather than loading the job over them; its next save joins
// them with the line.
TEST_F(FundsDivertOverRefusedEdits, TheLineReachesTheJobAndTheEditsStayOnScreen)
{
    EXPECT_TRUE(history(3).endsWith(lineStamp() + QStringLiteral("Rcv'd $5.00 in trnsfr from Inv # 10001")))
        << history(3).toStdString();
    expectEditsOnScreen();
    // The window's watch takes the line as this station's own, not another's save to load
    // over the edits.
    EXPECT_EQ(review->Loaded.Timer1(), LoadedJob::WatchResult::Unchanged);
    expectEditsOnScreen();

    // The history shortened again, the window's save joins its edits with the line.
    review->txtHistory->setText(QStringLiteral("4/13/26 9:00 OF: Job created"));
    EXPECT_EQ(review->RecordChanges(), LoadedJob::SaveResult::Merged);
    EXPECT_TRUE(history(3).endsWith(lineStamp() + QStringLiteral("Rcv'd $5.00 in trnsfr from Inv # 10001")))
        << history(3).toStdString();
    EXPECT_EQ(JobRecord::fromRecord(t.readFile(s.paths.WipFilePath).mid(2 * JobRecord::Length, JobRecord::Length))
                  .Description.trimmed(),
              typedDescription);
}

// Later changes of WipFile: another job saved on another station is no change of this
// job, at any tick; another station's save of this job is, and is told before the job
// is loaded over the edits.
TEST_F(FundsDivertOverRefusedEdits, OnlyAnotherStationsSaveOfThisJobLoadsOverTheEdits)
{
    saveOnAnotherStation(1, QStringLiteral("DRIPS"));
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_EQ(review->Loaded.Timer1(), LoadedJob::WatchResult::Unchanged);
        expectEditsOnScreen();
    }
    saveOnAnotherStation(2, QStringLiteral("RATTLES"));
    EXPECT_EQ(review->Loaded.Timer1(), LoadedJob::WatchResult::Unchanged);
    expectEditsOnScreen();

    saveOnAnotherStation(3, QStringLiteral("SQUEAKS"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has modified the same JobRecord as you are working in."));
    review->Timer1_Timer();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(review->Loaded.RcrdChngd);
    EXPECT_EQ(review->txtDscrptn->text(), QStringLiteral("SQUEAKS"));
    EXPECT_TRUE(history(3).endsWith(lineStamp() + QStringLiteral("Rcv'd $5.00 in trnsfr from Inv # 10001")));
}

TEST_F(FundsDialogues, ARefundIsSavedOnYesOrThroughTheEscQuestionsSaveAndOtherwiseNot)
{
    jobs();
    journal({entry("K", 10001, "Harper", 125, 100)});
    QByteArray expected = stored();
    frmFunds& w = open();
    const struct {
        const char* invoice;
        const char* name;  // typed when no job is found
        const char* amount;
        Answer confirm;
        int escAnswer;      // the Esc question's answer after No or Cancel
        const char* stored; // the name stored; nullptr: nothing written
        qint64 units;
    } refunds[] = {
        {"10001", nullptr, "-35.5", Answer::Yes, 0, "Harper", -355000},  // typed negative, same as positive
        {"20999", "Quill", "1,200", Answer::No, 2, "Quill", -12000000},  // saved through the question
        {"10003", nullptr, "5", Answer::Cancel, 1, nullptr, 0},          // left without saving
        {"10002", nullptr, "5", Answer::No, 3, nullptr, 0},              // back to the boxes, then reset
    };
    for (const auto& r : refunds) {
        t.dialogs.answerText(QStringLiteral("12"), QStringLiteral("Enter the invoice number this refund pertains to."))
            .answerText(QLatin1String(r.invoice), QStringLiteral("this refund pertains to"));
        if (r.name)
            t.dialogs.answerText(QLatin1String(r.name), QStringLiteral("Enter the customer's name."));
        t.dialogs.answerText(QStringLiteral("x"), QStringLiteral("Enter the amount refunded"))
            .answerText(QLatin1String(r.amount), QStringLiteral("Enter the amount refunded"))
            .answer(r.confirm, QStringLiteral("Confirm if this is your intended entry."));
        if (r.escAnswer)
            t.dialogs.answerOption(r.escAnswer, QStringLiteral("Do you want to"));
        keys("R");
        EXPECT_EQ(t.dialogs.pending(), 0) << r.invoice;
        if (r.stored)
            expected += fundsBytes(today, std::atoi(r.invoice), r.stored, 'R', 0, r.units, 0);
        EXPECT_EQ(stored(), expected) << r.invoice;
        EXPECT_TRUE(w.txtDtIn->isHidden()) << r.invoice;
        EXPECT_FALSE(w.optRefund->isChecked()) << r.invoice;
    }
    // No name for an invoice without a job ends the dialogue with nothing written.
    t.dialogs.answerText(QStringLiteral("20998"), QStringLiteral("this refund pertains to"))
        .cancelText(QStringLiteral("Enter the customer's name."));
    keys("R");
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored(), expected);
}

// The call sheets stand behind the funds window: once a refund's dialogues and its
// edit row are gone, the next key (Alt-D, the divert) is still the funds window's and
// never sets a call sheet's status.
TEST_F(FundsDialogues, AfterARefundTheKeyboardStaysWithTheFundsWindowOverTheCallSheets)
{
    setPassword();
    jobs();
    journal({entry("K", 10001, "Harper", 125, 100)});
    test::writeCallsheetFile(t, test::namedSheets(5));
    CallsheetWindowSet& sheets = InstallCallsheetWindows(*main, s);
    QApplication::processEvents();
    ASSERT_EQ(sheets.window(1)->caption(), CallsheetCaption(5));
    frmFunds& w = open();
    auto* funds = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    ASSERT_NE(funds, nullptr);
    const QByteArray callsheets = t.readFile(s.paths.CllShtFlPath);

    t.dialogs.setShownAsWindows(true);
    t.dialogs.answerText(QStringLiteral("10001"), QStringLiteral("this refund pertains to"))
        .answerText(QStringLiteral("5"), QStringLiteral("Enter the amount refunded"))
        .answer(Answer::Yes, QStringLiteral("Confirm if this is your intended entry."));
    keys("R");
    EXPECT_EQ(t.dialogs.pending(), 0);
    for (int i = 0; i < 100 && QApplication::activeWindow() != main.get(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), funds);
    EXPECT_TRUE(w.isAncestorOf(QApplication::focusWidget()));

    altDStartsTheDivert(funds, callsheets);
}

// The parts request window opened over the funds window (Alt-F8) and left with Esc: the
// keyboard goes back to the funds window, not to a call sheet behind it.
TEST_F(FundsDialogues, AfterThePartsRequestWindowTheKeyboardIsBackWithTheFundsWindow)
{
    setPassword();
    test::writeCallsheetFile(t, test::namedSheets(5));
    InstallCallsheetWindows(*main, s);
    InstallPartsRequests(*main, s);
    QApplication::processEvents();
    frmFunds& w = open();
    auto* funds = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    ASSERT_NE(funds, nullptr);
    const QByteArray callsheets = t.readFile(s.paths.CllShtFlPath);

    key(Qt::Key_F8, Qt::AltModifier);
    auto* parts = qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
    ASSERT_NE(parts, nullptr);
    ASSERT_TRUE(parts->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmPrtsRqst")), nullptr);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), funds);
    EXPECT_TRUE(w.isAncestorOf(QApplication::focusWidget()));

    altDStartsTheDivert(funds, callsheets);
}

// A search for an invoice's entries.
WF_PICTURE(FundsDialogues, Search)
{
    journal({entry("K", 12345, "Harper", 125, 100), entry("R", 12345, "Harper", -20), entry("C", 500, "12345 Club", 5),
             entry("K", 600, "Lane", 40, 12345), entry("D", 12345, "3", 165), entry("B", 12345, "Harper", 60)});
    frmFunds& w = open();
    w.setDrawingCanvas(nullptr);
    startSearch("A");
    search(QStringLiteral("12345"));
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmfunds-search.png"));
}

// -- Deposits.

class FundsDeposit : public FundsWindow {
protected:
    FundsDeposit() { t.clock.showAs(QDateTime(QDate(2026, 12, 16), QTime(15, 30))); }
    static FundsJournalEntry named(FundsJournalEntry e, const char* name)
    {
        e.Name = QString::fromLatin1(name);
        return e;
    }
    // Five open checks and a cash item, then a check deposit numbered 41.
    void checks()
    {
        entries = {named(FundsEntry("K", 101, 125), "Smith"), named(FundsEntry("K", 102, 40), "Jones"),
                   named(FundsEntry("K", 103, 60), "Smithers"), named(FundsEntry("C", 104, 5), "Arne"),
                   named(FundsEntry("K", 1133, 12.5), "Baker"), named(FundsEntry("D", 41, 300, Settled()), "3"),
                   named(FundsEntry("T", 50, 20), "1")};
        journal(entries);
    }
    // Chooses the printer and answers the printout's question (and the recording's).
    bool printDeposit(const std::function<void()>& answers)
    {
        answers();
        const bool chosen = InModal(
            QStringLiteral("frmSetPrinter"), [this] { QTest::keyClick(form()->cmdExecute, Qt::Key_Return); },
            [](Form& chooser) { QTest::mouseClick(static_cast<frmSetPrinter&>(chooser).cmdOK, Qt::LeftButton); });
        // The offscreen platform gives the activation back to no window once the chooser closes.
        main->activateWindow();
        QApplication::processEvents();
        return chosen;
    }
    QString instruction() const { return form()->lblInstrct->text(); }
    bool lightRed() const { return form()->lblInstrct->styleSheet().contains(QStringLiteral("#FF0000")); }
    QList<FundsJournalEntry> entries;
    const double today = toStoredDate(QDate(2026, 12, 16));
};

TEST_F(FundsDeposit, AChecksDepositIsMarkedPrintedRecordedAndConfirmed)
{
    checks();
    setPassword();
    frmFunds& w = open();
    keys("AK");
    ASSERT_EQ(page().size(), 4);  // the four open checks
    EXPECT_TRUE(w.cmdAdd->isHidden());
    EXPECT_TRUE(w.txtEnter->hasFocus());
    EXPECT_EQ(instruction(), QStringLiteral("You may either click (with the right mouse button) on items to deposit, "
                                            "or enter the Check Number or Name below"));
    // A right-click marks Jones; the label counts it.
    click(Qt::RightButton, 2, 1000);
    EXPECT_EQ(w.items().at(1).ItemMark, QStringLiteral("12/16/26"));
    EXPECT_EQ(w.lblInfrmDpst->text(), QStringLiteral("1 items marked, $40.00 value"));
    EXPECT_TRUE(instruction().startsWith(QStringLiteral("Again, you may")));
    // "SMI" finds Smith and Smithers in light red; a right-click takes Smithers.
    type(QStringLiteral("SMI"));
    key(Qt::Key_Return);
    EXPECT_EQ(instruction(), QStringLiteral("More than one item matches your target.  Please right-click on the one "
                                            "you want."));
    EXPECT_TRUE(lightRed());
    click(Qt::RightButton, 3, 1000);
    EXPECT_FALSE(lightRed());
    // Baker's check number 2133 typed whole, accepted with Enter.
    type(QStringLiteral("2133"));
    key(Qt::Key_Return);
    EXPECT_EQ(instruction(), QStringLiteral("Press Enter to accept the highlighted item, or Esc to reject it"));
    key(Qt::Key_Return);
    EXPECT_EQ(w.lblInfrmDpst->text(), QStringLiteral("3 items marked, $112.50 value"));
    key(Qt::Key_Escape);
    EXPECT_EQ(instruction(),
              QStringLiteral("You may either press Enter to print the deposit, or continue to add items, as you wish."));
    ASSERT_TRUE(w.cmdExecute->hasFocus());

    // A reprint after No keeps the number; Yes to both records.
    ASSERT_TRUE(printDeposit([this] {
        t.dialogs.answer(Answer::No, QStringLiteral("Was the printout okay?"));
        t.dialogs.answer(Answer::Yes, QStringLiteral("Was the printout okay?"));
        t.dialogs.answer(Answer::Yes, QStringLiteral("Do you intend to proceed with this deposit"));
    }));
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.printing.documents().size(), 2);
    for (const auto& doc : t.printing.documents()) {
        EXPECT_NE(doc->findText(QStringLiteral("DEPOSIT # 00042")), nullptr);
        EXPECT_NE(doc->findText(QStringLiteral("Checks deposited to the account of")), nullptr);
        EXPECT_NE(doc->findText(QStringLiteral("      Total quantity . . . 3")), nullptr);
        EXPECT_NE(doc->findText(QStringLiteral("Smithers")), nullptr);
        EXPECT_EQ(doc->findText(QStringLiteral("Smith")), nullptr);
    }
    QByteArray want = FundsFile(entries);
    for (int n : {2, 3, 5})
        qToLittleEndian(today, want.data() + (n - 1) * 48 + 40);
    want += fundsBytes(toStoredDate(QDateTime(QDate(2026, 12, 16), QTime(15, 30))), 42, "3", 'D', 0, 1125000, 0);
    EXPECT_EQ(stored(), want);
    EXPECT_FALSE(w.PageOnShow);

    // The manager confirms the deposit: C, the password, chec&Ks, a right-click, Enter.
    answerPassword(true);
    keys("C");
    keys("K");
    ASSERT_EQ(page().size(), 1);
    EXPECT_EQ(instruction(), QStringLiteral("Please right-click on those items you wish to confirm"));
    click(Qt::RightButton, 1, 1000);
    EXPECT_EQ(instruction(), QStringLiteral("Press Enter when done marking items"));
    t.dialogs.answer(Answer::Cancel, QStringLiteral("Are you ready to record your confimation"));
    key(Qt::Key_Return);
    EXPECT_EQ(stored(), want);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Are you ready to record your confimation"));
    key(Qt::Key_Return);
    qToLittleEndian(today, want.data() + 7 * 48 + 40);
    EXPECT_EQ(stored(), want);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(FundsDeposit, TypedTargetsTheirMessagesRejectionsAndUnmarking)
{
    checks();
    frmFunds& w = open();
    keys("AK");
    const struct {
        const char* typed;
        const char* message;  // nullptr: candidates in light red
    } notFound[] = {{"123", "Sorry, that target cannot be found."}, {"X", "Sorry, that target cannot be found."}};
    for (const auto& c : notFound) {
        SCOPED_TRACE(c.typed);
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        type(QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(w.txtEnter->text().isEmpty());
        EXPECT_FALSE(lightRed());
    }
    // "JONES" found once; Esc rejects it.
    type(QStringLiteral("JONES"));
    key(Qt::Key_Return);
    EXPECT_TRUE(lightRed());
    key(Qt::Key_Escape);
    EXPECT_FALSE(lightRed());
    EXPECT_TRUE(instruction().startsWith(QStringLiteral("Again, you may")));
    EXPECT_EQ(w.items().at(1).ItemMark, QString());
    // Every check marked by hand, then "JONES" again: the first not-found message.
    for (int row = 1; row <= 4; ++row)
        click(Qt::RightButton, row, 1000);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, though you've already checked for deposit at least one item"));
    type(QStringLiteral("JONES"));
    key(Qt::Key_Return);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, though you've already checked for deposit"));
    key(Qt::Key_Return);  // the empty entry line: every item marked
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Unmarking all four leaves a count of 0 and a zero value.
    for (int row = 1; row <= 4; ++row)
        click(Qt::RightButton, row, 1000);
    EXPECT_EQ(w.lblInfrmDpst->text(), QStringLiteral("0 items marked, $0.00 value"));
    // Enter on the empty line makes the four candidates again; a kind chosen anew clears.
    key(Qt::Key_Return);
    EXPECT_TRUE(instruction().startsWith(QStringLiteral("More than one")));
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.cmdExecute->isHidden());
}

TEST_F(FundsDeposit, CancelKeepsTheAssemblyNoRecordsNothingAndAnotherStationsDepositIsTold)
{
    checks();
    frmFunds& w = open();
    keys("AK");
    click(Qt::RightButton, 1, 1000);
    key(Qt::Key_Escape);
    const QByteArray before = stored();
    // Cancel at the printout's question: the marks and the button stay.
    ASSERT_TRUE(printDeposit([this] { t.dialogs.answer(Answer::Cancel, QStringLiteral("Was the printout okay?")); }));
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(w.cmdExecute->isHidden());
    EXPECT_EQ(w.items().at(0).ItemMark, QStringLiteral("12/16/26"));
    // Smith deposited at another station meanwhile: told, nothing recorded.
    QByteArray other = before;
    qToLittleEndian(today, other.data() + 40);
    t.writeFile(s.paths.FndsJrnlPath, other);
    ASSERT_TRUE(printDeposit([this] {
        t.dialogs.answer(Answer::Yes, QStringLiteral("Was the printout okay?"));
        t.dialogs.answer(Answer::Yes, QStringLiteral("Do you intend to proceed with this deposit"));
        t.dialogs.answer(Answer::Ok, QStringLiteral("The item of Smith is no longer an undeposited item"));
    }));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored(), other);
    // No at the recording question: printed, nothing recorded, the window reset.
    t.writeFile(s.paths.FndsJrnlPath, before);
    EXPECT_TRUE(w.optDpst->hasFocus());
    keys("AK");
    EXPECT_EQ(page().size(), 4);
    click(Qt::RightButton, 1, 1000);
    key(Qt::Key_Escape);
    ASSERT_TRUE(printDeposit([this] {
        t.dialogs.answer(Answer::Yes, QStringLiteral("Was the printout okay?"));
        t.dialogs.answer(Answer::No, QStringLiteral("Do you intend to proceed with this deposit"));
    }));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(w.txtEnter->isHidden());
    EXPECT_EQ(t.printing.documents().size(), 3);
}

TEST_F(FundsDeposit, CandidatesOnPagesOneAndThreeLeaveThreeOnShowAndAbortPrintsNothing)
{
    QList<FundsJournalEntry> run = FundsRun(90, "K", 0);
    run[5].Name = QStringLiteral("Pruitt");
    run[80].Name = QStringLiteral("Prentice");
    journal(run);
    frmFunds& w = open();
    keys("AK");
    type(QStringLiteral("PR"));
    key(Qt::Key_Return);
    EXPECT_EQ(w.PageNmbr, 3);
    EXPECT_EQ(w.SlctdItem, 81);
    EXPECT_TRUE(instruction().startsWith(QStringLiteral("More than one")));
    const QList<DrawnItem>& drawn = canvas.document().items;
    const auto red = std::find_if(drawn.rbegin(), drawn.rend(), [](const DrawnItem& d) {
        return d.kind == DrawnItem::Text && d.text == QStringLiteral("Prentice");
    });
    ASSERT_NE(red, drawn.rend());
    EXPECT_EQ(red->colour, QColor(0xFF, 0, 0));
    // Enter accepts the last candidate; Esc twice shows "Print deposit"; Abort prints nothing.
    key(Qt::Key_Return);
    EXPECT_EQ(w.items().at(80).ItemMark, QStringLiteral("12/16/26"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(w.cmdExecute->hasFocus());
    const QByteArray before = stored();
    ASSERT_TRUE(InModal(
        QStringLiteral("frmSetPrinter"), [this] { QTest::keyClick(form()->cmdExecute, Qt::Key_Return); },
        [](Form& chooser) { QTest::mouseClick(static_cast<frmSetPrinter&>(chooser).cmdCancel, Qt::LeftButton); }));
    EXPECT_TRUE(t.printing.documents().isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(w.cmdExecute->isHidden());
    EXPECT_EQ(w.items().at(80).ItemMark, QStringLiteral("12/16/26"));
}

// A page with the row open and a check number being typed.
WF_PICTURE(FundsWindow, EditRow)
{
    QList<FundsJournalEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries << FundsEntry(i % 3 == 0 ? "K" : i % 3 == 1 ? "C" : "B", 2100 + i, 35 + 12.5 * i, 0, i);
    journal(entries);
    frmFunds& w = open();
    w.setDrawingCanvas(nullptr);
    keys("VARU");
    click(Qt::LeftButton, 5, 4000);
    w.txtKnd->selectAll();
    type(QStringLiteral("4417"));
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmfunds-editrow.png"));
}

TEST_F(FundsWindow, BothMenuItemsOpenTheWindow)
{
    for (const char* name : {"mnuFnds", "mnuMkDpst"}) {
        QAction* item = main->menuItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
        item->trigger();
        QApplication::processEvents();
        ASSERT_NE(form(), nullptr) << name;
        EXPECT_TRUE(form()->isVisible());
        QTest::mouseClick(form()->cmdExit, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(form(), nullptr) << name;
    }
}

} // namespace
} // namespace wf
