/*
 * Checks the text exports made from jobs, call sheets and the sales journal: the job data line,
 * the mail item and the web report. A test writes records straight into the station's files, runs
 * one export and splits the written lines back into values to compare them. The job line joins the
 * job's own texts with a completion date read from its history and amounts looked up in the
 * journal. The web report joins the job, schedule and call sheet files, and runs if its marker
 * file is there.
 */
#include "files/callsheetfile.h"
#include "core/station.h"
#include "jobs/jobexports.h"
#include "files/jobrecord.h"
#include "schedule/schedule_test_fixture.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// A written export line split back into its values: a quoted text keeps its quotes
// (so a text and a number stay told apart), an inner doubled quote is one quote.
QStringList splitExportLine(const QString& line)
{
    // A small reader that walks the line once with one flag for being inside quotes. For example
    // "24"" SET",45 gives two values, "24" SET" with its outer quotes and 45 without.
    QStringList values;
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The doubled quote has to be tested before the closing one, since both begin with the
            // same character. The extra step of i passes over the second quote, which would
            // otherwise end the text.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                value += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
                value += c;
            } else {
                value += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            value += c;
        } else if (c == QLatin1Char(',')) {
            // A comma inside quotes is taken by the quoted branch above, so a name written last
            // name first stays one value.
            values << value;
            value.clear();
        } else {
            value += c;
        }
    }
    // The last value has no comma after it and is added here. A line that ends in a comma
    // therefore gives an empty last value, which the tests for missing sale amounts rely on.
    values << value;
    return values;
}

