// Every menu item and function key of the main window, on the program as it runs on the
// sample installation: those whose forms are built open them, the others stay greyed.

#include "reach_table.h"
#include "support/sample_program.h"

#include "callsheets/ui/callsheetjobcreation.h"
#include "claims/formprint.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/moreinfo.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmhibernate.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "callsheets/ui/frmqceedit.h"
#include "core/ui/datepicker.h"
#include "core/ui/dialogforms.h"
#include "core/passwordgate.h"
#include "core/passwordverifier.h"
#include "core/ui/frmpassword.h"
#include "core/ui/placement.h"
#include "inventory/ui/frmtrucks.h"
#include "jobs/ui/frminvprint.h"
#include "jobs/ui/frmunitinfo.h"
#include "journals/ui/frmarinput.h"
#include "map/maproutes.h"
#include "platform/ui/qtdialogs.h"
#include "map/ui/frmmap.h"
#include "parts/lookupmarkers.h"
#include "parts/ui/frmaboutgl.h"
#include "program/ui/maintimers.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/frmsetprinter.h"
#include "startup/ui/frmcopyupdates.h"
#include "startup/techlogin.h"
#include "startup/ui/frmsetpassword.h"
#include "support/caption_fit.h"
#include "support/recording_canvas.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace wf {
namespace {

using test::SampleProgram;
using test::Does;
using test::FunctionKeys;
using test::KeyReach;
using test::MenuItems;
using test::Reach;

int keyCodeOf(Qt::Key key)
{
    return 112 + (int(key) - int(Qt::Key_F1));
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Every named item under a menu, sub-menus included.
void collectItems(const QMenu* menu, std::set<QString>& names)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collectItems(action->menu(), names);
        else if (!action->objectName().isEmpty())
            names.insert(action->objectName());
    }
}

class FormWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
        program = std::make_unique<SampleProgram>(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        ASSERT_TRUE(program->start());
        // A manager password, given whenever asked: the forms behind it open too.
        program->station->ManagerPassword = MakeManagerPasswordVerifier(ManagerPassword, 1000);
        // The forms' own questions on the way in and out are not what this test is about.
        program->dialogs.setFallback([this](const DialogRequest& request) -> DialogReply {
            if (request.kind == DialogKind::Custom && request.name == PasswordPromptName)
                return DialogReply{0, ManagerPassword, true};
            ++dialogsShown;
            return DialogReply{request.buttons == Buttons::YesNoCancel || request.buttons == Buttons::YesNo
                                   ? int(Answer::No)
                                   : int(Answer::Ok),
                               QString(), false};
        });
    }
    void TearDown() override { program.reset(); }

    // Runs the action and tells whether the form showed meanwhile or after it; a form
    // shown modally is put away as soon as it shows, and any form shown is unloaded.
    // `shown` sees the form (and every other form showing then) before it goes.
    bool opensForm(const QString& form, const std::function<void()>& act,
                   const std::function<void(Form*)>& shown = {})
    {
        bool seen = false;
        const auto see = [&](Form* f) {
            seen = true;
            if (shown)
                for (Form* other : Form::loadedForms())
                    if (other->isVisible())
                        shown(other);
            f->Unload();
        };
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            Form* f = SampleProgram::loaded(form);
            if (f && f->isVisible() && f->isModal())
                see(f);
        });
        watch.start();
        act();
        watch.stop();
        // Seen as the action leaves it, else once its queued events ran.
        for (int look = 0; look < 2 && !seen; ++look) {
            if (look)
                SampleProgram::settle();
            if (Form* f = SampleProgram::loaded(form); f && f->isVisible())
                see(f);
        }
        SampleProgram::settle();
        // Back to the call sheets for the next one.
        program->window->ReturnToCallsheets();
        SampleProgram::settle();
        return seen;
    }

    const QString ManagerPassword = QStringLiteral("Kettle");
    QTemporaryDir temp;
    std::unique_ptr<SampleProgram> program;
    int dialogsShown = 0;
};

