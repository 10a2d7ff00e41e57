/*
 * Exercises the technicians' log-in codes, from the saved file to the answer given at log-in.
 * SaveTechCode writes the code file, ParseTechCodes and ReadTechCodes read it back, CheckTechLogin
 * judges a typed code and counts wrong tries, and AskTechCodeToSet does the setting through
 * dialogs. The tests work on a TestStation with its own folders, a clock moved by hand and dialogs
 * whose answers must be queued before the call that shows them. The last test leaves the codes
 * aside and follows a technician's initials through reading and saving the network settings.
 */
#include "startup/techlogin.h"

#include "core/passwordgate.h"
#include "core/station.h"
#include "startup/managerpassword.h"
#include "startup/settings.h"
#include "startup/settingssave.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// Passed to SaveTechCode and stored as the second field of a code line, so the literal "JS,1000,"
// in the first test has to change with it.
constexpr int QuickHash = 1000;

// Two technicians in slots 1 and 2, with the office in slot 0. TechCount is 2 because it leaves
// slot 0 out, which is why "OF" is answered with NotATechnician further down.
struct TechCodes : ::testing::Test {
    TestStation t;
    // Refers into t, so t has to be declared before it.
    Station& s = t.station();

    TechCodes()
    {
        s.techs.TechCount = 2;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechInitials[1] = QStringLiteral("JS");
        s.techs.TechNames[1] = QStringLiteral("Jim Stone");
        s.techs.TechInitials[2] = QStringLiteral("AB");
        s.techs.TechNames[2] = QStringLiteral("Al Bates");
    }
    QByteArray file() const { return t.readFile(TechCodesPath(s)); }
};

TEST_F(TechCodes, CodesAreKeptAsSaltedHashesInAFileOfTheirOwn)
{
    // Typed in lower case but stored as "JS": the initials are matched ignoring case and the
    // technician list's spelling goes into the file.
    EXPECT_EQ(SaveTechCode(s, QStringLiteral("js"), QStringLiteral("4821"), QuickHash), TechCodeSave::Saved);
    EXPECT_EQ(SaveTechCode(s, QStringLiteral("AB"), QStringLiteral("4821"), QuickHash), TechCodeSave::Saved);
    const QByteArray first = file();
    EXPECT_EQ(first.count("\r\n"), 2);
    EXPECT_TRUE(first.startsWith("JS,1000,"));
    EXPECT_FALSE(first.contains("4821"));
    const QList<TechCodeEntry> entries = ParseTechCodes(first);
    // An assertion that ends the test, since the entries are indexed right after it.
    ASSERT_EQ(entries.size(), 2);
    // The same code gets another salt, so the two hashes differ.
    EXPECT_NE(entries[0].verifier.salt, entries[1].verifier.salt);
    EXPECT_NE(entries[0].verifier.hash, entries[1].verifier.hash);

    // A new code replaces the old one in its place.
    EXPECT_EQ(SaveTechCode(s, QStringLiteral("JS"), QStringLiteral("900100"), QuickHash), TechCodeSave::Saved);
    // Still two lines: JS's line was rewritten, not joined by a second one that could keep the old
    // code valid.
    EXPECT_EQ(file().count("\r\n"), 2);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("900100")), TechLogin::LoggedIn);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("AB"), QStringLiteral("4821")), TechLogin::LoggedIn);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("4821")), TechLogin::WrongCode);
    // The network settings are not touched.
    EXPECT_FALSE(QFile::exists(s.paths.NetSttngPath));

    // The accepted length is four to twelve digits, so the first three cases fail on the code:
    // three digits, a letter, thirteen digits. The last two carry a good code and fail on the
    // initials: "OF" is the office's slot 0 and "ZZ" is in no slot.
    const struct {
        const char* initials;
        const char* code;
        TechCodeSave expected;
    } refused[] = {
        {"JS", "123", TechCodeSave::NotAcceptable},   {"JS", "12a4", TechCodeSave::NotAcceptable},
        {"JS", "1234567890123", TechCodeSave::NotAcceptable}, {"OF", "1234", TechCodeSave::NotATechnician},
        {"ZZ", "1234", TechCodeSave::NotATechnician},
    };
    // Taken before the refused saves so that the file can be compared byte for byte: a refusal
    // must not even rewrite it.
    const QByteArray before = file();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SaveTechCode(s, QString::fromLatin1(c.initials), QString::fromLatin1(c.code), QuickHash), c.expected);
    }
    EXPECT_EQ(file(), before);
}

