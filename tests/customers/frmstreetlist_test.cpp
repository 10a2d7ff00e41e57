/*
 * Drives the street list window by keyboard, menu and toolbar over street, additions and city
 * files written by the test. New streets go from the entry boxes into a separate additions file,
 * and the sort-in later merges that file into the main list; the city change rewrites the list
 * directly. After a change to the list the window may ask for a copy to the other stations through
 * its copyUpdates callback, which tests replace to record the mode. Dialog answers are queued in
 * the order in which they will be asked, so the queue also fixes the order of the steps.
 */
#include "streetsortin_fixture.h"

#include "customers/streetmaintenance.h"
#include "customers/ui/frmstreetlist.h"
#include "platform/dialogs.h"
#include "shell/globalkeys.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_form_requests.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace wf {
namespace {

using test::namesAndZips;
using test::street;
using test::StreetListFiles;

// Opening words of two messages that come up in several tests; the queued answers are matched
// against part of the text shown.
const QString StreetListAdvice = QStringLiteral("While you are permitted to add entries to your StreetList directly");
const QString StreetListExplain = QStringLiteral("This routine allows you to change the city name");

// The main window with the street list window's keys installed, over street files the
// test writes; the grids are of the ThomasG map book.
class StreetListWindowTest : public StreetListFiles {
protected:
    void SetUp() override
    {
        StreetListFiles::SetUp();
        s.map.GridFormat = QStringLiteral("ThomasG");
        // Written in sorted order, so that the window starts from a sound list; two of the three
        // streets share zip 00110, which the city change test relies on. The files are written
        // before openList opens them.
        writeList({street("ASH CT", "00110", "TL"), street("ELM ST", "00120"), street("MAIN ST", "00110", "QM")});
        openList();
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallStreetList(*main, s);
    }
    void TearDown() override
    {
        main.reset();
        // Forms closed during a test are deleted through posted events; these are run here so that
        // none survives into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmStreetList* form() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* list = qobject_cast<frmStreetList*>(f); list && !list->isUnloaded())
                return list;
        return nullptr;
    }
    frmStreetList& f() const { return *form(); }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : main.get(), k, modifiers);
        QApplication::processEvents();
    }
    void ctrlF5() { key(Qt::Key_F5, Qt::ControlModifier); }
    // Opens the window and its entry boxes.
    void openEntry()
    {
        ctrlF5();
        ASSERT_NE(form(), nullptr);
        // The callback belongs to the window, so it can be replaced only once the window is open,
        // and has to be set again for each new one.
        f().copyUpdates = [this](const QString& mode) { copied.append(mode); };
        ts.dialogs.answer(Answer::Ok, StreetListAdvice);
        key(Qt::Key_A);
        ASSERT_TRUE(f().EntryMode());
    }
    // Types the four boxes (Tab between them, as the user moves) and presses Enter.
    void enterStreet(const QString& name, const QString& zip, const QString& city, const QString& grid)
    {
        // A refused entry leaves its text in the boxes, so they are emptied before the next street
        // is typed.
        for (QLineEdit* box : {f().txtNm, f().txtZip, f().txtCty, f().txtGrd})
            box->clear();
        f().txtNm->setFocus();
        QTest::keyClicks(f().txtNm, name);
        key(Qt::Key_Tab);
        QTest::keyClicks(f().txtZip, zip);
        key(Qt::Key_Tab);
        QTest::keyClicks(f().txtCty, city);
        key(Qt::Key_Tab);
        QTest::keyClicks(f().txtGrd, grid);
        // Pressed in the grid box, the last of the four, this records the street.
        key(Qt::Key_Return);
    }

    std::unique_ptr<frmMDIMenu> main;
    QStringList copied;
};

