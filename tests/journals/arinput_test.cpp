// The rules of the billing details of a billed sale and the recording of a session's
// entries to ARFile, a failed save kept for another try.

#include "journals/arinput.h"
#include "journals/receivables.h"

#include "core/filelock.h"
#include "files/jobrecord.h"
#include "jobs/joblookups.h"
#include "core/station.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <utility>

#include <QFile>

namespace wf {
namespace {

using test::TestStation;

TEST(ArInputRules, CompletionDateAttentionMarkGridReferenceCityLineAndPaidToDate)
{
    // 14 to 20 December 2026 are Monday to Sunday.
    const struct {
        QDate today, proposed;
    } days[] = {
        {QDate(2026, 12, 14), QDate(2026, 12, 11)},  // Monday: Friday
        {QDate(2026, 12, 20), QDate(2026, 12, 18)},  // Sunday: Friday
        {QDate(2026, 12, 19), QDate(2026, 12, 18)},  // Saturday: Friday
        {QDate(2026, 12, 16), QDate(2026, 12, 15)},  // Wednesday: Tuesday
    };
    for (const auto& d : days)
        EXPECT_EQ(ProposedCompletionDate(d.today), d.proposed) << d.today.toString(Qt::ISODate).toStdString();

    TestStation t;
    EXPECT_EQ(CompletionDateRecordText(QStringLiteral("12/11/26"), t.clock), QStringLiteral("121126"));
    EXPECT_EQ(CompletionDateRecordText(QStringLiteral(" 3/5/2026 "), t.clock), QStringLiteral("030526"));
    for (const char* notADate : {"", "soon", "13/40/26", "12/11/26x"})
        EXPECT_FALSE(CompletionDateRecordText(QString::fromLatin1(notADate), t.clock).has_value()) << notADate;

    EXPECT_EQ(AttentionMarkFor(QStringLiteral("Smith, John")), QStringLiteral("N"));
    EXPECT_EQ(AttentionMarkFor(QStringLiteral("Pinwarren Property Management")), QStringLiteral("Y"));

    // "[" at the ninth character passes, at the tenth it is a grid reference.
    EXPECT_FALSE(IsGridReferenceInMailingAddress(QStringLiteral("12 Elm S[t 4")));
    EXPECT_TRUE(IsGridReferenceInMailingAddress(QStringLiteral("12 Elm St[4B]")));
    EXPECT_FALSE(IsGridReferenceInMailingAddress(QStringLiteral("12 Elm St")));

    EXPECT_TRUE(IsCompleteCityLine(QStringLiteral("Pinwarren, OR 97401")));
    EXPECT_TRUE(IsCompleteCityLine(QStringLiteral("Pinwarren, OR 97401-1234")));
    EXPECT_FALSE(IsCompleteCityLine(QStringLiteral("Pinwarren OR 97401")));
    EXPECT_FALSE(IsCompleteCityLine(QStringLiteral("Pinwarren, 97401")));
    EXPECT_FALSE(IsCompleteCityLine(QStringLiteral("Pinwarren, OR 974")));
    EXPECT_FALSE(IsCompleteCityLine(QStringLiteral(", Pinwarren OR 97401")));

    // The city in proper case, the state's letters and the zip as they stand.
    const std::pair<const char*, const char*> cities[] = {
        {"BRAMBLEDEN, WF 00110", "Brambleden, WF 00110"},
        {"  SAINT   JOHNS,  OR  97203 ", "Saint Johns, OR 97203"},
        {"PINWARREN,OR 97401", "Pinwarren,OR 97401"},
        {"pinwarren, or 97401", "Pinwarren, or 97401"},
        {"PINWARREN OR 97401", "Pinwarren Or 97401"},
        {"", ""},
    };
    for (const auto& [job, bill] : cities)
        EXPECT_EQ(BillingCityLine(QString::fromLatin1(job)), QString::fromLatin1(bill)) << job;

    // Found 40.00 of 100.00: 40 and 30 pass, 60 and 100 ask the password; with
    // nothing more found than typed, a paid amount not below the total is refused.
    EXPECT_EQ(CheckPaidToDate(40, 40, 100), PaidToDateCheck::Accepted);
    EXPECT_EQ(CheckPaidToDate(30, 40, 100), PaidToDateCheck::Accepted);
    EXPECT_EQ(CheckPaidToDate(60, 40, 100), PaidToDateCheck::NeedsManagerPassword);
    EXPECT_EQ(CheckPaidToDate(100, 40, 100), PaidToDateCheck::NeedsManagerPassword);
    EXPECT_EQ(CheckPaidToDate(0, 0, 100), PaidToDateCheck::Accepted);
    EXPECT_EQ(CheckPaidToDate(100, 150, 100), PaidToDateCheck::NotBelowTotal);
}

AccountsReceivableRecord entry(qint32 invoice, const QString& name)
{
    AccountsReceivableRecord e;
    e.InvDate = QStringLiteral("121526");
    e.InvNmbr = invoice;
    e.TtlSld = 150.0f;
    e.Name = name;
    e.Address = QStringLiteral("88 Birch Ln");
    e.CityStateZip = QStringLiteral("Pinwarren, OR 97401");
    e.Salutation = QStringLiteral("Accounting");
    e.Attn = AttentionMarkFor(name);
    e.NoticeCode = QStringLiteral("0");
    e.Tech = QStringLiteral("RM");
    e.LaborSld = 150.0f;
    return e;
}

TEST(ArInputRecording, ThreeBilledLinesAppendInTypedOrderAndAFailedSaveIsKeptNotDoubled)
{
    TestStation first;
    TestStation second(first);
    Station& s = first.station();
    ArSessionList list;
    // A session with nothing billed still opens and closes the receivables files, which
    // makes an absent ARFile, empty.
    ASSERT_FALSE(QFile::exists(s.paths.ARFilePath));
    EXPECT_TRUE(RecordArSessionEntries(s, list));
    EXPECT_TRUE(QFile::exists(s.paths.ARFilePath));
    EXPECT_EQ(first.readFile(s.paths.ARFilePath), QByteArray());
    EXPECT_FALSE(s.catalogue.isOpen(receivables::ARFile));

    list.add(entry(20601, QStringLiteral("Ames, Paul")));
    list.add(entry(20588, QStringLiteral("Bork Refrigeration")));
    list.add(entry(20602, QStringLiteral("Cole, Dana")));

    // Another station holds ARFile: nothing is written, the failure is told with the
    // file's name and all three entries wait.
    {
        ExclusiveWriteSection busy(second.station(), second.station().paths.ARFilePath);
        first.dialogs.answer(Answer::Ok, s.paths.ARFilePath);
        EXPECT_FALSE(RecordArSessionEntries(s, list));
        EXPECT_EQ(first.dialogs.pending(), 0);
        EXPECT_TRUE(first.dialogs.lastText().contains(QLatin1String("3 of the session's entries")))
            << first.dialogs.lastText().toStdString();
    }
    EXPECT_EQ(ReceivableCount(s), 0);
    EXPECT_EQ(list.unrecorded(), 3);

    // Saved again: the three in the order they were gathered, byte for byte.
    EXPECT_TRUE(RecordArSessionEntries(s, list));
    QByteArray expected;
    for (const AccountsReceivableRecord& e : list.entries)
        expected += e.toRecord();
    EXPECT_EQ(first.readFile(s.paths.ARFilePath), expected);
    EXPECT_EQ(ReadReceivable(s, 2).Name.trimmed(), QStringLiteral("Bork Refrigeration"));
    EXPECT_EQ(ReadReceivable(s, 2).Attn, QStringLiteral("Y"));

    // A later save of the same session appends only what was gathered since.
    list.add(entry(20603, QStringLiteral("Dunn, Lee")));
    EXPECT_TRUE(RecordArSessionEntries(s, list));
    EXPECT_TRUE(RecordArSessionEntries(s, list));
    EXPECT_EQ(ReceivableCount(s), 4);
    EXPECT_EQ(ReadReceivable(s, 4).InvNmbr, 20603);
}

// The sales entry's check of a billed line hands the job it found over to the billing
// details, a copy of the current record; a number found nowhere hands back none.
TEST(ArInputRecording, TheSalesEntryCheckHandsBackTheJobItFound)
{
    TestStation t;
    Station& s = t.station();
    JobRecord job;
    job.InvoiceNumber = 20417;
    job.Status = Completed;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Levesque, Marie");
    job.CustomerAddress = QStringLiteral("1402 W Alder St");
    job.History = QStringLiteral("12/1/26 9:05 OF: Created");
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(job.toRecord());
    }
    const struct {
        qint32 number;
        const char* name;
        qint32 numberAfter;
        bool found;
    } cases[] = {
        {20417, "Levesque", 20417, true},
        {20417, "Other", 20417, true},  // the name given back, the job still handed over
        {20999, "Levesque", 0, false},
    };
    for (const auto& c : cases) {
        qint32 number = c.number;
        QString name = QString::fromLatin1(c.name);
        bool recorded = false, dated = false, archived = false;
        FoundJob found;
        found.Pointer = -7;
        CheckJobForSalesEntry(s, number, name, recorded, dated, archived, found);
        EXPECT_EQ(number, c.numberAfter) << c.name;
        EXPECT_EQ(found.Pointer > 0, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(found.Current.CustomerName.trimmed(), QStringLiteral("Levesque, Marie"));
            EXPECT_EQ(found.Current.CustomerAddress.trimmed(), QStringLiteral("1402 W Alder St"));
        } else {
            EXPECT_EQ(found.Pointer, 0);
        }
    }
}

} // namespace
} // namespace wf
