/*
 * Turns the tallies of the job-source survey into seven page tables and draws one such table on a
 * canvas. ComputeJobSourcePage fills a JobSourcePage with finished texts, and DrawJobSourcePage
 * places them without working out figures. Pages must be computed in order with the same
 * JobSourceKeptValues: page 1 gives page 2 its percent base, page 2 gives pages 3, 4 and 6 their
 * inferred counts, and page 4 does so for pages 5 and 6. While drawing, the canvas's current
 * position carries the place from row to row, and PageFlow gets a callback that draws the
 * headings.
 */
#include "reports/jobsourcepages.h"

#include "core/format.h"
#include "core/text.h"
#include "platform/canvas.h"

#include <cmath>
#include <limits>
#include <vector>

namespace wf {

namespace {

using F = JobsCreatedCounts;

const QString PercentPicture = QStringLiteral("#0.0");
// Besides showing figures, this picture rounds them through formattedValue before they are summed
// or carried to later pages, so changing it changes results as well as their look.
const QString RatePicture = QStringLiteral("###,##0");
const QString TotalsCaption = QStringLiteral("TOTALS . . . ");
// Written as it stands in the totals rows, not added up from the shares above: three shares of
// 33.3 would give 99.9.
const QString WholePercent = QStringLiteral("100.0");

// Indexed by page number less one, so the order must match the cases of ComputeJobSourcePage.
const QString PageTitles[JobSourcePageCount] = {
    QStringLiteral("Type of Job"),
    QStringLiteral("Of those who wanted original work, why did they choose us?"),
    QStringLiteral("Of those who selected us via random Yellow Page shopping, which ad did they use?"),
    QStringLiteral("Aside from YP shoppers and Wrrnty types, where did others (i.e., those seeking us) get our number?"),
    QStringLiteral("For those who looked specifically for us in the Yellow Pages, which ad did they use?"),
    QStringLiteral("What are the aggregate Yellow Page numbers, for both those shopping and those seeking us?"),
    QStringLiteral("This is a listing of the 'other' category, typed-in ad descriptions."),
};

// Shared by pages 3, 5 and 6; the star answers the one at the end of adPage's Unknown caption.
const QStringList AdFootnotes = {
    QStringLiteral("*The quantity of 'Unknown' responses is added"),
    QStringLiteral(" to those additionals already inferred on the"),
    QStringLiteral(" basis of mini-survey results."),
};

QString number(qint64 n)
{
    // Gives plain digits: 1234 stays "1234", where the rate picture would show "1,234".
    return QString::number(n);
}

// A value formatted by a picture and taken back as a number (thousands separators
// dropped), as the pages carry their inferred additionals and monthly rates.
double formattedValue(double value, const QString& picture)
{
    return FormatNumber(value, picture).remove(QLatin1Char(',')).toDouble();
}

// A monthly rate as a whole number, shown without separators.
QString wholeRate(double rate)
{
    return number(qint64(formattedValue(rate, RatePicture)));
}

// A mini-survey count as a cell shows it on its own: empty when the file left it empty.
QString countCell(const JobSourceTallies& t, F::Field field)
{
    // A count the file left empty gives a blank cell here, while count() takes it as 0 in the
    // sums; a stored 0 shows as "0".
    const std::optional<qint64>& value = t.Counts.values[size_t(field)];
    return value ? number(*value) : QString();
}

JobSourceRow row(const QString& caption, const QString& c2, const QString& c3, const QString& c4, const QString& c5)
{
    return {{caption}, {c2, c3, c4, c5}};
}

void setHeadings(JobSourcePage& page)
{
    // Page 7 is a plain listing: its headings stay empty, and centred prints nothing for an empty
    // text.
    if (page.number == 7)
        return;
    const bool minis = page.number <= 2;
    page.headings1 = {QStringLiteral("Totals in"), minis ? QStringLiteral("Totals in") : QStringLiteral("Inferred"),
                      QStringLiteral("Percent of"), QStringLiteral("Effective")};
    page.headings2 = {QStringLiteral("Full-Survey"),
                      minis ? QStringLiteral("Mini-Survey") : QStringLiteral("Additionals"), QStringLiteral("Total"),
                      QStringLiteral("Monthly Rate")};
}

// Adds full-survey and mini-survey counts for each job type and takes shares of their grand total.
// Totals of 100, 50 and 50 give 50.0, 25.0 and 25.0 percent; with a monthly factor of 0.5 the
// rates are 50, 25 and 25.
void typeOfJob(JobSourcePage& page, const JobSourceTallies& t, JobSourceKeptValues& kept)
{
    const qint64 newTotal = t.NewCount + t.count(F::MiniNew);
    const qint64 continuationTotal = t.ContinuationCount + t.count(F::MiniContinuation);
    const qint64 recallTotal = t.RecallCount + t.count(F::MiniRecall);
    const qint64 grandTotal = newTotal + continuationTotal + recallTotal;
    // Page 2 divides by this total, so it must be set before that page is computed.
    kept.NewTotal = newTotal;
    double rateSum = 0;
    const auto add = [&](const QString& caption, qint64 full, F::Field mini, qint64 total) {
        const QString rate = FormatNumber(t.MonthlyFactor * double(total), RatePicture);
        // Sums the rounded rates, so the total agrees with the rows as printed: three rates of
        // 10.4 show as 10 each and total 30, not 31.
        rateSum += formattedValue(t.MonthlyFactor * double(total), RatePicture);
        page.rows.append(row(caption, number(full), countCell(t, mini),
                             grandTotal ? FormatNumber(double(total) * 100.0 / double(grandTotal), PercentPicture)
                                        : NotAvailable,
                             rate));
    };
    add(QStringLiteral("1. Completely new and original"), t.NewCount, F::MiniNew, newTotal);
    add(QStringLiteral("2. Continuation of other jobs"), t.ContinuationCount, F::MiniContinuation, continuationTotal);
    add(QStringLiteral("3. Possible recalls"), t.RecallCount, F::MiniRecall, recallTotal);
    page.totals = row(TotalsCaption, number(t.FullSurveyCount),
                      number(t.count(F::MiniNew) + t.count(F::MiniContinuation) + t.count(F::MiniRecall)),
                      WholePercent, FormatNumber(rateSum, QStringLiteral("#,###,##0")));
    // The number fills %1 first; the two-text arg then fills %2 and %3 together.
    page.footer = {QStringLiteral("--Survey period, %1 days, from %2 to %3")
                       .arg(t.SurveyDays)
                       .arg(FormatDate(t.FirstSurveyDay, QStringLiteral("m/d/yy")),
                            FormatDate(t.LastSurveyDay, QStringLiteral("m/d/yy"))),
                   QString(28, QLatin1Char(' ')) + FormatNumber(double(t.SurveyedTotal), QStringLiteral("###,###")) +
                       QStringLiteral(" orders taken")};
}

// Spreads the mini survey's Other count over the reasons it does not ask about, in proportion to
// their full-survey answers, and keeps each reason's combined total for pages 3 to 6.
void whyChooseUs(JobSourcePage& page, const JobSourceTallies& t, JobSourceKeptValues& kept)
{
    const auto& hd = t.HowDecideCounts;
    // Reasons 3 and 6 are left out because the mini survey counts them directly; only the other
    // seven share its Other count.
    const qint64 otherBase = hd[1] + hd[2] + hd[4] + hd[5] + hd[7] + hd[8] + hd[9];
    std::array<QString, 10> inferred;
    for (const int k : {1, 2, 4, 5, 7, 8, 9}) {
        double value = 0;
        if (otherBase) {
            // With 30 mini-survey Others and 10 of 60 full-survey answers for this reason, the
            // share is 5: the cell shows "*5" and the kept total is 15. Rounding here keeps the
            // cell and the later sums on the same number.
            value = formattedValue(double(t.count(F::MiniOther)) * double(hd[k]) / double(otherBase), RatePicture);
            inferred[k] = QStringLiteral("*") + FormatNumber(value, RatePicture);
        } else {
            inferred[k] = NotAvailable;
        }
        // Set on the zero-base path too, with a value of 0, so no total from an earlier count
        // remains.
        kept.ReasonTotals[k] = double(hd[k]) + value;
    }
    // These two reasons add their real mini-survey counts, so their cells carry no star.
    kept.ReasonTotals[3] = double(hd[3] + t.count(F::MiniFeeReferral));
    kept.ReasonTotals[6] = double(hd[6] + t.count(F::MiniWarranty));
    inferred[3] = countCell(t, F::MiniFeeReferral);
    inferred[6] = countCell(t, F::MiniWarranty);
    // Leaves just the rounded additional of reason 5, the pool that pages 3 and 6 spread over the
    // ads.
    kept.InferredYPShoppers = kept.ReasonTotals[5] - double(hd[5]);

    static const QStringList captions[10] = {
        {},
        {QStringLiteral("1. Referred by a friend")},
        {QStringLiteral("2. Referred by a another company")},
        {QStringLiteral("3. For fee referral")},
        {QStringLiteral("4. Used us before")},
        {QStringLiteral("5. Shopping in Yellow Pages")},
        {QStringLiteral("6. Home/OEM Warranty or similar")},
        {QStringLiteral("7. Found a sticker (i.e., the sticker, not"),
         QStringLiteral("    prior experience, is the reason for calling)")},
        {QStringLiteral("8. Saw our trucks . . .")},
        {QStringLiteral("9. Other")},
    };
    qint64 rateSum = 0;
    for (int k = 1; k <= 9; ++k) {
        // Rounded to a whole number before summing, as on page 1, so the total matches the printed
        // rates.
        const qint64 rate = qint64(formattedValue(t.MonthlyFactor * kept.ReasonTotals[k], RatePicture));
        rateSum += rate;
        page.rows.append({captions[k],
                          {number(hd[k]), inferred[k],
                           kept.NewTotal
                               ? FormatNumber(kept.ReasonTotals[k] * 100.0 / double(kept.NewTotal), PercentPicture)
                               : NotAvailable,
                           number(rate)}});
    }
    page.totals = row(TotalsCaption, number(t.NewCount),
                      number(t.count(F::MiniWarranty) + t.count(F::MiniFeeReferral) + t.count(F::MiniOther)),
                      WholePercent, number(rateSum));
    page.footnotes = {QStringLiteral("*  These figures are inferred on the basis of the "),
                      QStringLiteral("  'other' category in the MiniSurvey, and together"),
                      QStringLiteral("   total the ") + countCell(t, F::MiniOther) +
                          QStringLiteral(" items items there found.")};
}

// Applies the answers on where the number was found to the callers of reasons 1, 2 and 4, and
// spreads those reasons' inferred additionals in the same proportions. It reads ReasonTotals, so
// page 2 must come first.
void whereNumberFound(JobSourcePage& page, const JobSourceTallies& t, JobSourceKeptValues& kept)
{
    const auto& hd = t.HowDecideCounts;
    const auto& wn = t.WhereNmbrCounts;
    const double seekerBase = double(hd[1] + hd[2] + hd[4]);
    const double seekerTotal = kept.ReasonTotals[1] + kept.ReasonTotals[2] + kept.ReasonTotals[4];
    // What page 2 added to the three reasons beyond their full-survey answers.
    const double seekerInferred = seekerTotal - seekerBase;
    static const QString captions[10] = {
        {},
        QStringLiteral("1. From a sticker (there from prior experience)"),
        QStringLiteral("2. From business card"),
        QStringLiteral("3. Noticed on truck signage"),
        QStringLiteral("4. From an old invoice"),
        QStringLiteral("5. Provided by referring person"),
        QStringLiteral("6. From Directory Assistance"),
        QStringLiteral("7. From the White Pages"),
        QStringLiteral("8. From the Yellow Pages"),
        QStringLiteral("9. Other"),
    };
    // Reset first, because with a zero base the loop never reaches the assignment for row 8 and
    // pages 5 and 6 would use an old value.
    kept.InferredYPSeekers = 0;
    for (int k = 1; k <= 9; ++k) {
        if (seekerBase == 0) {
            page.rows.append(row(captions[k], number(wn[k]), NotAvailable, NotAvailable, NotAvailable));
            continue;
        }
        // With a base of 40, 10 answers are 25 percent; of 20 inferred callers the row then gets
        // 5, and its rate is the factor times 15.
        const double percent = double(wn[k]) / (seekerBase / 100.0);
        const double inferred = formattedValue(seekerInferred / 100.0 * percent, RatePicture);
        // Row 8 is the Yellow Pages; its additional becomes the pool for pages 5 and 6.
        if (k == 8)
            kept.InferredYPSeekers = std::round(inferred);
        page.rows.append(row(captions[k], number(wn[k]), FormatNumber(inferred, RatePicture),
                             FormatNumber(percent, PercentPicture),
                             wholeRate(t.MonthlyFactor * (double(wn[k]) + inferred))));
    }
    page.totals = row(TotalsCaption, FormatNumber(seekerBase, QStringLiteral("0")),
                      FormatNumber(seekerInferred, QStringLiteral("0")), WholePercent,
                      FormatNumber(t.MonthlyFactor * seekerTotal, RatePicture));
}

// Pages 3, 5 and 6: the ads, the Unknown slot and Other, the Unknown answers spread
// with the inferred pool over the rest.
void adPage(JobSourcePage& page, const JobSourceTallies& t, const JobSourceKeptValues& kept)
{
    // The Unknown slot is the last of AdSlotCount, so the listed ads take slots 1 to unknown - 1
    // and Other follows it.
    const int unknown = t.AdSlotCount;
    const int otherSlot = t.AdSlotCount + 1;
    std::vector<double> c(size_t(otherSlot) + 1, 0);
    for (int k = 1; k <= otherSlot; ++k) {
        // The at() calls throw if a table is shorter than the Other slot needs.
        const double shoppers = double(t.ShopperAdCounts.at(size_t(k)));
        const double seekers = double(t.SeekerAdCounts.at(size_t(k)));
        c[size_t(k)] = page.number == 3 ? shoppers : page.number == 5 ? seekers : shoppers + seekers;
    }
    const double g = page.number == 3   ? double(t.HowDecideCounts[5])
                     : page.number == 5 ? double(t.WhereNmbrCounts[8])
                                        : double(t.HowDecideCounts[5] + t.WhereNmbrCounts[8]);
    const double pool = page.number == 3   ? kept.InferredYPShoppers
                        : page.number == 5 ? kept.InferredYPSeekers
                                           : kept.InferredYPShoppers + kept.InferredYPSeekers;
    // Unknown answers leave the base, since they are shared out over the remaining slots. The base
    // is 0 when there are no answers or all are Unknown, and the cells then show N/A.
    const double base = g - c[size_t(unknown)];
    const auto cells = [&](int k) -> std::array<QString, 4> {
        const QString count = FormatNumber(c[size_t(k)], QStringLiteral("0"));
        if (base == 0)
            return {count, NotAvailable, NotAvailable, NotAvailable};
        const double percent = c[size_t(k)] * 100.0 / base;
        // With 50 answers, 10 of them Unknown, the base is 40 and an ad with 8 has 20 percent. A
        // pool of 15 plus the 10 Unknown gives it 5 more, so its rate is the factor times 13.
        const double inferred = formattedValue((pool + c[size_t(unknown)]) * percent / 100.0, RatePicture);
        return {count, FormatNumber(inferred, RatePicture), FormatNumber(percent, PercentPicture),
                wholeRate(t.MonthlyFactor * (c[size_t(k)] + inferred))};
    };
    // Slots start at 1 but AdListNames at 0, hence k - 1; the caption is the full name, not the
    // 20-character search name.
    for (int k = 1; k < unknown; ++k)
        page.rows.append({{t.AdListNames.at(k - 1)}, cells(k)});
    static const std::array<QString, 3> unknownCells[3] = {
        {QStringLiteral("-"), QStringLiteral(" -"), QStringLiteral(" -")},
        {QStringLiteral(" -"), QStringLiteral("-"), QStringLiteral(" -")},
        {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")},
    };
    const auto& dashes = unknownCells[page.number == 3 ? 0 : page.number == 5 ? 1 : 2];
    // The Unknown row gets dashes because its answers are already counted in the other rows'
    // additionals.
    page.rows.append(row(QStringLiteral("Unknown (YP elswhr, cnt rmmbr whch ad used)*"),
                         FormatNumber(c[size_t(unknown)], QStringLiteral("0")), dashes[0], dashes[1], dashes[2]));
    page.rows.append({{QStringLiteral("Other ads . . . ")}, cells(otherSlot)});
    // The rate uses g + pool without adding Unknown again, as g already holds those answers.
    page.totals = row(TotalsCaption, FormatNumber(g, QStringLiteral("0")),
                      FormatNumber(page.number == 6 ? pool + c[size_t(unknown)] : pool, QStringLiteral("0")),
                      WholePercent, FormatNumber(t.MonthlyFactor * (g + pool), RatePicture));
    page.footnotes = AdFootnotes;
}

} // namespace

JobSourcePage ComputeJobSourcePage(int number, const JobSourceTallies& tallies, JobSourceKeptValues& kept)
{
    JobSourcePage page;
    // Set before the helpers run, as setHeadings and adPage choose by page.number.
    page.number = number;
    page.title = PageTitles[number - 1];
    setHeadings(page);
    switch (number) {
    case 1:
        typeOfJob(page, tallies, kept);
        break;
    case 2:
        whyChooseUs(page, tallies, kept);
        break;
    case 4:
        whereNumberFound(page, tallies, kept);
        break;
    case 3:
    case 5:
    case 6:
        adPage(page, tallies, kept);
        break;
    // Page 7 has only its listing: no rows, totals or kept values.
    default:
        page.listing = tallies.OtherAdTexts;
        break;
    }
    return page;
}

void WrdWrp(const Canvas& canvas, double width, const QString& TxtToPrnt, QString& RtrndFrstLn, QString& RtrndScndLn)
{
    RtrndFrstLn = TxtToPrnt;
    while (canvas.textWidth(RtrndFrstLn) > width && RtrndFrstLn.contains(QLatin1Char(' '))) {
        const QString shorter = RemoveLastWord(RtrndFrstLn);
        // Without this stop, a text that RemoveLastWord cannot shorten would keep the loop
        // running.
        if (shorter == RtrndFrstLn)
            break;
        RtrndFrstLn = shorter;
    }
    // The extra 1 skips the blank at the break: "Type of Job" cut to "Type of" leaves 11 - 7 - 1 =
    // 3 characters, "Job". The second line is not measured against the width.
    if (RtrndFrstLn.size() < TxtToPrnt.size())
        RtrndScndLn = TxtToPrnt.right(std::max<qsizetype>(0, TxtToPrnt.size() - RtrndFrstLn.size() - 1));
    else
        RtrndScndLn.clear();
}

namespace {

// Draws one page on a surface: the layout, the headings and rulings of each page of
// the document, the rows through the page flow.
class PageDrawing {
public:
    PageDrawing(Canvas& canvas, bool printer)
        : c_(canvas)
        , printer_(printer)
    {
        // The font is set before any text is measured, since every height and width used later
        // depends on it. On the window the margin keeps its default of 0.
        if (printer_) {
            l_.PageMargin = c_.pageWidth() / 12.0;
            c_.setDrawWidth(1);
            c_.setFontSize(10);
        }
        l_.UsableWidth = c_.pageWidth() - 2 * l_.PageMargin;
        // The shares add up to 1, so the columns fill the usable width. On paper 12000 wide the
        // margin is 1000, column 1 is 5000 wide and column 2 starts at 6000.
        const double shares[6] = {0, 0.50, 0.12, 0.12, 0.12, 0.14};
        l_.ColLeft[1] = l_.PageMargin;
        for (int i = 1; i <= 5; ++i) {
            l_.ColWidth[i] = shares[i] * l_.UsableWidth;
            if (i > 1)
                l_.ColLeft[i] = l_.ColLeft[i - 1] + l_.ColWidth[i - 1];
        }
    }

