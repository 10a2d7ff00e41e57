/*
 * Tests the gathering of the values an invoice prints, for a job on the current list, an archived
 * one, and one still being entered. GatherJobPrintData starts from a set of passed values and sets
 * or clears fields in it, so several tests pass marked values to see which survive. Other values
 * are looked up from the job: its unit, its client, its technician and the rate for its grid. The
 * settings decide whether names are cut and supply the rate by grid.
 */
#include "jobs/jobprintdata.h"

#include "shell/invoice_fixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::JobPrintFixture;

struct JobPrintDataTest : ::testing::Test, JobPrintFixture {
    JobPrintData gather(const JobPrintSource& source, JobPrintData passed = JobPrintData())
    {
        // The parameter is this function's own copy, so moving from it leaves the caller's values
        // intact; the last test compares with them afterwards.
        return GatherJobPrintData(s, source, settings, std::move(passed));
    }
};

// The record's texts are stored padded, the name to 50 characters and the location's telephone to
// 12. Comparing with the record's own fields, and checking those lengths, shows that the blanks
// are still there.
TEST_F(JobPrintDataTest, ACurrentJobGivesItsRecordAsStoredWithUnitDepartmentAndClientValues)
{
    s.net.Departmentalize = true;
    // The unit is tied to the job by the invoice number. Its type fills the job's blank one, while
    // its make, Kenmore, does not replace the make on record.
    addUnit(CurrentInvoice, QStringLiteral("Washer"), QStringLiteral("Kenmore"), QStringLiteral("SN-88"));
    const JobRecord job = currentJob();
    // Two marked values go in: Reserved must come through and TechName must be emptied, so a value
    // from an earlier gathering cannot be printed as this job's technician.
    JobPrintData passed;
    passed.Reserved = QStringLiteral("kept");
    passed.TechName = QStringLiteral("not kept");
    const JobPrintData d = gather(job, passed);

    EXPECT_EQ(d.InvoiceNumber, QStringLiteral("31007"));
    EXPECT_EQ(d.InvoiceDate, QStringLiteral("4/03/26"));
    EXPECT_EQ(d.CustomerName, job.CustomerName) << "box 29 is not placed: the name stays whole";
    EXPECT_EQ(d.CustomerName.size(), 50);
    EXPECT_EQ(d.CustomerAddress, job.CustomerAddress);
    EXPECT_EQ(d.CustomerTel1, QStringLiteral("555-0101")) << "the customer's telephones are trimmed";
    EXPECT_EQ(d.LocationTel1, job.LocationTel1) << "the location's are kept as stored";
    EXPECT_EQ(d.LocationTel1.size(), 12);
    EXPECT_EQ(d.ItemMake, job.Make) << "a make on record stays";
    EXPECT_EQ(d.ItemType, QStringLiteral("Washer")) << "a blank item type takes the unit's";
    EXPECT_EQ(d.History, job.History);
    EXPECT_EQ(d.MoreInfoNote, QStringLiteral("Gate code 4411"));
    EXPECT_EQ(d.Department, QStringLiteral("APPLIANC REPAIR"));
    EXPECT_EQ(d.TechName, QString());
    EXPECT_EQ(d.UnitModel, QStringLiteral("WTW5000"));
    EXPECT_EQ(d.UnitSerial, QStringLiteral("SN-88"));
    EXPECT_EQ(d.UnitOtherNumber, QStringLiteral("OT-9"));
    EXPECT_EQ(d.UnitPurchaseDate, QStringLiteral("03/02/25"));
    EXPECT_EQ(d.UnitDealer, QStringLiteral("Best Dealer"));
    EXPECT_EQ(d.ServicerID, QStringLiteral("SV-1400"));
    EXPECT_EQ(d.StateID, QStringLiteral("ST-88"));
    EXPECT_EQ(d.ClientServiceCallAmount, QStringLiteral("45"));
    EXPECT_EQ(d.ClientLaborAmount, QStringLiteral("65"));
    EXPECT_EQ(d.PoNumber, QStringLiteral("PO-5521"));
    EXPECT_EQ(d.ContractNumber, QStringLiteral("CN-77"));
    EXPECT_EQ(d.ServiceCallRate, QString()) << "a high-volume client is charged no mileage rate";
    EXPECT_EQ(d.Reserved, QStringLiteral("kept")) << "output 30 is never set";
    for (const QString& ext : {d.CustomerTel1Ext, d.CustomerTel2Ext, d.LocationTel1Ext, d.LocationTel2Ext})
        EXPECT_EQ(ext, QString());
}

