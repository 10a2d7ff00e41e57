// The rate of earnings window through its clicks and keys: opened only behind the
// manager password, a later instance of a name refusing edits, the options' second
// click, the ratio and wage boxes' refusals, the bytes Save writes (over another
// station's save meanwhile), Exit's question and a save that fails.

#include "reports/ui/frmearnings.h"

#include "core/passwordgate.h"
#include "core/passwordverifier.h"
#include "core/station.h"
#include "platform/ui/keys.h"
#include "files/earningsrates.h"
#include "program/ui/frmmdimenu.h"
#include "support/failing_server.h"
#include "support/pictures.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace wf {
namespace {

using test::TestStation;
using Rate = EarningsRatesEntry::Field;

const QString PasswordPrompt = QStringLiteral("Enter your manager/controller password");
const QString Password = QStringLiteral("Kettle");
const QString SaveQuestion = QStringLiteral("Do you wish to save your changes?");

// Runs the window inside a real main window. Rates and lists have to be in place before open(),
// since they are read at the opening. Replies to dialogs have to be queued before the click or key
// that brings the dialog up, because the dialog is answered while that click is still being
// handled.
class EarningsWindow : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    std::unique_ptr<frmMDIMenu> main;

    // The row numbers used by the tests come from these lists: 0 Ann Lee, 1 Bob Ray, 2 Desk, 3 the
    // separator, 4 Cal Moon, 5 Bob Ray again. A change here moves them all.
    EarningsWindow()
    {
        // Bob Ray is a station's person and a technician: listed twice. "Desk" has one word.
        s.stations.StationCount = 3;
        s.stations.StationNames[1] = "Ann Lee";
        s.stations.StationNames[2] = "Bob Ray";
        s.stations.StationNames[3] = "Desk";
        s.techs.TechCount = 2;
        s.techs.TechNames[1] = "Cal Moon";
        s.techs.TechNames[2] = "Bob Ray";
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        // The station is looked at when the gate is asked, not here, so a test can still set or
        // clear the manager password later.
        main->globalKeys().setManagerPasswordGate(
            [this](bool allowWhenNoneSet) { return AskManagerPassword(s, allowWhenNoneSet); });
        InstallEarnings(*main, s);
        main->show();
        // Visibility, focus and mouse clicks are checked on real widgets, so the main window has
        // to be on screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    ~EarningsWindow() override
    {
        // The main window goes first, while the station it uses is still alive. Deletions that Qt
        // has only posted are then delivered by hand, as no event loop runs between tests to do
        // it.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void rates(const QByteArray& bytes) { ts.writeFile(s.paths.ErngsRtPath, bytes); }
    // Null when no such form is loaded, which is how the tests tell that the window has closed.
    static frmEarnings* window() { return qobject_cast<frmEarnings*>(Form::findLoaded(QStringLiteral("frmEarnings"))); }

    // Alt-F2 with the password given; `told` are the messages the opening shows.
    frmEarnings& open(const QStringList& told = {})
    {
        s.ManagerPassword = MakeManagerPasswordVerifier(Password, 1000);
        // Queued in the order the dialogs appear: the password prompt first, then the messages of
        // the opening itself, such as rates that could not be read.
        ts.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, Password, true});
        for (const QString& text : told)
            ts.dialogs.answer(Answer::Ok, text);
        QTest::keyClick(main.get(), Qt::Key_F2, Qt::AltModifier);
        QApplication::processEvents();
        // The reference handed back is good only until the form is unloaded. After a click that
        // may close the window, ask window() first.
        frmEarnings* w = window();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    static void click(QAbstractButton* button)
    {
        // Options and check boxes take the click on their indicator.
        const bool indicator = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          indicator ? QPoint(6, button->height() / 2) : button->rect().center());
        QApplication::processEvents();
    }
    static void pick(frmEarnings& w, int row)
    {
        QListWidget* list = w.lstPeople;
        // The rectangle of an item is in the viewport's coordinates, so the click goes to the
        // viewport and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }
    // The keys arrive one at a time, and each is checked by the box as it comes. Focus given this
    // way selects nothing, so the text joins what the box holds unless the caller has selected it.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // Reads the table behind the window, not the boxes, since the two can differ after a refused
    // keystroke. The position is the row in the list, separator included.
    const EarningsRatesEntry& row(frmEarnings& w, int position) { return w.table().rows[position].now; }
    QByteArray stored() const { return ts.readFile(s.paths.ErngsRtPath); }
};

TEST_F(EarningsWindow, OpensOnlyAfterTheManagerPassword)
{
    struct Case {
        const char* what;
        bool menu;
        bool passwordSet;
        std::optional<QString> answer;  // nothing: the prompt cancelled
        const char* told;               // the refusal, or nullptr
    };
    // With no password set there is a refusal and no prompt at all, so the empty answer in those
    // rows is not used. The last row gives "kettle" for "Kettle" and still opens: letter case does
    // not count.
    const Case cases[] = {
        {"Alt-F2, none set", false, false, QString(), "no password has yet been set"},
        {"menu, none set", true, false, QString(), "no password has yet been set"},
        {"Alt-F2, wrong", false, true, QStringLiteral("guess"), "Sorry, that's incorrect"},
        {"menu, wrong", true, true, QStringLiteral("guess"), "Sorry, that's incorrect"},
        {"menu, cancelled", true, true, std::nullopt, nullptr},
        {"Alt-F2, given", false, true, Password, nullptr},
        {"menu, given", true, true, QStringLiteral("kettle"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A default-made verifier stands for a station without a password.
        s.ManagerPassword = c.passwordSet ? MakeManagerPasswordVerifier(Password, 1000) : ManagerPasswordVerifier();
        if (c.passwordSet)
            ts.dialogs.expect(DialogKind::Custom, PasswordPrompt,
                              DialogReply{0, c.answer.value_or(QString()), c.answer.has_value()});
        if (c.told)
            ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.told));
        if (c.menu)
            main->menuItem(QStringLiteral("mnuRtofErngs"))->trigger();
        else
            QTest::keyClick(main.get(), Qt::Key_F2, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // A cancelled prompt has no answer, and a wrong or unset password has a message to tell.
        // Only an answer without a message opens the window.
        const bool opens = c.answer.has_value() && !c.told;
        frmEarnings* w = window();
        ASSERT_EQ(w != nullptr, opens);
        // Clears what the gate remembers of this case, so that the next one is asked afresh. It
        // stands before the `continue` because refused cases need it too.
        s.passwordGate = PasswordGateState();
        if (!w)
            continue;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->caption(), "Rate of Earnings");
        QStringList listed;
        for (int i = 0; i < w->lstPeople->count(); ++i)
            listed << w->lstPeople->item(i)->text();
        // The separator is an ordinary row of 37 hyphens and counts in the row numbers. The name
        // listed twice is shown twice.
        EXPECT_EQ(listed, (QStringList{"Ann Lee", "Bob Ray", "Desk", QString(37, QLatin1Char('-')), "Cal Moon", "Bob Ray"}));
        EXPECT_EQ(w->lstPeople->currentRow(), 0);
        EXPECT_FALSE(w->cmdSave->isEnabled());
        // Unloading leaves the form's deletion posted. It is delivered here, so that the next case
        // does not find this case's form.
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EarningsWindow, ALaterInstanceShowsThePersonButEditsGoToTheFirst)
{
    rates("Bob Ray, , , CmmPlus, .1, , , , N\r\n");
    frmEarnings& w = open();
    struct Case {
        const char* what;
        std::function<void()> edit;
        EarningsRatesEntry::Field field;
        QString after;  // Bob's field once the edit went to the first instance
    };
    const Case cases[] = {
        {"an option", [&] { click(w.optHourly); }, Rate::SalaryBasis, QStringLiteral("Hourly")},
        {"the check box", [&] { click(w.chkHWPlus); }, Rate::HomeWarrantyPlus, QStringLiteral("Y")},
        // The first instance's value replaces the typed digit.
        {"a ratio box", [&] { type(w.txtPrtsRt, QStringLiteral("2")); }, Rate::PartsCommissionRatio, QString()},
    };
    // The cases share one window. Each edit ends on row 1, so the later instance in row 5 has to
    // be picked again every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pick(w, 5);
        ASSERT_EQ(w.lstPeople->currentRow(), 5);
        // The later entry shows the person's rates.
        EXPECT_TRUE(w.optCmmPlus->isChecked());
        EXPECT_EQ(w.txtMrchRt->text(), ".1");
        ts.dialogs.answer(Answer::Ok, QStringLiteral("There are two instances of this name in the list."));
        c.edit();
        ASSERT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.dialogs.transcript().last().title, "Sorry");
        EXPECT_EQ(w.lstPeople->currentRow(), 1);
        // A click is carried over to the first instance, but a typed digit is not: the box is
        // filled again from row 1, where the parts ratio is empty.
        EXPECT_EQ(row(w, 1)[c.field], c.after);
        // Row 5 showed CmmPlus and .1 without holding them. It displays the entry of row 1, and
        // its own has to stay empty.
        EXPECT_EQ(row(w, 5), EarningsRatesEntry());
    }
    EXPECT_EQ(w.txtPrtsRt->text(), "");
    // The separator counts as a later instance of the first entry.
    pick(w, 3);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("There are two instances"));
    click(w.optWeekly);
    EXPECT_EQ(w.lstPeople->currentRow(), 0);
    EXPECT_EQ(row(w, 0)[Rate::SalaryBasis], "Weekly");
    EXPECT_EQ(row(w, 3), EarningsRatesEntry());
}

