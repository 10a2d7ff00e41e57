/*
 * Drives the parts ordering window in its archive mode and checks pages, keys, searches and an
 * unreadable entry against what the window draws. A test files requests with their boxes, has the
 * purge archive them, opens the form and reads back the texts caught by a recording canvas. That
 * order matters: what is filed after the purge is not in the archive the form opens. The form
 * reaches the canvas through a plain pointer while the fixture owns it, so a fresh recording means
 * a new canvas and a new pointer. The last test saves pictures of the window instead.
 */
#include "parts/ui/frmprtsprcs.h"

#include "core/records.h"
#include "core/station.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"
#include "parts/partspurge.h"
#include "parts/partsrequest_fixture.h"
#include "program/ui/frmmdimenu.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace wf::partsarchiveview_test {
namespace {

using test::boxOf;
using test::requestOf;
using test::TestStation;

PartsProcessRecord boxWith(qint32 invoice, const char* partNumber)
{
    PartsProcessRecord box = boxOf(invoice, "Ship if I/S");
    box.PartNumber = QString::fromLatin1(partNumber);
    return box;
}

class PartsArchiveView : public ::testing::Test {
protected:
    PartsArchiveView()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    ~PartsArchiveView() override
    {
        main.reset();
        // Objects given to deleteLater wait for an event loop, and none runs between tests;
        // sending the deferred deletes here keeps a form from living on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A family marked for the archive by hand, its boxes in the given slots.
    void family(PartsRequestRecord request, const std::vector<PartsProcessRecord>& boxes,
                const std::vector<int>& slotList = {})
    {
        // Slots are counted from 1 and LineLinks from 0: with slots {1, 3} the two boxes' record
        // numbers go to LineLinks[0] and LineLinks[2]. Without a list, box i takes slot i + 1. A
        // given list needs an entry for each box.
        for (size_t i = 0; i < boxes.size(); ++i)
            request.LineLinks[size_t((slotList.empty() ? int(i) + 1 : slotList[i]) - 1)] =
                qint32(AppendPartsProcess(s, boxes[i]));
        // The mark has to be set before the request is appended, since it is the stored record
        // that the purge goes by. The request came by value, so the caller's copy stays unmarked.
        request.Mark = 1;
        AppendPartsRequest(s, request);
    }
    // The families filed so far, archived in their order.
    void archive() { ASSERT_TRUE(RunPartsPurge(s, true).done); }

    frmPrtsPrcs& openArchive()
    {
        frmPrtsPrcs& w = PartsOrderingFormOf(*main, s);
        w.LoadForMode(QStringLiteral("Archive"));
        QApplication::processEvents();
        // The canvas is attached after loading and its events are done, so the options menu drawn
        // meanwhile is not among the recorded texts. Tests see just what they ask for from here
        // on.
        echo = std::make_unique<test::RecordingCanvas>(std::make_shared<test::RecordedDocument>(),
                                                       frmPrtsPrcs::FormWidth, frmPrtsPrcs::FormHeight);
        w.archiveEcho = echo.get();
        return w;
    }
    // Starts an empty recording, so that texts of an earlier page or search are not counted with
    // the next. The old canvas dies at the assignment, which is why the form's pointer is set
    // again at once.
    void restartEcho(frmPrtsPrcs& w)
    {
        echo = std::make_unique<test::RecordingCanvas>(std::make_shared<test::RecordedDocument>(),
                                                       frmPrtsPrcs::FormWidth, frmPrtsPrcs::FormHeight);
        w.archiveEcho = echo.get();
    }
    // Gives the texts of one column in the order they were drawn. The match on x is exact, so
    // callers pass the column's very position; the dashed separators are left out because they
    // would upset the counts.
    QStringList textsAtX(double x) const
    {
        QStringList found;
        for (const test::DrawnItem& item : echo->document().texts())
            if (item.x == x && !item.text.startsWith(QLatin1String("---")))
                found.append(item.text);
        return found;
    }
    // Runs a search of the kind with the target typed into txtFind; `atPause` is called
    // at each full screen (the caption asks for a key) and presses the key it chooses.
    void search(frmPrtsPrcs& w, int view, const QString& target,
                const std::function<void(frmPrtsPrcs&)>& atPause = nullptr)
    {
        w.ViewMode = view;
        // SearchArchive waits for its target inside the call, so the typing is queued first and
        // runs once the search lets events through. Typed directly here, the keys would come
        // before the search had asked for anything.
        QTimer::singleShot(0, [&w, target] {
            QTest::keyClicks(w.txtFind, target);
            QTest::keyClick(w.txtFind, Qt::Key_Return);
        });
        QTimer watcher;
        watcher.setInterval(1);
        // The callback may itself let events run, and the timer could then fire again while the
        // caption still shows the full screen. The flag keeps one pause from calling it twice.
        bool atPauseNow = false;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            const bool paused = main->windowTitle().startsWith(QStringLiteral("Page filled"));
            if (paused && !atPauseNow && atPause) {
                atPauseNow = true;
                atPause(w);
                atPauseNow = false;
            }
        });
        watcher.start();
        // Returns when the search has ended. The watcher's handler holds references to locals of
        // this method, so the timer must not outlive the call. A search that fills a screen needs
        // an atPause that presses a key, or nothing here would let it go on.
        w.SearchArchive();
        watcher.stop();
    }