TEST_F(JobPrintDataTest, AnArchivedJobGivesItsTextsAndNoExtensionsOrTechnician)
{
    s.net.Departmentalize = true;
    // The extension is passed filled, so the empty one expected below proves that it is cleared
    // and not merely never set.
    JobPrintData passed;
    passed.CustomerTel1Ext = QStringLiteral("x1");
    const JobPrintData d = gather(archivedJob(), passed);
    EXPECT_EQ(d.InvoiceNumber, QStringLiteral("30950"));
    EXPECT_EQ(d.InvoiceDate, QStringLiteral("11/20/25"));
    EXPECT_EQ(d.CustomerName, QStringLiteral("Ivy Lund"));
    EXPECT_EQ(d.ItemType, QStringLiteral("Dryer"));
    EXPECT_EQ(d.ItemMake, QStringLiteral("Whirlpool"));
    EXPECT_EQ(d.History, QStringLiteral("11/20/25 8:00 AL: Job created"));
    EXPECT_EQ(d.MoreInfoNote, QString()) << "a more-info text without brackets has no note";
    EXPECT_EQ(d.Department, QStringLiteral("WARRANTY WORK"));
    EXPECT_EQ(d.CustomerTel1Ext, QString());
    EXPECT_EQ(d.UnitModel, QString()) << "a job without a unit has empty unit values";
    EXPECT_EQ(d.ClientServiceCallAmount, QString()) << "no quick entry matches: the amounts stay empty";
}

