// The tour's dispatch scenes on a copy of the sample installation, with virtual ticks:
// the address typed with the street list, the dispatch map writing the appointment,
// the job-source questions skipped and job creation shown. The call sheet in use holds
// the sample caller, as the scenes before leave it; the scenes' own steps are run, and
// a viewer pressing Escape on the bar at a given caption ends them.

#include "support/qt_printers.h"
#include "support/sample_program.h"
#include "narration_watch.h"

#include "callsheets/ui/callsheetkeys.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "demo/ui/slideshow.h"
#include "jobs/ui/frminvprint.h"
#include "map/ui/frmmap.h"
#include "program/ui/demolink.h"
#include "program/ui/maintimers.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"
#include "startup/settingssave.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace wf {
namespace {

using test::SampleProgram;

// The tests compare these captions with narration.lastShown or look them up in narration.captions,
// so each must match the tour's wording to the letter. After a change of wording in the tour, a
// condition waiting for the old text would not come true, and the test would miss its moment or
// its stop.
const QString Blinking = QStringLiteral("Did you see that drop down list appear?");
const QString AfterBlink = QStringLiteral("It holds the streets of your own service area, and only those.");
const QString WhatYoullSee = QStringLiteral("Here's what you'll see.");
const QString FirstMapCaption = QStringLiteral("This is a custom DispatchMap.");
const QString AsYouCanSee = QStringLiteral(
    "Now, as you can see, the system has inserted an appointment reference within the Callsheet for you.");
const QString AltJ = QStringLiteral(". . . or press Alt-J");
const QString InResponse = QStringLiteral("In response you'll see the following . . . ");
const QString LastCaption = QStringLiteral("And it took only a few keystrokes.");

// The street list of the copy, one 48-byte record a street, kept in its order.
class StreetList {
public:
    // Takes the first *.str file of the folder. With no such file, or one that cannot be opened,
    // the list stays empty: holds() then answers false and write() fails on the empty path, so
    // callers assert both.
    explicit StreetList(const QString& folder)
    {
        const QStringList found = QDir(folder).entryList({QStringLiteral("*.str")}, QDir::Files);
        path_ = found.isEmpty() ? QString() : folder + u'/' + found.first();
        QFile f(path_);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            // Whole records are taken and a shorter tail is dropped: 100 bytes give the records at
            // 0 and 48, and the last 4 bytes would be missing from what write() puts back.
            for (qsizetype at = 0; at + 48 <= data.size(); at += 48)
                records_ << data.mid(at, 48);
        }
    }
    bool holds(const QByteArray& name) const { return indexOf(name) >= 0; }
    // The name must be in the list, since indexOf() answers -1 otherwise and removeAt() needs a
    // valid index. With duplicates, the first one goes and the others stay.
    void remove(const QByteArray& name) { records_.removeAt(indexOf(name)); }
    // Replaces the 28-byte name field, leaves the other 20 bytes of the record alone and sorts
    // again, so the file keeps its order by name. LAKESHORE DR renamed to N LAKESHORE DR thus
    // moves from the L streets to the N streets. As with remove(), the old name must be present.
    void rename(const QByteArray& from, const QByteArray& to)
    {
        // The padding keeps the record at 48 bytes. leftJustified() does not shorten, so a name
        // over 28 characters would lengthen the record, and write() would then report failure
        // because the byte count no longer fits.
        records_[indexOf(from)].replace(0, 28, to.leftJustified(28, ' '));
        // Upper case on both sides makes the order ignore case, and the stable sort leaves streets
        // of equal name in the order they had.
        std::stable_sort(records_.begin(), records_.end(), [](const QByteArray& a, const QByteArray& b) {
            return a.left(28).trimmed().toUpper() < b.left(28).trimmed().toUpper();
        });
    }
    bool write() const
    {
        QFile f(path_);
        // WriteOnly empties the file first, so a list with a street removed leaves no old record
        // at the end. The answer is true when the file opened and took exactly 48 bytes for each
        // record.
        return f.open(QIODevice::WriteOnly) && f.write(records_.join()) == 48 * records_.size();
    }

private:
    qsizetype indexOf(const QByteArray& name) const
    {
        // The padding is trimmed off before comparing, so callers pass the bare name. Unlike the
        // sort in rename(), this comparison heeds case.
        for (qsizetype i = 0; i < records_.size(); ++i)
            if (records_[i].left(28).trimmed() == name)
                return i;
        return -1;
    }
    QString path_;
    QList<QByteArray> records_;
};

