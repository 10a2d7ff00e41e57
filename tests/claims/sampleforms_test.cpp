// The finished forms on a copy of the sample installation: its first start moves the
// shipped definitions to the server without a word, and each of them builds silently
// in the window that Alt-F4 opens.

#include "support/sample_program.h"

#include "claims/ui/frmprintclaims.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/claimrecords.h"
#include "files/jobrecord.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

TEST(SampleFinishedForms, TheFirstStartMovesTheDefinitionsToTheServerAndEachBuildsSilently)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    for (const char* name : {"GENERIC.FRM", "NARDA.FRM", "CUSTOM.FRM"})
        ASSERT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;

    SampleProgram program(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    // A "Fix needed" box (or any other) would fail the start: none is scripted.
    ASSERT_TRUE(program.start());
    Station& s = *program.station;
    for (const QString& path : {s.paths.GenericFrmPath, s.paths.NardaFrmPath, s.paths.CustomFrmPath}) {
        EXPECT_TRUE(fileExists(path)) << path.toStdString();
        EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + nameOfPath(path).toUpper())) << path.toStdString();
    }
    // The logo stays with the program.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MyLogo.Bmp")));

    const qsizetype told = program.dialogs.transcript().size();
    program.window->activateWindow();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : program.window.get(), Qt::Key_F4, Qt::AltModifier);
    SampleProgram::settle();
    auto* w = qobject_cast<frmPrintClaims*>(SampleProgram::loaded(QStringLiteral("frmPrintClaims")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w), Qt::Key_N);
    SampleProgram::settle();
    EXPECT_EQ(w->FormTypeName, QStringLiteral("Narda"));
    EXPECT_EQ(w->PartsRows, 7);
    for (int type : {0, 1}) {
        QTest::mouseClick(w->optSelectForm[type], Qt::LeftButton);
        SampleProgram::settle();
    }
    EXPECT_EQ(w->FormTypeName, QStringLiteral("Custom"));
    EXPECT_EQ(w->PartsRows, 8);
    EXPECT_EQ(program.dialogs.transcript().size(), told) << program.dialogs.lastText().toStdString();
}

// Alt-F4, N, a sample job's invoice number and Enter fill the claim form with that
// job, its linked unit's boxes among them; kept as a picture when WF_CLAIMS_SHOT names
// a folder (run on a display).
// The sample program with the claim form open (Alt-F4, "N") and the sample's job 5
// gathered into it by its invoice number and Enter.
struct SampleClaimForm {
    QTemporaryDir temp;
    std::unique_ptr<SampleProgram> program;
    JobRecord job;
    frmPrintClaims* w = nullptr;
    qsizetype told = 0;

    void open()
    {
        const QString folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
        program = std::make_unique<SampleProgram>(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        ASSERT_TRUE(program->start());
        Station& s = *program->station;
        {
            JobsCurrentReadOpen open(s.catalogue);
            job = ReadJobRecord(s.catalogue, 5);
        }
        told = program->dialogs.transcript().size();
        program->window->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : program->window.get(), Qt::Key_F4, Qt::AltModifier);
        SampleProgram::settle();
        w = qobject_cast<frmPrintClaims*>(SampleProgram::loaded(QStringLiteral("frmPrintClaims")));
        ASSERT_NE(w, nullptr);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w),
                        Qt::Key_N);
        SampleProgram::settle();
        ASSERT_TRUE(w->txtInvTrgt->hasFocus());
        QTest::keyClicks(w->txtInvTrgt, FormatInvoiceNumber(job.InvoiceNumber));
        QTest::keyClick(w->txtInvTrgt, Qt::Key_Return);
        SampleProgram::settle();
    }

    // Transmit to the processor of the answer, the claim file chosen in the temporary
    // folder; returns that file's path and keeps the texts of the boxes shown.
    QString transmit(int answer, QStringList& shown)
    {
        const QString path = temp.path() + QStringLiteral("/sample.clm");
        program->dialogs.setFallback([&shown, path, answer](const DialogRequest& r) {
            if (r.kind == DialogKind::SaveFile)
                return DialogReply{0, path, true};
            shown << r.text;
            if (r.kind == DialogKind::Options)
                return DialogReply{answer, QString(), true};
            return DialogReply{int(Answer::Ok), QString(), true};
        });
        QTest::mouseClick(w->cmdTransmit, Qt::LeftButton);
        SampleProgram::settle();
        return path;
    }
};

