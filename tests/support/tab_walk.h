#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace wf::test {

// The controls the Tab key reaches, by object name, from the one that has the focus:
// real Tab presses, at most `presses`, stopping where the walk leaves the window's
// controls (for the window itself or another window) or comes back to where it began.
inline QStringList TabWalk(const QWidget* window, int presses)
{
    QStringList reached;
    QWidget* start = QApplication::focusWidget();
    for (int n = 0; n < presses && start; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start || now == window || !window->isAncestorOf(now))
            break;
        reached << now->objectName();
    }
    return reached;
}

// The object names of the controls Tab reaches from `start`, `start` first, pressing
// Tab with real key presses until the chain comes back to `start` or `limit` controls
// are passed.
inline QStringList TabChain(QWidget* start, int limit = 100)
{
    QStringList names;
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (int k = 0; k < limit; ++k) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (k > 0 && focus == start))
            break;
        names << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }
    return names;
}

} // namespace wf::test
