/*
 * Exercises the office e-mail, in which a message is a file named after sender and recipient, such
 * as GRtoAL.001, in a folder that the stations share. SendMail turns the typed addressing into
 * base names through MailBases, gives each new file the lowest free number and files one dated
 * copy of what was sent. At the other station CountMail lists a desk's files and ReadMailFile
 * takes them apart again. The tests send from `here` and read at `there`, two stations over the
 * same folders. The later tests cover the wording of replies, the walk through a mailbox and the
 * address box.
 */
#include "core/station.h"
#include "jobs/techmail.h"
#include "platform/cp1252.h"
#include "support/qt_printers.h"
#include "support/test_station.h"
#include "techmail_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::FillMailStaff;
using wf::test::TestStation;

namespace {

// Gail Reed's desk sends and Ann Lee's desk reads. The second station is built from the first, so
// the first must be declared before it, and the two references after both.
class TechMail : public ::testing::Test {
protected:
    TestStation first;
    TestStation second{first};
    Station& here = first.station();
    Station& there = second.station();
    // Says 9:05 am while the clock stands at 21:05, so a stored 9:05 am can only have come from
    // this line as passed and not from the clock.
    const QString date = QStringLiteral("Date: Wednesday, 12/16/2026, 9:05 am");

    void SetUp() override
    {
        FillMailStaff(here, 1);
        FillMailStaff(there, 2);
        first.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(21, 5)));
    }
    QStringList emailNames() const
    {
        // Lists files only; a folder in the e-mail folder does not show here.
        return QDir(first.emailFolder()).entryList(QDir::Files, QDir::Name);
    }
    QStringList oldMailNames() const
    {
        return QDir(first.oldMailFolder()).entryList(QDir::Files, QDir::Name);
    }
    // Puts a file straight into a folder, past the code under test. The default content is enough
    // where only names matter; read as mail it would count as damaged. A failed assertion in here
    // leaves this helper, not the calling test.
    void put(const QString& folder, const QString& name, const QByteArray& bytes = "\"x\",\"y\"\r\n")
    {
        QFile out(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    MailSendResult send(const QString& to, const QString& text = QStringLiteral("Call me."))
    {
        // The sender is taken from the station at the moment of the call, so a test can change it
        // by changing StationInitials.
        return SendMail(here, here.stations.StationInitials, to, date, text);
    }
};

TEST_F(TechMail, DateLineIsFixedUsEnglish)
{
    EXPECT_EQ(MailDateLine(QDateTime(QDate(2026, 12, 16), QTime(21, 5))),
              QStringLiteral("Date: Wednesday, 12/16/2026, 9:05 pm"));
    // The hour after midnight is written as 12 am, and month and day carry no leading zero.
    EXPECT_EQ(MailDateLine(QDateTime(QDate(2027, 1, 3), QTime(0, 40))), QStringLiteral("Date: Sunday, 1/3/2027, 12:40 am"));
}

TEST_F(TechMail, TextReadsBackUnchangedAtAnotherStation)
{
    // The texts hold what the file format itself uses: quotes, line ends and the separator ","
    // between date and text. The empty one must read back as empty, not as damaged.
    const QString texts[] = {
        QStringLiteral("He said \"the part, the \"\",\"\" one\", then left.\r\nSecond line,\r\n\r\n\"quoted end\""),
        QString(),
        QStringLiteral("\",\""),
        QStringLiteral("Caf\u00e9 at 5, bring $20."),
    };
    for (const QString& text : texts) {
        // Clears the folder so that each text is sent as number 001; otherwise the second would
        // become 002 and the mailbox check would fail.
        for (const QString& name : emailNames())
            QFile::remove(first.emailFolder() + QLatin1Char('/') + name);
        const MailSendResult sent = send(QStringLiteral("AL"), text);
        ASSERT_TRUE(sent.sent) << qPrintable(sent.refusal);
        const QStringList box = CountMail(there.folders.EmailFolder, there.stations.StationInitials);
        ASSERT_EQ(box, QStringList{QStringLiteral("GRtoAL.001")});
        const MailFileText read = ReadMailFile(there.folders.EmailFolder + box.front());
        EXPECT_FALSE(read.damaged);
        EXPECT_EQ(read.dateLine, date);
        EXPECT_EQ(read.text, text);
        EXPECT_EQ(MailSenderOf(box.front()), QStringLiteral("GR"));
        EXPECT_EQ(MailToTextOf(box.front(), QStringLiteral("AL")), QStringLiteral("AL"));
    }
    // The file of the last text is still there. Its é is the single byte E9, as Windows-1252
    // writes it, where UTF-8 would take two.
    const QByteArray stored = first.readFile(first.emailFolder() + QStringLiteral("/GRtoAL.001"));
    EXPECT_EQ(stored, QByteArray("\"Date: Wednesday, 12/16/2026, 9:05 am\",\"Caf\xe9 at 5, bring $20.\"\r\n"));
}

TEST_F(TechMail, NumberIsTheLowestFreeOfTheBase)
{
    put(first.emailFolder(), QStringLiteral("GRtoRW.001"));
    put(first.emailFolder(), QStringLiteral("GRtoRW.003"));
    put(first.emailFolder(), QStringLiteral("GRtoRWAT.002"));  // another base
    put(first.emailFolder(), QStringLiteral("ALtoRW.002"));
    // For the base GRtoRW numbers 1 and 3 are taken, so 2 fills the gap. The two files numbered
    // 002 belong to other bases and do not count.
    MailSendResult sent = send(QStringLiteral("RW"));
    ASSERT_TRUE(sent.sent) << qPrintable(sent.refusal);
    EXPECT_EQ(sent.mailPaths, QStringList{here.folders.EmailFolder + QStringLiteral("GRtoRW.002")});
    sent = send(QStringLiteral("rw"));  // typed in lower case: the list's spelling names the file
    ASSERT_TRUE(sent.sent);
    EXPECT_EQ(sent.mailPaths, QStringList{here.folders.EmailFolder + QStringLiteral("GRtoRW.004")});
    QFile::remove(first.emailFolder() + QStringLiteral("/GRtoRW.001"));
    // With 001 removed, 1 is free again although 002 to 004 exist; the base is compared ignoring
    // case.
    EXPECT_EQ(LowestFreeMailNumber(here.folders.EmailFolder, QStringLiteral("grtorw")), 1);
}

TEST_F(TechMail, AnExistingNameIsNeverReplaced)
{
    // A name the listing does not show as a file (here a folder) is taken all the same:
    // the creation moves on to the next number instead of writing over it.
    ASSERT_TRUE(QDir(first.emailFolder()).mkdir(QStringLiteral("GRtoRW.001")));
    put(first.emailFolder(), QStringLiteral("GRtoRW.002"), "\"kept\"");
    // Number 1 is held by the folder and 2 by the file, so the creation ends at 3.
    const QString path = CreateMailFile(here.folders.EmailFolder, QStringLiteral("GRtoRW"), MailFileContent(date, "new"));
    EXPECT_EQ(path, here.folders.EmailFolder + QStringLiteral("GRtoRW.003"));
    EXPECT_EQ(first.readFile(path), MailFileContent(date, QStringLiteral("new")));
    EXPECT_EQ(first.readFile(first.emailFolder() + QStringLiteral("/GRtoRW.002")), QByteArray("\"kept\""));
    EXPECT_TRUE(QFileInfo(first.emailFolder() + QStringLiteral("/GRtoRW.001")).isDir());
    // Hidden files are listed too, so a leftover temporary would make the count more than the two
    // mails.
    EXPECT_EQ(QDir(first.emailFolder()).entryList(QDir::Hidden | QDir::Files).size(), 2) << "no temporary left";
}

TEST_F(TechMail, FullBaseRefusesTheWholeSend)
{
    for (int n = 1; n <= MaxMailNumber; ++n)
        put(first.emailFolder(), QStringLiteral("GRtoGS.%1").arg(n, 3, 10, QLatin1Char('0')));
    // RW still has room, but GS has none. All recipients are checked before anything is written,
    // so RW gets no mail and no sent copy is filed.
    const MailSendResult sent = send(QStringLiteral("RW, GS"));
    EXPECT_FALSE(sent.sent);
    EXPECT_EQ(sent.refusal,
              QStringLiteral("GS already has 999 e-mails from GR waiting, so no more can be sent until some are discarded."));
    EXPECT_TRUE(oldMailNames().isEmpty());
    EXPECT_FALSE(QFile::exists(first.emailFolder() + QStringLiteral("/GRtoRW.001")));
    // Called directly, the creation has no refusal text to return and throws once the numbers have
    // run out.
    EXPECT_THROW(CreateMailFile(here.folders.EmailFolder, QStringLiteral("GRtoGS"), "x"), MailNumbersExhausted);
}

TEST_F(TechMail, RecipientsOfEachAddressing)
{
    struct Case {
        QString sender;
        QString to;
        QStringList bases;
    };
    // A group leaves out its sender: GR writing to all office personnel reaches AL alone. AO, AT
    // and EV at the end of a base keep the group's name for the reader. "Everyone" lists
    // technicians before desks, and the office in slot 0 is never among them. Writing to oneself
    // by initials is allowed.
    const Case cases[] = {
        {"GR", "All office personnel", {"GRtoALAO"}},
        {"GR", "all technicians", {"GRtoRWAT", "GRtoGSAT"}},
        {"RW", "Everyone", {"RWtoGSEV", "RWtoGREV", "RWtoALEV"}},
        {"GR", "RW, GS", {"GRtoRW", "GRtoGS"}},
        {"GR", "RW,GS", {"GRtoRW", "GRtoGS"}},
        {"GR", "al", {"GRtoAL"}},
        {"GR", "GR", {"GRtoGR"}},
    };
    for (const Case& c : cases) {
        QString refusal;
        EXPECT_EQ(MailBases(c.sender, c.to, here.stations, here.techs, &refusal), c.bases) << qPrintable(c.to);
        EXPECT_TRUE(refusal.isEmpty()) << qPrintable(c.to);
    }
}

TEST_F(TechMail, UnlistedInitialsBuildNoPath)
{
    // The initials become part of a file name, so they must be on a list before a path is built.
    // That holds for the sender as well, as "G/" shows, and one unknown recipient refuses the
    // whole list even when the others are good.
    const struct {
        QString sender;
        QString to;
        QString refusal;
    } cases[] = {
        {"GR", "../x", "\"../x\" is not the initials of anyone on the station or technician list, so no e-mail can be "
                       "addressed with it."},
        {"GR", "RW, OF", "\"OF\" is not the initials of anyone on the station or technician list, so no e-mail can be "
                         "addressed with it."},
        {"G/", "RW", "\"G/\" is not the initials of anyone on the station or technician list, so no e-mail can be "
                     "addressed with it."},
        {"GR", "  ", "This e-mail names nobody to send it to."},
    };
    for (const auto& c : cases) {
        here.stations.StationInitials = c.sender;
        const MailSendResult sent = send(c.to);
        EXPECT_FALSE(sent.sent) << qPrintable(c.to);
        EXPECT_EQ(sent.refusal, c.refusal);
    }
    EXPECT_TRUE(emailNames().isEmpty());
    EXPECT_TRUE(oldMailNames().isEmpty());
    // With one technician left, RW is the whole group and also the sender, so nobody remains. The
    // refusal argument may be null.
    here.techs.TechCount = 1;
    EXPECT_EQ(MailBases("RW", "All technicians", here.stations, here.techs, nullptr), QStringList());
}

TEST_F(TechMail, SentCopyIsFiledOnceUnderTheDay)
{
    ASSERT_TRUE(send(QStringLiteral("All office personnel"), QStringLiteral("Line one\r\nLine two")).sent);
    // Blanks around the typed addressing are dropped in the copy's "To:" line. Two recipients
    // still give one copy, 121626.002, named by month, day and year.
    const MailSendResult sent = send(QStringLiteral("  RW, GS "), QStringLiteral("x"));
    ASSERT_TRUE(sent.sent);
    EXPECT_EQ(oldMailNames(), (QStringList{"121626.001", "121626.002"}));
    EXPECT_EQ(first.readFile(first.oldMailFolder() + QStringLiteral("/121626.001")),
              QByteArray("From: GR\r\nTo: All office personnel\r\nDate: Wednesday, 12/16/2026, 9:05 am\r\n"
                         "Line one\r\nLine two\r\n"));
    // The text had no line end of its own; the copy adds one.
    EXPECT_EQ(first.readFile(sent.sentCopyPath), QByteArray("From: GR\r\nTo: RW, GS\r\n") + toCp1252(date) + "\r\nx\r\n");
    EXPECT_EQ(emailNames(), (QStringList{"GRtoALAO.001", "GRtoGS.001", "GRtoRW.001"}));
}

TEST_F(TechMail, MailboxListsTheDesksFilesInNameOrder)
{
    for (const char* name : {"RWtoAL.002", "GRtoALAO.001", "rwtoal.001", "ALtoGR.001", "GRtoALX", "GRtoRW.001"})
        put(first.emailFolder(), QLatin1String(name));
    // A name counts when the desk's initials follow "to", in either case and with anything after
    // them, so GRtoALX is listed too. The order ignores case as well, which puts rwtoal.001 before
    // RWtoAL.002.
    EXPECT_EQ(CountMail(there.folders.EmailFolder, QStringLiteral("AL")),
              (QStringList{"GRtoALAO.001", "GRtoALX", "rwtoal.001", "RWtoAL.002"}));
    // A star is taken as plain initials, not as a pattern that would list everyone's mail.
    EXPECT_TRUE(CountMail(there.folders.EmailFolder, QStringLiteral("*")).isEmpty());
    for (int n = 3; n <= 30; ++n)
        put(first.emailFolder(), QStringLiteral("RWtoAL.%1").arg(n, 3, 10, QLatin1Char('0')));
    // 28 files join the 4 from before, so 32 match and the list is cut at its limit.
    EXPECT_EQ(CountMail(there.folders.EmailFolder, QStringLiteral("al")).size(), MaxMailItems);
    EXPECT_EQ(MailToTextOf(QStringLiteral("GRtoALAO.001"), QStringLiteral("AL")), QStringLiteral("All office personnel"));
    EXPECT_EQ(MailToTextOf(QStringLiteral("GRtoALEV.001"), QStringLiteral("AL")), QStringLiteral("Everyone"));
}

TEST_F(TechMail, DamagedFilesAreToldApart)
{
    // A sound file needs the opening quote, a separator not too near the start, the closing quote
    // and the full line end. A damaged one gives an empty text rather than a part of it.
    const struct {
        QByteArray bytes;
        bool damaged;
        QString text;
    } cases[] = {
        {"\"ab", true, {}},
        {"\"Date: Wednesday, 12/16/2026 no separator\"\r\n", true, {}},
        {"\"a\",\"b\"\r\n", true, {}},  // separator before the 20th character
        {QByteArray("\"Date: Wednesday, 12/16/2026, 9:05 am\",\"") + QByteArray(MaxMailFileBytes, 'x') + "\"\r\n", true, {}},
        {"\"Date: Wednesday, 12/16/2026, 9:05 am\",\"ok\"\r\n", false, "ok"},
        // Cut after the separator, into the text, before the line end, or its quote gone.
        {"\"Date: Wednesday, 12/16/2026, 9:05 am\",\"", true, {}},
        {"\"Date: Wednesday, 12/16/2026, 9:05 am\",\"ok\"", true, {}},
        {"\"Date: Wednesday, 12/16/2026, 9:05 am\",\"ok\"\r", true, {}},
        {"\"Date: Wednesday, 12/16/2026, 9:05 am\",\"okay\r\n", true, {}},
        {"Date: Wednesday, 12/16/2026, 9:05 am\",\"ok\"\r\n", true, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("GRtoAL.%1").arg(++n, 3, 10, QLatin1Char('0'));
        put(first.emailFolder(), name, c.bytes);
        const MailFileText read = ReadMailFile(there.folders.EmailFolder + name);
        EXPECT_EQ(read.damaged, c.damaged) << n;
        EXPECT_FALSE(read.missing);
        EXPECT_EQ(read.text, c.text);
        DiscardMailFile(there.folders.EmailFolder + name);
        EXPECT_FALSE(QFile::exists(there.folders.EmailFolder + name));
    }
    // This file was discarded in the loop. A missing file reports damaged as well, so a caller
    // that tests only damaged does not mistake it for a mail, and discarding it again is no error.
    const MailFileText gone = ReadMailFile(there.folders.EmailFolder + QStringLiteral("GRtoAL.009"));
    EXPECT_TRUE(gone.damaged && gone.missing);
    EXPECT_NO_THROW(DiscardMailFile(there.folders.EmailFolder + QStringLiteral("GRtoAL.009")));
}

TEST_F(TechMail, TooLongTextIsRefusedBeforeWriting)
{
    const MailSendResult sent = send(QStringLiteral("AL"), QString(MaxMailFileBytes, QLatin1Char('x')));
    EXPECT_FALSE(sent.sent);
    EXPECT_EQ(sent.refusal, QStringLiteral("This e-mail is too long to send: it may hold at most 65,493 characters."));
    EXPECT_TRUE(emailNames().isEmpty());
    // The longest text accepted. The date line has 36 characters, and quotes, separator and line
    // end add 7, so the file comes to 65,493 + 43 = 65,536 bytes.
    EXPECT_TRUE(send(QStringLiteral("AL"), QString(65493, QLatin1Char('x'))).sent);
}

TEST(TechMailText, ReplyQuoteAndOpening)
{
    const QString exact(200, QLatin1Char('a'));
    EXPECT_EQ(MailReplyQuote(exact), exact);
    // 201 characters, one more than is quoted in full. The quote is then cut back to 184 and not
    // to 200, so the row of c's is gone.
    const QString longer = QString(184, QLatin1Char('b')) + QString(17, QLatin1Char('c'));
    EXPECT_EQ(MailReplyQuote(longer), QString(184, QLatin1Char('b')) + QStringLiteral(" . . ."));
    const QString bar(45, QLatin1Char('+'));
    EXPECT_EQ(MailReplyOpening(QStringLiteral("Hi")),
              QStringLiteral("IN REPLY TO: \r\n") + bar + QStringLiteral("\r\nHi\r\n") + bar + QStringLiteral("\r\n\r\n"));
}

TEST(TechMailText, WalkGoesToTheEndAndBack)
{
    MailDirection direction = MailDirection::Following;
    int shown = 1;
    QList<int> walked = {shown};
    // The direction has to be worked out after each item shown and before the next is asked for.
    // At item 3 of 3 it turns to Preceding and at item 1 back to Following, which gives 1, 2, 3,
    // 2, 1, 2.
    direction = MailDirectionAfterShowing(shown, 3, direction);
    for (int i = 0; i < 5; ++i) {
        shown = NextMailItem(shown, direction);
        walked.append(shown);
        direction = MailDirectionAfterShowing(shown, 3, direction);
    }
    EXPECT_EQ(walked, (QList<int>{1, 2, 3, 2, 1, 2}));
    EXPECT_EQ(NextMailCaption(MailDirection::Preceding), QStringLiteral("Read &Next preceding item"));
}

TEST_F(TechMail, ToBoxAndHelpList)
{
    // A comma at the end is accepted, as another name may follow, but a part that is no one's
    // initials is not: "RW, G" is still being typed. "OF" names the office, which gets no mail.
    const struct {
        const char* text;
        bool complete;
    } cases[] = {{"RW", true}, {"al", true}, {"OF", false}, {"R", false}, {"RW, G", false},
                 {"RW, GS", true}, {"RW,", true}, {"R,W", false}, {"RW, XX", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MailToBoxComplete(QLatin1String(c.text), here.stations, here.techs), c.complete) << c.text;
    // Names come in table order without the office. The blank after "create list" belongs to the
    // text.
    const QStringList help = MailRecipientHelp(here.stations, here.techs).split(QStringLiteral("\r\n"));
    EXPECT_EQ(help, (QStringList{"Enter initials for any of the following:", "", "    TECHNICIANS:",
                                 "        'RW' . . . (Rob White)", "        'GS' . . . (Gus Sand)", "",
                                 "    OFFICE PERSONNEL:", "        'GR' . . . (Gail Reed)", "        'AL' . . . (Ann Lee)",
                                 "", "    Alt-'AT' . . . (All technicians)", "    Alt-'AO' . . . (All office personnel)",
                                 "    Alt-'EV' . . . (Everyone)", "", "Hold -Ctrl- while entering to create list ",
                                 "including multiple specific recipients"}));
}

} // namespace
