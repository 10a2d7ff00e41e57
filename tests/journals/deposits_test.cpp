// Deposits below the window: the typed targets' candidates, the printed report's lines
// at their columns, the deposit entry and the receipts' DateOut written (bytes made here
// from the record's layout), the number series per kind, and what another station's
// change between the printing and the recording does to a deposit and a confirmation.

#include "journals/deposits.h"

#include "core/aligned.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "journals/fundsjournal.h"
#include "journals/fundsview.h"
#include "journals/fundsview_fixture.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace test;

// An item made in memory with no journal record behind it. An empty mark means unmarked, and the
// amount matters to the report alone.
FundsItem depositItem(const char* name, const char* check, const char* mark = "", double amount = 10)
{
    FundsItem item;
    item.ItemName = QString::fromLatin1(name);
    item.ItemChckNmbr = QString::fromLatin1(check);
    item.ItemMark = QString::fromLatin1(mark);
    item.ItemAmnt = Currency::fromDouble(amount);
    return item;
}

TEST(DepositTargets, CandidatesAreUnmarkedItemsByWholeCheckNumberOrNameBeginning)
{
    // Jones's 123 is the beginning of Smith's 1234, so typing 123 shows that a check number has to
    // match whole. Osmid is there to catch a search inside names.
    const QList<FundsItem> checks = {depositItem("Smith", "1234"), depositItem("Smithers", "77"),
                                     depositItem("Jones", "123", "12/16/26"), depositItem("Osmid", "5")};
    // Cash items share the check number 0, so typing it finds all the unmarked ones at once and
    // can't single one out.
    const QList<FundsItem> cash = {depositItem("Arne", "0"), depositItem("Bell", "0"),
                                   depositItem("Cole", "0", "12/16/26")};
    const struct {
        const QList<FundsItem>* items;
        const char* typed;
        // Positions in the item list, in list order.
        QList<int> candidates;
        // Tells that a marked item fitted the text too, although it is left out of the candidates.
        // With 123 there are no candidates, yet this is true.
        bool markedMatched;
    } cases[] = {
        {&checks, "smi", {0, 1}, false},     // by the name's beginning, letter case ignored
        {&checks, "123", {}, true},          // only Jones's whole 123, marked already
        {&checks, "1234", {0}, false},       //
        {&checks, "mid", {}, false},         // never inside a name
        {&checks, "", {0, 1, 3}, true},      // the empty text begins every name
        {&checks, "smith ", {}, false},      // as typed, not trimmed
        {&cash, "0", {0, 1}, true},          // the 0 of cash items
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const DepositTargetSearch found = FindDepositCandidates(*c.items, QString::fromLatin1(c.typed));
        EXPECT_EQ(found.candidates, c.candidates);
        EXPECT_EQ(found.markedMatched, c.markedMatched);
    }
}

