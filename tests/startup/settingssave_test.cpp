/*
 * Form values are put through SaveNetValues and WriteLocalValues, and the result code, the dialogs
 * and the bytes left on disk are compared. The fixture reads a full pair of settings files first,
 * because a network save needs loaded local settings. A save has to pass the checks on its lists,
 * invoice number and password before anything is written, so a refusal must leave NetSttng
 * unchanged. Failing-server tests make single files unreachable, for a moment or for good. The
 * last test lets a second station notice a save made by the first.
 */
#include "startup/settingssave.h"

#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "startup/managerpassword.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using test::TestStation;

// This station has no desk number, and its name is the first in NetFile. Tests that replace the
// station list keep John Smith in it when they expect a save.
const QByteArray LocalFile = "f: [server]\r\nc:\r\nJohn Smith\r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\nGraphic\r\n 1 \r\n"
                             "2\r\n 0 \r\n 1 \r\n 1 \r\nGraphic\r\n 0 \r\n 1 \r\n 0 \r\n";
const QByteArray NetFile = "John Smith, Ann Lee\r\nBob Baker, Tom Reed 2\r\n12 Main St\r\nMapleton, ST 12345\r\n"
                           "555-123-4567\r\n555-123-9999\r\n0012345678\r\n .08 \r\n .0775 \r\n 1 \r\n555\r\n 0 \r\n"
                           " 1 \r\n 0 \r\n 3 \r\n 1 \r\n 0 \r\nTrue\r\n 2 \r\n";

// A station that has read its settings, with the file names of its settings.
struct SavingTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();

    SavingTest()
    {
        for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
            t.writeFile(QString::fromLatin1(name), "x");
        t.writeFile(QStringLiteral("local/LclData/LclSttng"), LocalFile);
        t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), NetFile);
        // EXPECT is used because a fatal ASSERT cannot be used in a constructor. The local read
        // has to precede the network read, as in the program.
        EXPECT_TRUE(GetLocalValues(s));
        GetNetValues(s);
    }
    // The form starts from the values now in force, with its own copy, so a test can change one
    // field without touching s.net. Take the form after any read whose values it should carry.
    NetFormValues form(const QStringList& stations, const QStringList& techs) const
    {
        NetFormValues f;
        f.entries.stationNames = stations;
        f.entries.techEntries = techs;
        f.values = s.net;
        return f;
    }
    // Records are joined end to end with only the invoice number set, which is enough for finding
    // the highest job.
    void writeJobs(std::initializer_list<qint32> numbers)
    {
        QByteArray bytes;
        for (qint32 n : numbers) {
            JobRecord r;
            r.InvoiceNumber = n;
            bytes += r.toRecord();
        }
        t.writeFile(QStringLiteral("server/Wf/Netdata/WipFile"), bytes);
    }
    QByteArray net() const { return t.readFile(s.paths.NetSttngPath); }
};

// A name is two words, with an optional single digit as the third. The warn flag controls only the
// notice that the digit has no effect: "John Smith 2" is accepted with it or without it. Four
// words are refused even if the last is a digit.
TEST(SettingsChecks, StationNamesMustBeFirstAndLastWithAnOptionalDesk)
{
    struct Case {
        const char* name;
        bool warn;
        bool accepted;
        const char* message;  // nullptr: no message
    } cases[] = {
        {"Smith, John", true, false, "natural order, no commas"},
        {"John Smith", true, true, nullptr},
        {"John Smith 2", true, true, "has no operational effect"},
        {"John Smith 2", false, true, nullptr},
        {"John Smith X", true, false, "may use a single digit"},
        {"John", true, false, "You must enter first-then-last name"},
        {"", false, false, "You must enter first-then-last name"},
        {"John Q Smith 2", false, false, "You must enter first-then-last name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the transcript count to that case alone.
        test::ScriptedDialogHost dialogs;
        if (c.message)
            dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        EXPECT_EQ(IsNameInCorrectFormat(dialogs, QString::fromLatin1(c.name), c.warn), c.accepted);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.transcript().size(), c.message ? 1 : 0);
    }
}

