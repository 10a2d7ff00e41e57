#include "shell/ui/mainwindow.h"

#include "platform/ui/form.h"
#include "shell/installation.h"

#include <QMdiArea>

namespace wf {

MainWindow::MainWindow(Environment& env, const QString& installFolder, QWidget* parent)
    : QMainWindow(parent)
    , env_(env)
    , mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMDIMenu"));
    setCentralWidget(mdi_);
    const QString name = readBusinessName(installFolder);
    setWindowTitle(name.isEmpty() ? QStringLiteral("Wrenfield") : name);
    resize(twipsToPixels(Form::DesignWidth), twipsToPixels(Form::DesignHeight));
}

} // namespace wf
