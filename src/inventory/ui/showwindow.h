#pragma once

#include "platform/ui/form.h"
#include "shell/ui/mainwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace wf {

class Station;

// The inventory windows of the main window: the loaded one, or one made now in a
// fixed-size MDI frame and loaded; shown, activated and given the focus.
template <typename Window>
Window& ShowInventoryWindow(MainWindow& main, Station& station, int widthTwips, int heightTwips)
{
    Window* window = nullptr;
    for (Form* form : Form::loadedForms())
        if (auto* found = qobject_cast<Window*>(form); found && !found->isUnloaded() && found->window() == &main)
            window = found;
    if (!window) {
        window = new Window(main, station);
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
            window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(window->objectName() + QStringLiteral("_frame"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &Form::unloaded, sub, &QObject::deleteLater);
        window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
        sub->setFixedSize(sub->minimumSizeHint());
        window->Form_Load();
    }
    window->Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    window->setFocus();
    return *window;
}

} // namespace wf
