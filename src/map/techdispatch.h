#pragma once

#include "map/dayroster.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace wf {

class Canvas;
struct JobRecord;
struct TechList;

// ---- Sending a technician his list ------------------------------------------------

// A technician's lines of the shown day: every roster entry whose technician is his
// (ignoring letter case), in roster order, and how many of them already carry a mark.
struct TechLines {
    QString initials;
    std::vector<int> entries;
    int marked = 0;
    int total() const { return int(entries.size()); }
};
TechLines LinesOfTech(const DayRoster& roster, const QString& initials);

// Whether a line goes out: the one item asked for, or without one every line when all
// are sent, else the lines without a mark.
bool IsLineSelected(const DayRoster& roster, int entry, int singleItem, bool allItems);

// The two-line heading of a printed job sheet.
QString JobSheetHeader(int found, int total, const QString& initials, const QString& appointment,
                       const QDateTime& now);

// The four lines of one item of the paging file. The texts of the contents line have
// their inner double quotes doubled, so the paging service reads each line whole.
QStringList PageFileLines(const QString& stationInitials, const QString& pagerId, const QString& appointment,
                          const JobRecord& job, const QString& addressLine);

// The job as one line for the clipboard: 15 fields joined by ", ".
QString JobClipboardLine(const JobRecord& job, const QString& cityInitials);

// Gives the dispatched mark to every sent line that has no mark yet; the number marked.
int CheckOffSentLines(DayRoster& roster, const std::vector<bool>& sent);

// Texts of the run.
QString NoItemsToSendMessage();
QString SomeDispatchedQuestion();
QString TransmitQuestion(bool singleItem);
QString MoreThanTwentyQuestion();
QString NoPagerIdMessage();
QString NotFoundReport(int notFound, int total);
QString CheckOffQuestion();
QString NoCurrentJobMessage();

// ---- The day's list, printed and exported ----------------------------------------

// The export: its unquoted first line and one line per job of the day (or of the
// technician with those initials when they are not empty), each value quoted with its
// inner double quotes doubled.
QString ScheduleExportHeader();
QString ScheduleExportLine(const RosterEntry& entry);
QStringList ScheduleExportLines(const DayRoster& roster, const QString& techInitials);

// The name heading a technician column's block: the listed name, or the column's
// initials for a column added for a technician outside the list.
QString BlockNameOfColumn(const DayRoster& roster, const TechList& techs, int column);

// Prints the day's job list on a started document: the headline with the day's job
// count and date, then one block per technician column, columns 1 to 5 down the left
// and the rest down a second column 5900 twips further right. A block that does not
// fit below the page's foot starts on the next page, both columns flowing over the
// same pages.
void PrintDayJobList(Canvas& canvas, const DayRoster& roster, const TechList& techs,
                     const QDate& shownDate, int columnCount);

} // namespace wf
