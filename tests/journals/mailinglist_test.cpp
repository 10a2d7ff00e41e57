/*
 * Checks the making of a mailing list from start to finish, and by itself the search for the last
 * archived entry of a run of equal index keys. A run test writes an archive and a customer
 * database, queues the dialog answers in the order the boxes come up, and only then calls
 * MakeMailingList. It then compares the reported end, the lines of the list and rejects files, and
 * the dialog texts with what the jobs should give. The search tests build records and index bytes
 * by hand, so they can hold orders and pointers that a built database need not have.
 */
#include "journals/mailinglist.h"

#include "core/catalogue.h"
#include "core/readview.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "journals/mailinglist_fixture.h"
#include "support/test_station.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::MailingListFiles;
using test::MailJob;
using test::TestStation;

// Four words, so a job that takes this default city is not rejected for its city line; the cases
// about short city lines pass their own.
const QString Sb = QStringLiteral("SANTA BARBARA CA 93101");

// Leaves the four location fields empty, so the job has a customer block only. An empty telephone
// stands for a job without one.
MailJob job(const char* name, const char* address, const char* telephone, QDate created,
            const QString& city = Sb)
{
    return MailJob{QString::fromLatin1(name), QString::fromLatin1(address), city, QString::fromLatin1(telephone),
                   created, {}, {}, {}, {}};
}

QDate day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Splitting at CR LF leaves an empty piece after the final line end, and an empty file gives one
// empty piece. Dropping that piece makes an empty file compare equal to an empty list of expected
// lines.
QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Only one empty piece is taken off, so a blank line written before the end still shows up as
    // a difference.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class MailingListRun : public ::testing::Test {
protected:
    QString listPath() const { return t.installFolder() + QStringLiteral("/MailList.Txt"); }
    QString rejectsPath() const { return t.installFolder() + QStringLiteral("/rejects.doc"); }
    // A run that chooses the list file, proceeds at "Found -" and takes the closing message.
    MailingListResult runThrough(const QString& found, const QString& closing)
    {
        // The answers are queued before the run because the boxes come up inside MakeMailingList:
        // first the file box, then "Found -", then the closing message.
        t.dialogs.answerFile(DialogKind::SaveFile, listPath());
        t.dialogs.answer(Answer::Ok, found);
        t.dialogs.answer(Answer::Ok, closing);
        MailingListResult result = MakeMailingList(s);
        // An answer left over means that a box did not come up. EXPECT is used because the ASSERT
        // macros cannot stand in a function that returns a value.
        EXPECT_EQ(t.dialogs.pending(), 0) << t.dialogs.texts().join(QStringLiteral("\n")).toStdString();
        return result;
    }

    // Members are initialised in the order of declaration: s refers into t, and files is built on
    // s, so t has to stay first.
    TestStation t;
    Station& s = t.station();
    MailingListFiles files{s};
};

// The expected lines are given without their line ends and in the order of the file. The sizes of
// list and rejects together also give the number of candidates that "Found -" must name.
struct RunCase {
    const char* what;
    QList<MailJob> archived;
    QList<MailJob> current;
    QStringList list;
    QStringList rejects;
};

