/*
 * Drives the call-sheet windows inside a shown main window and checks what they display, where
 * they stand, which control has the keyboard, and how loading copes with bad or changed data. The
 * fixture describes a station of three desks. A test writes encoded sheets to the station's file,
 * builds the window set, which reads that file into four windows, and then acts with simulated
 * clicks and keys. A test that rewrites the file later calls LoadCallsheetPage to bring it in. The
 * windows share one page state holding the first sheet, the count, the active window and cached
 * desks and statuses. Windows count from 1, and sheet number 0 means unassigned.
 */
#include "files/callsheetfile.h"
#include "callsheets/callsheetpagestate.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/ending.h"
#include "shell/globalkeys.h"
#include "program/ui/frmmdimenu.h"
#include "callsheets/ui/callsheettyping.h"
#include "support/qt_printers.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QGuiApplication>
#include <QImage>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::TestStation;
namespace cs = callsheetfile;

// Expected box backgrounds. Both are light, which caretDrawn further down relies on to tell a
// caret from the background.
const QColor White(255, 255, 255);
const QColor Grey(192, 192, 192);

// A sheet of this station's desk (desk 1), Current.
CallsheetRecord sheet(const QString& name)
{
    // These values make the sheet editable in the fixture: ActiveDesk 1 equals the StationNumber
    // given in SetUp, and status "1" is Current. Tests change single fields to break one condition
    // at a time.
    CallsheetRecord r;
    r.HibernateOption = QStringLiteral("0");
    r.ActiveDesk = 1;
    r.Status = QStringLiteral("1");
    r.Surveyed = QStringLiteral("0");
    r.OriginDesk = QStringLiteral("AL");
    // A fixed time keeps the display checks exact: 14:05 on 15 April 2026 has to appear as "2:05
    // pm" and "Wed 4/15/26".
    r.OriginTime = toStoredDate(QDateTime(QDate(2026, 4, 15), QTime(14, 5)));
    r.CustomerName = name;
    return r;
}

// A sheet of desk 2, and a sleeping sheet of this desk: neither editable here.
CallsheetRecord otherDesksSheet()
{
    CallsheetRecord r = sheet(QStringLiteral("OTHER DESK"));
    r.ActiveDesk = 2;
    return r;
}

CallsheetRecord sleepingSheet()
{
    CallsheetRecord r = sheet(QStringLiteral("ASLEEP"));
    // The desk stays 1, so the status alone makes this sheet uneditable. Code "2" is the one the
    // status-line notice calls Hibernate.
    r.Status = QStringLiteral("2");
    return r;
}

// Call sheets for a station of three desks (this one desk 1), in a main window.
class CallsheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The desks are filled in before the main window and the call-sheet windows are built, so
        // whatever these read from the station is already there.
        Station& s = ts.station();
        s.stations.StationCount = 3;
        s.stations.StationNumber = 1;
        // Desk numbers start at 1, so the empty entry at index 0 only keeps the array index equal
        // to the desk number.
        const char* captions[] = {"", "Ann's", "Bob's", "Cal's"};
        for (int i = 1; i <= 3; ++i)
            s.stations.StationDeskCaptions[i] = QString::fromLatin1(captions[i]);
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        // Later tests depend on real focus, activation and screen positions, so SetUp goes no
        // further until the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override
    {
        // Takes the main window down while the station it was built on still exists. After a test
        // that has already reset it, this does nothing.
        main.reset();
        // Objects released with deleteLater wait for an event loop, and none runs between tests.
        // Sending the deferred deletes by hand keeps them from lasting into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the whole file with the given sheets, one fixed-length slot each, so a sheet's
    // number is its place in the list counted from 1. An empty list leaves a file of zero length.
    // The ASSERT inside returns from this helper only, not from the calling test.
    void writeSheets(const QList<CallsheetRecord>& sheets)
    {
        QByteArray bytes;
        for (const CallsheetRecord& r : sheets) {
            QByteArray slot = EncodeCallsheetRecord(r);
            // Blanks fill the slot up to SlotLength. An encoding longer than that would get no
            // padding and push the sheets after it out of their slots.
            slot.append(QByteArray(cs::SlotLength - slot.size(), ' '));
            bytes += slot;
        }
        QFile file(ts.station().paths.CllShtFlPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Builds the windows the way the program does, including the choice of the first page and of
    // the active window. The file must be written beforehand. Tests that need to choose the page
    // themselves before the first load create a CallsheetWindowSet directly instead.
    CallsheetWindowSet& install()
    {
        set = &InstallCallsheetWindows(*main, ts.station());
        // Tab walks through the appointment box: its date picker would wait, modal.
        set->actions.ShowDatePicker = [](frmCallSheet&, QWidget*) {};
        // Lets queued activation and focus events arrive, so that a test starts from a settled
        // active window.
        QApplication::processEvents();
        return *set;
    }
    // Valid only once set has been assigned, and with k from 1 to 4.
    frmCallSheet& w(int k) { return *set->window(k); }
    // Gives the MDI frame around window k, which is what carries its place and size in the main
    // window. The cast yields null if the parent is of another kind.
    QMdiSubWindow* sub(int k) { return qobject_cast<QMdiSubWindow*>(w(k).parentWidget()); }

    // Declared before main so that it is destroyed after it, since main is built on ts.env.
    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
    // Null until a test builds the windows; TheLastPageAlwaysHasAWindowForANewCall uses that to
    // install only once.
    CallsheetWindowSet* set = nullptr;
};

TEST_F(CallsheetWindowTest, WindowsStandInTwoColumnsOfTwoInTheMainWindow)
{
    writeSheets({});
    install();
    EXPECT_EQ(main->callsheetPages(), set);
    // Places are in twips, with an unused entry at index 0 because windows count from 1. The
    // columns start at 0 and 7710 and a window is 7660 wide, leaving a gap of 50. The rows start
    // at 30 and 5270 and a window is 5190 high, so the first ends at 5220, again 50 short of the
    // next.
    const struct {
        int left, top;
    } places[5] = {{}, {0, 30}, {0, 5270}, {7710, 30}, {7710, 5270}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(set->callsheetWindow(k), &w(k));
        EXPECT_EQ(w(k).Tag, QStringLiteral("CS%1").arg(k));
        EXPECT_EQ(sub(k)->mdiArea(), main->mdiArea());
        EXPECT_EQ(sub(k)->geometry(), QRect(twipsToPixels(places[k].left), twipsToPixels(places[k].top),
                                            twipsToPixels(7660), twipsToPixels(5190)));
        // These two rectangles are relative to the window itself, so they are the same in all
        // four. The match list overlaps the boxes' area, which does no harm while it is hidden.
        EXPECT_EQ(w(k).txtBox[13]->geometry(), QRect(0, twipsToPixels(4230), twipsToPixels(6135), twipsToPixels(550)));
        EXPECT_EQ(w(k).lstDbase->geometry(), QRect(0, twipsToPixels(40), twipsToPixels(6100), twipsToPixels(4930)));
        EXPECT_FALSE(w(k).lstDbase->isVisible());
    }
}

TEST_F(CallsheetWindowTest, AnEmptyFileGivesFourUnassignedWindowsOnPageOne)
{
    writeSheets({});
    install();
    EXPECT_EQ(set->page.PageFirstSheet, 1);
    EXPECT_EQ(set->page.CallsheetCount, 0);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w(k).caption(), QStringLiteral("Call Sheet # (unassigned)"));
        EXPECT_EQ(set->GetCallsheetNumberOfWindow(k), 0);
        // Options[0] stands for this desk and Options[2] for status Current, so a free window
        // starts out as an editable sheet of the clerk's own.
        EXPECT_TRUE(w(k).Options[0]->isChecked());
        EXPECT_TRUE(w(k).Options[2]->isChecked());
        EXPECT_TRUE(set->IsCallsheetEditable(k));
        EXPECT_EQ(w(k).cmdMoreInfo->text(), QStringLiteral("Empty"));
    }
    EXPECT_FALSE(set->page.CallsheetsLoading);
    // A finished load leaves the loading flag down, remembers the stamp of the file it read, and
    // gives the file back by closing it.
    EXPECT_EQ(set->page.CllShtFlStamp, TakeFileStamp(ts.station().paths.CllShtFlPath));
    EXPECT_FALSE(ts.station().catalogue.isOpen(cs::FileNumber));
}

