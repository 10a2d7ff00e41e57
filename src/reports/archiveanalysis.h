#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace wf {

class Canvas;
class DialogHost;
struct ArchivedJobRecord;
class Station;

// What the archive analyses of the business reports (percent of completion, time on
// job) share: the question of how many archived jobs to score, the pass over the
// newest of them, the reach-back date and the picture's columns and rules.

// "This analysis is based on records in your JobsArchived file.  How many records
// back do you wish to score?"
QString ScoreCountQuestion();

// The answer read as the number of jobs to score: a whole number of 0 or more
// (blanks around it allowed); nothing for any other text.
std::optional<qint64> ReadScoreCount(const QString& answer);

// Asks the question (ScoreCountQuestion unless another is given) until the answer is
// such a number; nothing when the answer is empty or the box is cancelled (the caller
// then acts as Exit).
std::optional<qint64> AskScoreCount(DialogHost& dialogs, const QString& question = ScoreCountQuestion());

// What the pass over the archive found: the jobs read and the date they reach back
// to ("mm/dd/yy", empty when no job was read).
struct ArchivePassResult {
    qint64 searched = 0;
    QString reachBack;
};

// Reads the `count` newest archived jobs, newest first, and hands each to `use`. The
// archive files are opened for the pass (unless open already) and closed after it. A
// job that cannot be read is told by the archive's reader and ends the pass: the jobs
// before it count, it does not. The reach-back date is that of the last job read
// (GetLastHistoryDate: its history's last line's date, else its creation date). A file
// error is told with the file's name and ends the pass as a damaged job does.
ArchivePassResult ScanNewestArchivedJobs(Station& station, qint64 count,
                                         const std::function<void(const ArchivedJobRecord&)>& use);

// Before each further block of a report: lengthens the picture as needed and gives
// the canvas to go on drawing on.
using BeforeBlock = std::function<Canvas&()>;

// The picture's lines in character columns of the canvas's font, counted from 1.
class AnalysisLines {
public:
    // Rules run from the left edge to `ruleEnd` (twips).
    AnalysisLines(Canvas& canvas, double ruleEnd);

    // Ends the current line (`count` times).
    void end(int count = 1);
    // Text at column n of the current line; a column the line has passed is taken on
    // the next line.
    void at(int column, const QString& text);
    // The text trimmed, ending just before column `width` (PrintRightAligned).
    void rightAligned(int width, const QString& text);
    // A rule over the picture's width at the current line; the line is then empty.
    void rule();
    // Goes on on another canvas (a lengthened picture, which carries the position).
    void continueOn(Canvas& canvas) { c_ = &canvas; }

private:
    Canvas* c_;
    double ruleEnd_;
};

} // namespace wf