// Inner quotes are left single here because splitExportLine has already undone their doubling.
QString quotedField(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// A sales journal record laid out by hand at the layout's offsets.
QByteArray exportSaleRecord(qint32 invoice, float merchandise, float parts, float call, float labor, float total)
{
    // The fields fill the 44 bytes exactly: 6 + 2 + 10 characters, a 4-byte number at 18, five
    // 4-byte amounts from 22 and a 2-byte number at 42.
    QByteArray r(44, ' ');
    r.replace(0, 6, "041426");
    r.replace(6, 2, "JB");
    r.replace(8, 10, "SMITH     ");
    qToLittleEndian(invoice, r.data() + 18);
    // The order matters, as the position in this array sets the offset: 22, 26, 30, 34 and 38,
    // with the total last.
    const float amounts[] = {merchandise, parts, call, labor, total};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(amounts[i], r.data() + 22 + 4 * i);
    qToLittleEndian(qint16(1), r.data() + 42);
    return r;
}

// Gives each test its own station with scripted dialogs, a full sample job and helpers that write
// raw files and read exported lines.
class JobExportsTest : public ::testing::Test {
protected:
    JobExportsTest() : s(ts.station()) {}

    static JobRecord sampleJob()
    {
        JobRecord j;
        j.InvoiceNumber = 1234;
        j.Status = 3;
        j.OriginDate = 46125.5;  // 4/13/26 noon
        j.Desk = QStringLiteral("AB");
        // The part after "#" comes out as a value of its own, PO-77. The job line still keeps the
        // whole name, while the mail item and the web report cut it off.
        j.CustomerName = QStringLiteral("SMITH, JOHN  #PO-77");
        j.CustomerAddress = QStringLiteral("12 ELM ST  [103*D5]");
        j.CustomerCity = QStringLiteral("RIVERTON, CA 95000");
        j.CustomerTel1 = QStringLiteral("555-0101");
        j.CustomerTel2 = QStringLiteral("555-0102");
        j.LocationName = QStringLiteral("SMITH RENTAL");
        j.LocationAddress = QStringLiteral("40 OAK AVE");
        j.LocationCity = QStringLiteral("RIVERTON");
        j.ItemType = QStringLiteral("TV");
        j.Make = QStringLiteral("24\" SET");
        j.Appointment = QStringLiteral("4/16 THU 8-11   ");
        // The two line ends are treated differently in the job line: here CR LF is dropped, giving
        // "No picturehums", while in the history it becomes "; ".
        j.Description = QStringLiteral("No picture\r\nhums");
        // The bracketed start is written to the job line as "Gate 4411", without its brackets.
        j.MoreInfo = QStringLiteral("[Gate 4411]\r\nDog in yard");
        j.History = QStringLiteral("4/13/26 9:00 AB: Job created by AB\r\n"
                                   "4/14/26 16:05 JB: Parts used, Job Cmpltd., ttl $123.45");
        return j;
    }
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QByteArray bytes;
        for (const JobRecord& j : jobs)
            bytes += j.toRecord();
        write(s.paths.WipFilePath, bytes);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        // An ASSERT leaves this helper and not the test that called it, so a test goes on after a
        // failed open. The file is closed, and its bytes are written out, when out goes out of
        // scope.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QStringList lines(const QString& path) const
    {
        QString text = QString::fromLatin1(ts.readFile(path));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << "every line ends with CR LF";
        // Without this the split would give an extra empty entry after the last line end. An empty
        // file fails the check above and still comes back as one empty line, so its size is 1 and
        // not 0.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    QString local(const QString& name) const { return ts.localDataFolder() + QLatin1Char('/') + name; }

    // Has to stand before s, which refers to the station inside it; members are built in the order
    // they are declared.
    TestStation ts;
    Station& s;
    JobPrintSettings settings;
};

TEST_F(JobExportsTest, AJobDataLineReadsBackFieldByField)
{
    JobRecord job = sampleJob();
    QByteArray journal;
    journal += exportSaleRecord(1234, 1, 1, 1, 1, 5);  // an older sale of the job: the newest counts
    for (int i = 0; i < 20; ++i)
        journal += exportSaleRecord(2000 + i, 9, 9, 9, 9, 99);
    // This sale has another job's record after it and an older sale of its own far before it, so
    // neither the last record of the journal nor the first match from its start gives the expected
    // amounts.
    journal += exportSaleRecord(1234, 10.5f, 20.25f, 45, 30, 123.45f);
    journal += exportSaleRecord(3000, 1, 1, 1, 1, 4);
    write(s.paths.SlsJrnlPath, journal);

    const QString target = local(QStringLiteral("JobInfo.Txt"));
    ts.dialogs.answerFile(DialogKind::SaveFile, target);
    ASSERT_TRUE(WriteJobInfo(s, job, settings));
    const QStringList written = lines(target);
    ASSERT_EQ(written.size(), 1);
    const QStringList f = splitExportLine(written.at(0));
    ASSERT_EQ(f.size(), 37);
    // Texts are quoted and amounts are bare. The number is filled to five digits, and the next to
    // last amount is what the four parts leave of the total: 123.45 - (10.5 + 20.25 + 45 + 30) =
    // 17.7.
    const QStringList expected = {
        quotedField("01234"), quotedField("4/13/26"), quotedField("SMITH, JOHN  #PO-77"), quotedField("12 ELM ST"), quotedField("RIVERTON, CA 95000"),
        quotedField("555-0101"), quotedField("555-0102"), quotedField("SMITH RENTAL"), quotedField("40 OAK AVE"), quotedField("RIVERTON"), quotedField(""), quotedField(""),
        quotedField("TV"), quotedField("24\" SET"), quotedField("4/16 THU 8-11"), quotedField("No picturehums"),
        quotedField("4/13/26 9:00 AB: Job created by AB; 4/14/26 16:05 JB: Parts used, Job Cmpltd., ttl $123.45"),
        quotedField(""), quotedField(""), quotedField(""), quotedField(""), quotedField(""), quotedField(""), quotedField(""), quotedField(""), quotedField(""), quotedField("Gate 4411"), quotedField("PO-77"), quotedField(""), quotedField(""),
        quotedField("4/14/26"), QStringLiteral("10.5"), QStringLiteral("20.25"), QStringLiteral("45"), QStringLiteral("30"),
        QStringLiteral("17.7"), QStringLiteral("123.45")};
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(f.at(i), expected.at(i)) << "field " << i + 1;
    EXPECT_TRUE(written.at(0).contains(QStringLiteral("\"24\"\" SET\""))) << "an inner quote is doubled";
    // The path chosen in the file box is also kept in JobDesc.Loc in the local folder.
    EXPECT_TRUE(ts.readFile(local(QStringLiteral("JobDesc.Loc"))).contains(target.toUtf8()));
}

TEST_F(JobExportsTest, TheCompletionDateAndTheSaleFollowTheHistoryAndTheJournal)
{
    // The history decides first: a marker counts when a comma stands before it, so "JB: Job
    // Cmpltd." gives no date and "xx, Job Cmpltd." does. The amounts need the ", ttl $" marker as
    // well as a sale within reach in the journal.
    const struct {
        const char* name;
        const char* history;
        int salesAfter;  // records of other jobs after the job's sale; -1 for no sale
        // Compared with its quotes on. A missing date is an empty value without quotes, unlike an
        // empty text, which is written as a pair of quotes.
        const char* completed;
        bool amounts;
    } cases[] = {
        {"no total: no sale even with one on file", "4/13/26 9:00 AB: Job created by AB\r\n4/14/26 9:00 JB: Job Cmpltd.",
         0, "", false},
        {"completed marker", "4/13/26 9:00 AB: Job created by AB\r\n4/14/26 9:00 JB: xx, Job Cmpltd.", -1, "\"4/14/26\"",
         false},
        {"total alone gives the date and the sale", "4/13/26 9:00 AB: Job created by AB\r\n12/1/26 9:00 JB: a, ttl $5",
         1000, "\"12/1/26\"", true},
        {"a sale more than 1,000 records back", "4/13/26 9:00 AB: Job created by AB\r\n4/14/26 9:00 JB: a, ttl $5",
         1001, "\"4/14/26\"", false},
        {"a marker on the first line takes its own stamp", "4/13/26 9:00 AB: Job created by AB, ttl $5", -1,
         "\"4/13/26\"", false},
        {"markers before the 30th character do not count", "4/13/26 9:00 AB:, ttl $5", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobRecord job = sampleJob();
        job.History = QString::fromLatin1(c.history);
        QByteArray journal;
        // With -1 the journal is still written, but empty.
        if (c.salesAfter >= 0) {
            journal += exportSaleRecord(1234, 1, 2, 3, 4, 12);
            // The search reaches back over 1,000 records of other jobs and not over 1,001. The
            // numbers from 5000 up cannot be mistaken for job 1234.
            for (int i = 0; i < c.salesAfter; ++i)
                journal += exportSaleRecord(5000 + i, 9, 9, 9, 9, 99);
        }
        write(s.paths.SlsJrnlPath, journal);
        const QStringList f = JobInfoFields(s, job, settings);
        ASSERT_EQ(f.size(), 37);
        EXPECT_EQ(f.at(30), QString::fromLatin1(c.completed));
        const QStringList amounts = f.mid(31);
        // The fifth amount is again the rest of the total: 12 - (1 + 2 + 3 + 4) = 2. Without a
        // sale the six places stay in the line as empty values, so the count of 37 holds.
        EXPECT_EQ(amounts, c.amounts ? QStringList({"1", "2", "3", "4", "2", "12"}) : QStringList(6, QString()));
    }
}

TEST_F(JobExportsTest, AnArchivedJobIsWrittenAndAppendingAddsALine)
{
    ArchivedJobRecord job;
    job.InvoiceNumber = 77;
    // 46000 is 12/9/25, 125 days before the sample job's 46125, and agrees with the date in the
    // history.
    job.OriginDate = 46000;
    job.CustomerName = QStringLiteral("LUND, IVY");
    job.History = QStringLiteral("12/9/25 8:00 AL: Job created by AL");
    const QString target = local(QStringLiteral("Data.Txt"));
    // The last argument says whether to add to the file. The second call passes true, and its line
    // joins the first one.
    ASSERT_TRUE(WriteJobInfoTo(s, job, settings, target, false));
    ASSERT_TRUE(WriteJobInfoTo(s, job, settings, target, true));
    const QStringList written = lines(target);
    // Two calls give two lines, so this export writes no header.
    ASSERT_EQ(written.size(), 2);
    const QStringList f = splitExportLine(written.at(1));
    EXPECT_EQ(f.at(0), quotedField("00077"));
    EXPECT_EQ(f.at(2), quotedField("LUND, IVY"));
    EXPECT_EQ(f.mid(30), QStringList(7, QString())) << "no completion and no sale";

    // A cancelled file box writes nothing.
    ts.dialogs.answerFile(DialogKind::SaveFile, QString());
    EXPECT_FALSE(WriteJobInfo(s, job, settings));
    EXPECT_EQ(lines(target).size(), 2);
}

TEST_F(JobExportsTest, AMailItemTakesItsBlockAndWritesTheHeaderOnlyOnANewFile)
{
    const QString target = local(QStringLiteral("MailItems.Doc"));
    JobRecord job = sampleJob();
    // The location address below has its "[" well past the 4th character, so the first item is
    // made from the location block and not from the customer's.
    job.LocationName = QStringLiteral("DOE, JANE");
    job.LocationAddress = QStringLiteral("40 OAK AVE  [103 D5]");
    // The run of blanks ends the city, giving "Lakeview". The customer's city has single blanks
    // and so keeps its state and number.
    job.LocationCity = QStringLiteral("LAKEVIEW   94000");
    ts.dialogs.answerFile(DialogKind::SaveFile, target);
    ASSERT_TRUE(WriteMailItem(s, job));

    // Added to the existing file: no header. The location's only "[" at its 4th
    // character gives the customer block.
    job.LocationAddress = QStringLiteral("12 [x]");
    ts.dialogs.answerFile(DialogKind::SaveFile, target);
    // Option 1 of this question adds to the file; option 2, used further down, replaces it.
    ts.dialogs.answerOption(1, QStringLiteral("already exists"));
    ASSERT_TRUE(WriteMailItem(s, job));

    const QStringList written = lines(target);
    ASSERT_EQ(written.size(), 3);
    // The header is one quoted text with commas inside it, not five quoted names, so it would
    // split into a single value.
    EXPECT_EQ(written.at(0), quotedField("Name, AddrsLn1, AddrsLn2, DateWrttn, WhenSchdld"));
    // The name is turned round at its comma and put in mixed case. The date has two digits in each
    // part here, 04/13/26, where the job data line writes 4/13/26.
    EXPECT_EQ(splitExportLine(written.at(1)),
              (QStringList{quotedField("Jane Doe"), quotedField("40 Oak Ave"), quotedField("Lakeview"), quotedField("04/13/26"), quotedField("4/16 THU 8-11")}));
    EXPECT_EQ(splitExportLine(written.at(2)).mid(0, 3),
              (QStringList{quotedField("John Smith"), quotedField("12 Elm St"), quotedField("Riverton, Ca 95000")}));

    // Replacing the file writes the header again.
    ts.dialogs.answerFile(DialogKind::SaveFile, target);
    ts.dialogs.answerOption(2, QStringLiteral("already exists"));
    ASSERT_TRUE(WriteMailItem(s, job));
    // The header and one item: the two items written before are gone.
    EXPECT_EQ(lines(target).size(), 2);
}

// Adds the other inputs of the web report: its marker file, the schedule and the call sheets.
// writeFixture mixes records that earn a row with records that must be left out.
class WebReportTest : public JobExportsTest {
protected:
    QString report() const { return s.paths.ReportsToWebPath; }
    // An empty file is enough, as it is the presence of the marker that switches the report on.
    void switchOn() { write(local(QStringLiteral("DoWebReports")), {}); }
    void writeSchedule(const QList<schedtest::Line>& lines)
    {
        QByteArray bytes;
        for (const auto& l : lines)
            bytes += schedtest::recordOf(l);
        write(s.paths.SchdListPath, bytes);
    }
    void writeSheets(const QList<CallsheetRecord>& sheets)
    {
        QByteArray bytes;
        for (const CallsheetRecord& r : sheets) {
            QByteArray slot = EncodeCallsheetRecord(r);
            // Records lie in slots of one fixed length, so a shorter one is filled with blanks;
            // otherwise the records after it would be read from the wrong place.
            slot.resize(callsheetfile::SlotLength, ' ');
            bytes += slot;
        }
        write(s.paths.CllShtFlPath, bytes);
    }
    void writeFixture()
    {
        JobRecord mapped = sampleJob();  // "[" in the customer address
        mapped.CustomerAddress = QStringLiteral("12 ELM ST  [103 D5]");
        JobRecord atLocation = sampleJob();
        atLocation.InvoiceNumber = 1300;
        atLocation.Status = 5;
        atLocation.CustomerAddress = QStringLiteral("PO BOX 9");
        // The report takes the name up to the double blank, "DOE RENTAL". The dispatch number
        // still comes from the customer name, which this job keeps from the sample.
        atLocation.LocationName = QStringLiteral("DOE RENTAL  UNIT B");
        atLocation.LocationAddress = QStringLiteral("40 OAK AVE  [104 A1]");
        atLocation.LocationTel1 = QStringLiteral("  555-0300  ");
        JobRecord unmapped = sampleJob();
        unmapped.InvoiceNumber = 1400;
        unmapped.CustomerAddress = QStringLiteral("1 MAIN ST");
        // Three jobs give two rows: the last has no "[" in either address and is left out.
        writeJobs({mapped, atLocation, unmapped});
        // Today is 4/15/26: the first coming appointment in list order counts.
        writeSchedule({schedtest::job(1234, "4/14 TUE 8-11"), schedtest::job(1234, "4/20 MON 1-4"),
                       schedtest::job(1234, "4/16 THU 8-11"), schedtest::job(1300, "4/10 FRI 8-11")});
        CallsheetRecord sheet;
        sheet.Status = QStringLiteral("1");
        sheet.CustomerName = QStringLiteral("ACME COMPANY #D-9");
        sheet.LocationName = QStringLiteral("KIM LEE  APT 2");
        sheet.LocationAddress = QStringLiteral("7 BAY RD [105 C3]");
        // The report cuts the number at the bar and writes 555-0400.
        sheet.LocationTel1 = QStringLiteral("555-0400|22");
        sheet.LocationTel2 = QStringLiteral("555-0401");
        // The bracketed start is left out of the report's notes, and the line end becomes a bar:
        // "Back door|no dog".
        sheet.MoreInfo = QStringLiteral("[ring twice]Back door\r\nno dog");
        CallsheetRecord early = sheet;
        early.LocationAddress = QStringLiteral("7 [x] RD");  // "[" at the 3rd character: no row
        CallsheetRecord plain = sheet;
        plain.MoreInfo = QStringLiteral("say \"hi\"\r\nthen go");
        // Four slots give two rows, as the early bracket and the blank record are both passed
        // over.
        writeSheets({sheet, early, CallsheetRecord{}, plain});
    }
};

TEST_F(WebReportTest, TheReportListsMappedJobsAndCallSheets)
{
    writeFixture();
    switchOn();
    ASSERT_TRUE(WriteWebReports(s));
    const QStringList written = lines(report());
    // The header, the sample row, two jobs and two call sheets.
    ASSERT_EQ(written.size(), 6);
    EXPECT_EQ(written.at(0), QStringLiteral("\"InvNmbr\",\"DispatchID\",\"CstmrNm\",\"CstmrAddrs\",\"CstmrPhn1\","
                                            "\"CstmrPhn2\",\"MoreInfoNotes\",\"WhenScheduled\",\"StatusCode\""));
    const QStringList sample = splitExportLine(written.at(1));
    ASSERT_EQ(sample.size(), 9);
    for (const QString& v : sample)
        EXPECT_TRUE(v.startsWith(QLatin1Char('"'))) << "the sample row is all quoted texts";
    // Three characters are the two quotes and one digit. In the real rows below the status is a
    // bare number.
    EXPECT_EQ(sample.at(8).size(), 3) << "its status a one-digit code";

    // Of the three appointments 4/14 is past and 4/20 comes before 4/16 in the list, so 4/20 is
    // shown although 4/16 is sooner. The name stops at the double blank and the address before its
    // bracket.
    EXPECT_EQ(splitExportLine(written.at(2)),
              (QStringList{quotedField("1234"), quotedField("PO-77"), quotedField("SMITH, JOHN"), quotedField("12 ELM ST"), quotedField("555-0101"), quotedField("555-0102"),
                           quotedField("n/a"), quotedField("4/20 MON 1-4"), "3"}));
    EXPECT_EQ(splitExportLine(written.at(3)),
              (QStringList{quotedField("1300"), quotedField("PO-77"), quotedField("DOE RENTAL"), quotedField("40 OAK AVE"), quotedField("555-0300"), quotedField(""), quotedField("n/a"),
                           quotedField(""), "5"}))
        << "the location block, with only a past appointment";
    EXPECT_EQ(splitExportLine(written.at(4)),
              (QStringList{quotedField("CALLSHEET"), quotedField("D-9"), quotedField("KIM LEE"), quotedField("7 BAY RD"), quotedField("555-0400"), quotedField("555-0401"),
                           quotedField("Back door|no dog"), quotedField("n/a"), "1"}));
    // Quotes inside the notes survive the doubling and the reading back.
    EXPECT_EQ(splitExportLine(written.at(5)).at(6), quotedField("say \"hi\"|then go"));
}

TEST_F(WebReportTest, WithoutItsMarkerNothingIsWrittenAndAFailedRunKeepsTheLastReport)
{
    writeFixture();
    EXPECT_FALSE(WriteWebReports(s));
    EXPECT_FALSE(QFileInfo::exists(report()));

    switchOn();
    // A known old text makes the difference visible between a report left alone and one emptied or
    // half written.
    write(report(), "old report\r\n");
    // Another station holds the job file for a write: the run gives up at once.
    TestStation other(ts);
    Station& o = other.station();
    o.catalogue.OpenJobsCurrentFile(true);
    EXPECT_FALSE(WriteWebReports(s));
    EXPECT_EQ(ts.readFile(report()), QByteArray("old report\r\n"));
    // Let go here so that the next failure can come only from the call sheet file.
    o.catalogue.CloseJobsCurrentFile();

    // A call sheet file that cannot be read leaves the old report too.
    QFile::remove(s.paths.CllShtFlPath);
    // A folder under the file's name is there but cannot be opened as a file, which is a different
    // case from a file that is missing.
    ASSERT_TRUE(QDir().mkpath(s.paths.CllShtFlPath));
    EXPECT_FALSE(WriteWebReports(s));
    EXPECT_EQ(ts.readFile(report()), QByteArray("old report\r\n"));
    EXPECT_EQ(ts.dialogs.transcript().size(), 0) << "the report shows no message";
}

} // namespace
} // namespace wf
