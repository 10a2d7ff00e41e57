/*
 * Carries out what one window asks of another, so that the asking window needs this interface and
 * not the other window's class. Many methods fetch the target form for the main window main_ and
 * hand the request on; those for call sheets first check that the main window's pages are a
 * CallsheetWindowSet. Answers come back through functions the caller passes in, some of them tied
 * to the target form's unloaded signal. The methods with more work of their own are
 * writeCallsheetNotice, addJobHistoryLine and addScheduleLineForShownJob, where the order of the
 * steps matters.
 */
#include "program/ui/formrequests.h"

#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/datepicker.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "claims/ui/frmprintclaims.h"
#include "customers/ui/frmblacklist.h"
#include "inventory/ui/frminvntry.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/partlabelprinting.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "journals/ui/frmfunds.h"
#include "map/ui/frmmap.h"
#include "parts/ui/frmprtsrqst.h"
#include "reports/ui/frmminisurvey.h"
#include "reports/ui/frmtimeclock.h"
#include "schedule/ui/frmschdlist.h"
#include "schedule/ui/frmzonescheduler.h"
#include "startup/ui/frmcopyupdates.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace wf {

bool ProgramFormRequests::showJob(Station& station, qint32 jobNumber, Form* caller)
{
    return ShowJobByInvoice(main_, station, jobNumber, caller);
}

void ProgramFormRequests::showArchivedJob(Station& station, Form* caller, const QString& whichFile, qint32 record,
                                          bool takeFocus)
{
    WipArcReviewFormOf(main_, station).ShowRequestedItem(caller, whichFile, record, takeFocus);
}

// Closes the window only while it is visible and showing a request; one opened for another purpose
// stays as it is.
void ProgramFormRequests::unloadArchivedJobPreview()
{
    auto* form = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    if (form && form->isVisible() && form->ShowingRequest)
        form->Unload();
}

void ProgramFormRequests::showUnitInfoSheet(Station& station, Form& caller, const QString& context,
                                            qint32 unitNumber)
{
    ShowUnitInfoForRequest(main_, station, caller, context, unitNumber);
}

void ProgramFormRequests::showZoneScheduler(Station& station, QWidget* caller, QWidget* callingBox,
                                            QWidget* targetBox, bool notForInsertion)
{
    ShowZoneSchedulerForRequest(main_, station, caller, callingBox, targetBox, notForInsertion);
}

void ProgramFormRequests::showOnMap(Station& station, QWidget* caller, const QString& name, const QString& address,
                                    QWidget* cityBox, QWidget* appointmentBox)
{
    MapFormOf(main_, station).ShowRequest(caller, name, address, cityBox, appointmentBox);
}

// False means there are no call sheet windows to provide the notes window, and neither function
// will be called. True means the request was handed over, not that the text was changed.
bool ProgramFormRequests::showMoreInfo(Form& caller, const QString& text, const QString& description,
                                       std::function<bool(const QString&)> acceptChange,
                                       std::function<void(const QString&)> returnText)
{
    auto* windows = dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages());
    if (!windows)
        return false;
    frmMoreInfo& notes = MoreInfoFormOf(*windows);
    notes.LoadWithRequest(&caller, text, description);
    // Both functions are replaced for each request, even by empty ones, so an earlier caller's
    // functions are not called for this caller's text.
    notes.AcceptChange = std::move(acceptChange);
    notes.ReturnText = std::move(returnText);
    return true;
}

// Without call sheet windows the cast gives nullptr and the dialer is still asked for, whereas
// showMoreInfo gives up in that case.
void ProgramFormRequests::showDialer(Station& station, const QString& number)
{
    ShowDialer(station, dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages()), number);
}

void ProgramFormRequests::showProblemCustomer(Station& station, qint64 record)
{
    BlackListFormOf(main_, station).ShowRequestedItem(record);
}

void ProgramFormRequests::showNewProblemCustomer(Station& station, Form* caller, const QString& name,
                                                 const QString& address, const QString& city, const QString& tel1,
                                                 const QString& tel2, const QString& notes)
{
    BlackListFormOf(main_, station).ShowForNew(caller, name, address, city, tel1, tel2, notes);
}

void ProgramFormRequests::scheduleShownJob(Station& station, Form& caller)
{
    // A caller that is not the jobs window is ignored without a message, since the job to schedule
    // is read from that window.
    if (auto* review = qobject_cast<frmWipReview*>(&caller))
        SchdListFormOf(main_, station).EditOrAddPerOutsideRequest(review, ScheduleRequestJobOf(*review));
}

