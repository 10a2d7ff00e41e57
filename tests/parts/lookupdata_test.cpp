/*
 * Checks the lookup data code against small record files that each test writes into a temporary
 * station's install folder. Bytes are built with the records' own toRecord, written out, then read
 * back through PartsLookupFiles or the list readers and compared with record numbers, names or
 * padded text. Record numbers start at 1 throughout, and the last record of a file is never among
 * the matches. Where a bad link should raise a message, the answer is queued before the call, and
 * an empty queue afterwards shows that it was used up.
 */
#include "parts/lookupdata.h"

#include "core/readview.h"
#include "core/station.h"
#include "files/lookupfiles.h"
#include "parts/lookuplists.h"
#include "parts/lookupmarkers.h"
#include "support/test_station.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace wf {
namespace {

using test::TestStation;

// Records are joined in argument order with nothing between them, so the n-th key becomes record
// n. The searches are given keys in ascending order, and a new list should keep to that.
QByteArray modelsOf(std::initializer_list<const char*> keys)
{
    QByteArray file;
    for (const char* key : keys) {
        LookupModelRecord model;
        model.ModelKey = QString::fromLatin1(key);
        file += model.toRecord();
    }
    return file;
}

// Works as modelsOf does, but also fills the description, so that the record holds more than its
// key.
QByteArray partsOf(std::initializer_list<const char*> numbers)
{
    QByteArray file;
    for (const char* number : numbers) {
        LookupPartRecord part;
        part.PartNumber = QString::fromLatin1(number);
        part.Description = QStringLiteral("part ") + part.PartNumber;
        file += part.toRecord();
    }
    return file;
}

class LookupDataTest : public ::testing::Test {
protected:
    // The name is used exactly as given, letter case included; some tests rely on this to install
    // a file spelled otherwise than the station's own path.
    void install(const char* name, const QByteArray& bytes) { t.writeFile(QStringLiteral("install/") + name, bytes); }
    // Each inner list fills the front of one model's PartRecords, and the links after it keep the
    // record's default. A list must not be longer than PartRecords, because the copy does not
    // check. Models are keyed M1, M2 and so on in record order.
    void setModelLinks(const std::vector<std::vector<qint32>>& links)
    {
        QByteArray file;
        for (size_t i = 0; i < links.size(); ++i) {
            LookupModelRecord model;
            model.ModelKey = QStringLiteral("M%1").arg(i + 1);
            std::copy(links[i].begin(), links[i].end(), model.PartRecords.begin());
            file += model.toRecord();
        }
        install("Models", file);
    }

