/*
 * Checks the functions that turn what an answering service sends over the modem into call sheet
 * entries, without opening a window or a port. Received bytes are assembled into lines, modem
 * lines are told from message lines, and a message line is classified into a box with its value,
 * an addition to the description or the origin of the call. Printing goes to a recording canvas,
 * whose texts and positions are then read back. The table tests name the failing row through
 * SCOPED_TRACE.
 */
#include "callsheets/answeringservice.h"

#include "core/records.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingCanvas;
using test::TestStation;

TEST(AnsweringServiceLines, LabelsFillTheirBoxesWithTheirRules)
{
    using K = ServiceLineAction;
    // A box of -1 marks the kinds whose box is not compared. A name of two words is turned round,
    // so "JOHN SMITH" becomes "SMITH, JOHN", while names of one or three words stay as sent. "303
    // 555-1234" loses its area code but keeps the blank behind it, and "555-1234" gains that
    // blank, so both end as " 555-1234".
    const struct {
        const char* line;
        K::Kind kind;
        int box;
        const char* value;
    } cases[] = {
        {"  ----- next message", K::Separator, -1, ""},
        {"----", K::AppendDescription, 13, "----"},
        {"In: 9:05a Mon 2/15/94", K::Origin, -1, "9:05a Mon 2/15/94"},
        {"Out:  10:00p", K::Ignore, -1, "10:00p"},
        {"Nm: JOHN SMITH", K::SetBox, 0, "SMITH, JOHN"},
        {"nm:   john   smith  ", K::SetBox, 0, "smith, john"},
        {"Nm: MARY ANN JONES", K::SetBox, 0, "MARY ANN JONES"},
        {"Nm: CHER", K::SetBox, 0, "CHER"},
        // The own area code of the settings, not another one, is dropped.
        {"Telephone Number........: 303 555-1234", K::SetBox, 3, " 555-1234"},
        {"Telephone Number........: 555-1234", K::SetBox, 3, " 555-1234"},
        {"Telephone Number........: 714 555-1234", K::SetBox, 3, "714 555-1234"},
        {"Telephone Number........: 5551234", K::SetBox, 3, "5551234"},
        {"Adr: 123 ELM ST", K::SetBox, 1, "123 ELM ST"},
        {"CTY: SPRINGFIELD", K::SetBox, 2, "SPRINGFIELD"},
        {"Prblm/Rqst: WASHER LEAKS", K::SetBox, 13, "WASHER LEAKS"},
        {"Appliance(s) Type...: WASHER", K::SetBox, 10, "WASHER"},
        {"Item(s) Type........: SINK", K::SetBox, 10, "SINK"},
        {"Fixture(s) Make.....: KOHLER", K::SetBox, 11, "KOHLER"},
        {"Appliances Make...: ACME", K::SetBox, 11, "ACME"},
        {"Appointment Dt & Tm.: 2/16 AM", K::SetBox, 12, "2/16 AM"},
        {"How will this person pay?: CHECK", K::SetBox, 5, "CHECK"},
        // An unknown label is dropped, its value kept; a plain line is kept whole.
        {"Callback: after 5: ask for Al", K::AppendDescription, 13, "after 5: ask for Al"},
        {"   PLEASE HURRY  ", K::AppendDescription, 13, "PLEASE HURRY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ServiceLineAction a = ClassifyAnsweringServiceLine(QString::fromLatin1(c.line), QStringLiteral("303"));
        EXPECT_EQ(a.kind, c.kind);
        // A separator carries no value worth comparing. The "Out:" row is still compared: its kind
        // is Ignore, yet the value "10:00p" is expected back.
        if (c.kind != K::Separator)
            EXPECT_EQ(a.value, QString::fromLatin1(c.value));
        if (c.kind == K::SetBox || c.kind == K::AppendDescription)
            EXPECT_EQ(a.box, c.box);
    }
}

TEST(AnsweringServiceLines, TheDescriptionGrowsByOneBlankAndValue)
{
    EXPECT_EQ(AppendedDescription(QStringLiteral("WASHER LEAKS"), QStringLiteral("AFTER 5")),
              QStringLiteral("WASHER LEAKS AFTER 5"));
    // With an empty description the value stands alone, without a leading blank; in the next check
    // an empty value leaves no trailing blank.
    EXPECT_EQ(AppendedDescription(QString(), QStringLiteral("AFTER 5")), QStringLiteral("AFTER 5"));
    EXPECT_EQ(AppendedDescription(QStringLiteral("WASHER"), QString()), QStringLiteral("WASHER"));
}

TEST(AnsweringServiceLines, TheCallOriginShowsAndStoresTheMomentTheServiceTookTheCall)
{
    // The station is needed here for its clock, which ReadServiceCallOrigin takes beside the text.
    TestStation ts;
    const struct {
        const char* value;
        const char* deskAndTime;
        const char* date;
        QDateTime moment;  // invalid: none can be read
    } cases[] = {
        {"9:05a Mon 2/15/94", "AS 9:05 am", "Mon 2/15/94", QDateTime(QDate(1994, 2, 15), QTime(9, 5))},
        {"12:40p tue 02/16/1994 extra", "AS 12:40 pm", "Tue 2/16/94", QDateTime(QDate(1994, 2, 16), QTime(12, 40))},
        // A date of four characters goes on in the next word.
        {"7:15p WED 2/17 /94", "AS 7:15 pm", "Wed 2/17/94", QDateTime(QDate(1994, 2, 17), QTime(19, 15))},
        {"9:05a Mon yesterday", "AS 9:05 am", "Mon yesterday", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ServiceCallOrigin origin = ReadServiceCallOrigin(QString::fromLatin1(c.value), ts.clock);
        EXPECT_EQ(origin.deskAndTime, QString::fromLatin1(c.deskAndTime));
        EXPECT_EQ(origin.date, QString::fromLatin1(c.date));
        // This has to be an ASSERT: the comparison below dereferences the optional, which must
        // hold a moment by then. In the "yesterday" row no moment is read, yet the texts for desk,
        // time and date are still expected.
        ASSERT_EQ(origin.moment.has_value(), c.moment.isValid());
        if (c.moment.isValid())
            EXPECT_DOUBLE_EQ(*origin.moment, toStoredDate(c.moment));
    }
}

// Leaves out the cleaned flag, so that the assembled lines can be compared with a plain list.
QStringList textsOf(const QList<ServiceLineAssembler::Line>& lines)
{
    QStringList texts;
    for (const auto& line : lines)
        texts.append(line.text);
    return texts;
}

TEST(AnsweringServiceLines, LinesAreAssembledFromWhatTheModemSends)
{
    const struct {
        QByteArray received;
        QStringList lines;
    } cases[] = {
        {"RING\r\nCONNECT 1200\r\n", {"RING", "CONNECT 1200"}},
        {"Nm: A B\r\rAdr: 1 ELM\r\r", {"Nm: A B", "Adr: 1 ELM"}},
        // Two carriage returns in a row hold no line; one after a line feed does.
        {"A\r\r\rB\r", {"A", "B"}},
        {"A\r\n\r\nB\r", {"A", "", "B"}},
        {"+ ^ % ~ ( ) [ ] { }\r\n", {"+ ^ % ~ ( ) [ ] { }"}},
        {"no end yet", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received.toStdString());
        // A new assembler for each row, because an unfinished line such as "no end yet" stays
        // inside it and would run into the next row's bytes.
        ServiceLineAssembler assembler;
        const auto lines = assembler.feed(c.received);
        EXPECT_EQ(textsOf(lines), c.lines);
        for (const auto& line : lines)
            EXPECT_FALSE(line.cleaned);
    }

    // A line may come in many reads.
    ServiceLineAssembler assembler;
    EXPECT_TRUE(assembler.feed("Nm: JO").isEmpty());
    EXPECT_EQ(assembler.pending(), QStringLiteral("Nm: JO"));
    EXPECT_EQ(textsOf(assembler.feed("HN SMITH\r")), QStringList{QStringLiteral("Nm: JOHN SMITH")});
    // The line feed comes in a later read than the carriage return that ended the line. The two
    // still count as one line end, so no empty line appears before "Adr: 1".
    EXPECT_EQ(textsOf(assembler.feed("\nAdr: 1\r")), QStringList{QStringLiteral("Adr: 1")});
}

TEST(AnsweringServiceLines, AnOverlongOrControlledLineIsCutAndCleaned)
{
    ServiceLineAssembler assembler;
    const QByteArray longLine(5000, 'x');
    // The first line is longer than the limit, the second holds a control character and a byte
    // beyond ASCII, and the third needs no change. Exactly three lines must come out, so the cut
    // end of the long one is dropped and not passed on as a line of its own.
    const auto lines = assembler.feed(longLine + "\r\nBELL\x07 HERE\xE9\r\nPLAIN\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, QString(ServiceLineAssembler::MaxLineLength, QLatin1Char('x')));
    EXPECT_TRUE(lines[0].cleaned);
    EXPECT_EQ(lines[1].text, QStringLiteral("BELL HERE"));
    EXPECT_TRUE(lines[1].cleaned);
    EXPECT_EQ(lines[2].text, QStringLiteral("PLAIN"));
    // The flag belongs to one line; the two cleaned lines before must not leave it set.
    EXPECT_FALSE(lines[2].cleaned);
}

TEST(AnsweringServiceLines, ModemLinesAreRecognisedExactly)
{
    // Case and trailing blanks count: "ring" and "RING " are message text. CONNECT may be followed
    // by a speed and "+++" by more characters, but NO CARRIER may not be followed by anything. A
    // run of seven U's ends the transmission even in the middle of a line; six do not.
    const struct {
        const char* line;
        ModemLine kind;
    } cases[] = {
        {"RING", ModemLine::Ring},
        {"RING ", ModemLine::Message},
        {"ring", ModemLine::Message},
        {"CONNECT", ModemLine::Connect},
        {"CONNECT 1200", ModemLine::Connect},
        {"connect 1200", ModemLine::Message},
        {"NO CARRIER", ModemLine::NoCarrier},
        {"NO CARRIER 2", ModemLine::Message},
        {"+++", ModemLine::EndOfTransmission},
        {"+++X", ModemLine::EndOfTransmission},
        {"++", ModemLine::Message},
        {"UUUUUUUUUU", ModemLine::EndOfTransmission},
        {"end UUUUUUU end", ModemLine::EndOfTransmission},
        {"UUUUUU", ModemLine::Message},
        {"OK", ModemLine::Message},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ClassifyModemLine(QString::fromLatin1(c.line)), c.kind);
    }
}

// The letters repeat after 26 characters, and 2280 is no multiple of 26 (87 * 26 + 18). Two full
// pieces therefore start at different letters, and a swapped, doubled or lost piece changes the
// joined text.
QString numberedText(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QChar('a' + i % 26));
    return text;
}

TEST(AnsweringServiceLines, PrintingCoversEveryCharacterOnce)
{
    // There are at least seven pieces, filled up with empty ones. For 16000 characters, 7 * 2280 =
    // 15960 leaves 40 for an eighth piece.
    const struct {
        int length;
        QList<int> pieceLengths;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0}},
        {2280, {2280, 0, 0, 0, 0, 0, 0}},
        {2281, {2280, 1, 0, 0, 0, 0, 0}},
        // Past seven pieces nothing is dropped.
        {16000, {2280, 2280, 2280, 2280, 2280, 2280, 2280, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text = numberedText(c.length);
        const QStringList pieces = ServiceMessagePrintPieces(text);
        QList<int> lengths;
        for (const QString& piece : pieces)
            lengths.append(int(piece.size()));
        EXPECT_EQ(lengths, c.pieceLengths);
        EXPECT_EQ(pieces.join(QString()), text);

        // On paper: each piece starts a line, long ones run on within the page.
        RecordingCanvas canvas;
        PrintServiceMessages(canvas, text);
        QString printed;
        for (const auto& item : canvas.document().texts()) {
            EXPECT_LE(canvas.textWidth(item.text), canvas.pageWidth());
            printed += item.text;
        }
        EXPECT_EQ(printed, text);
    }
}

TEST(AnsweringServiceLines, PrintedLinesFollowTheBoxAndRunOverPages)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("Message line %1").arg(i));
    RecordingCanvas canvas;
    PrintServiceMessages(canvas, lines.join(QLatin1Char('\n')));
    const auto items = canvas.document().texts();
    // Every line of the box starts a print line; the first piece of 2280 characters
    // ends inside line 141, whose rest starts the next print line; two pieces of
    // text and five empty ones.
    ASSERT_EQ(items.size(), 200 + 1 + 5);
    QString printed;
    for (const auto& item : items) {
        printed += item.text;
        EXPECT_LE(item.y, canvas.pageHeight() - TwipsPerInch / 2);
    }
    // The line breaks of the box are not printed as characters, so the lines are joined with
    // nothing between them.
    EXPECT_EQ(printed, lines.join(QString()));
    EXPECT_EQ(items[0].text, lines[0]);
    EXPECT_EQ(items[140].text + items[141].text, lines[140]);
    EXPECT_EQ(items[200].text, lines[199]);
    EXPECT_GT(canvas.document().pageCount(), 1);
}

} // namespace
} // namespace wf
