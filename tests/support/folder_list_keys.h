#pragma once

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace wf::test {

// Moves a folder list to the entry named `name` with the arrow keys, and with
// `open` presses Enter on it (a double-click opens the folder).
inline void pickFolderWithKeys(QListWidget* list, const QString& name, bool open)
{
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            row = i;
    ASSERT_GE(row, 0) << "no folder " << name.toStdString();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    while (list->currentRow() < row)
        QTest::keyClick(list, Qt::Key_Down);
    if (open)
        QTest::keyClick(list, Qt::Key_Return);
}

} // namespace wf::test
