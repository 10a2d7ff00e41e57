/*
 * Checks how a job's history text, the sales journal and the client record become the values of a
 * finished form. Two tests hand history text straight to its readers; the others use a fixture
 * whose station supplies technicians, business data and file paths. Those that need a journal or
 * client file write it first and then gather from the same station. The expected values show which
 * source wins and how generic and claim forms differ.
 */
#include "claims/formgathering.h"

#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "files/qcefile.h"
#include "files/salesjournal.h"
#include "jobs/wipreport.h"
#include "platform/clock.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

const QString CRLF = QStringLiteral("\r\n");

void setTechs(Station& s)
{
    s.techs.TechCount = 2;
    s.techs.TechInitials[1] = QStringLiteral("AB");
    s.techs.TechNames[1] = QStringLiteral("Al Baker");
    s.techs.TechInitials[2] = QStringLiteral("CD");
    s.techs.TechNames[2] = QStringLiteral("Cal Dunn");
}

// The total is passed on its own and not added up from the other amounts. That leaves room for
// tax: 20, 45 and 25 make 90, so a total of 95.4 leaves 5.4.
SalesJournalEntry sale(qint32 invoice, const char* tech, float parts, float scall, float labor, float total)
{
    SalesJournalEntry e;
    e.DateRecorded = QStringLiteral("040126");
    e.Technician = QString::fromLatin1(tech);
    e.CustomerName = QStringLiteral("STONE");
    e.InvoiceNumber = invoice;
    e.PartsSold = parts;
    e.SCallSold = scall;
    e.LaborSold = labor;
    e.TotalSale = total;
    return e;
}

// Replaces the whole journal, since WriteOnly truncates the file, and puts the records end to end,
// the last being the newest. The file closes when f goes out of scope, so the next gathering can
// read it. A failed open ends only this helper; the calling test runs on.
void writeJournal(Station& s, const QList<SalesJournalEntry>& entries)
{
    QByteArray bytes;
    for (const SalesJournalEntry& e : entries)
        bytes += e.toRecord();
    QFile f(s.paths.SlsJrnlPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The visit lines as the technician report writes them, with the texts it adds.
QString visitLine(const ProgramClock& clock, const char* tech, const char* date, const char* start, const char* end,
                  const char* rest)
{
    // Building the line with the report's own VisitLine ties the reader to the writer: a change in
    // the written form shows up here.
    ReportState state;
    state.ActualTech = QString::fromLatin1(tech);
    state.ActualDate = QString::fromLatin1(date);
    state.StrtTm = QString::fromLatin1(start);
    state.EndTm = QString::fromLatin1(end);
    return VisitLine(state, false, clock) + QString::fromLatin1(rest);
}

TEST(FormGathering, TheHistoryGrammarReadsTheReportWritersVisitLines)
{
    TestStation t;
    const ProgramClock& clock = t.clock;
    // Seven lines after the creation line compete for three visit slots. The first, third and
    // fourth of them get one; the others have only their text to give.
    const QString history =
        QStringLiteral("4/13/26 9:00: OF Job created") + CRLF +
        visitLine(clock, "AB", "Mon 4/13", "9:15", "11:30", ", replaced pump, used 1 PN100 and 2 PN200s from stock") +
        // A start that is no time of day (the report writes none such; a hand edit may).
        CRLF + QStringLiteral("4/14/26 15:00: CD there Tue 4/14, xx to 14:00, no start time") + CRLF +
        visitLine(clock, "CD", "Wed 4/15", "13:00", "14:30", ", checked belt") + CRLF +
        visitLine(clock, "AB", "Wed 4/15", "15:00", "15:45", ", tested") + CRLF +
        visitLine(clock, "CD", "Wed 4/15", "16:00", "16:20", ", fourth visit, Job Cmpltd.") + CRLF +
        // A long stamp and date put the date's comma at character 35.
        QStringLiteral("12/10/26 12:50: LO there 12/10 THU, 12:05 to 12:40, fifth visit") + CRLF +
        // No comma from character 35 on: no visit slot, the whole line is a work text.
        QStringLiteral("4/15/26 17:00: AB there Wed 4/15, 9 to 10:15");
    const HistoryVisits read = ReadHistoryVisits(history, clock);

    const std::array<FinishedFormVisit, 3> expected = {{
        {QStringLiteral("AB"), QStringLiteral("Mon 4/13"), QStringLiteral("09:15"), QStringLiteral("11:30"),
         QStringLiteral("02:15")},
        // The visit without a start time left slot 2 open: the next visit took it.
        {QStringLiteral("CD"), QStringLiteral("Wed 4/15"), QStringLiteral("13:00"), QStringLiteral("14:30"),
         QStringLiteral("01:30")},
        {QStringLiteral("AB"), QStringLiteral("Wed 4/15"), QStringLiteral("15:00"), QStringLiteral("15:45"),
         QStringLiteral("00:45")},
    }};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.Visits[i], expected[i]);
    }
    // Each work text is upper-cased and joined with a bar. The blank after a bar is the one that
    // followed the visit's comma, so the line taken whole, which starts at its stamp, has none.
    // The creation line adds nothing.
    EXPECT_EQ(read.WorkNotes,
              QStringLiteral("REPLACED PUMP, USED 1 PN100 AND 2 PN200S FROM STOCK| NO START TIME| CHECKED BELT| "
                             "TESTED| FOURTH VISIT, JOB CMPLTD.| FIFTH VISIT|4/15/26 17:00: AB THERE WED 4/15, 9 TO 10:15"));
    EXPECT_EQ(read.LastTechInitials, QStringLiteral("AB"));

    // The December visit alone takes slot 1 with its times.
    const HistoryVisits december =
        ReadHistoryVisits(QStringLiteral("12/10/26 12:50: LO there 12/10 THU, 12:05 to 12:40, fifth visit"), clock);
    // The same line gave only its work text above, as the three slots were taken by then.
    EXPECT_EQ(december.Visits[0], (FinishedFormVisit{QStringLiteral("LO"), QStringLiteral("12/10 THU"),
                                                     QStringLiteral("12:05"), QStringLiteral("12:40"),
                                                     QStringLiteral("00:35")}));
}

