#include "journals/ui/frmarread.h"

#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "files/blacklist.h"
#include "jobs/joblookups.h"
#include "journals/journalfiles.h"
#include "journals/receivablesbrowser.h"
#include "journals/salesjournal.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "shell/globalkeys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <cmath>
#include <limits>

namespace wf {

namespace {

const QString ArSorry6 = QStringLiteral("------SORRY------");

const QString ArFirstQuestionOptions = QStringLiteral(
    "Do you wish to:|&Change your edits to acceptable form;|&Abort the effort and proceed without changes; or|&Force "
    "the change by use of a password?");
const QString ArSecondQuestionOptions = QStringLiteral(
    "Do you wish to:|&Change your edits to acceptable form;|&Abort the effort and proceed without changes; or|&Re-"
    "attempt in the effort to enter a password?");
const QString ArInvalidDate = QStringLiteral("You've entered an invalid date.  ");
const QString ArUnbalanced = QStringLiteral(
    "With tax amounts added in accordance with present settings, your component charges don't equal the indicated "
    "balance.  ");
const QString ArPasswordNeeded =
    QStringLiteral("You can't change the 'Total' or 'PaidToDate' fields without a password. ");
const QString ArAdjustingQuestion = QStringLiteral(
    "Do you want Wrenfield to enter an adjusting entry for you, re these changes, in the Sales Jounal (ordinarily, "
    "this IS needed to keep everything accurate)?");
const QString ArPaidInFullQuestion = QStringLiteral(
    "Since you now show this item as being paid-in-full, do you want Wrenfield to make a Code3 (i.e,. "
    "item-has-been-paid) entry for you in the SalesJournal?)");
const QString ArPurgeQuestion = QStringLiteral(
    "This procedure will remove all items from the file that have been paid in full, or written off as a bad "
    "debt.  It will also make a backup version of the present file, which may be retrieved later if desired.  Do "
    "you wish to proceed?");
const QString ArRecordChanged = QStringLiteral(
    "Another station has changed this receivable (or purged the Accounts Receivable file) since it was shown.  "
    "Nothing has been written; the window now shows the file as it stands.");
const QString ArNewNeedsDate = QStringLiteral(
    "You've entered an invalid date.  A new receivable needs the date of its invoice.");

// An entry as a line typed in the sales entry window: technician, customer name, invoice,
// the four amounts, the total and the pay code.
QString SalesEntryLineOf(const SalesJournalEntry& e)
{
    return QStringList{e.Technician.trimmed(),
                       e.CustomerName.trimmed(),
                       FormatInvoiceNumber(e.InvoiceNumber),
                       ReceivableAmountText(e.MerchandiseSold),
                       ReceivableAmountText(e.PartsSold),
                       ReceivableAmountText(e.SCallSold),
                       ReceivableAmountText(e.LaborSold),
                       ReceivableAmountText(e.TotalSale),
                       QString::number(e.PayCode)}
        .join(QLatin1Char(','));
}

QString NotWrittenEntriesText(qint32 invoice, const QList<SalesJournalEntry>& left)
{
    QStringList named;
    for (const SalesJournalEntry& e : left)
        named << QStringLiteral("pay code %1, invoice # %2, total %3")
                     .arg(e.PayCode)
                     .arg(FormatInvoiceNumber(e.InvoiceNumber),
                          FormatNumber(double(e.TotalSale), QStringLiteral("Currency")));
    return QStringLiteral("The receivable of invoice # %1 has been saved, but not all of its entries are in the Sales "
                          "Journal.  Not written: %2.  Press 'Retry' to write them now, or 'Cancel' to enter them by "
                          "hand.")
        .arg(FormatInvoiceNumber(invoice), named.join(QStringLiteral("; ")));
}

QString ByHandEntriesText(const QList<SalesJournalEntry>& left)
{
    QStringList lines;
    for (const SalesJournalEntry& e : left)
        lines << SalesEntryLineOf(e);
    return QStringLiteral("Please enter by hand in the sales entry window what was not written into the Sales "
                          "Journal:  ") +
           lines.join(QStringLiteral("  "));
}

QLabel* arLabel(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* l = new QLabel(caption, parent);
    placeTwips(l, left, top, width, 225);
    return l;
}

} // namespace

frmAR_Read::frmAR_Read(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmAR_Read"));
    setCaption(QStringLiteral("Accounts Receivable"));
    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

void frmAR_Read::buildControls()
{
    const auto box = [this](const char* name, int maxLength, double left, double top, double width) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        placeTwips(b, left, top, width, 315);
        return b;
    };
    txtNm = box("txtNm", AccountsReceivableRecord::NameWidth, 120, 120, 3720);
    txtAddrs = box("txtAddrs", AccountsReceivableRecord::AddressWidth, 120, 465, 3720);
    txtCtyStt = box("txtCtyStt", AccountsReceivableRecord::CityStateZipWidth, 120, 810, 3720);
    txtSlttn = box("txtSlttn", AccountsReceivableRecord::SalutationWidth, 120, 1155, 2400);
    arLabel(this, QStringLiteral("Attn to:"), 2640, 1200, 720);
    txtAttn = box("txtAttn", 1, 3360, 1155, 480);

    arLabel(this, QStringLiteral("Qty Lttrs sent"), 4080, 165, 1320);
    txtNtcCd = box("txtNtcCd", 0, 5400, 120, 480);
    arLabel(this, QStringLiteral("Tech"), 6120, 165, 480);
    txtTech = box("txtTech", 0, 6600, 120, 600);
    arLabel(this, QStringLiteral("InvNmbr"), 4080, 510, 1320);
    txtInvNmbr = box("txtInvNmbr", 0, 5400, 465, 1800);
    arLabel(this, QStringLiteral("InvDate"), 4080, 855, 1320);
    txtInvDt = box("txtInvDt", 9, 5400, 810, 1800);

    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } amounts[] = {{&txtMerchSld, "txtMerchSld", "MrchSld"}, {&txtPtsSld, "txtPtsSld", "PartsSld"},
                   {&txtSCllSld, "txtSCllSld", "SrvcCall"},  {&txtLbrSld, "txtLbrSld", "Labor"},
                   {&txtTtlSld, "txtTtlSld", "Total"},       {&txtPdToDt, "txtPdToDt", "PdToDt"}};
    double left = 120;
    for (const auto& a : amounts) {
        arLabel(this, QString::fromLatin1(a.caption), left, 1575, 1200);
        *a.box = box(a.name, 0, left, 1800, 1200);
        left += 1260;
    }
    txtTtlSld->setEnabled(false);

