#pragma once

#include "shell/ui/formrequests.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace wf::test {

// Answers the forms' requests by writing each down, one line a request with its
// values, and shows nothing. showJob answers `jobFound`.
class RecordingFormRequests : public FormRequests {
public:
    QStringList requests;
    // For each request the widgets it named, in the order it named them (caller first).
    QList<QList<const QWidget*>> widgets;
    bool jobFound = true;

    bool showJob(Station&, qint32 jobNumber, Form* caller) override
    {
        note(QStringLiteral("job %1").arg(jobNumber), {caller});
        return jobFound;
    }
    void showArchivedJob(Station&, Form* caller, const QString& whichFile, qint32 record, bool takeFocus) override
    {
        note(QStringLiteral("archived %1 %2 %3").arg(whichFile).arg(record).arg(takeFocus ? "focus" : "no focus"),
             {caller});
    }
    void unloadArchivedJobPreview() override { note(QStringLiteral("unload archived preview"), {}); }
    void showUnitInfoSheet(Station&, Form& caller, const QString& context, qint32 unitNumber) override
    {
        note(QStringLiteral("unit sheet %1 %2").arg(context).arg(unitNumber), {&caller});
    }
    void showZoneScheduler(Station&, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                           bool notForInsertion) override
    {
        note(QStringLiteral("zone scheduler%1").arg(notForInsertion ? " not for insertion" : ""),
             {caller, callingBox, targetBox});
    }
    void showOnMap(Station&, QWidget* caller, const QString& name, const QString& address, QWidget* cityBox,
                   QWidget* appointmentBox) override
    {
        note(QStringLiteral("map %1 / %2").arg(name, address), {caller, cityBox, appointmentBox});
    }

    // The notes window's two callbacks of the last request, for a test to answer as
    // the window would; `moreInfoShown` is what showMoreInfo answers.
    std::function<bool(const QString&)> moreInfoAccept;
    std::function<void(const QString&)> moreInfoReturn;
    bool moreInfoShown = true;

    bool showMoreInfo(Form& caller, const QString& text, const QString& description,
                      std::function<bool(const QString&)> acceptChange,
                      std::function<void(const QString&)> returnText) override
    {
        note(QStringLiteral("more info %1: %2%3").arg(description, text, returnText ? "" : " (shown only)"),
             {&caller});
        moreInfoAccept = std::move(acceptChange);
        moreInfoReturn = std::move(returnText);
        return moreInfoShown;
    }
    void showDialer(Station&, const QString& number) override { note(QStringLiteral("dialer %1").arg(number), {}); }
    void showProblemCustomer(Station&, qint64 record) override
    {
        note(QStringLiteral("problem customer %1").arg(record), {});
    }
    void showNewProblemCustomer(Station&, Form* caller, const QString& name, const QString& address,
                                const QString& city, const QString& tel1, const QString& tel2,
                                const QString& notes) override
    {
        note(QStringLiteral("new problem customer %1 / %2 / %3 / %4 / %5").arg(name, address, city, tel1, tel2) +
                 (notes.isEmpty() ? QString() : QStringLiteral(" / ") + notes),
             {caller});
    }
    void scheduleShownJob(Station&, Form& caller) override { note(QStringLiteral("schedule shown job"), {&caller}); }
    void showCopyUpdates(Station&, MainTimerControl*, const QString& mode, QWidget* parent) override
    {
        note(QStringLiteral("copy updates %1").arg(mode), {parent});
    }

