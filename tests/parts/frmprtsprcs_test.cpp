#include "parts/ui/frmprtsprcs.h"
#include "parts/ui/frmprtsrqst.h"

#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "files/partsrequest.h"
#include "parts/partsordering_fixture.h"
#include "parts/partsunattended.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "program/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordingCanvas;
using test::RecordingSound;
using test::boxOf;
using test::requestOf;
using test::TestStation;

const QString ManagerPasswordPrompt = QStringLiteral("Enter your manager/controller password");

// Draws one page of four lines onto a recording canvas and checks positions, colours, cut texts,
// rules and bands. Line n starts at 820 + (n - 1) * 585, and the second text row of a line lies
// 195 lower.
TEST_F(PartsOrderingForm, APageDrawsTheReferencesTextsBandsRulesAndTheGreyFill)
{
    // The last list gives the link slots that the three boxes occupy, so slot 3 stays empty
    // between the second and third box. The slot is the last part of a reference: the box in slot
    // 4 reads as 34953-2-4.
    file(requestOf(34953, 2, 2, "motor"),
         {boxOf(34953, "P&A Only"), boxOf(34953, "Ship if I/S"), boxOf(34953, "Will Call")}, {1, 2, 4});
    // The fourth line collects the awkward values: a one-letter method that is drawn as InPrsn, a
    // ten-character availability, a negative cost drawn in brackets as (12.50), and -0.01, which
    // is expected as 0.00 without brackets.
    PartsProcessRecord inPerson = boxOf(1234, "P&A Only");
    inPerson.Method = QStringLiteral("I");
    inPerson.Availability = QStringLiteral("0123456789");
    inPerson.Cost = -12.5f;
    inPerson.Sold = -0.01f;
    PartsRequestRecord long_ = requestOf(1234, 2, 2, "a very long description of the part that cannot fit at all");
    file(long_, {inPerson});
    frmPrtsPrcs& w = open(partsview::AllItems);
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("A L L    I T E M S    I N    C U R R E N T    F I L E   (Page 1 of 1)"));
    // Three boxes of the first request and one of the second give four lines, because the list
    // holds a line for each box and not for each request.
    ASSERT_EQ(w.LineCount(), 4);
    // The marks are set directly on the open window, each on a different line, so that every band
    // colour can be told apart by its position. Index 1 is the second line, 2 the third and 3 the
    // fourth.
    w.Lines[1].LinePasses = false;  // as a line that left its view
    w.FaxMarks[2] = true;
    w.LabelMarks[3] = true;

    RecordingCanvas page(std::make_shared<test::RecordedDocument>(), frmPrtsPrcs::FormWidth, frmPrtsPrcs::FormHeight);
    w.DrawPage(page);
    const auto textAt = [&page](const QString& text) -> const DrawnItem* { return page.document().findText(text); };
    const DrawnItem* first = textAt(QStringLiteral("34953-2-1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->y, 820);
    EXPECT_EQ(first->colour, QColor(0, 128, 0));
    EXPECT_EQ(textAt(QStringLiteral("34953-2-2")), nullptr);  // later boxes show no request part
    // An invoice below five digits is padded with zeros in the reference, so 1234 reads 01234. It
    // stands on the fourth line, at 820 + 3 * 585 = 2575.
    ASSERT_NE(textAt(QStringLiteral("01234-2-1")), nullptr);
    EXPECT_EQ(textAt(QStringLiteral("01234-2-1"))->y, 820 + 3 * 585);
    struct Piece {
        const char* text;
        double x, y;
        QColor colour;
    };
    const double fourth = 820 + 3 * 585;
    // Each piece is looked up by its text alone, so the texts chosen must lead to the item meant.
    // Smithson at 1015 is on the second text row of line one (820 + 195), and Will Call at 1990 is
    // on the first row of line three.
    const Piece pieces[] = {
        {"Washer", 900, 820, QColor(0, 128, 0)},       {"KW-2000", 2700, 820, QColor(0, 128, 0)},
        {"Smithson", 0, 1015, QColor(0, 128, 0)},      {"Tentative", 5040, 1015, QColor(0, 128, 0)},
        {"Will Call", 5850, 820 + 2 * 585, QColor(128, 128, 0)},
        {"InPrsn", 8730, fourth, QColor(128, 128, 0)}, {"0123456789", 7740, fourth + 195, QColor(0, 128, 128)},
        {"(12.50)", 13770, fourth, QColor(128, 0, 128)}, {"0.00", 14580, fourth, QColor(128, 0, 128)},
    };
    for (const Piece& p : pieces) {
        const DrawnItem* item = textAt(QString::fromLatin1(p.text));
        ASSERT_NE(item, nullptr) << p.text;
        EXPECT_EQ(item->x, p.x) << p.text;
        EXPECT_EQ(item->y, p.y) << p.text;
        EXPECT_EQ(item->colour, p.colour) << p.text;
    }
    // The description is cut to its column with " . . . ".
    const QList<DrawnItem> texts = page.document().texts();
    // The cut text can't be searched for by its full wording, so it is found by its place: column
    // 1260 on the second text row of the fourth line.
    const auto description = std::find_if(texts.begin(), texts.end(), [fourth](const DrawnItem& item) {
        return item.x == 1260 && item.y == fourth + 195;
    });
    ASSERT_NE(description, texts.end());
    EXPECT_TRUE(description->text.startsWith(QStringLiteral("a very long")));
    EXPECT_TRUE(description->text.endsWith(QStringLiteral(" . . . ")));
    // The width depends on the font, so the canvas first takes the font the item was drawn with.
    // The cut text, its ending included, must fit within 3750.
    page.setFont(description->font);
    EXPECT_LE(page.textWidth(description->text), 3750);
    // A text that fits loses its trailing blanks and gets no cut mark.
    EXPECT_EQ(w.FitText(QStringLiteral("Washer   "), 915), QStringLiteral("Washer"));

    // Rules: 211 dashes at 5850 under the first two boxes of a request, 350 from 0 under its last line.
    QList<std::pair<double, int>> rules;
    // The rules are drawn as text made of dashes, so they are picked out by their first three
    // characters and compared by start and length. The comparison also fixes the drawing order:
    // lines one and two of the first request, its last line, then the single line of the second
    // request.
    for (const DrawnItem& item : page.document().texts())
        if (item.text.startsWith(QStringLiteral("---")))
            rules.append({item.x, int(item.text.size())});
    EXPECT_EQ(rules, (QList<std::pair<double, int>>{{5850, 211}, {5850, 211}, {0, 350}, {0, 350}}));

    // Bands: grey for the line out of view, yellow for fax, light cyan for labels; grey below.
    QList<std::pair<double, QColor>> bands;
    for (const DrawnItem& item : page.document().items)
        if (item.kind == DrawnItem::Box && item.filled)
            bands.append({item.y, item.colour});
    // A band starts 70 above the text of its line, so the second line's band lies at 820 + 585 -
    // 70 = 1335. The last entry, at 3090, belongs to no line: it is the fill that begins where a
    // fifth line would stand.
    const QList<std::pair<double, QColor>> expected = {
        {820 + 585 - 70, QColor(192, 192, 192)},
        {820 + 2 * 585 - 70, QColor(255, 255, 0)},
        {820 + 3 * 585 - 70, QColor(0, 255, 255)},
        {820 + 4 * 585 - 70, QColor(192, 192, 192)},
    };
    EXPECT_EQ(bands, expected);
}

// Checks that a search view lists just the matching request, that the edit row shows the line it
// was opened on, and that a page turn beyond the end is refused with a beep.
TEST_F(PartsOrderingForm, ViewsListAndCaptionTheirPagesAndTheRowReadsItsLine)
{
    file(requestOf(34953, 2, 2, "motor"),
         {boxOf(34953, "P&A Only"), boxOf(34953, "P&A Only"), boxOf(34953, "Will Call")}, {1, 2, 4});
    PartsRequestRecord definite = requestOf(40001, 1, 1, "pump");
    definite.RqstStatus = QStringLiteral("Definite");
    definite.Customer = QStringLiteral("Jones");
    file(definite, {});
    // The search text "jon" finds Jones, so letter case doesn't matter and part of the name is
    // enough. The request has no boxes and still takes one line, which is what lets a first box be
    // entered for it.
    frmPrtsPrcs& w = open(partsview::FindCustomer, QStringLiteral("jon"));
    ASSERT_EQ(w.LineCount(), 1);
    EXPECT_FALSE(w.txtFind->isVisible());
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("F I N D   C U S T O M E R   N A M E   (Page 1")));
    w.OpenEditRow(0);
    EXPECT_TRUE(w.txtRef->isVisible());
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("40001-1-1"));
    EXPECT_EQ(w.txtRqst->text(), QStringLiteral("Ship if I/S"));  // proposed for a definite request
    // The proposed entry is put in by the program, so it must not count as an edit by the user.
    EXPECT_FALSE(w.EditChanged);

    // The row is hidden before the view changes, and StartView then builds the list anew for the
    // new mode. Index 2 is the third line of the first request, whose box sits in slot 4, hence
    // the 4 that ends its reference.
    w.HideEditRow();
    w.ViewMode = partsview::AllItems;
    w.StartView();
    w.OpenEditRow(2);
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("34953-2-4"));
    EXPECT_EQ(w.txtRqst->text(), QStringLiteral("Will Call"));
    EXPECT_EQ(w.txtRef->y(), twipsToPixels(frmPrtsPrcs::ListTop + 2 * 585));
    // The lower boxes of the edit row stand 285 below the upper ones, wider than the 195 between
    // the text rows of a drawn line.
    EXPECT_EQ(w.txtCstmr->y(), twipsToPixels(frmPrtsPrcs::ListTop + 2 * 585 + 285));

    // Page turns beep at the ends and redraw nothing.
    const int beeps = sound.beeps;
    w.TurnPage(1);
    EXPECT_EQ(sound.beeps, beeps + 1);
    EXPECT_EQ(w.CurrentPage, 1);
}

