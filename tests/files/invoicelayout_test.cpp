/*
 * Checks how a text layout file becomes facts about an invoice's notes box and boxes 29 and 30. A
 * fixture builds the bytes, `write` puts them at TEST.prg in the install folder, and
 * ReadInvoiceLayout reads them into facts that `expectFacts` compares. The facts are passed by
 * reference and may hold earlier values, so some tests seed them to see what a read leaves alone.
 * Messages go through the station's dialogs, where an expected one has to be queued before the
 * read that shows it.
 */
#include "files/invoicelayout.h"
#include "core/lines.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace wf;

namespace {

constexpr double Limit = 11600;

// A hand-made layout file: the header records (or the page record alone), then boxes
// 1 to `boxCount`, each at left 1000 unless `boxes` gives its line. Box 28 carries a
// width of 5000 and a height of 1200.
struct LayoutFixture {
    // Designated initialisers such as `{.kind = ..., .boxes = ...}` fill this struct, so it has to
    // stay an aggregate without constructors and keep its fields in this order.
    bool header = true;
    QString kind = QStringLiteral("1");
    int boxCount = InvoiceLayoutBoxCount;
    std::map<int, QString> boxes;

    QByteArray bytes() const
    {
        QStringList lines;
        if (header) {
            lines << QStringLiteral("\"GRAPHIC VER 2\",%1,0").arg(kind) << QStringLiteral("600,400,4500,1800")
                  << QStringLiteral("0,0,0,0,0") << QStringLiteral("0,0,0,0,0");
        }
        lines << QStringLiteral("0,%1,0").arg(Limit);
        for (int n = 1; n <= boxCount; ++n) {
            // An entry replaces its line even when the string is empty: the blank line is still
            // written, so box 30 keeps its own line when box 29 has none. Entries above `boxCount`
            // are not reached.
            const auto given = boxes.find(n);
            if (given != boxes.end())
                lines << given->second;
            else if (n == InvoiceNotesBox)
                lines << QStringLiteral("1000,8000,\"Times New Roman\",9,#FALSE#,#FALSE#,5000,1200");
            else
                lines << QStringLiteral("1000,%1,\"Arial\",10,#FALSE#,#FALSE#").arg(100 * n);
        }
        return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    }

    int lineOfBox(int n) const { return (header ? 5 : 1) + n; }
};

InvoiceLayoutFacts notesFacts(double width, qint16 height, const QString& font, bool box29, bool box30,
                              bool graphic)
{
    InvoiceLayoutFacts facts;
    facts.InvoiceLayoutGraphic = graphic;
    facts.InvoiceNotesBoxWidth = width;
    facts.InvoiceNotesBoxHeight = height;
    facts.InvoiceNotesFontName = font;
    facts.InvoiceBox29Used = box29;
    facts.InvoiceBox30Used = box30;
    return facts;
}

// EXPECT rather than ASSERT lets one run show every field that differs. A failure is reported at a
// line in here, so the looping callers set a SCOPED_TRACE to name the case.
void expectFacts(const InvoiceLayoutFacts& actual, const InvoiceLayoutFacts& expected)
{
    EXPECT_EQ(actual.InvoiceLayoutGraphic, expected.InvoiceLayoutGraphic);
    EXPECT_EQ(actual.InvoiceNotesBoxWidth, expected.InvoiceNotesBoxWidth);
    EXPECT_EQ(actual.InvoiceNotesBoxHeight, expected.InvoiceNotesBoxHeight);
    EXPECT_EQ(actual.InvoiceNotesFontName, expected.InvoiceNotesFontName);
    EXPECT_EQ(actual.InvoiceBox29Used, expected.InvoiceBox29Used);
    EXPECT_EQ(actual.InvoiceBox30Used, expected.InvoiceBox30Used);
}

class InvoiceLayoutTest : public testing::Test {
protected:
    QString layoutPath() const { return station.installFolder() + QStringLiteral("/TEST.prg"); }

