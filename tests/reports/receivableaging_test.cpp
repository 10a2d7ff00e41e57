// The receivable aging over ARFiles of records laid out by hand at their stored
// offsets: the brackets of ages on a fixed clock, the kinds of customer, the balances
// of paid-up and overpaid receivables, unreadable dates, and the report drawn on the
// reports window by its A key, each text at its column.

#include "reports/receivableaging.h"

#include "core/station.h"
#include "reports/reportswindowopen.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordingCanvas;
using test::TestStation;

// One ARFile record: invoice date at 0, invoice at 6, total at 10, paid at 14, name
// at 18 (30 characters), the rest blank.
QByteArray receivable(const QByteArray& date, float total, float paid, const QByteArray& name, qint32 invoice = 1)
{
    // The record length is fixed at 146 bytes. Dates and names are padded or cut to their exact
    // width, since a longer replacement would shift every field after it.
    QByteArray r(146, ' ');
    r.replace(0, 6, date.leftJustified(6, ' ', true));
    qToLittleEndian(invoice, r.data() + 6);
    qToLittleEndian(total, r.data() + 10);
    qToLittleEndian(paid, r.data() + 14);
    r.replace(18, 30, name.leftJustified(30, ' ', true));
    // Blanks read as a float are not zero, so these four amounts are cleared explicitly. The last
    // one, at 142, ends the record.
    for (int at : {130, 134, 138, 142})
        qToLittleEndian(0.0f, r.data() + at);
    return r;
}

// Gives each test a station with a fixed clock and two home warranty codes. Receivables are
// written to its ARFile first and then aged from there, or handed to AgeReceivable one at a time
// without the file.
class Aging : public ::testing::Test {
protected:
    TestStation ts;
    // Members are initialised in order of declaration, so ts must stay above s and today, which
    // are taken from it.
    Station& s = ts.station();
    const QDate today = ts.clock.today();

    Aging() { s.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("AHS"), QStringLiteral("HW ")}; }

    // The invoice date that lies this many days before the fixed today; a negative count gives a
    // date in the future.
    QByteArray agedBy(qint64 days) const
    {
        return today.addDays(-days).toString(QStringLiteral("MMddyy")).toLatin1();
    }
    void write(const QList<QByteArray>& records)
    {
        // Truncating makes each call replace the file's earlier records, which are joined without
        // separators. A failed open ends this helper but not the calling test, as a fatal
        // assertion returns only from its own function.
        QFile out(s.paths.ARFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(records.join());
    }
};

TEST_F(Aging, EachAgeFallsIntoItsBracketTestedFromTheTop)
{
    struct Case {
        qint64 age;
        int bracket;
    };
    // The upper limits 30, 60, 90 and 120 belong to the younger bracket. An invoice dated in the
    // future has a negative age and lands in the last bracket, along with those over 120 days.
    const Case cases[] = {{0, 0},  {30, 0}, {31, 1},  {60, 1},  {61, 2},   {90, 2},
                          {91, 3}, {120, 3}, {121, 4}, {-1, 4}, {4000, 4}, {-400, 4}};
    QList<QByteArray> records;
    qint64 cents[ReceivableAging::Brackets] = {};
    // Each record owes a different power of two dollars, so each bracket's sum says
    // which records it took.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(AgingBracket(cases[i].age), cases[i].bracket) << cases[i].age;
        // The 10 added to the total is paid again, so the balance is the power of two itself. Ages
        // 31 and 60 owe 4 and 8 dollars, which makes 1200 cents in bracket 1.
        const float owed = float(1 << i);
        records.append(receivable(agedBy(cases[i].age), owed + 10, 10, "SMITH, JOHN"));
        cents[cases[i].bracket] += qint64(owed) * 100;
    }
    write(records);
    const ReceivableAging aging = AgeReceivables(s);
    for (int b = 0; b < ReceivableAging::Brackets; ++b) {
        EXPECT_EQ(aging.other.bracketCents[size_t(b)], cents[b]) << b;
        EXPECT_EQ(aging.homeWarranty.bracketCents[size_t(b)], 0) << b;
    }
    EXPECT_EQ(aging.other.count, qint64(std::size(cases)));
    // Future dates lower the sum: the nine ages from 0 to 121 give 604, and -1 + 4000 - 400 brings
    // it to 4203.
    EXPECT_EQ(aging.ageSum, 0 + 30 + 31 + 60 + 61 + 90 + 91 + 120 + 121 - 1 + 4000 - 400);
    EXPECT_EQ(aging.undated, 0);
}

