/*
 * Answers whether edits are waiting to be saved, by asking the call sheet pages and the questions
 * the windows registered, and stopping at the first yes.
 */
#include "shell/ui/mainwindow.h"

#include "shell/ui/callsheetpages.h"

#include <QCoreApplication>

namespace wf {

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool MainWindow::UnsavedEditsPending() const
{
    if (const CallsheetPages* pages = callsheetPages(); pages && pages->hasUnsavedEdits())
        return true;
    return UnsavedEditsOutsideCallsheets();
}

bool MainWindow::UnsavedEditsOutsideCallsheets() const
{
    for (const UnsavedEditsQuestion& question : unsavedEditsQuestions_)
        if (question.ask && question.ask())
            return true;
    return false;
}

bool MainWindow::UnsavedEditsIn(const QString& windowName) const
{
    // An empty name matches nothing, so questions registered without a name cannot be reached
    // here; case is ignored.
    for (const UnsavedEditsQuestion& question : unsavedEditsQuestions_)
        if (!windowName.isEmpty() && question.windowName.compare(windowName, Qt::CaseInsensitive) == 0 &&
            question.ask && question.ask())
            return true;
    return false;
}

} // namespace wf
