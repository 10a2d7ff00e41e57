// The mini survey on a copy of the sample installation, through the program's own
// windows: a call taken without the call sheet's survey becomes a job only once the
// survey job creation shows has been answered.

#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "files/callsheetfile.h"
#include "files/jobrecord.h"
#include "files/jobscreatedcounts.h"
#include "jobs/ui/frminvprint.h"
#include "reports/ui/frmminisurvey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>


namespace wf {
namespace {

using test::InModal;
using test::SampleProgram;

// The key goes to whichever widget has the focus, not to a named one, so a caller must first have
// put the focus where the key belongs.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    SampleProgram::settle();
}

void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
    SampleProgram::settle();
}

// A real click near the left edge, halfway down, moves the focus into the box; the type() and
// press() calls that follow depend on that.
void clickInto(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    SampleProgram::settle();
}

// The stored sheet of that customer, as the call sheet file holds it.
CallsheetRecord storedSheet(Station& station, const QString& name)
{
    QFile file(station.paths.CllShtFlPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Slots are numbered from 1 and their byte positions also count from 1, hence the minus 1 for
    // mid(), which counts from 0. An empty result from the decoder means the slot was read, and
    // the first slot with the name wins.
    for (int n = 1; n <= CountCallsheetSlots(bytes.size()); ++n) {
        CallsheetRecord r;
        if (DecodeCallsheetRecord(bytes.mid(CallsheetSlotPosition(n) - 1, callsheetfile::SlotLength), r).isEmpty() &&
            r.CustomerName.trimmed() == name)
            return r;
    }
    // A function that returns a value cannot use the ASSERT macros, so the failure is added here
    // and an empty record goes back to the caller.
    ADD_FAILURE() << "no stored sheet of " << name.toStdString();
    return {};
}

TEST(MiniSurveyOnTheSample, OkAsksTheSurveyAndTypingTwoRecordsAndCreatesTheJob)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(p.start());
    // The sample's counts as its survey left them.
    QFile sampleCounts(p.station->paths.JbsCrtdQPath);
    ASSERT_TRUE(sampleCounts.open(QIODevice::ReadOnly));
    // Read before any job is created, so the two additions below describe exactly what this one
    // call must change: 57,12,3,1,6,2,4 would become 58,12,4,1,6,2,4.
    JobsCreatedCounts expected = ReadJobsCreatedCountsLine(QString::fromLatin1(sampleCounts.readLine()).trimmed()).counts;
    sampleCounts.close();
    expected.add(JobsCreatedCounts::JobsCreated, 1);
    expected.add(JobsCreatedCounts::MiniContinuation, 1);

    // A customer found in the database, an appointment and the work: no full survey,
    // which is switched on only now.
    frmCallSheet* sheet = nullptr;
    // Takes the first call sheet window whose customer box is blank, so no sheet already in use is
    // overwritten; a number without a window is passed over.
    for (int k = 1; k <= 4 && !sheet; ++k)
        if (frmCallSheet* w = p.callsheets().window(k); w && w->txtBox[0]->text().trimmed().isEmpty())
            sheet = w;
    ASSERT_NE(sheet, nullptr);
    clickInto(sheet->txtBox[0]);
    type(QStringLiteral("okonkwo"));
    press(Qt::Key_F1);
    press(Qt::Key_Return);
    ASSERT_EQ(sheet->txtBox[0]->text(), QStringLiteral("OKONKWO, GRACE"));
    clickInto(sheet->txtBox[12]);
    // Agrees with the day the program was started on: 14 December 2026 is a Monday.
    type(QStringLiteral("14 mon 1-4"));
    clickInto(sheet->txtBox[13]);
    type(QStringLiteral("washer leaks"));
    p.station->net.SourceSurveyOn = true;
    // The sheet must start unmarked, or the check for the mark at the end would prove nothing.
    ASSERT_FALSE(sheet->chkSrvd->isChecked());

    bool surveyShown = false;
    // A survey the keys left open fails the test rather than waiting for ever.
    QTimer stuck;
    // The timer is local to the test, so it dies with it and cannot fire into a later one. While a
    // modal window is waiting, its event loop still lets the timeout run.
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] {
        if (Form* survey = SampleProgram::loaded(QStringLiteral("frmMiniSurvey")); survey && survey->isVisible()) {
            ADD_FAILURE() << "the survey was still waiting";
            survey->Hide();
        }
    });
    stuck.start(30000);
    QString question;
    // The first function opens the window and the second works in it while it is modal. The survey
    // is nested the same way inside the creation window, so both have closed before the checks
    // below run.
    const bool created = InModal(QStringLiteral("frmInvPrint"), [] { press(Qt::Key_J, Qt::AltModifier); },
                                [&](Form& f) {
                                    auto& create = static_cast<frmInvPrint&>(f);
                                    type(QStringLiteral("RM"));
                                    create.cboDept->setFocus(Qt::TabFocusReason);
                                    type(QStringLiteral("LAUNDRY"));
                                    QTest::mouseClick(create.optNoPrint, Qt::LeftButton, {},
                                                      create.optNoPrint->rect().center());
                                    surveyShown = InModal(
                                        QStringLiteral("frmMiniSurvey"),
                                        [&] { QTest::mouseClick(create.cmdPrint, Qt::LeftButton); },
                                        [&](Form& s) {
                                            auto& survey = static_cast<frmMiniSurvey&>(s);
                                            EXPECT_TRUE(survey.isModal());
                                            // The keys go to the survey once it is the active window.
                                            ASSERT_TRUE(QTest::qWaitForWindowActive(&survey));
                                            // The first key only puts away the explanation and is
                                            // not taken as an answer. The question is read before
                                            // the next key, because 2 answers it, records at once
                                            // without Enter and closes the survey.
                                            press(Qt::Key_Space);
                                            question = survey.cboAdList_Text->text();
                                            press(Qt::Key_2);
                                        });
                                });
    ASSERT_TRUE(created) << "the creation window did not open";
    EXPECT_TRUE(surveyShown) << "OK did not show the mini survey";
    // An ASSERT that fails inside the survey's function leaves only that function, so the question
    // would still be empty here.
    EXPECT_EQ(question, QStringLiteral("Is this job . . ."));
    // Closing must unload both windows, not just hide them.
    EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmMiniSurvey")), nullptr);
    EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmInvPrint")), nullptr) << "the creation window stayed";

    QFile counts(p.station->paths.JbsCrtdQPath);
    ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
    // Compares the whole file, line ending included, so anything left over after the counts would
    // fail too.
    EXPECT_EQ(counts.readAll(), JobsCreatedCountsLine(expected));
    EXPECT_TRUE(sheet->chkSrvd->isChecked());
    // Read back from the disk, since the checked box alone would not show that the mark was saved.
    const CallsheetRecord stored = storedSheet(*p.station, QStringLiteral("OKONKWO, GRACE"));
    EXPECT_EQ(stored.Surveyed, QStringLiteral("1"));
    QFile jobs(p.station->paths.WipFilePath);
    ASSERT_TRUE(jobs.open(QIODevice::ReadOnly));
    const QByteArray bytes = jobs.readAll();
    // Without a full record in the file, right() would hand over fewer bytes than a record needs.
    ASSERT_GE(bytes.size(), JobRecord::Length);
    // The new job is expected at the end of the file, so its last record length of bytes is
    // decoded.
    const JobRecord last = JobRecord::fromRecord(bytes.right(JobRecord::Length));
    EXPECT_EQ(last.InvoiceNumber, 2120);
    EXPECT_EQ(last.CustomerName.trimmed(), QStringLiteral("OKONKWO, GRACE"));
    // No message box may have appeared on the way; if one did, its text is printed with the
    // failure.
    EXPECT_EQ(p.dialogs.transcript().size(), 0) << p.dialogs.texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace wf
