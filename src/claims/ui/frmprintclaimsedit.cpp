// The finished form while the user edits it: the change rules of every element (the
// layout marked changed, the totals, tax, handling, times and the claim form's tie of
// box 0 to check box 2), and the saved layout written and read back.

#include "claims/ui/frmprintclaims.h"

#include "claims/boxamounts.h"
#include "claims/finishedforms.h"
#include "claims/savedlayout.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace wf {

namespace {

// Keeps the boxes of the finished form consistent while the user edits, and writes the layout to a
// file or reads it back. A user's edit reaches a change handler, which derives the dependent boxes
// through SetBoxText and SetCheckState; those call the handlers of what they changed, so one edit
// can cascade. runRule counts the nesting and cuts off a loop. LoadingForm makes the handlers
// return at once while boxes are being filled, and LayoutChanged records that there is something
// to save. Derived boxes are found by index and tag together, so a form lacking one simply skips
// it.
constexpr qint64 EditWindowCyan = 0xFFFFC0;
constexpr qint64 SavingBlue = 0xFF0000;
constexpr qint64 BoxWhite = 0xFFFFFF;
constexpr qint64 BoxGrey = 0xC0C0C0;
// A cascade of the rules comes to rest within a few levels; one that goes deeper is a
// loop between boxes and is stopped there.
constexpr int RuleDepthLimit = 32;

void paintBoxBackground(QWidget* box, qint64 colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, windowsColor(colour));
    palette.setColor(QPalette::Window, windowsColor(colour));
    box->setPalette(palette);
}