TEST(SettingsChecks, TaxRatesAndInvoiceNumbers)
{
    // Rates are fractions, so 7.75 percent is entered as .0775, and 7.75 is caught as above one.
    // Exactly 1 still passes, and so do an empty entry and a lone point.
    const std::pair<const char*, TaxRateCheck> rates[] = {
        {"7.75", TaxRateCheck::AboveOne}, {".0775", TaxRateCheck::Acceptable}, {"1", TaxRateCheck::Acceptable},
        {"", TaxRateCheck::Acceptable},   {".", TaxRateCheck::Acceptable},     {"7%", TaxRateCheck::NotNumeric},
    };
    for (const auto& [text, expected] : rates) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckTaxRate(QString::fromLatin1(text)), expected);
    }
    // The middle value is the number shown when the field got the focus. An entry equal to it
    // passes, while 1499 against 1500, or an empty entry, counts as lowered. 500000 passes without
    // remark, 999999 is very large, and 1000000 is too large.
    const std::tuple<const char*, qint32, InvoiceNumberCheck> numbers[] = {
        {"999999", 0, InvoiceNumberCheck::VeryLarge},   {"1000000", 0, InvoiceNumberCheck::TooLarge},
        {"600000", 0, InvoiceNumberCheck::VeryLarge},   {"500000", 0, InvoiceNumberCheck::Accepted},
        {"12a", 0, InvoiceNumberCheck::NotNumeric},     {"1500", 1500, InvoiceNumberCheck::Accepted},
        {"1499", 1500, InvoiceNumberCheck::Lowered},    {"", 1500, InvoiceNumberCheck::Lowered},
    };
    for (const auto& [text, atFocus, expected] : numbers) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckInvoiceNumber(QString::fromLatin1(text), atFocus), expected);
    }
}

TEST_F(SavingTest, RefusedListsWriteNothing)
{
    // All eleven names have different initials, so the length of the list is the only reason to
    // refuse it.
    const QStringList eleven = {"Al Ab", "Bo Bc", "Cy Cd", "Di De", "Ed Ef", "Fa Fg",
                                "Gu Gh", "Hi Hj", "Io Ik", "Jo Jl", "Ka Km"};
    QStringList thirtyOne;
    // The first letter changes after 26 entries: number 0 is "A a", 25 is "A z", 26 is "B a" and
    // 30 is "B e". No initials repeat, so the list fails on its count and not on duplicates.
    for (int i = 0; i < 31; ++i)
        thirtyOne.append(QStringLiteral("%1 %2").arg(QChar('A' + i / 26)).arg(QChar('a' + i % 26)));
    struct Case {
        const char* what;
        QStringList stations, techs;
        const char* message;
    } cases[] = {
        {"station initials", {"John Smith", "Jane Sands"}, {"Bob Baker"}, "List of Station Names"},
        {"tech initials", {"John Smith"}, {"Bob Smith", "Betty Sands"}, "List of Tech Names"},
        {"eleven stations", eleven, {"Bob Baker"}, "You presently have 11 in your list"},
        {"thirty-one techs", {"John Smith"}, thirtyOne, "no more than 30 technicians.  You presently have 31"},
    };
    // Taken once for all cases, so a write by any refused save would also show in the cases after
    // it.
    const QByteArray before = net();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        EXPECT_EQ(SaveNetValues(s, form(c.stations, c.techs), nullptr), NetSaveResult::Refused);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(net(), before);
    }

    // Ten stations are the most that pass. The first is renamed to John Smith, the name this
    // station carries in its local settings.
    QStringList ten = eleven.mid(0, 10);
    ten[0] = QStringLiteral("John Smith");
    EXPECT_EQ(SaveNetValues(s, form(ten, {"Bob Baker"}), nullptr), NetSaveResult::Saved);
    EXPECT_TRUE(net().startsWith("John Smith, Bo Bc, Cy Cd"));
}