TEST_F(CallsheetWindowTest, TheLastPageAlwaysHasAWindowForANewCall)
{
    // With four windows to a page, the expected first sheet is count / 4 * 4 + 1 in whole numbers.
    // Seven sheets give 1 * 4 + 1 = 5, with one window left free. Eight fill two pages exactly, so
    // the last page is an empty one starting at 9. Three give 1.
    const struct {
        int count;
        int firstSheet;
        int numbers[4];
    } cases[] = {
        {7, 5, {5, 6, 7, 0}},
        {8, 9, {0, 0, 0, 0}},
        {3, 1, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        QList<CallsheetRecord> sheets;
        for (int i = 1; i <= c.count; ++i)
            sheets.append(sheet(QStringLiteral("CUSTOMER %1").arg(i)));
        writeSheets(sheets);
        // Only the first case builds the windows. The later ones reload the same set, which also
        // shows that texts of the previous case are cleared from windows that become free.
        if (!set)
            install();
        // A first sheet of 0 means no page has been chosen, and the load then goes to the last
        // page.
        set->page.PageFirstSheet = 0;
        set->LoadCallsheetPage(false);
        EXPECT_EQ(set->page.PageFirstSheet, c.firstSheet);
        EXPECT_EQ(set->page.CallsheetCount, c.count);
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(set->GetCallsheetNumberOfWindow(k), c.numbers[k - 1]);
            EXPECT_EQ(w(k).txtBox[0]->text(),
                      c.numbers[k - 1] ? QStringLiteral("CUSTOMER %1").arg(c.numbers[k - 1]) : QString());
        }
    }
}

