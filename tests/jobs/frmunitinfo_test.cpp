/*
 * Drives the unit info sheet as a user would, with clicks and keystrokes, and checks its captions,
 * button states and boxes together with the rows that end up in the unit database. The fixture
 * supplies a station, a main window, a calling form and a second database handle for setting up
 * units and reading results back. Dialog answers are queued before the action that raises the
 * dialogs, in the order they will appear, and a pending count of zero afterwards shows that the
 * queued answers were used. Later tests open the sheet from a job review window and from a call
 * sheet, and check that links are written back there. Two tests bring in competing database
 * connections, and the last one checks the matching rules without any window.
 */
#include "files/callsheetfile.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/textbox.h"
#include "core/records.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "jobs/unitentry.h"
#include "jobs/uislink.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;

// Shared by the two tests that answer the password dialog, so a changed wording has to be
// corrected in one place.
const QString UnitSheetPasswordPrompt = QStringLiteral("Enter your manager/controller password");

// GoogleTest builds a new fixture for each test, so unit numbering starts over. Tests count on
// this: the second unit added is expected under "Editing Item # 2", and the locked database test
// asks for the jobs of unit 1.
class UnitInfoSheet : public ::testing::Test {
protected:
    // The checks here are EXPECT because the ASSERT macros return from the function and cannot be
    // used in a constructor. A failed setup is therefore reported, but the test body still runs.
    UnitInfoSheet()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        caller = new Form(main.get());
        caller->setObjectName(QStringLiteral("frmCaller"));
        caller->setTwipsGeometry(0, 0, 9000, 6000);
        db = std::make_unique<UnitInfoDatabase>(s);
        EXPECT_TRUE(db->OpenUnitInfoDatabase());
    }
    // The order matters: the database handle goes first, then the main window, and then the
    // deferred deletes are flushed. This body runs before the members are destroyed, so windows
    // deleted late still find the station alive.
    ~UnitInfoSheet() override
    {
        db.reset();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Type and make are looked up first and added only if absent, with 0 standing for no entry, so
    // repeated calls with WASHER share one list entry. The model is derived from the serial:
    // AB1235 gets M-AB1235, which the edit test relies on. Returns the new unit's ID.
    qint32 addUnit(const QString& type, const QString& make, const QString& serial)
    {
        UnitRecord unit;
        unit.TypeID = db->findListEntry(UnitList::Types, type).value_or(0);
        if (unit.TypeID == 0)
            unit.TypeID = db->addListEntry(UnitList::Types, type);
        unit.MakeID = db->findListEntry(UnitList::Makes, make).value_or(0);
        if (unit.MakeID == 0)
            unit.MakeID = db->addListEntry(UnitList::Makes, make);
        unit.ModelNumber = QStringLiteral("M-") + serial;
        unit.SerialNumber = serial;
        return db->addUnit(unit);
    }
    // Opens the sheet on behalf of a form, the fixture's caller unless another is given. A unit of
    // 0 means that nothing is submitted. Events are processed before returning so that the tests
    // see the sheet settled.
    frmUnitInfo* open(const QString& context, qint32 unit, Form* from = nullptr)
    {
        frmUnitInfo* sheet = ShowUnitInfoForRequest(*main, s, from ? *from : *caller, context, unit);
        QApplication::processEvents();
        return sheet;
    }
    // Sends the text key by key, so whatever reacts to each keystroke runs as it would for a user.
    // Text already in the box is kept: typing Z after M-AB1235 gives M-AB1235Z, so a test that
    // wants to replace the content clears the box first.
    void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    // Saving and loading are separate steps, and the tests that need a password do both before
    // opening the sheet. A failed ASSERT leaves only this helper, not the calling test.
    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    // The order of this list is the order of the true and false values in the tests: make new,
    // find, show jobs, edit, undo, save, delete, sever, okay. Changing it means changing each
    // expected list. The Exit button is not covered.
    static QList<bool> buttons(const frmUnitInfo& w)
    {
        QList<bool> on;
        for (QPushButton* b : {w.cmdMakeNew, w.cmdFind, w.cmdShowJobs, w.cmdEdit, w.cmdUndo, w.cmdSave, w.cmdDelete,
                               w.cmdSever, w.cmdOkay})
            on << b->isEnabled();
        return on;
    }

    // Members are built in the order declared, so the station must stand before the reference
    // taken from it. The constructor body runs after the last member, so the sound recorder
    // already exists when the main window is made.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    Form* caller = nullptr;
    std::unique_ptr<UnitInfoDatabase> db;
    RecordingSound sound;
};