// Fixture for the dispatch scenes. SetUp() makes a fresh copy of the installation, start() opens
// the program on it and remembers the data files, run() plays steps while a watch looks on at
// every tick, and the test then checks what the watch noted, the windows and the files. What shows
// for a short while has to be caught in the watch, because it is gone when run() returns.
class DispatchScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/wf");
        // A failed copy is fatal here, and googletest then skips the test body, so no test starts
        // the program on a missing folder.
        ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    }

    // The program on the copy, set up as the demonstration's start and the scenes
    // before leave it: the call sheet in use holding the sample caller, Current, on
    // this desk, its address empty.
    void start()
    {
        p = std::make_unique<SampleProgram>(folder, QDateTime(day, QTime(9, 15)));
        ASSERT_TRUE(p->start());
        SampleProgram::settle();
        Station& s = *p->station;
        test::AsTheDemonstrationRuns(*p);
        s.local.FullAddressInsertions = true;
        CallsheetWindowSet& windows = p->callsheets();
        ClearCallsheetAfterDemo(windows);
        window = windows.activeWindow();
        ASSERT_NE(window, nullptr);
        // The flag is up while the sample caller is filled in, so that the boxes do not treat the
        // texts as typing. It has to come down again before the scenes run, since the street list
        // must open on the typed address.
        windows.page.CallsheetsLoading = true;
        window->txtBox[0]->setText(QStringLiteral("SMITH, ROBERT"));
        window->txtBox[3]->setText(QStringLiteral("555-0142"));
        window->txtBox[10]->setText(QStringLiteral("DRYER"));
        window->txtBox[11]->setText(QStringLiteral("WHIRLPOOL"));
        window->txtBox[13]->setText(QStringLiteral("DRUM WILL NOT TURN"));
        window->strMoreInfo = QStringLiteral("Please call my wife about the address.");
        window->cmdMoreInfo->setText(QStringLiteral("Yes"));
        windows.page.CallsheetsLoading = false;
        // Set by hand after loading, to leave the sheet as a caller's half-filled sheet would be:
        // edited and not yet saved.
        windows.page.CallsheetEdited = true;
        demo = SlideShowOf(*p->window);
        ASSERT_NE(demo, nullptr);
        const DataFilePaths& paths = s.paths;
        // Read once the program is up, so whatever starting writes belongs to the state compared
        // against. A file that cannot be opened is kept as "(none)", which lets
        // expectFilesAsBefore() notice a file that the scenes create as well as one they change.
        for (const QString& path : {paths.InvLogPath, paths.SchdListPath, paths.WipFilePath, paths.JobSourcPath,
                                    paths.CllShtFlPath}) {
            QFile f(path);
            filesBefore[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        }
    }

    // Runs the steps once, the viewer pressing Escape on the bar when `stopAt` shows;
    // `watch` runs at every tick. Returns the steps the trap passed over.
    std::vector<PassedStep> run(std::vector<TourStep> steps, const QString& stopAt = {},
                                std::function<void()> watch = {})
    {
        // The last callback notes how the run ended: the final caption, empty if none was shown,
        // and whether the map was up. Tests read endedAfter and mapOpenAtEnd after run() returns,
        // when the windows themselves may have changed.
        return test::RunScenesAlone(*p, narration, std::move(steps), stopAt, watch, [this] {
            endedAfter = narration.captions.isEmpty() ? QString() : narration.captions.last();
            mapOpenAtEnd = map() && map()->isVisible();
        });
    }

    // Looked up afresh at each call, because forms come and go during the tour. The result can be
    // null or a form that is loaded but hidden, so a watch checks both.
    static frmMap* map() { return qobject_cast<frmMap*>(Form::findLoaded(QStringLiteral("frmMap"))); }
    QString address() const { return window->txtBox[1]->text(); }
    bool edited() const { return p->callsheets().page.CallsheetEdited; }
    // The appointment the map makes for tomorrow with a time frame (the sample's
    // settings put the month in front).
    QString tomorrowAt(const QString& frame) const
    {
        // Built from the fixture's day. With the month in front, 14 December 2026 and the frame
        // 11-2 give "12/15 TUE 11-2 ", and the space at the end is part of the text compared.
        const QDate next = day.addDays(1);
        const QString month = p->station->local.FullMonthInAppointments ? QStringLiteral("%1/").arg(next.month()) : QString();
        return month + QStringLiteral("%1 %2 %3 ").arg(next.day()).arg(next.toString(QStringLiteral("ddd")).toUpper(), frame);
    }

    void expectFilesAsBefore()
    {
        for (const auto& [path, before] : filesBefore) {
            QFile f(path);
            // Reads by the same rule as start(), so a file missing before and after counts as
            // unchanged. The path goes into the message to tell which file differs.
            EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)"), before) << path.toStdString();
        }
    }

    static void expectNonePassedOver(const std::vector<PassedStep>& passed)
    {
        // Each step passed over becomes a failure of its own with its name and error, and the test
        // carries on, so one run reports them all.
        for (const PassedStep& step : passed)
            ADD_FAILURE() << "passed over: " << step.step.toStdString() << ": " << step.error.toStdString();
    }

    // The street list under the bar, the map with her flag and its time entry, and the job
    // creation window, the last three with the bar out of the way.
    void lookForMoments(test::TourMoments& moments) const
    {
        // The bar can be loaded yet hidden, and it hides and returns during the scenes, so its
        // visibility decides which moment this tick can be.
        auto* bar = Form::findLoaded(QStringLiteral("frmNarrate"));
        const bool barUp = bar && bar->isVisible();
        frmMap* m = map();
        const bool mapUp = m && m->isVisible();
        moments.look(QStringLiteral("street-list-under-the-bar"),
                     barUp && narration.lastShown == AfterBlink && window->lstStreets->isVisible());
        // Asks whether the caption has been shown at some time, not whether it is the latest,
        // because this moment is looked for with the bar away.
        moments.look(QStringLiteral("map-with-the-flag"),
                     mapUp && !barUp && narration.captions.contains(FirstMapCaption));
        moments.look(QStringLiteral("map-time-entry"), mapUp && !barUp && m->cboTimeEnter->isVisible());
        Form* creation = Form::findLoaded(QStringLiteral("frmInvPrint"));
        moments.look(QStringLiteral("job-creation"), creation && creation->isVisible() && !barUp);
    }
    // Tests compare this list as a whole with moments.seen(), so the order counts: it is the order
    // in which the scenes reach the moments.
    static inline const QStringList Moments{QStringLiteral("street-list-under-the-bar"),
                                            QStringLiteral("map-with-the-flag"), QStringLiteral("map-time-entry"),
                                            QStringLiteral("job-creation")};

    // Declared before the program, so it is destroyed after it: the program is closed before its
    // folder is deleted.
    QTemporaryDir temp;
    QString folder;
    const QDate day{2026, 12, 14};
    std::unique_ptr<SampleProgram> p;
    // Like demo below, borrowed from the running program and set again by each start(). Neither
    // may be used between p.reset() and the next start().
    frmCallSheet* window = nullptr;
    SlideShowDemo* demo = nullptr;
    std::map<QString, QByteArray> filesBefore;
    test::NarrationWatch narration;
    QString endedAfter;
    bool mapOpenAtEnd = false;
};

