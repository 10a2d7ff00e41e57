// The sample installation's journals, as a copy of the sample holds them, read back
// through the journals' records and look-ups: every invoice's funds are its sales,
// every deposit entry the receipts it checked off, and the partition log fits the
// funds journal.

#include "journals/fundsjournal.h"
#include "journals/receivables.h"
#include "journals/salesjournal.h"
#include "journals/arinput.h"

#include "core/records.h"
#include "core/station.h"
#include "callsheets/highvolume.h"
#include "startup/hvcabbreviations.h"
#include "support/sample_program.h"
#include "support/test_station.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace wf {
namespace {

// Sales amounts are stored as single-precision floats, which rarely hold a decimal amount exactly:
// 10.8f is about 10.8000002. Scaling in double and rounding gives 1080 whole cents, so sums and
// comparisons below can be exact. Truncating instead would lose a cent whenever the float lies
// just under its decimal value.
qint64 salesCents(float amount)
{
    return std::llround(double(amount) * 100);
}

TEST(SampleJournals, ReadBackThroughTheRecordsAndHoldTogether)
{
    // The folder is deleted when this object goes out of scope, so it is declared before the
    // station that reads from it and outlives it.
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    test::TestStation t;
    Station& s = t.station();
    const QString netData = folder + QStringLiteral("/server/Wf/Netdata/");
    // The journal look-ups take only the station and find their files through these paths, so they
    // must point into the copy before the first read.
    s.paths.SlsJrnlPath = netData + QStringLiteral("SlsJrnl");
    s.paths.FndsJrnlPath = netData + QStringLiteral("FndsJrnl");
    s.paths.FndsLogPath = netData + QStringLiteral("FndsLog");

    // The sales: sound, every pay code, each invoice's money due in cents.
    EXPECT_TRUE(RunSalesJournalCheck(s));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    const qint64 sales = SalesJournalCount(s);
    // A minimum count keeps the loops below from passing on an empty or nearly empty journal.
    ASSERT_GE(sales, 50);
    QSet<int> payCodes;
    // Kept in cents by invoice number. A billed or written-off line adds 0 on purpose: it creates
    // the key, so an invoice with no money due is still looked up in the funds and must have none
    // there.
    QMap<qint32, qint64> collected;  // paid and finally paid, less discounts
    for (qint64 n = 1; n <= sales; ++n) {
        const SalesJournalEntry e = ReadSalesJournalEntry(s, n);
        payCodes.insert(e.PayCode);
        ASSERT_TRUE(SalesEntryRecordedDate(e, t.clock).isValid()) << n;
        const qint64 total = salesCents(e.TotalSale);
        if (e.PayCode == SalesJournalEntry::PaidAtCompletion || e.PayCode == SalesJournalEntry::FinalPayment)
            collected[e.InvoiceNumber] += total;
        else if (e.PayCode == SalesJournalEntry::Discount)
            collected[e.InvoiceNumber] -= total;
        else
            collected[e.InvoiceNumber] += 0;  // billed or written off: no money of its own
    }
    EXPECT_EQ(payCodes, (QSet<int>{1, 2, 3, 4, 5, 6}));
    for (auto i = collected.cbegin(); i != collected.cend(); ++i) {
        const InvoiceFunds funds = SumFundsForInvoice(s, i.key(), 1000);
        // Currency units are ten-thousandths, a hundred to the cent: $108.00 is 10800 cents and
        // 1080000 units.
        EXPECT_EQ(funds.total.units, i.value() * 100) << i.key();
        EXPECT_EQ(funds.name.isEmpty(), i.value() == 0) << i.key();
    }

    // The funds: known kinds only; each deposit entry is the receipts it took that day.
    const qint64 entries = FundsJournalCount(s);
    ASSERT_GE(entries, 40);
    QList<FundsJournalEntry> journal;
    QSet<QChar> kinds;
    for (qint64 n = 1; n <= entries; ++n) {
        journal.append(ReadFundsJournalEntry(s, n));
        // Asserted rather than expected, so an entry whose kind has no text ends the test before
        // its first character is taken.
        ASSERT_FALSE(FundsKindText(journal.last().Kind, journal.last().CheckNumber).isEmpty()) << n;
        kinds.insert(journal.last().Kind.at(0));
    }
    EXPECT_EQ(kinds, (QSet<QChar>{u'K', u'C', u'B', u'D', u'T', u'F', u'R', u'O', u'I', u'U'}));
    const struct {
        FundsKind deposit;
        FundsKind receipt;
    } deposits[] = {{FundsKind::ChecksDeposited, FundsKind::Check},
                    {FundsKind::BankcardsTransmitted, FundsKind::Bankcard},
                    {FundsKind::CashFiled, FundsKind::Cash}};
    // A deposit entry uses the common fields its own way: InvNmbr is the deposit's number and Name
    // holds, as text, how many receipts it took.
    for (const auto& d : deposits) {
        qint32 newest = 0;
        for (const FundsJournalEntry& e : journal) {
            if (!IsFundsKind(e, d.deposit))
                continue;
            // The last entry in journal order wins, so the NextDepositNumber check below relies on
            // each kind's deposits being numbered upwards through the journal.
            newest = e.InvNmbr;
            qint64 sum = 0;
            int items = 0;
            // A receipt belongs to the deposit when it went out on the day the deposit came in.
            // The whole part of a date is its day and the fraction its time, so 46000.25 and
            // 46000.75 match. Two deposits of one kind on the same day would each be expected to
            // hold both lots of receipts, so the sample must not have such a pair.
            for (const FundsJournalEntry& r : journal)
                if (IsFundsKind(r, d.receipt) && std::floor(r.DateOut) == std::floor(e.DateIn)) {
                    sum += r.Amount.units;
                    ++items;
                }
            EXPECT_EQ(e.Amount.units, sum) << char(d.deposit) << e.InvNmbr;
            EXPECT_EQ(e.Name.trimmed().toInt(), items) << char(d.deposit) << e.InvNmbr;
        }
        ASSERT_GT(newest, 0) << char(d.deposit);
        EXPECT_EQ(NextDepositNumber(s, d.deposit), newest + 1);
    }

    // The log: the partition is the first open entry, the counters those before it.
    const FundsPartitionLog log = ReadFundsPartitionLog(s);
    const qint32 partition = log.partition();
    // Entry numbers count from 1 while the list counts from 0. These two bounds give the loop
    // below at least one entry to check and keep journal[partition - 1] inside the list.
    ASSERT_GT(partition, 1);
    ASSERT_LE(partition, entries);
    // Refunds, moves and deletions count as settled even with no DateOut. Other kinds, written-off
    // ones included, need a DateOut other than 0.
    const auto settled = [](const FundsJournalEntry& e) {
        const std::optional<FundsKind> k = FundsKindOf(e.Kind);
        return e.DateOut != 0 || k == FundsKind::Refund || k == FundsKind::MovedFrom || k == FundsKind::MovedTo ||
               k == FundsKind::Deleted;
    };
    for (qint32 n = 1; n < partition; ++n)
        EXPECT_TRUE(settled(journal[n - 1])) << n;
    EXPECT_FALSE(settled(journal[partition - 1]));
    // Each stored counter is compared with a fresh count of the entries before the partition;
    // later entries of the same kind are left out. The written-off counter covers two kinds
    // together.
    const struct {
        qint32 stored;
        QList<FundsKind> kinds;
    } counters[] = {{log.ChecksCnt.count(), {FundsKind::Check}},
                    {log.DpstdCnt.count(), {FundsKind::ChecksDeposited}},
                    {log.BnkcrdCnt.count(), {FundsKind::Bankcard}},
                    {log.TrnsmttdCnt.count(), {FundsKind::BankcardsTransmitted}},
                    {log.CashCnt.count(), {FundsKind::Cash}},
                    {log.FiledCnt, {FundsKind::CashFiled}},
                    {log.RefundCnt.count(), {FundsKind::Refund}},
                    {log.MovedFromCnt.count(), {FundsKind::MovedFrom}},
                    {log.MovedToCnt, {FundsKind::MovedTo}},
                    {log.WrittenOffCnt, {FundsKind::Uncollectible, FundsKind::Missing}}};
    for (const auto& c : counters)
        EXPECT_EQ(c.stored, CountFundsEntriesBefore(s, partition, c.kinds)) << char(c.kinds.first());
}

// The sample's receivables find their sales: each one of an invoice in the sales
// journal is a billed line of the same total, a settled one has its final payment
// there; the client's carry its abbreviation, their P.O. numbers and "Accounting".
TEST(SampleJournals, TheReceivablesFindTheirSalesAndTheClient)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    test::TestStation t;
    Station& s = t.station();
    const QString netData = folder + QStringLiteral("/server/Wf/Netdata/");
    s.paths.SlsJrnlPath = netData + QStringLiteral("SlsJrnl");
    s.paths.ARFilePath = netData + QStringLiteral("ARFile");
    s.paths.QCEFilePath = netData + QStringLiteral("QCEFile");
    // The loop below tells the client's receivables by s.HvcAbbreviations, so the abbreviations
    // must be loaded first.
    LoadHvcAbbreviations(s);

