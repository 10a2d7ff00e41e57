#pragma once

#include "shell/ui/formrequests.h"

namespace wf {

class MainWindow;

// The program's answers to the forms' requests: the real forms of the main window.
class ProgramFormRequests : public FormRequests {
public:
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

private:
    MainWindow& main_;
};

} // namespace wf
