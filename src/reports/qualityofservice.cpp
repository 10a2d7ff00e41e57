/*
 * Scores the newest archived jobs of high-volume clients for recalls and income, then draws one
 * block of figures per client abbreviation. ScoreQualityOfService walks the archive once and keeps
 * a small ServiceJob for a job that qualifies. While drawing, tallyFor goes through that list
 * again for the abbreviation at hand, so the archive itself is not scanned a second time.
 * Percentages and averages are worked out from the tally only when they are printed.
 */
#include "reports/qualityofservice.h"

#include "core/format.h"
#include "core/numbers.h"
#include "core/stationvalues.h"
#include "core/text.h"
#include "files/jobarchive.h"
#include "platform/canvas.h"
#include "startup/hvcabbreviations.h"

#include <cmath>

namespace wf {

namespace {

// One decimal and at least two digits before the point, a zero too ("00.0"): the
// picture "0#.0" would write a lone zero as "0.0".
const QString ServicePicture = QStringLiteral("00.0");
constexpr int ServiceValueWidth = 30;

} // namespace

QString QualityOfServiceQuestion()
{
    return QStringLiteral("This analysis is based on records in your JobsArchived file (items are scored as "
                          "'Recalls' if, and only if, the word 'RECALL' is found in the Description/Request box of "
                          "the JobRecord).  How many records back do you wish to score?");
}

double FndAmntSld(const QString& text)
{
    // The dollar sign has to open the last word: a history ending in "$80.50" gives 80.5, while
    // one ending in "$80.50 paid" gives 0, because its last word is "paid".
    const QString word = GetLastWord(text);
    if (!word.startsWith(QLatin1Char('$')))
        return 0;
    // Kept as a currency amount: to four decimals.
    return std::round(ParseNumberWithCommas(word.mid(1)) * 10000.0) / 10000.0;
}

bool IsRecallDescription(const QString& description)
{
    // The hyphenated spelling needs a test of its own, since "RE-CALL" does not contain "RECALL".
    // Longer words such as "recalled" match as well.
    return description.contains(QLatin1String("RECALL"), Qt::CaseInsensitive) ||
           description.contains(QLatin1String("RE-CALL"), Qt::CaseInsensitive);
}

ServiceTally QualityOfService::tallyFor(const QString& abbreviation) const
{
    const QString wanted = TrimBlanks(abbreviation);
    ServiceTally tally;
    for (const ServiceJob& job : jobs) {
        if (!EqualsNoCase(TrimBlanks(job.client), wanted))
            continue;
        ++tally.completed;
        tally.sold += job.amount;
        if (job.recall)
            ++tally.recalls;
    }
    return tally;
}

QualityOfService ScoreQualityOfService(Station& station, const HvcAbbreviationTable& table, qint64 count)
{
    QualityOfService analysis;
    // The callback fills analysis.jobs while the scan is running; the pass result is stored once
    // the scan has returned.
    analysis.pass = ScanNewestArchivedJobs(station, count, [&](const ArchivedJobRecord& record) {
        if (!IsHighVolumeClient(table, record.CustomerName))
            return;
        ServiceJob job;
        // tallyFor compares against these three characters, so an abbreviation given to it can
        // match only when it is no longer than that after trimming.
        job.client = AbbreviateCustomerName(table, record.CustomerName).left(3);
        job.amount = FndAmntSld(record.History);
        job.recall = IsRecallDescription(record.Description);
        analysis.jobs.push_back(job);
    });
    return analysis;
}

QString RecallPercent(const ServiceTally& tally)
{
    // The zero test keeps the division defined. One recall in 20 jobs is 100 * 1 / 20 = 5, printed
    // as "05.0".
    return tally.completed == 0
               ? QStringLiteral("n/a")
               : FormatNumber(100.0 * double(tally.recalls) / double(tally.completed), ServicePicture);
}

QString AveragePerTicket(const ServiceTally& tally)
{
    return tally.completed == 0 ? QStringLiteral("n/a")
                                : FormatNumber(tally.sold / double(tally.completed), ServicePicture);
}

void DrawQualityOfServiceReport(Canvas& canvas, const QualityOfService& analysis, const QStringList& abbreviations,
                                double ruleEnd, const BeforeBlock& beforeBlock)
{
    AnalysisLines out(canvas, ruleEnd);
    out.end();
    out.at(1, QStringLiteral("Reaching back to %1 (via %2 records searched), we've found the following:")
                  .arg(analysis.pass.reachBack)
                  .arg(analysis.pass.searched));
    out.end(2);
    out.rule();
    out.end();
    for (const QString& abbreviation : abbreviations) {
        // beforeBlock is asked first because the canvas it returns may differ from the last one.
        // The lines must move to it before drawing, as the block is written partly through out and
        // partly by printing straight on target.
        Canvas& target = beforeBlock();
        out.continueOn(target);
        const ServiceTally t = analysis.tallyFor(abbreviation);
        out.at(1, QStringLiteral("For:  ") + abbreviation);
        out.rightAligned(ServiceValueWidth, QString::number(t.completed));
        target.print(QStringLiteral(" Total Completions  (%1 original, %2 recalls)")
                         .arg(t.completed - t.recalls)
                         .arg(t.recalls),
                     false);
        out.end();
        out.rightAligned(ServiceValueWidth, RecallPercent(t));
        target.print(QStringLiteral(" Percent Recalls"), false);
        out.end();
        out.rightAligned(ServiceValueWidth, AveragePerTicket(t));
        target.print(QStringLiteral(" Average/Ticket     (%1 total sold)").arg(FormatNumber(t.sold, QStringLiteral("Currency"))),
                     false);
        out.end(2);
        out.rule();
        out.end();
    }
}

} // namespace wf
