/*
 * Tests the customer and invoice searches from the byte layout of their records up to the finished
 * match list. The fixture turns short customer rows into an entry file plus name, address and
 * telephone indexes, opens them through the catalogue, and then searches. A search cuts the typed
 * text to a twelve-character key, finds the run of index records that key covers, follows each
 * pointer to its entry and checks the whole typed text there. Lines and match memory belong to the
 * fixture and carry over between searches within one test. A test that writes its files a second
 * time closes them first. Expected lists are either written out by hand or worked out by a slow
 * walk over the entries.
 */
#include "core/bucketindex.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/readview.h"
#include "core/records.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace wf;

namespace {

// ---- Record layouts --------------------------------------------------------------

TEST(CstmrDbsRecords, EntryHasTheFortyEightByteLayout)
{
    // The name and the telephone are longer than their fields, so this record shows cutting, while
    // the short address shows padding. The fields take 15 + 15 + 12 + 4 + 1 + 1 = 48 bytes.
    CustomerDbaseEntry entry;
    entry.Name = QStringLiteral("Müller, Hans and family");
    entry.Address = QStringLiteral("12 OAK ST");
    entry.Telephone = QStringLiteral("555-123-4567|22");
    entry.RecordNumber = -70000;
    entry.Role = 'L';
    entry.Source = 'A';

    const QByteArray bytes = entry.toRecord();
    ASSERT_EQ(bytes.size(), 48);
    // The ü takes one byte, so the field holds fifteen characters and the name is cut after "an".
    EXPECT_EQ(bytes.mid(0, 15), QByteArray("M\xFCller, Hans an"));
    EXPECT_EQ(bytes.mid(15, 15), QByteArray("12 OAK ST      "));
    EXPECT_EQ(bytes.mid(30, 12), QByteArray("555-123-4567"));
    EXPECT_EQ(bytes.mid(42, 4), QByteArray("\x90\xEE\xFE\xFF", 4));  // -70000, little-endian
    EXPECT_EQ(bytes.at(46), 'L');
    EXPECT_EQ(bytes.at(47), 'A');

    const CustomerDbaseEntry back = CustomerDbaseEntry::fromRecord(bytes);
    // Reading back does not restore what was cut, and it does not trim the padding either: the
    // address comes back fifteen characters long. Code that compares fields has to allow for the
    // trailing blanks.
    EXPECT_EQ(back.Name, QStringLiteral("Müller, Hans an"));
    EXPECT_EQ(back.Address, QStringLiteral("12 OAK ST      "));
    EXPECT_EQ(back.Telephone, QStringLiteral("555-123-4567"));
    EXPECT_EQ(back.RecordNumber, -70000);
    EXPECT_EQ(back.Role, 'L');
    EXPECT_EQ(back.Source, 'A');
}

TEST(CstmrDbsRecords, IndexRecordsHaveTheSixteenByteLayouts)
{
    // The key fills twelve bytes and keeps its lower case; the pointer follows in little-endian
    // order. 258 is 0x0102, which gives the bytes 02 01 00 00. The length is passed explicitly
    // because the literal contains zero bytes.
    const QByteArray key = CustomerIndexEntry{QStringLiteral("smith"), 258}.toRecord();
    EXPECT_EQ(key, QByteArray("smith       \x02\x01\x00\x00", 16));
    EXPECT_EQ(CustomerIndexEntry::fromRecord(key), (CustomerIndexEntry{QStringLiteral("smith       "), 258}));

    // 100000 is 0x186A0, stored as A0 86 01 00, and -3 is stored in two's complement. The two
    // numbers fill only eight bytes, so eight zero bytes bring the record to sixteen.
    const QByteArray invoice = InvoiceIndex{100000, -3}.toRecord();
    EXPECT_EQ(invoice, QByteArray("\xA0\x86\x01\x00\xFD\xFF\xFF\xFF\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(InvoiceIndex::fromRecord(invoice), (InvoiceIndex{100000, -3}));

    // A record one byte short is refused with an exception instead of being read in part.
    EXPECT_THROW(CustomerDbaseEntry::fromRecord(QByteArray(47, ' ')), FileError);
}

TEST(CstmrDbsRecords, StampLineAndFreshness)
{
    const QDateTime moment(QDate(2031, 2, 3), QTime(4, 5, 6));
    EXPECT_EQ(IndexStampLine(moment), QStringLiteral("#2031-02-03 04:05:06#"));

    test::TestStation ts;
    const QString path = ts.netDataFolder() + QStringLiteral("/DtLstIndxd");
    WriteIndexStamp(path, moment);
    EXPECT_EQ(ts.readFile(path), QByteArray("#2031-02-03 04:05:06#\r\n"));

    // The stamp sits at half a minute so that counting minute boundaries and counting elapsed
    // seconds give different answers. From 12:00:30 to 13:31:00 only 90.5 minutes pass, yet the
    // clock minutes differ by 91.
    const QDateTime stamp(QDate(2031, 2, 3), QTime(12, 0, 30));
    struct Case {
        QDateTime modified;
        bool current;
    };
    // The tolerance is 90 minutes in both directions: a database older than its stamp is judged in
    // the same way as a newer one.
    const Case cases[] = {
        {stamp, true},
        {stamp.addSecs(90 * 60), true},
        {stamp.addSecs(-90 * 60), true},
        {stamp.addSecs(91 * 60), false},
        {stamp.addSecs(-91 * 60), false},
        // Minute boundaries count, not elapsed seconds: 12:00:30 to 13:31:00 crosses 91.
        {QDateTime(QDate(2031, 2, 3), QTime(13, 31, 0)), false},
        {QDateTime(QDate(2031, 2, 3), QTime(13, 30, 59)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modified.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(IsCstmrDbaseCurrent(c.modified, stamp), c.current);
    }
}

// ---- The key order ---------------------------------------------------------------

TEST(IndexKeyOrder, WholeKeysAndCutKeys)
{
    // The two functions answer different questions. The comparison gives a total order for
    // sorting, in which a shorter key stands before its continuation; the "before" test treats a
    // cut key as equal to whatever continues it. That is why SMITH against SMITHSON gives -1 but
    // is not before.
    struct Case {
        const char* a;
        const char* b;
        int order;       // CompareIndexKeys(a, b)
        bool before;     // IsIndexKeyBefore(a, b)
    };
    // A key padded to its full width counts its blanks, so the padded SMITH is before SMITHSON
    // while the bare SMITH is not. Keys that begin with a letter A to Z or a digit come first;
    // blanks, punctuation and other letters form the tail behind them.
    const Case cases[] = {
        {"smith", "SMITH       ", 0, false},
        {"SMITH       ", "SMITHSON    ", -1, true},
        {"SMITH", "SMITHSON    ", -1, false},       // equal over five characters
        {"SMITHSON    ", "SMITH", 1, false},
        {"SMITHS", "SMITHSON    ", -1, false},
        {"ZEBRA       ", "            ", -1, true},  // blank keys stand after every letter
        {"555", "            ", -1, true},            // ... and every digit
        {"            ", "555-1234    ", 1, false},
        {"#1 PLUMBING ", "ZZZZZZ TOP  ", 1, false},   // punctuation in the tail too
        {"            ", "#1 PLUMBING ", -1, true},   // the tail in its own order, blanks first
        {"", "SMITH       ", 1, false},              // an empty key is blank; as a target
        {"SMITH       ", "", -1, false},             // it is before nothing
        {"9", "10", 1, false},                        // digits compare as text
        {"100000", "99999", -1, true},
        {"12345", "123456", -1, false},
        {"123456", "12346", -1, true},
        {"  smith     ", "SMITH       ", 0, false},   // placed by the trimmed text
        {"SMI", "  SMITH     ", -1, false},
        {"éclair", "ÉCLAIR      ", 0, false},         // letters beyond A to Z compare as their upper case
        {"ÉCLAIR", "ZEBRA", 1, false},                // ... and stand in the tail
        {"ÿVES", "ŸVONNE", -1, true},
        {"µ", "Ω", -1, true},                         // the upper case of µ is Greek
        {"STRAßE", "STRASSE", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(CompareIndexKeys(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order);
        EXPECT_EQ(IsIndexKeyBefore(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.before);
    }
}

TEST(IndexKeyOrder, InvoiceNumbersSortAsTheirDigits)
{
    // The numbers are ordered as text, so 100000 comes before 12345 at the second digit, and
    // 123456 comes before 12346 at the fifth. A search that expected numeric order would look for
    // six-digit numbers at the wrong end.
    std::vector<qint32> numbers{99999, 12346, 123456, 100000, 12345, 5000};
    std::stable_sort(numbers.begin(), numbers.end(), [](qint32 a, qint32 b) {
        return CompareIndexKeys(InvoiceIndexKey(a), InvoiceIndexKey(b)) < 0;
    });
    EXPECT_EQ(numbers, (std::vector<qint32>{100000, 12345, 123456, 12346, 5000, 99999}));
}

// ---- Searching fixture files ---------------------------------------------------------

struct Customer {
    // The texts are UTF-8 and not owned. A test that builds its names in a loop must keep the byte
    // arrays alive until the entries have been made from them.
    const char* name;
    const char* address;
    const char* telephone;
    qint32 recordNumber;
    // Decides the separator in a listed line: four blanks for 'A', "****" for 'C' and "####" for
    // 'B'. The same letter is what the match memory records as the kind.
    char source;
};

// How the index files of a fixture are ordered: by the one key order, or by the
// bucket builder as the rebuild has written them (blank and punctuation keys dealt
// in among the Z keys as "ZZZZZ").
enum class Layout { KeyOrder, Buckets };

// Shared ground for the searches: it builds matching entry and index files in a test station and
// keeps the outputs of the latest search. The references below point into the station, so the
// station has to be declared first; members are initialised in the order of their declaration.
class CustomerSearch : public ::testing::Test {
protected:
    test::TestStation ts;
    Station& station = ts.station();
    Catalogue& files = station.catalogue;
    // Kept from one search to the next, which lets a test see that a search without matches leaves
    // the earlier contents alone.
    CustomerMatchMemory memory;
    QStringList lines;

    // Runs before the members are destroyed, so the catalogue's files are closed while the station
    // still exists.
    void TearDown() override { files.CloseCstmrDbaseFiles(); }

    static CustomerDbaseEntry entryOf(const Customer& c)
    {
        CustomerDbaseEntry e;
        e.Name = QString::fromUtf8(c.name);
        e.Address = QString::fromUtf8(c.address);
        e.Telephone = QString::fromUtf8(c.telephone);
        e.RecordNumber = c.recordNumber;
        // The role follows from the source only to fill the field. It differs from the source for
        // 'A' and 'B' entries, so a search that reported the role as the match kind would fail the
        // expectations.
        e.Role = c.source == 'B' ? 'X' : 'C';
        e.Source = c.source;
        return e;
    }

    static void writeWhole(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // Truncation matters when a test writes a shorter file over a longer one, as leftover
        // records would otherwise stay at the end. A failed assertion returns from this helper
        // only, not from the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The order in which an index lists the entries (entry numbers from 1).
    std::vector<qint32> orderOf(const std::vector<CustomerDbaseEntry>& entries, int indexFileNumber, Layout layout)
    {
        std::vector<qint32> order(entries.size());
        std::iota(order.begin(), order.end(), 1);
        // Entry numbers count from 1 as the index pointers do, hence the subtraction when reaching
        // into the vector.
        const auto keyOf = [&](qint32 r) { return IndexedField(entries[size_t(r - 1)], indexFileNumber); };
        if (layout == Layout::KeyOrder) {
            // The sort compares the whole field and not just the twelve characters an index record
            // keeps. SMITHSON, JOAN therefore stands before SMITHSON, JOHN although both are
            // stored under the key "SMITHSON, JO". Being stable, the sort leaves equal keys in
            // entry order.
            std::stable_sort(order.begin(), order.end(),
                             [&](qint32 a, qint32 b) { return CompareIndexKeys(keyOf(a), keyOf(b)) < 0; });
            return order;
        }
        // For the bucket layout the real builder decides the order: the keys go in by entry
        // number, the builder writes its work file, and the order is read back from that file.
        KeyBuckets buckets;
        buckets.ResetBuckets();
        for (qint32 r : order)
            buckets.AddKeyToBucket(keyOf(r), r);
        const QString work = station.folders.LocalDataFolder + QStringLiteral("SortList.Tmp");
        buckets.WriteBucketIndex(QStringLiteral("Name"), work, nullptr);
        const QByteArray written = ts.readFile(work);
        // Each output record starts with the four-byte entry number it was given, and that is the
        // only part needed here.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = RecordReader(written.mid(qsizetype(i) * KeyBuckets::OutputRecordLength, 4)).int32();
        return order;
    }

    // Writes CstmrDbs and its three indexes from the entries, then opens the files.
    void writeCstmrDbase(const std::vector<Customer>& customers, Layout layout = Layout::KeyOrder)
    {
        // An entry's position in this vector, counted from 1, is also its record number in the
        // file, and the index pointers rely on that. It is a different number from the
        // RecordNumber stored inside the entry.
        std::vector<CustomerDbaseEntry> entries;
        QByteArray db;
        for (const Customer& c : customers) {
            entries.push_back(entryOf(c));
            db += entries.back().toRecord();
        }
        writeWhole(station.paths.CstmrDbsPath, db);
        const std::pair<int, QString> indexes[] = {
            {cstmrdbs::CmbNmNdx, station.paths.CmbNmNdxPath},
            {cstmrdbs::CmbAdNdx, station.paths.CmbAdNdxPath},
            {cstmrdbs::CmbTlNdx, station.paths.CmbTlNdxPath},
        };
        for (const auto& [number, path] : indexes) {
            // The records are laid down in the order just worked out, each with the entry number
            // as its pointer. The key is cut to twelve characters here, after the sorting, so
            // neighbours with the same stored key are still ordered by their full fields.
            QByteArray index;
            for (qint32 r : orderOf(entries, number, layout))
                index += CustomerIndexEntry{IndexedField(entries[size_t(r - 1)], number), r}.toRecord();
            writeWhole(path, index);
        }
        // Opened last, once the four files are complete.
        files.OpenCstmrDbaseFiles();
    }

    // Rewrites one index record in place (the files are open).
    void putIndexRecord(int indexFileNumber, qint64 record, const CustomerIndexEntry& entry)
    {
        // Goes through the open catalogue and leaves the file's size unchanged. The record number
        // counts from 1, and nothing here checks that the new key fits the order around it.
        files.putRecord(indexFileNumber, record, entry.toRecord());
    }

    void fill(int indexFileNumber, const QString& target)
    {
        FillCustomerMatchList(lines, memory, files, indexFileNumber, target);
    }

    // A name unique per number that sorts in number order.
    static QByteArray numberedName(const char* stem, int n)
    {
        // Padding to three digits makes text order and number order agree: 7 becomes 007 and
        // stands before 010. From 1000 on the numbers have four digits and the agreement ends.
        return QByteArray(stem) + QByteArray::number(n).rightJustified(3, '0');
    }
};

// Five of the eight names begin with SMITH in one case or another, SMYTHE is a near miss, and the
// two SMITHSON entries differ only after the twelfth character. The 'A' entries carry record
// numbers unlike their positions (ADAMS is entry 1 with number 11), so mixing up the two numbers
// shows.
const std::vector<Customer> kSmiths = {
    {"ADAMS, ANN", "4 ELM ST", "555-0100", 11, 'A'},
    {"SMITH, JOHN", "12 OAK ST", "555-0101", 12, 'A'},
    {"smith, mary", "9 PINE AVE", "555-0102", 3, 'C'},
    {"SMYTHE, PAT", "1 BAY RD", "555-0103", 14, 'A'},
    {"SMITH HOMES LLC", "77 MILL RD", "555-0104", 5, 'B'},
    {"SMITHSON, JOHN", "2 LAKE DR", "555-0105", 16, 'C'},
    {"SMITHSON, JOAN", "3 LAKE DR", "555-0106", 17, 'A'},
    {"BAKER, BO", "5 HILL CT", "", 18, 'C'},
};

TEST_F(CustomerSearch, NameSearchListsEveryEntryBeginningWithTheTargetWhateverItsCase)
{
    writeCstmrDbase(kSmiths);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("smith"));

    // Index order: SMITH HOMES, SMITH, JOHN / smith, mary (equal over 12: added order), SMITHSON ...
    const QStringList expected = {
        QStringLiteral("SMITH HOMES LLC####77 MILL RD     ####555-0104    "),
        QStringLiteral("SMITH, JOHN        12 OAK ST          555-0101    "),
        QStringLiteral("smith, mary    ****9 PINE AVE     ****555-0102    "),
        QStringLiteral("SMITHSON, JOAN     3 LAKE DR          555-0106    "),
        QStringLiteral("SMITHSON, JOHN ****2 LAKE DR      ****555-0105    "),
    };
    EXPECT_EQ(lines, expected);
    // 15 for the name, 4, 15 for the address, 4 and 12 for the telephone make 50 characters.
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 50);
    // The memory runs parallel to the lines: slot k holds the stored RecordNumber and the source
    // of the entry shown on line k, not its place in the index or the entry file.
    const qint32 records[] = {5, 12, 3, 17, 16};
    const char kinds[] = {'B', 'A', 'C', 'A', 'C'};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(memory.CstmrDbaseMatches[size_t(k)], records[k]);
        EXPECT_EQ(memory.CstmrDbaseMatchKinds[size_t(k)], kinds[k]);
    }
}

TEST_F(CustomerSearch, StoredCharactersBeyondAsciiMatchAsTheTextRulesSay)
{
    // Each list must be the entries of the index's run for the first 12 characters
    // whose field begins with all that was typed, compared as texts ignoring case.
    const std::vector<Customer> customers = {
        {"ÉCLAIR CAFE", "1 RUE ÉTOILE", "", 1, 'A'},  {"éclair bistro", "2 rue étoile", "", 2, 'C'},
        {"ÿVES PLUMBING", "3 ÿ ST", "", 3, 'A'},       {"ŸVONNE", "4 Ÿ ST", "", 4, 'B'},
        {"µ-TECH", "5 µ WAY", "", 5, 'A'},             {"STRAßE BAU", "6 STRAßE", "", 6, 'A'},
        {"STRASSE BAU", "7 STRASSE", "", 7, 'C'},      {"  LEADING CO", "  8 GAP RD", "", 8, 'A'},
        {"œUVRE", "9 œ LN", "", 9, 'A'},               {"ŒUVRE LTD", "10 Œ LN", "", 10, 'A'},
        {"šKODA", "11 Š RD", "", 11, 'A'},             {"ŠTEFAN", "12 š RD", "", 12, 'C'},
        {"#1 PLUMBING", "13 MAIN", "", 13, 'A'},      {"ZEBRA", "14 MAIN", "", 14, 'A'},
    };
    writeCstmrDbase(customers);
    std::vector<CustomerDbaseEntry> entries;
    for (const Customer& c : customers)
        entries.push_back(entryOf(c));

    const char* const targets[] = {"éclair", "ÉCL", "éclair b", "ÿ", "Ÿv", "µ", "straß", "strasse", "  lead",
                                   "lead", "œu", "ŒUVRE L", "ŠK", "š", "#1", "z", "3 ÿ", "1 rue é", "  8"};
    for (const int index : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx}) {
        const std::vector<qint32> order = orderOf(entries, index, Layout::KeyOrder);
        for (const char* typed : targets) {
            const QString target = QString::fromUtf8(typed);
            SCOPED_TRACE(std::string(typed) + " in " + std::to_string(index));
            // Only this part of the typed text can be looked up in the index; the rest is checked
            // against the entry itself further down.
            const QString key = target.left(CustomerIndexEntry::KeyWidth);
            QStringList expected;
            for (const qint32 r : order) {
                const QString field = IndexedField(entries[size_t(r - 1)], index);
                const QString stored = field.left(CustomerIndexEntry::KeyWidth);
                // A stored key belongs to the run when neither key is before the other. Since a
                // cut key is equal to its continuations, this gathers the keys that begin with the
                // typed one.
                const bool inRun = !IsIndexKeyBefore(key, stored) && !IsIndexKeyBefore(stored, key);
                if (inRun && field.left(target.size()).compare(target, Qt::CaseInsensitive) == 0)
                    expected.append(field.leftJustified(15, QLatin1Char(' ')));
            }
            fill(index, target);
            // Just the searched field is compared: the name fills the first 15 characters of a
            // line, and the address starts at 19, after the name and the four-character separator.
            QStringList listed;
            for (const QString& line : lines)
                listed.append(index == cstmrdbs::CmbNmNdx ? line.left(15) : line.mid(19, 15));
            EXPECT_EQ(listed, expected);
        }
    }
    // The cases above are not all empty.
    fill(cstmrdbs::CmbNmNdx, QString::fromUtf8("éclair"));
    EXPECT_EQ(lines.size(), 2);
    fill(cstmrdbs::CmbNmNdx, QString::fromUtf8("Šk"));
    // ŠTEFAN shares the first letter but not the second, so only šKODA is left, found although
    // both of its first letters are typed in the other case.
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(memory.CstmrDbaseMatches[0], 11);
}

TEST_F(CustomerSearch, AddressAndTelephoneSearchesUseTheirOwnIndexes)
{
    writeCstmrDbase(kSmiths);
    fill(cstmrdbs::CmbAdNdx, QStringLiteral("3 lake"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMITHSON, JOAN     3 LAKE DR          555-0106    ")});
    EXPECT_EQ(memory.CstmrDbaseMatches[0], 17);

    fill(cstmrdbs::CmbTlNdx, QStringLiteral("555-0104"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMITH HOMES LLC####77 MILL RD     ####555-0104    ")});
    EXPECT_EQ(memory.CstmrDbaseMatchKinds[0], 'B');

    // The telephone field has 12 characters: a longer target matches nothing.
    fill(cstmrdbs::CmbTlNdx, QStringLiteral("555-0104    1"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(CustomerSearch, FifteenTypedCharactersNarrowWhatTwelveFound)
{
    writeCstmrDbase(kSmiths);
    // The typed text has 14 characters, and its key is the first twelve, "SMITHSON, JO". The run
    // therefore holds JOAN and JOHN, and only the check of the full text, made by the next search,
    // drops JOAN.
    const IndexRange range = FindIndexRange(files, cstmrdbs::CmbNmNdx, QStringLiteral("SMITHSON, JOHN"));
    EXPECT_EQ(range.count, 2);  // both SMITHSON, JO... share twelve characters

    fill(cstmrdbs::CmbNmNdx, QStringLiteral("SMITHSON, JOHN"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMITHSON, JOHN ****2 LAKE DR      ****555-0105    ")});
    EXPECT_EQ(memory.CstmrDbaseMatches[0], 16);
}

TEST_F(CustomerSearch, NoMatchLeavesTheListEmptyAndTheMemoryAsItWas)
{
    writeCstmrDbase(kSmiths);
    // Puts a known match into slot 0, so that the failing searches below have something they must
    // not overwrite.
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("ADAMS"));
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(memory.CstmrDbaseMatches[0], 11);

    // Between two keys, after the last and before the first.
    for (const char* target : {"SMITHA", "ZZ", "AA", "SMITHSON, JOHNNY"}) {
        SCOPED_TRACE(target);
        // The last target takes a different path from the others: its first twelve characters do
        // find two candidates, but both fail the full check. The stale line has to go in either
        // case, while the memory keeps ADAMS.
        lines = QStringList{QStringLiteral("stale")};
        fill(cstmrdbs::CmbNmNdx, QString::fromLatin1(target));
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_EQ(memory.CstmrDbaseMatches[0], 11);
        EXPECT_EQ(memory.CstmrDbaseMatchKinds[0], 'A');
    }
}

TEST_F(CustomerSearch, RunStartingAtTheFirstRecordIsListedWhole)
{
    writeCstmrDbase(kSmiths);
    // ADAMS is record 1 of the name index, alone and then as the start of a run.
    IndexRange range = FindIndexRange(files, cstmrdbs::CmbNmNdx, QStringLiteral("AD"));
    // The first record has no predecessor, so a search for the start of a run has to stop here and
    // still count this record. Record numbers start at 1, and both ends of a range belong to it.
    EXPECT_EQ(range.count, 1);
    EXPECT_EQ(range.first, 1);

    files.CloseCstmrDbaseFiles();
    std::vector<Customer> more = kSmiths;
    // Now the run is ADAMS, ABE, then ADAMS, ANN, then ADAMSON, AL: records 1 to 3, a count of 3.
    more.push_back({"ADAMSON, AL", "6 ELM ST", "555-0107", 19, 'C'});
    more.push_back({"ADAMS, ABE", "8 ELM ST", "555-0108", 20, 'A'});
    writeCstmrDbase(more);
    range = FindIndexRange(files, cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    EXPECT_EQ(range.count, 3);
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, 3);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ADAMS, ABE")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ADAMSON, AL")));
}

TEST_F(CustomerSearch, OverflowLineAppearsExactlyWhenMoreThanFiftyOneCandidates)
{
    // The limit lies between 51 and 52. With 51 candidates each has its own line and no notice
    // follows; with 52 the first 51 are listed and the notice takes the 52nd place, at index 51.
    for (const int candidates : {50, 51, 52, 80}) {
        SCOPED_TRACE(candidates);
        std::vector<QByteArray> names;
        std::vector<Customer> customers;
        for (int n = 0; n < candidates; ++n)
            names.push_back(numberedName("JONES ", n));
        // A name after the run, so that the run must end at a differing key and not merely at the
        // end of the file.
        names.push_back("KING, KIM");
        for (size_t n = 0; n < names.size(); ++n)
            customers.push_back({names[n].constData(), "1 MAIN ST", "555-0000", qint32(n + 100),
                                 n % 2 ? 'C' : 'A'});
        files.CloseCstmrDbaseFiles();
        writeCstmrDbase(customers);

        fill(cstmrdbs::CmbNmNdx, QStringLiteral("jones"));
        const int shown = std::min(candidates, MaxMatchLines);
        ASSERT_EQ(lines.size(), shown + (candidates > 51 ? 1 : 0));
        for (int k = 0; k < shown; ++k) {
            EXPECT_TRUE(lines[k].startsWith(QString::fromLatin1(numberedName("JONES ", k))));
            EXPECT_EQ(memory.CstmrDbaseMatches[size_t(k)], k + 100);
        }
        if (candidates > 51) {
            EXPECT_EQ(lines[51], QStringLiteral("   Too many matches to fit all in list"));
            // The notice has a slot in the memory too. Its kind 'N' tells it apart from the lines
            // that stand for an entry.
            EXPECT_EQ(memory.CstmrDbaseMatchKinds[51], 'N');
        }
    }
}

TEST_F(CustomerSearch, EmptyTargetListsTheFirstFiftyOneEntriesInIndexOrder)
{
    std::vector<QByteArray> names;
    // The names are added backwards, so the order of the entries is the reverse of the index
    // order. PAGE 000 is entry 60, and a list taken in entry order would begin with PAGE 059
    // instead.
    for (int n = 59; n >= 0; --n)
        names.push_back(numberedName("PAGE ", n));
    std::vector<Customer> customers;
    for (size_t n = 0; n < names.size(); ++n)
        customers.push_back({names[n].constData(), "", "", qint32(n + 1), 'C'});
    writeCstmrDbase(customers);

    // An empty key is equal to whatever it is compared with over no characters, so the run is the
    // whole index: 60 candidates, of which 51 are shown, followed by the notice.
    fill(cstmrdbs::CmbNmNdx, QString());
    ASSERT_EQ(lines.size(), 52);
    for (int k = 0; k < 51; ++k)
        EXPECT_TRUE(lines[k].startsWith(QString::fromLatin1(numberedName("PAGE ", k))));
    EXPECT_EQ(lines[51], TooManyMatchesLine());
}

TEST_F(CustomerSearch, CandidatesFailingTheFullCheckStillCountTowardsTheOverflow)
{
    // 52 names share twelve characters; only every third one goes on to match all 13.
    std::vector<QByteArray> names;
    // n runs from 0 to 51, and 0, 3, ... 51 are the 18 multiples of three that get an "A"; the
    // other 34 get a "B". The stem is exactly twelve characters long, so the stored keys are all
    // the same.
    for (int n = 0; n < 52; ++n)
        names.push_back(QByteArray("WESTINGHOUSE") + (n % 3 == 0 ? "A" : "B") + QByteArray::number(n).rightJustified(2, '0'));
    std::vector<Customer> customers;
    for (size_t n = 0; n < names.size(); ++n)
        customers.push_back({names[n].constData(), "", "", qint32(n + 1), 'A'});
    writeCstmrDbase(customers);

    fill(cstmrdbs::CmbNmNdx, QStringLiteral("WESTINGHOUSEA"));
    // The walk visits the first 51 of the 52 candidates; the 18 names with "A" stand
    // first (the index is sorted by the whole field), the 33 visited "B" names are dropped.
    ASSERT_EQ(lines.size(), 18 + 1);
    // Line k shows the name made from n = 3k, whose record number is n + 1.
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(memory.CstmrDbaseMatches[size_t(k)], 3 * k + 1);
    EXPECT_EQ(lines.last(), TooManyMatchesLine());
    EXPECT_EQ(memory.CstmrDbaseMatchKinds[18], 'N');
}

TEST_F(CustomerSearch, TelephoneIsFoundAmongManyBlankTelephones)
{
    // Both orders must serve the search: the one the key rule gives and the one the bucket builder
    // writes.
    for (const Layout layout : {Layout::KeyOrder, Layout::Buckets}) {
        SCOPED_TRACE(layout == Layout::KeyOrder ? "key order" : "buckets");
        std::vector<QByteArray> names;
        std::vector<QByteArray> telephones;
        for (int n = 0; n < 1500; ++n) {
            names.push_back(numberedName("NOPHONE ", n % 1000));
            // One entry in fifty has a telephone: 7, 57, ... 1457, which makes 30 among 1470 blank
            // ones. Numbers from 1000 on give a text one digit longer, but no telephone is the
            // beginning of another, so each is found alone.
            telephones.push_back(n % 50 == 7 ? "555-2" + QByteArray::number(n).rightJustified(3, '0') : "");
        }
        std::vector<Customer> customers;
        for (size_t n = 0; n < names.size(); ++n)
            customers.push_back({names[n].constData(), "", telephones[n].constData(), qint32(n + 1), 'A'});
        files.CloseCstmrDbaseFiles();
        writeCstmrDbase(customers, layout);

        int searched = 0;
        for (size_t n = 0; n < telephones.size(); ++n) {
            if (telephones[n].isEmpty())
                continue;
            ++searched;
            fill(cstmrdbs::CmbTlNdx, QString::fromLatin1(telephones[n]));
            ASSERT_EQ(lines.size(), 1) << telephones[n].constData();
            EXPECT_EQ(memory.CstmrDbaseMatches[0], qint32(n + 1));
        }
        EXPECT_EQ(searched, 30);
        fill(cstmrdbs::CmbTlNdx, QStringLiteral("555-2"));
        EXPECT_EQ(lines.size(), 30);
        // Zero means that no record is out of order. The telephones begin with a digit and stand
        // before the blank keys, so in this index the two layouts agree with the key rule.
        EXPECT_EQ(FindIndexOrderFault(files, cstmrdbs::CmbTlNdx), 0);
    }
}

TEST_F(CustomerSearch, DamagedPointersArePassedOver)
{
    writeCstmrDbase(kSmiths);
    const IndexRange range = FindIndexRange(files, cstmrdbs::CmbNmNdx, QStringLiteral("SMITH"));
    ASSERT_EQ(range.count, 5);
    // There are 8 entries, so the pointers written below are 0, one past the end (9) and negative.
    // The keys stay as they were, which keeps the run of five whole and puts only the pointers to
    // the test.
    const qint64 entries = files.recordCount(cstmrdbs::CstmrDbs);
    // The first, third and last records of the run point nowhere.
    putIndexRecord(cstmrdbs::CmbNmNdx, range.first, {QStringLiteral("SMITH HOMES "), 0});
    putIndexRecord(cstmrdbs::CmbNmNdx, range.first + 2, {QStringLiteral("SMITH, MARY "), qint32(entries + 1)});
    putIndexRecord(cstmrdbs::CmbNmNdx, range.last, {QStringLiteral("SMITHSON, JO"), -2});

    fill(cstmrdbs::CmbNmNdx, QStringLiteral("SMITH"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SMITH, JOHN        12 OAK ST          555-0101    "),
                                  QStringLiteral("SMITHSON, JOAN     3 LAKE DR          555-0106    ")}));
    EXPECT_EQ(memory.CstmrDbaseMatches[0], 12);
    // A record that is passed over leaves no gap: the second good entry takes slot 1 although it
    // was fourth in the run.
    EXPECT_EQ(memory.CstmrDbaseMatches[1], 17);

    // An empty target keeps every entry it reads, so nothing past the end may be read.
    fill(cstmrdbs::CmbNmNdx, QString());
    EXPECT_EQ(lines.size(), int(entries) - 3);
    // A zero character in a line would mean that it was built from bytes no entry had supplied,
    // since the fields are padded with blanks.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QChar(0))) << line.toStdString();
}

TEST_F(CustomerSearch, ClosedOrEmptyFilesGiveNoMatches)
{
    writeCstmrDbase({});
    // An empty index is not an error: even the empty key, which fits whatever is there, gives a
    // count of 0.
    EXPECT_EQ(FindIndexRange(files, cstmrdbs::CmbNmNdx, QString()).count, 0);
    fill(cstmrdbs::CmbNmNdx, QString());
    EXPECT_TRUE(lines.isEmpty());

    files.CloseCstmrDbaseFiles();
    // With closed files the range lookup throws, while filling the list turns the same state into
    // an empty list. Callers of the lookup have to handle the exception themselves.
    EXPECT_THROW(FindIndexRange(files, cstmrdbs::CmbNmNdx, QStringLiteral("SMITH")), FileError);
    lines = QStringList{QStringLiteral("stale")};
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("SMITH"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(CustomerSearch, OrderCheckReportsAnIndexOutOfOrder)
{
    const std::vector<Customer> customers = {
        {"ZEBRA CO", "", "", 1, 'A'},
        {"#1 PLUMBING", "", "", 2, 'A'},
        {"ZZZZZZ TOP", "", "", 3, 'A'},
        {"ABLE", "", "", 4, 'A'},
    };
    writeCstmrDbase(customers);
    // In key order the index reads ABLE, ZEBRA CO, ZZZZZZ TOP, #1 PLUMBING, with the punctuation
    // key in the tail.
    EXPECT_EQ(FindIndexOrderFault(files, cstmrdbs::CmbNmNdx), 0);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("ZZZZZZ"));
    EXPECT_EQ(lines.size(), 1);

    // The bucket builder deals "#1 PLUMBING" in as "ZZZZZ", ahead of ZZZZZZ TOP.
    files.CloseCstmrDbaseFiles();
    writeCstmrDbase(customers, Layout::Buckets);
    // The result is the number of the record that stands before its predecessor. The builder
    // writes ABLE, ZEBRA CO, #1 PLUMBING, ZZZZZZ TOP, and record 4 is the first that should have
    // come earlier.
    EXPECT_EQ(FindIndexOrderFault(files, cstmrdbs::CmbNmNdx), 4);

    // Two records swapped in place.
    files.CloseCstmrDbaseFiles();
    writeCstmrDbase(customers);
    putIndexRecord(cstmrdbs::CmbNmNdx, 1, {QStringLiteral("ZEBRA CO"), 1});
    putIndexRecord(cstmrdbs::CmbNmNdx, 2, {QStringLiteral("ABLE"), 4});
    // ABLE, now record 2, belongs before ZEBRA CO in record 1, so the later record of the pair is
    // reported again.
    EXPECT_EQ(FindIndexOrderFault(files, cstmrdbs::CmbNmNdx), 2);
}

// ---- The invoice-number index --------------------------------------------------------

TEST_F(CustomerSearch, AnIndexReplacedByRenameWhileItsViewIsHeldIsReadAnewAtTheNextSearch)
{
    // Without a settling time a view may be kept right after its file was written; otherwise the
    // freshly written fixture files would count as too recent and the loads could not be compared.
    files.readViews().setSettleMilliseconds(0);
    writeCstmrDbase(kSmiths);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    ASSERT_EQ(lines.size(), 1);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    // Taken after a repeated search, so that the count includes whatever loading the unchanged
    // files need.
    const int loadsWhileUnchanged = files.readViews().loads();

    // A rebuild replaces the index whole, now listing one entry only. The catalogue
    // still holds the old file open.
    const QString replacement = station.paths.CmbNmNdxPath + QStringLiteral(".new");
    // The new index points to entry 7, which is SMITHSON, JOAN. The file is written beside the old
    // one and then renamed over it; the open handle goes on referring to the old contents, so the
    // change can be noticed only by looking at the path again.
    writeWhole(replacement, CustomerIndexEntry{QStringLiteral("SMITHSON, JOAN"), 7}.toRecord());
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(),
                       QFile::encodeName(station.paths.CmbNmNdxPath).constData()),
              0);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    EXPECT_TRUE(lines.isEmpty());
    // Exactly one more load: the name index is read anew, while the view of the unchanged entry
    // file is still used.
    EXPECT_EQ(files.readViews().loads(), loadsWhileUnchanged + 1);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("smith"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMITHSON, JOAN     3 LAKE DR          555-0106    ")});
}

TEST_F(CustomerSearch, AFileChangedInPlaceIsNeverServedFromItsView)
{
    // Writes follow reads at once, faster than the file system's clock may tick.
    writeCstmrDbase(kSmiths);
    fill(cstmrdbs::CmbTlNdx, QStringLiteral("555-0100"));
    ASSERT_EQ(memory.CstmrDbaseMatches[0], 11);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Another station's write of the same size, at once after the last read.
        CustomerDbaseEntry entry = entryOf(kSmiths[0]);
        // Only the number inside the entry changes. The telephone and its index stay the same and
        // so does the file's size, which leaves the new number as the sign that the entry was
        // really read again.
        entry.RecordNumber = 100 + round;
        files.putRecord(cstmrdbs::CstmrDbs, 1, entry.toRecord());
        fill(cstmrdbs::CmbTlNdx, QStringLiteral("555-0100"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(memory.CstmrDbaseMatches[0], 100 + round);
    }
}

// The probed keys and the typed text are compared as stored bytes; what they find
// must be what the key rule and a comparison of texts ignoring case find, over keys
// with blanks inside and at the end, punctuation beside the letters in the character
// table ('@' '[' '`' '{'), both cases and characters beyond ASCII, and typed texts of
// every length from 0 to 15. (Leading blanks count against the cut as typed or
// stored, so a run of such keys need not stand together in an index of trimmed keys;
// they have tests of their own above.)
TEST_F(CustomerSearch, ListsAreTheKeyRulesRunsForAwkwardKeysAndTexts)
{
    const char* const words[] = {"SMITH", "smith", "Smith", "SMITHSON", "@SMITH", "[ACME", "`TICK", "{BRACE",
                                 "ZULU",  "zulu",  "AZ",    "A",        "a",      "Z",     "@",     "[",
                                 "ÉCOLE", "école", "ÿES",   "ŸES",      "1",      "10",    "9 OAK", "",
                                 "ABCDEFGHIJKLMNO", "abcdefghijklmno", "ABCDEFGH@JKLMNO", "ABCDEFGH`JKLMNO",
                                 // Past the twelve characters of the key only the full check tells these apart.
                                 "ABCDEFGHIJKL@NO", "ABCDEFGHIJKL`NO", "ABCDEFGHIJKL[NO", "abcdefghijkl{no",
                                 "ABCDEFGHIJKLMN@", "ABCDEFGHIJKLMN`", "ABCDEFGHIJKLMNÉ", "abcdefghijklmné"};
    const char* const tails[] = {"", "", " ", ", JOHN", ",JOHN", " & SONS", "S", "Z", "@", "[", " ÉTÉ", "  X"};
    // The fixed seed repeats the same cases on each run, so a failure can be reproduced. The
    // distributions may draw differently under another standard library.
    std::mt19937 random(8801);
    const auto pick = [&random](const auto& list) {
        return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)];
    };
    std::vector<QByteArray> texts;
    std::vector<Customer> customers;
    for (int n = 0; n < 400; ++n) {
        QString name = QString::fromUtf8(pick(words)) + QString::fromUtf8(pick(tails));
        // Drops the leading blanks that an empty word followed by a tail such as " & SONS" would
        // leave.
        while (name.startsWith(QLatin1Char(' ')))
            name.remove(0, 1);
        // Names and addresses alternate in one vector: customer n finds its name at 2n and its
        // address at 2n + 1. The text is cut to 15 characters before the conversion to UTF-8, so
        // an É counts once although it becomes two bytes.
        texts.push_back(name.left(15).toUtf8());
        texts.push_back(
            (QString::number(n % 37) + QString::fromUtf8(pick(tails)) + QString::fromUtf8(pick(words))).left(15).toUtf8());
    }
    // A loop of its own, because the customers keep pointers into the texts and these are taken
    // once the vector has stopped growing. The sources go round A, C, B, so the three separators
    // all occur.
    for (int n = 0; n < 400; ++n)
        customers.push_back({texts[size_t(2 * n)].constData(), texts[size_t(2 * n + 1)].constData(), "555-0100",
                             qint32(n + 1), "ACB"[n % 3]});
    writeCstmrDbase(customers);
    std::vector<CustomerDbaseEntry> entries;
    for (const Customer& c : customers)
        entries.push_back(entryOf(c));

    // Typed texts: beginnings of stored fields with their letters' case changed at
    // random, some with a character swapped for its neighbour across the case bit.
    std::vector<QString> targets = {QString(), QStringLiteral("@"), QStringLiteral("`"), QStringLiteral("["),
                                    QStringLiteral("{")};
    for (int n = 0; n < 300; ++n) {
        const CustomerDbaseEntry& e = entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random)];
        QString typed = (n % 2 ? e.Address : e.Name).left(std::uniform_int_distribution<int>(0, 15)(random));
        while (typed.startsWith(QLatin1Char(' ')))
            typed.remove(0, 1);
        // Each character has an even chance of being turned to the other case. Digits, blanks and
        // punctuation have no other case and stay as they are.
        for (QChar& c : typed)
            if (std::uniform_int_distribution<int>(0, 1)(random))
                c = c.isUpper() ? c.toLower() : c.toUpper();
        if (n % 5 == 0 && !typed.isEmpty()) {
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, typed.size() - 1)(random);
            const char16_t u = typed[at].unicode();
            // Flipping this bit turns '@' into '`' and '[' into '{', or back, while a letter
            // merely changes its case. A comparison that ignored case by masking the bit would
            // wrongly take the punctuation pairs as equal.
            if (u >= 0x40 && u < 0x80)
                typed[at] = QChar(char16_t(u ^ 0x20));
        }
        targets.push_back(typed);
    }

    int listed = 0;
    CustomerMatchList list;
    for (const int index : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx}) {
        const std::vector<qint32> order = orderOf(entries, index, Layout::KeyOrder);
        for (const QString& target : targets) {
            SCOPED_TRACE(target.toStdString() + " in " + std::to_string(index));
            const QString key = target.left(CustomerIndexEntry::KeyWidth);
            std::vector<qint32> run;
            for (const qint32 r : order) {
                // The key as the index holds it: cut or padded to its 12 characters.
                const QString stored = IndexedField(entries[size_t(r - 1)], index)
                                           .leftJustified(CustomerIndexEntry::KeyWidth, QLatin1Char(' '), true);
                if (!IsIndexKeyBefore(key, stored) && !IsIndexKeyBefore(stored, key))
                    run.push_back(r);
            }
            QStringList expected;
            // The limit applies to the candidates visited and not to the lines produced: a
            // candidate that fails the full check uses up one of the places.
            for (size_t k = 0; k < run.size() && k < size_t(MaxMatchLines); ++k) {
                const CustomerDbaseEntry& e = entries[size_t(run[k] - 1)];
                const QString field = IndexedField(e, index).leftJustified(IndexedFieldWidth(index), QLatin1Char(' '));
                if (target.size() > field.size()
                    || field.left(target.size()).compare(target, Qt::CaseInsensitive) != 0)
                    continue;
                const QString separator = e.Source == 'A'   ? QStringLiteral("    ")
                                          : e.Source == 'C' ? QStringLiteral("****")
                                                            : QStringLiteral("####");
                expected.append(e.Name.leftJustified(15, QLatin1Char(' ')) + separator
                                + e.Address.leftJustified(15, QLatin1Char(' ')) + separator
                                + e.Telephone.leftJustified(12, QLatin1Char(' ')));
            }
            // Judged by the whole run, so the notice may follow a short list or even stand alone.
            if (run.size() > size_t(MaxMatchLines))
                expected.append(TooManyMatchesLine());

            // The same search is made through both kinds of output, the match list and the string
            // list, and the two must agree line by line. One list object serves for all the
            // searches, so leftovers of an earlier result would show up too.
            FillCustomerMatchList(list, memory, files, index, target);
            // Stops the test on a wrong count, since the loop below uses the list's index on the
            // expected lines as well.
            ASSERT_EQ(list.size(), expected.size());
            for (int k = 0; k < list.size(); ++k)
                EXPECT_EQ(list.line(k), expected[k]) << "line " << k;
            fill(index, target);
            EXPECT_EQ(lines, expected);
            listed += int(expected.size());
        }
    }
    // The cases are not all empty lists, nor all overflowing ones.
    EXPECT_GT(listed, 1000);
    FillCustomerMatchList(list, memory, files, cstmrdbs::CmbNmNdx, QStringLiteral("smiths"));
    EXPECT_GT(list.size(), 0);
    EXPECT_LT(list.size(), MaxMatchLines);
}

// Within one tick of the last look at a kept view's file, a search takes the view
// without a look; the first search after that sees a replacement, and so does any
// search once the clock has been set back.
TEST_F(CustomerSearch, AKeptViewIsLookedAtAgainOnceATickHasPassedSinceTheLastLook)
{
    // The test drives the clock itself, in nanoseconds. The view keeper reads this variable
    // through the function set below, so changing it is all that is needed to let time pass.
    qint64 now = 0;
    files.readViews().setRealTime([&now] { return now; });
    writeCstmrDbase(kSmiths);
    // Long enough after the files were written for their views to be kept.
    for (const QString& path : {station.paths.CstmrDbsPath, station.paths.CmbNmNdxPath}) {
        const std::optional<FileVersion> stamp = VersionOfFile(path);
        ASSERT_TRUE(stamp.has_value());
        // Starts from the latest modification or change time of the two files a name search reads,
        // so that on this clock neither was written in the future.
        now = std::max({now, stamp->modifiedNs, stamp->changedNs});
    }
    now += 10 * ReadViews::SettleMilliseconds * 1'000'000;
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    ASSERT_EQ(lines.size(), 1);
    const int loads = files.readViews().loads();

    // Puts an index with a single record in place of the current one by renaming, as a rebuild
    // would, without touching the handle the catalogue holds.
    const auto replaceNameIndex = [&](const CustomerIndexEntry& only) {
        const QString replacement = station.paths.CmbNmNdxPath + QStringLiteral(".new");
        writeWhole(replacement, only.toRecord());
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(),
                           QFile::encodeName(station.paths.CmbNmNdxPath).constData()),
                  0);
    };
    replaceNameIndex({QStringLiteral("SMITHSON, JOAN"), 7});
    constexpr qint64 Ms = 1'000'000;
    // Half a tick after the last look the replaced index goes unnoticed: ADAMS is still found and
    // nothing is loaded. A change may thus stay unseen for up to one tick.
    now += ReadViews::LookMilliseconds * Ms / 2;
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(files.readViews().loads(), loads);

    // The two halves add up to exactly one tick, which is already enough for a new look: the limit
    // itself counts as passed.
    now += ReadViews::LookMilliseconds * Ms / 2;
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(files.readViews().loads(), loads + 1);
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("smith"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMITHSON, JOAN     3 LAKE DR          555-0106    ")});

    replaceNameIndex({QStringLiteral("ADAMS, ANN"), 1});
    // After the step back the time since the last look is negative, which is less than a tick. A
    // test for "less than a tick" alone would keep the old view until the clock had caught up;
    // instead the new index must be found at once.
    now -= Ms;
    fill(cstmrdbs::CmbNmNdx, QStringLiteral("adams"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("ADAMS, ANN         4 ELM ST           555-0100    ")});
}

// Adds the invoice-number index to the fixture. Its keys are numbers compared as text, and its
// pointers carry a sign.
class InvoiceSearch : public CustomerSearch {
protected:
    // Takes a copy because it sorts the entries. The sort is stable, so two records of the same
    // number stay in the order the test gave, and the choice between duplicates depends on that.
    void writeInvoices(std::vector<InvoiceIndex> entries)
    {
        std::stable_sort(entries.begin(), entries.end(), [](const InvoiceIndex& a, const InvoiceIndex& b) {
            return CompareIndexKeys(InvoiceIndexKey(a.InvoiceNumber), InvoiceIndexKey(b.InvoiceNumber)) < 0;
        });
        QByteArray bytes;
        for (const InvoiceIndex& e : entries)
            bytes += e.toRecord();
        writeWhole(station.paths.InvNdxPath, bytes);
        files.OpenCstmrDbaseFiles();
    }
};

TEST_F(InvoiceSearch, FindsEveryNumberAlthoughSixDigitsStandBeforeFive)
{
    writeInvoices({{99999, 4}, {100000, -2}, {12345, 1}, {123456, -1}, {123450, 2}, {12346, 3}});
    // Record 1 of the file is 100000, the last 99999.
    EXPECT_EQ(InvoiceIndex::fromRecord(files.getRecord(cstmrdbs::InvNdx, 1)).InvoiceNumber, 100000);
    EXPECT_EQ(InvoiceIndex::fromRecord(files.getRecord(cstmrdbs::InvNdx, 6)).InvoiceNumber, 99999);
    EXPECT_EQ(FindIndexOrderFault(files, cstmrdbs::InvNdx), 0);

    struct Case {
        qint32 number;
        qint32 pointer;
        qint64 record;
    };
    // These record numbers are the places in text order: 100000, 12345, 123450, 123456, 12346,
    // 99999.
    const Case cases[] = {{100000, -2, 1}, {12345, 1, 2}, {123450, 2, 3}, {123456, -1, 4}, {12346, 3, 5}, {99999, 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The last two arguments bound the pointer: positive ones may go up to 4 and negative ones
        // down to -2. 99999 with pointer 4 and 100000 with pointer -2 lie exactly on the limits
        // and are still accepted.
        const auto hit = FindInvoiceIndex(files, c.number, 4, 2);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->entry.Pointer, c.pointer);
        EXPECT_EQ(hit->recordNumber, c.record);
    }
    EXPECT_FALSE(FindInvoiceIndex(files, 12344, 4, 2).has_value());
    // 1234 is the beginning of four stored numbers but is not stored itself; the lookup wants the
    // whole number, whereas the range lookup below gives the four, records 2 to 5.
    EXPECT_FALSE(FindInvoiceIndex(files, 1234, 4, 2).has_value());
    // The run of numbers that begin with 1234 holds four of them.
    EXPECT_EQ(FindIndexRange(files, cstmrdbs::InvNdx, QStringLiteral("1234")).count, 4);
}

TEST_F(InvoiceSearch, PointerOutsideTheJobFilesIsPassedOver)
{
    writeInvoices({{20001, 9}, {20002, -5}, {20003, 0}, {20004, 2}, {20004, 3}});
    // 9 is beyond 4, -5 is beyond -2, and 0 points to nothing under either limit.
    EXPECT_FALSE(FindInvoiceIndex(files, 20001, 4, 2).has_value());
    EXPECT_FALSE(FindInvoiceIndex(files, 20002, 4, 2).has_value());
    EXPECT_FALSE(FindInvoiceIndex(files, 20003, 4, 2).has_value());
    // The same record is accepted once the negative limit is raised to 5, so it was the pointer
    // and not the number that failed.
    EXPECT_TRUE(FindInvoiceIndex(files, 20002, 4, 5).has_value());
    // Of two records of one number, the first whose pointer is sound.
    const auto hit = FindInvoiceIndex(files, 20004, 2, 0);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entry.Pointer, 2);
    // With a limit of 4 both records of 20004 have a usable pointer, and the one that stands first
    // in the index wins.
    EXPECT_EQ(FindInvoiceIndex(files, 20004, 4, 0)->entry.Pointer, 2);
}

} // namespace