TEST(FormGathering, TheCompletionDateComesFromTheMarkersLine)
{
    TestStation t;
    const QString created = QStringLiteral("4/13/26 9:00: OF Job created at the desk") + CRLF;
    // The date is the stamp of the line holding the marker, padded to two digits: 12/2/25 gives
    // 12/02/25. Without a marker the result is empty. Where a Job Cmpltd. line is followed by a
    // recorded sale, 4/14 counts and not 4/20, yet the sale line alone serves as a marker too.
    // Letter case makes no difference.
    const struct {
        QString history;
        const char* date;
    } cases[] = {
        {created + QStringLiteral("4/14/26 10:00: AB there Tue 4/14, 9:00 to 9:45, fixed"), ""},
        {created + QStringLiteral("4/14/26 10:00: AB there Tue 4/14, 9:00 to 9:45, fixed, Job Cmpltd.") + CRLF +
             QStringLiteral("4/20/26 8:00: OF rcrdd paid cmpltn in SlsJrnl, ttl $95.40"),
         "04/14/26"},
        {created + QStringLiteral("4/20/26 8:00: OF rcrdd paid cmpltn in SlsJrnl, ttl $95.40"), "04/20/26"},
        {created + QStringLiteral("12/1/25 8:00: OF note") + CRLF + QStringLiteral("12/2/25 8:00: AB , JOB CMPLTD."),
         "12/02/25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history.toStdString());
        EXPECT_EQ(HistoryCompletionDate(c.history, t.clock), QString::fromLatin1(c.date));
    }
}

class Gathering : public ::testing::Test {
protected:
    Gathering()
    {
        setTechs(s);
        s.ini.BusinessName = QStringLiteral("Test Appliance Service");
        s.net.BusinessAddress = QStringLiteral("1 Shop Rd");
        s.net.BusinessCityState = QStringLiteral("MAPLETON, ST");
        s.net.BusinessTelephone = QStringLiteral("555-0100");
        s.net.BusinessTelephone2 = QStringLiteral("555-0101");
        s.net.PartsTaxRate = 0.05;
    }
    // Several fields carry text that the gathering must take apart: the number after # in the name
    // becomes the PO number, the bracketed part of the address is dropped, and that of MoreInfo
    // becomes the extra notes. Each call returns a new record, so a test can change its copy
    // freely.
    static ArchivedJobRecord archivedJob()
    {
        ArchivedJobRecord job;
        job.InvoiceNumber = 10002;
        job.OriginDate = 46111;  // 3/30/26
        job.CustomerName = QStringLiteral("SMITH, JOHN  #12345");
        job.CustomerAddress = QStringLiteral("123 MAIN ST [12 B4]");
        job.CustomerCity = QStringLiteral("MAPLETON, ST 12345");
        job.CustomerTel1 = QStringLiteral("555-1234");
        job.ItemType = QStringLiteral("WASHER");
        job.Make = QStringLiteral("MAYTAG");
        job.Appointment = QStringLiteral("4/1 WED 1-4");
        job.Description = QStringLiteral("LEAKS AT THE DOOR");
        job.MoreInfo = QStringLiteral("[GATE\r\nCODE 1234]call first");
        job.History = QStringLiteral("3/30/26 10:00: OF Job created") + CRLF +
                      QStringLiteral("4/1/26 15:20: AB there Wed 4/1, 13:05 to 14:35, replaced belt") + CRLF +
                      QStringLiteral("4/1/26 15:25: OF rcrdd paid cmpltn in SlsJrnl, ttl $95.40");
        return job;
    }
    FinishedFormValues gather(const JobPrintSource& job, FinishedFormType type, const QString& invoice)
    {
        return GatherFinishedFormValues(s, job, type, invoice, JobPrintSettings());
    }

    // t must stay declared above s: members are initialised in declaration order, and s refers to
    // the station that t provides.
    TestStation t;
    Station& s = t.station();
};

TEST_F(Gathering, AnArchivedRecordedJobGivesItsWholeValueSet)
{
    // Invoice 10002 stands in the journal twice. The later entry, CD's, is expected to win, and
    // its technician is named on the form although AB made the visit.
    writeJournal(s, {sale(10002, "AB", 1, 1, 1, 3), sale(10001, "AB", 5, 5, 5, 15), sale(10002, "CD", 20, 45, 25, 95.4f),
                     sale(10003, "AB", 7, 7, 7, 21)});
    const FinishedFormValues v = gather(archivedJob(), FinishedFormType::Generic, QStringLiteral("10002"));

    FinishedFormValues e;
    e.InvoiceNumber = 10002;
    e.InvNmbr = QStringLiteral("10002");
    e.InvDt = QStringLiteral("03/30/26");
    // The number moves to the right end of a 70-character line: 11 characters of name, 52 blanks
    // and the 7 of "# 12345".
    e.CustomerName = QStringLiteral("SMITH, JOHN") + QString(52, QLatin1Char(' ')) + QStringLiteral("# 12345");
    e.CustomerAddress = QStringLiteral("123 MAIN ST");
    e.CustomerCity = QStringLiteral("MAPLETON, ST 12345");
    e.CustomerTel1 = QStringLiteral("555-1234");
    e.LocationName = QString(70, QLatin1Char(' '));
    e.ItemType = QStringLiteral("WASHER");
    e.ItemMake = QStringLiteral("MAYTAG");
    e.Appointment = QStringLiteral("4/1 WED 1-4");
    e.Description = QStringLiteral("LEAKS AT THE DOOR");
    e.TechName = QStringLiteral("CAL DUNN");
    e.ServicerID = QString();
    // The line end inside the brackets is removed with nothing put in its place, so GATE and CODE
    // run together; the words after the closing bracket are left out.
    e.ExtraNotes = QStringLiteral("GATECODE 1234");
    e.PoNumber = QStringLiteral("12345");
    e.CompletionDate = QStringLiteral("04/01/26");
    e.CompanyBlock = QStringLiteral("Test Appliance Service\r\n1 Shop Rd\r\nMAPLETON, ST\r\n555-0100 (voice), 555-0101 (fax)");
    e.Visits[0] = {QStringLiteral("AB"), QStringLiteral("Wed 4/1"), QStringLiteral("13:05"), QStringLiteral("14:35"),
                   QStringLiteral("01:30")};
    e.WorkNotes = QStringLiteral("REPLACED BELT");
    e.SaleParts = 20;
    e.SaleSCall = 45;
    e.SaleLabor = 25;
    e.SaleTotal = 95.4;
    // This is what the recorded total leaves after the other amounts: 95.4 less 20, 45 and 25. The
    // station's 5 percent on the parts would give 1.00 instead.
    e.Tax = 5.4;
    e.PartsTotalText = QStringLiteral("0.00");
    e.AlreadyRecordedToJournal = true;
    e.RecordedTotalsWarning = true;
    EXPECT_EQ(v, e);
    // A few of the tags, in any case.
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("taxonsale")), QStringLiteral("5.40"));
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("TtldLabor")), QStringLiteral("70.00"));
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("InvBarCoded")), QStringLiteral("*10002*"));
    // An empty text and std::nullopt are different answers: JobCode is a known tag with nothing to
    // show, while NoSuchTag matches no value. With one visit in the job, TchThr2 gives the empty
    // text but TtlTm2 gives std::nullopt.
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("JobCode")), QString());
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("TtlTm2")), std::nullopt);
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("TchThr2")), QString());
    EXPECT_EQ(PlainBoxValue(v, QStringLiteral("NoSuchTag")), std::nullopt);
    EXPECT_EQ(MultiBoxValue(v, QStringLiteral("hstry")), QStringLiteral("REPLACED BELT"));
}

