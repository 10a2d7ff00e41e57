#include "streetsortin_fixture.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "customers/streetmaintenance.h"
#include "customers/streetsortin.h"
#include "platform/dialogs.h"
#include "core/catalogue.h"
#include "support/failing_server.h"
#include "support/outage_at_look.h"
#include "support/write_intents.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace wf {
namespace {

using test::contentOf;
using test::FailingServer;
using test::OutageAtTheLook;
using test::writeExactly;
using test::namesAndZips;
using test::street;
using test::streetBytes;
using test::StreetListFiles;
using test::TestStation;

// ---- The merge ------------------------------------------------------------------------

struct StreetMergeCase {
    const char* what;
    std::vector<StreetRecord> list;
    std::vector<StreetRecord> additions;
    std::vector<int> answers;          // given to the duplicate questions in turn
    QStringList questions;             // "previous | current" of each question asked
    QStringList expected;              // the new list's names and zips
};

TEST(StreetMerge, SortsAdditionsInAndSettlesDuplicatesPairByPair)
{
    const std::vector<StreetMergeCase> cases = {
        {"same name with zips A, B existing and A added: no duplicate, both A kept",
         {street("ELM ST", "00110"), street("ELM ST", "00120")},
         {street("ELM ST", "00110")},
         {},
         {},
         {"ELM ST 00110", "ELM ST 00120", "ELM ST 00110"}},
        {"an existing street before an added one of the same name and zip",
         {street("ASH CT", "00110"), street("OAK AVE", "00120", "TL")},
         {street("OAK AVE", "00120", "QM"), street("BIRCH LN", "00110")},
         {3},
         {"OAK AVE TL | OAK AVE QM"},
         {"ASH CT 00110", "BIRCH LN 00110", "OAK AVE 00120", "OAK AVE 00120"}},
        {"three in a row answered First then Second keep the first and the third",
         {street("ASH CT", "00110"), street("PINE RD", "00110", "QM")},
         {street("PINE RD", "00110", "TL"), street("PINE RD", "00110", "XX")},
         {1, 2},
         {"PINE RD QM | PINE RD TL", "PINE RD TL | PINE RD XX"},
         {"ASH CT 00110", "PINE RD 00110", "PINE RD 00110"}},
        {"Neither twice keeps none of the three and the record before them",
         {street("ASH CT", "00110"), street("PINE RD", "00110", "QM"), street("YEW WAY", "00110")},
         {street("PINE RD", "00110", "TL"), street("PINE RD", "00110", "XX")},
         {4, 4},
         {"PINE RD QM | PINE RD TL", "PINE RD TL | PINE RD XX"},
         {"ASH CT 00110", "YEW WAY 00110"}},
        {"Neither for the last pair ends the list before both",
         {street("ASH CT", "00110"), street("YEW WAY", "00110")},
         {street("YEW WAY", "00110", "TL")},
         {4},
         {"YEW WAY QM | YEW WAY TL"},
         {"ASH CT 00110"}},
        {"Second replaces the kept previous record; zips compared ignoring case",
         {street("ELM ST", "0011a")},
         {street("elm st", "0011A", "TL")},
         {2},
         {"ELM ST QM | elm st TL"},
         {"elm st 0011A"}},
        {"a name starting with neither digit nor letter goes to the end, digits first",
         {street("MAIN ST", "00110"), street("ZEPHYR CT", "00110")},
         {street("#5 ALLEY", "00110"), street("1ST ST", "00110"), street("ZZ TOP", "00110")},
         {},
         {},
         {"1ST ST 00110", "MAIN ST 00110", "ZEPHYR CT 00110", "ZZ TOP 00110", "#5 ALLEY 00110"}},
    };
    QTemporaryDir folder;
    for (const StreetMergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        size_t next = 0;
        const auto answer = [&](const StreetRecord& previous, const StreetRecord& current) {
            asked.append(previous.StreetName.trimmed() + ' ' + previous.City.trimmed() + " | " +
                         current.StreetName.trimmed() + ' ' + current.City.trimmed());
            return next < c.answers.size() ? c.answers[next++] : 0;
        };
        const std::optional<QByteArray> merged = MergeStreetRecords(
            streetBytes(c.list) + streetBytes(c.additions), folder.filePath("SortList.Tmp"), answer, nullptr);
        ASSERT_TRUE(merged.has_value());
        EXPECT_EQ(namesAndZips(*merged), c.expected);
        EXPECT_EQ(asked, c.questions);
        const RecordBytes records(*merged, StreetRecord::Length);
        EXPECT_FALSE(FindStreetListOrderFault(records).has_value());
    }
}

TEST(StreetMerge, TheDuplicateLineShowsTheFieldsUntrimmed)
{
    const StreetRecord record = StreetRecord::fromBytes(street("ELM ST", "00110").toBytes());
    // Name (28), blank, initials (3, right-justified), two blanks, zip (5), blank, the grid parts.
    EXPECT_EQ(StreetDuplicateLine(record), "ELM ST" + QString(22, ' ') + ' ' + " QM" + "  " + "00110" + ' ' + "   7  A  1");
}

// ---- The sort-in as the window runs it ------------------------------------------------------

const QString SortInConfirm = QStringLiteral("This routine will sort into the main StreetList the ");
const QString SortInDuplicate = QStringLiteral("Found more than one listing under the same StreetName and Zip");
const QString SortInAbort = QStringLiteral("Do you wish to abort this process at the present time?");

class StreetSortIn : public StreetListFiles {
protected:
    StreetSortInResult sortIn()
    {
        StreetSortInHooks hooks;
        // The copy window opens the street list as it closes.
        hooks.copyToStations = [this] {
            ++copies;
            EXPECT_FALSE(s.catalogue.isOpen(30));
            s.catalogue.OpenStreetListFiles();
        };
        return SortInStreetAdditions(s, hooks);
    }
    bool workFileExists() const { return QFileInfo::exists(StreetSortInWorkPath(s)); }
    int copies = 0;
};

TEST_F(StreetSortIn, WithoutAdditionsOnlyTellsSo)
{
    writeList({street("MAIN ST", "00110")});
    openList();
    const QByteArray before = list();
    ts.dialogs.answer(Answer::Ok, "There are no add-on entries shown as needing sorted into your list.");
    EXPECT_EQ(sortIn(), StreetSortInResult::NotRun);
    EXPECT_EQ(list(), before);
    EXPECT_EQ(ts.progress.shows, 0);
}

TEST_F(StreetSortIn, ASingleStationsListIsReplacedInOrderAndReopenedWithoutTheCopyWindow)
{
    writeList({street("ASH CT", "00110"), street("MAIN ST", "00110"), street("ZEPHYR CT", "00120")});
    writeAdditions({street("BIRCH LN", "00110"), street("A VERY LONG STREET NAME CUT T", "00120")});
    openList();
    s.stations.StationCount = 1;
    ts.dialogs.answer(Answer::Ok, SortInConfirm + "2 items");
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()), QStringList({"A VERY LONG STREET NAME CUT 00120", "ASH CT 00110",
                                                 "BIRCH LN 00110", "MAIN ST 00110", "ZEPHYR CT 00120"}));
    EXPECT_FALSE(QFileInfo::exists(s.paths.AddStrtsPath));
    EXPECT_FALSE(workFileExists());
    EXPECT_EQ(copies, 0);
    EXPECT_TRUE(s.catalogue.isOpen(30));
    EXPECT_FALSE(ts.progress.showing);
    EXPECT_EQ(ts.progress.captions.first(), "First making temporary copy of StreetList");
    EXPECT_TRUE(ts.progress.captions.contains("Loading street names into sort arrays, while pre-sorting"));
    EXPECT_EQ(ts.progress.captions.last(), "Writing newly sorted file back to Disk . . . Standby");
    EXPECT_EQ(ts.progress.values.last(), 100);
    // The station's lookups read the new list through the reopened file.
    StationStreetFiles files(s);
    EXPECT_EQ(FindStreetCityAndGrid(files, "BIRCH LN", "00110").GridText, "[7A1]");
    ASSERT_NE(files.streetList(), nullptr);
    EXPECT_FALSE(FindStreetListOrderFault(*files.streetList()).has_value());
    // The local work files stay for review.
    EXPECT_EQ(contentOf(s.folders.LocalDataFolder + "AddStrts.Bak").size(), 2 * StreetRecord::Length);
    EXPECT_EQ(contentOf(s.folders.LocalDataFolder + "StrtLst2.Tmp"), list());
}

