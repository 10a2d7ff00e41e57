/*
 * Checks where forms are centred, whether a form counts as showing and whether a list holds a
 * text. Positions are in twips, 15 to the pixel, and the expected ones are worked out by hand from
 * the sizes of the screen, the owner and the form. CenterForm and IsFormShowing look among the
 * loaded forms by name, so which forms exist at the moment of the call is part of the input. Forms
 * that are unloaded live on until their deferred deletion is delivered, and some tests check
 * exactly that interval.
 */
#include "core/ui/placement.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace wf;
using namespace wf::test;

namespace {

// Forms keep their geometry in whole pixels of 15 twips: a position computed from sizes that are
// whole pixels is exact to half a pixel, one computed from rounded sizes to a pixel.
constexpr double HalfPixel = 7.5;
constexpr double OnePixel = 15;

// Position and size in twips, in the order setTwipsGeometry takes them.
struct Geometry {
    double left, top, width, height;
};

// Makes a loaded but hidden top-level form. The object name matters: lookups by name find the form
// through it, and it stays findable until the caller's pointer deletes it.
std::unique_ptr<Form> makeForm(const QString& name, Geometry g)
{
    auto form = std::make_unique<Form>();
    form->setObjectName(name);
    form->setTwipsGeometry(g.left, g.top, g.width, g.height);
    return form;
}

// The main window's child area holds the MDI children.
struct MdiArea {
    QMdiArea area;
    // The area takes ownership through its subwindow, so callers must not delete the returned
    // form. The geometry is set after addSubWindow, when the form is already a child and its
    // position refers to the area.
    Form* addChild(const QString& name, Geometry g)
    {
        auto* form = new Form;
        form->setObjectName(name);
        area.addSubWindow(form);
        form->setTwipsGeometry(g.left, g.top, g.width, g.height);
        return form;
    }
    MdiArea() { area.resize(1000, 700); }
};

} // namespace

// Every owner case on the 1024 x 768 design (15360 x 11520 twips).
TEST(CenterForm, PlacesAFormForEachKindOfOwner)
{
    enum class Owner { None, MdiChild, TopLevelForm };
    struct Case {
        const char* what;
        // When set, a form named frmStartUp exists during the call. Its position shifts a dialog
        // without an owner but not an MDI child.
        std::optional<Geometry> startUp;  // the start-up form, when loaded
        bool formIsMdiChild;
        Owner owner;
        Geometry ownerGeometry;
        int topOffset;
        double left, top;
    };
    // The form is 4000 by 3000, so the screen centre puts it at (15360 - 4000) / 2 = 5680 and
    // (11520 - 3000) / 2 = 4260. A start-up form at 1500, 750 and an offset of 300 make that 7180,
    // 5310. An MDI child without an owner sits 520 higher, at 3740. Over an owner at 1000, 500
    // sized 8000 by 6000, an MDI child lands at 3000 and 500 + 1500 + 200 = 2200; a dialog over
    // that same owner lands 1040 lower, at 3240.
    const Case cases[] = {
        {"dialog without owner, start-up form at 0,0", Geometry{0, 0, 6000, 4500}, false, Owner::None, {}, 0,
         5680, 4260},
        {"dialog without owner follows the start-up form", Geometry{1500, 750, 6000, 4500}, false, Owner::None, {},
         300, 7180, 5310},
        {"dialog without owner or start-up form", std::nullopt, false, Owner::None, {}, 300, 5680, 4560},
        {"MDI child without owner keeps room for the toolbar", Geometry{1500, 750, 6000, 4500}, true, Owner::None,
         {}, 0, 5680, 3740},
        {"MDI child without owner, moved down", std::nullopt, true, Owner::None, {}, 200, 5680, 3940},
        {"dialog over an MDI child", std::nullopt, false, Owner::MdiChild, {1000, 500, 8000, 6000}, 200, 3000,
         3240},
        {"MDI child over an MDI child", std::nullopt, true, Owner::MdiChild, {1000, 500, 8000, 6000}, 200, 3000,
         2200},
        {"dialog over another dialog", std::nullopt, false, Owner::TopLevelForm, {2010, 990, 6000, 4500}, 105,
         3010, 1845},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one row, so a start-up form from an earlier row cannot shift a later one.
        std::unique_ptr<Form> startUp;
        if (c.startUp)
            startUp = makeForm(QStringLiteral("frmStartUp"), *c.startUp);
        MdiArea mdi;
        const Geometry size{0, 0, 4000, 3000};
        std::unique_ptr<Form> dialog;
        // Points at whichever form the row needs; the area owns it in one case and `dialog` in the
        // other.
        Form* form = nullptr;
        if (c.formIsMdiChild) {
            form = mdi.addChild(QStringLiteral("frmChild"), size);
            ASSERT_TRUE(form->isMdiChild());
        } else {
            dialog = makeForm(QStringLiteral("frmDialog"), size);
            form = dialog.get();
        }
        // Keeps a top-level owner alive through the CenterForm call. An owner that is an MDI child
        // belongs to the area instead.
        std::unique_ptr<Form> topLevelOwner;
        const Form* owner = nullptr;
        if (c.owner == Owner::MdiChild)
            owner = mdi.addChild(QStringLiteral("frmOwner"), c.ownerGeometry);
        else if (c.owner == Owner::TopLevelForm)
            owner = (topLevelOwner = makeForm(QStringLiteral("frmOwner"), c.ownerGeometry)).get();

        CenterForm(*form, owner, c.topOffset);
        // 4000 twips is not a whole number of pixels, so the form's size is rounded and the wider
        // tolerance is needed. The tests below use 3990, exactly 266 pixels.
        EXPECT_NEAR(form->Left(), c.left, OnePixel);
        EXPECT_NEAR(form->Top(), c.top, OnePixel);
    }
}

