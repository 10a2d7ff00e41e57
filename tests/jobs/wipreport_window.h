#pragma once

#include "core/catalogue.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/ui/form.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf::test {

// The report window's tests: a station, the main window with the JobsCurrent and
// report windows installed (opened by the fixture once its files are written), and
// real key presses at whatever has the focus.
class ReportWindowTest : public ::testing::Test {
protected:
    ~ReportWindowTest() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openWindows()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
        InstallWipReport(*main, s);
    }

    // Alt-F7 at the main window: the report window, or nullptr when it did not open.
    frmWipReport* pressAltF7()
    {
        main->activateWindow();
        QTest::keyClick(focused(), Qt::Key_F7, Qt::AltModifier);
        return report();
    }
    // The job as stored, its history without the blanks that fill its field.
    JobRecord stored(qint64 slot)
    {
        s.catalogue.OpenJobsCurrentFile(false);
        JobRecord job = ReadJobRecord(s.catalogue, slot);
        s.catalogue.CloseJobsCurrentFile();
        job.History = TrimBlanks(job.History);
        return job;
    }
    frmWipReport* report() { return qobject_cast<frmWipReport*>(Form::findLoaded(QStringLiteral("frmWipReport"))); }
    frmWipReview* review() { return qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview"))); }
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : main.get(); }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    void type(const QString& text) { QTest::keyClicks(focused(), text); }
    void answerWith(const QString& text)
    {
        type(text);
        press(Qt::Key_Return);
    }
    QString prompt() { return report() ? report()->lblQuery->text() : QString(); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
};

} // namespace wf::test
