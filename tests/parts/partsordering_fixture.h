/*
 * Gives window tests a real main window over a temporary station, with form requests captured by a
 * recorder. A test first files requests, boxes and jobs, then calls open() to show a view, types
 * through the static helpers, and finally compares the files' bytes or the recorder's contents.
 * The station must outlive the window, and member order and destructor both see to that.
 */
#pragma once

#include "core/records.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "files/partsrequest.h"
#include "parts/partsrequest_fixture.h"
#include "parts/ui/frmprtsprcs.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_canvas.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace wf {

// The parts ordering window's tests: a main window with recorded form requests over a
// test station, its files filled request by request.
class PartsOrderingForm : public ::testing::Test {
protected:
    PartsOrderingForm()
    {
        // A fixed moment, 12/16/26 2:07 pm, lets tests compare dates and times exactly.
        t.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(14, 7)));
        s.stations.StationInitials = QStringLiteral("AB");
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The window takes ownership through the unique_ptr; the plain pointer is for looking only
        // and is dangling once main is reset.
        recorder = new test::RecordingFormRequests;
        main->setFormRequests(std::unique_ptr<FormRequests>(recorder));
    }
    ~PartsOrderingForm() override
    {
        // The window goes first, then deletions that Qt has put off are carried out, all while the
        // station still exists.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qint64 file(PartsRequestRecord request, const std::vector<PartsProcessRecord>& boxes,
                const std::vector<int>& slotList = {})
    {
        // Slots count from 1 and default to 1, 2, 3 and so on. The boxes are appended first
        // because the request stores their record numbers.
        for (size_t i = 0; i < boxes.size(); ++i)
            request.LineLinks[size_t((slotList.empty() ? int(i) + 1 : slotList[i]) - 1)] =
                qint32(AppendPartsProcess(s, boxes[i]));
        return AppendPartsRequest(s, request);
    }
    void job(qint32 invoice)
    {
        JobRecord job;
        job.InvoiceNumber = invoice;
        job.Status = 2;
        job.CustomerName = QStringLiteral("Smithson");
        job.History = QStringLiteral("12/14/26 9:00 OF: Job created");
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::Append));
        out.write(job.toRecord());
    }
    JobRecord storedJob(qint64 slot)
    {
        // Opens and closes the jobs file around the single read, so no handle stays behind.
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(s.catalogue, slot);
        s.catalogue.CloseJobsCurrentFile();
        return job;
    }
    frmPrtsPrcs& open(int view, const QString& target = QString())
    {
        frmPrtsPrcs& w = PartsOrderingFormOf(*main, s);
        w.LoadForMode(QStringLiteral("Current"));
        QApplication::processEvents();
        w.ViewMode = view;
        // The typing is queued before StartView so that it can run as soon as events are handled,
        // even while StartView has not returned.
        if (ViewAsksTarget(view))
            QTimer::singleShot(0, [&w, target] {
                QTest::keyClicks(w.txtFind, target);
                QTest::keyClick(w.txtFind, Qt::Key_Return);
            });
        w.StartView();
        return w;
    }
    QByteArray requests() const { return t.readFile(s.paths.PrtsRqstPath); }
    QByteArray boxes() const { return t.readFile(s.paths.PrtsPrcsPath); }
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        // Selects and clears the old text first; an empty text therefore just empties the box.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    static void key(QWidget* box, Qt::Key k)
    {
        QTest::keyClick(box, k);
        QApplication::processEvents();
    }

    test::TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    test::RecordingFormRequests* recorder = nullptr;
    test::RecordingSound sound;
};


} // namespace wf