    // Declared first because s refers into it and main is built from its environment; members are
    // destroyed in reverse order, so the station outlasts them both.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    std::unique_ptr<test::RecordingCanvas> echo;
};

TEST_F(PartsArchiveView, ThirtyOneArchivedRequestsMakeThreePagesOfFifteen)
{
    for (int i = 1; i <= 31; ++i)
        family(requestOf(40000 + i, 1, 1, "part"), {boxWith(40000 + i, "PN")});
    archive();
    frmPrtsPrcs& w = openArchive();
    EXPECT_EQ(w.ArchiveRequestCount, 31);
    // 31 requests at 15 to a page give 15 + 15 + 1, so the third page holds a single request.
    EXPECT_EQ(w.PageCount, 3);
    EXPECT_EQ(w.persistentImage().pixelColor(5, 700), QColor(0, 255, 255));

    w.CurrentPage = 3;
    w.ShowArchivePage();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Archived Parts Request and Process Files    (Page 3 of 3)"));
    EXPECT_EQ(textsAtX(0), (QStringList{QStringLiteral("40031"), QStringLiteral("Smithson")}));

    restartEcho(w);
    w.TurnPage(-2);  // Page Up twice lands on page 1
    EXPECT_EQ(w.CurrentPage, 1);
    const QStringList first = textsAtX(0);
    EXPECT_EQ(first.size(), 30);
    EXPECT_EQ(first.first(), QStringLiteral("40001"));
    // Each request puts two texts in this column, the invoice and then the customer. Fifteen
    // requests make 30 texts, and the fifteenth invoice stands at index 14 * 2 = 28.
    EXPECT_EQ(first.at(28), QStringLiteral("40015"));
}

TEST_F(PartsArchiveView, TheArchiveMenusKeysAndOptionLinesChooseItsPagesAndLinesRefuseClicks)
{
    for (int i = 1; i <= 31; ++i)
        family(requestOf(40000 + i, 1, 1, "part"), {boxWith(40000 + i, "PN")});
    archive();
    frmPrtsPrcs& w = openArchive();
    ASSERT_TRUE(w.OptionsShown);
    const auto key = [&w](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&w, k, modifiers);
        QApplication::processEvents();
    };
    const auto clickAt = [&w](double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&w, button, Qt::NoModifier, QPoint(twipsToPixels(x), twipsToPixels(y)));
        QApplication::processEvents();
    };
    // The last page's option line: right of 11000 nothing, inside it the last page.
    const double last = w.OptionLineTop[3];
    ASSERT_GT(last, 0);
    clickAt(11055, last + 100);
    EXPECT_TRUE(w.OptionsShown);
    clickAt(9000, last + 100);
    EXPECT_FALSE(w.OptionsShown);
    EXPECT_EQ(w.CurrentPage, 3);
    struct PageKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // The cases build on each other, since each key acts on the page the one before it left. The
    // walk begins on page 3, chosen by the click above, and goes 1, 1, 3, 1, 3, 1.
    const PageKey keys[] = {{Qt::Key_1, Qt::NoModifier, 1}, {Qt::Key_D, Qt::NoModifier, 1},
                            {Qt::Key_3, Qt::KeypadModifier, 3}, {Qt::Key_F, Qt::NoModifier, 1},
                            {Qt::Key_L, Qt::NoModifier, 3}, {Qt::Key_2, Qt::KeypadModifier, 1}};
    for (const PageKey& k : keys) {
        key(k.key, k.modifiers);
        EXPECT_EQ(w.CurrentPage, k.page) << k.key;
    }
    // A click on the archive's page does nothing but say so.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, the ArchiveFile is for viewing only.  No actions are allowed"));
    clickAt(2000, 1000, Qt::RightButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Esc: the menu again, then the window goes.
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.OptionsShown);
    // This second Esc closes the form, so w must not be used after it; the check looks the form up
    // by name instead.
    key(Qt::Key_Escape);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmPrtsPrcs")), nullptr);
}