// The rows show that an entry has to be the last of its run in the name, the address and the
// telephone index alike. ROBERT and ROBERTA differ in address and telephone, but both names begin
// "JOHNSON, ROB", the 12 characters an index key holds. The earlier job therefore loses its place
// in the name index and is left out, not rejected.
TEST_F(MailingListRun, EachCustomerGivesOneLineFromTheLatestArchivedJobAndIncompleteAddressesAreRejected)
{
    // Lengths are judged on the written name: "LI, AL" has six characters as stored, but "Al Li"
    // has five and is rejected, while "Al Lee" has six and passes. The order goes by the stored
    // name, so ABBOT comes before ZED although "Aaron Zed" would sort before "Zoe Abbot". In the
    // last row one job gives two lines with the same date; the location's grid reference, the text
    // after the run of spaces in its city line and the first name after the quoted one are
    // dropped.
    const RunCase cases[] = {
        {"three jobs of one customer: the newest, with its date",
         {job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2025, 1, 5)),
          job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2025, 6, 7)),
          job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2026, 2, 3))},
         {},
         {R"("Joan Harper","12 Elm St","Santa Barbara Ca 93101","02/03/26")"},
         {}},
        {"a customer who moved: the later job only",
         {job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2025, 1, 5)),
          job("HARPER, JOAN", "40 OAK AVE", "805-555-0101", day(2025, 6, 7))},
         {},
         {R"("Joan Harper","40 Oak Ave","Santa Barbara Ca 93101","06/07/25")"},
         {}},
        {"two customers whose names agree in their first 12 characters: the later",
         {job("JOHNSON, ROBERT", "9 BAY RD", "805-555-0111", day(2025, 3, 1)),
          job("JOHNSON, ROBERTA", "77 HILL LN", "805-555-0122", day(2025, 4, 1))},
         {},
         {R"("Roberta Johnson","77 Hill Ln","Santa Barbara Ca 93101","04/01/25")"},
         {}},
        {"a current job's entry is passed over: the latest archived job stands",
         {job("LINDQVIST, ERIK", "5 PINE ST", "805-555-0133", day(2025, 5, 5))},
         {job("LINDQVIST, ERIK", "5 PINE ST", "805-555-0133", day(2026, 12, 1))},
         {R"("Erik Lindqvist","5 Pine St","Santa Barbara Ca 93101","05/05/25")"},
         {}},
        {"jobs without a telephone form no run of telephones",
         {job("MORALES, ANA", "3 CIRCLE DR", "", day(2025, 2, 2)),
          job("NAKAMURA, KEN", "8 SHORE DR", "", day(2025, 2, 3))},
         {},
         {R"("Ana Morales","3 Circle Dr","Santa Barbara Ca 93101","02/02/25")",
          R"("Ken Nakamura","8 Shore Dr","Santa Barbara Ca 93101","02/03/25")"},
         {}},
        {"a name of five characters is rejected, six pass",
         {job("LI, AL", "1 A ST", "805-555-0144", day(2025, 7, 1)),
          job("LEE, AL", "2 B ST", "805-555-0155", day(2025, 7, 2))},
         {},
         {R"("Al Lee","2 B St","Santa Barbara Ca 93101","07/02/25")"},
         {R"("Al Li","1 A St","Santa Barbara Ca 93101","07/01/25")"}},
        {"a city line of two words is rejected; with a state it passes",
         {job("OKAFOR, CHIDI", "14 MISSION ST", "805-555-0166", day(2025, 8, 1), QStringLiteral("SOLVANG 93463")),
          job("OLSEN, MARTA", "15 MISSION ST", "805-555-0177", day(2025, 8, 2), QStringLiteral("SOLVANG CA 93463")),
          job("ORTIZ, LUIS", "16 MISSION ST", "805-555-0188", day(2025, 8, 3), QStringLiteral("SOLVANG CA"))},
         {},
         {R"("Marta Olsen","15 Mission St","Solvang Ca 93463","08/02/25")"},
         {R"("Chidi Okafor","14 Mission St","Solvang 93463","08/01/25")",
          R"("Luis Ortiz","16 Mission St","Solvang Ca","08/03/25")"}},
        {"a city line the street insertion tagged with its zone goes out without the tag and passes",
         {job("PRESCOTT, NORA", "17 MISSION ST", "805-555-0191", day(2025, 8, 4),
              QStringLiteral("SOLVANG, CA 93463 [Z2]")),
          job("QUARLES, OTTO", "18 MISSION ST", "805-555-0192", day(2025, 8, 5), QStringLiteral("SOLVANG [Z3]"))},
         {},
         {R"("Nora Prescott","17 Mission St","Solvang, Ca 93463","08/04/25")"},
         {R"("Otto Quarles","18 Mission St","Solvang","08/05/25")"}},
        {"the order is the stored name's, not the written one's; the last of each index takes part",
         {job("ZED, AARON", "99 ZINNIA WAY", "999-555-0199", day(2025, 9, 1)),
          job("ABBOT, ZOE", "1 ASH CT", "111-555-0100", day(2025, 9, 2))},
         {},
         {R"("Zoe Abbot","1 Ash Ct","Santa Barbara Ca 93101","09/02/25")",
          R"("Aaron Zed","99 Zinnia Way","Santa Barbara Ca 93101","09/01/25")"},
         {}},
        {"a location block by its role letter; a quote inside a field is doubled",
         {MailJob{QStringLiteral("BAY WARRANTY CO"), QStringLiteral("PO BOX 7"), QStringLiteral("OXNARD CA 93030"),
                  QStringLiteral("805-555-0200"), day(2025, 10, 1), QStringLiteral("QUINN, \"RED\" AMY"),
                  QStringLiteral("21 GRID RD [D-4]"), QStringLiteral("GOLETA CA 93117   NEAR UCSB"),
                  QStringLiteral("805-555-0211")}},
         {},
         {R"("Bay Warranty Co","Po Box 7","Oxnard Ca 93030","10/01/25")",
          R"("""red"" Quinn","21 Grid Rd","Goleta Ca 93117","10/01/25")"},
         {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A station for each row keeps the files and queued answers of one row out of the next.
        TestStation fresh;
        Station& station = fresh.station();
        MailingListFiles(station).write(c.archived, c.current);
        const QString list = fresh.installFolder() + QStringLiteral("/MailList.Txt");
        // With readable jobs a candidate goes to exactly one of the two files. The row with the
        // two-word city lines has 1 accepted and 2 rejected, so its box must say "Found -3-".
        const qint64 candidates = c.list.size() + c.rejects.size();
        fresh.dialogs.answerFile(DialogKind::SaveFile, list);
        fresh.dialogs.answer(Answer::Ok, QStringLiteral("Found -%1- completely unique").arg(candidates));
        // The closing message has two forms: "All " when nothing was rejected, otherwise one that
        // gives the items written and the balance.
        fresh.dialogs.answer(Answer::Ok, c.rejects.isEmpty() ? QStringLiteral("All ") : QStringLiteral(" items have"));
        const MailingListResult result = MakeMailingList(station);
        EXPECT_EQ(fresh.dialogs.pending(), 0) << fresh.dialogs.texts().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(result.end, MailingListEnd::Written);
        EXPECT_EQ(linesOf(fresh.readFile(list)), c.list);
        EXPECT_EQ(linesOf(fresh.readFile(fresh.installFolder() + QStringLiteral("/rejects.doc"))), c.rejects);
    }
}