TEST_F(StreetListWindowTest, CtrlF5TheMenuItemAndTheToolbarOpenOneWindowThatTellsOfPendingAdditions)
{
    writeAdditions({street("OAK AVE", "00120"), street("PINE RD", "00110")});
    // Both counts are in the message: 2 waiting in the additions file, and 3 in the list itself as
    // written by SetUp.
    ts.dialogs.answer(Answer::Ok, "There are presently 2 street names, entered for addition into your StreetList "
                                  "(which itself presently contains 3 items).");
    ctrlF5();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(ts.dialogs.transcript().last().text.contains(s.paths.AddStrtsPath));
    EXPECT_EQ(f().caption(), "StreetList");
    EXPECT_TRUE(f().isMdiChild());
    EXPECT_EQ(f().size(), QSize(twipsToPixels(7650), twipsToPixels(4590)));
    EXPECT_EQ(f().PendingAdditions(), 2);
    EXPECT_EQ(f().cmdAdd->text(), "&AddNewStreet");
    EXPECT_EQ(f().cmdSort->text(), "&Sort-in additions");
    EXPECT_EQ(f().cmdChangeCity->text(), "&Change/add CityNames");
    EXPECT_FALSE(f().txtNm->isVisible());
    for (QWidget* control : {static_cast<QWidget*>(f().cmdExit), static_cast<QWidget*>(f().txtGrd),
                             static_cast<QWidget*>(f().Label1)})
        EXPECT_TRUE(f().rect().contains(control->geometry())) << control->objectName().toStdString();

    frmStreetList* first = form();
    // With the window already open the menu item has to bring up the same object, not a second
    // window.
    main->menuItem("mnuStreetList")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form(), first);
    // Escape in normal mode closes the window; the Ctrl-held toolbar button opens it again.
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
    // The reminder of pending additions is given at each opening, so it is queued again before the
    // toolbar click.
    ts.dialogs.answer(Answer::Ok, "There are presently 2 street names");
    main->globalKeys().runToolbarClick(5, CtrlMask);
    QApplication::processEvents();
    EXPECT_NE(form(), nullptr);
}

