/*
 * Builds small quick-entry files on a test station's disk, has LoadHvcAbbreviations read them, and
 * checks the names and codes left in the station's table. One builder makes records in either the
 * old or the present length, so the same loader meets present, old and torn files. Answers to the
 * loader's questions are queued before the load, and the transcript shows afterwards which were
 * asked. The last test calls the matcher directly on a table filled by hand.
 */
#include "startup/hvcabbreviations.h"

#include "core/records.h"
#include "core/station.h"
#include "startup/conversions.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;

namespace {

// A quick entry at the offsets of its layout: 303 bytes of the old one, 512 of the
// present one (with a servicer identifier, which the old layout lacks).
QByteArray quickEntry(const QString& name, const QString& abbreviation, int length = QuickEntryRecordLength)
{
    // The fields written here share their offsets in both layouts, and the abbreviation ends at
    // 300 + 3 = 303, exactly the old length. The first record's name and abbreviation therefore
    // read alike whichever length the file really has.
    RecordWriter w(length);
    w.seek(0), w.fixedText(name, 50);
    w.seek(50), w.fixedText(QStringLiteral("1 Main St"), 38);
    w.seek(150), w.fixedText(QStringLiteral("Site"), 50);
    w.seek(300), w.fixedText(abbreviation, 3);
    if (length == QuickEntryRecordLength) {
        // In an old file the next record's name already starts at 303.
        w.seek(303), w.fixedText(QStringLiteral("SV-1"), 12);
        w.seek(327), w.int16(0).currency(Currency::fromDouble(65.0)).currency(Currency{});
        w.padTo(QuickEntryRecordLength);
    }
    return w.data();
}

class HvcAbbreviationsTest : public testing::Test {
protected:
    Station& st() { return station.station(); }
    QString path() { return st().paths.QCEFilePath; }
    // Returns void because the ASSERT macros leave the function with a plain return. Truncate
    // matters when a test writes a shorter file over a longer one, and the QFile closes on return,
    // before the loader opens the path.
    void write(const QByteArray& bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    test::TestStation station;
};

const QString UpgradeWords = QStringLiteral("blank entries in your QuickEntries list");

} // namespace

TEST_F(HvcAbbreviationsTest, ListsTheEntriesWithAnAbbreviationInFileOrder)
{
    // Four whole records and 200 loose bytes. The empty code and the all-blank code are both
    // passed over, and the tail, shorter than 512 bytes, adds no entry.
    write(quickEntry(QStringLiteral("Acme Home Warranty Co"), QStringLiteral("AHW")) +
          quickEntry(QStringLiteral("Mrs Plain"), QString()) + quickEntry(QStringLiteral("Best Service"), QStringLiteral("BS")) +
          quickEntry(QStringLiteral("No Code"), QStringLiteral("   ")) + QByteArray(200, ' '));

    LoadHvcAbbreviations(st());

    const HvcAbbreviationTable& table = st().HvcAbbreviations;
    EXPECT_EQ(table.QuickEntryCount, 2);
    // Names are cut to 12 characters, so "Acme Home Warranty Co" becomes "Acme Home Wa", while
    // codes keep their padding to three, so "BS" is listed as "BS ".
    EXPECT_EQ(table.QuickEntryNames, QStringList({QStringLiteral("Acme Home Wa"), QStringLiteral("Best Service")}));
    EXPECT_EQ(table.QuickEntryCodes, QStringList({QStringLiteral("AHW"), QStringLiteral("BS ")}));
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
    // The loader must not leave file number 3 open behind it.
    EXPECT_FALSE(st().catalogue.isOpen(3));
}

TEST_F(HvcAbbreviationsTest, EachReadingRebuildsTheTable)
{
    write(quickEntry(QStringLiteral("First"), QStringLiteral("ONE")) + quickEntry(QStringLiteral("Second"), QStringLiteral("TWO")));
    LoadHvcAbbreviations(st());
    // If the second load appended instead of starting afresh, the count would be 3 rather than 1.
    write(quickEntry(QStringLiteral("Second"), QStringLiteral("TWO")));
    LoadHvcAbbreviations(st());
    EXPECT_EQ(st().HvcAbbreviations.QuickEntryCount, 1);
    EXPECT_EQ(st().HvcAbbreviations.QuickEntryCodes, QStringList{QStringLiteral("TWO")});
}

TEST_F(HvcAbbreviationsTest, AMissingFileIsCreatedEmptyAndGivesAnEmptyTable)
{
    // Stale values go in first, so an empty table afterwards proves that the load cleared it.
    st().HvcAbbreviations.QuickEntryCount = 1;
    st().HvcAbbreviations.QuickEntryCodes = {QStringLiteral("OLD")};
    LoadHvcAbbreviations(st());
    EXPECT_EQ(st().HvcAbbreviations, HvcAbbreviationTable{});
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(QFile(path()).size(), 0);
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(HvcAbbreviationsTest, ABlankNameOffersTheConversionOnlyForAFileOfOldRecords)
{
    const QByteArray blankNamed = quickEntry(QString(), QStringLiteral("AHW"), oldformat::QuickEntryRecordLength);
    const QByteArray named = quickEntry(QStringLiteral("Named client"), QStringLiteral("NC"), oldformat::QuickEntryRecordLength);
    // Size alone cannot settle the layout. 303 * 512 bytes divide evenly by both lengths, and
    // three old records with 115 bytes of a fourth make 909 + 115 = 1024, exactly two present
    // records. The last two cases are old files that still bring no question: one has no blank
    // name, the other has blank names without an abbreviation.
    const struct {
        const char* what;
        QByteArray file;
        bool offered;
    } cases[] = {
        {"old records", blankNamed + named + named, true},
        {"present records with a blank name", quickEntry(QString(), QStringLiteral("AHW")) + quickEntry(QStringLiteral("X"), QString()), false},
        {"old records filling a multiple of both lengths", blankNamed.repeated(512), true},
        {"old records and a torn one", blankNamed + named + named.left(120), true},
        {"old records and a torn one making whole present records", blankNamed + named + named + named.left(115),
         true},
        {"present records with a blank name and a torn one",
         quickEntry(QString(), QStringLiteral("AHW")) + quickEntry(QStringLiteral("X"), QString()).left(200), false},
        {"old records without a blank name", named + named + blankNamed.left(303).replace(0, 5, "Named"), false},
        {"a blank name without an abbreviation", quickEntry(QString(), QString(), 303).repeated(3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one station, so the dialogs of the case before must go or the transcript
        // count would include them.
        station.dialogs.clear();
        write(c.file);
        if (c.offered)
            station.dialogs.answer(Answer::No, UpgradeWords);
        LoadHvcAbbreviations(st());
        // Nothing pending means that the queued No was used up.
        EXPECT_EQ(station.dialogs.pending(), 0);
        EXPECT_EQ(station.dialogs.transcript().size(), c.offered ? 1 : 0);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Declining, like not being asked, must leave the file byte for byte as it was.
        EXPECT_EQ(file.readAll(), c.file);
    }
}

TEST_F(HvcAbbreviationsTest, AcceptingTheOfferConvertsAndTheNextReadingSeesTheClients)
{
    const QByteArray old = quickEntry(QString(), QStringLiteral("AHW"), 303) +
                           quickEntry(QStringLiteral("Best Service"), QStringLiteral("BS"), 303) +
                           quickEntry(QStringLiteral("Plain"), QString(), 303);
    write(old);
    // The three answers are queued in the order in which the dialogs come up: the offer, the saved
    // old file, the warning about other stations.
    station.dialogs.answer(Answer::Yes, UpgradeWords)
        .answer(Answer::Ok, QStringLiteral("Your old QuickEntries file has been saved as"))
        .answer(Answer::Ok, QStringLiteral("BE CERTAIN ALL OTHER STATIONS"));

    LoadHvcAbbreviations(st());
    EXPECT_EQ(station.dialogs.pending(), 0);
    // Three old records take 909 bytes, and after conversion the same three take 1536.
    EXPECT_EQ(QFile(path()).size(), 3 * 512);

    // The first client still has a blank name beside its code, yet the transcript stays at three
    // dialogs, because the records now have the present layout.
    LoadHvcAbbreviations(st());
    EXPECT_EQ(st().HvcAbbreviations.QuickEntryCodes, QStringList({QStringLiteral("AHW"), QStringLiteral("BS ")}));
    EXPECT_EQ(st().HvcAbbreviations.QuickEntryNames.at(1), QStringLiteral("Best Service"));
    EXPECT_EQ(station.dialogs.transcript().size(), 3);
}

TEST(HvcAbbreviation, MatchesTrimmedCodesIgnoringCase)
{
    HvcAbbreviationTable table;
    table.QuickEntryCount = 2;
    table.QuickEntryNames = {QStringLiteral("Acme Home Wa"), QStringLiteral("Best Service")};
    table.QuickEntryCodes = {QStringLiteral("AHW"), QStringLiteral("BS ")};
    // Blanks and letter case are ignored on comparing, but the whole code must agree: "AH" and
    // "AHWX" both fail against "AHW". A blank entry matches nothing, and neither does the start of
    // a name.
    const struct {
        const char* code;
        bool is;
    } cases[] = {
        {"AHW", true}, {"ahw", true}, {" Ahw ", true}, {"BS", true}, {"bs ", true},
        {"AH", false}, {"AHWX", false}, {"", false}, {"   ", false}, {"Acme", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsHvcAbbreviation(table, QString::fromLatin1(c.code)), c.is);
    }
    EXPECT_FALSE(IsHvcAbbreviation(HvcAbbreviationTable{}, QStringLiteral("AHW")));
}