// Inverse of stateOf, where 2 is the greyed state. Any number other than 1 or 2, such as one read
// from a layout file, gives an unticked box.
Qt::CheckState checkStateOf(int state)
{
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

int stateOf(const QCheckBox* check)
{
    switch (check->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

} // namespace

// ---- The change rules --------------------------------------------------------------------

void frmPrintClaims::connectElement(QWidget* made, const char* name, int n)
{
    // textEdited and clicked fire for the user's actions only, not for setText or setCheckState.
    // That is why SetBoxText and SetCheckState call the handlers themselves.
    const QLatin1String kind(name);
    if (kind == QLatin1String("txtBox"))
        connect(static_cast<QLineEdit*>(made), &QLineEdit::textEdited, this, [this, n] { txtBox_Change(n); });
    else if (kind == QLatin1String("txtParts"))
        connect(static_cast<QLineEdit*>(made), &QLineEdit::textEdited, this, [this, n] { txtParts_Change(n); });
    else if (kind == QLatin1String("txtMulti"))
        connect(static_cast<TextBox*>(made), &TextBox::textChanged, this, [this] { otherBox_Change(); });
    else if (kind == QLatin1String("chkType"))
        connect(static_cast<QCheckBox*>(made), &QCheckBox::clicked, this, [this, n] { chkType_Click(n); });
}

template <typename Rule>
void frmPrintClaims::runRule(Rule&& rule)
{
    // Only the outermost rule resets these two, so after an edit they describe its whole cascade
    // until the next one begins.
    if (ruleDepth_ == 0) {
        CascadeDepthReached = 0;
        CascadeStopped = false;
    }
    // The outermost rule runs at depth 1 and the deepest allowed at 32; a rule started inside that
    // one is skipped, and its caller carries on.
    if (ruleDepth_ >= RuleDepthLimit) {
        CascadeStopped = true;
        return;
    }
    ++ruleDepth_;
    CascadeDepthReached = std::max(CascadeDepthReached, ruleDepth_);
    // The destructor lowers the depth even when the rule throws. A depth left raised would keep
    // later edits from counting as outermost and bring them closer to the limit.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{ruleDepth_};
    rule();
}

void frmPrintClaims::SetBoxText(ElementKind kind, int index, const QString& text)
{
    QLineEdit* box = kind == ElementKind::Plain ? txtBox[index] : kind == ElementKind::Parts ? txtParts[index] : nullptr;
    // Unchanged text ends the cascade here. Rules that write to each other come to rest because
    // the second round finds nothing to change.
    if (!box || box->text() == text)
        return;
    box->setText(text);
    if (kind == ElementKind::Plain)
        txtBox_Change(index);
    else
        txtParts_Change(index);
}

void frmPrintClaims::SetCheckState(int index, int state)
{
    QCheckBox* check = chkType[index];
    if (!check || stateOf(check) == state)
        return;
    check->setCheckState(checkStateOf(state));
    chkType_Click(index);
}

QLineEdit* frmPrintClaims::taggedBox(qint16 index, const char* tag) const
{
    QLineEdit* box = txtBox[index];
    // Index 0 stands for "no such box" unless box 0 itself bears the tag.
    if (!box || Tag(box).compare(QLatin1String(tag), Qt::CaseInsensitive) != 0)
        return nullptr;
    return box;
}

// A box the form lacks counts as 0, so the same sums serve each form type.
double frmPrintClaims::amountOf(qint16 index, const char* tag) const
{
    const QLineEdit* box = taggedBox(index, tag);
    return box ? ParseNumberWithCommas(box->text()) : 0;
}

// Does nothing on a form without the box; otherwise the write goes through SetBoxText and sets off
// that box's own rules.
void frmPrintClaims::setTagged(qint16 index, const char* tag, const QString& text)
{
    if (taggedBox(index, tag))
        SetBoxText(ElementKind::Plain, index, text);
}

void frmPrintClaims::otherBox_Change()
{
    if (!LoadingForm)
        LayoutChanged = true;
}

void frmPrintClaims::txtBox_Change(int i)
{
    if (LoadingForm)
        return;
    runRule([this, i] {
        LayoutChanged = true;
        const TaggedBoxIndexes& t = TaggedBoxIndex;
        // Both ends of the range are included, and a range whose first index exceeds its last is
        // empty.
        if (i >= Sums.SumRangeFirst && i <= Sums.SumRangeLast)
            totalBlock(i);

        if (taggedBox(t.TtldParts, "TtldParts") && i == t.TtldParts) {
            // Until the user types a handling amount, the claim form cancels the parts with it: a
            // parts total of 45.00 gives handling of -45.00, and PartsSold then comes to 0.00.
            if (FormTypeName == QLatin1String("Narda") && !HandlingEdited)
                setTagged(t.Handling, "Handling",
                          MoneyText(MoneyOf(-amountOf(t.TtldParts, "TtldParts")), QStringLiteral("###,##0.00"), false));
            partsSoldFromHandling();
        } else if (taggedBox(t.Handling, "Handling") && i == t.Handling) {
            // Only the user typing in the box stops the claim form deriving it.
            if (Tag(QApplication::focusWidget()).compare(QLatin1String("Handling"), Qt::CaseInsensitive) == 0) {
                // From now on a new parts total no longer overwrites the typed handling;
                // cmdLoadItem_Click clears the flag for the next item.
                HandlingEdited = true;
                partsSoldFromHandling();
            }
        }

        // The tag is checked along with the index, so an index of 0 that stands for a missing box
        // does not turn box 0 into a start time.
        const auto isStart = [this, &t](int n) {
            return (n == t.StrtTm1 && taggedBox(t.StrtTm1, "StrtTm1")) ||
                   (n == t.StrtTm2 && taggedBox(t.StrtTm2, "StrtTm2")) ||
                   (n == t.StrtTm3 && taggedBox(t.StrtTm3, "StrtTm3"));
        };
        const auto textOf = [this](int n) { return txtBox[n] ? txtBox[n]->text() : QString(); };
        // Start, end and elapsed time must have consecutive indexes. With a start box 20, an edit
        // of 20 writes box 22 from 20 and 21, and an edit of 21 reaches the same box 22 through
        // the second branch.
        if (isStart(i))
            SetBoxText(ElementKind::Plain, i + 2, GetElapsedTimeText(textOf(i), textOf(i + 1)));
        else if (isStart(i - 1))
            SetBoxText(ElementKind::Plain, i + 1, GetElapsedTimeText(textOf(i - 1), textOf(i)));

        if (FormTypeName == QLatin1String("Narda") && i == 0) {
            // Box 0 and check box 2 drive each other. Emptying box 0 unticks the check box, whose
            // handler empties box 0 again; the text is already empty, so SetBoxText stops there.
            const bool filled = txtBox[0] && !txtBox[0]->text().isEmpty();
            // A claim form without a third check box still colours its box 0.
            SetCheckState(2, filled ? 1 : 0);
            if (txtBox[0])
                paintBoxBackground(txtBox[0], filled ? BoxWhite : BoxGrey);
        }
    });
}

// The parameter is the index of the box that changed. Loading passes -1, which matches no box, so
// the tax is derived as well.
void frmPrintClaims::totalBlock(int i)
{
    const TaggedBoxIndexes& t = TaggedBoxIndex;
    // Cleared before any box is written, because a derived box inside the summed range leads back
    // here and would repeat the warning.
    if (RecordedTotalsWarning) {
        RecordedTotalsWarning = false;
        station_.env.dialogs->tell(
            QStringLiteral("This item has already been recorded to the SalesJournal, for the totaled amounts "
                           "indicated.  Please understand that any change in the totaled amounts will vary from that "
                           "report, as already made."),
            Icon::Exclamation, QStringLiteral("---WARNING---"));
    }
    SaleMerch = MoneyOf(amountOf(t.MerchSold, "MerchSold")).toDouble();
    // Where there is a TtldParts box, PartsSold is made of it plus the handling. Handling is
    // passed separately, so taking PartsSold as the base would count it twice.
    const double partsBase = HasTtldPartsBox ? amountOf(t.TtldParts, "TtldParts") : amountOf(t.PartsSold, "PartsSold");
    const Currency tax = SaleTaxOf(partsBase, amountOf(t.Handling, "Handling"), amountOf(t.SCallSold, "SCallSold"),
                                   amountOf(t.LaborSold, "LaborSold"), station_.net.PartsTaxRate,
                                   station_.net.LaborTaxRate);
    // A tax the user is typing is left alone; it is worked out again when another box of the range
    // changes.
    if (!(taggedBox(t.TaxOnSale, "TaxOnSale") && i == t.TaxOnSale))
        setTagged(t.TaxOnSale, "TaxOnSale", MoneyText(tax, QStringLiteral("##0.00"), true));

    // Summed after the tax is written, so a tax box within the range counts with its new amount.
    // Each box is turned into Currency before it is added.
    Currency total;
    for (int n = Sums.SumRangeFirst; n <= Sums.SumRangeLast; ++n)
        if (const QLineEdit* box = txtBox[n])
            total.units += MoneyOf(ParseNumberWithCommas(box->text())).units;
    setTagged(t.TotalSale, "TotalSale", MoneyText(total, QStringLiteral("###,###,##0.00"), true));

    if (FormTypeName == QLatin1String("Narda")) {
        Currency labor = MoneyOf(amountOf(t.SCallSold, "SCallSold") + amountOf(t.LaborSold, "LaborSold") +
                                 amountOf(t.DgnstcFee, "DgnstcFee"));
        setTagged(t.TtldLabor, "TtldLabor", MoneyText(labor, QStringLiteral("###,##0.00"), false));
    }
}

// Parts of 45.00 with handling of 10.00 give 55.00. Without a Handling box the result is the parts
// total alone.
void frmPrintClaims::partsSoldFromHandling()
{
    const TaggedBoxIndexes& t = TaggedBoxIndex;
    const Currency sold = MoneyOf(amountOf(t.Handling, "Handling") + amountOf(t.TtldParts, "TtldParts"));
    setTagged(t.PartsSold, "PartsSold", MoneyText(sold, QStringLiteral("###,##0.00"), false));
}

void frmPrintClaims::txtParts_Change(int)
{
    if (LoadingForm)
        return;
    runRule([this] {
        LayoutChanged = true;
        const int rows = PartsRows;
        // The boxes are numbered down each column. With 10 rows, row 2 has its factors in boxes 2
        // and 32 and its amount in box 42.
        const auto cell = [this, rows](int column, int row) { return column * rows + row; };
        Currency sum;
        for (int r = 0; r < rows; ++r) {
            const auto amountIn = [this](int n) { return txtParts[n] ? ParseNumberWithCommas(txtParts[n]->text()) : 0; };
            const Currency amount = MoneyOf(amountIn(cell(0, r)) * amountIn(cell(3, r)));
            // Column 4 is always the product of columns 0 and 3, so an amount typed straight into
            // it is replaced at once. A changed amount runs this rule again one level deeper,
            // before the outer pass goes on.
            SetBoxText(ElementKind::Parts, cell(4, r), MoneyText(amount, QStringLiteral("###,##0.00"), true));
            sum.units += amount.units;
        }
        const QString text = MoneyText(sum, QStringLiteral("###,##0.00"), true);
        // Written to TtldParts, the sum goes on through the handling rule to PartsSold; a form
        // without that box takes it in PartsSold directly.
        if (HasTtldPartsBox)
            setTagged(TaggedBoxIndex.TtldParts, "TtldParts", text);
        else
            setTagged(TaggedBoxIndex.PartsSold, "PartsSold", text);
    });
}

void frmPrintClaims::chkType_Click(int)
{
    if (LoadingForm)
        return;
    runRule([this] {
        LayoutChanged = true;
        if (FormTypeName != QLatin1String("Narda") || !txtBox[0])
            return;
        // Clicking any check box comes here, but box 0 follows check box 2 alone. Greyed does not
        // count as ticked, so it empties box 0.
        if (chkType[2] && chkType[2]->checkState() == Qt::Checked) {
            paintBoxBackground(txtBox[0], BoxWhite);
        } else {
            SetBoxText(ElementKind::Plain, 0, QString());
            paintBoxBackground(txtBox[0], BoxGrey);
        }
    });
}

// ---- The saved layout --------------------------------------------------------------------

QString frmPrintClaims::SavedLayoutPath(const QString& invoiceText) const
{
    // A file another station saved in other letter case is the same layout.
    return resolveCaseInsensitive(station_.folders.InvcClmsFolder + SavedLayoutFileName(invoiceText, FormTypeName));
}

// Declined and Failed both return false. Code that must tell them apart calls saveLayout, as
// loading does, which gives up only on Failed.
bool frmPrintClaims::SaveLayout()
{
    return saveLayout() == SaveOutcome::Saved;
}

frmPrintClaims::SaveOutcome frmPrintClaims::saveLayout()
{
    // Edits belong to the item they were made on, whatever the invoice box says since.
    QString invoice = LoadedInvoiceText.trimmed();
    if (invoice.isEmpty()) {
        if (!IsInvoiceNumber(txtInvTrgt->text())) {
            const std::optional<QString> answer = station_.env.dialogs->inputBox(
                QStringLiteral("There's no invoice number loaded.  If you wish to save the present work, please "
                               "indicate an invoice number."));
            // A cancelled question empties the invoice box, and the save then ends as Declined.
            txtInvTrgt->setText(answer.value_or(QString()));
        }
        invoice = txtInvTrgt->text().trimmed();
    }
    if (invoice.isEmpty())
        return SaveOutcome::Declined;
    // The invoice text becomes part of the file name, so text that cannot be a plain file name is
    // refused before a path is built from it.
    if (!isPlainFileName(invoice)) {
        station_.env.dialogs->tell(LayoutNameRefusedText(invoice), Icon::Exclamation);
        return SaveOutcome::Failed;
    }

    // An element the form lacks is still written, as empty text or 0, so that each position in the
    // list remains the element's index.
    SavedLayout layout;
    for (int n = 0; n < plainCount_; ++n)
        layout.plainBoxes << (txtBox[n] ? txtBox[n]->text() : QString());
    for (int n = 0; n < multiCount_; ++n)
        layout.multiBoxes << (txtMulti[n] ? txtMulti[n]->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                                          : QString());
    for (int n = 0; n < partsCount_; ++n)
        layout.partsBoxes << (txtParts[n] ? txtParts[n]->text() : QString());
    for (int n = 0; n < checkCount_; ++n)
        layout.checkBoxes.push_back(chkType[n] ? stateOf(chkType[n]) : 0);

    // The window turns blue while the file is written.
    setBackColor(windowsColor(SavingBlue));
    const QString path = SavedLayoutPath(invoice);
    try {
        SaveLayoutFile(station_, path, layout);
    } catch (const FileError& e) {
        // LayoutChanged stays set on this way out, so the edits still count as unsaved.
        setBackColor(windowsColor(EditWindowCyan));
        TellRecordWriteFailure(station_, path, e);
        return SaveOutcome::Failed;
    }
    LayoutChanged = false;
    station_.wait.WaitTicks(1);
    setBackColor(windowsColor(EditWindowCyan));
    return SaveOutcome::Saved;
}

// Returns false for a file that is unreadable or defective, though whatever was read is still put
// into the boxes; cmdLoadItem_Click then goes on to fresh data.
bool frmPrintClaims::ReadLayoutFile(const QString& path)
{
    SavedLayoutRead read;
    try {
        read = ReadSavedLayout(readWholeFile(path));
    } catch (const FileError&) {
        read.defect = true;
    }
    // Saved texts must come back as they were, without rules deriving them anew. The earlier value
    // is restored because the caller may already be loading.
    const bool wasLoading = LoadingForm;
    LoadingForm = true;
    const SavedLayout& l = read.layout;
    // Texts beyond the form's own count are dropped, and boxes beyond the end of the list keep
    // what they hold. The three loops below work alike.
    for (int n = 0; n < int(l.plainBoxes.size()); ++n)
        if (txtBox[n] && n < plainCount_)
            txtBox[n]->setText(l.plainBoxes[n]);
    for (int n = 0; n < int(l.multiBoxes.size()); ++n)
        if (txtMulti[n] && n < multiCount_)
            txtMulti[n]->setText(QString(l.multiBoxes[n]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (int n = 0; n < int(l.partsBoxes.size()); ++n)
        if (txtParts[n] && n < partsCount_)
            txtParts[n]->setText(l.partsBoxes[n]);
    for (int n = 0; n < int(l.checkBoxes.size()); ++n)
        if (chkType[n] && n < checkCount_)
            chkType[n]->setCheckState(checkStateOf(l.checkBoxes[n]));
    LoadingForm = wasLoading;
    LayoutChanged = false;
    if (read.defect)
        station_.env.dialogs->tell(LayoutDefectText());
    return !read.defect;
}

} // namespace wf