TEST_F(DispatchScenes, TheAddressTheMapAndJobCreationRunOnTheRealWindowsAndLeaveTheFilesAsTheyWere)
{
    start();
    // Read before the tour, for comparison with the number the job creation window offers. It must
    // be above zero for that comparison to mean anything.
    const qint32 nextInvoice = ReadNextInvoiceNumber(*p->station);
    ASSERT_GT(nextInvoice, 0);
    QString addressWhenListBlinks;
    QString explainedOverTimes;
    QString offeredInvoice;
    QStringList questions;
    bool flagShown = false;
    test::TourMoments moments(*p, false);
    const auto watch = [&] {
        lookForMoments(moments);
        // Keeps the address from the first tick at which the caption stands and the list is
        // hidden, which shows that the list is blinking. Later ticks must not overwrite it,
        // because the scene goes on to complete the address.
        if (addressWhenListBlinks.isEmpty() && narration.lastShown == Blinking && !window->lstStreets->isVisible())
            addressWhenListBlinks = address();
        if (frmMap* m = map(); m && m->isVisible()) {
            // Once true it stays true: the flag needs to have shown at some tick while the map was
            // open, not at the end.
            flagShown = flagShown || m->roster().RqstdLocationShown;
            if (m->cboTimeEnter->isVisible())
                explainedOverTimes = m->lblExplain->text();
        }
        // Taken once, when the list is visible and has its entries, with the heading first and the
        // choices after it. Without the count check, a tick before the list is filled would store
        // the heading alone.
        if (window->cboAdList->isVisible() && questions.isEmpty() && window->cboAdList->list->count() > 0) {
            questions << window->cboAdList->text();
            for (int i = 0; i < window->cboAdList->list->count(); ++i)
                questions << window->cboAdList->list->item(i)->text();
        }
        if (auto* creation = qobject_cast<frmInvPrint*>(Form::findLoaded(QStringLiteral("frmInvPrint")));
            creation && creation->isVisible())
            offeredInvoice = creation->txtInvNmbr->text();
    };
    expectNonePassedOver(run(demo->DispatchSceneSteps(), {}, watch));
    EXPECT_EQ(p->dialogs.pending(), 0);
    EXPECT_EQ(moments.seen(), Moments);

    // The address, typed as keys, opened the list with its first four letters.
    EXPECT_EQ(addressWhenListBlinks, QStringLiteral("10250 LAKE"));
    EXPECT_TRUE(address().startsWith(QStringLiteral("10250 LAKESHORE DR ["))) << address().toStdString();
    EXPECT_TRUE(address().endsWith(u']')) << address().toStdString();
    EXPECT_TRUE(window->txtBox[2]->text().startsWith(QStringLiteral("QUILLMERE"))) << window->txtBox[2]->text().toStdString();
    EXPECT_FALSE(window->lstStreets->isVisible());
    // The map opened at her flag and took tomorrow's fifth time frame.
    EXPECT_TRUE(flagShown);
    EXPECT_EQ(explainedOverTimes, QStringLiteral("schedule for TOMORROW"));
    // The map is hidden but still loaded at the end, so map() can be used here. The job creation
    // window is instead expected to be gone altogether.
    EXPECT_FALSE(map()->isVisible());
    EXPECT_EQ(window->txtBox[12]->text(), tomorrowAt(QStringLiteral("11-2")));
    // The questions came up and went with nothing recorded.
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Is this job . . ."),
                                      QStringLiteral("1. completely new and original; or"),
                                      QStringLiteral("2. a continuation of another job; or"),
                                      QStringLiteral("3. possibly a recall.")}));
    EXPECT_FALSE(window->cboAdList->isVisible());
    EXPECT_FALSE(window->chkSrvd->isChecked());
    // Job creation offered the next number, went unconfirmed, and the sheet reads Job/Sale.
    EXPECT_EQ(offeredInvoice, QStringLiteral("%1").arg(nextInvoice, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmInvPrint")), nullptr);
    EXPECT_TRUE(window->Options[5]->isChecked());
    EXPECT_TRUE(edited());
    // The full count, 55, catches a caption dropped, added or repeated midway, which the check of
    // the last caption would miss.
    EXPECT_EQ(narration.captions.size(), 18 + 17 + 20);
    EXPECT_EQ(narration.captions.last(), LastCaption);
    expectFilesAsBefore();
}

TEST_F(DispatchScenes, TheStreetListOpensOnTheLettersOrAFallbackAndShowsAfterItsBlinking)
{
    struct Case {
        const char* name;
        std::function<void(StreetList&)> change;
        // The address box's texts at its turns between typing and Backspace, then at the blinking.
        QStringList turns;
        bool listHolds;
    };
    // The trailing space matters: Backspace takes away the letters and stops behind it, so the
    // next attempt follows the same house number.
    const QString Number = QStringLiteral("10250 ");
    const QString Typed = Number + QStringLiteral("LAKE");
    const QString First = Number + QStringLiteral("N LAKE");
    const QString Second = Number + QStringLiteral("RIV");
    const std::vector<Case> cases{
        {"the four letters", [](StreetList&) {}, {Typed}, true},
        {"the first fallback", [](StreetList& l) { l.rename("LAKESHORE DR", "N LAKESHORE DR"); },
         {Typed, Number, First}, true},
        {"the second fallback", [](StreetList& l) { l.remove("LAKESHORE DR"); }, {Typed, Number, First, Number, Second},
         true},
        {"neither", [](StreetList& l) {
             l.remove("LAKESHORE DR");
             l.remove("RIVER RD");
         },
         {Typed, Number, First, Number, Second}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.reset();
        QTemporaryDir own;
        folder = own.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, day));
        StreetList streets(folder);
        ASSERT_TRUE(streets.holds("LAKESHORE DR"));
        c.change(streets);
        // The changed list has to be on the disk before start(), so that the program opens with
        // it.
        ASSERT_TRUE(streets.write());
        narration.clear();
        start();
        QStringList turns;
        QString previous;
        int direction = 0;
        QObject::connect(window->txtBox[1], &QPlainTextEdit::textChanged, window, [&] {
            const QString now = address();
            // Notes the text wherever growing turns to shrinking or back. Typing "10250 LAKE",
            // going back to "10250 " and typing "N LAKE" turns twice, which stores the first two
            // texts. A change that keeps the length, such as one text set again, is no turn.
            const int step = now.size() > previous.size() ? 1 : now.size() < previous.size() ? -1 : 0;
            if (step != 0 && direction != 0 && step != direction)
                turns << previous;
            if (step != 0)
                direction = step;
            previous = now;
        });
        // Stopping at this caption leaves the typed letters in the box. Further on, the scene
        // completes the address, and the last turn could not be read.
        expectNonePassedOver(run(demo->sceneAddressEntry(), AfterBlink));
        EXPECT_EQ(endedAfter, AfterBlink);
        // The last text is followed by no change of direction, so the handler has not stored it
        // and it is added here.
        turns << address();
        EXPECT_EQ(turns, c.turns);
        EXPECT_TRUE(window->lstStreets->isVisible());
        // With neither street in the list, the list still shows, but empty. Visibility and content
        // are therefore checked apart.
        EXPECT_EQ(window->lstStreets->count() > 0, c.listHolds);
        // Closed before the end of the pass, while the temporary folder and the locals that the
        // textChanged handler refers to still exist.
        p.reset();
    }
}

