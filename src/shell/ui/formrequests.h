#pragma once

#include "files/jobrecord.h"
#include "shell/partlabels.h"

#include <QDate>
#include <QString>

#include <QList>

#include <functional>
#include <utility>
#include <variant>

class QObject;
class QWidget;

namespace wf {

class Form;
class MainTimerControl;
class Station;

// A job as the parts request window takes it for a new request made from the
// JobsCurrent window: a copy of the job's boxes, the unit linked to it (type, make,
// model and serial as the unit database describes them; unitNumber 0 when none), and
// the way back to the job window's history.
struct PartsRequestJob {
    qint32 invoice = 0;
    QString CustomerName;
    QString CustomerAddress;
    QString LocationName;
    QString LocationAddress;
    QString ItemType;
    QString Make;
    qint32 unitNumber = 0;
    QString UnitType;
    QString UnitMake;
    QString UnitModel;
    QString UnitSerial;
    // Appends a line to the job window's history box and records the job's changes;
    // false when the job window no longer shows that job and took nothing.
    std::function<bool(const QString& line)> addHistoryLine;
};

// A job as the funds window takes it for a receipt recorded from the JobsCurrent
// window: its invoice, its short name for the payer, and the way back to the job's
// history, which says whether the job window (still showing that job) took the line.
struct FundsReceiptJob {
    qint32 invoice = 0;
    QString shortName;
    std::function<bool(const QString& line)> addHistoryLine;
};

// What a form asks of the forms of another subsystem. A form never opens another
// subsystem's form itself: it asks the main window's requests, which the program
// answers with the real forms and a test with the real forms or a recorder.
class FormRequests {
public:
    virtual ~FormRequests() = default;

    // Shows job N for the caller: a current job in the JobsCurrent window, an archived
    // one through the archive. False, with nothing shown or said, when it is found nowhere.
    virtual bool showJob(Station& station, qint32 jobNumber, Form* caller) = 0;
    // Shows one record of the jobs files ("W" in progress, "A" archived) in the archive
    // review window as a preview for the caller.
    virtual void showArchivedJob(Station& station, Form* caller, const QString& whichFile, qint32 record,
                                 bool takeFocus) = 0;
    // Closes the archive review window when it shows such a preview (one the user
    // opened stays).
    virtual void unloadArchivedJobPreview() = 0;
    // Shows the unit information sheet for the caller in its context ("Callsheet",
    // "WipRecord", ...) with the unit the caller is linked to (0: none).
    virtual void showUnitInfoSheet(Station& station, Form& caller, const QString& context, qint32 unitNumber) = 0;
    // Shows the zone scheduler for the zone in the calling box; the chosen day goes
    // into the target box unless it is not for insertion.
    virtual void showZoneScheduler(Station& station, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                                   bool notForInsertion) = 0;
    // Shows the name and address on the dispatch map for the caller, with its city and
    // appointment boxes.
    virtual void showOnMap(Station& station, QWidget* caller, const QString& name, const QString& address,
                           QWidget* cityBox, QWidget* appointmentBox) = 0;

    // -- The notes, dialer, problem-customer, schedule and copy forms the job, customer
    //    and call sheet forms ask for.
    // Shows the more-info notes window for the caller with its text, the description
    // naming the item ("Job # 1234"). `acceptChange` says whether an edit may stand and
    // `returnText` takes the edited text back on Exit; without them the text is only
    // shown. False, with nothing shown, when the main window has no call sheet windows.
    virtual bool showMoreInfo(Form& caller, const QString& text, const QString& description,
                              std::function<bool(const QString&)> acceptChange,
                              std::function<void(const QString&)> returnText) = 0;
    // Shows the dialer, modal, with the number to dial.
    virtual void showDialer(Station& station, const QString& number) = 0;
    // Shows problem-customer advisory n of the list, with the focus.
    virtual void showProblemCustomer(Station& station, qint64 record) = 0;
    // Shows a new problem-customer advisory over the caller, prefilled with the name,
    // address, city, two telephones and notes (any may be empty).
    virtual void showNewProblemCustomer(Station& station, Form* caller, const QString& name, const QString& address,
                                        const QString& city, const QString& tel1, const QString& tel2,
                                        const QString& notes = QString()) = 0;
    // The schedule list for the job the caller (the jobs-current window) shows: its
    // appointment of today or later to edit, or a new line when it has none.
    virtual void scheduleShownJob(Station& station, Form& caller) = 0;
    // Shows the copy of updated files to the stations in its mode ("StreetList", ...),
    // modal over the parent.
    virtual void showCopyUpdates(Station& station, MainTimerControl* timers, const QString& mode,
                                 QWidget* parent) = 0;

