// The tour's last scenes on a copy of the sample installation, with virtual ticks: the
// whirlwind tour of the office forms on the real windows, the job-source survey and
// the closing that blanks the call sheet in use. The program is set up as the
// demonstration's start and the scenes before leave it; the scenes' own steps are run,
// and a viewer pressing Escape on the bar (or on the form below it) at a given caption.

#include "support/sample_program.h"
#include "narration_watch.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/format.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "files/receivables.h"
#include "demo/ui/slideshow.h"
#include "jobs/ui/frmwipreview.h"
#include "journals/receivables.h"
#include "parts/ui/frmprtsprcs.h"
#include "parts/ui/frmprtsrqst.h"
#include "program/ui/demolink.h"
#include "program/ui/maintimers.h"
#include "reports/ui/frmjobsource.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace wf {
namespace {

using test::SampleProgram;

const QStringList OfficeForms{
    QStringLiteral("frmWipReport"), QStringLiteral("frmWipReview"), QStringLiteral("frmPrtsRqst"),
    QStringLiteral("frmPrtsPrcs"),  QStringLiteral("frmStockList"), QStringLiteral("frmInvntry"),
    QStringLiteral("frmFunds"),     QStringLiteral("frmSlsEnter"),  QStringLiteral("frmSlsRead"),
    QStringLiteral("frmAR_Read"),   QStringLiteral("frmARDnng"),    QStringLiteral("frmReports")};
const QString JobsCurrent = QStringLiteral("Here's the JobsCurrent form.");
const QString JobsExplained = QStringLiteral("It displays the status and history of every job.");
const QString PartsFirst = QStringLiteral("It shows up to 18 part-order requests at once.");
const QString PartsLast = QStringLiteral("It carries all the steps of getting non-stock parts into the office.");
const QString DunningFirst =
    QStringLiteral("Its one function is a list of all past-due accounts, to receive dunning letters.");
const QString DunningSecond = QStringLiteral("A word processor turns the list into letters . . .");
const QString WhirlwindLast = QStringLiteral("All are virtually automatic.");
const QString LastExplained = QStringLiteral("And it shows which of your advertisements are used, and at what rate.");
const QString Leafing = QStringLiteral("We'll leaf briefly through the form's pages, to show the kind of data it reveals.");
const QString AtLeisure = QStringLiteral("This is data worth studying at leisure.");
const QString OnlyADemo = QStringLiteral("But this is only a demonstration.");
const QString GuaranteeCaption = QStringLiteral("Your satisfaction is guaranteed, or your money back.");

class OfficeScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    }

    // The program on the copy, as the demonstration's start and the job creation
    // scenes leave it: the call sheet in use holding the sample job, edited.
    void start()
    {
        p = std::make_unique<SampleProgram>(folder, QDateTime(day, QTime(10, 5)));
        ASSERT_TRUE(p->start());
        SampleProgram::settle();
        Station& s = *p->station;
        test::AsTheDemonstrationRuns(*p);
        p->window->values.BusinessName = QStringLiteral("Your Company Name Here");
        CallsheetWindowSet& windows = p->callsheets();
        window = windows.activeWindow();
        ASSERT_NE(window, nullptr);
        windows.page.CallsheetsLoading = true;
        window->txtBox[0]->setText(QStringLiteral("SMITH, ROBERT"));
        window->txtBox[1]->setText(QStringLiteral("10250 LAKESHORE DR"));
        window->txtBox[13]->setText(QStringLiteral("DRUM WILL NOT TURN"));
        window->strMoreInfo = QStringLiteral("Please call my wife about the address.");
        window->cmdMoreInfo->setText(QStringLiteral("Yes"));
        window->Labels[6]->setText(QStringLiteral("BOSS 9:12a"));
        window->Labels[7]->setText(QStringLiteral("12/14/26"));
        windows.page.CallsheetsLoading = false;
        windows.page.CallsheetEdited = true;
        demo = SlideShowOf(*p->window);
        ASSERT_NE(demo, nullptr);
        const DataFilePaths& paths = s.paths;
        for (const QString& path : {paths.CllShtFlPath, paths.WipFilePath, paths.SchdListPath, paths.PrtsRqstPath,
                                    paths.SlsJrnlPath, paths.ARFilePath, paths.FndsJrnlPath, paths.StckListPath, paths.JobSourcPath, paths.JbsCrtdQPath}) {
            QFile f(path);
            filesBefore[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        }
    }

    // Runs the steps once. The viewer presses Escape on the bar when `stopAt` shows;
    // `watch` runs at every tick. Returns the steps the trap passed over.
    std::vector<PassedStep> run(std::vector<TourStep> steps, const QString& stopAt = {},
                                std::function<void()> watch = {})
    {
        steps.push_back(TourDo(QStringLiteral("the scenes' last step passed"), [this] { reachedTheEnd = true; }));
        return test::RunScenesAlone(*p, narration, std::move(steps), stopAt, watch, [this] {
            endedAfter = narration.captions.isEmpty() ? QString() : narration.captions.last();
            for (const QString& name : OfficeForms + QStringList{QStringLiteral("frmJobSource")})
                if (Form* f = Form::findLoaded(name); f && f->isVisible())
                    openAtEnd << name;
            fullFormAtEnd = !p->window->Picture1->isVisible();
        });
    }

    // The form of that name that shows, or nullptr.
    template <class F> static F* showing(const QString& name)
    {
        auto* f = qobject_cast<F*>(Form::findLoaded(name));
        return f && f->isVisible() && !f->isUnloaded() ? f : nullptr;
    }

    QString captionLine() const
    {
        return QStringLiteral("%1------------Your Company Name Here-----------%2")
            .arg(FormatDate(p->clock.now(), QStringLiteral("ddd, h:mm am/pm")),
                 FormatDate(p->clock.today(), QStringLiteral("mmm d, yyyy")));
    }

    void expectFilesAsBefore()
    {
        for (const auto& [path, before] : filesBefore) {
            QFile f(path);
            EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)"), before) << path.toStdString();
        }
    }

    static void expectNonePassedOver(const std::vector<PassedStep>& passed)
    {
        for (const PassedStep& step : passed)
            ADD_FAILURE() << "passed over: " << step.step.toStdString() << ": " << step.error.toStdString();
    }

    // The parts ordering window under the bar at its first caption, and the survey under
    // the bar at the leafing caption and on its sixth page with the bar out of the way.
    void lookForMoments(test::TourMoments& moments) const
    {
        auto* bar = Form::findLoaded(QStringLiteral("frmNarrate"));
        const bool barUp = bar && bar->isVisible();
        moments.look(QStringLiteral("parts-process-under-the-bar"),
                     barUp && narration.lastShown == PartsFirst && showing<Form>(QStringLiteral("frmPrtsPrcs")));
        auto* survey = showing<frmJobSource>(QStringLiteral("frmJobSource"));
        moments.look(QStringLiteral("survey-under-the-bar"), barUp && survey && narration.lastShown == Leafing);
        moments.look(QStringLiteral("survey-page-6"), !barUp && survey && survey->CurrentPage == 6);
    }

    // Cuts a file to its first `records` records of `length` bytes.
    static void cut(const QString& path, qint64 records, qint64 length)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(records * length));
    }

    QTemporaryDir temp;
    QString folder;
    const QDate day{2026, 12, 14};
    std::unique_ptr<SampleProgram> p;
    frmCallSheet* window = nullptr;
    SlideShowDemo* demo = nullptr;
    std::map<QString, QByteArray> filesBefore;
    test::NarrationWatch narration;
    QString endedAfter;
    QStringList openAtEnd;
    bool fullFormAtEnd = false;
    bool reachedTheEnd = false;
};