TEST_F(StreetListWindowTest, StreetsAreRefusedAndAddedThroughTheEntryBoxes)
{
    openEntry();
    EXPECT_EQ(QApplication::focusWidget(), f().txtNm);
    EXPECT_FALSE(f().PrintedHeader().isEmpty());
    EXPECT_TRUE(f().Label1->isVisible());

    // One bad entry each: what is wrong, the four box texts and the start of the message expected.
    struct Refusal {
        const char* what;
        QString name, zip, city, grid;
        QString message;
    };
    // Every row has one fault and is otherwise acceptable, so the message tells which check
    // refused it.
    const std::vector<Refusal> refusals = {
        {"a blank name", "   ", "00110", "QM", "829J7", "You must enter a street name before attempting to record"},
        {"an unsplittable grid", "OAK AVE", "00110", "QM", "ABCD829J7",
         "You must enter an appropriately formatted GridReference"},
        {"a four-digit zip", "OAK AVE", "0011", "QM", "829J7", "That's not a valid zip code"},
        {"a zip with a letter", "OAK AVE", "0011X", "QM", "829J7", "That's not a valid zip code"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ts.dialogs.answer(Answer::Ok, r.message);
        enterStreet(r.name, r.zip, r.city, r.grid);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // Besides the message, a refusal must write nothing and leave the typed name in its box
        // for correction.
        EXPECT_EQ(PendingStreetAdditions(s), 0);
        EXPECT_EQ(f().txtNm->text(), r.name);
    }
    // Initials the city list lacks: the city change is offered; declined, nothing is written.
    ts.dialogs.answer(Answer::No, "There is no 'ZZ' in your current list of cities");
    enterStreet("OAK AVE", "00110", "ZZ", "829J7");
    EXPECT_EQ(PendingStreetAdditions(s), 0);
    EXPECT_EQ(f().txtCty->text(), "ZZ");

    // The name has 30 characters and the record keeps 28, so "t!" is cut off. The initials qm are
    // accepted against the listed QM, and the hyphen in the grid is dropped.
    enterStreet("Thirty Characters Long Street!", "00110", "qm", "829-J7");
    enterStreet("OAK AVE", "00120", "TL", "12A3");
    EXPECT_EQ(namesAndZips(additions()), QStringList({"Thirty Characters Long Stree 00110", "OAK AVE 00120"}));
    // The stored form: 28 characters of name, the zip, the initials in lower case as typed with a
    // blank before them, then the grid split into its parts, ending in a line end.
    EXPECT_EQ(additions().left(StreetRecord::Length),
              QByteArray("Thirty Characters Long Stree00110 qm 829  J  7\r\n"));
    EXPECT_EQ(f().PendingAdditions(), 2);
    EXPECT_TRUE(f().txtNm->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f().txtNm);

    // Escape leaves the boxes with the reminder once; again, the window closes.
    ts.dialogs.answer(Answer::Ok, "Don't forget, to make use of this added street");
    key(Qt::Key_Escape);
    EXPECT_FALSE(f().EntryMode());
    EXPECT_FALSE(f().txtNm->isVisible());
    EXPECT_TRUE(f().PrintedHeader().isEmpty());
    ts.dialogs.answer(Answer::Ok, StreetListAdvice);
    key(Qt::Key_A);
    key(Qt::Key_Escape);
    EXPECT_FALSE(f().EntryMode());
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
}

TEST_F(StreetListWindowTest, UnknownInitialsOfferTheCityChangeAndKeepTheBoxesFilled)
{
    openEntry();
    // Yes starts the city change, whose first message is then cancelled. Coming back that way must
    // leave the street as typed and not write it.
    ts.dialogs.answer(Answer::Yes, "There is no 'NW' in your current list of cities").answer(Answer::Cancel, StreetListExplain);
    enterStreet("OAK AVE", "00110", "NW", "829J7");
    EXPECT_EQ(f().txtNm->text(), "OAK AVE");
    EXPECT_EQ(f().txtGrd->text(), "829J7");
    EXPECT_EQ(PendingStreetAdditions(s), 0);
}

TEST_F(StreetListWindowTest, TheCityChangeAddsTheCityAndRewritesTheZipsStreetsOnly)
{
    // More than one station, so that a finished change has somewhere to be copied and the copy is
    // asked for.
    s.stations.StationCount = 2;
    ctrlF5();
    ASSERT_NE(form(), nullptr);
    // The copy window opens the street list as it closes.
    f().copyUpdates = [this](const QString& mode) {
        copied.append(mode);
        EXPECT_FALSE(s.catalogue.isOpen(30));
        s.catalogue.OpenStreetListFiles();
    };
    const QByteArray before = list();
    // The script walks through each refusal before the valid answer: zips of four and six digits,
    // initials of one and four characters, a city name without a comma. After a refusal the same
    // question comes again, not the whole routine.
    ts.dialogs.answer(Answer::Ok, StreetListExplain)
        .answerText("0011", "Enter the zip code that needs a different city name attached")
        .answer(Answer::Ok, "That's not a valid zip code")
        .answerText("001100")
        .answer(Answer::Ok, "That's not a valid zip code")
        .answerText("00110")
        .answerText("X", "Enter initials (two or three characters)")
        .answer(Answer::Ok, "Not a valid initial set")
        .answerText("NWTX")
        .answer(Answer::Ok, "Not a valid initial set")
        .answerText("nw")
        .answer(Answer::Yes, "There is no 'nw' in your current list of cities.  Do you wish to add it?")
        .answerText("new town wf", "Enter the full name for this city")
        .answer(Answer::Ok, "You must have a city name, followed by a comma")
        .answerText("new town, wf")
        .answer(Answer::Yes, "Ready to add the city name 'NEW TOWN, WF', with initials 'nw', to your list")
        .answer(Answer::Yes, "Ready to change all instances with zip code '00110', to city initials of 'nw'?")
        .answer(Answer::Ok, "Found -2- items matching zip code # 00110.  Of these, -2- were changed to indicate "
                            "the city of 'nw' (others, if any, already indicated such city).");
    key(Qt::Key_C);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The first two city records are skipped; the new one is appended behind them, its name turned
    // to capitals and its initials kept in lower case.
    EXPECT_EQ(test::contentOf(s.paths.CityFilePath).mid(2 * CityRecord::Length),
              test::makeCity("nw", "NEW TOWN, WF").toBytes());
    const QByteArray after = list();
    EXPECT_EQ(after.left(StreetRecord::Length), street("ASH CT", "00110", "nw").toBytes());
    // ELM ST has zip 00120, so its record must come through byte for byte. The other two, formerly
    // TL and QM, now carry nw, which makes the -2- in the message.
    EXPECT_EQ(after.mid(StreetRecord::Length, StreetRecord::Length), before.mid(StreetRecord::Length, StreetRecord::Length));
    EXPECT_EQ(after.mid(2 * StreetRecord::Length), street("MAIN ST", "00110", "nw").toBytes());
    // The plus sign in the mode goes with a run that added a city, so that the city list is sent
    // along.
    EXPECT_EQ(copied, QStringList({"StreetList+"}));
    EXPECT_EQ(QApplication::focusWidget(), f().cmdExit);
    EXPECT_TRUE(s.catalogue.isOpen(30));
    EXPECT_EQ(ts.progress.captions.first(), "Inserting a 'nw' initial for all entries with zip code '00110");
    // The progress display must be taken down once the rewriting is over.
    EXPECT_FALSE(ts.progress.showing);

    // Initials already listed copy the street list alone.
    ts.dialogs.answer(Answer::Ok, StreetListExplain)
        .answerText("00999")
        .answerText("QM")
        .answer(Answer::Yes, "Ready to change all instances with zip code '00999'")
        .answer(Answer::Ok, "Found -0- items matching zip code # 00999.  Of these, -0- were changed");
    key(Qt::Key_C);
    EXPECT_EQ(list(), after);
    // The second run matched no street at all, yet it still asks for the copy.
    EXPECT_EQ(copied, QStringList({"StreetList+", "StreetList"}));
}

TEST_F(StreetListWindowTest, TheSortInFromTheWindowSettlesThreeDuplicatesAndLeavesTheListInOrder)
{
    // MAIN ST with zip 00110 is already listed under QM, and two additions repeat it under TL and
    // XX, so the sort-in has two clashes to ask about.
    writeAdditions({street("MAIN ST", "00110", "TL"), street("BIRCH LN", "00110"), street("MAIN ST", "00110", "XX"),
                    street("#9 ALLEY", "00120")});
    ts.dialogs.answer(Answer::Ok, "There are presently 4 street names");
    ctrlF5();
    ASSERT_NE(form(), nullptr);
    ts.dialogs.answer(Answer::Ok, "This routine will sort into the main StreetList the 4 items")
        .answerOption(1, "MAIN ST                       QM  00110")
        .answerOption(2);
    key(Qt::Key_S);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The message must belong to the street list window, not to the main window behind it.
    EXPECT_EQ(ts.dialogs.transcript().last().owner, form());
    // A name starting with a sign is expected after the letters, hence #9 ALLEY at the end.
    EXPECT_EQ(namesAndZips(list()), QStringList({"ASH CT 00110", "BIRCH LN 00110", "ELM ST 00120", "MAIN ST 00110",
                                                 "MAIN ST 00110", "#9 ALLEY 00120"}));
    const QByteArray bytes = list();
    EXPECT_EQ(StreetRecord::fromBytes(bytes.mid(3 * StreetRecord::Length, StreetRecord::Length)).City, " QM");
    EXPECT_EQ(StreetRecord::fromBytes(bytes.mid(4 * StreetRecord::Length, StreetRecord::Length)).City, " XX");
    EXPECT_EQ(f().PendingAdditions(), 0);
    EXPECT_TRUE(copied.isEmpty());
    // Opens the list afresh from the station's files, so the order is checked on what was really
    // stored.
    StationStreetFiles files(s);
    ASSERT_NE(files.streetList(), nullptr);
    // The order check gives the place of the first fault, or nothing when the list is in order.
    EXPECT_FALSE(FindStreetListOrderFault(*files.streetList()).has_value());

    // The first run used up the additions, so pressing S again finds nothing to merge and says so.
    ts.dialogs.answer(Answer::Ok, "There are no add-on entries shown as needing sorted into your list.");
    key(Qt::Key_S);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(StreetListWindowTest, StartUpOffersTheSortInForAListOutOfOrderAndSortsItWithoutAdditions)
{
    // ASH CT at record 2 sorts before MAIN ST at record 1, which is why the question names record
    // 2. No additions are written, so the sort-in has to work on the list alone.
    writeList({street("MAIN ST", "00110"), street("ASH CT", "00110"), street("ELM ST", "00120")});
    ts.dialogs.answer(Answer::Yes, "is out of alphabetical order at record 2");
    CheckStreetListOrderAtStartup(*main, s);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(namesAndZips(list()), QStringList({"ASH CT 00110", "ELM ST 00120", "MAIN ST 00110"}));
    EXPECT_TRUE(s.catalogue.isOpen(30));

    // A list in order asks nothing.
    CheckStreetListOrderAtStartup(*main, s);
    // Still one dialog in total: the question of the first call. Neither a closing report nor a
    // question from the second call has been added.
    EXPECT_EQ(ts.dialogs.transcript().size(), 1);
}

// In an office of several stations the sorted list goes to the others: the window and
// the start-up's sort-in each ask the main window's requests for the copy in the
// street list's mode, over the main window.
TEST_F(StreetListWindowTest, TheCopyToTheStationsIsAskedOfTheMainWindowsRequests)
{
    auto owned = std::make_unique<test::RecordingFormRequests>();
    // The main window takes ownership below; this reference stays good as long as the window keeps
    // the object.
    test::RecordingFormRequests& requests = *owned;
    main->setFormRequests(std::move(owned));
    s.stations.StationCount = 2;
    writeList({street("MAIN ST", "00110"), street("ASH CT", "00110"), street("ELM ST", "00120")});
    ts.dialogs.answer(Answer::Yes, "is out of alphabetical order at record 2");
    CheckStreetListOrderAtStartup(*main, s);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    ASSERT_EQ(requests.requests, QStringList({"copy updates StreetList"}));
    // The main window is passed along as the widget the copy is to appear over.
    EXPECT_EQ(requests.widgets[0], QList<const QWidget*>({main.get()}));

    ctrlF5();
    ASSERT_NE(form(), nullptr);
    // The callback is left as installed here, unlike in the other tests, to prove that it leads to
    // the main window's requests.
    ASSERT_TRUE(f().copyUpdates);
    f().copyUpdates(QStringLiteral("StreetList+"));
    EXPECT_EQ(requests.requests.last(), QStringLiteral("copy updates StreetList+"));
    EXPECT_EQ(requests.widgets.last(), QList<const QWidget*>({main.get()}));
}

TEST_F(StreetListWindowTest, AnAdditionThatCannotBeWrittenIsToldWithTheFileAndKeepsTheBoxes)
{
    openEntry();
    // A folder placed at the path of the additions file makes writing there fail. It is made after
    // the window is open, so that opening is not disturbed.
    ASSERT_TRUE(QDir().mkpath(s.paths.AddStrtsPath));
    ts.dialogs.answer(Answer::Ok, "Unable to write '" + s.paths.AddStrtsPath);
    enterStreet("OAK AVE", "00110", "QM", "829J7");
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(f().txtNm->text(), "OAK AVE");
    EXPECT_EQ(f().txtGrd->text(), "829J7");
    // The count and the added flag must follow the file and not the attempt, or the window would
    // later remind the user of a street that was not stored.
    EXPECT_EQ(f().PendingAdditions(), 0);
    EXPECT_FALSE(f().StreetAdded());
}

} // namespace
} // namespace wf
