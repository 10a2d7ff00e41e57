// Editing a finished form with real keys: the layout marked changed, the totals, tax,
// handling and times following the boxes, and the saved layout written and read back.

#include "printclaims_fixture.h"

#include "claims/savedlayout.h"
#include "core/catalogue.h"
#include "core/filenames.h"
#include "platform/canvas.h"
#include "platform/ending.h"
#include "shell/ui/textbox.h"
#include "support/pictures.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace wf {
namespace {

const QString NotFound = QStringLiteral("Sorry, the standard search methods have failed to locate that invoice");

using test::Definition;

class BoxEditing : public test::PrintClaimsWindow {
protected:
    BoxEditing()
    {
        s.net.PartsTaxRate = 0.08;
        s.net.LaborTaxRate = 0.05f;
    }
    // Types a text into a box as the user does: the box focused, its text selected and
    // replaced key by key.
    void type(QWidget* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    void press(QWidget* control, Qt::Key k)
    {
        ASSERT_NE(control, nullptr);
        control->setFocus();
        QTest::keyClick(control, k);
        QApplication::processEvents();
    }
    // The saved layouts in the claims folder, without their lock files.
    QStringList layouts() const
    {
        QStringList names = QDir(t.invcClmsFolder()).entryList(QDir::Files);
        names.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".lck")); });
        return names;
    }
    static QString text(const QLineEdit* box) { return box ? box->text() : QStringLiteral("(none)"); }
    QByteArray saved(const QString& name) const
    {
        QFile f(t.invcClmsFolder() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Types lines into a multi-line box, Enter between them.
    void typeLines(TextBox* box, const QStringList& lines)
    {
        type(box, lines.first());
        for (qsizetype n = 1; n < lines.size(); ++n) {
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines[n]);
        }
        QApplication::processEvents();
    }
    frmPrintClaims& sampleForm(const char* file, const QString& path, int type)
    {
        writeSample(QStringLiteral("MyLogo.Bmp"), t.installFolder() + QStringLiteral("/MyLogo.Bmp"));
        writeSample(QString::fromLatin1(file), path);
        frmPrintClaims& w = open();
        choose(w, type);
        EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
        return w;
    }
    frmPrintClaims& typedClaim();
};

// Box 0 untagged, then the summed run and the total.
Definition taxForm()
{
    Definition d;
    d.plain = 6;
    d.box(QStringLiteral("Note"), 0)
        .box(QStringLiteral("PartsSold"), 1)
        .box(QStringLiteral("SCallSold"), 2)
        .box(QStringLiteral("LaborSold"), 3)
        .box(QStringLiteral("TaxOnSale"), 4)
        .box(QStringLiteral("TotalSale"), 5);
    return d;
}

// The same with the parts table's total and handling.
Definition amountsForm()
{
    Definition d;
    d.plain = 8;
    d.parts = 10;  // two rows of five columns
    d.box(QStringLiteral("Note"), 0)
        .box(QStringLiteral("PartsSold"), 1)
        .box(QStringLiteral("SCallSold"), 2)
        .box(QStringLiteral("LaborSold"), 3)
        .box(QStringLiteral("TaxOnSale"), 4)
        .box(QStringLiteral("TotalSale"), 5)
        .box(QStringLiteral("TtldParts"), 6)
        .box(QStringLiteral("Handling"), 7);
    for (int i = 0; i < 10; ++i)
        d.box(QString(), 8 + i);
    return d;
}