TEST_F(OfficeScenes, TheWhirlwindTourShowsTheFormsInTurnAndClosesEachOnTheRealWindows)
{
    start();
    QStringList shownInTurn;
    QList<qint32> jobRecords;
    qint64 jobCount = 0;
    qint64 requestShown = 0;
    QString partsMode;
    bool partsInFullForm = false;
    int formsAtOnce = 0;
    bool partsSeen = false;
    QString titleAfterParts;
    QString lineThen;
    test::TourMoments moments(*p, false);
    const auto watch = [&] {
        lookForMoments(moments);
        if (partsSeen && titleAfterParts.isEmpty() && !showing<Form>(QStringLiteral("frmPrtsPrcs"))
            && p->window->windowTitle() != QStringLiteral("ChangingToFromFullForm")) {
            titleAfterParts = p->window->windowTitle();
            lineThen = captionLine();
        }
        int open = 0;
        for (const QString& name : OfficeForms)
            if (showing<Form>(name)) {
                ++open;
                if (shownInTurn.isEmpty() || shownInTurn.last() != name)
                    shownInTurn << name;
            }
        formsAtOnce = std::max(formsAtOnce, open);
        if (auto* jobs = showing<frmWipReview>(QStringLiteral("frmWipReview"))) {
            jobCount = jobs->Loaded.RcrdCount;
            if (jobRecords.isEmpty() || jobRecords.last() != jobs->Loaded.RcrdNmbr)
                jobRecords << jobs->Loaded.RcrdNmbr;
        }
        if (auto* requests = showing<frmPrtsRqst>(QStringLiteral("frmPrtsRqst")))
            requestShown = requests->ShownRecord;
        if (auto* parts = showing<frmPrtsPrcs>(QStringLiteral("frmPrtsPrcs"))) {
            partsSeen = true;
            partsMode = parts->FileMode;
            partsInFullForm = !p->window->Picture1->isVisible();
        }
    };
    expectNonePassedOver(run(demo->WhirlwindSceneSteps(), {}, watch));
    EXPECT_EQ(p->dialogs.pending(), 0);
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_EQ(shownInTurn, OfficeForms);
    EXPECT_EQ(formsAtOnce, 1);
    // The jobs window opened on its last record and stepped four back.
    ASSERT_GE(jobCount, 5);
    EXPECT_EQ(jobRecords, (QList<qint32>{qint32(jobCount), qint32(jobCount - 1), qint32(jobCount - 2),
                                         qint32(jobCount - 3), qint32(jobCount - 4)}));
    EXPECT_EQ(requestShown, 1);
    EXPECT_EQ(partsMode, QStringLiteral("Current"));
    EXPECT_TRUE(partsInFullForm);
    EXPECT_EQ(moments.seen(), QStringList{QStringLiteral("parts-process-under-the-bar")});
    // None stays loaded, full-form mode is left and the caption line written again.
    for (const QString& name : OfficeForms)
        EXPECT_EQ(SampleProgram::loaded(name), nullptr) << name.toStdString();
    EXPECT_TRUE(p->window->Picture1->isVisible());
    EXPECT_EQ(titleAfterParts, lineThen);
    EXPECT_EQ(p->window->windowTitle(), titleAfterParts) << "the caption line stays";
    EXPECT_EQ(narration.captions.size(), 4 + 3 + 5 + 3 + 5 + 4 + 15 + 5 + 3 + 5 + 3 + 5 + 5);
    EXPECT_EQ(narration.captions.last(), WhirlwindLast);
    EXPECT_TRUE(window->txtBox[0]->text() == QStringLiteral("SMITH, ROBERT")) << "the call sheet is left as it was";
    expectFilesAsBefore();
}