// The highest job is 1500, so entering 1500 needs choice 2 and then Yes. Either refusal leaves
// both the number and the settings as they were, which means the questions come before the first
// write. Entering 1501 is above the highest job and raises no question.
TEST_F(SavingTest, ANextNumberNotAboveTheHighestJobNeedsBothConfirmations)
{
    writeJobs({1498, 1500});
    // A four-byte number with its low byte first: 0x05DD is 5 * 256 + 221 = 1501. The length is
    // given because the text would otherwise end at the first null byte.
    t.writeFile(QStringLiteral("server/Wf/Netdata/InvLog"), QByteArray("\xDD\x05\0\0", 4));  // 1501
    ASSERT_EQ(ReadNextInvoiceNumber(s), 1501);
    NetFormValues f = form({"John Smith", "Ann Lee"}, {"Bob Baker"});
    f.values.BusinessAddress = QStringLiteral("99 Elm St");
    f.invoiceNumberEdited = true;
    // The leading zero must not matter: the text is read as the number 1500.
    f.invoiceNumberText = QStringLiteral("01500");
    const QByteArray before = net();

    t.dialogs.answerOption(1, QStringLiteral("(such as '1501', for example)"));
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Refused);
    EXPECT_EQ(ReadNextInvoiceNumber(s), 1501);
    EXPECT_EQ(net(), before);

    t.dialogs.answerOption(2).answer(Answer::No, QStringLiteral("Are you sure"));
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Refused);
    EXPECT_EQ(ReadNextInvoiceNumber(s), 1501);

    t.dialogs.answerOption(2).answer(Answer::Yes, QStringLiteral("Are you sure"));
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Saved);
    EXPECT_EQ(ReadNextInvoiceNumber(s), 1500);
    EXPECT_TRUE(net().contains("99 Elm St"));
    EXPECT_EQ(t.dialogs.pending(), 0);

    f.invoiceNumberText = QStringLiteral("1501");
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Saved);
    EXPECT_EQ(ReadNextInvoiceNumber(s), 1501);
}

// The password is asked for only if a network file exists to be replaced. A wrong entry refuses
// the save, and "secret" is accepted for "Secret", so case is ignored.
TEST_F(SavingTest, AnExistingFileIsProtectedByTheManagerPassword)
{
    s.ManagerPassword = MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000);
    NetFormValues f = form({"John Smith", "Ann Lee"}, {"Bob Baker"});
    f.values.BusinessAddress = QStringLiteral("99 Elm St");
    const QByteArray before = net();
    const auto password = [](const char* entry) { return DialogReply{0, QString::fromLatin1(entry), true}; };

    // The order matters: the password prompt takes the first reply, and the message about the
    // wrong entry takes the second.
    t.dialogs.expect(DialogKind::Custom, QString(), password("wrong"))
        .answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Refused);
    EXPECT_EQ(net(), before);

    t.dialogs.expect(DialogKind::Custom, QString(), password("secret"));
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Saved);
    EXPECT_TRUE(net().contains("99 Elm St"));

    // The first network settings of a new installation are written without it.
    QFile::remove(s.paths.NetSttngPath);
    EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Saved);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The files the network settings' save and the settings form read, each out of reach at