TEST_F(Aging, TheKindIsTheNameBeforeItsFirstDashAsAnAbbreviationInAnyCase)
{
    struct Case {
        const char* name;
        bool homeWarranty;
    };
    // The part before the dash is trimmed and must equal a whole code: " hw " matches "HW ", while
    // "AHSX" does not match "AHS". A name without a dash, or with nothing before it, counts as
    // another customer.
    const Case cases[] = {{"AHS-SMITH [4411]", true}, {"ahs-Jones", true},    {" hw -Brown", true},
                          {"AHS SMITH", false},       {"SMITH-JONES", false}, {"-AHS", false},
                          {"AHSX-SMITH", false},      {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivableAging aging;
        // A new aging for each name lets the counts start from zero, so exactly one of the two
        // kinds may show 1.
        AgeReceivable(aging, receivable(agedBy(5), 20, 0, c.name), today, s.HvcAbbreviations);
        EXPECT_EQ(aging.homeWarranty.count, c.homeWarranty ? 1 : 0);
        EXPECT_EQ(aging.other.count, c.homeWarranty ? 0 : 1);
        EXPECT_EQ((c.homeWarranty ? aging.homeWarranty : aging.other).bracketCents[0], 2000);
    }
}

TEST_F(Aging, APaidUpReceivableMovesTheAverageAndAnOverpaidOneLowersItsBracket)
{
    // 100.10 and 19.99 have no exact float value, so the balances must be rounded to whole cents.
    // AHS-THREE paid 45.25 on 30 and contributes -1525 cents.
    write({receivable(agedBy(10), 100.10f, 0, "AHS-ONE"), receivable(agedBy(100), 55, 55, "AHS-TWO"),
           receivable(agedBy(12), 30, 45.25f, "AHS-THREE"), receivable(agedBy(40), 19.99f, 0, "DOE, JANE")});
    const ReceivableAging aging = AgeReceivables(s);
    EXPECT_EQ(aging.homeWarranty.bracketCents[0], 10010 - 1525);
    EXPECT_EQ(aging.homeWarranty.bracketCents[3], 0);
    EXPECT_EQ(aging.homeWarranty.totalCents, 10010 - 1525);
    // AHS-TWO owes nothing but is still counted with its 100 days, so the average age is taken
    // over three receivables: 122 / 3.
    EXPECT_EQ(aging.homeWarranty.count, 3);
    EXPECT_EQ(aging.homeWarranty.ageSum, 10 + 100 + 12);
    EXPECT_EQ(aging.other.bracketCents[1], 1999);
    EXPECT_EQ(aging.count, 4);
    EXPECT_EQ(aging.ageSum, 10 + 100 + 12 + 40);
}

TEST_F(Aging, AnInvoiceDateThatIsNoDateIsShownOldestAndCounted)
{
    // The bad dates are a blank one, one with blanks inside (cut to six characters), February 31,
    // and one with the letter O in place of a zero.
    write({receivable("      ", 10, 0, "A"), receivable("13 0 26", 20, 0, "B"), receivable("023126", 40, 0, "C"),
           receivable("04O126", 80, 0, "AHS-D"), receivable(agedBy(3), 1, 0, "E")});
    const ReceivableAging aging = AgeReceivables(s);
    EXPECT_EQ(aging.undated, 4);
    // 10 + 20 + 40 dollars of other customers go to the oldest bracket, so undated money still
    // reaches the totals.
    EXPECT_EQ(aging.other.bracketCents[4], 7000);
    EXPECT_EQ(aging.homeWarranty.bracketCents[4], 8000);
    EXPECT_EQ(aging.count, 5);
    // Undated receivables stay out of both the age sum and the count it is divided by; otherwise
    // they would pull the average towards zero.
    EXPECT_EQ(aging.datedCount, 1);
    EXPECT_EQ(aging.ageSum, 3);
    EXPECT_TRUE(ReceivableAgingNotice(aging).startsWith(QStringLiteral("4 receivable(s) have an invoice date")));

    // Two-digit years by the shared rule: "99" is 1999 and "45" 2045 on a 2026 clock.
    ReceivableAging years;
    AgeReceivable(years, receivable("010199", 1, 0, "X"), today, s.HvcAbbreviations);
    AgeReceivable(years, receivable("010145", 1, 0, "X"), today, s.HvcAbbreviations);
    // The date in 2045 lies ahead of today, so its term is negative. The sum matches only if each
    // year got the right century.
    EXPECT_EQ(years.ageSum, QDate(1999, 1, 1).daysTo(today) + QDate(2045, 1, 1).daysTo(today));
}

TEST_F(Aging, AmountsThatAreNoNumbersCountAsNothingOwed)
{
    ReceivableAging aging;
    // 3e38 is a finite float, but in cents it is far beyond what a qint64 can hold, so it is
    // treated like NaN and infinity. The receivable itself is still counted.
    for (float bad : {std::nanf(""), INFINITY, 3e38f})
        AgeReceivable(aging, receivable(agedBy(1), bad, 0, "X"), today, s.HvcAbbreviations);
    EXPECT_EQ(aging.unreadableAmounts, 3);
    EXPECT_EQ(aging.other.totalCents, 0);
    EXPECT_EQ(aging.other.count, 3);
    EXPECT_TRUE(ReceivableAgingNotice(aging).contains(QStringLiteral("3 receivable(s) have a total or payment")));
}

// The report on the reports window, drawn by its A key; the drawing repeated on a
// recording surface, where each text's columns are read back.
class AgingWindow : public Aging {
protected:
    test::ReportsWindowOpen opened;
    RecordingCanvas echo{std::make_shared<test::RecordedDocument>(), frmReports::SurfaceWidth, 30000};

    // Opens the reports window and has it draw the aging. Returns null if the window did not open,
    // so callers must check before using it.
    frmReports* pressA()
    {
        frmReports* w = opened.pressF11(ts);
        if (!w)
            return nullptr;
        // The echo must be attached before the key is pressed, because the drawing happens in
        // response to the key.
        w->surfaceEcho = &echo;
        QTest::keyClick(w, Qt::Key_A);
        QApplication::processEvents();
        return w;
    }
    QList<DrawnItem> texts() const { return echo.document().texts(); }
    // Turns a text's x position into a column counted from 1, measuring in the text's own font.
    // This holds for a fixed-pitch font: an x of 33 digit widths is column 34.
    int firstColumn(const DrawnItem& item) const
    {
        RecordingCanvas measure;
        measure.setFont(item.font);
        return int(std::lround(item.x / measure.textWidth(QStringLiteral("0")))) + 1;
    }
    // The texts of the line that begins with `label`, after it.
    QList<DrawnItem> lineOf(const QString& label) const
    {
        const QList<DrawnItem> all = texts();
        QList<DrawnItem> line;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].text != label)
                continue;
            // Collects the texts drawn directly after the label and stops at the first one at
            // another height. This relies on a line being drawn from left to right without a
            // break. A label drawn twice would add both lines, which the size checks would notice.
            for (qsizetype j = i + 1; j < all.size() && all[j].y == all[i].y; ++j)
                line.append(all[j]);
        }
        return line;
    }
    // The column of an amount's point.
    int pointColumn(const DrawnItem& item) const { return firstColumn(item) + int(item.text.indexOf('.')); }
    // Reads an amount back from its printed form, where parentheses mean negative: "($4.75)"
    // becomes -4.75 and "$1,244.56" becomes 1244.56.
    static double amount(const QString& text)
    {
        QString digits = text;
        const bool negative = digits.startsWith('(');
        digits.remove(QRegularExpression(QStringLiteral("[$,()]")));
        return negative ? -digits.toDouble() : digits.toDouble();
    }
    static const QString& heading()
    {
        static const QString text =
            QStringLiteral("                         A G I N G   O F   A C C O U N T S   R E C E I V A B L E");
        return text;
    }
};