    // -- The schedule list, job report, zone scheduler and call sheet forms the dispatch
    //    map and the schedule forms ask for.
    // Sorts the schedule list as its Sort button does; `whileSorted` runs after the sort,
    // before the list is unloaded again.
    virtual void sortScheduleList(Station& station, const std::function<void()>& whileSorted) = 0;
    // The schedule list with line `record` to edit for the caller; `whenClosed` runs once
    // the list is unloaded.
    virtual void editScheduleLine(Station& station, Form& caller, qint64 record, std::function<void()> whenClosed) = 0;
    // The schedule list with a new line for the job the jobs-current window shows, for the
    // caller. A non-empty appointment goes into the line's date box, and the focus then
    // to its technician box; `whenClosed`, when given, runs once the list is unloaded.
    // Returns the schedule list; nullptr, with nothing done, when `jobsWindow` is not
    // the jobs-current window.
    virtual Form* addScheduleLineForShownJob(Station& station, QWidget* caller, QWidget* jobsWindow,
                                             const QString& appointment, std::function<void()> whenClosed) = 0;
    // The post-dispatch report for job N; `whenDone` runs when the report is finished.
    virtual void showJobReport(Station& station, qint32 jobNumber, std::function<void()> whenDone) = 0;
    // The day the zone scheduler of this main window shows while it is visible; a null
    // date otherwise.
    virtual QDate zoneSchedulerDay() const = 0;
    // The zone scheduler on a day, for the calling box and the target box as
    // showZoneScheduler.
    virtual void showZoneSchedulerOnDay(Station& station, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                                        bool notForInsertion, const QDate& day) = 0;
    // The zone scheduler for the active call sheet window's name and appointment boxes,
    // loads only, on the day (null: today's month as the scheduler starts); the caller
    // is the asking form, or nullptr for the call sheet window itself.
    virtual void showZoneSchedulerForActiveCallsheet(Station& station, QWidget* caller, const QDate& day) = 0;
    // A notice on a free sheet of the last call sheet page: the boxes (by number) take
    // the texts that are not empty and the sheet the more-info text; a sheet being
    // edited or holding a name is never written over. False when the notice could not
    // be placed (no call sheet windows, or no free sheet once the pending edit's save
    // was tried): the caller then keeps its text.
    virtual bool writeCallsheetNotice(Station& station, const QList<std::pair<int, QString>>& boxTexts,
                                      const QString& moreInfo) = 0;
    // The parts request window on a new request for the job, which it closes after
    // saving with a line in the job's history.
    virtual void showPartsRequestForJob(Station& station, const PartsRequestJob& job) = 0;

    // The funds window on a new receipt for the job, which it closes after saving when
    // the job takes the history line back.
    virtual void showFundsReceiptForJob(Station& station, const FundsReceiptJob& job) = 0;
    // An entry in the history of job N, with its new status (below 0: kept), same-line
    // flag and appointment text as AddJobHistoryEntry takes them, as the JobsCurrent
    // window has it: the window's unsaved edits written first, and its job loaded again
    // when it shows job N. Throws FileError.
    virtual HistoryEntryResult addJobHistoryLine(Station& station, qint32 jobNumber, const QString& text,
                                                 int newStatus = -1, bool sameLine = false,
                                                 const QString& appointment = QString()) = 0;
    // addJobHistoryLine for the logic that adds history lines (files/jobrecord.h); it
    // lives as long as these requests and the station.
    JobHistoryAdder jobHistoryAdder(Station& station)
    {
        return [this, &station](qint32 jobNumber, const QString& text, int newStatus, bool sameLine,
                                const QString& appointment) {
            return addJobHistoryLine(station, jobNumber, text, newStatus, sameLine, appointment);
        };
    }

    // -- The mini survey job creation asks for.
    // Shows the Mini Survey, modal, and returns once it has gone. `markSurveyed` runs
    // when its answers have been recorded in the jobs-created counts (the call sheet's
    // surveyed mark); left with Escape, it has not run.
    virtual void showMiniSurvey(Station& station, std::function<void()> markSurveyed) = 0;

    // -- The label printing the inventory window's receipts ask for.
    // Prints (or files) `count` part labels as the parts windows print theirs, the
    // questions belonging to the calling form.
    virtual void printPartLabels(Station& station, QObject* callingForm, qint16 count,
                                 const PartLabelArrays& labels) = 0;

    // -- The finished-forms window the job windows and job creation hand a job to.
    // A job with its file ("CurrentWip" or "ArchivedWip") and its record number there,
    // as the caller's own copy: the finished-forms window shows it with its invoice
    // number, ready for a form type to be chosen, and takes the focus.
    using FinishedFormJob = std::variant<JobRecord, ArchivedJobRecord>;
    virtual void loadFinishedForm(Station& station, const QString& source, qint32 recordNumber,
                                  FinishedFormJob job) = 0;

    // -- The restock request the technician window asks for.
    // Prints the needs of the technician's truck on the printer already chosen, through
    // the inventory window (loaded without being shown when it is not open).
    virtual void printRestockRequest(Station& station, const QString& initials, const QString& printer) = 0;

    // -- The time clock the technician window opens for its logged-in technician.
    // Shows the time clock for the person with those initials, with the focus.
    virtual void showTimeClock(Station& station, const QString& initials) = 0;
};

} // namespace wf