TEST_F(CallsheetWindowTest, ASheetShowsEveryFieldInItsPlace)
{
    CallsheetRecord mine = sheet(QStringLiteral("HOLLIS, MARA"));
    mine.CustomerAddress = QStringLiteral("1412 LARKSPUR LN");
    mine.CustomerCity = QStringLiteral("MAPLETON");
    // A stored telephone carries its extension after a bar. "555-1234|12" has to split into box 3
    // and extension 12, while the second telephone has no bar and must leave its extension empty.
    mine.CustomerTel1 = QStringLiteral("555-1234|12");
    mine.CustomerTel2 = QStringLiteral("555-9876");
    mine.LocationName = QStringLiteral("RENTAL UNIT");
    // The blanks around both parts must be trimmed off, giving "555-4444" and "7".
    mine.LocationTel2 = QStringLiteral(" 555-4444 | 7 ");
    mine.ItemType = QStringLiteral("WASHER");
    mine.Make = QStringLiteral("KENMORE");
    mine.Appointment = QStringLiteral("THU 4/16 8-12");
    // Long enough to show that a description is not cut short, yet within the box's limit of 200
    // characters.
    mine.Description = QString(150, QLatin1Char('D'));
    mine.MoreInfo = QStringLiteral("[GATE CODE 4411]");
    mine.Surveyed = QStringLiteral("1");
    mine.HibernateOption = QStringLiteral("2");
    mine.WakeUpDate = 46130.5;
    CallsheetRecord other = sheet(QStringLiteral("OTHER DESK"));
    other.ActiveDesk = 3;
    other.Status = QStringLiteral("2");
    CallsheetRecord done = sheet(QStringLiteral("DONE"));
    done.Status = QStringLiteral("5");
    writeSheets({mine, other, done});
    // Built by hand rather than through install(), so the steps are explicit: place the windows,
    // choose page one, then load.
    set = new CallsheetWindowSet(*main, ts.station());
    set->PlaceCallsheetWindows();
    set->page.PageFirstSheet = 1;
    set->LoadCallsheetPage(false);

    frmCallSheet& a = w(1);
    EXPECT_EQ(a.caption(), QStringLiteral("Call Sheet #  1"));
    EXPECT_EQ(a.txtBox[1]->text(), QStringLiteral("1412 LARKSPUR LN"));
    EXPECT_EQ(a.txtBox[3]->text(), QStringLiteral("555-1234"));
    EXPECT_EQ(a.txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_EQ(a.txtBox[4]->text(), QStringLiteral("555-9876"));
    EXPECT_EQ(a.txtTelSffx[4]->text(), QString());
    EXPECT_EQ(a.txtBox[9]->text(), QStringLiteral("555-4444"));
    EXPECT_EQ(a.txtTelSffx[9]->text(), QStringLiteral("7"));
    EXPECT_EQ(a.txtBox[10]->text(), QStringLiteral("WASHER"));
    EXPECT_EQ(a.txtBox[11]->text(), QStringLiteral("KENMORE"));
    EXPECT_EQ(a.txtBox[12]->text(), QStringLiteral("THU 4/16 8-12"));
    EXPECT_EQ(a.txtBox[13]->text(), mine.Description);
    EXPECT_EQ(a.txtBox[13]->maxLength(), 200);
    // The origin label joins the stored desk "AL" with the time in twelve-hour form, and the date
    // goes into a label of its own.
    EXPECT_EQ(a.Labels[6]->text(), QStringLiteral("AL 2:05 pm"));
    EXPECT_EQ(a.Labels[7]->text(), QStringLiteral("Wed 4/15/26"));
    EXPECT_EQ(a.cmdMoreInfo->text(), QStringLiteral("Yes"));
    EXPECT_EQ(a.strMoreInfo, mine.MoreInfo);
    EXPECT_TRUE(a.chkSrvd->isChecked());
    EXPECT_EQ(a.HibOpt, QStringLiteral("2"));
    EXPECT_EQ(a.HibTime, 46130.5);
    EXPECT_TRUE(a.Options[0]->isChecked());
    // The second desk option names a desk only when the sheet belongs to another one. On this
    // desk's own sheet it reads "Another's", while window 2 below shows "Cal's" for desk 3.
    EXPECT_EQ(a.Options[1]->text(), QStringLiteral("Another's"));
    EXPECT_EQ(set->GetCallsheetActiveDesk(1), 1);
    EXPECT_TRUE(set->IsCallsheetEditable(1));

    frmCallSheet& b = w(2);
    EXPECT_TRUE(b.Options[1]->isChecked());
    EXPECT_EQ(b.Options[1]->text(), QStringLiteral("Cal's"));
    EXPECT_EQ(set->GetCallsheetActiveDesk(2), 3);
    EXPECT_EQ(set->GetCallsheetStatusCode(2), QStringLiteral("2"));
    EXPECT_FALSE(set->IsCallsheetEditable(2));
    EXPECT_EQ(b.cmdMoreInfo->text(), QStringLiteral("Empty"));
    EXPECT_EQ(set->GetCallsheetStatusCode(3), QStringLiteral("5"));
    // Status "5" checks option 6: the status options start at index 2, so the index is the code
    // plus one.
    EXPECT_TRUE(w(3).Options[6]->isChecked());

    // The snapshot holds the page as shown, extensions after the more-info text.
    const auto& items = set->page.CallsheetCache[1];
    // Items 0 to 13 need no translation from box numbers, as item 3 for box 3 shows. The
    // extensions have places of their own: item 15 belongs to telephone box 3 and item 18 to box
    // 9.
    EXPECT_EQ(items[3], QStringLiteral("555-1234"));
    EXPECT_EQ(items[CallsheetPageState::MoreInfoItem], mine.MoreInfo);
    EXPECT_EQ(items[15], QStringLiteral("12"));
    EXPECT_EQ(items[18], QStringLiteral("7"));
    EXPECT_EQ(set->page.CallsheetDeskCache[2], 3);
    EXPECT_EQ(set->page.CallsheetStatusCache[2], QStringLiteral("2"));

    // A window that becomes unassigned loses the sheet's texts and options.
    writeSheets({});
    // The same windows are reused with nothing to show, so whatever the load fails to reset would
    // remain from the sheets above.
    set->LoadCallsheetPage(false);
    EXPECT_EQ(a.txtTelSffx[3]->text(), QString());
    EXPECT_EQ(a.strMoreInfo, QString());
    EXPECT_FALSE(a.chkSrvd->isChecked());
    EXPECT_TRUE(b.Options[0]->isChecked());
    EXPECT_EQ(b.Options[1]->text(), QStringLiteral("Another's"));
    EXPECT_TRUE(b.Options[2]->isChecked());
}

TEST_F(CallsheetWindowTest, EachWindowKeepsTheDeskAndStatusOfWhatItShows)
{
    CallsheetRecord others = sheet(QStringLiteral("OTHERS, ANN"));
    others.ActiveDesk = 3;
    others.Status = QStringLiteral("3");
    CallsheetRecord mine = sheet(QStringLiteral("MINE, AL"));
    mine.Status = QStringLiteral("2");
    writeSheets({mine, others});
    install();
    ASSERT_EQ(set->page.PageFirstSheet, 1);
    // Entries 3 and 4 belong to the unassigned windows, which count as desk 1 and status "1".
    // Index 0 is unused.
    const struct {
        qint16 desk;
        const char* status;
    } expected[5] = {{}, {1, "2"}, {3, "3"}, {1, "1"}, {1, "1"}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(set->page.CallsheetDeskCache[k], expected[k].desk);
        EXPECT_EQ(set->page.CallsheetStatusCache[k], QString::fromLatin1(expected[k].status));
        // The cached values and those read back from the window's own controls have to agree, or a
        // freshly loaded sheet would look as if its desk or status had been changed.
        EXPECT_EQ(set->page.CallsheetDeskCache[k], set->GetCallsheetActiveDesk(k));
        EXPECT_EQ(set->page.CallsheetStatusCache[k], set->GetCallsheetStatusCode(k));
    }
}

TEST_F(CallsheetWindowTest, RepeatedLoadFailuresAreRetriedNineTimesThenAsked)
{
    CallsheetRecord bad = sheet(QStringLiteral("BAD DESK"));
    // Far beyond the three desks of this station; looking up this desk is the step that fails with
    // 'Subscript out of range' on each attempt.
    bad.ActiveDesk = 20;
    writeSheets({bad, sheet(QStringLiteral("NEXT"))});
    set = new CallsheetWindowSet(*main, ts.station());
    set->PlaceCallsheetWindows();
    set->page.PageFirstSheet = 1;

    // Yes goes on past the failing step; the rest of the page loads.
    ts.dialogs.answer(Answer::Yes, QStringLiteral("errors while attempting to load text into Callsheet # 1."));
    // The ticks are read before the load because only the difference counts: nine retries at two
    // ticks each make 18.
    const qint64 before = ts.ticks.elapsedTicks();
    set->LoadCallsheetPage(false);
    EXPECT_EQ(ts.ticks.elapsedTicks() - before, 9 * 2);
    // Nothing pending means the prepared answer was used, so the question really was asked.
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.lastText(),
              QStringLiteral("Wrenfield has generated repeated 'Subscript out of range' errors while attempting to "
                             "load text into Callsheet # 1.  Do you wish to disregard and proceed regardless?"));
    // The failing sheet keeps the text that was loaded before or after the failing step, and the
    // next window is loaded as usual.
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("BAD DESK"));
    EXPECT_EQ(w(2).txtBox[0]->text(), QStringLiteral("NEXT"));
    EXPECT_FALSE(set->page.CallsheetsLoading);

    // During start-up No ends the program.
    ts.dialogs.answer(Answer::No, QStringLiteral("Callsheet # 1."));
    // The file still holds the bad sheet, so another load runs into the same failure and the same
    // question.
    EXPECT_THROW(set->LoadCallsheetPage(false), ProgramEnded);

    // Once the main window is up, No and Cancel fail the load only: nothing ends, the
    // file is given back and the windows are the clerk's again.
    ts.station().catalogue.setMainWindowUp();
    // The No during start-up above may already have been counted, so the number of endings is
    // compared with this value and not with zero.
    const int endings = ts.ending.endings();
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        SCOPED_TRACE(int(answer));
        ts.dialogs.answer(answer, QStringLiteral("Callsheet # 1."));
        EXPECT_THROW(set->LoadCallsheetPage(false), OpenFailure);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // The failure leaves by an exception, so the flag and the open file have to be put right
        // on that path too. Otherwise the windows would stay in the loading state and the file
        // would stay open.
        EXPECT_FALSE(set->page.CallsheetsLoading);
        EXPECT_FALSE(ts.station().catalogue.isOpen(callsheetfile::FileNumber));
    }
    EXPECT_EQ(ts.ending.endings(), endings);
}

