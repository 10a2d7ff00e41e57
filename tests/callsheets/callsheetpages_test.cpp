#include "callsheet_fixture.h"

#include "shell/ui/callsheetpages.h"
#include "shell/ui/textbox.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// What the forms of other subsystems reach of the call sheet windows goes through the
// main window's CallsheetPages: each window is found by itself, and no other form is
// taken for one.
TEST(CallsheetPagesForOtherForms, EachWindowIsFoundWithItsBoxesAndNoOtherFormIs)
{
    TestStation ts;
    CallsheetStation cs{ts};
    cs.install();
    const CallsheetPages& pages = *cs.main->callsheetPages();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pages.callsheetNumberOf(&cs.w(k)), k);
        for (int box : {0, 10, 11, 13})
            EXPECT_EQ(pages.callsheetBox(&cs.w(k), box), cs.w(k).txtBox[box]);
        EXPECT_EQ(pages.callsheetBox(&cs.w(k), 14), nullptr);
    }
    Form other(cs.main.get());
    EXPECT_EQ(pages.callsheetNumberOf(&other), 0);
    EXPECT_EQ(pages.callsheetNumberOf(nullptr), 0);
    EXPECT_EQ(pages.callsheetBox(&other, 0), nullptr);
    EXPECT_EQ(pages.callsheetBox(nullptr, 0), nullptr);
}

// The shown-item mark belongs to the window in use only, and follows it.
TEST(CallsheetPagesForOtherForms, TheShownItemMarkIsTheWindowInUses)
{
    TestStation ts;
    CallsheetStation cs{ts};
    cs.install();
    CallsheetPages& pages = *cs.main->callsheetPages();
    cs.use(3);
    EXPECT_EQ(pages.activeCallsheetNumber(), 3);
    pages.setActiveCallsheetShowsItem(true);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(cs.w(k).ItmDspld, k == 3) << k;
    EXPECT_TRUE(pages.activeCallsheetShowsItem());
    cs.use(2);
    EXPECT_FALSE(pages.activeCallsheetShowsItem());
    cs.use(3);
    pages.setActiveCallsheetShowsItem(false);
    EXPECT_FALSE(cs.w(3).ItmDspld);
}

} // namespace
} // namespace wf