TEST(DepositReport, HeadingsLinesAndTotalsStandAtTheirPlaces)
{
    RecordingCanvas printer;
    ScriptedDialogHost dialogs;
    // Left has no mark, so it must be missing from the lines and from the totals: 125.50 + 1234.25
    // = 1359.75 for two items, without its 10.00.
    const QList<FundsItem> items = {depositItem("Smith", "1234", "12/16/26", 125.5), depositItem("Left", "9"),
                                    depositItem("Ng", "88", "12/16/26", 1234.25)};
    // Starts as the opposite of the expected value, so that a function which never sets it is
    // caught. The failing printer below starts from true for the same reason.
    bool printed = false;
    const DepositReportTotals totals =
        PrintDepositReport(printer, dialogs,
                           {QStringLiteral("Checks deposited to the account of"), QStringLiteral("Wrenfield Repair"),
                            QStringLiteral("00123456"), QDate(2026, 12, 16), 42},
                           items, &printed);
    EXPECT_TRUE(printed);
    EXPECT_EQ(totals.count, 2);
    EXPECT_EQ(totals.total, Currency::fromDouble(1359.75));
    QList<DrawnItem> texts = printer.document().texts();
    texts.removeIf([](const DrawnItem& d) { return d.text.isEmpty(); });  // the empty lines
    QStringList lines;
    for (const DrawnItem& d : texts)
        lines.append(d.text);
    const QString first = FormatNumber(125.5, QStringLiteral("Currency"));
    const QString second = FormatNumber(1234.25, QStringLiteral("Currency"));
    const QStringList expected = {QStringLiteral("Checks deposited to the account of"),
                                  QStringLiteral("Wrenfield Repair"),
                                  QStringLiteral("Account # 00123456"),
                                  QStringLiteral("12/16/26"),
                                  QStringLiteral("DEPOSIT # 00042"),
                                  QStringLiteral("Smith"),
                                  QStringLiteral("1234"),
                                  first,
                                  QStringLiteral("Ng"),
                                  QStringLiteral("88"),
                                  second,
                                  QStringLiteral("      Total amount . . . ") +
                                      FormatNumber(1359.75, QStringLiteral("Currency")),
                                  QStringLiteral("      Total quantity . . . 2")};
    // Stops here on a mismatch, because the checks below pick texts by fixed index up to 12.
    ASSERT_EQ(lines, expected);
    for (const DrawnItem& d : texts)
        EXPECT_DOUBLE_EQ(d.font.size, 8.25) << d.text.toStdString();
    // The headings centred on 1600 twips, one line each, the items below an empty line.
    RecordingCanvas measure;
    // A separate canvas at the report's font size gives the measures, so nothing is added to the
    // recorded document.
    measure.setFontSize(8.25);
    const double line = measure.textHeight();
    // The report's columns are counted in widths of the digit 0.
    const double column = measure.textWidth(QStringLiteral("0"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(texts[i].x + measure.textWidth(texts[i].text) / 2, 1600, 1) << i;
        EXPECT_DOUBLE_EQ(texts[i].y, i * line);
    }
    EXPECT_DOUBLE_EQ(texts[5].y, 6 * line);
    EXPECT_DOUBLE_EQ(texts[5].x, 0);
    // The check numbers start 18 digit widths from the left edge.
    EXPECT_NEAR(texts[6].x, 18 * column, 0.5);
    // The amounts' decimal points line up on column 38.
    EXPECT_NEAR(texts[7].x, (GetDecimalTab(38, first) - 1) * column, 0.5);
    EXPECT_NEAR(texts[10].x, (GetDecimalTab(38, second) - 1) * column, 0.5);
    EXPECT_DOUBLE_EQ(texts[8].y, 7 * line);
    EXPECT_DOUBLE_EQ(texts[11].y, 9 * line);
    EXPECT_DOUBLE_EQ(texts[12].y, 10 * line);
    EXPECT_TRUE(printer.document().ended);
}

TEST(DepositReport, AnEmptyDepositAndAFailingPrinter)
{
    RecordingCanvas printer;
    printer.failToFinish = true;
    ScriptedDialogHost dialogs;
    // The failure is told in one dialog. The check that nothing is pending proves that it came up.
    dialogs.answer(Answer::Ok);
    bool printed = true;
    // No items and no account name or number: the heading and the zero totals are still drawn
    // before the printer fails at the end.
    const DepositReportTotals totals = PrintDepositReport(
        printer, dialogs, {QStringLiteral("Cash submitted to owner of"), {}, {}, QDate(2026, 12, 16), 1}, {},
        &printed);
    EXPECT_FALSE(printed);
    EXPECT_EQ(totals.count, 0);
    EXPECT_NE(printer.document().findText(QStringLiteral("DEPOSIT # 00001")), nullptr);
    EXPECT_NE(printer.document().findText(QStringLiteral("      Total quantity . . . 0")), nullptr);
    EXPECT_EQ(dialogs.pending(), 0);
}

// Runs each test on a journal file of its own. The helpers read the file afresh at each call, so
// what they return is what is on disk, while a list from items() keeps the values it was loaded
// with. That difference stands in for another station's change. The clock is fixed at 15:30 so
// that a stored date with its time can be told from a bare date.
class DepositRecord : public ::testing::Test {
protected:
    DepositRecord() { t.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(15, 30))); }
    void journal(const QList<FundsJournalEntry>& entries) { t.writeFile(s.paths.FndsJrnlPath, FundsFile(entries)); }
    QByteArray stored() const { return t.readFile(s.paths.FndsJrnlPath); }
    // Records are 48 bytes and count from 1, so record 5 starts at byte 192.
    QByteArray record(qint64 n) const { return stored().mid((n - 1) * 48, 48); }
    // The items of the file's open receipts of a kind, as the window loads them.
    QList<FundsItem> items(const QList<qint64>& records)
    {
        QList<FundsItem> list;
        // The item carries its record number along with the entry's values, which is what lets the
        // recording find the receipt again and compare it.
        for (qint64 n : records)
            list.append(MakeFundsItem(n, FundsJournalEntry::fromRecord(record(n))));
        return list;
    }
    TestStation t;
    // Has to stay below t, since members are initialized in the order of their declaration and
    // this one refers into it.
    Station& s = t.station();
    const DepositKind checks = *DepositKindOf(QStringLiteral("Checks"));
};

