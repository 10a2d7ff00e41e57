/*
 * Runs the schedule archiving with nobody at the screen and turns its outcome into report text: a
 * failure gives one line and ends there, otherwise the notices are offered to the placer in turn.
 */
#include "schedule/scheduleunattended.h"

namespace wf {

namespace {

const QString Within = QStringLiteral("Within frmSchdList.cmdPurge:  ");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString ArchiveScheduleListUnattended(Station& station, const NoticeSheetPlacer& placeNotice,
                                      const std::function<void()>& afterAppend)
{
    const ScheduleArchiveRun run = RunScheduleArchive(station, afterAppend);
    if (run.failure)
        return Within + QString::number(run.failure->number()) + QStringLiteral("   ") +
               ScheduleArchiveFailureText(*run.failure) + CrLf;
    QString note;
    bool placed = false;
    for (const NoticeSheetText& notice : run.notices) {
        QStringList told;
        // A missing placer counts as a refusal, so the notice's whole text goes into the report.
        placed = placeNotice && placeNotice(notice, placed, told);
        for (const QString& text : told)
            note += Within + text + CrLf;
        if (!placed)
            note += Within + NoticeNotPlacedText(notice) + CrLf;
    }
    return note;
}

} // namespace wf