TEST_F(DispatchScenes, TheMapBlinksTheAddressWritesTheAppointmentAndTheBlinkOfItMarksTheSheet)
{
    start();
    expectNonePassedOver(run(demo->sceneAddressEntry()));
    ASSERT_TRUE(address().contains(u'['));
    const QString typed = address();
    // Cleared so that the flag tells about this scene alone. If it is still clear at the first
    // tick with the map up, the blinking of the address has not marked the sheet.
    p->callsheets().page.CallsheetEdited = false;
    bool addressBlinked = false;
    bool listOpened = false;
    bool editedBeforeTheMap = true;
    bool mapSeen = false;
    std::map<int, QString> selectedWhileOpen;
    bool editedBeforeAppointmentBlink = true;
    bool appointmentListsOpened = false;
    const auto watch = [&] {
        // Blinking empties the box for a moment, so one tick with an empty address proves it. The
        // comparison with the typed address at the end shows that the text came back.
        addressBlinked = addressBlinked || address().isEmpty();
        listOpened = listOpened || window->lstStreets->isVisible();
        frmMap* m = map();
        if (m && m->isVisible()) {
            if (!mapSeen)
                editedBeforeTheMap = edited();
            mapSeen = true;
            // The row is -1 while nothing is selected. Texts are kept by row, so a row seen over
            // several ticks counts once.
            if (m->cboTimeEnter->isVisible() && m->cboTimeEnter->list->currentRow() >= 0)
                selectedWhileOpen[m->cboTimeEnter->list->currentRow()] = m->cboTimeEnter->text();
        }
        Form* picker = Form::findLoaded(QStringLiteral("frmDatePicker"));
        appointmentListsOpened = appointmentListsOpened || window->lstTimes->isVisible()
                                 || window->cboAdList->isVisible() || (picker && picker->isVisible());
        // Works once: the bool starts true and is turned off here. Clearing the edit flag at this
        // caption takes away the mark left by the map's own writing, so a flag set at the end must
        // come from what follows, the blinking of the appointment.
        if (narration.lastShown == AsYouCanSee && editedBeforeAppointmentBlink) {
            p->callsheets().page.CallsheetEdited = false;
            editedBeforeAppointmentBlink = false;
        }
    };
    expectNonePassedOver(run(demo->sceneMapAndAppointment(), {}, watch));
    EXPECT_EQ(p->dialogs.pending(), 0);
    EXPECT_TRUE(addressBlinked);
    EXPECT_FALSE(listOpened) << "the address blinks while CallsheetsLoading";
    EXPECT_FALSE(editedBeforeTheMap);
    EXPECT_EQ(address(), typed);
    // The four selections left the map open, each showing its frame; Enter closed it.
    EXPECT_EQ(selectedWhileOpen.size(), 4u);
    // The default time frames: the sample keeps no list of its own.
    const QStringList frames{QStringLiteral("7-10"), QStringLiteral("8-11"), QStringLiteral("9-12"),
                             QStringLiteral("10-1"), QStringLiteral("11-2")};
    // Rows 1 to 4 stand for 8-11 to 11-2. Row 0, 7-10, is not expected among the selections; had
    // it been noted, the count above would be five. The count is checked first because operator[]
    // adds an entry for a missing row.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(selectedWhileOpen[row], frames.value(row)) << row;
    EXPECT_FALSE(map()->isVisible());
    EXPECT_EQ(window->txtBox[12]->text(), tomorrowAt(QStringLiteral("11-2")));
    EXPECT_TRUE(edited()) << "the appointment's blinking marks the sheet";
    EXPECT_FALSE(appointmentListsOpened) << "no time frames, date picker or questions of the call sheet's own";
    expectFilesAsBefore();
}