// Sends key presses to the boxes of one open row and checks the rotating entries, the shorthand
// for dates and methods, the upper case state, the arrow movement and the date check.
TEST_F(PartsOrderingForm, RealKeysInAnOpenRowRotateAndFillInTheSpecialEntries)
{
    file(requestOf(34953, 1, 1, "motor"), {boxOf(34953, "Will Call")});
    frmPrtsPrcs& w = open(partsview::AllItems);
    w.OpenEditRow(0);

    struct Rotation {
        QLineEdit* box;
        const char* from;
        const char* to;
    };
    // Space steps an entry to the next in its cycle, ignoring letter case: "tentative" moves on to
    // Approved. A text outside the cycle starts it at a set entry, so "whatever" gives Tentative
    // and "xyz" gives Dormant.
    const Rotation rotations[] = {
        {w.txtInst, "Definite", "Tentative"}, {w.txtInst, "whatever", "Tentative"},
        {w.txtInst, "tentative", "Approved"}, {w.txtRqst, "Will Call", "Dormant"},
        {w.txtRqst, "Dormant", "Ship if I/S"}, {w.txtRqst, "xyz", "Dormant"},
        {w.txtMthd, "InPrsn", "Fax"},         {w.txtMthd, "Voice", "Lmor"},
    };
    for (const Rotation& r : rotations) {
        r.box->setText(QString::fromLatin1(r.from));
        r.box->setFocus();
        key(r.box, Qt::Key_Space);
        EXPECT_EQ(r.box->text(), QString::fromLatin1(r.to)) << r.from;
    }
    type(w.txtMthd, QStringLiteral("i"));
    EXPECT_EQ(w.txtMthd->text(), QStringLiteral("InPrsn"));
    type(w.txtMthd, QStringLiteral("v"));
    EXPECT_EQ(w.txtMthd->text(), QStringLiteral("Voice"));
    // The same word fills in a date alone in the received box and a date with time in the inquiry
    // box, both from the station's clock.
    type(w.txtRcvd, QStringLiteral("now"));
    EXPECT_EQ(w.txtRcvd->text(), QStringLiteral("12/16/26"));
    type(w.txtInqDt, QStringLiteral("Now"));
    EXPECT_EQ(w.txtInqDt->text(), QStringLiteral("12/16/26 2:07 pm"));
    // A number followed by d counts days from the clock's date: 12/16/26 plus 10 gives 12/26/26.
    // With a letter in front it is no longer the shorthand and stays as typed.
    type(w.txtExpctd, QStringLiteral("10d"));
    EXPECT_EQ(w.txtExpctd->text(), QStringLiteral("12/26/26"));
    type(w.txtExpctd, QStringLiteral("x10d"));
    EXPECT_EQ(w.txtExpctd->text(), QStringLiteral("x10d"));
    type(w.txtExpctd, QString());
    EXPECT_TRUE(w.EditChanged);

    // Upper case while in the model box, off again on leaving it.
    type(w.txtMdl, QStringLiteral("kw-9a"));
    EXPECT_TRUE(ProgramKeyboardState().UpperCaseEntry());
    EXPECT_EQ(w.txtMdl->text(), QStringLiteral("KW-9A"));
    // With the caret at the start, Left leaves for the box before. The upper case state is held
    // for the whole program, so it would spill into other boxes if leaving didn't switch it off.
    w.txtMdl->setCursorPosition(0);
    key(w.txtMdl, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.txtMk);
    EXPECT_FALSE(ProgramKeyboardState().UpperCaseEntry());

    // The arrows leave a box only at the caret's ends.
    type(w.txtCst, QStringLiteral("12.50"));
    // From position 2 of the five characters the key just moves the caret to 3; at position 5
    // there is nothing further right and the focus goes on.
    w.txtCst->setCursorPosition(2);
    key(w.txtCst, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCst);
    EXPECT_EQ(w.txtCst->cursorPosition(), 3);
    w.txtCst->setCursorPosition(5);
    key(w.txtCst, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtSld);
    key(w.txtSld, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.txtNts);
    // Up from the notes leads to the confirmed box and not back to the sold box that Down came
    // from, so the two moves are not each other's reverse.
    key(w.txtNts, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCnfrmd);

    // A day that does not exist keeps the focus, with the message; an empty box passes.
    type(w.txtCnfrmd, QStringLiteral("2/30/95"));
    // The caret is put at the end so that Right tries to leave the box, since leaving is what sets
    // off the date check.
    w.txtCnfrmd->end(false);
    t.dialogs.answer(Answer::Ok, QStringLiteral("except a valid date"));
    key(w.txtCnfrmd, Qt::Key_Right);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCnfrmd);
    EXPECT_EQ(w.txtCnfrmd->text(), QStringLiteral("2/30/95"));
    type(w.txtCnfrmd, QString());
    key(w.txtCnfrmd, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtExpctd);
}