// "Al Li" is too short and "Al Lee" passes, so two candidates split into one written and one
// rejected, the two 1s in the expected text.
TEST_F(MailingListRun, TheClosingMessageNamesTheCountsAndWhereTheRejectsAre)
{
    files.write({job("LI, AL", "1 A ST", "805-555-0144", day(2025, 7, 1)),
                 job("LEE, AL", "2 B ST", "805-555-0155", day(2025, 7, 2))});
    runThrough(QStringLiteral("Found -2- completely unique name/address/telephone candidates out of -2- entries in "
                              "your JobsArchived file."),
               QStringLiteral("1 items have been written"));
    EXPECT_EQ(t.dialogs.lastText(), MailingListSomeRejectedText(1, 1, rejectsPath(), listPath()));
    EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("at '") + rejectsPath() + QStringLiteral("')")));
    // The list, the rejects and the archive must all be closed again after a run that ends well.
    EXPECT_FALSE(s.catalogue.isOpen(maillist::ListFileNumber));
    EXPECT_FALSE(s.catalogue.isOpen(maillist::RejectsFileNumber));
    EXPECT_FALSE(s.catalogue.isOpen(wipfile::WipFileArc));
    EXPECT_EQ(t.progress.captions.first(), QStringLiteral("Finding unique entries in the Name index"));
    EXPECT_TRUE(t.progress.captions.contains(QStringLiteral("Finding unique entries in the Telephone index")));
    EXPECT_TRUE(t.progress.captions.contains(QStringLiteral("Now collating unique entries . . . standby")));
    EXPECT_EQ(t.progress.captions.last(), QStringLiteral("Now writing items with acceptable info to file"));
    EXPECT_FALSE(t.progress.showing);
}