TEST_F(BoxEditing, AFormWithoutSummedTagsNeverTotalsAndEveryEditMarksTheLayout)
{
    Definition d;
    d.plain = 3;
    d.multi = 1;
    d.checks = 1;
    d.box(QStringLiteral("Note"), 0).box(QStringLiteral("TotalSale"), 1).box(QStringLiteral("TtlTm1"), 2);
    d.box(QStringLiteral("Remarks"), 3);
    d.check(QStringLiteral("Chk"), 4);
    frmPrintClaims& w = built(d);
    ASSERT_FALSE(w.LayoutChanged);
    type(w.txtBox[0], QStringLiteral("125.00"));
    EXPECT_TRUE(w.LayoutChanged);
    EXPECT_EQ(text(w.txtBox[1]), QString());

    // Each kind of element marks the layout, the red extras too.
    const auto marks = [&](const char* what, auto&& edit) {
        SCOPED_TRACE(what);
        w.LayoutChanged = false;
        edit();
        EXPECT_TRUE(w.LayoutChanged);
    };
    marks("total box", [&] { type(w.txtBox[1], QStringLiteral("9")); });
    marks("multi-line box", [&] { typeLines(w.txtMulti[0], {QStringLiteral("two"), QStringLiteral("lines")}); });
    marks("check box", [&] { press(w.chkType[0], Qt::Key_Space); });
    w.txtMaytagExtras[2]->show();
    marks("extra box", [&] { type(w.txtMaytagExtras[2], QStringLiteral("12")); });
    EXPECT_TRUE(w.chkType[0]->isChecked());
    EXPECT_EQ(text(w.txtBox[1]), QStringLiteral("9"));

    // What the code puts on the form while it loads is no edit.
    w.LayoutChanged = false;
    w.LoadingForm = true;
    w.SetBoxText(ElementKind::Plain, 0, QStringLiteral("7"));
    w.LoadingForm = false;
    EXPECT_FALSE(w.LayoutChanged);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(BoxEditing, TheTaxAndTotalFollowTheSummedBoxesAndATypedTaxStaysUntilAnotherChanges)
{
    frmPrintClaims& w = built(taxForm());
    struct Step {
        int box;
        const char* typed;
        const char* tax;
        const char* total;
    };
    for (const Step& step : {Step{1, "100", "8.00", "108.00"},
                             // 8.00 + 5% of 50
                             Step{3, "50", "10.50", "160.50"},
                             // A typed tax is kept and summed.
                             Step{4, "3", "3", "153.00"},
                             // Another box of the run puts the computed tax back; separators are read.
                             Step{2, "1,250.00", "73.00", "1,473.00"},
                             Step{1, "", "65.00", "1,365.00"},
                             // Box 0 lies outside the run.
                             Step{0, "999", "65.00", "1,365.00"}}) {
        SCOPED_TRACE(step.typed);
        type(w.txtBox[step.box], QString::fromLatin1(step.typed));
        EXPECT_EQ(text(w.txtBox[4]), QString::fromLatin1(step.tax));
        EXPECT_EQ(text(w.txtBox[5]), QString::fromLatin1(step.total));
        EXPECT_FALSE(w.CascadeStopped);
    }
    // No amount at all: tax and total empty.
    type(w.txtBox[2], QString());
    type(w.txtBox[3], QString());
    EXPECT_EQ(text(w.txtBox[4]), QString());
    EXPECT_EQ(text(w.txtBox[5]), QString());
}

TEST_F(BoxEditing, OnTheGenericFormThePartsTableFeedsPartsSoldAndHandlingIsOnlyAdded)
{
    frmPrintClaims& w = built(amountsForm());
    ASSERT_EQ(w.PartsRows, 2);
    // Row 0: quantity cell 0, price cell 6, amount cell 8; row 1: 1, 7 and 9.
    type(w.txtParts[0], QStringLiteral("2"));
    EXPECT_EQ(text(w.txtParts[8]), QString());
    type(w.txtParts[6], QStringLiteral("62.5"));
    EXPECT_EQ(text(w.txtParts[8]), QStringLiteral("125.00"));
    EXPECT_EQ(text(w.txtParts[9]), QString());
    EXPECT_EQ(text(w.txtBox[6]), QStringLiteral("125.00"));
    EXPECT_EQ(text(w.txtBox[7]), QString());
    EXPECT_EQ(text(w.txtBox[1]), QStringLiteral("125.00"));
    EXPECT_EQ(text(w.txtBox[5]), QStringLiteral("135.00"));
    // The parts rule, the total it writes, the parts sold and the tax it writes in turn.
    EXPECT_GE(w.CascadeDepthReached, 4);
    EXPECT_FALSE(w.CascadeStopped);

    // An amount typed in is put back at once.
    type(w.txtParts[8], QStringLiteral("99"));
    EXPECT_EQ(text(w.txtParts[8]), QStringLiteral("125.00"));
    type(w.txtParts[9], QStringLiteral("5"));
    EXPECT_EQ(text(w.txtParts[9]), QString());

    type(w.txtBox[7], QStringLiteral("10"));
    EXPECT_TRUE(w.HandlingEdited);
    EXPECT_EQ(text(w.txtBox[1]), QStringLiteral("135.00"));
    type(w.txtParts[1], QStringLiteral("1"));
    type(w.txtParts[7], QStringLiteral("1,000"));
    EXPECT_EQ(text(w.txtParts[9]), QStringLiteral("1,000.00"));
    EXPECT_EQ(text(w.txtBox[6]), QStringLiteral("1,125.00"));
    EXPECT_EQ(text(w.txtBox[7]), QStringLiteral("10"));
    EXPECT_EQ(text(w.txtBox[1]), QStringLiteral("1,135.00"));
    EXPECT_EQ(text(w.txtBox[4]), QStringLiteral("90.00"));
    EXPECT_EQ(text(w.txtBox[5]), QStringLiteral("1,225.00"));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(BoxEditing, TheSampleClaimFormDerivesHandlingUntilItIsTyped)
{
    s.net.PartsTaxRate = 0.1;
    frmPrintClaims& w = sampleForm("NARDA.FRM", s.paths.NardaFrmPath, 2);
    const TaggedBoxIndexes& i = w.TaggedBoxIndex;
    ASSERT_EQ(w.PartsRows, 7);
    // 5 at 25.00 in row 0 (quantity cell 0, price cell 21).
    type(w.txtParts[0], QStringLiteral("5"));
    type(w.txtParts[21], QStringLiteral("25"));
    EXPECT_EQ(text(w.txtParts[28]), QStringLiteral("125.00"));
    EXPECT_EQ(text(w.txtBox[i.TtldParts]), QStringLiteral("125.00"));
    EXPECT_EQ(text(w.txtBox[i.Handling]), QStringLiteral("-125.00"));
    EXPECT_EQ(text(w.txtBox[i.PartsSold]), QStringLiteral("0.00"));
    EXPECT_FALSE(w.HandlingEdited);
    EXPECT_FALSE(w.CascadeStopped);
    type(w.txtBox[i.SCallSold], QStringLiteral("40"));
    // Parts cancelled by handling are not taxed: 5% of 40 only.
    EXPECT_EQ(text(w.txtBox[i.TaxOnSale]), QStringLiteral("2.00"));
    EXPECT_EQ(text(w.txtBox[i.TotalSale]), QStringLiteral("42.00"));
    EXPECT_EQ(text(w.txtBox[i.TtldLabor]), QStringLiteral("40.00"));
    type(w.txtBox[i.DgnstcFee], QStringLiteral("15"));
    type(w.txtBox[i.LaborSold], QStringLiteral("0"));
    EXPECT_EQ(text(w.txtBox[i.TtldLabor]), QStringLiteral("55.00"));

    type(w.txtBox[i.Handling], QStringLiteral("10"));
    EXPECT_TRUE(w.HandlingEdited);
    EXPECT_EQ(text(w.txtBox[i.PartsSold]), QStringLiteral("135.00"));
    EXPECT_EQ(text(w.txtBox[i.TaxOnSale]), QStringLiteral("14.50"));
    EXPECT_EQ(text(w.txtBox[i.TotalSale]), QStringLiteral("189.50"));
    // Later parts totals leave the typed handling alone.
    type(w.txtParts[0], QStringLiteral("6"));
    EXPECT_EQ(text(w.txtBox[i.TtldParts]), QStringLiteral("150.00"));
    EXPECT_EQ(text(w.txtBox[i.Handling]), QStringLiteral("10"));
    EXPECT_EQ(text(w.txtBox[i.PartsSold]), QStringLiteral("160.00"));

    // The time spent on a visit, across noon.
    type(w.txtBox[i.StrtTm1], QStringLiteral("11:30"));
    EXPECT_EQ(text(w.txtBox[i.StrtTm1 + 2]), QString());
    type(w.txtBox[i.StrtTm1 + 1], QStringLiteral("1:15"));
    EXPECT_EQ(text(w.txtBox[i.StrtTm1 + 2]), QStringLiteral("01:45"));
    type(w.txtBox[i.StrtTm2], QStringLiteral("9:00"));
    type(w.txtBox[i.StrtTm2 + 1], QStringLiteral("9:20"));
    EXPECT_EQ(text(w.txtBox[i.StrtTm2 + 2]), QStringLiteral("00:20"));
    type(w.txtBox[i.StrtTm2], QStringLiteral("x"));
    EXPECT_EQ(text(w.txtBox[i.StrtTm2 + 2]), QString());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
}

TEST_F(BoxEditing, TheClaimFormsFirstBoxAndThirdCheckBoxStayInStep)
{
    frmPrintClaims& w = sampleForm("NARDA.FRM", s.paths.NardaFrmPath, 2);
    type(w.txtBox[0], QStringLiteral("PO-17"));
    EXPECT_TRUE(w.chkType[2]->isChecked());
    EXPECT_EQ(w.txtBox[0]->palette().color(QPalette::Base), windowsColor(0xFFFFFF));
    EXPECT_FALSE(w.CascadeStopped);
    // Clearing the check box empties and greys the box.
    press(w.chkType[2], Qt::Key_Space);
    EXPECT_FALSE(w.chkType[2]->isChecked());
    EXPECT_EQ(text(w.txtBox[0]), QString());
    EXPECT_EQ(w.txtBox[0]->palette().color(QPalette::Base), windowsColor(0xC0C0C0));
    // Any other check box's click holds the same rule.
    type(w.txtBox[0], QStringLiteral("PO-18"));
    press(w.chkType[1], Qt::Key_Space);
    EXPECT_TRUE(w.chkType[1]->isChecked());
    EXPECT_EQ(text(w.txtBox[0]), QStringLiteral("PO-18"));
    type(w.txtBox[0], QString());
    EXPECT_FALSE(w.chkType[2]->isChecked());
    EXPECT_EQ(w.txtBox[0]->palette().color(QPalette::Base), windowsColor(0xC0C0C0));
}

TEST_F(BoxEditing, TheRecordedTotalsWarningComesOnceOnTheFirstSummedEdit)
{
    frmPrintClaims& w = built(amountsForm());
    w.RecordedTotalsWarning = true;
    type(w.txtBox[0], QStringLiteral("outside the run"));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    t.dialogs.answer(Answer::Ok, QStringLiteral("already been recorded to the SalesJournal"));
    type(w.txtBox[3], QStringLiteral("5"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(t.dialogs.transcript()[0].title, QStringLiteral("---WARNING---"));
    EXPECT_FALSE(w.RecordedTotalsWarning);
    type(w.txtBox[2], QStringLiteral("7"));
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

// ---- The saved layout ----------------------------------------------------------------

Definition layoutForm()
{
    Definition d;
    d.plain = 3;
    d.parts = 2;
    d.multi = 1;
    d.checks = 2;
    d.box(QStringLiteral("CstmrNm"), 0).box(QStringLiteral("Note"), 1).box(QStringLiteral("Othr"), 2);
    d.box(QString(), 3).box(QString(), 4);
    d.box(QStringLiteral("Remarks"), 5);
    d.check(QStringLiteral("ChkA"), 6).check(QStringLiteral("ChkB"), 7);
    return d;
}

TEST_F(BoxEditing, ASaveWritesTheLayoutFileAndAFreshFormReadsItBack)
{
    frmPrintClaims& w = built(layoutForm());
    type(w.txtBox[0], QStringLiteral("Smith"));
    type(w.txtBox[2], QStringLiteral("1,250.00"));
    typeLines(w.txtMulti[0], {QStringLiteral("AB"), QStringLiteral("CD")});
    type(w.txtParts[0], QStringLiteral("2"));
    press(w.chkType[0], Qt::Key_Space);
    w.txtInvTrgt->setText(QStringLiteral("abc"));
    t.dialogs.answerText(QStringLiteral("12345"), QStringLiteral("There's no invoice number loaded.  If you wish to "
                                                                  "save the present work, please indicate an invoice "
                                                                  "number."));
    ASSERT_TRUE(w.LayoutChanged);
    EXPECT_TRUE(w.SaveLayout());
    EXPECT_FALSE(w.LayoutChanged);
    EXPECT_EQ(w.txtInvTrgt->text(), QStringLiteral("12345"));
    EXPECT_EQ(w.palette().color(QPalette::Window), windowsColor(0xFFFFC0));
    EXPECT_EQ(saved(QStringLiteral("Inv12345.Gen")), QByteArray("TextBoxes-Plain 3\r\n"
                                                                "Smith\r\n"
                                                                "\r\n"
                                                                "1,250.00\r\n"
                                                                "TextBoxes-MultiLine 1\r\n"
                                                                "AB][CD\r\n"
                                                                "TextBoxes-Parts 2\r\n"
                                                                "2\r\n"
                                                                "\r\n"
                                                                "CheckBoxes 2\r\n"
                                                                " 1 \r\n"
                                                                " 0 \r\n"));

    // A fresh build shows the definition's texts; the reader puts the layout back. (No
    // invoice number in the box: the choice loads no item.)
    w.txtInvTrgt->clear();
    choose(w, 0);
    EXPECT_EQ(text(w.txtBox[0]), QString());
    EXPECT_FALSE(w.chkType[0]->isChecked());
    w.LayoutChanged = true;
    EXPECT_TRUE(w.ReadLayoutFile(w.SavedLayoutPath(QStringLiteral("12345"))));
    EXPECT_FALSE(w.LayoutChanged);
    EXPECT_EQ(text(w.txtBox[0]), QStringLiteral("Smith"));
    EXPECT_EQ(text(w.txtBox[1]), QString());
    EXPECT_EQ(text(w.txtBox[2]), QStringLiteral("1,250.00"));
    EXPECT_EQ(w.txtMulti[0]->text(), QStringLiteral("AB\nCD"));
    EXPECT_EQ(text(w.txtParts[0]), QStringLiteral("2"));
    EXPECT_TRUE(w.chkType[0]->isChecked());
    EXPECT_FALSE(w.chkType[1]->isChecked());
    EXPECT_TRUE(t.dialogs.transcript().size() == 1);
}

TEST_F(BoxEditing, ExtraLinesOfASectionAreSkippedAndADefectKeepsWhatWasRead)
{
    Definition d;
    d.plain = 10;
    d.multi = 1;
    d.checks = 1;
    for (int i = 0; i < 10; ++i)
        d.box(QStringLiteral("B%1").arg(i), i);
    d.box(QStringLiteral("Remarks"), 10);
    d.check(QStringLiteral("ChkA"), 11);
    frmPrintClaims& w = built(d);
    QByteArray file = "TextBoxes-Plain 12\r\n";
    for (int i = 0; i < 12; ++i)
        file += "line " + QByteArray::number(i) + "\r\n";
    file += "TextBoxes-MultiLine 1\r\nfirst][second\r\nTextBoxes-Parts 0\r\nCheckBoxes 1\r\n 1 \r\n";
    const QString path = t.invcClmsFolder() + QStringLiteral("/Inv00077.Gen");
    write(path, file);
    EXPECT_TRUE(w.ReadLayoutFile(path));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(text(w.txtBox[i]), QStringLiteral("line %1").arg(i));
    EXPECT_EQ(w.txtMulti[0]->text(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(w.chkType[0]->isChecked());

    // A file cut short: what it held is put on, the rest stays, the defect is told.
    write(path, "TextBoxes-Plain 2\r\nnew 0\r\nnew 1\r\nTextBoxes-MultiLine 1\r\n");
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, there's a defect in the layout file for this item.  We'll "
                                                "need to import fresh data instead."));
    EXPECT_FALSE(w.ReadLayoutFile(path));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(text(w.txtBox[0]), QStringLiteral("new 0"));
    EXPECT_EQ(text(w.txtBox[2]), QStringLiteral("line 2"));
    EXPECT_EQ(w.txtMulti[0]->text(), QStringLiteral("first\nsecond"));
    EXPECT_FALSE(w.LayoutChanged);
}

TEST_F(BoxEditing, ASaveWithoutAUsableNumberSavesNothingAndKeepsTheEdits)
{
    frmPrintClaims& w = sampleForm("GENERIC.FRM", s.paths.GenericFrmPath, 0);
    type(w.txtBox[0], QStringLiteral("edited"));
    struct Case {
        const char* answer;
        const char* told;
    };
    for (const Case& c : {Case{"   ", nullptr}, Case{"12/45", "cannot name a layout file"},
                          Case{"..", "cannot name a layout file"}}) {
        SCOPED_TRACE(c.answer);
        w.txtInvTrgt->setText(QStringLiteral("abc"));
        t.dialogs.answerText(QString::fromLatin1(c.answer), QStringLiteral("There's no invoice number loaded."));
        if (c.told)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.told));
        EXPECT_FALSE(w.SaveLayout());
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(w.LayoutChanged);
        EXPECT_TRUE(layouts().isEmpty());
    }
    // A folder that cannot be written to: the file is named, the edits stay marked.
    w.txtInvTrgt->setText(QStringLiteral("12345"));
    ASSERT_TRUE(QDir(t.invcClmsFolder()).removeRecursively());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Inv12345.Gen"));
    EXPECT_FALSE(w.SaveLayout());
    EXPECT_TRUE(w.LayoutChanged);
    EXPECT_EQ(w.palette().color(QPalette::Window), windowsColor(0xFFFFC0));
    // A type switch reports it as the unloading of the form shown; Exit keeps the window.
    writeSample(QStringLiteral("CUSTOM.FRM"), s.paths.CustomFrmPath);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Inv12345.Gen"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("errors while unloading the previously-used form"));
    // The new form then loads the invoice of the box: the saved layouts' folder is gone,
    // which is not taken for an item without layouts; asked, No loads nothing.
    s.catalogue.setMainWindowUp();
    t.dialogs.answer(Answer::No, QStringLiteral("-Path not found- error while attempting to open your saved layout."));
    choose(w, 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Custom"));
    type(w.txtBox[0], QStringLiteral("edited again"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Inv12345.Cus"));
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(BoxEditing, EditsAreSavedUnderTheirOwnItemAndTypeAtTheSwitchAndAtExit)
{
    writeSample(QStringLiteral("CUSTOM.FRM"), s.paths.CustomFrmPath);
    frmPrintClaims& w = sampleForm("GENERIC.FRM", s.paths.GenericFrmPath, 0);
    // The item shown came in as 12345; the box now names another.
    w.LoadedInvoiceText = QStringLiteral("12345");
    w.txtInvTrgt->setText(QStringLiteral("54321"));
    type(w.txtBox[0], QStringLiteral("edited"));
    // The switch saves without a word; the new form then loads the invoice of the box,
    // which no job answers to.
    t.dialogs.answer(Answer::Ok, NotFound);
    choose(w, 1);
    EXPECT_EQ(t.dialogs.transcript().size(), 1) << t.dialogs.lastText().toStdString();
    const QByteArray generic = saved(QStringLiteral("Inv12345.Gen"));
    EXPECT_TRUE(generic.startsWith("TextBoxes-Plain 28\r\nedited\r\n")) << generic.left(40).toStdString();
    // The generic form has no check boxes.
    EXPECT_TRUE(generic.endsWith("TextBoxes-Parts 35\r\n" + QByteArray(35 * 2, '\0').replace(QByteArray(2, '\0'), "\r\n") +
                                 "CheckBoxes 0\r\n"));
    EXPECT_EQ(layouts(), QStringList{QStringLiteral("Inv12345.Gen")});
    EXPECT_FALSE(w.LayoutChanged);

    // Unchanged, the switch and Exit save nothing; changed, Exit saves before it closes.
    t.dialogs.answer(Answer::Ok, NotFound);
    choose(w, 0);
    EXPECT_EQ(layouts(), QStringList{QStringLiteral("Inv12345.Gen")});
    type(w.txtBox[1], QStringLiteral("at exit"));
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);
    // The rebuilt form showed the definition's texts again.
    EXPECT_TRUE(saved(QStringLiteral("Inv12345.Gen")).startsWith("TextBoxes-Plain 28\r\n\r\nat exit\r\n"));
}

TEST_F(BoxEditing, TheCloseBoxAndTheProgramsEndSaveTheEditsAsExitDoesAndAFailedSaveKeepsTheWindow)
{
    const auto closeBox = [this](frmPrintClaims& w) {
        w.parentWidget()->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto exitEnds = [this] {
        try {
            main->ExitProgram();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    };
    const QString sure = QStringLiteral("Are you sure you want to exit?");

    // The close box saves under the item's invoice and the window goes.
    frmPrintClaims& w = sampleForm("GENERIC.FRM", s.paths.GenericFrmPath, 0);
    w.LoadedInvoiceText = QStringLiteral("12345");
    type(w.txtBox[0], QStringLiteral("by the close box"));
    closeBox(w);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(form(), nullptr);
    EXPECT_TRUE(saved(QStringLiteral("Inv12345.Gen")).startsWith("TextBoxes-Plain 28\r\nby the close box\r\n"));

    // No invoice loaded and a blank answer: it closes without saving.
    t.dialogs.clear();
    frmPrintClaims& blank = sampleForm("GENERIC.FRM", s.paths.GenericFrmPath, 0);
    type(blank.txtBox[0], QStringLiteral("not kept"));
    t.dialogs.answerText(QString(), QStringLiteral("There's no invoice number loaded."));
    closeBox(blank);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(layouts(), QStringList{QStringLiteral("Inv12345.Gen")});

    // A folder that refuses the save: the close box and the program's end keep the
    // window with its edits, and the program runs on.
    t.dialogs.clear();
    frmPrintClaims& kept = sampleForm("GENERIC.FRM", s.paths.GenericFrmPath, 0);
    kept.LoadedInvoiceText = QStringLiteral("12346");
    type(kept.txtBox[0], QStringLiteral("kept on screen"));
    ASSERT_TRUE(QDir(t.invcClmsFolder()).removeRecursively());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Inv12346.Gen"));
    closeBox(kept);
    EXPECT_EQ(form(), &kept);
    EXPECT_TRUE(kept.isVisible());
    t.dialogs.answer(Answer::Yes, sure);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Inv12346.Gen"));
    EXPECT_FALSE(exitEnds());
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(form(), &kept);
    EXPECT_TRUE(kept.LayoutChanged);
    EXPECT_EQ(text(kept.txtBox[0]), QStringLiteral("kept on screen"));

    // With the folder back the program's end saves the edits, then ends.
    ASSERT_TRUE(QDir().mkpath(t.invcClmsFolder()));
    t.dialogs.answer(Answer::Yes, sure);
    EXPECT_TRUE(exitEnds());
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(saved(QStringLiteral("Inv12346.Gen")).startsWith("TextBoxes-Plain 28\r\nkept on screen\r\n"));
}

// The sample claim form with two parts, handling, a service call, labor and a visit's
// times typed, at a parts tax rate of 7.75%.
frmPrintClaims& BoxEditing::typedClaim()
{
    s.net.PartsTaxRate = 0.0775;
    frmPrintClaims& w = sampleForm("NARDA.FRM", s.paths.NardaFrmPath, 2);
    w.txtInvTrgt->setText(QStringLiteral("34951"));
    type(w.txtParts[0], QStringLiteral("1"));
    type(w.txtParts[21], QStringLiteral("86.40"));
    type(w.txtParts[1], QStringLiteral("2"));
    type(w.txtParts[22], QStringLiteral("19.25"));
    type(w.txtBox[w.TaggedBoxIndex.Handling], QStringLiteral("12.50"));
    type(w.txtBox[w.TaggedBoxIndex.SCallSold], QStringLiteral("65.00"));
    type(w.txtBox[w.TaggedBoxIndex.LaborSold], QStringLiteral("1,045.00"));
    type(w.txtBox[w.TaggedBoxIndex.StrtTm1], QStringLiteral("11:30"));
    type(w.txtBox[w.TaggedBoxIndex.StrtTm1 + 1], QStringLiteral("1:15"));
    return w;
}

TEST_F(BoxEditing, TheSampleClaimFormTaxesThePartsAtAFractionalRateToTheCent)
{
    const frmPrintClaims& w = typedClaim();
    const TaggedBoxIndexes& i = w.TaggedBoxIndex;
    EXPECT_EQ(text(w.txtBox[i.PartsSold]), QStringLiteral("137.40"));
    // 7.75% of the parts' 124.90 (handling untaxed) and 5% of the labor's 1,110.00.
    EXPECT_EQ(text(w.txtBox[i.TaxOnSale]), QStringLiteral("65.18"));
    EXPECT_EQ(text(w.txtBox[i.TotalSale]), QStringLiteral("1,312.58"));
    EXPECT_EQ(text(w.txtBox[i.StrtTm1 + 2]), QStringLiteral("01:45"));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
}

// The claim form with those amounts and their totals.
WF_PICTURE(BoxEditing, Totals)
{
    typedClaim();
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmprintclaims-totals.png"));
}

} // namespace
} // namespace wf
