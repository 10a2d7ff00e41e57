/*
 * Brings a kept call sheet edit back on screen as if it had just been typed. The kept record is
 * read first and either ignored, set aside with a message, or placed in a free window, turning to
 * the last page when the current one has none. Nothing is written to the call sheet file here; the
 * page state is marked so that the edit is known to be a kept one.
 */
#include "callsheets/ui/callsheetrecovery.h"

#include "callsheets/callsheetrecovery.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/errors.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "shell/ui/textbox.h"

#include <QDir>

namespace wf {

namespace {

const QString KeptCallsheetTitle = QStringLiteral("Kept Call Sheet");

// A window counts as free when it has no sheet number, its first box is empty and it is editable.
// Windows count from 1, so 0 can stand for none.
int freeWindow(const CallsheetWindowSet& windows)
{
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        const frmCallSheet* w = windows.window(k);
        if (w && windows.GetCallsheetNumberOfWindow(k) == 0 && w->txtBox[0]->text().isEmpty()
            && windows.IsCallsheetEditable(k))
            return k;
    }
    return 0;
}

} // namespace

bool RestoreKeptCallsheet(CallsheetWindowSet& windows)
{
    CallsheetPageState& page = windows.page;
    // Showing the kept record now could replace what the clerk is typing; the kept file is not
    // touched.
    if (page.CallsheetEdited)
        return false;
    Station& station = windows.station();
    const KeptCallsheet kept = ReadKeptCallsheet(station, windows.StationNumber());
    if (kept.state == KeptCallsheet::State::None)
        return false;
    DialogHost& dialogs = *station.env.dialogs;
    const QString path = QDir::toNativeSeparators(CallsheetRecoveryPath(station));
    if (kept.state == KeptCallsheet::State::Unusable) {
        // Moved before the message, because the text depends on the outcome: an empty name means
        // the file stayed where it was.
        const QString aside = SetKeptCallsheetAside(station);
        dialogs.tell(QStringLiteral("The call sheet edit kept in '") + path + QStringLiteral("' is not given back: ")
                         + kept.fault
                         + (aside.isEmpty() ? QStringLiteral(".  It stays where it is.")
                                            : QStringLiteral(".  It is set aside as '") + QDir::toNativeSeparators(aside)
                                                  + QStringLiteral("'.")),
                     Icon::Exclamation, KeptCallsheetTitle);
        return false;
    }
    int k = freeWindow(windows);
    if (k == 0) {
        // The last page always holds a window for a new call.
        try {
            ShowLastCallsheetPage(windows);
        } catch (const OpenFailure&) {
            // The kept file has not been changed at this point, so the edit is not lost.
            return false;
        }
        // The page load changed what the windows hold, so the search starts again.
        k = freeWindow(windows);
        if (k == 0)
            return false;
    }
    windows.ShowKeptCallsheet(k, kept.record);
    page.KeptCallsheetShown = true;
    windows.ColorAllCallsheetWindows();
    windows.giveFocus(k);
    // Told last, when the sheet the message speaks of is already visible and has the focus.
    dialogs.tell(QStringLiteral("The call sheet you were editing when Wrenfield ended without its fileServer is back "
                                "on screen, not yet saved."),
                 Icon::Information, KeptCallsheetTitle);
    return true;
}

} // namespace wf