TEST_F(MailingListRun, ACandidateWhoseJobCannotBeReadGoesToNeitherFileAndCountsAsNotWritten)
{
    // The log has four bytes for each archived job, so cutting it to four leaves job 1 only, while
    // the customer database still points to job 2.
    files.write({job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2025, 1, 5)),
                 job("ZED, AARON", "99 ZINNIA WAY", "999-555-0199", day(2025, 9, 1))});
    // The archive loses its last job after the customer database was made.
    MailingListFiles::put(s.paths.WipFileLogPath, t.readFile(s.paths.WipFileLogPath).left(4));
    t.dialogs.answerFile(DialogKind::SaveFile, listPath());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Found -2-"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("'Bad record number' error while attempting to access Rcrd # -2-"));
    // The balance is the candidates less those written, 2 - 1 = 1. It takes in the unreadable job
    // although the rejects file gets no line for it.
    t.dialogs.answer(Answer::Ok, QStringLiteral("1 items have been written to your mailing list.  The balance of "
                                                "unique entries, 1, were found"));
    const MailingListResult result = MakeMailingList(s);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(result.counts.unreadable, 1);
    EXPECT_EQ(linesOf(t.readFile(listPath())),
              QStringList{R"("Joan Harper","12 Elm St","Santa Barbara Ca 93101","01/05/25")"});
    EXPECT_TRUE(t.readFile(rejectsPath()).isEmpty());
}

TEST_F(MailingListRun, MoreThan32768ArchivedJobsAreRefusedAfterTheFileIsChosen)
{
    // The two counts stand on either side of the limit: 32768 jobs still go on to "Found -", one
    // more is refused.
    for (const qint64 count : {qint64(32768), qint64(32769)}) {
        SCOPED_TRACE(count);
        TestStation fresh;
        Station& station = fresh.station();
        // The log's entries all point to the same single archive record, so the number of jobs
        // comes from the log's length and the archive stays small. The customer database is empty,
        // hence "Found -0-".
        MailingListFiles(station).writeArchiveOfCount(count);
        const QString list = fresh.installFolder() + QStringLiteral("/MailList.Txt");
        fresh.dialogs.answerFile(DialogKind::SaveFile, list);
        if (count > MaxArchivedJobsForMailingList)
            fresh.dialogs.answer(Answer::Ok, MailingListTooLargeText());
        else
            fresh.dialogs.answer(Answer::Cancel, QStringLiteral("Found -0- completely unique name/address/telephone "
                                                                "candidates out of -32,768- entries"));
        const MailingListResult result = MakeMailingList(station);
        EXPECT_EQ(fresh.dialogs.pending(), 0);
        EXPECT_EQ(result.end, count > MaxArchivedJobsForMailingList ? MailingListEnd::TooLarge
                                                                     : MailingListEnd::NotProceeded);
        if (count > MaxArchivedJobsForMailingList) {
            EXPECT_EQ(fresh.dialogs.transcript().last().title, QStringLiteral("-----SORRY-----"));
        }
        // The list file is made as soon as it is chosen, so it exists, empty, whether the run is
        // refused or cancelled. The rejects file is not made before the user proceeds.
        EXPECT_TRUE(QFileInfo::exists(list));
        EXPECT_TRUE(fresh.readFile(list).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fresh.installFolder() + QStringLiteral("/rejects.doc")));
        EXPECT_FALSE(station.catalogue.isOpen(maillist::ListFileNumber));
    }
}

TEST_F(MailingListRun, NoCandidatesGiveEmptyFilesAndTheAllMessage)
{
    // Three archived jobs without a customer entry give no candidates, yet the run still asks at
    // "Found -0-" and goes on when told to.
    files.writeArchiveOfCount(3);
    runThrough(QStringLiteral("Found -0-"), QStringLiteral("All 0 unique items have been written"));
    EXPECT_EQ(t.dialogs.lastText(), MailingListAllWrittenText(0, listPath()));
    EXPECT_TRUE(QFileInfo::exists(listPath()));
    EXPECT_TRUE(t.readFile(listPath()).isEmpty());
    // Proceeding makes the rejects file even with nothing to put in it, unlike a cancel at "Found
    // -".
    EXPECT_TRUE(QFileInfo::exists(rejectsPath()));
    EXPECT_TRUE(t.readFile(rejectsPath()).isEmpty());
}

