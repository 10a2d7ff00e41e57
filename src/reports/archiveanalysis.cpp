/*
 * Supplies the steps the archive reports share: asking how many jobs to score, passing over the
 * newest archived jobs, and placing text in columns. The count comes from a question repeated
 * until it can be read, and the pass hands each job to the caller's function while noting how far
 * back it got. AnalysisLines keeps no position of its own; it works from the canvas's current
 * point.
 */
#include "reports/archiveanalysis.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobarchive.h"
#include "jobs/jobhistory.h"
#include "jobs/jobtextprint.h"
#include "journals/journalfiles.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/environment.h"


namespace wf {

QString ScoreCountQuestion()
{
    return QStringLiteral("This analysis is based on records in your JobsArchived file.  How many records back do "
                          "you wish to score?");
}

std::optional<qint64> ReadScoreCount(const QString& answer)
{
    const QString text = TrimBlanks(answer);
    // Twelve digits at most keep the conversion below far within 64 bits, so it cannot overflow.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    // Only plain digits pass: " 250 " gives 250, while "-5", "1.5" and "1e3" are refused.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toLongLong();
}

std::optional<qint64> AskScoreCount(DialogHost& dialogs, const QString& question)
{
    for (;;) {
        const std::optional<QString> answer = dialogs.inputBox(question);
        if (!answer || TrimBlanks(*answer).isEmpty())
            return std::nullopt;
        // An unreadable answer falls through to the loop, which asks the same question again.
        if (const std::optional<qint64> count = ReadScoreCount(*answer))
            return count;
    }
}

ArchivePassResult ScanNewestArchivedJobs(Station& station, qint64 count,
                                         const std::function<void(const ArchivedJobRecord&)>& use)
{
    Catalogue& files = station.catalogue;
    ArchivePassResult result;
    QString lastHistory;
    double lastOrigin = 0;
    std::optional<FileError> failure;
    try {
        // The scope ends with the try block, also when an error is thrown, so it is over before
        // the failure is told below.
        OpenForScope archive(files, wipfile::WipFileArc, [&files] { files.OpenJobsCurrentAuxiliaryFiles(); },
                             [&files] { files.CloseJobsCurrentAuxiliaryFiles(); });
        const qint64 newest = ArchivedJobCount(files);
        // Both ends are included: with 500 jobs and a count of 20 the pass runs from 500 down to
        // 481. A count of 0 reads nothing.
        if (count > 0)
            ScanArchivedJobsNewestFirst(station, newest, newest - count + 1,
                                        [&](qint64, const ArchivedJobRecord& job) {
                                            ++result.searched;
                                            // Overwritten by each job, so after the pass these
                                            // hold the oldest one read, also when an error cut the
                                            // pass short.
                                            lastHistory = job.History;
                                            lastOrigin = job.OriginDate;
                                            use(job);
                                        });
    } catch (const FileError& error) {
        failure = error;
    }
    if (failure)
        TellJournalReadFailure(station, station.paths.WipFileArcPath, *failure);
    if (result.searched > 0) {
        const ProgramClock& clock = *station.env.clock;
        const QString date = GetFirstWord(GetLastHistoryDate(lastHistory, lastOrigin, clock));
        const QDate day = ParseDateText(date, clock);
        // A history date that cannot be parsed is shown as it was written.
        result.reachBack = day.isValid() ? FormatDate(day, QStringLiteral("mm/dd/yy")) : date;
    }
    return result;
}

AnalysisLines::AnalysisLines(Canvas& canvas, double ruleEnd) : c_(&canvas), ruleEnd_(ruleEnd) {}

void AnalysisLines::end(int count)
{
    for (int i = 0; i < count; ++i)
        c_->moveTo(c_->leftOrigin(), c_->currentY() + c_->textHeight());
}

void AnalysisLines::at(int column, const QString& text)
{
    // Column 1 is the left origin. With a "0" 120 twips wide, column 11 lies 1200 twips to its
    // right; the half twip of slack keeps rounding from forcing a new line.
    const double x = c_->leftOrigin() + (column - 1) * c_->textWidth(QStringLiteral("0"));
    if (c_->currentX() > x + 0.5)
        end();
    c_->tab(column);
    c_->print(text, false);
}

void AnalysisLines::rightAligned(int width, const QString& text)
{
    PrintRightAligned(qint16(width), text, *c_);
}

void AnalysisLines::rule()
{
    const double y = c_->currentY();
    c_->line(0, y, ruleEnd_, y, 0);
    // Same height as the rule, so the next text starts on that line and not below it.
    c_->moveTo(c_->leftOrigin(), y);
}

} // namespace wf
