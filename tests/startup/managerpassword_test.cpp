/*
 * Saves, loads and matches the manager password through the DateLog file, which holds the dates of
 * the password changes followed by the password part. The tests write that file in its old form,
 * in its hashed form or damaged, load it into a station and compare both the answers and the bytes
 * on disk. Further stations built on the first one's folder stand for other machines sharing the
 * file. A station's password must be loaded or saved before it is matched, since matching works on
 * what the station holds.
 */
#include "startup/managerpassword.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/cp1252.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// An old-form DateLog: the dates, then (when `separator`) the zero record and one
// record per character code of the password.
QByteArray oldFormDateLog(const QList<double>& dates, bool separator, const QString& password)
{
    // Every record is an 8-byte real, dates and character codes alike, so only the zero record
    // shows where the dates end.
    RecordWriter writer;
    for (double date : dates)
        writer.real(date);
    if (separator) {
        writer.real(0);
        // The cast keeps codes above 127 positive: the u with diaeresis is 252 in code page 1252
        // and would become -4 through a signed char.
        for (char code : toCp1252(password))
            writer.real(double(static_cast<unsigned char>(code)));
    }
    return writer.data();
}

// Reads the bytes as 8-byte reals and drops a shorter tail. In a hashed file only the dates, the
// separator and the iteration count mean anything as numbers; the tag, salt and hash come out as
// arbitrary values.
QList<double> recordsOf(const QByteArray& bytes)
{
    QList<double> values;
    RecordReader reader(bytes);
    while (reader.remaining() >= 8)
        values.append(reader.real());
    return values;
}