TEST_F(OfficeScenes, EscapeOnTheBarEndsTheWhirlwindAtTheNextCheckpointLeavingItsFormOpen)
{
    struct Case {
        QString stopAt;
        QString endedAfter;
        QStringList open;
        bool fullForm;
    };
    // A caption with no checkpoint after it lets the next one show first; a stop in the
    // parts ordering scene leaves that window up in full-form mode.
    for (const Case& c : {Case{JobsCurrent, JobsExplained, {QStringLiteral("frmWipReview")}, false},
                          Case{PartsFirst, PartsFirst, {QStringLiteral("frmPrtsPrcs")}, true},
                          Case{PartsLast, PartsLast, {QStringLiteral("frmPrtsPrcs")}, true},
                          Case{DunningFirst, DunningSecond, {QStringLiteral("frmARDnng")}, false}}) {
        SCOPED_TRACE(c.stopAt.toStdString());
        start();
        narration.clear();
        openAtEnd.clear();
        reachedTheEnd = false;
        run(demo->WhirlwindSceneSteps(), c.stopAt);
        EXPECT_FALSE(reachedTheEnd);
        EXPECT_EQ(endedAfter, c.endedAfter);
        EXPECT_EQ(openAtEnd, c.open);
        EXPECT_EQ(fullFormAtEnd, c.fullForm);
        EXPECT_EQ(p->dialogs.pending(), 0);
        for (const QString& name : OfficeForms)
            if (Form* f = Form::findLoaded(name))
                f->Unload();
        p->window->LeaveFullFormMode();
        SampleProgram::settle();
        p.reset();
        SampleProgram::settle();
    }
}

TEST_F(OfficeScenes, FewerThanFiveJobsLeaveTheJobsWindowOnItsFirstRecord)
{
    start();
    cut(p->station->paths.WipFilePath, 3, JobRecord::Length);
    QList<qint32> jobRecords;
    const auto watch = [&] {
        if (auto* jobs = showing<frmWipReview>(QStringLiteral("frmWipReview")))
            if (jobRecords.isEmpty() || jobRecords.last() != jobs->Loaded.RcrdNmbr)
                jobRecords << jobs->Loaded.RcrdNmbr;
    };
    expectNonePassedOver(run(demo->WhirlwindSceneSteps(), {}, watch));
    EXPECT_EQ(jobRecords, (QList<qint32>{3, 2, 1}));
    EXPECT_TRUE(reachedTheEnd);
}

