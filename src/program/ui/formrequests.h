/*
 * Declares the program's own implementation of the request interface that forms use to open other
 * windows, show jobs, print and add records. Its methods override FormRequests, so a form can ask
 * for a window through the base class without knowing the main window. The object keeps one piece
 * of state, a reference to that window. The main window creates it in its constructor, after the
 * toolbar and before the menus, and passes itself in.
 */
#pragma once

#include "shell/ui/formrequests.h"

namespace wf {

// A forward declaration is enough here, since the header takes and stores the window by reference
// and calls nothing on it.
class MainWindow;

// The program's answers to the forms' requests: the real forms of the main window.
class ProgramFormRequests : public FormRequests {
public:
    // Stores the reference and does nothing else, which matters because the main window calls it
    // while its own constructor is still running. A call into the window from here would reach
    // menus and key handling that are not set up yet.
    explicit ProgramFormRequests(MainWindow& main)
        : main_(main)
    {
    }

    bool showJob(Station& station, qint32 jobNumber, Form* caller) override;
    void showArchivedJob(Station& station, Form* caller, const QString& whichFile, qint32 record,
                         bool takeFocus) override;
    void unloadArchivedJobPreview() override;
    void showUnitInfoSheet(Station& station, Form& caller, const QString& context, qint32 unitNumber) override;
    void showZoneScheduler(Station& station, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                           bool notForInsertion) override;
    void showOnMap(Station& station, QWidget* caller, const QString& name, const QString& address, QWidget* cityBox,
                   QWidget* appointmentBox) override;

    bool showMoreInfo(Form& caller, const QString& text, const QString& description,
                      std::function<bool(const QString&)> acceptChange,
                      std::function<void(const QString&)> returnText) override;
    void showDialer(Station& station, const QString& number) override;
    void showProblemCustomer(Station& station, qint64 record) override;
    void showNewProblemCustomer(Station& station, Form* caller, const QString& name, const QString& address,
                                const QString& city, const QString& tel1, const QString& tel2,
                                const QString& notes) override;
    void scheduleShownJob(Station& station, Form& caller) override;
    void showCopyUpdates(Station& station, MainTimerControl* timers, const QString& mode, QWidget* parent) override;

    void sortScheduleList(Station& station, const std::function<void()>& whileSorted) override;
    void editScheduleLine(Station& station, Form& caller, qint64 record, std::function<void()> whenClosed) override;
    Form* addScheduleLineForShownJob(Station& station, QWidget* caller, QWidget* jobsWindow,
                                     const QString& appointment, std::function<void()> whenClosed) override;
    void showJobReport(Station& station, qint32 jobNumber, std::function<void()> whenDone) override;
    QDate zoneSchedulerDay() const override;
    void showZoneSchedulerOnDay(Station& station, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                                bool notForInsertion, const QDate& day) override;
    void showZoneSchedulerForActiveCallsheet(Station& station, QWidget* caller, const QDate& day) override;
    bool writeCallsheetNotice(Station& station, const QList<std::pair<int, QString>>& boxTexts,
                              const QString& moreInfo) override;
    void showPartsRequestForJob(Station& station, const PartsRequestJob& job) override;
    void showFundsReceiptForJob(Station& station, const FundsReceiptJob& job) override;
    // Default arguments of a virtual method come from the static type used in the call, not from
    // the override that runs. A call through FormRequests therefore uses whatever defaults the
    // base declares, and changing -1, false or the empty appointment here alone does not reach it.
    HistoryEntryResult addJobHistoryLine(Station& station, qint32 jobNumber, const QString& text, int newStatus = -1,
                                         bool sameLine = false, const QString& appointment = QString()) override;
    void showMiniSurvey(Station& station, std::function<void()> markSurveyed) override;
    void printPartLabels(Station& station, QObject* callingForm, qint16 count, const PartLabelArrays& labels) override;
    void loadFinishedForm(Station& station, const QString& source, qint32 recordNumber, FinishedFormJob job) override;
    void printRestockRequest(Station& station, const QString& initials, const QString& printer) override;
    void showTimeClock(Station& station, const QString& initials) override;

private:
    // Not owned: the window has to outlive this object. Being a reference, it cannot be pointed at
    // another window later.
    MainWindow& main_;
};

} // namespace wf
