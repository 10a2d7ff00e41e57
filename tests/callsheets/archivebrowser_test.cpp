/*
 * Drives the archive browser through its keys, buttons and mouse presses, and checks what its four
 * panes, its caption, the message dialogs and the call sheet files then hold. A test first writes
 * an archive and its log to the station's paths, installs the station and opens the browser, which
 * shows the sheets in the panes from a first sheet number onward. That number lives in a memory
 * object below the call sheet set and outlasts a single browser, so some tests set it before
 * opening. Dialog answers have to be queued before the key or click that raises the dialog.
 * Closing needs the deferred deletions run before the browser counts as gone.
 */
#include "callsheet_fixture.h"

#include "files/callsheetarchive.h"
#include "callsheets/callsheetarchivesearch.h"
#include "callsheets/ui/frmarchivesheet.h"
#include "callsheets/ui/frmarchvbrwse.h"
#include "core/asking.h"
#include "support/recording_sound.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// Archived sheet n: "NAME n" of desk 1, othrws Dn.
CallsheetRecord archivedSheet(int n)
{
    // Starts from an ordinary named call sheet and empties its hibernation, survey and wake-up
    // values. The number n appears only in the name, so a pane showing "NAME 7" is known to show
    // sheet 7.
    CallsheetRecord r = test::namedSheet(QStringLiteral("NAME %1").arg(n), 1, QStringLiteral("5"));
    r.HibernateOption.clear();
    r.Surveyed.clear();
    r.WakeUpDate = 0;
    return r;
}

