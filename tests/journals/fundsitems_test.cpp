// The funds window's edit row and item actions below the window: the kind box's
// shortcuts, the save's checks in their order, the writes of an added, corrected,
// deleted and written-off item (bytes made here from the records' layouts), and the
// refusal of a save over an item another station changed meanwhile.

#include "journals/fundsitems.h"

#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "files/salesjournal.h"
#include "journals/fundsview_fixture.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace test;

TEST(FundsKindBox, ShortcutsTurnLettersAndDigitsIntoKindTexts)
{
    const struct {
        const char* typed;
        bool receiving;
        const char* becomes;  // nullptr: stays as typed
        bool toAmount;
    } cases[] = {
        {"c", false, "Cash", true},          {"C", false, "Cash", true},
        {"b", false, "Bankcard", true},      {"k", false, "Check # ", false},
        {"4", false, "Check # 4", false},    {"4", true, nullptr, false},
        {"Check # 4", false, nullptr, false}, {"ca", false, nullptr, false},
        {"", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto shortcut = FundsKindBoxShortcut(QString::fromLatin1(c.typed), c.receiving);
        ASSERT_EQ(shortcut.has_value(), c.becomes != nullptr);
        if (shortcut) {
            EXPECT_EQ(shortcut->text, QString::fromLatin1(c.becomes));
            EXPECT_EQ(shortcut->toAmount, c.toAmount);
        }
    }
}

class FundsItemChecks : public ::testing::Test {
protected:
    FundsItemCheck check(const char* kind, const char* invoice = "1234", const char* amount = "125.00",
                         const char* dateIn = "04/01/26", const char* dateOut = "")
    {
        return CheckFundsItemBoxes({QString::fromLatin1(dateIn), QString::fromLatin1(invoice),
                                    QStringLiteral("Smith"), QString::fromLatin1(kind),
                                    QString::fromLatin1(amount), QString::fromLatin1(dateOut)},
                                   t.clock);
    }
    TestStation t;
};

TEST_F(FundsItemChecks, KindTextsAreReadByTheirWords)
{
    const struct {
        const char* kind;
        char letter;         // 0: refused
        qint32 check;
        const QString* refusal;
        const char* title;
    } cases[] = {
        {"Check # 1234", 'K', 1234, nullptr, ""},
        {"cHeCk # 1234", 'K', 1234, nullptr, ""},
        {"1234", 'K', 1234, nullptr, ""},
        {"Check # 2147483647", 'K', 2147483647, nullptr, ""},
        {"Check # 2147483648", 0, 0, &FundsCheckTooLargeRefusal, "2147483648"},
        {"2147483648", 0, 0, &FundsCheckTooLargeRefusal, "2147483648"},
        {"Check #1234", 0, 0, &FundsKindRefusal, ""},
        {"Check # 1234 x", 0, 0, &FundsKindRefusal, ""},
        {"Check # abc", 0, 0, &FundsCheckNumberRefusal, ""},
        {"cash items held", 0, 0, &FundsKindRefusal, ""},
        {"cash items filed", 'F', 0, nullptr, ""},
        {"CASH", 'C', 0, nullptr, ""},
        {"Bankcard", 'B', 0, nullptr, ""},
        {"checks deposited", 'D', 0, nullptr, ""},
        {"bnkcrds trnsmttd", 'T', 0, nullptr, ""},
        {"Refund given", 'R', 0, nullptr, ""},
        {"MoveAppFrom", 'O', 0, nullptr, ""},
        {"moveappto", 'I', 0, nullptr, ""},
        {"Delete", 0, 0, &FundsKindRefusal, ""},
        {"Uncollectible", 0, 0, &FundsKindRefusal, ""},
        {"Missing", 0, 0, &FundsKindRefusal, ""},
        {"", 0, 0, &FundsKindRefusal, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const FundsItemCheck r = check(c.kind);
        ASSERT_EQ(r.entry.has_value(), c.letter != 0) << r.refusal.toStdString();
        if (r.entry) {
            EXPECT_EQ(r.entry->Kind, QString(QLatin1Char(c.letter)));
            EXPECT_EQ(r.entry->CheckNumber, c.check);
        } else {
            EXPECT_EQ(r.refusal, *c.refusal);
            EXPECT_EQ(r.refusalTitle, QString::fromLatin1(c.title));
        }
    }
}

TEST_F(FundsItemChecks, TheBoxesAreCheckedInOrderAndTheValuesKept)
{
    // Each case fails one box; the earlier failure wins where two fail.
    const struct {
        const char* dateIn;
        const char* dateOut;
        const char* invoice;
        const char* amount;
        const char* kind;
        const QString* refusal;
    } refused[] = {
        {"13/45/26", "x", "", "", "", &FundsDateInRefusal},
        {"04/01/26", "x", "", "", "", &FundsDateOutRefusal},
        {"04/01/26", "", "", "", "", &FundsInvoiceRefusal},
        {"04/01/26", "", "12a", "", "", &FundsInvoiceRefusal},
        {"04/01/26", "", "3000000000", "", "", &FundsInvoiceTooLargeRefusal},
        {"04/01/26", "", "0", "abc", "", &FundsAmountRefusal},
        {"04/01/26", "", "0", "1e300", "", &FundsAmountTooLargeRefusal},
        {"04/01/26", "", "0", "5", "Chek", &FundsKindRefusal},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.refusal->toStdString());
        const FundsItemCheck r = check(c.kind, c.invoice, c.amount, c.dateIn, c.dateOut);
        EXPECT_FALSE(r.entry);
        EXPECT_EQ(r.refusal, *c.refusal);
    }

    // "0" is an invoice; a negative amount is kept; an empty date out is 0.
    FundsItemCheck r = check("cash", "0", "-12.5");
    ASSERT_TRUE(r.entry);
    EXPECT_EQ(r.entry->InvNmbr, 0);
    EXPECT_EQ(r.entry->Amount.units, -125000);
    EXPECT_EQ(r.entry->DateOut, 0);
    EXPECT_EQ(r.entry->DateIn, toStoredDate(QDate(2026, 4, 1)));
    r = check("cash", "017", "1,250.00", "04/01/26", "04/03/26");
    ASSERT_TRUE(r.entry);
    EXPECT_EQ(r.entry->InvNmbr, 17);
    EXPECT_EQ(r.entry->Amount.units, 12500000);
    EXPECT_EQ(r.entry->DateOut, toStoredDate(QDate(2026, 4, 3)));
}

class FundsItemWrites : public ::testing::Test {
protected:
    FundsItemWrites()
    {
        t.writeFile(s.paths.FndsJrnlPath, FundsFile({FundsEntry("K", 101, 125), FundsEntry("C", 102, 40)}));
    }
    QByteArray journal() const { return t.readFile(s.paths.FndsJrnlPath); }
    FundsItem item(qint64 record) const
    {
        return MakeFundsItem(record, FundsJournalEntry::fromRecord(journal().mid(48 * (record - 1), 48)));
    }
    TestStation t;
    Station& s = t.station();
};

TEST_F(FundsItemWrites, NewItemsAreAppendedAndCorrectionsWrittenOverTheirRecord)
{
    const double april1 = toStoredDate(QDate(2026, 4, 1));
    const FundsItemCheck added = CheckFundsItemBoxes(
        {QStringLiteral("04/01/26"), QStringLiteral("555"), QStringLiteral("A very long payer name"),
         QStringLiteral("Check # 77"), QStringLiteral("19.99"), QString()},
        t.clock);
    ASSERT_TRUE(added.entry);
    const FundsItemWritten a = SaveFundsItem(s, *added.entry, nullptr);
    EXPECT_EQ(a.result, FundsItemSave::Written);
    EXPECT_EQ(a.record, 3);
    ASSERT_EQ(journal().size(), 3 * 48);
    EXPECT_EQ(journal().mid(96), fundsBytes(april1, 555, "A very long pay", 'K', 77, 199900, 0));

    const FundsItem second = item(2);
    const FundsItemCheck corrected = CheckFundsItemBoxes(
        {QStringLiteral("04/02/26"), QStringLiteral("102"), QStringLiteral("Payer 102"), QStringLiteral("Bankcard"),
         QStringLiteral("45"), QString()},
        t.clock);
    ASSERT_TRUE(corrected.entry);
    EXPECT_EQ(SaveFundsItem(s, *corrected.entry, &second).result, FundsItemSave::Written);
    EXPECT_EQ(journal().mid(48, 48), fundsBytes(april1 + 1, 102, "Payer 102", 'B', 0, 450000, 0));
    EXPECT_EQ(journal().size(), 3 * 48);
}

TEST_F(FundsItemWrites, AnItemChangedAtAnotherStationSinceItWasLoadedIsNotWritten)
{
    const FundsItem first = item(1);
    // Another station deposits the check meanwhile: its DateOut is set.
    TestStation other(t);
    const QByteArray before = journal();
    FundsJournalEntry deposited = FundsEntry("K", 101, 125, Settled());
    other.writeFile(other.station().paths.FndsJrnlPath, deposited.toRecord() + before.mid(48));
    const QByteArray changed = journal();

    FundsItem deleted = first;
    deleted.ItemKind = QStringLiteral("Delete");
    const std::optional<FundsJournalEntry> rewrite = RewrittenFundsEntry(deleted, t.clock);
    ASSERT_TRUE(rewrite);
    EXPECT_EQ(SaveFundsItem(s, *rewrite, &first).result, FundsItemSave::ChangedMeanwhile);
    EXPECT_EQ(WriteOffFundsItem(s, first, true, t.clock.now()), FundsItemSave::ChangedMeanwhile);
    EXPECT_EQ(journal(), changed);
    EXPECT_TRUE(t.readFile(s.paths.SlsJrnlPath).isEmpty());

    // A mark the window holds on an open item is no change of the file.
    FundsItem marked = item(2);
    marked.ItemMark = QStringLiteral("04/05/26");
    EXPECT_TRUE(FundsItemStillAsHeld(marked, FundsJournalEntry::fromRecord(journal().mid(48, 48))));

    // Nor is an item the partition has passed meanwhile rewritten: FndsLog counts it.
    FundsPartitionLog log;
    log.CurrentAreaPartition = 3;
    t.writeFile(s.paths.FndsLogPath, log.toRecord());
    const FundsItem second = item(2);
    FundsItem secondDeleted = second;
    secondDeleted.ItemKind = QStringLiteral("Delete");
    EXPECT_EQ(SaveFundsItem(s, *RewrittenFundsEntry(secondDeleted, t.clock), &second).result,
              FundsItemSave::ChangedMeanwhile);
    EXPECT_EQ(journal(), changed);
}

TEST_F(FundsItemWrites, DeletionAndWriteOffsRewriteTheItemAndBookTheLoss)
{
    const double april1 = toStoredDate(QDate(2026, 4, 1));
    FundsItem deleted = item(2);
    deleted.ItemKind = QStringLiteral("Delete");
    const std::optional<FundsJournalEntry> rewrite = RewrittenFundsEntry(deleted, t.clock);
    ASSERT_TRUE(rewrite);
    // Held as deleted already, the item is not what the file holds.
    EXPECT_EQ(SaveFundsItem(s, *rewrite, &deleted).result, FundsItemSave::ChangedMeanwhile);
    const FundsItem cash = item(2);
    EXPECT_EQ(SaveFundsItem(s, *rewrite, &cash).result, FundsItemSave::Written);
    EXPECT_EQ(journal().mid(48, 48), fundsBytes(april1, 102, "Payer 102", 'X', 0, 400000, 0));

    // A 125.00 check written off as missing, its name cut to 10 in the sales entry.
    QByteArray bytes = journal();
    FundsJournalEntry check = FundsEntry("K", 101, 125);
    check.Name = QStringLiteral("Longfellow-Hart");
    bytes.replace(0, 48, check.toRecord());
    t.writeFile(s.paths.FndsJrnlPath, bytes);
    const QDateTime moment(QDate(2026, 12, 16), QTime(15, 30));
    const FundsItem held = item(1);
    EXPECT_EQ(held.ItemKind, QStringLiteral("Check # 1101"));
    EXPECT_EQ(WriteOffFundsItem(s, held, true, moment), FundsItemSave::Written);
    EXPECT_EQ(journal().left(48), fundsBytes(april1, 101, "Longfellow-Hart", 'M', 0, 1250000, toStoredDate(moment)));
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), salesBytes("121626", "OF", "Longfellow", 101, 125.0f, 6));
    EXPECT_EQ(FundsWriteOffNotes(held, true),
              QStringLiteral("$125.00 Check # 1101 written-off as missing and unable to recover from customer"));
    EXPECT_EQ(FundsWriteOffNotes(cash, false), QStringLiteral("$40.00 Cash written-off as uncollectible"));
}

