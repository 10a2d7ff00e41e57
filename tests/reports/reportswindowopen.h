#pragma once

// The main window of a test station with the business reports installed, and the
// reports window opened on it by F11.

#include "program/ui/frmmdimenu.h"
#include "reports/ui/frmreports.h"
#include "support/test_station.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf::test {

class ReportsWindowOpen {
public:
    ~ReportsWindowOpen() { close(); }

    // Shows a fresh main window (closing one before) and presses F11 on it; the
    // reports window, or nullptr when none opened.
    frmReports* pressF11(TestStation& ts)
    {
        close();
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallReports(*main, ts.station());
        QTest::keyClick(main.get(), Qt::Key_F11);
        QApplication::processEvents();
        return qobject_cast<frmReports*>(Form::findLoaded(QStringLiteral("frmReports")));
    }
    void close()
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<frmMDIMenu> main;
};

} // namespace wf::test