TEST_F(CallsheetWindowTest, WideningOpensTheMatchListOverTheNeighbouringColumn)
{
    writeSheets({});
    install();
    // Twips again. The first two windows grow to the right and put the list at 7720, past their
    // normal width of 7660. The other two grow to the left: the frame moves to 1360 and the boxes
    // move 6350 in, and 1360 + 6350 = 7710, their old place on screen, while the list takes the
    // space at 80.
    const struct {
        int window, left, width, listLeft, nameLeft;
    } cases[] = {
        {1, 0, 14010, 7720, 0},
        {2, 0, 14010, 7720, 0},
        {3, 1360, 14010, 80, 6350},
        {4, 1360, 14010, 80, 6350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        frmCallSheet& f = w(c.window);
        // Taken in screen coordinates before growing, since both the frame and the box inside it
        // may move. The sum of the two moves is what must come to nothing for the clerk.
        const QRect sheetOnScreen(f.txtBox[0]->mapToGlobal(QPoint(0, 0)), f.txtBox[0]->size());
        f.FormGrow();
        QApplication::processEvents();
        EXPECT_TRUE(f.FormGrown);
        EXPECT_EQ(sub(c.window)->x(), twipsToPixels(c.left));
        EXPECT_EQ(sub(c.window)->width(), twipsToPixels(c.width));
        EXPECT_EQ(f.lstDbase->x(), twipsToPixels(c.listLeft));
        EXPECT_TRUE(f.lstDbase->isVisible());
        EXPECT_EQ(f.txtBox[0]->x(), twipsToPixels(c.nameLeft));
        EXPECT_EQ(QRect(f.txtBox[0]->mapToGlobal(QPoint(0, 0)), f.txtBox[0]->size()), sheetOnScreen);

        f.FormShrink(0);
        EXPECT_FALSE(f.FormGrown);
        EXPECT_FALSE(f.lstDbase->isVisible());
        // Shrinking undoes both moves: the frame returns to its own column and the boxes and the
        // option frame return to their normal offsets inside it.
        EXPECT_EQ(sub(c.window)->geometry().topLeft(),
                  QPoint(twipsToPixels(c.window <= 2 ? 0 : 7710), sub(c.window)->y()));
        EXPECT_EQ(sub(c.window)->width(), twipsToPixels(7660));
        EXPECT_EQ(f.txtBox[0]->x(), 0);
        EXPECT_EQ(f.Frames[0]->x(), twipsToPixels(6210));
    }
}

TEST_F(CallsheetWindowTest, ActivatingAWindowReturnsTheWidenedOneToNormal)
{
    writeSheets({});
    install();
    bool previewUnloaded = false;
    // Replacing the action shows whether it is called without needing a real preview.
    set->actions.UnloadJobPreview = [&] { previewUnloaded = true; };
    w(3).FormGrow();
    // Set by hand, because no match was picked from the list here. Activating another window has
    // to clear it along with the widening.
    w(3).ItmDspld = true;
    QTest::mouseClick(w(2).txtBox[0]->viewport(), Qt::LeftButton);
    main->mdiArea()->setActiveSubWindow(sub(1));
    QApplication::processEvents();
    EXPECT_FALSE(w(3).FormGrown);
    EXPECT_EQ(sub(3)->x(), twipsToPixels(7710));
    EXPECT_EQ(sub(3)->width(), twipsToPixels(7660));
    EXPECT_TRUE(previewUnloaded);
    EXPECT_FALSE(w(3).ItmDspld);
}

TEST_F(CallsheetWindowTest, ClickingAnEmptyWindowLeadsTheWorkToTheFirstFreeOne)
{
    writeSheets({sheet(QStringLiteral("FIRST")), sheet(QStringLiteral("SECOND"))});
    install();
    // Start-up puts the work into the first free window, sheet 2's page being 1.
    ASSERT_EQ(set->page.PageFirstSheet, 1);
    // Sheets 1 and 2 take the first two windows, so window 3 is the first free one.
    EXPECT_EQ(set->page.ActiveCallsheet, 3);
    // Moving onto an editable sheet first matters, since the redirection tested next depends on
    // where the clerk comes from.
    main->mdiArea()->setActiveSubWindow(sub(1));
    QApplication::processEvents();
    ASSERT_EQ(set->page.ActiveCallsheet, 1);

    // Window 4 is free too, but a new call belongs in the lowest free window, so the click ends up
    // in window 3.
    QTest::mouseClick(w(4).txtBox[0]->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(set->page.ActiveCallsheet, 3);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub(3));

    // From a sheet that is not editable the clicked window is simply taken.
    CallsheetRecord asleep = sheet(QStringLiteral("ASLEEP"));
    asleep.Status = QStringLiteral("2");
    writeSheets({asleep, sheet(QStringLiteral("SECOND"))});
    set->LoadCallsheetPage(false);
    // Sheet 1 is now asleep. Coming from it, the click on window 4 is not redirected, although
    // window 2 is filled and window 3 is the first free one.
    main->mdiArea()->setActiveSubWindow(sub(1));
    QApplication::processEvents();
    QTest::mouseClick(w(4).txtBox[0]->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(set->page.ActiveCallsheet, 4);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub(4));
}

// Closing the program with the focus in a name box: the box's handlers (which ask the
// main window whether the demonstration runs) run while the main window is whole,
// never while QWidget takes its children down after its own members are gone.
TEST_F(CallsheetWindowTest, ClosingTheMainWindowRunsNoBoxHandlerAgainstItHalfDestroyed)
{
    writeSheets({sheet(QStringLiteral("HOLLIS, MARA"))});
    install();
    main->mdiArea()->setActiveSubWindow(sub(1));
    QApplication::processEvents();
    frmCallSheet& a = w(1);
    a.txtBox[1]->setFocus();
    QApplication::processEvents();
    // Without the focus in this box its lostFocus handler would have no reason to run, and the
    // counts below would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), a.txtBox[1]);

    int whole = 0;
    int halfDestroyed = 0;
    // Held as a QObject so that the cast in the handler asks for the type the object has at that
    // moment. Once ~frmMDIMenu has finished, the cast gives null.
    QObject* owner = main.get();
    ControlEvents& box = a.on(a.txtBox[1]);
    // The wrapper takes a copy of the real handler before replacing it, so the real one still runs
    // from inside. Both counters are locals of the test and outlive the window.
    box.lostFocus = [&, handler = box.lostFocus] {
        // Past the main window's own destructor its type is that of a base class.
        if (!qobject_cast<frmMDIMenu*>(owner)) {
            ++halfDestroyed;
            // The real handler is left out here, since it would call into a main window that is
            // already partly gone.
            return;
        }
        ++whole;
        handler();
    };
    // Destroys the window inside the test so that the counts can be checked afterwards; the reset
    // in TearDown then finds nothing to do.
    main.reset();
    EXPECT_EQ(halfDestroyed, 0);
    // Exactly one call shows that the handler did run during the closing, so the zero above is not
    // simply a handler that never fired.
    EXPECT_EQ(whole, 1);
}

TEST_F(CallsheetWindowTest, EditableSheetsAreWhiteWhereFilledAndKeepTheKeyboardInTheBoxes)
{
    CallsheetRecord mine = sheet(QStringLiteral("HOLLIS, MARA"));
    mine.CustomerTel1 = QStringLiteral("555-1234");
    CallsheetRecord other = sheet(QStringLiteral("OTHER DESK"));
    other.ActiveDesk = 2;
    writeSheets({mine, other});
    install();
    main->mdiArea()->setActiveSubWindow(sub(1));
    set->ColorAllCallsheetWindows();
    QApplication::processEvents();

    frmCallSheet& a = w(1);
    EXPECT_EQ(QApplication::focusWidget(), a.txtBox[0]);
    EXPECT_EQ(a.txtBox[0]->backColor(), White);
    EXPECT_EQ(a.txtBox[3]->backColor(), White);
    // Box 1 has no text and is grey, though the sheet can be edited. White marks a box that is
    // filled on an editable sheet, so the other desk's sheet below stays grey even in its filled
    // name box.
    EXPECT_EQ(a.txtBox[1]->backColor(), Grey);
    for (TextBox* box : w(2).txtBox)
        EXPECT_EQ(box->backColor(), Grey) << box->objectName().toStdString();

    // Tab walks the boxes in reading order, passing the extensions by (they are
    // reached with the mouse), and on past the more-info button back into the name box.
    QStringList walk;
    // Thirteen steps lead from the name box to box 13, one more back to the name box, and the
    // fifteenth shows that the walk starts over.
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(walk, QStringList({"txtBox_1", "txtBox_2", "txtBox_3", "txtBox_4", "txtBox_5", "txtBox_6", "txtBox_7",
                                 "txtBox_8", "txtBox_9", "txtBox_10", "txtBox_11", "txtBox_12", "txtBox_13",
                                 "txtBox_0", "txtBox_1"}));
    QTest::mouseClick(a.txtTelSffx[8], Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), a.txtTelSffx[8]);
    // Tab from an extension goes on to the box after its telephone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a.txtBox[9]);

    // The sheet of another desk keeps the focus on its more-info button.
    main->mdiArea()->setActiveSubWindow(sub(2));
    QApplication::processEvents();
    // Colouring the window again must not pull the keyboard back into its boxes.
    set->ColorCallsheetWindow(2);
    EXPECT_EQ(QApplication::focusWidget(), w(2).cmdMoreInfo);
    for (TextBox* box : w(2).txtBox)
        EXPECT_EQ(box->backColor(), Grey) << box->objectName().toStdString();
}