    QMap<qint32, QSet<int>> payCodes;
    QMap<qint32, qint64> billed;
    for (qint64 n = 1; n <= SalesJournalCount(s); ++n) {
        const SalesJournalEntry e = ReadSalesJournalEntry(s, n);
        payCodes[e.InvoiceNumber].insert(e.PayCode);
        if (e.PayCode == SalesJournalEntry::BilledAtCompletion)
            billed[e.InvoiceNumber] = salesCents(e.TotalSale);
    }
    // QMap keeps its keys sorted, so this is the lowest invoice number in the sales journal, not
    // the first one written. Receivables below it predate the journal and have no sale to match.
    const qint32 firstInJournal = payCodes.firstKey();
    QSet<QString> kinds;
    for (qint64 n = 1; n <= ReceivableCount(s); ++n) {
        SCOPED_TRACE(n);
        const AccountsReceivableRecord r = ReadReceivable(s, n);
        const bool client = StartsWithHvcAbbreviation(s.HvcAbbreviations, r.Name);
        const bool settled = IsReceivableSettled(r);
        if (r.InvNmbr >= firstInJournal) {
            ASSERT_TRUE(billed.contains(r.InvNmbr));
            EXPECT_EQ(salesCents(r.TtlSld), billed[r.InvNmbr]);
            // Checked both ways: a settled receivable needs a final payment in the journal, and an
            // open one must not have any.
            EXPECT_EQ(settled, payCodes[r.InvNmbr].contains(SalesJournalEntry::FinalPayment));
        } else {
            kinds.insert(QStringLiteral("before the journal"));
        }
        if (client) {
            // The P.O. number stands in the name as a bracketed P and digits, such as [P123].
            EXPECT_TRUE(r.Name.contains(QRegularExpression(QStringLiteral(R"(\[P\d+\])")))) << r.Name.toStdString();
            EXPECT_EQ(r.Salutation.trimmed(), QStringLiteral("Accounting"));
            kinds.insert(QStringLiteral("client"));
        }
        // A comma marks a person's name written surname first, which takes "N"; a name without one
        // takes "Y".
        EXPECT_EQ(r.Attn, r.Name.contains(QLatin1Char(',')) ? QStringLiteral("N") : QStringLiteral("Y"));
        EXPECT_TRUE(IsCompleteCityLine(r.CityStateZip.trimmed())) << r.CityStateZip.toStdString();
        if (settled)
            kinds.insert(QStringLiteral("settled"));
        if (r.Attn == QStringLiteral("N"))
            kinds.insert(QStringLiteral("person"));
        else if (!client)
            kinds.insert(QStringLiteral("firm"));
    }
    // Requiring every kind to turn up proves that the conditional checks in the loop really ran on
    // this sample.
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("before the journal"), QStringLiteral("client"),
                                    QStringLiteral("settled"), QStringLiteral("person"), QStringLiteral("firm")}));
}

} // namespace
} // namespace wf
