// The nightly run's parts purge: nothing asked, nothing shown, the windows' follow-up
// after a purge that was done, and the run's report lines handed back.

#include "parts/partsunattended.h"

#include "core/filelock.h"
#include "core/station.h"
#include "files/partsrequest.h"
#include "parts/partsordering.h"
#include "parts/partsrequest_fixture.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <optional>

namespace wf {
namespace {

using test::requestOf;
using test::TestStation;

// Each case starts with the same three requests in a fresh station. A purge that runs leaves one
// of them and calls the windows; a purge that is held back leaves all three and must not call
// them.
TEST(PartsUnattended, ThePurgeRunsOrWaitsAndTheWindowsFollowOnlyADonePurge)
{
    const QString within = QStringLiteral("Within frmPrtsRqst.cmdPurge:  ");
    enum class Case { Purge, EditsPending, HeldElsewhere };
    const struct {
        const char* what;
        Case run;
        qint64 requestsAfter;
        bool windowsFollow;
    } cases[] = {
        {"a purge", Case::Purge, 1, true},
        {"an entry being edited in the request window", Case::EditsPending, 3, false},
        {"another station holding PrtsRqst", Case::HeldElsewhere, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestStation t;
        Station& s = t.station();
        PartsRequestRecord deleted = requestOf(32001, 1, 1, "Belt");
        // Marks the request as deleted, which gives the purge something to drop.
        deleted.Mark = -1;
        AppendPartsRequest(s, deleted);
        PartsRequestRecord broken = requestOf(32002, 1, 1, "Knob");
        broken.LineLinks[0] = 77;  // past the end of PrtsPrcs
        AppendPartsRequest(s, broken);
        AppendPartsRequest(s, requestOf(0, 1, 1, "No job"));

        // Stays empty unless the callback runs, which tells "not called" apart from "called with a
        // count of 0".
        std::optional<qint64> followedWith;
        const PartsWindowsInStep windows = [&](qint64 requestCount, QStringList& messages) {
            followedWith = requestCount;
            messages.append(QStringLiteral("what the windows found"));
        };
        TestStation other(t);
        // Optional, so that the section can be taken in one case only and still be held after the
        // if, while the purge runs.
        std::optional<ExclusiveWriteSection> held;
        if (c.run == Case::HeldElsewhere)
            held.emplace(other.station(), other.station().paths.PrtsRqstPath);
        const QString note = PurgePartsUnattended(s, c.run == Case::EditsPending, windows);
        // Released before the checks, so that they read the file with no section held on it.
        held.reset();

        EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
        EXPECT_EQ(PartsRequestCount(s), c.requestsAfter);
        EXPECT_EQ(followedWith.has_value(), c.windowsFollow);
        switch (c.run) {
        case Case::Purge:
            // The windows are handed the count after the purge, not the three requests it began
            // with.
            EXPECT_EQ(followedWith.value_or(0), 1);
            // Each message gets its own prefix and line end, and what the purge found comes before
            // what the windows added.
            EXPECT_EQ(note, within + PartsCorruptionText(2) + QStringLiteral("\r\n") + within +
                                QStringLiteral("what the windows found\r\n"));
            break;
        case Case::EditsPending:
            EXPECT_EQ(note, within + QStringLiteral("the PartsProcess files were not purged, as edits were pending "
                                                    "in its window.\r\n"));
            break;
        case Case::HeldElsewhere:
            // The wording of the failure is left open; it only has to be a single report line,
            // with the usual prefix and one line end.
            EXPECT_TRUE(note.startsWith(within)) << note.toStdString();
            EXPECT_TRUE(note.endsWith(QStringLiteral("\r\n")));
            EXPECT_EQ(note.count(QStringLiteral("\r\n")), 1) << note.toStdString();
            break;
        }
    }
}

} // namespace
} // namespace wf