// A clerk in the free sheet of the last page pages back onto a sleeping sheet: the
// caret does not stay in its address box, and the letter typed next reaches no box
// and nothing of it the file, not even when the sheet is saved as the timer does.
TEST_F(CallsheetWindowTest, PagingOntoASheetThatIsNotEditableLeavesNoCaretInItsBoxes)
{
    QList<CallsheetRecord> sheets;
    // Eight sheets fill two pages, so the program starts on the empty page beginning at sheet 9.
    for (int i = 1; i <= 8; ++i)
        sheets.append(sheet(QStringLiteral("CUSTOMER %1").arg(i)));
    // Index 4 is sheet 5, the first of the second page. Paging up puts it in window 1, just where
    // the caret was.
    sheets[4].Status = QStringLiteral("2");
    writeSheets(sheets);
    install();
    ASSERT_EQ(set->page.PageFirstSheet, 9);
    ASSERT_EQ(set->page.ActiveCallsheet, 1);
    QTest::mouseClick(w(1).txtBox[1]->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w(1).txtBox[1]);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QApplication::processEvents();
    ASSERT_EQ(set->page.PageFirstSheet, 5);
    ASSERT_EQ(set->GetCallsheetNumberOfWindow(1), 5);
    // Window 1 stays the active one and only its sheet has changed, so the keyboard has to be
    // moved by the page load rather than by a window activation.
    EXPECT_EQ(QApplication::focusWidget(), w(1).cmdMoreInfo);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(w(1).txtBox[1]->text(), QString());
    EXPECT_FALSE(set->page.CallsheetEdited);
    // Saving by hand stands for what the timer would do. With nothing edited, it must not write
    // the letter into the sleeping sheet.
    set->saveEdits();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // A second station over the same files reads the record afresh, so the check sees what is
    // stored and not what this station's windows remember.
    TestStation other(ts);
    other.station().catalogue.OpenCallsheetFile(false);
    const CallsheetRecord stored = ReadCallsheetRecord(other.station(), 5).record;
    other.station().catalogue.CloseCallsheetFile();
    EXPECT_EQ(stored.CustomerAddress, QString());
    EXPECT_EQ(stored.Status, QStringLiteral("2"));
}

