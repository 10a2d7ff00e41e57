/*
 * Runs two stations on one call sheet file and checks that what the second writes shows up at the
 * first without losing an edit there. A tick compares the file's stamp with the one last taken,
 * reads the page's slots if it differs, and reloads the page if a shown sheet changed; an edit in
 * progress is then kept, moved to a free window, or replaced with a message. The program's pread
 * and pwrite are replaced to count slot reads and to fail writes, through globals that start sets
 * up and TearDown clears.
 */
#include "callsheet_fixture.h"

#include "callsheets/changedetection.h"
#include "callsheets/ui/callsheetrefresh.h"
#include "callsheets/ui/frmarchvbrwse.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "core/filelock.h"
#include "platform/ending.h"
#include "program/ui/maintimers.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The call sheet file as the system names its open descriptors; reads of it are
// counted, and its next writes can be made to fail as a lost server connection does.
QByteArray watchedFile;
// One is added for a pread on the watched file, so a page of four slots counts as 4. Tests set it
// to 0 just before the stretch they measure.
int slotReads = 0;
// The number of coming writes to the watched file that fail; it counts down by one per failure,
// and at 0 writes go through again.
int lostWrites = 0;

// Compares by path, asking the system what the descriptor points to, so a file put in the old
// one's place under the same name is watched as well. An empty name ends the check before any
// system call.
bool isWatched(int fd)
{
    if (watchedFile.isEmpty())
        return false;
    char link[4096];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), link, sizeof link - 1);
    // readlink adds no closing zero and returns -1 on failure, so the array is built from the
    // returned length and only when that is above 0.
    return n > 0 && QByteArray(link, int(n)) == watchedFile;
}

} // namespace

// Defined in the program itself, this is found ahead of the C library's pread. RTLD_NEXT looks up
// the library's own, since calling pread by name here would come straight back; the lookup is done
// once, on the first call.
extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    using Read = ssize_t (*)(int, void*, size_t, off_t);
    static const Read realRead = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "pread"));
    if (isWatched(fd))
        ++slotReads;
    return realRead(fd, buffer, count, offset);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    using Write = ssize_t (*)(int, const void*, size_t, off_t);
    static const Write realWrite = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "pwrite"));
    // The count is tested first, so ordinary writes skip the path lookup. A failed write returns
    // before the real call, which leaves the file untouched.
    if (lostWrites > 0 && isWatched(fd)) {
        --lostWrites;
        errno = ESTALE;
        return -1;
    }
    return realWrite(fd, buffer, count, offset);
}

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// This station (desk 1) with its windows and its one-second tick, and another
// station (desk 2) on the same server that writes the call sheet file.
class ChangesFromOtherStationsTest : public ::testing::Test {
protected:
    void start(int sheets)
    {
        test::writeCallsheetFile(ts, test::namedSheets(sheets));
        // canonicalFilePath gives an empty string for a file that does not exist, so the file is
        // written first; the resolved path is needed because the descriptor's link shows it with
        // symbolic links followed.
        watchedFile = QFile::encodeName(QFileInfo(path()).canonicalFilePath());
        here.install();
        timers = &InstallMainTimers(*here.main, ts.station(), TimerDrive::Ticks);
        timers->realNow = [] { return TestStation::startMoment(); };
        timers->setEnabled(MainTimers::Timer1, true);
        // Installing the windows reads slots too; they are not to be counted.
        slotReads = 0;
    }
    void TearDown() override
    {
        // The globals outlive the test, and a failed ASSERT can leave losses uncounted, so both
        // are reset before the next one.
        watchedFile.clear();
        lostWrites = 0;
    }
    QString path() { return ts.station().paths.CllShtFlPath; }
    CallsheetPageState& page() { return here.set->page; }
    void tick()
    {
        ts.ticks.advance(10);
        QApplication::processEvents();
    }
    // Seconds pass between two stations' writes; the file system's clock moves in
    // steps coarser than a test's pace, so the file is given a later time.
    void laterFileTime()
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(path()).lastModified().addSecs(1), QFileDevice::FileModificationTime));
    }
    // Another station saves sheet n (0: appends a new one), holding the file locked as a save does.
    void otherSaves(int n, const CallsheetRecord& r)
    {
        Station& s = other.station();
        // The file has to be closed again before the next tick, which would otherwise find it busy
        // and skip.
        s.catalogue.OpenCallsheetFile(true);
        ASSERT_TRUE(WriteCllshtInfo(s, n, r));
        s.catalogue.CloseCallsheetFile();
        laterFileTime();
    }
    // Another station archives: the file is replaced by the sheets it keeps.
    void otherArchives(int keep)
    {
        replaceFileAtomically(other.station(), path(), test::callsheetFileBytes(test::namedSheets(keep)));
        laterFileTime();
    }
    void left(int times)
    {
        // Moves the caret back from the end of the typed text, so that a caret kept across a
        // reload can be told from one set to the start or the end.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    }
    int caret(const TextBox* box) const { return box->textCursor().position(); }

    // other and here are both built on ts, which is declared first and so is destroyed last.
    TestStation ts;
    TestStation other{ts};
    CallsheetStation here{ts};
    MainTimers* timers = nullptr;
};