// The archive and its log as archiving writes them: each record after the last,
// the log holding each one's 1-based position.
void writeArchive(TestStation& ts, const QList<CallsheetRecord>& sheets)
{
    // Both files are truncated, so a second call replaces the archive instead of adding to it. A
    // failed ASSERT leaves only this helper, and the calling test goes on. The two files are
    // closed, and so flushed, when their QFile objects go out of scope at the end.
    QByteArray archive;
    RecordWriter log;
    for (const CallsheetRecord& r : sheets) {
        // The position is taken before the record is appended: the first is 0 + 1 = 1, and the
        // second is the length of the first record plus 1.
        log.int32(qint32(archive.size() + 1));
        archive += EncodeCallsheetArchiveRecord(r);
    }
    const DataFilePaths& paths = ts.station().paths;
    QFile arc(paths.CllShtFlArcPath);
    ASSERT_TRUE(arc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arc.write(archive);
    QFile lg(paths.CllshtLgArcPath);
    ASSERT_TRUE(lg.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lg.write(log.data());
}

QList<CallsheetRecord> archivedSheets(int count)
{
    // Sheet n stands at index n - 1, so a test that changes sheets[2] changes archive sheet 3.
    QList<CallsheetRecord> sheets;
    for (int n = 1; n <= count; ++n)
        sheets.append(archivedSheet(n));
    return sheets;
}

// Holds one station with its call sheet windows and a sound recorder for each test. Tests call
// install() once, then open(), and send keys through key() or search(). A reference returned by
// open() is valid only until closeBrowser() or another close has deleted the bar.
class ArchiveBrowserTest : public ::testing::Test {
protected:
    // The visible cue is set by a static call and does not belong to this fixture's members, so it
    // is emptied before each test.
    void SetUp() override { Sound::setVisibleCue({}); }
    void install(const QList<CallsheetRecord>& archive, const QList<CallsheetRecord>& callsheets = {})
    {
        // The archive, its log and the call sheet file are all written before the station is
        // installed, so the windows start from these contents. Without a second argument the call
        // sheet file is written from an empty list.
        writeArchive(ts, archive);
        test::writeCallsheetFile(ts, callsheets);
        here.install();
    }
    // Opens the browser as the user does: Ctrl-F2 in call sheet window 1.
    frmArchvBrwse& open()
    {
        // The window used is the page's ActiveCallsheet, so a test that has worked in window 2 or
        // 3 opens the browser from that window.
        here.use(here.set->page.ActiveCallsheet);
        here.press(Qt::Key_F2, Qt::ControlModifier);
        frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    void key(frmArchvBrwse& bar, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the Exit button, a child of the bar, so paging and search keys have to
        // work while a child has the focus. The events are then processed so that queued work is
        // done before the test looks at the result.
        QTest::keyClick(bar.cmdExit, Qt::Key(k), modifiers);
        QApplication::processEvents();
    }
    // Pane k's caption and the name it shows.
    static QString shown(frmArchvBrwse& bar, int k) { return bar.ArchiveSheetPanes[k]->lblText[0]->text(); }
    // Lists panes 1 to 4. An unassigned pane is known by the caption for sheet 0 and gives "-",
    // while a damaged sheet has another caption and gives its empty name, so the two can be told
    // apart.
    static QStringList names(frmArchvBrwse& bar)
    {
        QStringList list;
        for (int k = 1; k <= 4; ++k)
            list << (bar.ArchiveSheetPanes[k]->caption() == ArchiveSheetCaption(0) ? QStringLiteral("-")
                                                                                  : shown(bar, k));
        return list;
    }
    void closeBrowser()
    {
        frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
        ASSERT_NE(bar, nullptr);
        key(*bar, Qt::Key_Escape);
        // Escape only schedules the deletion of the bar. The deferred deletes are sent explicitly
        // because processEvents() does not carry them out here, where no outer event loop is
        // running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(OpenArchiveBrowser(*here.set), nullptr);
    }
    // Starts a search for `target` with the S key; `notFound`: it ends with the message.
    void search(frmArchvBrwse& bar, const QString& target, bool notFound = false)
    {
        // The answers are queued before S is pressed, since the prompt and the closing message
        // both come up while key() is still running. In a search without notFound, a not-found
        // message would be a dialog that nobody has announced.
        ts.dialogs.answerText(target, QStringLiteral("Enter as much of any Name"), DialogKind::TextInput);
        if (notFound)
            ts.dialogs.expect(DialogKind::SizedMessage, ArchiveSearchNotFoundText, {});
        key(bar, Qt::Key_S);
    }

    // The order of these members matters: the call sheet station is built on ts, so ts has to be
    // constructed before it and destroyed after it.
    TestStation ts;
    CallsheetStation here{ts};
    test::RecordingSound sound;
};

TEST_F(ArchiveBrowserTest, PagesThroughTenSheetsFourAtATimeBeepingAtBothEnds)
{
    // The browser opens with the newest sheet alone in pane 1. The page number follows from the
    // first sheet shown: sheet 10 gives (10 - 1) / 4 + 1 = 3, and sheet 6 gives 5 / 4 + 1 = 2.
    install(archivedSheets(10));
    frmArchvBrwse& bar = open();
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 3 of 3)"));
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  10"));
    EXPECT_EQ(names(bar), (QStringList{"NAME 10", "-", "-", "-"}));

    // The steps build on each other, each starting from the page the last one left, and beeps is a
    // running total. Page Up from sheet 2 would need sheet -2, so it beeps and stays, and only
    // Ctrl-Page Up reaches sheet 1. Page Down from sheet 9 would need sheet 13 of 10, so it beeps
    // and stays too.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList names;
        const char* caption;
        int beeps;
    } steps[] = {
        {Qt::Key_PageUp, Qt::NoModifier, {"NAME 6", "NAME 7", "NAME 8", "NAME 9"}, "(Page 2 of 3)", 0},
        {Qt::Key_PageUp, Qt::NoModifier, {"NAME 2", "NAME 3", "NAME 4", "NAME 5"}, "(Page 1 of 3)", 0},
        {Qt::Key_PageUp, Qt::NoModifier, {"NAME 2", "NAME 3", "NAME 4", "NAME 5"}, "(Page 1 of 3)", 1},
        {Qt::Key_PageUp, Qt::ControlModifier, {"NAME 1", "NAME 2", "NAME 3", "NAME 4"}, "(Page 1 of 3)", 1},
        {Qt::Key_PageDown, Qt::NoModifier, {"NAME 5", "NAME 6", "NAME 7", "NAME 8"}, "(Page 2 of 3)", 1},
        {Qt::Key_PageDown, Qt::NoModifier, {"NAME 9", "NAME 10", "-", "-"}, "(Page 3 of 3)", 1},
        {Qt::Key_PageDown, Qt::NoModifier, {"NAME 9", "NAME 10", "-", "-"}, "(Page 3 of 3)", 2},
        {Qt::Key_Home, Qt::NoModifier, {"NAME 9", "NAME 10", "-", "-"}, "(Page 3 of 3)", 3},
    };
    for (const auto& step : steps) {
        key(bar, step.key, step.modifiers);
        EXPECT_EQ(names(bar), step.names) << step.caption;
        EXPECT_TRUE(bar.caption().endsWith(QLatin1String(step.caption))) << qPrintable(bar.caption());
        EXPECT_EQ(sound.beeps, step.beeps) << step.caption;
    }
}

TEST_F(ArchiveBrowserTest, AnotherStationsNewEntriesShowAtTheNextPageDisplay)
{
    // Six sheets open at sheet 6, and Page Up goes to sheet 2.
    install(archivedSheets(6));
    frmArchvBrwse& bar = open();
    key(bar, Qt::Key_PageUp);
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 1 of 2)"));
    // Rewrites both files under the open browser, as another station's archiving would. Page Down
    // from sheet 2 then shows 6 to 9 of nine; with the old count of six, panes 2 to 4 would have
    // stayed unassigned.
    writeArchive(ts, archivedSheets(9));
    key(bar, Qt::Key_PageDown);
    EXPECT_EQ(names(bar), (QStringList{"NAME 6", "NAME 7", "NAME 8", "NAME 9"}));
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 2 of 3)"));
    EXPECT_EQ(sound.beeps, 0);
}