    const auto button = [this](const char* name, const QString& caption, double left, double top, double width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, top, width, 375);
        return b;
    };
    cmdNmSrch = button("cmdNmSrch", QStringLiteral("Name search"), 7440, 120, 2100);
    cmdInvSrch = button("cmdInvSrch", QStringLiteral("Invoice search"), 7440, 540, 2100);
    cmdRsmSrch = button("cmdRsmSrch", QStringLiteral("Resume Search"), 7440, 960, 2100);
    cmdRsmSrch->hide();
    cmdPurge = button("cmdPurge", QStringLiteral("Purge Chaff"), 7440, 1380, 2100);
    cmdTop = button("cmdTop", QStringLiteral("Top"), 120, 2400, 900);
    cmdUp = button("cmdUp", QStringLiteral("Up"), 1080, 2400, 900);
    cmdDn = button("cmdDn", QStringLiteral("Down"), 2040, 2400, 900);
    cmdBttm = button("cmdBttm", QStringLiteral("Bottom"), 3000, 2400, 900);
    arLabel(this, QStringLiteral("Rcrd #"), 4080, 2475, 660);
    txtRcrdNmbr = box("txtRcrdNmbr", 0, 4740, 2430, 900);
    txtRcrdNmbr->setEnabled(false);
    cmdEsc = button("cmdEsc", QStringLiteral("Exit"), 5880, 2400, 1200);
    cmdBdDt = button("cmdBdDt", QStringLiteral("Write-off as bad debt"), 7440, 2400, 2100);

    tabOrder_ = {txtNm,     txtAddrs,   txtCtyStt,  txtSlttn,   txtAttn,    txtNtcCd, txtTech,
                 txtInvNmbr, txtInvDt,  txtMerchSld, txtPtsSld, txtSCllSld, txtLbrSld, txtTtlSld,
                 txtPdToDt, cmdNmSrch,  cmdInvSrch, cmdRsmSrch, cmdPurge,   cmdTop,   cmdUp,
                 cmdDn,     cmdBttm,    txtRcrdNmbr, cmdEsc,    cmdBdDt};
    for (int i = 1; i < tabOrder_.size(); ++i)
        setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    for (int i = 0; i <= 14; ++i) {
        auto* b = static_cast<QLineEdit*>(tabOrder_[i]);
        connect(b, &QLineEdit::textChanged, this, [this, b] { boxChanged(b); });
    }

    on(cmdNmSrch).click = [this] { cmdNmSrch_Click(); };
    on(cmdInvSrch).click = [this] { cmdInvSrch_Click(); };
    on(cmdRsmSrch).click = [this] { cmdRsmSrch_Click(); };
    on(cmdPurge).click = [this] { cmdPurge_Click(); };
    on(cmdTop).click = [this] { cmdTop_Click(); };
    on(cmdUp).click = [this] { cmdUp_Click(); };
    on(cmdDn).click = [this] { cmdDn_Click(); };
    on(cmdBttm).click = [this] { cmdBttm_Click(); };
    on(cmdEsc).click = [this] { cmdEsc_Click(); };
    on(cmdBdDt).click = [this] { cmdBdDt_Click(); };
}

