/*
 * Drives the parts request window as a clerk would, with key presses and mouse clicks sent through
 * a main menu that is really shown. Each test works on a temporary station: it files request
 * records, opens the window, acts on it, and then checks captions, boxes, focus, beeps and the
 * contents of the request file. Questions the window raises are answered from a script, so an
 * answer has to be queued on t.dialogs before the click or key that brings the question up.
 * Requests to open other windows end in a recorder, and beeps are counted instead of heard. Record
 * numbers start at 1 and follow the order of filing.
 */
#include "parts/ui/frmprtsrqst.h"
#include "files/partsarchive.h"

#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/partsrequest.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "parts/partsordering.h"
#include "parts/partspurge.h"
#include "program/ui/autoarchivelink.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "shell/ui/textbox.h"
#include "startup/managerpassword.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"
#include "support/tab_walk.h"
#include "parts/partsrequest_fixture.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::requestOf;
using test::TestStation;

const QString PasswordPrompt = QStringLiteral("Enter your manager/controller password");

class PartsRequestForm : public ::testing::Test {
protected:
    // The main menu has to be exposed before a test starts, because focus and key events depend on
    // an active window. InstallPartsRequests then connects the menu to this station's requests.
    // The recorder goes in last and replaces whatever form requests the menu held before.
    PartsRequestForm()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallPartsRequests(*main, s);
        recorder = new test::RecordingFormRequests;
        main->setFormRequests(std::unique_ptr<FormRequests>(recorder));
    }
    // The menu goes first, while the station it was built on still exists. Windows closed with
    // deleteLater are freed only when their DeferredDelete events are delivered, and no event loop
    // runs after the test body, so the events are sent here by hand.
    ~PartsRequestForm() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void file(const std::vector<PartsRequestRecord>& requests)
    {
        for (const PartsRequestRecord& request : requests)
            AppendPartsRequest(s, request);
    }
    // The whole request file as raw bytes. Comparing two copies shows a change in any record,
    // including fields that have no box in the window.
    QByteArray stored() const { return t.readFile(s.paths.PrtsRqstPath); }
    // Null once the window is closed, which is how the tests tell a completed Exit from a refused
    // one.
    frmPrtsRqst* form() const
    {
        return qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
    }
    // Sends the shortcut to whatever has the focus, or to the menu when nothing has, so it also
    // works after an earlier request window was closed. The reference is for the window just
    // opened; after a close, call this again or ask form().
    frmPrtsRqst& altF8()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F8, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    // A key where the focus is in the window.
    void key(frmPrtsRqst& w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus is looked up anew for each key, since the key before may have moved it. If it
        // lies outside the window, the key goes to the window itself and not to the main menu.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && w.isAncestorOf(focused) ? focused : static_cast<QWidget*>(&w), k, modifiers);
        QApplication::processEvents();
    }
    // Replaces the text by keystrokes and not with setText, so length limits and the marking of
    // the entry as changed work as they do for typing. An empty text leaves the box cleared.
    void retype(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
    }
    void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Item number and item count of each record in file order, so {2, 3} stands for "2 of 3". It
    // reads the file and not the window, and so shows what renumbering really wrote.
    std::vector<std::pair<int, int>> numberings()
    {
        std::vector<std::pair<int, int>> found;
        for (qint64 n = 1; n <= PartsRequestCount(s); ++n) {
            const PartsRequestRecord r = ReadPartsRequest(s, n);
            found.emplace_back(r.RqstNmbr, r.RqstQty);
        }
        return found;
    }
    // Comes from the station's clock, the one the saved request date is also checked against, so
    // the result does not depend on the day the tests run.
    QString today() const { return FormatDate(t.clock.today(), QStringLiteral("m/d/yy")); }

    // The order of these members matters: s refers into t, and the menu is built on t, so t has to
    // be constructed first and destroyed last.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    // Owned by main once the constructor has handed it over; the pointer is kept only to look at
    // the requests and is dead after main.reset().
    test::RecordingFormRequests* recorder = nullptr;
    // Counts from zero for each test. Checks on beeps are therefore running totals, unless a test
    // notes the count first.
    RecordingSound sound;
};

