/*
 * Checks how jobs are found in WipFile and the rules that work on a job once it is found. A
 * pattern is first matched against a single stored slot, then a scan runs down through a file of
 * such slots, returning a slot number or 0. The later tests cover the search entry, the archive
 * advice, status changes and two lookups by invoice number. Tests that need a file use the
 * fixture, which writes the jobs first and opens the catalogue for each scan.
 */
#include "core/catalogue.h"
#include "core/station.h"
#include "jobs/joblookups.h"
#include "files/jobrecord.h"
#include "jobs/jobsearch.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

// The location is empty unless given, so a name search on such a job can match only the customer.
JobRecord searchJob(qint32 invoice, const QString& customer, const QString& location = QString())
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WorkingToSchedule;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = customer;
    job.LocationName = location;
    job.History = QStringLiteral("1/2/25 9:05 OF: Created");
    return job;
}

class JobSearchFiles : public ::testing::Test {
protected:
    TestStation t;
    Station& station = t.station();

    // Replaces the whole file with the jobs in list order: index 0 becomes slot 1, index 1 slot 2.
    // The file closes when out goes out of scope, so the bytes are there before a search opens it.
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(station.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    qint64 find(JobSearchKind kind, const QString& pattern, qint64 from, const std::function<bool()>& stop = {})
    {
        // Keeps the file open for the length of the scan and closes it on return. from is the
        // first slot tried, and the scan goes down from there.
        JobsCurrentReadOpen open(station.catalogue);
        return FindMatchingJobSlot(station.catalogue, kind, pattern, from, stop);
    }
};

} // namespace