TEST_F(FormWalk, EveryItemWhoseFormIsBuiltOpensItAndOnlyTheOthersAreGreyed)
{
    std::set<QString> onTheBar;
    for (QAction* top : program->window->menuBar()->actions())
        if (top->menu())
            collectItems(top->menu(), onTheBar);
    std::set<QString> inTable;
    for (const Reach& r : MenuItems)
        inTable.insert(QString::fromLatin1(r.name));
    EXPECT_EQ(onTheBar, inTable) << "the table names every acting item of the menu bar";

    for (const Reach& r : MenuItems) {
        SCOPED_TRACE(r.name);
        QAction* item = program->window->menuItem(QString::fromLatin1(r.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), r.does != Does::NotBuilt);
        if (r.does == Does::Opens) {
            EXPECT_TRUE(opensForm(QString::fromLatin1(r.form), [item] { item->trigger(); }))
                << r.name << " does not open " << r.form;
        } else if (r.does == Does::Helps) {
            const int before = dialogsShown;
            item->trigger();
            EXPECT_GT(dialogsShown, before) << r.name << " shows no help";
        }
    }
}

TEST_F(FormWalk, EveryKeyWhoseFormIsBuiltOpensItFromACallsheet)
{
    GlobalKeys& keys = program->window->globalKeys();
    for (const KeyReach& k : FunctionKeys) {
        SCOPED_TRACE(k.what);
        const int code = keyCodeOf(k.key);
        const int shift = shiftOf(k.modifiers);
        ASSERT_TRUE(FindGlobalKeyRow(code, shift).has_value()) << "not a key of the table";
        if (k.does == Does::NotBuilt)
            EXPECT_FALSE(keys.hasFunctionKey(code, shift)) << "a key of a form not built does something";
        if (k.does == Does::Acts)
            EXPECT_TRUE(keys.hasFunctionKey(code, shift));
        if (k.does != Does::Opens)
            continue;
        frmCallSheet* sheet = program->callsheets().window(1);
        ASSERT_NE(sheet, nullptr);
        QWidget* box = sheet->txtBox[0];
        box->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(opensForm(QString::fromLatin1(k.form), [&] { QTest::keyClick(box, k.key, k.modifiers); }))
            << k.what << " does not open " << k.form;
    }
}

TEST_F(FormWalk, ToolbarButtonsAreGreyedOnlyWhereNoKeyOfTheirsIsBuilt)
{
    // Every button has a built form in some layer (F2's Ctrl layer is the call sheet
    // archive, F3 the receivables browser, F4's Ctrl layer the mailing list, F4's and
    // F8's Alt layers the finished forms and the parts requests, F9's Ctrl layer the
    // funds journal, F10 the inventory window).
    const std::set<int> greyed = {};
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(program->window->cmdF[n]->isEnabled(), !greyed.count(n));
    }
}