    double draw(const JobSourcePage& page)
    {
        // With the largest double as its bottom, the window never runs out of room and so gets no
        // page break.
        const double bottom =
            printer_ ? c_.pageHeight() - l_.PageMargin : std::numeric_limits<double>::max();
        PageFlow flow(c_, bottom, [this, &page](Canvas&, int) { SetupLinesAndTitles(page); });
        flow.start();
        const double line = c_.textHeight(QStringLiteral("X"));
        for (const JobSourceRow& r : page.rows)
            printRow(flow, r, line);
        if (page.totals) {
            // Room for a third of a line above the ruling, a third below it and the row itself, so
            // ruling and totals stay on one page.
            flow.ensureRoom(2 * line / 3 + line);
            c_.setCurrentY(c_.currentY() + line / 3);
            c_.line(l_.PageMargin, c_.currentY(), c_.pageWidth() - l_.PageMargin, c_.currentY(), 0);
            c_.setCurrentY(c_.currentY() + line / 3);
            printRow(flow, *page.totals, line);
        }
        if (!page.footnotes.isEmpty()) {
            flow.ensureRoom(2 * line);
            c_.setCurrentY(c_.currentY() + 2 * line);
            for (const QString& text : page.footnotes)
                printLine(flow, text, line);
        }
        for (const QString& text : page.listing)
            printLine(flow, text, line);
        if (!page.footer.isEmpty()) {
            const double foot = c_.pageHeight() - l_.PageMargin - 4 * line;
            // When the body has passed the footer's place, asking for a whole page's height forces
            // a new page on a printer. The window does not break, so the max below puts the footer
            // right after the body.
            if (c_.currentY() > foot)
                flow.ensureRoom(c_.pageHeight());
            c_.setCurrentY(std::max(foot, c_.currentY()));
            for (const QString& text : page.footer)
                printLine(flow, text, line);
        }
        return c_.currentY();
    }

private:
    void centred(int column, const QString& text)
    {
        if (text.isEmpty())
            return;
        c_.setCurrentX(l_.ColLeft[column] + (l_.ColWidth[column] - c_.textWidth(text)) / 2);
        c_.print(text, false);
    }

