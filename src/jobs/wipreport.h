#pragma once

#include "core/records.h"
#include "files/partsrequest.h"
#include "files/stockfiles.h"
#include "files/schdlist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class ProgramClock;
class Station;
struct TechList;

// The post-dispatch report's logic below its window: the report's state, the checks
// of typed answers, the visit line of the history with its room rules, the search
// for the job's appointment in the schedule list and the check-off at the end.

// One item of money being reported, handed to the funds journal.
struct MoneyItem {
    QString Name;      // 14 characters
    QString ChckNmbr;  // 8 characters
    Currency Amount;
    QString Kind;  // "C" cash, "K" check, "B" bankcard
};

// The steps a report has asked, in order, each with the effects it wrote (a history
// fragment, a parts request, a stock use, a money entry), named by the step that
// writes them. A Backup to a step goes back over every step asked since that step was
// last asked, itself included: their written effects are marked. An effect marked is
// asked about once, when it is about to be written again; a step asked again without
// a Backup (a loop of the table, as more work items) writes without a question.
class EffectMarks {
public:
    // A step put on screen (or passed over in the course of asking one). The first
    // step asked after backingUp() is the Backup's target.
    void asked(const QString& step);
    // The effect of `effect` was written: kept with the latest asked step of that name,
    // else with the step now asked.
    void written(const QString& effect);
    // The Backup button was pressed: the next step asked is where it leads.
    void backingUp() { backingUp_ = true; }
    // The Backup led nowhere (its step asked nothing).
    void backupDone() { backingUp_ = false; }
    // Whether the effect was backed over and not asked about since; the mark is taken.
    bool takeMark(const QString& effect);
    bool marked(const QString& effect) const;
    // The report's end or a fresh start: nothing asked, nothing marked.
    void clear();
    QStringList path() const;

private:
    struct Asked {
        QString step;
        QStringList effects;
    };
    void backTo(const QString& step);
    QList<Asked> path_;
    QStringList marks_;
    bool backingUp_ = false;
};

// What the report window remembers while it stays loaded; nothing of it is saved.
struct ReportState {
    QString CurrentStep;   // the step now asked; empty before the first question
    qint32 RprtInvNmbr = 0;
    QString ActualTech;    // "OF" for a report not tied to a technician's work
    QString ActualDate;    // the first two words of the appointment, or as answered
    QString StrtTm;
    QString EndTm;         // "ns" for a no-show
    QString WaitTm;
    qint32 SchdPos = 0;    // record of SchdList chosen for this report, 0 = none
    QString SchdKey;       // technician (2) and appointment text (16)
    qint16 RqstCount = 0;
    bool PartsOrdered = false;
    bool FirstStockUse = true;
    bool UisDataUsed = false;
    bool FromOutside = false;  // started from the dispatch map
    QString StockOwner;
    QString PrtDscrptn;
    QString OrderKind;
    QString RqstWording;
    QString FindItemText;
    MoneyItem Money;

    // The Backup marks: the steps asked in this report with the effects each wrote,
    // and the effects a Backup went back over. An effect backed over is written again
    // only when the user says so; the marks end with the report.
    EffectMarks Marks;

    // The parts group: the requests this report wrote, by record number, so that each
    // further request renumbers only these.
    QList<WrittenPartsRequest> RqstRecords;

    // The stock steps: the catalogue item being reported (its StckList record and
    // entry), how many of it (a whole number of at least 1), the unit found for it
    // (its IList record, 0 for none, and the unit as read) and how many units the
    // owner holds, and the owner of the stock use written before in this report.
    qint32 StockItemRcrd = 0;
    StockListRecord StockItem;
    int StockQuantity = 1;
    qint64 UnitRcrd = 0;
    InventoryListRecord StockUnit;
    qint64 UnitsFound = 0;
    QString LastStockOwner;

    // The money steps: how much of the receipt just recorded has been applied to
    // other invoices.
    Currency MoneyApplied;
};

