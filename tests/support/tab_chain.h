#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace wf::test {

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