TEST_F(EarningsWindow, WithNobodyListedAnEditGoesNowhere)
{
    s.stations.StationCount = 0;
    s.techs.TechCount = 0;
    frmEarnings& w = open();
    // The one row left is the separator, now at row 0, where the first person would otherwise be.
    // An edit still brings the message, but there is no person to take it: the option goes back
    // off and there is nothing to save.
    ASSERT_EQ(w.lstPeople->count(), 1);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("There are two instances"));
    click(w.optHourly);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(w.optHourly->isChecked());
    EXPECT_FALSE(w.txtWageRt->isVisible());
    EXPECT_FALSE(w.cmdSave->isEnabled());
}

TEST_F(EarningsWindow, KeysGoToTheFunctionKeysFirst)
{
    int f9 = 0;
    // The key is registered on the main window, while the focus is in a box of the window inside
    // it. Ann has a salary so that the wage box is visible and can take the focus.
    main->globalKeys().registerFunctionKey(vk::F9, 0, [&f9] { ++f9; });
    rates("Ann Lee, Hourly, 10, , , , , , \r\n");
    frmEarnings& w = open();
    w.txtWageRt->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.txtWageRt, Qt::Key_F9);
    EXPECT_EQ(f9, 1);
    EXPECT_EQ(window(), &w);
    // The key went to its handler alone: it typed nothing into the wage box and changed no rate.
    EXPECT_FALSE(w.cmdSave->isEnabled());
}