// However the keyboard comes to a box of another desk's sheet or of a sleeping one
// (a click, Tab either way, the window's activation), it moves on to the more-info
// button, and a letter typed then changes no box.
TEST_F(CallsheetWindowTest, TheBoxesOfASheetThatIsNotEditableNeverKeepTheKeyboard)
{
    const CallsheetRecord others = otherDesksSheet();
    const CallsheetRecord asleep = sleepingSheet();
    writeSheets({others, asleep, sheet(QStringLiteral("MINE"))});
    install();
    ASSERT_EQ(set->page.PageFirstSheet, 1);

    // Types a small x but looks for a capital X, since the boxes turn letters into capitals. None
    // of the names used here contains an X, so one found in a box can only come from the typing.
    const auto typedNowhere = [&](int k) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        for (TextBox* box : w(k).txtBox)
            EXPECT_FALSE(box->text().contains(QLatin1Char('X'))) << box->objectName().toStdString();
        // The list is indexed by box number and holds null where a box is not a telephone, hence
        // the test before use.
        for (QLineEdit* ext : w(k).txtTelSffx)
            if (ext)
                EXPECT_TRUE(ext->text().isEmpty()) << ext->objectName().toStdString();
        EXPECT_FALSE(set->page.CallsheetEdited);
    };
    // The last click goes into window 1 on purpose, because the Tab loop after this one starts
    // from that window's button.
    const struct {
        int window;
        const char* control;
    } clicks[] = {{1, "txtBox_6"}, {2, "txtBox_0"}, {2, "txtTelSffx_3"}, {1, "txtBox_13"}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.control);
        auto* control = w(c.window).findChild<QWidget*>(QString::fromLatin1(c.control));
        auto* box = qobject_cast<TextBox*>(control);
        // A TextBox takes its mouse clicks on its viewport, while an extension is a plain line
        // edit and is clicked directly.
        QTest::mouseClick(box ? box->viewport() : control, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub(c.window));
        EXPECT_EQ(QApplication::focusWidget(), w(c.window).cmdMoreInfo);
        typedNowhere(c.window);
    }
    // Tab and Shift-Tab pass through the boxes without stopping in them.
    for (Qt::KeyboardModifiers tab : {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, tab);
        QApplication::processEvents();
        // indexOf gives -1 for a widget that is not one of the boxes. The focus may rest on
        // another control of the form or on the form itself, but must stay within window 1.
        EXPECT_LT(w(1).txtBox.indexOf(QApplication::focusWidget()), 0);
        EXPECT_TRUE(w(1).isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &w(1));
        typedNowhere(1);
    }

    // The clerk leaves the program with the caret in a box of the third sheet, and
    // another station marks that sheet done meanwhile: when the program is activated
    // again, the keyboard comes back onto the button, not into the box.
    QTest::mouseClick(w(3).txtBox[4]->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w(3).txtBox[4]);
    // A separate top-level window takes the activation away, so the main window remembers box 4 as
    // its focus widget and would normally return to it.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    CallsheetRecord done = sheet(QStringLiteral("MINE"));
    done.Status = QStringLiteral("5");
    writeSheets({others, asleep, done});
    // The load happens while the program is inactive, so the remembered focus can only be put
    // right then or when the window is activated again.
    set->LoadCallsheetPage(false);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w(3).cmdMoreInfo);
    typedNowhere(3);
}

