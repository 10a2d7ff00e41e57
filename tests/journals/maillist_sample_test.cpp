// The mailing list on a fresh copy of the sample installation, through the real
// program: the menu item opens the window, MakeList reads the station's customer
// database and the job archive, and the list names each customer once, from the
// customer's most recent archived job.

#include "core/station.h"
#include "journals/ui/frmmakemail.h"
#include "support/sample_program.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

TEST(MailingListOnTheSample, AFreshCopyListsEachCustomerOnceWithTheMostRecentJob)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(9, 0)));
    ASSERT_TRUE(p.start());

    const QString list = temp.path() + QStringLiteral("/MailList.Txt");
    p.dialogs.answerFile(DialogKind::SaveFile, list);
    p.dialogs.answer(Answer::Ok, QStringLiteral("Found -20- completely unique name/address/telephone candidates out "
                                                "of -58- entries in your JobsArchived file."));
    p.dialogs.answer(Answer::Ok, QStringLiteral("All 20 unique items have been written to your mailing list"));
    QAction* item = p.window->menuItem(QStringLiteral("mnuMakeMail"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    SampleProgram::settle();
    auto* w = qobject_cast<frmMakeMail*>(SampleProgram::loaded(QStringLiteral("frmMakeMail")));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->cmdMakeList, Qt::LeftButton);
    SampleProgram::settle();

    EXPECT_EQ(p.dialogs.pending(), 0);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines.last().isEmpty());
    // In name order, the rental firm's service address as well as its owner's mailing
    // address; of Holloway's three archived jobs the most recent one is kept.
    EXPECT_EQ(lines.first(), QByteArray("\"Ruth Abernathy\",\"520 River Rd\",\"Brambleden, Wf 00111\",\"12/09/26\"\r"));
    EXPECT_EQ(lines.at(8), QByteArray("\"Margaret Holloway\",\"14 Alder Ln\",\"Brambleden, Wf 00110\",\"12/04/26\"\r"));
    EXPECT_EQ(lines.at(15), QByteArray("\"Pendlebury Rental\",\"9 Finch Way\",\"Tarnleigh, Wf 00140\",\"12/04/26\"\r"));
    EXPECT_EQ(lines.at(16), QByteArray("\"Arthur Pendlebury\",\"207 Heron St\",\"Willowbrake, Wf 00150\",\"12/04/26\"\r"));
}

} // namespace
} // namespace wf
