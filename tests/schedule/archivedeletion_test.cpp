/*
 * Drives the schedule list's archiving and the deletion of single lines through real windows and
 * compares the files they leave behind, mostly byte for byte. A test writes the schedule, queues
 * answers for the dialogs it expects, works the list by key, button or right click, or calls the
 * nightly entry, and then reads back the schedule, the archive, the call sheets, the jobs or the
 * sales journal. The order counts: the window works on the list as it was when opened, and an
 * answer has to be waiting before the action that asks. The fixed program date decides which lines
 * are past.
 */
#include "callsheets/callsheet_fixture.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "files/salesjournal.h"
#include "schedule/schedule_test_fixture.h"
#include "schedule/schedulearchive.h"
#include "schedule/ui/frmschdlist.h"
#include "program/ui/autoarchivelink.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

namespace wf {
namespace {

using namespace schedtest;
using test::CallsheetStation;
using test::TestStation;

// Pieces of the program's own question texts, passed with a queued answer to say which dialog it
// is meant for. They have to follow the wording of the windows.
const QString Confirmation = QStringLiteral("This procedure will copy all items into the ScheduleArchive");
const QString ReasonText = QStringLiteral("Are you deleting this appointment because");
const QString HistoryPrompt = QStringLiteral("Add the following entry to the JobRecord's History?");
const QString SaleQuestion = QStringLiteral("indicating this job was completed as a -0- sale?");

// Works on a copy, so a test can go on using the line in its earlier state. The codes used most
// are 'W' for a waiting copy, 'X' for a reported line and 'D' for a deleted one.
Line withStatus(Line line, char status)
{
    line.status = status;
    return line;
}

// The station's main window with the schedule list and the four call sheet windows,
// over a JobsCurrent file of jobs 1001 to 1003; the program clock stands on
// Wednesday 4/15/2026.
class ArchiveDeletionTest : public ::testing::Test {
protected:
    ArchiveDeletionTest() : sheets(ts)
    {
        Station& s = ts.station();
        // Index 0 is filled besides the two counted entries, and its initials OF are as good as
        // theirs on a schedule line. Initials found nowhere here, such as ZZ, are unknown.
        s.techs.TechCount = 2;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechInitials[1] = QStringLiteral("JB");
        s.techs.TechInitials[2] = QStringLiteral("LO");
        s.MapSetCode = QStringLiteral("TEST");
        s.net.LearningStepLevel = 0;
        QFile jobs(s.paths.WipFilePath);
        EXPECT_TRUE(jobs.open(QIODevice::WriteOnly));
        // The order matters: job 1001 is record 1, 1002 record 2 and 1003 record 3, which is how
        // jobOf() finds them.
        jobs.write(makeJob(1001).toRecord() + makeJob(1002).toRecord() + makeJob(1003).toRecord());
        jobs.close();
        // The call sheet file and an empty schedule are in place before the windows are installed
        // over them.
        test::writeCallsheetFile(ts, test::namedSheets(1));
        writeSchedule({});
        sheets.install();
        InstallSchdList(*sheets.main, s);
    }

    Station& station() { return ts.station(); }
    void writeSchedule(const QList<Line>& lines) { writeBytes(station().paths.SchdListPath, records(lines)); }
    // The schedule and its archive share one layout, records of 96 bytes set end to end with
    // nothing before or between them. Expected contents can therefore be built from lines and
    // compared as bytes.
    static QByteArray records(const QList<Line>& lines)
    {
        QByteArray bytes;
        for (const Line& l : lines)
            bytes += recordOf(l);
        return bytes;
    }
    // Replaces the whole file. Empty bytes leave an empty file, which is not the same as no file.
    void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // A missing file reads as empty, so a test that must tell the two apart asks QFile::exists
    // itself.
    QByteArray read(const QString& path) { return QFile::exists(path) ? ts.readFile(path) : QByteArray(); }
    QByteArray schedule() { return read(station().paths.SchdListPath); }
    QByteArray archive() { return read(station().paths.SchdListArcPath); }
    // Reads the record afresh from the file, not from a window, and closes the file again so that
    // the next step finds it unopened. Good for invoices from 1001 on.
    JobRecord jobOf(qint32 invoice)
    {
        Catalogue& files = station().catalogue;
        files.OpenJobsCurrentFile(false);
        const JobRecord j = ReadJobRecord(files, invoice - 1000);
        files.CloseJobsCurrentFile();
        return j;
    }