    // The order of these three matters: s refers into t and files is built on s, so t has to be
    // constructed first and destroyed last.
    TestStation t;
    Station& s = t.station();
    PartsLookupFiles files{s};
};

// One search with its expected result, which reads as first record, last record and number of
// matches: {4, 5, 2} is records 4 to 5, two in all. An empty {} means no match.
struct SearchCase {
    const char* what;
    std::vector<const char*> keys;  // the file, record 1 first; its last record is never listed
    const char* text;
    bool wholeKey;
    LookupMatches expected;
};

TEST_F(LookupDataTest, ASearchFindsTheWholeRunOfKeysThatBeginWithTheTextAndNeverTheLastRecord)
{
    // In ascending order, as records 1 to 8. "WWA" begins records 3, 4 and 5, hence {3, 5, 3};
    // "ZZ" begins 7 and 8, but 8 is the last record, hence {7, 7, 1}.
    const std::vector<const char*> run = {"AAA0", "WW", "WWA", "WWA8A", "WWA8B", "WWB", "ZZZ", "ZZZZ"};
    const std::vector<SearchCase> cases = {
        {"a run away from both ends", run, "WWA8", false, {4, 5, 2}},
        {"letter case ignored", run, "wwa8", false, {4, 5, 2}},
        {"a leading blank ignored, also for several", run, " WWA8", false, {4, 5, 2}},
        {"a key equal to the text is among them", run, "WWA", false, {3, 5, 3}},
        {"exactly one key begins with it", run, "WWA8A", false, {4, 4, 1}},
        {"a leading blank ignored for one candidate", run, "  wwa8a", false, {4, 4, 1}},
        {"no key begins with it", run, "WWC", false, {}},
        {"empty text", run, "", false, {}},
        {"blank text", run, "   ", false, {}},
        {"a match only in the last record", run, "ZZZZ", false, {}},
        {"the run stops before the last record", run, "ZZ", false, {7, 7, 1}},
        {"record 1 alone", run, "AAA", false, {1, 1, 1}},
        {"whole key: equal keys only", run, "wwa8b", true, {5, 5, 1}},
        {"whole key: a beginning is no match", run, "WWA8", true, {}},
        {"records 1 and 2 begin with it", {"AB1", "AB2", "CD", "EF"}, "AB", false, {1, 2, 2}},
        {"records 1 to 3 begin with it", {"AB1", "AB2", "AB3", "CD", "EF"}, "ab", false, {1, 3, 3}},
        {"every listed record", {"AB1", "AB2", "AB3"}, "AB", false, {1, 2, 2}},
        {"a file of one record lists nothing", {"AB1"}, "AB", false, {}},
    };
    // The same keys go into both files, so one expected result serves the model search and the
    // part search alike.
    for (const SearchCase& c : cases) {
        QByteArray models, parts;
        for (const char* key : c.keys) {
            models += modelsOf({key});
            parts += partsOf({key});
        }
        install("Models", models);
        install("Parts", parts);
        qint64 modelCount = 0, partCount = 0;
        // Called for each case with no close in between, so opening again has to pick up the files
        // just written.
        files.OpenPartsLookupFiles(modelCount, partCount);
        // The count includes the last record although no search lists it: 8 for the long run, of
        // which 7 can be found. A wrong count would make the searches below meaningless, so it
        // stops the test.
        ASSERT_EQ(modelCount, qint64(c.keys.size())) << c.what;
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(FindLookupModels(files, text, modelCount, c.wholeKey), c.expected) << c.what << " (Models)";
        EXPECT_EQ(FindLookupParts(files, text, partCount, c.wholeKey), c.expected) << c.what << " (Parts)";
    }
}

TEST_F(LookupDataTest, CountsAreOfWholeRecordsAndANewDeliveryIsSearchedAtTheNextSearch)
{
    // Starting values that no file here would give, so a count that was reset to 0 would show. The
    // search that follows is then told of 7 records where there is no file, and must come back
    // empty.
    qint64 models = 7, parts = 9;
    files.OpenPartsLookupFiles(models, parts);
    EXPECT_EQ(models, 7) << "a missing file leaves its count";
    EXPECT_EQ(parts, 9);
    EXPECT_EQ(FindLookupModels(files, QStringLiteral("A"), models, false), LookupMatches{});

    // Spelled otherwise on disk, half a record too long.
    t.writeFile(QStringLiteral("install/MODELS"), modelsOf({"AB1", "AB2", "CD", "EF"}) + QByteArray(96, 'x'));
    install("parts", partsOf({"P1", "P2"}));
    // The 96 extra bytes make no whole record, so four models are counted, not five.
    files.OpenPartsLookupFiles(models, parts);
    EXPECT_EQ(models, 4);
    EXPECT_EQ(parts, 2);
    // CD is record 3 of 4 and therefore the highest that can be listed; EF behind it is the last
    // record and stays out even when the count passed is 40.
    EXPECT_EQ(FindLookupModels(files, QStringLiteral("CD"), models, false), (LookupMatches{3, 3, 1}));
    // A count beyond what the file holds searches as far as the file goes.
    EXPECT_EQ(FindLookupModels(files, QStringLiteral("EF"), 40, false), LookupMatches{});

    // The file is replaced while open and not opened again. The old count of 4 still fits, and the
    // search has to see the new keys: CD1 to CD3 are records 1 to 3.
    t.writeFile(QStringLiteral("install/MODELS"), modelsOf({"CD1", "CD2", "CD3", "ZZ"}));
    EXPECT_EQ(FindLookupModels(files, QStringLiteral("cd"), models, false), (LookupMatches{1, 3, 3}));
    EXPECT_EQ(files.model(2).ModelKey.trimmed(), QStringLiteral("CD2"));
    EXPECT_EQ(files.model(5).ModelKey, QString()) << "a record outside the file reads blank";
}

TEST_F(LookupDataTest, AModelsPartsEndAtTheFirstZeroOrAtTheFirstNumberPartsDoesNotHoldWhichIsToldOnce)
{
    install("Parts", partsOf({"P1", "P2", "P3", "P4", "P5"}));
    // The links run 1, 2, 3, 4, 5, 1 and so on, all within the five parts and none of them 0, so
    // nothing ends the list early and all 38 come back, repeats included.
    std::vector<qint32> all(38);
    for (int i = 0; i < 38; ++i)
        all[size_t(i)] = 1 + i % 5;
    // Models 1 to 6 in order. With five parts on file, link 6 in model 3, -2 in model 4 and 7 in
    // model 6 name no record.
    setModelLinks({{4, 2, 0, 5}, all, {3, 6, 1}, {1, -2, 3}, {}, {2, 7}});
    qint64 models = 0, parts = 0;
    files.OpenPartsLookupFiles(models, parts);

    EXPECT_EQ(files.partsOfModel(1, files.model(1)), (QList<qint64>{4, 2})) << "third link 0";
    EXPECT_EQ(files.partsOfModel(2, files.model(2)).size(), 38);
    EXPECT_TRUE(files.partsOfModel(5, files.model(5)).isEmpty());

    // Queued before the call because the message comes up while partsOfModel runs.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Record 3 of ") + s.paths.ModelsPath +
                                     QStringLiteral(" names part record 6, which is not in ") + s.paths.PartsPath);
    // Links 3, 6, 1: 3 is kept, 6 ends the list, and the valid 1 behind it is not reached.
    EXPECT_EQ(files.partsOfModel(3, files.model(3)), (QList<qint64>{3}));
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Told once while the files are open.
    EXPECT_EQ(files.partsOfModel(4, files.model(4)), (QList<qint64>{1})) << "a negative link";
    // The same bad link again gives the same shortened list, this time with no answer queued for a
    // message.
    EXPECT_EQ(files.partsOfModel(3, files.model(3)), (QList<qint64>{3}));