TEST_F(StreetSortIn, EscapeThenYesLeavesBothFilesAsTheyWereAndANewSortInCanRunAtOnce)
{
    writeList({street("ELM ST", "00110"), street("MAIN ST", "00110")});
    writeAdditions({street("ELM ST", "00110", "TL"), street("OAK AVE", "00120")});
    openList();
    const QByteArray listBefore = list();
    const QByteArray additionsBefore = additions();
    ts.dialogs.answer(Answer::Ok, SortInConfirm)
        .answerOption(0, SortInDuplicate)
        .answer(Answer::No, SortInAbort)
        .answerOption(0, SortInDuplicate)
        .answer(Answer::Yes, SortInAbort);
    EXPECT_EQ(sortIn(), StreetSortInResult::Aborted);
    EXPECT_EQ(list(), listBefore);
    EXPECT_EQ(additions(), additionsBefore);
    EXPECT_FALSE(workFileExists());
    EXPECT_TRUE(s.catalogue.isOpen(30));
    EXPECT_EQ(ts.dialogs.transcript()[1].title, "Oops, duplicate entries");
    EXPECT_EQ(ts.dialogs.transcript()[2].title, "Sorting in added streets . . .");

    ts.dialogs.answer(Answer::Ok, SortInConfirm).answerOption(1, SortInDuplicate);
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()), QStringList({"ELM ST 00110", "MAIN ST 00110", "OAK AVE 00120"}));
}

