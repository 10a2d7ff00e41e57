/*
 * Drives the archive search form with real key presses and mouse clicks against an archive file
 * that each test writes for itself. The fixture builds a station and a main window with the
 * schedule list installed, and the tests then open the form with Alt+F5 or its menu item, type a
 * target and read back the form's Printed lines. Two tests without a window check the name
 * comparison and the columns of a result line by themselves. The archive must be written before
 * the form is opened in these tests, and f() may be used only while form() finds an open form.
 */
#include "core/catalogue.h"
#include "core/station.h"
#include "schedule/archivesearch.h"
#include "schedule/ui/frmschdlist.h"
#include "schedule/ui/frmschdsrch.h"
#include "schedule/schedule_test_fixture.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;
using namespace schedtest;

// An archived line of the given name, its invoice the record's own number + 5000 so that
// every printed line tells which record it shows.
Line archivedLine(int record, const QByteArray& name)
{
    // The record number goes into the invoice and the telephone alike, so record 7 carries invoice
    // 5007 and telephone 555-1007, and a test can tell from either which record was taken.
    Line l = job(5000 + record, "3/2 MON 8-11", "LO");
    l.name = name;
    l.telephone = "555-" + QByteArray::number(1000 + record);
    l.city = "RV";
    l.page = "103";
    l.column = "D";
    l.row = "5";
    l.status = 'X';
    return l;
}

class SchdSrchFormTest : public ::testing::Test {
protected:
    // Settings and an empty schedule list are in place before the main window is built from the
    // station's environment. InstallSchdList comes last because it needs that window. The wait for
    // exposure is an EXPECT, since a constructor cannot use the ASSERT macros, which return from
    // the function.
    SchdSrchFormTest()
    {
        Station& s = ts.station();
        s.stations.StationInitials = QStringLiteral("AB");
        s.map.GridFormat = QStringLiteral("ThomasG");
        writeFile(s.paths.SchdListPath, {});
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallSchdList(*main, s);
    }
    // The window goes first, while the station it works on still exists. No event loop runs
    // between tests, so deletions put off with deleteLater are carried out here by hand; otherwise
    // forms of one test could still be around in the next.
    ~SchdSrchFormTest() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Records stand back to back with nothing between them, and an empty list leaves an empty
    // file. Opening with WriteOnly drops the former contents. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void writeFile(const QString& path, const QList<Line>& lines)
    {
        QByteArray bytes;
        for (const Line& l : lines)
            bytes += recordOf(l);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The archive: record n holds names[n - 1].
    void writeArchive(const QList<QByteArray>& names)
    {
        QList<Line> lines;
        // Records count from 1 while the list counts from 0, hence i + 1.
        for (int i = 0; i < names.size(); ++i)
            lines << archivedLine(i + 1, names.at(i));
        writeFile(ts.station().paths.SchdListArcPath, lines);
    }

    void openWithAltF5()
    {
        QTest::keyClick(main.get(), Qt::Key_F5, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_NE(form(), nullptr);
    }
    // An unloaded form may still be in the list of loaded forms, so it is passed over. A null
    // result therefore means that no search form is open, which is how the tests check that it
    // closed.
    frmSchdSrch* form() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* search = qobject_cast<frmSchdSrch*>(f); search && !search->isUnloaded())
                return search;
        return nullptr;
    }
    // Looks the form up afresh at each call, so a reopened form is found without a stored pointer
    // going stale. It dereferences null when no form is open, which is why tests assert form()
    // first after a step that might close it.
    frmSchdSrch& f() const { return *form(); }
    frmSchdList* list() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* l = qobject_cast<frmSchdList*>(f))
                return l;
        return nullptr;
    }
    // Types at the cursor and does not clear the box: a second target is added to the first unless
    // the caller selects the old text beforehand.
    void typeTarget(const QString& text)
    {
        f().txtTrgt->setFocus();
        QTest::keyClicks(f().txtTrgt, text);
        QApplication::processEvents();
    }
    void pressEnter()
    {
        QTest::keyClick(f().txtTrgt, Qt::Key_Return);
        QApplication::processEvents();
    }
    void search(const QString& text)
    {
        typeTarget(text);
        pressEnter();
    }
    // The record numbers of the result lines printed, top down (0 for a message line).
    QList<qint64> printedRecords() const
    {
        QList<qint64> records;
        for (const auto& line : f().Printed)
            records << line.record;
        return records;
    }
    QString lastMessage() const
    {
        // Gives an empty string both when nothing is printed and when the last line is a result.
        // The test for an empty list must stand first, as constLast() needs an element.
        return f().Printed.isEmpty() || f().Printed.constLast().record != 0 ? QString()
                                                                            : f().Printed.constLast().columns.at(0).second;
    }
    void clickLine(int n)
    {
        QTest::mouseClick(f().surface(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(twipsToPixels(900), twipsToPixels(195 * (n - 1) + 90)));
        QApplication::processEvents();
    }

    // Declared before the window so that it is destroyed after it.
    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
};

