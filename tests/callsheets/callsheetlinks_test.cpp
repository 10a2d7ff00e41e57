/*
 * Clicks the boxes of call sheet window 1, or calls their double-click action directly, and checks
 * what is asked of the main window. A request goes from the box through the set's actions to the
 * recorder, which keeps a line of text and the widgets handed over with it. Messages are answered
 * by a script, so an answer has to be queued before the click that brings up the message, and a
 * pending count of 0 afterwards shows that it came up.
 */
#include "callsheet_fixture.h"

#include "platform/dialogs.h"
#include "shell/ui/textbox.h"
#include "support/recording_form_requests.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::CallsheetStation;
using test::RecordingFormRequests;
using test::TestStation;

// The call sheet windows ask the main window's form requests for the other
// subsystems' forms; a recorder in place of the real forms shows what they ask.
class CallsheetLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<RecordingFormRequests>();
        // The plain pointer is taken before the move leaves owned empty; the main window then owns
        // the recorder, so requests is good only as long as cs.main keeps it.
        requests = owned.get();
        cs.main->setFormRequests(std::move(owned));
        cs.install();
        cs.use(1);
    }

    // ts comes before cs, which is built on it and so has to be destroyed first.
    TestStation ts;
    CallsheetStation cs{ts};
    RecordingFormRequests* requests = nullptr;
};

TEST_F(CallsheetLinks, ARightClickOnTheMakeBoxAsksForTheUnitSheetOfItsLinkOrTellsItCannotBeRead)
{
    frmCallSheet& w = cs.w(1);
    // 57 is read out of the bracketed link; a make without a link still asks, with unit number 0;
    // a link whose number is x asks for nothing.
    const struct {
        const char* makeBox;
        const char* request;  // none: the link is told unreadable
    } cases[] = {
        {"[UIS # 57]", "unit sheet Callsheet 57"},
        {"Speed Queen", "unit sheet Callsheet 0"},
        {"[UIS # x]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.makeBox);
        requests->requests.clear();
        requests->widgets.clear();
        w.txtBox[11]->setText(QString::fromLatin1(c.makeBox));
        if (!c.request)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("Unable to extract a useable UnitID Number"));
        QTest::mouseClick(w.txtBox[11]->viewport(), Qt::RightButton);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        if (c.request) {
            // ASSERT stops here on a missing request, before constFirst is called on an empty
            // list.
            ASSERT_EQ(requests->requests, QStringList{QString::fromLatin1(c.request)});
            EXPECT_EQ(requests->widgets.constFirst(), QList<const QWidget*>{&w});
        } else {
            EXPECT_TRUE(requests->requests.isEmpty());
        }
    }
}