    // Searched for anew on each call, because the list window can unload itself and a kept pointer
    // would dangle. Null means that no list is loaded; helpers that use the result directly need
    // open() first.
    frmSchdList* form() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* list = qobject_cast<frmSchdList*>(f))
                return list;
        return nullptr;
    }
    // The events are run before the option key is sent, so that the form is there to receive it.
    // Lines written to the file after this are unknown to the window until it is unloaded and
    // opened again.
    void open(Qt::Key option = Qt::Key_A)
    {
        // What F6 does.
        frmSchdList& list = SchdListFormOf(*sheets.main, station());
        list.Show();
        list.setFocus();
        QApplication::processEvents();
        ASSERT_NE(form(), nullptr);
        QTest::keyClick(form(), option);
        QApplication::processEvents();
    }
    // The answer is queued ahead of the click because the question is asked while the click is
    // being handled. With confirm false the question is cancelled.
    void archiveThroughTheButton(bool confirm = true)
    {
        ts.dialogs.answer(confirm ? Answer::Ok : Answer::Cancel, Confirmation);
        QTest::mouseClick(form()->cmdPurge, Qt::LeftButton);
        QApplication::processEvents();
    }
    void rightClickLine(int n)
    {
        QTest::mouseClick(form()->listArea(), Qt::RightButton, Qt::NoModifier,
                          QPoint(twipsToPixels(600), twipsToPixels(195 * (n - 1) + 90)));
        QApplication::processEvents();
    }
    // A notice makes the sheet it is written on the active one, so this is where a test finds the
    // latest notice.
    frmCallSheet& activeSheet() { return *sheets.set->activeWindow(); }

    // sheets is built from ts, so ts has to be declared first; it is then also the last of the two
    // to be destroyed.
    TestStation ts;
    CallsheetStation sheets;
};

// ---- Archiving ------------------------------------------------------------------------

