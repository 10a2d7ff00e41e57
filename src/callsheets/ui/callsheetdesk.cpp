/*
 * Lets a station stand in for another desk and go back to its own, and answers questions about the
 * sheet in use. A reassignment changes little more than the local station name and the
 * TemporaryDeskMinutes mark. Everything that depends on the desk is then brought into line by
 * deskAssignmentChanged, so the name must be in place before that call. The network settings are
 * read first there, because the desk lists, the page, the colours and the alarm check that follow
 * all work for the station they describe.
 */
#include "callsheets/ui/callsheetdesk.h"

#include "callsheets/callsheetpagestate.h"
#include "files/callsheetfile.h"
#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "shell/ui/mainwindow.h"
#include "startup/settings.h"
#include "files/stafftables.h"

#include <QLabel>
#include <QListWidget>

namespace wf {

namespace {

constexpr double DeskListRowHeight = 180;

} // namespace

void TemporaryDeskReassignment(CallsheetWindowSet& windows)
{
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    qint16& minutes = windows.main().values.TemporaryDeskMinutes;
    // The sheet in use is written under the desk it was edited at.
    if (!windows.saveEdits())
        return;
    // The value serves as a mark here: below 1 the station is at its own desk, and the 1 set
    // further down sends the next call into the reverting branch.
    if (minutes < 1) {
        const QString initials =
            dialogs
                .inputBox(QStringLiteral("Enter initials for the DeskName you wish, temporarily, to assign this station to."),
                          QStringLiteral("Temporary Desk Reassignment"))
                .value_or(QString())
                .trimmed();
        // Cancel and a blank entry both arrive as an empty string and leave the desk as it was,
        // though the edit has been saved by then.
        if (initials.isEmpty())
            return;
        if (!IsStationInitials(station.stations, initials)) {
            dialogs.tell(QStringLiteral("Sorry, that is not a valid DeskName initial"));
            return;
        }
        minutes = 1;
        station.local.StationName = GetStationName(station.stations, initials);
    } else {
        dialogs.tell(QStringLiteral("Reverting back to permanent desk assignment."));
        // The local settings hold the station's own name. When they cannot be read now
        // (the server away), the temporary desk stays.
        GetLocalValues(station);
        minutes = 0;
    }
    windows.deskAssignmentChanged();
}

void CallsheetWindowSet::deskAssignmentChanged()
{
    // The network settings give the station the number and initials of its name.
    GetNetValues(station_);
    FillDeskLists(*this);
    LoadCallsheetPage(false);
    ColorAllCallsheetWindows();
    checkCallsheetAlarms();
}

QLabel* CallsheetWindowSet::blockCaptionLabel(int index) const
{
    frmCallSheet* w = activeWindow();
    return w && (index == 0 || index == 1) ? w->Labels[index] : nullptr;
}

// An empty result means that no edit is pending or no window is in use.
QByteArray CallsheetWindowSet::unsavedEditRecord() const
{
    frmCallSheet* w = activeWindow();
    if (!page.CallsheetEdited || !w)
        return {};
    QByteArray slot = EncodeCallsheetRecord(BuildCallsheetRecord(ContentOfCallsheetWindow(*this, w->number()),
                                                                 toStoredDate(station_.env.clock->now())));
    // A record shorter than a slot is filled up with blanks to SlotLength; a longer one is not
    // cut.
    if (slot.size() < callsheetfile::SlotLength)
        slot.append(QByteArray(callsheetfile::SlotLength - slot.size(), ' '));
    return slot;
}

void FillDeskLists(CallsheetWindowSet& callsheets)
{
    const StationList& stations = callsheets.station().stations;
    const std::optional<QStringList> captions = OtherDeskCaptions(stations);
    if (!captions)
        return;
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        frmCallSheet* window = callsheets.window(k);
        if (!window)
            continue;
        QListWidget* list = window->lstSlctDsk;
        // Emptied first, so that filling again after another desk change does not double the
        // entries.
        list->clear();
        // Only the height changes: with 4 stations it is 180 * 4 = 720 twips, converted to pixels.
        list->resize(list->width(), twipsToPixels(DeskListRowHeight * stations.StationCount));
        list->addItems(*captions);
    }
}

} // namespace wf
