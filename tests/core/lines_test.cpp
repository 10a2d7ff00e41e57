/*
 * Checks the taking apart of text: walking it line by line, finding visit lines in a job history,
 * fetching values by their label, and cutting delimited lines into fields. The walkers share a
 * start position that counts from 1, is moved on by every call and becomes 0 once the text is used
 * up; the caller passes it back unchanged. The label functions report a missing label through a
 * dialog host, scripted here. Delimited lines come either from a string or from a TextFileLines,
 * which keeps the line number used in reports.
 */
#include "core/lines.h"
#include "platform/clock.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace wf;
using wf::test::ScriptedDialogHost;

namespace {

// What one call should give: the line found, and the start position it leaves for the next call.
struct Step {
    const char* line;
    int start;
};

// Walks a text from start 1 and checks every line and start position on the way.
void expectWalk(const QString& text, std::initializer_list<Step> steps)
{
    int start = 1;
    for (const Step& step : steps) {
        // A value no case expects, so a call that leaves line untouched at the end of the text is
        // caught.
        QString line = QStringLiteral("stale");
        GetNextTextLine(text, start, line);
        EXPECT_EQ(line, QString::fromLatin1(step.line));
        EXPECT_EQ(start, step.start);
    }
}

QStringList fieldList(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list.append(QString::fromLatin1(t));
    return list;
}

} // namespace

TEST(TextLines, WalkSkipsEmptyLinesAndEndsAtZero)
{
    {
        SCOPED_TRACE("empty line in between");
        // B stands at position 6, but the first call leaves start at 4, where the empty line
        // begins. Empty lines are passed over by the call that meets them, not by the one before.
        expectWalk(QStringLiteral("A\r\n\r\nB"), {{"A", 4}, {"B", 0}});
    }
    {
        SCOPED_TRACE("text ending with a line break");
        // Start 4 lies just past the three characters of the text. The walk does not yet know that
        // nothing follows, so it takes one more call, with an empty line, to reach 0.
        expectWalk(QStringLiteral("A\r\n"), {{"A", 4}, {"", 0}});
    }
    {
        SCOPED_TRACE("one line without a break");
        expectWalk(QStringLiteral("ABC"), {{"ABC", 0}});
    }
    {
        SCOPED_TRACE("empty lines at the end");
        expectWalk(QStringLiteral("AB\r\nCD\r\n\r\n"), {{"AB", 5}, {"CD", 9}, {"", 0}});
    }
    {
        SCOPED_TRACE("a used-up walk stays used up");
        // A start of 0 is accepted as input and stays 0, so a loop may call once too often without
        // beginning the text again.
        expectWalk(QStringLiteral("A"), {{"A", 0}, {"", 0}});
    }
}

// A visit line has a time stamp closed by a colon, "there" as its fourth word in any letter case,
// and a time at its end. The history holds one near miss for each of these conditions ahead of the
// first real visit.
TEST(TextLines, FindTimeWindowLineSkipsLinesThatAreNoVisit)
{
    ProgramClock clock;
    clock.setFixed(QDateTime(QDate(2005, 3, 9), QTime(8, 0)));
    const QString history = QStringLiteral(
        "3/7/05 16:02: Job created by OF\r\n"
        "3/8/05 8:10: JD here Tue 3/8, 9:15 to 11:30\r\n"      // fourth word is not "there"
        "3/8/05 8:12 JD there Tue 3/8, 9:15 to 11:30\r\n"      // no ":" behind the time stamp
        "3/8/05 8:14: JD there Tue 3/8, 9:15 to later\r\n"     // no time at the end
        "3/8/05 11:42: JD there Tue 3/8, 9:15 to 11:30\r\n"
        "3/8/05 12:01: Parts ordered\r\n"
        "3/9/05 7:55: MK THERE Wed 3/9, 1:00 to 3:00");
    int start = 1;
    QString line;
    FindTimeWindowLine(history, start, line, clock);
    EXPECT_EQ(line, QStringLiteral("3/8/05 11:42: JD there Tue 3/8, 9:15 to 11:30"));
    // Start counts from 1 and mid from 0, hence the 1 taken off. It now points at the "Parts
    // ordered" line, which the next search has to skip.
    EXPECT_EQ(history.mid(start - 1, 7), QStringLiteral("3/8/05 "));

    FindTimeWindowLine(history, start, line, clock);
    EXPECT_EQ(line, QStringLiteral("3/9/05 7:55: MK THERE Wed 3/9, 1:00 to 3:00"));
    EXPECT_EQ(start, 0);

    // Searching on from 0 finds nothing and also clears the line left by the search before.
    FindTimeWindowLine(history, start, line, clock);
    EXPECT_EQ(line, QString());
    EXPECT_EQ(start, 0);
}