// -- Opening.

void frmAR_Read::Form_Load()
{
    CenterForm(*this, nullptr, 2900);
}

void frmAR_Read::Form_Activate()
{
    // Edits typed before the user went to another window are kept, not read over.
    if (EditsPending) {
        ProgramKeyboardState().setUpperCaseEntry(true);
        return;
    }
    opening();
}

void frmAR_Read::opening()
{
    ProgramKeyboardState().setUpperCaseEntry(true);
    const qint64 invoice = ConvertToNumber(txtInvNmbr->text()).value_or(0);
    if (invoice != 0)
        FindInvoice();
    else
        ShowRecord(0);
    EditsPending = false;
    if (main_.activeForm() == this)
        cmdBttm->setFocus();
    if (station_.net.AllowDivergentSalesTax)
        txtTtlSld->setEnabled(true);
}

bool frmAR_Read::LookUpInvoice(qint32 invoice)
{
    setBox(txtInvNmbr, FormatInvoiceNumber(invoice));
    invoiceFound_ = false;
    opening();
    // A failed search may have put the invoice shown before back into the box.
    return invoiceFound_;
}

// -- Showing.

void frmAR_Read::setBox(QLineEdit* box, const QString& text)
{
    filling_ = true;
    box->setText(text);
    filling_ = false;
}

void frmAR_Read::tellReadFailure(const FileError& error)
{
    TellJournalReadFailure(station_, station_.paths.ARFilePath, error);
}