// Another station appends a street while this one waits in the duplicate question.
class StreetSortInWithAppender : public StreetSortIn {
protected:
    void appendWhileAsked(int option)
    {
        ts.dialogs.setFallback([this, option](const DialogRequest& request) {
            EXPECT_TRUE(request.text.contains(SortInDuplicate)) << request.text.toStdString();
            AppendStreetAddition(other.station(), street("NEW WAY", "00130"));
            return DialogReply{option, {}, true};
        });
    }
    TestStation other{ts};
};

TEST_F(StreetSortInWithAppender, AStreetAppendedDuringTheSortInWaitsInANewAddStrts)
{
    writeList({street("ELM ST", "00110")});
    writeAdditions({street("ELM ST", "00110", "TL")});
    openList();
    ts.dialogs.answer(Answer::Ok, SortInConfirm);
    appendWhileAsked(2);
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()), QStringList({"ELM ST 00110"}));
    EXPECT_EQ(StreetRecord::fromBytes(list()).City, " TL");
    EXPECT_EQ(namesAndZips(additions()), QStringList({"NEW WAY 00130"}));
}

// Copying the taken streets back into AddStrts and then removing the work file would
// leave them in both files if the station were killed in between.
TEST_F(StreetSortInWithAppender, AnAbortWithStreetsAddedMeanwhileLeavesTheTakenOnesWaitingInTheWorkFile)
{
    writeList({street("ELM ST", "00110")});
    writeAdditions({street("ELM ST", "00110", "TL"), street("ASH CT", "00120")});
    openList();
    const QByteArray listBefore = list();
    const QByteArray additionsBefore = additions();
    ts.dialogs.answer(Answer::Ok, SortInConfirm);
    appendWhileAsked(0);
    ts.dialogs.answer(Answer::Yes, SortInAbort);
    EXPECT_EQ(sortIn(), StreetSortInResult::Aborted);
    EXPECT_EQ(list(), listBefore);
    EXPECT_EQ(additions(), street("NEW WAY", "00130").toBytes());
    EXPECT_EQ(contentOf(StreetSortInWorkPath(s)), additionsBefore);

    // The next sort-in counts and sorts in both, the work file's streets first (so the
    // pair kept both ways is asked about again with AddStrts's).
    ts.dialogs.setFallback(nullptr);
    ts.dialogs.answer(Answer::Ok, SortInConfirm + "3 items")
        .answerOption(3, SortInDuplicate)
        .answerOption(3, SortInDuplicate);
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()), QStringList({"ASH CT 00120", "ELM ST 00110", "ELM ST 00110", "NEW WAY 00130"}));
    EXPECT_FALSE(QFileInfo::exists(s.paths.AddStrtsPath));
    EXPECT_FALSE(workFileExists());
}

// As above, with AddStrts alone out of reach from the moment the street is appended
// until the clerk is asked about it: the abort's give-back never takes it for an empty
// AddStrts, which its rename would replace with the streets it took.
TEST_F(StreetSortInWithAppender, AnAbortNeverGivesTheStreetsBackOverAnAddStrtsOutOfReach)
{
    s.catalogue.setMainWindowUp();
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        QFile::remove(StreetSortInWorkPath(s));
        writeList({street("ELM ST", "00110")});
        writeAdditions({street("ELM ST", "00110", "TL"), street("ASH CT", "00120")});
        openList();
        const QByteArray listBefore = list();
        const QByteArray additionsBefore = additions();
        const QString addPath = s.paths.AddStrtsPath;
        const QString aside = addPath + QStringLiteral(".away");
        bool away = false;
        qsizetype askedBefore = 0;
        FailingServer server(ts.netDataFolder());
        server.downFor = [&](FileCall, const QString& path) {
            if (away && ts.dialogs.transcript().size() > askedBefore) {
                away = false;
                QFile::rename(aside, addPath);
            }
            return away && path == addPath;
        };
        ts.dialogs.setFallback([&](const DialogRequest& request) {
            EXPECT_TRUE(request.text.contains(SortInDuplicate)) << request.text.toStdString();
            AppendStreetAddition(other.station(), street("NEW WAY", "00130"));
            EXPECT_TRUE(QFile::rename(addPath, aside));
            away = true;
            // Back once the clerk is asked after the abort's question.
            askedBefore = ts.dialogs.transcript().size() + 1;
            return DialogReply{0, {}, true};
        });
        ts.dialogs.answer(Answer::Ok, SortInConfirm)
            .answer(Answer::Yes, SortInAbort)
            .answer(answer, QStringLiteral("AddStrts file.  Do you wish to try again?"));
        if (answer == Answer::No)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("The sort-in was stopped by error # "));
        EXPECT_EQ(sortIn(), answer == Answer::Yes ? StreetSortInResult::Aborted : StreetSortInResult::Failed);
        ts.dialogs.setFallback(nullptr);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(list(), listBefore);
        EXPECT_EQ(additions(), street("NEW WAY", "00130").toBytes()) << "the street added meanwhile is kept";
        EXPECT_EQ(contentOf(StreetSortInWorkPath(s)), additionsBefore) << "the streets taken still wait";
        ts.dialogs.clear();
    }
}