    // Closing and opening again makes the message due once more, now for whichever bad link is met
    // first: model 4's -2.
    files.ClosePartsLookupFiles();
    files.OpenPartsLookupFiles(models, parts);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Record 4 of ") + s.paths.ModelsPath +
                                     QStringLiteral(" names part record -2"));
    EXPECT_EQ(files.partsOfModel(4, files.model(4)), (QList<qint64>{1}));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(LookupDataTest, MoreInformationIsTextOrAFirstSubstituteThatPartsHolds)
{
    struct Case {
        const char* moreInfo;
        qint32 substitute1;
        qint32 substitute2;
        bool more;
    };
    // Parts 1 to 6 in order. Part 2 shows that blanks are no text and that a second substitute
    // alone does not count; parts 5 and 6 name substitutes outside the six records.
    const std::vector<Case> cases = {
        {"", 0, 0, false},     {"   ", 0, 2, false}, {"see also 77-1", 0, 0, true},
        {"", 2, 0, true},      {"", 9, 0, false},    {"", -1, 0, false},
    };
    QByteArray file;
    for (const Case& c : cases) {
        LookupPartRecord part;
        // The bytes gathered so far give the next record number: an empty file gives P1, one
        // record gives P2.
        part.PartNumber = QStringLiteral("P%1").arg(file.size() / LookupPartRecord::Length + 1);
        part.MoreInfo = QString::fromLatin1(c.moreInfo);
        part.SubstituteRecord1 = c.substitute1;
        part.SubstituteRecord2 = c.substitute2;
        file += part.toRecord();
    }
    install("Parts", file);
    qint64 models = 0, parts = 0;
    files.OpenPartsLookupFiles(models, parts);
    // One answer is enough although part 6 also has a bad substitute, -1. The loop asks in record
    // order, so the message names record 5.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Record 5 of ") + s.paths.PartsPath +
                                     QStringLiteral(" names substitute record 9"));
    for (size_t i = 0; i < cases.size(); ++i) {
        const LookupPartRecord part = files.part(qint64(i) + 1);
        EXPECT_EQ(files.hasMoreInformation(qint64(i) + 1, part), cases[i].more) << "part " << i + 1;
        // The second substitutes are 0 or 2, and each is expected back as it stands: 0 for none, 2
        // because that record exists.
        EXPECT_EQ(files.substituteOf(qint64(i) + 1, part.SubstituteRecord2), cases[i].substitute2);
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(LookupDataTest, BrandAndTypeListsAreFilledFromTheirLinesAndAnIndexOutsideShowsBlank)
{
    QByteArray brands, types;
    for (int i = 1; i <= 10; ++i) {
        // 22 characters and the line end make the 24 bytes of one line.
        brands += QByteArray("BRAND ").append(QByteArray::number(i)).leftJustified(22) + "\r\n";
        types += QByteArray("TYPE ").append(QByteArray::number(i)).leftJustified(22) + "\r\n";
    }
    install("Brands", brands);
    install("TYPES", types);
    const LookupNameList brandList = ReadBrandList(s);
    const LookupNameList typeList = ReadTypeList(s);
    // Ten lines give a size of 12, and a missing file gives 2, so size() is not the number of
    // names.
    EXPECT_EQ(brandList.size(), 12);
    EXPECT_EQ(typeList.size(), 12);
    EXPECT_EQ(brandList.entry(0), QString(24, QLatin1Char(' ')));
    EXPECT_EQ(typeList.entry(0), QString(16, QLatin1Char(' ')));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(brandList.entry(i), QStringLiteral("BRAND %1").arg(i).leftJustified(24)) << i;
    // Stops at 9 where the brands go to 10, because the last line of the type file is not read;
    // index 10 is blank below for that reason.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(typeList.entry(i), QStringLiteral("TYPE %1").arg(i).leftJustified(16)) << i;
    // name() gives the bare text, so blank is an empty string here, while entry() pads to the
    // list's width: 16 for types, 24 for brands.
    for (const qint64 blank : {qint64(10), qint64(11), qint64(12), qint64(-1), qint64(40000)})
        EXPECT_EQ(typeList.name(blank), QString()) << blank;
    for (const qint64 blank : {qint64(11), qint64(12), qint64(-3)})
        EXPECT_EQ(brandList.entry(blank), QString(24, QLatin1Char(' '))) << blank;

    // A type line is its first comma field with the quotes round it dropped, cut to 16;
    // a brand line is cut to 22.
    const QByteArray typeLines = QByteArray("\"Washer, front\"        \r\n") + "  Dryer,gas            \r\n" +
                                 "Refrigerator side-by-s\r\n" + "last line not read    \r\n";
    // The quotes protect the comma in the first line, the second ends at its comma and loses its
    // leading blanks, and the 22 characters of the third are cut to 16.
    const LookupNameList fields = TypeListOf(typeLines);
    EXPECT_EQ(fields.name(1), QStringLiteral("Washer, front"));
    EXPECT_EQ(fields.name(2), QStringLiteral("Dryer"));
    EXPECT_EQ(fields.entry(3), QStringLiteral("Refrigerator sid"));
    EXPECT_EQ(fields.name(4), QString());
    EXPECT_EQ(BrandListOf("Quillby & S\xf6hne Appliance Co\r\n").name(1),
              QStringLiteral("Quillby & S\u00f6hne Applia")) << "a line longer than its 24 bytes is cut to 22";
}

TEST_F(LookupDataTest, MissingListsAreEmptyAndAPartsLineJoinsNumberDescriptionAndMake)
{
    EXPECT_EQ(ReadBrandList(s).name(1), QString());
    EXPECT_EQ(ReadTypeList(s).size(), 2);

    install("Brands", "KESTRALINE            \r\nORBAN                 \r\n");
    LookupPartRecord known;
    known.PartNumber = QStringLiteral("WP-77");
    known.Description = QStringLiteral("Door gasket");
    // The index counts brand lines from 1, so 2 is ORBAN. Index 900 is outside the list and must
    // leave the make column blank.
    known.MakeIndex = 2;
    LookupPartRecord unknownMake = known;
    unknownMake.MakeIndex = 900;
    install("Parts", known.toRecord() + unknownMake.toRecord());
    const LookupNameList brands = ReadBrandList(s);
    // No test step opens the lookup files beforehand; the part is read all the same.
    const QString line = PrtsTxtFrmRcrdNmbr(files, brands, 1);
    EXPECT_EQ(line, QStringLiteral("WP-77").leftJustified(16) + QStringLiteral("Door gasket").leftJustified(42) +
                        QStringLiteral("ORBAN").leftJustified(24));
    EXPECT_EQ(line.size(), 82);
    // The make column starts at 58, after 16 for the number and 42 for the description; with 24
    // for the make the line is 82 wide. Record 3 is past the two on file and gives a line of that
    // full width in blanks.
    EXPECT_EQ(PrtsTxtFrmRcrdNmbr(files, brands, 2).mid(58), QString(24, QLatin1Char(' ')));
    EXPECT_EQ(PrtsTxtFrmRcrdNmbr(files, brands, 3), QString(82, QLatin1Char(' ')));
}

TEST_F(LookupDataTest, MarkersHideWhateverTheyHoldAndAreCreatedHoldingHeyInQuotes)
{
    EXPECT_FALSE(ReadLookupHideFlags(s).HideListOn);
    EXPECT_FALSE(ReadLookupHideFlags(s).HideCostOn);
    // Only the file's presence counts: this one is empty and the next holds arbitrary text, yet
    // both flags turn on.
    t.writeFile(QStringLiteral("local/LclData/HIDELIST"), QByteArray());
    t.writeFile(QStringLiteral("local/LclData/HideCost"), "anything at all\n");
    EXPECT_TRUE(ReadLookupHideFlags(s).HideListOn) << "an empty marker, spelled otherwise";
    EXPECT_TRUE(ReadLookupHideFlags(s).HideCostOn);

    // Starts as true so that the change to false can be seen. ApplyLookupMarker changes the file
    // and the flag together.
    bool flag = true;
    ApplyLookupMarker(s, s.paths.HideListPath, false, flag);
    EXPECT_FALSE(flag);
    // The marker was spelled HIDELIST on disk, so removal has to find it whatever its letter case.
    EXPECT_FALSE(QFile::exists(t.localDataFolder() + QStringLiteral("/HIDELIST")));
    ApplyLookupMarker(s, s.paths.HideListPath, true, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(t.readFile(s.paths.HideListPath), QByteArray("\"HEY\"\r\n"));
}

TEST_F(LookupDataTest, TheStatusGivesThePartsFilesDayOrTheLimitedSetOrThatTheFilesAreMissing)
{
    EXPECT_EQ(LookupDataStatus(s), QStringLiteral("The lookup data files were not found."));
    install("Parts", partsOf({"P1"}));
    QFile parts(s.paths.PartsPath);
    // QFile can set a file time only while the file is open, so it stays open for the stamps
    // below.
    ASSERT_TRUE(parts.open(QIODevice::ReadWrite));
    // A failed ASSERT returns from this lambda alone, which is why it must return nothing. Noon
    // keeps the stamp well away from either end of the day.
    const auto stampAt = [&](int year, int month, int day) {
        const QDateTime noon(QDate(year, month, day), QTime(12, 0));
        ASSERT_TRUE(parts.setFileTime(noon, QFileDevice::FileModificationTime));
    };
    stampAt(2001, 3, 7);
    EXPECT_EQ(LookupDataStatus(s),
              QStringLiteral("Limited Data Set from 3/7/01 -- Contact Harnwick for current, expanded data"));
    stampAt(2026, 11, 4);
    EXPECT_EQ(LookupDataStatus(s), QStringLiteral("Currently loaded files were updated by Harnwick on 11/4/2026"));
    // One day after the limited set's date the ordinary wording is back, with a four-digit year,
    // so the limited set is known by that exact day.
    stampAt(2001, 3, 8);
    EXPECT_EQ(LookupDataStatus(s), QStringLiteral("Currently loaded files were updated by Harnwick on 3/8/2001"));
}

} // namespace
} // namespace wf