TEST(ArchiveNameMatchTest, TheTargetMatchesTheStartOfTheNameWithStarsForAnyCharacter)
{
    // Names come padded with blanks to their field width, and a target is compared with that
    // padding too: "smith/w  x" fails at its tenth character, an x against a blank. A star matches
    // past the end of the name as well, but a letter there does not.
    const struct {
        const char* target;
        const char* name;
        bool matches;
    } cases[] = {
        {"sm", "SMITH/W     ", true},    {"SM", "smart/d     ", true},   {"sm", "ASMUS/L     ", false},
        {"*a", "HALL/P      ", true},    {"*a", "hart/q      ", true},   {"*a", "AARON/J     ", true},
        {"*a", "ADAMS/K     ", false},   {"", "ANYONE      ", true},    {"smith/w", "SMITH/W     ", true},
        {"smith/w  x", "SMITH/W     ", false}, {"************x", "SMITH/W     ", false},
        {"*************", "SMITH/W     ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveNameMatches(QString::fromLatin1(c.target), QString::fromLatin1(c.name)), c.matches)
            << c.target << " / " << c.name;
}

// Each expected pair is the column's position across the line and its text. The line goes through
// recordOf and fromRecord first, so the padding of the stored fields is really there to be
// trimmed.
TEST(ArchiveNameMatchTest, AResultLineTakesThePrintedColumnsTrimmed)
{
    SchdListEntry e = SchdListEntry::fromRecord(recordOf(archivedLine(7, "SMITH/W")));
    // A short number shows the filling with zeros to five digits: 42 prints as 00042.
    e.InvoiceNumber = 42;
    const QList<std::pair<int, QString>> expected = {
        {0, "00042"}, {675, "SMITH/W"}, {2100, "555-1007"}, {2925, "RV"}, {3375, "3/2 MON 8-11"},
        {4800, "LO"}, {5175, "D"},      {5475, "103 D  5"}};
    EXPECT_EQ(ArchiveResultColumns(e), expected);
    e.InvoiceNumber = 0;
    EXPECT_EQ(ArchiveResultColumns(e).at(0).second, QString()) << "a line without a job shows no invoice";
}

TEST_F(SchdSrchFormTest, AltF5OpensTheFormAndTheMenuItemIsEnabled)
{
    QAction* item = main->menuItem(QStringLiteral("mnuSchdArch"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->text().contains(QStringLiteral("ScheduleList Archive")));
    openWithAltF5();
    EXPECT_EQ(f().caption(), QStringLiteral("Schedule Search"));
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(f().width(), twipsToPixels(frmSchdSrch::FormWidth));
    EXPECT_TRUE(f().Label1->isVisible());
    EXPECT_FALSE(f().cmdNxtPg->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f().txtTrgt);
    // With text in the box Escape must not close the form, so the form is still found afterwards.
    typeTarget(QStringLiteral("ha"));
    QTest::keyClick(f().txtTrgt, Qt::Key_Escape);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

TEST_F(SchdSrchFormTest, TargetsListTheirMatchesNewestFirstInAnyLetterCase)
{
    // Record 7 is just as long as the target and still matches; record 4 holds "SM" only further
    // in and does not. The highest record number is the newest.
    writeArchive({"SMITH/W", "hall/p", "smart/d", "ASMUS/L", "Smyth/k", "bank/a", "Sm"});
    openWithAltF5();
    EXPECT_EQ(f().ArchiveRecordCount, 7);

    search(QStringLiteral("sm"));
    EXPECT_FALSE(f().Label1->isVisible()) << "Enter hides the two labels";
    EXPECT_FALSE(f().Label2->isVisible());
    EXPECT_EQ(printedRecords(), (QList<qint64>{7, 5, 3, 1, 0}));
    EXPECT_EQ(lastMessage(), QStringLiteral("End of Search"));
    // Index 1 is the second line, record 5: the name keeps the letter case it was stored in, and
    // its invoice is 5000 + 5.
    EXPECT_EQ(f().Printed.at(1).columns.at(1).second, QStringLiteral("Smyth/k"));
    EXPECT_EQ(f().Printed.at(1).columns.at(0).second, QStringLiteral("05005"));
    EXPECT_EQ(f().txtTrgt->text(), QStringLiteral("sm")) << "Enter types nothing into the box";
    EXPECT_EQ(sound.beeps, 0) << "and makes no sound";

    // A new target starts again from the newest record, printed below the last search.
    f().txtTrgt->selectAll();
    search(QStringLiteral("*a"));
    // The first search left five lines and the second adds records 6 and 2 and its own closing
    // message, which makes the eight of LineCount.
    EXPECT_EQ(printedRecords(), (QList<qint64>{7, 5, 3, 1, 0, 6, 2, 0}));
    EXPECT_EQ(f().LineCount, 8);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

// An empty target matches any name, so the first, empty result comes from the search not having
// been given a start yet. Typing and deleting a letter leaves the box as it was but sets that
// start, and the same Enter then lists the three records.
TEST_F(SchdSrchFormTest, EnterBeforeTypingFindsNothingAndATargetDeletedAgainListsEverything)
{
    writeArchive({"ONE", "TWO", "THREE"});
    openWithAltF5();
    pressEnter();
    EXPECT_EQ(printedRecords(), (QList<qint64>{0}));
    EXPECT_EQ(lastMessage(), QStringLiteral("End of Search"));

    typeTarget(QStringLiteral("x"));
    QTest::keyClick(f().txtTrgt, Qt::Key_Backspace);
    pressEnter();
    EXPECT_EQ(printedRecords(), (QList<qint64>{0, 3, 2, 1, 0}));
}

TEST_F(SchdSrchFormTest, MoreThanNineteenMatchesPageWithNextPage)
{
    QList<QByteArray> names;
    for (int i = 1; i <= 45; ++i)
        names << (i % 2 ? QByteArray("SMALL/") + QByteArray::number(i) : QByteArray("OTHER"));
    writeArchive(names);  // odd records match: 23 of them
    openWithAltF5();
    search(QStringLiteral("sm"));
    QList<qint64> firstPage;
    // Counts down over the odd records until 19 are collected, 45 to 9. The search thus stops with
    // position 8, and the four matches left, 7, 5, 3 and 1, make the second page.
    for (int r = 45; firstPage.size() < 19; r -= 2)
        firstPage << r;
    EXPECT_EQ(printedRecords(), firstPage) << "a full page ends without a message";
    EXPECT_TRUE(f().cmdNxtPg->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f().cmdNxtPg);
    EXPECT_EQ(f().SearchPosition, 8) << "the next page starts below the last record read";

    QTest::keyClick(f().cmdNxtPg, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(f().cmdNxtPg->isVisible());
    EXPECT_EQ(printedRecords(), (QList<qint64>{7, 5, 3, 1, 0})) << "the form is cleared for the next page";

    // Below the last result of the second page, where the first page had one, a click does nothing.
    clickLine(9);
    clickLine(5);
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(f().isVisible());
}

TEST_F(SchdSrchFormTest, ExitDuringALongSearchAbortsAndASecondExitCloses)
{
    QList<QByteArray> names;
    // No name matches, so the page never fills and the search is still under way when the timer
    // fires.
    for (int i = 0; i < 5000; ++i)
        names << "NOBODY";
    writeArchive(names);
    openWithAltF5();
    typeTarget(QStringLiteral("zz"));
    int recordsBefore = -1;
    // The first time the search lets events run, the user presses Exit.
    QTimer::singleShot(0, &f(), [this, &recordsBefore] {
        recordsBefore = int(f().Printed.size());
        EXPECT_TRUE(f().searching());
        EXPECT_FALSE(ts.station().catalogue.isOpen(schdlist::SchdListArc))
            << "while events run the archive files are free for the schedule list window";
        QTest::mouseClick(f().cmdExit, Qt::LeftButton);
    });
    // The timer's click is handled inside this call, with the search still on the stack. A count
    // of 0 instead of the initial -1 shows that the timer did run, before anything was printed.
    pressEnter();
    EXPECT_EQ(recordsBefore, 0);
    EXPECT_FALSE(f().searching());
    EXPECT_EQ(lastMessage(), QStringLiteral("Search aborted"));
    EXPECT_EQ(f().txtTrgt->text(), QString());
    EXPECT_TRUE(f().Label1->isVisible()) << "Exit shows the labels again";
    EXPECT_EQ(f().SearchPosition, 5000) << "emptying the box resets the position";

    // The box is empty by now, so this Exit has nothing to abort or clear and closes the form.
    QTest::mouseClick(f().cmdExit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
}

TEST_F(SchdSrchFormTest, EscapeIsExitAndAPickOpensANewScheduleLineWithTheRecordsValues)
{
    writeArchive({"SMITH/W", "SMART/D", "HALL/P"});
    openWithAltF5();
    search(QStringLiteral("sm"));
    ASSERT_EQ(printedRecords(), (QList<qint64>{2, 1, 0}));
    clickLine(3);  // the closing message
    clickLine(4);  // a blank line
    ASSERT_NE(form(), nullptr);

    // The schedule list window as loaded before (its date picker watched, not opened).
    int pickerRequests = 0;
    // Replaced before the pick, because the pick puts the focus into the empty date box and a
    // modal picker would hold up the test.
    SchdListFormOf(*main, ts.station()).openDatePicker = [&pickerRequests](QWidget*) { ++pickerRequests; };
    clickLine(2);
    EXPECT_EQ(form(), nullptr) << "the pick closes the search";
    frmSchdList* l = list();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(l->editing());
    EXPECT_EQ(l->CurrentLine, l->LinesShown + 1) << "a new line";
    const auto text = [l](int b) { return l->boxes[size_t(b)]->text(); };
    EXPECT_EQ(text(frmSchdList::Inv), QStringLiteral("05001"));
    EXPECT_EQ(text(frmSchdList::Nm), QStringLiteral("SMITH/W     "));
    EXPECT_EQ(text(frmSchdList::Tel), QStringLiteral("555-1001    "));
    EXPECT_EQ(text(frmSchdList::City), QStringLiteral("RV "));
    EXPECT_EQ(text(frmSchdList::Tech), QStringLiteral("LO"));
    EXPECT_EQ(text(frmSchdList::Grd), QStringLiteral("103D5"));
    EXPECT_EQ(text(frmSchdList::DtTm), QString());
    EXPECT_EQ(QApplication::focusWidget(), l->boxes[frmSchdList::DtTm]);

    // Escape in the search form presses Exit: first empties the box, then closes.
    main->menuItem(QStringLiteral("mnuSchdArch"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    typeTarget(QStringLiteral("ha"));
    EXPECT_EQ(f().txtTrgt->text(), QStringLiteral("ha"));
    QTest::keyClick(f().txtTrgt, Qt::Key_Escape);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(f().txtTrgt->text(), QString());
    QTest::keyClick(f().txtTrgt, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

} // namespace
} // namespace wf
