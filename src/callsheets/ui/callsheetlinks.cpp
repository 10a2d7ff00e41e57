/*
 * Fills hooks in the window set's actions, so that a click or request on a call sheet window
 * becomes a call to the main window's form requests. The double-click hook is shared: three of the
 * installers keep the handler they find, take the boxes they know and pass the other indexes on to
 * it. Box 0 goes to the job link, 2 and 7 to the zone scheduler, 1 and 6 to the map, so these
 * three may be installed in either order. A handler that does not chain has to be installed before
 * them, or it would cut them off.
 */
#include "callsheets/ui/callsheetlinks.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/uislink.h"
#include "callsheets/ui/wipalertsheets.h"
#include "platform/dialogs.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"

namespace wf {

void InstallUnitInfoSheetLink(CallsheetWindowSet& windows)
{
    windows.actions.MakeBoxRightClick = [&windows](frmCallSheet& w) {
        const QString text = w.txtBox[11]->text();
        const qint32 unit = ExtractUisNumber(text);
        // A 0 is refused here for text that starts with "[UIS" after trimming; with other text the
        // 0 goes on and the form is asked for without a unit.
        if (unit == 0 && text.trimmed().startsWith(QLatin1String("[UIS"))) {
            windows.station().env.dialogs->tell(QStringLiteral("Unable to extract a useable UnitID Number"));
            return;
        }
        windows.main().formRequests().showUnitInfoSheet(windows.station(), w, QStringLiteral("Callsheet"), unit);
    };
}

void InstallJobPreviewLink(CallsheetWindowSet& windows)
{
    windows.actions.ShowJobPreview = [&windows](frmCallSheet& w, char source, qint32 record) {
        windows.main().formRequests().showArchivedJob(windows.station(), &w, QString(QLatin1Char(source)), record,
                                                      false);
    };
    // Only a window showing a preview goes with it; one opened by Ctrl-F7 stays.
    windows.actions.UnloadJobPreview = [&windows] { windows.main().formRequests().unloadArchivedJobPreview(); };
}

void InstallWipAlertJobLink(CallsheetWindowSet& windows)
{
    InstallWipAlerts(windows);
    // The old handler is copied before the hook is overwritten; reading the hook inside the lambda
    // instead would make it call itself.
    auto previous = windows.actions.txtBoxDblClick;
    windows.actions.txtBoxDblClick = [&windows, previous](frmCallSheet& w, int Index) {
        if (Index != 0 || w.txtBox[0]->text().left(8).compare(QLatin1String("WipAlert"), Qt::CaseInsensitive) != 0) {
            if (previous)
                previous(w, Index);
            return;
        }
        Station& station = windows.station();
        DialogHost& dialogs = *station.env.dialogs;
        // With "See invoice 48213, overdue" the third word is "48213," and the cut at the comma
        // leaves "48213".
        const QString word = GetTextBeforeComma(GetNthWord(w.txtBox[1]->text(), 3)).trimmed();
        // An empty word starts as false, and one character that is not a digit makes it false, so
        // "48213a" or "-5" never reaches toInt.
        bool whole = !word.isEmpty();
        for (QChar c : word)
            whole = whole && c.isDigit();
        if (!whole) {
            dialogs.tell(QStringLiteral(
                "Not picking up a valid Inv #.  Expecting to find it as third word in CstmrAddrs field."));
            return;
        }
        const qint32 number = word.toInt();
        if (!windows.main().formRequests().showJob(station, number, &w))
            dialogs.tell(QStringLiteral("Sorry, that invoice number cannot here be found\r\n"
                                        "           (may now be in the JobsArchived file)."),
                         Icon::None, word);
    };
}

void InstallZoneSchedulerLink(CallsheetWindowSet& windows)
{
    auto previous = windows.actions.txtBoxDblClick;
    windows.actions.txtBoxDblClick = [&windows, previous](frmCallSheet& w, int Index) {
        if (Index != 2 && Index != 7) {
            if (previous)
                previous(w, Index);
            return;
        }
        if (windows.page.CallsheetEdited && windows.actions.WriteFormToFile)
            windows.actions.WriteFormToFile();
        windows.main().formRequests().showZoneScheduler(windows.station(), &w, w.txtBox[Index], w.txtBox[12], false);
    };
}

void InstallMapRequests(CallsheetWindowSet& windows)
{
    windows.actions.ShowMapRequest = [&windows](frmCallSheet& w, int Index) {
        if (Index != 1 && Index != 6)
            return;
        // The boxes are taken relative to the address: index 1 passes the texts of boxes 0 and 1
        // and box 2 itself, index 6 the texts of 5 and 6 and box 7. Box 12 goes along in both
        // cases.
        windows.main().formRequests().showOnMap(windows.station(), &w, w.txtBox[Index - 1]->text(),
                                                w.txtBox[Index]->text(), w.txtBox[Index + 1], w.txtBox[12]);
    };
    auto previous = windows.actions.txtBoxDblClick;
    windows.actions.txtBoxDblClick = [&windows, previous](frmCallSheet& w, int Index) {
        if (Index != 1 && Index != 6) {
            if (previous)
                previous(w, Index);
            return;
        }
        // A write that reports false ends the double-click before the map is asked for.
        if (windows.page.CallsheetEdited && windows.actions.WriteFormToFile && !windows.actions.WriteFormToFile())
            return;
        // Goes through the hook, so a ShowMapRequest replaced later serves the double-click too.
        windows.actions.ShowMapRequest(w, Index);
    };
}

} // namespace wf