void frmAR_Read::ShowRecord(qint64 n)
{
    if (SavingEdits)
        return;
    ShownReceivable shown;
    try {
        const qint64 count = ReceivableCount(station_);
        ArRecordCount = qint16(std::min<qint64>(count, std::numeric_limits<qint16>::max()));
        if (count > 120 * qint64(station_.techs.TechCount))
            station_.env.dialogs->tell(
                QStringLiteral("Wow, you have ") + FormatNumber(double(count), QStringLiteral("##,###")) +
                QStringLiteral(" items in your A/R file.  Evidently, you haven't run its 'Purge Chaff' routine in some "
                               "time (this removes items that have been paid or written off as bad debts).  Please "
                               "do so, and in the future, it's a good idea to do this every week or so, to keep the "
                               "file from growing too large."));
        if (count == 0)
            return;
        shown = ReadShownReceivable(station_, n == 0 ? count : n);
        // The count as the record was read (another station may have appended since).
        ArRecordCount = qint16(std::min<qint64>(shown.count, std::numeric_limits<qint16>::max()));
    } catch (const FileError& error) {
        tellReadFailure(error);
        return;
    }
    CurrentArRecord = shown.record;
    shownBytes_ = shown.bytes;
    const AccountsReceivableRecord& r = shown.record;
    filling_ = true;
    txtNm->setText(r.Name.trimmed());
    txtAddrs->setText(r.Address.trimmed());
    txtCtyStt->setText(r.CityStateZip.trimmed());
    txtSlttn->setText(r.Salutation.trimmed());
    txtAttn->setText(r.Attn.trimmed());
    txtNtcCd->setText(r.NoticeCode);
    txtTech->setText(r.Tech);
    txtInvNmbr->setText(FormatInvoiceNumber(r.InvNmbr));
    txtInvDt->setText(FormatMask(r.InvDate, QStringLiteral("00/00/00")));
    txtMerchSld->setText(ReceivableAmountText(r.MrchSld));
    txtPtsSld->setText(ReceivableAmountText(r.PartsSld));
    txtSCllSld->setText(ReceivableAmountText(r.SCallSld));
    txtLbrSld->setText(ReceivableAmountText(r.LaborSld));
    txtTtlSld->setText(ReceivableAmountText(r.TtlSld));
    txtPdToDt->setText(ReceivableAmountText(r.PdToDt));
    txtRcrdNmbr->setText(QString::number(shown.recordNumber));
    filling_ = false;
    EditsPending = false;
}

qint64 frmAR_Read::shownNumber() const
{
    return txtRcrdNmbr->text().toLongLong();
}

// -- Paging.

bool frmAR_Read::SaveCheck()
{
    return !EditsPending || SaveEdits(false) != SaveOutcome::Stay;
}

void frmAR_Read::cmdTop_Click()
{
    if (SaveCheck())
        ShowRecord(1);
}

void frmAR_Read::cmdUp_Click()
{
    if (!SaveCheck())
        return;
    qint64 n = shownNumber() - 1;
    if (n < 1) {
        Sound::Beep();
        n = 1;
    }
    ShowRecord(n);
}

void frmAR_Read::cmdDn_Click()
{
    if (!SaveCheck())
        return;
    if (shownNumber() >= qint64(ArRecordCount) + 1)
        Sound::Beep();
    else
        ShowRecord(shownNumber() + 1);
}

void frmAR_Read::cmdBttm_Click()
{
    if (SaveCheck())
        ShowRecord(ArRecordCount);
}

// -- Searches.

void frmAR_Read::cmdInvSrch_Click()
{
    if (!SaveCheck())
        return;
    cmdRsmSrch->hide();
    const QString answer =
        station_.env.dialogs->inputBox(QStringLiteral("Enter the Invoice Number you are looking for.")).value_or(QString());
    if (!IsInvoiceNumber(answer)) {
        station_.env.dialogs->tell(QStringLiteral("Sorry, '") + answer +
                                   QStringLiteral("' is not a valid Invoice Number."));
        return;
    }
    PreviousInvoice = qint32(ConvertToNumber(txtInvNmbr->text()).value_or(0));
    setBox(txtInvNmbr, answer.trimmed());
    FindInvoice();
}

void frmAR_Read::FindInvoice()
{
    const qint64 invoice = ConvertToNumber(txtInvNmbr->text()).value_or(0);
    std::optional<FoundReceivable> found;
    try {
        if (invoice > 0 && invoice <= std::numeric_limits<qint32>::max())
            found = FindNewestReceivableOfInvoice(station_, qint32(invoice));
    } catch (const FileError& error) {
        tellReadFailure(error);
        return;
    }
    if (found) {
        ShowRecord(found->recordNumber);
        invoiceFound_ = true;
        return;
    }
    setBox(txtInvNmbr, QString());
    if (!(IsFormShowing(QStringLiteral("frmFunds")) && !isVisible()))
        station_.env.dialogs->tell(
            QStringLiteral("Sorry, that invoice number cannot be found within the Accounts Receivable file."),
            Icon::None, ArSorry6);
    if (PreviousInvoice > 0) {
        setBox(txtInvNmbr, FormatInvoiceNumber(PreviousInvoice));
        EditsPending = false;
    }
}