TEST_F(TechCodes, DamagedLinesAreSkippedAndReportedAndAHugeFileHoldsNoCode)
{
    ASSERT_EQ(SaveTechCode(s, QStringLiteral("JS"), QStringLiteral("4821"), QuickHash), TechCodeSave::Saved);
    const QByteArray good = file();
    QStringList faults;
    const QByteArray damaged = "XYZ,1000,00,00\r\n" + good + "AB,0,aa,bb\r\nAB,1000,zz,zz\r\nAB\r\n";
    const QList<TechCodeEntry> entries = ParseTechCodes(damaged, &faults);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].initials, QStringLiteral("JS"));
    EXPECT_EQ(faults, (QStringList{QStringLiteral("TechCode, line 1"), QStringLiteral("TechCode, line 3"),
                                   QStringLiteral("TechCode, line 4"), QStringLiteral("TechCode, line 5")}));

    // The first line is still good, but the padding alone is as long as the limit, so the whole
    // exceeds it and nothing is read from it. The path must be the one TechCodesPath gives, or the
    // code saved above would still be found.
    t.writeFile(QStringLiteral("server/Wf/Netdata/TechCode"), good + QByteArray(MaxTechCodesFileBytes, 'x'));
    EXPECT_TRUE(ReadTechCodes(s).isEmpty());
    // NoCodeSet and not WrongCode: with the file refused, JS counts as a technician without a
    // code.
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("4821")), TechLogin::NoCodeSet);
}

TEST_F(TechCodes, ThreeWrongCodesInARowLockTheLogInForAMinuteOfTheProgramClock)
{
    ASSERT_EQ(SaveTechCode(s, QStringLiteral("JS"), QStringLiteral("4821"), QuickHash), TechCodeSave::Saved);
    // A right code clears the count.
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("1111")), TechLogin::WrongCode);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("1111")), TechLogin::WrongCode);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("4821")), TechLogin::LoggedIn);
    // The count went 1, 2 and back to 0 at the right code, so these two are again 1 and 2. Had it
    // not been cleared, the first of them would already be answered with Locked.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("1111")), TechLogin::WrongCode);
    // The third wrong code in a row is answered with the lock itself.
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("1111")), TechLogin::Locked);
    EXPECT_EQ(TechLoginLockSecondsLeft(s), 60);
    // During the lock even the right code is refused.
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("4821")), TechLogin::Locked);
    // Another technician is locked out at that station too.
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("AB"), QStringLiteral("4821")), TechLogin::Locked);
    // 60 seconds less 59 leaves 1, still locked; the next 1,000 milliseconds end it. The tries
    // made during the lock did not lengthen it, or the log-in after that would fail.
    t.clock.advanceMilliseconds(59'000);
    EXPECT_EQ(TechLoginLockSecondsLeft(s), 1);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("4821")), TechLogin::Locked);
    t.clock.advanceMilliseconds(1'000);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("JS"), QStringLiteral("4821")), TechLogin::LoggedIn);
    EXPECT_EQ(CheckTechLogin(s, QStringLiteral("OF"), QStringLiteral("4821")), TechLogin::NotATechnician);
}

