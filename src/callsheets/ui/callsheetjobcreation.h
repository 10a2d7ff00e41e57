#pragma once

#include "jobs/jobcreationcallsheet.h"

#include <QPointer>

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;
struct NewJob;

// Puts what the call sheet in use holds into the job being created: its fourteen
// boxes, its more-info text, when and at which desk it originated (a sheet not yet
// stamped: this station's desk, today without a time).
void TakeCallsheetIntoNewJob(const CallsheetWindowSet& windows, NewJob& job);

// Selects status option n of the call sheet in use (5 "Job/Sale", 2 "Current")
// without the window taking it for the user's edit, writes the sheet to its slot and
// redraws it for its new status. False when the sheet could not be written (the user
// has been told; the sheet keeps its edit).
bool SetCallsheetStatus(CallsheetWindowSet& windows, int n);

// The call sheet window a job is created from, as the job creation window sees it.
class CallsheetForJobCreation : public JobCreationCallsheet {
public:
    CallsheetForJobCreation(CallsheetWindowSet& windows, frmCallSheet& window);

    QString boxText(int n) const override;
    QString telephoneSuffix(int n) const override;
    void setBoxText(int n, const QString& text) override;
    void showBoxPlain(int n) override;
    int callsheetNumber() const override;
    int callsheetCount() const override;
    void takeIntoNewJob(NewJob& job) const override;
    bool setStatus(int n) override;
    void creationWindowDone() override;
    bool surveyed() const override;
    void markSurveyed() override;

private:
    CallsheetWindowSet& windows_;
    QPointer<frmCallSheet> window_;
};

} // namespace wf
