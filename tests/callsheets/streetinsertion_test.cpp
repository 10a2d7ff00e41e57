/*
 * Tests the search for streets by the typed beginning of a name and the insertion of the chosen
 * one into a call sheet. The search and the line format run on street files in memory, the
 * insertion's rules on plain values, and the rest on a call sheet window driven by keys and mouse.
 * There a typed address opens the list, a line is taken, the house number is compared with the
 * address blocks, and the address and city boxes are filled. Each window test calls open() first,
 * since it writes the data files, installs the window and sets the timers. Answers to message
 * boxes are queued before the key press that brings the question up.
 */
#include "callsheet_fixture.h"

#include "callsheets/streetinsertion.h"
#include "callsheets/ui/streetmatchlist.h"
#include "core/folders.h"
#include "core/text.h"
#include "files/streets.h"
#include "customers/streets_fixture.h"
#include "program/ui/maintimers.h"

#include <QLabel>
#include <QListWidget>
#include <QTextCursor>

#include <vector>

namespace wf {
namespace {

using test::CallsheetStation;
using test::makeCity;
using test::makeStreet;
using test::MemoryStreetFiles;
using test::TestStation;

QString sampleFolder()
{
    return QStringLiteral(WF_SAMPLE_DIR);
}

QByteArray sampleFile(const char* name)
{
    // A file that cannot be opened is reported as a failure but does not stop the test; the caller
    // then goes on with an empty byte array.
    QFile file(sampleFolder() + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << name << " missing: run scripts/make-sample-area";
    return file.readAll();
}

template <typename Record>
QByteArray bytesOf(const std::vector<Record>& records)
{
    // The records are joined with nothing between them and no header, which is the layout a data
    // file of fixed-length records needs.
    QByteArray bytes;
    for (const Record& r : records)
        bytes += r.toBytes();
    return bytes;
}

// A list of `count` streets named "B" + a number, in order.
std::vector<StreetRecord> manyBStreets(int count)
{
    std::vector<StreetRecord> streets;
    // ALDER and CEDAR enclose the B streets, so the result has count + 2 records. A search for "B"
    // that runs one record too far at either end gives a wrong count.
    streets.push_back(makeStreet("ALDER ST", "00110", "BD", "101", "A", "1"));
    // The number is padded to four digits, B0000 to B9999, so that the order of creation is also
    // alphabetical order. Without the zeros B10 would come after B9 and the list would no longer
    // be sorted for the search.
    for (int i = 0; i < count; ++i)
        streets.push_back(makeStreet(QStringLiteral("B%1 ST").arg(i, 4, 10, QLatin1Char('0')), "00110", "BD", "101",
                                     "A", "2"));
    streets.push_back(makeStreet("CEDAR ST", "00110", "BD", "101", "A", "3"));
    return streets;
}

// ---- The list's search and lines ----------------------------------------------------

TEST(StreetMatches, ListsTheStreetsBeginningWithTheKey)
{
    MemoryStreetFiles files;
    // The names are in sorted order, digits before letters, as the search by halving requires. ELM
    // ST and ELMWOOD AVE share a beginning, which lets the cases tell one match from two.
    files.setStreetList({
        makeStreet("10TH ST", "00110", "BD", "101", "A", "1"),
        makeStreet("1ST AVE", "00110", "BD", "101", "A", "2"),
        makeStreet("ELM ST", "00110", "BD", "46", "D", "3"),
        makeStreet("ELMWOOD AVE", "00110", "BD", "101", "E", "2"),
        makeStreet("MAIN ST", "00130", "XX", "104", "A", "6"),
        makeStreet("NORTHWESTERN INDUSTRIAL PKWY", "00110", "BD", "102", "A", "4"),
        makeStreet("OAK ST", "00110", "BD", "102", "F", "1"),
    });
    // `first` is the record number counted from 1: ELM ST is the third record, so "ELM" gives
    // first 3 and count 2. The blank in "ELM " belongs to the key and shuts out ELMWOOD AVE, and
    // "elmw" shows that case is ignored.
    struct Case {
        const char* key;
        qint64 first, count;
    } cases[] = {
        {"ELM", 3, 2},
        {"ELM ", 3, 1},
        {"elmw", 4, 1},
        // The file's first record matches together with others.
        {"1", 1, 2},
        // One record that the halving leaves but whose name does not begin with the key.
        {"MAINX", 0, 0},
        {"NORTHWESTERN INDUSTRIAL PKWYZ", 0, 0},
        {"NORTHWESTERN INDUSTRIAL PKWY", 6, 1},
        {"Q", 0, 0},
        {"ZZ", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const StreetMatches m = FindStreetMatches(*files.streetList(), QString::fromLatin1(c.key));
        EXPECT_EQ(m.count, c.count);
        // This has to be a fatal check on its own, as the count could be right while the lines
        // built from it are not.
        ASSERT_EQ(m.lines.size(), c.count);
        // With no match the value of `first` is left unchecked, so the zeros in those cases
        // promise nothing about it.
        if (c.count > 0)
            EXPECT_EQ(m.first, c.first);
        for (const QString& line : m.lines)
            EXPECT_TRUE(line.startsWith(QString::fromLatin1(c.key), Qt::CaseInsensitive)) << line.toStdString();
    }
}

TEST(StreetMatches, ShowsAtMost151LinesAndThenTheOverflowLine)
{
    // At 151 streets all of them fit. At 152 the list still has 152 lines, but the last is the
    // notice in place of the street, so the number of lines alone cannot tell whether there was an
    // overflow.
    struct Case {
        int streets;
        int lines;
        bool overflow;
    } cases[] = {{150, 150, false}, {151, 151, false}, {152, 152, true}, {400, 152, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streets);
        MemoryStreetFiles files;
        files.setStreetList(manyBStreets(c.streets));
        const StreetMatches m = FindStreetMatches(*files.streetList(), QStringLiteral("B"));
        // The count is that of all matching streets and is not limited by the lines shown: 400
        // streets give count 400 and 152 lines.
        EXPECT_EQ(m.count, c.streets);
        ASSERT_EQ(m.lines.size(), c.lines);
        EXPECT_EQ(m.lines.last() == TooManyStreetsLine, c.overflow);
        EXPECT_TRUE(m.lines.first().startsWith(QLatin1String("B0000 ST")));
    }
}

TEST(StreetMatches, LineHoldsNameInitialsZipAndGridInTheirColumns)
{
    // As read from the file: the initials right-justified.
    const QString line =
        StreetMatchLine(StreetRecord::fromBytes(makeStreet("ELM ST", "00110", "BD", "46", "D", "3").toBytes()));
    // The name fills 28 columns, here 6 characters and 22 blanks, which is just the length of
    // NORTHWESTERN INDUSTRIAL PKWY. The line is later read back by these columns, so a change of
    // width must be made in the writing and the reading together.
    EXPECT_EQ(line, QStringLiteral("ELM ST") + QString(22, QLatin1Char(' ')) + QStringLiteral(" BD 00110 46D3"));
    const StreetMatchLineParts parts = ReadStreetMatchLine(line);
    EXPECT_EQ(parts.street, QStringLiteral("ELM ST"));
    // The initials come back with the blanks of their column, so they are trimmed before the
    // comparison; the other parts are compared as they are.
    EXPECT_EQ(TrimBlanks(parts.initials), QStringLiteral("BD"));
    EXPECT_EQ(parts.zip, QStringLiteral("00110"));
    EXPECT_EQ(parts.grid, QStringLiteral("46D3"));
}

// ---- The insertion's rules ----------------------------------------------------------

TEST(StreetInsertionRules, HouseNumberIsCutAtADashAndMustBeNumeric)
{
    // "12-A" is cut to "12". A dash in first place cuts nothing, so "-12" stays whole and passes
    // as a number, while "A-12" is cut to "A" and fails. An empty word gives no number.
    const struct {
        const char* word;
        std::optional<QString> number;
    } cases[] = {
        {"12-A", QStringLiteral("12")},
        {"1234", QStringLiteral("1234")},
        {"12A", std::nullopt},
        {"-12", QStringLiteral("-12")},
        {"A-12", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(HouseNumberToCheck(QString::fromLatin1(c.word)), c.number);
    }
}

TEST(StreetInsertionRules, DistanceOutsideTheRangeChoosesTheQuestion)
{
    // Against the range 100 to 199 a number up to 9 away raises no question, as 91 and 208 do.
    // From 10 away (90, 209) it is a caution, from 200 away (399) a warning. 1199 is 1000 away and
    // gets one warning; 1200 is 1001 away and needs the second.
    const struct {
        double number;
        RangeQuestion question;
        bool second;
    } cases[] = {
        {150, RangeQuestion::None, false},     {95, RangeQuestion::None, false},
        {208, RangeQuestion::None, false},
        {91, RangeQuestion::None, false},      {90, RangeQuestion::Caution, false},
        {209, RangeQuestion::Caution, false},  {398, RangeQuestion::Caution, false},
        {399, RangeQuestion::Warning, false},
        {1199, RangeQuestion::Warning, false}, {1200, RangeQuestion::Warning, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const double d = RangeDistance(c.number, 100, 199);
        EXPECT_EQ(RangeQuestionFor(d), c.question);
        EXPECT_EQ(NeedsSecondWarning(d), c.second);
    }
    // The blocks are hundreds of house numbers: a distance of 1001 is given as about 10.
    EXPECT_TRUE(SecondWarningText(1001).contains(QLatin1String("approximately -10- blocks")));
}

TEST(StreetInsertionRules, AddressKeepsItsBracketedGridWithinTheBox)
{
    EXPECT_EQ(StreetAddressWithGrid("95", "ELM ST", "101A1"), QStringLiteral("95 ELM ST [101A1]"));
    // Uncut, this address would have 42 characters: 34 for number and name and 8 for the blank and
    // the bracket. The room is taken from the end of the name, so PKWY is lost and the grid stays
    // whole.
    const QString longOne = StreetAddressWithGrid("12345", "NORTHWESTERN INDUSTRIAL PKWY", "102A4");
    EXPECT_LE(longOne.size(), StreetAddressWidth);
    EXPECT_TRUE(longOne.endsWith(QLatin1String(" [102A4]"))) << longOne.toStdString();
    EXPECT_TRUE(longOne.startsWith(QLatin1String("12345 NORTHWESTERN INDUSTRIAL")));
}

TEST(StreetInsertionRules, CityBoxFollowsTheSettings)
{
    const QString city = QStringLiteral("BRAMBLEDEN, WF");
    // The first flag adds the zip to the city. With only the second set the city keeps its state
    // initials, and with neither the text is cut before the comma.
    EXPECT_EQ(StreetCityBoxText(city, "00110", true, false), QStringLiteral("BRAMBLEDEN, WF 00110"));
    EXPECT_EQ(StreetCityBoxText(city, "00110", false, true), city);
    EXPECT_EQ(StreetCityBoxText(city, "00110", false, false), QStringLiteral("BRAMBLEDEN"));
    // The mailing form ends in a blank, after which a zone in brackets can follow directly.
    EXPECT_EQ(MailingCityBoxText("BRAMBLEDEN", "WRENFORD", "00110"), QStringLiteral("BRAMBLEDEN, WRENFORD 00110 "));
    // Five blanks and five zeros both count as having no zip.
    EXPECT_FALSE(HasZip(QStringLiteral("     ")));
    EXPECT_FALSE(HasZip(QStringLiteral("00000")));
    EXPECT_TRUE(HasZip(QStringLiteral("00110")));
}

// ---- The list on a call sheet window -------------------------------------------------

// Call sheet windows over a small area: its street list, address blocks (one grid for
// ELM ST, two for OAK ST), a city list without the initials ZZ and the sample's
// state list.
class StreetListWindow : public ::testing::Test {
protected:
    void open(const std::vector<StreetRecord>& streets = defaultStreets(), const QString& code = QStringLiteral("TEST"),
              bool withBlocks = true)
    {
        // Only the TEST area is built from `streets` and `withBlocks`. For another code both are
        // ignored and the sample's files are copied, which is why those tests pass an empty list.
        if (code == QLatin1String("TEST")) {
            ts.writeFile("install/TEST.str", bytesOf(streets));
            ts.writeFile("install/TEST.cty", bytesOf(std::vector<CityRecord>{makeCity("BD", "BRAMBLEDEN, WF")}));
            // ELM ST has one range in one grid. OAK ST has two ranges in different grids, so the
            // house number decides its grid. The other default streets have no block, and their
            // numbers raise no question.
            if (withBlocks)
                ts.writeFile("install/TEST.blk", bytesOf(std::vector<AddressBlockRecord>{
                                                     {"ELM ST", 110, 100, 199, "101", "A", "1"},
                                                     {"OAK ST", 110, 100, 199, "102", "B", "2"},
                                                     {"OAK ST", 110, 200, 299, "102", "C", "3"},
                                                 }));
        } else {
            for (const char* name : {"SAMPLE.str", "SAMPLE.blk", "SAMPLE.cty"})
                ts.writeFile(QStringLiteral("install/") + QLatin1String(name), sampleFile(name));
        }
        ts.writeFile("install/wrenfeld.stl", sampleFile("wrenfeld.stl"));
        Station& s = ts.station();
        // The map set code is set and the files are written before the paths are built and the
        // street list is opened.
        s.MapSetCode = code;
        BuildDataFilePaths(s);
        s.catalogue.OpenStreetListFiles();
        s.map.StreetInsertionMode = 1;
        cs.install();
        // This follows cs.install() because it needs the main window. The timers are kept so that
        // a test can read their state and call a tick itself.
        timers = &InstallMainTimers(*cs.main, s, TimerDrive::Ticks);
        cs.use(1);
    }

    // Static, because it supplies a default argument of open(), where a non-static member could
    // not be used. The names are sorted, as the search requires, and two are special: PINE RD has
    // no zip and WILLOW WAY has initials that the city file lacks.
    static std::vector<StreetRecord> defaultStreets()
    {
        return {
            makeStreet("BIRCH AVE", "00110", "BD", "101", "C", "2"),
            makeStreet("ELM ST", "00110", "BD", "101", "A", "1"),
            makeStreet("ELMWOOD AVE", "00110", "BD", "101", "E", "2"),
            makeStreet("NORTHWESTERN INDUSTRIAL PKWY", "00110", "BD", "102", "A", "4"),
            makeStreet("OAK ST", "00110", "BD", "102", "B", "2"),
            makeStreet("PINE RD", "", "BD", "102", "B", "4"),
            makeStreet("WILLOW WAY", "00150", "ZZ", "106", "C", "3"),
        };
    }

    frmCallSheet& w() { return cs.w(1); }
    QListWidget& list() { return *w().lstStreets; }
    QString box(int i) { return w().txtBox[i]->text(); }
    QWidget* focus() { return QApplication::focusWidget(); }

    // Types an address into box `box` and takes line `row` of the list with the keys
    // (Shift-Enter: the full mailing address).
    void typeAndTake(const QString& address, int row = 0, int addressBox = 1, bool shift = false)
    {
        // The text is added to what the box already holds, so a test that uses a box again clears
        // it first. A fatal check here leaves only this helper, and the calling test runs on.
        cs.type(1, addressBox, address);
        ASSERT_TRUE(list().isVisible()) << address.toStdString();
        cs.press(Qt::Key_Down);
        for (int i = 0; i < row; ++i)
            cs.press(Qt::Key_Down);
        ASSERT_EQ(focus(), &list());
        cs.press(Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
    }

    void rightClickLine(int row)
    {
        // The rectangle of an item is in the coordinates of the viewport, so the click has to go
        // to the viewport and not to the list itself.
        const QRect r = list().visualItemRect(list().item(row));
        QTest::mouseClick(list().viewport(), Qt::RightButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }

    // Declared before `cs`, which is constructed from it; members are initialized in the order of
    // declaration.
    TestStation ts;
    CallsheetStation cs{ts};
    MainTimers* timers = nullptr;
};

TEST_F(StreetListWindow, TypingAfterTheHouseNumberListsTheSampleStreets)
{
    open({}, QStringLiteral("SAMPLE"));
    // A house number alone opens no list. The blank and the first letters of the name, typed after
    // it, do.
    cs.type(1, 1, "123");
    EXPECT_FALSE(list().isVisible());
    cs.type(1, 1, " MA");
    ASSERT_TRUE(list().isVisible());
    int expected = 0;
    const QByteArray streets = sampleFile("SAMPLE.str");
    // The expected number is counted from the raw file, stepping one record length at a time and
    // comparing the first two bytes, so it does not depend on the search under test.
    for (qsizetype at = 0; at < streets.size(); at += StreetRecord::Length)
        expected += streets.mid(at, 2) == "MA" ? 1 : 0;
    // With one match or none the comparison below would prove little, so the sample must hold at
    // least two.
    ASSERT_GT(expected, 1);
    ASSERT_EQ(list().count(), expected);
    for (int i = 0; i < list().count(); ++i)
        EXPECT_TRUE(list().item(i)->text().startsWith(QLatin1String("MA")));
    EXPECT_GT(pixelsToTwips(list().y()), pixelsToTwips(w().txtBox[1]->y()));
    // The list serves box 1 here. It answers true when it was opened from box 6.
    EXPECT_FALSE(StreetListServesLocation(w()));
}

TEST_F(StreetListWindow, OneLetterGivesTheFirst151StreetsAndTheOverflowLine)
{
    open(manyBStreets(200));
    cs.type(1, 1, "5 B");
    ASSERT_TRUE(list().isVisible());
    ASSERT_EQ(list().count(), 152);
    // Rows count from 0, so 151 is the line after the 151 streets.
    EXPECT_EQ(list().item(151)->text(), TooManyStreetsLine);
    EXPECT_EQ(w().StreetMatchCount, 200);
    // The overflow line inserts nothing.
    list().setFocus();
    list().setCurrentRow(151);
    cs.press(Qt::Key_Return);
    EXPECT_EQ(box(1), QStringLiteral("5 B"));
    EXPECT_TRUE(list().isVisible());
}

TEST_F(StreetListWindow, StreetAndCityGoInAndTheFocusMovesToTheTelephone)
{
    open();
    typeAndTake("150 EL");
    EXPECT_EQ(box(1), QStringLiteral("150 ELM ST [101A1]"));
    EXPECT_EQ(box(2), QStringLiteral("BRAMBLEDEN, WF"));
    EXPECT_EQ(focus(), w().txtBox[3]);
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    // The number lies in the block of the street's own grid: confirmed, not honed.
    EXPECT_EQ(timers->StreetInsertionState, QStringLiteral("Label1 Mssg1"));
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

TEST_F(StreetListWindow, NumbersOutsideTheRangeAreQuestionedByDistance)
{
    struct Case {
        const char* number;
        QStringList titles;    // the questions asked, in order
        Answer lastAnswer;
        bool inserted;
    } cases[] = {
        {"95", {}, Answer::Yes, true},
        {"90", {CautionTitle}, Answer::Yes, true},
        {"90", {CautionTitle}, Answer::No, false},
        {"399", {WarningTitle}, Answer::Yes, true},
        {"399", {WarningTitle}, Answer::Cancel, false},
        {"1200", {WarningTitle, SecondWarningTitle}, Answer::Yes, true},
        {"1200", {WarningTitle, SecondWarningTitle}, Answer::No, false},
        // Checked as 12: 88 below the range.
        {"12-A", {CautionTitle}, Answer::Yes, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ts.dialogs.clear();
        // Each question before the last is answered Yes, so that the next one comes up and the
        // last answer alone decides whether the street goes in. A case without titles queues
        // nothing.
        for (int i = 0; i < c.titles.size(); ++i)
            ts.dialogs.answer(i + 1 == c.titles.size() ? c.lastAnswer : Answer::Yes);
        // A refused insertion leaves its text in the box, which would otherwise run into the next
        // address.
        w().txtBox[1]->clear();
        w().txtBox[2]->clear();
        typeAndTake(QString::fromLatin1(c.number) + QStringLiteral(" ELM"));
        QStringList titles;
        for (const DialogRequest& r : ts.dialogs.transcript())
            titles.append(r.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        if (c.inserted) {
            // The number goes in as typed: "12-A" is checked as 12 but stands in the address as
            // "12-A".
            EXPECT_EQ(box(1), QString::fromLatin1(c.number) + QStringLiteral(" ELM ST [101A1]"));
            EXPECT_FALSE(list().isVisible());
        } else {
            EXPECT_EQ(box(1), QString::fromLatin1(c.number) + QStringLiteral(" ELM"));
            EXPECT_TRUE(box(2).isEmpty());
            EXPECT_TRUE(list().isVisible());
        }
    }
    // The warnings default to No; the second names the blocks.
    const QList<DialogRequest>& asked = ts.dialogs.transcript();
    ts.dialogs.clear();
    ts.dialogs.answer(Answer::Yes).answer(Answer::Yes);
    w().txtBox[1]->clear();
    typeAndTake("1200 ELM");
    ASSERT_EQ(ts.dialogs.transcript().size(), 2);
    EXPECT_EQ(ts.dialogs.transcript()[0].defaultButton, 1);
    EXPECT_TRUE(ts.dialogs.transcript()[0].text.contains(QLatin1String("ranging only from  -100-  to  -199-")));
    EXPECT_TRUE(ts.dialogs.transcript()[1].text.contains(QLatin1String("approximately -10- blocks")));
    Q_UNUSED(asked);
}

TEST_F(StreetListWindow, ANumberWithALetterStopsTheInsertion)
{
    open();
    ts.dialogs.answer(Answer::Ok, NotNumericHouseNumberText);
    typeAndTake("12A EL");
    // No answer left in the queue shows that the message did appear.
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(box(1), QStringLiteral("12A EL"));
    EXPECT_TRUE(list().isVisible());
}

// An area without an address-block file has no ranges: no house number is checked,
// not even whether it is a number, and the street goes in as the line gives it.
TEST_F(StreetListWindow, WithoutABlockFileNoHouseNumberIsChecked)
{
    open(defaultStreets(), QStringLiteral("TEST"), false);
    for (const char* typed : {"12A EL", "5000 EL"}) {
        SCOPED_TRACE(typed);
        w().txtBox[1]->clear();
        typeAndTake(QString::fromLatin1(typed));
        // The first word is the number as typed. Both "12A", which is not numeric, and 5000, far
        // outside the range of ELM ST, go in without a question.
        EXPECT_EQ(box(1), GetFirstWord(QString::fromLatin1(typed)) + QStringLiteral(" ELM ST [101A1]"));
        EXPECT_EQ(box(2), QStringLiteral("BRAMBLEDEN, WF"));
    }
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(StreetListWindow, AHonedGridReplacesTheLinesGridWithTheBlinkingNotice)
{
    open();
    // The line shows the grid 102B2, but 250 lies in the second block of OAK ST, 200 to 299, whose
    // grid is 102C3.
    typeAndTake("250 OAK");
    EXPECT_EQ(box(1), QStringLiteral("250 OAK ST [102C3]"));
    EXPECT_EQ(timers->StreetInsertionState, QStringLiteral("Label1 Mssg2"));
    // The tick is called by hand, and it is this call that is expected to put the notice into the
    // label.
    timers->Timer5_Timer();
    EXPECT_EQ(w().Labels[0]->text(), QStringLiteral("Grid Coordinates Honed for Indicated Number"));
}

TEST_F(StreetListWindow, ALongStreetNameKeepsItsGridBracket)
{
    open();
    typeAndTake("12345 NORTHW");
    // The box gives the same shortening as the rule tested alone: PKWY is dropped to make room for
    // the bracket.
    EXPECT_EQ(box(1), QStringLiteral("12345 NORTHWESTERN INDUSTRIAL [102A4]"));
}

TEST_F(StreetListWindow, RightClickInsertsTheMailingAddressWithTheStateName)
{
    open({}, QStringLiteral("SAMPLE"));
    Station& s = ts.station();
    StationStreetFiles files(s);
    qint32 low = 0;
    qint32 high = 0;
    // The range is read from the sample itself through `low` and `high`. Its lowest number is then
    // typed, which lies in the range by definition, so no question can interrupt the insertion.
    CheckAddressBlockRange(files, "MAIN ST", "00110", "1", "101C4", low, high);
    ASSERT_GT(high, 0) << "the sample area has blocks of MAIN ST";
    cs.type(1, 1, QString::number(low) + QStringLiteral(" MAIN S"));
    ASSERT_TRUE(list().isVisible());
    // More than one line may begin with "MAIN S", so the row is chosen by its zip. If several have
    // it, the last one is taken.
    int row = -1;
    for (int i = 0; i < list().count(); ++i)
        if (ReadStreetMatchLine(list().item(i)->text()).zip == QLatin1String("00110"))
            row = i;
    ASSERT_GE(row, 0);
    rightClickLine(row);
    // The mailing form has no grid in the address, and its city line has the full state name where
    // the other form has the initials.
    EXPECT_EQ(box(1), QString::number(low) + QStringLiteral(" MAIN ST"));
    EXPECT_EQ(box(2), QStringLiteral("BRAMBLEDEN, WRENFORD 00110 "));
    EXPECT_EQ(focus(), w().txtBox[3]);
    EXPECT_EQ(timers->StreetInsertionState, QStringLiteral("Label1 Mssg1"));
}

TEST_F(StreetListWindow, MailingAddressWithoutAZipLeavesTheCaretInTheCity)
{
    open();
    // The message is expected although the insertion goes ahead: the address and the city are
    // filled in and only the zip is left to type.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("but no zip"));
    typeAndTake("40 PI", 0, 6, true);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().last().title, SorryTitle);
    EXPECT_EQ(box(6), QStringLiteral("40 PINE RD"));
    // The two blanks at the end are those before and after the zip, with nothing between them.
    EXPECT_EQ(box(7), QStringLiteral("BRAMBLEDEN, WRENFORD  "));
    ASSERT_EQ(focus(), w().txtBox[7]);
    EXPECT_EQ(w().txtBox[7]->textCursor().position(), box(7).size());
}

TEST_F(StreetListWindow, AStreetWithoutACityLeavesTheCityBoxForTyping)
{
    open();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("no city listed"));
    // Shift-Enter asks for the mailing address, which cannot be formed without a city, so the box
    // keeps what was typed.
    typeAndTake("7 WIL", 0, 1, true);
    EXPECT_EQ(box(1), QStringLiteral("7 WIL"));
    ts.dialogs.clear();
    // Plain Enter on the same line does insert the street with its grid. The city box stays empty
    // and gets the focus, where a known city would have sent it on to the telephone.
    cs.press(Qt::Key_Return);
    EXPECT_EQ(box(1), QStringLiteral("7 WILLOW WAY [106C3]"));
    EXPECT_TRUE(box(2).isEmpty());
    EXPECT_EQ(focus(), w().txtBox[2]);
}

TEST_F(StreetListWindow, AZipOfTheZoneListAddsTheZoneInBothKinds)
{
    open();
    cs.set->actions.ZoneForZip = [](const QString& zip) -> std::optional<QString> {
        // The zone is returned with a blank after it, which must not appear inside the bracket: "3
        // " becomes [Z3].
        if (zip == QLatin1String("00110"))
            return QStringLiteral("3 ");
        return std::nullopt;
    };
    typeAndTake("150 ELM");
    // The zone is found by the zip of the street's record, even though this form of the city line
    // does not show the zip.
    EXPECT_EQ(box(2), QStringLiteral("BRAMBLEDEN, WF [Z3]"));
    typeAndTake("150 OAK", 0, 6, true);
    EXPECT_EQ(box(7), QStringLiteral("BRAMBLEDEN, WRENFORD 00110 [Z3]"));
}

TEST_F(StreetListWindow, EnterInTheAddressBoxTakesTheFirstStreet)
{
    open();
    cs.type(1, 1, "150 EL");
    ASSERT_TRUE(list().isVisible());
    cs.press(Qt::Key_Return);
    EXPECT_EQ(box(1), QStringLiteral("150 ELM ST [101A1]"));
    EXPECT_FALSE(list().isVisible());
}

TEST_F(StreetListWindow, UpOnTheFirstLineReturnsToTheBoxTheListServes)
{
    open();
    cs.type(1, 6, "10 EL");
    ASSERT_TRUE(list().isVisible());
    EXPECT_TRUE(StreetListServesLocation(w()));
    cs.press(Qt::Key_Down);
    ASSERT_EQ(focus(), &list());
    cs.press(Qt::Key_Up);
    EXPECT_EQ(focus(), w().txtBox[6]);
    // Going back with Up also closes the list, and the focus returns to box 6, where the address
    // was typed, and not to box 1.
    EXPECT_FALSE(list().isVisible());
}

TEST_F(StreetListWindow, ALeftClickInsertsTheLineClicked)
{
    open();
    cs.type(1, 1, "150 EL");
    ASSERT_EQ(list().count(), 2);
    const QRect r = list().visualItemRect(list().item(1));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QApplication::processEvents();
    EXPECT_EQ(box(1), QStringLiteral("150 ELMWOOD AVE [101E2]"));
    EXPECT_EQ(box(2), QStringLiteral("BRAMBLEDEN, WF"));
}

TEST_F(StreetListWindow, InTheDemonstrationNoRangeIsChecked)
{
    open();
    // Set only after open(), which installs the main window. 5000 is 4801 above the range of ELM
    // ST and would otherwise bring both warnings. The flag is cleared again before the results are
    // checked.
    cs.main->values.DemoRunning = true;
    typeAndTake("5000 ELM");
    cs.main->values.DemoRunning = false;
    EXPECT_EQ(box(1), QStringLiteral("5000 ELM ST [101A1]"));
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

} // namespace
} // namespace wf
