#pragma once

#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "support/test_station.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace wf::test {

// A test of the main window's menu items: a fresh station and its main window,
// given its items by `install` before each test.
struct MainWindowItemsTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> window;

    virtual void install(frmMDIMenu& main, Station& station) = 0;
    void SetUp() override
    {
        window = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        install(*window, s);
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAction* item(const char* name) const { return window->menuItem(QString::fromLatin1(name)); }
};

} // namespace wf::test
