// The inventory window on a copy of the sample installation, through the program's
// real windows, keys and PDF printer: an order of the deficient items and a truck's
// restock list, each printed to a PDF file; the two corrections of the office count
// reached from the events menu.

#include "support/sample_program.h"

#include "inventory/ui/frminvntry.h"
#include "shell/ui/frmsetprinter.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::InModal;
using test::SampleProgram;

void press(SampleProgram& p, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : p.window.get(), key, modifiers);
    SampleProgram::settle();
}

// Runs `act` and answers the printer dialog it brings with OK on the printer offered.
bool printWith(const std::function<void()>& act)
{
    return InModal(QStringLiteral("frmSetPrinter"), act, [](Form& chooser) {
        QTest::mouseClick(static_cast<frmSetPrinter&>(chooser).cmdOK, Qt::LeftButton);
    });
}

bool isPdf(const QString& path)
{
    QFile pdf(path);
    return pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-" && pdf.size() > 1000;
}

TEST(InventoryOnTheSample, AnOrderAndATrucksRestockListPrintToPdfFiles)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(9, 0)));
    ASSERT_TRUE(p.start());

    press(p, Qt::Key_F10);
    auto* w = qobject_cast<frmInvntry*>(SampleProgram::loaded(QStringLiteral("frmInvntry")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    press(p, Qt::Key_O);
    press(p, Qt::Key_D);
    ASSERT_EQ(w->state().QryTp, QStringLiteral("GetOrderQty"));
    ASSERT_GT(w->state().NeedsCount, 0);
    QTest::keyClicks(w->txtEnter, QStringLiteral("3"));
    press(p, Qt::Key_Return);
    ASSERT_TRUE(printWith([&] { press(p, Qt::Key_Escape); })) << "no printer was asked for the order";
    ASSERT_EQ(p.printed.size(), 1);
    EXPECT_TRUE(isPdf(p.printed[0])) << p.printed[0].toStdString();

    // RM's truck: its needs reviewed, the list printed with the button.
    // The offscreen platform hands the focus back to no window after the modal dialog.
    p.window->activateWindow();
    w->cmdExit->setFocus();
    SampleProgram::settle();
    press(p, Qt::Key_T);
    press(p, Qt::Key_N);
    QTest::keyClicks(w->cboFndItm, QStringLiteral("RM"));
    SampleProgram::settle();
    ASSERT_EQ(w->state().QryTp, QStringLiteral("GetTrnsfrQty"));
    ASSERT_TRUE(w->cmdPrint->isVisible());
    ASSERT_TRUE(printWith([&] { QTest::mouseClick(w->cmdPrint, Qt::LeftButton); }));
    ASSERT_EQ(p.printed.size(), 2);
    EXPECT_TRUE(isPdf(p.printed[1])) << p.printed[1].toStdString();
    EXPECT_EQ(p.dialogs.transcript().size(), 0);
}

TEST(InventoryOnTheSample, BothCorrectionsAreReachedFromTheEventsMenu)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(9, 0)));
    ASSERT_TRUE(p.start());
    QFile list(p.station->paths.IListPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray before = list.readAll();
    list.close();

    press(p, Qt::Key_F10);
    auto* w = qobject_cast<frmInvntry*>(SampleProgram::loaded(QStringLiteral("frmInvntry")));
    ASSERT_NE(w, nullptr);
    press(p, Qt::Key_A);
    press(p, Qt::Key_L);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Quantities of items indicated in office (page 1 of ")));
    EXPECT_GT(w->state().NeedsCount, 0);
    EXPECT_TRUE(w->txtEnter->isVisible());
    press(p, Qt::Key_Return);
    EXPECT_EQ(w->state().CursorLine, 2);
    // Escape before any count ends the list without a question.
    press(p, Qt::Key_Escape);
    EXPECT_FALSE(w->fraCorrection->isVisible());
    press(p, Qt::Key_A);
    press(p, Qt::Key_S);
    EXPECT_EQ(w->state().QryTp, QStringLiteral("GetStockNmbr"));
    EXPECT_TRUE(w->cboFndItm->isVisible());
    press(p, Qt::Key_Escape);
    EXPECT_FALSE(w->fraCorrection->isVisible());
    EXPECT_EQ(p.dialogs.transcript().size(), 0);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), before);
}

} // namespace
} // namespace wf