TEST(SampleFinishedForms, AnInvoiceNumberAndEnterFillTheClaimFormWithItsJob)
{
    SampleClaimForm sample;
    ASSERT_NO_FATAL_FAILURE(sample.open());
    SampleProgram& program = *sample.program;
    const JobRecord& job = sample.job;
    frmPrintClaims* w = sample.w;
    const qsizetype told = sample.told;
    // The job is linked to unit 1 of the unit database, and its make box holds the
    // unit's make, as job creation turned the call sheet's link into it.
    EXPECT_EQ(RTrimBlanks(job.Make), QStringLiteral("NORDALE"));

    EXPECT_EQ(program.dialogs.transcript().size(), told) << program.dialogs.lastText().toStdString();
    EXPECT_EQ(w->caption(), QStringLiteral("Editing freshly gathered data . . ."));
    EXPECT_EQ(w->LoadedInvoiceNumber, job.InvoiceNumber);
    // The job's two visits and its completion, as its technician reported them.
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("InvNmbr"), FormatInvoiceNumber(job.InvoiceNumber)},
        {QStringLiteral("CstmrNm"), GetTextBeforeDoubleBlank(job.CustomerName)},
        {QStringLiteral("ItmMk"), QStringLiteral("NORDALE")},
        // No service location was entered: the customer stands there, last name and
        // initial, in the box the claim files read the consumer's name from.
        {QStringLiteral("LctnNm"), QStringLiteral("HOLLINGSWORTH T.")},
        {QStringLiteral("TchThr1"), QStringLiteral("LO")},
        {QStringLiteral("StrtTm1"), QStringLiteral("12:05")},
        {QStringLiteral("EndTm2"), QStringLiteral("14:15")},
        {QStringLiteral("CmpltnDt"), QStringLiteral("12/10/26")},
        // The linked unit: model, serial and other numbers, purchase date and dealer;
        // the claim form joins the other number to the item type.
        {QStringLiteral("ItmTp"), QStringLiteral("RANGE - W-2291")},
        {QStringLiteral("Mdl"), QStringLiteral("NR-30G4")},
        {QStringLiteral("Srl"), QStringLiteral("NG4418827")},
        {QStringLiteral("Othr"), QStringLiteral("W-2291")},
        {QStringLiteral("PrchsDt"), QStringLiteral("04/18/23")},
        {QStringLiteral("Dlr"), QStringLiteral("TARNLEIGH APPLIANCE")},
    };
    int filled = 0;
    for (QLineEdit* box : w->txtBox) {
        if (!box)
            continue;
        for (const auto& [tag, value] : expected)
            if (EqualsNoCase(frmPrintClaims::Tag(box), tag)) {
                EXPECT_EQ(box->text(), value) << tag.toStdString();
                ++filled;
            }
    }
    EXPECT_EQ(filled, int(expected.size()));

    // The archived job recorded to the sales journal shows the recorded total.
    w->txtInvTrgt->setFocus();
    w->txtInvTrgt->selectAll();
    QTest::keyClicks(w->txtInvTrgt, QStringLiteral("02100"));
    QTest::keyClick(w->txtInvTrgt, Qt::Key_Return);
    SampleProgram::settle();
    EXPECT_EQ(program.dialogs.transcript().size(), told) << program.dialogs.lastText().toStdString();
    EXPECT_EQ(w->JobSource, QStringLiteral("ArchivedWip"));
    EXPECT_TRUE(w->RecordedTotalsWarning);
    EXPECT_TRUE(w->AlreadyRecordedToJournal);
    for (QLineEdit* box : w->txtBox)
        if (box && EqualsNoCase(frmPrintClaims::Tag(box), QStringLiteral("TotalSale")))
            EXPECT_EQ(box->text(), QStringLiteral("127.92"));

    const QString shots = qEnvironmentVariable("WF_CLAIMS_SHOT");
    if (!shots.isEmpty()) {
        // The picture shows the current job again.
        w->txtInvTrgt->selectAll();
        QTest::keyClicks(w->txtInvTrgt, FormatInvoiceNumber(job.InvoiceNumber));
        QTest::keyClick(w->txtInvTrgt, Qt::Key_Return);
        SampleProgram::settle();
        // Page Up shows the top of the form, with the job's blocks.
        QTest::keyClick(w->txtInvTrgt, Qt::Key_PageUp);
        QTest::qWait(200);
        QDir().mkpath(shots);
        EXPECT_TRUE(program.window->grab().save(shots + QStringLiteral("/frmprintclaims-loaded.png")));
    }
}