TEST_F(PartsRequestForm, AltF8ShowsTheFirstRequestWithTheControlsOfTheTable)
{
    // Two invoices are mixed on purpose. The caption counts all records in the file, here 3, while
    // the item box counts within the invoice, here "1 of 2".
    file({requestOf(34953, 1, 2, "drive belt"), requestOf(40001, 1, 1, "pump"), requestOf(34953, 2, 2, "motor")});
    // Switched on beforehand so that the check below proves that opening the window switches it
    // off.
    ProgramKeyboardState().setUpperCaseEntry(true);
    frmPrtsRqst& w = altF8();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(ProgramKeyboardState().UpperCaseEntry());
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (1 of 3 items)"));
    EXPECT_EQ(w.txtInv->text(), QStringLiteral("34953"));
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("1 of 2"));
    EXPECT_EQ(w.txtRqDt->text(), QStringLiteral("12/14/26"));
    EXPECT_EQ(w.txtTech->text(), QStringLiteral("JB"));
    EXPECT_EQ(w.txtCstmr->text(), QStringLiteral("Smithson"));
    EXPECT_EQ(w.txtAppl->text(), QStringLiteral("Washer"));
    EXPECT_EQ(w.txtMake->text(), QStringLiteral("Kelvane"));
    EXPECT_EQ(w.txtMod->text(), QStringLiteral("KW-2000"));
    EXPECT_EQ(w.txtSer->text(), QStringLiteral("S-77"));
    EXPECT_EQ(w.txtDesc->text(), QStringLiteral("drive belt"));
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Tentative"));
    EXPECT_EQ(w.txtNotes->text(), QStringLiteral("note 1"));
    EXPECT_TRUE(w.optCrrnt->isChecked());
    EXPECT_FALSE(w.EntryChanged);

    // Positions and sizes are in twips, as in the window's table, and are converted to pixels only
    // when compared.
    struct Place {
        QWidget* control;
        int left, top, width, height;
    };
    const Place places[] = {
        {w.txtInv, 180, 360, 735, 285},     {w.txtItm, 1035, 360, 645, 285},   {w.txtRqDt, 1800, 360, 1050, 285},
        {w.txtTech, 2970, 360, 465, 285},   {w.txtCstmr, 180, 900, 3255, 285}, {w.txtAppl, 180, 1440, 1455, 285},
        {w.txtMake, 1890, 1440, 1545, 285}, {w.txtMod, 1170, 1890, 2265, 285}, {w.txtSer, 1170, 2295, 2265, 285},
        {w.txtDesc, 180, 2880, 3255, 735},  {w.txtNotes, 180, 3870, 3255, 1290}, {w.txtDTA, 3645, 3330, 1275, 285},
        {w.fraMark, 3645, 150, 1275, 1125}, {w.cmdShwWip, 3645, 1455, 1275, 345}, {w.cmdShwActns, 3645, 1785, 1275, 345},
        {w.cmdPurge, 3645, 2355, 1275, 510}, {w.cmdCreate, 3645, 3870, 1275, 420}, {w.cmdCancel, 3645, 4290, 1275, 375},
        {w.cmdExit, 3645, 4665, 1275, 510},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.control->objectName().toStdString());
        // Left, top, width and height are each converted on their own. Working out the width from
        // converted edges could round differently and miss by a pixel.
        EXPECT_EQ(p.control->geometry(), QRect(twipsToPixels(p.left), twipsToPixels(p.top), twipsToPixels(p.width),
                                               twipsToPixels(p.height)));
        EXPECT_TRUE(w.rect().contains(p.control->geometry()));
    }
    EXPECT_EQ(w.width(), twipsToPixels(frmPrtsRqst::FormWidth));
    EXPECT_EQ(w.txtInv->maxLength(), 6);
    EXPECT_EQ(w.txtCstmr->maxLength(), 15);
    EXPECT_TRUE(w.txtInv->font().bold());
    EXPECT_FALSE(w.cmdCreate->font().bold());
    EXPECT_DOUBLE_EQ(w.cmdExit->font().pointSizeF(), 9.75);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x80, 0xFF, 0x80));
    EXPECT_TRUE(w.cmdCreate->isEnabled());
    EXPECT_TRUE(w.cmdShwWip->isEnabled());
    EXPECT_TRUE(w.cmdShwActns->isEnabled());
    EXPECT_TRUE(w.cmdPurge->isEnabled());  // while an entry is shown
    EXPECT_FALSE(w.cmdCancel->isEnabled());

    // The page keys: PageUp on the first and PageDown on the last beep; Ctrl goes to the ends.
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 1);
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (2 of 3 items)"));
    EXPECT_EQ(w.txtInv->text(), QStringLiteral("40001"));
    key(w, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.ShownRecord, 3);
    key(w, Qt::Key_PageDown);
    // Still only the second beep: the two moves in between, PageDown to record 2 and Ctrl+PageDown
    // to record 3, were silent.
    EXPECT_EQ(sound.beeps, 2);
    key(w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w.ShownRecord, 1);
    // Paging through untouched entries must not ask anything.
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    // The menu item opens the same window.
    key(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
    QAction* item = main->menuItem(QStringLiteral("mnuPrtsRqsts"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->caption(), QStringLiteral("Parts Request (1 of 3 items)"));
}

// Tab goes through the boxes in the order of the window's table: from the secondary
// number to the description and the notes, where the typing is, before the status box.
TEST_F(PartsRequestForm, TabFollowsTheBoxesOfTheTable)
{
    file({requestOf(34953, 1, 1, "drive belt")});
    frmPrtsRqst& w = altF8();
    w.txtInv->setFocus();
    // The walk starts on txtInv, which is why that box is not in the list. cmdCancel is missing
    // because it is disabled unless a new entry is being made, and the Mark options give a single
    // stop, the checked one.
    EXPECT_EQ(test::TabWalk(&w, 30),
              QStringList({"txtItm", "txtRqDt", "txtTech", "txtCstmr", "txtAppl", "txtMake", "txtMod", "txtSer",
                           "txtDesc", "txtNotes", "txtDTA", "optCrrnt", "cmdShwWip", "cmdShwActns", "cmdPurge",
                           "cmdCreate", "cmdExit"}));
    // What is typed after the Tab from the secondary number goes into the description.
    w.txtSer->setFocus();
    key(w, Qt::Key_Tab);
    // The text is sent to the focused widget without naming the box, so it lands wherever Tab led.
    // It has to be added at the end: if Tab left the old description selected, the first key would
    // replace it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" and pulley"));
    EXPECT_EQ(w.txtDesc->text(), QStringLiteral("drive belt and pulley"));
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Tentative"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(PartsRequestForm, ANewRequestForAnInvoiceAtTwoOfTwoSavesAsThreeOfThreeAndRenumbersItsInvoice)
{
    // The requests of the two invoices alternate, so renumbering 34953 has to pass over the 40001
    // records lying between its own.
    file({requestOf(34953, 1, 2, "drive belt"), requestOf(40001, 1, 2, "pump"), requestOf(34953, 2, 2, "motor"),
          requestOf(40001, 2, 2, "hose")});
    frmPrtsRqst& w = altF8();
    // Two dialogs come in this order: the question for the invoice number, then the notice that
    // the invoice already has 2 requests.
    t.dialogs.answerText(QStringLiteral("34953"), QStringLiteral("circumvent that process"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("discloses that 2 requests have already been made"));
    click(w.cmdCreate);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The proposed record is the 4 on file plus one, and the item is the 2 of this invoice plus
    // one, hence "3 of 3". Nothing is written until the entry is saved.
    EXPECT_EQ(w.caption(), QStringLiteral("Creating proposed rcrd # 5  (4 items at present)"));
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(w.txtRqDt->text(), today());
    EXPECT_EQ(w.txtTech->text(), QStringLiteral("OF"));
    // The machine is carried over from the earlier requests of the invoice. The description stays
    // empty and gets the focus, as it is what differs from request to request.
    EXPECT_EQ(w.txtAppl->text(), QStringLiteral("Washer"));
    EXPECT_EQ(w.txtMod->text(), QStringLiteral("KW-2000"));
    EXPECT_TRUE(w.txtDesc->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.txtDesc);
    EXPECT_FALSE(w.cmdCreate->isEnabled());
    EXPECT_FALSE(w.cmdShwWip->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());

    QTest::keyClicks(w.txtDesc, QStringLiteral("door switch"));
    w.txtDTA->setFocus();
    // The status of a new entry starts empty, and the first tap on the space bar gives
    // "Tentative". Without a status the PageDown below would stop with a question.
    key(w, Qt::Key_Space);
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Tentative"));
    key(w, Qt::Key_PageDown);
    // Saved where it was written and shown there.
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (5 of 5 items)"));
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("3 of 3"));
    // Records 1 and 3 belong to 34953 and go from a count of 2 to 3, record 5 is the new one, and
    // records 2 and 4 of invoice 40001 keep theirs.
    const std::vector<std::pair<int, int>> expected{{1, 3}, {1, 2}, {2, 3}, {2, 2}, {3, 3}};
    EXPECT_EQ(numberings(), expected);
    const PartsRequestRecord saved = ReadPartsRequest(s, 5);
    EXPECT_EQ(saved.InvNmbr, 34953);
    EXPECT_EQ(saved.Description.trimmed(), QStringLiteral("door switch"));
    EXPECT_EQ(saved.Tech, QStringLiteral("OF"));
    EXPECT_EQ(saved.RqstDate, toStoredDate(t.clock.today()));
    key(w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("1 of 3"));
}

TEST_F(PartsRequestForm, RequestsForNoInvoiceAreAlwaysOneOfOne)
{
    // Two such requests are already on file. Under a real invoice the next would be "3 of 3" and
    // the others would be renumbered; here all three stay at 1 of 1.
    file({requestOf(partsrequest::NoInvoice, 1, 1, "lid"), requestOf(partsrequest::NoInvoice, 1, 1, "hinge")});
    frmPrtsRqst& w = altF8();
    t.dialogs.answerText(QStringLiteral("99999"));
    click(w.cmdCreate);
    EXPECT_EQ(t.dialogs.pending(), 0);  // no review of earlier requests
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(w.txtInv->text(), QStringLiteral("99999"));
    // Nothing may be left out here, since a save is held up while the machine type, the make, the
    // model or the status is empty.
    for (auto [box, text] : {std::pair{w.txtAppl, "Dryer"}, {w.txtMake, "Ostrum"}, {w.txtMod, "D-1"}})
        retype(box, QString::fromLatin1(text));
    w.txtDTA->setFocus();
    key(w, Qt::Key_D);
    // Exit saves the new entry before it closes the window; no PageDown is needed.
    click(w.cmdExit);
    EXPECT_EQ(form(), nullptr);
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(numberings(), expected);
    EXPECT_EQ(ReadPartsRequest(s, 3).RqstStatus.trimmed(), QStringLiteral("Definite"));
}

TEST_F(PartsRequestForm, OkayToMoveOnNamesTheFirstEmptyBoxAndOptionOneDropsTheEdits)
{
    // Boxes are given as pointers to members because every round opens a new window, so the
    // address of an actual box would not last from one case to the next.
    struct Case {
        std::vector<QLineEdit* frmPrtsRqst::*> emptied;
        const char* message;
        QLineEdit* frmPrtsRqst::*focused;
    };
    // The order of checking is status, machine type, make, model. The first three rows empty two
    // boxes and expect the message for the one checked earlier: with status and model both empty,
    // only the status is named.
    const Case cases[] = {
        {{&frmPrtsRqst::txtDTA, &frmPrtsRqst::txtMod}, "You've not entered a request status", &frmPrtsRqst::txtDTA},
        {{&frmPrtsRqst::txtMake, &frmPrtsRqst::txtAppl}, "You've not entered a description of machine type",
         &frmPrtsRqst::txtAppl},
        {{&frmPrtsRqst::txtMod, &frmPrtsRqst::txtMake}, "You've not entered a machine make", &frmPrtsRqst::txtMake},
        {{&frmPrtsRqst::txtMod}, "You've not entered a model number", &frmPrtsRqst::txtMod},
    };
    file({requestOf(34953, 1, 2, "drive belt"), requestOf(34953, 2, 2, "motor")});
    const QByteArray before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        frmPrtsRqst& w = altF8();
        w.ShowEntry(1);
        for (QLineEdit* frmPrtsRqst::*box : c.emptied) {
            // Rubbing out does not work on the status box, which ignores Delete and digits. A
            // letter that stands for no status is the way to empty it, at the price of one advice
            // dialog.
            if (box == &frmPrtsRqst::txtDTA) {
                // A letter that is no status empties the status box with advice.
                (w.*box)->setFocus();
                t.dialogs.answer(Answer::Ok, QStringLiteral("tap on space bar to rotate"));
                key(w, Qt::Key_X);
            } else {
                retype(w.*box, QString());
            }
        }
        ASSERT_TRUE(w.EntryChanged);
        // The scripted question holds the message and both options, parted by bars. Option 1 is
        // "Proceed", option 2 is "Fix it", and 0 stands for leaving the question with Escape.
        const QString ask = QString::fromLatin1(c.message)
                            + QStringLiteral(".  Do you wish to:|&Proceed without recording this entry; or|&Fix it and save");
        // "Fix it" keeps the entry, with the focus on the box named.
        t.dialogs.answerOption(2, ask);
        key(w, Qt::Key_PageDown);
        EXPECT_EQ(w.ShownRecord, 1);
        EXPECT_EQ(QApplication::focusWidget(), w.*c.focused);
        EXPECT_TRUE(w.EntryChanged);
        // Escape on the question does the same.
        t.dialogs.answerOption(0, ask);
        click(w.cmdExit);
        ASSERT_NE(form(), nullptr);
        // "Proceed" drops the edits and moves on.
        t.dialogs.answerOption(1, ask);
        key(w, Qt::Key_PageDown);
        EXPECT_EQ(w.ShownRecord, 2);
        EXPECT_EQ(w.txtDesc->text(), QStringLiteral("motor"));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(t.dialogs.pending(), 0);
        // Record 2 is shown untouched at this point, so Escape closes the window without a
        // question and the next round can open a fresh one.
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(PartsRequestForm, EditsAreSavedWhenMovingAndDroppedByCtrlPageUp)
{
    file({requestOf(34953, 1, 2, "drive belt"), requestOf(34953, 2, 2, "motor"), requestOf(40001, 1, 1, "pump")});
    frmPrtsRqst& w = altF8();
    key(w, Qt::Key_PageDown);
    // Taken before any typing, as the measure for both halves of the test: first that nothing
    // changes, later that only the saved record does.
    const QByteArray before = stored();
    // A jump drops the edits.
    w.txtNotes->setFocus();
    QTest::keyClicks(w.txtNotes, QStringLiteral(" call first"));
    EXPECT_TRUE(w.EntryChanged);
    key(w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w.ShownRecord, 1);
    EXPECT_EQ(stored(), before);
    // Enter in the notes beeps and makes no new line.
    key(w, Qt::Key_PageDown);
    w.txtNotes->setFocus();
    // Noted here because only the beep of the Enter key is of interest, not the total so far.
    const int beeps = sound.beeps;
    key(w, Qt::Key_Return);
    EXPECT_EQ(sound.beeps, beeps + 1);
    EXPECT_FALSE(w.txtNotes->text().contains(QLatin1Char('\n')));
    // PageUp saves: the notes trimmed, the rest as shown, the links kept.
    QTest::keyClicks(w.txtNotes, QStringLiteral(" call first  "));
    // Typing 70 letters into a field that holds 64 must leave exactly the first 64 in the record.
    retype(w.txtDesc, QString(70, QLatin1Char('m')));
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(w.ShownRecord, 1);
    const PartsRequestRecord saved = ReadPartsRequest(s, 2);
    // The words appear once only, which also shows that the text typed before the Ctrl+PageUp jump
    // was really dropped.
    EXPECT_EQ(saved.Notes.trimmed(), QStringLiteral("note 2 call first"));
    EXPECT_EQ(saved.Description, QString(64, QLatin1Char('m')));
    EXPECT_EQ(saved.RqstQty, 2);
    // Record 3 starts at twice the record length. From there on the file must be the same, so
    // saving record 2 neither moves nor touches its neighbour.
    EXPECT_EQ(stored().mid(PartsRequestRecord::Length * 2), before.mid(PartsRequestRecord::Length * 2));
}

TEST_F(PartsRequestForm, TheStatusBoxTakesOnlyItsKeys)
{
    file({requestOf(34953, 1, 1, "drive belt")});
    frmPrtsRqst& w = altF8();
    w.txtDTA->setFocus();
    // Each row starts where the one before ended, and four taps lead back to "Tentative". The rows
    // can't be reordered without breaking the check at the top of the loop.
    const std::pair<const char*, const char*> rotation[] = {
        {"Tentative", "Definite"}, {"Definite", "Approved"}, {"Approved", "Declined"}, {"Declined", "Tentative"}};
    for (const auto& [from, to] : rotation) {
        ASSERT_EQ(w.txtDTA->text(), QString::fromLatin1(from));
        key(w, Qt::Key_Space);
        EXPECT_EQ(w.txtDTA->text(), QString::fromLatin1(to));
    }
    key(w, Qt::Key_D);
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Definite"));
    key(w, Qt::Key_T);
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Tentative"));
    // Digits and Delete are swallowed silently, whereas a wrong letter brings up advice and clears
    // the box. No answer is queued here, as no dialog may appear.
    key(w, Qt::Key_5);
    key(w, Qt::Key_Delete);
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Tentative"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Please either tap on space bar"));
    key(w, Qt::Key_Q);
    EXPECT_TRUE(w.txtDTA->text().isEmpty());
    key(w, Qt::Key_Space);
    EXPECT_EQ(w.txtDTA->text(), QStringLiteral("Tentative"));
    EXPECT_TRUE(w.EntryChanged);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(PartsRequestForm, ASaveRefusesABadInvoiceOrDateAndShowWipNeedsAJob)
{
    file({requestOf(34953, 1, 1, "drive belt")});
    frmPrtsRqst& w = altF8();
    const QByteArray before = stored();
    // Zero, letters, nothing and a fraction are each refused in the same way. Exit stays in the
    // window with the focus on the invoice box, and cmdShwWip tells that no job was found.
    for (const char* invoice : {"0", "abc", "", "12.5"}) {
        SCOPED_TRACE(invoice);
        retype(w.txtInv, QString::fromLatin1(invoice));
        t.dialogs.answer(Answer::Ok, QStringLiteral("The Invoice box must hold an invoice number from 1 to 999999"));
        click(w.cmdExit);
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), w.txtInv);
        t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate a JobRecord under that Invoice Number."));
        click(w.cmdShwWip);
    }
    // The job was never asked for: an invoice text that can't be a number is turned down before
    // the request reaches the recorder.
    EXPECT_TRUE(recorder->requests.isEmpty());
    // With a good invoice back in place, the date is the only thing left for the save to refuse.
    retype(w.txtInv, QStringLiteral("34953"));
    retype(w.txtRqDt, QStringLiteral("soon"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("The Rqst Dt box must hold a date"));
    click(w.cmdExit);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.txtRqDt);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(t.dialogs.pending(), 0);

    // ShowWip asks for the job with this window as the caller.
    click(w.cmdShwWip);
    // The date box still holds "soon" here. Showing the job needs only the invoice number and does
    // not wait for the entry to be fit for saving.
    ASSERT_EQ(recorder->requests, QStringList{QStringLiteral("job 34953")});
    EXPECT_EQ(recorder->widgets[0][0], &w);
    // Now the request is made but finds no job, and the clerk gets the same message as for a bad
    // number.
    recorder->jobFound = false;
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate a JobRecord"));
    click(w.cmdShwWip);
    EXPECT_EQ(t.dialogs.pending(), 0);

    // A new-entry answer that is no invoice number ends the new entry as 0 does.
    retype(w.txtRqDt, QStringLiteral("12/15/26"));
    // The last answer has seven digits and is above the highest invoice number, 999999. None of
    // the four may leave the window in a new entry.
    for (const char* answer : {"0", "", "abc", "1234567"}) {
        t.dialogs.answerText(QString::fromLatin1(answer));
        click(w.cmdCreate);
        EXPECT_FALSE(w.isNewEntry()) << answer;
    }
    t.dialogs.cancelText();
    click(w.cmdCreate);
    EXPECT_FALSE(w.isNewEntry());
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (1 of 1 items)"));
}

