// A check deposit on the sample installation through the real program: the funds window
// opened with Ctrl-F9, checks marked by a right-click and a typed check number, the
// report printed to a PDF file, and the deposit entry and the receipts' DateOut written
// as the record's layout has them.

#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "files/fundsjournal.h"
#include "journals/fundsjournal.h"
#include "journals/fundsview.h"
#include "journals/ui/frmfunds.h"
#include "shell/ui/frmsetprinter.h"
#include "support/qt_printers.h"
#include "support/sample_program.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::InModal;
using test::SampleProgram;

// Goes to whichever widget has the focus, as the keyboard would, because the focus moves between
// the window and its controls during the marking. The fallback serves when nothing has it.
void press(Qt::Key key, QWidget* fallback)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : fallback, key);
    SampleProgram::settle();
}

TEST(DepositsOnTheSample, AChecksDepositIsMarkedPrintedToPdfAndRecorded)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(9, 0)));
    ASSERT_TRUE(p.start());
    Station& s = *p.station;
    // The whole journal as it stood before the deposit, the base for the expected bytes at the
    // end.
    const QByteArray before = [&] {
        QFile f(s.paths.FndsJrnlPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Asked for before the deposit is recorded, since recording one moves the series on by one.
    const qint32 number = NextDepositNumber(s, FundsKind::ChecksDeposited);

    p.window->activateWindow();
    SampleProgram::settle();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : p.window.get(), Qt::Key_F9, Qt::ControlModifier);
    SampleProgram::settle();
    auto* w = qobject_cast<frmFunds*>(SampleProgram::loaded(QStringLiteral("frmFunds")));
    ASSERT_NE(w, nullptr);
    press(Qt::Key_A, w);
    press(Qt::Key_K, w);
    // One check is marked by the mouse and another by its number, and at(1) below needs a second
    // item.
    ASSERT_GE(w->items().size(), 2) << "the sample has fewer than two open checks";
    const FundsItem first = w->items().at(0);
    const FundsItem second = w->items().at(1);
    // A right-click on the first line, the second's check number typed.
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(twipsToPixels(1000), twipsToPixels(97)));
    SampleProgram::settle();
    QTest::keyClicks(w->txtEnter, second.ItemChckNmbr);
    press(Qt::Key_Return, w);
    // Either prompt will do, so the result doesn't hang on whether the typed number fits one open
    // check or several.
    EXPECT_TRUE(w->lblInstrct->text().startsWith(QStringLiteral("Press Enter to accept")) ||
                w->lblInstrct->text().startsWith(QStringLiteral("More than one")));
    const QString shots = qEnvironmentVariable("WF_FUNDS_SHOT");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        // update() merely schedules the painting. The wait runs the event loop so that the grab
        // shows the marks.
        w->update();
        QTest::qWait(200);
        EXPECT_TRUE(p.window->grab().save(shots + QStringLiteral("/frmfunds-deposit-marking.png")));
    }
    press(Qt::Key_Return, w);
    press(Qt::Key_Escape, w);
    ASSERT_TRUE(w->cmdExecute->hasFocus());

    // Both answers are queued first, because the questions come up while the key press on
    // cmdExecute is still being handled.
    p.dialogs.answer(Answer::Yes, QStringLiteral("Was the printout okay?"));
    p.dialogs.answer(Answer::Yes, QStringLiteral("Do you intend to proceed with this deposit"));
    ASSERT_TRUE(InModal(
        QStringLiteral("frmSetPrinter"), [&] { QTest::keyClick(w->cmdExecute, Qt::Key_Return); },
        [](Form& chooser) { QTest::mouseClick(static_cast<frmSetPrinter&>(chooser).cmdOK, Qt::LeftButton); }));
    SampleProgram::settle();
    EXPECT_EQ(p.dialogs.pending(), 0);
    ASSERT_EQ(p.printed.size(), 1);
    QFile pdf(p.printed[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
    if (!shots.isEmpty()) {
        // QFile::copy refuses to overwrite, so a picture left by an earlier run would make it
        // fail.
        QFile::remove(shots + QStringLiteral("/frmfunds-deposit.pdf"));
        EXPECT_TRUE(QFile::copy(p.printed[0], shots + QStringLiteral("/frmfunds-deposit.pdf")));
    }

    QByteArray want = before;
    const double today = toStoredDate(day);
    // Records count from 1 and DateOut is the eight-byte double at offset 40. For record 3 that is
    // 2 * 48 + 40, byte 136.
    for (const FundsItem& item : {first, second})
        qToLittleEndian(today, want.data() + (item.ItemRcrd - 1) * FundsJournalEntry::Length + 40);
    QByteArray deposit(48, ' ');
    // The deposit's own date carries the time of day, while the receipts get the bare date of
    // their marks.
    qToLittleEndian(toStoredDate(p.clock.now()), deposit.data());
    qToLittleEndian(number, deposit.data() + 8);
    // The item count stands as text at the start of the blank-filled name field, bytes 12 to 26.
    deposit[12] = '2';
    deposit[27] = 'D';
    qToLittleEndian(qint32(0), deposit.data() + 28);
    qToLittleEndian(first.ItemAmnt.units + second.ItemAmnt.units, deposit.data() + 32);
    // A DateOut of zero means that the deposit isn't confirmed yet.
    qToLittleEndian(0.0, deposit.data() + 40);
    want += deposit;
    QFile after(s.paths.FndsJrnlPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing the whole file also shows that no other record was touched.
    EXPECT_EQ(after.readAll(), want);
}

} // namespace
} // namespace wf