TEST(CenterForm, TheMainWindowAsOwnerCentresADialogOnTheScreen)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMDIMenu"));
    // In pixels, unlike the form geometries, which is why the expectations multiply by 15.
    main.setGeometry(30, 45, 900, 600);
    // Read from the actual screen, so this test does not depend on the 1024 x 768 design.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto dialog = makeForm(QStringLiteral("frmDialog"), {0, 0, 3990, 3000});

    CenterForm(*dialog, main, 900);
    EXPECT_NEAR(dialog->Left(), (screen.width() * 15.0 - 3990) / 2, HalfPixel);
    EXPECT_NEAR(dialog->Top(), (screen.height() * 15.0 - 3000) / 2, HalfPixel) << "the top offset is not applied";

    // An MDI child owned by the main window is centred over it, offset and all.
    MdiArea mdi;
    Form* child = mdi.addChild(QStringLiteral("frmChild"), {0, 0, 3990, 3000});
    CenterForm(*child, main, 150);
    // (13500 - 3990) / 2 is 4755, and the window's left edge of 30 pixels adds 450, giving 5205.
    // The top works out as 3000 + 675 + 150 = 3825.
    EXPECT_NEAR(child->Left(), (900 * 15.0 - 3990) / 2 + 30 * 15, HalfPixel);
    EXPECT_NEAR(child->Top(), (600 * 15.0 - 3000) / 2 + 45 * 15 + 150, HalfPixel);
}

