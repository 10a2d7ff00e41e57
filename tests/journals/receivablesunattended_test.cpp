// The nightly run's purge of settled receivables: nothing asked, nothing shown, its
// report lines handed back.

#include "journals/receivablesunattended.h"

#include "core/filefaults.h"
#include "core/filelock.h"
#include "core/station.h"
#include "journals/receivables_fixture.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QFile>

#include <optional>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::HandReceivable;
using test::JoinedRecords;
using test::TestStation;

// Each row gets a fresh station, calls the purge once and judges it from four sides: the dialog
// transcript, the bytes left in ARFile, the returned note and whether a backup was made.
TEST(ReceivablesUnattended, ThePurgeRunsOrWaitsForTheNextRunAndTellsOnlyTheReport)
{
    const QList<QByteArray> records = {HandReceivable("010126", 20401, 100, 0, "Owing"),
                                       HandReceivable("010226", 20402, 100, 100, "Paid"),
                                       HandReceivable("010326", 20403, 100, 20, "Part paid")};
    const QByteArray all = JoinedRecords(records);
    // With 100 sold and 0 or 20 paid, 20401 and 20403 still owe money and stay; 20402 has 100 paid
    // of 100 and is the one record the purge drops.
    const QByteArray kept = records[0] + records[2];
    const QString within = QStringLiteral("Within frmAR_Read.cmdPurge:  ");
    enum class File { Missing, Present, HeldElsewhere, OutOfReachAtTheLook };
    const struct {
        const char* what;
        File file;
        // Set on the missing-file row too: the empty note there shows that absence is settled
        // before pending edits, which would otherwise put a line in the report.
        bool browserEdited;
        QByteArray after;  // ARFile afterwards ("none": no file)
        QString note;      // the report's line; a trailing "*" stands for the rest of a failure line
    } cases[] = {
        {"a purge", File::Present, false, kept, QString()},
        {"no file, edited or not", File::Missing, true, "none", QString()},
        {"edits pending in the browser", File::Present, true, all,
         within + QStringLiteral("the A/R File was not purged, as edits were pending in its window.\r\n")},
        {"another station holding ARFile", File::HeldElsewhere, false, all, within + QStringLiteral("70   *")},
        // Taken for missing, the purge was passed over without a word in the report.
        {"ARFile out of reach at the look", File::OutOfReachAtTheLook, false, all,
         within + QStringLiteral("57   Device I/O error*")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestStation t;
        Station& s = t.station();
        if (c.file != File::Missing)
            t.writeFile(s.paths.ARFilePath, all);
        TestStation other(t);
        // Optional, so that the lock is taken in one row alone and can be let go before the file
        // is read back.
        std::optional<ExclusiveWriteSection> held;
        if (c.file == File::HeldElsewhere)
            held.emplace(other.station(), other.station().paths.ARFilePath);
        test::FailingServer server(t.netDataFolder());
        bool looked = false;
        // Fails the first look at ARFile and lets later ones through, so the I/O error in the note
        // must come from that one look; the flag is set in the return itself.
        server.downFor = [&](FileCall call, const QString& path) {
            if (c.file != File::OutOfReachAtTheLook || call != FileCall::Look || path != s.paths.ARFilePath || looked)
                return false;
            return looked = true;
        };
        const QString note = PurgeReceivablesUnattended(s, c.browserEdited);
        held.reset();
        EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
        EXPECT_EQ(QFile::exists(s.paths.ARFilePath) ? t.readFile(s.paths.ARFilePath) : QByteArray("none"), c.after);
        // The wording between the error text and the path is left open, so both ends are compared:
        // the part before the star, and the path in quotes with the line break.
        if (c.note.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(note.startsWith(c.note.chopped(1))) << note.toStdString();
            EXPECT_TRUE(note.endsWith(QStringLiteral(" '") + s.paths.ARFilePath + QStringLiteral("'\r\n")))
                << note.toStdString();
        } else {
            EXPECT_EQ(note, c.note);
        }
        EXPECT_EQ(QFile::exists(s.paths.ArBakPath), c.after == kept) << "only a purge that ran backs the file up";
    }
}

} // namespace
} // namespace wf
