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

} // namespace wf::test
