// The sales entry window on a copy of the sample installation: F9 and the menu item
// open it silently over the sample's ten newest journal lines, and Ctrl-P prints the
// list it shows.

#include "journals/ui/frmslsenter.h"

#include "core/station.h"
#include "journals/salesjournal.h"
#include "shell/printer_answers.h"
#include "support/sample_program.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

TEST(SalesEntryOnTheSample, F9AndTheMenuItemShowTheTenNewestLines)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(p.start());
    const qint64 count = SalesJournalCount(*p.station);
    ASSERT_GE(count, 10);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    SampleProgram::settle();
    auto* w = qobject_cast<frmSlsEnter*>(SampleProgram::loaded(QStringLiteral("frmSlsEnter")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(p.dialogs.transcript().isEmpty()) << p.dialogs.lastText().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->txtEnterLn);
    EXPECT_EQ(w->JournalRecordCount, count);
    for (int position = 0; position < 10; ++position) {
        const SalesJournalEntry stored = ReadSalesJournalEntry(*p.station, count - 9 + position);
        const SalesSessionLine& shown = w->SessionTable.at(position);
        EXPECT_EQ(shown.recordNumber, count - 9 + position);
        EXPECT_EQ(shown.invoice, stored.InvoiceNumber) << position;
        EXPECT_EQ(shown.customerName, stored.CustomerName) << position;
        EXPECT_EQ(shown.total, Currency::fromDouble(stored.TotalSale)) << position;
    }

    // Ctrl-P prints the list as the window shows it.
    {
        test::PrinterAnswers printer({test::PrinterAnswers::Okay});
        QTest::keyClick(w->txtEnterLn, Qt::Key_P, Qt::ControlModifier);
        SampleProgram::settle();
        EXPECT_EQ(printer.pending(), 0);
    }
    EXPECT_EQ(p.printed.size(), 1);

    // Closed with Exit, then the menu item opens it again.
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    SampleProgram::settle();
    ASSERT_EQ(SampleProgram::loaded(QStringLiteral("frmSlsEnter")), nullptr);
    QAction* item = p.window->menuItem(QStringLiteral("mnuSlsEntr"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    SampleProgram::settle();
    auto* again = qobject_cast<frmSlsEnter*>(SampleProgram::loaded(QStringLiteral("frmSlsEnter")));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->SessionTable.at(9).recordNumber, count);
    EXPECT_TRUE(p.dialogs.transcript().isEmpty()) << p.dialogs.lastText().toStdString();
}

} // namespace
} // namespace wf
