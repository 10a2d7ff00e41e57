// The funds journal search: what a typed target matches in a stored record, which
// kinds each kind choice finds, and how a scan reports its progress, stops when asked,
// fills a page and says how it ended; and the amounts and texts of the divert and
// the refund.

#include "journals/fundsdivert.h"
#include "journals/fundssearch.h"

#include "core/catalogue.h"
#include "core/format.h"
#include "core/station.h"
#include "journals/fundsview_fixture.h"
#include "support/test_station.h"

#include <QDate>

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace test;

TEST(FundsSearchTarget, MatchesByInvoiceCheckNumberOrTheNamesBeginning)
{
    const double day = toStoredDate(QDate(2026, 4, 1));
    const struct {
        const char* target;
        qint32 invoice;
        const char* name;
        qint32 check;
        bool matches;
    } cases[] = {
        {"12345", 12345, "Harper", 0, true},        // the invoice
        {"012345", 12345, "Harper", 0, true},       // the invoice with a leading zero
        {"$12,345", 12345, "Harper", 0, true},      // any text that reads as the number
        {"12345.5", 12345, "Harper", 0, false},
        {"12345", 777, "Harper", 12345, true},      // the check number
        {"012345", 777, "Harper", 12345, false},    // a check number only as it is written
        {"12345", 777, "12345 Maple", 0, true},     // a name that begins with the digits
        {"12345", 777, "Maple 12345", 0, false},
        {"smi", 777, "SMITHERS", 0, true},          // three letters, either case
        {"SMI", 777, "smith", 0, true},
        {"MIT", 777, "Smith", 0, false},            // only further on in the name
        {"", 777, "Anyone", 55, true},              // an empty target begins every name
        {"0", 777, "Anyone", 0, true},              // check number 0: not a check
        {"0", 777, "Anyone", 55, false},
        {"0", 0, "Anyone", 55, true},               // invoice 0
        {"Harper ", 777, "Harper", 0, true},        // the blanks the name is padded with
        {"HARPER-SMITHSONS", 777, "Harper-Smithson", 0, false},  // longer than the name
        {"\xc9MILE", 777, "\xe9mile", 0, true},     // letter case of the CP1252 letters too
    };
    for (const auto& c : cases) {
        const QByteArray record = fundsBytes(day, c.invoice, c.name, 'K', c.check, 10000, 0);
        EXPECT_EQ(FundsSearchTarget(QString::fromLatin1(c.target)).matches(record), c.matches)
            << c.target << " / " << c.name;
    }
}

class FundsSearchScan : public ::testing::Test {
protected:
    void journal(const QList<FundsJournalEntry>& entries) { t.writeFile(s.paths.FndsJrnlPath, FundsFile(entries)); }
    // The records a scan from `start` finds, newest first, with its outcome and the
    // progress it reported.
    FundsSearchOutcome scan(const QString& kind, const QString& target, qint64 start, QList<qint64>* found,
                            QStringList* progress = nullptr, int stopAtCall = 0)
    {
        FundsJournalOpen open(s.catalogue);
        int calls = 0;
        return SearchFundsRecords(
            s.catalogue, FundsSearchFilter(kind), FundsSearchTarget(target), start,
            [&](qint64 searched, std::optional<double> lastDateIn) {
                if (progress)
                    progress->append(FundsSearchProgressText(searched, lastDateIn));
                return ++calls == stopAtCall;
            },
            [&](qint64 record, const FundsJournalEntry&) {
                if (found)
                    found->append(record);
            });
    }
    TestStation t;
    Station& s = t.station();
};

TEST_F(FundsSearchScan, EachKindChoiceFindsItsReceiptsRefundsAndMovesNeverDepositsOrRemovedItems)
{
    // One entry of each of the twelve letters, all of one invoice, some checked off.
    const char* letters[] = {"K", "C", "B", "D", "T", "F", "R", "O", "I", "U", "M", "X"};
    QList<FundsJournalEntry> entries;
    for (const char* k : letters)
        entries << FundsEntry(k, 12345, 5, entries.size() % 2 ? Settled() : 0);
    entries << FundsEntry("k", 12345, 5);  // a letter stored in lower case
    journal(entries);
    const struct {
        const char* kind;
        QList<qint64> records;  // newest first
    } kinds[] = {
        {"All", {13, 9, 8, 7, 3, 2, 1}}, {"Checks", {13, 1}}, {"Bankcard", {3}}, {"Cash", {2}}, {"Other", {9, 8, 7}},
    };
    for (const auto& k : kinds) {
        QList<qint64> found;
        const FundsSearchOutcome outcome = scan(QLatin1String(k.kind), QStringLiteral("12345"), 13, &found);
        EXPECT_EQ(found, k.records) << k.kind;
        EXPECT_EQ(outcome.matches, k.records.size()) << k.kind;
    }
}