TEST(JobSearch, PatternsMatchFromTheFieldsStartWithStarsForAnyOneCharacter)
{
    JobRecord job = searchJob(1000, QStringLiteral("Bayside Cafe"), QStringLiteral("Seabay Hall"));
    job.CustomerAddress = QStringLiteral("12 Harbor Rd");
    job.LocationAddress = QStringLiteral("400 Bay St");
    job.CustomerTel1 = QStringLiteral("555-0100");
    job.LocationTel2 = QStringLiteral("612-3456|22");
    const QByteArray slot = job.toRecord();
    const struct {
        JobSearchKind kind;
        const char* pattern;
        bool matches;
    } cases[] = {
        {JobSearchKind::Name, "bay", true},          {JobSearchKind::Name, "BAYSIDE CAFE   ", true},
        {JobSearchKind::Name, "sea", true},          {JobSearchKind::Name, "abay", false},
        {JobSearchKind::Name, "b*y", true},          {JobSearchKind::Name, "cafe", false},
        {JobSearchKind::Address, "400", true},       {JobSearchKind::Address, "bay", false},
        {JobSearchKind::Address, "12 h", true},      {JobSearchKind::Telephone, "*12-3", true},
        {JobSearchKind::Telephone, "555", true},     {JobSearchKind::Telephone, "612-34567", false},
        {JobSearchKind::Telephone, "012", false},    {JobSearchKind::PoNumber, "***", true},
        {JobSearchKind::PoNumber, "4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(JobSlotMatches(slot, c.kind, QString::fromLatin1(c.pattern)), c.matches);
    }
    // The P.O. number is taken from the customer name, after the # sign. "447" therefore matches
    // the start of "4471-B", while the start of the name itself does not count.
    const QByteArray withPo = searchJob(1001, QStringLiteral("Harbor Mgmt            # 4471-B")).toRecord();
    EXPECT_TRUE(JobSlotMatches(withPo, JobSearchKind::PoNumber, QStringLiteral("447")));
    EXPECT_FALSE(JobSlotMatches(withPo, JobSearchKind::PoNumber, QStringLiteral("Har")));
    EXPECT_EQ(SearchKindText(JobSearchKind::Telephone), QStringLiteral("tel #"));
    EXPECT_EQ(SearchKindText(JobSearchKind::PoNumber), QStringLiteral("P.O."));
}

TEST_F(JobSearchFiles, AScanGoesFromTheNewestSlotDownAcrossBlocksAndResumesBelowAMatch)
{
    // 150 jobs: more than two blocks of slots; matches in the oldest, a middle and a
    // block-edge slot.
    QList<JobRecord> jobs;
    // Job 1000 + i goes to slot i, but the list counts from 0: indexes 0, 86 and 149 below are
    // slots 1, 87 and 150.
    for (int i = 1; i <= 150; ++i)
        jobs << searchJob(1000 + i, QStringLiteral("Customer %1").arg(i));
    jobs[0].CustomerName = QStringLiteral("Bayside Cafe");
    jobs[86].LocationName = QStringLiteral("BAYVIEW APTS");
    // Slot 150 has "bay" only inside the name, so a scan that starts there must pass over it and
    // go on to 87.
    jobs[149].CustomerName = QStringLiteral("Seabay Hall");
    writeJobs(jobs);

    EXPECT_EQ(find(JobSearchKind::Name, QStringLiteral("bay"), 150), 87);
    // The starting slot is searched too, so going on after a match at 87 means starting at 86;
    // starting at 87 would find the same job again.
    EXPECT_EQ(find(JobSearchKind::Name, QStringLiteral("bay"), 86), 1);
    EXPECT_EQ(find(JobSearchKind::Name, QStringLiteral("bay"), 0), 0);
    // A start beyond the end of the file begins at the last slot, so the result is the same as
    // from 150.
    EXPECT_EQ(find(JobSearchKind::Name, QStringLiteral("bay"), 10000), 87);
    EXPECT_EQ(find(JobSearchKind::Name, QStringLiteral("nobody"), 150), 0);

    int asked = 0;
    // The scan asks several times on its way down. The third answer ends it before it reports slot
    // 87, and the result is 0, the same as for no match.
    EXPECT_EQ(find(JobSearchKind::Name, QStringLiteral("bay"), 150, [&asked] { return ++asked == 3; }), 0);
    EXPECT_EQ(asked, 3);
}

TEST(JobSearch, TheEntryOffersItsButtonForFullInvoiceNumbersAndThreeCharacters)
{
    const struct {
        bool invoice;
        const char* entry;
        bool offers;
    } cases[] = {
        {true, "1234", false}, {true, "01234", true}, {true, "123456", true}, {true, "1234567", false},
        {true, "12a45", false}, {true, " 1234", false}, {false, "ba", false}, {false, "bay", true},
        {false, "***", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(SearchEntryOffersButton(c.invoice, QString::fromLatin1(c.entry)), c.offers);
    }
}

TEST(JobSearch, TheArchiveAdviceCountsAtLeastOneTechnician)
{
    // The limit is 200 records for each technician, and the advice comes only above it: 400
    // records for two are not yet too many. Zero technicians count as one, so the limit does not
    // drop to 0.
    EXPECT_FALSE(ArchiveAdviceDue(200, 1));
    EXPECT_TRUE(ArchiveAdviceDue(201, 1));
    EXPECT_FALSE(ArchiveAdviceDue(200, 0));
    EXPECT_TRUE(ArchiveAdviceDue(201, 0));
    EXPECT_FALSE(ArchiveAdviceDue(400, 2));
    EXPECT_TRUE(ArchiveAdviceText(201).startsWith(QStringLiteral("You now have 201 records in your JobsCurrent file.")));
    EXPECT_EQ(SearchNotFoundText(QStringLiteral("name")),
              QStringLiteral("Sorry, that name segment cannot here be found\r\n"
                             "            (may now be in the JobsArchived file)"));
}

TEST(JobStatusRules, ChangesOutOfSevenOrEightAndIntoEightOrNineNeedThePassword)
{
    const struct {
        int pressed, stored;
        bool changes, password;
        const char* warning;
    } cases[] = {
        {1, 8, true, true, "recorded to the SalesJournal"},
        {7, 8, true, true, "recorded to the SalesJournal"},
        {8, 8, false, false, ""},
        {9, 9, false, false, ""},
        {1, 9, true, false, ""},
        {7, 7, true, false, ""},
        {5, 7, true, true, "reported as having been 'Completed'"},
        {0, 7, true, true, "reported as having been 'Completed'"},
        {8, 7, true, true, "marked as 'Recorded to Sales'"},
        {9, 1, true, true, "marked for deletion only if"},
        {3, 1, true, false, ""},
        {0, 12, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << " over " << c.stored);
        const StatusChangeCheck check = CheckStatusChange(c.pressed, c.stored);
        EXPECT_EQ(check.changes, c.changes);
        EXPECT_EQ(check.needsPassword, c.password);
        // An empty text in the table means that no warning may appear. It needs a check of its
        // own, because contains() is true of an empty text whatever the warning says.
        if (*c.warning)
            EXPECT_TRUE(check.warning.contains(QString::fromLatin1(c.warning))) << qPrintable(check.warning);
        else
            EXPECT_TRUE(check.warning.isEmpty());
    }
}

TEST(JobStatusRules, AStatusTheBoxesCannotShowIsKeptUntilABoxIsPressed)
{
    std::array<bool, 9> none{};
    std::array<bool, 9> waiting{};
    // The boxes count from 0 and the statuses from 1, so box 4 is status 5.
    waiting[4] = true;
    std::array<bool, 9> two{};
    two[2] = two[6] = true;
    // The nine boxes show statuses 1 to 9. With none set, 12 and -4 are kept as long as no box was
    // pressed, but a stored 3 becomes 0, since its box could have shown it. With boxes 2 and 6
    // both set, the lower one wins and gives 3.
    EXPECT_EQ(StatusToSave(none, 12, false), 12);
    EXPECT_EQ(StatusToSave(none, 12, true), 0);
    EXPECT_EQ(StatusToSave(none, 3, false), 0);
    EXPECT_EQ(StatusToSave(waiting, 12, false), 5);
    EXPECT_EQ(StatusToSave(two, 1, true), 3);
    EXPECT_EQ(StatusToSave(none, -4, false), -4);
}

TEST_F(JobSearchFiles, TheSalesEntryCheckComparesTheShortNameAndSetsTheFlags)
{
    JobRecord recorded = searchJob(2001, QStringLiteral("Abcdef, John"));
    recorded.Status = RecordedToSalesJournal;
    JobRecord completed = searchJob(2002, QStringLiteral("Lamb/Ortiz, Sue"));
    completed.Status = Completed;
    completed.Appointment = QStringLiteral("25 THUR 2-5");
    writeJobs({recorded, completed});

    qint32 number = 2001;
    QString name = QStringLiteral("abc");
    // dated starts as true so that the false expected below can only come from the call.
    bool isRecorded = false, dated = true, archived = false;
    CheckJobForSalesEntry(station, number, name, isRecorded, dated, archived);
    // The entry agrees with the start of the customer's name apart from letter case, so it stays
    // as typed.
    EXPECT_EQ(name, QStringLiteral("abc"));
    EXPECT_TRUE(isRecorded);
    EXPECT_FALSE(dated);  // no appointment
    EXPECT_FALSE(archived);

    number = 2002;
    name = QStringLiteral("XYZ");
    isRecorded = true;
    dated = true;
    CheckJobForSalesEntry(station, number, name, isRecorded, dated, archived);
    // An entry that does not fit is replaced by the part of the name before the comma, with the
    // slash turned into a hyphen. An empty entry is filled in the same way further down.
    EXPECT_EQ(name, QStringLiteral("Lamb-Ortiz"));
    // The job is only Completed: the call leaves a flag that was already set as it is and does not
    // clear it.
    EXPECT_TRUE(isRecorded);
    EXPECT_TRUE(dated);

    name.clear();
    CheckJobForSalesEntry(station, number, name, isRecorded, dated, archived);
    EXPECT_EQ(name, QStringLiteral("Lamb-Ortiz"));

    number = 2999;
    name = QStringLiteral("abc");
    CheckJobForSalesEntry(station, number, name, isRecorded, dated, archived);
    // When no job has the number, the number and the name are both cleared, which tells the caller
    // that nothing was found.
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(station.catalogue.isOpen(wipfile::WipFile));
}

TEST_F(JobSearchFiles, TheConsumerOfAHighVolumeClientsJobIsItsLocation)
{
    station.HvcAbbreviations.QuickEntryCount = 1;
    // The listed name is only the beginning of the customer name used below, and that is enough
    // for the job to count as this client's.
    station.HvcAbbreviations.QuickEntryNames = {QStringLiteral("ACME HOME WA")};
    station.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("AHW")};
    JobRecord client = searchJob(3001, QStringLiteral("ACME HOME WARRANTY"), QStringLiteral("Ortiz, Sue"));
    client.LocationAddress = QStringLiteral("4 Elm St");
    client.LocationTel2 = QStringLiteral("555-0199");
    JobRecord own = searchJob(3002, QStringLiteral("Harper, Ann"), QStringLiteral("Harper, Ann"));
    // Customer and location have the same name here, so this telephone, set for the customer
    // alone, is what shows which side was taken.
    own.CustomerTel2 = QStringLiteral("555-0123");
    writeJobs({client, own});

    const JobConsumerInfo location = GetJobConsumerInfo(station, 3001);
    EXPECT_EQ(location.name.trimmed(), QStringLiteral("Ortiz, Sue"));
    EXPECT_EQ(location.name.size(), 50);  // a current job's texts at their stored width
    EXPECT_EQ(location.address.trimmed(), QStringLiteral("4 Elm St"));
    EXPECT_EQ(location.telephone2.trimmed(), QStringLiteral("555-0199"));
    const JobConsumerInfo customer = GetJobConsumerInfo(station, 3002);
    EXPECT_EQ(customer.name.trimmed(), QStringLiteral("Harper, Ann"));
    EXPECT_EQ(customer.telephone2.trimmed(), QStringLiteral("555-0123"));
    // An unknown number gives empty texts without padding, unlike the name of a job that was
    // found.
    const JobConsumerInfo nobody = GetJobConsumerInfo(station, 3999);
    EXPECT_TRUE(nobody.name.isEmpty() && nobody.address.isEmpty() && nobody.telephone2.isEmpty());
}