TEST_F(Gathering, OnlyTheNewest1001JournalEntriesAreSearched)
{
    // Among 1002 entries, the sale at place 1 is one too old for the 1001 searched, and at place 2
    // it is the oldest still found. The other invoices lie between 30001 and 31002, so none can
    // match 10002.
    for (int at : {1, 2}) {
        SCOPED_TRACE(at);
        QList<SalesJournalEntry> entries;
        for (int n = 1; n <= 1002; ++n)
            entries << (n == at ? sale(10002, "CD", 20, 45, 25, 95.4f) : sale(30000 + n, "AB", 1, 1, 1, 3));
        writeJournal(s, entries);
        const FinishedFormValues v = gather(archivedJob(), FinishedFormType::Custom, QStringLiteral("10002"));
        // True in both passes, because the history's "rcrdd paid cmpltn" line says so even where
        // the search does not reach the entry. The technician then falls back to AB from the
        // visit.
        EXPECT_TRUE(v.AlreadyRecordedToJournal);
        EXPECT_EQ(v.RecordedTotalsWarning, at == 2);
        EXPECT_EQ(v.SaleTotal, at == 2 ? 95.4 : 0);
        EXPECT_EQ(v.SaleSCall, at == 2 ? 45 : 0);
        EXPECT_EQ(v.TechName, at == 2 ? QStringLiteral("CAL DUNN") : QStringLiteral("AL BAKER"));
        EXPECT_TRUE(v.Failures.empty());
    }
}