// Covers three ways of opening: with no unit, with a unit on file, and with a number that has no
// unit behind it.
TEST_F(UnitInfoSheet, OpensInTheStartStateOrOnTheSubmittedUnitOrItsDeadLink)
{
    const qint32 washer = addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Form"));
    // In the start state only make new and find can be used, since no unit is shown for the others
    // to act on.
    EXPECT_EQ(buttons(*w), (QList<bool>{true, true, false, false, false, false, false, false, false}));
    EXPECT_FALSE(w->txtMdl->isEnabled());
    // The sheet is closed and the events are run before the next opening, so that each case begins
    // with a sheet opened afresh.
    w->cmdExit->click();
    QApplication::processEvents();

    w = open(QStringLiteral("Callsheet"), washer);
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Sheet  (1st of 1 items currently in file)"));
    EXPECT_EQ(w->cboType->currentText(), QStringLiteral("WASHER"));
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("AB1234"));
    // The shown unit is the submitted one, so there is nothing to connect: Okay is disabled and
    // Sever is enabled. Back color 15 goes with this state; the edit test sees 7 on a unit other
    // than the submitted one.
    EXPECT_EQ(w->cmdOkay->text(), QStringLiteral("Already Callsheet Connected"));
    EXPECT_EQ(buttons(*w), (QList<bool>{true, true, true, true, false, false, true, true, false}));
    EXPECT_EQ(w->backColorOf(w->txtMdl), 15);
    w->cmdExit->click();
    QApplication::processEvents();

    // A dead link still shows its number, and Sever is the one button enabled beyond the start
    // state, so the link can be removed although its unit does not exist.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate UnitInfoSheet # 77"));
    w = open(QStringLiteral("WipRecord"), 77);
    EXPECT_EQ(w->lblID->text(), QStringLiteral("77"));
    EXPECT_EQ(buttons(*w), (QList<bool>{true, true, false, false, false, false, false, true, false}));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(UnitInfoSheet, FindByPositionAsksAgainOutOfRangeAndByNumberAndSerial)
{
    // The number is padded to three digits, so the units run from SER001 to SER010. In a new
    // database the position, the ID and the serial's number therefore agree, which lets each
    // search be checked by the serial it lands on.
    for (int i = 1; i <= 10; ++i)
        addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("SER%1").arg(i, 3, 10, QLatin1Char('0')));
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), 0);
    // One click uses all four answers. With ten units on file, 0 and 11 fall outside 1 to 10 and
    // the question is repeated until 3 is accepted.
    t.dialogs.answerOption(1, QStringLiteral("record &Position"));
    t.dialogs.answerText(QStringLiteral("0"), QStringLiteral("(any value between 1 and 10"));
    t.dialogs.answerText(QStringLiteral("11"), QStringLiteral("Enter the desired record Position"));
    t.dialogs.answerText(QStringLiteral("3"), QStringLiteral("Enter the desired record Position"));
    w->cmdFind->click();
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Sheet  (3rd of 10 items currently in file)"));
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("SER003"));
    EXPECT_EQ(w->cmdOkay->text(), QStringLiteral("Okay (connect to Callsheet)"));

    // Unlike a position out of range, an unknown ID ends the search with a message, so the second
    // try needs its own click and its own choice of option.
    t.dialogs.answerOption(2);
    t.dialogs.answerText(QStringLiteral("99"), QStringLiteral("Enter the desired record ID #"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, no record found with that ID #"));
    w->cmdFind->click();
    t.dialogs.answerOption(2);
    t.dialogs.answerText(QStringLiteral("7"));
    w->cmdFind->click();
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("SER007"));

    t.dialogs.answerOption(3);
    w->cmdFind->click();
    ASSERT_TRUE(w->cboFindItem->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Find the SerialNumber for the item wanted"));
    // Item views take mouse input on their viewport, so the click goes there and not to the list
    // itself. Rows count from 0, which makes row 8 the ninth serial, SER009.
    QTest::mouseClick(w->cboFindItem->viewport(), Qt::LeftButton, {},
                      w->cboFindItem->visualItemRect(w->cboFindItem->item(8)).center());
    EXPECT_FALSE(w->cboFindItem->isVisible());
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("SER009"));

    // Paging: Ctrl+Page Down to the last, Page Down past it beeps and stays.
    QTest::keyClick(w->cmdOkay, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("SER010"));
    QTest::keyClick(w->cmdOkay, Qt::Key_PageDown);
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("SER010"));
    EXPECT_EQ(sound.beeps, 1);
    // Going back one from SER010 gives SER009, which shows that the refused step past the end did
    // not move the position.
    QTest::keyClick(w->cmdOkay, Qt::Key_PageUp);
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("SER009"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(UnitInfoSheet, TypeAheadCompletesAndGivesWayAsTyped)
{
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    addUnit(QStringLiteral("DRYER"), QStringLiteral("GE"), QStringLiteral("AB1235"));
    frmUnitInfo* w = open(QStringLiteral("WipArc"), 0);
    // Making a new unit is refused for this calling context, and the caption shows that the sheet
    // stays in its start state.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Not presently setup to create new UIS Sheets from this context."));
    w->cmdMakeNew->click();
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Form"));

    // Changing the context on the open sheet is enough for the next click to succeed, so the check
    // is made at the click and not only at opening.
    w->CalledBy = QStringLiteral("Callsheet");
    w->cmdMakeNew->click();
    QLineEdit* edit = w->cboType->lineEdit();
    // The first letter brings up the whole entry, but the cursor stays behind the typed part, at
    // 1, so the next key continues from there.
    type(edit, QStringLiteral("w"));
    EXPECT_EQ(edit->text(), QStringLiteral("WASHER"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    // The typed letter replaces the completed rest and this keystroke completes nothing: WASHER
    // becomes Wa, with the capital W left from the entry. The third letter completes again, with
    // the cursor at 3.
    type(edit, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("Wa"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    type(edit, QStringLiteral("s"));
    EXPECT_EQ(edit->text(), QStringLiteral("WASHER"));
    EXPECT_EQ(edit->cursorPosition(), 3);
    // Backspace over the completion and a character matching nothing.
    QTest::keyClick(edit, Qt::Key_End);
    // Six strokes, one for each letter of WASHER, empty the box from the end.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, QStringLiteral("q"));
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    // A blank at the end of the type is dropped.
    type(edit, QStringLiteral(" "));
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    EXPECT_TRUE(w->entryChanged());
    // With just a type entered, Undo is the only button enabled; Save and Okay stay off while the
    // other boxes are empty.
    EXPECT_EQ(buttons(*w), (QList<bool>{false, false, false, false, true, false, false, false, false}));
}

// The serials on file are deliberately out of order: 8 in the first row, 7 in the last. Counting
// on from the last row gives PSEUDO8, which is taken, so the new unit has to become PSEUDO9.
TEST_F(UnitInfoSheet, PseudoSerialsFollowTheLastInTableOrderAndTwoStationsNeverCollide)
{
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("PSEUDO8"));
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("PSEUDO7"));
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), 0);
    w->cmdMakeNew->click();
    type(w->cboType->lineEdit(), QStringLiteral("WASHER"));
    type(w->cboMake->lineEdit(), QStringLiteral("GE"));
    type(w->txtMdl, QStringLiteral("WTW5000"));
    // The bare word in lower case is a request for a number; saving replaces it with the serial
    // drawn. The date is rewritten on saving too, from 3/14/2019 to 03/14/19.
    type(w->txtSrl, QStringLiteral("pseudo"));
    type(w->txtPrchsDt, QStringLiteral("3/14/2019"));
    w->cmdSave->click();
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("PSEUDO9"));
    EXPECT_EQ(w->txtPrchsDt->text(), QStringLiteral("03/14/19"));
    EXPECT_EQ(w->cboDealer->currentText(), QString());
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Sheet  (3rd of 3 items currently in file)"));

    // Two stations drawing at once each get numbers of their own.
    TestStation second(t);
    std::vector<QString> serials[2];
    // Each thread opens a database object of its own, because a Qt SQL connection may be used only
    // in the thread that created it. If opening fails the list stays empty, and the size checks
    // after the join report it.
    const auto addMany = [](Environment& env, const QString& folder, std::vector<QString>& got) {
        UnitInfoDatabase own(env, folder);
        if (!own.OpenUnitInfoDatabase())
            return;
        for (int i = 0; i < 15; ++i) {
            UnitRecord unit;
            unit.ModelNumber = QStringLiteral("X");
            // The serial drawn is put into the record passed in, which is where the next line
            // reads it.
            AddUnitWithPseudoSerial(own, unit);
            got.push_back(unit.SerialNumber);
        }
        own.CloseUnitInfoDatabase();
    };
    // A thread copies its arguments unless they are wrapped, so the environment and the result
    // list go by reference. The lists may be read only after both joins.
    std::thread a(addMany, std::ref(t.env), t.netDataFolder(), std::ref(serials[0]));
    std::thread b(addMany, std::ref(second.env), second.netDataFolder(), std::ref(serials[1]));
    a.join();
    b.join();
    ASSERT_EQ(serials[0].size(), 15u);
    ASSERT_EQ(serials[1].size(), 15u);
    QSet<QString> all;
    for (const auto& list : serials)
        for (const QString& serial : list)
            all.insert(serial);
    // A set drops duplicates, so 30 entries mean that no serial was given out twice. The count of
    // 33 is the three earlier units plus twice 15, all in the one database.
    EXPECT_EQ(all.size(), 30);
    EXPECT_EQ(db->unitCount(), 33);
}