TEST_F(DepositRecord, TheDepositEntryAndTheReceiptsDateOutAreWritten)
{
    // A deposit entry keeps its item count in the name field, so the payer name from FundsEntry is
    // replaced by a count.
    const FundsJournalEntry d41 = [] {
        FundsJournalEntry e = FundsEntry("D", 41, 50, Settled());
        e.Name = QStringLiteral("1");
        return e;
    }();
    // Three number series stand side by side: D at 41, T at 7 and F at 9. The receipts to be
    // deposited are records 1 and 5, with other entries between them.
    journal({FundsEntry("K", 500, 125.5), d41, FundsEntry("T", 7, 20), FundsEntry("F", 9, 30),
             FundsEntry("K", 501, 74.5), FundsEntry("C", 502, 5)});
    EXPECT_EQ(NextDepositNumber(s, FundsKind::ChecksDeposited), 42);
    QList<FundsItem> marked = items({1, 5});
    // The two marks have different dates, and one isn't the clock's day, so each DateOut can be
    // right only if it comes from the item's own mark.
    marked[0].ItemMark = QStringLiteral("12/15/26");
    marked[1].ItemMark = QStringLiteral("12/16/26");
    const QByteArray before = stored();
    const DepositRecording r = RecordDeposit(s, checks, 42, marked, t.clock.now());
    ASSERT_EQ(r.result, DepositRecording::Recorded);
    // The journal held six records and the deposit is appended as the seventh.
    EXPECT_EQ(r.recordNumber, 7);
    // Currency units are ten-thousandths: 125.50 + 74.50 = 200.00, stored as 2000000. The count 2
    // is filled with blanks to the field's 15 characters.
    const QByteArray want = fundsBytes(toStoredDate(QDateTime(QDate(2026, 12, 16), QTime(15, 30))), 42,
                                       "2              ", 'D', 0, 2000000, 0);
    EXPECT_EQ(record(7), want);
    // Copies of the old records in which the eight bytes of DateOut alone are replaced, so a
    // change to another field would show.
    QByteArray r1 = before.mid(0, 48), r5 = before.mid(4 * 48, 48);
    qToLittleEndian(toStoredDate(QDate(2026, 12, 15)), r1.data() + 40);
    qToLittleEndian(toStoredDate(QDate(2026, 12, 16)), r5.data() + 40);
    EXPECT_EQ(record(1), r1);
    EXPECT_EQ(record(5), r5);
    // Records 2 to 4, between the two receipts, stay as they were.
    EXPECT_EQ(stored().mid(48, 3 * 48), before.mid(48, 3 * 48));
    // The new deposit moves its own series on. The T series still follows from its 7.
    EXPECT_EQ(NextDepositNumber(s, FundsKind::ChecksDeposited), 43);
    EXPECT_EQ(NextDepositNumber(s, FundsKind::BankcardsTransmitted), 8);
}

TEST_F(DepositRecord, AFirstDepositOfNoItemsIsNumberOne)
{
    journal({FundsEntry("K", 500, 125.5)});
    // The one item passed has no mark, so it isn't counted and its DateOut stays 0. The journal
    // has no earlier F entry, which makes 1 the number that the recording expects.
    const DepositRecording r = RecordDeposit(s, *DepositKindOf(QStringLiteral("Cash")), 1, items({1}), t.clock.now());
    ASSERT_EQ(r.result, DepositRecording::Recorded);
    EXPECT_EQ(record(2), fundsBytes(toStoredDate(t.clock.now()), 1, "0", 'F', 0, 0, 0));
    EXPECT_EQ(FundsJournalEntry::fromRecord(record(1)).DateOut, 0);
}