void frmAR_Read::cmdNmSrch_Click()
{
    if (!SaveCheck())
        return;
    cmdRsmSrch->hide();
    NameSegment =
        station_.env.dialogs->inputBox(QStringLiteral("Enter the Name Segment you are looking for.")).value_or(QString());
    if (NameSegment.isEmpty())
        return;
    FindNameSegment();
}

void frmAR_Read::cmdRsmSrch_Click()
{
    if (SaveCheck())
        FindNameSegment();
}

void frmAR_Read::FindNameSegment()
{
    const bool resuming = !cmdRsmSrch->isHidden();
    std::optional<FoundReceivable> found;
    try {
        found = FindReceivableByNameSegment(station_, NameSegment, resuming ? NextSearchRecord : 1);
    } catch (const FileError& error) {
        tellReadFailure(error);
        return;
    }
    if (found) {
        ShowRecord(found->recordNumber);
        cmdRsmSrch->show();
        cmdRsmSrch->setFocus();
        NextSearchRecord = found->recordNumber + 1;
        return;
    }
    station_.env.dialogs->tell((resuming ? QStringLiteral(" Additional occurences of the '") : QStringLiteral("The '")) +
                                   NameSegment + QStringLiteral("' name segment cannot be found."),
                               Icon::None, ArSorry6);
    cmdRsmSrch->hide();
}

// -- Edits.

int frmAR_Read::focusedTabPosition() const
{
    return int(tabOrder_.indexOf(focusWidget()));
}

void frmAR_Read::boxChanged(QLineEdit* box)
{
    if (filling_)
        return;
    const int position = focusedTabPosition();
    if (position < 0 || position > 15)
        return;
    EditsPending = true;
    if ((box == txtMerchSld || box == txtPtsSld || box == txtSCllSld || box == txtLbrSld) &&
        !station_.net.AllowDivergentSalesTax)
        txtTtlSld->setText(ReceivableAmountText(float(double(computedTotalCents()) / 100)));
}

float frmAR_Read::boxAmount(QLineEdit* box) const
{
    return float(ConvertToNumber(box->text()).value_or(0));
}

qint64 frmAR_Read::computedTotalCents() const
{
    const ReceivableComponents parts{AmountCents(ConvertToNumber(txtMerchSld->text()).value_or(0)),
                                     AmountCents(ConvertToNumber(txtPtsSld->text()).value_or(0)),
                                     AmountCents(ConvertToNumber(txtSCllSld->text()).value_or(0)),
                                     AmountCents(ConvertToNumber(txtLbrSld->text()).value_or(0))};
    return ComputedTotalCents(parts, station_.net.PartsTaxRate, station_.net.LaborTaxRate);
}

AccountsReceivableRecord frmAR_Read::recordFromBoxes() const
{
    AccountsReceivableRecord r = CurrentArRecord;
    r.Name = txtNm->text();
    r.Address = txtAddrs->text();
    r.CityStateZip = txtCtyStt->text();
    r.Salutation = txtSlttn->text();
    r.Attn = txtAttn->text();
    r.NoticeCode = txtNtcCd->text();
    r.Tech = txtTech->text();
    r.InvNmbr = qint32(ConvertToNumber(txtInvNmbr->text()).value_or(0));
    r.MrchSld = boxAmount(txtMerchSld);
    r.PartsSld = boxAmount(txtPtsSld);
    r.SCallSld = boxAmount(txtSCllSld);
    r.LaborSld = boxAmount(txtLbrSld);
    r.TtlSld = boxAmount(txtTtlSld);
    r.PdToDt = boxAmount(txtPdToDt);
    return r;
}

bool frmAR_Read::password()
{
    return AskManagerPassword(station_, false);
}

frmAR_Read::Check frmAR_Read::secondQuestion(QString text)
{
    for (;;) {
        switch (AskMultipleChoice(*station_.env.dialogs, text + ArSecondQuestionOptions, this, 0, QString(), true)) {
        case 2: return Check::Abandon;
        case 3:
            if (password())
                return Check::Save;
            text.clear();
            break;
        default: return Check::Stay;
        }
    }
}