    void SetupLinesAndTitles(const JobSourcePage& page)
    {
        QString first;
        QString second;
        WrdWrp(c_, l_.ColWidth[1], page.title, first, second);
        const double top = l_.PageMargin;
        c_.setCurrentY(top);
        centred(1, first);
        for (int i = 0; i < 4; ++i)
            centred(i + 2, page.headings1[size_t(i)]);
        c_.setCurrentY(top + c_.textHeight(QStringLiteral("X")));
        centred(1, second);
        for (int i = 0; i < 4; ++i)
            centred(i + 2, page.headings2[size_t(i)]);
        // With a text height of 240 and no margin, the second heading row is at 240, the ruling at
        // 240 + 240 + 80 = 560 and the body at 640.
        const double ruling = c_.currentY() + c_.textHeight(QStringLiteral("X")) +
                              c_.textHeight(QStringLiteral("HELLO")) / 3;
        c_.line(l_.PageMargin, ruling, c_.pageWidth() - l_.PageMargin, ruling, 0);
        l_.BodyTop = std::floor(ruling + c_.textHeight(QStringLiteral("X")) / 3);
        for (int i = 2; i <= 5; ++i)
            c_.line(l_.ColLeft[i], l_.PageMargin, l_.ColLeft[i], c_.pageHeight() - l_.PageMargin, 0);
        // Leaves the position at the body's start, so rows continue there after the headings.
        c_.moveTo(l_.PageMargin, l_.BodyTop);
    }

