/*
 * Checks the quick entry templates from the stored bytes up to the names and defaults drawn from
 * them. Records are first encoded, decoded and merged with box texts without a file. The file
 * tests then write 512-byte templates with the fixture's helpers, call the function under test and
 * compare the whole file or the returned values. Template numbers count from 1. The station's
 * abbreviation table is separate state: changing the file leaves it alone until it is loaded
 * again.
 */
#include "callsheet_fixture.h"
#include "quickentry_fixture.h"

#include "callsheets/highvolume.h"
#include "callsheets/insertkind.h"
#include "callsheets/quickentries.h"
#include "core/errors.h"
#include "core/station.h"
#include "startup/hvcabbreviations.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;
using test::templateBytes;
using test::writeQceFile;

QString padded(const QString& text, int width)
{
    // Only ever lengthens: "ACME" at width 50 gets 46 blanks, while a text already longer than the
    // width comes back uncut, since leftJustified does not truncate by default.
    return text.leftJustified(width, QLatin1Char(' '));
}

TEST(QuickEntryRecord, EncodesAndDecodesTheStoredLayoutByteForByte)
{
    // Amounts are in ten-thousandths: 450 * 10000 is 450 and 375000 is 37.5.
    const QByteArray stored =
        templateBytes({"ACME HOME WARRANTY", "PO BOX 7", "DALLAS, TX 75201", "800-555-0100", "", "", "", "", "",
                       "805-555-0199"},
                      "AHW", "SRV-1234", "CA-9", 1, 450 * 10000, 375000);
    const QuickEntryRecord record = DecodeQuickEntryRecord(stored);
    // Decoding keeps the blank filling of the texts, so the expected values are padded to the
    // field widths, 50 for the name and 12 for the telephone and the servicer. Code that compares
    // them with typed text has to trim.
    EXPECT_EQ(record.CustomerName, padded("ACME HOME WARRANTY", 50));
    EXPECT_EQ(record.LocationTel2, padded("805-555-0199", 12));
    EXPECT_EQ(record.HvcAbbreviation, QStringLiteral("AHW"));
    EXPECT_EQ(record.ServicerId, padded("SRV-1234", 12));
    EXPECT_EQ(record.SubstituteFlag, 1);
    EXPECT_EQ(record.ServiceCallAmount.units, 4500000);
    EXPECT_EQ(record.LaborAmount.units, 375000);
    // The round trip must give back every byte, the blanks between and after the fields included.
    EXPECT_EQ(EncodeQuickEntryRecord(record), stored);

    // Texts are cut at their widths; the filler is blank whatever came before.
    QuickEntryRecord longer = record;
    // Sixteen characters for a field of 12: the " x12" is lost and must not run into the field
    // that begins at 138.
    longer.CustomerTel1 = QStringLiteral("800-555-0100 x12");
    longer.HvcAbbreviation = QStringLiteral("ABCD");
    const QByteArray bytes = EncodeQuickEntryRecord(longer);
    ASSERT_EQ(bytes.size(), 512);
    EXPECT_EQ(bytes.mid(126, 12), QByteArray("800-555-0100"));
    EXPECT_EQ(bytes.mid(300, 3), QByteArray("ABC"));
    // The last amount takes the 8 bytes from 337, so the filler begins at 345 and runs for 512 -
    // 345 = 167 bytes.
    EXPECT_EQ(bytes.mid(345), QByteArray(167, ' '));
    // One byte short of a record is an error and not a record with a shorter filler.
    EXPECT_THROW(DecodeQuickEntryRecord(stored.left(511)), FileError);
}