TEST_F(AgingWindow, TheAKeyDrawsEveryBracketWithItsPointsInColumnsAndTheAverages)
{
    // The record dated tomorrow and the overpaid one (30 - 40) share the last bracket: 5.25 - 10 =
    // -4.75. The fully paid one adds no money but does enter the average age.
    write({receivable(agedBy(0), 100, 0, "AHS-SMITH [1]"), receivable(agedBy(45), 1234.56f, 0, "ahs-JONES"),
           receivable(agedBy(45), 10, 0, "DOE, JANE"), receivable(agedBy(200), 30, 40, "ROE, RICHARD"),
           receivable(agedBy(-1), 5.25f, 0, "AHS-LATE"), receivable(agedBy(20), 7, 7, "ROE, RICHARD")});
    frmReports* w = pressA();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->optAR->isChecked());
    EXPECT_TRUE(w->frameDsply->isHidden());
    ASSERT_NE(echo.document().findText(heading()), nullptr);
    EXPECT_EQ(echo.document().findText(heading())->font.size, 7.5);

    struct Row {
        QString label;
        QStringList amounts;
    };
    const Row rows[] = {
        {QStringLiteral("Zero to 30 days"), {"$100.00", "$0.00", "$100.00"}},
        {QStringLiteral(" 31 to 60 days"), {"$1,234.56", "$10.00", "$1,244.56"}},
        {QStringLiteral(" 61 to 90 days"), {"$0.00", "$0.00", "$0.00"}},
        {QStringLiteral(" 91 to 120 days"), {"$0.00", "$0.00", "$0.00"}},
        {QStringLiteral(" over 120 days"), {"$5.25", "($10.00)", "($4.75)"}},
        {QStringLiteral("T O T A L S "), {"$1,339.81", "$0.00", "$1,339.81"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        const QList<DrawnItem> line = lineOf(row.label);
        ASSERT_EQ(line.size(), 3);
        // The points line up although the texts differ in length: "$100.00" starts at column 35
        // and "$1,234.56" at 33. A closing parenthesis must not push the point to the left.
        const int points[3] = {39, 64, 89};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(line[i].text, row.amounts[i]);
            EXPECT_EQ(pointColumn(line[i]), points[i]);
        }
        EXPECT_NEAR(amount(line[2].text), amount(line[0].text) + amount(line[1].text), 0.001);
    }
    // Home warranty (0 + 45 - 1) / 3 = 14.67; others (45 + 200 + 20) / 3 = 88.33; all
    // 309 / 6 = 51.5, rounded half away from zero: not the mean of the two averages.
    const QList<DrawnItem> average = lineOf(QStringLiteral("Average Age"));
    ASSERT_EQ(average.size(), 3);
    const QString days[3] = {"15 days", "88 days", "52 days"};
    // Day counts have no decimal point, so the columns compared here are those of the first
    // character.
    const int columns[3] = {34, 60, 84};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(average[i].text, days[i]);
        EXPECT_EQ(firstColumn(average[i]), columns[i]);
    }
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