// The reference is bound to the station inside t, so t has to be declared before it.
struct ManagerPasswordTest : ::testing::Test {
    TestStation t;
    Station& station = t.station();
    QString dateLog() const { return t.netDataFolder() + QStringLiteral("/DateLog"); }
    void writeDateLog(const QByteArray& bytes) const
    {
        // WriteOnly by itself truncates in Qt, so a short file written over a longer one leaves no
        // old records at its end.
        QFile file(dateLog());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(ManagerPasswordTest, NoDateLogMeansNoPasswordAndTheFirstSaveCreatesIt)
{
    LoadManagerPassword(station);
    EXPECT_TRUE(station.ManagerPassword.isUnset());
    EXPECT_EQ(station.ManagerPassword.text(), QStringLiteral("UnsetManagerCode1"));
    // While no password is set, even an empty entry is turned away.
    EXPECT_FALSE(MatchesManagerPassword(station, QString()));

    ASSERT_EQ(SaveManagerPassword(station, QStringLiteral("Blue Heron")), PasswordSave::Saved);
    const QByteArray bytes = t.readFile(dateLog());
    // Date, separator, tag, iterations, 16 bytes of salt, 32 bytes of hash.
    ASSERT_EQ(bytes.size(), 80);
    // The 80 bytes give ten records: the date is 0, the separator 1, the tag 2 and the iteration
    // count 3, which is why the tag is looked for at byte 16.
    const QList<double> records = recordsOf(bytes);
    EXPECT_EQ(fromStoredDate(records[0]), TestStation::startMoment());
    EXPECT_EQ(records[1], 0.0);
    EXPECT_EQ(bytes.mid(16, 8), QByteArray("WFPBKDF2"));
    EXPECT_EQ(records[3], double(ManagerPasswordIterations));
    // Neither the characters nor their codes are anywhere in the file.
    EXPECT_FALSE(bytes.toUpper().contains("BLUE HERON"));
    EXPECT_NE(oldFormDateLog({}, true, QStringLiteral("Blue Heron")).mid(8), bytes.mid(16, 80));

    // Another station reading the file finds the same password, any letter case.
    TestStation other(t);
    LoadManagerPassword(other.station());
    EXPECT_TRUE(MatchesManagerPassword(other.station(), QStringLiteral("BLUE heron")));
    // The entry is compared with its blanks, so one trailing space is enough to fail.
    EXPECT_FALSE(MatchesManagerPassword(other.station(), QStringLiteral("Blue Heron ")));
    EXPECT_FALSE(MatchesManagerPassword(other.station(), QStringLiteral("Blue")));
}

TEST_F(ManagerPasswordTest, SavedPasswordsLoseTheirBlanksAndABlankOneIsRefused)
{
    ASSERT_EQ(SaveManagerPassword(station, QStringLiteral("  Open Sesame  ")), PasswordSave::Saved);
    LoadManagerPassword(station);
    EXPECT_TRUE(MatchesManagerPassword(station, QStringLiteral("open sesame")));
    // Blanks are trimmed on saving but not on matching, so the very text that was saved with
    // blanks around it does not match.
    EXPECT_FALSE(MatchesManagerPassword(station, QStringLiteral("  Open Sesame  ")));

    // A refused save must add no date to the history and must not disturb the password the station
    // already holds.
    const QByteArray before = t.readFile(dateLog());
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(blank.toStdString());
        EXPECT_EQ(SaveManagerPassword(station, blank), PasswordSave::Empty);
        EXPECT_EQ(t.readFile(dateLog()), before);
        EXPECT_TRUE(MatchesManagerPassword(station, QStringLiteral("OPEN SESAME")));
    }
}

TEST_F(ManagerPasswordTest, OldFormFilesAreAcceptedAndRewrittenAsAHashKeepingTheirDates)
{
    const double first = toStoredDate(QDateTime(QDate(2001, 3, 2), QTime(14, 15)));
    const double second = toStoredDate(QDateTime(QDate(2004, 11, 30), QTime(8, 5)));
    // The first case also shows that letter case is ignored beyond the ASCII letters. The other
    // two give an empty password, which an empty entry matches.
    const struct {
        const char* name;
        bool separator;
        QString password;
        QString entry;
    } cases[] = {
        {"character codes", true, QStringLiteral("Gr\u00fcn7"), QStringLiteral("gR\u00dcN7")},
        {"separator and nothing after it", true, QString(), QString()},
        {"no separator: all dates", false, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeDateLog(oldFormDateLog({first, second}, c.separator, c.password));
        LoadManagerPassword(station);
        // An empty password read from an existing file is not the same as an unset one: the first
        // accepts an empty entry, the second accepts none.
        EXPECT_FALSE(station.ManagerPassword.isUnset());
        EXPECT_TRUE(MatchesManagerPassword(station, c.entry));
        EXPECT_FALSE(MatchesManagerPassword(station, QStringLiteral("x")));

        const QByteArray rewritten = t.readFile(dateLog());
        const DateLogContent content = ParseDateLog(rewritten);
        EXPECT_EQ(content.form, DateLogContent::PasswordForm::Hashed);
        EXPECT_EQ(content.dates, (QList<double>{first, second}));
        // The size is 24 + 64 = 88 bytes in all three cases, so the file that came without a
        // separator has gained one.
        EXPECT_EQ(rewritten.size(), 8 * 3 + 64);  // two dates, the separator, the verifier

        // What was rewritten is read as it stands, here and at another station.
        TestStation other(t);
        LoadManagerPassword(other.station());
        EXPECT_TRUE(MatchesManagerPassword(other.station(), c.entry));
        // Loading a file that is already hashed must not write it again.
        EXPECT_EQ(t.readFile(dateLog()), rewritten);
    }
}

TEST_F(ManagerPasswordTest, AnUnreadablePasswordPartMatchesNothing)
{
    RecordWriter damaged;
    // After one date and the separator comes 300, which no single-byte character code can be, and
    // then 65, the code of "A". The bad record must spoil the whole password rather than be
    // skipped, or "A" would match.
    damaged.real(40000.5).real(0).real(300).real(65);
    writeDateLog(damaged.data());
    LoadManagerPassword(station);
    EXPECT_FALSE(station.ManagerPassword.isUnset());
    EXPECT_FALSE(MatchesManagerPassword(station, QString()));
    EXPECT_FALSE(MatchesManagerPassword(station, QStringLiteral("A")));
    // A part that cannot be read is not converted either, so the file keeps its bytes.
    EXPECT_EQ(t.readFile(dateLog()), damaged.data());
}

TEST_F(ManagerPasswordTest, TheHistoryCountsEveryChangeAndListsTheLastEleven)
{
    const QDateTime firstChange(QDate(2026, 1, 5), QTime(7, 4));
    for (int change = 1; change <= 12; ++change) {
        // Each change falls one day and 61 minutes after the one before, so day, hour and minute
        // all differ. Change 1 is 07:04 plus 61 minutes, 08:05 on January 5; change 12 is 07:04
        // plus 732 minutes, 19:16 on January 16.
        t.clock.setFixed(firstChange.addDays(change - 1).addSecs(60 * 61 * change));
        ASSERT_EQ(SaveManagerPassword(station, QStringLiteral("pass%1").arg(change)), PasswordSave::Saved);
        if (change == 3) {
            const PasswordHistory three = ReadPasswordHistory(station);
            EXPECT_EQ(three.PasswordChangeCount, 3);
            QStringList lines;
            for (const QDateTime& date : three.dates)
                lines << FormatPasswordHistoryDate(date);
            EXPECT_EQ(lines, (QStringList{"01/05/26 08:05", "01/06/26 09:06", "01/07/26 10:07"}));
        }
    }
    const PasswordHistory twelve = ReadPasswordHistory(station);
    EXPECT_EQ(twelve.PasswordChangeCount, 12);
    // The count covers all twelve changes while the list stops at eleven, oldest first. Change 1
    // has dropped out, so the list begins with change 2 on January 6.
    ASSERT_EQ(twelve.dates.size(), 11);
    EXPECT_EQ(FormatPasswordHistoryDate(twelve.dates.first()), QStringLiteral("01/06/26 09:06"));
    EXPECT_EQ(FormatPasswordHistoryDate(twelve.dates.last()), QStringLiteral("01/16/26 19:16"));
    EXPECT_TRUE(MatchesManagerPassword(station, QStringLiteral("PASS12")));
    EXPECT_FALSE(MatchesManagerPassword(station, QStringLiteral("PASS11")));
}

TEST_F(ManagerPasswordTest, AnInterruptedSaveLeavesTheOldPasswordInForce)
{
    ASSERT_EQ(SaveManagerPassword(station, QStringLiteral("Old One")), PasswordSave::Saved);
    const QByteArray saved = t.readFile(dateLog());

    // A save cut off before its rename leaves its temporary file beside DateLog.
    TestStation cutOff(t);
    // Both leftover files are complete and hold a different password, so a loader that picked up
    // either of them would accept "new one".
    ManagerPasswordVerifier newer = MakeManagerPasswordVerifier(QStringLiteral("New One"));
    t.writeFile(QStringLiteral("server/Wf/Netdata/.DateLog.Ab12Cd"), BuildDateLog({45000.25, 45001.5}, newer));
    t.writeFile(QStringLiteral("server/Wf/Netdata/DateLog.tmp"), BuildDateLog({45000.25, 45001.5}, newer));
    LoadManagerPassword(cutOff.station());
    EXPECT_TRUE(MatchesManagerPassword(cutOff.station(), QStringLiteral("old one")));
    EXPECT_FALSE(MatchesManagerPassword(cutOff.station(), QStringLiteral("new one")));

    // A save that cannot take DateLog's write lock fails without touching it.
    TestStation holder(t);
    // A result of 0 means the lock was taken. It belongs to another station on the same folder, so
    // the save below has to compete for it.
    ASSERT_EQ(holder.station().locks.acquire(holder.station().paths.DateLogPath, LockMode::Exclusive), 0);
    try {
        SaveManagerPassword(station, QStringLiteral("Third"));
        // Reached only if the save did not throw. ADD_FAILURE records the failure and lets the
        // test go on to release the lock.
        ADD_FAILURE() << "the save went through another station's lock";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
    }
    EXPECT_EQ(t.readFile(dateLog()), saved);
    // The failed save must leave the password in memory alone as well as the file; otherwise this
    // station would accept "Third" while the others still wanted "Old One".
    EXPECT_TRUE(MatchesManagerPassword(station, QStringLiteral("OLD ONE")));
    EXPECT_FALSE(MatchesManagerPassword(station, QStringLiteral("Third")));
    holder.station().locks.release(holder.station().paths.DateLogPath, LockMode::Exclusive);

    // Once the lock is free the next save goes through and keeps the history.
    ASSERT_EQ(SaveManagerPassword(station, QStringLiteral("Third")), PasswordSave::Saved);
    // Two dates, one for each save that succeeded; the refused attempt left none.
    EXPECT_EQ(ParseDateLog(t.readFile(dateLog())).dates.size(), 2);
}

} // namespace
} // namespace wf