TEST(LabelledValues, LineBelowAndValueAfterALabel)
{
    ScriptedDialogHost dialogs;
    const QString received = QStringLiteral(
        "Dispatch from Home Warranty Co\r\n"
        "CUSTOMER :\r\n"
        "  Jones, Mary  \r\n"
        "  14 Elm St\r\n"
        "Service Fee :  75.00\r\n"
        "Deductible :\r\n"
        "Contract: 1234");
    // The label is found although the text has it in capitals. Lines below are counted from 1 and
    // come back without their outer blanks.
    EXPECT_EQ(GetLineBelowLabel(received, QStringLiteral("Customer :"), 1, dialogs), QStringLiteral("Jones, Mary"));
    EXPECT_EQ(GetLineBelowLabel(received, QStringLiteral("Customer :"), 2, dialogs), QStringLiteral("14 Elm St"));
    // The line below is returned whatever it holds, even when it carries a label of its own.
    EXPECT_EQ(GetLineBelowLabel(received, QStringLiteral("Deductible :"), 1, dialogs), QStringLiteral("Contract: 1234"));
    // Fewer lines below than asked for, and a value line at the very end of the text.
    EXPECT_EQ(GetLineBelowLabel(received, QStringLiteral("Deductible :"), 2, dialogs), QString());
    EXPECT_EQ(GetValueAfterLabel(received, QStringLiteral("Service Fee :"), dialogs), QStringLiteral("75.00"));
    EXPECT_EQ(GetValueAfterLabel(received, QStringLiteral("Contract:"), dialogs), QStringLiteral("1234"));
    // Nothing behind the label on its own line: the next line is not taken for its value.
    EXPECT_EQ(GetValueAfterLabel(received, QStringLiteral("Deductible :"), dialogs), QString());
    // Too few lines or an empty value is no cause for a message; a label that is not found is.
    EXPECT_TRUE(dialogs.transcript().isEmpty());
}

// The empty result alone looks the same as a label with nothing behind it, so the message is what
// tells the two apart.
TEST(LabelledValues, MissingLabelIsToldAndGivesNothing)
{
    ScriptedDialogHost dialogs;
    dialogs.answer(Answer::Ok, QStringLiteral("Failed to locate Customer :"))
        .answer(Answer::Ok, QStringLiteral("Failed to locate Fee:"));
    const QString received = QStringLiteral("Name: Smith\r\n");
    EXPECT_EQ(GetLineBelowLabel(received, QStringLiteral("Customer :"), 1, dialogs), QString());
    EXPECT_EQ(GetValueAfterLabel(received, QStringLiteral("Fee:"), dialogs), QString());
    ASSERT_EQ(dialogs.transcript().size(), 2);
    EXPECT_EQ(dialogs.transcript().first().text, QStringLiteral("Failed to locate Customer :"));
    EXPECT_EQ(dialogs.transcript().first().buttons, Buttons::Ok);
}

// A long received text is taken apart with the window kept painted: window events
// waiting when a label function is called run inside it, before a missing label is told.
TEST(LabelledValues, PendingWindowEventsRunWhileALabelIsLookedFor)
{
    ScriptedDialogHost dialogs;
    dialogs.answer(Answer::Ok, QStringLiteral("Failed to locate Fee:"));
    const QString received = QStringLiteral("Customer :\r\n  Jones, Mary\r\nService Fee :  75.00\r\n");
    const struct {
        const char* what;
        std::function<QString()> call;
        const char* value;
    } cases[] = {
        {"line below", [&] { return GetLineBelowLabel(received, QStringLiteral("Customer :"), 1, dialogs); },
         "Jones, Mary"},
        {"value after", [&] { return GetValueAfterLabel(received, QStringLiteral("Service Fee :"), dialogs); },
         "75.00"},
        {"missing label", [&] { return GetValueAfterLabel(received, QStringLiteral("Fee:"), dialogs); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ran = 0;
        // No transcript has a size of -1, so an event that never ran cannot pass for one that ran
        // before any message.
        qsizetype toldBefore = -1;
        // A queued call waits until events are processed. Nothing in this test does that itself,
        // so a count of 1 after the call shows that the label function did.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                ++ran;
                toldBefore = dialogs.transcript().size();
            },
            Qt::QueuedConnection);
        EXPECT_EQ(c.call(), QString::fromLatin1(c.value));
        EXPECT_EQ(ran, 1);
        // This matters most in the last case, where the message is told: the event must have seen
        // the transcript while it was still empty.
        EXPECT_EQ(toldBefore, 0);
    }
    EXPECT_EQ(dialogs.transcript().size(), 1);
}