TEST_F(ChangesFromOtherStationsTest, ASaveAnAppendAndAnArchiveElsewhereShowWithinOneTick)
{
    start(6);
    // The windows open on the first free slot: after 6 sheets that is slot 7, window 3 of page 5.
    ASSERT_EQ(page().PageFirstSheet, 5);
    ASSERT_EQ(page().ActiveCallsheet, 3);

    otherSaves(5, test::namedSheet(QStringLiteral("CHANGED ELSEWHERE"), 2));
    tick();
    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("CHANGED ELSEWHERE"));
    EXPECT_EQ(here.w(1).Options[1]->text(), QStringLiteral("Bob's"));

    otherSaves(0, test::namedSheet(QStringLiteral("APPENDED"), 2));
    tick();
    EXPECT_EQ(here.w(3).caption(), CallsheetCaption(7));
    EXPECT_EQ(here.w(3).txtBox[0]->text(), QStringLiteral("APPENDED"));
    EXPECT_EQ(page().CallsheetCount, 7);

    // With two sheets left page 5 has none, so page 1 is shown. Window 1 comes into use, not free
    // window 3, because no edit has to be carried over.
    otherArchives(2);
    tick();
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(page().ActiveCallsheet, 1);
    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("SHEET 1"));
    EXPECT_EQ(here.w(3).caption(), CallsheetCaption(0));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << "nothing was being edited here";
    EXPECT_FALSE(ts.station().catalogue.isOpen(callsheetfile::FileNumber));
}

// With the archive browser open, the reload after an archive elsewhere puts window 1
// back in use when the browser closes.
TEST_F(ChangesFromOtherStationsTest, AnArchiveElsewhereWhileTheArchiveBrowserIsOpenReturnsToWindowOne)
{
    start(6);
    ASSERT_EQ(page().ActiveCallsheet, 3);
    ShowArchiveBrowser(*here.set);
    frmArchvBrwse* bar = OpenArchiveBrowser(*here.set);
    ASSERT_NE(bar, nullptr);
    // The browser keeps the number of the window to go back to, so the reload has to change it
    // from 3 to 1 as well.
    ASSERT_EQ(bar->SaveActvFrmNmbr, 3);
    otherArchives(2);
    tick();
    EXPECT_EQ(bar->SaveActvFrmNmbr, 1);
    bar->cmdExit->click();
    EXPECT_EQ(page().ActiveCallsheet, 1);
    EXPECT_EQ(OpenArchiveBrowser(*here.set), nullptr);
}

