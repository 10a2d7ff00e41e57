// The tour's call sheet scenes on a copy of the sample installation, with virtual
// ticks on the real windows: the answering service's message typed into the
// communications window and put into the call sheet window that its loading made the
// one in use, the dialer, the notes editor with its stamp line and the overdue alarm;
// and what a viewer's Escape at a given caption leaves behind.

#include "support/pictures.h"
#include "support/recording_sound.h"
#include "support/sample_program.h"
#include "narration_watch.h"

#include "callsheets/moreinfo.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmcmmnctns.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "core/format.h"
#include "core/station.h"
#include "demo/ui/slideshow.h"
#include "files/callsheetfile.h"
#include "program/ui/demolink.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ranges>

namespace wf::callsheet_scenes {
namespace {

using test::SampleProgram;

const QString Telephone = QStringLiteral("503-555-0147");
const QString Problem = QStringLiteral("MAKES A RUMBLING NOISE, WANTS TO DISCUSS BEFORE MAKING APPOINTMENT");
const QString AlarmText = QStringLiteral("-----Callsheet # [demo] is past due for attention-----");
const QString HereItComes = QStringLiteral("Here it comes . . .");
const QString MessageIn = QStringLiteral("The message has come into the communications form.");
const QString FromThere = QStringLiteral("From there it may be printed,");
const QString ReadyForProcessing = QStringLiteral("It's ready for processing.");
const QString MarkedCurrent = QStringLiteral("It's presently marked 'Current,' because work needs done on it now.");
const QString AfterCurrent = QStringLiteral("Last among the status blocks, you'll find a record of");
const QString AltM = QStringLiteral("Pressing Alt-M on the keyboard does the same thing.");
const QString StampShown = QStringLiteral("Wrenfield has already inserted the date and time for your note,");
const QString ButtonCaption = QStringLiteral("Notice that the MoreInfo button now carries a different caption.");
const QString ShowsThem = QStringLiteral("Pressing the button shows them to you at any time.");
const QString CalledEarly = QStringLiteral("You called Mr. Smith early, shortly before most businesses open,");
const QString TitleBar = QStringLiteral("just like this.");
const QString Reminded = QStringLiteral("Now reminded, you know it's time to call Mr. Smith again,");
const QString Greeting = QStringLiteral("Hi, and welcome to this demonstration of Wrenfield.");

// The stamp line the notes editor puts before a first note: "m/d/yy h:mm", the
// desk's initials, a colon and a blank.
QRegularExpression firstStampLine(const QString& initials)
{
    return QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d\\d \\d{1,2}:\\d\\d ")
                              + QRegularExpression::escape(initials) + QStringLiteral(": "));
}

class CallsheetScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
        p = std::make_unique<SampleProgram>(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        ASSERT_TRUE(p->start());
        SampleProgram::settle();
        fileBefore = callsheetFile();
        ASSERT_FALSE(fileBefore.isEmpty());
    }

