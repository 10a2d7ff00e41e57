/*
 * Clicks and keys the status and desk options of a call sheet window and checks the file, the
 * window and the dialogs afterwards. Most tests write a page of sheets, install and activate the
 * windows, queue the expected dialog answers and then act, since a dialog comes up inside the
 * click. What was saved is read back through a second station on the same files. Options 0 and 1
 * choose between this desk and another; options 2 to 6 stand for the stored statuses "1" to "5",
 * one less than their index. The last test covers the filling of the desk lists before the main
 * window is first shown.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetstatus.h"
#include "callsheets/ui/statusoptions.h"
#include "core/format.h"
#include "platform/dialogs.h"
#include "callsheets/ui/callsheetdesk.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// The background of a box tells whether the sheet can be edited: white when it can, grey when it
// cannot.
const QColor Grey(192, 192, 192);
const QColor White(255, 255, 255);

class StatusOptionsTest : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};

    frmCallSheet& w(int k) { return cs.w(k); }
    Station& station() { return ts.station(); }

    // The page of these sheets, window k in use and freshly activated.
    void install(const QList<CallsheetRecord>& sheets, int k = 1)
    {
        // The file has to be there before the windows are installed, as they show its page; the
        // window is then made the one in use and activated, in this order.
        test::writeCallsheetFile(ts, sheets);
        cs.install();
        cs.use(k);
        w(k).Form_Activate();
        QApplication::processEvents();
    }
    QPoint centre(int k, int option) { return w(k).Options[option]->rect().center(); }
    void click(int k, int option)
    {
        // The events are run after the click, so that work queued by the release is done before a
        // test looks at the result.
        QTest::mouseClick(w(k).Options[option], Qt::LeftButton, Qt::NoModifier, centre(k, option));
        QApplication::processEvents();
    }
    void altKey(int k, Qt::Key key)
    {
        // The key goes to the focus widget if it lies inside window k and otherwise to the window
        // itself, so a focus left in another window does not divert it.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && w(k).isAncestorOf(target) ? target : &w(k), key, Qt::AltModifier);
        QApplication::processEvents();
    }
    // Slot n as a second station reads it.
    CallsheetRecord stored(int n)
    {
        // Reading through a station of its own shows what is in the file and not what the window
        // under test holds in memory.
        TestStation other(ts);
        return test::readSlot(other.station(), n);
    }
    int checkedStatus(int k)
    {
        // Options 0 and 1 are left out, as they choose the desk and one of them can be checked
        // along with a status. The answer is the option's index, not the stored status, and -1 if
        // none is checked.
        for (int i = 2; i <= 6; ++i)
            if (w(k).Options[i]->isChecked())
                return i;
        return -1;
    }
    void setStations(const QStringList& captions, int own = 1)
    {
        // Captions count from 1, as the desk numbers do. Entries beyond the new count keep their
        // old text, and lists already filled do not change until FillDeskLists runs.
        StationList& s = station().stations;
        s.StationCount = qint16(captions.size());
        s.StationNumber = qint16(own);
        for (int i = 0; i < captions.size(); ++i)
            s.StationDeskCaptions[i + 1] = captions[i];
    }
};

CallsheetRecord sheetWith(const QString& name, const QString& status, qint16 desk = 1, const QString& tel = {})
{
    // The telephone is left empty unless given, and that matters: in these tests a deLete asks its
    // question only for a sheet that has one.
    CallsheetRecord r = test::namedSheet(name, desk, status);
    r.CustomerTel1 = tel;
    return r;
}

TEST_F(StatusOptionsTest, EachStatusClickSavesAndColoursAsTheSheetNowIs)
{
    struct Case {
        const char* what;
        CallsheetRecord sheet;
        int learningStep;
        int option;
        std::vector<Answer> answers;  // the printed-to-invoice warning, then the deLete question
        const char* savedStatus;       // nullptr: the file keeps the sheet as it was
        int shownOption;
        bool editable;
    };
    // A sheet asleep for three more days, to show that choosing Current ends the sleep at once and
    // does not wait for the date.
    CallsheetRecord sleeping = sheetWith(QStringLiteral("SLEEPER"), QStringLiteral("2"));
    sleeping.HibernateOption = QStringLiteral("3");
    sleeping.WakeUpDate = toStoredDate(TestStation::startMoment().addDays(3));
    const QString tel = QStringLiteral("555-010-2000");
    // With status "4" the warning decides: No and Cancel leave the file alone and put option 5
    // back, Yes goes on. Learning steps 1 and 2 leave the warning out. In the deLete with a
    // telephone, No does not mean that nothing is saved: the sheet ends up as Current, "1".
    const std::vector<Case> cases = {
        {"Job/Sale just activated, warning refused", sheetWith("JS", "4"), 0, 2, {Answer::No}, nullptr, 5, false},
        {"Job/Sale just activated, warning cancelled", sheetWith("JS", "4"), 0, 6, {Answer::Cancel}, nullptr, 5, false},
        {"Job/Sale just activated, warning accepted", sheetWith("JS", "4"), 0, 2, {Answer::Yes}, "1", 2, true},
        {"learning step 1 asks nothing", sheetWith("JS", "4"), 1, 6, {}, "5", 6, false},
        {"learning step 2 asks nothing", sheetWith("JS", "4"), 2, 4, {}, "3", 4, false},
        {"deLete without a telephone", sheetWith("NO PHONE", "1"), 0, 4, {}, "3", 4, false},
        {"deLete of a WipAlert notice", sheetWith("WIPALERT 1234", "1", 1, tel), 0, 4, {}, "3", 4, false},
        {"deLete with a telephone, Yes", sheetWith("SMITH", "1", 1, tel), 0, 4, {Answer::Yes}, "3", 4, false},
        {"deLete with a telephone, No", sheetWith("SMITH", "1", 1, tel), 0, 4, {Answer::No}, "1", 2, true},
        {"another desk's sheet done here", sheetWith("THEIRS", "1", 2), 0, 6, {}, "5", 6, false},
        {"Current wakes a sleeping sheet", sleeping, 0, 2, {}, "1", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a station and files of its own, so that no status, dialog record or
        // learning step carries over to the next.
        TestStation fresh;
        CallsheetStation station(fresh);
        fresh.station().net.LearningStepLevel = qint16(c.learningStep);
        test::writeCallsheetFile(fresh, {c.sheet});
        station.install();
        station.use(1);
        frmCallSheet& sheet = station.w(1);
        sheet.Form_Activate();
        QApplication::processEvents();
        // Taken after the activation, so that the comparison below covers the effect of the click
        // alone.
        const QByteArray before = fresh.readFile(fresh.station().paths.CllShtFlPath);
        size_t next = 0;
        // Answers are queued just where a question is due, in the order the questions come: the
        // warning for a sheet in Job/Sale outside the two learning steps, then the deLete question
        // if an answer is left.
        if (c.sheet.Status == QLatin1String("4") && !(c.learningStep == 1 || c.learningStep == 2))
            fresh.dialogs.answer(c.answers[next++], QStringLiteral("Prntd to Inv"));
        if (c.option == 4 && next < c.answers.size())
            fresh.dialogs.answer(c.answers[next++], QStringLiteral("only if its creation was a mistake"));

        QTest::mouseClick(sheet.Options[c.option], Qt::LeftButton, Qt::NoModifier,
                          sheet.Options[c.option]->rect().center());
        QApplication::processEvents();

        // An answer left over would mean that an expected question was not asked.
        EXPECT_EQ(fresh.dialogs.pending(), 0);
        for (const DialogRequest& r : fresh.dialogs.transcript())
            if (r.text.contains(QLatin1String("Prntd to Inv"))) {
                EXPECT_EQ(r.title, QStringLiteral("-----WARNING-----"));
                EXPECT_EQ(r.defaultButton, 1) << "No is preselected";
            }
        EXPECT_TRUE(sheet.Options[c.shownOption]->isChecked());
        TestStation other(fresh);
        const CallsheetRecord read = test::readSlot(other.station(), 1);
        // A refused change must leave the file the same byte for byte, not merely the same status.
        if (!c.savedStatus) {
            EXPECT_EQ(fresh.readFile(fresh.station().paths.CllShtFlPath), before);
        } else {
            EXPECT_EQ(read.Status, QString::fromLatin1(c.savedStatus));
            EXPECT_EQ(read.ActiveDesk, c.sheet.ActiveDesk) << "the sheet stays on its desk";
            EXPECT_EQ(read.HibernateOption, QStringLiteral("0"));
        }
        // The times are compared as texts to the minute, so a difference in seconds does not
        // matter.
        if (c.option == 2 && c.savedStatus)
            EXPECT_EQ(FormatDate(read.WakeUpDate, "m/d/yy h:nn"), FormatDate(fresh.clock.now(), "m/d/yy h:nn"))
                << "the alarm period starts again now";
        // Being on this desk is not enough: of the outcomes here only Current can be edited, and
        // the colour of the box has to agree.
        EXPECT_EQ(station.set->IsCallsheetEditable(1), c.editable);
        EXPECT_EQ(sheet.txtBox[0]->backColor(), c.editable ? White : Grey);
        // The caption carries the hint while the button is held, so it has to be back to its own
        // text once the click is over.
        EXPECT_EQ(sheet.Options[c.option]->text(), OptionCaption(c.option)) << "the hint is gone after the release";
    }
}

TEST_F(StatusOptionsTest, TheHintShowsWhileHeldAndGoesNearTheEdgeAndAReleaseOutsideStillActs)
{
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))});
    QRadioButton* done = w(1).Options[6];
    // Press, move and release are sent one by one, because the hint exists only between the press
    // and the release.
    QTest::mousePress(done, Qt::LeftButton, Qt::NoModifier, done->rect().center());
    EXPECT_EQ(done->text(), QStringLiteral("Alt-D"));
    QTest::mouseMove(done, QPoint(done->width() / 2, 1));  // within 50 twips of the top
    EXPECT_EQ(done->text(), QStringLiteral("othrws &Dn"));
    EXPECT_EQ(stored(1).Status, QStringLiteral("1")) << "nothing happens before the release";

    // Well outside the option, where an ordinary radio button would drop the click. Here the
    // release still selects Done and saves it.
    QTest::mouseRelease(done, Qt::LeftButton, Qt::NoModifier, QPoint(done->width() + 40, done->height() + 40));
    QApplication::processEvents();
    EXPECT_TRUE(done->isChecked());
    EXPECT_EQ(stored(1).Status, QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), w(1).cmdMoreInfo);
}

TEST_F(StatusOptionsTest, AnothersOffersTheRightDesksForOneTwoAndFiveStations)
{
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))});

    setStations({QStringLiteral("Ann's")});
    // With one station there is no other desk: a message comes up, option 0 is checked again and
    // the sheet keeps its desk.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("only one station"));
    click(1, 1);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----SORRY-----"));
    EXPECT_TRUE(w(1).Options[0]->isChecked());
    EXPECT_EQ(w(1).Options[1]->text(), QStringLiteral("Another's"));
    EXPECT_EQ(stored(1).ActiveDesk, 1);

    setStations({QStringLiteral("Ann's"), QStringLiteral("Bob's")});
    // With two stations there is one possible desk, so the sheet moves at once with no list, and
    // the option takes that desk's caption.
    click(1, 1);
    EXPECT_EQ(w(1).Options[1]->text(), QStringLiteral("Bob's"));
    EXPECT_EQ(stored(1).ActiveDesk, 2);
    // The status is still Current; lying on another desk is what makes the sheet read-only here.
    EXPECT_FALSE(cs.set->IsCallsheetEditable(1));

    // Back to this desk with no question, editable again.
    click(1, 0);
    EXPECT_EQ(stored(1).ActiveDesk, 1);
    EXPECT_TRUE(cs.set->IsCallsheetEditable(1));

    setStations({QStringLiteral("Ann's"), QStringLiteral("Bob's"), QStringLiteral("Cal's"), QStringLiteral("Dee's"),
                 QStringLiteral("Eve's")});
    // The lists hold copies of the captions, so they are filled again after the stations change.
    FillDeskLists(*cs.set);
    QListWidget* list = w(1).lstSlctDsk;
    click(1, 1);
    ASSERT_TRUE(list->isVisible());
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->item(i)->text();
    // The own desk is left out, so a row is not a desk number: with own desk 1, row 0 is desk 2
    // and row 1 is desk 3.
    EXPECT_EQ(offered, QStringList({"Bob's", "Cal's", "Dee's", "Eve's"}));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(w(1).Options[1]->text(), QStringLiteral("Alt-S")) << "the hint stays while the list is open";
    EXPECT_EQ(stored(1).ActiveDesk, 1) << "nothing moves before a desk is chosen";

    // Enter on the list chooses the highlighted desk.
    QTest::keyClick(list, Qt::Key_Down);
    // The list opened on row 0, Bob's, and one Down led to row 1, so Enter moves the sheet to desk
    // 3.
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w(1).Options[1]->text(), QStringLiteral("Cal's"));
    EXPECT_EQ(stored(1).ActiveDesk, 3);
}

TEST_F(StatusOptionsTest, AltSWithThreeDesksOpensTheListAndAClickOnADeskMovesTheSheet)
{
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))});
    // The stations are left as the station has them; the list is only brought up to date with
    // their captions.
    FillDeskLists(*cs.set);
    QListWidget* list = w(1).lstSlctDsk;
    w(1).txtBox[0]->setFocus();
    altKey(1, Qt::Key_S);
    ASSERT_TRUE(list->isVisible());
    // The option is checked as soon as the list opens, before any desk is chosen.
    EXPECT_TRUE(w(1).Options[1]->isChecked());

    // The second row is desk 3, because the own desk 1 is not listed. Its rectangle is in viewport
    // coordinates, so the click goes to the viewport.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w(1).Options[1]->text(), QStringLiteral("Cal's"));
    EXPECT_EQ(stored(1).ActiveDesk, 3);
}

TEST_F(StatusOptionsTest, AccessKeysSelectTheirStatusAndTheUnbuiltWindowsStayDisabled)
{
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))});
    // The keys are sent from a text box, where the user would be typing, and must still reach the
    // options.
    w(1).txtBox[0]->setFocus();
    altKey(1, Qt::Key_D);
    EXPECT_EQ(checkedStatus(1), 6);
    EXPECT_EQ(stored(1).Status, QStringLiteral("5"));
    altKey(1, Qt::Key_C);
    EXPECT_EQ(checkedStatus(1), 2);
    EXPECT_EQ(stored(1).Status, QStringLiteral("1"));
    // The sheet has no telephone, so the deLete is saved without a question; the empty dialog
    // record at the end confirms it.
    altKey(1, Qt::Key_L);
    EXPECT_EQ(stored(1).Status, QStringLiteral("3"));

    // Job/Sale waits for its window.
    EXPECT_FALSE(w(1).Options[5]->isEnabled());
    altKey(1, Qt::Key_J);
    click(1, 5);
    EXPECT_EQ(checkedStatus(1), 4);
    EXPECT_EQ(stored(1).Status, QStringLiteral("3"));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(StatusOptionsTest, AnEmptyUnassignedWindowFallsBackToCurrentAfterOneTick)
{
    // One sheet on the page, but window 2 in use, so that window has no sheet behind it.
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))}, 2);
    ASSERT_EQ(w(2).caption(), QStringLiteral("Call Sheet # (unassigned)"));
    const qint64 ticks = ts.ticks.elapsedTicks();
    click(2, 4);
    // The fallback waits exactly one tick of the station's tick source, which is counted here in
    // place of real time.
    EXPECT_EQ(ts.ticks.elapsedTicks() - ticks, 1);
    EXPECT_TRUE(w(2).Options[2]->isChecked());
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    // The file still has the length of a single slot: choosing a status in a window without a
    // sheet creates none.
    EXPECT_EQ(QFileInfo(station().paths.CllShtFlPath).size(), callsheetfile::SlotLength);
}

TEST_F(StatusOptionsTest, JobSaleThroughTheCreationWindowAndBackAfterTheWarning)
{
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))});
    int opened = 0;
    // Declared ahead of the callbacks, which hold it by reference, so it has to live as long as
    // they may be called.
    QWidget creation;
    // The callback opens the window and returns it. The zero timer fires only when events run
    // after that return, and it sets the done flag before hiding the window, so that the flag
    // already holds when the window goes.
    SetJobCreationWindow(*cs.set, [&](frmCallSheet&) -> QWidget* {
        ++opened;
        creation.show();
        // Left through its exit: nothing created.
        QTimer::singleShot(0, &creation, [&] {
            cs.set->InvoiceWindowDone = true;
            creation.hide();
        });
        return &creation;
    });
    EXPECT_TRUE(w(1).Options[5]->isEnabled());
    click(1, 5);
    EXPECT_EQ(opened, 1);
    // Nothing was created, so the sheet goes back to Current, the file keeps "1", and the done
    // flag is cleared again for the next run.
    EXPECT_TRUE(w(1).Options[2]->isChecked());
    EXPECT_FALSE(cs.set->InvoiceWindowDone);
    EXPECT_EQ(stored(1).Status, QStringLiteral("1"));

    // A sheet in Job/Sale at activation: leaving asks, then Job/Sale only comes back.
    SetJobCreationWindow(*cs.set, [&](frmCallSheet&) -> QWidget* {
        ++opened;
        return nullptr;
    });
    // The file is changed directly, so the page has to be loaded and the window activated again
    // before the sheet counts as one that was in Job/Sale at activation.
    test::writeCallsheetFile(ts, {sheetWith(QStringLiteral("SMITH"), QStringLiteral("4"))});
    cs.set->LoadCallsheetPage(false);
    w(1).Form_Activate();
    // Choosing the status the sheet already has brings up just a message; the creation is not
    // started.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("already in 'Job/Sale' status"));
    click(1, 5);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("----HEY!-----"));
    ts.dialogs.answer(Answer::Yes, QStringLiteral("Prntd to Inv"));
    click(1, 2);
    EXPECT_EQ(stored(1).Status, QStringLiteral("1"));
    // The sheet was in Job/Sale at activation, left it with Yes and now returns. The message is
    // shown and the status restored without a second creation, so the counter keeps the 1 from the
    // first half.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("It seems this callsheet"));
    click(1, 5);
    EXPECT_EQ(opened, 1) << "the creation is not run again";
    EXPECT_TRUE(w(1).Options[5]->isChecked());
    EXPECT_EQ(stored(1).Status, QStringLiteral("4")) << "the file says what the window shows";
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(StatusOptionsTest, AltOAsksAgainUntilValidAndAnEmptyAnswerLeavesTheOrigin)
{
    install({sheetWith(QStringLiteral("SMITH"), QStringLiteral("1"))});
    // Kept from before the first attempt, to show that both labels are untouched after it.
    const QString desk = w(1).Labels[6]->text();
    const QString date = w(1).Labels[7]->text();
    // "B" is not accepted and the question comes again, "BO" is, and the date question is then
    // cancelled.
    ts.dialogs.answerText(QStringLiteral("B"), QStringLiteral("SourceInitials"))
        .answerText(QStringLiteral("BO"), QStringLiteral("SourceInitials"))
        .cancelText(QStringLiteral("Date and Time"));
    altKey(1, Qt::Key_O);
    EXPECT_EQ(ts.dialogs.transcript().first().preset, QStringLiteral("AL"));
    EXPECT_EQ(ts.dialogs.transcript().first().title, QStringLiteral("Reset Callsheet Origin Info"));
    EXPECT_EQ(ts.dialogs.transcript().last().preset, OfferedOriginMoment(ts.clock.now()));
    // The valid initials are dropped along with the cancelled date: the origin changes as a whole
    // or not at all, and the sheet does not count as edited.
    EXPECT_EQ(w(1).Labels[6]->text(), desk);
    EXPECT_EQ(w(1).Labels[7]->text(), date);
    EXPECT_FALSE(cs.set->page.CallsheetEdited);

    // "soon" is no date, so the question comes a second time and takes the next answer.
    ts.dialogs.answerText(QStringLiteral("BO"), QStringLiteral("SourceInitials"))
        .answerText(QStringLiteral("soon"), QStringLiteral("Date and Time"))
        .answerText(QStringLiteral("2:05 pm 4/13/26"), QStringLiteral("Date and Time"));
    altKey(1, Qt::Key_O);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(w(1).Labels[6]->text(), QStringLiteral("BO 2:05 pm"));
    EXPECT_EQ(w(1).Labels[7]->text(), QStringLiteral("Mon 4/13/26"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    // The new origin is so far only in the page in memory and marked as edited; this call writes
    // it, and only then can the second station read it.
    ASSERT_TRUE(cs.set->saveEdits());
    const CallsheetRecord read = stored(1);
    EXPECT_EQ(read.OriginDesk, QStringLiteral("BO"));
    EXPECT_EQ(read.OriginTime, toStoredDate(QDateTime(QDate(2026, 4, 13), QTime(14, 5))));
}

// The desk lists are filled before the main window is first shown; showing it then
// activates the call sheet windows. An activation that ran the pending events in the
// middle of the show deleted what was waiting for deletion while Qt still walked the
// widgets (the lists' cleared rows among them): an object whose deletion is pending
// must outlive the show, and go once the events run after it.
TEST(DeskListsBeforeTheFirstShow, AreClearedAndRefilledAndTheShowGoesThrough)
{
    TestStation ts;
    Station& s = ts.station();
    // The own desk is 2, in the middle of the four, so leaving it out of the lists leaves a gap
    // between the captions.
    s.stations.StationCount = 4;
    s.stations.StationNumber = 2;
    // Index 0 is unused, as the desk numbers begin at 1.
    const char* captions[] = {"", "Ann's", "Bob's", "Cal's", "Dee's"};
    for (int i = 1; i <= 4; ++i)
        s.stations.StationDeskCaptions[i] = QString::fromLatin1(captions[i]);
    test::writeCallsheetFile(ts, test::namedSheets(2));
    auto main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
    CallsheetWindowSet& set = InstallCallsheetWindows(*main, s);
    // Filled twice before the show: the second call clears the rows of the first, the situation
    // this test is about, and must not leave doubled entries.
    FillDeskLists(set);
    FillDeskLists(set);
    // A QPointer turns null when its object is deleted, so this one tells without touching the
    // object whether the deletion has happened yet.
    QPointer<QObject> pendingDeletion = new QObject;
    pendingDeletion->deleteLater();
    main->show();
    bool activatedInTheShow = false;
    for (int k = 1; k <= 4; ++k)
        activatedInTheShow = activatedInTheShow || set.window(k)->JustActivated;
    // If the show activated no window, the check that follows would pass without having tested
    // anything.
    ASSERT_TRUE(activatedInTheShow) << "no call sheet window was activated by the show";
    EXPECT_FALSE(pendingDeletion.isNull()) << "the pending events ran in the middle of the show";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QApplication::processEvents();
    // Deferred deletions are asked for by their type, as processEvents called outside a running
    // event loop need not deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pendingDeletion.isNull());
    for (int k = 1; k <= 4; ++k) {
        QListWidget* list = set.window(k)->lstSlctDsk;
        // Four desks less the own one leave Ann's, Cal's and Dee's, so the last row is 2. Six rows
        // would mean that the second filling had not cleared the first.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("Dee's"));
    }
    // The main window goes first and the deletions it leaves pending are carried out here, while
    // the station it was built on still exists.
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace wf
