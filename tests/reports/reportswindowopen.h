#pragma once

// The main window of a test station with the business reports installed, and the
// reports window opened on it by F11.

#include "platform/canvas.h"
#include "program/ui/frmmdimenu.h"
#include "reports/ui/frmreports.h"
#include "support/test_station.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf::test {

// Whether anything has been drawn on the reports window's picture (a pixel not white).
inline bool ReportPictureDrawn(frmReports* w)
{
    const QImage& image = static_cast<ImageCanvas&>(w->pictureCanvas()).image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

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