TEST_F(UnitInfoSheet, F1GivesTheFirstPseudoSerialAndAShortSerialAsksFirst)
{
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), 0);
    w->cmdMakeNew->click();
    w->txtSrl->setFocus();
    EXPECT_TRUE(w->lblGetPseudoNmbr->isVisible());
    QTest::keyClick(w->txtSrl, Qt::Key_F1);
    // The only serial on file is AB1234, which is no pseudo serial, so numbering begins at 1.
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("PSEUDO1"));

    w->txtSrl->clear();
    type(w->cboType->lineEdit(), QStringLiteral("WASHER"));
    type(w->cboMake->lineEdit(), QStringLiteral("GE"));
    type(w->txtMdl, QStringLiteral("M"));
    // The serial already on file is announced while it is typed.
    t.dialogs.answer(Answer::No, QStringLiteral("There's already an entry with this serial number."));
    // One answer is enough for six keystrokes: the prefixes up to AB123 match no unit, and the
    // question comes when the 4 completes the serial.
    type(w->txtSrl, QStringLiteral("AB1234"));
    w->txtSrl->clear();
    type(w->txtSrl, QStringLiteral("XYZ"));
    // The question asks for consent to refrain, so Yes means not saving: the count stays at 1 and
    // the save is marked as declined. The No queued for the next click lets the short serial
    // through.
    t.dialogs.answer(Answer::Yes, QStringLiteral("It is highly unlikely"));
    w->cmdSave->click();
    EXPECT_TRUE(w->saveDeclined());
    EXPECT_EQ(db->unitCount(), 1);
    t.dialogs.answer(Answer::No, QStringLiteral("Do you consent to refrain"));
    w->cmdSave->click();
    EXPECT_EQ(db->unitCount(), 2);
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("XYZ"));

    // Editing: the unit's own serial typed back is no duplicate.
    w->cmdEdit->click();
    EXPECT_EQ(w->caption(), QStringLiteral("Editing Item # 2"));
    w->txtSrl->clear();
    // Typing XYZ9 passes through XYZ, the unit's own serial, and no answer is queued for either
    // pass.
    type(w->txtSrl, QStringLiteral("XYZ9"));
    w->txtSrl->clear();
    type(w->txtSrl, QStringLiteral("XYZ"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(UnitInfoSheet, NewTypeAndMakeNeedThePasswordOnceAndARefusedSaveKeepsTheEntry)
{
    setPassword();
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), 0);
    w->cmdMakeNew->click();
    type(w->cboType->lineEdit(), QStringLiteral("RANGE"));
    type(w->cboMake->lineEdit(), QStringLiteral("Viking"));
    type(w->txtMdl, QStringLiteral("VGR5"));
    type(w->txtSrl, QStringLiteral("VK0001"));
    // RANGE and Viking are on neither list, so saving needs the password. Cancelling leaves the
    // entry in place, marks both boxes with back color 14 and adds no unit.
    t.dialogs.answer(Answer::Cancel, QStringLiteral("You'll have to enter your password"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Absent properly adding in new items"));
    w->cmdSave->click();
    EXPECT_EQ(w->backColorOf(w->cboType), 14);
    EXPECT_EQ(w->backColorOf(w->cboMake), 14);
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("VK0001"));
    EXPECT_EQ(db->unitCount(), 1);

    // Another station takes the serial meanwhile: the store refuses, the entry stays.
    {
        UnitInfoDatabase other(s);
        ASSERT_TRUE(other.OpenUnitInfoDatabase());
        UnitRecord unit;
        unit.SerialNumber = QStringLiteral("VK0001");
        other.addUnit(unit);
    }
    t.dialogs.answer(Answer::Ok, QStringLiteral("You'll have to enter your password"));
    // The password was saved as Kettle and is given here as kettle; the list entries found below
    // show that it is accepted regardless of case.
    t.dialogs.expect(DialogKind::Custom, UnitSheetPasswordPrompt, DialogReply{0, QStringLiteral("kettle"), true});
    // This answer names no text because the check is made afterwards, on the title of the last
    // dialog in the transcript.
    t.dialogs.answer(Answer::Ok);
    w->cmdSave->click();
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Error # 3022"));
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("VK0001"));
    EXPECT_EQ(w->caption(), QStringLiteral("Making a new entry . . ."));
    // The type and make were added before the unit was refused, and they stay. Both lookups below
    // use a different case from what was typed, so list entries are found regardless of case.
    EXPECT_EQ(w->backColorOf(w->cboType), 15);
    EXPECT_TRUE(db->findListEntry(UnitList::Types, QStringLiteral("range")).has_value());
    EXPECT_TRUE(db->findListEntry(UnitList::Makes, QStringLiteral("VIKING")).has_value());

    // No password answer is queued for this save: the type and make are on their lists by now, so
    // only the serial has to change.
    w->txtSrl->clear();
    type(w->txtSrl, QStringLiteral("VK0002"));
    w->cmdSave->click();
    const std::optional<UnitRecord> saved = db->findUnitBySerial(QStringLiteral("VK0002"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->TypeID, *db->findListEntry(UnitList::Types, QStringLiteral("RANGE")));
    EXPECT_EQ(w->cboMake->currentText(), QStringLiteral("Viking"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(UnitInfoSheet, DeleteIsRefusedWhileAJobLinksTheUnit)
{
    const qint32 linked = addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    const qint32 loose = addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1235"));
    db->addLink(linked, 10042);
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), linked);
    // The refusal lists the linked job, and the unit must still be on file after the click.
    t.dialogs.answer(Answer::Ok, QStringLiteral("           10042\n"));
    w->cmdDelete->click();
    EXPECT_TRUE(db->findUnit(linked).has_value());
    t.dialogs.answer(Answer::Ok, QStringLiteral("These are the jobs presently linked to this item:\n\n           10042\n"));
    w->cmdShowJobs->click();

    QTest::keyClick(w->cmdExit, Qt::Key_PageDown);
    EXPECT_EQ(w->shownUnit(), loose);
    t.dialogs.answer(Answer::Ok, QStringLiteral("This will delete the current record?"));
    // Here Ok confirms the deletion, as no job links this unit. The sheet then moves to the
    // remaining unit instead of staying on the deleted one.
    w->cmdDelete->click();
    EXPECT_FALSE(db->findUnit(loose).has_value());
    EXPECT_EQ(w->shownUnit(), linked);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The JobsCurrent window's job: the unit is linked, shown on the window, and severed.
TEST_F(UnitInfoSheet, OkayLinksTheJobOfTheJobsCurrentWindowAndSeverRemovesIt)
{
    s.techs.TechCount = 1;
    JobRecord job;
    job.InvoiceNumber = 10007;
    job.Status = WorkingToSchedule;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Bayside Cafe");
    job.ItemType = QStringLiteral("WASHER");
    job.Make = QStringLiteral("Maytag");
    {
        // The braces close the file, which flushes the record to disk, before the review window is
        // set up and loads it.
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(job.toRecord());
    }
    const qint32 unit = addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    InstallWipReview(*main, s);
    frmWipReview& review = WipReviewFormOf(*main, s);
    review.ShowForKey();
    QApplication::processEvents();
    ASSERT_EQ(review.Loaded.InvNmbr, 10007);

    // The context carries no job number, so the job to link comes from the review window passed as
    // the calling form. It has no unit yet, hence the 0.
    frmUnitInfo* w = open(QStringLiteral("WipRecord"), 0, &review);
    t.dialogs.answerOption(2);
    t.dialogs.answerText(QString::number(unit));
    w->cmdFind->click();
    // The job says Maytag and the unit GE. Yes lets the unit overwrite the job's text, which is
    // why the make box reads GE afterwards.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to replace the Type and Make text within the JobRecord?"));
    QTest::keyClick(w->cmdOkay, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(db->linkExists(unit, 10007));
    // The link is kept in two places, as a row in the unit database and as a number on the job.
    // Both are checked here after linking and again after severing.
    EXPECT_EQ(review.Loaded.UisNmbr, unit);
    EXPECT_EQ(review.optUisConnection->text(), QStringLiteral("*UIS # %1*").arg(unit));
    EXPECT_EQ(review.txtApplMk->text(), QStringLiteral("GE"));

    w = open(QStringLiteral("WipRecord"), unit, &review);
    t.dialogs.answer(Answer::Ok, QStringLiteral("This will sever the link between Job # 10007 and UIS # %1.").arg(unit));
    w->cmdSever->click();
    EXPECT_FALSE(db->linkExists(unit, 10007));
    EXPECT_EQ(review.Loaded.UisNmbr, 0);
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Form"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(UnitInfoSheet, EditUndoAndSaveAndTheOkayCaptionsFollowTheShownUnit)
{
    const qint32 first = addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    const qint32 second = addUnit(QStringLiteral("DRYER"), QStringLiteral("GE"), QStringLiteral("AB1235"));
    frmUnitInfo* w = open(QStringLiteral("Callsheet"), first);
    EXPECT_FALSE(w->cmdOkay->isEnabled());
    QTest::keyClick(w->cmdExit, Qt::Key_PageDown);
    // Paging away from the submitted unit turns the connection buttons around: Okay offers a new
    // connection, and Sever is off because this unit is not the linked one.
    EXPECT_EQ(w->shownUnit(), second);
    EXPECT_EQ(w->cmdOkay->text(), QStringLiteral("Make New Connection?"));
    EXPECT_TRUE(w->cmdOkay->isEnabled());
    EXPECT_FALSE(w->cmdSever->isEnabled());
    EXPECT_EQ(w->backColorOf(w->txtMdl), 7);

    w->cmdEdit->click();
    EXPECT_EQ(w->caption(), QStringLiteral("Editing Item # 2"));
    EXPECT_TRUE(w->txtMdl->isEnabled());
    type(w->txtMdl, QStringLiteral("X"));
    EXPECT_EQ(buttons(*w), (QList<bool>{false, false, false, false, true, true, false, false, true}));
    // Undo restores the stored text but does not leave editing, so the model box stays enabled and
    // can be typed in again at once.
    w->cmdUndo->click();
    EXPECT_EQ(w->txtMdl->text(), QStringLiteral("M-AB1235"));
    EXPECT_TRUE(w->txtMdl->isEnabled());
    type(w->txtMdl, QStringLiteral("Z"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to save your edits?"));
    // Escape on a changed entry asks before leaving. Yes saves to the same unit, so the count
    // stays at 2, and the sheet returns to viewing with its boxes disabled.
    QTest::keyClick(w->txtMdl, Qt::Key_Escape);
    EXPECT_EQ(db->findUnit(second)->ModelNumber, QStringLiteral("M-AB1235Z"));
    EXPECT_EQ(db->unitCount(), 2);
    EXPECT_EQ(w->caption(), QStringLiteral("Unit Info Sheet  (2nd of 2 items currently in file)"));
    EXPECT_FALSE(w->txtMdl->isEnabled());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(UnitInfoSheet, ReplacingALinkChangesOnlyTheRowOfTheSheetsJob)
{
    const qint32 old = addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    const qint32 other = addUnit(QStringLiteral("DRYER"), QStringLiteral("GE"), QStringLiteral("AB1235"));
    // The old unit serves two jobs, so a replacement that went by unit alone would also move job
    // 10001. Only the row for 10007, the job named in the context, may change.
    db->addLink(old, 10001);
    db->addLink(old, 10007);
    frmUnitInfo* w = open(QStringLiteral("Job 10007"), old);
    QTest::keyClick(w->cmdExit, Qt::Key_PageDown);
    ASSERT_EQ(w->shownUnit(), other);
    t.dialogs.answerOption(2, QStringLiteral("&Replace the submitted link?"));
    w->cmdOkay->click();
    QApplication::processEvents();
    EXPECT_TRUE(db->linkExists(old, 10001));
    EXPECT_FALSE(db->linkExists(old, 10007));
    EXPECT_TRUE(db->linkExists(other, 10007));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A right click on a call sheet's make box: a new unit from the sheet's type and make,
// and its link written back into the make box.
TEST_F(UnitInfoSheet, ARightClickOnTheMakeBoxOpensTheSheetAndOkayWritesTheLink)
{
    setPassword();
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    CallsheetWindowSet& windows = InstallCallsheetWindows(*main, s);
    QApplication::processEvents();
    frmCallSheet& sheet = *windows.window(1);
    windows.page.ActiveCallsheet = 1;
    sheet.txtBox[10]->setText(QStringLiteral("W/D"));
    // This has the form of a link but no number in it, so the click gives a message instead of
    // looking for a unit.
    sheet.txtBox[11]->setText(QStringLiteral("[UIS # x]"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to extract a useable UnitID Number"));
    QTest::mouseClick(sheet.txtBox[11]->viewport(), Qt::RightButton);
    EXPECT_EQ(t.dialogs.pending(), 0);

    sheet.txtBox[11]->setText(QStringLiteral("Speed Queen"));
    QTest::mouseClick(sheet.txtBox[11]->viewport(), Qt::RightButton);
    QApplication::processEvents();
    auto* w = qobject_cast<frmUnitInfo*>(Form::findLoaded(QStringLiteral("frmUnitInfo")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CalledBy, QStringLiteral("Callsheet"));
    w->cmdMakeNew->click();
    EXPECT_EQ(w->cboType->currentText(), QStringLiteral("W/D"));
    EXPECT_EQ(w->cboMake->currentText(), QStringLiteral("Speed Queen"));
    // Boxes filled from the call sheet do not count as changes; only what is typed afterwards
    // makes the entry changed.
    EXPECT_FALSE(w->entryChanged());
    type(w->txtMdl, QStringLiteral("SQ100"));
    type(w->txtSrl, QStringLiteral("SQ0001"));
    // Both the type and the make are new to the lists, yet one password covers them. The single
    // Okay click saves the unit, links it and writes back to the call sheet.
    t.dialogs.answer(Answer::Ok, QStringLiteral("You'll have to enter your password"));
    t.dialogs.expect(DialogKind::Custom, UnitSheetPasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    w->cmdOkay->click();
    QApplication::processEvents();
    const std::optional<UnitRecord> saved = db->findUnitBySerial(QStringLiteral("SQ0001"));
    ASSERT_TRUE(saved.has_value());
    // The link text takes the place of the make, while the type box keeps W/D and the page is
    // marked as edited.
    EXPECT_EQ(sheet.txtBox[11]->text(), MakeUisLink(saved->unitID));
    EXPECT_EQ(sheet.txtBox[10]->text(), QStringLiteral("W/D"));
    EXPECT_TRUE(windows.page.CallsheetEdited);
    EXPECT_EQ(t.dialogs.pending(), 0);

    // A type with "/" from its third character on stays out of the type box.
    sheet.txtBox[10]->setText(QStringLiteral("WASH/DRY"));
    sheet.txtBox[11]->setText(QStringLiteral("Bosch"));
    QTest::mouseClick(sheet.txtBox[11]->viewport(), Qt::RightButton);
    QApplication::processEvents();
    w = qobject_cast<frmUnitInfo*>(Form::findLoaded(QStringLiteral("frmUnitInfo")));
    ASSERT_NE(w, nullptr);
    w->cmdMakeNew->click();
    EXPECT_EQ(w->cboType->currentText(), QString());
    EXPECT_EQ(w->cboMake->currentText(), QStringLiteral("Bosch"));
}

// Another connection holds the database past the busy time: the add fails with the
// store's error, the entry stays in the boxes and the job is linked to nothing.
TEST_F(UnitInfoSheet, AnAddRefusedByALockedDatabaseTellsTheErrorAndLinksNothing)
{
    addUnit(QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    frmUnitInfo* w = open(QStringLiteral("Job 10007"), 0);
    w->cmdMakeNew->click();
    type(w->cboType->lineEdit(), QStringLiteral("WASHER"));
    type(w->cboMake->lineEdit(), QStringLiteral("GE"));
    type(w->txtMdl, QStringLiteral("WTW5000"));
    type(w->txtSrl, QStringLiteral("CD5678"));
    {
        // The connection has its own name so that it is separate from those the program uses. The
        // braces end the query and the handle before the connection is removed, as Qt requires.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unitsheet.holder"));
        holder.setDatabaseName(db->UnitInfoDbPath());
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        // An exclusive SQLite transaction keeps other connections from writing until the rollback,
        // so the add cannot go through.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        t.dialogs.answer(Answer::Ok);
        t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to save this record"));
        w->cmdOkay->click();
        lock.exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unitsheet.holder"));
    ASSERT_GE(t.dialogs.transcript().size(), 2);
    // The error dialog comes next to last, before the message that the record was not saved. Only
    // the start of its title is compared, which leaves the error number open.
    EXPECT_TRUE(t.dialogs.transcript()[t.dialogs.transcript().size() - 2].title.startsWith(QStringLiteral("Error # ")));
    EXPECT_EQ(w->caption(), QStringLiteral("Making a new entry . . ."));
    EXPECT_EQ(w->txtSrl->text(), QStringLiteral("CD5678"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(db->unitCount(), 1);
    EXPECT_TRUE(db->jobsForUnit(1).isEmpty());

    // Once the lock is gone the same Okay adds the unit and links it to the job.
    w->cmdOkay->click();
    QApplication::processEvents();
    const std::optional<UnitRecord> saved = db->findUnitBySerial(QStringLiteral("CD5678"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(db->linkExists(saved->unitID, 10007));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST(UnitEntryRules, TheSlashRuleAndTheListMatch)
{
    // Only the position of the slash decides: in W/D it is the second character, in WA/DR the
    // third.
    EXPECT_FALSE(HasSlashFromThirdCharacter(QStringLiteral("W/D")));
    EXPECT_TRUE(HasSlashFromThirdCharacter(QStringLiteral("WA/DR")));
    const QStringList entries{QStringLiteral("DRYER"), QStringLiteral("WASHER"), QStringLiteral("WINE COOLER")};
    // Both WASHER and WINE COOLER begin with w, and the earlier entry wins. Typing wi rules out
    // WASHER. Case is ignored, and the result is the entry as it stands in the list.
    EXPECT_EQ(FindListMatch(entries, 1, QStringLiteral("w")), QStringLiteral("WASHER"));
    EXPECT_EQ(FindListMatch(entries, 2, QStringLiteral("wi")), QStringLiteral("WINE COOLER"));
    // Empty text matches no entry rather than the first one, and gives an empty result just as
    // unknown text does.
    EXPECT_EQ(FindListMatch(entries, 1, QString()), QString());
    EXPECT_EQ(FindListMatch(entries, 2, QStringLiteral("xx")), QString());
}

} // namespace
} // namespace wf
