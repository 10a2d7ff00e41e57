#pragma once

#include "shell/ui/formrequests.h"

#include <QList>
#include <QString>
#include <QStringList>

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

private:
    void note(const QString& request, std::initializer_list<const QWidget*> named)
    {
        requests << request;
        widgets.append(QList<const QWidget*>(named));
    }
};

} // namespace wf::test