// Escape while the bar is hidden goes to the form below it, which handles it as a
// user's key: the tour goes on.
TEST_F(OfficeScenes, EscapeWhileTheBarIsHiddenReachesTheFormAndTheTourGoesOn)
{
    start();
    bool pressed = false;
    const auto watch = [&] {
        auto* bar = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
        if (pressed || narration.lastShown != QStringLiteral("Here's the Parts Catalog form.") || (bar && bar->isVisible()))
            return;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
        pressed = true;
    };
    run(demo->WhirlwindSceneSteps(), {}, watch);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_EQ(narration.captions.last(), WhirlwindLast);
    EXPECT_FALSE(p->window->values.DemoStopRequested);
    for (const QString& name : OfficeForms)
        EXPECT_EQ(SampleProgram::loaded(name), nullptr) << name.toStdString();
}

// Receivables one past 120 a technician: the browser's purge advice shows while it
// opens, and the tour goes on only once the viewer has closed it.
TEST_F(OfficeScenes, ReceivablesOnePastTheLimitShowTheAdviceAndTheTourWaitsForIt)
{
    start();
    const qint64 limit = 120 * qint64(p->station->techs.TechCount);
    {
        QFile ar(p->station->paths.ARFilePath);
        ASSERT_TRUE(ar.open(QIODevice::ReadWrite));
        const qint64 have = ReceivableCount(*p->station);
        ASSERT_GT(have, 0);
        ar.seek(ar.size() - AccountsReceivableRecord::Length);
        const QByteArray last = ar.read(AccountsReceivableRecord::Length);
        ar.seek(ar.size());
        for (qint64 n = have; n <= limit; ++n)
            ar.write(last);
    }
    ASSERT_EQ(ReceivableCount(*p->station), limit + 1);
    QString captionAtAdvice;
    p->dialogs.setFallback([&](const DialogRequest& r) {
        if (!r.text.startsWith(QStringLiteral("Wow, you have")))
            ADD_FAILURE() << "unexpected dialog: " << r.text.toStdString();
        captionAtAdvice = narration.lastShown;
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    expectNonePassedOver(run(demo->WhirlwindSceneSteps()));
    EXPECT_EQ(captionAtAdvice, QStringLiteral("This is the AccountsReceivable form"));
    EXPECT_TRUE(reachedTheEnd);
}

// The survey: leafed through from page 1 to page 6 of 7 where the jobs-created counts
// exist, left empty and unturned where they do not.
TEST_F(OfficeScenes, TheSurveyTurnsFromPageOneToSixOnlyWhereTheJobsCreatedCountsExist)
{
    for (bool counts : {true, false}) {
        SCOPED_TRACE(counts);
        start();
        if (!counts)
            QFile::remove(p->station->paths.JbsCrtdQPath);
        ASSERT_EQ(QFile::exists(p->station->paths.JbsCrtdQPath), counts);
        narration.clear();
        QList<int> pages;
        test::TourMoments moments(*p, false);
        const auto watch = [&] {
            lookForMoments(moments);
            if (auto* survey = showing<frmJobSource>(QStringLiteral("frmJobSource")))
                if (pages.isEmpty() || pages.last() != survey->CurrentPage)
                    pages << survey->CurrentPage;
        };
        expectNonePassedOver(run(demo->sceneSurvey(), {}, watch));
        EXPECT_EQ(p->dialogs.pending(), 0);
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmJobSource")), nullptr);
        EXPECT_EQ(pages, counts ? (QList<int>{1, 2, 3, 4, 5, 6}) : QList<int>{0});
        // Without the counts the survey is shown without leafing, and only at its start.
        EXPECT_EQ(moments.seen(),
                  counts ? (QStringList{QStringLiteral("survey-under-the-bar"), QStringLiteral("survey-page-6")})
                         : QStringList());
        const qsizetype explained = narration.captions.indexOf(LastExplained);
        ASSERT_GE(explained, 0);
        EXPECT_EQ(narration.captions.mid(explained + 1),
                  counts ? (QStringList{Leafing, AtLeisure, OnlyADemo}) : (QStringList{AtLeisure, OnlyADemo}));
        EXPECT_EQ(narration.captions.size(), 5 + 7 + (counts ? 1 : 0) + 2);
        p.reset();
        SampleProgram::settle();
    }
}

TEST_F(OfficeScenes, EscapeInTheSurveyEndsAtTheLeafingCaptionOrReachesTheFormWhilePagesTurn)
{
    // On the bar during the leafing caption: ended at its checkpoint, on page 1.
    start();
    int pageAtEnd = -1;
    run(demo->sceneSurvey(), Leafing, [&] {
        if (auto* survey = showing<frmJobSource>(QStringLiteral("frmJobSource")))
            pageAtEnd = survey->CurrentPage;
    });
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_EQ(endedAfter, Leafing);
    EXPECT_EQ(openAtEnd, QStringList{QStringLiteral("frmJobSource")});
    EXPECT_EQ(pageAtEnd, 1);
    p.reset();
    SampleProgram::settle();

    // On the form while the pages turn: it unloads itself, the tour goes on and its
    // own hide and unload are passed over.
    start();
    narration.clear();
    bool pressed = false;
    const auto passed = run(demo->sceneSurvey(), {}, [&] {
        auto* survey = showing<frmJobSource>(QStringLiteral("frmJobSource"));
        if (!pressed && survey && survey->CurrentPage == 3) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : survey, Qt::Key_Escape);
            pressed = true;
        }
    });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmJobSource")), nullptr);
    QStringList passedNames;
    for (const PassedStep& step : passed)
        passedNames << step.step;
    EXPECT_EQ(passedNames, (QStringList{QStringLiteral("Hide frmJobSource"), QStringLiteral("Unload frmJobSource")}));
    EXPECT_EQ(narration.captions.mid(narration.captions.size() - 2), (QStringList{AtLeisure, OnlyADemo}));
}

