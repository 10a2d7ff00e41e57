#include "jobs/wipreport.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace wf {
namespace {

// A report's walk as the window tells it to the marks: "Step" asked, "+Step" its
// effect written, "<" the Backup button (the next step asked is where it leads).
void walk(EffectMarks& marks, const QStringList& events)
{
    for (const QString& event : events) {
        if (event == QLatin1String("<"))
            marks.backingUp();
        else if (event.startsWith(QLatin1Char('+')))
            marks.written(event.mid(1));
        else
            marks.asked(event);
    }
}

TEST(WipReportMarks, OnlyAnEffectABackupWentOverIsAskedAboutAndOnlyOnce)
{
    const struct {
        const char* name;
        QStringList events;
        QStringList marked;    // asked about when written again
        QStringList unmarked;  // written again without a question
    } cases[] = {
        {"MoreWorkItemsIsALoopNotABackup",
         {"GetWrkDscrptn", "+GetWrkDscrptn", "MoreWrkItms", "GetWrkDscrptn"},
         {},
         {"GetWrkDscrptn"}},
        {"BackupToTheAmountGoesOverItsEntry",
         {"WhtKndMoney", "HowMuch", "+HowMuch", "MoreMoney", "<", "HowMuch"},
         {"HowMuch"},
         {"WhtKndMoney"}},
        {"BackupOverSeveralStepsMarksEachWrittenOne",
         {"PartDscrptn", "DefOrMaybe", "+DefOrMaybe", "MoreForThisMachine", "+MoreForThisMachine", "MorePartsOther",
          "<", "MoreForThisMachine"},
         {"MoreForThisMachine"},
         {"DefOrMaybe"}},
        {"BackupToTheEarliestStepGoesOverAllLater",
         {"WhtKndMoney", "HowMuch", "+HowMuch", "MoreMoney", "WhtKndMoney", "HowMuch", "+HowMuch", "MoreMoney", "<",
          "HowMuch", "<", "WhtKndMoney"},
         {"HowMuch"},
         {}},
        {"BackupToAStepNotAskedGoesOverOnlyTheStepLeft",
         {"HowMuch", "+HowMuch", "MoreMoney", "WhtKndMoney", "ChckNmSame", "<", "GetChckNmbr"},
         {},
         {"HowMuch"}},
        {"AnEffectNamedOtherThanItsStepStaysWithTheStepAsked",
         {"CnfrmInvntryUse", "+RecordStockUsed", "MoreStockUsed", "<", "CnfrmInvntryUse"},
         {"RecordStockUsed"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EffectMarks marks;
        walk(marks, c.events);
        for (const QString& effect : c.marked) {
            EXPECT_TRUE(marks.takeMark(effect)) << effect.toStdString();
            // Asked once: answering the step again afterwards is a new entry.
            EXPECT_FALSE(marks.takeMark(effect)) << effect.toStdString();
        }
        for (const QString& effect : c.unmarked)
            EXPECT_FALSE(marks.takeMark(effect)) << effect.toStdString();
    }
}

TEST(WipReportMarks, TheBackupTargetEndsThePathAndTheReportsEndClearsAll)
{
    EffectMarks marks;
    walk(marks, {"GetStrtTm", "GetEndTm", "GetWaitTm", "+GetWaitTm", "JobDone", "<", "MoreMoney"});
    EXPECT_EQ(marks.path(), (QStringList{"GetStrtTm", "GetEndTm", "GetWaitTm", "MoreMoney"}));
    walk(marks, {"<", "GetStrtTm"});
    EXPECT_EQ(marks.path(), QStringList{"GetStrtTm"});
    EXPECT_TRUE(marks.marked(QStringLiteral("getwaittm")));
    // A Backup that asked nothing leaves the next step an ordinary one.
    marks.backingUp();
    marks.backupDone();
    walk(marks, {"GetEndTm"});
    EXPECT_EQ(marks.path(), (QStringList{"GetStrtTm", "GetEndTm"}));
    marks.clear();
    EXPECT_TRUE(marks.path().isEmpty());
    EXPECT_FALSE(marks.takeMark(QStringLiteral("GetWaitTm")));
}

} // namespace
} // namespace wf
