#pragma once

#include <QString>

namespace wf {

struct NewJob;

// What the job creation window needs of the call sheet it is made for: the sheet's
// boxes, its place in the call sheet file, what it puts into the new job and the
// status it is given. The call sheet windows implement it; the window sees nothing
// else of them.
class JobCreationCallsheet {
public:
    virtual ~JobCreationCallsheet() = default;

    // Box n (0 to 13) of the sheet as it stands, and the extension of telephone box
    // n (3, 4, 8 or 9); empty once the sheet's window is gone.
    virtual QString boxText(int n) const = 0;
    virtual QString telephoneSuffix(int n) const = 0;
    // Puts the text into box n as the program's own change, not the user's edit.
    virtual void setBoxText(int n, const QString& text) = 0;
    // Shows box n on white again, as a box the checks have just rewritten.
    virtual void showBoxPlain(int n) = 0;
    // The number of the sheet in use and how many sheets the file holds.
    virtual int callsheetNumber() const = 0;
    virtual int callsheetCount() const = 0;
    // Puts what the sheet in use holds into the job being created.
    virtual void takeIntoNewJob(NewJob& job) const = 0;
    // Selects status option n of the sheet in use and writes the sheet; false when it
    // could not be written (the user has been told).
    virtual bool setStatus(int n) = 0;
    // The window was left without creating a job.
    virtual void creationWindowDone() = 0;
    // The sheet's surveyed mark (chkSrvd), set once the job-source survey was taken
    // for it; false once the sheet's window is gone.
    virtual bool surveyed() const = 0;
    virtual void markSurveyed() = 0;
};

} // namespace wf