    QByteArray callsheetFile() const
    {
        QFile file(p->station->paths.CllShtFlPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int sheetsInFile() const { return int(fileBefore.size() / callsheetfile::SlotLength); }

    frmCallSheet* window(int k) const { return p->callsheets().window(k); }
    frmCallSheet* inUse() const { return p->callsheets().activeWindow(); }
    frmMoreInfo* notesEditor() const
    {
        return qobject_cast<frmMoreInfo*>(SampleProgram::loaded(QStringLiteral("frmMoreInfo")));
    }
    // Whether any call sheet window holds a note of the tour.
    bool anyWindowHoldsANote() const
    {
        for (int k = 1; k <= 4; ++k)
            if (window(k) && (window(k)->strMoreInfo.contains(QStringLiteral("LMOR"))
                              || window(k)->strMoreInfo.contains(p->station->stations.StationInitials + u':')))
                return true;
        return false;
    }

    // Watches the bar: notes each new caption, runs what is to be looked at when a
    // caption shows, and presses Escape on the bar at the `times`-th showing of
    // `stopCaption`.
    void watch(const QString& stopCaption, int times = 1)
    {
        narration.stopAt(stopCaption, times);
        narration.onCaption = [this](const QString& caption) {
            if (const auto look = at.find(caption); look != at.end())
                look->second();
        };
        p->ticks.onTick = [this](qint64) {
            for (int k = 1; k <= 4; ++k)
                if (window(k) && window(k)->txtBox[0]->text() == QLatin1String("SMITH, JOHN"))
                    messageSeen = true;
            narration.look();
        };
    }

    // Ctrl+S in the window in use, the fastest pace, the start notice answered.
    void runTour()
    {
        p->dialogs.answerOption(5, QStringLiteral("How fast do you want it?"));
        p->dialogs.answer(Answer::Ok, QStringLiteral("auto-cycle"));
        frmCallSheet* active = inUse();
        ASSERT_NE(active, nullptr);
        active->txtBox[0]->setFocus();
        QTest::keyClick(active->txtBox[0], Qt::Key_S, Qt::ControlModifier);
        p->ticks.onTick = nullptr;
        SampleProgram::settle();
        EXPECT_EQ(p->dialogs.pending(), 0);
        EXPECT_FALSE(p->window->values.DemoRunning);
    }

    std::vector<PassedStep> passedOver(int cycle) const
    {
        const SlideShowDemo* show = SlideShowOf(*p->window);
        return show && show->lastTour() ? show->lastTour()->passedOverIn(cycle) : std::vector<PassedStep>{};
    }

    // After any stop: nothing of the tour saved or left open.
    void expectNothingKept()
    {
        EXPECT_EQ(callsheetFile(), fileBefore) << "the call sheet file is as before";
        EXPECT_FALSE(anyWindowHoldsANote());
        EXPECT_FALSE(p->callsheets().page.CallsheetsLoading);
        EXPECT_FALSE(p->callsheets().page.CallsheetEdited);
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmCmmnctns")), nullptr);
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmDialer")), nullptr);
        EXPECT_TRUE(!notesEditor() || !notesEditor()->isVisible());
    }

    QTemporaryDir temp;
    QString folder;
    std::unique_ptr<SampleProgram> p;
    QByteArray fileBefore;
    test::NarrationWatch narration;
    bool messageSeen = false;
    // What to look at each time a caption shows.
    std::map<QString, std::function<void()>> at;
};

const QStringList MessageLines = {
    QStringLiteral("In:   6:30p FRI SEP 9 KKR"), QStringLiteral("Out:  7:04a MON SEP 12 SBP"),
    QStringLiteral("Name: JOHN SMITH"),          QStringLiteral("Tel#: 503-555-0147"),
    QStringLiteral("Adr:"),                      QStringLiteral("City"),
    QStringLiteral("Apl/Make: WHIRLPOOL DRYER"), Problem,
    QStringLiteral("Method of Payment:"),        QStringLiteral("Date/Time:"),
};

TEST_F(CallsheetScenes, TheMessageTheDialerTheNoteAndTheAlarmRunWithoutPassingOverAStep)
{
    test::RecordingSound sound;
    // Outside the demonstration the dialer would take the own area code off the number.
    p->station->net.OwnAreaCode = QStringLiteral("503");
    const int messageWindow = sheetsInFile() % 4 + 1; // the first free window of the last page
    const QString initials = p->station->stations.StationInitials;
    QString stamp;
    int beepsBefore = 0;
    qint64 ticksBefore = 0;
    int greetings = 0;
    at[MessageIn] = [&] {
        auto* reception = qobject_cast<frmCmmnctns*>(SampleProgram::loaded(QStringLiteral("frmCmmnctns")));
        ASSERT_NE(reception, nullptr);
        EXPECT_EQ(reception->txtDsplyMssgs->toPlainText(), MessageLines.join(u'\n') + u'\n' + QString(44, u'-'))
            << "every key typed reaches the message box, none is a command";
        EXPECT_EQ(reception->status(), QStringLiteral("Modem Currently Off"));
    };
    at[FromThere] = [&] {
        CallsheetWindowSet& windows = p->callsheets();
        EXPECT_EQ(windows.page.ActiveCallsheet, messageWindow);
        frmCallSheet* w = inUse();
        ASSERT_NE(w, nullptr);
        const std::pair<int, QString> boxes[] = {{0, QStringLiteral("SMITH, JOHN")}, {3, Telephone},
                                                 {10, QStringLiteral("DRYER")}, {11, QStringLiteral("WHIRLPOOL")},
                                                 {13, Problem}};
        for (const auto& [n, text] : boxes)
            EXPECT_EQ(w->txtBox[n]->text(), text) << n;
        EXPECT_EQ(w->Labels[6]->text(), QStringLiteral("AS 9:20 pm"));
        EXPECT_EQ(w->Labels[7]->text(), QStringLiteral("Thu 9/26/96"));
        EXPECT_EQ(w->caption(), QStringLiteral("Callsheet # (Demo)"));
        EXPECT_FALSE(windows.page.CallsheetsLoading);
        EXPECT_FALSE(windows.page.CallsheetEdited) << "put in as the program's own, not as an edit";
    };
    at[ReadyForProcessing] = [&] { EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmCmmnctns")), nullptr); };
    at[AltM] = [&] {
        EXPECT_EQ(inUse()->cmdMoreInfo->text(), QStringLiteral("Empty"));
        EXPECT_TRUE(inUse()->cmdMoreInfo->isVisible());
    };
    at[StampShown] = [&] {
        frmMoreInfo* notes = notesEditor();
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(notes->isVisible());
        EXPECT_EQ(notes->caption().left(38), QStringLiteral("Additional Notes on Callsheet # (Demo)"));
        stamp = notes->notesText();
        EXPECT_TRUE(firstStampLine(initials).match(stamp).hasMatch()) << stamp.toStdString();
        EXPECT_EQ(stamp.size(), firstStampLine(initials).match(stamp).capturedLength());
    };
    at[ButtonCaption] = [&] {
        EXPECT_EQ(inUse()->strMoreInfo, stamp + QStringLiteral("LMOR")) << "one stamp line, then the note";
        EXPECT_EQ(inUse()->cmdMoreInfo->text(), QStringLiteral("Yes"));
        EXPECT_FALSE(notesEditor()->isVisible());
        EXPECT_FALSE(notesEditor()->DemoMoreInfoShown);
        EXPECT_TRUE(p->callsheets().page.CallsheetEdited);
        EXPECT_FALSE(p->window->values.DemoStopRequested) << "the Escape went to the editor";
    };
    at[CalledEarly] = [&] {
        EXPECT_TRUE(inUse()->cmdMoreInfo->isVisible());
        EXPECT_EQ(inUse()->cmdMoreInfo->text(), QStringLiteral("Yes"));
    };
    at[TitleBar] = [&] {
        beepsBefore = sound.beeps;
        ticksBefore = p->ticks.elapsedTicks();
    };
    at[Reminded] = [&] {
        EXPECT_EQ(sound.beeps - beepsBefore, 10);
        EXPECT_EQ(p->ticks.elapsedTicks() - ticksBefore, NarrationTicks(TitleBar.size(), 12.0f) + 50);
        const QString title = p->window->windowTitle();
        EXPECT_TRUE(title.contains(AlarmText)) << title.toStdString();
        EXPECT_EQ(title.size(), DemoMainTitle(p->clock.now(), AlarmText).size());
    };
    // The next cycle's greeting: what the scenes left.
    at[Greeting] = [&] {
        if (++greetings < 2)
            return;
        auto* dialer = qobject_cast<frmDialer*>(SampleProgram::loaded(QStringLiteral("frmDialer")));
        ASSERT_NE(dialer, nullptr);
        EXPECT_TRUE(dialer->isVisible());
        EXPECT_EQ(dialer->txtTelNmbr->text(), Telephone);
        EXPECT_EQ(window(messageWindow)->txtBox[3]->foreColor(), QColor(0, 0, 255));
        EXPECT_EQ(callsheetFile(), fileBefore);
    };
    watch(Greeting, 2);
    runTour();
    for (const QString& caption : at | std::views::keys)
        EXPECT_TRUE(narration.captions.contains(caption)) << caption.toStdString();
    EXPECT_EQ(greetings, 2) << narration.captions.join(u'|').toStdString();
    // The dialer's last caption, word for word.
    EXPECT_TRUE(narration.captions.contains(QStringLiteral("Wrenfield hangs up from its end.")))
        << narration.captions.join(u'|').toStdString();
    for (const PassedStep& step : passedOver(1))
        ADD_FAILURE() << "passed over: " << step.step.toStdString() << ": " << step.error.toStdString();
    expectNothingKept();
}

// Escape on the bar: the tour ends at the checkpoint after the caption (after the next
// caption for the one without a checkpoint), and whatever the scenes had open, nothing
// of them is kept.
TEST_F(CallsheetScenes, EscapeOnTheBarEndsAtTheNextCheckpointAndKeepsNothing)
{
    struct Case {
        QString stopAt;
        QString lastCaption;
        bool messagePutIn;
    };
    for (const Case& c : {Case{HereItComes, HereItComes, false}, Case{MarkedCurrent, AfterCurrent, true},
                          Case{StampShown, StampShown, true}, Case{ShowsThem, ShowsThem, true}}) {
        SCOPED_TRACE(c.stopAt.toStdString());
        narration.clear();
        messageSeen = false;
        watch(c.stopAt);
        runTour();
        ASSERT_FALSE(narration.captions.isEmpty());
        EXPECT_EQ(narration.captions.last(), c.lastCaption);
        EXPECT_EQ(messageSeen, c.messagePutIn);
        expectNothingKept();
        // Ordinary work afterwards: leaving the editor's window writes no note back.
        for (int k = 1; k <= 4; ++k) {
            p->callsheets().giveFocus(k);
            SampleProgram::settle();
        }
        EXPECT_FALSE(anyWindowHoldsANote());
        EXPECT_EQ(callsheetFile(), fileBefore);
    }
}

// The message goes into the window that loading the communications window made the
// one in use, whichever window was in use when the tour began.
TEST_F(CallsheetScenes, TheMessageGoesIntoTheFirstFreeWindowOfTheLastPage)
{
    const int messageWindow = sheetsInFile() % 4 + 1;
    for (int before : {1, 3, 4}) {
        SCOPED_TRACE(before);
        ASSERT_NE(before, messageWindow);
        p->callsheets().page.ActiveCallsheet = before;
        p->callsheets().giveFocus(before);
        QList<int> holding;
        at[FromThere] = [&] {
            for (int k = 1; k <= 4; ++k)
                if (window(k)->txtBox[0]->text() == QLatin1String("SMITH, JOHN"))
                    holding << k;
        };
        narration.clear();
        watch(FromThere);
        runTour();
        EXPECT_EQ(holding, QList<int>{messageWindow});
        expectNothingKept();
    }
}

// The notes editor is named "Callsheet # " and the last word of the window's caption.
TEST_F(CallsheetScenes, TheNotesEditorIsNamedAfterTheLastWordOfTheCaption)
{
    SlideShowDemo* show = SlideShowOf(*p->window);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->stage.Calls.contains(QStringLiteral("frmMoreInfo.LoadWithRequest")));
    for (const auto& [caption, description] :
         {std::pair{QStringLiteral("Call Sheet # (unassigned)"), QStringLiteral("Callsheet # (unassigned)")},
          std::pair{QStringLiteral("Callsheet # (Demo)"), QStringLiteral("Callsheet # (Demo)")},
          std::pair{QStringLiteral("Call Sheet # 5"), QStringLiteral("Callsheet # 5")}}) {
        SCOPED_TRACE(caption.toStdString());
        inUse()->setCaption(caption);
        show->stage.Calls.value(QStringLiteral("frmMoreInfo.LoadWithRequest"))();
        SampleProgram::settle();
        ASSERT_NE(notesEditor(), nullptr);
        EXPECT_EQ(notesEditor()->BaseCaption, QStringLiteral("Additional Notes on ") + description);
        notesEditor()->cmdOkay->click();
        SampleProgram::settle();
    }
}

const QString SelectPeriod = QStringLiteral("Select the period for which the call sheet is to sleep.");
const QString GoneDim = QStringLiteral("Mr. Smith's call sheet has gone dim, and it stays so for the period chosen.");
const QString LastEntry = QStringLiteral("Your last entry in the notes is still there,");
const QString OtherWork = QStringLiteral("Now you're ready to go on to other work,");
const QString PgUpPgDn = QStringLiteral("PgUp and PgDn change the pages of call sheets.");
const QString SingleSheets =
    QStringLiteral("Single call sheets are reached with the mouse, or with key combinations.");
const QString Awakens = QStringLiteral("and then Mr. Smith's call sheet awakens by itself.");
const QString LightsUp = QStringLiteral("Seeing the sheet light up, you know it needs your attention again.");
const QString PassedOn = QStringLiteral("The call sheet is now to be passed on to your secretary's desk,");
const QString AltS = QStringLiteral("Pressing Alt-S, for switching desks, does the same thing.");
const QString OfferedAList = QStringLiteral(
    "Either way, you're offered a list of the other desks in the network, and pick the one to receive the call sheet.");
const QString SecondNote = QStringLiteral("Mr. Smith's secretary asked me to call back in 4 hours.");
const QColor White(255, 255, 255);
const QColor Grey(192, 192, 192);

class HibernationScenes : public CallsheetScenes {
protected:
    // The program again, on a call sheet file of the sample's first `sheets` sheets
    // (its sheets repeated where more are asked for).
    void restartWithSheets(int sheets)
    {
        if (sampleFile.isEmpty())
            sampleFile = fileBefore;
        const QString path = p->station->paths.CllShtFlPath;
        p.reset();
        QByteArray file;
        const int slot = callsheetfile::SlotLength;
        for (int n = 0; n < sheets; ++n)
            file += sampleFile.mid((n % (sampleFile.size() / slot)) * slot, slot);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(file), file.size());
        out.close();
        p = std::make_unique<SampleProgram>(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        ASSERT_TRUE(p->start());
        SampleProgram::settle();
        fileBefore = callsheetFile();
        ASSERT_EQ(fileBefore, file);
    }

    QByteArray sampleFile;
};

TEST_F(HibernationScenes, TheSleepTheSecondNotePagingWakingAndTheNotesRunWithoutPassingOverAStep)
{
    const QString initials = p->station->stations.StationInitials;
    const QRegularExpression stampLine = firstStampLine(initials);
    QDateTime downKey;
    QString firstNote;
    at[SelectPeriod] = [&] {
        auto* dialog = SampleProgram::loaded(QStringLiteral("frmHibernate"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtOptNmbrSlctd"))->text(), QStringLiteral("3"));
        EXPECT_FALSE(p->window->values.DemoHibernateShown);
        // The Down key comes after this caption's wait and 5 ticks more.
        downKey = p->clock.now().addMSecs(100 * (NarrationTicks(SelectPeriod.size(), 12.0f) + 5));
        firstNote = inUse()->strMoreInfo;
    };
    at[GoneDim] = [&] {
        frmCallSheet* w = inUse();
        EXPECT_TRUE(w->Options[3]->isChecked());
        EXPECT_EQ(w->HibOpt, QStringLiteral("4"));
        EXPECT_EQ(FormatDate(w->HibTime, QStringLiteral("m/d/yy h:mm")),
                  FormatDate(downKey.addSecs(4 * 3600), QStringLiteral("m/d/yy h:mm")));
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmHibernate")), nullptr);
        for (int n = 0; n < 14; ++n)
            EXPECT_EQ(w->txtBox[n]->backColor(), Grey) << n;
        const QString title = p->window->windowTitle();
        EXPECT_FALSE(title.contains(QStringLiteral("past due"))) << title.toStdString();
        EXPECT_TRUE(title.contains(QStringLiteral("------------Your Company Name Here-----------")));
    };
    at[OtherWork] = [&] {
        const QStringList lines = inUse()->strMoreInfo.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << inUse()->strMoreInfo.toStdString();
        EXPECT_EQ(lines[0], firstNote);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": LMOR")));
        const QRegularExpressionMatch stamp = stampLine.match(lines[1]);
        ASSERT_TRUE(stamp.hasMatch()) << lines[1].toStdString();
        EXPECT_EQ(lines[1].mid(stamp.capturedLength()), SecondNote);
        EXPECT_EQ(inUse()->cmdMoreInfo->text(), QStringLiteral("Yes"));
    };
    at[Awakens] = [&] {
        frmCallSheet* w = inUse();
        EXPECT_EQ(w->txtBox[0]->text(), QStringLiteral("SMITH, JOHN"));
        EXPECT_TRUE(w->Options[3]->isChecked());
        for (int n = 0; n < 14; ++n)
            EXPECT_EQ(w->txtBox[n]->backColor(), Grey) << n;
        EXPECT_FALSE(p->callsheets().page.CallsheetsLoading);
    };
    at[LightsUp] = [&] {
        frmCallSheet* w = inUse();
        EXPECT_TRUE(w->Options[2]->isChecked());
        EXPECT_EQ(w->HibOpt, QStringLiteral("0"));
        for (int n = 0; n < 14; ++n)
            EXPECT_EQ(w->txtBox[n]->backColor(), w->txtBox[n]->text().isEmpty() ? Grey : White) << n;
    };
    at[PassedOn] = [&] {
        frmCallSheet* w = inUse();
        EXPECT_EQ(w->txtBox[3]->text(), QStringLiteral("555-0186"));
        EXPECT_EQ(w->txtBox[4]->text(), Telephone);
        EXPECT_EQ(w->txtBox[13]->text(), QStringLiteral("MAKES A RUMBLING NOISE -- PLEASE CALL WIFE TO SCHEDULE"));
        EXPECT_EQ(w->txtBox[13]->text().size(), 54);
    };
    at[AltS] = [&] {
        EXPECT_TRUE(inUse()->Options[1]->isVisible());
        EXPECT_FALSE(inUse()->Options[1]->isChecked());
        EXPECT_TRUE(inUse()->Options[0]->isChecked());
    };
    at[OfferedAList] = [&] {
        EXPECT_EQ(callsheetFile(), fileBefore);
        EXPECT_TRUE(p->callsheets().page.CallsheetEdited);
        EXPECT_EQ(inUse()->txtBox[13]->textCursor().position(), 54) << "the caret at the end of the description";
    };
    watch(Greeting, 2);
    runTour();
    for (const QString& caption : at | std::views::keys)
        EXPECT_TRUE(narration.captions.contains(caption)) << caption.toStdString();
    for (const PassedStep& step : passedOver(1))
        ADD_FAILURE() << "passed over: " << step.step.toStdString() << ": " << step.error.toStdString();
    expectNothingKept();
}

// The paging scene on files of several sizes: the steps back beep on the first page,
// the scene goes on, and Mr. Smith's sheet comes back, asleep, in the first free
// window of the last page (window 1 of a page without sheets for a multiple of four).
TEST_F(HibernationScenes, PagingBeepsWhereItCannotMoveAndEndsOnTheFirstFreeWindowOfTheLastPage)
{
    struct Case {
        int sheets;
        // PgUp, PgUp, PgDn; PgDn moves on from window 4 of a first page holding the
        // unsaved notes, as it does for a clerk.
        int beeps;
    };
    for (const Case& c : {Case{3, 2}, Case{4, 1}, Case{5, 1}, Case{10, 0}}) {
        SCOPED_TRACE(c.sheets);
        restartWithSheets(c.sheets);
        if (HasFailure())
            return;
        test::RecordingSound sound;
        int beepsAtPgUp = -1;
        int beeps = -1;
        at.clear();
        at[PgUpPgDn] = [&] { beepsAtPgUp = sound.beeps; };
        at[SingleSheets] = [&] { beeps = sound.beeps - beepsAtPgUp; };
        narration.clear();
        watch(Awakens);
        runTour();
        EXPECT_EQ(beeps, c.beeps);
        ASSERT_TRUE(narration.captions.contains(Awakens)) << "the scene went on";
    }
}

// A stop with the Hibernate dialog or the second note open, or in the middle of the
// paging, leaves every sheet in the file as it was and no dialog up.
TEST_F(HibernationScenes, EscapeWithTheDialogOpenPutsNothingToSleep)
{
    for (const QString& stop : {SelectPeriod, LastEntry, SingleSheets}) {
        SCOPED_TRACE(stop.toStdString());
        narration.clear();
        watch(stop);
        runTour();
        EXPECT_EQ(narration.captions.last(), stop);
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmHibernate")), nullptr);
        expectNothingKept();
        for (int k = 1; k <= 4; ++k)
            EXPECT_FALSE(window(k)->Options[3]->isChecked() && window(k)->txtBox[0]->text().isEmpty()) << k;
    }
}

// The flip-flop of the customer's telephones exchanges their extensions too, empty or not.
TEST_F(HibernationScenes, TheFlipFlopExchangesTheNumbersAndTheirExtensions)
{
    SlideShowDemo* show = SlideShowOf(*p->window);
    ASSERT_NE(show, nullptr);
    for (const auto& [first, second] : {std::pair{QString(), QString()}, std::pair{QStringLiteral("12"), QString()},
                                        std::pair{QString(), QStringLiteral("7")}}) {
        SCOPED_TRACE((first + u'/' + second).toStdString());
        frmCallSheet* w = inUse();
        w->txtBox[3]->setText(Telephone);
        w->txtBox[4]->setText(QStringLiteral("555-0186"));
        w->txtTelSffx[3]->setText(first);
        w->txtTelSffx[4]->setText(second);
        p->callsheets().page.CallsheetEdited = false;
        p->callsheets().giveFocus(w->number());
        w->txtBox[4]->setFocus();
        show->stage.Calls.value(QStringLiteral("FlipFlopTelephoneNumbers"))();
        EXPECT_EQ(w->txtBox[3]->text(), QStringLiteral("555-0186"));
        EXPECT_EQ(w->txtBox[4]->text(), Telephone);
        EXPECT_EQ(w->txtTelSffx[3]->text(), second);
        EXPECT_EQ(w->txtTelSffx[4]->text(), first);
        EXPECT_TRUE(p->callsheets().page.CallsheetEdited);
    }
}

// The communications window under the bar, the call sheet holding the message, the
// notes editor with its stamp line, the Hibernate dialog under the bar, the woken sheet
// with both numbers.
WF_PICTURE(CallsheetScenes, Scenes)
{
    p->window->resize(1024, 768);
    const std::pair<QString, const char*> pictures[] = {
        {MessageIn, "communications-window"}, {ReadyForProcessing, "message-in-its-call-sheet"},
        {StampShown, "notes-editor-stamp"}, {SelectPeriod, "hibernate-dialog"},
        {PassedOn, "woken-sheet-both-numbers"}};
    for (const auto& [caption, name] : pictures) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".png");
        at[caption] = [this, file] { test::savePicture(*p->window, file); };
    }
    watch(AltS);
    runTour();
}

} // namespace
} // namespace wf::callsheet_scenes