TEST_F(PartsArchiveView, SlotsOneAndThreeShowOnThePageButASearchStopsAtTheFirstEmptySlot)
{
    PartsProcessRecord first = boxWith(34953, "AB-1");
    first.Sold = partsmoney::TypedZero;
    first.Cost = 12.5f;
    family(requestOf(34953, 1, 1, "belt"), {first, boxWith(34953, "CD-3")}, {1, 3});
    archive();
    frmPrtsPrcs& w = openArchive();
    w.ShowArchivePage();
    // The column holds other texts too; the hyphen picks out the part numbers.
    EXPECT_EQ(textsAtX(5850).filter(QStringLiteral("-")), (QStringList{QStringLiteral("AB-1"), QStringLiteral("CD-3")}));
    EXPECT_EQ(textsAtX(14580).first(), QStringLiteral("0.00"));  // a typed zero
    EXPECT_EQ(textsAtX(13770).first(), QStringLiteral("12.50"));
    ASSERT_NE(echo->document().findText(QStringLiteral("34953")), nullptr);
    // The second box shown takes the rows below the first; its part number the lower one.
    EXPECT_EQ(echo->document().findText(QStringLiteral("CD-3"))->y, 800 + 3 * 195);

    restartEcho(w);
    // An empty target matches every customer, so the missing CD-3 is due to the empty second slot
    // and not to the target.
    search(w, partsview::FindCustomer, QString());
    EXPECT_EQ(textsAtX(5850).filter(QStringLiteral("-")), QStringList{QStringLiteral("AB-1")});
}

TEST_F(PartsArchiveView, SearchesByPartNumberInLowerCaseAndByInvoiceWithLeadingZeros)
{
    family(requestOf(123, 1, 1, "knob"), {boxWith(123, "XY-100"), boxWith(123, "ZQ-77")});
    family(requestOf(34953, 1, 1, "pump"), {boxWith(34953, "ZZ-1")});
    archive();
    frmPrtsPrcs& w = openArchive();

    search(w, partsview::FindPartNumber, QStringLiteral("zq"));
    EXPECT_EQ(textsAtX(0).first(), QStringLiteral("123"));
    EXPECT_EQ(textsAtX(0).size(), 2);  // the invoice and the customer of one request
    EXPECT_EQ(main->windowTitle(), QStringLiteral("The search for 'zq' is completed!  We examined 2 records, going "
                                                  "back to 12/14/26"));

    restartEcho(w);
    search(w, partsview::FindInvoice, QStringLiteral("00123"));
    EXPECT_EQ(textsAtX(0), (QStringList{QStringLiteral("123"), QStringLiteral("Smithson")}));

    restartEcho(w);
    // ZQ-77 was found by its beginning, zq; a letter from its middle finds nothing.
    search(w, partsview::FindPartNumber, QStringLiteral("q"));
    EXPECT_TRUE(textsAtX(0).isEmpty());
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("The search for 'q' is completed!")));
}

TEST_F(PartsArchiveView, AFullScreenPausesUntilAKeyAndEscapeEndsTheSearch)
{
    for (int i = 1; i <= 20; ++i)
        family(requestOf(50000 + i, 1, 1, "part"), {boxWith(50000 + i, "PN")});
    archive();
    frmPrtsPrcs& w = openArchive();

    QList<QStringList> screens;
    // The search runs from the newest request back: 50020 to 50003 fill the first screen with 18,
    // and 50002 and 50001 remain. Starting a new recording before the key is pressed keeps the two
    // screens apart. The filter on 5 drops the customer's name.
    search(w, partsview::FindCustomer, QString(), [&](frmPrtsPrcs& form) {
        screens.append(textsAtX(0).filter(QStringLiteral("5")));
        restartEcho(form);
        QTest::keyClick(&form, Qt::Key_Space);
    });
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens.first().size(), 18);  // newest first, 18 boxes on the full screen
    EXPECT_EQ(screens.first().first(), QStringLiteral("50020"));
    EXPECT_EQ(textsAtX(0).filter(QStringLiteral("5")), (QStringList{QStringLiteral("50002"), QStringLiteral("50001")}));
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("The search for '' is completed!  We examined 20")));
    EXPECT_FALSE(w.SearchRunning);

    restartEcho(w);
    search(w, partsview::FindCustomer, QString(), [](frmPrtsPrcs& form) { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("Search for '' terminated after examining records back to 12/14/26"));
    EXPECT_EQ(textsAtX(0).filter(QStringLiteral("5")).size(), 18);
    EXPECT_FALSE(w.SearchRunning);
}

