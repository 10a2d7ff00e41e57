/*
 * Runs the schedule list window inside a real main window and checks what a clerk's keys and
 * clicks leave behind: records in SchdList, job history lines, captions, focus, beeps and dialogs.
 * A test usually writes SchdList, opens the window, works it through the fixture's key, click and
 * typing helpers, and reads the file back. The second fixture builds on the first and has the jobs
 * window ask the list for an appointment. Answers to dialogs are queued before the action that
 * raises them, and a pending count of zero afterwards shows that the questions came up.
 */
#include "callsheets/callsheet_fixture.h"
#include "callsheets/ui/callsheetwindows.h"
#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/station.h"
#include "core/text.h"
#include "files/streets.h"
#include "files/departments.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "files/schdlist.h"
#include "schedule/schedulelines.h"
#include "schedule/ui/frmschdlist.h"
#include "program/ui/frmmdimenu.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/recording_sound.h"
#include "support/test_station.h"
#include "schedule/schedule_test_fixture.h"
#include "platform/cp1252.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;
using namespace schedtest;

// Shared ground for the tests: technicians JB and LO, jobs 1001 to 1003, an empty SchdList and a
// shown main window with the list installed but not yet opened. Tests write their own schedule
// over the empty one and then call open().
class SchdListFormTest : public ::testing::Test {
protected:
    SchdListFormTest()
    {
        Station& s = ts.station();
        s.stations.StationInitials = QStringLiteral("AB");
        // The technician arrays are filled from index 1, so a count of 2 goes with entries 1 and
        // 2. These initials are what the technician box accepts later; ZZ is refused.
        s.techs.TechCount = 2;
        s.techs.TechInitials[1] = QStringLiteral("JB");
        s.techs.TechInitials[2] = QStringLiteral("LO");
        s.map.GridFormat = QStringLiteral("ThomasG");
        QFile jobs(s.paths.WipFilePath);
        EXPECT_TRUE(jobs.open(QIODevice::WriteOnly));
        // The jobs are written in invoice order without gaps, so invoice 1001 is record 1 and 1003
        // is record 3. history() counts on this when it turns an invoice into a record number by
        // subtracting 1000.
        jobs.write(makeJob(1001).toRecord() + makeJob(1002).toRecord() + makeJob(1003).toRecord());
        jobs.close();
        // An empty file is written rather than none, so schedule() has something to read in the
        // tests that expect a size of 0 after a refused entry.
        writeSchedule({});
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        // The tests send keys to whichever widget has the focus, so the window has to be on screen
        // before the first one is sent.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallSchdList(*main, s);
    }
    ~SchdListFormTest() override
    {
        // The windows go first, while the station they work on still exists. Deleting them can
        // post further deferred deletions, which the next call carries out before the members are
        // destroyed.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the whole schedule; the lines become records 1, 2, 3 and so on in the order given.
    // An empty list gives an empty file.
    void writeSchedule(const QList<Line>& lines)
    {
        QByteArray bytes;
        for (const Line& l : lines)
            bytes += recordOf(l);
        writeScheduleBytes(bytes);
    }
    void writeScheduleBytes(const QByteArray& bytes)
    {
        // Opening with WriteOnly truncates, so nothing of the earlier list stays behind a shorter
        // one. The destructor closes the file and so flushes it before the caller goes on. A
        // failed ASSERT here leaves this helper, not the test that called it.
        QFile out(ts.station().paths.SchdListPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray schedule() { return ts.readFile(ts.station().paths.SchdListPath); }
    // Records count from 1 and are 96 bytes long: record 3 is bytes 192 to 287. A number past the
    // end gives an empty array, so a check that needs a byte of the record first asserts the
    // file's size.
    QByteArray recordAt(int n) { return schedule().mid((n - 1) * 96, 96); }
    // Reads the job back from the file rather than from a window, so it shows what was really
    // stored. It works for the invoices the fixture wrote: 1002 is read as record 2. The file is
    // opened and closed around the one read, leaving it free for the window under test.
    QString history(qint32 invoice)
    {
        Catalogue& files = ts.station().catalogue;
        files.OpenJobsCurrentFile(false);
        const JobRecord j = ReadJobRecord(files, invoice - 1000);
        files.CloseJobsCurrentFile();
        return RTrimBlanks(j.History);
    }
    // History entries are separated by CR LF and new ones go at the end, so the last piece is the
    // newest entry. With a single entry the whole text is returned.
    QString lastHistoryLine(qint32 invoice) { return history(invoice).split(QStringLiteral("\r\n")).constLast(); }

    // F6 from the main window.
    void open()
    {
        QTest::keyClick(main.get(), Qt::Key_F6);
        QApplication::processEvents();
        // Stops this helper before the null form is used below. The test itself goes on after a
        // failed ASSERT in a helper, so its next use of f() would still meet the null pointer.
        ASSERT_NE(form(), nullptr);
        // Counts the requests instead of opening a calendar, which would take the focus from the
        // box being tested. The form is new after each opening, so the hook has to be set again
        // each time.
        form()->openDatePicker = [this](QWidget*) { ++pickerRequests; };
    }
    // Looks the window up by its type among the loaded forms on every call and keeps no pointer,
    // so a test may unload the window and open another. Null means that none is loaded, which
    // formGone() relies on; f() dereferences without a check and needs an open window.
    frmSchdList* form() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* list = qobject_cast<frmSchdList*>(f))
                return list;
        return nullptr;
    }
    frmSchdList& f() const { return *form(); }
    QLineEdit* box(int b) const { return f().boxes[size_t(b)]; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // A key goes where a clerk's would, to the focused widget, and to the list window when
        // nothing has the focus. A test that needs a certain box must therefore focus it first.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : static_cast<QWidget*>(&f()), k, m);
        QApplication::processEvents();
    }
    // Clicks line n of the page shown, at x twips.
    void clickLine(int n, int x = 600, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(f().listArea(), button, Qt::NoModifier,
                          QPoint(twipsToPixels(x), twipsToPixels(195 * (n - 1) + 90)));
        QApplication::processEvents();
    }
    void typeInto(int b, const QString& text)
    {
        box(b)->setFocus();
        // With the old text selected, the first character typed replaces it. An empty text types
        // no character at all, so the Delete above is what clears the box in that case.
        box(b)->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box(b), Qt::Key_Delete);
        QTest::keyClicks(box(b), text);
        QApplication::processEvents();
    }
    // Return in a box asks the form to record the edited line. Whether the boxes then close
    // depends on the checks, so callers test editing() afterwards.
    void enter(int b = frmSchdList::Nm)
    {
        box(b)->setFocus();
        QTest::keyClick(box(b), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Types a complete line box by box, so the form's own handlers for keys and focus run as they
    // would for a clerk. Telephone, city, D and the job count are fixed, and the expected records
    // repeat them. The zone box is left alone; tests about zones fill it after this call.
    void fillNewLine(const QString& invoice, const QString& name, const QString& appointment, const QString& tech,
                     const QString& grid)
    {
        typeInto(frmSchdList::Inv, invoice);
        typeInto(frmSchdList::Nm, name);
        typeInto(frmSchdList::Tel, QStringLiteral("555-0199"));
        typeInto(frmSchdList::City, QStringLiteral("QM"));
        typeInto(frmSchdList::DtTm, appointment);
        typeInto(frmSchdList::Tech, tech);
        typeInto(frmSchdList::DefOrTnt, QStringLiteral("D"));
        typeInto(frmSchdList::Grd, grid);
        typeInto(frmSchdList::JbCnt, QStringLiteral("1"));
    }

    // Escape until the boxes close, answering the leaving question with "Esc without saving".
    void leaveWithoutSaving()
    {
        // While one of the drop lists is open Escape is meant for that list, not for the line, so
        // they are closed first and the last Escape reaches the boxes.
        while (f().lstTimes->isVisible() || f().lstTechs->isVisible() || f().lstDorT->isVisible())
            key(Qt::Key_Escape);
        // The leaving question is answered in advance just when the line has been changed. An
        // answer queued for a question that never comes would stay pending and spoil the next
        // check of pending().
        if (f().editing() && f().LineEdited)
            ts.dialogs.answerOption(1, QStringLiteral("Esc without saving"));
        key(Qt::Key_Escape);
    }

    // Declared ahead of the main window and so destroyed after it; the window holds references
    // into this station.
    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
    // Grows by one for each date picker the form asks for. Tests compare it with a value taken
    // earlier, since ordinary typing may already have raised it.
    int pickerRequests = 0;
};

TEST_F(SchdListFormTest, AnEmptyListShowsOnePageAndAClickOnItsFirstLineOpensANewLine)
{
    open();
    EXPECT_EQ(f().caption(), QStringLiteral("Schedule List (Page 1 of 1)"));
    EXPECT_EQ(f().LinesShown, 0);
    EXPECT_TRUE(f().optCurrent->isChecked());
    EXPECT_FALSE(f().editing());
    key(Qt::Key_PageUp);
    key(Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 2);

    clickLine(1);
    EXPECT_TRUE(f().editing());
    EXPECT_EQ(f().CurrentLine, 1);
    EXPECT_EQ(QApplication::focusWidget(), box(frmSchdList::Inv));
    EXPECT_EQ(box(frmSchdList::Inv)->y(), twipsToPixels(-40));
    // A click further down does nothing while the list is this short.
    key(Qt::Key_Escape);
    EXPECT_FALSE(f().editing());
    clickLine(3);
    EXPECT_FALSE(f().editing());
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

// Where the header's names stand, in twips from the window's left edge, measured with
// the label's own font.
double headerTextAt(const QLabel& header, const QString& upTo)
{
    // Adds the label's position, its inner margin and the width of the text ahead of the name,
    // then turns the pixels into twips so the result compares with the column table. The last
    // occurrence is taken, which suits names at the header's end.
    const QString text = header.text();
    const int at = int(text.lastIndexOf(upTo));
    return (header.x() + header.contentsRect().left() +
            QFontMetricsF(header.font()).horizontalAdvance(text.left(at))) * TwipsPerPixel;
}

TEST_F(SchdListFormTest, TheHeaderEndsWithZnOverTheZoneColumnInsideTheWindow)
{
    // The zone file is in place before the window opens, because the header under test is the one
    // that carries the zone column.
    QFile zones(ts.station().paths.ZoneListTxtPath);
    ASSERT_TRUE(zones.open(QIODevice::WriteOnly));
    zones.write("00120\t1\r\n");
    zones.close();
    open();
    const QLabel& header = *f().lblHeader;
    ASSERT_TRUE(header.text().endsWith(QStringLiteral("JbCnt    Zn")));
    const double zn = headerTextAt(header, QStringLiteral("Zn"));
    const double znEnd = zn + QFontMetricsF(header.font()).horizontalAdvance(QStringLiteral("Zn")) * TwipsPerPixel;
    EXPECT_GE(zn, ScheduleColumnLeft[frmSchdList::Zn]);
    EXPECT_LE(znEnd, f().width() * TwipsPerPixel) << "Zn runs past the window's right edge";
    // The job count's name stands over its own column, ahead of the zone's.
    const double jbCnt = headerTextAt(header, QStringLiteral("JbCnt"));
    EXPECT_GE(jbCnt, ScheduleColumnLeft[frmSchdList::Grd] + 600);
    EXPECT_LT(jbCnt, ScheduleColumnLeft[frmSchdList::Zn]);
}

// Alt-N could be claimed by two owners, the list's New Item button and a menu of the main window.
// The test checks both sides: a new line opens with the focus in the invoice box, and the first
// menu stays closed.
TEST_F(SchdListFormTest, AltNPressesNewItemRatherThanOpeningTheMainWindowsFileMenu)
{
    open();
    EXPECT_FALSE(f().editing());
    key(Qt::Key_N, Qt::AltModifier);
    QTest::qWait(250);  // the button's pressed look, as a mnemonic shows it
    EXPECT_TRUE(f().editing());
    EXPECT_FALSE(main->topMenu(0)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box(frmSchdList::Inv));
}

TEST_F(SchdListFormTest, CtrlWithTheRightButtonShowsTheLinesJobInTheJobsCurrentWindow)
{
    InstallWipReview(*main, ts.station());
    // Invoice 1009 has no record in the jobs file. The first line's job can be shown, while a
    // click on the second must end in the message and open no boxes.
    writeSchedule({job(1002, "4/16 THU 8-11"), job(1009, "4/16 THU 8-11")});
    open();
    QTest::mouseClick(f().listArea(), Qt::RightButton, Qt::ControlModifier,
                      QPoint(twipsToPixels(600), twipsToPixels(90)));
    auto* review = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    EXPECT_EQ(review->Loaded.InvNmbr, 1002);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate a JobRecord under that Invoice Number."));
    QTest::mouseClick(f().listArea(), Qt::RightButton, Qt::ControlModifier,
                      QPoint(twipsToPixels(600), twipsToPixels(195 + 90)));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(f().editing());
}

TEST_F(SchdListFormTest, PagesOfTwentyFiveLinesAndTheirColoursByStatus)
{
    // Thirty lines with one waiting leave 29 current ones: 25 on the first page and 4 on the
    // second, so the second Page Down beeps.
    QList<Line> lines;
    for (int i = 1; i <= 30; ++i)
        lines << job(1001, "4/16 THU 8-11");
    lines[0].status = 'W';
    writeSchedule(lines);
    open();
    EXPECT_EQ(f().LinesShown, 29) << "the current lines leave the waiting one out";
    EXPECT_EQ(f().caption(), QStringLiteral("Schedule List (Page 1 of 2)"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(f().caption(), QStringLiteral("Schedule List (Page 2 of 2)"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 1);
    key(Qt::Key_A);
    EXPECT_TRUE(f().optAll->isChecked());
    EXPECT_EQ(f().LinesShown, 30);
    // The filter was changed while page 2 was showing, and the display starts again at page 1.
    EXPECT_EQ(f().CurrentPage, 1);
    // The waiting line prints grey, the others black.
    const QImage& image = f().listImage().image();
    // The darkest ink of a line.
    const auto inkOf = [&](int line) {
        QColor darkest(Qt::white);
        for (int x = 0; x < image.width(); ++x)
            for (int y = (line - 1) * 13; y < line * 13; ++y)
                if (image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
        return darkest;
    };
    EXPECT_EQ(inkOf(1), QColor(128, 128, 128));
    EXPECT_EQ(inkOf(2), QColor(0, 0, 0));
    key(Qt::Key_PageUp, Qt::NoModifier);
    EXPECT_EQ(sound.beeps, 2);
}

TEST_F(SchdListFormTest, WaitingShowsTheTechniciansWaitingLinesByTheInitialsTyped)
{
    // One waiting line is marked with a capital W and the other with a small one; both must count
    // as waiting. The third line is current and has to stay out of every waiting view.
    writeSchedule({job(1001, "4/14 TUE 8-11", "JB", 'W'), job(1002, "4/14 TUE 9-12", "LO", 'w'),
                   job(1003, "4/16 THU 8-11", "JB")});
    open();
    const struct {
        const char* reply;  // nullptr: cancelled
        int lines;
    } cases[] = {{"jb", 1}, {"J", 0}, {"", 2}, {nullptr, 2}};
    // The reply is matched without regard to case but as a whole: jb finds the JB line, while J
    // finds none. An empty reply and a cancelled question both show the two waiting lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "cancelled");
        if (c.reply)
            ts.dialogs.answerText(QString::fromLatin1(c.reply), QStringLiteral("TechCode"));
        else
            ts.dialogs.cancelText(QStringLiteral("TechCode"));
        key(Qt::Key_W);
        EXPECT_EQ(f().LinesShown, c.lines);
        EXPECT_TRUE(f().optWaiting->isChecked());
    }
    key(Qt::Key_C);
    EXPECT_EQ(f().LinesShown, 1);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(SchdListFormTest, ANewLineIsWrittenAsTheLayoutHoldsItAfterAnotherStationsLineWithItsHistory)
{
    // With auto-sort off the records stay where they were written.
    ts.station().net.DisableAutoSort = true;
    writeSchedule({job(1001, "4/16 THU 8-11")});
    open();
    key(Qt::Key_N);
    ASSERT_TRUE(f().editing());
    EXPECT_EQ(f().CurrentLine, 2);
    fillNewLine(QStringLiteral("1002"), QStringLiteral("Harper/Elm"), QStringLiteral("4/17  FRI   1-4"),
                QStringLiteral("LO"), QStringLiteral("[103C4]"));
    // Meanwhile another station appends a line.
    TestStation other(ts);
    WriteScheduleLine(other.station(), SchdListEntry::fromRecord(recordOf(job(1003, "4/20 MON 8-11"))), 0,
                      FileStamp{});
    enter();
    EXPECT_FALSE(f().editing());
    ASSERT_EQ(schedule().size(), 3 * 96);
    // The record differs from what was typed: the name is in capitals, the runs of blanks in the
    // appointment are reduced to one, and [103C4] is split into page 103, column C and row 4
    // without its brackets.
    Line expected;
    expected.invoice = 1002;
    expected.name = "HARPER/ELM";
    expected.telephone = "555-0199";
    expected.city = "QM";
    expected.appointment = "4/17 FRI 1-4";
    expected.tech = "LO";
    expected.dort = "D";
    expected.page = "103";
    expected.column = "C";
    expected.row = "4";
    EXPECT_EQ(recordAt(3), recordOf(expected));
    EXPECT_EQ(recordAt(2), recordOf(job(1003, "4/20 MON 8-11")));
    EXPECT_EQ(lastHistoryLine(1002), QStringLiteral("4/15/26 9:30 AB: schdld for 4/17 FRI 1-4 LO"));
    // The window read the file again after recording, so the other station's line is counted along
    // with the two it knew.
    EXPECT_EQ(f().LinesShown, 3);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

// Each case starts from the same three records and makes one entry. What must hold is that an
// unchanged appointment keeps its status mark and adds no history, while a real change clears the
// mark and adds one line, once the clerk has agreed if the line was dispatched.
TEST_F(SchdListFormTest, RecordingChecksTheLineAndWritesHistoryOnlyForARealChangeOfAJob)
{
    ts.station().net.DisableAutoSort = true;
    const Line dispatched = job(1001, "4/16 THU 8-11", "JB", char(0xD6));
    const Line waiting = job(1002, "4/14 TUE 8-11", "JB", 'W');
    const Line scheduled = job(1003, "4/16 THU 1-4");
    const QString created = history(1001);
    struct Case {
        const char* what;
        int line;            // 0: a new line
        const char* name;    // nullptr: as loaded
        const char* appointment;
        std::function<void(test::ScriptedDialogHost&)> script;
        bool written;
        char status;           // the mark written
        const char* historyOf;  // the job's new history line, nullptr for none
        qint32 invoice;
    };
    // In the second case the text differs from the record just by an extra blank. Appointments are
    // compared with blanks collapsed, so no question comes, the dispatched mark 0xD6 stays and the
    // history is untouched, although the line is written.
    const Case cases[] = {
        {"a helping line writes no history", 0, "hlpng jb", "4/16 THU 8-11", {}, true, ' ', nullptr, 1001},
        {"the same appointment with other blanks", 1, nullptr, "4/16  THU 8-11", {}, true, char(0xD6), nullptr, 1001},
        {"a dispatched line answered No", 1, nullptr, "4/17 FRI 8-11",
         [](test::ScriptedDialogHost& d) { d.answer(Answer::No, QStringLiteral("already been dispatched")); },
         false, char(0xD6), nullptr, 1001},
        {"a dispatched line answered Yes", 1, nullptr, "4/17 FRI 8-11",
         [](test::ScriptedDialogHost& d) { d.answer(Answer::Yes, QStringLiteral("already been dispatched")); },
         true, ' ', "chngd appmnt to 4/17 FRI 8-11", 1001},
        {"a waiting line changed", 2, nullptr, "4/16 THU 9-12", {}, true, ' ', "chngd appmnt to 4/16 THU 9-12", 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSchedule({dispatched, waiting, scheduled});
        const QByteArray before = schedule();
        const QString historyBefore = history(c.invoice);
        open();
        key(Qt::Key_A);
        if (c.line == 0) {
            key(Qt::Key_N);
            fillNewLine(QString::number(c.invoice), QString::fromLatin1(c.name), QString::fromLatin1(c.appointment),
                        QStringLiteral("JB"), QStringLiteral("103D5"));
        } else {
            clickLine(c.line);
            typeInto(frmSchdList::DtTm, QString::fromLatin1(c.appointment));
        }
        // The question comes up during Enter, so its answer has to be queued before that.
        if (c.script)
            c.script(ts.dialogs);
        enter();
        EXPECT_FALSE(f().editing());
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // A new line follows the three already there and is record 4; an edited line stays in its
        // own record because auto-sort is off.
        const int n = c.line == 0 ? 4 : c.line;
        if (!c.written) {
            EXPECT_EQ(schedule(), before);
        } else {
            ASSERT_EQ(schedule().size(), c.line == 0 ? 4 * 96 : 3 * 96);
            // The status mark is the byte at offset 60, and the appointment takes the 16 bytes
            // from offset 31, padded with blanks. It is stored with single blanks, so the typed
            // text is collapsed before the comparison.
            EXPECT_EQ(recordAt(n).at(60), c.status);
            EXPECT_EQ(TrimBlanks(fromCp1252(recordAt(n).mid(31, 16))), CollapseBlanks(QString::fromLatin1(c.appointment)));
        }
        if (c.historyOf)
            EXPECT_TRUE(lastHistoryLine(c.invoice).endsWith(QString::fromLatin1(c.historyOf)))
                << lastHistoryLine(c.invoice).toStdString();
        else
            EXPECT_EQ(history(c.invoice), historyBefore);
        // Unloading leaves the deletion to a posted event. Without sending it here, the next
        // case's open() could still find the old form among the loaded ones.
        f().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ts.dialogs.clear();
    }
    EXPECT_EQ(created, QStringLiteral("4/13/26 9:00 AB: Job created"));
}

// The zone files out of reach as Enter checks the zone and back a moment later: the
// check is made. Taken for an office without zones, a zone past the last was written.
TEST_F(SchdListFormTest, AZoneFileOutOfReachAtTheCheckIsWaitedFor)
{
    ts.writeFile(ts.station().paths.ZoneListTxtPath, "00120\t1\r\n");
    // The loads file has room for three zones, which makes 3 the highest one accepted; zone 4,
    // typed below, must be refused with the range 1 through 3.
    ts.writeFile(ts.station().paths.ZoneLoadsPath, QByteArray(3 * 28, '\0'));
    ts.station().catalogue.setMainWindowUp();
    open();
    for (const char* file : {"/ZoneList.Txt", "/ZoneLoads"}) {
        SCOPED_TRACE(file);
        key(Qt::Key_N);
        fillNewLine(QStringLiteral("1001"), QStringLiteral("Smith"), QStringLiteral("4/16 THU 8-11"),
                    QStringLiteral("JB"), QStringLiteral("103D5"));
        typeInto(frmSchdList::Zn, QStringLiteral("4"));
        bool down = true;
        test::FailingServer server(ts.netDataFolder());
        // Calls on a path ending in the chosen file's name fail while down is true, and calls on
        // other files go through. The two passes thus test the zone list and the zone loads apart
        // from each other.
        server.downFor = [&down, name = QLatin1String(file)](FileCall, const QString& path) {
            return down && path.endsWith(name, Qt::CaseInsensitive);
        };
        // The first tick ends the outage. A tick comes while the form waits, so down being false
        // at the end shows that it did wait for the file.
        ts.ticks.onTick = [&](qint64) { down = false; };
        // The refusal names the range of zones, which can only be known once the files have been
        // read. Its appearance is the proof that the check was made.
        ts.dialogs.answer(Answer::Ok, QStringLiteral("any of 1 through 3"));
        enter();
        // The handler refers to a variable of this loop pass and must be removed before that
        // variable goes out of scope.
        ts.ticks.onTick = nullptr;
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_FALSE(down);
        EXPECT_TRUE(f().editing());
        EXPECT_EQ(schedule().size(), 0);
        leaveWithoutSaving();
        ts.dialogs.clear();
    }
}

// Every refused entry must show its message, put the focus in the box at fault, keep the boxes
// open and leave the file empty. An unusable grid reference is different: it brings a warning, and
// the line is still written.
TEST_F(SchdListFormTest, RefusedEntriesKeepTheBoxesAndWriteNothing)
{
    QFile zones(ts.station().paths.ZoneListTxtPath);
    ASSERT_TRUE(zones.open(QIODevice::WriteOnly));
    zones.write("00120\t1\r\n");
    zones.close();
    QFile loads(ts.station().paths.ZoneLoadsPath);
    ASSERT_TRUE(loads.open(QIODevice::WriteOnly));
    // Three blocks of 28 bytes give zones 1 to 3, so the values 0 and 4 in the table lie just
    // outside the range at either end.
    loads.write(QByteArray(3 * 28, '\0'));
    loads.close();
    open();
    const struct {
        const char* what;
        const char* appointment;
        const char* tech;
        const char* zone;
        const char* message;
        int focus;
    } cases[] = {
        {"no appointment reference", "4/16 THU", "JB", "2", "not being interpreted as a valid appointment",
         frmSchdList::DtTm},
        {"an unlisted technician", "4/16 THU 8-11", "ZZ", "2", "do not fit with any tech", frmSchdList::Tech},
        {"zone 0", "4/16 THU 8-11", "JB", "0", "any of 1 through 3", frmSchdList::Zn},
        {"a zone past the last", "4/16 THU 8-11", "JB", "4", "any of 1 through 3", frmSchdList::Zn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        key(Qt::Key_N);
        fillNewLine(QStringLiteral("1001"), QStringLiteral("Smith"), QString::fromLatin1(c.appointment),
                    QString::fromLatin1(c.tech), QStringLiteral("103D5"));
        typeInto(frmSchdList::Zn, QString::fromLatin1(c.zone));
        ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        enter();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_TRUE(f().editing());
        EXPECT_EQ(QApplication::focusWidget(), box(c.focus));
        EXPECT_EQ(schedule().size(), 0);
        leaveWithoutSaving();
        EXPECT_FALSE(f().editing());
        ts.dialogs.clear();
    }
    // A job without a usable grid reference is written with a warning.
    key(Qt::Key_N);
    fillNewLine(QStringLiteral("1001"), QStringLiteral("Smith"), QStringLiteral("4/16 THU 8-11"), QStringLiteral("JB"),
                QStringLiteral("QQQ"));
    typeInto(frmSchdList::Zn, QStringLiteral("3"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("GridReference was not in an acceptable format"));
    enter();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    ASSERT_EQ(schedule().size(), 96);
    // The grid's ten bytes from offset 50 stay blank when the reference can't be read, rather than
    // holding part of it. The zone in the byte at offset 61 is the number 3 itself, not the
    // character.
    EXPECT_EQ(recordAt(1).mid(50, 10), QByteArray(10, ' '));
    EXPECT_EQ(recordAt(1).at(61), 3);
}

// Moving a line swaps its record with the neighbour's in the file at once, without waiting for
// Enter, and the boxes stay open on the line in its new place. At the first and last line there is
// no neighbour, so the key beeps.
TEST_F(SchdListFormTest, UpAndDownMoveTheEditedLineOrBeepAtTheEnds)
{
    writeSchedule({job(1001, "4/16 THU 8-11"), job(1002, "4/16 THU 9-12")});
    open();
    clickLine(1);
    key(Qt::Key_Up);
    EXPECT_EQ(sound.beeps, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(f().CurrentLine, 2);
    EXPECT_EQ(recordAt(1), recordOf(job(1002, "4/16 THU 9-12")));
    EXPECT_EQ(recordAt(2), recordOf(job(1001, "4/16 THU 8-11")));
    EXPECT_TRUE(f().editing());
    key(Qt::Key_Down);
    EXPECT_EQ(sound.beeps, 2);

    // Up on a new line appends the last listed line's record behind it.
    leaveWithoutSaving();
    key(Qt::Key_N);
    fillNewLine(QStringLiteral("1003"), QStringLiteral("New"), QStringLiteral("4/17 FRI 8-11"), QStringLiteral("JB"),
                QStringLiteral("103D5"));
    box(frmSchdList::Inv)->setFocus();
    // The new line would have been record 3. Up puts the listed record 2, invoice 1001, there and
    // the new line in its place at record 2.
    key(Qt::Key_Up);
    ASSERT_EQ(schedule().size(), 3 * 96);
    EXPECT_EQ(recordAt(3), recordOf(job(1001, "4/16 THU 8-11")));
    // The invoice number is stored in four bytes, lowest first: 1003 is hexadecimal 3EB, hence EB
    // 03 00 00.
    EXPECT_EQ(recordAt(2).left(4), QByteArray("\xEB\x03\x00\x00", 4));
    EXPECT_EQ(f().CurrentLine, 2);

    // A move after another station's change is refused.
    writeSchedule({job(1001, "4/16 THU 8-11"), job(1002, "4/16 THU 9-12")});
    // The file now differs from the copy the window read, as if another station had written it. A
    // swap based on the old copy would overwrite that change, so the move must stop with a message
    // and leave the bytes alone.
    const QByteArray other = schedule();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("altered copy"));
    key(Qt::Key_Up);
    EXPECT_EQ(schedule(), other);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// A line moved with Up or Down keeps the appointment it was loaded with: a change typed
// before the move is still a change when the moved line is recorded.
TEST_F(SchdListFormTest, AMovedLineKeepsTheAppointmentItWasLoadedWith)
{
    // A sort after recording could put the line somewhere else, and the check of record 2 below
    // needs it to stay where the move left it.
    ts.station().net.DisableAutoSort = true;
    writeSchedule({job(1001, "4/16 THU 8-11", "JB", char(0xD6)), job(1002, "4/16 THU 9-12")});
    open();
    key(Qt::Key_A);
    clickLine(1);
    typeInto(frmSchdList::DtTm, QStringLiteral("4/17 FRI 8-11"));
    key(Qt::Key_Down);
    ASSERT_EQ(f().CurrentLine, 2);
    ASSERT_TRUE(f().editing());
    // The form compares with this text to tell a change from a mere rewrite. Had the move replaced
    // it with the typed 4/17, Enter would see no change, ask nothing and write no history.
    EXPECT_EQ(f().AppointmentAsLoaded, QStringLiteral("4/16 THU 8-11"));
    ts.dialogs.answer(Answer::Yes, QStringLiteral("already been dispatched"));
    enter();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(f().editing());
    EXPECT_EQ(recordAt(2).at(60), ' ');
    EXPECT_EQ(lastHistoryLine(1001), QStringLiteral("4/15/26 9:30 AB: chngd appmnt to 4/17 FRI 8-11"));
}

// The appointment box that gets the focus while the call sheets are being loaded (the
// date picker closing over them, say) opens nothing.
TEST_F(SchdListFormTest, TheAppointmentBoxOpensNoDatePickerWhileCallSheetsLoad)
{
    // The loading state belongs to the call sheet windows, so a set of them has to be installed
    // before the test can switch it on.
    test::writeCallsheetFile(ts, test::namedSheets(1));
    CallsheetWindowSet& sheets = InstallCallsheetWindows(*main, ts.station());
    writeSchedule({job(1001, "4/16 THU 8-11")});
    frmSchdList& list = SchdListFormOf(*main, ts.station());
    list.openDatePicker = [this](QWidget*) { ++pickerRequests; };
    list.Show();
    list.setFocus();
    QApplication::processEvents();
    clickLine(1);
    ASSERT_TRUE(f().editing());
    // Set directly, without key events, to text that is no appointment, so that the box has reason
    // to ask for the picker when it gets the focus.
    box(frmSchdList::DtTm)->setText(QStringLiteral("SOON"));
    const int before = pickerRequests;
    sheets.setCallsheetsLoading(true);
    box(frmSchdList::DtTm)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pickerRequests, before);
    // The focus has to leave the box first, since setting it on a widget that already has it sends
    // no focus event. The second arrival, with loading over, raises the count by exactly one.
    box(frmSchdList::Inv)->setFocus();
    sheets.setCallsheetsLoading(false);
    box(frmSchdList::DtTm)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pickerRequests, before + 1);
}

TEST_F(SchdListFormTest, TheNameBoxExpandsTheUnavailableShortcutsWithF3)
{
    open();
    key(Qt::Key_N);
    const struct {
        const char* typed;
        const char* expanded;
    } cases[] = {{"u", "Unvlbl "}, {"UU", "Unvlbl Until "}, {"ua", "Unvlbl After "}, {"UX", "UX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box(frmSchdList::Nm)->setFocus();
        box(frmSchdList::Nm)->setText(QString::fromLatin1(c.typed));
        key(Qt::Key_F3);
        EXPECT_EQ(box(frmSchdList::Nm)->text(), QString::fromLatin1(c.expanded));
        EXPECT_EQ(box(frmSchdList::Nm)->cursorPosition(), box(frmSchdList::Nm)->text().size());
    }
}

// A date alone is not yet a full appointment, so leaving off the time opens the list of time
// frames. Picking one completes the text and moves on to the technician box, which opens its own
// list in turn.
TEST_F(SchdListFormTest, ADateWithoutATimeDropsTheTimeFramesAndAPickedFrameIsAppended)
{
    writeSchedule({job(1001, "4/16 THU 8-11")});
    open();
    clickLine(1);
    typeInto(frmSchdList::DtTm, QStringLiteral("4/17 FRI"));
    ASSERT_TRUE(f().lstTimes->isVisible());
    EXPECT_EQ(f().lstTimes->count(), 13);
    EXPECT_EQ(f().lstTimes->item(6)->text(), QStringLiteral("Any-Tm"));
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f().lstTimes);
    // The first Down moved the focus into the list at its top row, index 0; six more reach index
    // 6, the Any-Tm entry, which goes into the appointment as an exclamation mark.
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(box(frmSchdList::DtTm)->text(), QStringLiteral("4/17 FRI !"));
    EXPECT_FALSE(f().lstTimes->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box(frmSchdList::Tech));
    EXPECT_TRUE(f().lstTechs->isVisible());
    EXPECT_EQ(f().lstTechs->count(), 2);
}

TEST_F(SchdListFormTest, TheSizeGuardLoadsQuietlyAsksOrRemovesByTheCount)
{
    struct Case {
        const char* what;
        int current;
        int waiting;
        std::function<void(test::ScriptedDialogHost&)> script;
        int beeps;
        int records;  // in SchdList afterwards
    };
    // The cases stand on the edges of the limits: 1700 records load without a word, 1701 bring a
    // question, and 1800 are reduced with beeps and no choice. Just waiting lines are removed: of
    // 1690 current and 11 waiting ones, 1690 remain.
    const Case cases[] = {
        {"1700 load quietly", 1700, 0, {}, 0, 1700},
        {"1701 ask, No loads them all", 1690, 11,
         [](test::ScriptedDialogHost& d) { d.answer(Answer::No, QStringLiteral("1701 items to accumulate")); }, 0,
         1701},
        {"1701 ask, Yes removes the waiting lines", 1690, 11,
         [](test::ScriptedDialogHost& d) {
             d.answer(Answer::Yes, QStringLiteral("1701 items to accumulate"));
             d.answer(Answer::Ok, QStringLiteral("reduced by only 11 records, from 1701 items, down to 1690"));
             d.answer(Answer::Ok, QStringLiteral("lines removed"));
         },
         0, 1690},
        {"1800 beep and remove without asking", 1000, 800,
         [](test::ScriptedDialogHost& d) {
             d.answer(Answer::Ok, QStringLiteral("grow to 1800 items"));
             d.answer(Answer::Ok, QStringLiteral("reduced by 800 records, from 1800 items, down to 1000"));
             d.answer(Answer::Ok, QStringLiteral("lines removed"));
         },
         40, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes;
        for (int i = 0; i < c.current; ++i)
            bytes += recordOf(job(1001, "4/16 THU 8-11"));
        for (int i = 0; i < c.waiting; ++i)
            bytes += recordOf(job(1002, "4/14 TUE 8-11", "JB", 'W'));
        writeScheduleBytes(bytes);
        sound.beeps = 0;
        // The count is checked while the window loads, so the answers must be queued before it is
        // opened.
        if (c.script)
            c.script(ts.dialogs);
        open();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(sound.beeps, c.beeps);
        EXPECT_EQ(schedule().size(), qint64(c.records) * 96);
        // The window opens on the current lines, so this number is the same whether the waiting
        // ones were removed or kept.
        EXPECT_EQ(f().LinesShown, c.current);
        // After a removal the backup must equal the list as it stood before, byte for byte, so the
        // lines taken out can still be found there.
        if (c.records < c.current + c.waiting)
            EXPECT_EQ(ts.readFile(ts.station().paths.SchdListBakPath), bytes);
        f().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ts.dialogs.clear();
    }
}


// ---- Requests of other forms ----------------------------------------------------

class SchdListRequestTest : public SchdListFormTest {
protected:
    // Gives job 1002 the details a request turns into a schedule line: a name with a comma, a grid
    // reference in the address, a zone in the city and two telephone numbers. The jobs file is
    // rewritten in the same order, so history() still finds its records, and this is done before
    // the jobs window is installed.
    SchdListRequestTest()
    {
        Station& s = ts.station();
        JobRecord harper = makeJob(1002);
        harper.CustomerName = QStringLiteral("HARPER, JOHN");
        harper.CustomerAddress = QStringLiteral("123 ELM ST [103C4]");
        harper.CustomerCity = QStringLiteral("RIVERTON, ST [Z3]");
        harper.CustomerTel1 = QStringLiteral("555-0123");
        harper.LocationTel1 = QStringLiteral("555-0999");
        QFile jobs(s.paths.WipFilePath);
        EXPECT_TRUE(jobs.open(QIODevice::WriteOnly));
        jobs.write(makeJob(1001).toRecord() + harper.toRecord() + makeJob(1003).toRecord());
        jobs.close();
        CityRecord city;
        // The city record has fields of fixed width, the name padded to 26 characters. Its name
        // matches the job's city without the bracketed zone, which is how RIVERTON, ST becomes RV
        // in the city box.
        city.Initials = QStringLiteral("RV ");
        city.Spacer = QStringLiteral(" ");
        city.CityName = QStringLiteral("RIVERTON, ST").leftJustified(26, QLatin1Char(' '));
        city.Tail = QStringLiteral("  ");
        QFile cities(s.paths.CityFilePath);
        EXPECT_TRUE(cities.open(QIODevice::WriteOnly));
        cities.write(city.toBytes());
        cities.close();
        InstallWipReview(*main, s);
    }
    // The jobs-current window showing the job.
    frmWipReview& review(qint32 job)
    {
        // Brings up the jobs window on the given job, as a request is made from the job it shows.
        // The check on the loaded invoice keeps a test from scheduling a different job unnoticed.
        frmWipReview& r = WipReviewFormOf(*main, ts.station());
        r.RequestJob(job);
        QApplication::processEvents();
        EXPECT_EQ(r.Loaded.InvNmbr, job);
        return r;
    }
    frmSchdList& list()
    {
        // The form may have been closed and made anew since the last call, so the picker hook is
        // set every time the form is fetched.
        frmSchdList& l = SchdListFormOf(*main, ts.station());
        l.openDatePicker = [this](QWidget*) { ++pickerRequests; };
        return l;
    }
    void scheduleFrom(frmWipReview& r)
    {
        list().EditOrAddPerOutsideRequest(&r, ScheduleRequestJobOf(r));
        QApplication::processEvents();
    }
    QStringList boxTexts()
    {
        QStringList texts;
        for (QLineEdit* b : f().boxes)
            texts << b->text();
        return texts;
    }
    bool formGone()
    {
        // A closed window is deleted by a posted event, so it would still be found until that
        // event is sent. The pending events are handled first, because the closing itself may be
        // among them.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form() == nullptr;
    }
};

TEST_F(SchdListRequestTest, TheSchedulingRequestOpensANewLineFilledFromTheJobWithTheFocusInTheAppointmentBox)
{
    Station& s = ts.station();
    s.net.Departmentalize = true;
    // The job's department code WARRANTY is matched to the entry that begins with it, WARRANTY
    // REPAIRS. That is the second in the list, hence the 2 in the last box and in the written
    // record.
    ASSERT_TRUE(SaveDepartmentList(s, {QStringLiteral("APPLIANCE SALES"), QStringLiteral("WARRANTY REPAIRS")}));
    DepartmentAssignment assigned;
    assigned.InvoiceNumber = 1002;
    assigned.Code = QStringLiteral("WARRANTY");
    QFile dept(s.paths.DeptAsndPath);
    ASSERT_TRUE(dept.open(QIODevice::WriteOnly));
    dept.write(assigned.toRecord());
    dept.close();
    // Yesterday's appointment of the job is not offered.
    writeSchedule({job(1002, "4/14 TUE 8-11"), job(1001, "4/16 THU 8-11")});
    scheduleFrom(review(1002));
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(f().optCurrent->isChecked());
    ASSERT_TRUE(f().editing());
    EXPECT_EQ(f().CurrentLine, 3);
    EXPECT_EQ(f().CallerMode, QStringLiteral("FromWipReview"));
    EXPECT_EQ(QApplication::focusWidget(), box(frmSchdList::DtTm));
    // The boxes show how the job is taken over: the surname before the comma, the customer's
    // telephone rather than the location's, the grid from the address and zone 3 from the city.
    // Appointment, technician and the box after them stay empty for the clerk.
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("01002"), QStringLiteral("HARPER"), QStringLiteral("555-0123"),
                                       QStringLiteral("RV "), QString(), QString(), QString(),
                                       QStringLiteral("103C4"), QStringLiteral("1"), QStringLiteral("3"),
                                       QStringLiteral("2")}));

    // Recorded, the line keeps the department's place in the list and the window closes.
    ts.station().net.DisableAutoSort = true;
    typeInto(frmSchdList::DtTm, QStringLiteral("4/17 FRI 8-11"));
    enter(frmSchdList::Tel);
    EXPECT_TRUE(formGone());
    const SchdListEntry written = SchdListEntry::fromRecord(recordAt(3));
    EXPECT_EQ(written.InvoiceNumber, 1002);
    EXPECT_EQ(written.Department, 2);
    EXPECT_EQ(written.Zone, 3);
    EXPECT_EQ(RTrimBlanks(written.AppointmentText), QStringLiteral("4/17 FRI 8-11"));
}

// The request as the clerk makes it with the call sheet windows under the jobs
// window: Alt-S there, the appointment and the technician typed, Enter. The list
// closes and the jobs window is in front again with the keys, not a call sheet.
TEST_F(SchdListRequestTest, AfterTheRequestTheJobsWindowIsInFrontWithTheFocus)
{
    test::writeCallsheetFile(ts, test::namedSheets(5));
    InstallCallsheetWindows(*main, ts.station());
    ts.station().net.DisableAutoSort = true;
    frmWipReview& r = review(1002);
    // Fetches the form before Alt-S so that the picker hook is in place when the request puts the
    // focus in the empty appointment box.
    list();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(250);  // the option's pressed look, as a mnemonic shows it
    ASSERT_TRUE(f().editing());
    ASSERT_EQ(QApplication::focusWidget(), box(frmSchdList::DtTm));
    // Typed into whatever has the focus, without setting it, because the request itself must have
    // put it in the appointment box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4/17 FRI 8-11"));
    typeInto(frmSchdList::Tech, QStringLiteral("JB"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(formGone());
    EXPECT_EQ(RTrimBlanks(SchdListEntry::fromRecord(recordAt(1)).AppointmentText), QStringLiteral("4/17 FRI 8-11"));
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), r.parentWidget());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && r.isAncestorOf(focus));
}

TEST_F(SchdListRequestTest, OfTheJobsFutureAppointmentsTheLowerIsOfferedToEditDeleteOrReplace)
{
    const QList<Line> lines = {job(1002, "4/16 THU 8-11"), job(1001, "4/16 THU 9-12"), job(1002, "4/17 FRI 1-4"),
                               job(1002, "4/14 TUE 8-11")};
    const QString question = QStringLiteral("make a &New entry instead?");
    struct Case {
        const char* what;
        int option;
    };
    for (const Case c : {Case{"Edit", 1}, Case{"New entry", 3}, Case{"Escape", 0}, Case{"Delete", 2}}) {
        SCOPED_TRACE(c.what);
        writeSchedule(lines);
        ts.dialogs.answerOption(c.option, question);
        // Deleting leads to a second question about the reason. It is answered with 0, as the
        // first is for Escape, so the test ends with the line still selected.
        if (c.option == 2)
            ts.dialogs.answerOption(0, QStringLiteral("Are you deleting this appointment because"));
        scheduleFrom(review(1002));
        EXPECT_EQ(ts.dialogs.pending(), 0);
        switch (c.option) {
        case 1:
            ASSERT_TRUE(f().editing());
            EXPECT_EQ(f().CurrentLine, 3);
            EXPECT_EQ(box(frmSchdList::DtTm)->text(), QStringLiteral("4/17 FRI 1-4"));
            EXPECT_EQ(QApplication::focusWidget(), box(frmSchdList::DtTm));
            break;
        case 3:
            ASSERT_TRUE(f().editing());
            EXPECT_EQ(f().CurrentLine, 5);
            EXPECT_EQ(box(frmSchdList::Nm)->text(), QStringLiteral("HARPER"));
            EXPECT_TRUE(box(frmSchdList::DtTm)->text().isEmpty());
            break;
        case 0: EXPECT_TRUE(formGone()); break;
        case 2:
            // The deletion asks its reason for the offered line.
            EXPECT_FALSE(f().editing());
            EXPECT_EQ(f().CurrentLine, 3);
            break;
        }
        // After Escape the window has closed itself, so there may be nothing left to unload.
        if (form())
            f().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ts.dialogs.clear();
    }
}

TEST_F(SchdListRequestTest, AskedFromTheZoneSchedulerTheWindowClosesOnRecordingAndAnEditOfAWaitingLineIsRefused)
{
    writeSchedule({job(1001, "4/16 THU 8-11"), job(1003, "4/14 TUE 8-11", "JB", 'W')});
    frmWipReview& r = review(1002);
    // The zone scheduler names the jobs-current window as the form that asks.
    list().AddItemPerOutsideRequest(&r, ScheduleRequestJobOf(r));
    ASSERT_TRUE(f().editing());
    EXPECT_EQ(f().CallerMode, QStringLiteral("FromWipReview"));
    typeInto(frmSchdList::DtTm, QStringLiteral("4/15 WED 1-4"));
    typeInto(frmSchdList::Tech, QStringLiteral("JB"));
    enter(frmSchdList::Tel);
    EXPECT_TRUE(formGone());
    // Sorted after recording: the new line of today comes before tomorrow's.
    EXPECT_EQ(SchdListEntry::fromRecord(recordAt(1)).InvoiceNumber, 1003);
    EXPECT_EQ(SchdListEntry::fromRecord(recordAt(2)).InvoiceNumber, 1002);
    EXPECT_EQ(SchdListEntry::fromRecord(recordAt(3)).InvoiceNumber, 1001);

    ts.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate the item selected"));
    // The request names a record, but the window lists current lines, where a waiting record is
    // not found. It must say so and open no boxes.
    list().EditItemPerOutsideRequest(&r, 1);  // record 1 is now the "W" line
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(f().editing());
    list().EditItemPerOutsideRequest(&r, 3);
    ASSERT_TRUE(f().editing());
    EXPECT_EQ(f().CurrentLine, 2);
    EXPECT_EQ(box(frmSchdList::Inv)->text(), QStringLiteral("01001"));
    EXPECT_EQ(QApplication::focusWidget(), box(frmSchdList::DtTm));
}

// The jobs window's unsaved edit is in the job's slot before the list adds its history
// line there, and the window shows the line at once: an edit the clerk then types in the
// window is not taken for one made over another's change by the window's watch.
TEST_F(SchdListRequestTest, AnUnsavedEditInTheJobsWindowSurvivesAHistoryLineFromTheList)
{
    ts.station().net.DisableAutoSort = true;
    frmWipReview& r = review(1002);
    r.txtDscrptn->setFocus();
    QTest::keyClicks(r.txtDscrptn, QStringLiteral("Door seal"));
    // Makes sure there really is an unsaved edit before the list touches the same job; otherwise
    // the test would prove nothing.
    ASSERT_TRUE(r.Loaded.RcrdChngd);
    list().Show();
    list().setFocus();
    QApplication::processEvents();
    key(Qt::Key_N);
    fillNewLine(QStringLiteral("1002"), QStringLiteral("Harper"), QStringLiteral("4/17 FRI 1-4"), QStringLiteral("LO"),
                QStringLiteral("103C4"));
    enter();
    ASSERT_FALSE(f().editing());
    EXPECT_EQ(lastHistoryLine(1002), QStringLiteral("4/15/26 9:30 AB: schdld for 4/17 FRI 1-4 LO"));
    Catalogue& files = ts.station().catalogue;
    files.OpenJobsCurrentFile(false);
    const JobRecord stored = ReadJobRecord(files, 2);
    files.CloseJobsCurrentFile();
    // The stored job must hold both changes: the description typed in the jobs window and the
    // appointment and status set by the list. If either side wrote from an older copy, one of them
    // would be gone.
    EXPECT_EQ(RTrimBlanks(stored.Description), QStringLiteral("Door seal"));
    EXPECT_EQ(RTrimBlanks(stored.Appointment), QStringLiteral("4/17 FRI 1-4"));
    EXPECT_EQ(stored.Status, CurrentlyScheduled);
    // The edit was saved along with the history line, so the window holds nothing unsaved and
    // shows the record as stored.
    EXPECT_FALSE(r.Loaded.RcrdChngd);
    EXPECT_TRUE(r.txtHistory->text().contains(QStringLiteral("schdld for 4/17 FRI 1-4 LO")));
    QTest::keyClicks(r.txtApplMk, QStringLiteral("GE"));
    ASSERT_TRUE(r.Loaded.RcrdChngd);
    // Runs the window's watch at once instead of waiting for its timer. It compares the window
    // with the file and must find the list's history line already known, so the GE just typed
    // stays and no dialog comes.
    r.Timer1_Timer();
    EXPECT_EQ(r.txtApplMk->text(), QStringLiteral("GE"));
    EXPECT_EQ(r.txtDscrptn->text(), QStringLiteral("Door seal"));
    EXPECT_TRUE(r.Loaded.RcrdChngd);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

// ---- The sort button ------------------------------------------------------------

TEST_F(SchdListFormTest, TheSortButtonOrdersTheListAndAsksFirstWhileAutoSortIsDisabled)
{
    const QByteArray late = recordOf(job(1001, "4/17 FRI 8-11"));
    const QByteArray waiting = recordOf(job(1002, "4/16 THU 1-4", "JB", 'W'));
    const QByteArray early = recordOf(job(1003, "4/16 THU 8-11"));
    writeScheduleBytes(late + waiting + early);
    const QString bak = ts.station().paths.SchdListBakPath;
    ts.station().net.DisableAutoSort = true;
    open();
    // No and Cancel must act alike: the order stays as it was and no backup is made, so the
    // question comes before the first write.
    for (const Answer no : {Answer::No, Answer::Cancel}) {
        ts.dialogs.answer(no, QStringLiteral("Do you wish to continue?"));
        QTest::mouseClick(f().cmdSort, Qt::LeftButton);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(schedule(), late + waiting + early);
        EXPECT_FALSE(QFileInfo::exists(bak));
    }
    ts.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to continue?"));
    QTest::mouseClick(f().cmdSort, Qt::LeftButton);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The order is by date and then by time: 8-11 comes before 1-4 on 4/16, and 4/17 is last. The
    // waiting line is sorted in with the others, though the window doesn't list it afterwards.
    EXPECT_EQ(schedule(), early + waiting + late);
    EXPECT_EQ(ts.readFile(bak), late + waiting + early);
    // The window shows the current lines again, in the new order.
    EXPECT_TRUE(f().optCurrent->isChecked());
    ASSERT_EQ(f().LinesShown, 2);
    EXPECT_EQ(f().LineTable[0].entry.InvoiceNumber, 1003);
    EXPECT_EQ(f().LineTable[1].entry.InvoiceNumber, 1001);

    // With auto-sort on, the S key sorts without a question.
    ts.station().net.DisableAutoSort = false;
    // The file is put out of order again beneath the open window. The sort has to work on the
    // records now in the file, not on the lines the window read earlier.
    writeScheduleBytes(late + early);
    ts.dialogs.clear();
    key(Qt::Key_S);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
    EXPECT_EQ(schedule(), early + late);
}

} // namespace
} // namespace wf