TEST_F(MailingListRun, CancelAtTheFileBoxDoesNothingAndAtFoundLeavesTheListEmptyAndTheRejectsAlone)
{
    files.write({job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2025, 1, 5))});
    // Holds the path of the chosen list file as one quoted line.
    const QString loc = t.localDataFolder() + QStringLiteral("/MailList.Loc");

    // An empty path is the answer of a cancelled file box; neither the list nor the remembered
    // path may be written then.
    t.dialogs.answerFile(DialogKind::SaveFile, QString());
    EXPECT_EQ(MakeMailingList(s).end, MailingListEnd::NoFileChosen);
    EXPECT_FALSE(QFileInfo::exists(loc));
    EXPECT_FALSE(QFileInfo::exists(listPath()));

    // Contents from an earlier run show whether a cancel at "Found -" touches the rejects file;
    // opening it for writing too early would empty it.
    MailingListFiles::put(rejectsPath(), "earlier rejects\r\n");
    t.dialogs.answerFile(DialogKind::SaveFile, listPath());
    t.dialogs.answer(Answer::Cancel, QStringLiteral("Found -1-"));
    EXPECT_EQ(MakeMailingList(s).end, MailingListEnd::NotProceeded);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.readFile(listPath()).isEmpty());
    EXPECT_EQ(t.readFile(rejectsPath()), QByteArray("earlier rejects\r\n"));
    // The path is remembered from the moment of choosing, so the later cancel does not take it
    // back.
    EXPECT_EQ(t.readFile(loc), (QStringLiteral("\"") + listPath() + QStringLiteral("\"\r\n")).toLatin1());
    EXPECT_FALSE(s.catalogue.isOpen(maillist::ListFileNumber));
}

TEST_F(MailingListRun, AFailedWriteIsToldWithTheFileNameAndBothFilesAreClosed)
{
    // On Linux this device can be opened for writing but refuses the data as if the disk were
    // full. The run therefore gets past the file box and "Found -" and fails only when it writes.
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full"))) << "the failed write is made on /dev/full";
    files.write({job("HARPER, JOAN", "12 ELM ST", "805-555-0101", day(2025, 1, 5))});
    t.dialogs.answerFile(DialogKind::SaveFile, QStringLiteral("/dev/full"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Found -1-"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to write '/dev/full'"));
    EXPECT_EQ(MakeMailingList(s).end, MailingListEnd::Failed);
    EXPECT_EQ(t.dialogs.pending(), 0) << t.dialogs.texts().join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(t.dialogs.texts().join(QString()).contains(QStringLiteral("All ")));
    // The failure path must close both files too, or their numbers would stay taken in the
    // catalogue.
    EXPECT_FALSE(s.catalogue.isOpen(maillist::ListFileNumber));
    EXPECT_FALSE(s.catalogue.isOpen(maillist::RejectsFileNumber));
    EXPECT_FALSE(t.progress.showing);
}

// ---- FindUniqueInIndex over views made by hand ----------------------------------------

struct Item {
    // Given without padding; the test fills it to 12 characters when it builds the index.
    const char* key;
    // The CstmrDbs record number, counted from 1. Zero, negative and too large numbers are used on
    // purpose.
    qint32 pointer;
};

// One letter in sources makes one database record, so its length sets which pointers are valid.
// The flagged record numbers are in rising order, as the test collects them.
struct UniqueCase {
    const char* what;
    UniqueKind kind;
    QByteArray sources;  // the source letter of CstmrDbs records 1, 2, ...
    QList<Item> index;
    QList<qint32> flagged;
};