// The technician is read from the first history line, where the initials follow the scheduled
// time: "16 THU 9-12 BT" gives BT, looked up without regard to case. Without initials, or with
// some that are not listed, the name is empty. The dispatch to BT on a later line does not count,
// as it tells nothing of the job's creation. Current and archived jobs must agree.
TEST_F(JobPrintDataTest, AReprintNamesTheTechnicianTheJobWasCreatedForAsTheFirstPrintDid)
{
    const struct {
        const char* what;
        const char* history;
        const char* techName;
    } cases[] = {
        {"scheduled for a technician", "4/3/26 9:05 AL: Job created by AL, Schdld for 16 THU 9-12 BT", "Bo Tinker"},
        {"initials in another case", "4/3/26 9:05 AL: Job created by AL, Schdld for 16 THU 9-12 bt\r\n4/6/26 10:00 AL: x",
         "Bo Tinker"},
        {"scheduled without a technician", "4/3/26 9:05 AL: Job created by AL, Schdld for 16 THU 9-12", ""},
        {"an unlisted technician", "4/3/26 9:05 AL: Job created by AL, Schdld for 16 THU 9-12 ZZ", ""},
        {"not scheduled", "4/3/26 9:05 AL: Job created by AL", ""},
        {"a later line only", "4/3/26 9:05 AL: Job created by AL\r\n4/6/26 10:00 AL: Dsptchd to BT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JobRecord current = currentJob();
        current.History = QString::fromLatin1(c.history);
        EXPECT_EQ(gather(current).TechName, QString::fromLatin1(c.techName));
        ArchivedJobRecord archived = archivedJob();
        archived.History = QString::fromLatin1(c.history);
        EXPECT_EQ(gather(archived).TechName, QString::fromLatin1(c.techName));
    }
}

TEST_F(JobPrintDataTest, ANewJobTakesTheWindowAndTheCallSheetBoxes)
{
    s.net.Departmentalize = true;
    // A history is passed in to show that a new job clears it and does not print the text of
    // another job.
    JobPrintData passed;
    passed.History = QStringLiteral("left over");
    const JobPrintData d = gather(newJob(QStringLiteral("GE")), passed);
    EXPECT_EQ(d.InvoiceNumber, QStringLiteral("31020"));
    EXPECT_EQ(d.InvoiceDate, QStringLiteral("4/15/26"));
    EXPECT_EQ(d.CustomerName, QStringLiteral("Cal Reyes"));
    EXPECT_EQ(d.ItemMake, QStringLiteral("GE"));
    EXPECT_EQ(d.TechName, QStringLiteral("Bo Tinker")) << "initials compared without regard to case";
    EXPECT_EQ(d.Department, QStringLiteral("APPLIANC REPAIR"));
    EXPECT_EQ(d.History, QString()) << "a new job has no history";
    EXPECT_EQ(d.MoreInfoNote, QStringLiteral("Dog in yard"));
    EXPECT_EQ(d.CustomerTel1Ext, QStringLiteral("x12"));
    EXPECT_EQ(d.LocationTel2Ext, QStringLiteral("x9"));
    EXPECT_EQ(d.ServiceCallRate, QStringLiteral("45.00")) << "grid 0*0 lies 3 miles out, inside the 10 included";
}

// With departments off the field is left alone and not emptied, for a current job and a new one
// alike. The tests that switch Departmentalize on get a looked-up text there instead.
TEST_F(JobPrintDataTest, DepartmentsOffKeepThePassedValue)
{
    JobPrintData passed;
    passed.Department = QStringLiteral("as passed");
    EXPECT_EQ(gather(currentJob(), passed).Department, QStringLiteral("as passed"));
    EXPECT_EQ(gather(newJob(QString()), passed).Department, QStringLiteral("as passed"));
}

TEST_F(JobPrintDataTest, TheLinkedUnitFillsBlanksAndANewJobsMakeBox)
{
    // Added under invoice 0 and not the new job's number, so the job gets to this unit by its
    // link. The serial begins with "pseud" and must therefore come out empty.
    const qint32 withMake = addUnit(0, QStringLiteral("Fridge"), QStringLiteral("Amana"), QStringLiteral("pseudo-17"));
    // This unit has a serial and no make, so there is nothing to put in place of the link text,
    // and the make must come out empty.
    const qint32 withoutMake = addBareUnit(QStringLiteral("FZ-1"));
    ASSERT_GT(withMake, 0);

    // A "pseud" serial in any case counts as none.
    const JobPrintData linked = gather(newJob(MakeUisLink(withMake)));
    EXPECT_EQ(linked.ItemMake, QStringLiteral("Amana")) << "the make replaces the link text";
    EXPECT_EQ(linked.ItemType, QStringLiteral("Range")) << "a typed item type stays";
    EXPECT_EQ(linked.UnitSerial, QString());
    EXPECT_EQ(linked.UnitModel, QStringLiteral("WTW5000"));

    // A unit without a make: the link text still goes, and the typed type stays.
    const JobPrintData linkOnly = gather(newJob(MakeUisLink(withoutMake)));
    EXPECT_EQ(linkOnly.UnitSerial, QStringLiteral("FZ-1"));
    EXPECT_EQ(linkOnly.ItemMake, QString());
    EXPECT_EQ(linkOnly.ItemType, QStringLiteral("Range"));
}

// The first row meets every condition and gives 48.00, against 45.00 for the new job at grid 0*0.
// Each further row takes away one condition and must give an empty rate, not a zero.
TEST_F(JobPrintDataTest, TheServiceCallRateNeedsAnAppointmentAnOrdinaryCustomerRatesAndAGrid)
{
    const struct {
        const char* what;
        QString appointment;
        QString customer;
        QString address;
        bool ratesLoaded;
        bool map;
        QString rate;
    } cases[] = {
        {"charged by mileage", "16 THU 9-12", "Mae Holt", "1 Ash Way [40*0]", true, true, "48.00"},
        {"not an appointment", "call first", "Mae Holt", "1 Ash Way [40*0]", true, true, ""},
        {"a high-volume client", "16 THU 9-12", "ACME HOME WARRANTY", "1 Ash Way [40*0]", true, true, ""},
        {"no mileage rates", "16 THU 9-12", "Mae Holt", "1 Ash Way [40*0]", false, true, ""},
        {"no map", "16 THU 9-12", "Mae Holt", "1 Ash Way [40*0]", true, false, ""},
        {"no grid in either address", "16 THU 9-12", "Mae Holt", "1 Ash Way", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JobRecord job = currentJob();
        job.Appointment = c.appointment;
        job.CustomerName = c.customer;
        job.CustomerAddress = c.address;
        // The location's address is emptied so that a grid can come only from the customer's
        // address in the table.
        job.LocationAddress = QString();
        s.map.MileageRatesLoaded = c.ratesLoaded;
        // Set anew for each row, like the flag above it, so nothing carries over from the row
        // before. A default GridServiceCallRate stands for having no map.
        settings.serviceCallRateOfGrid = c.map ? ServiceCallRateOnMap(map) : GridServiceCallRate();
        EXPECT_EQ(gather(job).ServiceCallRate, c.rate);
    }
}

// The stored name holds the number after a double blank. The number is gathered in either case,
// but the name is cut only when a box of its own prints the number; otherwise the whole name has
// to carry it. Box 29 governs the customer's name and box 30 the location's, each on its own.
TEST_F(JobPrintDataTest, NamesAreCutBeforeTheirDoubleBlankOnlyWhileBoxes29And30ArePlaced)
{
    const JobRecord job = currentJob();
    settings.InvoiceBox29Used = true;
    JobPrintData d = gather(job);
    EXPECT_EQ(d.PoNumber, QStringLiteral("PO-5521"));
    EXPECT_EQ(d.CustomerName, Client);
    EXPECT_EQ(d.ServicerID, QStringLiteral("SV-1400")) << "the client is looked up before the name is cut";
    EXPECT_EQ(d.LocationName, job.LocationName);

    settings.InvoiceBox30Used = true;
    d = gather(job);
    EXPECT_EQ(d.ContractNumber, QStringLiteral("CN-77"));
    EXPECT_EQ(d.LocationName, QStringLiteral("Mae Holt"));

    // Without a number nothing is cut.
    JobRecord plain = job;
    // The name has a double blank but no number, and box 29 is still in use, so a double blank
    // alone must not be enough for a cut.
    plain.CustomerName = QStringLiteral("Ann  Bell");
    EXPECT_EQ(gather(plain).CustomerName, QStringLiteral("Ann  Bell"));
}

TEST_F(JobPrintDataTest, AQuickEntryAmountOutOfRangeBecomesZero)
{
    JobRecord job = currentJob();
    // The name is padded to 50 characters like a stored one, so the client must be found in spite
    // of the trailing blanks.
    job.CustomerName = QString::fromLatin1(padded(QStringLiteral("Dear Old Client"), 50));
    const JobPrintData d = gather(job);
    EXPECT_EQ(d.ServicerID, QStringLiteral("SV-2"));
    // A matching entry with an amount out of range gives 0, whereas a client without an entry
    // leaves the amount empty, as in the archived job's test.
    EXPECT_EQ(d.ClientServiceCallAmount, QStringLiteral("0"));
    EXPECT_EQ(d.ClientLaborAmount, QStringLiteral("0"));
}

// The outcome depends on the build. A default source has the kind Unknown in both.
TEST_F(JobPrintDataTest, ASourceThatNamesNoJobIsAProgrammingError)
{
    JobPrintData passed;
    passed.CustomerName = QStringLiteral("as passed");
    EXPECT_EQ(KindOfSource(JobPrintSource()), JobPrintSourceKind::Unknown);
#ifdef QT_NO_DEBUG
    // With QT_NO_DEBUG the call returns, and the passed values must come back unchanged.
    EXPECT_EQ(gather(JobPrintSource(), passed), passed);
#else
    // In a debug build the call ends the process. EXPECT_DEATH runs it in a child process and
    // looks for the text in its error output, so the test run itself goes on.
    EXPECT_DEATH(gather(JobPrintSource(), passed), "no job source given");
#endif
}

} // namespace
} // namespace wf
