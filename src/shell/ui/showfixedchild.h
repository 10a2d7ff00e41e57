#pragma once

#include "platform/ui/form.h"
#include "shell/ui/mainwindow.h"

#include <QMdiSubWindow>

namespace wf {

class Station;

// A fixed-size child window of the main window: the loaded one, or one made now in
// the main window's fixed frame and loaded, without showing it (a window that serves
// other windows unseen).
template <typename Window>
Window& LoadFixedChildWindow(MainWindow& main, Station& station, double widthTwips, double heightTwips)
{
    Window* window = nullptr;
    for (Form* form : Form::loadedForms())
        if (auto* found = qobject_cast<Window*>(form); found && !found->isUnloaded() && found->window() == &main)
            window = found;
    if (!window) {
        window = new Window(main, station);
        main.addFixedChild(window, widthTwips, heightTwips);
        window->Form_Load();
    }
    return *window;
}

// The same window shown, activated and given the focus.
template <typename Window>
Window& ShowFixedChildWindow(MainWindow& main, Station& station, double widthTwips, double heightTwips)
{
    Window* window = &LoadFixedChildWindow<Window>(main, station, widthTwips, heightTwips);
    window->Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    window->setFocus();
    return *window;
}

} // namespace wf
