// Loading an item into the finished form: the Load Item command (a saved layout of
// the invoice, or fresh data from its job) and the filling of the boxes by their tags
// from the values the gathering hands back.

#include "claims/ui/frmprintclaims.h"

#include "claims/finishedforms.h"
#include "claims/formgathering.h"
#include "claims/savedlayout.h"
#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "platform/dialogs.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

struct LayoutOffer {
    int type;
    QString path;
};

const char* const TypeNames[] = {"Generic", "Custom", "Narda"};
const char* const OfferTexts[] = {"|load the pre-existing &Generic layout;", "|load the pre-existing &Custom layout;",
                                  "|load the pre-existing &Narda layout;"};

// A jobs file that could not be read while an item was looked for.
void tellReadFailure(DialogHost& dialogs, const FileError& e)
{
    dialogs.tell(QStringLiteral("Unexpected error #") + QString::number(e.number()) + QStringLiteral(" occurred: ") +
                     e.description(),
                 Icon::Exclamation);
}

// The hourglass while the gathering runs, however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

FinishedFormType frmPrintClaims::formType() const
{
    if (FormTypeName == QLatin1String("Narda"))
        return FinishedFormType::Narda;
    if (FormTypeName == QLatin1String("Custom"))
        return FinishedFormType::Custom;
    return FinishedFormType::Generic;
}

void frmPrintClaims::cmdLoadItem_Click()
{
    if (LoadingItem)
        return;
    LoadingItem = true;
    cmdLoadItem->hide();
    RecordedTotalsWarning = false;
    HandlingEdited = false;
    const QString typed = txtInvTrgt->text().trimmed();
    const qint32 invoice = qint32(ParseNumberWithCommas(typed));
    // The record number of the item shown belongs to its own invoice number only.
    if (LoadedInvoiceNumber != 0 && invoice != LoadedInvoiceNumber) {
        JobRecordNumber = 0;
        handedOverJob_.reset();
    }

    std::vector<LayoutOffer> offers;
    // A saved layout out of reach is not taken for none: fresh data loaded in its place
    // would be saved over it. Asked about and not tried again, nothing is loaded.
    try {
        if (isPlainFileName(typed))
            for (int type = 0; type < 3; ++type) {
                const QString path = resolveCaseInsensitive(
                    station_.folders.InvcClmsFolder + SavedLayoutFileName(typed, QString::fromLatin1(TypeNames[type])));
                if (station_.catalogue.lookForFile(path, QStringLiteral("saved layout.")))
                    offers.push_back({type, path});
            }
    } catch (const OpenFailure&) {
        cmdLoadItem->show();
        LoadingItem = false;
        return;
    }
    int chosen = 0;
    if (!offers.empty()) {
        QString text = QStringLiteral("One or more layouts have already been setup for this item.  Do you wish to:");
        for (const LayoutOffer& offer : offers)
            text += QString::fromLatin1(OfferTexts[offer.type]);
        text += QStringLiteral(" or|&Import fresh data as gathered from various disparate records.");
        chosen = AskMultipleChoice(*station_.env.dialogs, text, this);
    }

    QString source = JobSource;
    bool fresh = true;
    if (chosen >= 1 && chosen <= int(offers.size())) {
        const LayoutOffer& offer = offers[std::size_t(chosen - 1)];
        LoadedInvoiceNumber = invoice;
        JobSource.clear();
        LoadingForm = true;
        if (FormTypeName != QLatin1String(TypeNames[offer.type])) {
            optSelectForm[offer.type]->setChecked(true);
            optSelectForm_Click(offer.type);
            LoadingForm = true;
        }
        if (FormTypeName != QLatin1String(TypeNames[offer.type])) {
            // The layout's form could not be built: nothing of it is put on another form.
            fresh = false;
        } else if (ReadLayoutFile(offer.path)) {
            if (pctForm->isVisible())
                SetButtonVisibility(false, true, true, true);
            setCaption(QStringLiteral("Editing pre-existing layout: '") + offer.path + QStringLiteral("'"));
            LoadedInvoiceText = typed;
            LayoutChanged = false;
            LoadingForm = false;
            fresh = false;
        }
        // A defective layout (told by the reading) leads on to fresh data of the job
        // the item had before.
    }
    if (fresh) {
        LoadingForm = false;
        loadFreshData(typed, source);
    }

    cmdLoadItem->show();
    LoadingForm = false;
    LoadingItem = false;
}

std::optional<JobPrintSource> frmPrintClaims::knownJob(const QString& source, qint32 invoice)
{
    if (handedOverJob_ && InvoiceOfSource(*handedOverJob_) == invoice) {
        std::optional<JobPrintSource> job = std::move(handedOverJob_);
        handedOverJob_.reset();
        return job;
    }
    std::optional<JobPrintSource> job;
    try {
        job = ReadFinishedFormJob(station_, source, JobRecordNumber);
    } catch (const FileError& e) {
        tellReadFailure(*station_.env.dialogs, e);
        return std::nullopt;
    }
    // A record that holds another job by now (the file has moved on) is not this item's.
    if (job && InvoiceOfSource(*job) != invoice)
        job.reset();
    return job;
}