TEST_F(ChangesFromOtherStationsTest, AChangeOnAnotherPageReadsThePageAtEveryTickUntilThePageChanges)
{
    start(10);
    here.set->showFirstCallsheetPage();
    slotReads = 0;
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(slotReads, 0) << "an unchanged stamp reads no slot";

    otherSaves(9, test::namedSheet(QStringLiteral("ON PAGE THREE"), 2));
    tick();
    // Sheet 9 is not shown, so the four slots read are as they were and the new stamp is not
    // taken; the next tick therefore reads four more, which makes 8.
    EXPECT_EQ(slotReads, 4);
    tick();
    EXPECT_EQ(slotReads, 8) << "the stamp stays old while nothing shown differs";
    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("SHEET 1"));

    here.use(1);
    here.press(Qt::Key_PageDown);
    ASSERT_EQ(page().PageFirstSheet, 5);
    // Set to 0 after PgDn, as the page load reads slots itself.
    slotReads = 0;
    tick();
    EXPECT_EQ(slotReads, 0) << "the page load took the new stamp";
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(ChangesFromOtherStationsTest, AChangeInAWindowNotInUseReloadsSilentlyAndKeepsTheEditInProgress)
{
    start(3);
    here.set->showFirstCallsheetPage();
    here.use(2);
    here.type(2, 3, QStringLiteral("555-0101"));
    here.w(2).txtTelSffx[3]->setText(QStringLiteral("12"));
    here.type(2, 1, QStringLiteral("12 ELM STREET"));
    // The address has 13 characters, so three steps left put the caret at 10, where it is looked
    // for after the reload.
    left(3);
    frmCallSheet& w2 = here.w(2);
    w2.strMoreInfo = QStringLiteral("Call before noon");
    w2.cmdMoreInfo->setText(QStringLiteral("Yes"));

    // Only the letter case of sheet 1's name differs.
    otherSaves(1, test::namedSheet(QStringLiteral("Sheet 1")));
    tick();

    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("Sheet 1"));
    EXPECT_EQ(w2.txtBox[0]->text(), QStringLiteral("SHEET 2"));
    EXPECT_EQ(w2.txtBox[1]->text(), QStringLiteral("12 ELM STREET"));
    EXPECT_EQ(w2.txtBox[3]->text(), QStringLiteral("555-0101"));
    EXPECT_EQ(w2.txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_EQ(w2.strMoreInfo, QStringLiteral("Call before noon"));
    EXPECT_EQ(w2.cmdMoreInfo->text(), QStringLiteral("Yes"));
    EXPECT_EQ(QApplication::focusWidget(), w2.txtBox[1]);
    EXPECT_EQ(caret(w2.txtBox[1]), 10);
    EXPECT_TRUE(page().CallsheetEdited);
    EXPECT_EQ(page().ActiveCallsheet, 2);

    // A status chosen here and not yet saved stays chosen too.
    page().CallsheetsLoading = true;
    w2.Options[3]->setChecked(true);
    page().CallsheetsLoading = false;
    otherSaves(3, test::namedSheet(QStringLiteral("SHEET THREE"), 2));
    tick();
    EXPECT_EQ(here.w(3).txtBox[0]->text(), QStringLiteral("SHEET THREE"));
    EXPECT_TRUE(w2.Options[3]->isChecked());
    EXPECT_EQ(w2.txtBox[1]->text(), QStringLiteral("12 ELM STREET"));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());

    // The edit is still this station's to save.
    page().CallsheetsLoading = true;
    w2.Options[2]->setChecked(true);
    page().CallsheetsLoading = false;
    // Escape saves the sheet in use. Number and suffix share one field in the file, joined by a
    // bar: 555-0101 and 12 become 555-0101|12.
    here.press(Qt::Key_Escape);
    const CallsheetRecord saved = test::readSlot(other.station(), 2);
    EXPECT_EQ(saved.CustomerAddress, QStringLiteral("12 ELM STREET"));
    EXPECT_EQ(saved.CustomerTel1, QStringLiteral("555-0101|12"));
    EXPECT_EQ(saved.MoreInfo, QStringLiteral("Call before noon"));
    EXPECT_EQ(test::readSlot(other.station(), 1).CustomerName, QStringLiteral("Sheet 1"));
}

TEST_F(ChangesFromOtherStationsTest, TheOtherStationSavingTheSheetInUseReplacesTheEditWithSorry)
{
    start(3);
    here.set->showFirstCallsheetPage();
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "found by this station's own save" : "found by the tick");
        // The second pass needs another name, because the first leaves SAVED ELSEWHERE in both the
        // file and the window and the same text again would be no change.
        const QString theirs = bySave ? QStringLiteral("SAVED ELSEWHERE AGAIN") : QStringLiteral("SAVED ELSEWHERE");
        here.use(2);
        here.type(2, 1, QStringLiteral("MY ADDRESS"));
        // The other station saves after the typing here, so that the edit is based on a sheet that
        // has changed since it was loaded.
        otherSaves(2, test::namedSheet(theirs, 1));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("someone else has just recorded edits in the same Callsheet"));
        if (bySave)
            here.press(Qt::Key_Escape);
        else
            tick();
        ASSERT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("SORRY"));
        EXPECT_EQ(here.w(2).txtBox[0]->text(), theirs);
        EXPECT_EQ(here.w(2).txtBox[1]->text(), QString());
        EXPECT_FALSE(page().CallsheetEdited);
        // The whole record is compared, so a single field of MY ADDRESS reaching the file would
        // fail the test, also in the pass where Escape tries to save.
        EXPECT_EQ(test::readSlot(other.station(), 2), test::namedSheet(theirs, 1)) << "their version stands as written";
        EXPECT_FALSE(ts.station().catalogue.isOpen(callsheetfile::FileNumber));
        ts.dialogs.clear();
    }
}