// The server stops answering between a write-off's two writes: the sales entry has
// landed and the item's rewrite fails. The journal keeps every record, so the write-off
// once the server is back books the loss no second time: gone before its write intent
// was written, the rewrite is made by the retry; gone after it, the intent lands when the
// file is opened again and the retry finds the item written off. A second item of the
// same name, invoice and amount written off afterwards still books its own loss.
TEST_F(FundsItemWrites, AWriteOffWhoseItemRewriteFailedBooksTheLossOnce)
{
    const struct {
        const char* downFrom;  // the first FndsJrnl file the outage fails
        FundsItemSave retried;
    } cases[] = {{"/FndsJrnl.wal", FundsItemSave::Written}, {"/FndsJrnl", FundsItemSave::ChangedMeanwhile}};
    const QDateTime moment(QDate(2026, 12, 16), QTime(15, 30));
    const QByteArray booking = salesBytes("121626", "OF", "Payer 101", 101, 125.0f, 6);
    const QByteArray start = journal();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downFrom);
        t.writeFile(s.paths.FndsJrnlPath, start);
        QFile::remove(s.paths.SlsJrnlPath);
        const FundsItem held = item(1);
        {
            bool salesWritten = false, down = false;
            FailingServer server(t.netDataFolder());
            server.downFor = [&](FileCall call, const QString& path) {
                if (call == FileCall::Write && path.endsWith(QLatin1String("/SlsJrnl"), Qt::CaseInsensitive))
                    salesWritten = true;
                down = down || (salesWritten && path.endsWith(QLatin1String(c.downFrom), Qt::CaseInsensitive));
                return down;
            };
            EXPECT_THROW(WriteOffFundsItem(s, held, false, moment), FileError);
            ASSERT_TRUE(down);
        }
        EXPECT_EQ(journal().left(48), start.left(48));
        ASSERT_EQ(t.readFile(s.paths.SlsJrnlPath), booking);

        EXPECT_EQ(WriteOffFundsItem(s, held, false, moment), c.retried);
        EXPECT_EQ(FundsJournalEntry::fromRecord(journal().left(48)).Kind, QStringLiteral("U"));
        EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), booking) << "the loss was booked again";

        // Another receipt alike, written off in full: its loss is its own.
        t.writeFile(s.paths.FndsJrnlPath, journal() + start.left(48));
        EXPECT_EQ(WriteOffFundsItem(s, item(3), true, moment), FundsItemSave::Written);
        EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), booking + booking);
    }
}

TEST(FundsItemTexts, ReceiptsAndTheHistoryLine)
{
    for (const char* kind : {"Check # 12", "check #", "Cash", " cash ", "BANKCARD"})
        EXPECT_TRUE(IsFundsReceiptText(QString::fromLatin1(kind))) << kind;
    for (const char* kind : {"checks deposited", "Refund given", "Delete", "Missing", "Cashier"})
        EXPECT_FALSE(IsFundsReceiptText(QString::fromLatin1(kind))) << kind;

    FundsJournalEntry e = FundsEntry("K", 7, 1250.5);
    e.CheckNumber = 881;
    EXPECT_EQ(FundsReceiptHistoryText(QStringLiteral("1250.5"), e), QStringLiteral("Rcvd $1,250.50 Check # 881"));
    e.Kind = QStringLiteral("C");
    EXPECT_EQ(FundsReceiptHistoryText(QStringLiteral("40"), e), QStringLiteral("Rcvd $40.00 Cash"));
}

} // namespace
} // namespace wf