TEST(QuickEntryAmounts, ShortestTextsAndLeadingNumbers)
{
    // Units are divided by 10000 and closing zeros dropped together with a bare decimal point:
    // 450000 gives "45", 375000 "37.5", and a single unit "0.0001".
    EXPECT_EQ(CurrencyShortText(Currency{450000}), QStringLiteral("45"));
    EXPECT_EQ(CurrencyShortText(Currency{375000}), QStringLiteral("37.5"));
    EXPECT_EQ(CurrencyShortText(Currency{0}), QStringLiteral("0"));
    EXPECT_EQ(CurrencyShortText(Currency{-22500}), QStringLiteral("-2.25"));
    EXPECT_EQ(CurrencyShortText(Currency{1}), QStringLiteral("0.0001"));
    // Reading stops where the number ends, so " 37.50 each" is 37.5. A leading blank, the dollar
    // sign and the thousands comma are passed over, and a text without a number counts as 0
    // instead of failing.
    EXPECT_EQ(LeadingAmount(QStringLiteral(" 37.50 each")).units, 375000);
    EXPECT_EQ(LeadingAmount(QStringLiteral("$1,250")).units, 12500000);
    EXPECT_EQ(LeadingAmount(QStringLiteral("n/a")).units, 0);
    EXPECT_EQ(LeadingAmount(QStringLiteral("-5")).units, -50000);
}