frmAR_Read::Check frmAR_Read::CheckEdits()
{
    const bool dateValid = ReadDateText(txtInvDt->text(), *station_.env.clock).value_or(0) >= 1;
    const bool balances = station_.net.AllowDivergentSalesTax ||
                          TotalBalances(computedTotalCents(), AmountCents(ConvertToNumber(txtTtlSld->text()).value_or(0)));
    if (!dateValid || !balances) {
        switch (AskMultipleChoice(*station_.env.dialogs, (dateValid ? ArUnbalanced : ArInvalidDate) + ArFirstQuestionOptions,
                                  this, 0, QString(), true)) {
        case 2: return Check::Abandon;
        case 3: return password() ? Check::Save : secondQuestion(QString());
        default: return Check::Stay;
        }
    }
    if (boxAmount(txtTtlSld) != CurrentArRecord.TtlSld || boxAmount(txtPdToDt) != CurrentArRecord.PdToDt)
        return password() ? Check::Save : secondQuestion(ArPasswordNeeded);
    return Check::Save;
}

bool frmAR_Read::stillShown()
{
    // The blank record past the end is saved after the last record wherever that is now.
    if (shownBytes_.isEmpty())
        return true;
    try {
        if (ReadShownReceivable(station_, std::max<qint64>(1, shownNumber())).bytes == shownBytes_)
            return true;
    } catch (const FileError& error) {
        tellReadFailure(error);
        return false;
    }
    station_.env.dialogs->tell(ArRecordChanged, Icon::Exclamation);
    EditsPending = false;
    // The save that found the change is over: the record is shown again as it stands.
    SavingEdits = false;
    qint64 count = 0;
    try {
        count = ReceivableCount(station_);
    } catch (const FileError& error) {
        tellReadFailure(error);
        return false;
    }
    ShowRecord(shownNumber() >= 1 && shownNumber() <= count ? shownNumber() : 0);
    return false;
}

frmAR_Read::SaveOutcome frmAR_Read::SaveEdits(bool noPaidQuestion)
{
    DialogHost& dialogs = *station_.env.dialogs;
    SavingEdits = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{SavingEdits};

    // A new receivable (the blank record past the end) needs its invoice number and date.
    const bool newRecord = shownBytes_.isEmpty();
    const QString invoiceText = txtInvNmbr->text().trimmed();
    const std::optional<double> invoice = ConvertToNumber(invoiceText);
    const bool invoiceValid =
        invoiceText.isEmpty() ? !newRecord && CurrentArRecord.InvNmbr == 0
                              : IsWholeNumber(invoiceText) && invoice && *invoice >= 1 &&
                                    *invoice <= std::numeric_limits<qint32>::max();
    if (!invoiceValid) {
        dialogs.tell(QStringLiteral("Sorry, '") + invoiceText + QStringLiteral("' is not a valid Invoice Number."));
        return SaveOutcome::Stay;
    }
    const std::optional<double> date = ReadDateText(txtInvDt->text(), *station_.env.clock);
    if (newRecord && !(date && *date >= 1)) {
        dialogs.tell(ArNewNeedsDate);
        return SaveOutcome::Stay;
    }

    switch (CheckEdits()) {
    case Check::Stay: return SaveOutcome::Stay;
    case Check::Abandon: return SaveOutcome::Abandoned;
    case Check::Save: break;
    }
    // Another station's change or a purge since the record was shown: nothing is asked
    // or written over it.
    if (!stillShown())
        return SaveOutcome::Stay;

    AccountsReceivableRecord edited = recordFromBoxes();
    // A date forced through by password that is no date keeps the one stored.
    if (date && *date >= 1)
        edited.InvDate = FormatDate(*date, QStringLiteral("mmddyy"));
    const AccountsReceivableRecord& stored = CurrentArRecord;
    const QDate today = station_.env.clock->today();

    QList<SalesJournalEntry> entries;
    bool totalChanged = false;
    if (edited.MrchSld != stored.MrchSld || edited.PartsSld != stored.PartsSld || edited.SCallSld != stored.SCallSld ||
        edited.LaborSld != stored.LaborSld) {
        totalChanged = edited.TtlSld != stored.TtlSld;
        if (dialogs.message(ArAdjustingQuestion, Buttons::YesNoCancel) == Answer::Yes)
            entries << ReceivableAdjustingEntry(edited, stored, today);
    }
    if (((edited.PdToDt != stored.PdToDt && !noPaidQuestion) || totalChanged) && edited.PdToDt >= edited.TtlSld &&
        stored.TtlSld > stored.PdToDt) {
        if (dialogs.message(ArPaidInFullQuestion, Buttons::YesNoCancel) == Answer::Yes)
            entries << ReceivableFullEntry(edited, SalesJournalEntry::FinalPayment, today);
    }

    ReceivableSave save;
    try {
        save = SaveShownReceivable(station_, shownNumber(), shownBytes_, edited);
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, station_.paths.ARFilePath, error);
        return SaveOutcome::Stay;
    }
    if (save.result == ReceivableSaveResult::Changed) {
        stillShown();
        return SaveOutcome::Stay;
    }
    // Only a written record gets its entries, so a change never saved puts none in the sales journal.
    appendSalesEntries(edited.InvNmbr, entries);
    CurrentArRecord = AccountsReceivableRecord::fromRecord(edited.toRecord());
    shownBytes_ = edited.toRecord();
    if (save.recordNumber > ArRecordCount)
        ArRecordCount = qint16(std::min<qint64>(save.recordNumber, std::numeric_limits<qint16>::max()));
    filling_ = true;
    txtRcrdNmbr->setText(QString::number(save.recordNumber));
    filling_ = false;
    EditsPending = false;
    return SaveOutcome::Saved;
}