bool frmPrintClaims::loadFreshData(const QString& invoiceText, const QString& source)
{
    const qint32 invoice = qint32(ParseNumberWithCommas(invoiceText));
    std::optional<JobPrintSource> job;
    qint32 n = 0;
    if (JobRecordNumber != 0) {
        const QString file = source == QLatin1String("ArchivedWip") ? source : QStringLiteral("CurrentWip");
        job = knownJob(file, invoice);
        if (job)
            n = file == QLatin1String("ArchivedWip") ? -JobRecordNumber : JobRecordNumber;
    }
    if (!job) {
        FoundJob found;
        try {
            JobsCurrentReadOpen open(station_.catalogue);
            found = FindJobRecord(station_, invoice, JobRecordCount(station_.catalogue));
        } catch (const FileError& e) {
            tellReadFailure(*station_.env.dialogs, e);
            return false;
        }
        TellNewJobOrderFault(*station_.env.dialogs, found);
        n = found.Pointer;
        if (n > 0)
            job = JobPrintSource(found.Current);
        else if (n < 0)
            job = JobPrintSource(found.Archived);
    }
    if (n == 0 || !job) {
        station_.env.dialogs->tell(ItemNotFoundText());
        return false;
    }
    cmdLoadItem->hide();
    lblGathering->show();
    QApplication::processEvents();
    if (isUnloaded())
        return false;
    JobRecordNumber = n > 0 ? n : -n;
    JobSource = n > 0 ? QStringLiteral("CurrentWip") : QStringLiteral("ArchivedWip");
    if (!GetVariablesAndLoadToForm(JobSource, std::move(*job)))
        return false;
    if (!isUnloaded())
        setCaption(QStringLiteral("Editing freshly gathered data . . ."));
    return true;
}

bool frmPrintClaims::GetVariablesAndLoadToForm(const QString& source, JobPrintSource job)
{
    Q_UNUSED(source);
    // The edits of the item shown are kept before its boxes are filled anew; edits
    // that could not be saved stay on screen.
    if (LayoutChanged && saveLayout() == SaveOutcome::Failed) {
        lblGathering->hide();
        return false;
    }
    LoadingForm = true;
    WaitCursor hourglass;

    // A filled form is emptied first, so no value of the earlier job stays behind;
    // a box the definition made read-only keeps its own text.
    if (!cmdPrint->isHidden()) {
        for (QLineEdit* box : txtBox)
            if (box && !box->isReadOnly())
                box->clear();
        for (QLineEdit* box : txtParts)
            if (box)
                box->clear();
        for (TextBox* box : txtMulti)
            if (box)
                box->setText(QString());
        for (QCheckBox* check : chkType)
            if (check)
                check->setCheckState(Qt::Unchecked);
    }

    const FinishedFormValues values =
        GatherFinishedFormValues(station_, std::move(job), formType(), txtInvTrgt->text(), main_.jobPrintSettings(),
                                 PartsRows, partsCount_);
    LoadedInvoiceNumber = values.InvoiceNumber;
    LoadedInvoiceText = txtInvTrgt->text().trimmed();
    AlreadyRecordedToJournal = values.AlreadyRecordedToJournal;
    RecordedTotalsWarning = values.RecordedTotalsWarning;
    SaleMerch = values.SaleMerch;
    SaleParts = values.SaleParts;
    SaleSCall = values.SaleSCall;
    SaleLabor = values.SaleLabor;
    SaleTotal = values.SaleTotal;
    for (int i = 0; i < 3; ++i) {
        txtMaytagExtras[i]->setVisible(values.ShowMaytagExtras);
        lblMaytagExtras[i]->setVisible(values.ShowMaytagExtras);
    }
    fillBoxes(values);
    // The gathered tax and total give way to the form's own box rules, so that the
    // form and its claims agree: handling that cancels the parts leaves them untaxed,
    // and the total is what the summed boxes hold. Amounts taken from the sales
    // journal stay as they were recorded.
    if (!values.RecordedTotalsWarning && Sums.SumRangeFirst <= Sums.SumRangeLast)
        totalBlock(-1);

    LoadingForm = false;
    LayoutChanged = false;
    if (pctForm->isVisible())
        SetButtonVisibility(cmdLoadItem->isVisible(), true, true, true);
    station_.wait.WaitTicks(1);
    if (isUnloaded())
        return true;
    lblGathering->hide();
    cmdLoadItem->show();
    return true;
}

void frmPrintClaims::fillBoxes(const FinishedFormValues& values)
{
    fillPartsTable(values.Parts);
    for (int n = 0; n < txtMulti.count(); ++n)
        if (TextBox* box = txtMulti[n])
            if (const std::optional<QString> value = MultiBoxValue(values, Tag(box)))
                box->setText(QString(*value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (int n = 0; n < txtBox.count(); ++n) {
        QLineEdit* box = txtBox[n];
        if (!box)
            continue;
        const QString tag = Tag(box);
        if (const std::optional<QString> value = PlainBoxValue(values, tag))
            SetBoxText(ElementKind::Plain, n, *value);
        // The claim form ticks its check box 2 exactly when the job has a P.O. number.
        if (formType() == FinishedFormType::Narda && tag.compare(QLatin1String("PONmbr"), Qt::CaseInsensitive) == 0)
            SetCheckState(2, values.PoNumber.isEmpty() ? 0 : 1);
    }
}

} // namespace wf

namespace wf {

// The parts-used table's cells into txtParts; a cell the table left empty keeps the
// box as the emptying left it.
void frmPrintClaims::fillPartsTable(const PartsUsedTable& table)
{
    const int count = std::min<int>(int(table.Cells.size()), txtParts.count());
    for (int n = 0; n < count; ++n)
        if (txtParts[n] && !table.Cells[size_t(n)].isEmpty())
            SetBoxText(ElementKind::Parts, n, table.Cells[size_t(n)]);
}

} // namespace wf
