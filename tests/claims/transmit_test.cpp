// The Transmit command through the real window on the sample claim form filled from
// the claim fixture: the claim file new, added to and replaced, the location file,
// and every way the command stops before writing (invalid times, Escape, "Others",
// a cancelled file box, a form lacking a box) or fails writing it.

#include "printclaims_fixture.h"

#include "claimwriter1_fixture.h"

#include "claims/claimwriter1.h"
#include "claims/claimwriter2.h"
#include "claims/claimwriter3.h"
#include "core/catalogue.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "shell/ui/textbox.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

namespace wf {
namespace {

using test::Definition;
using test::FilledClaimForm;
using test::FilledClaimLines;
using test::PrintClaimsWindow;

const QString Question = QStringLiteral("To which processor would you like to transmit?");

// A file that is missing or can't be opened gives the same empty array as an empty file, so tests
// that need a file to be absent ask QFile::exists instead.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected content after the fixture's claim was written the given number of times: each line
// ends in CR LF and appended claims follow one another without a separator.
QByteArray claimBytes(int times)
{
    QByteArray one;
    for (const QString& line : FilledClaimLines())
        one += line.toLatin1() + "\r\n";
    return one.repeated(times);
}

// A test queues its dialog answers first, in the order the command will ask, and then calls
// click(), which expects the whole queue to be used up. Afterwards it looks at the files written
// and at the transcript of dialogs shown.
class Transmit : public PrintClaimsWindow {
protected:
    // The sample claim form with an invoice number, every box of the fixture filled
    // in (parts first, so the totals they drive settle before the plain boxes).
    frmPrintClaims& filled()
    {
        // Both samples are on disk before the window is opened and the form chosen.
        writeSample(QStringLiteral("MyLogo.Bmp"), t.installFolder() + QStringLiteral("/MyLogo.Bmp"));
        writeSample(QStringLiteral("NARDA.FRM"), s.paths.NardaFrmPath);
        frmPrintClaims& w = open();
        choose(w, 2);
        w.txtInvTrgt->setText(QStringLiteral("12345"));
        w.SetButtonVisibility(true, true, true, true);
        const ClaimFormBoxes boxes = FilledClaimForm();
        for (const auto& [i, text] : boxes.parts)
            w.SetBoxText(ElementKind::Parts, i, text);
        for (const auto& [i, text] : boxes.plain)
            w.SetBoxText(ElementKind::Plain, i, text);
        // Multi-line boxes and the extras are set on their widgets directly; plain and parts boxes
        // go through SetBoxText.
        for (const auto& [i, text] : boxes.multi)
            w.txtMulti[i]->setText(text);
        for (const auto& [i, ticked] : boxes.checks)
            w.SetCheckState(i, ticked ? 1 : 0);
        for (int i = 0; i < 3; ++i)
            w.txtMaytagExtras[i]->setText(boxes.extras[size_t(i)]);
        // The form's own rules left the fixture's values in the boxes the claim reads.
        const ClaimFormBoxes shown = w.claimBoxes();
        // at() throws when the window no longer reports a box the fixture filled, so a lost box
        // fails the test as surely as a changed one.
        for (const auto& [i, text] : boxes.plain)
            EXPECT_EQ(shown.plain.at(i), text) << "box " << i;
        // Cells 28 to 34, for which i / 7 is 4, are left out of the comparison; the other cells
        // must still hold what was typed.
        for (const auto& [i, text] : boxes.parts)
            if (i / 7 != 4)
                EXPECT_EQ(shown.parts.at(i), text) << "cell " << i;
        return w;
    }
    // Presses the real button, so a hidden or disabled Transmit fails here. The ASSERT leaves only
    // this helper, and the calling test runs on. No answer may be left pending afterwards: a
    // leftover means that the command stopped before a dialog the test expected.
    void click(frmPrintClaims& w)
    {
        ASSERT_TRUE(w.cmdTransmit->isVisible() && w.cmdTransmit->isEnabled());
        QTest::mouseClick(w.cmdTransmit, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    // The transcript grows over several clicks, so it is searched from the end to get the box of
    // the latest one. Without any file box a default request comes back, whose preset then fails
    // the caller's comparison.
    DialogRequest lastSaveBox() const
    {
        for (qsizetype i = t.dialogs.transcript().size() - 1; i >= 0; --i)
            if (t.dialogs.transcript()[i].kind == DialogKind::SaveFile)
                return t.dialogs.transcript()[i];
        return DialogRequest();
    }
    QString claimPath() const { return t.root() + QStringLiteral("/Claims Out.clm"); }
    QString locationPath() const { return t.localDataFolder() + QStringLiteral("/Maytag.Loc"); }
};

// Three transmissions to one path, each building on the file left by the one before: it holds one
// claim, then two, then one again. The order of the clicks therefore matters.
TEST_F(Transmit, WritesTheClaimNewAddedToAndReplacedAndRemembersTheFile)
{
    frmPrintClaims& w = filled();
    // The first click finds no claim file, so there are only two dialogs, the processor question
    // and the file box. Later clicks get a third, about the existing file.
    t.dialogs.answerOption(1, Question).answerFile(DialogKind::SaveFile, claimPath());
    click(w);
    EXPECT_EQ(fileBytes(claimPath()), claimBytes(1));
    // The location file holds the chosen path in double quotes and a line end.
    EXPECT_EQ(fileBytes(locationPath()), QByteArray("\"") + claimPath().toLatin1() + "\"\r\n");
    // The first file box starts at the processor's default claim file.
    EXPECT_EQ(lastSaveBox().preset, t.localDataFolder() + QStringLiteral("/Maytag.Clm"));

    // Answer 1 to the third question appends.
    t.dialogs.answerOption(1, Question)
        .answerFile(DialogKind::SaveFile, claimPath())
        .answerOption(1, QStringLiteral("already exists.  Do you wish to replace it or simply append"));
    click(w);
    EXPECT_EQ(fileBytes(claimPath()), claimBytes(2));
    // The next starts at the file remembered.
    EXPECT_EQ(lastSaveBox().preset, claimPath());

    // Answer 2 replaces, which brings the two claims back to one.
    t.dialogs.answerOption(1, Question)
        .answerFile(DialogKind::SaveFile, claimPath())
        .answerOption(2, QStringLiteral("already exists."));
    click(w);
    EXPECT_EQ(fileBytes(claimPath()), claimBytes(1));
    // No confirmation: every dialog was one the command asks.
    for (const DialogRequest& r : t.dialogs.transcript())
        EXPECT_NE(r.kind, DialogKind::Message) << r.text.toStdString();
}

// These processors take a claim as a single line of fixed length. The expected line comes from
// calling the writer directly on the window's boxes, so what is tested here is that the command
// picks the right writer, encodes its line and stores it under the right names.
TEST_F(Transmit, TheSecondAndThirdAnswersWriteTheirOneLineClaims)
{
    const struct {
        // The option chosen at the processor question.
        int answer;
        // Also the base name of the processor's .Clm and .Loc files.
        const char* processor;
        // The writer the command should pick for this answer.
        ClaimWriting (*write)(ClaimFormBoxes, const ProgramClock&);
        // Length of the line without its line end.
        int length;
        // Counted from 1, unlike QByteArray positions.
        int keyAt; // where box 44 stands in the line
        int keyWidth;
    } rows[] = {{2, "ServiceBench", WriteServiceBenchClaim, 2396, 5, 16},
                {3, "KeyPrestige", WriteKeyPrestigeClaim, 3351, 98, 15}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.processor);
        frmPrintClaims& w = filled();
        const QString processor = QString::fromLatin1(row.processor);
        // Taken before the click, so that the expected line is built from the same boxes the
        // command will read.
        const ClaimFormBoxes boxes = w.claimBoxes();
        // The sample definition's tagged amounts reach the writers.
        for (const char* tag : {"TtldLabor", "Handling", "TaxOnSale"})
            EXPECT_TRUE(boxes.tagged.count(QString::fromLatin1(tag))) << tag;
        // value(0) yields an empty string when the writer produced no line, and the length check
        // after it then stops the test instead of an out-of-range access.
        const QByteArray line = toCp1252(row.write(boxes, *s.env.clock).lines.value(0)) + "\r\n";
        // The 2 is for CR LF: 2396 becomes 2398.
        ASSERT_EQ(line.size(), row.length + 2);
        // For the first row keyAt 5 becomes offset 4, and 16 bytes from there must be box 44
        // padded to 16. This ties the line to the fixture independently of the writer's other
        // fields.
        EXPECT_EQ(line.mid(row.keyAt - 1, row.keyWidth), toCp1252(PadToLength(FilledClaimForm().plain.at(44), row.keyWidth)));

        t.dialogs.answerOption(row.answer, Question).answerFile(DialogKind::SaveFile, claimPath());
        click(w);
        EXPECT_EQ(fileBytes(claimPath()), line);
        EXPECT_EQ(lastSaveBox().preset, t.localDataFolder() + QLatin1Char('/') + processor + QStringLiteral(".Clm"));
        EXPECT_EQ(fileBytes(t.localDataFolder() + QLatin1Char('/') + processor + QStringLiteral(".Loc")),
                  QByteArray("\"") + claimPath().toLatin1() + "\"\r\n");

        t.dialogs.answerOption(row.answer, Question)
            .answerFile(DialogKind::SaveFile, claimPath())
            .answerOption(1, QStringLiteral("already exists."));
        click(w);
        EXPECT_EQ(fileBytes(claimPath()), line.repeated(2));
        for (const DialogRequest& r : t.dialogs.transcript())
            EXPECT_NE(r.kind, DialogKind::Message) << r.text.toStdString();
        // The next row uses the same path. With the file still there, its first click would meet
        // the question about an existing file, for which no answer is queued.
        QFile::remove(claimPath());
        // Clears the transcript too, so the next row's checks don't see this row's dialogs.
        t.dialogs.clear();
        w.close();
        QApplication::processEvents();
    }
}

// Work before the question isn't undone by leaving it: the times are already cut to their digits
// and the layout is already saved, but no location file is written.
TEST_F(Transmit, EscapeAtTheQuestionLeavesTheLayoutSavedAndTheTimesCut)
{
    frmPrintClaims& w = filled();
    // Leading blanks and the part after the inner blank go: "  8:30 am" becomes "8:30" and "5 pm"
    // becomes "5".
    w.SetBoxText(ElementKind::Plain, 14, QStringLiteral("  8:30 am"));
    w.SetBoxText(ElementKind::Plain, 15, QStringLiteral("5 pm"));
    // The layout has to count as changed before the click, as the save checked below depends on
    // it.
    ASSERT_TRUE(w.LayoutChanged);
    // Option 0 stands for Escape.
    t.dialogs.answerOption(0, Question);
    click(w);
    EXPECT_EQ(w.txtBox[14]->text(), QStringLiteral("8:30"));
    EXPECT_EQ(w.txtBox[15]->text(), QStringLiteral("5"));
    EXPECT_TRUE(QFile::exists(w.SavedLayoutPath(QStringLiteral("12345"))));
    EXPECT_FALSE(QFile::exists(locationPath()));
}

// Each row scripts a different way to stop. Whichever it is, neither the chosen file, nor the
// processor's default claim file, nor the location file may exist afterwards.
TEST_F(Transmit, StopsBeforeAnyFileIsOpened)
{
    const struct {
        const char* what;
        // Changes the window if need be and queues the answers, just before the click.
        std::function<void(frmPrintClaims&, test::ScriptedDialogHost&)> script;
    } rows[] = {
        {"invalid work times",
         [](frmPrintClaims& w, test::ScriptedDialogHost& d) {
             // Without a blank before "pm" there is nothing to cut off, so "5pm" is refused where
             // "5 pm" passes. The processor question is not scripted, because the times are
             // checked before it.
             w.SetBoxText(ElementKind::Plain, 15, QStringLiteral("5pm"));
             d.answer(Answer::Ok, QStringLiteral("Sorry, some of the work times that you've entered are not valid."));
         }},
        {"a second visit at 8:75",
         [](frmPrintClaims& w, test::ScriptedDialogHost& d) {
             // 75 is no number of minutes, and box 17 is checked as well as box 15.
             w.SetBoxText(ElementKind::Plain, 17, QStringLiteral("8:75"));
             d.answer(Answer::Ok, QStringLiteral("work times"));
         }},
        {"Others",
         [](frmPrintClaims&, test::ScriptedDialogHost& d) {
             // The fourth option leads only to a notice, with no file box after it.
             d.answerOption(4, Question).answer(Answer::Ok,
                                                QStringLiteral("Coming soon . . . check with Harnwick for expected date."));
         }},
        {"a cancelled file box",
         [](frmPrintClaims&, test::ScriptedDialogHost& d) {
             // An empty file name is how the script cancels the file box.
             d.answerOption(1, Question).answerFile(DialogKind::SaveFile, QString());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        frmPrintClaims& w = filled();
        row.script(w, t.dialogs);
        click(w);
        EXPECT_FALSE(QFile::exists(claimPath()));
        EXPECT_FALSE(QFile::exists(t.localDataFolder() + QStringLiteral("/Maytag.Clm")));
        EXPECT_FALSE(QFile::exists(locationPath()));
        // Removes this row's dialogs before the next window is opened.
        t.dialogs.clear();
        w.close();
        QApplication::processEvents();
    }
}

// The form is built with everything but the one box: 44 plain boxes are numbered 0 to 43, so box
// 44 doesn't exist.
TEST_F(Transmit, AFormWithoutBox44IsRefusedByName)
{
    Definition d;
    d.plain = 44;
    d.multi = 2;
    d.checks = 4;
    d.parts = 49;
    // The second argument runs on through all the kinds of box: 0 to 43 plain, 44 to 92 parts, 93
    // and 94 multi-line, 95 to 98 checks. A change to one count shifts the start of those after
    // it.
    for (int i = 0; i < 44; ++i)
        d.box(QString(), i);
    for (int i = 0; i < 49; ++i)
        d.box(QString(), 44 + i, 14737632);
    for (int i = 0; i < 2; ++i)
        d.box(QString(), 93 + i);
    for (int i = 0; i < 4; ++i)
        d.check(QString(), 95 + i);
    write(s.paths.NardaFrmPath, d.bytes());
    frmPrintClaims& w = open();
    choose(w, 2);
    w.txtInvTrgt->setText(QStringLiteral("12345"));
    w.SetButtonVisibility(true, true, true, true);
    // The refusal comes after the processor is chosen and before any file box, so only these two
    // answers are queued.
    t.dialogs.answerOption(1, Question).answer(Answer::Ok, MissingClaimBoxText(QStringLiteral("txtBox(44)")));
    click(w);
    EXPECT_FALSE(QFile::exists(locationPath()));
}

TEST_F(Transmit, AClaimFileThatCannotBeOpenedIsToldAndNothingWritten)
{
    frmPrintClaims& w = filled();
    // The folder doesn't exist, so the path can't be opened for writing.
    const QString unreachable = t.root() + QStringLiteral("/no such folder/claims.clm");
    t.dialogs.answerOption(1, Question)
        .answerFile(DialogKind::SaveFile, unreachable)
        .answer(Answer::Ok, QStringLiteral("Encountered error # "));
    click(w);
    // The file chooser tells it, and only it: the transmission takes the refusal as a cancel.
    EXPECT_EQ(t.dialogs.transcript().size(), 3);
    EXPECT_EQ(t.dialogs.lastText(),
              QStringLiteral("Encountered error # 76 (Path not found) while at step 5, and attempting to setup the "
                             "Windows 'Open File' dialog box (using TargetFile of '") +
                  t.localDataFolder() + QStringLiteral("/Maytag.Clm')."));
    EXPECT_FALSE(QFile::exists(unreachable));
    // The refused file must not leave its number in use.
    EXPECT_FALSE(s.catalogue.isOpen(47));
}

TEST_F(Transmit, AFailedWriteNamesTheFile)
{
    frmPrintClaims& w = filled();
    // Makes closing a file fail, but only once the claim file exists. Files closed earlier in the
    // command, before it is created, still get 0 and close normally.
    s.catalogue.closeFault = [&](int) { return QFile::exists(claimPath()) ? 61 : 0; };
    t.dialogs.answerOption(1, Question)
        .answerFile(DialogKind::SaveFile, claimPath())
        .answer(Answer::Ok, claimPath());
    click(w);
    // The file still exists, so with the hook left in place later closes would fail too, and the
    // hook refers to this test object.
    s.catalogue.closeFault = nullptr;
    // A failed close must still give the number back.
    EXPECT_FALSE(s.catalogue.isOpen(47));
}

} // namespace
} // namespace wf