TEST_F(ChangesFromOtherStationsTest, ANewSheetTypedWhileAnotherStationAppendsMovesToTheFirstFreeWindow)
{
    start(3);
    ASSERT_EQ(page().ActiveCallsheet, 4);
    // Three sheets leave window 4 free. The sheet appended elsewhere takes slot 4, so the typed
    // one moves to slot 5, window 1 of the next page; its caret goes along, 10 characters less two
    // steps, at 8.
    here.type(4, 0, QStringLiteral("NEW CALLER"));
    left(2);
    otherSaves(0, test::namedSheet(QStringLiteral("APPENDED ELSEWHERE"), 2));
    tick();

    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_EQ(page().ActiveCallsheet, 1);
    frmCallSheet& w1 = here.w(1);
    EXPECT_EQ(w1.caption(), CallsheetCaption(0));
    EXPECT_EQ(w1.txtBox[0]->text(), QStringLiteral("NEW CALLER"));
    EXPECT_EQ(QApplication::focusWidget(), w1.txtBox[0]);
    EXPECT_EQ(caret(w1.txtBox[0]), 8);
    EXPECT_TRUE(page().CallsheetEdited) << "still not saved";
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());

    // Saved now, it is appended as sheet 5 and leaves the other station's sheet 4 alone.
    here.press(Qt::Key_Escape);
    EXPECT_EQ(w1.caption(), CallsheetCaption(5));
    EXPECT_EQ(test::readSlot(other.station(), 4).CustomerName, QStringLiteral("APPENDED ELSEWHERE"));
    EXPECT_EQ(test::readSlot(other.station(), 5).CustomerName, QStringLiteral("NEW CALLER"));
}

TEST_F(ChangesFromOtherStationsTest, AnAppendWithNothingTypedShowsInTheFreeWindow)
{
    start(3);
    ASSERT_EQ(page().ActiveCallsheet, 4);
    // Unlike the case before, there is no edit to move, so the page stays and window 4 simply
    // shows the new sheet.
    otherSaves(0, test::namedSheet(QStringLiteral("APPENDED ELSEWHERE"), 2));
    tick();
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(here.w(4).caption(), CallsheetCaption(4));
    EXPECT_EQ(here.w(4).txtBox[0]->text(), QStringLiteral("APPENDED ELSEWHERE"));
}

TEST_F(ChangesFromOtherStationsTest, AnArchiveElsewhereShowsTheFirstPageAndKeepsTheEditAsANewSheet)
{
    start(6);
    here.use(1);
    ASSERT_EQ(here.w(1).caption(), CallsheetCaption(5));
    here.type(1, 1, QStringLiteral("9 OAK LANE"));
    // Sheet 5 is gone from the file, so the edit has no slot to go back to. It becomes a new sheet
    // in the first free window, 3 after the two kept sheets, and brings along the name that was
    // not edited.
    otherArchives(2);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("They have not been lost"));
    tick();

    ASSERT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----SORRY-----"));
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("SHEET 1"));
    EXPECT_EQ(here.w(1).txtBox[1]->text(), QString());
    EXPECT_EQ(page().ActiveCallsheet, 3);
    frmCallSheet& w3 = here.w(3);
    EXPECT_EQ(w3.caption(), CallsheetCaption(0));
    EXPECT_EQ(w3.txtBox[0]->text(), QStringLiteral("SHEET 5"));
    EXPECT_EQ(w3.txtBox[1]->text(), QStringLiteral("9 OAK LANE"));
    EXPECT_EQ(QApplication::focusWidget(), w3.txtBox[1]);
    EXPECT_TRUE(page().CallsheetEdited);

    here.press(Qt::Key_Escape);
    EXPECT_EQ(w3.caption(), CallsheetCaption(3));
    EXPECT_EQ(test::readSlot(other.station(), 3).CustomerAddress, QStringLiteral("9 OAK LANE"));
}