// Follows one typed inquiry date through its effects: a new box record, a link in the request, the
// line in the list and a note in the job's history, which a second note then extends.
TEST_F(PartsOrderingForm, LeavingABoxlessLineWithAnInquiryDateWritesLinksAndNotesTheJob)
{
    job(34953);
    // A box of another invoice takes record 1 and the belt's box takes record 2, so the new box
    // must become record 3. A link that confused the slot with the record number would show up
    // here.
    AppendPartsProcess(s, boxOf(777, "P&A Only"));
    const qint64 r = file(requestOf(34953, 1, 2, "door seal"), {});
    file(requestOf(34953, 2, 2, "belt"), {boxOf(34953, "P&A Only")});
    frmPrtsPrcs& w = open(partsview::AllItems);
    int reloads = 0;
    // The comparison adds 1 for invoice 34953 and 0 for any other, so the count ignores reloads of
    // other jobs.
    w.jobWindow.reloadJob = [&reloads](qint32 invoice) { reloads += invoice == 34953; };
    w.OpenEditRow(0);
    type(w.txtInqDt, QStringLiteral("now"));
    // The first Down goes from the upper row of boxes to the lower one within the same line; the
    // second leaves the line, and that is when it is recorded.
    key(w.txtInqDt, Qt::Key_Down);
    key(w.txtWhlsl, Qt::Key_Down);  // the lower row's Down moves to the next line

    EXPECT_EQ(w.CurrentLine, 2);
    // The expected box is built from a blank record with just the invoice, the request entry and
    // the inquiry date. Comparing the raw bytes shows that no other field was filled in. The
    // request isn't definite, so the proposed entry is P&A Only.
    PartsProcessRecord expected;
    expected.InvNmbr = 34953;
    expected.Rqst = QStringLiteral("P&A Only");
    expected.InqDate = *ReadDateText(QStringLiteral("12/16/26 2:07 pm"), t.clock);
    ASSERT_EQ(boxes().size(), 3 * PartsProcessRecord::Length);
    EXPECT_EQ(boxes().mid(2 * PartsProcessRecord::Length), expected.toRecord());
    PartsRequestRecord linked = requestOf(34953, 1, 2, "door seal");
    linked.LineLinks[0] = 3;
    EXPECT_EQ(requests().left(PartsRequestRecord::Length), linked.toRecord());
    EXPECT_EQ(w.Lines[0].LineBoxRecord, 3);
    EXPECT_EQ(r, 1);

    const JobRecord noted = storedJob(1);
    EXPECT_EQ(noted.Status, 5);
    // The history is trimmed before its ending is compared, because blanks that pad the stored
    // field would otherwise follow the note.
    EXPECT_TRUE(TrimBlanks(noted.History).endsWith(QStringLiteral("12/16/26 14:07 AB: snt inqry re door seal")))
        << qPrintable(noted.History);
    EXPECT_EQ(reloads, 1);

    // A second note for the invoice while the window stays open joins that line.
    type(w.txtCnfrmd, QStringLiteral("now"));
    type(w.txtInqDt, QStringLiteral("12/16/26"));
    key(w.txtInqDt, Qt::Key_Up);
    EXPECT_TRUE(TrimBlanks(storedJob(1).History)
                    .endsWith(QStringLiteral("snt inqry re door seal; cnfrmrd WP-22 belt order w/ACME")))
        << qPrintable(storedJob(1).History);
}

