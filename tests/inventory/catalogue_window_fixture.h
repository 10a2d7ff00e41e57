/*
 * Opens the stock catalogue window inside a running main window and lets derived tests work it as
 * a user would. The constructor shows the main window, installs the inventory and puts a recorder
 * in place of the form requests; ctrlF10 then opens the window and form finds it again. Keys go to
 * the widget that has the focus, and the key and click helpers run the pending events before they
 * return, so a test reads a settled state.
 */
#pragma once

#include "inventory/ui/frminvntry.h"
#include "inventory/ui/frmstocklist.h"
#include "inventory_fixture.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_form_requests.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace wf::test {

// The program's main window with the inventory installed, the stock catalogue window
// opened with Ctrl-F10 and driven by real keys and clicks.
class CatalogueWindowTest : public InventoryTest {
protected:
    CatalogueWindowTest()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallInventory(*main, s);
        main->setFormRequests(std::make_unique<RecordingFormRequests>());
    }
    ~CatalogueWindowTest() override
    {
        main.reset();
        // Deletions posted by closed windows are carried out here, not in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Items P1 .. Pn described "Item".
    void items(int count)
    {
        QList<StockListRecord> list;
        for (int i = 1; i <= count; ++i)
            list << StockItem(qPrintable(QStringLiteral("P%1").arg(i)), "Item");
        WriteFile(s.paths.StckListPath, list);
    }
    template <typename Window>
    Window* loaded(const char* name) const
    {
        auto* w = qobject_cast<Window*>(Form::findLoaded(QString::fromLatin1(name)));
        // An unloaded window may still exist until its deferred deletion runs, so it counts as not
        // found.
        return w && !w->isUnloaded() ? w : nullptr;
    }
    frmStockList* form() const { return loaded<frmStockList>("frmStockList"); }
    frmStockList& ctrlF10()
    {
        main->activateWindow();
        key(Qt::Key_F10, Qt::ControlModifier);
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), k, modifiers);
        QApplication::processEvents();
    }
    void type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Clicks the green band beside line L of the page.
    void clickBand(frmStockList& w, int line)
    {
        QTest::mouseClick(w.pctShwSpplmntl, Qt::LeftButton, Qt::NoModifier,
                          QPoint(twipsToPixels(200), twipsToPixels((line - 1) * 195 + 90)));
        QApplication::processEvents();
    }
    std::unique_ptr<frmMDIMenu> main;
};

} // namespace wf::test