TEST_F(ArchiveBrowserTest, AnEmptyArchiveShowsFourUnassignedPanesAndSearchesNothing)
{
    // An empty archive still counts as one page. Both paging keys beep because there is no sheet
    // to move to, and a search goes straight to the not-found message.
    install({});
    frmArchvBrwse& bar = open();
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 1 of 1)"));
    EXPECT_EQ(names(bar), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(bar.ArchiveSheetPanes[2]->cmdMoreInfo->text(), QStringLiteral("Empty"));
    EXPECT_TRUE(bar.ArchiveSheetPanes[2]->Options[2]->isChecked());
    key(bar, Qt::Key_PageDown);
    key(bar, Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 2);
    search(bar, QStringLiteral("SMITH"), true);
    // No dialog is left pending, so both the prompt and the not-found message really came up.
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST(ArchiveSearchMatching, TargetsMatchTheStartOfTheEightSearchedFields)
{
    // A "*" stands for one character, case counts, and the target must fit from the start of the
    // field. The results agree with a field that is trimmed and then followed by exactly one
    // blank: "SMITH " fits " SMITH", "SMITH  " with two blanks does not, and "SMIT*" fits "SMIT"
    // because the star meets that blank.
    const struct {
        const char* target;
        const char* field;
        bool matches;
    } cases[] = {
        {"SM*TH", "SMITH", true},        {"SM*TH", "SMYTH", true},       {"*MITH", "SMITH", true},
        {"SMITH", "SMITHSON", true},     {"smith", "SMITH", false},      {"SMIT*", "SMIT", true},
        {"SMITHS", "  SMITH  ", false},  {"SMITH ", " SMITH", true},     {"SMITH  ", "SMITH", false},
        {"MITH", "SMITH", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesSearchTarget(QString::fromLatin1(c.field), QString::fromLatin1(c.target)), c.matches)
            << c.target << " against " << c.field;

    // The town stands only in the city and the description, so the last check below shows that
    // neither of these is searched. The address, the second location telephone and the customer
    // name are each found by their beginning.
    CallsheetRecord sheet = archivedSheet(1);
    sheet.CustomerName = QStringLiteral("JONES");
    sheet.CustomerCity = QStringLiteral("SMITHTOWN");
    sheet.LocationAddress = QStringLiteral("12 ELM ST");
    sheet.LocationTel2 = QStringLiteral("714-555-1234|22");
    sheet.Description = QStringLiteral("SMITHTOWN again");
    EXPECT_TRUE(ArchivedSheetMatches(sheet, QStringLiteral("714-555")));
    // A telephone is compared as stored, its extension after the "|".
    EXPECT_FALSE(ArchivedSheetMatches(sheet, QStringLiteral("714-555-1234 ")));
    EXPECT_TRUE(ArchivedSheetMatches(sheet, QStringLiteral("714-555-1234|")));
    // The trailing blank fits here because the stored text ends after "22". Above, the same blank
    // stood where the stored number has its "|", so it failed.
    EXPECT_TRUE(ArchivedSheetMatches(sheet, QStringLiteral("714-555-1234|22 ")));
    EXPECT_TRUE(ArchivedSheetMatches(sheet, QStringLiteral("12 ELM")));
    EXPECT_TRUE(ArchivedSheetMatches(sheet, QStringLiteral("JON")));
    EXPECT_FALSE(ArchivedSheetMatches(sheet, QStringLiteral("SMITHTOWN")));
}

// Sheets 3 and 7 of ten are Smiths: a search from the newest page finds 7, then 3.
TEST_F(ArchiveBrowserTest, SearchFindsOlderMatchesOneAfterAnotherAndTheFoundPageStaysAcrossOpenings)
{
    // The matches are put in different fields, sheet 3 in the location name and sheet 7 in the
    // customer name, so that the two searches also cover both.
    QList<CallsheetRecord> sheets = archivedSheets(10);
    sheets[2].LocationName = QStringLiteral("SMITH, ANN");
    sheets[6].CustomerName = QStringLiteral("SMITH, BOB");
    install(sheets);
    frmArchvBrwse& bar = open();
    key(bar, Qt::Key_End);  // beeps: already at the newest page
    search(bar, QStringLiteral("SMITH"));
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  7"));
    EXPECT_EQ(bar.caption(), QStringLiteral("'SMITH' has been found"));
    // One beep came from the End key and one from the match that was found.
    EXPECT_EQ(sound.beeps, 2);

    // The second prompt comes with the last target already filled in. Accepting it goes on below
    // sheet 7 and finds sheet 3, not sheet 7 again. Alt-S serves as well as S alone.
    ts.dialogs.answerText(QStringLiteral("SMITH"), QString(), DialogKind::TextInput);
    key(bar, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(ts.dialogs.transcript().last().preset, QStringLiteral("SMITH"));
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  3"));
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->lblText[5]->text(), QStringLiteral("SMITH, ANN"));

    closeBrowser();
    // The first bar has been deleted, so this is a new one. It takes over the page from the memory
    // object, but the search target belonged to the old bar and starts empty.
    frmArchvBrwse& again = open();
    EXPECT_EQ(again.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  3"));
    EXPECT_TRUE(again.SearchTarget.isEmpty());
}

TEST_F(ArchiveBrowserTest, ACancelledPromptStartsNoSearch)
{
    QList<CallsheetRecord> sheets = archivedSheets(5);
    // The oldest sheet carries a name like a cancelled answer, so a search begun with such a text
    // would move the page. The page stays at sheet 5, (5 - 1) / 4 + 1 = page 2, and no beep is
    // heard.
    sheets[0].CustomerName = QStringLiteral("Cancelled");
    install(sheets);
    frmArchvBrwse& bar = open();
    ts.dialogs.answerText(TextInputCancelled, QString(), DialogKind::TextInput);
    key(bar, Qt::Key_S);
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 2 of 2)"));
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  5"));
    EXPECT_EQ(sound.beeps, 0);
}

// An unsuccessful search leaves its progress caption only once it passed a sheet
// number divisible by 100: then the first Exit restores the page caption.
TEST_F(ArchiveBrowserTest, ExitAfterAnUnsuccessfulSearchTakesTwoStagesOnlyWhenProgressWasShown)
{
    install(archivedSheets(260));
    // A search runs from the page's first sheet down to sheet 1. From 250 it passes 200 and 100,
    // so the caption left behind speaks of 100 records; from 50 it passes no such number and the
    // page caption stays.
    for (const auto& [first, stages] : {std::pair{250, 2}, std::pair{50, 1}}) {
        // The memory object exists once the station is installed, and a browser opened afterwards
        // starts at the sheet set here.
        here.set->findChild<ArchiveBrowserMemory*>()->ArchivePageFirstSheet = first;
        frmArchvBrwse& bar = open();
        search(bar, QStringLiteral("NOBODY"), true);
        ASSERT_EQ(ts.dialogs.pending(), 0);
        const QString page = ArchivePageCaption(first, 260);
        if (stages == 2) {
            EXPECT_EQ(bar.caption(), QStringLiteral("Searching for 'NOBODY', 100 records left to go, back to 04/15/26"));
            // The first Escape only puts the page caption back and clears the target. The browser
            // must still be open after it, and closeBrowser() below sends the second one.
            key(bar, Qt::Key_Escape);
            ASSERT_NE(OpenArchiveBrowser(*here.set), nullptr);
            EXPECT_EQ(bar.caption(), page);
            EXPECT_TRUE(bar.SearchTarget.isEmpty());
        } else {
            EXPECT_EQ(bar.caption(), page);
        }
        closeBrowser();
    }
}

TEST_F(ArchiveBrowserTest, ExitDuringASearchStopsItWithoutAMessage)
{
    install(archivedSheets(1000));
    frmArchvBrwse& bar = open();
    bool runningAtExit = false;
    // The timer fires only when events are processed, which the search does while it runs. The
    // flag is read before the click, so it proves that Exit came in the middle of the search and
    // not after it.
    QTimer::singleShot(0, &bar, [&] {
        runningAtExit = bar.SearchRunning;
        bar.cmdExit->click();
    });
    // No not-found message is queued, since a search that was stopped must end without one.
    search(bar, QStringLiteral("NOBODY"));
    EXPECT_TRUE(runningAtExit);
    EXPECT_FALSE(bar.SearchRunning);
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 250 of 250)"));
    EXPECT_TRUE(bar.SearchTarget.isEmpty());
    // Exit during a search stops only the search: the browser stays open at the page it showed
    // before, sheet 1000 on page 999 / 4 + 1 = 250.
    EXPECT_EQ(OpenArchiveBrowser(*here.set), &bar);
    EXPECT_EQ(sound.beeps, 0);
}

TEST_F(ArchiveBrowserTest, APagingKeyDuringASearchCallsItOffAndThenShowsItsPage)
{
    QList<CallsheetRecord> sheets = archivedSheets(1000);
    // The only match is the oldest sheet, so a search that ran to its end would show sheet 1. Page
    // Up instead ends it and moves from 1000 to 996, which is page 995 / 4 + 1 = 249.
    sheets[0].CustomerName = QStringLiteral("TARGET");
    install(sheets);
    frmArchvBrwse& bar = open();
    QTimer::singleShot(0, &bar, [&] { QTest::keyClick(bar.cmdExit, Qt::Key_PageUp); });
    search(bar, QStringLiteral("TARGET"));
    EXPECT_FALSE(bar.SearchRunning);
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  996"));
    EXPECT_EQ(bar.caption(), QStringLiteral("Archive Browse Utility (Page 249 of 250)"));
}

// The focus leaving the bar while its search runs (a message, another window) does
// not bring the S back to the bar for a second search once the first has ended.
TEST_F(ArchiveBrowserTest, OneSKeyStartsOneSearchEvenWhenTheFocusLeavesTheBarMeanwhile)
{
    QList<CallsheetRecord> sheets = archivedSheets(1000);
    sheets[0].CustomerName = QStringLiteral("TARGET");
    install(sheets);
    frmArchvBrwse& bar = open();
    // The bar is given the focus first so that it has one to lose when the timer clears it during
    // the search.
    bar.cmdExit->setFocus();
    QTimer::singleShot(0, &bar, [] {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
    });
    search(bar, QStringLiteral("TARGET"));
    EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  1"));
    // A second search would have asked for its target again, so a single dialog in the transcript
    // means a single search. It also ran to its end, as sheet 1 is the last one it reaches.
    EXPECT_EQ(ts.dialogs.transcript().size(), 1);
}

// Sheet 2 of three is damaged in turn: its log entry points past the archive, a text
// length is negative, a text length is above what a slot holds.
TEST_F(ArchiveBrowserTest, ADamagedEntryShowsAsDamagedBetweenGoodOnesAndTheSearchGoesOn)
{
    const QByteArray one = EncodeCallsheetArchiveRecord(archivedSheet(1));
    const QByteArray two = EncodeCallsheetArchiveRecord(archivedSheet(2));
    const QByteArray three = EncodeCallsheetArchiveRecord(archivedSheet(3));
    // Overwrites a text length of record 2 in place, low byte first: 2140 becomes 0x5C, 0x08 and
    // -5 becomes 0xFB, 0xFF. The record keeps its size, so record 3 still begins where the log
    // says.
    auto withLength = [&](qint16 length) {
        QByteArray bad = two;
        bad[13] = char(length & 0xFF);
        bad[14] = char((length >> 8) & 0xFF);
        return bad;
    };
    // A secondPosition of 0 means the record's true place. Only the first case has a wrong log
    // entry, with sound record bytes; the other two have a right entry and a damaged record.
    const struct {
        const char* what;
        QByteArray second;
        qint32 secondPosition;
    } damages[] = {
        {"position past the end", two, 1 << 20},
        {"negative length", withLength(-5), 0},
        {"length above a slot", withLength(2140), 0},
    };
    // The station is installed once, without the fixture's install(), because each pass below
    // writes its own archive and log.
    here.install();
    for (const auto& d : damages) {
        const QByteArray archive = one + d.second + three;
        RecordWriter log;
        log.int32(1);
        log.int32(d.secondPosition ? d.secondPosition : qint32(one.size() + 1));
        log.int32(qint32(one.size() + d.second.size() + 1));
        QFile arc(ts.station().paths.CllShtFlArcPath);
        ASSERT_TRUE(arc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arc.write(archive);
        // Closed explicitly, because the browser reads both files while arc and lg are still in
        // scope and unwritten data would be missing from them.
        arc.close();
        QFile lg(ts.station().paths.CllshtLgArcPath);
        ASSERT_TRUE(lg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lg.write(log.data());
        lg.close();

        // Set again in each pass, since the browser would otherwise open at the newest sheet or at
        // the page the last pass left.
        here.set->findChild<ArchiveBrowserMemory*>()->ArchivePageFirstSheet = 1;
        frmArchvBrwse& bar = open();
        EXPECT_EQ(names(bar), (QStringList{"NAME 1", "", "NAME 3", "-"})) << d.what;
        EXPECT_EQ(bar.ArchiveSheetPanes[2]->caption(), QStringLiteral("Archive Sheet # damaged record 2")) << d.what;

        key(bar, Qt::Key_PageDown);  // beeps: sheet 5 is past the end
        // Ctrl-Page Down puts sheet 3 alone in pane 1, so the searches that follow start above the
        // damaged sheet and have to get past it to reach sheet 1.
        key(bar, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  3")) << d.what;
        // Nothing found: the message says that a sheet of the archive was passed over.
        search(bar, QStringLiteral("NOBODY"), true);
        EXPECT_EQ(ts.dialogs.pending(), 0) << d.what;
        // The full text is compared here because search() announces only its first part. The count
        // is 1, as sheet 2 is the only one that could not be read.
        EXPECT_EQ(ts.dialogs.lastText(), ArchiveSearchNotFoundText + QStringLiteral("  1 archived call sheet in '")
                                             + ts.station().paths.CllShtFlArcPath
                                             + QStringLiteral("' could not be read and was passed over."))
            << d.what;
        // The match lies beyond the damaged sheet, which shows that the search goes on after it
        // instead of ending there.
        search(bar, QStringLiteral("NAME 1"));
        EXPECT_EQ(bar.ArchiveSheetPanes[1]->caption(), QStringLiteral("Archive Sheet #  1")) << d.what;
        closeBrowser();
    }
}

TEST_F(ArchiveBrowserTest, APaneShowsTheSheetsBoxesDeskStatusAndOrigin)
{
    CallsheetRecord sheet = archivedSheet(1);
    sheet.ActiveDesk = 2;
    sheet.Status = QStringLiteral("4");
    sheet.OriginDesk = QStringLiteral("OF");
    sheet.OriginTime = toStoredDate(QDateTime(QDate(1994, 2, 14), QTime(9, 5)));
    sheet.CustomerTel1 = QStringLiteral("714-555-1234|22");
    sheet.LocationTel2 = QStringLiteral("805-555-0000");
    sheet.ItemType = QStringLiteral("WASHER");
    sheet.Appointment = QStringLiteral("TUE AM");
    CallsheetRecord own = archivedSheet(2);
    install({sheet, own});
    // Without this the browser would open at sheet 2, the newest, and pane 1 would not hold the
    // sheet under test.
    here.set->findChild<ArchiveBrowserMemory*>()->ArchivePageFirstSheet = 1;
    frmArchvBrwse& bar = open();
    frmArchiveSheet& pane = *bar.ArchiveSheetPanes[1];
    EXPECT_EQ(pane.Labels[6]->text(), QStringLiteral("OF 9:05 am"));
    EXPECT_EQ(pane.Labels[7]->text(), QStringLiteral("Mon 2/14/94"));
    // A stored telephone is split at its "|": the number goes into the label and the rest into the
    // suffix box of the same index. The number in box 9 has no "|", so its suffix stays empty.
    EXPECT_EQ(pane.lblText[3]->text(), QStringLiteral("714-555-1234"));
    EXPECT_EQ(pane.txtTelSffx[3]->text(), QStringLiteral("22"));
    EXPECT_EQ(pane.lblText[9]->text(), QStringLiteral("805-555-0000"));
    EXPECT_TRUE(pane.txtTelSffx[9]->text().isEmpty());
    EXPECT_EQ(pane.lblText[10]->text(), QStringLiteral("WASHER"));
    EXPECT_EQ(pane.lblText[12]->text(), QStringLiteral("TUE AM"));
    // Desk and status share one array of option buttons. Status 4 checks button 5 and desk 2
    // checks button 1; the second sheet, with status 5 and desk 1, checks buttons 6 and 0.
    EXPECT_TRUE(pane.Options[5]->isChecked());
    EXPECT_TRUE(pane.Options[1]->isChecked());
    EXPECT_EQ(pane.Options[1]->text(), QStringLiteral("Bob's"));
    EXPECT_TRUE(pane.Options[3]->font().strikeOut());
    frmArchiveSheet& second = *bar.ArchiveSheetPanes[2];
    EXPECT_TRUE(second.Options[0]->isChecked());
    EXPECT_TRUE(second.Options[6]->isChecked());
    // Each pane lies exactly over its call sheet window.
    for (int k = 1; k <= 4; ++k) {
        // The parent widgets are the MDI frames, so the frames are compared in the coordinates of
        // the area that holds them.
        EXPECT_EQ(bar.ArchiveSheetPanes[k]->parentWidget()->geometry(), here.w(k).parentWidget()->geometry()) << k;
        EXPECT_EQ(bar.ArchiveSheetPanes[k]->lblText[13]->geometry(), here.w(k).txtBox[13]->geometry()) << k;
    }
}

TEST_F(ArchiveBrowserTest, MoreInfoSplitsThePrintedPartOnlyWithAnInvoiceNotesBox)
{
    CallsheetRecord sheet = archivedSheet(1);
    sheet.MoreInfo = QStringLiteral("[PRINT ME]rest");
    install({sheet});
    // The layout file is changed between two openings without installing the station again, so the
    // browser has to look at it anew each time. With a notes box, the bracketed part goes into box
    // 0 and the rest into box 1. Without one, the text stays whole, brackets included, in box 1,
    // and box 0 is disabled.
    for (bool notesBox : {true, false}) {
        QFile layout(ts.station().paths.InvoiceLayoutPath);
        if (notesBox) {
            ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
            layout.write(test::invoiceLayout(false));
            layout.close();
        } else {
            layout.remove();
        }
        frmArchvBrwse& bar = open();
        frmArchiveSheet& pane = *bar.ArchiveSheetPanes[1];
        EXPECT_EQ(pane.cmdMoreInfo->text(), QStringLiteral("Yes"));
        EXPECT_EQ(pane.txtMoreInfo[0]->toPlainText(), notesBox ? QStringLiteral("PRINT ME") : QString());
        EXPECT_EQ(pane.txtMoreInfo[1]->toPlainText(),
                  notesBox ? QStringLiteral("rest") : QStringLiteral("[PRINT ME]rest"));
        EXPECT_EQ(pane.txtMoreInfo[0]->isEnabled(), notesBox);
        EXPECT_EQ(pane.Labels[8]->font().strikeOut(), !notesBox);

        QTest::mouseClick(pane.cmdMoreInfo, Qt::LeftButton);
        EXPECT_TRUE(pane.moreInfoOpen());
        // Emptied first, so that text left by the other pass cannot pass for a fresh copy.
        QGuiApplication::clipboard()->clear();
        ts.dialogs.expect(DialogKind::SizedMessage, QStringLiteral("This box's text copied"), {});
        // The press is sent to the viewport, because that is the widget of a text edit that
        // receives the mouse.
        QTest::mousePress(pane.txtMoreInfo[1]->viewport(), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), pane.txtMoreInfo[1]->toPlainText());
        // With the More Info part open, Escape closes that part only. closeBrowser() then checks
        // that the browser is still there before closing it.
        QTest::keyClick(pane.cmdMoreInfo, Qt::Key_Escape);
        EXPECT_FALSE(pane.moreInfoOpen());
        closeBrowser();
    }
}

TEST_F(ArchiveBrowserTest, ALeftPressCopiesABoxIntoTheClipboardAndARightPressOnAnEmptyTelephoneHasNothingToDial)
{
    CallsheetRecord sheet = archivedSheet(1);
    sheet.CustomerTel1 = QStringLiteral("714-555-1234|22");
    install({sheet});
    frmArchvBrwse& bar = open();
    frmArchiveSheet& pane = *bar.ArchiveSheetPanes[1];
    // Answer 1 copies the box into the clipboard. For a telephone that is the number as the label
    // shows it, without the extension 22.
    ts.dialogs.answerOption(1, QStringLiteral("Do you wish to:"));
    QTest::mousePress(pane.lblText[3], Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("714-555-1234"));

    // Box 4 is a telephone box the sheet leaves empty, so the right press gives a message and
    // never gets as far as the dialer.
    ts.dialogs.expect(DialogKind::SizedMessage, QStringLiteral("Nothing to dial"), {});
    QTest::mousePress(pane.lblText[4], Qt::RightButton);
    // A filled telephone goes to the dialer, which here has no port to dial on.
    ts.station().local.ModemComPort.clear();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("you must specify a ComPort"));
    QTest::mousePress(pane.lblText[3], Qt::RightButton);
    QTest::mousePress(pane.lblText[0], Qt::RightButton);  // not a telephone: nothing
    // Answer 0 copies nothing: the clipboard still holds the telephone number from the first
    // press, not the name.
    ts.dialogs.answerOption(0, QStringLiteral("Do you wish to:"));
    QTest::mousePress(pane.lblText[0], Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("714-555-1234"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(OpenArchiveBrowser(*here.set), &bar);
}

// The last page of five call sheets shows sheet 5, whose name box is empty, in window
// 1 and the place for a new call in window 2: the copy goes there.
TEST_F(ArchiveBrowserTest, CopyIntoANewCallsheetLandsInTheUnassignedWindowWithTheArchiveNotice)
{
    CallsheetRecord archived = archivedSheet(1);
    archived.CustomerTel1 = QStringLiteral("714-555-1234|22");
    archived.Description = QStringLiteral("LEAKS");
    archived.MoreInfo = QStringLiteral("old notes");
    QList<CallsheetRecord> callsheets = test::namedSheets(5);
    // Sheet 5 has no name but does have an appointment. A copy that took the empty name box for a
    // free window would overwrite it, which the KEEP ME checks below would show.
    callsheets[4].CustomerName.clear();
    callsheets[4].Appointment = QStringLiteral("KEEP ME");
    install({archived}, callsheets);
    here.set->page.ActiveCallsheet = 1;
    frmArchvBrwse& bar = open();
    // Answer 2 copies the archived sheet into a new call sheet and closes the browser, so bar must
    // not be used after the deferred deletes have run.
    ts.dialogs.answerOption(2, QStringLiteral("Do you wish to:"));
    QTest::mousePress(bar.ArchiveSheetPanes[1]->lblText[13], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(OpenArchiveBrowser(*here.set), nullptr);
    CallsheetPageState& page = here.set->page;
    EXPECT_EQ(page.PageFirstSheet, 5);
    EXPECT_EQ(page.ActiveCallsheet, 2);
    EXPECT_TRUE(page.CallsheetEdited);
    frmCallSheet& w = here.w(2);
    EXPECT_EQ(w.txtBox[0]->text(), QStringLiteral("NAME 1"));
    EXPECT_EQ(w.txtBox[3]->text(), QStringLiteral("714-555-1234"));
    EXPECT_EQ(w.txtTelSffx[3]->text(), QStringLiteral("22"));
    EXPECT_EQ(w.txtBox[13]->text(), QStringLiteral("LEAKS"));
    // The archived notes are not taken over; the notice stands in their place.
    EXPECT_EQ(w.strMoreInfo, CopiedFromArchiveNotice);
    EXPECT_EQ(w.cmdMoreInfo->text(), QStringLiteral("Yes"));
    EXPECT_EQ(here.w(1).txtBox[12]->text(), QStringLiteral("KEEP ME"));

    ASSERT_TRUE(here.set->saveEdits());
    // Window 2 of a page that begins at sheet 5 is sheet 5 + 2 - 1 = 6, so the save must land in
    // slot 6 and leave slot 5 as it was.
    const CallsheetRecord saved = test::readSlot(ts.station(), 6);
    EXPECT_EQ(saved.CustomerName, QStringLiteral("NAME 1"));
    EXPECT_EQ(saved.CustomerTel1, QStringLiteral("714-555-1234|22"));
    EXPECT_EQ(saved.MoreInfo, CopiedFromArchiveNotice);
    EXPECT_EQ(test::readSlot(ts.station(), 5).Appointment, QStringLiteral("KEEP ME"));
}

// An edit pending in window 2 is written to its own sheet when the browser opens, so
// that no later save, with a pane's window in use, stores it in another sheet.
TEST_F(ArchiveBrowserTest, APendingEditIsSavedWhenTheBrowserOpensAndPanesDoNotMoveIt)
{
    install(archivedSheets(2), test::namedSheets(3));
    // Shows the page from sheet 1, so that window n holds sheet n and the edit in window 2 belongs
    // in slot 2.
    here.set->page.PageFirstSheet = 1;
    here.set->LoadCallsheetPage(false);
    here.use(2);
    here.type(2, 1, QStringLiteral("9 OAK"));
    frmArchvBrwse& bar = open();
    EXPECT_FALSE(here.set->page.CallsheetEdited);
    EXPECT_EQ(test::readSlot(ts.station(), 2).CustomerAddress, QStringLiteral("9 OAK"));
    // The bar keeps the number of the window it was opened from, to make that window active again
    // when it closes.
    EXPECT_EQ(bar.SaveActvFrmNmbr, 2);

    // Activating a pane makes its number the active call sheet, the same state a save relies on.
    // Had the edit still been pending, it could now have been stored in sheet 3, which the last
    // check finds untouched.
    bar.ArchiveSheetPanes[3]->Form_Activate();
    EXPECT_EQ(here.set->page.ActiveCallsheet, 3);
    closeBrowser();
    EXPECT_EQ(here.set->page.ActiveCallsheet, 2);
    EXPECT_EQ(test::readSlot(ts.station(), 3).CustomerAddress, QString());
}

// Ctrl-F2 in a window widened for its match list returns it to normal first, so the
// pane covers the window as it then stands.
TEST_F(ArchiveBrowserTest, CtrlF2ShrinksAWidenedWindowBeforeThePanesArePlaced)
{
    install(archivedSheets(1));
    here.use(3);
    // The window is widened before the browser opens. A pane placed from the widened frame would
    // no longer match once the window had shrunk, so the geometry is compared after opening.
    here.w(3).FormGrow();
    ASSERT_TRUE(here.w(3).FormGrown);
    frmArchvBrwse& bar = open();
    EXPECT_FALSE(here.w(3).FormGrown);
    EXPECT_EQ(bar.ArchiveSheetPanes[3]->parentWidget()->geometry(), here.w(3).parentWidget()->geometry());
    EXPECT_EQ(bar.SaveActvFrmNmbr, 3);
}

// Opened as the clerk opens it, from the main window's menu or with Ctrl-F2 in a call
// sheet, the browser has the keys: Escape, pressed wherever the focus is, closes it.
TEST_F(ArchiveBrowserTest, EscapeClosesTheBrowserOpenedFromTheMainWindow)
{
    install(archivedSheets(3));
    here.use(1);
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "menu" : "Ctrl-F2");
        if (fromMenu) {
            QAction* item = here.main->menuItem(QStringLiteral("mnuRdArc"));
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            here.press(Qt::Key_F2, Qt::ControlModifier);
        }
        QApplication::processEvents();
        frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
        ASSERT_NE(bar, nullptr);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == bar || bar->isAncestorOf(focus)) << focus->objectName().toStdString();
        // The key goes to whichever widget has the focus and not through key(), which addresses
        // the Exit button directly and would hide a browser opened without the focus.
        QTest::keyClick(focus, Qt::Key_Escape);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OpenArchiveBrowser(*here.set), nullptr);
        EXPECT_EQ(here.set->page.ActiveCallsheet, 1);
    }
}

// Closing the browser leaves the main window's windows as the clerk left them: from a
// call sheet, that call sheet in front and a window that stood behind the call sheets
// still behind them all; from another window, that window in front again, whole.
TEST_F(ArchiveBrowserTest, ClosingTheBrowserBringsBackTheWindowTheClerkWasInWithNothingOverIt)
{
    install(archivedSheets(3));
    auto* other = new Form;
    other->setObjectName(QStringLiteral("frmOther"));
    QMdiSubWindow* otherWindow = here.main->mdiArea()->addSubWindow(other);
    other->setTwipsGeometry(600, 600, 9000, 6000);
    other->Show();
    QMdiArea* area = here.main->mdiArea();
    const auto subOf = [](QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); };
    // The stacking order is listed from the bottom up, so a larger index means nearer to the
    // front.
    const auto stackPlace = [area](QMdiSubWindow* sub) {
        return area->subWindowList(QMdiArea::StackingOrder).indexOf(sub);
    };
    for (const bool fromCallsheet : {true, false}) {
        SCOPED_TRACE(fromCallsheet ? "from call sheet 1" : "from another window");
        if (fromCallsheet) {
            // The other window behind all four call sheets, the first in use.
            here.use(1);
            // Raising 2, 3, 4 and then 1 leaves call sheet 1 on top and the other window below all
            // four. The check after it makes sure that window 1 is also the active one before the
            // browser opens.
            for (const int n : {2, 3, 4, 1})
                subOf(here.set->window(n))->raise();
            ASSERT_EQ(area->activeSubWindow(), subOf(here.set->window(1)));
            here.press(Qt::Key_F2, Qt::ControlModifier);
        } else {
            area->setActiveSubWindow(otherWindow);
            other->setFocus();
            here.main->menuItem(QStringLiteral("mnuRdArc"))->trigger();
        }
        QApplication::processEvents();
        frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
        ASSERT_NE(bar, nullptr);
        key(*bar, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(OpenArchiveBrowser(*here.set), nullptr);
        QMdiSubWindow* front = fromCallsheet ? subOf(here.set->window(1)) : otherWindow;
        EXPECT_EQ(area->activeSubWindow(), front);
        EXPECT_TRUE(front->isVisible());
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast(), front) << "the window is not on top";
        if (fromCallsheet)
            for (int n = 1; n <= 4; ++n)
                EXPECT_LT(stackPlace(otherWindow), stackPlace(subOf(here.set->window(n))))
                    << "the other window stands over call sheet " << n;
        // Looks for frames the panes may have left behind. A visible frame without a widget counts
        // as a failure too, since a pane could be deleted while its frame remains.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible())
                EXPECT_TRUE(sub->widget() && !sub->widget()->objectName().startsWith(QLatin1String("frmArchiveSheet")))
                    << "a pane's frame is left";
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// A click into a pane gives the main window the focus (the window manager activates the
// window clicked). The first click into a pane hands the focus back to the bar; a second
// one into the same pane, already the active one, leaves it in the pane: Escape there is
// the bar's Exit all the same.
TEST_F(ArchiveBrowserTest, EscapeInAPaneClickedASecondTimeClosesTheBrowser)
{
    install(archivedSheets(3));
    here.use(1);
    QAction* item = here.main->menuItem(QStringLiteral("mnuRdArc"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
    frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
    ASSERT_NE(bar, nullptr);
    frmArchiveSheet* pane = bar->ArchiveSheetPanes[2];
    ASSERT_NE(pane, nullptr);
    // A spot of the pane itself, outside its boxes and labels.
    QPoint spot;
    // Searches the lower half of the pane in steps of 2 for a point with no child widget. QPoint
    // counts as null only at (0, 0), and x starts at 2, so a point that was found cannot be
    // mistaken for none.
    for (int y = pane->height() / 2; y < pane->height() && spot.isNull(); y += 2)
        for (int x = 2; x < pane->width() && spot.isNull(); x += 2)
            if (!pane->childAt(x, y))
                spot = QPoint(x, y);
    ASSERT_FALSE(spot.isNull());
    for (int click = 1; click <= 2; ++click) {
        // The main window is activated before each click, as a window manager would do; QTest
        // sends the click to the pane but does not activate its window.
        here.main->activateWindow();
        QApplication::processEvents();
        QTest::mouseClick(pane, Qt::LeftButton, {}, spot);
        QApplication::processEvents();
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // This is a precondition of the test: unless the second click has left the focus in the pane,
    // the Escape below would only repeat the case of a key pressed in the bar.
    ASSERT_TRUE(focus == pane || pane->isAncestorOf(focus)) << focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenArchiveBrowser(*here.set), nullptr);
    EXPECT_EQ(here.set->page.ActiveCallsheet, 1);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(ArchiveBrowserTest, TheMenuItemOpensTheBrowserAndTheLastPageButtonChangesItsCaption)
{
    install(archivedSheets(9));
    QAction* item = here.main->menuItem(QStringLiteral("mnuRdArc"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
    ASSERT_NE(bar, nullptr);
    // Goes to sheet 1 first, so that the Last Page button has somewhere to move and does not beep.
    key(*bar, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(bar->cmdLstPg->text(), QStringLiteral("Last page"));
    // While the mouse button is down the caption shows the matching key, and the release brings
    // the words back. The captions are compared exactly: a small p before the first press, a
    // capital one after the release.
    QTest::mousePress(bar->cmdLstPg, Qt::LeftButton);
    EXPECT_EQ(bar->cmdLstPg->text(), QStringLiteral("Ctrl-PgDn"));
    QTest::mouseRelease(bar->cmdLstPg, Qt::LeftButton);
    EXPECT_EQ(bar->cmdLstPg->text(), QStringLiteral("Last Page"));
    EXPECT_EQ(names(*bar), (QStringList{"NAME 9", "-", "-", "-"}));
    QTest::mousePress(bar->cmdUp1000, Qt::LeftButton);
    EXPECT_EQ(bar->cmdUp1000->text(), QStringLiteral("Alt-Home"));
    QTest::mouseRelease(bar->cmdUp1000, Qt::LeftButton);
    EXPECT_EQ(bar->cmdUp1000->text(), QStringLiteral("1000 Pages Up"));
    // The one beep belongs to the 1000 Pages Up button, as sheet 9 has far fewer pages above it;
    // Ctrl-Page Up and Last Page both moved the page and stayed silent.
    EXPECT_EQ(sound.beeps, 1);
}

} // namespace
} // namespace wf
