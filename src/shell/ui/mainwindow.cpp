#include "shell/ui/mainwindow.h"

#include <QCoreApplication>

namespace wf {

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace wf