TEST_F(AgingWindow, OneKindOnlyEndsAfterTheTotalsAndAgesOfZeroShowDaysAlone)
{
    // With no home warranty receivables there is no average line, and the grand total is the last
    // text drawn.
    write({receivable(agedBy(0), 10, 0, "DOE, JANE"), receivable(agedBy(0), 20, 0, "ROE, RICHARD")});
    ASSERT_NE(pressA(), nullptr);
    EXPECT_EQ(lineOf(QStringLiteral("T O T A L S ")).size(), 3);
    EXPECT_EQ(echo.document().findText(QStringLiteral("Average Age")), nullptr);
    EXPECT_EQ(texts().last().text, QStringLiteral("$30.00"));

    write({receivable(agedBy(0), 10, 0, "DOE, JANE"), receivable(agedBy(0), 20, 0, "HW-ROE")});
    // Assigning keeps the echo at the same address, so the window's pointer to it stays valid. The
    // new document drops the first drawing, whose lines would otherwise be found along with the
    // second's.
    echo = RecordingCanvas(std::make_shared<test::RecordedDocument>(), frmReports::SurfaceWidth, 30000);
    // The window from the first half is still loaded, and pressing A again makes it read the
    // rewritten file.
    QTest::keyClick(qobject_cast<frmReports*>(Form::findLoaded(QStringLiteral("frmReports"))), Qt::Key_A);
    QApplication::processEvents();
    const QList<DrawnItem> average = lineOf(QStringLiteral("Average Age"));
    ASSERT_EQ(average.size(), 3);
    // An average of zero prints no digit at all, just the blank and the word.
    for (const DrawnItem& item : average)
        EXPECT_EQ(item.text, QStringLiteral(" days"));
}

TEST_F(AgingWindow, AnEmptyFileShowsTheHeadingAndTheMessage)
{
    write({});
    // The answer is queued before the key because the message appears while the key is being
    // handled. That nothing is pending afterwards shows the message was asked for.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, no files A/R exist."));
    ASSERT_NE(pressA(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_NE(echo.document().findText(heading()), nullptr);
    EXPECT_TRUE(texts().last().text.endsWith(QStringLiteral("          ------------")));
    EXPECT_EQ(echo.document().findText(QStringLiteral("Zero to 30 days")), nullptr);
}

TEST_F(AgingWindow, UnreadableDatesAreToldAfterTheReport)
{
    write({receivable("ABCDEF", 10, 0, "DOE, JANE"), receivable(agedBy(1), 20, 0, "HW-ROE")});
    ts.dialogs.answer(Answer::Ok, QStringLiteral("1 receivable(s) have an invoice date that is no date"));
    ASSERT_NE(pressA(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // Index 1 is the column of other customers. Their one receivable has no readable date, so its
    // money stands in the oldest bracket while their average has nothing to divide by and shows
    // "N/A".
    EXPECT_EQ(lineOf(QStringLiteral(" over 120 days"))[1].text, QStringLiteral("$10.00"));
    EXPECT_EQ(lineOf(QStringLiteral("Average Age"))[1].text, QStringLiteral("N/A"));
}

} // namespace
} // namespace wf