// A clerk clicks into another desk's sheet and types a telephone: every key beeps,
// and the status line says once whose sheet it is; a sleeping sheet of this desk is
// told of in its turn. Typing into this desk's Current sheet beeps nothing.
TEST_F(CallsheetWindowTest, KeysTypedIntoASheetThatIsNotEditableBeepAndTheStatusLineSaysWhoseItIs)
{
    test::RecordingSound sound;
    writeSheets({otherDesksSheet(), sleepingSheet(), sheet(QStringLiteral("MINE"))});
    install();
    QStatusBar* line = main->statusBar();
    // Clicks and then lets the events run, because the keyboard moves on from a box that may not
    // keep it.
    const auto clickInto = [&](int k, int box) {
        QTest::mouseClick(w(k).txtBox[box]->viewport(), Qt::LeftButton);
        QApplication::processEvents();
    };

    clickInto(1, 3);
    ASSERT_EQ(QApplication::focusWidget(), w(1).cmdMoreInfo);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("555-1234"));
    // Eight characters were typed, the hyphen included, and each one beeps.
    EXPECT_EQ(sound.beeps, 8);
    EXPECT_EQ(line->currentMessage(), QStringLiteral("Call Sheet # 1 is Bob's sheet: it is typed in at that desk, "
                                                     "and nothing typed here is taken."));
    EXPECT_TRUE(line->isVisible());
    // Told once: further keys into the same sheet only beep.
    line->clearMessage();
    clickInto(1, 13);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("no heat"));
    // "no heat" has six letters, and 8 + 6 = 14.
    EXPECT_EQ(sound.beeps, 14) << "the blank passes unheard";
    EXPECT_EQ(line->currentMessage(), QString());
    EXPECT_EQ(w(1).txtBox[3]->text(), QString());
    EXPECT_FALSE(set->page.CallsheetEdited);

    clickInto(2, 0);
    ASSERT_EQ(QApplication::focusWidget(), w(2).cmdMoreInfo);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    // One letter more makes 15. The notice appears again because this is a different sheet, and it
    // gives the status instead of a desk since the sheet belongs to this one.
    EXPECT_EQ(sound.beeps, 15);
    EXPECT_EQ(line->currentMessage(), QStringLiteral("Call Sheet # 2 is this desk's sheet, marked Hibernate: nothing "
                                                     "typed into it is taken until it is Current again."));

    clickInto(3, 1);
    ASSERT_EQ(QApplication::focusWidget(), w(3).txtBox[1]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12 elm"));
    EXPECT_EQ(w(3).txtBox[1]->text(), QStringLiteral("12 ELM"));
    // Still 15: the six characters were taken, so none of them beeped.
    EXPECT_EQ(sound.beeps, 15);
}

