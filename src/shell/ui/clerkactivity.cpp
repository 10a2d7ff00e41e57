/*
 * Stamps the clerk's keys and clicks with the program clock through an application-wide event
 * filter. ClerkAtWork and LastClerkActivity read those stamps, finding the filter by its object
 * name among the main window's direct children. FocusReturn stands apart from them: it notes the
 * focus when built and restores it when destroyed.
 */
#include "shell/ui/clerkactivity.h"

#include "platform/clock.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace wf {

KeyPressWatch::KeyPressWatch(const ProgramClock& clock, QObject* parent)
    : QObject(parent)
    , clock_(clock)
{
    // ClerkAtWork and LastClerkActivity search by this name; without it they find no watch.
    setObjectName(QStringLiteral("KeyPressWatch"));
    if (qApp)
        qApp->installEventFilter(this);
}

bool KeyPressWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Events the program posts, such as the keys frmNarrate types, are not spontaneous and leave
    // both times unchanged.
    if (event->spontaneous()) {
        if (event->type() == QEvent::KeyPress)
            last_ = clock_.now();
        else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            lastClick_ = clock_.now();
    }
    return QObject::eventFilter(watched, event);
}

bool ClerkAtWork(const MainWindow& main)
{
    if (const CallsheetPages* pages = main.callsheetPages(); pages && pages->hasUnsavedEdits())
        return true;
    const auto* watch = main.findChild<KeyPressWatch*>(QStringLiteral("KeyPressWatch"), Qt::FindDirectChildrenOnly);
    if (!watch || !watch->lastKeyPress().isValid())
        return false;
    // A key at 10:00:00 counts until 10:00:29.999 and no longer at 10:00:30. A clock set back
    // gives a negative difference, which counts as at work.
    return watch->lastKeyPress().msecsTo(main.env().clock->now()) < qint64(ClerkPauseSeconds) * 1000;
}

QDateTime LastClerkActivity(const MainWindow& main)
{
    const auto* watch = main.findChild<KeyPressWatch*>(QStringLiteral("KeyPressWatch"), Qt::FindDirectChildrenOnly);
    if (!watch)
        return QDateTime();
    const QDateTime key = watch->lastKeyPress();
    const QDateTime click = watch->lastClick();
    if (!key.isValid())
        return click;
    return click.isValid() && click > key ? click : key;
}

FocusReturn::FocusReturn(MainWindow& main)
    : main_(main)
    , window_(QApplication::activeWindow())
    , child_(main.mdiArea() ? main.mdiArea()->activeSubWindow() : nullptr)
    , box_(QApplication::focusWidget())
{
}

FocusReturn::~FocusReturn()
{
    // Goes from the outside in, window, child, then box, because activating a window can itself
    // move the focus. The QPointers turn null for widgets deleted meanwhile, so those are skipped.
    if (window_ && window_->isVisible() && QApplication::activeWindow() != window_)
        window_->activateWindow();
    QMdiArea* area = main_.mdiArea();
    const bool childBack = child_ && area && child_->isVisible();
    if (childBack && area->activeSubWindow() != child_)
        area->setActiveSubWindow(child_);
    if (!box_ || !box_->isVisible() || !box_->isEnabled() || QApplication::focusWidget() == box_)
        return;
    if (child_ && (!childBack || area->activeSubWindow() != child_))
        return;
    box_->setFocus();
}

} // namespace wf