TEST_F(FundsSearchScan, ProgressComesEvery1111RecordsAndAStopEndsTheScanAfterTheNextRecord)
{
    QList<FundsJournalEntry> entries;
    for (int i = 0; i < 2500; ++i)
        entries << FundsEntry("C", 500 + i, 1, 0, i / 100);
    journal(entries);
    QStringList progress;
    QList<qint64> found;
    const FundsSearchOutcome all = scan(QStringLiteral("All"), QStringLiteral("nobody"), 2500, &found, &progress);
    // At 2222 the record read last is 2223, made on day 22; at 1111 it is 1112, day 11.
    EXPECT_EQ(progress, (QStringList{"278 records searched, going back to 04/23/26",
                                     "1389 records searched, going back to 04/12/26"}));
    EXPECT_EQ(FundsSearchEndText(all, 2500).instruction, QStringLiteral("Sorry, that entry cannot be found"));
    EXPECT_EQ(FundsSearchEndText(all, 2500).nextStart, 2500);

    // A stop asked at the first progress step: record 2222 is still read, then the scan ends.
    found.clear();
    const FundsSearchOutcome stopped = scan(QStringLiteral("All"), QStringLiteral("2222"), 2500, &found, nullptr, 1);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.last, 2222);
    EXPECT_EQ(found, (QList<qint64>{}));
    const FundsSearchEnd end = FundsSearchEndText(stopped, 2500);
    EXPECT_EQ(end.instruction,
              QStringLiteral("Search aborted after reviewing 278 out of 2500 records, going back to 04/23/26"));
    EXPECT_EQ(end.nextStart, 2500);
    // Invoice 2221 is record 1722, found before any progress step from 2000.
    found.clear();
    scan(QStringLiteral("All"), QStringLiteral("2221"), 2000, &found, &progress);
    EXPECT_EQ(found, (QList<qint64>{1722}));
}

TEST_F(FundsSearchScan, ExactlyThirtyEightMatchesFillAPageAndTheNextBeginsWithTheLastAgain)
{
    QList<FundsJournalEntry> entries;
    for (int i = 0; i < 60; ++i)
        entries << FundsEntry(i % 3 == 0 ? "D" : "K", i < 57 ? 4444 : 100 + i, 1);
    // Invoice 4444 on records 1 to 57, 38 of them checks (every third is a deposit).
    journal(entries);
    QList<qint64> found;
    const FundsSearchOutcome first = scan(QStringLiteral("All"), QStringLiteral("4444"), 60, &found);
    ASSERT_EQ(found.size(), 38);
    EXPECT_EQ(found.last(), 2);
    FundsSearchEnd end = FundsSearchEndText(first, 60);
    EXPECT_EQ(end.instruction,
              QStringLiteral("Press 'Enter' when ready to view the next page of matches to your search request"));
    EXPECT_EQ(end.nextStart, 2);

    found.clear();
    const FundsSearchOutcome second = scan(QStringLiteral("All"), QStringLiteral("4444"), end.nextStart, &found);
    EXPECT_EQ(found, (QList<qint64>{2}));
    end = FundsSearchEndText(second, 2);
    EXPECT_EQ(end.instruction, QStringLiteral("Those are all the entries matching your search request"));
    EXPECT_EQ(end.nextStart, 0);

    // A start past the journal's end (another station's view of it) reads from its end.
    found.clear();
    scan(QStringLiteral("All"), QStringLiteral("159"), 500, &found);
    EXPECT_EQ(found, (QList<qint64>{60}));
}

TEST(FundsDivertTexts, AmountsInvoicesAndTheQuestionsWording)
{
    const struct {
        const char* typed;
        std::optional<qint64> divert;      // units
        std::optional<const char*> refund;  // the amount box's text
    } amounts[] = {
        {"50", 500000, "-50.00"},
        {"$1,250.50", 12505000, "-1,250.50"},
        {"-20", -200000, "-20.00"},          // a divert the other way; the refund's sign dropped
        {"0.5", 5000, "-.50"},
        {"12.3456", std::nullopt, "-12.35"},  // more than cents is no money text
        {"abc", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},  // beyond what a currency field holds
    };
    for (const auto& a : amounts) {
        const std::optional<Currency> divert = ReadDivertAmount(QLatin1String(a.typed));
        EXPECT_EQ(divert ? std::optional<qint64>(divert->units) : std::nullopt, a.divert) << a.typed;
        const std::optional<QString> refund = RefundAmountText(QLatin1String(a.typed));
        EXPECT_EQ(refund, a.refund ? std::optional<QString>(QLatin1String(*a.refund)) : std::nullopt) << a.typed;
    }
    const struct {
        const char* typed;
        std::optional<qint32> number;
    } invoices[] = {{"12345", 12345}, {"012345", 12345}, {"1234", std::nullopt}, {"1234567", std::nullopt},
                    {"12a45", std::nullopt}, {"", std::nullopt}};
    for (const auto& i : invoices)
        EXPECT_EQ(TypedInvoiceNumber(QLatin1String(i.typed)), i.number) << i.typed;

    const MoneyApplicationTransfer pair = MakeApplicationDivert(46127, 10001, QStringLiteral("Harper"), 10002,
                                                                QStringLiteral("Lane"), Currency{-200000});
    EXPECT_EQ(pair.out.toRecord(), fundsBytes(46127, 10001, "Harper", 'O', 0, 200000, 0));
    EXPECT_EQ(pair.in.toRecord(), fundsBytes(46127, 10002, "Lane", 'I', 0, -200000, 0));
    EXPECT_EQ(DivertConfirmQuestion(QStringLiteral("010002"), QStringLiteral("Lane"), Currency{1250000},
                                    Currency{500000}),
              QStringLiteral("With this transfer, your target invoice # 010002, under the name Lane, will have its "
                             "credited funds change from $125.00 to $175.00  Is this your intent?"));
    EXPECT_EQ(DivertMovedHistoryText(Currency{500000}, QStringLiteral("010002")),
              QStringLiteral("Moved $50.00 to Inv # 010002"));
    EXPECT_EQ(DivertReceivedHistoryText(Currency{500000}, QStringLiteral("10001")),
              QStringLiteral("Rcv'd $50.00 in trnsfr from Inv # 10001"));
}

} // namespace
} // namespace wf