    // The schedule, job report, zone scheduler and call sheet requests of the map and
    // the schedule forms. What a caller runs after the sort runs at once; what runs when
    // a form closes is kept in `whenClosed`, to be run by the test.
    QList<std::function<void()>> whenClosed;
    QDate zoneDay;
    void sortScheduleList(Station&, const std::function<void()>& whileSorted) override
    {
        note(QStringLiteral("sort schedule list"), {});
        whileSorted();
    }
    void editScheduleLine(Station&, Form& caller, qint64 record, std::function<void()> closed) override
    {
        note(QStringLiteral("edit schedule line %1").arg(record), {&caller});
        whenClosed << std::move(closed);
    }
    Form* addScheduleLineForShownJob(Station&, QWidget* caller, QWidget* jobsWindow, const QString& appointment,
                                     std::function<void()> closed) override
    {
        note(QStringLiteral("schedule line for shown job %1").arg(appointment), {caller, jobsWindow});
        whenClosed << std::move(closed);
        return nullptr;
    }
    void showJobReport(Station&, qint32 jobNumber, std::function<void()> done) override
    {
        note(QStringLiteral("job report %1").arg(jobNumber), {});
        whenClosed << std::move(done);
    }
    QDate zoneSchedulerDay() const override { return zoneDay; }
    void showZoneSchedulerOnDay(Station&, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                                bool notForInsertion, const QDate& day) override
    {
        note(QStringLiteral("zone scheduler%1 on %2")
                 .arg(notForInsertion ? " not for insertion" : "", day.toString(Qt::ISODate)),
             {caller, callingBox, targetBox});
    }
    void showZoneSchedulerForActiveCallsheet(Station&, QWidget* caller, const QDate& day) override
    {
        note(QStringLiteral("zone scheduler for the active call sheet on %1").arg(day.toString(Qt::ISODate)),
             {caller});
    }
    // What writeCallsheetNotice answers: whether the notice found its sheet.
    bool noticePlaced = true;
    bool writeCallsheetNotice(Station&, const QList<std::pair<int, QString>>& boxTexts,
                              const QString& moreInfo) override
    {
        QStringList texts;
        for (const auto& [box, text] : boxTexts)
            texts << QStringLiteral("%1=%2").arg(box).arg(text);
        note(QStringLiteral("call sheet notice %1 / %2").arg(texts.join(QLatin1Char(' ')), moreInfo), {});
        return noticePlaced;
    }

    // The job of the last parts request and of the last funds receipt, for a test to
    // look at or answer.
    PartsRequestJob partsRequestJob;
    FundsReceiptJob fundsReceiptJob;
    void showFundsReceiptForJob(Station&, const FundsReceiptJob& job) override
    {
        fundsReceiptJob = job;
        note(QStringLiteral("funds receipt for job %1 %2").arg(job.invoice).arg(job.shortName), {});
    }
    // Writes the entry as the jobs layer does, with no JobsCurrent window to meet; a new
    // status, the same line and an appointment are noted after the text.
    HistoryEntryResult addJobHistoryLine(Station& station, qint32 jobNumber, const QString& text, int newStatus = -1,
                                         bool sameLine = false, const QString& appointment = QString()) override
    {
        QString request = QStringLiteral("history line for job %1 %2").arg(jobNumber).arg(text);
        if (newStatus >= 0)
            request += QStringLiteral(" / status %1").arg(newStatus);
        if (sameLine)
            request += QStringLiteral(" / same line");
        if (!appointment.isEmpty())
            request += QStringLiteral(" / appointment %1").arg(appointment);
        note(request, {});
        return AddJobHistoryEntry(station, jobNumber, text, newStatus, sameLine, appointment);
    }
    void showPartsRequestForJob(Station&, const PartsRequestJob& job) override
    {
        partsRequestJob = job;
        note(QStringLiteral("parts request for job %1 unit %2").arg(job.invoice).arg(job.unitNumber), {});
    }

    // Whether the mini survey, as the test has it answered, records its answers: then
    // the call sheet is marked as the real survey marks it.
    bool miniSurveyRecorded = false;
    void showMiniSurvey(Station&, std::function<void()> markSurveyed) override
    {
        note(QStringLiteral("mini survey"), {});
        if (miniSurveyRecorded)
            markSurveyed();
    }

    // The labels of the last label print asked for.
    PartLabelArrays printedLabels;
    void printPartLabels(Station&, QObject*, qint16 count, const PartLabelArrays& labels) override
    {
        printedLabels = labels;
        note(QStringLiteral("part labels %1").arg(count), {});
    }

    // The job of the last hand-over to the finished forms.
    FinishedFormJob finishedFormJob;
    void loadFinishedForm(Station&, const QString& source, qint32 recordNumber, FinishedFormJob job) override
    {
        const qint32 invoice = std::visit([](const auto& record) { return record.InvoiceNumber; }, job);
        finishedFormJob = std::move(job);
        note(QStringLiteral("finished form %1 %2 invoice %3").arg(source).arg(recordNumber).arg(invoice), {});
    }
    // The restock requests asked for: initials and printer.
    void printRestockRequest(Station&, const QString& initials, const QString& printer) override
    {
        note(QStringLiteral("restock request %1 on %2").arg(initials, printer), {});
    }
    // The time clocks asked for: the initials.
    void showTimeClock(Station&, const QString& initials) override
    {
        note(QStringLiteral("time clock %1").arg(initials), {});
    }

private:
    void note(const QString& request, std::initializer_list<const QWidget*> named)
    {
        requests << request;
        widgets.append(QList<const QWidget*>(named));
    }
};

} // namespace wf::test