// The streets waiting are counted from the files as the server has them: AddStrts out
// of reach as they are counted is asked about, never told as "no add-on entries".
TEST_F(StreetSortIn, StreetsOutOfReachAreNeverCountedAsNone)
{
    writeList({street("MAIN ST", "00110")});
    writeAdditions({street("BIRCH LN", "00110"), street("OAK AVE", "00120")});
    openList();
    s.catalogue.setMainWindowUp();
    s.stations.StationCount = 1;
    const QString asked = QStringLiteral("AddStrts file.  Do you wish to try again?");
    ts.dialogs.answer(Answer::No, asked);
    {
        OutageAtTheLook outage(ts.netDataFolder(), s.paths.AddStrtsPath, ts.dialogs);
        EXPECT_EQ(sortIn(), StreetSortInResult::Failed);
        EXPECT_TRUE(outage.wentDown());
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().size(), 1);
    EXPECT_EQ(namesAndZips(additions()), QStringList({"BIRCH LN 00110", "OAK AVE 00120"}));
    ts.dialogs.answer(Answer::Yes, asked).answer(Answer::Ok, SortInConfirm + "2 items");
    {
        OutageAtTheLook outage(ts.netDataFolder(), s.paths.AddStrtsPath, ts.dialogs);
        EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(namesAndZips(list()), QStringList({"BIRCH LN 00110", "MAIN ST 00110", "OAK AVE 00120"}));
}

// The server stops answering once the new list is merged, before the work file is
// emptied with it: the work file out of reach is asked about, never taken for gone,
// which replaced the list alone and left its streets waiting as well as listed.
TEST_F(StreetSortIn, AWorkFileOutOfReachAsTheListIsReplacedIsNeverTakenForGone)
{
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        writeList({street("MAIN ST", "00110")});
        writeAdditions({street("BIRCH LN", "00110"), street("OAK AVE", "00120")});
        openList();
        s.catalogue.setMainWindowUp();
        s.stations.StationCount = 1;
        const QByteArray listBefore = list();
        const QByteArray additionsBefore = additions();
        bool down = false;
        bool wentDown = false;
        qsizetype askedBefore = 0;
        FailingServer server(ts.netDataFolder());
        // Down from the write of the merged list until the clerk is asked.
        server.downFor = [&](FileCall call, const QString& path) {
            if (!wentDown && call == FileCall::Write && path.endsWith(QStringLiteral("StrtLst2.Tmp"))) {
                down = wentDown = true;
                askedBefore = ts.dialogs.transcript().size();
            }
            if (down && ts.dialogs.transcript().size() > askedBefore)
                down = false;
            return down;
        };
        ts.dialogs.answer(Answer::Ok, SortInConfirm)
            .answer(answer, QStringLiteral("AddStrts.Srt file.  Do you wish to try again?"));
        if (answer == Answer::No)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("The sort-in was stopped by error # "));
        EXPECT_EQ(sortIn(), answer == Answer::Yes ? StreetSortInResult::Done : StreetSortInResult::Failed);
        EXPECT_TRUE(wentDown);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        if (answer == Answer::Yes) {
            EXPECT_EQ(namesAndZips(list()), QStringList({"BIRCH LN 00110", "MAIN ST 00110", "OAK AVE 00120"}));
            EXPECT_TRUE(additions().isEmpty());
        } else {
            EXPECT_EQ(list(), listBefore);
            EXPECT_EQ(additions(), additionsBefore) << "the streets still wait, once";
        }
        EXPECT_FALSE(workFileExists()) << "the sorted-in streets wait again";
        ts.dialogs.clear();
    }
}

TEST_F(StreetSortIn, AFailureTellsTheFileAndKeepsTheAdditions)
{
    writeAdditions({street("ELM ST", "00110")});
    const QByteArray before = additions();
    ts.dialogs.answer(Answer::Ok, SortInConfirm)
        .answer(Answer::Yes, "error while attempting to peruse the network")
        .answer(Answer::Ok, "The sort-in was stopped by error # 53");
    EXPECT_EQ(sortIn(), StreetSortInResult::Failed);
    EXPECT_TRUE(ts.dialogs.lastText().contains(s.paths.StreetFilePath)) << ts.dialogs.lastText().toStdString();
    EXPECT_EQ(additions(), before);
    EXPECT_FALSE(workFileExists());
}

