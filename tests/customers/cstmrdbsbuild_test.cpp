/*
 * Checks the customer database from its rules up to whole builds. The first tests call the entry,
 * comparison and merge functions on bytes in memory. The CstmrDbaseBuild tests write job files for
 * a test station, queue the dialog answers, run a full build or the update after archiving, and
 * compare the resulting files byte by byte. Index pointers throughout are 1-based entry numbers,
 * so an expected list such as {2, 1} means the second entry sorts first.
 */
#include "customers/cstmrdbsbuild.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "files/cstmrdbsindex.h"
#include "cstmrdbs_fixture.h"
#include "startup/copyupdates_fixture.h"
#include "support/qt_printers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// Arguments follow the field order of CustomerDbaseEntry. In the expected data below, role C is a
// job's customer, L its location and X an advisory; source A is the archive, C the current jobs
// and B the advisories. The record number counts within that source.
CustomerDbaseEntry entry(const QString& name, const QString& address, const QString& tel, qint32 record, char role,
                         char source)
{
    return {name, address, tel, record, role, source};
}

// The high-volume client of these fixtures: the quick entry named HOMEGUARD.
void setHomeguardClient(Station& station)
{
    // The table name is padded to 12 characters while the jobs carry plain HOMEGUARD, so a match
    // has to disregard the padding.
    station.HvcAbbreviations.QuickEntryCount = 1;
    station.HvcAbbreviations.QuickEntryNames = {QStringLiteral("HOMEGUARD   ")};
    station.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("HGW")};
}