TEST(InsertKind, MergesAsEachKindSays)
{
    TestStation ts;
    DialogHost& dialogs = *ts.env.dialogs;
    // Woven lays the new text over the existing one. Leading blanks let the old characters
    // through; within and after the text the first blank stays blank and only further ones do. "AB
    // CD" over "1234567" keeps the blank at the third place, shows 4 and 5, then writes CD.
    // LineBased takes the new text whole unless it is blank, and WriteOver takes it even then;
    // both trim the end.
    const struct {
        QString newText;
        QString existing;
        qint16 kind;
        QString result;
    } cases[] = {
        {padded("ACME", 50), "Mr Smith", insertkinds::Woven, "ACME ith"},
        {padded("ACME", 50), "Mr Smith", insertkinds::LineBased, "ACME"},
        {"AB   CD", "1234567", insertkinds::Woven, "AB 45CD"},
        {padded("        (Tenant)", 50), "Smith", insertkinds::Woven, "Smith   (Tenant)"},
        {padded("ACME HOME WARRANTY", 50), "acme", insertkinds::Woven, "ACME HOME WARRANTY"},
        // A blank new text leaves the existing one as it is, trailing blanks and all.
        {QString(38, QLatin1Char(' ')), "OXNARD  ", insertkinds::Woven, "OXNARD  "},
        {QString(38, QLatin1Char(' ')), "OXNARD  ", insertkinds::LineBased, "OXNARD"},
        {"NEW  ", "OLD", insertkinds::WriteOver, "NEW"},
        {"  ", "OLD", insertkinds::WriteOver, ""},
        // A longer existing text shows through past the new one's end.
        {"AB", "123456", insertkinds::Woven, "AB 456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertKind(dialogs, c.newText, c.existing, c.kind), c.result) << qPrintable(c.newText);

    // Queued before the call, as the message comes up inside it. A kind that is not known is
    // reported to the user and yields an empty text, not the existing one.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("The 'InsertKind' function encountered a '12' variable."));
    EXPECT_EQ(InsertKind(dialogs, QStringLiteral("NEW"), QStringLiteral("OLD"), 12), QString());
    // No answer left over means that the message was really shown.
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST(InsertKind, ABoxConflictsOnlyWhenItIsNoBeginningOfTheTemplatesText)
{
    // Case does not matter, so "acme" is a beginning of the padded name and "800-555" of the full
    // number. An empty box or a blank template has nothing to lose and never conflicts in these
    // cases.
    const struct {
        int box;
        QString templateText;
        QString boxText;
        bool conflicts;
    } cases[] = {
        {0, padded("ACME HOME WARRANTY", 50), "acme", false},
        {0, padded("ACME HOME WARRANTY", 50), "", false},
        {0, padded("ACME", 50), "Mr Smith", true},
        {0, QString(50, QLatin1Char(' ')), "Mr Smith", false},
        {3, padded("800-555-0100", 12), "805-555-0111", true},
        {3, padded("800-555-0100", 12), "800-555", false},
        // The location name: a template beginning with as many blanks as the box holds
        // characters never conflicts; the same text in the customer name does.
        {5, padded("        (Tenant)", 50), "Smith", false},
        {0, padded("        (Tenant)", 50), "Smith", true},
        {5, padded("   (Tenant)", 50), "Smith", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuickEntryBoxConflicts(c.box, c.templateText, c.boxText), c.conflicts)
            << c.box << " " << qPrintable(c.boxText);
}

// Each test gets a station of its own and works on that station's template file. file() reads it
// anew at each call, so a comparison always sees what is on disk at that moment.
class QuickEntryFileTest : public ::testing::Test {
protected:
    TestStation ts;
    Station& station() { return ts.station(); }
    QByteArray file() { return test::readQceFile(ts); }
    static QByteArray named(const char* name, const QByteArray& hvc = {}) { return test::namedTemplate(name, hvc); }
};

TEST_F(QuickEntryFileTest, AnEmptyOrMissingFileHoldsNoTemplates)
{
    EXPECT_EQ(QuickEntryTemplateCount(station()), 0);
    EXPECT_TRUE(ReadQuickEntryTemplates(station()).empty());
    EXPECT_FALSE(ReadQuickEntry(station(), 1).has_value());
    // The four texts go in with the values the form has and may come back changed, so they are
    // filled with recognisable ones.
    QString servicer = QStringLiteral("S1"), state = QStringLiteral("T1");
    QString scall = QStringLiteral("45"), labor = QStringLiteral("600");
    EXPECT_FALSE(GetQuickEntryClientDefaults(station(), QStringLiteral("ACME"), servicer, state, scall, labor));
    EXPECT_EQ(servicer, QStringLiteral("S1"));
    EXPECT_EQ(state, QStringLiteral("T1"));
    EXPECT_EQ(scall, QStringLiteral("45"));
    // The amounts are checked even when no template is found: 600 is out of range for the labor
    // and comes back as 0, while the 45 is kept.
    EXPECT_EQ(labor, QStringLiteral("0"));
}

TEST_F(QuickEntryFileTest, AnAdditionGoesAfterWhatIsOnFileWhenItIsWritten)
{
    // Two whole records and 100 stray bytes make 1124 bytes, and 1124 / 512 counts as 2.
    writeQceFile(ts, named("FIRST") + named("SECOND") + QByteArray(100, 'x'));
    // A torn record at the end is no template; the next one takes its place.
    EXPECT_EQ(QuickEntryTemplateCount(station()), 2);
    // A second station on the same files, adding behind the back of the first.
    TestStation other(ts);
    QuickEntryRecord r;
    r.CustomerName = QStringLiteral("FROM THE OTHER STATION");
    // The result is the number the new template got. The addition is written at the end of the
    // whole records, over the stray bytes.
    EXPECT_EQ(AddQuickEntry(other.station(), r), 3);
    // This station's editor was opened on two templates; its addition still lands after the other one.
    r.CustomerName = QStringLiteral("OURS");
    r.HvcAbbreviation = QStringLiteral("OUR");
    EXPECT_EQ(AddQuickEntry(station(), r), 4);
    // Comparing the whole file also shows that no stray byte survived between or after the
    // records.
    EXPECT_EQ(file(), named("FIRST") + named("SECOND") + named("FROM THE OTHER STATION") + named("OURS", "OUR"));
    // The high-volume clients stay as the network settings were last read; the next
    // reading takes the new abbreviation in.
    EXPECT_TRUE(station().HvcAbbreviations.QuickEntryCodes.isEmpty());
    test::readThreeDesksNetSettings(ts);
    EXPECT_EQ(station().HvcAbbreviations.QuickEntryCodes, QStringList{QStringLiteral("OUR")});

    // An edit of a number the file no longer holds keeps the edit as a new template.
    r.CustomerName = QStringLiteral("EDITED");
    r.HvcAbbreviation.clear();
    // Number 9 does not exist among four templates, so the edit is appended and gets 5; number 2
    // does, and is overwritten in place under its own number.
    EXPECT_EQ(ReplaceQuickEntry(station(), 9, r), 5);
    EXPECT_EQ(ReplaceQuickEntry(station(), 2, r), 2);
    // Template 2 takes the bytes 512 to 1023, since template n begins at (n - 1) * 512.
    EXPECT_EQ(file().mid(512, 512), named("EDITED"));
    EXPECT_EQ(file().size(), 5 * 512);
}

TEST_F(QuickEntryFileTest, DeleteAndSwapReplaceTheFileWhole)
{
    writeQceFile(ts, named("ONE") + named("TWO") + named("THREE", "T3") + named("FOUR") + named("FIVE"));
    test::readThreeDesksNetSettings(ts);
    // The code is kept at its stored width of three, with the blank, unlike the "OUR" above, which
    // fills it.
    ASSERT_EQ(station().HvcAbbreviations.QuickEntryCodes, QStringList{QStringLiteral("T3 ")});
    // The templates behind the deleted one move up, so FOUR becomes number 3. Numbers held from
    // before a deletion no longer fit.
    EXPECT_TRUE(DeleteQuickEntry(station(), 3));
    EXPECT_EQ(file(), named("ONE") + named("TWO") + named("FOUR") + named("FIVE"));
    EXPECT_TRUE(SwapQuickEntries(station(), 1, 2));
    EXPECT_EQ(file(), named("TWO") + named("ONE") + named("FOUR") + named("FIVE"));
    // The deleted template's abbreviation is known until the network settings are read again.
    EXPECT_EQ(station().HvcAbbreviations.QuickEntryCodes, QStringList{QStringLiteral("T3 ")});
    test::readThreeDesksNetSettings(ts);
    EXPECT_TRUE(station().HvcAbbreviations.QuickEntryCodes.isEmpty());
    // Four templates are left, so 5 is refused in both calls, even when the other number of the
    // swap exists. The file stays byte for byte as it was.
    EXPECT_FALSE(DeleteQuickEntry(station(), 5));
    EXPECT_FALSE(SwapQuickEntries(station(), 4, 5));
    EXPECT_EQ(file(), named("TWO") + named("ONE") + named("FOUR") + named("FIVE"));
}

TEST_F(QuickEntryFileTest, ClientDefaultsComeFromTheFirstTwentyCharactersOfTheName)
{
    // The amounts are chosen around the limits: 450 and 37.5 are passed on, 501 and -5 are not and
    // turn into 0. The servicer is stored with blanks on both sides to show that it comes back
    // trimmed.
    writeQceFile(ts, templateBytes({"ACME HOME WARRANTY CO"}, "AHW", " SRV-1234  ", "CA-9", 1, 450 * 10000, 375000) +
                         templateBytes({"BIG LANDLORD"}, "", "BL-1", "", 0, 501 * 10000, -50000) +
                         templateBytes({"ACME"}, "", "AC-2", "", 0, 450000, 0));
    // "ACME HOME WARRANTY CO" has 21 characters, so just "ACME HOME WARRANTY C" is compared, and
    // the longer "COMPANY OF TEXAS" name finds the same template. It does not find the short
    // "ACME" template, whose first twenty characters are mostly blanks.
    const struct {
        QString name;
        bool matches;
        const char* servicer;
        const char* scall;
        const char* labor;
    } cases[] = {
        {"ACME HOME WARRANTY CO", true, "SRV-1234", "450", "37.5"},
        {"ACME HOME WARRANTY COMPANY OF TEXAS", true, "SRV-1234", "450", "37.5"},
        {"acme home warranty co", true, "SRV-1234", "450", "37.5"},
        {padded("BIG LANDLORD", 20), true, "BL-1", "0", "0"},
        // A name shorter than 20 characters matches only when passed blank-filled.
        {"BIG LANDLORD", false, "given", "0", "12"},
        {"ACME", false, "given", "0", "12"},
        {padded("ACME", 50), true, "AC-2", "45", "0"},
    };
    for (const auto& c : cases) {
        // Without a match the servicer stays "given" and the labor 12, but the service call of -3
        // still becomes 0.
        QString servicer = QStringLiteral("given"), state = QStringLiteral("given");
        QString scall = QStringLiteral("-3"), labor = QStringLiteral("12");
        const std::optional<QuickEntryRecord> found =
            GetQuickEntryClientDefaults(station(), c.name, servicer, state, scall, labor);
        EXPECT_EQ(found.has_value(), c.matches) << qPrintable(c.name);
        EXPECT_EQ(servicer, QString::fromLatin1(c.servicer)) << qPrintable(c.name);
        EXPECT_EQ(scall, QString::fromLatin1(c.scall)) << qPrintable(c.name);
        EXPECT_EQ(labor, QString::fromLatin1(c.labor)) << qPrintable(c.name);
    }
    // The template found is the one whose flag and name block the claim form may use.
    QString a, b, c, d;
    EXPECT_EQ(GetQuickEntryClientDefaults(station(), QStringLiteral("ACME HOME WARRANTY CO"), a, b, c, d)
                  ->SubstituteFlag,
              1);
    EXPECT_EQ(b, QStringLiteral("CA-9"));
}

TEST_F(QuickEntryFileTest, HighVolumeClientsAreKnownByTheirAbbreviations)
{
    // An empty table still shortens a name, to its surname here; it just knows no high-volume
    // client.
    const HvcAbbreviationTable none;
    EXPECT_EQ(AbbreviateCustomerName(none, QStringLiteral("Smith, John")), QStringLiteral("Smith"));
    EXPECT_FALSE(IsHighVolumeClient(none, QStringLiteral("ACME HOME WARRANTY")));
    EXPECT_FALSE(StartsWithHvcAbbreviation(none, QStringLiteral("AHW-Baker")));

    writeQceFile(ts, named("ACME HOME WARRANTY", "AHW") + named("PLAIN CLIENT") + named("SUNNY PROPERTIES", "SP "));
    // Writing the file does not fill the table, so it is loaded before the lookups.
    LoadHvcAbbreviations(station());
    const HvcAbbreviationTable& table = station().HvcAbbreviations;
    // Part of a name is enough if it is long enough: the 12 characters of "acme home wa" find the
    // template, the 9 of "ACME HOME" do not. Then the first five characters serve, up to a comma,
    // which gives "ACME " with its blank.
    const struct {
        const char* name;
        const char* abbreviation;
        bool highVolume;
    } names[] = {
        {"ACME HOME WARRANTY", "AHW", true},
        {"acme home wa", "AHW", true},
        {"ACME HOME WARRANTY OF OHIO", "AHW", true},
        {"ACME HOME", "ACME ", false},
        {"Smith, John", "Smith", false},
        {"SUNNY PROPERTIES", "SP", true},
        // No template, but the surname's first five characters are an abbreviation.
        {"Sp, Anna", "Sp", true},
        {"A", "A", false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(AbbreviateCustomerName(table, QString::fromLatin1(n.name)), QString::fromLatin1(n.abbreviation))
            << n.name;
        EXPECT_EQ(IsHighVolumeClient(table, QString::fromLatin1(n.name)), n.highVolume) << n.name;
    }
    // The part before the first hyphen has to be a known abbreviation, in either letter case.
    // Without the hyphen "AHWBaker" does not count, although it begins with one.
    EXPECT_TRUE(StartsWithHvcAbbreviation(table, QStringLiteral("AHW-Baker")));
    EXPECT_TRUE(StartsWithHvcAbbreviation(table, QStringLiteral("sp-Main-Street")));
    EXPECT_FALSE(StartsWithHvcAbbreviation(table, QStringLiteral("AHWBaker")));
    EXPECT_FALSE(StartsWithHvcAbbreviation(table, QStringLiteral("XYZ-Baker")));

    // The client's abbreviation and the shortened name of the location are joined by a slash.
    EXPECT_EQ(MakeShortJobName(table, QStringLiteral("ACME HOME WARRANTY"), QStringLiteral("PO BOX 7"),
                               QStringLiteral("Baker, Mary"), QStringLiteral("12 ELM [123-A4]")),
              QStringLiteral("AHW/Baker"));
    // Only the bracket in the third argument differs from the call before, and it alone turns the
    // result into the full customer name.
    EXPECT_EQ(MakeShortJobName(table, QStringLiteral("ACME HOME WARRANTY"), QStringLiteral("PO BOX 7 [9]"),
                               QStringLiteral("Baker, Mary"), QStringLiteral("12 ELM [123-A4]")),
              QStringLiteral("ACME HOME WARRANTY"));
    // A bracket within the first five characters is not looked at.
    EXPECT_EQ(MakeShortJobName(table, QStringLiteral("Smith, John"), QStringLiteral("12 OAK"),
                               QStringLiteral("Baker, Mary"), QStringLiteral("[12] ELM")),
              QStringLiteral("Smith"));
}

} // namespace
} // namespace wf
