// The commissions choice of the business reports window through its keys: known
// initials and Enter draw the summary, a person without a commission basis is told
// and nothing is drawn, and initials naming nobody ask for the person's terms.

#include "reports/commissions.h"

#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "reports/salesjournalbytes.h"
#include "reports/ui/frmreports.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::RecordingCanvas;
using test::TestStation;

// The leading blanks belong to the drawn text. The checks look for a whole item in the list of
// drawn texts, so the heading has to match to the last blank.
const QString RexHeading = QStringLiteral("                   Commissions Report for Rex Moon");

class CommissionsWindow : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    std::unique_ptr<frmMDIMenu> main;
    // The form draws into this recorder through a plain pointer, so the recorder has to outlive
    // the form.
    RecordingCanvas echo{std::make_shared<test::RecordedDocument>(), frmReports::SurfaceWidth, 30000};

    CommissionsWindow()
    {
        // Rex Moon is the only person known here. The rates are left to each test, because they
        // decide whether he has a commission basis.
        s.techs.TechCount = 1;
        s.techs.TechNames[1] = "Rex Moon";
        s.techs.TechInitials[1] = "RM";
        QFile journal(s.paths.SlsJrnlPath);
        EXPECT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
        journal.write(QList<QByteArray>{test::sale("040226", 100, 100, 20, 40, 60, 220, 1),
                                        test::sale("040326", 101, 0, 0, 50, 30, 80, 2, "RM", "AHS-JONES")}
                          .join());
    }
    ~CommissionsWindow() override
    {
        // Members are destroyed in reverse order, which would take echo away before main.
        // Resetting main first ends the windows while the recorder they point to still exists.
        main.reset();
        // Deletions put off with deleteLater wait for an event loop, and none runs between tests,
        // so they are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void rates(const QByteArray& bytes)
    {
        QFile f(s.paths.ErngsRtPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void key(QWidget* target, Qt::Key k)
    {
        // A key meant for the form goes to the control inside it that has the focus, as a real key
        // press would. A key meant for a single control is sent to it directly, whatever has the
        // focus.
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<frmReports*>(target) && focus && target->isAncestorOf(focus))
            target = focus;
        QTest::keyClick(target, k);
        // Lets queued events run, so that the checks after a key see its finished effect.
        QApplication::processEvents();
    }
    void type(QLineEdit* box, const QString& text)
    {
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // F11, C, M, the period and the initials typed.
    frmReports* toInitials(const QString& initials)
    {
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The reports have to be installed in the main window before F11 is pressed, since that
        // key is expected to load their form.
        InstallReports(*main, s);
        QTest::keyClick(main.get(), Qt::Key_F11);
        QApplication::processEvents();
        // A form that did not load gives a null pointer, which is passed on; each test asserts on
        // it before going further. An ASSERT cannot be used here because the function returns a
        // value.
        auto* w = qobject_cast<frmReports*>(Form::findLoaded(QStringLiteral("frmReports")));
        if (!w)
            return nullptr;
        w->Form_Activate();
        // Set before the choices are made, so the recorder holds what is drawn from here on.
        w->surfaceEcho = &echo;
        EXPECT_TRUE(w->optCmmsns->isEnabled());
        key(w, Qt::Key_C);
        key(w, Qt::Key_M);
        EXPECT_TRUE(w->optCmmsns->isChecked());
        EXPECT_TRUE(w->optScreen->isChecked());
        type(w->txtStrtDt, QStringLiteral("4/1/26"));
        // Selecting everything makes the typed date replace whatever the box already holds instead
        // of being added to it.
        w->txtEndDt->selectAll();
        type(w->txtEndDt, QStringLiteral("4/7/26"));
        type(w->txtCmTch, initials);
        return w;
    }
    QStringList drawn() const
    {
        // The list gathers the recorder's texts in the order they were drawn. No test empties the
        // recorder, so a check that nothing was drawn has to come before the first report.
        QStringList texts;
        for (const test::DrawnItem& item : echo.document().texts())
            texts << item.text;
        return texts;
    }
};

TEST_F(CommissionsWindow, KnownInitialsAndEnterDrawTheSummary)
{
    // "CmmOnly" in the fourth field is what gives Rex terms; the text before it is his name, by
    // which the line is found.
    rates("Rex Moon, , , CmmOnly, .1, .2, .3, .4, Y\r\n");
    frmReports* w = toInitials(QStringLiteral("rm"));
    ASSERT_NE(w, nullptr);
    // isHidden tells whether the button itself was hidden, apart from the state of its parents.
    // Known initials leave it showing.
    ASSERT_FALSE(w->cmdExecute->isHidden());
    // Enter in the initials box does the work of the button. The lower case "rm" still finds the
    // person and the journal records marked "RM".
    key(w->txtCmTch, Qt::Key_Return);
    EXPECT_TRUE(drawn().contains(RexHeading));
    EXPECT_TRUE(drawn().contains(QStringLiteral("81.00")));  // 50 paid at once, 31 billed
    EXPECT_EQ(w->ReportPersonName, "Rex Moon");
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

TEST_F(CommissionsWindow, NoBasisToldOnEachPressAndNothingDrawn)
{
    // The line exists but its basis field is empty, so the lookup finds the person and still gives
    // no terms.
    rates("Rex Moon, Hourly, 12, , , , , , \r\n");
    frmReports* w = toInitials(QStringLiteral("RM"));
    ASSERT_NE(w, nullptr);
    for (int press = 0; press < 2; ++press) {
        // One answer is queued for each press. If the refusal were remembered and the second press
        // stayed silent, an answer would be left over and the pending count would not be zero.
        ts.dialogs.answer(Answer::Ok, NoCommissionBasisMessage());
        QTest::mouseClick(w->cmdExecute, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(drawn().contains(RexHeading));
}

TEST_F(CommissionsWindow, UnknownInitialsAskForTheTerms)
{
    // The test starts with known initials and changes them afterwards, so it also covers the
    // button being hidden once the box no longer names anybody.
    frmReports* w = toInitials(QStringLiteral("rm"));
    ASSERT_NE(w, nullptr);
    // Unknown initials: Enter asks for the person. Cancel at the last question: no report.
    w->txtCmTch->clear();
    type(w->txtCmTch, QStringLiteral("qq"));
    ASSERT_TRUE(w->cmdExecute->isHidden());
    // Queues the whole conversation in the order the questions come, each answer tied to a part of
    // its prompt. The 45 lies outside 0 to 1, so it brings a message and the same question again,
    // which then gets .5. The answer about the client extra is left to the caller.
    const auto terms = [this](const char* name) {
        ts.dialogs.answer(Answer::Yes, QStringLiteral("There is no person matching these initials"))
            .answerText(QString::fromLatin1(name), QStringLiteral("Enter this person's full name;"))
            .answerText(QStringLiteral("45"), QStringLiteral("the commission rate on Merchandise;"))
            .answer(Answer::Ok, QStringLiteral("fraction from 0 to 1"))
            .answerText(QStringLiteral(".5"), QStringLiteral("the commission rate on Merchandise;"))
            .answerText(QStringLiteral("0"), QStringLiteral("the commission rate on Parts;"))
            .answerText(QStringLiteral(".1"), QStringLiteral("the commission rate on ServiceCalls; and"))
            .answerText(QStringLiteral(".2"), QStringLiteral("additional Labor."));
    };
    terms("Quinn Quick");
    ts.dialogs.answer(Answer::Cancel, QStringLiteral("Add 5% on jobs for HVC-type clients?"));
    // All the questions are asked and answered within this one key press, so the answers have to
    // be queued before it.
    key(w->txtCmTch, Qt::Key_Return);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // Checked before the second round draws its report, as the recorder keeps everything drawn.
    EXPECT_TRUE(drawn().isEmpty());

    // No: the report at once on the typed terms, without the client extra, reading
    // the records of the typed initials (none here).
    terms("Quinn Quick");
    ts.dialogs.answer(Answer::No, QStringLiteral("Add 5% on jobs for HVC-type clients?"));
    key(w->txtCmTch, Qt::Key_Return);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(drawn().contains(QStringLiteral("                   Commissions Report for Quinn Quick")));
    // The answer No is stored as the letter N, the same form the rates file uses. The ratios below
    // show that the accepted .5 was kept and not the refused 45.
    EXPECT_EQ(w->commissionTerms.HomeWarrantyPlus, "N");
    EXPECT_DOUBLE_EQ(w->commissionTerms.MerchandiseCommissionRatio, 0.5);
    EXPECT_DOUBLE_EQ(w->commissionTerms.LaborCommissionRatio, 0.2);

    // A cancelled answer stops at once.
    ts.dialogs.answer(Answer::Yes, QStringLiteral("There is no person matching these initials"))
        .cancelText(QStringLiteral("Enter this person's full name;"));
    key(w->txtCmTch, Qt::Key_Return);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