TEST(DelimitedLines, PlainFields)
{
    // Without quotes a short line is still ok: missing fields come back empty and surplus ones are
    // dropped. A blank is trimmed after a delimiter but kept before one, so "SMITH, 12 , x" gives
    // "12 " as its second field. When the blank is itself the delimiter, two in a row enclose an
    // empty field.
    const struct {
        const char* line;
        const char* delimiter;
        int targets;
        QStringList expected;
    } cases[] = {
        {"12345\t3", "\t", 3, fieldList({"12345", "3", ""})},
        // A blank before a TAB stays with its field; blanks after it are trimmed.
        {"12345 \t 3", "\t", 3, fieldList({"12345 ", "3", ""})},
        {"  12345\t3\tnorth  ", "\t", 3, fieldList({"12345", "3", "north"})},
        {"\t3", "\t", 2, fieldList({"", "3"})},
        {"a\tb\tc\td", "\t", 3, fieldList({"a", "b", "c"})},
        {"", "\t", 3, fieldList({"", "", ""})},
        {"SMITH, 12 , x", ",", 3, fieldList({"SMITH", "12 ", "x"})},
        {"A B  C", " ", 4, fieldList({"A", "B", "", "C"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const DelimitedLine cut = SplitDelimitedLine(QString::fromLatin1(c.line), QString::fromLatin1(c.delimiter), false, c.targets);
        EXPECT_TRUE(cut.ok);
        EXPECT_EQ(cut.fields, c.expected);
    }
}

TEST(DelimitedLines, QuotedFields)
{
    // The delimiter includes the quotes on both sides of the comma, which leaves just the
    // outermost two quotes of the line to be taken off. Commas inside a field therefore do not cut
    // it.
    const QString comma = QStringLiteral("\",\"");
    const QString line = QStringLiteral("\"A\",\"\",\"C\"");

    DelimitedLine cut = SplitDelimitedLine(line, comma, true, 3);
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.fields, fieldList({"A", "", "C"}));

    cut = SplitDelimitedLine(QStringLiteral("\" Smith, J \",\"12 \"\"B\"\" St\""), comma, true, 2);
    EXPECT_TRUE(cut.ok);
    // Within quotes nothing is tidied: outer blanks stay and doubled quotes are not made single.
    EXPECT_EQ(cut.fields, fieldList({" Smith, J ", "12 \"\"B\"\" St"}));

    // Too few fields: the second target is emptied, the first keeps its field.
    cut = SplitDelimitedLine(QStringLiteral("\"A\",\"B\",\"C\""), comma, true, 4);
    // The result still has one entry for each target, and the third keeps its C, so ok is what
    // tells that the line was short.
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.fields, fieldList({"A", "", "C", ""}));

    cut = SplitDelimitedLine(QString(), comma, true, 2);
    // An empty line fails here, while without quotes it counts as a line of empty fields.
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.fields, fieldList({"", ""}));
}

TEST(DelimitedLines, FileLinesAndTheirNumbersInReports)
{
    // CR LF, CR alone and LF alone all end a line; the last line needs no line end.
    const QByteArray content = "\"1\",\"Ann\",\"x\"\r\n\"2\",\"Bob\"\r\"3\",\"Cy\",\"z\"\n\"4\",\"D\xe9\",\"w\"";
    TextFileLines file(content, QStringLiteral("Dispatch.Txt"));
    const QString comma = QStringLiteral("\",\"");

    DelimitedLine cut = ReadDelimitedLine(file, comma, true, 3);
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.fields, fieldList({"1", "Ann", "x"}));
    EXPECT_EQ(cut.lineNumber, 1);

    cut = ReadDelimitedLine(file, comma, true, 3);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.fields, fieldList({"2", "", ""}));
    EXPECT_EQ(cut.lineNumber, 2);
    EXPECT_EQ(cut.problem, QStringLiteral("Dispatch.Txt, line 2: 2 quoted fields where 3 are wanted"));

    cut = ReadDelimitedLine(file, comma, true, 3);
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.fields.at(1), QStringLiteral("Cy"));

    cut = ReadDelimitedLine(file, comma, true, 3);
    EXPECT_TRUE(cut.ok);
    // The single byte E9 in the file is read as the letter é, written here as its two UTF-8 bytes.
    EXPECT_EQ(cut.fields.at(1), QString::fromUtf8("D\xc3\xa9"));
    EXPECT_TRUE(file.atEnd());

    cut = ReadDelimitedLine(file, comma, true, 3);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.fields, fieldList({"", "", ""}));
    // The report names the line that was wanted, one past the four that exist.
    EXPECT_EQ(cut.problem, QStringLiteral("Dispatch.Txt, line 5: no line left to read"));
}

TEST(DelimitedLines, AnEmptyLastLineBeforeTheEndIsALine)
{
    TextFileLines file(QByteArray("a\tb\r\n\r\n"), QStringLiteral("ZoneList.Txt"));
    EXPECT_EQ(file.readLine(), QStringLiteral("a\tb"));
    const QString empty = file.readLine();
    // A null string means the end of the file and an empty one an empty line. The two compare
    // equal in Qt, so isNull has to be asked.
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty, QString());
    EXPECT_TRUE(file.atEnd());
    EXPECT_TRUE(file.readLine().isNull());
    // Reading past the end does not count as a line; the number stays at the last one read.
    EXPECT_EQ(file.lineNumber(), 2);
}
