// The receivable file ARFile: its 146-byte records read field by field from bytes laid
// out by hand, rewritten byte for byte, counted, appended by two stations at once,
// balances and settled records, and the newest record of an invoice.

#include "journals/receivables.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "journals/receivables_fixture.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace wf {
namespace {

using test::TestStation;

// Checks the receivable file against bytes built without its own codec, so an error made alike in
// reading and writing cannot cancel out. Tests that need existing records write these bytes
// through a TestStation, call the functions under test on its Station, then compare fields, record
// numbers or the raw file. Record numbers start at 1, and a read past the end gives a blank record
// where a write there is refused. This helper leaves the tech and the four parts at the fixture's
// defaults, which the field checks below rely on.
QByteArray handRecord(const QByteArray& date, qint32 invoice, float total, float paid, const QByteArray& name)
{
    return test::HandReceivable(date, invoice, total, paid, name);
}

TEST(ReceivablesTest, AHandLaidFileReadsFieldByFieldAndRewritesByteIdentical)
{
    TestStation t;
    Station& s = t.station();
    const QByteArray first = handRecord("031504", 20417, 114.8f, 40.0f, "Levesque, Marie");
    const QByteArray second = handRecord("120126", 20533, 70.0f, 70.0f, "Lindqvist Appliance Supply");
    t.writeFile(s.paths.ARFilePath, first + second);

    EXPECT_EQ(ReceivableCount(s), 2);
    const AccountsReceivableRecord r = ReadReceivable(s, 1);
    EXPECT_EQ(r.InvDate, QStringLiteral("031504"));
    EXPECT_EQ(r.InvNmbr, 20417);
    // Exact comparison of floats holds here because the four stored bytes are the bits of 114.8f
    // itself; widening either side to double first would bring in a different 114.8.
    EXPECT_EQ(r.TtlSld, 114.8f);
    EXPECT_EQ(r.PdToDt, 40.0f);
    EXPECT_EQ(r.Name.trimmed(), QStringLiteral("Levesque, Marie"));
    // Text fields keep their padding when read, which is why the other checks trim them.
    EXPECT_EQ(r.Name.size(), 30);
    EXPECT_EQ(r.Address.trimmed(), QStringLiteral("1402 W Alder St"));
    EXPECT_EQ(r.CityStateZip.trimmed(), QStringLiteral("Pinwarren, OR 97401"));
    EXPECT_EQ(r.Salutation.trimmed(), QString::fromUtf8("Mr. L\u00e9vesque"));
    EXPECT_EQ(r.Attn, QStringLiteral("N"));
    EXPECT_EQ(r.NoticeCode, QStringLiteral("2"));
    EXPECT_EQ(r.Tech, QStringLiteral("JB"));
    EXPECT_EQ(r.MrchSld, 12.5f);
    EXPECT_EQ(r.PartsSld, 20.25f);
    EXPECT_EQ(r.SCallSld, 45.0f);
    EXPECT_EQ(r.LaborSld, 30.0f);
    EXPECT_EQ(r.toRecord(), first);

    // Written back in place, each record leaves the file as it was.
    WriteReceivable(s, 2, ReadReceivable(s, 2));
    WriteReceivable(s, 1, r);
    EXPECT_EQ(t.readFile(s.paths.ARFilePath), first + second);

    // A changed field lands at its offset and nowhere else.
    AccountsReceivableRecord paid = r;
    paid.PdToDt = r.TtlSld;
    WriteReceivable(s, 1, paid);
    QByteArray expected = first;
    // The paid amount lies at offset 14 and the total at 10, so copying the total's four bytes
    // gives the expected record without calling the codec.
    expected.replace(14, 4, QByteArray(first.constData() + 10, 4));
    EXPECT_EQ(t.readFile(s.paths.ARFilePath), expected + second);
}

TEST(ReceivablesTest, PastTheEndReadsBlankAndNumbersOutsideTheFileAreRefused)
{
    TestStation t;
    Station& s = t.station();
    EXPECT_EQ(ReceivableCount(s), 0);
    // With nothing stored, record 1 is already past the end: text comes back as spaces at full
    // field width and numbers as zero, with no error.
    const AccountsReceivableRecord blank = ReadReceivable(s, 1);
    EXPECT_EQ(blank.Name, QString(30, QLatin1Char(' ')));
    EXPECT_EQ(blank.InvDate, QString(6, QLatin1Char(' ')));
    EXPECT_EQ(blank.InvNmbr, 0);
    EXPECT_EQ(blank.TtlSld, 0.0f);
    EXPECT_EQ(blank.LaborSld, 0.0f);

    // A torn tail is not counted; the next append writes over it.
    t.writeFile(s.paths.ARFilePath, handRecord("010226", 7, 10, 0, "Ames") + QByteArray(50, 'x'));
    // The file is 146 + 50 = 196 bytes long, which holds one whole record; the 50 left over must
    // not be decoded as record 2 either.
    EXPECT_EQ(ReceivableCount(s), 1);
    EXPECT_EQ(ReadReceivable(s, 2).InvNmbr, 0);
    // Number 2 is the next free place, yet a write there is refused too: growing the file is left
    // to AppendReceivable. The try block is used so that the error number can be checked.
    for (const qint64 number : {0LL, 2LL, -1LL}) {
        try {
            WriteReceivable(s, number, ReadReceivable(s, 1));
            ADD_FAILURE() << "wrote record " << number << " of a file of one";
        } catch (const FileError& error) {
            EXPECT_EQ(error.number(), err::BadRecordNumber);
        }
    }
    EXPECT_EQ(QFileInfo(s.paths.ARFilePath).size(), AccountsReceivableRecord::Length + 50);

    AccountsReceivableRecord next;
    next.InvNmbr = 8;
    next.Name = QStringLiteral("Bork Refrigeration Service Co.!");  // 31 characters
    // The new record starts at byte 146, over the torn bytes, and ends at 292, so no trace of the
    // tail remains. Its name is cut to the field's 30 characters, losing the exclamation mark.
    EXPECT_EQ(AppendReceivable(s, next), 2);
    EXPECT_EQ(QFileInfo(s.paths.ARFilePath).size(), 2 * AccountsReceivableRecord::Length);
    EXPECT_EQ(ReadReceivable(s, 2).Name, QStringLiteral("Bork Refrigeration Service Co."));
}

TEST(ReceivablesTest, TwoStationsAppendingAtOnceGetDistinctRecords)
{
    TestStation first;
    TestStation second(first);
    Station& a = first.station();
    Station& b = second.station();
    // Station a keeps the file open between its appends; each append still counts
    // the file as it is at that moment.
    ARFilesOpen held(a.catalogue);
    // The stations take turns, so round 1 must give records 3 and 4. A count remembered from an
    // earlier append would hand out a number already taken and overwrite the other station's
    // record.
    for (qint32 round = 0; round < 3; ++round) {
        AccountsReceivableRecord ra;
        ra.InvNmbr = 100 + round;
        AccountsReceivableRecord rb;
        rb.InvNmbr = 200 + round;
        EXPECT_EQ(AppendReceivable(a, ra), 2 * round + 1);
        EXPECT_EQ(AppendReceivable(b, rb), 2 * round + 2);
    }
    QList<qint32> stored;
    for (qint64 n = 1; n <= ReceivableCount(b); ++n)
        stored.append(ReadReceivable(b, n).InvNmbr);
    EXPECT_EQ(stored, (QList<qint32>{100, 200, 101, 201, 102, 202}));

    // While another station holds the file's write section an append is refused, not
    // written in the gap.
    {
        // The inner block ends the lock's lifetime before the final count is taken.
        ExclusiveWriteSection busy(b, b.paths.ARFilePath);
        try {
            AppendReceivable(a, AccountsReceivableRecord());
            ADD_FAILURE() << "appended while the other station held ARFile";
        } catch (const FileError& error) {
            EXPECT_EQ(error.number(), err::PermissionDenied);
        }
    }
    // Three rounds of two appends make six; the refused one added nothing.
    EXPECT_EQ(ReceivableCount(a), 6);
}

TEST(ReceivablesTest, BalanceSettledAndTheNewestRecordOfAnInvoice)
{
    // The balance is the total less what is paid, and zero or below counts as settled, so an
    // overpaid receivable (100 - 120 = -20) and a credit of -15 are both settled.
    struct Case {
        float total, paid;
        double balance;
        bool settled;
    } const cases[] = {
        {100.0f, 40.0f, 60.0, false},
        {100.0f, 100.0f, 0.0, true},
        {100.0f, 120.0f, -20.0, true},
        {0.0f, 0.0f, 0.0, true},
        {-15.0f, 0.0f, -15.0, true},
    };
    for (const Case& c : cases) {
        AccountsReceivableRecord r;
        r.TtlSld = c.total;
        r.PdToDt = c.paid;
        EXPECT_DOUBLE_EQ(ReceivableBalance(r), c.balance) << c.total << " " << c.paid;
        EXPECT_EQ(IsReceivableSettled(r), c.settled) << c.total << " " << c.paid;
    }

    TestStation t;
    Station& s = t.station();
    EXPECT_FALSE(FindNewestReceivableOfInvoice(s, 20417).has_value());
    t.writeFile(s.paths.ARFilePath, handRecord("010226", 20417, 50, 0, "Ames") +
                                        handRecord("010326", 20533, 60, 0, "Bork") +
                                        handRecord("010426", 20417, 70, 0, "Ames, again") +
                                        handRecord("010526", 20600, 80, 0, "Cole"));
    const auto found = FindNewestReceivableOfInvoice(s, 20417);
    ASSERT_TRUE(found.has_value());
    // Invoice 20417 is stored as records 1 and 3, and the later one has to win; a search that
    // stopped at the first match from the front would return "Ames".
    EXPECT_EQ(found->recordNumber, 3);
    EXPECT_EQ(found->record.Name.trimmed(), QStringLiteral("Ames, again"));
    EXPECT_EQ(FindNewestReceivableOfInvoice(s, 20600)->recordNumber, 4);
    EXPECT_FALSE(FindNewestReceivableOfInvoice(s, 999).has_value());
}

} // namespace
} // namespace wf