TEST_F(EarningsWindow, OptionsSetTheBasisAndASecondClickClearsIt)
{
    rates("Ann Lee, , , CmmOnly, .1, .2, .3, .4, Y\r\n");
    frmEarnings& w = open();
    EXPECT_TRUE(w.optCmmOnly->isChecked());
    EXPECT_TRUE(w.frmCmmRts->isVisible());
    EXPECT_TRUE(w.chkHWPlus->isChecked());
    EXPECT_EQ(w.txtLbrRt->text(), ".4");
    EXPECT_FALSE(w.txtWageRt->isVisible());

    // A salary ends commissions only.
    click(w.optHourly);
    EXPECT_EQ(row(w, 0)[Rate::SalaryBasis], "Hourly");
    EXPECT_EQ(row(w, 0)[Rate::CommissionBasis], "");
    EXPECT_FALSE(w.optCmmOnly->isChecked());
    EXPECT_FALSE(w.frmCmmRts->isVisible());
    EXPECT_FALSE(w.chkHWPlus->isVisible());
    EXPECT_TRUE(w.txtWageRt->isVisible());
    // The focus moves to the wage box on its own, so the rate can be typed straight after the
    // choice of a salary.
    EXPECT_TRUE(w.txtWageRt->hasFocus());
    EXPECT_TRUE(w.cmdSave->isEnabled());

    struct Step {
        QRadioButton* option;
        const char* salary;
        const char* commission;
        const char* wageCaption;  // nullptr: the wage box hidden
        bool checked;             // the option clicked, afterwards
    };
    // Each step starts from where the one before ended, the first from the Hourly clicked above.
    // CmmPlus goes with a salary, while CmmOnly and a salary put each other out: Semi-Monthly and
    // then CmmPlus leaves both, Hourly and then CmmOnly leaves CmmOnly alone.
    const Step steps[] = {
        {w.optHourly, "", "", nullptr, false},  // the second click: no salary
        {w.optWeekly, "Weekly", "", "Weekly Rate", true},
        {w.optSemiMnthly, "Semi-Monthly", "", "Monthly Rate", true},
        {w.optCmmPlus, "Semi-Monthly", "CmmPlus", "Monthly Rate", true},
        {w.optCmmPlus, "Semi-Monthly", "", "Monthly Rate", false},
        {w.optHourly, "Hourly", "", "Hourly Rate", true},
        {w.optCmmOnly, "", "CmmOnly", nullptr, true},
        {w.optCmmOnly, "", "", nullptr, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.option->objectName().toStdString() + " to " + step.salary + "/" + step.commission);
        click(step.option);
        EXPECT_EQ(row(w, 0)[Rate::SalaryBasis], step.salary);
        EXPECT_EQ(row(w, 0)[Rate::CommissionBasis], step.commission);
        // An exclusive radio button of Qt stays checked when clicked again, so the false after a
        // second click has to come from the window's own handling.
        EXPECT_EQ(step.option->isChecked(), step.checked);
        EXPECT_EQ(w.txtWageRt->isVisible(), step.wageCaption != nullptr);
        if (step.wageCaption)
            EXPECT_EQ(w.lblWageRt->text(), step.wageCaption);
        // The ratios are on show exactly while a commission basis is set; an empty string in the
        // steps means none.
        EXPECT_EQ(w.frmCmmRts->isVisible(), *step.commission != '\0');
    }
    // Nothing of the ratios was lost along the way, and another person is shown as stored.
    EXPECT_EQ(row(w, 0)[Rate::LaborCommissionRatio], ".4");
    pick(w, 4);
    // Cal has no line in the file, so no option may stay on from Ann, who was shown before.
    EXPECT_FALSE(w.optHourly->isChecked() || w.optWeekly->isChecked() || w.optSemiMnthly->isChecked());
    EXPECT_FALSE(w.optCmmPlus->isChecked() || w.optCmmOnly->isChecked());
    EXPECT_FALSE(w.txtWageRt->isVisible());
    EXPECT_FALSE(w.frmCmmRts->isVisible());
}