void ProgramFormRequests::showCopyUpdates(Station& station, MainTimerControl* timers, const QString& mode,
                                          QWidget* parent)
{
    ShowCopyUpdates(station, timers, mode, parent);
}

// whileSorted must hold a function, as it is called without a test. It has to finish its work with
// the list before it returns, because the list is unloaded right after, even if it was open before
// this call.
void ProgramFormRequests::sortScheduleList(Station& station, const std::function<void()>& whileSorted)
{
    frmSchdList& list = SchdListFormOf(main_, station);
    list.cmdSort_Click();
    // Lets the events the sort left pending be handled before whileSorted looks at the list.
    QApplication::processEvents();
    whileSorted();
    list.Unload();
}

void ProgramFormRequests::editScheduleLine(Station& station, Form& caller, qint64 record,
                                           std::function<void()> whenClosed)
{
    frmSchdList& list = SchdListFormOf(main_, station);
    // Connected before the edit starts, so a list that closes during the call below is noticed as
    // well. The connection fires once, so a later use of the list does not call an old caller, and
    // it is dropped if the caller is destroyed first.
    QObject::connect(&list, &Form::unloaded, &caller, std::move(whenClosed), Qt::SingleShotConnection);
    list.EditItemPerOutsideRequest(&caller, record);
}

// Returns nullptr, with nothing opened, when jobsWindow is not the jobs window; otherwise the
// list, with the new line started in it. An empty appointment leaves the date box alone.
Form* ProgramFormRequests::addScheduleLineForShownJob(Station& station, QWidget* caller, QWidget* jobsWindow,
                                                      const QString& appointment, std::function<void()> whenClosed)
{
    auto* review = qobject_cast<frmWipReview*>(jobsWindow);
    if (!review)
        return nullptr;
    frmSchdList& list = SchdListFormOf(main_, station);
    if (whenClosed)
        QObject::connect(&list, &Form::unloaded, caller, std::move(whenClosed), Qt::SingleShotConnection);
    // Must be set before the line is added and is cleared straight after, so that it covers this
    // one call and does not carry over to a line added by hand.
    list.AppointmentComing = !appointment.isEmpty();
    list.AddItemPerOutsideRequest(caller, ScheduleRequestJobOf(*review));
    list.AppointmentComing = false;
    if (!appointment.isEmpty()) {
        QLineEdit* date = list.boxes[frmSchdList::DtTm];
        WriteBoxText(date, appointment);
        // Focus enters the date box and then moves on to the Tech box, so in an active window the
        // date box gets its focus-in and focus-out events, as after typing.
        if (date)
            date->setFocus();
        list.boxes[frmSchdList::Tech]->setFocus();
    }
    return &list;
}

void ProgramFormRequests::showJobReport(Station& station, qint32 jobNumber, std::function<void()> whenDone)
{
    WipReportFormOf(main_, station).LoadWithRequest(jobNumber, std::move(whenDone));
}

// Gives an invalid QDate when no zone scheduler is visible on this main window; callers should
// test isValid. A scheduler that belongs to another main window is passed over.
QDate ProgramFormRequests::zoneSchedulerDay() const
{
    for (Form* form : Form::loadedForms())
        if (auto* zones = qobject_cast<frmZoneScheduler*>(form);
            zones && zones->window() == &main_ && zones->isVisible())
            return zones->shownDay();
    return QDate();
}

void ProgramFormRequests::showZoneSchedulerOnDay(Station& station, QWidget* caller, QWidget* callingBox,
                                                 QWidget* targetBox, bool notForInsertion, const QDate& day)
{
    ShowZoneSchedulerForRequest(main_, station, caller, callingBox, targetBox, notForInsertion, day);
}

void ProgramFormRequests::showZoneSchedulerForActiveCallsheet(Station& station, QWidget* caller, const QDate& day)
{
    // May be nullptr, and then both boxes are passed as nullptr too. The call sheet also stands in
    // as the caller when none was given.
    auto* callsheet = qobject_cast<frmCallSheet*>(main_.activeCallsheetWindow());
    ShowZoneSchedulerForRequest(main_, station, caller ? caller : callsheet, callsheet ? callsheet->txtBox[0] : nullptr,
                                callsheet ? callsheet->txtBox[12] : nullptr, true, day);
}