TEST_F(StreetSortIn, StreetsLeftInTheWorkFileByAStoppedSortInAreMergedOnce)
{
    writeList({street("MAIN ST", "00110")});
    writeAdditions({street("OAK AVE", "00120")});
    // Stopped after its new list was in place, a sort-in leaves streets the list holds.
    test::writeExactly(StreetSortInWorkPath(s), street("BIRCH LN", "00110").toBytes() + list());
    openList();
    // Counted with AddStrts's: the streets the list does not hold yet.
    ts.dialogs.answer(Answer::Ok, SortInConfirm + "2 items");
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()), QStringList({"BIRCH LN 00110", "MAIN ST 00110", "OAK AVE 00120"}));
    EXPECT_FALSE(workFileExists());
}

// A sort-in stopped after writing its temporaries but before its list of renames
// leaves the temporary that was to empty the work file, with no set to finish: the
// next sort-in takes the work file's streets up and never empties it with that.
TEST_F(StreetSortIn, ATemporaryLeftWithoutItsListOfRenamesNeverEmptiesTheWorkFile)
{
    writeList({street("MAIN ST", "00110")});
    test::writeExactly(StreetSortInWorkPath(s), street("BIRCH LN", "00110").toBytes());
    test::writeExactly(s.folders.NetDataFolder + QStringLiteral(".AddStrts.Srt.0123456789abcdef.new"), QByteArray());
    openList();
    ts.dialogs.answer(Answer::Ok, SortInConfirm + "1 items");
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()), QStringList({"BIRCH LN 00110", "MAIN ST 00110"}));
    EXPECT_FALSE(workFileExists());
    EXPECT_TRUE(QDir(s.folders.NetDataFolder).entryList({QStringLiteral(".AddStrts.Srt.*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// A station killed while appending a street leaves the append in its write intent;
// the sort-in renames AddStrts away, and the intent must go with the streets taken,
// not into the new AddStrts (where it once put zero records before the next street).
TEST_F(StreetSortIn, AnAppendLeftInItsWriteIntentIsSortedInAndNeverLandsInTheNewAddStrts)
{
    writeList({street("MAIN ST", "00110")});
    writeAdditions({street("ASH CT", "00110"), street("ELM ST", "00110"), street("OAK AVE", "00120")});
    test::leaveWriteIntent(s.paths.AddStrtsPath, 3 * StreetRecord::Length, street("BIRCH LN", "00110").toBytes());
    openList();
    s.stations.StationCount = 1;
    ts.dialogs.answer(Answer::Ok, SortInConfirm);
    ASSERT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(namesAndZips(list()),
              QStringList({"ASH CT 00110", "BIRCH LN 00110", "ELM ST 00110", "MAIN ST 00110", "OAK AVE 00120"}));

    AppendStreetAddition(s, street("NEW WAY", "00130"));
    EXPECT_EQ(additions(), street("NEW WAY", "00130").toBytes());
    EXPECT_FALSE(writeIntentPending(s.paths.AddStrtsPath));
}

TEST_F(StreetSortIn, ASortInRunningAtAnotherStationIsNotJoined)
{
    writeList({street("MAIN ST", "00110")});
    writeAdditions({street("OAK AVE", "00120")});
    openList();
    TestStation other(ts);
    ExclusiveWriteSection running(other.station(), StreetSortInWorkPath(other.station()));
    const QByteArray before = additions();
    ts.dialogs.answer(Answer::Ok, SortInConfirm).answer(Answer::Ok, "Another station is sorting added streets");
    EXPECT_EQ(sortIn(), StreetSortInResult::NotRun);
    EXPECT_EQ(additions(), before);
}

// ---- Sort-ins stopped on the way -------------------------------------------------------------

// What a kill leaves: nothing of the sort-in's own undoing.
struct Killed {};

struct StoppedSortInCase {
    const char* what;
    bool leftOverFirst;     // a sort-in was stopped once it had taken AddStrts, and a street was added since
    bool addedMeanwhile;    // another station adds a street once this sort-in has taken AddStrts
    bool userAborts;        // the user aborts at the duplicate question
    bool failsAfterTaking;  // a write fails once AddStrts is taken
};

const char* stepName(StreetSortInStep step)
{
    switch (step) {
    case StreetSortInStep::AdditionsTaken:
        return "AddStrts taken";
    case StreetSortInStep::ListReplaced:
        return "new list in place";
    case StreetSortInStep::AdditionsPutBack:
        return "streets put back";
    }
    return "?";
}

using RecordCounts = std::map<QByteArray, int>;

void countRecords(const QByteArray& bytes, RecordCounts& into)
{
    for (qsizetype at = 0; at + StreetRecord::Length <= bytes.size(); at += StreetRecord::Length)
        ++into[bytes.mid(at, StreetRecord::Length)];
}

// Two stations of one network, each with its own copy of the street list, AddStrts
// holding streets added at the first, and a sort-in of the first stopped at its n-th
// step. The dialogs answer as the user would: the confirmation yes, a duplicate kept
// both ways (so a street sorted in twice shows in the list), unless the case aborts.
class StoppedSortInTrial {
public:
    explicit StoppedSortInTrial(const StoppedSortInCase& c)
        : c_(c)
    {
        for (TestStation* t : {&a_, &b_}) {
            t->station().catalogue.readViews().setSettleMilliseconds(0);
            writeExactly(t->station().paths.StreetFilePath, street("MAIN ST", "00110").toBytes());
        }
        added_ = {street("ASH CT", "00120"), street("MAIN ST", "00110", "TL"), street("BIRCH LN", "00130")};
        writeExactly(a_.station().paths.AddStrtsPath, streetBytes(added_));
        if (c.leftOverFirst) {
            streetSortInStepHook = [](StreetSortInStep) { throw Killed{}; };
            EXPECT_THROW(sortIn(a_, false), Killed);
            add(street("NEW WAY", "00140"));
        }
    }
    ~StoppedSortInTrial()
    {
        streetSortInStepHook = nullptr;
        fileSetRenamedHook = nullptr;
    }

    // The sort-in under test, stopped at its n-th step; false when it ended before.
    bool runStoppedAt(int n)
    {
        int reached = 0;
        bool acted = false;
        streetSortInStepHook = [&](StreetSortInStep step) {
            if (++reached == n) {
                stoppedAt_ = stepName(step);
                throw Killed{};
            }
            if (step != StreetSortInStep::AdditionsTaken || acted)
                return;
            acted = true;
            if (c_.addedMeanwhile)
                add(street("NEW WAY", "00140"));
            if (c_.failsAfterTaking)
                throw FileError(err::DiskFull, a_.station().paths.StreetFilePath);
        };
        // Between the renames that put the new list in place and empty the work file.
        fileSetRenamedHook = [&](const QString& replaced) {
            if (++reached == n) {
                stoppedAt_ = QStringLiteral("renamed ") + QFileInfo(replaced).fileName();
                throw Killed{};
            }
        };
        bool stopped = false;
        try {
            sortIn(a_, c_.userAborts);
        } catch (const Killed&) {
            stopped = true;
        }
        streetSortInStepHook = nullptr;
        fileSetRenamedHook = nullptr;
        return stopped;
    }

    StreetSortInResult recoverAt(int station) { return sortIn(station == 0 ? a_ : b_, false); }

    QString stoppedAt() const { return stoppedAt_; }

    // What the verifier of the station runs holds after every kill, once each station
    // has opened its street list again: no street twice among the streets waiting
    // (AddStrts and the work file) or in one list, none both waiting and in a list,
    // and every street added either waiting or in a list. After a sort-in at
    // `sortedInAt`, no street waits that its list lacks.
    void expectEachStreetOnceAndNoneLost(int sortedInAt = -1)
    {
        for (TestStation* t : {&a_, &b_}) {
            t->station().catalogue.CloseStreetListFiles();
            t->station().catalogue.OpenStreetListFiles();
            t->station().catalogue.CloseStreetListFiles();
        }
        RecordCounts waiting, listed, sortedIn;
        if (sortedInAt >= 0)
            countRecords(contentOf((sortedInAt == 0 ? a_ : b_).station().paths.StreetFilePath), sortedIn);
        countRecords(contentOf(a_.station().paths.AddStrtsPath), waiting);
        countRecords(contentOf(StreetSortInWorkPath(a_.station())), waiting);
        for (const auto& [record, times] : waiting)
            EXPECT_EQ(times, 1) << "waiting: " << namesAndZips(record).join(',').toStdString();
        for (TestStation* t : {&a_, &b_}) {
            RecordCounts list;
            countRecords(contentOf(t->station().paths.StreetFilePath), list);
            for (const auto& [record, times] : list) {
                EXPECT_EQ(times, 1) << "in a list: " << namesAndZips(record).join(',').toStdString();
                EXPECT_FALSE(waiting.count(record))
                    << "both waiting and in a list: " << namesAndZips(record).join(',').toStdString();
                ++listed[record];
            }
        }
        for (const StreetRecord& street : added_)
            EXPECT_TRUE(waiting.count(street.toBytes()) || listed.count(street.toBytes()))
                << "lost: " << street.StreetName.toStdString();
        if (sortedInAt >= 0) {
            for (const auto& [record, times] : waiting)
                EXPECT_TRUE(sortedIn.count(record)) << "still waiting: " << namesAndZips(record).join(',').toStdString();
        }
    }

private:
    void add(const StreetRecord& record)
    {
        AppendStreetAddition(b_.station(), record);
        added_.push_back(record);
    }

    StreetSortInResult sortIn(TestStation& t, bool aborting)
    {
        t.dialogs.setFallback([aborting](const DialogRequest& request) {
            if (request.kind == DialogKind::Options)
                return DialogReply{aborting ? 0 : 3, {}, true};
            if (request.buttons == Buttons::OkCancel)
                return DialogReply{int(Answer::Ok), {}, true};
            return DialogReply{int(request.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes), {}, true};
        });
        StreetSortInHooks hooks;
        hooks.copyToStations = [&t] { t.station().catalogue.OpenStreetListFiles(); };
        return SortInStreetAdditions(t.station(), hooks);
    }

    StoppedSortInCase c_;
    TestStation a_;
    TestStation b_{a_};
    std::vector<StreetRecord> added_;
    QString stoppedAt_;
};

// A sort-in stopped at any of its steps, on its own or after a failure or an abort,
// leaves no street twice and none lost; and the next sort-in, of this station or of
// another, sorts every street waiting in once.
TEST(StoppedStreetSortIn, AtEveryStepLeavesEachStreetOnceAndTheNextSortInTakesAllUp)
{
    const std::vector<StoppedSortInCase> cases = {
        {"a sort-in", false, false, false, false},
        {"a sort-in, a street added meanwhile", false, true, false, false},
        {"a sort-in the user aborts", false, false, true, false},
        {"a sort-in the user aborts, a street added meanwhile", false, true, true, false},
        {"a sort-in whose write fails, a street added meanwhile", false, true, false, true},
        {"a sort-in taking up a stopped one's streets, a street added since", true, false, false, false},
        {"a sort-in taking up a stopped one's streets, the user aborts", true, false, true, false},
    };
    for (const StoppedSortInCase& c : cases) {
        for (int recoverer : {0, 1}) {
            for (int n = 1;; ++n) {
                ASSERT_LT(n, 20) << "the sort-in never ends";
                StoppedSortInTrial trial(c);
                const bool stopped = trial.runStoppedAt(n);
                const std::string at = stopped ? "stopped at " + trial.stoppedAt().toStdString() : "not stopped";
                SCOPED_TRACE(std::string(c.what) + ", " + at + ", then sorted in at station " + std::to_string(recoverer));
                trial.expectEachStreetOnceAndNoneLost();
                EXPECT_NE(trial.recoverAt(recoverer), StreetSortInResult::Failed);
                trial.expectEachStreetOnceAndNoneLost(recoverer);
                if (!stopped)
                    break;
            }
        }
    }
}

// ---- The other stations' copies ------------------------------------------------------------

// This station on C: and two others of the network settings on G: and H:, each with
// a street list in its tree; a drive of no listed station on I:.
class StreetSortInStations : public StreetSortIn {
protected:
    void SetUp() override
    {
        s.config.driveMounts.insert("C:", ts.root());
        s.resolveFoldersAndPaths();
        StreetSortIn::SetUp();
        s.stations.StationCount = 3;
        s.stations.StationNames[1] = "Ann Lee";
        s.stations.StationNames[2] = "Bob Jones";
        s.stations.StationNames[3] = "Cy Moss";
        mount(b, "G:", "Bob Jones");
        mount(c, "H:", "Cy Moss");
        mount(stranger, "I:", "Stranger");
        writeList({street("MAIN ST", "00110")});
        writeAdditions({street("OAK AVE", "00120")});
        openList();
        for (TestStation* other : {&b, &c, &stranger})
            copyListTo(*other, list());
    }
    void mount(TestStation& other, const QString& letter, const QByteArray& name)
    {
        other.writeFile("local/LclData/LclSttng", "F:\r\nx\r\n" + name + "\r\n 0 \r\n");
        s.config.driveMounts.insert(letter, other.localRoot());
    }
    void copyListTo(TestStation& other, const QByteArray& bytes)
    {
        const QString path = other.writeFile("local/TEST.str", bytes);
        test::stampFile(path, QFileInfo(s.paths.StreetFilePath).lastModified());
    }
    TestStation b{ts};
    TestStation c{ts};
    TestStation stranger{ts};
};

TEST_F(StreetSortInStations, CopiesOfTheSameLengthAndTimeMatchAndTheNewListIsOfferedForCopying)
{
    // A stranger's drive is not looked at, whatever it holds.
    copyListTo(stranger, "something else entirely");
    ts.dialogs.answer(Answer::Ok, SortInConfirm);
    EXPECT_EQ(sortIn(), StreetSortInResult::Done);
    EXPECT_EQ(copies, 1);
}

TEST_F(StreetSortInStations, ADifferingCopyAsksAndNoStopsWithNothingChanged)
{
    copyListTo(c, list() + street("ZED ST", "00110").toBytes());
    const QByteArray before = additions();
    ts.dialogs.answer(Answer::Ok, SortInConfirm).answer(Answer::No, "you presently have non-matching StreetList files");
    EXPECT_EQ(sortIn(), StreetSortInResult::NotRun);
    const DialogRequest& asked = ts.dialogs.transcript().last();
    EXPECT_EQ(asked.title, "Oh oh, discrepancy found !!!");
    EXPECT_EQ(asked.buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(asked.text.contains("C:  1 records long, last revised ")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("G:  1 records long")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("H:  2 records long")) << asked.text.toStdString();
    EXPECT_FALSE(asked.text.contains("I:"));
    EXPECT_EQ(additions(), before);
    EXPECT_EQ(copies, 0);
}

// ---- The hand maintenance ----------------------------------------------------------------

TEST_F(StreetListFiles, AnAdditionIsAppendedAfterTheLastWholeRecordWithItsFieldsJustified)
{
    writeExactly(s.paths.AddStrtsPath, street("ELM ST", "00110").toBytes() + QByteArray("torn"));
    const StreetRecord added = MakeStreetAddition("Thirty Characters Long Street", "00120", "qm", "829", "J", "7");
    AppendStreetAddition(s, added);
    const QByteArray bytes = additions();
    ASSERT_EQ(bytes.size(), 2 * StreetRecord::Length);
    EXPECT_EQ(bytes.mid(StreetRecord::Length), QByteArray("Thirty Characters Long Stree00120 qm 829  J  7\r\n"));
}

TEST_F(StreetListFiles, ACityTakesTheLastCitysSpacerAndTailOrABlankAndALineEnd)
{
    writeCities({CityRecord{"QM", "-", "QUILLMERE, WF", "|;"}});
    AppendCityRecord(s, "nw", "A CITY NAME LONGER THAN TWENTY-SIX, WF");
    EXPECT_EQ(contentOf(s.paths.CityFilePath).mid(CityRecord::Length),
              QByteArray("nw -A CITY NAME LONGER THAN TW|;"));
    writeCities({});
    AppendCityRecord(s, "NW", "NEW TOWN, WF");
    EXPECT_EQ(contentOf(s.paths.CityFilePath), QByteArray("NW  NEW TOWN, WF") + QByteArray(14, ' ') + "\r\n");
    ASSERT_TRUE(FindCityByInitials(s, " nw").has_value());
    EXPECT_FALSE(FindCityByInitials(s, "QM").has_value());
}

TEST_F(StreetListFiles, ACityChangeRewritesTheRecordsOfTheZipOnly)
{
    writeList({street("ASH CT", "00110", "TL"), street("ELM ST", "00120", "QM"), street("MAIN ST", "00110", "NW"),
               street("OAK AVE", "00130", "TL")});
    const QByteArray before = list();
    const CityChangeCounts counts = ChangeCityOfZip(s, "00110", "nw", &ts.progress);
    EXPECT_EQ(counts.matching, 2);
    EXPECT_EQ(counts.changed, 1);
    const QByteArray after = list();
    ASSERT_EQ(after.size(), before.size());
    const QByteArray first = street("ASH CT", "00110", "nw").toBytes();
    EXPECT_EQ(after.left(StreetRecord::Length), first);
    EXPECT_EQ(after.mid(StreetRecord::Length, StreetRecord::Length), before.mid(StreetRecord::Length, StreetRecord::Length));
    EXPECT_EQ(after.mid(2 * StreetRecord::Length, StreetRecord::Length), street("MAIN ST", "00110", "nw").toBytes());
    EXPECT_EQ(after.mid(3 * StreetRecord::Length), before.mid(3 * StreetRecord::Length));
    EXPECT_EQ(ts.progress.values, QList<int>({25, 50, 75, 100}));
}

TEST(StreetMaintenanceRules, ZipsAndCityNames)
{
    for (const auto& [zip, valid] : std::vector<std::pair<QString, bool>>{
             {"00110", true}, {"0011", false}, {"001100", false}, {"0011a", false}, {"-1234", false}, {"", false}})
        EXPECT_EQ(IsFiveDigitZip(zip), valid) << zip.toStdString();
    for (const auto& [name, valid] : std::vector<std::pair<QString, bool>>{{"PANAMA CITY, FL", true},
                                                                         {"PANAMA CITY FL", false},
                                                                         {"PANAMA CITY, FLA", false},
                                                                         {"PANAMA CITY,FL", false},
                                                                         {", FL", false},
                                                                         {"AB, FL", true}})
        EXPECT_EQ(IsCityNameWithState(name), valid) << name.toStdString();
}

} // namespace
} // namespace wf
