#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "files/streets.h"
#include "jobs/jobcreationchecks.h"
#include "platform/dialogs.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using test::FailingServer;
using test::TestStation;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// The call of the checks: a customer with a direct map position in zone 7, a P.O.
// number in the name, a washer, an appointment for tomorrow.
CreationSheet typedSheet()
{
    CreationSheet sheet;
    sheet.Boxes[0] = QStringLiteral("BARLOW, MARY     PO# po200");
    sheet.Boxes[1] = QStringLiteral("1234 ELM ST [120*45]");
    sheet.Boxes[2] = QStringLiteral("RIVERTON, ST 12345 [Z7]");
    sheet.Boxes[3] = QStringLiteral("555-0142");
    sheet.Boxes[10] = QStringLiteral("WASHER");
    sheet.Boxes[12] = QStringLiteral("16 THUR 2-5");
    return sheet;
}

// One check of the job creation over the file it reads.
struct CheckCase {
    const char* name;
    const char* file;   // the file of the net-data folder that is out of reach at the look
    const char* what;   // how the try-again question names it
    std::function<void(TestStation&)> arrange;
    std::function<bool(TestStation&)> check;  // runs the check: its answer
    const char* asked;     // part of the question or message the check makes
    Answer answer;         // the answer to it (an option number for the similar job)
    bool streetAsked;      // the setup check asks about the unlisted street before the look
};

bool setupCheck(TestStation& ts)
{
    Station& s = ts.station();
    StationStreetFiles streets(s);
    CreationSheet sheet = typedSheet();
    SetupOutcome outcome;
    return OkayToPrintAsSetup(s, streets, sheet, 42, nullptr, false, outcome);
}

void writeZones(TestStation& ts)
{
    writeBytes(ts.station().paths.ZoneListTxtPath, "12345\t3\t\r\n");
    writeBytes(ts.station().paths.ZoneLoadsPath, QByteArray(28 * 6, '\0'));
}

std::vector<CheckCase> checkCases()
{
    return {
        {"a similar job of JobsCurrent", "WipFile", "JobsCurrent file.",
         [](TestStation& ts) {
             JobRecord job;
             job.InvoiceNumber = 17;
             job.CustomerName = QStringLiteral("BARLOW, MARY");
             job.CustomerAddress = QStringLiteral("1234 ELM ST [120*45]");
             job.ItemType = QStringLiteral("WASHER");
             writeBytes(ts.station().paths.WipFilePath, job.toRecord());
         },
         [](TestStation& ts) {
             bool reviewing = false;
             return OkayNotADuplicateJob(ts.station(), typedSheet(), nullptr, {}, reviewing);
         },
         "sufficiently similar", Answer::Cancel, false},
        {"a P.O. number used before", "POList", "POList file.",
         [](TestStation& ts) { writeBytes(ts.station().paths.POListPath, QByteArray("PO200       PO201       ")); },
         [](TestStation& ts) { return OkayToPrintWithPO(ts.station(), typedSheet()); }, "already used this P.O.",
         Answer::No, false},
        {"a zone outside the planned zones", "ZoneList.Txt", "ZoneList file.", writeZones, setupCheck,
         "Any number between 1 and 6", Answer::Ok, true},
        {"the planned zones of ZoneLoads", "ZoneLoads", "ZoneLoads file.", writeZones, setupCheck,
         "Any number between 1 and 6", Answer::Ok, true},
    };
}

// The answer to the check's own question.
void scriptCheckAnswer(TestStation& ts, const CheckCase& c)
{
    if (c.answer == Answer::Cancel)
        ts.dialogs.answerOption(3, QLatin1String(c.asked));
    else
        ts.dialogs.answer(c.answer, QLatin1String(c.asked));
}

// A station whose check reads the case's files, with the main window up (a failure asks
// the user), the case's file failing every call while `down` is set, and the questions
// asked before the check's look scripted.
struct CheckRun {
    explicit CheckRun(const CheckCase& c)
    {
        ts.station().catalogue.setMainWindowUp();
        c.arrange(ts);
        server.downFor = [this, name = QLatin1Char('/') + QLatin1String(c.file)](FileCall, const QString& path) {
            return down && path.endsWith(name, Qt::CaseInsensitive);
        };
        if (c.streetAsked)
            ts.dialogs.answer(Answer::No, QStringLiteral("not in your existing list"));
    }
    TestStation ts;
    bool down = true;
    FailingServer server{ts.netDataFolder()};
};

// The file out of reach at the look and back a moment later: the check is made as if it
// had answered at once, and nothing else is said.
TEST(CreationChecksReach, AFileOutOfReachAtTheLookIsWaitedForAndTheCheckIsMade)
{
    for (const CheckCase& c : checkCases()) {
        SCOPED_TRACE(c.name);
        CheckRun run(c);
        TestStation& ts = run.ts;
        ts.ticks.onTick = [&](qint64) { run.down = false; };
        scriptCheckAnswer(ts, c);
        EXPECT_FALSE(c.check(ts)) << "the check was skipped";
        EXPECT_FALSE(run.down) << "nothing waited for the file";
        EXPECT_TRUE(ts.dialogs.lastText().contains(QLatin1String(c.asked)));
        for (const DialogRequest& d : ts.dialogs.transcript())
            EXPECT_FALSE(d.text.contains(QLatin1String("holds no zones")) || d.text.contains(QLatin1String("skipped")))
                << d.text.toStdString();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.ending.endings(), 0);
    }
}

// The file away for good: the user is asked once, by the file's own error, and No stops
// this creation (the window closes, the call sheet as typed); nothing else is told.
TEST(CreationChecksReach, AFileAwayForGoodStopsTheCreationAfterOneQuestion)
{
    for (const CheckCase& c : checkCases()) {
        SCOPED_TRACE(c.name);
        CheckRun run(c);
        TestStation& ts = run.ts;
        const QString question = QStringLiteral("Wrenfield generated a -Device I/O error- error while attempting to "
                                                "open your %1  Do you wish to try again?")
                                     .arg(QLatin1String(c.what));
        ts.dialogs.answer(Answer::No, question);
        EXPECT_FALSE(c.check(ts)) << "the creation went on without its check";
        EXPECT_EQ(ts.dialogs.lastText(), question);
        int questions = 0;
        for (const DialogRequest& d : ts.dialogs.transcript())
            questions += d.text.contains(QLatin1String("Do you wish to try again?")) ? 1 : 0;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.ending.endings(), 0);
    }
}

} // namespace
} // namespace wf
