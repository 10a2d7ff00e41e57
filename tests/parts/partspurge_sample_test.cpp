// The parts purge on a copy of the sample installation, through the program's own
// request window: "Run Purge/Archive" asks, then archives the sample's finished
// families, and the archive view pages them.

#include "support/sample_program.h"

#include "core/station.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"
#include "parts/partspurge.h"
#include "parts/ui/frmprtsprcs.h"
#include "parts/ui/frmprtsrqst.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf::partspurge_sample_test {
namespace {

using test::SampleProgram;

TEST(PartsPurgeOnTheSample, RunPurgeArchiveAsksAndArchivesTheFinishedFamilies)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    // The copy is made for the same day that the program's clock is set to below, 14 December
    // 2026, not for the day the test runs.
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(p.start());
    Station& s = *p.station;
    const qint64 before = PartsRequestCount(s);
    ASSERT_GT(before, 0);

    frmPrtsRqst& w = PartsRequestFormOf(*p.window, s);
    w.ShowForKey();
    SampleProgram::settle();
    ASSERT_TRUE(w.cmdPurge->isEnabled());
    // The answer is queued before the click because the question comes up while the click is being
    // handled. A pending count of 0 afterwards shows that the question was really asked.
    p.dialogs.answer(Answer::Ok, QStringLiteral("ALL FAMILY MEMBERS"));
    QTest::mouseClick(w.cmdPurge, Qt::LeftButton);
    SampleProgram::settle();
    EXPECT_EQ(p.dialogs.pending(), 0);

    // The archive count needs the auxiliary files open, so they are opened just for it and closed
    // before the windows are used again.
    s.catalogue.OpenPartsAuxiliaryFiles();
    const qint64 archived = ArchivedPartsRequestCount(s.catalogue);
    s.catalogue.ClosePartsAuxiliaryFiles();
    EXPECT_GT(archived, 0);
    // Kept plus archived must give the starting count, so a family that was dropped without being
    // archived, or archived while still kept, would show here.
    EXPECT_EQ(PartsRequestCount(s) + archived, before);
    EXPECT_EQ(w.RequestCount, PartsRequestCount(s));

    frmPrtsPrcs& ordering = PartsOrderingFormOf(*p.window, s);
    ordering.LoadForMode(QStringLiteral("Archive"));
    // The ordering window loads its own archive count, which has to agree with the one read
    // directly from the files.
    EXPECT_EQ(ordering.ArchiveRequestCount, archived);
    ordering.ShowArchivePage();
    EXPECT_TRUE(p.window->windowTitle().startsWith(QStringLiteral("Archived Parts Request and Process Files")));
}

} // namespace
} // namespace wf::partspurge_sample_test