TEST_F(Gathering, TheClaimFormsOwnRules)
{
    ArchivedJobRecord job = archivedJob();
    job.CustomerName = QStringLiteral("maytag Smith");
    job.History = QStringLiteral("3/30/26 10:00: OF Job created");
    // On the claim form a full first name is cut to its initial with a point and loses the comma,
    // while a lone initial stays as entered.
    const struct {
        const char* location;
        const char* address;
        const char* shown;
    } cases[] = {
        {"SMITH, JOHN", "9 ELM [3 C2]", "SMITH J."},
        {"SMITH, J", "9 ELM [3 C2]", "SMITH, J"},
        // No service location entered: the customer's block stands there.
        {"", "", "maytag Smith"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        job.LocationName = QString::fromLatin1(c.location);
        job.LocationAddress = QString::fromLatin1(c.address);
        const FinishedFormValues narda = gather(job, FinishedFormType::Narda, QStringLiteral("10002"));
        EXPECT_EQ(narda.LocationName, QString::fromLatin1(c.shown));
        EXPECT_TRUE(narda.ShowMaytagExtras);
        const FinishedFormValues generic = gather(job, FinishedFormType::Generic, QStringLiteral("10002"));
        EXPECT_FALSE(generic.ShowMaytagExtras);
        // The generic form neither shortens the name nor falls back to the customer; it only pads,
        // so an empty name gives 70 blanks.
        EXPECT_EQ(generic.LocationName, PadToLength(QString::fromLatin1(c.location), 70));
    }
    // Without a recorded sale the tax and total follow from the amounts.
    const FinishedFormValues v = gather(job, FinishedFormType::Narda, QStringLiteral("10002"));
    EXPECT_FALSE(v.AlreadyRecordedToJournal);
    EXPECT_EQ(v.SaleTotal, 0);
    EXPECT_EQ(v.CompletionDate, QString());
}

// The zone tag the street insertion puts after a city line's zip stays in the program:
// the boxes, and the claim files made of them, take the city lines without it.
TEST_F(Gathering, TheCityLinesGoWithoutTheStreetInsertionsZoneTag)
{
    ArchivedJobRecord job = archivedJob();
    job.CustomerCity = QStringLiteral("MAPLETON, ST 12345 [Z2]");
    job.LocationName = QStringLiteral("SMITH, J");
    job.LocationAddress = QStringLiteral("9 ELM [3 C2]");
    job.LocationCity = QStringLiteral("ELMTON, ST 12346 [Z11]");
    const FinishedFormValues generic = gather(job, FinishedFormType::Generic, QStringLiteral("10002"));
    EXPECT_EQ(generic.CustomerCity, QStringLiteral("MAPLETON, ST 12345"));
    EXPECT_EQ(generic.LocationCity, QStringLiteral("ELMTON, ST 12346"));
    EXPECT_EQ(PlainBoxValue(generic, QStringLiteral("CstmrCty")), QStringLiteral("MAPLETON, ST 12345"));
    // No service location: the claim form's location block is the customer's, untagged too.
    job.LocationName.clear();
    job.LocationAddress.clear();
    job.LocationCity.clear();
    // The customer's city still carries [Z2] here, so the tag must also go when that line stands
    // in for the location.
    const FinishedFormValues narda = gather(job, FinishedFormType::Narda, QStringLiteral("10002"));
    EXPECT_EQ(narda.LocationCity, QStringLiteral("MAPLETON, ST 12345"));
    EXPECT_EQ(PlainBoxValue(narda, QStringLiteral("LctnCty")), QStringLiteral("MAPLETON, ST 12345"));
}

TEST_F(Gathering, AClientsOwnBlockStandsInTheClaimFormsCompanyBlockOnlyWhenItAsks)
{
    QuickEntryRecord client;
    client.CustomerName = QStringLiteral("SMITH, JOHN  #12345");
    client.CustomerAddress = QStringLiteral("PO BOX 9  [MAIN OFFICE]");
    client.CustomerCity = QStringLiteral("MAPLETON, ST 12345");
    client.CustomerTel1 = QStringLiteral("555-0900");
    client.CustomerTel2 = QStringLiteral("555-0901");
    client.ServicerId = QStringLiteral("SV-1");
    client.ServiceCallAmount = Currency::fromDouble(45);
    ArchivedJobRecord job = archivedJob();
    job.History = QStringLiteral("3/30/26 10:00: OF Job created");
    const QString business =
        QStringLiteral("Test Appliance Service\r\n1 Shop Rd\r\nMAPLETON, ST\r\n555-0100 (voice), 555-0101 (fax)");
    const QString own = QStringLiteral("SMITH, JOHN\r\nPO BOX 9\r\nMAPLETON, ST 12345\r\n555-0900 (voice), 555-0901 (fax)");
    for (qint16 flag : {0, 1}) {
        SCOPED_TRACE(flag);
        client.SubstituteFlag = flag;
        QFile f(s.paths.QCEFilePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeQuickEntryRecord(client));
        // QFile buffers its writes and f stays in scope during the gathering, so without this
        // close the record might not be in the file yet.
        f.close();
        const FinishedFormValues narda = gather(job, FinishedFormType::Narda, QStringLiteral("10002"));
        EXPECT_EQ(narda.CompanyBlock, flag == 1 ? own : business);
        EXPECT_EQ(narda.ServicerID, QStringLiteral("SV-1"));
        // Without a recorded sale the client's service call is the sale's.
        EXPECT_EQ(narda.SaleSCall, 45);
        // The tax rate adds nothing to a service call: 45 does not become 47.25.
        EXPECT_EQ(narda.SaleTotal, 45);
        EXPECT_EQ(gather(job, FinishedFormType::Generic, QStringLiteral("10002")).CompanyBlock, business);
    }
}

} // namespace
} // namespace wf