TEST_F(TechCodes, TheSettingsFormSetsACodeOnlyAfterTheManagerPassword)
{
    const QString name = QStringLiteral("Jim Stone");
    // No manager password set: refused with the advice.
    t.dialogs.answer(Answer::Ok, QStringLiteral("no password has yet been set"));
    // A single answer is queued, so the refusal has to come before any question for a password or
    // code.
    AskTechCodeToSet(s, name);
    EXPECT_FALSE(QFile::exists(TechCodesPath(s)));

    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("boss")), PasswordSave::Saved);
    // Queues what is typed into one entry dialog whose wording contains the given words. Replies
    // are used up in the order queued, so the calls below follow the order of the dialogs: manager
    // password, new code, the code again.
    const auto secret = [this](const QString& text, const char* contains) {
        t.dialogs.expect(DialogKind::Custom, QString::fromLatin1(contains), DialogReply{0, text, true});
    };
    secret(QStringLiteral("wrong"), "manager");
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    AskTechCodeToSet(s, name);
    EXPECT_FALSE(QFile::exists(TechCodesPath(s)));

    secret(QStringLiteral("boss"), "manager");
    // Two digits are refused right after the first entry, so no reply for a second entry is
    // queued.
    secret(QStringLiteral("48"), "New log-in code for Jim Stone");
    t.dialogs.answer(Answer::Ok, QStringLiteral("four to twelve digits"));
    AskTechCodeToSet(s, name);
    secret(QStringLiteral("boss"), "manager");
    secret(QStringLiteral("4821"), "New log-in code");
    secret(QStringLiteral("4812"), "The same code again");
    t.dialogs.answer(Answer::Ok, QStringLiteral("The two entries differ"));
    AskTechCodeToSet(s, name);
    EXPECT_FALSE(QFile::exists(TechCodesPath(s)));

    secret(QStringLiteral("boss"), "manager");
    secret(QStringLiteral("4821"), "New log-in code");
    secret(QStringLiteral("4821"), "The same code again");
    t.dialogs.answer(Answer::Ok, QStringLiteral("The log-in code of Jim Stone has been set."));
    AskTechCodeToSet(s, name);
    // Nothing pending means that all the dialogs expected so far did appear.
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(HasTechCode(s, QStringLiteral("JS")));
    // The last dialog is the confirmation, so the one before it is the second entry of the code.
    EXPECT_EQ(t.dialogs.transcript()[t.dialogs.transcript().size() - 2].title,
              QStringLiteral("Technician Log-in Code"));

    // A technician not on the saved list yet.
    secret(QStringLiteral("boss"), "manager");
    t.dialogs.answer(Answer::Ok, QStringLiteral("Please save the network values first"));
    AskTechCodeToSet(s, QStringLiteral("Carl Dunn"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

const QByteArray TechLocal = "f: [server]\r\nc:\r\nJohn Smith\r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\nGraphic\r\n 1 \r\n"
                             "2\r\n 0 \r\n 1 \r\n 1 \r\nGraphic\r\n 0 \r\n 1 \r\n 0 \r\n";
// The second line names the technicians. Oscar Fox has the initials OF, the same as the office.
// The test also compares the saved file with this text, to show that a refused save changed
// nothing.
const QByteArray TechNet = "John Smith, Ann Lee\r\nBob Baker, Oscar Fox 2\r\n12 Main St\r\nMapleton, ST 12345\r\n"
                           "555-123-4567\r\n555-123-9999\r\n0012345678\r\n .08 \r\n .0775 \r\n 1 \r\n555\r\n 0 \r\n"
                           " 1 \r\n 0 \r\n 3 \r\n 1 \r\n 0 \r\nTrue\r\n 2 \r\n";

TEST(TechOfficeInitials, ATechnicianWithTheOfficesInitialsIsReportedWhenReadAndRefusedWhenSaved)
{
    TestStation t;
    Station& s = t.station();
    for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
        t.writeFile(QString::fromLatin1(name), "x");
    t.writeFile(QStringLiteral("local/LclData/LclSttng"), TechLocal);
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), TechNet);
    ASSERT_TRUE(GetLocalValues(s));
    // Reading only reports the clash: the values are still taken over, and the next check finds
    // the technician at index 2.
    t.dialogs.answer(Answer::Ok, QStringLiteral("whose initials are \"OF\""));
    GetNetValues(s);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(TechniciansNamedOffice(s.techs), QList<int>{2});

    NetFormValues form;
    form.entries.stationNames = {QStringLiteral("John Smith"), QStringLiteral("Ann Lee")};
    form.entries.techEntries = {QStringLiteral("Bob Baker"), QStringLiteral("Oscar Fox 2")};
    // The rest of the form is what was just read, so the technician entries alone decide between
    // refusal and saving.
    form.values = s.net;
    t.dialogs.answer(Answer::Ok, QStringLiteral("cannot be given to a technician"));
    EXPECT_EQ(SaveNetValues(s, form, nullptr), NetSaveResult::Refused);
    EXPECT_EQ(t.readFile(s.paths.NetSttngPath), TechNet);
    // Otto Grant gives OG, which clashes with nobody, and the same form is now saved.
    form.entries.techEntries[1] = QStringLiteral("Otto Grant 2");
    EXPECT_EQ(SaveNetValues(s, form, nullptr), NetSaveResult::Saved);
    EXPECT_TRUE(t.readFile(s.paths.NetSttngPath).contains("Otto Grant 2"));
}

} // namespace
} // namespace wf
