// The journal of sales window's reading of SlsJrnl: pages, the page line, the jump to a
// date and the searches from the newest entry back.

#include "journals/salesjournalview.h"

#include "core/catalogue.h"
#include "core/station.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// The defaults let a test name just the fields it is about. The date is stored as given, without a
// check, so a test can also store text that is no date.
SalesJournalEntry entryOf(const QString& date, const QString& name, qint32 invoice = 10000, float total = 0,
                          qint16 payCode = 1)
{
    SalesJournalEntry e;
    e.DateRecorded = date;
    e.Technician = QStringLiteral("RM");
    e.CustomerName = name;
    e.InvoiceNumber = invoice;
    e.TotalSale = total;
    e.PayCode = payCode;
    return e;
}

// Joins the records with nothing between them, so entries[i] becomes record i + 1 of the file.
QByteArray recordsOf(const QList<SalesJournalEntry>& entries)
{
    QByteArray bytes;
    for (const SalesJournalEntry& e : entries)
        bytes += e.toRecord();
    return bytes;
}

TEST(SalesJournalViewTest, PagesHoldFiftyEntriesAndARecordFindsItsPage)
{
    // Page p starts at record (p - 1) * 50 + 1, so page 25 starts at 1201, and its end is cut to
    // the count, here 1230. An empty journal still has a page 1, whose last record 0 lies before
    // its first, so a loop from first to last shows nothing.
    const struct {
        qint32 page;
        qint64 count;
        qint64 first, last;
    } pages[] = {{1, 0, 1, 0}, {1, 50, 1, 50}, {1, 51, 1, 50}, {2, 51, 51, 51}, {25, 1230, 1201, 1230}};
    for (const auto& c : pages) {
        const SalesPageRange range = SalesPageRecords(c.page, c.count);
        EXPECT_EQ(range.first, c.first) << c.page << " of " << c.count;
        EXPECT_EQ(range.last, c.last) << c.page << " of " << c.count;
    }
    // Record 0, which is no entry, still maps to page 1. The page turns between 50 and 51 and
    // again between 100 and 101.
    const std::pair<qint64, qint32> records[] = {{0, 1}, {1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}, {1230, 25}};
    for (const auto& [record, page] : records)
        EXPECT_EQ(SalesPageOf(record), page) << record;
}

TEST(SalesJournalViewTest, TheLineSetsEachFieldInItsColumnAndTheTaxByKind)
{
    SalesJournalEntry e = entryOf(QStringLiteral("041526"), QStringLiteral("SMITH     "), 2345, 1234.5f, 2);
    e.MerchandiseSold = 1000;
    e.PartsSold = 100;
    e.SCallSold = 59;
    e.LaborSold = 45.5f;
    // Each pair is a column and the text that starts there. The amounts add up to 1000 + 100 + 59
    // + 45.5 = 1204.5, so the total of 1234.5 implies the tax of 30.00 in column 92. The record
    // number is padded to five digits, and the name keeps its trailing blanks.
    const QList<std::pair<int, QString>> expected = {{1, QStringLiteral("00012  04/15/26  RM")},
                                                     {24, QStringLiteral("SMITH     ")},
                                                     {41, QStringLiteral("02345")},
                                                     {50, QStringLiteral("1,000.00")},
                                                     {62, QStringLiteral("100.00")},
                                                     {74, QStringLiteral("59.00")},
                                                     {83, QStringLiteral("45.50")},
                                                     {92, QStringLiteral("30.00")},
                                                     {99, QStringLiteral("1,234.50   2")}};
    EXPECT_EQ(SalesLineColumns(12, e, ImpliedSalesTax(e)), expected);

    // The implied tax is what the total holds beyond the amounts, but none for a
    // discount or a written-off funds item; the normal tax is the network's rates.
    const std::pair<qint16, float> implied[] = {{1, 30.0f}, {2, 30.0f}, {4, 30.0f}, {5, 0.0f}, {6, 0.0f}};
    for (const auto& [payCode, tax] : implied) {
        e.PayCode = payCode;
        EXPECT_FLOAT_EQ(ImpliedSalesTax(e), tax) << payCode;
    }
    NetSettings net;
    net.PartsTaxRate = 0.06;
    net.LaborTaxRate = 0.02f;
    // The parts rate covers merchandise and parts, 1000 + 100, and the labor rate covers service
    // call and labor, 59 + 45.5, which gives 66 + 2.09 = 68.09. The comparison needs a tolerance
    // because 0.02f is not exactly 0.02.
    EXPECT_NEAR(NormalSalesTax(e, net), 0.06 * 1100 + 0.02 * 104.5, 1e-6);

    // A negative pay code takes the place of the sign's blank; a record number past
    // five digits keeps them all.
    e.PayCode = -3;
    EXPECT_EQ(SalesLineColumns(123456, e, 0).last().second, QStringLiteral("1,234.50  -3"));
    EXPECT_EQ(SalesLineColumns(123456, e, 0).first().second, QStringLiteral("123456  04/15/26  RM"));
}

