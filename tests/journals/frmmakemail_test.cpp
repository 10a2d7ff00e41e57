/*
 * Drives the mailing-list window through a real main window with simulated keys and clicks,
 * checking its pages, its text colour, the ways to open it and the files it writes. The fixture
 * gives each test its own station and shown main window, and looks the form up by name among the
 * loaded forms. The last test is driven by data: each case folder supplies the jobs to put on the
 * station, the dialog texts to expect and the two output files to match byte for byte. Dialog
 * answers are queued before the click that uses them up.
 */
#include "journals/ui/frmmakemail.h"

#include "core/station.h"
#include "journals/mailinglist.h"
#include "journals/mailinglist_fixture.h"
#include "journals/ui/journalsinstall.h"
#include "program/ui/frmmdimenu.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::MailingListFiles;
using test::MailJob;
using test::TestStation;

class MakeMailWindow : public ::testing::Test {
protected:
    MakeMailWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
    }
    // The main window goes first, while the station it was built on still exists. Objects waiting
    // on deleteLater are then destroyed here, so none lingers into the next test.
    ~MakeMailWindow() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A form that is still found but already unloaded counts as closed, so a test can expect null
    // right after Exit without waiting for the deletion itself.
    frmMakeMail* form() const
    {
        auto* w = qobject_cast<frmMakeMail*>(Form::findLoaded(QStringLiteral("frmMakeMail")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // The key goes to whichever widget has the focus, as a real keystroke would, and to the main
    // window when none has it.
    frmMakeMail& altF3()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F3, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Order matters: s refers into t, and main is built on t, so t must be constructed first and
    // destroyed last.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
};

TEST_F(MakeMailWindow, AltF3OpensItOnPageOneAndItsButtonTurnsThePages)
{
    frmMakeMail& w = altF3();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("MakeMailingList"));
    EXPECT_EQ(w.size(), QSize(twipsToPixels(9270), twipsToPixels(4050)));
    EXPECT_FALSE(w.lblExplain->isEnabled());
    EXPECT_TRUE(w.lblExplain->wordWrap());
    EXPECT_TRUE(w.lblExplain->text().startsWith(QStringLiteral("This form allows you to create a MailingList")));
    EXPECT_TRUE(w.lblExplain2->text().startsWith(QStringLiteral("In result, you should have a list")));
    EXPECT_EQ(w.cmdPage->text(), QStringLiteral("NextPage"));
    EXPECT_EQ(w.cmdMakeList->text(), QStringLiteral("MakeList"));
    EXPECT_EQ(w.cmdEsc->text(), QStringLiteral("Exit"));

    click(w.cmdPage);
    EXPECT_TRUE(w.lblExplain->text().startsWith(
        QStringLiteral("There are two concerns you must keep in mind.\n\nFirst, if you want an item included")));
    EXPECT_TRUE(w.lblExplain2->text().startsWith(QStringLiteral("Second, be sure that your 'HighVolume' clients")));
    EXPECT_EQ(w.cmdPage->text(), QStringLiteral("FirstPage"));
    // From the second page the same button leads back to the first, so the pages form a cycle of
    // two.
    click(w.cmdPage);
    EXPECT_TRUE(w.lblExplain->text().startsWith(QStringLiteral("This form allows you")));
    EXPECT_EQ(w.cmdPage->text(), QStringLiteral("NextPage"));

    // Alt-F3 again shows the same window; Escape is the Exit button.
    EXPECT_EQ(&altF3(), &w);
    QTest::keyClick(&w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
}

// The explanation is display only, but a clerk reads it: its text is drawn in the
// window's text colour, as dark against its background as any caption of the window.
TEST_F(MakeMailWindow, TheExplanationReadsInTheWindowsTextColour)
{
    frmMakeMail& w = altF3();
    const auto lightness = [](QRgb rgb) { return qGray(rgb); };
    const QPalette window = w.palette();
    const int captionContrast =
        std::abs(lightness(window.color(QPalette::Active, QPalette::WindowText).rgb()) -
                 lightness(window.color(QPalette::Active, QPalette::Window).rgb()));
    // With a palette of weak contrast the comparison below would prove little, so the test stops
    // here.
    ASSERT_GT(captionContrast, 128);
    for (QLabel* label : {w.lblExplain, w.lblExplain2}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->isEnabled());
        // The label is rendered as it appears on screen, disabled state included, so greyed text
        // would show up as weaker contrast.
        const QImage drawn = label->grab().toImage();
        // The bottom right pixel serves as the background sample, which holds as long as no text
        // reaches that corner.
        const int background = lightness(drawn.pixel(drawn.width() - 1, drawn.height() - 1));
        int strongest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                strongest = std::max(strongest, std::abs(lightness(drawn.pixel(x, y)) - background));
        // One tenth is allowed for smoothed glyph edges that never reach the full text colour: a
        // caption contrast of 255 asks for at least 229.
        EXPECT_GE(strongest, captionContrast * 9 / 10);
    }
}

TEST_F(MakeMailWindow, TheMenuItemAndTheSalesViewButtonWithCtrlOpenIt)
{
    QAction* item = main->menuItem(QStringLiteral("mnuMakeMail"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    // Closed again so that the button below has to open the window by itself.
    click(form()->cmdEsc);
    EXPECT_EQ(form(), nullptr);

    ASSERT_TRUE(main->cmdF[4]->isEnabled());
    QTest::mouseClick(main->cmdF[4], Qt::LeftButton, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
}

// ---- Golden cases ------------------------------------------------------------------------
//
// Each folder of tests/journals/cases holds jobs.txt, the jobs of the archive (A) and of
// JobsCurrent (C) one a line, fields separated by "|": kind, creation date yyyy-mm-dd,
// customer name, address, city line, telephone, then optionally location name, address,
// city line, telephone; and the files a run through the window must write: MailList.Txt,
// rejects.doc, and dialogs.txt, the texts shown in order ({list} and {rejects} standing
// for the two files' paths).

QString casesFolder()
{
    return QStringLiteral(WF_SAMPLE_DIR "/../tests/journals/cases");
}

// The bytes come back untranslated, line endings included. A file that cannot be opened reads as
// empty, the same as an empty file.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Appends to both lists without clearing them, so the caller passes empty ones.
void readJobs(const QString& path, QList<MailJob>& archived, QList<MailJob>& current)
{
    const QStringList lines = QString::fromLatin1(readWhole(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList f = line.split(QLatin1Char('|'));
        // A job without a location has only six fields; four empty ones are added so that f[6] to
        // f[9] exist.
        while (f.size() < 10)
            f.append(QString());
        // The date is the second field of the line but the fifth member of the job. A first field
        // of "C" selects the current jobs, and anything else the archive.
        const MailJob job{f[2], f[3], f[4], f[5], QDate::fromString(f[1], Qt::ISODate), f[6], f[7], f[8], f[9]};
        (f[0] == QStringLiteral("C") ? current : archived).append(job);
    }
}

TEST_F(MakeMailWindow, ARunThroughTheWindowWritesTheGoldenFilesOfEachCase)
{
    const QStringList names = QDir(casesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this, a wrong path would leave the loop with nothing to do and the test would pass
    // unchecked.
    ASSERT_FALSE(names.isEmpty()) << casesFolder().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = casesFolder() + QLatin1Char('/') + name + QLatin1Char('/');
        QList<MailJob> archived, current;
        readJobs(folder + QStringLiteral("jobs.txt"), archived, current);
        MailingListFiles(s).write(archived, current);

        const QString list = t.root() + QStringLiteral("/out-") + name + QStringLiteral(".txt");
        const QString rejects = t.installFolder() + QStringLiteral("/rejects.doc");
        QStringList expected = QString::fromLatin1(readWhole(folder + QStringLiteral("dialogs.txt")))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& text : expected)
            text.replace(QStringLiteral("{list}"), list).replace(QStringLiteral("{rejects}"), rejects);
        // Guards the two indexed reads below: each run is expected to show exactly two messages
        // after the file box.
        ASSERT_EQ(expected.size(), 2);
        // Drops the texts of the previous case, which would otherwise mix with those compared
        // below.
        t.dialogs.clear();
        t.dialogs.answerFile(DialogKind::SaveFile, list);
        t.dialogs.answer(Answer::Ok, expected[0]);
        t.dialogs.answer(Answer::Ok, expected[1]);

        frmMakeMail& w = altF3();
        click(w.cmdMakeList);
        // Nothing left pending means the run asked for the file and showed both messages.
        EXPECT_EQ(t.dialogs.pending(), 0);
        QStringList shown = t.dialogs.texts();
        ASSERT_FALSE(shown.isEmpty());
        shown.removeFirst();  // the file box has no text
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(readWhole(list), readWhole(folder + QStringLiteral("MailList.Txt")));
        EXPECT_EQ(readWhole(rejects), readWhole(folder + QStringLiteral("rejects.doc")));
        EXPECT_TRUE(w.cmdMakeList->isEnabled());
        // The next case then starts from a newly opened window, after its own jobs are written.
        click(w.cmdEsc);
    }
}

} // namespace
} // namespace wf