// Fills a free call sheet but does not save it: true means the notice is on screen, marked as
// edited. With two notices in a row, the second call's move to the last page saves the first; if
// that save is refused, CallsheetEdited stays set and the second call returns false without
// writing.
bool ProgramFormRequests::writeCallsheetNotice(Station& station, const QList<std::pair<int, QString>>& boxTexts,
                                               const QString& moreInfo)
{
    auto* windows = dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages());
    if (!windows)
        return false;
    ShowLastCallsheetPage(*windows);
    station.wait.WaitTicks(1);
    CallsheetPageState& page = windows->page;
    // Read after the move and the wait, since the move can make another window the active one.
    frmCallSheet* sheet = windows->activeWindow();
    // A sheet whose edit could not be saved, or a window that holds a sheet, is
    // never written over.
    if (!sheet || page.CallsheetEdited || !TrimBlanks(sheet->txtBox[0]->text()).isEmpty())
        return false;
    // The boxes are filled as a load, not as typing. The flag must be cleared again before this
    // method returns, and there is no early return between the two lines.
    page.CallsheetsLoading = true;
    // An empty text is skipped, so that box keeps what it holds.
    for (const auto& [box, text] : boxTexts)
        if (!text.isEmpty())
            sheet->txtBox[box]->setText(text);
    sheet->strMoreInfo = moreInfo;
    if (!moreInfo.isEmpty())
        sheet->cmdMoreInfo->setText(QStringLiteral("Yes"));
    page.CallsheetsLoading = false;
    // Set by hand after the filling; without it the next move would have no sign that this sheet
    // needs saving.
    page.CallsheetEdited = true;
    windows->ColorCallsheetWindow(page.ActiveCallsheet);
    return true;
}

void ProgramFormRequests::showPartsRequestForJob(Station& station, const PartsRequestJob& job)
{
    ShowPartsRequestForJob(main_, station, job);
}

void ProgramFormRequests::showFundsReceiptForJob(Station& station, const FundsReceiptJob& job)
{
    ShowFunds(main_, station).AddReceiptForJob(job);
}

HistoryEntryResult ProgramFormRequests::addJobHistoryLine(Station& station, qint32 jobNumber, const QString& text,
                                                          int newStatus, bool sameLine, const QString& appointment)
{
    auto* open = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    // A guarded pointer, because the function passed below may run when the window is already
    // destroyed. A form already unloaded counts as no window.
    const QPointer<frmWipReview> review(open && !open->isUnloaded() ? open : nullptr);
    // The window's pending edits go into the file before the slot is read; its boxes
    // show the job again once the line is in. Edits still unsaved then (their save was
    // refused) stay on screen: the window's next save joins them with the line, as it
    // joins another station's save.
    if (review && review->Loaded.RcrdChngd)
        review->RecordChanges();
    // The function touches the window only if it still shows the job the line was written for:
    // with job 1204 on screen and a line for job 1310, nothing is reloaded.
    return AddJobHistoryEntry(station, jobNumber, text, newStatus, sameLine, appointment, [review, jobNumber] {
        if (!review || review->Loaded.InvNmbr != jobNumber)
            return;
        // Reloading would overwrite the boxes, so it is done only when they hold no unsaved edits.
        if (!review->Loaded.RcrdChngd)
            review->LoadRecord(true);
        else
            // The line is this station's own: the window's watch takes the slot with it,
            // or a later change of the file would be called another's save of this job.
            review->Loaded.TakeOwnLine();
    });
}

void ProgramFormRequests::showMiniSurvey(Station& station, std::function<void()> markSurveyed)
{
    ShowMiniSurvey(station, std::move(markSurveyed));
}

void ProgramFormRequests::printPartLabels(Station& station, QObject* callingForm, qint16 count,
                                          const PartLabelArrays& labels)
{
    PrintPartLabels(station, callingForm, count, labels);
}

void ProgramFormRequests::loadFinishedForm(Station& station, const QString& source, qint32 recordNumber,
                                           FinishedFormJob job)
{
    frmPrintClaims& window = PrintClaimsFormOf(main_, station);
    // visit moves the record out of this method's own copy of job, whichever kind it holds, so job
    // must not be read after this call.
    window.LoadItemFromOutside(source, recordNumber,
                               std::visit([](auto& record) { return JobPrintSource(std::move(record)); }, job));
    // The window may have unloaded itself while loading the item; showing it then would bring up a
    // form that is already closed.
    if (!window.isUnloaded())
        window.ShowForKey();
}

void ProgramFormRequests::printRestockRequest(Station& station, const QString& initials, const QString& printer)
{
    LoadInventory(main_, station).printRestockRequest(initials, printer);
}

void ProgramFormRequests::showTimeClock(Station& station, const QString& initials)
{
    ShowTimeClock(main_, station, initials);
}

} // namespace wf