// A stop ends the scenes at the next checkpoint; the end's put-away then leaves no
// window open that could act on the sheet it clears.
TEST_F(DispatchScenes, AStopTakesEffectAtTheNextCheckpointAndNothingStaysOpen)
{
    // One stop: the caption at which Escape is pressed, the last caption then shown, and which
    // window is still up. The two captions differ where no checkpoint lies between them, as with
    // WhatYoullSee, after which FirstMapCaption still shows and the map is open.
    struct Case {
        QString stopAt;
        QString endedAfter;
        bool mapOpen;
        bool questionsOpen;
        bool creationOpen;
    };
    const QString ByEscape = QStringLiteral("By hitting Escape, I can avoid taking the time to survey this customer.");
    const QString CreateForm = QStringLiteral("This is the Create Job/Sale form.");
    start();
    expectNonePassedOver(run(demo->sceneAddressEntry()));
    for (const Case& c : {Case{WhatYoullSee, FirstMapCaption, true, false, false},
                          Case{ByEscape, ByEscape, false, true, false}, Case{AltJ, InResponse, false, false, false},
                          Case{CreateForm, CreateForm, false, false, true}}) {
        SCOPED_TRACE(c.stopAt.toStdString());
        narration.clear();
        // The map writes the appointment into this box, and an earlier pass may have left one
        // there, so each pass starts with it empty.
        window->txtBox[12]->clear();
        std::vector<TourStep> steps = demo->sceneMapAndAppointment();
        std::vector<TourStep> more = demo->sceneJobCreation();
        steps.insert(steps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        bool questionsOpenAtEnd = false;
        bool creationOpenAtEnd = false;
        run(std::move(steps), c.stopAt, [&] {
            // Both values are written anew at every tick, so after the run they hold the state at
            // the last tick, before the put-away closes anything.
            questionsOpenAtEnd = window->cboAdList->isVisible();
            Form* creation = Form::findLoaded(QStringLiteral("frmInvPrint"));
            creationOpenAtEnd = creation && creation->isVisible();
        });
        EXPECT_EQ(endedAfter, c.endedAfter);
        EXPECT_EQ(mapOpenAtEnd, c.mapOpen);
        EXPECT_EQ(questionsOpenAtEnd, c.questionsOpen);
        EXPECT_EQ(creationOpenAtEnd, c.creationOpen);
        ASSERT_TRUE(demo->stage.PutAwayTourDialogs);
        demo->stage.PutAwayTourDialogs();
        SampleProgram::settle();
        // A map that is hidden and one no longer loaded both count as put away.
        EXPECT_FALSE(map() && map()->isVisible());
        EXPECT_FALSE(window->cboAdList->isVisible());
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmInvPrint")), nullptr);
    }
    expectFilesAsBefore();
}

TEST_F(DispatchScenes, EscapeAtTheQuestionsRecordsNothingAndTheJobSaleSelectionOpensNoWindow)
{
    start();
    expectNonePassedOver(run(demo->sceneAddressEntry()));
    expectNonePassedOver(run(demo->sceneMapAndAppointment()));
    int creationWindowsShown = 0;
    QPointer<Form> lastCreation;
    const auto watch = [&] {
        Form* creation = Form::findLoaded(QStringLiteral("frmInvPrint"));
        // Counts a window as soon as it is loaded, visible or not. The QPointer turns null when
        // its window is destroyed, so a second window created at the same address would still be
        // counted as new.
        if (creation && creation != lastCreation) {
            ++creationWindowsShown;
            lastCreation = creation;
        }
    };
    expectNonePassedOver(run(demo->sceneJobCreation(), {}, watch));
    EXPECT_EQ(p->dialogs.pending(), 0);
    EXPECT_FALSE(window->cboAdList->isVisible());
    EXPECT_FALSE(window->chkSrvd->isChecked());
    // One window for the whole scene: the one opened to show job creation. Selecting Job/Sale
    // afterwards must not bring up a second.
    EXPECT_EQ(creationWindowsShown, 1);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmInvPrint")), nullptr);
    EXPECT_TRUE(window->Options[5]->isChecked());
    // No longer Current: the look of a sheet that cannot be edited.
    for (int i = 0; i < window->txtBox.count(); ++i)
        EXPECT_EQ(window->txtBox[i]->palette().color(QPalette::Base), QColor(192, 192, 192)) << i;
    EXPECT_EQ(narration.captions.last(), LastCaption);
    expectFilesAsBefore();
}

// The street list under the bar, the map with her flag and the time entry, and the job
// creation window.
WF_PICTURE(DispatchScenes, Moments)
{
    start();
    test::TourMoments moments(*p, true);
    // Runs the same steps as the first test, but looks at the moments alone; the checks on the
    // sheet and the files are left to the other tests.
    expectNonePassedOver(run(demo->DispatchSceneSteps(), {}, [&] { lookForMoments(moments); }));
    EXPECT_EQ(moments.seen(), Moments);
}

} // namespace
} // namespace wf