TEST_F(PartsRequestForm, ASaveRefusedByAnotherStationsSectionIsToldAndTheEditsStay)
{
    file({requestOf(34953, 1, 1, "drive belt")});
    frmPrtsRqst& w = altF8();
    // A second station on the same files, needed because the section must be held by someone other
    // than the station that saves.
    TestStation other(t);
    const QByteArray before = stored();
    retype(w.txtMod, QStringLiteral("KW-2100"));
    {
        // The section is held only to the end of this block, so the Exit inside it is refused and
        // the one after the block can write.
        ExclusiveWriteSection held(other.station(), other.station().paths.PrtsRqstPath);
        t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to write"));
        click(w.cmdExit);
    }
    ASSERT_NE(form(), nullptr);
    // The message has to name the file that could not be written.
    EXPECT_TRUE(t.dialogs.transcript().last().text.contains(QStringLiteral("PrtsRqst")));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(w.EntryChanged);
    EXPECT_EQ(w.txtMod->text(), QStringLiteral("KW-2100"));
    // Once the other station is done, the same Exit saves and closes.
    click(w.cmdExit);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(ReadPartsRequest(s, 1).Model.trimmed(), QStringLiteral("KW-2100"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(PartsRequestForm, MarkedForOptionsSaveAtOnceAndDeletionAsksThePassword)
{
    file({requestOf(34953, 1, 1, "drive belt")});
    // Set and loaded before the window opens, so that marking for deletion has a password to ask
    // for.
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(s);
    frmPrtsRqst& w = altF8();
    // Archive saves at once, without other edits.
    click(w.optArchv);
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, 1);
    EXPECT_FALSE(w.EntryChanged);
    // A refused password puts the option back and writes nothing.
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, {0, QString(), false});
    click(w.optDlt);
    EXPECT_TRUE(w.optArchv->isChecked());
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, 1);
    // Typed here in lower case although it was saved with a capital: the comparison does not mind
    // the case.
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, {0, QStringLiteral("kettle"), true});
    click(w.optDlt);
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, -1);
    EXPECT_TRUE(w.optDlt->isChecked());
    click(w.optCrrnt);
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(PartsRequestForm, WithoutAPasswordSetDeletionIsAllowed)
{
    file({requestOf(34953, 1, 1, "drive belt")});
    frmPrtsRqst& w = altF8();
    click(w.optDlt);
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, -1);
    // With no password set, the question itself is left out and not merely answered by an empty
    // text.
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(PartsRequestForm, AnEmptyFileReadsNoRecordAndANewEntryIsSavedByPageDown)
{
    frmPrtsRqst& w = altF8();
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (0 of 0 items)"));
    EXPECT_TRUE(w.txtInv->text().isEmpty());
    EXPECT_TRUE(w.cmdCreate->isEnabled());
    EXPECT_TRUE(w.cmdExit->isEnabled());
    // With no record there is nothing to edit, purge or look up. Only creating an entry and
    // leaving remain possible.
    for (QWidget* control : std::initializer_list<QWidget*>{w.cmdShwWip, w.cmdShwActns, w.cmdPurge, w.cmdCancel,
                                                            w.txtInv, w.txtDesc, w.txtDTA, w.fraMark})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        key(w, Qt::Key_PageDown, modifiers);
        key(w, Qt::Key_PageUp, modifiers);
    }
    // All four page keys beep, with and without Ctrl, as an empty file has neither a next record
    // nor an end to jump to.
    EXPECT_EQ(sound.beeps, 4);
    EXPECT_EQ(w.ShownRecord, 0);

    t.dialogs.answerText(QStringLiteral("34953"));
    click(w.cmdCreate);
    EXPECT_EQ(w.caption(), QStringLiteral("Creating proposed rcrd # 1  (0 items at present)"));
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("1 of 1"));
    // Untouched, PageDown has nothing to go to; Cancel goes back to the empty file.
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 5);
    click(w.cmdCancel);
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (0 of 0 items)"));
    // Cancelling a new entry leaves no trace in the file, not even an empty record.
    EXPECT_TRUE(stored().isEmpty());

    t.dialogs.answerText(QStringLiteral("34953"));
    click(w.cmdCreate);
    // This time the machine has to be typed: the invoice has no earlier request to copy it from.
    for (auto [box, text] : {std::pair{w.txtAppl, "Washer"}, {w.txtMake, "Kelvane"}, {w.txtMod, "KW-1"}})
        retype(box, QString::fromLatin1(text));
    w.txtDTA->setFocus();
    key(w, Qt::Key_T);
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (1 of 1 items)"));
    EXPECT_EQ(ReadPartsRequest(s, 1).Model.trimmed(), QStringLiteral("KW-1"));
    EXPECT_TRUE(w.cmdShwWip->isEnabled());
}