// its look and back a moment later: the check is made as with the file there. Taken for
// missing, the manager password was skipped before the settings were written over, the
// out-of-sequence question was skipped, and the next number read as none (00000).
TEST_F(SavingTest, AFileOutOfReachAtTheLookIsWaitedForAndTheCheckMade)
{
    // Waiting for a lost file happens only with the main window up. Without this line the save
    // would fail at once.
    s.catalogue.setMainWindowUp();
    writeJobs({1498, 1500});
    t.writeFile(QStringLiteral("server/Wf/Netdata/InvLog"), QByteArray("\xDD\x05\0\0", 4));  // 1501
    const auto password = [](const char* entry) { return DialogReply{0, QString::fromLatin1(entry), true}; };
    struct Case {
        const char* file;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"/NetSttng",
         [&] {
             s.ManagerPassword = MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000);
             NetFormValues f = form({"John Smith", "Ann Lee"}, {"Bob Baker"});
             f.values.BusinessAddress = QStringLiteral("99 Elm St");
             t.dialogs.expect(DialogKind::Custom, QString(), password("wrong"))
                 .answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
             EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Refused);
             // Cleared so that the save in the next case is not stopped by a password prompt it
             // has not scripted.
             s.ManagerPassword = {};
         }},
        {"/WipFile",
         [&] {
             NetFormValues f = form({"John Smith", "Ann Lee"}, {"Bob Baker"});
             f.values.BusinessAddress = QStringLiteral("99 Elm St");
             f.invoiceNumberEdited = true;
             f.invoiceNumberText = QStringLiteral("01500");
             // The 1501 in the text shows that the job file was read after the wait, as the number
             // named is one above the highest job.
             t.dialogs.answerOption(1, QStringLiteral("(such as '1501', for example)"));
             EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Refused);
         }},
        {"/InvLog", [&] { EXPECT_EQ(ReadNextInvoiceNumber(s), 1501); }},
    };
    bool down = false;
    QString downName;
    test::FailingServer server(t.netDataFolder());
    // down and downName are captured by reference, so each case can choose its file and the tick
    // can bring it back during a call. The slash in the name keeps the match to the whole file
    // name.
    server.downFor = [&](FileCall, const QString& path) { return down && path.endsWith(downName, Qt::CaseInsensitive); };
    // The file comes back only when the clock ticks. Code that does not wait never sees it return,
    // and down is then still true after the run.
    t.ticks.onTick = [&](qint64) { down = false; };
    const QByteArray before = net();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        downName = QLatin1String(c.file);
        down = true;
        c.run();
        EXPECT_FALSE(down) << "nothing waited for the file";
        EXPECT_EQ(net(), before) << "the settings were written over";
        // The stored number has to survive each case, including the one where a lower number was
        // entered.
        EXPECT_EQ(ReadNextInvoiceNumber(s), 1501);
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_EQ(t.ending.endings(), 0);
}

// Away for good. With the main window up the user is asked once and No fails the save,
// nothing written and nothing further said; before it (the settings form of a new
// installation) the save fails at once, told by the file's own error, and nothing ends.
TEST_F(SavingTest, AFileAwayForGoodFailsTheSaveOnceToldAndWritesNothing)
{
    writeJobs({1498, 1500});
    NetFormValues f = form({"John Smith", "Ann Lee"}, {"Bob Baker"});
    f.values.BusinessAddress = QStringLiteral("99 Elm St");
    f.invoiceNumberEdited = true;
    // 1600 is above the highest job, so no question about the sequence can arise. Because the
    // number counts as edited, the save still has to read the job file.
    f.invoiceNumberText = QStringLiteral("01600");
    const QByteArray before = net();
    // false has to come first, since nothing here takes the main window down again once it is up.
    for (const bool mainWindowUp : {false, true}) {
        if (mainWindowUp)
            s.catalogue.setMainWindowUp();
        for (const char* file : {"/NetSttng", "/WipFile"}) {
            SCOPED_TRACE(std::string(file) + (mainWindowUp ? " main window up" : " before the main window"));
            test::FailingServer server(t.netDataFolder());
            // The condition has no end, so no amount of waiting helps and the save has to give up.
            server.downFor = [name = QLatin1String(file)](FileCall, const QString& path) {
                return path.endsWith(name, Qt::CaseInsensitive);
            };
            // The transcript is counted below, so messages from the previous pass must be gone.
            t.dialogs.clear();
            if (mainWindowUp)
                t.dialogs.answer(Answer::No, QStringLiteral("Device I/O error- error while attempting to open your"));
            else
                t.dialogs.answer(Answer::Ok, QStringLiteral("error # 57 (Device I/O error)"));
            EXPECT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::WriteFailed);
            // Fatal, because the text of the first message is read next and must exist.
            ASSERT_EQ(t.dialogs.transcript().size(), 1) << "one failure, one message";
            if (!mainWindowUp)
                EXPECT_TRUE(t.dialogs.transcript().at(0).text.contains(QLatin1String(file))) << "not named by its file";
            EXPECT_EQ(net(), before);
            EXPECT_EQ(t.dialogs.pending(), 0);
        }
    }
    EXPECT_EQ(t.ending.endings(), 0);
}