void frmAR_Read::appendSalesEntries(qint32 invoice, QList<SalesJournalEntry> entries)
{
    DialogHost& dialogs = *station_.env.dialogs;
    while (!entries.isEmpty()) {
        // In their order: after a failed one the rest wait with it, so a retry keeps the order.
        try {
            AppendSalesJournalEntry(station_, entries.first());
            entries.removeFirst();
            continue;
        } catch (const FileError& error) {
            TellRecordWriteFailure(station_, station_.paths.SlsJrnlPath, error);
        }
        // The receivable already stands as saved and will not offer these entries again.
        if (dialogs.message(NotWrittenEntriesText(invoice, entries), Buttons::RetryCancel, Icon::Exclamation) !=
            Answer::Retry) {
            dialogs.tell(ByHandEntriesText(entries), Icon::Exclamation);
            return;
        }
    }
}

// -- The write-off.

void frmAR_Read::cmdBdDt_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // An overpaid receivable counts as settled too: writing it off would book a negative bad debt.
    if (IsReceivableSettled(CurrentArRecord)) {
        Sound::Beep();
        dialogs.tell(QStringLiteral("You can't do this.  There's nothing left to write-off on this receivable."),
                     Icon::None, QStringLiteral("-----SORRY-----"));
        return;
    }
    const double amount = double(AmountCents(boxAmount(txtTtlSld)) - AmountCents(boxAmount(txtPdToDt))) / 100;
    const QString writtenOff = FormatNumber(amount, QStringLiteral("Currency"));
    txtPdToDt->setText(txtTtlSld->text());
    EditsPending = true;
    if (SaveEdits(true) != SaveOutcome::Saved)
        return;
    const AccountsReceivableRecord written = CurrentArRecord;
    // The record is written off whether or not its entry could be written: the advisory follows.
    appendSalesEntries(written.InvNmbr, {ReceivableFullEntry(written, SalesJournalEntry::BadDebtWriteOff,
                                                             station_.env.clock->today())});
    JobConsumerInfo customer;
    try {
        customer = GetJobConsumerInfo(station_, written.InvNmbr);
        if (IsNameOnBlackList(station_, customer.name))
            return;
    } catch (const FileError& error) {
        tellReadFailure(error);
        return;
    }
    if (dialogs.message(
            QStringLiteral("Unable to find this name in the Problem-Customer Advisory.  Would you like to add it?"),
            Buttons::YesNo, Icon::Question) == Answer::Yes)
        main_.formRequests().showNewProblemCustomer(station_, this, customer.name, customer.address, customer.city,
                                                    customer.telephone1, customer.telephone2,
                                                    QStringLiteral("Wrote-off ") + writtenOff +
                                                        QStringLiteral(" as a bad debt"));
}