TEST_F(PartsArchiveView, ADamagedEntryIsToldWithItsNumberAndPassedOver)
{
    for (int i = 1; i <= 3; ++i)
        family(requestOf(60000 + i, 1, 1, "part"), {boxWith(60000 + i, "PN")});
    archive();
    // The second request's first text loses its tag.
    QFile log(s.paths.PrtsRqstLogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds four-byte positions, so the second request's starts at byte 4. Positions count
    // from 1, hence the - 1 in the seek below; skipping the fixed part then leads to the first
    // text.
    const qint32 second = qFromLittleEndian<qint32>(log.readAll().constData() + 4);
    QFile arc(s.paths.PrtsRqstArcPath);
    ASSERT_TRUE(arc.open(QIODevice::ReadWrite));
    arc.seek(second - 1 + PartsRequestArchiveEntry::FixedBytes);
    // The length is given because the second byte is zero, where a plain string would end. Closing
    // the file afterwards puts the bytes on disk before the form reads them.
    arc.write("\x07\x00", 2);
    arc.close();

    frmPrtsPrcs& w = openArchive();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Archived parts request # 2 cannot be read"));
    w.ShowArchivePage();
    EXPECT_EQ(textsAtX(0).filter(QStringLiteral("6")), (QStringList{QStringLiteral("60001"), QStringLiteral("60003")}));

    restartEcho(w);
    // The search reads the archive anew and meets the same entry, so the message needs a second
    // answer.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Archived parts request # 2 cannot be read"));
    search(w, partsview::FindCustomer, QStringLiteral("smith"));
    EXPECT_EQ(textsAtX(0).filter(QStringLiteral("6")), (QStringList{QStringLiteral("60003"), QStringLiteral("60001")}));
}

TEST_F(PartsArchiveView, APageRunningBelowTheWindowIsDrawnWholeAndScrolls)
{
    for (int i = 1; i <= 15; ++i) {
        std::vector<PartsProcessRecord> boxes(8, boxWith(70000 + i, "PN"));
        family(requestOf(70000 + i, 1, 1, "part"), boxes);
    }
    archive();
    frmPrtsPrcs& w = openArchive();
    w.ShowArchivePage();
    // 15 requests of 16 rows and a separator each, below the first print position.
    const double needed = 800 + 15 * 17 * 195;
    EXPECT_GE(w.persistentImage().height() * 15, needed);
    EXPECT_TRUE(w.vsbArchive->isVisible());
    EXPECT_GT(w.vsbArchive->maximum(), 0);
    ASSERT_NE(echo->document().findText(QStringLiteral("70015")), nullptr);
    EXPECT_EQ(echo->document().findText(QStringLiteral("70015"))->y, 800 + 14 * 17 * 195);
}

// The archive's first and third pages.
WF_PICTURE(PartsArchiveView, Pages)
{
    const char* parts[] = {"drive belt for the drum", "door seal", "drain pump", "timer knob"};
    for (int i = 1; i <= 31; ++i) {
        PartsRequestRecord request = requestOf(34900 + i, 1, 1, parts[i % 4]);
        std::vector<PartsProcessRecord> boxes;
        // One to three boxes per request, by the remainder of i, so that the pictures show blocks
        // of different heights.
        for (int b = 0; b < 1 + i % 3; ++b) {
            PartsProcessRecord box = boxWith(34900 + i, b ? "WP-2277" : "DC-31");
            // The remainder keeps the day between 1 and 28, which is valid in November however
            // large i grows.
            box.InqDate = toStoredDate(QDateTime(QDate(2026, 11, 1 + i % 28), QTime(9, 30)));
            box.Received = toStoredDate(QDate(2026, 12, 1 + i % 10));
            box.Wholesale = 8.25f * float(i);
            box.Sold = 14.5f * float(i);
            boxes.push_back(box);
        }
        family(request, boxes);
    }
    archive();
    frmPrtsPrcs& w = openArchive();
    // Detaches the recording canvas, as these pictures are taken from the window itself.
    w.archiveEcho = nullptr;
    for (const int page : {1, 3}) {
        w.CurrentPage = page;
        w.ShowArchivePage();
        QTest::qWait(200);
        test::savePicture(*main, QStringLiteral("archive-page%1.png").arg(page));
    }
}

} // namespace
} // namespace wf::partsarchiveview_test