TEST_F(CallsheetLinks, ADoubleClickOnAWipAlertAsksForItsJobAndTellsAJobFoundNowhere)
{
    frmCallSheet& w = cs.w(1);
    w.txtBox[0]->setText(QStringLiteral("WipAlert for AL"));
    // The invoice number is the third word, here "10042,"; its comma is dropped, so the request
    // reads job 10042.
    w.txtBox[1]->setText(QStringLiteral("re inv 10042, stale"));
    cs.set->actions.txtBoxDblClick(w, 0);
    EXPECT_EQ(requests->requests, QStringList{QStringLiteral("job 10042")});
    EXPECT_EQ(requests->widgets.constFirst(), QList<const QWidget*>{&w});

    // The recorder still notes a request whose job it reports as not found, so the count goes to 2
    // and the message follows the asking.
    requests->jobFound = false;
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot here be found"));
    cs.set->actions.txtBoxDblClick(w, 0);
    EXPECT_EQ(requests->requests.size(), 2);
    EXPECT_EQ(ts.dialogs.pending(), 0);

    // No number in the third word: told, nothing asked.
    w.txtBox[1]->setText(QStringLiteral("re inv none"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Not picking up a valid Inv #."));
    cs.set->actions.txtBoxDblClick(w, 0);
    EXPECT_EQ(requests->requests.size(), 2);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(CallsheetLinks, TheCityBoxesAskForTheZoneSchedulerAndTheAddressBoxesForTheMap)
{
    frmCallSheet& w = cs.w(1);
    for (int city : {2, 7}) {
        SCOPED_TRACE(city);
        requests->requests.clear();
        requests->widgets.clear();
        cs.set->actions.txtBoxDblClick(w, city);
        ASSERT_EQ(requests->requests, QStringList{QStringLiteral("zone scheduler")});
        // The scheduler is handed the window, the clicked box and box 12. The outer parentheses
        // keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(requests->widgets.constFirst(), (QList<const QWidget*>{&w, w.txtBox[city], w.txtBox[12]}));
    }
    for (int address : {1, 6}) {
        SCOPED_TRACE(address);
        requests->requests.clear();
        requests->widgets.clear();
        // The name for the map comes from the box just before the address: box 0 for address box
        // 1, box 5 for address box 6.
        w.txtBox[address - 1]->setText(QStringLiteral("Ada Lovell"));
        w.txtBox[address]->setText(QStringLiteral("12 Wharf St"));
        cs.set->actions.txtBoxDblClick(w, address);
        ASSERT_EQ(requests->requests, QStringList{QStringLiteral("map Ada Lovell / 12 Wharf St")});
        EXPECT_EQ(requests->widgets.constFirst(),
                  (QList<const QWidget*>{&w, w.txtBox[address + 1], w.txtBox[12]}));
    }
}

// Each box of the two blocks opens what it links to on a double click and on the
// right button alike: a notice's job, the map, the zone's loads, the dialer. The
// location's name box and the item boxes open nothing (the make box's right button
// is its unit sheet).
TEST_F(CallsheetLinks, ADoubleClickAndTheRightButtonOnABoxOpenWhatItLinksTo)
{
    frmCallSheet& w = cs.w(1);
    const char* texts[14] = {"WipAlert for AL", "re inv 10042, stale", "MAPLETON", "555-0101", "555-0102",
                             "LAKE HOUSE",      "4 Shore Rd",          "BAYSIDE",  "555-0108", "555-0109",
                             "WASHER",          "MAYFIELD",            "",         "NO SPIN"};
    cs.set->page.CallsheetsLoading = true;
    for (int i = 0; i < 14; ++i)
        w.txtBox[i]->setText(QString::fromLatin1(texts[i]));
    cs.set->page.CallsheetsLoading = false;
    QStringList dialled;
    // The dialer is not among the form requests, so its action is replaced; the lambda holds
    // dialled by reference, which therefore has to outlive the clicks.
    cs.set->actions.ShowDialer = [&](frmCallSheet&, const QString& number) { dialled.append(number); };
    const struct {
        int box;
        const char* opened;  // "": nothing
    } cases[] = {
        {0, "job 10042"},      {1, "map WipAlert for AL / re inv 10042, stale"},
        {2, "zone scheduler"}, {3, "dialer 555-0101"},
        {4, "dialer 555-0102"}, {5, ""},
        {6, "map LAKE HOUSE / 4 Shore Rd"}, {7, "zone scheduler"},
        {8, "dialer 555-0108"}, {9, "dialer 555-0109"},
        {10, ""},              {13, ""},
    };
    for (const auto& c : cases) {
        for (bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.box << (right ? " right" : " double"));
            requests->requests.clear();
            dialled.clear();
            if (right)
                QTest::mouseClick(w.txtBox[c.box]->viewport(), Qt::RightButton);
            else
                QTest::mouseDClick(w.txtBox[c.box]->viewport(), Qt::LeftButton);
            QApplication::processEvents();
            // Requests and dialled numbers are joined into one list, so comparing it whole also
            // fails on a box that opens the same thing twice.
            QStringList opened = requests->requests;
            for (const QString& number : dialled)
                opened.append(QStringLiteral("dialer ") + number);
            EXPECT_EQ(opened, *c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList());
        }
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