// The closing blanks the call sheet in use, unedited, for the next pass; an Escape
// after its last caption's checkpoint is honoured only at the next pass's first one.
TEST_F(OfficeScenes, TheClosingBlanksTheSheetInUseAndALateEscapeTakesEffectInTheNextPass)
{
    start();
    std::vector<TourStep> steps = demo->sceneClosing();
    bool escapedInTheWait = false;
    for (TourStep& step : steps)
        if (step.name == QStringLiteral("Wait 15 ticks"))
            step.action = [this, &escapedInTheWait, wait = step.action] {
                auto* bar = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
                ASSERT_TRUE(bar && bar->isVisible());
                QTest::keyClick(bar, Qt::Key_Escape);
                escapedInTheWait = true;
                wait();
            };
    bool blankAtTheNextPass = false;
    steps.push_back(TourDo(QStringLiteral("the next pass's first step"), [&] {
        blankAtTheNextPass = true;
        for (TextBox* box : window->txtBox)
            blankAtTheNextPass = blankAtTheNextPass && box->text().isEmpty();
    }));
    steps.push_back(TourCheckpoint());
    expectNonePassedOver(run(std::move(steps)));
    EXPECT_TRUE(escapedInTheWait);
    EXPECT_FALSE(reachedTheEnd) << "ended at the next pass's checkpoint";
    EXPECT_TRUE(blankAtTheNextPass);
    EXPECT_EQ(endedAfter, GuaranteeCaption);
    EXPECT_EQ(narration.captions.size(), 3);
    EXPECT_TRUE(window->strMoreInfo.isEmpty());
    EXPECT_EQ(window->cmdMoreInfo->text(), QStringLiteral("Empty"));
    EXPECT_TRUE(window->Labels[6]->text().isEmpty());
    EXPECT_TRUE(window->Labels[7]->text().isEmpty());
    EXPECT_FALSE(p->callsheets().page.CallsheetEdited);
    EXPECT_FALSE(p->callsheets().hasUnsavedEdits());
    EXPECT_EQ(p->dialogs.pending(), 0);
    expectFilesAsBefore();
}

// The parts ordering window and the survey under the bar, and the survey's sixth page.
WF_PICTURE(OfficeScenes, Moments)
{
    start();
    test::TourMoments moments(*p, true);
    std::vector<TourStep> steps = demo->WhirlwindSceneSteps();
    std::vector<TourStep> survey = demo->sceneSurvey();
    steps.insert(steps.end(), survey.begin(), survey.end());
    expectNonePassedOver(run(std::move(steps), {}, [&] { lookForMoments(moments); }));
    EXPECT_EQ(moments.seen(), (QStringList{QStringLiteral("parts-process-under-the-bar"),
                                           QStringLiteral("survey-under-the-bar"), QStringLiteral("survey-page-6")}));
}

} // namespace
} // namespace wf