TEST_F(EarningsWindow, RatioAndWageBoxesStoreWhatTheLineCanHold)
{
    rates("Ann Lee, Hourly, 10, CmmPlus, .1, .2, .3, .4, N\r\n");
    frmEarnings& w = open();
    const QString tenPercent = QStringLiteral("specify the number '.10'");
    const QString fortyFive = QStringLiteral("specify the number '.45'");
    struct Case {
        QLineEdit* box;
        EarningsRatesEntry::Field field;
        const char* typed;  // over the box's whole text; empty: Backspace
        QStringList refusals;  // one a refused keystroke
        const char* stored;
    };
    // The cases run in order on one person, so a later one finds what an earlier one stored. The
    // text is checked after every key: "45" is refused at "4" and again at "45", leaving .4, and
    // "1,200" is stored as "1", then refused four times from "1," on. "$12" is refused three times
    // and leaves the 12.50 of the case before it.
    const Case cases[] = {
        {w.txtScllRt, Rate::ServiceCallCommissionRatio, ".45", {}, ".45"},
        {w.txtLbrRt, Rate::LaborCommissionRatio, "45", {fortyFive, fortyFive}, ".4"},
        {w.txtMrchRt, Rate::MerchandiseCommissionRatio, "4", {tenPercent}, ".1"},
        {w.txtPrtsRt, Rate::PartsCommissionRatio, ".", {}, ".2"},  // a fraction begun
        {w.txtPrtsRt, Rate::PartsCommissionRatio, "", {}, ""},
        {w.txtMrchRt, Rate::MerchandiseCommissionRatio, "1", {}, "1"},
        {w.txtMrchRt, Rate::MerchandiseCommissionRatio, " ", {}, ""},  // no blank inside the line
        {w.txtWageRt, Rate::WageRate, "12.50", {}, "12.50"},
        {w.txtWageRt, Rate::WageRate, "$12", {WageRefusal, WageRefusal, WageRefusal}, "12.50"},
        {w.txtWageRt, Rate::WageRate, "1,200", {WageRefusal, WageRefusal, WageRefusal, WageRefusal}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " '" + c.typed + "'");
        for (const QString& refusal : c.refusals)
            ts.dialogs.answer(Answer::Ok, refusal);
        c.box->setFocus(Qt::OtherFocusReason);
        // With everything selected the first key replaces the old text, so what is checked begins
        // with that key alone.
        c.box->selectAll();
        if (*c.typed)
            type(c.box, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(c.box, Qt::Key_Backspace);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(row(w, 0)[c.field], c.stored);
        // A refusal does not take the text back: the box keeps what was typed, while the row keeps
        // the last value that could be stored.
        EXPECT_EQ(c.box->text(), c.typed);
    }
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(EarningsWindow, SaveWritesEachPersonsLineOverWhatAnotherStationSavedMeanwhile)
{
    rates("Cal Moon, , , CmmOnly, .2, , , , \r\nAnn Lee, , , CmmPlus, .1, , , , Y\r\n");
    frmEarnings& w = open();
    click(w.optCmmPlus);  // Ann: no commissions
    click(w.optHourly);
    type(w.txtWageRt, QStringLiteral("12.5"));
    // Another station gives Cal a salary, and keeps someone no longer listed.
    rates("Cal Moon, Weekly, 500, , , , , , \r\nGone Person, , , , , , , , \r\n");
    click(w.cmdSave);
    EXPECT_EQ(window(), nullptr) << "Save leaves through Exit without asking";
    // Bob Ray once, "Desk" bare, the separator not at all; Cal as the other station left him.
    const QByteArray expected = "Ann Lee, Hourly, 12.5, , .1, , , , Y\r\n"
                                "Bob Ray, , , , , , , , \r\n"
                                "Desk\r\n"
                                "Cal Moon, Weekly, 500, , , , , , \r\n";
    EXPECT_EQ(stored(), expected);
    const EarningsRatesFile file = ReadEarningsRatesFile(s.paths.ErngsRtPath);
    ASSERT_EQ(file.lines.size(), 4);
    // The bare "Desk" counts as readable; otherwise the window would complain at every opening
    // about a line it wrote itself.
    EXPECT_TRUE(file.unreadableLines.isEmpty());
    EXPECT_EQ(file.lines[1].name, "Bob Ray");
    EXPECT_EQ(file.lines[1].entry, EarningsRatesEntry());
    EXPECT_EQ(file.lines[2].name, "Desk");

    // Opened again, the window shows what was saved.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmEarnings& again = open();
    EXPECT_TRUE(again.optHourly->isChecked());
    EXPECT_EQ(again.txtWageRt->text(), "12.5");
    EXPECT_FALSE(again.frmCmmRts->isVisible());
    pick(again, 4);
    EXPECT_TRUE(again.optWeekly->isChecked());
    EXPECT_EQ(again.txtWageRt->text(), "500");
    // Filling the boxes and picking another person are no edits, so Save stays off.
    EXPECT_FALSE(again.cmdSave->isEnabled());
}

TEST_F(EarningsWindow, ExitAsksOnlyWhenSomethingChanged)
{
    enum How { Escape, ExitButton, CloseBox };
    struct Case {
        const char* what;
        bool change;
        How how;
        std::optional<Answer> answer;  // nothing: not asked
        bool closes;
        bool saves;
    };
    // Without a change no question is queued and the window just closes. Only Yes writes the file,
    // and only Cancel keeps the window.
    const Case cases[] = {
        {"nothing changed, Escape", false, Escape, std::nullopt, true, false},
        {"nothing changed, Exit", false, ExitButton, std::nullopt, true, false},
        {"Cancel stays", true, Escape, Answer::Cancel, false, false},
        {"No leaves unsaved", true, ExitButton, Answer::No, true, false},
        {"Yes saves", true, Escape, Answer::Yes, true, true},
        {"the close box asks too", true, CloseBox, Answer::Yes, true, true},
        {"the close box, Cancel", true, CloseBox, Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, so any content found at the end was written by that
        // case.
        QFile::remove(s.paths.ErngsRtPath);
        frmEarnings& w = open();
        if (c.change)
            click(w.optWeekly);
        if (c.answer)
            ts.dialogs.answer(*c.answer, SaveQuestion);
        switch (c.how) {
        case Escape:
            // Escape is sent to the list, a child of the form, so the key also has to find its way
            // from there to Exit.
            w.lstPeople->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(w.lstPeople, Qt::Key_Escape);
            break;
        case ExitButton: click(w.cmdExit); break;
        // The form sits in a subwindow of the main window. Closing that parent is what its close
        // box does, and it has to lead to the same question as Exit.
        case CloseBox: w.parentWidget()->close(); break;
        }
        QApplication::processEvents();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        if (c.answer)
            EXPECT_EQ(ts.dialogs.transcript().last().buttons, Buttons::YesNoCancel);
        EXPECT_EQ(window() == nullptr, c.closes);
        // Only Ann was edited, yet a save gives every listed person a line. Bob Ray gets one, not
        // two.
        EXPECT_EQ(stored(), c.saves ? QByteArray("Ann Lee, Weekly, , , , , , , \r\nBob Ray, , , , , , , , \r\n"
                                                 "Desk\r\nCal Moon, , , , , , , , \r\n")
                                    : QByteArray());
        // Only the two Cancel cases get here. Their form is unloaded by hand, so that the next
        // open() starts with a new one.
        if (frmEarnings* left = window()) {
            EXPECT_TRUE(left->cmdSave->isEnabled());
            left->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EarningsWindow, AFailedSaveNamesTheFileAndKeepsTheEdit)
{
    // A folder where the file should be: it cannot be read (told, never taken for an
    // office without rates) nor replaced.
    ASSERT_TRUE(QDir().mkpath(s.paths.ErngsRtPath));
    frmEarnings& w = open({QStringLiteral("could not be read: error # 75")});
    click(w.optHourly);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("could not be saved to ") + s.paths.ErngsRtPath);
    click(w.cmdSave);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // A save that works leaves through Exit; one that fails has to stop before that, with the same
    // form still there.
    ASSERT_EQ(window(), &w);
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.optHourly->isChecked());
    // The edit is still in the table as well as on screen, so a second try has something to write.
    EXPECT_EQ(row(w, 0)[Rate::SalaryBasis], "Hourly");
    // Exit still asks; Yes tries again and, failing again, stays.
    ts.dialogs.answer(Answer::Yes, SaveQuestion);
    // Replies are queued in the order the dialogs come: the question first, then the message of
    // the save it started.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("could not be saved"));
    click(w.cmdExit);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(window(), &w);
}

// Opened while the server was not answering, the window shows no rates: saving what it
// shows once the server answers again would put empty rates over every person's.
TEST_F(EarningsWindow, RatesThatCouldNotBeReadAreNeverSavedOver)
{
    // This name hides the fixture's stored(), which is why the file is opened directly further
    // down.
    const QByteArray stored = "Ann Lee, Hourly, 12, CmmPlus, .10, .10, .20, .25, Y\r\n"
                              "Cal Moon, Weekly, 500, , , , , , \r\n";
    rates(stored);
    {
        // The server is out of reach only inside this block. The file can be read and written
        // again once the block ends, so what stops the save below is that the rates were never
        // read, not a failing write.
        test::FailingServer server(ts.netDataFolder());
        server.down = true;
        open({QStringLiteral("error # 57")});
    }
    // Fetched again here, since the reference from open() was not kept outside the block.
    frmEarnings& w = *window();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    click(w.optWeekly);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("could not be saved to ") + s.paths.ErngsRtPath);
    click(w.cmdSave);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(window(), &w) << "the typed choice stays on screen";
    EXPECT_TRUE(w.optWeekly->isChecked());
    QFile file(s.paths.ErngsRtPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: Ann's choice of Weekly is not in the file, and Cal, whom nobody
    // touched, still has his line.
    EXPECT_EQ(file.readAll(), stored);
    // No at the closing question leaves it as it is.
    ts.dialogs.answer(Answer::No, SaveQuestion);
    click(w.cmdExit);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(window(), nullptr);
}

TEST_F(EarningsWindow, AnUnreadableLineIsToldAndItsPersonStartsEmpty)
{
    rates("Ann Lee, Hourly, 12, CmmPlus\r\nCal Moon, Weekly, 500, , , , , , \r\n");
    // The first line has four places instead of nine. The message gives its number, counted from
    // 1, together with the path, so that the line can be found and mended by hand.
    frmEarnings& w = open({QStringLiteral("cannot be read (line 1)")});
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(ts.dialogs.lastText().contains(s.paths.ErngsRtPath));
    // Nothing of the line is used, not even the Hourly and 12 that could be made out.
    EXPECT_EQ(row(w, 0), EarningsRatesEntry());
    EXPECT_FALSE(w.optHourly->isChecked());
    // One bad line does not spoil the others: Cal's is read as usual.
    EXPECT_EQ(row(w, 4)[Rate::WageRate], "500");
}

// The window with a commissioned technician shown.
WF_PICTURE(EarningsWindow, Commissioned)
{
    rates("Cal Moon, Hourly, 18.50, CmmPlus, .10, .10, .20, .25, Y\r\n");
    frmEarnings& w = open();
    // Row 4 is Cal Moon, the only person with a line here, so the wage box and the ratios are both
    // in the picture.
    pick(w, 4);
    // Gives the window 200 milliseconds of running events to finish painting before the picture is
    // taken.
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmearnings.png"));
}

} // namespace
} // namespace wf