// Whether an empty box draws a caret: any pixel of its inside darker than its grey or
// white background is the caret's.
bool caretDrawn(TextBox* box)
{
    // Works only on an empty box, since dark text would count as a caret just the same. The grey
    // of 192 and the white of 255 both lie well above the limit of 128.
    const QImage image = box->viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// The clerk clicks into this desk's sheet, then into a box of another desk's sheet,
// then into the free sheet: only the box that has the keyboard shows a caret, none is
// left blinking in a box the keyboard passed through or left.
TEST_F(CallsheetWindowTest, OnlyTheBoxThatHasTheKeyboardShowsACaret)
{
    // A caret that does not blink, so that it shows whenever it is drawn at all.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // Zero turns the blinking off. With it on, a picture taken between two flashes would miss a
    // caret that is there.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    writeSheets({otherDesksSheet(), sheet(QStringLiteral("MINE"))});
    install();
    const auto clickInto = [&](int k, int box) {
        QTest::mouseClick(w(k).txtBox[box]->viewport(), Qt::LeftButton);
        QApplication::processEvents();
    };
    // Lists the boxes showing a caret as "window:box". Box 0 is left out because it holds the
    // customer's name, whose letters are dark; the sheets used here leave the other boxes empty.
    const auto carets = [&] {
        QStringList drawn;
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i < 14; ++i)
                if (caretDrawn(w(k).txtBox[i]))
                    drawn << QStringLiteral("%1:%2").arg(k).arg(i);
        return drawn;
    };

    clickInto(2, 1);
    ASSERT_EQ(QApplication::focusWidget(), w(2).txtBox[1]);
    EXPECT_EQ(carets(), QStringList({"2:1"}));
    clickInto(1, 13);
    ASSERT_EQ(QApplication::focusWidget(), w(1).cmdMoreInfo);
    EXPECT_EQ(carets(), QStringList());
    clickInto(1, 6);
    EXPECT_EQ(carets(), QStringList());
    // An extension of that sheet clicked into shows none either: it looks as before.
    QLineEdit* extension = w(1).txtTelSffx[3];
    // The extension is compared with its own earlier picture, as caretDrawn takes only a TextBox.
    const QImage before = extension->grab().toImage();
    QTest::mouseClick(extension, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w(1).cmdMoreInfo);
    EXPECT_EQ(extension->grab().toImage(), before);
    clickInto(3, 2);
    ASSERT_EQ(QApplication::focusWidget(), w(3).txtBox[2]);
    EXPECT_EQ(carets(), QStringList({"3:2"}));
    // The style hint belongs to the whole application, so the old value is put back for the tests
    // that follow.
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

TEST(CallsheetNotEditableNotice, NamesTheDeskOrTheStatus)
{
    // An empty desk name means the sheet is this desk's own, and the status then explains the
    // refusal. With a desk name given, the notice leaves the status out. Sheet number 0 has no
    // number to show and becomes "This call sheet".
    const struct {
        int sheet;
        const char* desk;
        const char* status;
        const char* notice;
    } cases[] = {
        {7, "Cal's", "1", "Call Sheet # 7 is Cal's sheet: it is typed in at that desk, and nothing typed here is taken."},
        {0, "Bob's", "1", "This call sheet is Bob's sheet: it is typed in at that desk, and nothing typed here is taken."},
        {3, "", "3", "Call Sheet # 3 is this desk's sheet, marked Delete: nothing typed into it is taken until it is "
                     "Current again."},
        {4, "", "4", "Call Sheet # 4 is this desk's sheet, marked Job/Sale: nothing typed into it is taken until it is "
                     "Current again."},
        {5, "", "5", "Call Sheet # 5 is this desk's sheet, marked done: nothing typed into it is taken until it is "
                     "Current again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotEditableSheetNotice(c.sheet, QString::fromLatin1(c.desk), QString::fromLatin1(c.status)),
                  QString::fromLatin1(c.notice));
}

TEST_F(CallsheetWindowTest, RightClicksBelowATelephoneActOnThatTelephone)
{
    writeSheets({});
    install();
    frmCallSheet& f = w(1);
    // Each telephone holds its own box number; the dialer is opened with it.
    for (int i : {3, 4, 8, 9})
        f.txtBox[i]->setText(QStringLiteral("555-000%1").arg(i));
    QList<int> clicked;
    QStringList dialled;
    // The two recorded lists keep the actions apart: numbers to dial go into one, the boxes acted
    // on by a double click into the other.
    set->actions.txtBoxDblClick = [&](frmCallSheet& window, int index) {
        EXPECT_EQ(&window, &f);
        clicked.append(index);
    };
    set->actions.ShowDialer = [&](frmCallSheet& window, const QString& number) {
        EXPECT_EQ(&window, &f);
        dialled.append(number);
    };
    // Points are in twips on the form itself, not in a box. The first four lie in the strips under
    // the telephones. The others show the limits: the left button, a point too far down at 1800,
    // and points beside the strips at 2300 and 5200.
    const struct {
        int x, y;
        Qt::MouseButton button;
        int box;  // -1: nothing
    } cases[] = {
        {600, 1500, Qt::RightButton, 3}, {600, 3200, Qt::RightButton, 8},  {3900, 1500, Qt::RightButton, 4},
        {3900, 3100, Qt::RightButton, 9}, {600, 1500, Qt::LeftButton, -1}, {600, 1800, Qt::RightButton, -1},
        {2300, 1500, Qt::RightButton, -1}, {5200, 1500, Qt::RightButton, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        dialled.clear();
        // The click goes to the form, so it is the form that has to work out from the position
        // which telephone is meant.
        QTest::mouseClick(&f, c.button, {}, QPoint(twipsToPixels(c.x), twipsToPixels(c.y)));
        EXPECT_EQ(dialled, c.box < 0 ? QStringList() : QStringList{QStringLiteral("555-000%1").arg(c.box)});
    }
    // An empty telephone opens nothing.
    f.txtBox[3]->setText(QString());
    dialled.clear();
    QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(twipsToPixels(600), twipsToPixels(1500)));
    EXPECT_TRUE(dialled.isEmpty());
    EXPECT_TRUE(clicked.isEmpty());

    // The block captions: left opens the dialer without a number, another button
    // the address on the map.
    QTest::mouseClick(f.Labels[1], Qt::LeftButton);
    QTest::mouseClick(f.Labels[0], Qt::RightButton);
    QTest::mouseClick(f.Labels[1], Qt::RightButton);
    QTest::mouseClick(f.Labels[2], Qt::RightButton);
    // One entry holding an empty string, which is not the same as an empty list: the dialer was
    // opened once, without a number.
    EXPECT_EQ(dialled, QStringList{QString()});
    // Of the three right clicks, the one on Labels[0] acts on box 1 and the one on Labels[2] on
    // box 6. Labels[1] adds nothing to either list.
    EXPECT_EQ(clicked, QList<int>({1, 6}));
}

TEST_F(CallsheetWindowTest, TheMoreInfoButtonShowsItsKeyWhilePressed)
{
    writeSheets({});
    install();
    frmCallSheet& f = w(2);
    QList<int> keys;
    // The button's own text must be back before the key is handled, which is why the text is
    // checked inside the handler.
    set->actions.HandleCallsheetKeys = [&](frmCallSheet& window, int& KeyCode, int Shift) {
        EXPECT_EQ(&window, &f);
        EXPECT_EQ(f.cmdMoreInfo->text(), QStringLiteral("Empty"));
        // Packs key and shift state into one number, so that a single comparison checks both.
        keys.append(KeyCode + 1000 * Shift);
    };
    // Press and release are sent separately, because the key name shows only in between and the
    // action must wait for the release.
    QTest::mousePress(f.cmdMoreInfo, Qt::LeftButton);
    EXPECT_EQ(f.cmdMoreInfo->text(), QStringLiteral("Alt-M"));
    EXPECT_EQ(set->page.ActiveCallsheet, 1);  // an unassigned window leads back to the first free one
    EXPECT_TRUE(keys.isEmpty());
    QTest::mouseRelease(f.cmdMoreInfo, Qt::LeftButton);
    // A click on the button ends in the same key handler as Alt-M typed on the keyboard.
    EXPECT_EQ(keys, QList<int>({'M' + 1000 * AltMask}));
}

TEST_F(CallsheetWindowTest, FunctionKeysTypedInASheetReachTheDispatcher)
{
    writeSheets({});
    install();
    int opened = 0;
    main->globalKeys().registerFunctionKey(vk::F5, 0, [&] { ++opened; });
    QTest::keyClick(w(1).txtBox[0], Qt::Key_F5);
    // An ordinary letter after the function key shows that typing still reaches the box, and the
    // final text shows that F5 left nothing behind in it.
    QTest::keyClick(w(1).txtBox[0], Qt::Key_A);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("A"));
}

TEST(CallsheetPageStateTest, CaptionsAndNumbers)
{
    EXPECT_EQ(CallsheetCaption(12), QStringLiteral("Call Sheet #  12"));
    EXPECT_EQ(CallsheetNumberFromCaption(CallsheetCaption(12)), 12);
    // An unassigned caption has no number in it and reads back as 0, the same value
    // GetCallsheetNumberOfWindow gives for a free window.
    EXPECT_EQ(CallsheetNumberFromCaption(CallsheetCaption(0)), 0);
    // The largest value a signed 16-bit number can hold still has to come through whole.
    EXPECT_EQ(CallsheetNumberFromCaption(QStringLiteral("Call Sheet #  32767")), 32767);
    // A valid code gives the option one higher, "1" to 2 and "5" to 6, since options 0 and 1
    // choose the desk. An unknown or empty code gives -1, and the way back is checked only for the
    // valid ones.
    for (const auto& [code, option] : {std::pair{"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}, {"5", 6}, {"7", -1}, {"", -1}}) {
        EXPECT_EQ(StatusOptionOfCode(QString::fromLatin1(code)), option) << code;
        if (option > 0)
            EXPECT_EQ(StatusCodeOfOption(option), QString::fromLatin1(code));
    }
}

} // namespace
} // namespace wf