TEST_F(DepositRecord, NothingIsRecordedWhenAnotherStationChangedThingsMeanwhile)
{
    journal({FundsEntry("K", 500, 125.5), FundsEntry("K", 501, 74.5)});
    // Loaded and marked once, before the changes, so the list holds what this station saw when it
    // printed.
    QList<FundsItem> marked = items({1, 2});
    for (FundsItem& item : marked)
        item.ItemMark = QStringLiteral("12/16/26");
    // Edits one record directly in the file and leaves the marked list alone, as a change at
    // another station would.
    const auto change = [&](qint64 n, const std::function<void(FundsJournalEntry&)>& edit) {
        QByteArray bytes = stored();
        FundsJournalEntry e = FundsJournalEntry::fromRecord(bytes.mid((n - 1) * 48, 48));
        edit(e);
        bytes.replace((n - 1) * 48, 48, e.toRecord());
        t.writeFile(s.paths.FndsJrnlPath, bytes);
    };
    // Four ways in which a marked receipt can stop being the one that was printed: a date out,
    // either of two other kinds, or another amount, here 70.00 in place of 74.50.
    const struct {
        const char* what;
        std::function<void(FundsJournalEntry&)> edit;
    } cases[] = {
        {"deposited", [](FundsJournalEntry& e) { e.DateOut = toStoredDate(QDate(2026, 12, 16)); }},
        {"deleted", [](FundsJournalEntry& e) { e.Kind = QStringLiteral("X"); }},
        {"written off", [](FundsJournalEntry& e) { e.Kind = QStringLiteral("U"); }},
        {"changed amount", [](FundsJournalEntry& e) { e.Amount = Currency::fromDouble(70); }},
    };
    const QByteArray original = stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the untouched journal, so that the edits don't add up.
        t.writeFile(s.paths.FndsJrnlPath, original);
        change(2, c.edit);
        // Taken after the edit. An equal file afterwards proves that nothing was written, not even
        // the DateOut of record 1, which was still good. The items must therefore be checked
        // before the first write.
        const QByteArray before = stored();
        const DepositRecording r = RecordDeposit(s, checks, 1, marked, t.clock.now());
        EXPECT_EQ(r.result, DepositRecording::ItemChanged);
        EXPECT_EQ(r.changedItem, QStringLiteral("Payer 501"));
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(DepositNotRecordedText(r).contains(QStringLiteral("Payer 501")));
    }
    // A deposit of the kind recorded at another station after this one was printed.
    t.writeFile(s.paths.FndsJrnlPath, original + FundsEntry("D", 1, 0).toRecord());
    const QByteArray before = stored();
    const DepositRecording r = RecordDeposit(s, checks, 1, marked, t.clock.now());
    // The report was printed as number 1, but a D entry with that number is in the file by now.
    // The deposit is refused and the result carries the next free number, 2.
    EXPECT_EQ(r.result, DepositRecording::NumberChanged);
    EXPECT_EQ(r.depositNumber, 2);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(DepositNotRecordedText(r).contains(QStringLiteral("00002")));
}

TEST_F(DepositRecord, ConfirmingWritesOnlyMarkedUnconfirmedDeposits)
{
    // One unconfirmed deposit of each kind. The third is never marked and has to keep its zero
    // DateOut.
    journal({FundsEntry("D", 1, 200), FundsEntry("T", 1, 50), FundsEntry("F", 1, 30)});
    QList<FundsItem> marked = items({1, 2, 3});
    EXPECT_EQ(ConfirmDeposits(s, marked), 0);  // nothing marked
    const QByteArray before = stored();
    marked[0].ItemMark = QStringLiteral("12/16/26");
    marked[1].ItemMark = QStringLiteral("12/16/26");
    // The transmittal confirmed at another station meanwhile keeps its date.
    QByteArray other = before;
    // Record 2 starts at byte 48, so its DateOut is at byte 88.
    qToLittleEndian(toStoredDate(QDate(2026, 12, 1)), other.data() + 48 + 40);
    t.writeFile(s.paths.FndsJrnlPath, other);
    // Counts the records written and not the marks: two are marked, but the second already has a
    // date in the file.
    EXPECT_EQ(ConfirmDeposits(s, marked), 1);
    QByteArray want = other;
    qToLittleEndian(toStoredDate(QDate(2026, 12, 16)), want.data() + 40);
    EXPECT_EQ(stored(), want);
}

} // namespace
} // namespace wf