TEST_F(SavingTest, WithoutLocalSettingsNothingIsSavedAndAWriteFailureNamesTheFile)
{
    const QByteArray before = net();
    s.local.LocalValuesLoaded = false;
    t.dialogs.answer(Answer::Ok, QStringLiteral("You must create and save Local Settings"));
    EXPECT_EQ(SaveNetValues(s, form({"John Smith"}, {}), nullptr), NetSaveResult::Refused);
    EXPECT_EQ(net(), before);

    s.local.LocalValuesLoaded = true;
    // The folder does not exist, so the write itself fails. With no file at that path, nothing
    // else stands in the way, and the result is WriteFailed and not Refused.
    s.paths.NetSttngPath = t.root() + QStringLiteral("/missing/NetSttng");
    t.dialogs.answer(Answer::Ok, s.paths.NetSttngPath);
    EXPECT_EQ(SaveNetValues(s, form({"John Smith"}, {}), nullptr), NetSaveResult::WriteFailed);

    LocalFormValues local{QStringLiteral("f: [server]"), QStringLiteral("john smith"), s.local};
    s.paths.LclSttngPath = t.root() + QStringLiteral("/missing/LclSttng");
    t.dialogs.answer(Answer::Ok, s.paths.LclSttngPath);
    // The local write reports failure as false, after a message that names its path.
    EXPECT_FALSE(WriteLocalValues(s, local));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A stamp kept with the values tells whether the network file has changed since it was last looked
// at. The saving station stamps its own write and does not read it back, while the other one reads
// again exactly once.
TEST_F(SavingTest, AnotherStationReadsTheNetworkSettingsAgainWhenTheyChange)
{
    // Built from t so that both stations use the same server files. The second gets local settings
    // of its own, under the name Ann Lee, who is also in the network list.
    TestStation secondT(t);
    Station& second = secondT.station();
    secondT.writeFile(QStringLiteral("local/LclData/LclSttng"),
                      QByteArray(LocalFile).replace("John Smith", "Ann Lee"));
    for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
        secondT.writeFile(QString::fromLatin1(name), "x");
    ASSERT_TRUE(GetLocalValues(second));
    GetNetValues(second);
    EXPECT_TRUE(RereadNetValuesWhenChanged(second));  // first look: not stamped yet
    // Nothing was written since the look before, so the values are left alone.
    EXPECT_FALSE(RereadNetValuesWhenChanged(second));

    NetFormValues f = form({"John Smith", "Ann Lee", "Carl Dunn"}, {"Bob Baker"});
    f.values.BusinessAddress = QStringLiteral("99 Elm St");
    ASSERT_EQ(SaveNetValues(s, f, nullptr), NetSaveResult::Saved);
    EXPECT_FALSE(RereadNetValuesWhenChanged(s));  // its own save is stamped

    EXPECT_TRUE(RereadNetValuesWhenChanged(second));
    EXPECT_EQ(second.net.BusinessAddress, QStringLiteral("99 Elm St"));
    // The staff tables are rebuilt along with the values: the saved list has three names where the
    // first read found two.
    EXPECT_EQ(second.stations.StationCount, 3);
    EXPECT_FALSE(RereadNetValuesWhenChanged(second));
}

} // namespace
} // namespace wf
