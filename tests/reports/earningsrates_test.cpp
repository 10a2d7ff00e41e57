/*
 * Checks the text form of people's pay rates and the lookup of one person's rates by initials. A
 * line is built from a name and eight text fields and parsed back, then whole files are read,
 * searched through GetEarningsRates and rewritten by SaveEarningsRates. The file tests share a
 * station whose name and initials tables, filled in SetUp, decide which line a set of initials
 * leads to. Those tests write the rates file themselves or let the save create it.
 */
#include "files/earningsrates.h"

#include "core/filefaults.h"
#include "core/station.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;
using F = EarningsRatesEntry;

// The array follows the order of a line: salary basis, wage, commission basis, the merchandise,
// parts, service call and labor ratios, then the home warranty mark. An empty string is a field
// not set.
EarningsRatesEntry entryOf(std::array<QString, 8> fields)
{
    EarningsRatesEntry e;
    e.fields = fields;
    return e;
}

TEST(EarningsRatesLines, WriteAndReadBackEachShape)
{
    struct Case {
        QString name;
        EarningsRatesEntry entry;
        QString line;
    };
    // A two-word name is followed by all eight places, so a field not set still leaves its comma.
    // The last case has its blanks collapsed on writing, "  Bob   Ray " to "Bob Ray", hence
    // simplified() in the comparison.
    const Case cases[] = {
        {"Ann Lee", {}, "Ann Lee, , , , , , , , "},
        {"Ann Lee", entryOf({"Hourly", "12.50", "CmmPlus", ".1", ".15", ".45", ".45", "Y"}),
         "Ann Lee, Hourly, 12.50, CmmPlus, .1, .15, .45, .45, Y"},
        {"Ann Lee", entryOf({"", "", "CmmOnly", ".1", "", "", "", "N"}), "Ann Lee, , , CmmOnly, .1, , , , N"},
        {"  Bob   Ray ", entryOf({"Weekly", "500", "", "", "", "", "", ""}), "Bob Ray, Weekly, 500, , , , , , "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(EarningsRatesLine(c.name, c.entry), c.line);
        const EarningsRatesLineRead read = ReadEarningsRatesLine(c.line);
        EXPECT_TRUE(read.readable);
        EXPECT_EQ(read.name, c.name.simplified());
        EXPECT_EQ(read.entry, c.entry);
    }
    // Other than two words: the bare name, read back with nothing set.
    const EarningsRatesEntry set = entryOf({"Hourly", "9", "", "", "", "", "", "Y"});
    // The entry passed in is dropped for such a name: neither Hourly nor 9 reaches the line.
    EXPECT_EQ(EarningsRatesLine("Mary Ann Lee", set), "Mary Ann Lee");
    EXPECT_EQ(EarningsRatesLine("Cher", set), "Cher");
    EXPECT_TRUE(ReadEarningsRatesLine("Mary Ann Lee").readable);
    EXPECT_EQ(ReadEarningsRatesLine("Mary Ann Lee").entry, EarningsRatesEntry{});
}

TEST(EarningsRatesLines, HandEditedLinesThatCannotBeRead)
{
    // In turn: three places instead of nine, eleven places, a blank inside a field ("Hourly 12"),
    // and a comma without its blank ("Y,N"). Reading is all or nothing: the name is still given,
    // but no field that could be made out is kept.
    for (const char* line : {"Ann Lee, Hourly, 12", "Ann Lee, Hourly, 12, , , , , , , Y, extra",
                             "Ann Lee, Hourly 12, , , , , , , Y", "Ann Lee, Hourly, 12, , , , , , Y,N"}) {
        SCOPED_TRACE(line);
        const EarningsRatesLineRead read = ReadEarningsRatesLine(QString::fromLatin1(line));
        EXPECT_FALSE(read.readable);
        EXPECT_EQ(read.name, "Ann Lee");
        EXPECT_EQ(read.entry, EarningsRatesEntry{});
    }
}

class EarningsRatesFileTest : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();

    // The tables are filled from index 1. AL belongs to a station person and to a technician, and
    // Betty Stone has BT although her name starts with B and S, so a lookup by table and one by
    // first letters give different people.
    void SetUp() override
    {
        s.stations.StationCount = 1;
        s.stations.StationNames[1] = "Alice Lamb";
        s.stations.StationInitialsList[1] = "AL";
        s.techs.TechCount = 3;
        s.techs.TechNames[1] = "Bob Smith";
        s.techs.TechInitials[1] = "BS";
        s.techs.TechNames[2] = "Betty Stone";
        s.techs.TechInitials[2] = "BT";
        s.techs.TechNames[3] = "Alan Long";
        s.techs.TechInitials[3] = "AL";
    }
    // Replaces the whole file. The QFile closes on leaving, so the bytes are there before the code
    // under test opens it. A failed ASSERT ends this helper only, not the test that called it.
    void write(const QByteArray& bytes)
    {
        QFile f(s.paths.ErngsRtPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray content() { return ts.readFile(s.paths.ErngsRtPath); }
};

TEST_F(EarningsRatesFileTest, MissingFileOrLineLeavesTheOutputsAsTheCallerHadThem)
{
    EarningsRates rates;
    rates.SalaryBasis = "kept";
    rates.LaborCommissionRatio = 0.3;
    // With nothing found, PersonName alone is written, with the initials asked for. A caller that
    // wants other defaults has to set them before the call.
    GetEarningsRates(s, "BS", rates);
    EXPECT_EQ(rates.PersonName, "BS");
    EXPECT_EQ(rates.SalaryBasis, "kept");
    write("Betty Stone, Hourly, 10, , , , , , \r\n");
    GetEarningsRates(s, "BS", rates);  // Bob Smith has no line; Betty's is not his
    EXPECT_EQ(rates.PersonName, "BS");
    EXPECT_EQ(rates.SalaryBasis, "kept");
    EXPECT_DOUBLE_EQ(rates.LaborCommissionRatio, 0.3);
}

// The rates out of reach at the look and back by the read: read, not taken for an
// office without rates.
TEST_F(EarningsRatesFileTest, AFileOutOfReachAtTheLookIsReadNotTakenForNone)
{
    write("Bob Smith, Hourly, 10, , , , , , \r\n");
    test::FailingServer server(ts.netDataFolder());
    bool looked = false;
    // Fails one call only: the first look at ErngsRt sets `looked` and returns true, and every
    // later call goes through. The read after that look therefore reaches the file.
    server.downFor = [&](FileCall call, const QString& path) {
        if (call != FileCall::Look || !path.endsWith(QLatin1String("/ErngsRt")) || looked)
            return false;
        return looked = true;
    };
    const EarningsRatesFile file = ReadEarningsRatesFile(s.paths.ErngsRtPath);
    EXPECT_TRUE(looked);
    ASSERT_EQ(file.lines.size(), 1);
    EXPECT_TRUE(file.lines[0].readable);
}

TEST_F(EarningsRatesFileTest, SharedInitialsTakeTheLineOfTheNameTheTablesGive)
{
    // Betty Stone (BT) comes first and Bob Smith's initials are BS; "Bill Sams" names
    // nobody and is found only by the first letters of initials that name nobody.
    write("Bill Sams, Weekly, 400, , , , , , \r\n"
          "Betty Stone, Hourly, 11, CmmOnly, .1, , , , \r\n"
          "Bob Smith, hourly, 12.5x, cmmplus, .1, .2, .3, .4, Y\r\n"
          "Alice Lamb, Semi-Monthly, 2000, , , , , , \r\n"
          "Alan Long, , , CmmPlus, .05, , , , N\r\n");
    EarningsRates bob;
    // Letter case counts neither in the initials nor in the two bases, and a wage is read up to
    // the first character that is no number: "12.5x" gives 12.5.
    GetEarningsRates(s, "bs", bob);
    EXPECT_EQ(bob.PersonName, "Bob Smith");
    EXPECT_TRUE(PaidHourly(bob));
    EXPECT_TRUE(HasCommissionBasis(bob));
    EXPECT_DOUBLE_EQ(bob.WageRate, 12.5);
    EXPECT_DOUBLE_EQ(bob.MerchandiseCommissionRatio, 0.1);
    EXPECT_DOUBLE_EQ(bob.PartsCommissionRatio, 0.2);
    EXPECT_DOUBLE_EQ(bob.ServiceCallCommissionRatio, 0.3);
    EXPECT_DOUBLE_EQ(bob.LaborCommissionRatio, 0.4);
    EXPECT_EQ(bob.HomeWarrantyPlus, "Y");

    // AL is both the station person and a technician.
    EarningsRates al;
    // Without an EarningsPerson the technician wins shared initials; the other order has to be
    // asked for, as for `desk` below.
    GetEarningsRates(s, "AL", al);
    EXPECT_EQ(al.PersonName, "Alan Long");
    EarningsRates desk;
    GetEarningsRates(s, "AL", desk, EarningsPerson::StationThenTechnician);
    EXPECT_EQ(desk.PersonName, "Alice Lamb");
    EXPECT_EQ(desk.SalaryBasis, "Semi-Monthly");

    EarningsRates nobody;
    GetEarningsRates(s, "BZ", nobody);
    EXPECT_EQ(nobody.PersonName, "BZ");
    // No station person has BS, so the search goes on to the technicians.
    GetEarningsRates(s, "bS", nobody, EarningsPerson::StationThenTechnician);
    EXPECT_EQ(nobody.PersonName, "Bob Smith");
    s.techs.TechCount = 0;  // now BS names nobody: the first line starting B and S
    GetEarningsRates(s, "BS", nobody);
    EXPECT_EQ(nobody.PersonName, "Bill Sams");
    EXPECT_DOUBLE_EQ(nobody.WageRate, 400);
}

TEST_F(EarningsRatesFileTest, UnreadableLinesAreNumbered)
{
    write("Alice Lamb, Hourly, 9, , , , , , \r\nBob Smith, broken\r\nBetty Stone, , , , , , , , \r\n"
          "Alan Long, a b, , , , , , , \r\n");
    const EarningsRatesFile file = ReadEarningsRatesFile(s.paths.ErngsRtPath);
    ASSERT_EQ(file.lines.size(), 4);
    EXPECT_EQ(file.unreadableLines, (QList<int>{2, 4}));
    const QString message = UnreadableEarningsRatesMessage(s.paths.ErngsRtPath, file.unreadableLines);
    EXPECT_TRUE(message.contains(s.paths.ErngsRtPath));
    EXPECT_TRUE(message.contains("line 2, 4"));
}

TEST_F(EarningsRatesFileTest, SaveKeepsWhatAnotherStationSavedSince)
{
    // Each person goes to the save with the entry as first read and the entry as it is now. Equal
    // entries mean no edit here, so the file's line stands: Bob's none and none keep the CmmOnly
    // saved before.
    const EarningsRatesEntry none;
    const EarningsRatesEntry hourly = entryOf({"Hourly", "10", "", "", "", "", "", ""});
    const EarningsRatesEntry cmm = entryOf({"", "", "CmmOnly", ".1", ".1", ".1", ".1", "N"});
    // Both stations read an empty file; the other saves Bob, this one then saves Alice.
    SaveEarningsRates(s, {{"Alice Lamb", none, none}, {"Bob Smith", none, cmm}, {"Mary Ann Lee", none, none}});
    SaveEarningsRates(s, {{"Alice Lamb", none, hourly}, {"Bob Smith", none, none}, {"Mary Ann Lee", none, none}});
    EXPECT_EQ(content(), QByteArray("Alice Lamb, Hourly, 10, , , , , , \r\n"
                                    "Bob Smith, , , CmmOnly, .1, .1, .1, .1, N\r\n"
                                    "Mary Ann Lee\r\n"));
    // An edit made here goes over the file's content, even back to nothing set.
    SaveEarningsRates(s, {{"Alice Lamb", hourly, none}, {"Bob Smith", cmm, cmm}});
    // Mary Ann Lee was not passed this time, so her line is gone: the people passed decide which
    // lines the file holds.
    EXPECT_EQ(content(), QByteArray("Alice Lamb, , , , , , , , \r\nBob Smith, , , CmmOnly, .1, .1, .1, .1, N\r\n"));
}

} // namespace
} // namespace wf