    // Prints the value in a column of the current row, its text ending at 0.7 of the
    // column's width.
    void PrntItmInPos(const QString& Strng, int CellNmbr, bool EndLn)
    {
        // A value that reads as a number shows without blanks around it; any other
        // text (an inferred "*3", the dashes " -") shows as it is.
        bool numeric = false;
        // Works on a copy, because remove changes the string in place; without the commas "1,234"
        // also counts as a number.
        QString(Strng).remove(QLatin1Char(',')).trimmed().toDouble(&numeric);
        const QString text = numeric ? Strng.trimmed() : Strng;
        // In a column 1200 wide starting at 6000, the text ends at 6840, so figures of different
        // lengths line up on the right.
        c_.setCurrentX(l_.ColLeft[CellNmbr] + 0.7 * l_.ColWidth[CellNmbr] - c_.textWidth(text));
        c_.print(text, EndLn);
    }

    void printRow(PageFlow& flow, const JobSourceRow& r, double line)
    {
        // Asks room for all caption lines at once, so a two-line caption is not parted from its
        // cells.
        flow.ensureRoom(line * double(r.caption.size()));
        for (int i = 0; i < r.caption.size(); ++i) {
            c_.setCurrentX(l_.PageMargin);
            // The last caption line is left open, so that the cells print beside it; the fifth
            // column's cell then ends the line, even when empty.
            c_.print(r.caption.at(i), i + 1 < r.caption.size());
        }
        for (int i = 0; i < 4; ++i)
            PrntItmInPos(r.cells[size_t(i)], i + 2, i == 3);
        c_.setCurrentX(l_.PageMargin);
    }

    void printLine(PageFlow& flow, const QString& text, double line)
    {
        flow.ensureRoom(line);
        c_.setCurrentX(l_.PageMargin);
        c_.print(text, true);
    }

    Canvas& c_;
    bool printer_;
    // The constructor sets the margins and columns; BodyTop is set when the headings are drawn.
    JobSourceLayout l_;
};

} // namespace

double DrawJobSourcePage(Canvas& canvas, const JobSourcePage& page, bool printer)
{
    // A new PageDrawing for each call measures the canvas again, so the columns follow its present
    // size.
    return PageDrawing(canvas, printer).draw(page);
}

} // namespace wf