TEST_F(ArchiveDeletionTest, YesterdaysLinesAreArchivedAndAnOpenJobKeepsAWaitingCopyOnlyWhereTheRulesAllow)
{
    const Line openLine = job(1001, "4/14 TUE 8-11");
    const Line reported = withStatus(job(1002, "4/14 TUE 9-12"), 'X');
    const Line deleted = withStatus(job(1003, "4/14 TUE 1-4"), 'D');
    const Line noJob = job(0, "4/14 TUE 8-11");
    // The open line is archived in each case; what varies is whether a copy with status 'W' stays
    // in the list. It takes an invoice, and learning steps 1 and 2 and the map set OSTRA keep
    // none.
    const struct {
        const char* name;
        int learningStep;
        const char* mapSet;
        bool withInvoice;
        bool waitingCopy;
    } cases[] = {{"step 0", 0, "TEST", true, true},   {"step 1", 1, "TEST", true, false},
                 {"step 2", 2, "TEST", true, false},  {"step 3", 3, "TEST", true, true},
                 {"ostra", 0, "OSTRA", true, false},  {"no invoice", 0, "TEST", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        station().net.LearningStepLevel = qint16(c.learningStep);
        station().MapSetCode = QString::fromLatin1(c.mapSet);
        const Line first = c.withInvoice ? openLine : noJob;
        writeSchedule({first, reported, deleted});
        // Archiving appends, so the archive is emptied before each case.
        writeBytes(station().paths.SchdListArcPath, {});
        open();
        archiveThroughTheButton();
        EXPECT_EQ(archive(), records({first, reported}));
        EXPECT_EQ(schedule(), c.waitingCopy ? records({withStatus(first, 'W')}) : QByteArray());
        // The backup is the list as it stood before the run. The deleted line survives here but
        // reaches neither the archive nor the new list.
        EXPECT_EQ(read(station().paths.SchdListBakPath), records({first, reported, deleted}));
        EXPECT_EQ(read(station().paths.SchdArcdLogPath), QByteArray("4/15/2026\r\n"));
        EXPECT_EQ(form()->LinesShown, c.waitingCopy ? 1 : 0) << "the list is reloaded";
        // Unloading makes the next case's open() load the list it has just written.
        form()->Unload();
        QApplication::processEvents();
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(ArchiveDeletionTest, TodayAndLaterLinesAreKeptWithUnknownInitialsBlankedAndPastOnesArchivedAsTheyStand)
{
    const Line today = job(1001, "4/15 WED 8-11", "ZZ");
    const Line office = job(1002, "4/15 WED 9-12", "OF");
    // A deleted line is dropped even if its day is still to come, while a reported one stays in
    // the list until its day has passed.
    const Line futureDeleted = withStatus(job(1003, "4/16 THU 8-11"), 'D');
    const Line futureReported = withStatus(job(1003, "4/17 FRI 8-11"), 'X');
    const Line pastUnknown = job(0, "4/13 MON 8-11", "ZZ");
    // A past line whose name starts with "hlpng" and which has no job: it is neither archived nor
    // kept.
    Line helping = job(0, "4/14 TUE 8-11");
    helping.name = "hlpng JB";
    // A day of the month alone: its waiting copy carries the month it resolved to.
    const Line dayOnly = job(1002, "14 TUE 1-4");
    writeSchedule({today, office, futureDeleted, futureReported, pastUnknown, helping, dayOnly});
    open();
    archiveThroughTheButton();

    Line blanked = today;
    blanked.tech = "";
    Line copy = withStatus(dayOnly, 'W');
    copy.appointment = "4/14 TUE 1-4";
    // ZZ is blanked on today's line alone; the line of the 13th goes into the archive with it, and
    // without a job it leaves no waiting copy. The archived dayOnly still reads "14 TUE 1-4"; the
    // month was put into the copy and not into the original.
    EXPECT_EQ(schedule(), records({blanked, office, futureReported, copy}));
    EXPECT_EQ(archive(), records({pastUnknown, dayOnly}));
}

TEST_F(ArchiveDeletionTest, AWaitingCopyStaysFiveDaysAndOnTheSixthGoesIntoTheUnreportedNotice)
{
    // Counted back from 4/15: 4/10 is five days ago and stays, 4/9 is six days ago and is dropped.
    const Line dayFive = withStatus(job(1001, "4/10 FRI 8-11"), 'W');
    const Line daySix = withStatus(job(1002, "4/9 THU 9-12", "JB"), 'W');
    writeSchedule({dayFive, daySix});
    open();
    archiveThroughTheButton();

    EXPECT_EQ(schedule(), records({dayFive}));
    EXPECT_EQ(archive(), QByteArray()) << "a dropped copy is not archived again";
    EXPECT_FALSE(form()->isVisible()) << "the notice hides the list";
    frmCallSheet& sheet = activeSheet();
    EXPECT_EQ(sheet.txtBox[0]->text(), QStringLiteral("Notice re Unreported Dispatch(s): 1 item(s)"));
    EXPECT_EQ(sheet.txtBox[1]->text(), QStringLiteral("still not reported on after five days"));
    EXPECT_EQ(sheet.txtBox[5]->text(), QStringLiteral("This was discovered while"));
    EXPECT_EQ(sheet.txtBox[6]->text(), QStringLiteral("archiving the ScheduleList"));
    EXPECT_EQ(sheet.txtBox[13]->text(),
              QStringLiteral("Please consult the 'MoreInfo' box for a listing of what was found"));
    // The sheet's boxes carry the short text and the count; the listing goes into the notes, with
    // the job number filled up to five digits, the initials and the appointment on a line of their
    // own.
    EXPECT_EQ(sheet.strMoreInfo,
              QStringLiteral("Appointments on which no Post-Action reports had been made, 04/15/26\r\n01002 JB "
                             "4/9 THU 9-12\r\nPlease note the listing(s) reflecting this have been deleted from the "
                             "ScheduleList, so there will be no further specific notices in their regard"));
    EXPECT_EQ(sheet.cmdMoreInfo->text(), QStringLiteral("Yes"));
    EXPECT_TRUE(sheets.set->page.CallsheetEdited) << "the notice is a new sheet's edit, saved as typed text is";
}

TEST_F(ArchiveDeletionTest, UnusableLinesAreDroppedAndReportedInTheSingularOrPlural)
{
    // The number decides the noun, the verb and the pronoun together: "1 reference", "was", "This"
    // against "2 references", "were", "These".
    const struct {
        int count;
        const char* address;
        const char* city;
        const char* description;
    } cases[] = {{1, "system found 1 reference that", "was pretty much garbage.",
                  "This was removed.  As a precautionary, please verify that all your appointments remain intact."},
                 {2, "system found 2 references that", "were pretty much garbage.",
                  "These were removed.  As a precautionary, please verify that all your appointments remain "
                  "intact."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        QList<Line> lines = {job(1001, "4/16 THU 8-11")};
        // Two kinds of unusable appointment: a date without hours, and words with no date in them.
        // The case with one line uses just the first.
        for (int i = 0; i < c.count; ++i)
            lines << job(1002, i == 0 ? "4/16 THU" : "NEXT WEEK SOMETIME");
        writeSchedule(lines);
        // Gets rid of the notice the case before left on a sheet: the flag is cleared first, so
        // that it does not count as an edit still to be saved, and then the file is put back to
        // one sheet and loaded.
        sheets.set->page.CallsheetEdited = false;
        test::writeCallsheetFile(ts, test::namedSheets(1));
        sheets.set->LoadCallsheetPage(false);
        open();
        archiveThroughTheButton();
        EXPECT_EQ(schedule(), records({lines.first()}));
        frmCallSheet& sheet = activeSheet();
        EXPECT_EQ(sheet.txtBox[0]->text(), QStringLiteral("Notice re SCHEDULE-LIST DATA REPAIR"));
        EXPECT_EQ(sheet.txtBox[5]->text(), QStringLiteral("During the SchduleList-Archiving process, the"));
        EXPECT_EQ(sheet.txtBox[6]->text(), QString::fromLatin1(c.address));
        EXPECT_EQ(sheet.txtBox[7]->text(), QString::fromLatin1(c.city));
        EXPECT_EQ(sheet.txtBox[13]->text(), QString::fromLatin1(c.description));
        // Unlike the notice on unreported dispatches, this one has no listing of the lines it is
        // about.
        EXPECT_TRUE(sheet.strMoreInfo.isEmpty());
        form()->Unload();
        QApplication::processEvents();
    }
}

TEST_F(ArchiveDeletionTest, BothNoticesInOneRunTheFirstSavedAsANewSheetWhenTheSecondStarts)
{
    test::writeCallsheetFile(ts, test::namedSheets(3));
    sheets.set->LoadCallsheetPage(false);
    // One line for each notice: a waiting copy seven days old, and an appointment that cannot be
    // read.
    writeSchedule({withStatus(job(1002, "4/8 WED 9-12"), 'W'), job(1003, "GARBAGE")});
    open();
    archiveThroughTheButton();
    EXPECT_EQ(schedule(), QByteArray());
    // Sheets 1 to 3 are taken, so the first notice goes to slot 4. It has to be in the file by the
    // time the second one moves on to sheet 5, or it would be lost.
    EXPECT_EQ(TrimBlanks(test::readSlot(station(), 4).CustomerName),
              QStringLiteral("Notice re Unreported Dispatch(s): 1 item(s)"));
    EXPECT_EQ(activeSheet().txtBox[0]->text(), QStringLiteral("Notice re SCHEDULE-LIST DATA REPAIR"));
    EXPECT_EQ(sheets.set->page.PageFirstSheet, 5);
}

// At night the first notice's sheet, saved as the second notice starts, may fail to be
// written (the disk full): what the save would have told goes into the run's report
// with the second notice, and no box waits for an answer.
TEST_F(ArchiveDeletionTest, AtNightAFailedSaveOfTheFirstNoticeGoesIntoTheReport)
{
    test::writeCallsheetFile(ts, test::namedSheets(3));
    sheets.set->LoadCallsheetPage(false);
    writeSchedule({withStatus(job(1002, "4/8 WED 9-12"), 'W'), job(1003, "GARBAGE")});
    MainTimers& timers = InstallMainTimers(*sheets.main, station(), TimerDrive::Ticks);
    // With this flag set the run started by archiveScheduleList() counts as unattended: what a
    // dialog would have said is gathered in ScheduleArchiveNote.
    timers.ArchivingInProgress = true;
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*sheets.main, station());
    const QByteArray callsheetsBefore = ts.readFile(station().paths.CllShtFlPath);
    // No file may grow past the call sheet file's three slots: the schedule's files stay
    // far below, a fourth call sheet cannot be added.
    struct rlimit kept;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    // The default action of SIGXFSZ would end the test process. Ignored, a write beyond the limit
    // fails with an error the program can handle.
    const auto ignored = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = kept;
    // Lowers the soft limit and keeps the hard one, because a process without privileges cannot
    // raise a hard limit again.
    full.rlim_cur = rlim_t(callsheetsBefore.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // Limit and signal handling are put back straight after this call and before anything is
    // checked, so that a failed check cannot leave the following tests under them.
    nightly.archiveScheduleList();
    ::setrlimit(RLIMIT_FSIZE, &kept);
    ::signal(SIGXFSZ, ignored);

    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
    EXPECT_EQ(schedule(), QByteArray());
    const QString& note = timers.ScheduleArchiveNote;
    EXPECT_TRUE(note.startsWith(QStringLiteral("Within frmSchdList.cmdPurge:  Encountered a 'Path/File access error' while attempting "
                                                     "to record your callsheet.  Presently, it is not recorded."))) << qPrintable(note);
    // The second notice wanted a sheet of its own and got none, since the first is still unsaved
    // on the active sheet. Both texts are therefore in the one note.
    EXPECT_TRUE(note.contains(QStringLiteral("Notice re SCHEDULE-LIST DATA REPAIR"))) << qPrintable(note);
    // The first notice stays on its sheet, unsaved, for the clerk to save.
    EXPECT_EQ(activeSheet().txtBox[0]->text(), QStringLiteral("Notice re Unreported Dispatch(s): 1 item(s)"));
    EXPECT_TRUE(sheets.set->page.CallsheetEdited);
    // Not even part of a fourth sheet may be left behind.
    EXPECT_TRUE(ts.readFile(station().paths.CllShtFlPath) == callsheetsBefore);
}

// A notice that finds no free call sheet (the clerk's sheet in use holds more than its
// slot takes, so its save is refused and the edit stays) is told with its whole text.
// In the nightly run it first waits for the edit to be saved, and goes into the run's
// note when it still cannot be placed, without a try of the refused save, whose box
// nobody would answer.
TEST_F(ArchiveDeletionTest, ANoticeThatFindsNoFreeSheetIsToldAndInTheNightlyRunWaitsThenNoted)
{
    const Line daySix = withStatus(job(1002, "4/9 THU 9-12", "JB"), 'W');
    const QString refusedSave = QStringLiteral("more than its place in the Callsheet File allows");
    const QString listing = QStringLiteral("\r\n01002 JB 4/9 THU 9-12\r\nPlease note the listing(s) reflecting this have "
                                           "been deleted from the ScheduleList");
    sheets.use(2);
    sheets.type(2, 0, QStringLiteral("CLERK"));
    sheets.w(2).strMoreInfo = QString(3000, QLatin1Char('x'));
    writeSchedule({daySix});
    // Leaving the sheet for the list tries its save a first time.
    ts.dialogs.answer(Answer::Ok, refusedSave);
    open();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // Three dialogs in this order: the confirmation, the refusal when the notice tries to save the
    // clerk's edit to get a free sheet, and then the notice itself, told in a box.
    ts.dialogs.answer(Answer::Ok, Confirmation);
    ts.dialogs.answer(Answer::Ok, refusedSave);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("could not be put on a call sheet"));
    QTest::mouseClick(form()->cmdPurge, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    const QString told = ts.dialogs.lastText();
    EXPECT_TRUE(told.contains(QStringLiteral("Notice re Unreported Dispatch(s): 1 item(s)\r\nstill not reported on after "
                                             "five days")))
        << qPrintable(told);
    EXPECT_TRUE(told.contains(listing)) << qPrintable(told);
    // The old copy is gone from the list although its notice found no sheet, so the text in the
    // box is what is left of it.
    EXPECT_EQ(schedule(), QByteArray());
    EXPECT_EQ(sheets.w(2).txtBox[0]->text(), QStringLiteral("CLERK")) << "the clerk's sheet is not written over";
    EXPECT_TRUE(sheets.set->page.CallsheetEdited);
    form()->Unload();
    QApplication::processEvents();

    // Unattended: the run waits for the edit to be saved, then puts the notice into the
    // run's note; nothing is shown.
    MainTimers& timers = InstallMainTimers(*sheets.main, station(), TimerDrive::Ticks);
    timers.ArchivingInProgress = true;
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*sheets.main, station());
    writeSchedule({daySix});
    // The attended half has already left dialogs in the transcript, so the nightly half is judged
    // by their number not growing.
    const qsizetype shown = ts.dialogs.transcript().size();
    const qint64 before = ts.ticks.elapsedTicks();
    nightly.archiveScheduleList();
    EXPECT_EQ(ts.dialogs.transcript().size(), shown) << ts.dialogs.lastText().toStdString();
    // The wait is measured on the station's own tick counter. The clerk's edit is not saved during
    // it, so the run has to wait the full time before it gives up and writes the note.
    EXPECT_GE(ts.ticks.elapsedTicks() - before, 300) << "300 ticks of waiting for the edit";
    EXPECT_TRUE(timers.ScheduleArchiveNote.startsWith(QStringLiteral("Within frmSchdList.cmdPurge:  This notice")))
        << qPrintable(timers.ScheduleArchiveNote);
    EXPECT_TRUE(timers.ScheduleArchiveNote.contains(listing));
    EXPECT_EQ(sheets.w(2).txtBox[0]->text(), QStringLiteral("CLERK"));

    // The clerk shortens the notes and the sheet is saved while the run waits: the
    // notice then goes on the next free sheet.
    timers.ScheduleArchiveNote.clear();
    writeSchedule({daySix});
    bool saved = false;
    // Plays the clerk while the run waits: a tick shortens the notes and tries the save, until one
    // has worked. After that the ticks do nothing, so the sheet the notice is then written on is
    // left alone.
    ts.ticks.onTick = [this, &saved](qint64) {
        if (saved)
            return;
        sheets.w(2).strMoreInfo = QStringLiteral("short");
        saved = sheets.set->saveEdits();
    };
    nightly.archiveScheduleList();
    // The callback holds a reference to saved, so it is taken off before the test ends and not
    // left to a later tick.
    ts.ticks.onTick = {};
    EXPECT_EQ(ts.dialogs.transcript().size(), shown) << ts.dialogs.lastText().toStdString();
    EXPECT_TRUE(timers.ScheduleArchiveNote.isEmpty()) << qPrintable(timers.ScheduleArchiveNote);
    // The clerk's sheet was saved to its own slot 2 before the notice took another sheet.
    EXPECT_EQ(TrimBlanks(test::readSlot(station(), 2).CustomerName), QStringLiteral("CLERK"));
    EXPECT_EQ(activeSheet().txtBox[0]->text(), QStringLiteral("Notice re Unreported Dispatch(s): 1 item(s)"));
}

TEST_F(ArchiveDeletionTest, CancelTouchesNoFileAndASecondRunTheSameDayChangesNothing)
{
    // One past line that is open, one past line that is reported and one to come, so that a run
    // has something to archive, something to copy and something to keep.
    const QList<Line> lines = {job(1001, "4/14 TUE 8-11"), withStatus(job(1002, "4/13 MON 8-11"), 'X'),
                               job(1003, "4/16 THU 8-11", "LO")};
    writeSchedule(lines);
    open();
    // The plain key R is the button's.
    ts.dialogs.answer(Answer::Cancel, Confirmation);
    QTest::keyClick(form(), Qt::Key_R);
    QApplication::processEvents();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(schedule(), records(lines));
    // Cancel comes before the backup and the date stamp as well as before the archive: not one of
    // the three files is created.
    for (const QString& path : {station().paths.SchdArcdLogPath, station().paths.SchdListBakPath,
                                station().paths.SchdListArcPath})
        EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);

    archiveThroughTheButton();
    const QByteArray listAfterFirst = schedule();
    const QByteArray archiveAfterFirst = archive();
    // The two past lines, at 96 bytes a record.
    EXPECT_EQ(archiveAfterFirst.size(), 2 * 96);
    // The list now holds the waiting copy of 1001 and the line to come. The copy is one day old
    // and its line is already archived, so a second run finds nothing to move.
    archiveThroughTheButton();
    EXPECT_EQ(schedule(), listAfterFirst);
    EXPECT_EQ(archive(), archiveAfterFirst);
}

TEST_F(ArchiveDeletionTest, AFailureBeforeTheNewListLeavesTheArchiveAndTheListAsTheyWere)
{
    const QList<Line> lines = {job(1001, "4/14 TUE 8-11"), withStatus(job(1002, "4/13 MON 8-11"), 'X')};
    // An older record in the archive shows that a failed run takes the file back to its former
    // content, and does not just empty or remove it.
    const QByteArray oldArchive = records({job(1003, "3/2 MON 8-11")});
    writeSchedule(lines);
    writeBytes(station().paths.SchdListArcPath, oldArchive);
    // The disk fills after the lines were appended to the archive.
    const auto diskFull = [] { throw FileError(61, QStringLiteral("SchdList")); };
    open();
    // The hook is called between appending to the archive and writing the new list, the point
    // where the two files would disagree if the run simply stopped.
    form()->archiveAppended = diskFull;
    ts.dialogs.answer(Answer::Ok, Confirmation);
    // A second answer, because the error is told after the confirmation has been given.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 61 ("));
    QTest::mouseClick(form()->cmdPurge, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(ts.dialogs.lastText().endsWith(
        QStringLiteral(") while in the cmdPurge procedure of the ScheduleList form.  Some of your work may not be "
                       "properly saved.")));
    EXPECT_EQ(archive(), oldArchive);
    EXPECT_EQ(schedule(), records(lines));
    EXPECT_FALSE(QFile::exists(station().paths.SchdArcdLogPath)) << "a failed run is not stamped as archived";
}

// The nightly step archives without the window and closes the list window a clerk left
// open.
TEST_F(ArchiveDeletionTest, TheNightlyStepArchivesWithoutAskingAndClosesAnOpenList)
{
    InstallMainTimers(*sheets.main, station(), TimerDrive::Ticks).ArchivingInProgress = true;
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*sheets.main, station());
    // The first round runs with no list window loaded, the second with one open. In both the
    // archive gets the line and no window is left.
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen);
        writeSchedule({job(1001, "4/14 TUE 8-11")});
        writeBytes(station().paths.SchdListArcPath, {});
        if (listOpen)
            open();
        nightly.archiveScheduleList();
        EXPECT_EQ(archive(), records({job(1001, "4/14 TUE 8-11")}));
        EXPECT_EQ(form(), nullptr);
        EXPECT_TRUE(MainTimersOf(station())->ScheduleArchiveNote.isEmpty());
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // No answer was queued, so a question asked by the run would show up here.
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
}

// A click on the button is the clerk's even while a run elsewhere has the archiving flag
// set: the question comes first and Cancel archives nothing.
TEST_F(ArchiveDeletionTest, TheButtonAsksEvenWhileTheArchivingFlagIsSet)
{
    InstallMainTimers(*sheets.main, station(), TimerDrive::Ticks).ArchivingInProgress = true;
    const QList<Line> lines = {job(1001, "4/14 TUE 8-11")};
    writeSchedule(lines);
    open();
    archiveThroughTheButton(false);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(schedule(), records(lines));
    // The archive is not even created as an empty file.
    EXPECT_FALSE(QFile::exists(station().paths.SchdListArcPath));
}

TEST_F(ArchiveDeletionTest, TheRemindersYesArchivesThroughTheWindowAndUnloadsIt)
{
    writeSchedule({job(1001, "4/14 TUE 8-11")});
    // The entry is filled in while the windows are set up; it is checked before the call so that a
    // missing one shows as a plain failure.
    ASSERT_TRUE(bool(sheets.main->timerJobs.ArchiveScheduleList));
    ts.dialogs.answer(Answer::Ok, Confirmation);
    sheets.main->timerJobs.ArchiveScheduleList();
    QApplication::processEvents();
    EXPECT_EQ(archive(), records({job(1001, "4/14 TUE 8-11")}));
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// ---- Deletion --------------------------------------------------------------------------

TEST_F(ArchiveDeletionTest, DeletingALineWaitingArrivedOrReportedMarksItAndAsksNothingMore)
{
    for (const char status : {'W', 'X', char(0xDF)}) {
        // Cast through unsigned char so that 0xDF is traced as 223 and not, where char is signed,
        // as -33.
        SCOPED_TRACE(int(static_cast<unsigned char>(status)));
        const Line line = withStatus(job(1001, "4/14 TUE 8-11"), status);
        writeSchedule({line});
        open();
        // Just the reason gets an answer. With these statuses neither the history entry nor the
        // zero sale may be asked about, and a further dialog would find nothing queued.
        ts.dialogs.answerOption(1, ReasonText);
        rightClickLine(1);
        EXPECT_EQ(schedule(), records({withStatus(line, 'D')}));
        EXPECT_EQ(ts.dialogs.pending(), 0);
        form()->Unload();
        QApplication::processEvents();
    }
    EXPECT_EQ(jobOf(1001).Status, 1) << "the job is left alone";
}

TEST_F(ArchiveDeletionTest, AListChangedSinceLoadingOrALineAlreadyDeletedIsRefusedAndEscapeWritesNothing)
{
    const Line line = job(1001, "4/16 THU 8-11");
    writeSchedule({line, withStatus(job(1002, "4/16 THU 9-12"), 'D')});
    open();
    // Another station rewrites the list after this window loaded it.
    const QByteArray changed = records({line, job(1002, "4/16 THU 9-12")});
    writeBytes(station().paths.SchdListPath, changed);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has recorded an altered copy of the Schedule List"));
    rightClickLine(1);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("------SORRY------"));
    EXPECT_EQ(schedule(), changed);

    // Puts the first list back and reopens the window, so that the refusal that follows is about
    // the 'D' mark and not about a changed file.
    writeSchedule({line, withStatus(job(1002, "4/16 THU 9-12"), 'D')});
    form()->Unload();
    QApplication::processEvents();
    open();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("This item is already marked for deletion."));
    rightClickLine(2);
    // Option 0 is the question left without a choice, as by Escape.
    ts.dialogs.answerOption(0, ReasonText);
    rightClickLine(1);
    EXPECT_EQ(schedule(), records({line, withStatus(job(1002, "4/16 THU 9-12"), 'D')}));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(ArchiveDeletionTest, TheLineShowsRedWhileTheReasonIsAskedAndAChangeMeanwhileRefusesTheDeletion)
{
    const Line line = job(1001, "4/16 THU 8-11");
    writeSchedule({line});
    open();
    const QByteArray changed = records({line, job(1002, "4/16 THU 9-12")});
    bool redWhileAsked = false;
    QStringList titles;
    // No answers are queued, so each dialog comes to this function, which can look at the window
    // and change the file while the question is still open.
    ts.dialogs.setFallback([&](const DialogRequest& request) {
        titles << request.title;
        if (request.kind != DialogKind::Options)
            return DialogReply{int(Answer::Ok), QString(), true};
        const QImage& image = form()->listImage().image();
        // Searches the first line of the list: 13 rows of pixels are 195 twips at 15 twips to the
        // pixel. The search goes on to further columns until a red pixel turns up.
        for (int x = 0; x < image.width() && !redWhileAsked; ++x)
            for (int y = 0; y < 13; ++y)
                if (image.pixelColor(x, y) == QColor(255, 0, 0))
                    redWhileAsked = true;
        // Another station saves the list while the question is open.
        writeBytes(station().paths.SchdListPath, changed);
        // Option 2, a canceled appointment, would lead on to the history prompt. The titles show
        // that the refusal comes in its place.
        return DialogReply{2, QString(), true};
    });
    rightClickLine(1);
    EXPECT_TRUE(redWhileAsked);
    EXPECT_EQ(titles, QStringList({QStringLiteral("Reason for Deletion?"), QStringLiteral("------SORRY------")}));
    EXPECT_EQ(schedule(), changed);
}

TEST_F(ArchiveDeletionTest, ACanceledAppointmentOffersItsHistoryLineWithStatusOneAndNoAppointment)
{
    writeSchedule({job(1001, "4/16 THU 8-11")});
    open();
    ts.dialogs.answerOption(2, ReasonText);
    // The prompt already offers this text, as the preset checked below shows; the answer accepts
    // it unchanged.
    ts.dialogs.answerText(QStringLiteral("cncld appmnt"), HistoryPrompt);
    rightClickLine(1);
    EXPECT_EQ(ts.dialogs.transcript().last().preset, QStringLiteral("cncld appmnt"));
    EXPECT_EQ(schedule(), records({withStatus(job(1001, "4/16 THU 8-11"), 'D')}));
    const JobRecord j = jobOf(1001);
    // Compared by its end, because the program puts something closing with a colon before the
    // entry. The trailing blanks are trimmed for the same reason.
    EXPECT_TRUE(RTrimBlanks(j.History).endsWith(QStringLiteral(": cncld appmnt")));
    EXPECT_EQ(j.Status, 1);
    EXPECT_TRUE(TrimBlanks(j.Appointment).isEmpty());
    // Canceling an appointment leaves the job alive, so no sale is entered.
    EXPECT_FALSE(QFile::exists(station().paths.SlsJrnlPath));
}

TEST_F(ArchiveDeletionTest, ATerminatedJobsZeroSaleIsOneExactRecordAndTheJobGoesToStatusEight)
{
    // A line with this status still gets the sale and history questions, unlike one with 'W', 'X'
    // or 0xDF.
    writeSchedule({withStatus(job(1001, "4/16 THU 8-11"), char(0xD6))});
    open();
    ts.dialogs.answerOption(3, ReasonText);
    ts.dialogs.answer(Answer::Yes, SaleQuestion);
    ts.dialogs.answerText(QStringLiteral("job canceled, 0 sale"), HistoryPrompt);
    rightClickLine(1);
    EXPECT_EQ(ts.dialogs.transcript().last().preset, QStringLiteral("job canceled, 0 sale"));

    // The record is 44 bytes: the date 041526, the initials OF, ten characters of name, the job
    // number in four bytes with the lowest first (1001 is 0x03E9, so e9 03 00 00), twenty bytes of
    // amounts and two for the payment.
    QByteArray expected = "041526OFCust/1001 ";
    expected += QByteArray::fromHex("e9030000");           // 1001
    expected += QByteArray(20, '\0');                       // five zero amounts
    expected += QByteArray::fromHex("0100");               // paid at completion
    EXPECT_EQ(read(station().paths.SlsJrnlPath), expected);
    const JobRecord j = jobOf(1001);
    EXPECT_EQ(j.Status, 8);
    EXPECT_TRUE(RTrimBlanks(j.History).endsWith(QStringLiteral(": job canceled, 0 sale")));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(ArchiveDeletionTest, AnEarlierSaleIsAskedAboutAndAWrittenSaleSetsStatusEightEvenWithoutHistory)
{
    // A sale that is not zero, entered two weeks earlier for 1002 alone. It makes 1002 the job
    // that is asked about a second time, and 1001 the one that is not.
    SalesJournalEntry earlier = ZeroSaleEntry(QDate(2026, 4, 1), QStringLiteral("Cust/1002"), 1002);
    earlier.TotalSale = 95.5f;
    writeBytes(station().paths.SlsJrnlPath, earlier.toRecord());
    writeSchedule({job(1001, "4/16 THU 8-11"), job(1002, "4/16 THU 9-12")});
    open();
    // No sale of 1001 yet: written, and the empty history answer still records it.
    ts.dialogs.answerOption(3, ReasonText);
    ts.dialogs.answer(Answer::Yes, SaleQuestion);
    ts.dialogs.answerText(QString(), HistoryPrompt);
    rightClickLine(1);
    // The earlier sale and the new one, at 44 bytes each: the journal was added to and not
    // rewritten.
    EXPECT_EQ(read(station().paths.SlsJrnlPath).size(), 2 * 44);
    EXPECT_EQ(jobOf(1001).Status, 8);
    EXPECT_EQ(RTrimBlanks(jobOf(1001).History), RTrimBlanks(makeJob(1001).History));

    // 1002 has its sale: No to the second question writes none and leaves status 1.
    form()->Unload();
    QApplication::processEvents();
    open();
    ts.dialogs.answerOption(3, ReasonText);
    ts.dialogs.answer(Answer::Yes, SaleQuestion);
    // The question names the sale it found by the job number in five digits and by its date,
    // 040126 for April 1.
    ts.dialogs.answer(Answer::No, QStringLiteral("already holds a sale for job # 01002 (entered 040126)"));
    ts.dialogs.answerText(QStringLiteral("job canceled, 0 sale"), HistoryPrompt);
    rightClickLine(2);
    EXPECT_EQ(read(station().paths.SlsJrnlPath).size(), 2 * 44);
    // The status follows the sale and not the history: with no sale written it stays at 1 even
    // though a history text was accepted.
    EXPECT_EQ(jobOf(1002).Status, 1);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(ArchiveDeletionTest, TheListOpenedForTheJobsWindowClosesAfterTheDeletion)
{
    writeSchedule({withStatus(job(1001, "4/14 TUE 8-11"), 'W')});
    open();
    // Marks the list as opened on behalf of another window. Without this it stays open after a
    // deletion, which is why the tests above unload it themselves.
    form()->CallerMode = QStringLiteral("FromWipReview");
    ts.dialogs.answerOption(1, ReasonText);
    rightClickLine(1);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
}

} // namespace
} // namespace wf
