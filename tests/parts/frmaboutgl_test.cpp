/*
 * Opens the about box over an owner form and checks what it shows and what it leaves behind when
 * it unloads. The box takes its two ticks from the hide flags it is given; on unloading it makes
 * or removes a marker file for each tick and sets the flag to match. The box is not modal, so a
 * test can work its controls directly and look at the files and flags once it is gone.
 */
#include "parts/ui/frmaboutgl.h"

#include "core/programversion.h"
#include "core/station.h"
#include "files/lookupfiles.h"
#include "parts/lookupmarkers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace wf {
namespace {

using test::TestStation;

class AboutGLTest : public ::testing::Test {
protected:
    AboutGLTest()
    {
        owner.setObjectName(QStringLiteral("frmPartsLookupStandIn"));
        owner.setTwipsGeometry(1500, 900, 12000, 9000);
        owner.Show();
    }
    ~AboutGLTest() override
    {
        // A test that ended early may leave the box loaded. It is unloaded here, while the owner
        // and the flags it was opened with still exist.
        if (Form* box = Form::findLoaded(QStringLiteral("frmAboutGL")))
            box->Unload();
        // Deferred deletions wait for an event loop to take them up, so they are delivered by hand
        // before the fixture's members go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Uses EXPECT because a fatal assertion can stand only in a function that returns nothing.
    frmAboutGL& open()
    {
        frmAboutGL* box = ShowAboutGL(s, flags, owner);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        return *box;
    }
    // Handles the waiting events after the key, so that what it set off is done before the next
    // check.
    void key(QWidget* target, Qt::Key k)
    {
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }

    TestStation t;
    Station& s = t.station();
    Form owner;
    // Handed to the box in open() and read again after unloading, when it holds the new choices.
    LookupHideFlags flags;
};

TEST_F(AboutGLTest, TheBoxShowsTheVersionPublisherAndStatusCentredOnTheLookupWindow)
{
    LookupPartRecord part;
    part.PartNumber = QStringLiteral("WP-1");
    t.writeFile(QStringLiteral("install/PARTS"), part.toRecord());
    QFile parts(t.installFolder() + QStringLiteral("/PARTS"));
    ASSERT_TRUE(parts.open(QIODevice::ReadWrite));
    // Set after the record is written, as writing would move the time on again. The status line
    // takes its date from here: 9 February 2026 shows as 2/9/2026.
    ASSERT_TRUE(parts.setFileTime(QDateTime(QDate(2026, 2, 9), QTime(8, 30)), QFileDevice::FileModificationTime));
    parts.close();

    frmAboutGL& box = open();
    EXPECT_EQ(box.caption(), QStringLiteral("About Gearloft"));
    const ProgramVersion version = RunningProgramVersion();
    EXPECT_EQ(box.lblTitle->text(), QStringLiteral("Gearloft for Windows, Version  %1.%2 (%3)")
                                        .arg(version.major)
                                        .arg(version.minor)
                                        .arg(version.revision));
    EXPECT_FALSE(box.lblPublisher->text().isEmpty());
    EXPECT_EQ(box.lblHeading->text(), QStringLiteral("Status of underlying data files:"));
    EXPECT_EQ(box.lblStatus->text(), QStringLiteral("Currently loaded files were updated by Harnwick on 2/9/2026"));
    EXPECT_EQ(box.lblStatus->frameShape(), QFrame::Box);
    EXPECT_EQ(box.chkHide[0]->text(), QStringLiteral("Hide List$"));
    EXPECT_EQ(box.chkHide[1]->text(), QStringLiteral("Hide Cost$"));
    EXPECT_EQ(box.chkHide[0]->layoutDirection(), Qt::RightToLeft) << "the caption stands left of the box";
    EXPECT_FALSE(box.isModal());
    // Compares the middles of the two windows. The 15 twips allowed are one pixel, which rounding
    // can cost.
    EXPECT_NEAR(box.Left() + box.Width() / 2, owner.Left() + owner.Width() / 2, 15);
    EXPECT_NEAR(box.Top() + box.Height() / 2, owner.Top() + owner.Height() / 2, 15);

    // Keeps a picture of the box when the variable names a file; otherwise nothing is saved.
    if (qEnvironmentVariableIsSet("WF_KEEP_SHOT"))
        box.grab().save(qEnvironmentVariable("WF_KEEP_SHOT"), "PNG");

    // Escape presses OK, which unloads the box.
    key(box.chkHide[0], Qt::Key_Escape);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmAboutGL")), nullptr);
}

TEST_F(AboutGLTest, UnloadingAppliesEachBoxToItsMarkerAndFlag)
{
    struct Case {
        const char* what;
        bool markerBefore;
        bool toggle;  // the space bar on the box
        bool markerAfter;
    };
    const std::vector<Case> cases = {
        {"ticked with no marker: created", false, true, true},
        {"unticked with a marker: removed", true, true, false},
        {"left ticked with a marker: unchanged", true, false, true},
        {"left unticked with no marker: nothing made", false, false, false},
    };
    // In the order of the check boxes, so one index picks both the box and its marker.
    const QString markers[] = {s.paths.HideListPath, s.paths.HideCostPath};
    // Differs from what the program writes, so a marker that was left alone can be told from one
    // written anew.
    const QByteArray oldContent = "written elsewhere";
    for (const Case& c : cases) {
        for (int index = 0; index < 2; ++index) {
            for (const QString& marker : markers)
                QFile::remove(marker);
            if (c.markerBefore)
                t.writeFile(markers[index].mid(t.root().size() + 1), oldContent);
            // Read after the markers are laid out and before the box opens, so that its ticks
            // start from what is on disk.
            flags = ReadLookupHideFlags(s);

            frmAboutGL& box = open();
            ASSERT_EQ(box.chkHide[index]->isChecked(), c.markerBefore) << c.what;
            EXPECT_FALSE(box.chkHide[1 - index]->isChecked()) << c.what;
            if (c.toggle) {
                box.chkHide[index]->setFocus();
                key(box.chkHide[index], Qt::Key_Space);
            }
            QTest::mouseClick(box.cmdOK, Qt::LeftButton);
            QApplication::processEvents();
            // The files and flags change on unloading, so the checks below mean nothing while the
            // box is still there.
            ASSERT_EQ(Form::findLoaded(QStringLiteral("frmAboutGL")), nullptr) << c.what;

            const bool there = QFile::exists(markers[index]);
            EXPECT_EQ(there, c.markerAfter) << c.what << ", box " << index;
            EXPECT_EQ(index == 0 ? flags.HideListOn : flags.HideCostOn, c.markerAfter) << c.what << ", box " << index;
            // The other box was not touched and must neither make a marker nor set its flag.
            EXPECT_FALSE(QFile::exists(markers[1 - index])) << c.what << ", box " << index;
            EXPECT_FALSE(index == 0 ? flags.HideCostOn : flags.HideListOn) << c.what;
            if (there)
                EXPECT_EQ(t.readFile(markers[index]), c.markerBefore ? oldContent : QByteArray("\"HEY\"\r\n"))
                    << c.what;
        }
    }
}

TEST_F(AboutGLTest, AMarkerThatCannotBeMadeIsToldAndItsFlagStaysOff)
{
    // In HideCost's place stands a folder, which no marker file can replace.
    ASSERT_TRUE(QDir().mkpath(s.paths.HideCostPath + QStringLiteral("/inside")));
    // Set by hand instead of read from disk, so both boxes start unticked although something
    // stands at HideCost's path.
    flags = {};
    frmAboutGL& box = open();
    ASSERT_FALSE(box.chkHide[0]->isChecked());
    ASSERT_FALSE(box.chkHide[1]->isChecked());
    for (QCheckBox* hide : box.chkHide) {
        hide->setFocus();
        key(hide, Qt::Key_Space);
    }
    t.dialogs.answer(Answer::Ok, QStringLiteral("HideCost"));
    key(box.cmdOK, Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The failure with HideCost does not hold up HideList, which gets its marker and its flag.
    EXPECT_TRUE(flags.HideListOn);
    EXPECT_EQ(t.readFile(s.paths.HideListPath), QByteArray("\"HEY\"\r\n"));
    EXPECT_FALSE(flags.HideCostOn);
}

} // namespace
} // namespace wf