// Covers the refusals to add or delete a box, the limit of eight boxes per request and the
// password asked for before a deletion. The refusals that are compared must leave both files
// unchanged to the byte.
TEST_F(PartsOrderingForm, BoxesAddedAndDeletedThroughTheWindowAndTheirRefusals)
{
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(s);
    file(requestOf(34953, 1, 1, "motor"), {boxOf(34953, "P&A Only"), boxOf(34953, "P&A Only")});
    file(requestOf(40001, 1, 1, "pump"), {});
    frmPrtsPrcs& w = open(partsview::AllItems);
    ASSERT_EQ(w.LineCount(), 3);

    // Line three is the request without boxes. It has no saved box yet, so neither adding a second
    // nor deleting one is possible.
    w.CurrentLine = 3;
    t.dialogs.answer(Answer::Ok, QStringLiteral("until saving the first one"));
    w.AddInquiryBox();
    t.dialogs.answer(Answer::Ok, QStringLiteral("no inquiry item active on this line"));
    w.DeleteInquiryBox();

    w.CurrentLine = 1;
    // Two boxes plus six make the eight a request can link, and the other request's line brings
    // the list to 9. The next attempt must meet the limit.
    for (int i = 0; i < 6; ++i)
        w.AddInquiryBox();
    EXPECT_EQ(w.LineCount(), 9);
    const QByteArray full = requests() + boxes();
    t.dialogs.answer(Answer::Ok, QStringLiteral("eight Inquiry/Order Boxes"));
    w.AddInquiryBox();
    EXPECT_EQ(requests() + boxes(), full);

    w.CurrentLine = 2;
    t.dialogs.expect(DialogKind::Custom, ManagerPasswordPrompt, {0, QStringLiteral("wrong"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("incorrect"));
    w.DeleteInquiryBox();
    EXPECT_EQ(requests() + boxes(), full);
    // The password was saved as Kettle and is accepted as kettle, so letter case doesn't count.
    t.dialogs.expect(DialogKind::Custom, ManagerPasswordPrompt, {0, QStringLiteral("kettle"), true});
    w.DeleteInquiryBox();
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Deleting clears the link in slot 2 and marks box record 2 with -1. The record itself can
    // still be read at its place, so the numbers held in other links stay valid.
    EXPECT_EQ(ReadPartsRequest(s, 1).LineLinks[1], 0);
    EXPECT_EQ(ReadPartsProcess(s, 2).Mark, -1);
    EXPECT_EQ(w.LineCount(), 8);
}

// Compares the three outcomes of an edited reference: refused by the user, accepted, and
// unreadable.
TEST_F(PartsOrderingForm, AChangedInvoiceIsRecordedOnlyAfterAYes)
{
    file(requestOf(34953, 1, 1, "motor"), {boxOf(34953, "P&A Only")});
    frmPrtsPrcs& w = open(partsview::AllItems);
    w.OpenEditRow(0);
    type(w.txtRef, QStringLiteral("34954-1-1"));
    t.dialogs.answer(Answer::No, QStringLiteral("names invoice 34954 in place of invoice 34953"));
    // A No still returns true: the row counts as recorded, with the old invoice kept and the old
    // reference put back in its box.
    EXPECT_TRUE(w.RecordEditRow(1));
    EXPECT_EQ(ReadPartsRequest(s, 1).InvNmbr, 34953);
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("34953-1-1"));

    type(w.txtRef, QStringLiteral("123456-1-1"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("names invoice 123456 in place of invoice 34953"));
    EXPECT_TRUE(w.RecordEditRow(1));
    // The new invoice has to reach both the request and its linked box, or the two files would
    // disagree about which job the part belongs to. Six digits are accepted as well.
    EXPECT_EQ(ReadPartsRequest(s, 1).InvNmbr, 123456);
    EXPECT_EQ(ReadPartsProcess(s, 1).InvNmbr, 123456);

    type(w.txtRef, QStringLiteral("abc"));
    const QByteArray before = requests() + boxes();
    t.dialogs.answer(Answer::Ok, QStringLiteral("must begin with the invoice number"));
    // A reference that doesn't begin with a number returns false, and nothing is written to either
    // file.
    EXPECT_FALSE(w.RecordEditRow(1));
    EXPECT_EQ(requests() + boxes(), before);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Pins the count at which the advice to purge appears: with four technicians, 140 requests are
// listed with no answer queued, and the 141st brings the message.
TEST_F(PartsOrderingForm, ThePurgeAdviceAtMoreThanThirtyRequestsATechnician)
{
    s.techs.TechCount = 4;
    for (int n = 1; n <= 140; ++n)
        AppendPartsRequest(s, requestOf(1000 + n, 1, 1, "belt"));
    frmPrtsPrcs& w = open(partsview::AllItems);
    EXPECT_EQ(w.LineCount(), 140);
    // A page holds 18 lines, so 140 lines need 8 pages: seven full ones and one of 14.
    EXPECT_EQ(w.PageCount, 8);
    AppendPartsRequest(s, requestOf(2000, 1, 1, "belt"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("You now have 141 items in your PartsRequest file."));
    // The request was appended behind the open window's back; StartView reads the file again and
    // so counts it.
    w.StartView();
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Checks that Down carries the edit row over a page boundary, and that turning pages by hand hides
// the row without recording it.
TEST_F(PartsOrderingForm, DownOnThePagesLastLineRecordsItAndOpensTheNextPage)
{
    for (int n = 1; n <= 19; ++n)
        file(requestOf(30000 + n, 1, 1, "belt"), {});
    frmPrtsPrcs& w = open(partsview::AllItems);
    ASSERT_EQ(w.PageCount, 2);
    // Index 17 is the eighteenth and last line of page one. Nineteen requests leave a single line
    // for page two, where PageLine starts again at 0 while CurrentLine runs on to 19.
    w.OpenEditRow(17);
    key(w.txtCstmr, Qt::Key_Down);
    EXPECT_EQ(w.CurrentPage, 2);
    EXPECT_EQ(w.CurrentLine, 19);
    EXPECT_EQ(w.PageLine, 0);
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("30019-1-1"));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("(Page 2 of 2)")));
    // Line 18 was recorded unchanged, and so has its first box now.
    EXPECT_EQ(boxes().size(), PartsProcessRecord::Length);
    EXPECT_EQ(ReadPartsRequest(s, 18).LineLinks[0], 1);
    EXPECT_EQ(w.Lines[17].LineBoxRecord, 1);

    // Down on the list's last line beeps; paging back hides the row and keeps its edits.
    const int beeps = sound.beeps;
    key(w.txtCstmr, Qt::Key_Down);
    EXPECT_EQ(sound.beeps, beeps + 1);
    type(w.txtCstmr, QStringLiteral("Kept"));
    w.TurnPage(-1);
    EXPECT_FALSE(w.editRowShowing());
    EXPECT_EQ(w.EditRowPage, 2);
    w.TurnPage(1);
    EXPECT_TRUE(w.editRowShowing());
    EXPECT_EQ(w.txtCstmr->text(), QStringLiteral("Kept"));
    // The typed name lives just in the edit row so far; the stored request still has its old
    // customer because turning pages records nothing.
    EXPECT_EQ(TrimBlanks(ReadPartsRequest(s, 19).Customer), QStringLiteral("Smithson"));
}

// Walks through three attempts to put lines on the fax sheet. The first line accepted settles the
// vendor for the sheet, and a later line with another vendor is questioned.
TEST_F(PartsOrderingForm, LinesDesignatedForTheFaxSheetAskForTheirVendor)
{
    file(requestOf(34953, 1, 2, "motor"), {boxOf(34953, "P&A Only")});
    file(requestOf(34953, 2, 2, "belt"), {boxOf(34953, "P&A Only")});
    frmPrtsPrcs& w = open(partsview::AllItems);
    w.OpenEditRow(0);
    type(w.txtVndr, QString());
    // With the vendor box empty a name is asked for, and cancelling leaves the line undesignated.
    t.dialogs.cancelText(QStringLiteral("Enter a name for the vendor"));
    w.DesignateForFax();
    EXPECT_EQ(w.FaxCount, 0);

    type(w.txtInqDt, QStringLiteral("12/15/26"));
    // The typed inquiry date raises a message first and the vendor question second, so the answers
    // are queued in that order.
    t.dialogs.answer(Answer::Ok, QStringLiteral("It looks like a request was already made on this record"));
    t.dialogs.answerText(QStringLiteral("Parts Plus"), QStringLiteral("Enter a name for the vendor"));
    w.DesignateForFax();
    EXPECT_EQ(w.FaxCount, 1);
    EXPECT_EQ(w.FaxVendor, QStringLiteral("Parts Plus"));
    EXPECT_TRUE(w.FaxMarks[0]);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("1 item(s) designated for fax transmission to Parts Plus.  Press 'P' "
                                                  "or 'Enter' when ready to print."));

    // CurrentLine and the loaded row are set together, so that the call works on the line whose
    // entries the row shows. Answering No keeps this line's own vendor and leaves it off the
    // sheet.
    w.CurrentLine = 2;
    w.LoadEditRow(2);
    t.dialogs.answer(Answer::No, QStringLiteral("presently indicates ACME as the vendor of choice.  Do you want to "
                                                "change it to Parts Plus?."));
    w.DesignateForFax();
    EXPECT_EQ(w.FaxCount, 1);
    EXPECT_FALSE(w.FaxMarks[1]);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Double-clicks the reference of the second line and expects the request window to open on that
// line's own request, item 2 of 2, near the left edge.
TEST_F(PartsOrderingForm, TheReferenceShowsItsParentRequestBesideTheLine)
{
    file(requestOf(34953, 1, 2, "motor"), {boxOf(34953, "P&A Only")});
    file(requestOf(34953, 2, 2, "belt"), {boxOf(34953, "P&A Only")});
    frmPrtsPrcs& w = open(partsview::AllItems);
    w.OpenEditRow(1);
    QTest::mouseDClick(w.txtRef, Qt::LeftButton);
    // Pending events are handled first, so that the request window has been brought up before it
    // is looked for by name.
    QApplication::processEvents();
    auto* request = qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isVisible());
    EXPECT_EQ(request->txtInv->text(), QStringLiteral("34953"));
    EXPECT_EQ(request->txtItm->text(), QStringLiteral("2 of 2"));
    EXPECT_NEAR(request->Left(), 400, 15);
    EXPECT_TRUE(w.RequestShownFromHere);
}

// Runs the marking pass and the return from it separately. The pass writes Mark 1 into the
// declined request's record and keeps the earlier view in SavedMode, from which the second call
// restores it.
TEST_F(PartsOrderingForm, ThePurgePassMarksInViewSevenAndTheWindowGoesBackToItsView)
{
    PartsRequestRecord declined = requestOf(34953, 1, 1, "motor");
    declined.RqstStatus = QStringLiteral("Declined");
    file(declined, {boxOf(34953, "P&A Only")});
    file(requestOf(40001, 1, 1, "pump"), {});
    frmPrtsPrcs& w = open(partsview::AllItems);
    w.CreateLineList(true);
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, 1);
    EXPECT_TRUE(w.PurgePending);
    EXPECT_EQ(w.SavedMode, partsview::AllItems);
    w.CreateLineList(false);
    EXPECT_EQ(w.ViewMode, partsview::AllItems);
    EXPECT_FALSE(w.PurgePending);
    // Marking removes nothing: the declined request is still listed beside the other.
    EXPECT_EQ(w.LineCount(), 2);
}