TEST(CenterForm, AnUnloadedStartUpFormNoLongerMovesDialogs)
{
    // Held by a plain pointer because Unload arranges the deletion; a unique_ptr would delete the
    // form a second time.
    auto* startUp = new Form;
    startUp->setObjectName(QStringLiteral("frmStartup"));  // looked up without case
    startUp->setTwipsGeometry(3000, 1500, 6000, 4500);
    // Turns null when the form is destroyed, which shows at the end that the deletion really took
    // place.
    QPointer<Form> guard(startUp);
    auto dialog = makeForm(QStringLiteral("frmDialog"), {0, 0, 3990, 3000});

    CenterForm(*dialog, nullptr, 0);
    EXPECT_NEAR(dialog->Left(), 5685 + 3000, HalfPixel);
    EXPECT_NEAR(dialog->Top(), 4260 + 1500, HalfPixel);

    // Unloading takes effect at once: the next call ignores the form although the object still
    // exists.
    ASSERT_TRUE(startUp->Unload());
    CenterForm(*dialog, nullptr, 0);
    EXPECT_NEAR(dialog->Left(), 5685, HalfPixel);
    EXPECT_NEAR(dialog->Top(), 4260, HalfPixel);
    // No event loop runs in this test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(IsFormShowing, LoadedAndVisibleFormsOnly)
{
    ScriptedDialogHost dialogs;
    auto form = makeForm(QStringLiteral("frmSchdList"), {0, 0, 3000, 2000});
    EXPECT_FALSE(IsFormShowing(dialogs, form.get())) << "loaded but hidden";
    // The lookup by name needs no dialog host; the lookup by pointer takes one because it may have
    // to report an object that is not a form.
    EXPECT_FALSE(IsFormShowing(QStringLiteral("frmSchdList")));
    form->Show();
    EXPECT_TRUE(IsFormShowing(dialogs, form.get()));
    EXPECT_TRUE(IsFormShowing(QStringLiteral("FRMSCHDLIST")));

    EXPECT_FALSE(IsFormShowing(dialogs, nullptr)) << "a form never made";
    EXPECT_FALSE(IsFormShowing(QStringLiteral("frmNeverMade")));
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmNeverMade")), nullptr) << "asking loads nothing";

    auto* unloading = new Form;
    unloading->setObjectName(QStringLiteral("frmGone"));
    unloading->Show();
    ASSERT_TRUE(unloading->Unload());
    // The pointer is still valid here because the deletion is deferred; this check must stay ahead
    // of the sendPostedEvents call.
    EXPECT_FALSE(IsFormShowing(dialogs, unloading)) << "an unloaded form that is not yet deleted";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QLineEdit notAForm;
    // Queued in advance, since the next call reports the wrong type in a message before it answers
    // false.
    dialogs.answer(Answer::Ok, QStringLiteral("Not a form!"));
    EXPECT_FALSE(IsFormShowing(dialogs, &notAForm));
    EXPECT_EQ(dialogs.pending(), 0);
    // Also shows that the null pointer and the hidden and unloaded forms were answered without a
    // message.
    EXPECT_EQ(dialogs.transcript().size(), 1) << "only the non-form is reported";
}

TEST(ListContains, FindsItemsIgnoringCase)
{
    QListWidget list;
    QComboBox combo;
    EXPECT_FALSE(ListContains(list, QString())) << "an empty box holds nothing";
    EXPECT_FALSE(ListContains(combo, QString()));
    list.addItems({QStringLiteral("JONES"), QStringLiteral("SMITH")});
    combo.addItems({QStringLiteral("JONES"), QStringLiteral("SMITH")});
    // The same texts go to both widgets, as ListContains has to behave alike for a list and a
    // combo box.
    for (const QString& text : {QStringLiteral("smith"), QStringLiteral("Jones")}) {
        EXPECT_TRUE(ListContains(list, text)) << text.toStdString();
        EXPECT_TRUE(ListContains(combo, text)) << text.toStdString();
    }
    // The whole item has to match: neither a beginning such as "SMIT" nor a trailing blank is
    // enough. Empty text is not found either, as no item is empty yet.
    for (const QString& text : {QStringLiteral("SMIT"), QStringLiteral("SMITH "), QString()}) {
        EXPECT_FALSE(ListContains(list, text)) << text.toStdString();
        EXPECT_FALSE(ListContains(combo, text)) << text.toStdString();
    }
    list.addItem(QString());
    combo.addItem(QString());
    EXPECT_TRUE(ListContains(list, QString())) << "an empty text is found as an empty item";
    EXPECT_TRUE(ListContains(combo, QString()));
}