TEST(FindUniqueInIndex, FlagsTheLastArchivedEntryOfEachRunOfEqualKeys)
{
    // In "ACAA" the key "1 ELM" stands at records 1, 2 and 3. Record 2 is a current job's and is
    // passed over, so 1 and 3 are one run and 3 is flagged; 4 ends its own run. In the telephone
    // row the blanks at 2 and 3 are flagged singly, and "555-0101" carries on across them, so 4 is
    // flagged and 1 is not.
    const UniqueCase cases[] = {
        {"runs and the last run", UniqueKind::Name, "AAAA", {{"ADAMS", 1}, {"ADAMS", 2}, {"BAKER", 3}, {"BAKER", 4}},
         {2, 4}},
        {"case does not count", UniqueKind::Name, "AA", {{"Adams", 1}, {"ADAMS", 2}}, {2}},
        {"an entry not archived neither ends nor extends a run", UniqueKind::Address, "ACAA",
         {{"1 ELM", 1}, {"1 ELM", 2}, {"1 ELM", 3}, {"2 OAK", 4}}, {3, 4}},
        {"a blank telephone forms no run and keeps the run around it", UniqueKind::Telephone, "AAAA",
         {{"555-0101", 1}, {"", 2}, {"", 3}, {"555-0101", 4}}, {2, 3, 4}},
        {"blank names do form a run", UniqueKind::Name, "AA", {{"", 1}, {"", 2}}, {2}},
        {"pointers to no record are passed over", UniqueKind::Name, "AA",
         {{"ADAMS", 0}, {"ADAMS", 1}, {"ADAMS", 9}, {"BAKER", -3}, {"BAKER", 2}}, {1, 2}},
    };
    for (const UniqueCase& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray db;
        for (const char source : c.sources) {
            CustomerDbaseEntry e;
            // The records share one name, so the runs can only come from the keys in the index.
            e.Name = QStringLiteral("X");
            e.Role = 'C';
            e.Source = source;
            db += e.toRecord();
        }
        QByteArray ix;
        // An empty key becomes twelve spaces, the form in which the search meets a blank telephone
        // or name.
        for (const Item& item : c.index)
            ix += CustomerIndexEntry{QString::fromLatin1(item.key).leftJustified(12), item.pointer}.toRecord();
        const ReadView entries(db, CustomerDbaseEntry::Length, {});
        const ReadView index(ix, CustomerIndexEntry::Length, {});
        // As many flags as the index has entries, as a run sizes them by the name index.
        RecordFlags flags(size_t(c.index.size()) + 1, 0);
        test::RecordingProgressGauge gauge;
        FindUniqueInIndex(index, entries, c.kind, flags, &gauge);
        QList<qint32> flagged;
        // Flags are indexed by record number, so slot 0 belongs to no record and is skipped.
        for (size_t r = 1; r < flags.size(); ++r)
            if (flags[r])
                flagged.append(qint32(r));
        EXPECT_EQ(flagged, c.flagged);
        EXPECT_EQ(gauge.captions.value(0),
                  QStringLiteral("Finding unique entries in the ") + UniqueKindName(c.kind) + QStringLiteral(" index"));
    }
}

TEST(FindUniqueInIndex, AnIndexShorterOrLongerThanTheFlagsIsReadOnlyAsFarAsBothGo)
{
    QByteArray db;
    for (int i = 0; i < 3; ++i) {
        CustomerDbaseEntry e;
        e.Source = 'A';
        db += e.toRecord();
    }
    QByteArray ix;
    for (qint32 p : {1, 2, 3})
        ix += CustomerIndexEntry{QStringLiteral("K%1").arg(p).leftJustified(12), p}.toRecord();
    const ReadView entries(db, CustomerDbaseEntry::Length, {});
    // Slots 0 to 2 give room for two entries. The third, K3, is not read, and K2 is flagged as the
    // end of the last run.
    RecordFlags two(3, 0);
    // The gauge may be null; the search then runs without showing progress.
    FindUniqueInIndex(ReadView(ix, CustomerIndexEntry::Length, {}), entries, UniqueKind::Name, two, nullptr);
    EXPECT_EQ(two, (RecordFlags{0, 1, 1}));
    RecordFlags five(6, 0);
    // The first 20 bytes hold just one whole entry, so only record 1 is flagged and the slots
    // beyond the index stay 0.
    FindUniqueInIndex(ReadView(ix.left(20), CustomerIndexEntry::Length, {}), entries, UniqueKind::Name, five,
                      nullptr);
    EXPECT_EQ(five, (RecordFlags{0, 1, 0, 0, 0, 0}));
}

} // namespace
} // namespace wf