// The purge marks in a pass of its own; the rebuild it asks for afterwards brings the
// shown view back without the purge advice, and in the nightly run, which nobody
// watches, hands what it would tell to the run's report instead of a message box.
TEST_F(PartsOrderingForm, TheRebuildAfterAPurgeShowsNoAdviceAndTheNightlyOneStopsOnNoMessage)
{
    s.techs.TechCount = 4;
    for (int n = 1; n <= 141; ++n)
        AppendPartsRequest(s, requestOf(1000 + n, 1, 1, "belt"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("You now have 141 items in your PartsRequest file."));
    frmPrtsPrcs& w = open(partsview::AllItems);
    ASSERT_EQ(t.dialogs.pending(), 0);
    // Both rounds work on the same open window and the same 141 requests, a count that brings the
    // advice on opening. No answer for that advice is queued here; the attended round has just the
    // purge warning to answer.
    for (const bool nightly : {true, false}) {
        SCOPED_TRACE(nightly);
        if (nightly) {
            const QString note = PurgePartsUnattended(s, false, [this](qint64 requestCount, QStringList& notes) {
                // The run's notes are handed on to the window's rebuild, so its findings land in
                // the report.
                BringPartsWindowsInStep(*main, requestCount, &notes);
            });
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        } else {
            t.dialogs.answer(Answer::Ok, PartsPurgeWarningText);
            const PartsPurgeOutcome outcome = PurgePartsFiles(*main, s);
            EXPECT_TRUE(outcome.done);
            EXPECT_TRUE(outcome.messages.isEmpty());
        }
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(w.ViewMode, partsview::AllItems);
        EXPECT_FALSE(w.PurgePending);
        // None of these requests is declined, so the purge keeps all 141 and the page count stays
        // at 8.
        EXPECT_EQ(w.LineCount(), 141);
        EXPECT_EQ(w.PageCount, 8);
    }

    // What the rebuild finds wrong goes into the notes it is given.
    PartsRequestRecord broken = requestOf(2001, 1, 1, "knob");
    // The broken request is record 142, right after the 141 filed above, and that is the number
    // the note has to name.
    broken.LineLinks[0] = 77;  // past the end of PrtsPrcs
    AppendPartsRequest(s, broken);
    QStringList notes;
    // The transcript's length is taken before the rebuild; finding it unchanged afterwards shows
    // that the problem was noted without a dialog.
    const int told = int(t.dialogs.transcript().size());
    w.RebuildAfterPurge(&notes);
    EXPECT_EQ(notes, QStringList{PartsCorruptionText(142)});
    EXPECT_EQ(int(t.dialogs.transcript().size()), told);
}

// Looks up headings by their object names, so renaming a label breaks this test. The form is
// fetched without opening a view, as no records are needed.
TEST_F(PartsOrderingForm, TheHeadingsCarryTheirColoursAndTips)
{
    frmPrtsPrcs& w = PartsOrderingFormOf(*main, s);
    struct Heading {
        const char* name;
        const char* text;
        QColor back;
        const char* tip;
    };
    const Heading headings[] = {
        {"lblGroupRequest", "Description of items needed", QColor(0, 128, 0), ""},
        {"lblGroupStatus", "Order Status", QColor(128, 0, 128), ""},
        {"lblRef", "Ref #", QColor(128, 255, 128),
         "A unique number to identify the request, begins with Inv # from applicable job"},
        {"lblMdl", "Model #", QColor(128, 255, 128), "Self-explanatory"},
        {"lblInqDt", "Date/Tm", QColor(255, 255, 128), "Indicates the date and time the request was made"},
        {"lblPrtNmbr", "Part #", QColor(128, 255, 255), "Self-explanatory"},
        {"lblNts", "-  -  Notes  -  -", QColor(255, 128, 255), ""},
    };
    for (const Heading& h : headings) {
        auto* label = w.findChild<QLabel*>(QString::fromLatin1(h.name));
        ASSERT_NE(label, nullptr) << h.name;
        EXPECT_EQ(label->text(), QString::fromLatin1(h.text));
        EXPECT_EQ(label->palette().color(QPalette::Window), h.back) << h.name;
        EXPECT_EQ(label->toolTip(), QString::fromLatin1(h.tip)) << h.name;
    }
    EXPECT_EQ(w.txtNts->maxLength(), 62);
    EXPECT_EQ(w.txtNts->x(), twipsToPixels(10800));
    EXPECT_EQ(w.txtNts->width(), twipsToPixels(4605));
}

// A page with an open row.
WF_PICTURE(PartsOrderingForm, EditRow)
{
    for (int n = 0; n < 6; ++n) {
        PartsRequestRecord request = requestOf(34950 + n, 1, 1, n % 2 ? "door seal" : "drive belt for the drum");
        PartsProcessRecord box = boxOf(34950 + n, n % 3 ? "P&A Only" : "Ship if I/S");
        box.InqDate = toStoredDate(QDateTime(QDate(2026, 12, 10 + n), QTime(9, 30)));
        box.Availability = n % 2 ? QStringLiteral("i/s") : QString();
        box.Wholesale = 12.5f * float(n + 1);
        // Two boxes for each of six requests give 12 lines, so index 4 below is the first box of
        // the third request and index 2 the first box of the second.
        file(request, {box, boxOf(34950 + n, "Will Call")});
    }
    frmPrtsPrcs& w = open(partsview::AllItems);
    w.FaxMarks[2] = true;
    // The fax mark was set directly, so the page is shown again to bring its band into the
    // picture.
    w.ShowPage();
    w.OpenEditRow(4);
    type(w.txtVndr, QStringLiteral("ACME"));
    // The wait lets pending painting finish before the window is saved.
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmprtsprcs.png"));
}

} // namespace
} // namespace wf
