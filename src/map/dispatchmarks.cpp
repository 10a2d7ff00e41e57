/*
 * Turns a dispatcher's toggle on a list line into a new status mark, stores it in the roster and
 * has the whole roster written back to the schedule file. ToggleMark drives the path:
 * MarkToggleTransition picks the next mark and the question to confirm, the caller's callback
 * draws it, and WriteListBackToFile saves it. Because that write-back can reload the shared
 * roster, anything needed afterwards is copied out first and looked up again. DrawListLineMark
 * paints one line's mark on a surface and puts the surface's font, colour and transparency into a
 * known state for later printing.
 */
#include "map/dispatchmarks.h"

#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobhistory.h"
#include "map/maproutes.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "files/schdlist.h"

namespace wf {

namespace {

// Trims both sides and ignores letter case, so a padded or lower-case mark from a record still
// matches its constant.
bool markIs(const QString& mark, const QString& which)
{
    const QString trimmed = TrimBlanks(mark);
    const QString wanted = TrimBlanks(which);
    return trimmed.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

MarkTransition MarkToggleTransition(MarkToggle toggle, const QString& mark)
{
    // Reported is tested ahead of the current mark for all three toggles, since leaving that state
    // always needs a confirmation.
    const bool reported = markIs(mark, schdmark::Reported);
    switch (toggle) {
    case MarkToggle::Dispatched:
        if (reported)
            return {1, schdmark::Dispatched};
        if (markIs(mark, schdmark::Dispatched))
            return {2, schdmark::Scheduled};
        // Any other mark changes without a question, so an arrived job goes straight back to
        // dispatched.
        return {0, schdmark::Dispatched};
    case MarkToggle::Arrived:
        if (reported)
            return {1, schdmark::Arrived};
        if (markIs(mark, schdmark::Arrived))
            return {3, schdmark::Scheduled};
        return {0, schdmark::Arrived};
    case MarkToggle::Reported:
        if (reported)
            return {5, schdmark::Scheduled};
        // Only the three known marks ask question 4; an unrecognised mark becomes reported without
        // asking.
        if (markIs(mark, schdmark::Scheduled) || markIs(mark, schdmark::Dispatched) ||
            markIs(mark, schdmark::Arrived))
            return {4, schdmark::Reported};
        return {0, schdmark::Reported};
    }
    return {};
}

QString MarkQuestion(int question)
{
    switch (question) {
    case 1:
        return QStringLiteral(
            "This appointment is marked as having already been reported back on by the technician.  If you proceed "
            "in the effort to mark it as being currently under dispatch, you'll force the technician to report on "
            "it again.  Is this really what you want?");
    case 2:
        return QStringLiteral(
            "Your action will change this item back into non-dispatched status.  Are you sure you want this?");
    case 3:
        return QStringLiteral(
            "Your action will change this item back into non-already-been-there status.  Are you sure you want "
            "this?");
    case 4:
        return QStringLiteral(
            "This action will change this job's status indication, to show that a PostActionReport has been made "
            "on it.  Ordinarily, this indication would be changed by Wrenfield automatically, in consequence of "
            "that actual process.  Are you sure you want to change the indication manually, from here?");
    case 5:
        return QStringLiteral("This action will change this job's status indication to show it has not received a "
                              "PostActionReport.  Are you sure you want this?");
    default:
        return QString();
    }
}

QString MarkQuestionTitle()
{
    return QStringLiteral("---Hey---");
}

QString ArrivalHistoryText()
{
    return QStringLiteral("Tech called in his arrival");
}

QString InvalidInvoiceMessage()
{
    return QStringLiteral("Not picking up a valid Inv #.");
}

QString JobNotFoundMessage()
{
    return QStringLiteral("Unable to locate a JobRecord under that Invoice Number.");
}

void DrawListLineMark(MapSurface& surface, const DayRoster& roster, const RouteRGB& routeColours, int line)
{
    // Lines count from 1, so index 0 of the line arrays is not a list line and is turned away
    // here.
    if (line < 1 || line > roster.LnQty)
        return;
    const RosterEntry& entry = roster.entries[size_t(roster.LnRstr[size_t(line)])];
    const MarkFace face = MarkFaceFor(entry.RstrMark, QStringLiteral("MS Sans Serif"), 8.25);
    surface.setFont(face.name, face.size);
    surface.setForeColor(PaletteColor(entry.RstrColor));
    const QString shown = ListMarkText(entry.RstrMark);
    // A cleared mark is covered by blanks on the list's ground.
    const bool transparent = surface.fontTransparent();
    // Blanks printed with a transparent font would leave the old mark visible, so transparency is
    // switched off for an empty text and put back after printing.
    surface.setFontTransparent(shown.isEmpty() ? false : transparent);
    surface.moveTo(roster.LnX[size_t(line)] + techlist::MarkX, roster.LnY[size_t(line)]);
    surface.print(shown.isEmpty() ? QStringLiteral("   ") : shown, false);
    surface.setFontTransparent(transparent);
    DrawJobMarkers(surface, roster, routeColours);
    // The mark may have used another face, size and colour; later printing on this surface starts
    // again from the list's usual font and colour 0.
    surface.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    surface.setForeColor(PaletteColor(0));
}

MarkToggleResult ToggleMark(Station& station, const MapGeometry& geometry, DayRoster& roster,
                            DayRosterState& state, MarkToggle toggle, int line,
                            const std::function<void(int line)>& showMark, const JobHistoryAdder& addHistory)
{
    MarkToggleResult result;
    if (line < 1 || line > roster.LnQty || state.PastDayView)
        return result;
    // LnRstr maps a list line to its roster entry. The result is range-checked too, because
    // entries run from 1 to RstrQty and a line need not point at one of them.
    const int e = roster.LnRstr[size_t(line)];
    if (e < 1 || e > roster.RstrQty || !roster.entries[size_t(e)].RstrIsJob)
        return result;
    RosterEntry& entry = roster.entries[size_t(e)];
    const MarkTransition step = MarkToggleTransition(toggle, entry.RstrMark);
    // Question 0 skips the dialog. No and Cancel act alike: they return before anything is
    // changed, with `changed` still false.
    if (step.question != 0 &&
        station.env.dialogs->message(MarkQuestion(step.question), Buttons::YesNoCancel, Icon::None,
                                     MarkQuestionTitle()) != Answer::Yes)
        return result;

    Sound::Beep();
    entry.RstrMark = step.mark;
    if (showMark)
        showMark(line);

    // Copied before the write-back, which may reload the roster; `entry` refers to a slot in the
    // array, and after a reload that slot can hold a different job.
    const qint32 invoice = entry.RstrInv;
    const QString name = entry.RstrNm;
    result.writeBack = WriteListBackToFile(station, geometry, roster, state, addHistory);
    // Set even when the write-back failed, because the roster in memory already had its new mark;
    // callers read `writeBack` to learn whether the file took it.
    result.changed = true;
    // Only a toggle that ends in Arrived goes on. Clearing an arrival, a failed write, a line
    // refused by the watchdog or the setting being off all end here without a history line.
    if (toggle != MarkToggle::Arrived || step.mark != schdmark::Arrived || result.writeBack.failed ||
        result.writeBack.refused != 0 || !station.net.ImmediatePostActionReports)
        return result;
    // The arrival is told to the job only when the mark is in the file: a reload that
    // could not carry it to the line leaves no history either.
    bool stored = false;
    // Searches by invoice and name instead of by index, as a reload may have reordered the
    // entries. Both must match along with the mark, so another job's arrival is not taken for this
    // one.
    for (int i = 1; i <= roster.RstrQty && !stored; ++i) {
        const RosterEntry& now = roster.entries[size_t(i)];
        stored = now.RstrInv == invoice && now.RstrNm == name && now.RstrMark == schdmark::Arrived;
    }
    if (!stored)
        return result;
    // The mark is already written by now, so a file error here is only shown to the user; the
    // result still reports the change, with `arrivalHistory` left false.
    try {
        result.arrivalHistory = AddJobHistoryEntryThrough(station, addHistory, invoice, ArrivalHistoryText(), -1, false,
                                                          QString()) == HistoryEntryResult::Written;
    } catch (const FileError& error) {
        station.env.dialogs->tell(WriteBackErrorMessage(error.number(), error.description()));
    }
    return result;
}

} // namespace wf
