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
    for (const std::function<bool()>& question : unsavedEditsQuestions_)
        if (question && question())
            return true;
    return false;
}

} // namespace wf