TEST_F(ChangesFromOtherStationsTest, AnOpenNotesEditorKeepsItsBoxesAcrossAReload)
{
    start(3);
    here.set->showFirstCallsheetPage();
    here.use(2);
    here.w(2).txtBox[0]->setFocus();
    QTest::keyClick(here.w(2).txtBox[0], Qt::Key_M, Qt::AltModifier);
    QApplication::processEvents();
    frmMoreInfo& notes = MoreInfoFormOf(*here.set);
    ASSERT_TRUE(notes.isVisible());
    QTest::keyClicks(notes.txtNotes, QStringLiteral("Dog in yard"));
    ASSERT_TRUE(page().CallsheetEdited);
    // Text and caption are taken before the change elsewhere, so they can be compared after the
    // reload. The notes may begin with more than was typed, which is why the last check looks at
    // the end only.
    const QString typed = notes.txtNotes->toPlainText();
    const QString caption = notes.caption();

    otherSaves(1, test::namedSheet(QStringLiteral("CHANGED ELSEWHERE"), 2));
    tick();

    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("CHANGED ELSEWHERE"));
    EXPECT_TRUE(notes.isVisible());
    EXPECT_EQ(notes.CallingForm, &here.w(2));
    EXPECT_EQ(notes.txtNotes->toPlainText(), typed);
    EXPECT_EQ(notes.caption(), caption);
    EXPECT_TRUE(page().CallsheetEdited);

    // Escape hands the notes to the window in CallingForm, so the reload must have left that
    // pointing at window 2.
    QTest::keyClick(notes.txtNotes, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(here.w(2).strMoreInfo.endsWith(QStringLiteral("Dog in yard")));
}

TEST_F(ChangesFromOtherStationsTest, ABusyFileSkipsTheTickAndTheNextOneCatchesUp)
{
    start(3);
    here.set->showFirstCallsheetPage();
    otherSaves(1, test::namedSheet(QStringLiteral("CHANGED ELSEWHERE"), 2));
    // Opened a second time and kept open, the file stays locked through the tick. That tick must
    // not take the new stamp, or the one after the closing would see no change.
    other.station().catalogue.OpenCallsheetFile(true);
    tick();
    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("SHEET 1"));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << "a busy file is no reason to stop the program";
    EXPECT_FALSE(ts.station().catalogue.isOpen(callsheetfile::FileNumber));
    other.station().catalogue.CloseCallsheetFile();
    tick();
    EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("CHANGED ELSEWHERE"));
}

// Inside a save, a call sheet file that cannot be measured fails the save, which tells
// it and keeps the edit: nothing ends.
TEST_F(ChangesFromOtherStationsTest, InsideASaveAFileThatCannotBeMeasuredFailsTheSaveOnly)
{
    start(2);
    otherSaves(1, test::namedSheet(QStringLiteral("CHANGED ELSEWHERE"), 2));
    // The save's open file is gone: the connection to it was lost.
    ASSERT_FALSE(ts.station().catalogue.isOpen(callsheetfile::FileNumber));
    try {
        // Called with true, as from within a save, while the file is not open: the failure has to
        // come out as an exception for the save to handle, with no message and no ending here.
        UpDateCllshtDsply(*here.set, true);
        ADD_FAILURE() << "the failure was not handed to the save";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 52);
    }
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
    EXPECT_EQ(ts.ending.endings(), 0);
}

TEST_F(ChangesFromOtherStationsTest, LostConnectionsAreRetriedThriceAndTheFourthIsToldWithTheFileName)
{
    start(2);
    struct Case {
        int losses;
        int window;
        bool recorded;
    };
    // A save makes one try and up to three more. Three losses are used up before the fourth try,
    // which records sheet 3; four losses use up all tries, and the message comes.
    for (const Case c : {Case{3, 3, true}, Case{4, 4, false}}) {
        SCOPED_TRACE(c.losses);
        here.use(c.window);
        here.type(c.window, 0, QStringLiteral("CALLER %1").arg(c.losses));
        if (!c.recorded)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("Presently, it is not recorded."));
        lostWrites = c.losses;
        here.press(Qt::Key_Escape);
        // Losses that were not used up must not hit later writes.
        lostWrites = 0;
        EXPECT_EQ(ts.dialogs.pending(), 0);
        if (c.recorded) {
            EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
            EXPECT_EQ(here.w(3).caption(), CallsheetCaption(3));
            EXPECT_EQ(test::readSlot(other.station(), 3).CustomerName, QStringLiteral("CALLER 3"));
            continue;
        }
        EXPECT_TRUE(ts.dialogs.lastText().contains(QDir::toNativeSeparators(path())));
        EXPECT_EQ(here.w(4).caption(), CallsheetCaption(0));
        EXPECT_EQ(here.w(4).txtBox[0]->text(), QStringLiteral("CALLER 4"));
        EXPECT_TRUE(page().CallsheetEdited);
        // Still three slots by the file's size: the failed save appended nothing.
        EXPECT_EQ(CountCallsheetSlots(QFileInfo(path()).size()), 3);
    }
}

} // namespace
} // namespace wf