TEST_F(PartsRequestForm, RequestDisplayShowsTheRequestOfAReference)
{
    std::vector<PartsRequestRecord> requests;
    // Record n is item n of 34953, except the fifth, which belongs to 40001. That leaves a gap at
    // item 5 for the failing lookup below.
    for (int n = 1; n <= 12; ++n)
        requests.push_back(requestOf(n == 5 ? 40001 : 34953, n, 12, "part"));
    requests[11].Description = QStringLiteral("knob");
    file(requests);
    frmPrtsRqst& w = altF8();
    // The reference begins with the invoice and the item. An item of two digits shows that 12 is
    // not read as 1.
    w.RequestDisplay(QStringLiteral("34953-12-1"));
    EXPECT_EQ(w.ShownRecord, 12);
    EXPECT_EQ(w.txtItm->text(), QStringLiteral("12 of 12"));
    EXPECT_EQ(w.txtDesc->text(), QStringLiteral("knob"));
    // Unsaved edits of the entry shown before are not saved.
    w.txtNotes->setFocus();
    QTest::keyClicks(w.txtNotes, QStringLiteral("x"));
    const QByteArray before = stored();
    t.dialogs.answer(Answer::Ok, QStringLiteral("No such number on file"));
    // Record 5 carries item number 5 but under another invoice, so the lookup has to match both.
    // On a miss the boxes are emptied and the pending "x" in the notes is not written.
    w.RequestDisplay(QStringLiteral("34953-5-1"));
    EXPECT_TRUE(w.txtInv->text().isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(PartsRequestForm, RunPurgeArchiveAsksThenShowsTheEntriesLeft)
{
    PartsRequestRecord archived = requestOf(34953, 1, 3, "drive belt");
    archived.Mark = 1;
    PartsRequestRecord deleted = requestOf(34953, 2, 3, "pump");
    deleted.Mark = -1;
    PartsRequestRecord kept = requestOf(40001, 1, 1, "motor");
    // AppendPartsProcess returns the number of the new box record, and the request keeps it as its
    // link. The purge thus meets a request with a valid link as well as two without.
    kept.LineLinks[0] = qint32(AppendPartsProcess(s, test::boxOf(40001, "Ship if I/S")));
    file({archived, deleted, kept});
    frmPrtsRqst& w = altF8();
    // The last record is on display on purpose. The two before it are purged, so the shown number
    // 3 no longer exists afterwards and the window has to settle on record 1.
    key(w, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(w.ShownRecord, 3);

    // Cancel on the warning leaves both files as they were, byte for byte.
    const QByteArray boxes = t.readFile(s.paths.PrtsPrcsPath);
    const QByteArray requests = stored();
    t.dialogs.answer(Answer::Cancel, QStringLiteral("ALL FAMILY MEMBERS"));
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.transcript().last().title, PartsPurgeWarningTitle);
    EXPECT_TRUE(t.dialogs.transcript().last().text.endsWith(QStringLiteral("'Dormant'.  ")))
        << "the warning ends in its two blanks";
    EXPECT_EQ(stored(), requests);
    EXPECT_EQ(t.readFile(s.paths.PrtsPrcsPath), boxes);
    EXPECT_EQ(PartsRequestCount(s), 3);
    EXPECT_EQ(w.ShownRecord, 3);

    t.dialogs.answer(Answer::Ok, QStringLiteral("ALL FAMILY MEMBERS"));
    click(w.cmdPurge);
    // The warning is still the last dialog, so a purge that finds nothing amiss adds no message of
    // its own.
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("-----WARNING-----"));
    EXPECT_EQ(PartsRequestCount(s), 1);
    EXPECT_EQ(w.RequestCount, 1);
    EXPECT_EQ(w.ShownRecord, 1);
    EXPECT_EQ(w.txtInv->text(), QStringLiteral("40001"));
    EXPECT_EQ(w.caption(), QStringLiteral("Parts Request (1 of 1 items)"));
    // The archive is among the auxiliary files, which are opened just for this count. It holds one
    // record, as the request marked for deletion is removed without being archived.
    s.catalogue.OpenPartsAuxiliaryFiles();
    EXPECT_EQ(ArchivedPartsRequestCount(s.catalogue), 1);
    s.catalogue.ClosePartsAuxiliaryFiles();
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// What the purge finds on its way is told after the warning, as the purge hands it back.
TEST_F(PartsRequestForm, RunPurgeArchiveTellsWhatThePurgeFound)
{
    PartsRequestRecord broken = requestOf(34953, 1, 1, "knob");
    broken.LineLinks[0] = 77;  // past the end of PrtsPrcs
    file({broken});
    frmPrtsRqst& w = altF8();
    t.dialogs.answer(Answer::Ok, QStringLiteral("ALL FAMILY MEMBERS"));
    t.dialogs.answer(Answer::Ok, PartsCorruptionText(1));
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().icon, Icon::Exclamation);
    // The request itself is kept; only its link to a box that does not exist is cleared to 0.
    EXPECT_EQ(ReadPartsRequest(s, 1).LineLinks[0], 0);
}

// A click on Run Purge/Archive is the clerk's even while a run elsewhere has the
// archiving flag set: the warning comes first and Cancel purges nothing.
TEST_F(PartsRequestForm, RunPurgeArchiveAsksEvenWhileTheArchivingFlagIsSet)
{
    PartsRequestRecord deleted = requestOf(34953, 1, 1, "drive belt");
    deleted.Mark = -1;
    file({deleted});
    // Set before the window is opened, as if a run were under way, so a click that relied on this
    // flag to skip the warning would fail the test.
    InstallMainTimers(*main, s, TimerDrive::Ticks).ArchivingInProgress = true;
    frmPrtsRqst& w = altF8();
    t.dialogs.answer(Answer::Cancel, QStringLiteral("ALL FAMILY MEMBERS"));
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(PartsRequestCount(s), 1);
}

// The nightly step purges without the window, closes a request window left open and
// leaves one holding an entry being edited, the purge noted as left for the next run.
TEST_F(PartsRequestForm, TheNightlyStepClosesAnOpenWindowAndLeavesAnEditedOneAndTheFiles)
{
    PartsRequestRecord deleted = requestOf(34953, 1, 1, "drive belt");
    deleted.Mark = -1;
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*main, s);
    // Each round files two requests and purges the marked one, so the count grows by one: from 0
    // to 1 without a window, then from 1 to 2 with one open.
    for (const bool windowOpen : {false, true}) {
        SCOPED_TRACE(windowOpen);
        const qint64 before = PartsRequestCount(s);
        file({deleted, requestOf(40001, 1, 1, "pump")});
        if (windowOpen)
            altF8();
        nightly.purgeParts();
        EXPECT_EQ(PartsRequestCount(s), before + 1);
        EXPECT_EQ(form(), nullptr);
        EXPECT_TRUE(timers.ScheduleArchiveNote.isEmpty()) << timers.ScheduleArchiveNote.toStdString();
    }

    file({deleted});
    // Three records, the marked one included. The count has to stay at 3, since a purge would have
    // removed it.
    const qint64 before = PartsRequestCount(s);
    frmPrtsRqst& w = altF8();
    w.txtNotes->setFocus();
    QTest::keyClicks(w.txtNotes, QStringLiteral(" call first"));
    ASSERT_TRUE(w.EntryChanged);
    nightly.purgeParts();
    EXPECT_EQ(PartsRequestCount(s), before);
    EXPECT_EQ(form(), &w);
    EXPECT_EQ(timers.ScheduleArchiveNote,
              QStringLiteral("Within frmPrtsRqst.cmdPurge:  the PartsProcess files were not purged, as edits were "
                             "pending in its window.\r\n"));
    // Nobody is there at night to answer, so no dialog may appear in any of the three runs; the
    // note is the only report.
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    // Withdraws the edit before the fixture takes the windows down, so that closing finds nothing
    // to save or to ask about.
    w.EntryChanged = false;
}

} // namespace
} // namespace wf