// -- The purge.

void frmAR_Read::cmdPurge_Click()
{
    // The button is always the clerk's (the nightly run purges without the window), so
    // it asks and shows even while a run elsewhere has the archiving flag set.
    try {
        if (!station_.catalogue.lookForFile(station_.paths.ARFilePath, QStringLiteral("ARFiles.")))
            return;
    } catch (const OpenFailure&) {
        // Asked about the file and not tried again: no purge now, the button stays.
        return;
    }
    if (EditsPending && SaveEdits(false) == SaveOutcome::Stay)
        return;
    if (station_.env.dialogs->message(ArPurgeQuestion, Buttons::YesNo) != Answer::Yes)
        return;
    const ReceivablesPurgeRun run = RunReceivablesPurge(station_);
    if (run.failure) {
        // An open the user was asked about, and chose not to try again, was told by that question.
        if (!run.failureAsked)
            TellRecordWriteFailure(station_, run.failedPath, *run.failure);
        return;
    }
    if (run.outcome.ran)
        ArRecordCount = qint16(std::min<qint64>(run.outcome.kept, std::numeric_limits<qint16>::max()));
    QApplication::processEvents();
    cmdBttm_Click();
}

// -- Leaving.

void frmAR_Read::cmdEsc_Click()
{
    if (SaveCheck())
        Unload();
}

void frmAR_Read::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    // By the close box: Exit's save check first; the window closes whatever it answers.
    if (UnloadMode == 0)
        SaveCheck();
}

// -- Keys.

void frmAR_Read::Form_KeyDown(int& KeyCode, int Shift)
{
    const bool ctrl = Shift & CtrlMask;
    if (KeyCode == vk::Prior || KeyCode == vk::Next) {
        if (KeyCode == vk::Prior)
            ctrl ? cmdTop_Click() : cmdUp_Click();
        else
            ctrl ? cmdBttm_Click() : cmdDn_Click();
    } else if (KeyCode == vk::F11 && Shift == AltMask) {
        KeyCode = 0;
        main_.formRequests().showNewProblemCustomer(station_, this, txtNm->text().toUpper(),
                                                    txtAddrs->text().toUpper(), txtCtyStt->text().toUpper(),
                                                    QString(), QString());
        return;
    } else if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cmdEsc_Click();
        return;
    } else if (KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25 && (Shift & (CtrlMask | AltMask)) == 0 &&
               focusedTabPosition() >= 16) {
        const int letter = KeyCode;
        KeyCode = 0;
        if (letter == vk::keyA + ('I' - 'A'))
            cmdInvSrch_Click();
        else if (letter == vk::keyA + ('N' - 'A'))
            cmdNmSrch_Click();
        else if (letter == vk::keyA + ('P' - 'A'))
            cmdPurge_Click();
        else if (letter == vk::keyA + ('R' - 'A') && !cmdRsmSrch->isHidden())
            cmdRsmSrch_Click();
        else
            SaveCheck();
        return;
    }
    HandleGlobalKeys(this, KeyCode, Shift);
}

// -- The browser of the main window.

frmAR_Read& ReceivablesBrowserOf(MainWindow& main, Station& station)
{
    for (Form* form : Form::loadedForms())
        if (auto* found = qobject_cast<frmAR_Read*>(form); found && !found->isUnloaded() && found->window() == &main)
            return *found;
    auto* window = new frmAR_Read(main, station);
    main.addFixedChild(window, frmAR_Read::FormWidth, frmAR_Read::FormHeight);
    window->Form_Load();
    return *window;
}

frmAR_Read& ShowReceivablesBrowser(MainWindow& main, Station& station)
{
    frmAR_Read& window =
        ShowFixedChildWindow<frmAR_Read>(main, station, frmAR_Read::FormWidth, frmAR_Read::FormHeight);
    // Showing gives the window the focus; its opening puts it on Bottom.
    if (!window.EditsPending && main.activeForm() == &window)
        window.cmdBttm->setFocus();
    return window;
}

} // namespace wf