    // An ASSERT that fails in here returns from this helper alone; the calling test carries on.
    void write(const QByteArray& bytes)
    {
        QFile file(layoutPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    test::TestStation station;
};

// A file of the shipped sample installation.
QString sampleFile(const char* name)
{
    return QStringLiteral(WF_SAMPLE_DIR "/") + QLatin1String(name);
}

} // namespace

TEST_F(InvoiceLayoutTest, TheSampleLayoutGivesItsFactsThroughTheStationsPaths)
{
    for (const char* name : {"SAMPLE.prg", "InvcLogo.bmp"}) {
        QFile file(sampleFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name << " missing: run scripts/make-sample-invoice-layout";
        // The layout is copied as TEST.prg, while the logo keeps its own name. `copy` closes at
        // the end of each pass, so its bytes are written out before anything reads them.
        const QString target = QLatin1String(name) == QLatin1String("SAMPLE.prg") ? layoutPath()
                                                                                 : station.installFolder() +
                                                                                       QStringLiteral("/InvcLogo.bmp");
        QFile copy(target);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(file.readAll());
    }
    Station& s = station.station();
    s.resolveFoldersAndPaths();
    // canonicalFilePath() resolves links, so two spellings of one file compare equal. It is empty
    // for a missing file, which is why the copying has to come first.
    ASSERT_EQ(QFileInfo(s.paths.InvoiceLayoutPath).canonicalFilePath(), QFileInfo(layoutPath()).canonicalFilePath());

    InvoiceLayoutFacts facts;
    ReadInvoiceLayout(s, facts);
    expectFacts(facts, notesFacts(10800, 2400, QStringLiteral("Arial"), true, true, true));

    QFile file(layoutPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const InvoiceLayout layout = ParseInvoiceLayout(file.readAll(), layoutPath());
    EXPECT_TRUE(layout.problems.isEmpty()) << layout.problems.join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(layout.RightLimit, 11600);
    EXPECT_EQ(layout.TextColor, 0);
    ASSERT_EQ(layout.boxes.size(), InvoiceLayoutBoxCount);
    EXPECT_TRUE(layout.box(2).Bold);
    EXPECT_EQ(layout.box(18).FontName, QStringLiteral("Courier New"));
    EXPECT_FALSE(layout.boxLeftOfLimit(31, 200)) << "the reserved box lies off the page";

    // The logo beside the layout loads and fills its place at 15 twips a pixel.
    const QImage logo(s.paths.InvcLogoPath);
    // A null QImage has width and height 0, so a failed load stops here instead of showing up as
    // two size mismatches. At 15 twips a pixel, a logo 300 pixels wide would fill a place of 4500.
    ASSERT_FALSE(logo.isNull()) << s.paths.InvcLogoPath.toStdString();
    EXPECT_EQ(logo.width() * 15, layout.LogoWidth);
    EXPECT_EQ(logo.height() * 15, layout.LogoHeight);
    EXPECT_LT(layout.LogoLeft, layout.RightLimit - 700);
}

TEST_F(InvoiceLayoutTest, WithoutAFileNothingChangesAndNothingIsSaid)
{
    // Width, height, font and two of the flags are set away from their defaults, so a read that
    // cleared the facts before finding no file would show.
    InvoiceLayoutFacts facts = notesFacts(1, 2, QStringLiteral("Kept"), true, false, true);
    ReadInvoiceLayout(layoutPath(), station.dialogs, facts);
    expectFacts(facts, notesFacts(1, 2, QStringLiteral("Kept"), true, false, true));
    EXPECT_TRUE(station.dialogs.texts().isEmpty());
}

// Files that read without a word: header kinds, the older layout, files ending early,
// the limits of the boxes and the rounding of the notes height.
TEST_F(InvoiceLayoutTest, FactsFollowTheHeaderAndTheBoxesPositions)
{
    // A notes line with its left edge left open. The flags use two spellings, `#TRUE#` and `0`.
    // The height of 2400.5 lies halfway between two whole numbers and reads as the even 2400; a
    // later case turns 2401.5 into 2402.
    const QString box28At = QStringLiteral("%1,8000,\"Courier New\",9,#TRUE#,0,4321.5,2400.5");
    struct Case {
        const char* what;
        LayoutFixture file;
        // Seeds the graphic flag, because a file without a header leaves it as it was. Kind 2
        // starts from true to show that the flag is cleared, not merely left off.
        bool graphicBefore;
        InvoiceLayoutFacts expected;
    };
    const QString tnr = QStringLiteral("Times New Roman");
    // With a limit of 11600, a box at 11400 is not in use and one at 11399 is. When box 28 is not
    // in use, its size and font stay at their defaults; when its line is merely short, the font
    // still counts and the size is 0. A file that stops after box 20 or 29 is no error: the boxes
    // it lacks count as unused.
    const Case cases[] = {
        {"kind 1: graphic", {}, false, notesFacts(5000, 1200, tnr, true, true, true)},
        {"kind 2: not graphic, boxes still read", {.kind = QStringLiteral("2")}, true,
         notesFacts(5000, 1200, tnr, true, true, false)},
        {"kind 1.0 is 1", {.kind = QStringLiteral("1.0")}, false, notesFacts(5000, 1200, tnr, true, true, true)},
        {"no header: graphic unchanged", {.header = false}, true, notesFacts(5000, 1200, tnr, true, true, true)},
        {"no header, graphic stays off", {.header = false}, false, notesFacts(5000, 1200, tnr, true, true, false)},
        {"ends after box 20", {.boxCount = 20}, false, notesFacts(0, 0, QString(), false, false, true)},
        {"ends after box 29", {.boxCount = 29}, false, notesFacts(5000, 1200, tnr, true, false, true)},
        {"boxes at the limit minus 200 are not in use",
         {.boxes = {{28, box28At.arg(Limit - 200)},
                    {29, QStringLiteral("%1,0,\"Arial\",9,0,0").arg(Limit - 200)},
                    {30, QStringLiteral("%1,0,\"Arial\",9,0,0").arg(Limit)}}},
         false, notesFacts(0, 0, QString(), false, false, true)},
        {"one twip further left they are",
         {.boxes = {{28, box28At.arg(Limit - 201)},
                    {29, QStringLiteral("%1,0,\"Arial\",9,0,0").arg(Limit - 201)},
                    {30, QStringLiteral("%1,0,\"Arial\",9,0,0").arg(Limit - 201)}}},
         false, notesFacts(4321.5, 2400, QStringLiteral("Courier New"), true, true, true)},
        {"notes height rounds half to even", {.boxes = {{28, QStringLiteral("10,0,\"Arial\",9,0,0,100,2401.5")}}},
         false, notesFacts(100, 2402, QStringLiteral("Arial"), true, true, true)},
        {"a short notes line takes nothing from the next box",
         {.boxes = {{28, QStringLiteral("1000,8000,\"Arial\",9,#FALSE#,#FALSE#")}}}, false,
         notesFacts(0, 0, QStringLiteral("Arial"), true, true, true)},
        {"an empty box line places no box", {.boxes = {{29, QString()}}}, false,
         notesFacts(5000, 1200, tnr, false, true, true)},
        {"a quoted comma belongs to the font name",
         {.boxes = {{28, QStringLiteral("1000,8000,\"Odd, Font\",9,True,False,700,300")}}}, false,
         notesFacts(700, 300, QStringLiteral("Odd, Font"), true, true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.file.bytes());
        InvoiceLayoutFacts facts;
        facts.InvoiceLayoutGraphic = c.graphicBefore;
        ReadInvoiceLayout(layoutPath(), station.dialogs, facts);
        expectFacts(facts, c.expected);
    }
    EXPECT_TRUE(station.dialogs.texts().isEmpty()) << station.dialogs.texts().join(QLatin1Char(10)).toStdString();
}

// Damaged files are told once, with the line that is wrong; what could be read stands
// and a bad box line leaves only its own box out.
TEST_F(InvoiceLayoutTest, DamagedLinesAreReportedWithTheirNumbers)
{
    struct Case {
        const char* what;
        QByteArray content;
        QString problem;  // the line's description in the message
        InvoiceLayoutFacts expected;
    };
    const QString tnr = QStringLiteral("Times New Roman");
    LayoutFixture badBox{.boxes = {{5, QStringLiteral("abc,100,\"Arial\",10,0,0")}}};
    // With no header there is no kind to set the graphic flag, so that fact stays false.
    LayoutFixture badBox29{.header = false, .boxes = {{29, QStringLiteral("9000,100,\"Arial\",10,maybe,0")}}};
    // 40000 is above 32767, the largest qint16. The whole notes line is then left out, so the font
    // is missing as well as the size.
    LayoutFixture tallNotes{.boxes = {{28, QStringLiteral("1000,8000,\"Arial\",9,0,0,5000,40000")}}};
    LayoutFixture unclosed{.boxes = {{30, QStringLiteral("1000,100,\"Arial,10,0,0")}}};
    LayoutFixture badKind{.kind = QStringLiteral("one")};
    const QString path = layoutPath();
    const Case cases[] = {
        {"a left that is not a number", badBox.bytes(),
         DescribeLineProblem(path, badBox.lineOfBox(5), QStringLiteral("left 'abc' is not a number")),
         notesFacts(5000, 1200, tnr, true, true, true)},
        {"a bold flag that is neither", badBox29.bytes(),
         DescribeLineProblem(path, badBox29.lineOfBox(29), QStringLiteral("bold 'maybe' is neither true nor false")),
         notesFacts(5000, 1200, tnr, false, true, false)},
        {"a notes height past 16 bits", tallNotes.bytes(),
         DescribeLineProblem(path, tallNotes.lineOfBox(28), QStringLiteral("height '40000' is too large")),
         notesFacts(0, 0, QString(), true, true, true)},
        {"an unclosed quote", unclosed.bytes(),
         DescribeLineProblem(path, unclosed.lineOfBox(30), QStringLiteral("a quoted value is not closed")),
         notesFacts(5000, 1200, tnr, true, false, true)},
        {"a kind that is not a number", badKind.bytes(),
         DescribeLineProblem(path, 1, QStringLiteral("kind 'one' is not a number")),
         notesFacts(5000, 1200, tnr, true, true, false)},
        {"a header without its page record", QByteArray("\"graphic ver 2\",1,0\r\n600,400,4500,1800\r\n"),
         DescribeLineProblem(path, 3, QStringLiteral("the file ends before its page line")),
         notesFacts(0, 0, QString(), false, false, true)},
        {"an empty file", QByteArray("\r\n"), DescribeLineProblem(path, 1, QStringLiteral("the file is empty")),
         notesFacts(0, 0, QString(), false, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.content);
        // Queued before the read, which shows its dialog while it runs. An answer still pending
        // afterwards would mean that the problem was not told.
        station.dialogs.answer(Answer::Ok, InvoiceLayoutReadMessage(c.problem, path));
        InvoiceLayoutFacts facts;
        ReadInvoiceLayout(path, station.dialogs, facts);
        expectFacts(facts, c.expected);
        EXPECT_EQ(station.dialogs.pending(), 0);
    }
}

TEST_F(InvoiceLayoutTest, AFileThatCannotBeOpenedIsToldWithTheErrorsDescription)
{
    // The path exists but cannot be opened as a file, so this reaches the error message and not
    // the silence kept for a missing file.
    ASSERT_TRUE(QDir().mkpath(layoutPath()));  // a folder where the file should be
    station.dialogs.answer(Answer::Ok, QStringLiteral("Encountered a -"));
    InvoiceLayoutFacts facts;
    ReadInvoiceLayout(layoutPath(), station.dialogs, facts);
    expectFacts(facts, InvoiceLayoutFacts());
    EXPECT_TRUE(station.dialogs.lastText().endsWith(
        QStringLiteral("' file.  The system looks to this file on starting  to establish a few parameters to guide "
                       "operations related to your invoice printout.  Related capabilities may be compromised until "
                       "problems in that file are corrected.")));
}