TEST(SalesJournalViewTest, ADateJumpFindsTheFirstEntryOnOrAfterTheDay)
{
    TestStation t;
    Station& s = t.station();
    // Three entries a day from 12/28/29 on, across the turn of 2030 (read as 2030 by
    // the shared rule, not as 1930), and one that is no date.
    QList<SalesJournalEntry> entries;
    // Day d, counted from 0, begins at record 3 * d + 1: 12/31/29 is day 3 and begins at 10, and
    // 02/05/30 is day 39 and begins at 118. The expected record numbers below follow from this.
    for (int day = 0; day < 40; ++day)
        for (int k = 0; k < 3; ++k)
            entries.append(entryOf(QDate(2029, 12, 28).addDays(day).toString(QStringLiteral("MMddyy")),
                                   QStringLiteral("N")));
    // Index 70 is record 71, the middle one of the three for 01/20/30, so the entry without a date
    // stands between entries that have one.
    entries[70].DateRecorded = QStringLiteral("99  99");
    t.writeFile(s.paths.SlsJrnlPath, recordsOf(entries));
    // The lookup is given the catalogue and not the station, so the journal is opened there first,
    // after the file has been written.
    s.catalogue.OpenSalesJournalFile();
    const qint64 count = entries.size();
    // A day before the first entry gives record 2, not 1, and a day after the last entry gives the
    // last record, 120. A caller therefore cannot tell from the number alone whether the day was
    // found.
    const struct {
        QDate day;
        qint64 record;
    } cases[] = {
        {QDate(2020, 1, 1), 2},       // before the first entry
        {QDate(2029, 12, 29), 4},     // the first of a day
        {QDate(2029, 12, 31), 10},
        {QDate(2030, 1, 2), 16},      // past the turn of the year
        {QDate(2030, 2, 5), 118},     // the last day
        {QDate(2031, 1, 1), 120},     // after the last entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFirstEntryOnDate(s.catalogue, count, c.day, *t.env.clock), c.record) << c.day.toString().toStdString();
    // The answer stays 2 even for a count of 0 or 1, where it lies beyond the count. The number
    // returned does not prove that such a record exists.
    for (const qint64 small : {0, 1, 2})
        EXPECT_EQ(FindFirstEntryOnDate(s.catalogue, small, QDate(2031, 1, 1), *t.env.clock), 2) << small;
}

TEST(SalesJournalViewTest, UsableTargetsByKind)
{
    using K = SalesSearchKind;
    // A name needs three characters, and blanks count towards them, so "  a" is usable and "sm" is
    // not. An invoice needs five or six digits and nothing else, a total must read as a number,
    // and a pay code must lie from 1 to 6.
    const struct {
        K kind;
        const char* text;
        bool usable;
    } cases[] = {
        {K::Name, "sm", false},       {K::Name, "smi", true},       {K::Name, "  a", true},
        {K::Invoice, "1234", false},  {K::Invoice, "012345", true}, {K::Invoice, "12345", true},
        {K::Invoice, "1234567", false}, {K::Invoice, "12a45", false}, {K::Total, "100", true},
        {K::Total, "abc", false},     {K::Total, "", false},        {K::PayCode, "0", false},
        {K::PayCode, "1", true},      {K::PayCode, "6", true},      {K::PayCode, "7", false},
        {K::PayCode, "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableSalesTarget(c.kind, QString::fromLatin1(c.text)), c.usable)
            << int(c.kind) << " '" << c.text << "'";
}

TEST(SalesJournalViewTest, TargetsMatchTheirField)
{
    using K = SalesSearchKind;
    // A name target is compared from the start of the name without regard to case, and a star
    // stands for one character: "*O" fits JONES but not OJ. Blanks around the target are dropped.
    // Letters beyond the end of the name prevent a match, while a star in the eleventh place still
    // fits a name of ten.
    const struct {
        K kind;
        const char* target;
        // The margin applies on both sides of a total: 100 with 0.05 takes in 99.96 and 100.04 but
        // neither 99.94 nor 100.06. With a margin of 0 the total must be equal, and a total that
        // is not a number does not match. The rows for other kinds leave it at 0.
        float margin;
        SalesJournalEntry entry;
        bool matches;
    } cases[] = {
        {K::Name, "smi", 0, entryOf({}, QStringLiteral("SMITH")), true},
        {K::Name, "smi", 0, entryOf({}, QStringLiteral("Smithers")), true},
        {K::Name, "smi", 0, entryOf({}, QStringLiteral("SMYTHE")), false},
        {K::Name, "S*ITH", 0, entryOf({}, QStringLiteral("SMITH")), true},
        {K::Name, "S*ITH", 0, entryOf({}, QStringLiteral("saith")), true},
        {K::Name, "S*ITH", 0, entryOf({}, QStringLiteral("SMYTH")), false},
        {K::Name, "*O", 0, entryOf({}, QStringLiteral("JONES")), true},
        {K::Name, "*O", 0, entryOf({}, QStringLiteral("OJ")), false},
        {K::Name, " smith  ", 0, entryOf({}, QStringLiteral("SMITH")), true},
        {K::Name, "SMITH JR", 0, entryOf({}, QStringLiteral("SMITH")), false},
        {K::Name, "ABCDEFGHIJK", 0, entryOf({}, QStringLiteral("ABCDEFGHIJ")), false},
        {K::Name, "ABCDEFGHIJ*", 0, entryOf({}, QStringLiteral("ABCDEFGHIJ")), true},
        {K::Name, "M\xfcller", 0, entryOf({}, QStringLiteral("M\u00dcLLER")), true},
        {K::Invoice, "012345", 0, entryOf({}, {}, 12345), true},
        {K::Invoice, "012345", 0, entryOf({}, {}, 12346), false},
        {K::Total, "100", 0.05f, entryOf({}, {}, 0, 99.96f), true},
        {K::Total, "100", 0.05f, entryOf({}, {}, 0, 100.04f), true},
        {K::Total, "100", 0.05f, entryOf({}, {}, 0, 99.94f), false},
        {K::Total, "100", 0.05f, entryOf({}, {}, 0, 100.06f), false},
        {K::Total, "100", 0, entryOf({}, {}, 0, 100.0f), true},
        {K::Total, "100", 0, entryOf({}, {}, 0, 100.01f), false},
        {K::Total, "100", 0.05f, entryOf({}, {}, 0, std::numeric_limits<float>::quiet_NaN()), false},
        {K::PayCode, " 6 ", 0, entryOf({}, {}, 0, 0, 6), true},
        {K::PayCode, "6", 0, entryOf({}, {}, 0, 0, 5), false},
    };
    for (const auto& c : cases) {
        const SalesSearchTarget target(c.kind, QString::fromLatin1(c.target), c.margin);
        // The target is matched against the bytes of the record, not the entry, so each case also
        // covers the form in which the field is stored.
        EXPECT_EQ(target.matches(c.entry.toRecord()), c.matches)
            << int(c.kind) << " '" << c.target << "' " << c.entry.CustomerName.toStdString() << " "
            << c.entry.InvoiceNumber << " " << c.entry.TotalSale;
    }
}

// Every step of a search, as text: F<record> for a match, P<record>:<last date> for
// progress, E<record> for a turn of the events.
QStringList stepsOf(SalesJournalSearch& search)
{
    QStringList steps;
    // The step is fetched in the loop's condition, so recordNumber(), entry() and lastDate() are
    // read after the next() they belong to. Done ends the loop and leaves no text.
    for (SalesJournalSearch::Step step; (step = search.next()) != SalesJournalSearch::Done;) {
        const QString n = QString::number(search.recordNumber());
        // A match also carries the invoice number of the entry, which shows that entry() and
        // recordNumber() speak of the same record.
        if (step == SalesJournalSearch::Found)
            steps << QStringLiteral("F") + n + QLatin1Char('=') + QString::number(search.entry().InvoiceNumber);
        else if (step == SalesJournalSearch::Progress)
            steps << QStringLiteral("P") + n + QLatin1Char(':') + search.lastDate();
        else
            steps << QStringLiteral("E") + n;
    }
    return steps;
}

TEST(SalesJournalViewTest, ASearchWalksFromTheNewestBackWithItsProgressPoints)
{
    TestStation t;
    Station& s = t.station();
    QList<SalesJournalEntry> entries;
    // The day is n % 28 + 1, which stays within April: 1001 gives 21 + 1 = 22, stored as 042226.
    // SMITH falls on records 400 and 800 alone, and each invoice is 10000 plus the record number.
    for (int n = 1; n <= 1001; ++n)
        entries.append(entryOf(QStringLiteral("04%1%2").arg(n % 28 + 1, 2, 10, QLatin1Char('0')).arg(26),
                               n % 400 == 0 ? QStringLiteral("SMITH") : QStringLiteral("JONES"), 10000 + n));
    t.writeFile(s.paths.SlsJrnlPath, recordsOf(entries));
    s.catalogue.OpenSalesJournalFile();
    const SalesSearchTarget smith(SalesSearchKind::Name, QStringLiteral("smi"));
    SalesJournalSearch search(s.catalogue, smith, 1001);
    // Progress before records 1000 and 500 are read, with the date of the entry read
    // just before (1001's day 22, 501's day 26).
    EXPECT_EQ(stepsOf(search), QStringList({QStringLiteral("P1000:04/22/26"), QStringLiteral("F800=10800"),
                                            QStringLiteral("P500:04/26/26"), QStringLiteral("F400=10400")}));

    // With no time between turns, the events run before every record; a journal
    // counted shorter than the file is searched from its count.
    SalesJournalSearch everyRecord(s.catalogue, SalesSearchTarget(SalesSearchKind::Invoice, QStringLiteral("10002")),
                                   3, 0);
    // The turn for record 2 comes before its match, and the search goes on to record 1 after the
    // match instead of stopping there.
    EXPECT_EQ(stepsOf(everyRecord),
              QStringList({QStringLiteral("E3"), QStringLiteral("E2"), QStringLiteral("F2=10002"), QStringLiteral("E1")}));

    // With nothing to read, the search is done at once, without a turn of the events even at an
    // interval of 0.
    SalesJournalSearch empty(s.catalogue, smith, 0, 0);
    EXPECT_EQ(empty.next(), SalesJournalSearch::Done);
}

// ---- Correcting an entry in place ----------------------------------------------------

TEST(SalesEntryCorrectionTest, TheRowShowsStoredAmountsToTheCentAndTheTaxTheTotalHolds)
{
    SalesJournalEntry e = entryOf(QStringLiteral("041526"), QStringLiteral("SMITH     "), 2345, 0, 2);
    e.Technician = QStringLiteral("R ");
    // 19.99 and 7.2 are Singles just below and above their cents.
    e.MerchandiseSold = 19.99f;
    e.PartsSold = 0;
    e.SCallSold = 50;
    e.LaborSold = 7.2f;
    e.TotalSale = 81.59f;
    // The tax box has no field of its own in the entry. It is worked out as 81.59 - (19.99 + 0 +
    // 50 + 7.2) = 4.4.
    const SalesEntryTexts texts = SalesEntryBoxTexts(e);
    const QStringList shown = {texts.date,   texts.technician, texts.name,  texts.invoice, texts.merchandise,
                               texts.parts,  texts.serviceCall, texts.labour, texts.tax,   texts.total,
                               texts.payCode};
    // Amounts drop trailing zeros, so 50 and 7.2 appear without cents. The name loses its trailing
    // blanks but the technician keeps his, and the invoice is padded to five digits.
    EXPECT_EQ(shown, QStringList({"04/15/26", "R ", "SMITH", "02345", "19.99", "0", "50", "7.2", "4.4", "81.59", "2"}));
}

TEST(SalesEntryCorrectionTest, TaxAndTotalAreWorkedFromTheRatesOrFromATypedTax)
{
    // In the first row the tax is 110 * 0.08 + 70 * 0.05 = 12.3, which replaces the typed 9, and
    // the total is 180 + 12.3. In the third, "abc" counts as 0 and 0.969375 + 0.9 is cut to 1.86.
    // In the last, "1,000" is read with its comma, and the tax "x" stays in its box but adds
    // nothing to the total.
    const struct {
        double goods;
        float labour;
        bool divergent;
        const char *m, *p, *s, *l, *t;
        const char *tax, *total;
    } cases[] = {
        {0.08, 0.05f, false, "110", "", "50", "20", "9", "12.3", "192.3"},
        // 7.4995 is cut, not rounded, and the total with it.
        {0.05, 0.05f, false, "149.99", "0", "0", "0", "0", "7.49", "157.48"},
        {0.0625, 0.02f, false, "10.01", "5.5", "45", "abc", "0", "1.86", "62.37"},
        {0.08, 0.05f, false, "-100", "", "", "", "", "-8", "-108"},
        // Divergent rates: the typed tax stays, the total is not cut.
        {0.08, 0.05f, true, "110", "", "50", "20", "12.345", "12.345", "192.345"},
        {0.08, 0.05f, true, "1,000", "", "", "", "x", "x", "1000"},
    };
    for (const auto& c : cases) {
        NetSettings net;
        net.PartsTaxRate = c.goods;
        net.LaborTaxRate = c.labour;
        net.AllowDivergentSalesTax = c.divergent;
        SalesEntryTexts texts;
        texts.merchandise = QString::fromLatin1(c.m);
        texts.parts = QString::fromLatin1(c.p);
        texts.serviceCall = QString::fromLatin1(c.s);
        texts.labour = QString::fromLatin1(c.l);
        texts.tax = QString::fromLatin1(c.t);
        const SalesTaxAndTotal worked = RecomputeSalesTaxAndTotal(texts, net);
        EXPECT_EQ(worked.tax, QString::fromLatin1(c.tax)) << c.m;
        EXPECT_EQ(worked.total, QString::fromLatin1(c.total)) << c.m;
    }
}

TEST(SalesEntryCorrectionTest, TheBoxesMakeTheEntryOrAreRefused)
{
    TestStation t;
    // The tax box is left unset, and the entry is still made. The parts box is empty, which stands
    // for 0, and the date lacks its leading zero, which the stored form 041526 supplies.
    SalesEntryTexts good;
    good.date = QStringLiteral("4/15/26");
    good.technician = QStringLiteral("JS");
    good.name = QStringLiteral("VOID");
    good.invoice = QStringLiteral("012345.5");
    good.merchandise = QStringLiteral("19.99");
    good.parts = QString();
    good.serviceCall = QStringLiteral("1,250");
    good.labour = QStringLiteral("-5");
    good.total = QStringLiteral("1264.99");
    good.payCode = QStringLiteral("3");
    const SalesEntryFromBoxes built = BuildCorrectedSalesEntry(good, t.clock);
    // This has to be an ASSERT, because the lines below dereference the entry and must not run
    // without one.
    ASSERT_TRUE(built.entry.has_value()) << built.refusal.toStdString();
    EXPECT_EQ(built.entry->DateRecorded, QStringLiteral("041526"));
    EXPECT_EQ(built.entry->InvoiceNumber, 12346);  // half to even
    EXPECT_EQ(built.entry->MerchandiseSold, 19.99f);
    EXPECT_EQ(built.entry->PartsSold, 0.0f);
    EXPECT_EQ(built.entry->SCallSold, 1250.0f);
    EXPECT_EQ(built.entry->LaborSold, -5.0f);
    EXPECT_EQ(built.entry->TotalSale, 1264.99f);
    EXPECT_EQ(built.entry->PayCode, 3);

    // Each row names one box by a member pointer and the text to put there. 9999999999 does not
    // fit a 32-bit invoice number, and 1e39 is too large for a float. 1e15 would fit a float but
    // is refused as well, as the check of the newest entries also refuses it.
    const struct {
        QString SalesEntryTexts::*box;
        const char* text;
        const char* refusal;
    } refused[] = {
        {&SalesEntryTexts::date, "02/30/99", "cannot be accepted with an invalid date"},
        {&SalesEntryTexts::date, "", "cannot be accepted with an invalid date"},
        {&SalesEntryTexts::payCode, "9", "the pay code must be one of 1 to 6"},
        {&SalesEntryTexts::payCode, "0", "the pay code must be one of 1 to 6"},
        {&SalesEntryTexts::payCode, "", "the pay code must be one of 1 to 6"},
        {&SalesEntryTexts::invoice, "12a", "'12a' is not an invoice number"},
        {&SalesEntryTexts::invoice, "9999999999", "is not an invoice number"},
        {&SalesEntryTexts::merchandise, "1e39", "'1e39' in the merchandise box is not an amount"},
        {&SalesEntryTexts::labour, "1e15", "in the labor box is not an amount"},
        {&SalesEntryTexts::total, "ten", "in the total box is not an amount"},
    };
    for (const auto& r : refused) {
        // Starting again from the good texts leaves one bad box in each case, so the refusal must
        // come from that box.
        SalesEntryTexts texts = good;
        texts.*r.box = QString::fromLatin1(r.text);
        const SalesEntryFromBoxes b = BuildCorrectedSalesEntry(texts, t.clock);
        EXPECT_FALSE(b.entry.has_value()) << r.text;
        EXPECT_TRUE(b.refusal.contains(QLatin1String(r.refusal))) << r.text << ": " << b.refusal.toStdString();
    }
}

TEST(SalesEntryCorrectionTest, ACorrectionIsWrittenOnlyOverTheEntryAsItWasRead)
{
    TestStation t;
    // The second station is made from the first and works on the same journal file: what it saves
    // is read back through t further down.
    TestStation other(t);
    Station& s = t.station();
    const QList<SalesJournalEntry> entries = {entryOf(QStringLiteral("041526"), QStringLiteral("ONE"), 1, 10),
                                              entryOf(QStringLiteral("041626"), QStringLiteral("TWO"), 2, 20),
                                              entryOf(QStringLiteral("041726"), QStringLiteral("THREE"), 3, 30)};
    t.writeFile(s.paths.SlsJrnlPath, recordsOf(entries));
    // The record as read is kept beside its number, so a later save can compare it with what the
    // file holds by then.
    SalesEntryAsRead read = ReadSalesEntryForCorrection(s, 2);
    ASSERT_EQ(read.record, entries[1].toRecord());
    // A number past the end gives an empty record rather than an error.
    EXPECT_TRUE(ReadSalesEntryForCorrection(s, 4).record.isEmpty());

    // Another station corrects it first: this station's save writes nothing.
    SalesJournalEntry theirs = entries[1];
    theirs.CustomerName = QStringLiteral("THEIRS");
    ASSERT_EQ(SaveSalesJournalCorrection(other.station(), ReadSalesEntryForCorrection(other.station(), 2), theirs),
              SalesCorrection::Written);
    SalesJournalEntry ours = entries[1];
    ours.CustomerName = QStringLiteral("VOID");
    // The earlier read still holds TWO while the file now holds THEIRS, so the save is refused.
    // The comparison of the whole file shows that the other station's correction survives and that
    // both neighbors are untouched.
    EXPECT_EQ(SaveSalesJournalCorrection(s, read, ours), SalesCorrection::ChangedMeanwhile);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), recordsOf({entries[0], theirs, entries[2]}));

    // Read again, it is written over its record alone.
    read = ReadSalesEntryForCorrection(s, 2);
    // The fresh read holds THEIRS, which matches the file, so the same correction that was refused
    // before now goes through.
    EXPECT_EQ(SaveSalesJournalCorrection(s, read, ours), SalesCorrection::Written);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), recordsOf({entries[0], ours, entries[2]}));
    // An entry the journal no longer reaches is not written.
    t.writeFile(s.paths.SlsJrnlPath, recordsOf({entries[0]}));
    // The file has shrunk to one record, so record 2 is gone. The save reports this like any other
    // change and does not lengthen the file to make room for the entry.
    EXPECT_EQ(SaveSalesJournalCorrection(s, read, entries[1]), SalesCorrection::ChangedMeanwhile);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), recordsOf({entries[0]}));
}

} // namespace
} // namespace wf
