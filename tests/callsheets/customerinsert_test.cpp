/*
 * Proves that picking a line in a callsheet's customer match list puts the right job's texts into
 * the sheet, or refuses and says why. The first tests call the text rules directly, with no
 * window. The fixture tests write small job, archive, advisory and customer files, search from a
 * box, pick a line by key or mouse and read the boxes back. A line leads to its job by a record
 * number, so the numbers in the customer file must agree with the order of the jobs written.
 * Dialog answers are queued before the action that raises the dialog. The last test runs the same
 * lookup over the sample data.
 */
#include "callsheet_fixture.h"

#include "callsheets/customerinsertion.h"
#include "callsheets/ui/customerinsert.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/text.h"
#include "files/blacklist.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "customers/ui/frmblacklist.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "files/ponumber.h"
#include "jobs/unitdb.h"
#include "platform/dialogs.h"
#include "support/customer_dbase.h"
#include "support/recording_sound.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <vector>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// ---- The rules without a window ----------------------------------------------------

TEST(ExtractPoNumber, FindsTheReferenceTheNameCarries)
{
    struct Case {
        QString name;
        QString po;
    };
    // The text after the "#" comes back without its blanks, so "Dsptch# 88-2  " gives "88-2". For
    // a deductible the place counts: "SMITH, JOHN" has 11 characters, so 19 blanks put the "$" at
    // the 31st, which is accepted, while a single blank puts it at the 13th, which is not.
    const Case cases[] = {
        {QStringLiteral("TALBOT,#ROBERTA"), QString()},  // "#" as the 8th character
        {QStringLiteral("TALBOT, ROBERTA #4471"), QStringLiteral("4471")},
        {QStringLiteral("BARLOW, MARY     PO# 20417"), QStringLiteral("20417")},
        {QStringLiteral("SMITH, JOHN  Dsptch# 88-2  "), QStringLiteral("88-2")},
        {QStringLiteral("SMITH, JOHN") + QString(19, QLatin1Char(' ')) + QStringLiteral("$75 DEDUCTIBLE"),
         QStringLiteral("$75 DEDUCTIBLE")},
        // The amount too early in the name, or no DEDUCTIBLE: nothing.
        {QStringLiteral("SMITH, JOHN $75 DEDUCTIBLE"), QString()},
        {QStringLiteral("SMITH, JOHN") + QString(19, QLatin1Char(' ')) + QStringLiteral("$75 FEE"), QString()},
        {QStringLiteral("SMITH, JOHN"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ExtractPoNumber(c.name), c.po);
    }
}

TEST(RecallName, CountsTheReferenceOnRightAlignedInFiftyCharacters)
{
    struct Case {
        QString name;
        QString expected;
    };
    // Builds the expected 50 characters. For "SMITH, JOHN" (11) and "RECALL # 4471-3" (15) it puts
    // 24 blanks between them. The two texts together must not be longer than 50.
    const auto aligned = [](const QString& left, const QString& right) {
        return left + QString(50 - left.size() - right.size(), QLatin1Char(' ')) + right;
    };
    // A reference without a suffix counts as the first job, so 4471 becomes 4471-2. A name that is
    // already a recall goes on counting, from -3 to -4, and a name with no reference comes back as
    // it was, without padding.
    const Case cases[] = {
        {QStringLiteral("SMITH, JOHN  PO# 4471-2"), aligned(QStringLiteral("SMITH, JOHN"),
                                                             QStringLiteral("RECALL # 4471-3"))},
        {QStringLiteral("SMITH, JOHN  PO# 4471"), aligned(QStringLiteral("SMITH, JOHN"),
                                                           QStringLiteral("RECALL # 4471-2"))},
        {QStringLiteral("SMITH, JOHN    RECALL # 4471-3"), aligned(QStringLiteral("SMITH, JOHN"),
                                                                    QStringLiteral("RECALL # 4471-4"))},
        {QStringLiteral("SMITH, JOHN"), QStringLiteral("SMITH, JOHN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(RecallCustomerName(c.name), c.expected);
    }
}

TEST(DataSetMerge, ConflictsAndMergesBoxByBox)
{
    test::ScriptedDialogHost dialogs;
    DataSetTexts inserted;
    // The block's order is name, address, city and two telephones. The second telephone is left
    // empty on purpose, to test what an empty new text does to a filled box.
    inserted.Block = {QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST"), QStringLiteral("ELKTON"),
                      QStringLiteral("555-0101"), QString()};
    DataSetTexts boxes;
    EXPECT_FALSE(DataSetConflicts(boxes, inserted, false));
    // "smi" is the start of "SMITH, JOHN" apart from letter case, so it counts as the search text
    // and not as a conflict.
    boxes.Block[0] = QStringLiteral("smi");
    EXPECT_FALSE(DataSetConflicts(boxes, inserted, false));
    // "9 ELM" is not the start of "12 OAK ST", so inserting would lose something typed.
    boxes.Block[1] = QStringLiteral("9 ELM");
    EXPECT_TRUE(DataSetConflicts(boxes, inserted, false));
    EXPECT_FALSE(DataSetConflicts(boxes, inserted, true));  // the address is not inserted
    boxes.Block[4] = QStringLiteral("555-0199");              // text against an empty new text
    EXPECT_TRUE(DataSetConflicts(boxes, inserted, true));

    // Leaving existing text still completes the name, because "smi" is merely its start. The
    // address and second telephone, which do conflict, stay as typed.
    const DataSetTexts left = MergeDataSet(dialogs, boxes, inserted, DataSetMerge::LeaveExisting, true, true);
    EXPECT_EQ(left.Block[0], QStringLiteral("SMITH, JOHN"));
    EXPECT_EQ(left.Block[1], QStringLiteral("9 ELM"));
    EXPECT_EQ(left.Block[4], QStringLiteral("555-0199"));
    // Writing over also applies an empty new text: the typed second telephone is cleared, not
    // kept.
    const DataSetTexts over = MergeDataSet(dialogs, boxes, inserted, DataSetMerge::WriteOver, true, false);
    EXPECT_EQ(over.Block[1], QStringLiteral("12 OAK ST"));
    EXPECT_EQ(over.Block[4], QString());

    // A deductible carried at the end of the name stays out of the customer block only.
    inserted.Block[0] = QStringLiteral("SMITH, JOHN") + QString(25, QLatin1Char(' ')) + QStringLiteral("$75 DEDUCTIBLE");
    // The fifth argument tells the customer block (true) from the location block (false); the name
    // is cut in the first call and stays whole in the second.
    EXPECT_EQ(MergeDataSet(dialogs, DataSetTexts{}, inserted, DataSetMerge::WriteOver, true, false).Block[0],
              QStringLiteral("SMITH, JOHN"));
    EXPECT_EQ(MergeDataSet(dialogs, DataSetTexts{}, inserted, DataSetMerge::WriteOver, false, false).Block[0],
              inserted.Block[0]);
}

// ---- The window over fixture files ----------------------------------------------------

struct Job {
    qint32 invoice;
    std::array<QString, 10> block;  // customer name .. location telephone 2
    QString type;
    QString make;
    QString moreInfo;
};

// Makes a job whose location name repeats the customer's address, as in "RENTAL AT 12 OAK ST", so
// a test can see which block was inserted. City and first telephone are the same for each job made
// here, so they can't tell two jobs apart; use the name or address for that.
Job job(qint32 invoice, const QString& name, const QString& address, const QString& tel2 = QString())
{
    return Job{invoice,
               {name, address, QStringLiteral("ELKTON, MD"), QStringLiteral("555-0101"), tel2,
                QStringLiteral("RENTAL AT ") + address, QStringLiteral("4 BAY RD  [12 B 3]"),
                QStringLiteral("NORTH EAST, MD"), QStringLiteral("555-0202"), QString()},
               QStringLiteral("WASHER"),
               QStringLiteral("MAYTAG"),
               QString()};
}

// One entry of the customer database: the job's customer block ('C') or location
// block ('L'), from JobsCurrent slot or archived job `number` (source 'C' or 'A'), or
// an advisory (source 'B').
struct Entry {
    QString name;
    QString address;
    QString telephone;
    // The position in its own file, counted from 1, not the invoice number: invoice 1001 written
    // first is number 1.
    qint32 number;
    // Advisories carry 'X' here, as they have neither a customer nor a location block.
    char role;
    char source;
};

// Gives each test a station with one page of four blank callsheets, the first of them in use.
// SetUp writes no jobs or customers, so a test must write its files before it searches.
class CustomerInsertion : public ::testing::Test {
protected:
    // Must stay the first member: cs and station are made from it, and members are built in the
    // order they are declared and destroyed in reverse.
    TestStation ts;
    CallsheetStation cs{ts};
    test::RecordingSound sound;
    Station& station = ts.station();

    void SetUp() override
    {
        // With this on, typing in a box starts a search by itself, which the tests that type a
        // name depend on.
        station.local.AutoCstmrDbaseSearch = true;
        QList<CallsheetRecord> page;
        for (int i = 0; i < 4; ++i)
            page.append(test::namedSheet(QString()));
        // The page has to be on disk before LoadCallsheetPage reads it, and loaded before sheet 1
        // can be taken into use.
        test::writeCallsheetFile(ts, page);
        cs.install();
        cs.set->page.PageFirstSheet = 1;
        cs.set->LoadCallsheetPage(false);
        cs.use(1);
    }
    // Closes the customer files that writeCustomerDatabase left open. This runs before the members
    // are destroyed, while the station still exists.
    void TearDown() override { station.catalogue.CloseCstmrDbaseFiles(); }

    frmCallSheet& w() { return cs.w(1); }
    QString box(int i) { return w().txtBox[i]->text(); }

    // Replaces the whole file; with no bytes it leaves an empty one, which is how tests take the
    // archive's jobs away. A failed ASSERT returns from this helper alone, so the calling test
    // goes on with its failure recorded.
    static void writeWhole(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The ten block texts take record texts 0 to 9, the same numbers as the sheet's boxes. The
    // description is fixed, so the recall test can look for it in box 13.
    static JobRecord recordOf(const Job& j)
    {
        JobRecord r;
        r.InvoiceNumber = j.invoice;
        for (int i = 0; i < 10; ++i)
            r.text(i) = j.block[size_t(i)];
        r.ItemType = j.type;
        r.Make = j.make;
        r.Description = QStringLiteral("NO SPIN");
        r.MoreInfo = j.moreInfo;
        return r;
    }

    // Records follow one another with nothing between, so a job's place in the list, from 1, is
    // its slot. A second call replaces the file: a shorter list makes the later slots disappear,
    // and some tests use that to put the customer database out of date.
    void writeCurrentJobs(const QList<Job>& jobs)
    {
        QByteArray bytes;
        for (const Job& j : jobs)
            bytes += recordOf(j).toRecord();
        writeWhole(station.paths.WipFilePath, bytes);
    }

    void writeArchivedJobs(const QList<Job>& jobs)
    {
        QByteArray arc;
        RecordWriter log;
        for (const Job& j : jobs) {
            // Takes the record's start, counted from 1, and so must come before the record is
            // appended. The first job starts at 1; if it took 200 bytes, the next would start at
            // 201.
            log.int32(qint32(arc.size() + 1));
            ArchivedJobRecord a;
            const JobRecord r = recordOf(j);
            a.InvoiceNumber = r.InvoiceNumber;
            // Archived texts are stored without their padding, unlike those of current jobs, so
            // the insertion tests cover both forms.
            for (int i = 0; i < 16; ++i)
                a.text(i) = TrimBlanks(r.text(i));
            arc += a.toBytes();
        }
        writeWhole(station.paths.WipFileArcPath, arc);
        writeWhole(station.paths.WipFileLogPath, log.data());
    }

    // As with jobs, an advisory's number is its place in this list from 1, and the customer
    // entries with source 'B' must use it.
    void writeAdvisories(const QStringList& names)
    {
        QByteArray bytes;
        for (const QString& name : names) {
            BlackListRecord r;
            r.Nm = name;
            r.Notes = QStringLiteral("WRITES BAD CHECKS");
            bytes += r.toRecord();
        }
        writeWhole(station.paths.BlackListPath, bytes);
    }

    // CstmrDbs and its three indexes in the key order, then opened as at start-up.
    void writeCustomerDatabase(const QList<Entry>& list)
    {
        // The list may be given in any order: writeSmiths puts SMYTHE before SMITHSON.
        std::vector<CustomerDbaseEntry> entries;
        for (const Entry& e : list) {
            CustomerDbaseEntry entry;
            entry.Name = e.name;
            entry.Address = e.address;
            entry.Telephone = e.telephone;
            entry.RecordNumber = e.number;
            entry.Role = e.role;
            entry.Source = e.source;
            entries.push_back(entry);
        }
        test::writeCustomerDatabase(station, entries);
    }

    // Attaches a unit to a job by invoice number, not by slot. The unit is a WHIRLPOOL DRYER while
    // the jobs are MAYTAG WASHERs, so the boxes show which of the two was used. The first unit
    // added appears in the make box as "[UIS # 1]".
    void linkUnit(qint32 invoice)
    {
        UnitInfoDatabase units(station);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        ASSERT_NE(units.AddUnitInfoEntry(invoice, QStringLiteral("DRYER"), QStringLiteral("WHIRLPOOL"),
                                         QStringLiteral("LE5700"), QStringLiteral("SN-1"), QString(), QString(),
                                         QString())
                      .unitID,
                  0);
        units.CloseUnitInfoDatabase();
    }

    // Two current jobs of Smiths, one archived, one advisory.
    void writeSmiths()
    {
        writeCurrentJobs({job(1001, QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST")),
                          job(1002, QStringLiteral("SMYTHE, PAT"), QStringLiteral("1 BAY RD"))});
        writeArchivedJobs({job(901, QStringLiteral("SMITHSON, ANN"), QStringLiteral("2 LAKE DR"))});
        writeAdvisories({QStringLiteral("SMITH HOMES LLC")});
        // Each number must match the position written above: SMYTHE is current job 2, while
        // SMITHSON is job 1 of the archive. The last entry is the location block of current job 1,
        // with name and address cut to 15 characters, as in "RENTAL AT 12 OA".
        writeCustomerDatabase({{QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST"), QStringLiteral("555-0101"), 1, 'C', 'C'},
                               {QStringLiteral("SMYTHE, PAT"), QStringLiteral("1 BAY RD"), QStringLiteral("555-0101"), 2, 'C', 'C'},
                               {QStringLiteral("SMITHSON, ANN"), QStringLiteral("2 LAKE DR"), QStringLiteral("555-0101"), 1, 'C', 'A'},
                               {QStringLiteral("SMITH HOMES LLC"), QString(), QString(), 1, 'X', 'B'},
                               {QStringLiteral("RENTAL AT 12 OA"), QStringLiteral("4 BAY RD  [12 B"), QStringLiteral("555-0202"), 1, 'L', 'C'}});
    }

    // Finds the first line that begins with the text, so give enough of the name to tell lines
    // apart. When none fits it records a failure and returns -1; enterOn would then press Enter on
    // whatever line is current.
    int rowNamed(const QString& start)
    {
        for (int i = 0; i < w().lstDbase->count(); ++i)
            if (w().lstDbase->item(i)->text().startsWith(start))
                return i;
        ADD_FAILURE() << "no line " << start.toStdString();
        return -1;
    }

    // Writes a box as the program does (no search), then searches from it with F1 and
    // goes into the list with a second F1.
    void searchFrom(int i, const QString& text)
    {
        // While this flag is set, a changed box is not taken for typing, so the search below
        // starts from F1 alone and the sheet isn't marked as edited.
        cs.set->page.CallsheetsLoading = true;
        w().txtBox[i]->setText(text);
        cs.set->page.CallsheetsLoading = false;
        w().txtBox[i]->setFocus();
        // Lets the focus change take effect before the key is sent, so F1 reaches the right box.
        QApplication::processEvents();
        cs.press(Qt::Key_F1);
        // A search without matches ends the helper here, before the second F1. Use it just for
        // texts that have at least one match.
        ASSERT_TRUE(w().FormGrown);
        cs.press(Qt::Key_F1);
        ASSERT_EQ(QApplication::focusWidget(), w().lstDbase);
    }
    // Moves to the line with the arrow keys, then Enter (Shift-Enter with Shift).
    void enterOn(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Moves down only. A row above the current one is not reached, and the row must exist,
        // since the loop ends when the list gets there.
        while (w().lstDbase->currentRow() < row)
            cs.press(Qt::Key_Down);
        cs.press(Qt::Key_Return, modifiers);
    }
    // Clicks the middle of the line's rectangle in viewport coordinates, so the line must be
    // scrolled into view first.
    void rightClick(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect r = w().lstDbase->visualItemRect(w().lstDbase->item(row));
        QTest::mouseClick(w().lstDbase->viewport(), Qt::RightButton, modifiers, r.center());
        QApplication::processEvents();
    }
    void leftClick(int row)
    {
        const QRect r = w().lstDbase->visualItemRect(w().lstDbase->item(row));
        QTest::mouseClick(w().lstDbase->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // Boxes missing from the map keep their text; to empty a box, pass it with an empty string.
    // The loading flag keeps this from starting a search.
    void setBoxes(const std::map<int, QString>& texts)
    {
        cs.set->page.CallsheetsLoading = true;
        for (const auto& [i, text] : texts)
            w().txtBox[i]->setText(text);
        cs.set->page.CallsheetsLoading = false;
    }
};

TEST_F(CustomerInsertion, TypingANameListsTheMatchesAndEnterInsertsTheDataSet)
{
    writeSmiths();
    // Taken before the list opens, because the window must come back to exactly this width after
    // the insertion.
    const int width = w().width();
    cs.type(1, 0, QStringLiteral("smith"));
    ASSERT_TRUE(w().FormGrown);
    EXPECT_TRUE(w().lstDbase->isVisible());
    EXPECT_GT(w().width(), width);
    // SMITH, JOHN; SMITH HOMES LLC; SMITHSON, ANN: not SMYTHE.
    EXPECT_EQ(w().lstDbase->count(), 3);
    EXPECT_EQ(box(0), QStringLiteral("SMITH"));

    // One F1 is enough here: typing has already opened the list, so the key moves straight into
    // it.
    cs.press(Qt::Key_F1);
    ASSERT_EQ(QApplication::focusWidget(), w().lstDbase);
    enterOn(rowNamed(QStringLiteral("SMITH, JOHN")));
    // No conflict is asked about, since the typed "SMITH" is the start of the name that replaces
    // it.
    EXPECT_EQ(ts.dialogs.texts(), QStringList());
    EXPECT_EQ(box(0), QStringLiteral("SMITH, JOHN"));
    EXPECT_EQ(box(1), QStringLiteral("12 OAK ST"));
    EXPECT_EQ(box(2), QStringLiteral("ELKTON, MD"));
    EXPECT_EQ(box(3), QStringLiteral("555-0101"));
    EXPECT_EQ(box(5), QString());  // the location block is left alone
    // The job's type WASHER is not carried over: a plain insertion brings the customer block and
    // leaves the item boxes alone.
    EXPECT_EQ(box(10), QString());
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    EXPECT_FALSE(cs.set->page.CallsheetsLoading);
    EXPECT_FALSE(w().FormGrown);
    EXPECT_FALSE(w().lstDbase->isVisible());
    EXPECT_EQ(w().width(), width);
    EXPECT_FALSE(w().GoneToListDbase);
}

TEST_F(CustomerInsertion, NoMatchHidesTheListAndTellsOnlyWhenAsked)
{
    writeSmiths();
    cs.type(1, 0, QStringLiteral("SMI"));
    ASSERT_TRUE(w().FormGrown);
    // Typing on to a name nobody has: the window returns to its width silently.
    cs.type(1, 0, QStringLiteral("X"));
    EXPECT_FALSE(w().FormGrown);
    EXPECT_FALSE(w().lstDbase->isVisible());
    EXPECT_EQ(ts.dialogs.texts(), QStringList());
    // F1 asks for the message.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, no matching items found in your CstmrDbase file"));
    cs.press(Qt::Key_F1);
    // Nothing left pending proves that the message did come; without this check a silent F1 would
    // pass.
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(w().FormGrown);
}

TEST_F(CustomerInsertion, WhatTheSheetHoldsDecidesWhetherTheConflictDialogComes)
{
    writeCurrentJobs({job(1001, QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST"))});
    writeCustomerDatabase({{QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST"), QStringLiteral("555-0101"), 1, 'C', 'C'}});
    struct Case {
        const char* what;
        std::map<int, QString> before;
        QString searched;       // the name box when the search starts
        int option;             // -1: no dialog
        Qt::KeyboardModifiers keys;
        std::array<QString, 5> after;
    };
    const QString oak = QStringLiteral("12 OAK ST");
    const QString elkton = QStringLiteral("ELKTON, MD");
    const QString john = QStringLiteral("SMITH, JOHN");
    const QString tel = QStringLiteral("555-0101");
    const QString typed2 = QStringLiteral("555-7777");
    // The option is the button chosen: 1 writes over, 2 leaves existing text, 3 cancels and 0 is a
    // dialog closed with no choice. "12 OAK ST APT 4" is a conflict although it contains the new
    // address, because the rule asks whether the box holds the start of the new text, not the
    // reverse.
    const Case cases[] = {
        {"empty sheet", {}, QStringLiteral("SMITH"), -1, {}, {john, oak, elkton, tel, QString()}},
        {"start of the name", {}, QStringLiteral("smith, j"), -1, {}, {john, oak, elkton, tel, QString()}},
        {"second telephone kept", {{4, typed2}}, QStringLiteral("SMITH"), 2, {}, {john, oak, elkton, tel, typed2}},
        {"second telephone written over", {{4, typed2}}, QStringLiteral("SMITH"), 1, {}, {john, oak, elkton, tel, QString()}},
        {"apartment woven in", {{1, QStringLiteral("12 OAK ST APT 4")}}, QStringLiteral("SMITH"), 2, {},
         {john, QStringLiteral("12 OAK ST APT 4"), elkton, tel, QString()}},
        {"cancelled", {{4, typed2}}, QStringLiteral("SMITH"), 3, {}, {QStringLiteral("SMITH"), QString(), QString(), QString(), typed2}},
        {"escaped", {{4, typed2}}, QStringLiteral("SMITH"), 0, {}, {QStringLiteral("SMITH"), QString(), QString(), QString(), typed2}},
        // Shift-Enter: typed address and city stay and are no conflict.
        {"name and telephones only", {{1, QStringLiteral("9 ELM ST")}, {2, QStringLiteral("DOVER")}}, QStringLiteral("SMITH"), -1,
         Qt::ShiftModifier, {john, QStringLiteral("9 ELM ST"), QStringLiteral("DOVER"), tel, QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<int, QString> before = c.before;
        // The cases share one sheet, so each of the five boxes a case doesn't name is emptied.
        // Otherwise the address inserted by the first case would still be there for the next ones.
        for (int i = 0; i < 5; ++i)
            before.try_emplace(i, QString());
        setBoxes(before);
        cs.set->page.CallsheetEdited = false;
        searchFrom(0, c.searched);
        if (c.option >= 0)
            ts.dialogs.answerOption(c.option, QStringLiteral("There's a conflict between text to-be-inserted"));
        enterOn(0, c.keys);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(box(i), c.after[size_t(i)]) << "box " << i;
        // With no dialog (-1) the insertion goes ahead. After options 0 and 3 the boxes must be as
        // before, and the sheet must not count as edited.
        const bool inserted = c.option != 0 && c.option != 3;
        EXPECT_EQ(cs.set->page.CallsheetEdited, inserted);
        EXPECT_FALSE(w().GoneToListDbase);
        // Drops an answer that was never asked for, so that it can't be taken by a dialog of the
        // next case.
        ts.dialogs.clear();
        // A cancelled insertion leaves the list open. It is closed here so that the first F1 of
        // the next search opens it anew.
        if (w().FormGrown)
            cs.press(Qt::Key_Escape);
    }
}

TEST_F(CustomerInsertion, TheUnitAndNotesOffersCarryOverWhatTheUserTakes)
{
    Job j = job(1001, QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST"));
    // One character more than the question shows in full. The brackets mark the part that may be
    // carried over: the "AUX" behind them must not reach the new sheet.
    const QString notes201 = QString(200, QLatin1Char('N')) + QLatin1Char('Z');
    j.moreInfo = QLatin1Char('[') + notes201 + QStringLiteral("]AUX");
    writeCurrentJobs({j});
    writeCustomerDatabase({{QStringLiteral("SMITH, JOHN"), QStringLiteral("12 OAK ST"), QStringLiteral("555-0101"), 1, 'C', 'C'}});
    linkUnit(1001);
    struct Case {
        Answer unit;
        Answer notes;  // None: not asked
        QString type;
        QString make;
        QString moreInfo;
        bool inserted;
    };
    // The unit is offered first and the notes second. Cancel at either question stops the whole
    // insertion; in the last case even the unit already accepted is not written, and the name box
    // keeps "SMITH".
    const Case cases[] = {
        {Answer::Yes, Answer::Yes, QStringLiteral("DRYER"), QStringLiteral("[UIS # 1]"),
         QLatin1Char('[') + notes201 + QLatin1Char(']'), true},
        {Answer::No, Answer::No, QString(), QString(), QString(), true},
        {Answer::Cancel, Answer::None, QString(), QString(), QString(), false},
        {Answer::Yes, Answer::Cancel, QString(), QString(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.unit) * 10 + int(c.notes));
        // The address and telephone of an earlier case may stay: the same job is inserted each
        // time, so equal text raises no conflict.
        setBoxes({{0, QString()}, {10, QString()}, {11, QString()}});
        w().strMoreInfo.clear();
        // The caption is set by hand because clearing the notes variable directly does not go
        // through the code that updates the button.
        w().cmdMoreInfo->setText(QStringLiteral("Empty"));
        searchFrom(0, QStringLiteral("SMITH"));
        ts.dialogs.answer(c.unit, QStringLiteral("The previous job has an attached UIS for a WHIRLPOOL DRYER."));
        if (c.notes != Answer::None)
            ts.dialogs.answer(c.notes, QString(195, QLatin1Char('N')) + QStringLiteral(" . . .\r\n"));
        enterOn(0);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(box(0), c.inserted ? QStringLiteral("SMITH, JOHN") : QStringLiteral("SMITH"));
        EXPECT_EQ(box(10), c.type);
        EXPECT_EQ(box(11), c.make);
        EXPECT_EQ(w().strMoreInfo, c.moreInfo);
        EXPECT_EQ(w().cmdMoreInfo->text(), c.moreInfo.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
        ts.dialogs.clear();
        if (w().FormGrown)
            cs.press(Qt::Key_Escape);
    }
    // Exactly 200 characters are shown whole. The 201 above were cut to 195 and followed by dots.
    EXPECT_EQ(ExtraNotesForQuestion(QString(200, QLatin1Char('N'))), QString(200, QLatin1Char('N')));
}

TEST_F(CustomerInsertion, ALocationSearchFillsTheLocationBlockAndArchivedTelephonesComeInTrimmed)
{
    writeSmiths();
    // The location line of job 1 names the job's location block.
    searchFrom(5, QStringLiteral("RENTAL"));
    // The entry holds a cut name, but the box gets the full "RENTAL AT 12 OAK ST": the texts come
    // from the job file, and the entry just leads there.
    enterOn(0);
    EXPECT_EQ(box(5), QStringLiteral("RENTAL AT 12 OAK ST"));
    EXPECT_EQ(box(6), QStringLiteral("4 BAY RD  [12 B 3]"));
    EXPECT_EQ(box(7), QStringLiteral("NORTH EAST, MD"));
    EXPECT_EQ(box(8), QStringLiteral("555-0202"));
    EXPECT_EQ(box(0), QString());

    // An archived job searched from the customer name: its customer block, and its
    // short telephone as a current job's comes, with no blank in front.
    searchFrom(0, QStringLiteral("SMITHSON"));
    // The location block filled above is still in the sheet and raises no conflict, as only the
    // block being inserted is compared.
    enterOn(0);
    EXPECT_EQ(box(0), QStringLiteral("SMITHSON, ANN"));
    EXPECT_EQ(box(1), QStringLiteral("2 LAKE DR"));
    EXPECT_EQ(box(3), QStringLiteral("555-0101"));
}

TEST_F(CustomerInsertion, ALineThatNoLongerNamesItsJobInsertsNothingAndSaysWhy)
{
    writeSmiths();
    // Since the last rebuild slot 1 holds another job, and the archive has lost its job.
    writeCurrentJobs({job(1003, QStringLiteral("JONES, AL"), QStringLiteral("8 FIR LN"))});
    writeWhole(station.paths.WipFileLogPath, QByteArray());
    struct Case {
        QString search;
        QString told;
    };
    const Case cases[] = {
        {QStringLiteral("SMITH, JOHN"), QStringLiteral("customer database is out of date")},
        {QStringLiteral("SMYTHE"), QStringLiteral("customer database is out of date")},  // slot 2 is gone
        {QStringLiteral("SMITHSON"), QString()},  // the archive reader's own message
    };
    // The list still offers all three names, because searching reads the customer database, which
    // was not rewritten. The mismatch shows when Enter reads the job.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        setBoxes({{0, QString()}});
        cs.set->page.CallsheetEdited = false;
        searchFrom(0, c.search);
        if (c.told.isEmpty())
            ts.dialogs.answer(Answer::Ok, BadArchiveRecordNumberText(1));
        else
            ts.dialogs.answer(Answer::Ok, c.told).answer(Answer::No, QStringLiteral("make a new CustomerDbase"));
        // For a current job two dialogs come, the explanation and then the offer to rebuild, which
        // is declined here. The archive case has one message and no offer.
        enterOn(0);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(box(0), c.search);
        EXPECT_EQ(box(1), QString());
        EXPECT_FALSE(cs.set->page.CallsheetEdited);
        ts.dialogs.clear();
        // The list stays open after a refusal, so it is closed before the next search.
        cs.press(Qt::Key_Escape);
    }
}

TEST_F(CustomerInsertion, AnOutOfDateLineOffersTheRebuildAndAfterItTheSearchFindsTheJob)
{
    writeSmiths();
    writeCurrentJobs({job(1003, QStringLiteral("JONES, AL"), QStringLiteral("8 FIR LN"))});
    writeWhole(station.paths.WipFileLogPath, QByteArray());
    searchFrom(0, QStringLiteral("SMITH, JOHN"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("customer database is out of date"))
        .answer(Answer::Yes, QStringLiteral("make a new CustomerDbase"))
        .answer(Answer::Ok, QStringLiteral("brought its CstmrDbase indexes up-to-date"));
    // One Enter brings all three dialogs in turn: the explanation, the accepted offer and the
    // report that the indexes are made.
    enterOn(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The rebuild does not finish the insertion that set it off; the sheet stays without an
    // address.
    EXPECT_EQ(box(1), QString());

    // The rebuilt database names the job slot 1 now holds, and no longer the job gone.
    QFile rebuilt(station.paths.CstmrDbsPath);
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadOnly));
    const QByteArray entries = rebuilt.readAll();
    EXPECT_TRUE(entries.contains("JONES, AL"));
    EXPECT_FALSE(entries.contains("SMYTHE"));
}

TEST_F(CustomerInsertion, AdvisoryAndOverflowLinesAreNotInserted)
{
    QList<Entry> entries;
    QList<Job> jobs;
    // 52 jobs and one advisory make 53 matches, but the list has 52 lines: 51 matches in rows 0 to
    // 50 and the overflow line in row 51. The "X" in the names sorts them behind "SMITH HOMES
    // LLC", which keeps the advisory among the lines shown.
    for (int i = 1; i <= 52; ++i) {
        const QString name = QStringLiteral("SMITH X%1").arg(i, 3, 10, QLatin1Char('0'));
        jobs.append(job(1000 + i, name, QStringLiteral("%1 OAK ST").arg(i)));
        entries.append({name, QStringLiteral("%1 OAK ST").arg(i), QStringLiteral("555-0101"), i, 'C', 'C'});
    }
    entries.append({QStringLiteral("SMITH HOMES LLC"), QString(), QString(), 2, 'X', 'B'});
    writeCurrentJobs(jobs);
    // The wanted advisory is put second, so its number is 2. Opening the first one by mistake
    // would be noticed below.
    writeAdvisories({QStringLiteral("OTHER ADVISORY"), QStringLiteral("SMITH HOMES LLC")});
    writeCustomerDatabase(entries);
    searchFrom(0, QStringLiteral("SMITH"));
    ASSERT_EQ(w().lstDbase->count(), 52);
    const int advisory = rowNamed(QStringLiteral("SMITH HOMES"));

    // Enter on the overflow line beeps; on the advisory it beeps and tells.
    w().lstDbase->setCurrentRow(51);
    cs.press(Qt::Key_Return);
    EXPECT_EQ(sound.beeps, 1);
    w().lstDbase->setCurrentRow(advisory);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Can't insert from a Problem-Customer Advisory"));
    cs.press(Qt::Key_Return);
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(box(0), QStringLiteral("SMITH"));
    // A refused line leaves the list open, so the user can pick another.
    EXPECT_TRUE(w().FormGrown);

    // Space on the advisory shows the advisory the line names.
    cs.press(Qt::Key_Space);
    frmBlackList& advisories = BlackListFormOf(cs.set->main(), station);
    EXPECT_EQ(advisories.currentItem(), 2);
    EXPECT_TRUE(w().ItmDspld);
}

TEST_F(CustomerInsertion, AnAdvisoryThatMovedIsNotShown)
{
    writeSmiths();
    writeAdvisories({QStringLiteral("SOMEONE ELSE")});  // the advisory of record 1 was deleted
    searchFrom(0, QStringLiteral("SMITH HOMES"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("customer database is out of date"))
        .answer(Answer::Cancel, QStringLiteral("make a new CustomerDbase"));
    cs.press(Qt::Key_Space);
    // Space on the line checks the name before anything is shown: it explains, offers the rebuild,
    // and Cancel ends it.
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The advisory window was not even created, so no wrong advisory could be seen in it.
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmBlackList")), nullptr);
    EXPECT_FALSE(w().ItmDspld);
}

TEST_F(CustomerInsertion, JobPreviewsAreShownOnlyForLinesThatStillNameTheirJob)
{
    writeSmiths();
    QList<std::pair<char, qint32>> shown;
    // Stands in for the preview window and notes the source and number of each job asked for, so
    // the test can count previews as well as name them.
    cs.set->actions.ShowJobPreview = [&shown](frmCallSheet&, char source, qint32 number) {
        shown.append({source, number});
    };
    searchFrom(0, QStringLiteral("SMITH"));
    leftClick(rowNamed(QStringLiteral("SMITHSON")));
    ASSERT_EQ(shown.size(), 1);  // selecting a line previews it
    EXPECT_EQ(shown.last(), std::make_pair('A', 1));
    ASSERT_TRUE(w().ItmDspld);
    // Arrow keys move without a preview until the key is released, then it follows.
    cs.press(Qt::Key_Up);
    EXPECT_EQ(shown.size(), 2);
    // The line above SMITHSON is SMITH, JOHN, a current job; the advisory, which has no job to
    // preview, sorts before both.
    EXPECT_EQ(shown.last().first, 'C');

    // The jobs change while the list is open, so the line clicked next was right when it was
    // listed and is wrong now.
    writeCurrentJobs({job(1003, QStringLiteral("JONES, AL"), QStringLiteral("8 FIR LN"))});
    ts.dialogs.answer(Answer::Ok, QStringLiteral("customer database is out of date"))
        .answer(Answer::No, QStringLiteral("make a new CustomerDbase"));
    leftClick(rowNamed(QStringLiteral("SMITH, JOHN")));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // Still two: the stale line produced the message and no preview.
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(CustomerInsertion, RightClicksInsertTheLineUnderThePointerAndCtrlMakesARecall)
{
    QList<Entry> entries;
    QList<Job> jobs;
    for (int i = 1; i <= 30; ++i) {
        const QString name = QStringLiteral("SMITH %1").arg(i, 3, 10, QLatin1Char('0'));
        // With 77-2 in each name, a recall must show 77-3 and a plain insertion 77-2, so the name
        // box tells which of the two was done.
        Job j = job(1000 + i, name + QStringLiteral("  PO# 77-2"), QStringLiteral("%1 OAK ST").arg(i));
        j.moreInfo = QStringLiteral("[GATE CODE 4]");
        jobs.append(j);
        // The entry holds the first 15 characters of the name: "SMITH 001  PO# ".
        entries.append({j.block[0], QStringLiteral("%1 OAK ST").arg(i), QStringLiteral("555-0101"), i, 'C', 'C'});
    }
    writeCurrentJobs(jobs);
    writeCustomerDatabase(entries);
    // Only job 25 has a unit, so "[UIS # 1]" in the make box also proves that the line clicked led
    // to job 25.
    linkUnit(1025);

    // Below the last line of a short list: nothing.
    searchFrom(0, QStringLiteral("SMITH 001"));
    ASSERT_EQ(w().lstDbase->count(), 1);
    // Aims 3 pixels above the lower edge of the view, well below the single line, where no item
    // lies under the pointer.
    QTest::mouseClick(w().lstDbase->viewport(), Qt::RightButton, {},
                      QPoint(10, w().lstDbase->viewport()->height() - 3));
    QApplication::processEvents();
    EXPECT_EQ(box(0), QStringLiteral("SMITH 001"));
    EXPECT_TRUE(w().FormGrown);
    cs.press(Qt::Key_Escape);

    // A scrolled list: the line under the pointer, not the one at that height unscrolled.
    setBoxes({{12, QStringLiteral("TUE AM")}});
    searchFrom(0, QStringLiteral("SMITH"));
    w().lstDbase->scrollToBottom();
    QApplication::processEvents();
    const int row = rowNamed(QStringLiteral("SMITH 025"));
    // Without real scrolling, the row at that height would be the same either way and the test
    // would prove nothing.
    ASSERT_GT(w().lstDbase->verticalScrollBar()->value(), 0);
    rightClick(row, Qt::ControlModifier);
    const QString recall = QStringLiteral("RECALL # 77-3");
    // "SMITH 025" has 9 characters and "RECALL # 77-3" has 13, so 28 blanks fill the name to 50.
    EXPECT_EQ(box(0), QStringLiteral("SMITH 025") + QString(50 - 9 - recall.size(), QLatin1Char(' ')) + recall);
    // A recall takes the texts at the record's full width, so address, type and description arrive
    // padded to 38, 16 and 100 characters.
    EXPECT_EQ(box(1), QStringLiteral("25 OAK ST").leftJustified(38));
    EXPECT_EQ(box(11), QStringLiteral("[UIS # 1]"));
    // The type comes from the job, though the linked unit is a DRYER. In a plain insertion,
    // accepting the unit puts the unit's type here.
    EXPECT_EQ(box(10), QStringLiteral("WASHER").leftJustified(16));
    EXPECT_EQ(box(12), QStringLiteral("TUE AM"));
    EXPECT_EQ(box(13), QStringLiteral("NO SPIN").leftJustified(100));
    EXPECT_EQ(w().strMoreInfo, QStringLiteral("[GATE CODE 4]"));
    // A recall takes unit and notes without asking, where a plain insertion offers each of them.
    EXPECT_EQ(ts.dialogs.texts(), QStringList());
    EXPECT_FALSE(w().FormGrown);

    // After the recall a later Enter inserts a plain data set (into a cleared sheet).
    setBoxes({{0, QString()}, {1, QString()}, {2, QString()}, {3, QString()}, {4, QString()}, {10, QString()},
              {11, QString()}});
    searchFrom(0, QStringLiteral("SMITH 003"));
    // Job 3 has no linked unit, so the notes are the one thing asked about.
    ts.dialogs.answer(Answer::No, QStringLiteral("Extra Notes"));
    enterOn(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(box(0), QStringLiteral("SMITH 003  PO# 77-2"));
    EXPECT_EQ(box(11), QString());

    // A plain right click inserts the data set of its line.
    setBoxes({{0, QString()}, {1, QString()}, {2, QString()}, {3, QString()}});
    // This shorter start matches SMITH 001 to 009, so the click must find its line among several.
    searchFrom(0, QStringLiteral("SMITH 00"));
    ts.dialogs.answer(Answer::No, QStringLiteral("Extra Notes"));
    rightClick(rowNamed(QStringLiteral("SMITH 004")), Qt::ShiftModifier);
    EXPECT_EQ(box(0), QStringLiteral("SMITH 004  PO# 77-2"));
    EXPECT_EQ(box(1), QString());  // Shift: name and telephones only
    EXPECT_EQ(box(3), QStringLiteral("555-0101"));
}

TEST_F(CustomerInsertion, ASheetOfAnotherDeskTakesNoInsertion)
{
    writeSmiths();
    // The second argument gives sheet 1 to desk 2, which makes it a sheet that this desk may not
    // edit.
    QList<CallsheetRecord> page{test::namedSheet(QStringLiteral("SMITH"), 2)};
    for (int i = 0; i < 3; ++i)
        page.append(test::namedSheet(QString()));
    test::writeCallsheetFile(ts, page);
    // Loads again, since SetUp has already filled the page from the earlier file with four blank
    // sheets.
    cs.set->LoadCallsheetPage(false);
    cs.use(1);
    ASSERT_FALSE(cs.set->IsCallsheetEditable(1));
    // Calls the search directly, so the list is filled even though the sheet takes no editing, and
    // the refusal below comes from the insertion itself.
    DbaseCheck(w(), cstmrdbs::CmbNmNdx, QStringLiteral("SMITH, JOHN"), true);
    ASSERT_EQ(w().lstDbase->count(), 1);
    // A recall and a plain insertion are separate ways in, and each must make the desk check and
    // give the same message.
    for (bool recall : {false, true}) {
        ts.dialogs.answer(Answer::Ok, QStringLiteral("can only be inserted into a Current Callsheet on your own desk"));
        if (recall)
            InsertItemAsRecall(w(), 0);
        else
            InsertCustomerDataSet(w(), 0, false);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(box(1), QString());
    }
}

// The sample's customer database, made by scripts/make-sample-customers, is searchable
// and names the jobs of the JobsCurrent file that scripts/make-sample-schedule writes
// into a copy of the sample (here for a fixed day) and of the job archive that
// scripts/make-sample-journals writes there.
TEST(SampleCustomers, IndexesAreInOrderAndEveryLineNamesItsJob)
{
    TestStation ts;
    Station& station = ts.station();
    const QString sample = QStringLiteral(WF_SAMPLE_DIR);
    // The scripts write into this copy under the test's own root, so the sample directory is only
    // read.
    const QString copy = ts.root() + QStringLiteral("/sample-copy");
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/server/Wf/Netdata")));
    // execute waits for the script and returns its exit code, or a negative number if it could not
    // start, so comparing with 0 catches both failures.
    ASSERT_EQ(QProcess::execute(sample + QStringLiteral("/../scripts/make-sample-schedule"),
                                {copy, QStringLiteral("2026-12-16")}),
              0);
    ASSERT_EQ(QProcess::execute(sample + QStringLiteral("/../scripts/make-sample-journals"),
                                {copy, QStringLiteral("2026-12-16")}),
              0);
    // The job files come from the copy just written, but the customer database and its indexes
    // come from the sample as stored. The test therefore shows whether the two still agree.
    const std::pair<QString, QString> copies[] = {
        {copy + QStringLiteral("/server/Wf/Netdata/WipFile"), station.paths.WipFilePath},
        {copy + QStringLiteral("/server/Wf/Netdata/WipFile.Arc"), station.paths.WipFileArcPath},
        {copy + QStringLiteral("/server/Wf/Netdata/WipFile.Log"), station.paths.WipFileLogPath},
        {sample + QStringLiteral("/CstmrDbs/CstmrDbs"), station.paths.CstmrDbsPath},
        {sample + QStringLiteral("/CstmrDbs/CmbNmNdx"), station.paths.CmbNmNdxPath},
        {sample + QStringLiteral("/CstmrDbs/CmbAdNdx"), station.paths.CmbAdNdxPath},
        {sample + QStringLiteral("/CstmrDbs/CmbTlNdx"), station.paths.CmbTlNdxPath},
        {sample + QStringLiteral("/CstmrDbs/InvNdx"), station.paths.InvNdxPath},
    };
    for (const auto& [from, to] : copies) {
        // QFile::copy does not overwrite an existing file, so an older one at the target has to go
        // first.
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
    Catalogue& files = station.catalogue;
    // Opened after the copying, so the lookups read the sample's files.
    files.OpenCstmrDbaseFiles();
    // A result of 0 means that no entry is out of order, checked for each index on its own.
    for (int index : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx, cstmrdbs::InvNdx})
        EXPECT_EQ(FindIndexOrderFault(files, index), 0) << index;
    QStringList lines;
    // Remembers, row by row, which file and record a listed line stands for. It is refilled with
    // the lines, so the two must always be used from the same call.
    CustomerMatchMemory memory;
    // Holloway, Hollis and Hollingsworth: each the job in progress and three archived jobs.
    FillCustomerMatchList(lines, memory, files, cstmrdbs::CmbNmNdx, QStringLiteral("holl"));
    // Three names with one current and three archived jobs each: 3 x 4 = 12.
    EXPECT_EQ(lines.size(), 12);
    FillCustomerMatchList(lines, memory, files, cstmrdbs::CmbNmNdx, QString());
    ASSERT_FALSE(lines.isEmpty());
    // More entries than the list shows: it ends in the line that says so.
    EXPECT_EQ(lines.last(), TooManyMatchesLine());
    // The closing line has no record behind it, so it must not be looked up as a job.
    lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        MatchedJob job;
        // Follows each line to its job as an insertion does. It must stop on a failed read,
        // because the job would then hold nothing to compare.
        ASSERT_EQ(ReadMatchedJob(station, memory.CstmrDbaseMatchKinds[size_t(i)], memory.CstmrDbaseMatches[size_t(i)], job),
                  MatchedJobRead::Read);
        // A line may name the job's customer block or its location block; Neither would mean that
        // the number leads to a different job.
        EXPECT_NE(BlockNamedBy(job, lines[i]), JobBlock::Neither);
    }
    files.CloseCstmrDbaseFiles();
}

} // namespace
} // namespace wf