TEST(CstmrDbaseEntryRules, WhichBlocksOfAJobGetEntries)
{
    HvcAbbreviationTable clients;
    clients.QuickEntryCount = 1;
    clients.QuickEntryNames = {QStringLiteral("HOMEGUARD   ")};
    clients.QuickEntryCodes = {QStringLiteral("HGW")};
    using R = LocationEntryRule;
    // The cases sit in pairs on either side of each limit. A bracket must come at the fifth
    // character or later: "[3C] LOT" gives no location entry, "12 O[3C]" does. The stricter rule
    // also wants a comma in the location name, at the third character or later: "A,B" fails,
    // "AB,C" passes. The roles string lists the expected entries in the order they are appended,
    // customer before location.
    struct Case {
        const char* what;
        const char* customer;
        const char* location;
        const char* locationAddress;
        char source;
        R rule;
        const char* roles;
    } cases[] = {
        {"customer and gridded location", "SMITH, JO", "SMITH, JO", "12 ELM [4C]", 'A', R::GridReference, "CL"},
        {"high-volume client keeps its location", "HOMEGUARD", "JONES, AMY", "9 OAK [5B]", 'A', R::GridReference, "L"},
        {"blank customer name", "   ", "JONES, AMY", "9 OAK [5B]", 'A', R::GridReference, "L"},
        {"bracket in the first four characters", "SMITH, JO", "X", "[3C] LOT", 'A', R::GridReference, "C"},
        {"bracket at the fifth character", "SMITH, JO", "X", "12 O[3C]", 'A', R::GridReference, "CL"},
        {"no bracket", "SMITH, JO", "X", "12 OAK ST", 'C', R::GridReference, "C"},
        {"update: no comma", "SMITH, JO", "NOCOMMA", "8 ASH [9Z]", 'C', R::GridReferenceAndComma, "C"},
        {"update: comma at the second character", "SMITH, JO", "A,B", "8 ASH [9Z]", 'C', R::GridReferenceAndComma, "C"},
        {"update: comma at the third character", "SMITH, JO", "AB,C", "8 ASH [9Z]", 'C', R::GridReferenceAndComma,
         "CL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDigestFields job;
        job.CustomerName = QString::fromLatin1(c.customer);
        job.LocationName = QString::fromLatin1(c.location);
        job.LocationAddress = QString::fromLatin1(c.locationAddress);
        QByteArray entries;
        const int made = AppendJobEntries(entries, clients, job, 7, c.source, c.rule);
        QString roles;
        // Entries are 48 bytes each. The roles are read back from the bytes, so the returned count
        // is checked against what was really appended.
        for (qsizetype at = 0; at < entries.size(); at += 48) {
            const CustomerDbaseEntry e = CustomerDbaseEntry::fromRecord(entries.mid(at, 48));
            roles += QLatin1Char(e.Role);
            EXPECT_EQ(e.Source, c.source);
            EXPECT_EQ(e.RecordNumber, 7);
        }
        EXPECT_EQ(roles, QString::fromLatin1(c.roles));
        EXPECT_EQ(made, roles.size());
    }
}

TEST(CstmrDbaseEntryRules, CurrentJobsHaveTheirTelephonesTrimmed)
{
    JobDigestFields job;
    job.CustomerName = QStringLiteral("SMITH, JO");
    job.CustomerTel1 = QStringLiteral("  555-0101");
    // The stored field is 12 characters wide. The archived number keeps its two leading blanks and
    // gains two at the end; the current one is trimmed to 8 characters first and then padded with
    // four.
    for (const char source : {'A', 'C'}) {
        QByteArray entries;
        AppendJobEntries(entries, {}, job, 1, source, LocationEntryRule::GridReference);
        EXPECT_EQ(CustomerDbaseEntry::fromRecord(entries).Telephone,
                  source == 'C' ? QStringLiteral("555-0101    ") : QStringLiteral("  555-0101  "));
    }
}

TEST(CstmrDbaseIndexOrder, StoredKeysCompareAsTheIndexOrder)
{
    // The keys mix case, leading and trailing blanks, empty text, prefixes, numbers of different
    // length, punctuation and a character outside ASCII, places where comparing bytes and
    // comparing text could part ways.
    const char* keys[] = {"SMITH",  "smith ", " SMITH", "SMITHSON", "SMIT",   "12345",  "123456", "12346",
                          "100000", "99999",  "",       "   ",     "-LOT",   "#5",     "ZED",    "\xe9t\xe9",
                          "A B",    "AB",     "a,b",    "Z",      "9 OAK", "1 MAIN", "12 ELM"};
    // Each key meets every key, itself included, in both directions. The two results must be
    // equal, not merely of the same sign. An index sorted by one order and searched by the other
    // could miss records.
    for (const char* a : keys)
        for (const char* b : keys) {
            SCOPED_TRACE(std::string(a) + " / " + b);
            EXPECT_EQ(CompareStoredIndexKeys(QByteArray(a), QByteArray(b)),
                      CompareIndexKeys(QString::fromLatin1(a), QString::fromLatin1(b)));
        }
}

TEST(CstmrDbaseIndexOrder, MergePlacesNewEntriesAfterEqualKeysAndDropsRewrittenOnes)
{
    // Entries 1 and 2 were kept (archived); 3 to 5 are new. The old index also named
    // an entry 3 of a current job, which was rewritten and must not survive.
    const QByteArray entries =
        entriesOf({entry("SMITH, JOHN Q", "", "", 1, 'C', 'A'), entry("ADAMS", "", "", 2, 'C', 'A'),
                   entry("SMITH, JOHN R", "", "", 3, 'C', 'A'), entry("BAKER", "", "", 4, 'C', 'C'),
                   entry("", "", "", 5, 'X', 'B')});
    const QByteArray oldIndex = CustomerIndexEntry{"ADAMS", 2}.toRecord() + CustomerIndexEntry{"OLD CURRENT", 3}.toRecord() +
                                CustomerIndexEntry{"SMITH, JOHN ", 1}.toRecord();
    // The 2 is the number of entries kept. Old index records pointing past it are dropped, here
    // OLD CURRENT, and entries 3 to 5 are merged into the rest. The result must equal an index
    // built from nothing over the same entries; the blank name, entry 5, goes last.
    const QByteArray merged = MergeIntoCustomerIndex(oldIndex, entries, 2, cstmrdbs::CmbNmNdx);
    EXPECT_EQ(indexPointers(merged), (QList<qint32>{2, 4, 1, 3, 5}));
    EXPECT_EQ(merged, BuildCustomerIndex(entries, cstmrdbs::CmbNmNdx));
    // Byte 48 starts the fourth record, that of entry 3. Its stored key is cut to 12 characters,
    // so the final R is lost and it equals the key of entry 1.
    EXPECT_EQ(CustomerIndexEntry::fromRecord(merged.mid(48, 16)).Key, QStringLiteral("SMITH, JOHN "));
}

TEST(CstmrDbaseIndexOrder, EqualKeysStandInTheOrderOfTheWholeField)
{
    // The first 12 characters are equal within each group; the whole 15 decide, so
    // near-duplicates no longer interleave in the match list.
    const QByteArray entries = entriesOf(
        {entry("SMITH, JOHN A", "123 MAIN ST APT", "", 1, 'C', 'A'), entry("SMITH, JOHN", "123 MAIN ST", "", 2, 'C', 'A'),
         entry("SMITH, JOHN B", "123 MAIN ST APT", "", 3, 'C', 'A'), entry("SMITH, JOHN", "123 MAIN STREET", "", 4, 'C', 'A'),
         entry("SMITH, JOHN A", "123 MAIN ST", "", 5, 'C', 'A')});
    // Plain "SMITH, JOHN" (2, 4) comes before the A names (1, 5) and the B name (3). Where the
    // whole field is equal too, the lower entry number stands first.
    EXPECT_EQ(indexPointers(BuildCustomerIndex(entries, cstmrdbs::CmbNmNdx)), (QList<qint32>{2, 4, 1, 5, 3}));
    // Entries 2 and 5 have the bare street, 1 and 3 add APT. Entry 4 differs already at the
    // twelfth character, the R of STREET, and comes last.
    EXPECT_EQ(indexPointers(BuildCustomerIndex(entries, cstmrdbs::CmbAdNdx)), (QList<qint32>{2, 5, 1, 3, 4}));
}

// ---- The full build --------------------------------------------------------------

class CstmrDbaseBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        setHomeguardClient(station);
        // The database files are opened before any build, so each build has to replace files the
        // station is using. Later checks expect them open again afterwards.
        station.catalogue.OpenCstmrDbaseFiles();
        // The third archived job has no customer and its bracket comes first, so it yields no
        // entry at all, yet it still belongs in the invoice index.
        jobs.write({CstmrDbaseFiles::archived(99999, "SMITH, JOHN Q", "12 ELM ST", "555-0101", "SMITH, JOHN Q",
                                              "12 ELM ST [4C]"),
                    CstmrDbaseFiles::archived(100000, "HOMEGUARD", "1 CORP WAY", "", "JONES, AMY", "9 OAK [5B]"),
                    CstmrDbaseFiles::archived(100001, "", "", "", "", "[3C] LOT")},
                   {CstmrDbaseFiles::current(100002, "brown, al", "4 PINE", "  555-0303  ", "LOCATION",
                                             "77 BAY RD [2A]")},
                   {CstmrDbaseFiles::advisory("", "1 MAIN", "555-0909"),
                    CstmrDbaseFiles::advisory("ZED, BAD", "", "")});
    }
    void build()
    {
        // The answer must be queued before the call, since the build asks for confirmation while
        // it runs.
        ts.dialogs.answer(Answer::Yes, QStringLiteral("from scratch"));
        ASSERT_TRUE(MakeNewCstmrDbaseIndex(station));
    }
    void expectIndexesInOrder()
    {
        // Zero means no record out of order; any other result fails with the index number shown.
        for (const int number : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx, cstmrdbs::InvNdx})
            EXPECT_EQ(FindIndexOrderFault(station.catalogue, number), 0) << number;
    }
    QString stampPath() const { return ts.netDataFolder() + QStringLiteral("/DtLstIndxd"); }
    // The job files after an archive run that moved slot 1 into the archive and left
    // two new current jobs; one advisory was deleted.
    void writeJobsAfterArchiveRun()
    {
        // Invoice 100002 was current slot 1 in SetUp under other names, and slot 1 now holds
        // invoice 100003. An entry left over from the old slot would therefore show in the
        // comparison.
        jobs.write({CstmrDbaseFiles::archived(99999, "SMITH, JOHN Q", "12 ELM ST", "555-0101", "SMITH, JOHN Q",
                                              "12 ELM ST [4C]"),
                    CstmrDbaseFiles::archived(100000, "HOMEGUARD", "1 CORP WAY", "", "JONES, AMY", "9 OAK [5B]"),
                    CstmrDbaseFiles::archived(100001, "", "", "", "", "[3C] LOT"),
                    CstmrDbaseFiles::archived(100002, "SMITH, JOHN R", "4 PINE", "555-0303", "ARCHLOC",
                                              "5 FIR [1A]")},
                   {CstmrDbaseFiles::current(100003, "ADAMS, KAY", "2 ELM", "", "NOCOMMA", "8 ASH [9Z]"),
                    CstmrDbaseFiles::current(100004, "", "", "", "PARK, LEE", "3 RD [1B]")},
                   {CstmrDbaseFiles::advisory("", "1 MAIN", "555-0909")});
    }
    // Each customer index is the one a full build makes over the entries there.
    void expectIndexesOfTheEntries()
    {
        // The expected indexes are derived from the entries file just read, so this proves that
        // the indexes agree with the entries and not that the entries are right; the tests compare
        // those separately.
        const QList<QByteArray> files = jobs.five();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(files[i], BuildCustomerIndex(files[3], std::array{42, 43, 44}[size_t(i)])) << i;
    }

    // Declaration order matters: station refers into ts, and jobs keeps a reference to station, so
    // ts must be constructed first and destroyed last.
    TestStation ts;
    Station& station = ts.station();
    CstmrDbaseFiles jobs{station};
};