// The kinds of question the window puts on screen.
namespace querykind {
inline const QString TextInput = QStringLiteral("TextInput");
inline const QString YesOrNo = QStringLiteral("YesOrNo");
inline const QString EmptyWait = QStringLiteral("EmptyWait");
inline const QString FindItem = QStringLiteral("FindItem");
inline const QString MoneyOptions = QStringLiteral("MoneyOptions");
} // namespace querykind

// Step names are compared without regard to case.
bool IsStep(const QString& step, const char* name);

// What a change of the answer box does at a step: whether the Enter button shows,
// whether the change beeps, and whether the step reacts to the box at all.
struct AnswerCheck {
    bool reacts = false;
    bool enter = false;
    bool beep = false;
};
AnswerCheck CheckReportAnswer(const QString& step, const QString& text, const TechList& techs,
                              const ProgramClock& clock);

// A typed visit time as "h:nn": ":" read as ".", a number made "00.00", then read as
// hours and minutes ("8:5" gives "8:50", "2:30 pm" gives "14:30"); what does not read
// as a time comes back unchanged.
QString MakeGoodTimeReference(const QString& text);

// The visit phrase and the whole visit line ("4/19/00 16:05: JS there 4/19 Wed, 9:00
// to 10:15").
QString VisitPhrase(const ReportState& state, bool condensed, const ProgramClock& clock);
QString VisitLine(const ReportState& state, bool condensed, const ProgramClock& clock);

// The history (stored form, lines joined by CR LF) with the visit line added: when the
// saved history ends with the dispatcher's arrival call-in and that call-in is the
// history's last line, exactly that line is replaced; otherwise the visit line is a
// new line.
QString WithVisitLine(const QString& history, const QString& savedHistory, const QString& visitLine);

// The history's room and its space messages (the history counted as stored).
constexpr int ReportHistoryRoom = 3072;
// The message after an append: the full one at 100 % or more, the percentage one
// above 90 %, none up to 90 %.
QString HistorySpaceMessage(qsizetype storedLength);
// The question before an append that would pass the room.
QString HistoryTrimQuestion(qsizetype storedLength);
// The history with its oldest lines taken away until `adding` more characters fit;
// nothing when even the last line alone leaves no room.
std::optional<QString> TrimOldestHistoryLines(const QString& history, qsizetype adding);

// Whether a schedule line is the report's appointment: its job, its technician (the
// key's first two characters) and its appointment text (the rest), letter case and
// surrounding blanks ignored.
bool MatchesScheduleKey(const SchdListEntry& entry, qint32 jobNumber, const QString& schdKey);

// The schedule search: from the record after SchdPos, the first line of the job that
// is neither reported nor deleted and has at least two words of appointment. Found:
// ActualTech, ActualDate, SchdKey and SchdPos are set and true comes back. Not found:
// ActualTech and ActualDate are emptied (SchdPos keeps its advanced value).
// SchdList is read without the lock. Throws FileError.
bool FindNextScheduleEntryOfJob(Station& station, ReportState& state);

// What the check-off did: nothing at all for SchdPos 0; the record of SchdList it
// marked (0 when none matched) with its new mark; the records of SchdList.Arc it
// marked "X".
struct CheckOffOutcome {
    bool ran = false;
    qint64 listRecord = 0;
    QString listMark;
    QList<qint64> archiveRecords;
};
// The list's first match becomes "D" when it was "W" or "D", else "X": found without
// the lock, then written under SchdList's write section after the record was read
// again and still matches (else the list is searched again under the section).
// Then every match among the last 401 records of SchdList.Arc becomes "X", found
// outside any lock and each written under the archive's section after it was read
// again. Throws FileError.
CheckOffOutcome CheckOffDispatch(Station& station, const ReportState& state);

// The archive records the check-off looks at: the last 401 at most, as first and last.
std::pair<qint64, qint64> RecentArchiveRange(qint64 archiveCount);

} // namespace wf
