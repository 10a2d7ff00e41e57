/*
 * Connects the call sheet in use with the creation of a job: the sheet's content goes into the new
 * job, and status, box texts and the survey mark come back to the sheet. Text and survey calls
 * work on the window given at construction, while the sheet number, the status and the job's
 * content come from whichever window is active at the time of the call. Writes to boxes and status
 * options are made under CallsheetsLoading, which keeps them from passing for the user's typing.
 */
#include "callsheets/ui/callsheetjobcreation.h"

#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "jobs/jobcreation.h"
#include "platform/clock.h"
#include "shell/ui/textbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace wf {

void TakeCallsheetIntoNewJob(const CallsheetWindowSet& windows, NewJob& job)
{
    if (!windows.activeWindow())
        return;
    const CallsheetWindowContent content = ContentOfCallsheetWindow(windows, windows.page.ActiveCallsheet);
    job.Boxes = content.boxes;
    job.MoreInfo = content.moreInfo;
    // A sheet not yet stamped with its origin started today.
    job.OriginTime = content.originTime != 0 ? content.originTime
                                             : toStoredDate(windows.station().env.clock->now().date());
    job.Desk = GetCallsheetDesk(windows, windows.page.ActiveCallsheet);
}

// Option n is used as an index without a check, so it must be an existing status option.
bool SetCallsheetStatus(CallsheetWindowSet& windows, int n)
{
    frmCallSheet* sheet = windows.activeWindow();
    if (!sheet)
        return false;
    windows.page.CallsheetsLoading = true;
    sheet->Options[n]->setChecked(true);
    windows.page.CallsheetsLoading = false;
    // Set by hand, because the option was changed under the loading flag; the sheet counts as
    // edited before it is written.
    windows.page.CallsheetEdited = true;
    const bool written = WriteFormToFile(windows);
    windows.ColorCallsheetWindow(windows.page.ActiveCallsheet);
    return written;
}

CallsheetForJobCreation::CallsheetForJobCreation(CallsheetWindowSet& windows, frmCallSheet& window)
    : windows_(windows)
    , window_(&window)
{
}

// The window is held by a QPointer, which turns null when the window is destroyed; the text calls
// then give an empty string and the setters do nothing.
QString CallsheetForJobCreation::boxText(int n) const
{
    return window_ ? window_->txtBox[n]->text() : QString();
}

QString CallsheetForJobCreation::telephoneSuffix(int n) const
{
    // Not every box has an extension field, so the entry itself may be null even while the window
    // exists.
    QLineEdit* box = window_ ? window_->txtTelSffx[n] : nullptr;
    return box ? box->text() : QString();
}

void CallsheetForJobCreation::setBoxText(int n, const QString& text)
{
    if (!window_)
        return;
    windows_.page.CallsheetsLoading = true;
    window_->txtBox[n]->setText(text);
    windows_.page.CallsheetsLoading = false;
}

void CallsheetForJobCreation::showBoxPlain(int n)
{
    if (!window_)
        return;
    QPalette p = window_->txtBox[n]->palette();
    p.setColor(QPalette::Base, Qt::white);
    window_->txtBox[n]->setPalette(p);
}

int CallsheetForJobCreation::callsheetNumber() const
{
    return windows_.GetCallsheetNumberOfWindow(windows_.page.ActiveCallsheet);
}

int CallsheetForJobCreation::callsheetCount() const
{
    return windows_.page.CallsheetCount;
}

void CallsheetForJobCreation::takeIntoNewJob(NewJob& job) const
{
    TakeCallsheetIntoNewJob(windows_, job);
}

bool CallsheetForJobCreation::setStatus(int n)
{
    return SetCallsheetStatus(windows_, n);
}

void CallsheetForJobCreation::creationWindowDone()
{
    windows_.InvoiceWindowDone = true;
}

bool CallsheetForJobCreation::surveyed() const
{
    return window_ && window_->chkSrvd->isChecked();
}

void CallsheetForJobCreation::markSurveyed()
{
    if (window_)
        window_->chkSrvd->setChecked(true);
}

} // namespace wf