TEST_F(CstmrDbaseBuild, MakeNewIndexWritesTheFiveFilesByTheRules)
{
    // Refusing the warning must leave everything alone: no entries and no stamp.
    ts.dialogs.answer(Answer::No, QStringLiteral("from scratch"));
    EXPECT_FALSE(MakeNewCstmrDbaseIndex(station));
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----WARNING-----"));
    EXPECT_EQ(ts.dialogs.transcript().last().buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(jobs.live(station.paths.CstmrDbsPath).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(stampPath()));

    build();
    const QList<QByteArray> files = jobs.five();
    // Entries run archive, current jobs, advisories, with numbering restarted in each source, so
    // archived job 1 and current slot 1 are told apart by source alone. HOMEGUARD gets only its
    // location entry, a location entry carries no telephone, and the blanks around 555-0303 are
    // gone.
    EXPECT_EQ(files[3], entriesOf({entry("SMITH, JOHN Q", "12 ELM ST", "555-0101", 1, 'C', 'A'),
                                   entry("SMITH, JOHN Q", "12 ELM ST [4C]", "", 1, 'L', 'A'),
                                   entry("JONES, AMY", "9 OAK [5B]", "", 2, 'L', 'A'),
                                   entry("brown, al", "4 PINE", "555-0303", 1, 'C', 'C'),
                                   entry("LOCATION", "77 BAY RD [2A]", "", 1, 'L', 'C'),
                                   entry("", "1 MAIN", "555-0909", 1, 'X', 'B'),
                                   entry("ZED, BAD", "", "", 2, 'X', 'B')}));
    // Case is ignored, so "brown, al" (4) leads, and the nameless advisory (6) goes last.
    EXPECT_EQ(indexPointers(files[0]), (QList<qint32>{4, 3, 5, 1, 2, 7, 6}));
    // Addresses sort as text, not by house number: "77 BAY RD" (5) comes before "9 OAK" (3).
    EXPECT_EQ(indexPointers(files[1]), (QList<qint32>{6, 1, 2, 4, 5, 3, 7}));
    // Entries 2, 3, 5 and 7 have no telephone; they follow the numbered ones in entry order.
    EXPECT_EQ(indexPointers(files[2]), (QList<qint32>{1, 4, 6, 2, 3, 5, 7}));
    EXPECT_EQ(files[1].mid(16, 16), (CustomerIndexEntry{QStringLiteral("12 ELM ST"), 1}.toRecord()));
    EXPECT_EQ(files[1].mid(32, 16), (CustomerIndexEntry{QStringLiteral("12 ELM ST [4"), 2}.toRecord()));
    // A negative pointer is an archive record and a positive one a current slot, so -2 is the
    // second archived job. Invoice numbers sort as text, which puts 99999 after 100002.
    EXPECT_EQ(invoiceRecords(files[4]),
              (QList<InvoiceIndex>{{100000, -2}, {100001, -3}, {100002, 1}, {99999, -1}}));
    expectIndexesInOrder();

    EXPECT_EQ(ts.readFile(stampPath()), IndexStampLine(ts.clock.now()).toLatin1() + "\r\n");
    for (const char* caption :
         {"Writing to new CstmrDbase from 3 records in JobsArchived file",
          "Writing to new CstmrDbase from 1 records in WipCurrent", "Loading Names, while pre-sorting",
          "Writing sorted Names into the NameIndex", "Loading Addresses, while pre-sorting",
          "Writing sorted Addresses into the AddressIndex", "Loading Tel #s, while pre-sorting",
          "Writing sorted Tel #s into the Tel #Index", "Loading Invoice #s, while pre-sorting",
          "Writing sorted Invoice #s into the Invoice # Index"})
        EXPECT_TRUE(ts.progress.captions.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_FALSE(ts.progress.showing);
    // After the build the customer database is open again, while the job files it read are closed.
    EXPECT_TRUE(station.catalogue.isOpen(cstmrdbs::CstmrDbs));
    EXPECT_FALSE(station.catalogue.isOpen(wipfile::WipFile));
    EXPECT_FALSE(station.catalogue.isOpen(wipfile::WipFileArc));
    // The search reads the new files through the station's own handles.
    EXPECT_EQ(FindIndexRange(station.catalogue, cstmrdbs::CmbNmNdx, QStringLiteral("smith")).count, 2);
}

TEST_F(CstmrDbaseBuild, AFailurePuttingTheFilesInPlaceLeavesTheOldFive)
{
    build();
    const QList<QByteArray> before = jobs.five();
    // The job files change first, because a repeat build over the same jobs would give the same
    // bytes and the comparison would prove nothing.
    jobs.write({CstmrDbaseFiles::archived(5, "NEW, ONE", "", "", "", "")}, {}, {});
    ts.dialogs.answer(Answer::Yes, QStringLiteral("from scratch"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Your previous CstmrDbase files have been left as they were"));
    // The hook throws when it is handed 2. The build must catch the error, report it in the second
    // queued dialog and return false.
    EXPECT_FALSE(MakeNewCstmrDbaseIndex(station, {}, [](int i) {
        if (i == 2)
            throw FileError(err::DiskFull, QStringLiteral("CmbTlNdx"));
    }));
    EXPECT_EQ(jobs.five(), before);
    EXPECT_TRUE(station.catalogue.isOpen(cstmrdbs::CstmrDbs));
    // The build's .Bld working files must be cleared away after a failure as well, hidden ones
    // included.
    for (const QString& name : QDir(ts.localDataFolder()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".Bld"))) << name.toStdString();
}

// ---- The update after archiving --------------------------------------------------

TEST_F(CstmrDbaseBuild, UpdateMergesTheNewlyArchivedJobsAndRewritesTheRest)
{
    build();
    const QByteArray oldEntries = jobs.five()[3];
    // With the stamp removed and the clock an hour on, the stamp checked at the end can only come
    // from the update.
    QFile::remove(stampPath());
    ts.clock.advanceMilliseconds(3600 * 1000);

    writeJobsAfterArchiveRun();
    QStringList informed;
    bool failed = false;
    UpdateCustomerDbaseAfterArchive(station, failed, [&](const QString& line) { informed << line; });
    ASSERT_FALSE(failed) << ts.dialogs.lastText().toStdString();

    const QList<QByteArray> files = jobs.five();
    // The first three entries, 144 bytes, are those of the archived jobs and must survive
    // unchanged. Everything after them is written anew. The archived ARCHLOC gets a location entry
    // without a comma in its name, while the current job's NOCOMMA does not: in an update the
    // comma rule applies to current jobs only.
    EXPECT_EQ(files[3], oldEntries.left(3 * 48) + entriesOf({entry("SMITH, JOHN R", "4 PINE", "555-0303", 4, 'C', 'A'),
                                                              entry("ARCHLOC", "5 FIR [1A]", "", 4, 'L', 'A'),
                                                              entry("ADAMS, KAY", "2 ELM", "", 1, 'C', 'C'),
                                                              entry("PARK, LEE", "3 RD [1B]", "", 2, 'L', 'C'),
                                                              entry("", "1 MAIN", "555-0909", 1, 'X', 'B')}));
    // Q + n records in each index, the new SMITH after the old ones of its key.
    EXPECT_EQ(indexPointers(files[0]), (QList<qint32>{6, 5, 3, 7, 1, 2, 4, 8}));
    expectIndexesOfTheEntries();
    // Invoice 100002 turns from slot 1 into archive record 4, so its pointer changes from 1 to -4.
    // A merge that kept old invoice records would leave the stale pointer; the captions below show
    // all four archived and both current jobs being read again.
    EXPECT_EQ(invoiceRecords(files[4]), (QList<InvoiceIndex>{{100000, -2}, {100001, -3}, {100002, -4}, {100003, 1},
                                                             {100004, 2}, {99999, -1}}));
    expectIndexesInOrder();
    EXPECT_EQ(ts.readFile(stampPath()), IndexStampLine(ts.clock.now()).toLatin1() + "\r\n");
    EXPECT_EQ(informed, (QStringList{"Now revising the CustomerDbase and its associated Indexes.",
                                     "Updating the 'Name' Index", "Updating the 'Address' Index",
                                     "Updating the 'Telephone #' Index", "Updating the 'Invoice #' Index"}));
    EXPECT_TRUE(ts.progress.captions.contains("Writing to new InvoiceIndex from 4 records in JobsArchived file"));
    EXPECT_TRUE(ts.progress.captions.contains("Writing to new InvoiceIndex from 2 records in WipCurrent"));
    EXPECT_TRUE(station.catalogue.isOpen(cstmrdbs::CmbNmNdx));
}

// Another station's copy into this folder stopped after two of its renames, the
// entries and the name index new, the rest old: the update merges into the set that
// copy leaves once finished, never the copy's entries with the old indexes.
TEST_F(CstmrDbaseBuild, UpdateMergesIntoTheSetACopyLeftBetweenItsRenames)
{
    build();
    const QList<QByteArray> older = jobs.five();
    writeJobsAfterArchiveRun();
    build();
    const QList<QByteArray> copied = jobs.five();
    const DataFilePaths& p = station.paths;
    const QStringList paths = {p.CmbNmNdxPath, p.CmbAdNdxPath, p.CmbTlNdxPath, p.CstmrDbsPath, p.InvNdxPath};
    // The older set goes back on disk while the job files stay at their later state; the stopped
    // copy is then laid over it.
    for (int i = 0; i < paths.size(); ++i)
        writeFileAtomically(paths[i], older[i]);
    // This list follows the order of CstmrDbsNames, entries first, which differs from the order of
    // five(); hence copied[3] leads. With 2 renames done, the entries and the name index are new.
    leaveCopyStoppedBetweenRenames(QFileInfo(p.CstmrDbsPath).absolutePath(), CstmrDbsNames,
                                   {copied[3], copied[0], copied[1], copied[2], copied[4]}, 2);

    bool failed = false;
    UpdateCustomerDbaseAfterArchive(station, failed);
    ASSERT_FALSE(failed) << ts.dialogs.lastText().toStdString();
    // Five entries come from archived jobs: three from the first archive and two from invoice
    // 100002. They must match the copied set, and the journal must be gone once the copy has been
    // completed.
    EXPECT_EQ(jobs.five()[3].left(5 * 48), copied[3].left(5 * 48));
    expectIndexesOfTheEntries();
    EXPECT_FALSE(QFileInfo::exists(FileSetJournalPath(QFileInfo(p.CstmrDbsPath).absolutePath())));
}

TEST_F(CstmrDbaseBuild, UpdateWithNothingNewTouchesNoFile)
{
    jobs.write({CstmrDbaseFiles::archived(7, "SMITH, JO", "", "", "", "")}, {}, {});
    build();
    QFile::remove(stampPath());
    const QList<QByteArray> before = jobs.five();
    // The time of change is compared as well, since rewriting a file with identical bytes would
    // pass the content check.
    const QDateTime modified = QFileInfo(station.paths.CmbNmNdxPath).lastModified();
    bool failed = false;
    UpdateCustomerDbaseAfterArchive(station, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(jobs.five(), before);
    EXPECT_EQ(QFileInfo(station.paths.CmbNmNdxPath).lastModified(), modified);
    EXPECT_FALSE(QFileInfo::exists(stampPath()));
}

TEST_F(CstmrDbaseBuild, UpdateWithoutArchivedEntriesStartsFromJobOne)
{
    // No build comes first, so there are no archived entries to continue from and numbering begins
    // at record 1. BAKER, entry 2, sorts ahead of SMITH, entry 1.
    jobs.write({CstmrDbaseFiles::archived(7, "SMITH, JO", "", "", "", ""),
                CstmrDbaseFiles::archived(8, "BAKER, AL", "", "", "", "")},
               {}, {});
    bool failed = false;
    UpdateCustomerDbaseAfterArchive(station, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(jobs.five()[3],
              entriesOf({entry("SMITH, JO", "", "", 1, 'C', 'A'), entry("BAKER, AL", "", "", 2, 'C', 'A')}));
    EXPECT_EQ(indexPointers(jobs.five()[0]), (QList<qint32>{2, 1}));
    EXPECT_EQ(invoiceRecords(jobs.five()[4]), (QList<InvoiceIndex>{{7, -1}, {8, -2}}));
}

TEST_F(CstmrDbaseBuild, AFailedUpdateIsToldSetsTheFlagAndKeepsTheOldFiles)
{
    build();
    const QList<QByteArray> before = jobs.five();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("while attempting to update your CstmrDbase indexes"));
    bool failed = false;
    // The hook throws when handed 3. Unlike the full build, the update reports failure through the
    // flag it is given, besides the dialog.
    UpdateCustomerDbaseAfterArchive(station, failed, {}, [](int i) {
        if (i == 3)
            throw FileError(err::DiskFull, QStringLiteral("CstmrDbs"));
    });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ts.dialogs.lastText().startsWith("Encountered a '" + errorDescription(err::DiskFull) + "'"));
    EXPECT_EQ(jobs.five(), before);
    EXPECT_TRUE(station.catalogue.isOpen(cstmrdbs::CstmrDbs));
}

TEST_F(CstmrDbaseBuild, InvoiceIndexAloneFollowsTheJobFiles)
{
    build();
    const QList<QByteArray> before = jobs.five();
    // The invoices are picked for text order: 12345 is a prefix of 123456 and goes before it, and
    // 12346 follows both although it is the smaller number. The entries and the three customer
    // indexes still describe the former jobs and must stay as they are.
    jobs.write({CstmrDbaseFiles::archived(12345, "A", "", "", "", "")},
               {CstmrDbaseFiles::current(123456, "B", "", "", "", ""), CstmrDbaseFiles::current(12346, "C", "", "", "", "")},
               {});
    UpdateInvNmbrIndex(station);
    EXPECT_EQ(invoiceRecords(jobs.five()[4]), (QList<InvoiceIndex>{{12345, -1}, {123456, 1}, {12346, 2}}));
    EXPECT_EQ(jobs.five().mid(0, 4), before.mid(0, 4));
}

} // namespace
} // namespace wf::test