TEST_F(FormWalk, EveryCaptionLabelOptionAndButtonTextFitsItsControl)
{
    QList<test::CaptionMisfit> misfits;
    std::set<QString> measured;
    // Texts a form shows only once an option is chosen: its find instructions, the
    // rates window's wage box and ratio frame, the reports window's date, initials and
    // department prompts, the sales journal's page and search boxes.
    const std::map<QString, QStringList> optionStates = {
        {QStringLiteral("frmWipReview"),
         {QStringLiteral("optFndInv"), QStringLiteral("optFndNm"), QStringLiteral("optFndAddrs"),
          QStringLiteral("optFindTel"), QStringLiteral("optFndPO")}},
        {QStringLiteral("frmWipArcRvw"),
         {QStringLiteral("optFndNm"), QStringLiteral("optFndAddrs"), QStringLiteral("optFndTel"),
          QStringLiteral("optFndPO"), QStringLiteral("optFindInvcNmbr")}},
        {QStringLiteral("frmEarnings"), {QStringLiteral("optHourly"), QStringLiteral("optCmmPlus")}},
        {QStringLiteral("frmReports"),
         {QStringLiteral("optSlsSmmry"), QStringLiteral("optScreen"), QStringLiteral("optCmmsns"),
          QStringLiteral("optScreen")}},
        {QStringLiteral("frmSlsRead"),
         {QStringLiteral("optRcrdNmbr"), QStringLiteral("optSpcfdDt"), QStringLiteral("optNmSrch"),
          QStringLiteral("optTtlSrch")}},
    };
    const auto measure = [&](Form* form) {
        if (!form || !measured.insert(form->objectName()).second)
            return;
        misfits += test::CaptionMisfits(form, form->objectName());
        // A dialog window is fixed at its size, so that the desktop gives its frame no
        // handle to resize it by (a bar along the bottom edge).
        if (form->isWindow() && form->windowType() == Qt::Dialog)
            EXPECT_TRUE(form->minimumSize() == form->size() && form->maximumSize() == form->size())
                << form->objectName().toStdString() << " can be resized";
        const auto states = optionStates.find(form->objectName());
        if (states == optionStates.end())
            return;
        for (const QString& name : states->second) {
            auto* option = form->findChild<QRadioButton*>(name);
            ASSERT_NE(option, nullptr) << name.toStdString();
            option->click();
            SampleProgram::settle();
            misfits += test::CaptionMisfits(form, form->objectName() + QLatin1Char('/') + name);
        }
    };
    // The call sheet windows and the map, as the start-up left them.
    for (Form* form : Form::loadedForms()) {
        form->ensurePolished();
        measure(form);
    }
    // Every form a menu item or key opens.
    for (const Reach& r : MenuItems)
        if (r.does == Does::Opens && !measured.count(QString::fromLatin1(r.form))) {
            QAction* item = program->window->menuItem(QString::fromLatin1(r.name));
            opensForm(QString::fromLatin1(r.form), [item] { item->trigger(); }, measure);
        }
    for (const KeyReach& k : FunctionKeys)
        if (k.does == Does::Opens && !measured.count(QString::fromLatin1(k.form))) {
            QWidget* box = program->callsheets().window(1)->txtBox[0];
            box->setFocus(Qt::OtherFocusReason);
            opensForm(QString::fromLatin1(k.form), [&] { QTest::keyClick(box, k.key, k.modifiers); }, measure);
        }
    // The forms that other forms open, made as those forms make them.
    CallsheetWindowSet& windows = program->callsheets();
    Station& station = *program->station;
    frmMDIMenu& main = *program->window;
    LookupHideFlags lookupFlags;
    const std::vector<std::pair<QString, std::function<Form*()>>> others = {
        {QStringLiteral("frmMoreInfo"), [&]() -> Form* { return new frmMoreInfo(windows, ReadInvoiceNotesBox(station)); }},
        {QStringLiteral("frmHibernate"), [&]() -> Form* { return new frmHibernate(windows); }},
        {QStringLiteral("frmDialer"), [&]() -> Form* { return new frmDialer(station, &windows); }},
        {QStringLiteral("frmQCEEdit"), [&]() -> Form* { return new frmQCEEdit(station, 0, [] {}); }},
        {"frmInvPrint",
         [&]() -> Form* {
             return new frmInvPrint(main, station, std::make_unique<CallsheetForJobCreation>(windows, *windows.window(1)),
                                    *windows.window(1), [] { return JobPrintSettings(); });
         }},
        {"frmUnitInfo",
         [&]() -> Form* {
             UnitSheetCaller caller;
             caller.callsheet = windows.window(1);
             caller.callsheetNumber = 1;
             return new frmUnitInfo(main, station, caller);
         }},
        {QStringLiteral("frmSetPrinter"), [&]() -> Form* { return new frmSetPrinter(station); }},
        {QStringLiteral("frmARInput"), [&]() -> Form* { return new frmARInput(main, station); }},
        {QStringLiteral("frmCopyUpdates"), [&]() -> Form* { return new frmCopyUpdates(station, program->timers); }},
        {QStringLiteral("frmSetPassword"), [&]() -> Form* { return new frmSetPassword(station); }},
        {QStringLiteral("frmDatePicker"), [&]() -> Form* { return new frmDatePicker(station); }},
        {QStringLiteral("frmNarrate"), [&]() -> Form* { return new frmNarrate(main, station); }},
        {QStringLiteral("frmPassword"), []() -> Form* { return new frmPassword(); }},
        {QStringLiteral("frmPrcnt"), []() -> Form* { return new frmPrcnt(); }},
        {QStringLiteral("frmTrucks"), [&]() -> Form* { return new frmTrucks(main, station); }},
        {QStringLiteral("frmAboutGL"), [&]() -> Form* { return new frmAboutGL(station, lookupFlags); }},
    };
    for (const auto& [name, make] : others) {
        if (measured.count(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        QPointer<Form> form = make();
        ASSERT_TRUE(form);
        form->show();
        SampleProgram::settle();
        if (form) {
            measure(form);
            form->hide();
            delete form.data();
        }
        SampleProgram::settle();
    }
    // The call sheet's time frames, listed once a day is typed into the appointment box
    // of a sheet this desk may edit (into any other, nothing typed is taken).
    frmCallSheet* editable = nullptr;
    for (int k = 1; k <= CallsheetPageState::WindowCount && !editable; ++k)
        if (program->callsheets().IsCallsheetEditable(k))
            editable = program->callsheets().window(k);
    EXPECT_NE(editable, nullptr) << "no call sheet editable here";
    if (frmCallSheet* sheet = editable) {
        sheet->txtBox[12]->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(sheet->txtBox[12], QStringLiteral("15 TUE "));
        SampleProgram::settle();
        EXPECT_GT(sheet->lstTimes->count(), 0) << "no time frames listed";
        misfits += test::CaptionMisfits(sheet, sheet->objectName() + QStringLiteral("/times"));
    }
    // The map's month calendar, opened with C, and the technicians' lists the map draws
    // for the sample's day: no text runs into the text after it on its line.
    if (auto* map = qobject_cast<frmMap*>(SampleProgram::loaded(QStringLiteral("frmMap")))) {
        QWidget* box = program->callsheets().window(1)->txtBox[0];
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_F5);
        SampleProgram::settle();
        QTest::keyClick(map, Qt::Key_C);
        SampleProgram::settle();
        EXPECT_TRUE(map->ctrDatePicker->isVisible()) << "C opens no calendar";
        misfits += test::CaptionMisfits(map, QStringLiteral("frmMap/calendar"));
        QTest::keyClick(map, Qt::Key_Escape);
        SampleProgram::settle();
        test::RecordingCanvas canvas;
        MapSurface surface(canvas);
        MapGeometry geometry = map->geometry();
        DayRoster roster = map->roster();
        DrawTechJobList(surface, geometry, roster, map->routeColours(), TechListOptions{true, false, false});
        EXPECT_GT(roster.LnQty, 0) << "the sample's day lists no job";
        misfits += test::DrawnTextMisfits(canvas.document(), QStringLiteral("frmMap/technician lists"));
        program->window->ReturnToCallsheets();
        SampleProgram::settle();
    }
    // The walk reached the forms of every way in: the start-up's, a menu's, a key's and
    // a form's own.
    for (const char* name :
         {"frmCallSheet_1", "frmMap", "frmAbout", "frmSettings", "frmZoneScheduler", "frmSetPrinter", "frmInvntry"})
        EXPECT_TRUE(measured.count(QString::fromLatin1(name))) << name << " was not measured";
    for (const test::CaptionMisfit& m : misfits)
        ADD_FAILURE() << test::DescribeMisfit(m).toStdString();
}

// Dialogs whose caller gives a longer caption or prompt than their design holds: the
// label printer's choice, a finished form's printer and a technician's log-in code. Each widens to show it whole,
// in its title bar as in its label.
TEST_F(FormWalk, LongerCaptionsAndPromptsOfTheCallersReadWhole)
{
    QList<test::CaptionMisfit> misfits;
    const auto measureWhenShown = [&](const QString& name, const std::function<void()>& open) {
        SCOPED_TRACE(name.toStdString());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* form = SampleProgram::loaded(name);
            if (!form || !form->isVisible()) {
                ADD_FAILURE() << name.toStdString() << " is not showing";
                return;
            }
            seen = true;
            misfits += test::CaptionMisfits(form, name);
            EXPECT_GE(form->width(), TitleWidthNeededOnTheDesktop(*form, form->windowTitle()))
                << "the title bar cuts \"" << form->windowTitle().toStdString() << "\"";
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(seen);
    };

    for (const QString& title : {QStringLiteral("Be sure the printer has Avery # 4013 labels loaded"),
                                 FinishedFormPrintTitle(QStringLiteral("Narda"))})
        measureWhenShown(QStringLiteral("frmSetPrinter"), [&] {
            frmSetPrinter printer(*program->station);
            printer.GetPrinter(QStringLiteral("PrintPartLabels"), title, true, false);
        });

    // The code prompt as the settings form asks it for the sample's first technician.
    std::optional<DialogRequest> codePrompt;
    program->dialogs.setFallback([&](const DialogRequest& request) -> DialogReply {
        if (request.kind == DialogKind::Custom && request.text.startsWith(QStringLiteral("New log-in code for")))
            codePrompt = request;
        else if (request.kind == DialogKind::Custom)
            return DialogReply{0, ManagerPassword, true};
        return DialogReply{int(Answer::Ok), QString(), false};
    });
    AskTechCodeToSet(*program->station, QStringLiteral("Rick Moreno"));
    ASSERT_TRUE(codePrompt.has_value()) << "no code was asked for";
    EXPECT_EQ(codePrompt->text, QStringLiteral("New log-in code for Rick Moreno (at least four digits)"));
    measureWhenShown(QStringLiteral("frmPassword"), [&] { AskPasswordForm(*codePrompt); });

    for (const test::CaptionMisfit& m : misfits)
        ADD_FAILURE() << test::DescribeMisfit(m).toStdString();
}

} // namespace
} // namespace wf
