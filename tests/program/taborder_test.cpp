// The keyboard order of the start-up's, the shell's and the program's windows: Tab from
// the first box visits the others in the order of the window's design, shown boxes only.

#include "core/station.h"
#include "program/ui/frmabout.h"
#include "shell/ui/frmsetprinter.h"
#include "startup/ui/frmcopyupdates.h"
#include "support/test_station.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace {

using test::TestStation;

TEST(TabOrder, TabVisitsTheBoxesOfEachWindowInTheOrderOfItsDesign)
{
    TestStation t;
    Station& s = t.station();
    const struct {
        const char* what;
        std::function<Form*()> make;
        QStringList order;
    } cases[] = {
        {"the About box", [&]() -> Form* { return new frmAbout(s); },
         {"cmdOK", "cmdSetPassword", "cmdSysInfo", "cmdOK"}},
        {"the printer choice", [&]() -> Form* { return new frmSetPrinter(s); },
         {"cboPrinters", "cmdSetup", "txtQuantity", "cmdCancel", "cmdOK", "cboPrinters"}},
        // The backup view's folder list and its Okay shown, as that mode shows them.
        {"the copy and backup window",
         [&]() -> Form* {
             auto* form = new frmCopyUpdates(s, nullptr);
             form->Dir1->show();
             form->cmdUpdate->show();
             return form;
         },
         {"Drive1", "Dir1", "cmdUpdate", "cmdExit", "Drive1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Form> form(c.make());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        auto* first = form->findChild<QWidget*>(c.order.first());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
        for (qsizetype i = 1; i < c.order.size(); ++i) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            QTest::keyClick(at, Qt::Key_Tab);
            // The form itself takes a stop of its own before the first box comes round again.
            if (QApplication::focusWidget() == form.get())
                QTest::keyClick(form.get(), Qt::Key_Tab);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(visited, c.order);
        form->hide();
    }
}

} // namespace
} // namespace wf