TEST(SampleFinishedForms, TransmitWritesTheGatheredJobsClaim)
{
    SampleClaimForm sample;
    ASSERT_NO_FATAL_FAILURE(sample.open());
    frmPrintClaims* w = sample.w;
    QStringList told;
    QFile file(sample.transmit(1, told));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << told.join(QLatin1Char('\n')).toStdString();
    QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    // Only the processor question was asked: no confirmation, no warning for the job's boxes.
    EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    const QByteArray key = toCp1252(PadToLength(w->txtBox[44]->text(), 10) + PadToLength(w->txtBox[26]->text(), 6));
    QByteArrayList types;
    for (const QByteArray& line : lines) {
        ASSERT_EQ(line.size(), 201);
        EXPECT_TRUE(line.endsWith('\r'));
        EXPECT_EQ(line.left(16), key);
        types << line.mid(16, 2);
    }
    // The job's note in one piece, its work notes in two, its two visits and its two parts.
    EXPECT_EQ(types.join(' '), QByteArray("01 02 03 04 04 05 05 06 06"));
    // The consumer's last name and initial, the name written without its comma.
    EXPECT_EQ(lines[1].mid(18, 15), QByteArray("HOLLINGSWORTH  "));
    EXPECT_EQ(lines[1].mid(34, 15), QByteArray("T.             "));
    // Both visits were on 12/10 (their date boxes say so), the call taken on 12/07:
    // each visit record carries the visit's day.
    EXPECT_EQ(lines[5].mid(18, 16), QByteArray("1205P1240P121026"));
    EXPECT_EQ(lines[6].mid(18, 16), QByteArray("1330P1415P121026"));
    EXPECT_EQ(lines[7].mid(27, 14), QByteArray("DE-3305       "));
}

TEST(SampleFinishedForms, TransmitWritesTheGatheredJobsOneLineClaims)
{
    const struct {
        int answer;
        int length;
        int keyAt, keyWidth; // where box 44 stands
        int makeAt, makeWidth; // box 1 as typed
        int firstAt, firstWidth, lastAt, lastWidth; // the consumer's first and last name
    } rows[] = {{2, 2396, 5, 16, 85, 24, 129, 20, 149, 20}, {3, 3351, 98, 15, 219, 20, 113, 20, 133, 15}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        SampleClaimForm sample;
        ASSERT_NO_FATAL_FAILURE(sample.open());
        frmPrintClaims* w = sample.w;
        QStringList told;
        QFile file(sample.transmit(row.answer, told));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << told.join(QLatin1Char('\n')).toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(bytes.size(), row.length + 2);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\n'), 1);
        EXPECT_EQ(bytes.mid(row.keyAt - 1, row.keyWidth), toCp1252(PadToLength(w->txtBox[44]->text(), row.keyWidth)));
        // The gathered job fills the make.
        EXPECT_FALSE(TrimBlanks(w->txtBox[1]->text()).isEmpty());
        EXPECT_EQ(bytes.mid(row.makeAt - 1, row.makeWidth), toCp1252(PadToLength(QStringLiteral("NORDALE"), row.makeWidth)));
        // The consumer by last name and initial, the last name without a comma.
        EXPECT_EQ(bytes.mid(row.firstAt - 1, row.firstWidth), toCp1252(PadToLength(QStringLiteral("T."), row.firstWidth)));
        EXPECT_EQ(bytes.mid(row.lastAt - 1, row.lastWidth),
                  toCp1252(PadToLength(QStringLiteral("HOLLINGSWORTH"), row.lastWidth)));
    }
}

// The claim form's handling cancels the parts the job used: no parts are billed, so
// none are taxed, and the total is what the summed boxes hold; the claim sent says
// what the form shows.
TEST(SampleFinishedForms, HandlingThatCancelsThePartsLeavesThemUntaxedOnTheFormAndInItsClaim)
{
    SampleClaimForm sample;
    ASSERT_NO_FATAL_FAILURE(sample.open());
    frmPrintClaims* w = sample.w;
    const auto tagged = [w](const char* tag) {
        for (QLineEdit* box : w->txtBox)
            if (box && EqualsNoCase(frmPrintClaims::Tag(box), QLatin1String(tag)))
                return box->text();
        ADD_FAILURE() << "no box tagged " << tag;
        return QString();
    };
    const double partsTotal = ParseNumberWithCommas(tagged("TtldParts"));
    ASSERT_GT(partsTotal, 0);
    ASSERT_EQ(ParseNumberWithCommas(tagged("Handling")), -partsTotal);
    EXPECT_EQ(tagged("PartsSold"), QStringLiteral("0.00"));
    EXPECT_EQ(tagged("SCallSold"), QStringLiteral("0.00"));
    EXPECT_EQ(tagged("LaborSold"), QStringLiteral("0.00"));
    EXPECT_EQ(tagged("TaxOnSale"), QString());
    EXPECT_EQ(tagged("TotalSale"), QString());
    EXPECT_FALSE(w->LayoutChanged) << "the gathered form counts as unedited";

    QStringList told;
    QFile file(sample.transmit(2, told));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << told.join(QLatin1Char('\n')).toStdString();
    const QByteArray line = file.readAll();
    ASSERT_EQ(line.size(), servicebenchclaim::LineLength + 2);
    // The parts, the labour, the tax twice and the total, eight digits each.
    const auto& widths = servicebenchclaim::FieldWidths;
    const int amountsAt = std::accumulate(widths.begin(), widths.begin() + 40, 0);
    EXPECT_EQ(line.mid(amountsAt, 40), QByteArray(40, '0'));
}

} // namespace
} // namespace wf
