// The sample job with parts fills the claim form's parts-used table: the fuse its
// technician used from his stock, then the igniter received on its request, counted
// once (the one asked of a second supplier, on back order, is not listed).

#include "support/sample_program.h"

#include "claims/ui/frmprintclaims.h"
#include "core/numbers.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace sampleparts {
namespace {

using test::SampleProgram;

TEST(SamplePartsTable, TheSampleJobWithPartsFillsTheClaimFormsTable)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    SampleProgram program(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    ASSERT_TRUE(program.start());
    const qsizetype told = program.dialogs.transcript().size();

    program.window->activateWindow();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : program.window.get(), Qt::Key_F4, Qt::AltModifier);
    SampleProgram::settle();
    auto* w = qobject_cast<frmPrintClaims*>(SampleProgram::loaded(QStringLiteral("frmPrintClaims")));
    ASSERT_NE(w, nullptr);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w), Qt::Key_N);
    SampleProgram::settle();
    ASSERT_EQ(w->PartsRows, 7);
    QTest::keyClicks(w->txtInvTrgt, FormatInvoiceNumber(2105));
    QTest::keyClick(w->txtInvTrgt, Qt::Key_Return);
    SampleProgram::settle();
    EXPECT_EQ(program.dialogs.transcript().size(), told) << program.dialogs.lastText().toStdString();

    const auto rowOf = [w](int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << (w->txtParts[c * 7 + r] ? w->txtParts[c * 7 + r]->text() : QStringLiteral("(none)"));
        return cells;
    };
    const QStringList fuse = rowOf(0);
    EXPECT_EQ(fuse.mid(0, 3), (QStringList{"1", "DE-3305", "Thermal Fuse"}));
    EXPECT_FALSE(fuse[3].isEmpty());
    EXPECT_EQ(rowOf(1), (QStringList{"1", "LA-IG440", "OVEN IGNITER", "41.00", "41.00", "", "55012"}));
    EXPECT_EQ(rowOf(2), (QStringList{"", "", "", "", "", "", ""}));

    // Kept as a picture when WF_CLAIMS_SHOT names a folder (run on a display): the
    // form scrolled to its parts table.
    const QString shots = qEnvironmentVariable("WF_CLAIMS_SHOT");
    if (!shots.isEmpty()) {
        w->txtParts[0]->setFocus();
        QTest::qWait(200);
        QDir().mkpath(shots);
        EXPECT_TRUE(program.window->grab().save(shots + QStringLiteral("/frmprintclaims-parts.png")));
    }
}

} // namespace
} // namespace sampleparts
} // namespace wf
