/*
 * Takes one receipt on the funds window as a conversation written in straight-line code: kind,
 * payer, serial number and amount first, then the invoices it is applied to one after another,
 * then the ready question and the recording. A question blocks in wait() until a box of the window
 * is filled or an option is checked, and the code after it tests gone(), since the window may have
 * closed or the function been left or restarted meanwhile. receipt_ collects the answers, and its
 * remainingCents falls with each application accepted. The steps answer Again, Taken or Ended to
 * run(), whose result tells the click handler at the end whether to begin again with a fresh
 * dialogue.
 */
#include "journals/ui/frmfundspayment.h"

#include "core/errors.h"
#include "core/filechooser.h"
#include "core/filenames.h"
#include "journals/receivablesbrowser.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "journals/fundsjournal.h"
#include "journals/ui/frmarinput.h"
#include "journals/ui/frmarread.h"
#include "journals/ui/frmfunds.h"
#include "journals/ui/frmslsenter.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/form.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace wf {

namespace {

const QString PaymentDuplicateInvoice =
    QStringLiteral("Hey, you already made an entry on that invoice number.  Only one per session is allowed.");
// The text spells out the limit that takeApplication tests as MaxPaymentApplications, so the two
// have to be changed together.
const QString PaymentListFull = QStringLiteral(
    "This receipt has already been applied to 600 invoices, the most one receipt can take.  Press Esc to end the "
    "list of its applications.");
const QString PaymentInvoiceNotFound = QStringLiteral(
    "That invoice number cannot be found in your Accounts Receivable file.  Probably, you've entered it incorrectly "
    "and should try again.  However, if you're sure you entered the correct number, and the circumstance is that "
    "you've received an additional payment on it -- even after it was formerly recorded as paid in full -- and if "
    "you want to apply the present excess to the client's EDA file (rather than simply refunding it), you may indeed "
    "want to go ahead with the indicated number as entered -- regardless of its non-existence as an actual pending "
    "receivable.  If this is indeed what you want, indicate 'yes'.  Otherwise, we'll return you to try a different "
    "number.");
const QString PaymentNothingOwing = QStringLiteral(
    "This item shows no amount currently owing.  Perhaps you've entered the wrong item and should try again.  "
    "However, if you're sure you've got the right item, and the circumstance is that you've received additional "
    "payment on it -- even after formerly crediting it with full payment -- and if you want to apply this present "
    "excess to the client's EDA file (rather than simply refunding it), you may indeed want to go ahead with the "
    "item as entered -- regardless of it already showing full payment.  If this is indeed what you want, indicate "
    "'yes'.  Otherwise, we'll return you to try a different item.");
const QString PaymentApproveLine = QStringLiteral(
    "With payment being indicated in full, you should approve of Wrenfield making this entry in the SalesJournal?");
const QString PaymentHardToImagine = QStringLiteral(
    "It's hard to imagine there'd be any valid reason for not allowing a SalesJournal entry reflecting full payment "
    "of the item, while making an entry in FundsJournal that supposedly accomplishes same.  Indeed, our only purpose "
    "in reviewing that proposed entry is to assist you in making sure of your intent (and to remind of work "
    "Wrenfield is doing in consequence).  Really, it is not optional to make the entries you've indicated, without "
    "allowing Wrenfield to make the corresponding SalesJournal entry that's proposed.  We'll return you now, to "
    "re-enter any applications of the current fund that you truly intend.");
const QString PaymentRatioRefusal = QStringLiteral(
    "You must enter the actual numeric ratio (i.e., a discount of 2% should be entered as '.02')");

// Rounds to the nearest cent instead of cutting off, because a typed 19.99 times 100 comes out
// just under 1999 in binary and would lose a cent. A text that is no number counts as 0.
qint64 paymentBoxCents(const QLineEdit* box)
{
    return std::llround(ConvertToNumber(box->text()).value_or(0) * 100.0);
}

} // namespace

// Registers itself on the window, which is how a second click on the function finds the dialogue
// already running.
FundsPaymentDialogue::FundsPaymentDialogue(frmFunds& window)
    : w_(&window)
{
    window.payment_ = this;
}

// The window may be destroyed before the dialogue, and the pointer is cleared only while it still
// names this one.
FundsPaymentDialogue::~FundsPaymentDialogue()
{
    if (w_ && w_->payment_ == this)
        w_->payment_ = nullptr;
}

// True once nothing more may be asked or written: the receipt was ended, a restart was requested,
// the window no longer exists, or another function was chosen. The test of w_ has to come before
// the option is read through it.
bool FundsPaymentDialogue::gone() const { return ended_ || restart_ || !w_ || !w_->optRcvPymnt->isChecked(); }

// Blocks until done() holds and returns true, or returns false when the dialogue is over. With
// `typed`, the hiding of the entry line also ends the wait. gone() is tested ahead of the other
// conditions because they read the window's controls, which may no longer exist.
bool FundsPaymentDialogue::wait(const std::function<bool()>& done, bool typed)
{
    waiting_ = true;
    ++waitsBegun_;
    waitUntil([&] { return gone() || (typed && w_->txtEnter->isHidden()) || done(); });
    waiting_ = false;
    if (gone())
        return false;
    // Esc on the entry line hid it: the receipt is given up.
    if (typed && w_->txtEnter->isHidden() && !done()) {
        // Reached only when the awaited box is still empty: a line hidden after its box was filled
        // counts as an answer, not as giving up.
        endWithReset();
        return false;
    }
    return true;
}

// Asks on the entry line and waits until `box` holds a text. The box must be empty beforehand, or
// the old text is taken at once as the answer. The caller reads the answer from the box itself.
bool FundsPaymentDialogue::prompt(const QString& text, const char* step, QLineEdit* box)
{
    w_->setInstruction(text, false);
    // The step names the question now open; takeDiscountedAmount, for one, acts only while it is
    // "GetAmount".
    w_->EntryStep = QString::fromLatin1(step);
    // The typing goes on here, whichever window the lookups left in front.
    w_->Show();
    w_->txtEnter->show();
    w_->txtEnter->setFocus();
    return wait([box] { return !box->text().isEmpty(); }, true);
}

// Looks among the forms already loaded, so a helper window that was never opened is not loaded
// just to be hidden.
void FundsPaymentDialogue::hideHelpers()
{
    for (const char* name : {"frmSlsEnter", "frmAR_Read"})
        if (Form* open = Form::findLoaded(QString::fromLatin1(name)); open && !open->isUnloaded())
            open->Hide();
}

void FundsPaymentDialogue::endWithReset()
{
    // Set before the reset, so that whatever the reset sets off already finds gone() true.
    ended_ = true;
    if (w_)
        w_->ResetFundsForm(nullptr);
}

// Returns true only when the dialogue is to be started over. startOver makes gone() true, the open
// wait returns false, and the steps unwind to here as Ended.
bool FundsPaymentDialogue::run()
{
    if (!takeReceipt())
        return restart_;
    // Again, from either step, leads to the next invoice with the applications taken so far kept
    // in receipt_; only Ended leaves the loop.
    for (;;) {
        Step step = takeApplication();
        // The list is ended: the ready question, which may send the user back to it.
        if (step == Step::Taken)
            step = readyToRecord();
        if (step == Step::Ended)
            return restart_;
    }
}

// Puts a yes-or-no question on the window's two option buttons. Nothing is returned when the
// dialogue ended before an answer, which callers must keep apart from No.
std::optional<bool> FundsPaymentDialogue::askOptions(const QString& text)
{
    frmFunds& w = *w_;
    w.setInstruction(text, false);
    w.EntryStep.clear();
    w.txtDtOut->clear();
    w.txtEnter->hide();
    for (QRadioButton* o : {w.optYes, w.optNo}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // is lifted for the moment. Otherwise the answer to the previous question would still be
        // checked and would answer this one.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
        o->show();
    }
    w.setFocus();
    // The entry line is hidden here, so the wait is told not to watch it; otherwise it would take
    // the hidden line for a receipt given up.
    const bool answered = wait([&w] { return w.optYes->isChecked() || w.optNo->isChecked(); }, false);
    if (!answered)
        return std::nullopt;
    const bool yes = w.optYes->isChecked();
    w.optYes->hide();
    w.optNo->hide();
    return yes;
}

// What the recording asks of the funds window and the sales entry window.
class FundsRecordingSide : public PaymentRecordingSide {
public:
    explicit FundsRecordingSide(FundsPaymentDialogue& dialogue)
        : d_(dialogue)
    {
    }
    std::optional<EdaAccountChoice> chooseEdaAccount(qint64 amountCents) override
    {
        return d_.ChooseEdaAccount(amountCents);
    }
    bool enterSalesLine(const QString& line) override { return d_.enterSalesLine(line); }
    bool recordSalesEntries() override
    {
        // With no sales entry window loaded there are no lines to record, and that counts as
        // success.
        auto* sales = qobject_cast<frmSlsEnter*>(Form::findLoaded(QStringLiteral("frmSlsEnter")));
        if (!sales || sales->isUnloaded())
            return true;
        return sales->RecordEntries();
    }
    bool abandoned() override { return d_.gone(); }

private:
    FundsPaymentDialogue& d_;
};

// Stores one line in the sales entry window without showing it. True only when the line was stored
// and the dialogue still stands afterwards, so a line stored as the receipt was being abandoned
// reports false.
bool FundsPaymentDialogue::enterSalesLine(const QString& line)
{
    frmFunds& w = *w_;
    frmSlsEnter& sales = SalesEntryOf(w.main_, w.station_);
    // EnterItem can put up messages of its own, during which the window may be closed, so it is
    // touched again only through this guard.
    const QPointer<frmSlsEnter> alive(&sales);
    sales.EnteringData(line);
    const bool stored = sales.EnterItem();
    if (alive && !gone())
        sales.Hide();
    return stored && !gone();
}

// Asks whether to record. No leads to a second question, whether to abort: No there goes back to
// the invoices with the receipt intact, and Yes resets the window.
FundsPaymentDialogue::Step FundsPaymentDialogue::readyToRecord()
{
    for (;;) {
        hideHelpers();
        const std::optional<bool> ready = askOptions(ReadyToRecordQuestion());
        if (!ready)
            return Step::Ended;
        if (!*ready) {
            const std::optional<bool> abort = askOptions(AbortPaymentQuestion());
            if (!abort)
                return Step::Ended;
            if (!*abort)
                return Step::Again;
            endWithReset();
            return Step::Ended;
        }
        w_->optYes->hide();
        w_->optNo->hide();
        FundsRecordingSide side(*this);
        // recording_ belongs to the dialogue and not to this loop, so another attempt after
        // BackToReady or BackToInvoices is handed the same state the earlier one left.
        const PaymentRecordingResult result = RecordReceivedPayment(w_->station_, receipt_, side, recording_);
        // Tested before the result is looked at: once the dialogue is over, the window may be gone
        // or in use by another function and must not be reset from here.
        if (gone())
            return Step::Ended;
        switch (result) {
        case PaymentRecordingResult::BackToReady: continue;
        case PaymentRecordingResult::BackToInvoices: return Step::Again;
        case PaymentRecordingResult::Recorded:
        case PaymentRecordingResult::Stopped:
            hideHelpers();
            endWithReset();
            return Step::Ended;
        }
    }
}

// Lets the user pick the account file that takes the EDA part of the receipt, and asks for
// approval on the window's options where one is needed. Nothing is returned for a cancelled box,
// an unreadable file, a No, or a dialogue that has ended.
std::optional<EdaAccountChoice> FundsPaymentDialogue::ChooseEdaAccount(qint64 amountCents)
{
    frmFunds& w = *w_;
    Station& station = w.station_;
    DialogHost& dialogs = *station.env.dialogs;
    QString folder = station.folders.NetDataFolder;
    // Drops trailing separators, so "/data/eda//" becomes "/data/eda"; the size test keeps a bare
    // "/" from becoming empty.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const std::optional<QString> chosen = dialogs.openFileName(EdaChooseTitle(), folder, FileBoxFilter(EdaFileFilter()));
    if (!chosen || chosen->isEmpty() || gone())
        return std::nullopt;
    EdaAccountChoice choice;
    choice.path = *chosen;
    bool existing = false;
    try {
        // An account out of reach is not taken for a new one: the choice is refused, told.
        existing = FileIsThere(choice.path);
        if (existing) {
            const EdaAccountSummary summary = ReadEdaAccountSummary(station, choice.path);
            choice.count = summary.count;
            // The balance is needed only for the question about changing it, which is not asked
            // for an amount of zero or less.
            if (summary.count > 0 && amountCents > 0)
                choice.balanceCents = AmountCents(double(summary.balance));
        }
    } catch (const FileError& e) {
        dialogs.tell(EdaAccountRefusal(choice.path, e.number(), e.description(), e.detail()));
        return std::nullopt;
    }
    // An account that already has entries and receives nothing is taken without a question: with a
    // count of 3 and an amount of -500 cents the choice returns here.
    if (choice.count > 0 && amountCents <= 0)
        return choice;
    QFont font = w.lblInstrct->font();
    const double points = font.pointSizeF();
    // The question about a new account is shown in smaller type; the size saved in `points` is put
    // back after the answer.
    if (choice.count == 0) {
        font.setPointSizeF(8.25);
        w.lblInstrct->setFont(font);
    }
    const std::optional<bool> yes = askOptions(choice.count > 0 ? EdaBalanceChangeQuestion(choice.balanceCents, amountCents)
                                                                : NewEdaAccountQuestion(amountCents));
    // Tests the window alone and not gone(), because the label's font has to be restored even when
    // the dialogue has ended but the window lives on.
    if (!w_)
        return std::nullopt;
    font.setPointSizeF(points);
    w.lblInstrct->setFont(font);
    if (!yes || !*yes)
        return std::nullopt;
    // The file is created only after a Yes. An existing file without entries gets the same
    // question but is not created again.
    if (!existing) {
        try {
            CreateEdaAccount(station, choice.path);
        } catch (const FileError& e) {
            dialogs.tell(EdaAccountRefusal(choice.path, e.number(), e.description(), e.detail()));
            return std::nullopt;
        }
    }
    return choice;
}

// Collects kind, payer, serial number and amount into receipt_, then readies the list area for the
// lines of the applications. False means the dialogue ended on the way.
bool FundsPaymentDialogue::takeReceipt()
{
    frmFunds& w = *w_;
    w.ResetFundsForm(w.optRcvPymnt);
    w.cmdRdcArea->hide();
    w.cmdAdd->hide();
    w.filling_ = true;
    w.txtDtIn->setText(FormatDate(w.station_.env.clock->today(), QStringLiteral("mm/dd/yy")));
    w.txtInv->setText(QStringLiteral("00000"));
    // These boxes double as the answers prompt() waits for, so a text left over from earlier work
    // would be accepted before the user typed anything.
    for (QLineEdit* box : {w.txtNm, w.txtKnd, w.txtAmnt, w.txtDtOut, w.txtEnter})
        box->clear();
    w.filling_ = false;
    w.txtAmnt->setStyleSheet(QString());

    w.optKindAll->hide();
    w.optKindOther->hide();
    w.frmKind->show();
    if (!wait([&w] { return w.optChck->isChecked() || w.optCsh->isChecked() || w.optBnkcrd->isChecked(); }, false))
        return false;
    // The wait guarantees that one of the three options is checked, so what is neither check nor
    // cash is a bank card.
    receipt_.kind = w.optChck->isChecked() ? QStringLiteral("K") : w.optCsh->isChecked() ? QStringLiteral("C")
                                                                                          : QStringLiteral("B");
    if (!prompt(QStringLiteral("Enter the name of paying party."), "GetName", w.txtNm))
        return false;
    receipt_.payer = w.txtNm->text();
    receipt_.dateIn = toStoredDate(w.station_.env.clock->today());
    // Only a check has a serial number. It is typed into the kind box, so it must be read before
    // that box is overwritten with the text for kind and serial.
    if (receipt_.kind == QLatin1String("K")) {
        if (!prompt(QStringLiteral("Enter the serial number on the check"), "GetSerial", w.txtKnd))
            return false;
        receipt_.serial = PaymentSerialNumber(w.txtKnd->text());
    }
    w.txtKnd->setText(FundsKindText(receipt_.kind, receipt_.serial));
    if (!prompt(QStringLiteral("What is the amount of this payment (add '+' if payment is discounted)"), "GetAmount",
                w.txtAmnt))
        return false;
    // For a discounted payment the box holds the figure takeDiscountedAmount put there, while
    // faceCents keeps the amount written on the payment. All of it is available at first: 250.00
    // gives 25000 cents in both fields, and accept() then lowers remainingCents alone.
    receipt_.amountCents = paymentBoxCents(w.txtAmnt);
    receipt_.remainingCents = receipt_.amountCents;
    w.PlaceEditRow(1, 0);
    // The edit row lies over the top of the list, so two blank lines are printed to bring the
    // application lines out below it.
    w.canvas().print(QString());
    w.canvas().print(QString());
    w.update();
    return true;
}

// Runs while the "GetAmount" prompt is still waiting, and is ignored at any other step. Filling
// txtAmnt at the end is what releases that prompt; returning earlier leaves the question open.
// `face` must be a text that ConvertToNumber can read.
void FundsPaymentDialogue::takeDiscountedAmount(const QString& face)
{
    if (!w_ || waiting_ == false || w_->EntryStep != QLatin1String("GetAmount"))
        return;
    DialogHost& dialogs = *w_->station_.env.dialogs;
    std::optional<PaymentDiscount> discount;
    while (!discount) {
        const std::optional<QString> typed = dialogs.inputBox(QStringLiteral("Enter the discount ratio applied"));
        const std::optional<double> ratio = typed ? ConvertToNumber(*typed) : std::nullopt;
        // Cancel or a text that is no number gives up the discount. A number that
        // DiscountedReceipt rejects is explained and asked for again.
        if (!ratio || !w_)
            return;
        discount = DiscountedReceipt(*ConvertToNumber(face), *ratio);
        if (!discount)
            dialogs.tell(PaymentRatioRefusal);
    }
    if (dialogs.message(DiscountNotice(*discount), Buttons::OkCancel) != Answer::Ok || !w_)
        return;
    receipt_.faceCents = discount->faceCents;
    // Windows colour values keep red in the lowest byte, so this is red and marks the figure as
    // computed, not typed. takeReceipt removes the colour for the next receipt.
    w_->txtAmnt->setStyleSheet(QStringLiteral("color: %1;").arg(windowsColor(0x0000FF).name()));
    // Set last, since a non-empty box counts as the answer; 10204 cents appear as "102.04".
    w_->txtAmnt->setText(FormatNumber(double(discount->pseudoCents) / 100.0, QStringLiteral("########0.00")));
}

// Takes one invoice from its number to the accepted line. Taken means the list was ended, Again
// that the next invoice is to be asked for, whether this one was accepted or dropped. The
// application stays local until accept() appends it, so the earlier returns need nothing undone in
// receipt_.
FundsPaymentDialogue::Step FundsPaymentDialogue::takeApplication()
{
    frmFunds& w = *w_;
    DialogHost& dialogs = *w.station_.env.dialogs;
    try {
        hideHelpers();
        w.txtDtOut->clear();
        w.optYes->hide();
        w.optNo->hide();
        if (!prompt(QStringLiteral("Indicate an invoice this payment should be applied to (or hit Esc to terminate "
                                   "this sequence)."),
                    "GetInvNmbr", w.txtDtOut))
            return Step::Ended;
        const QString typed = w.txtDtOut->text();
        // A text that is no invoice number is the sign that the list is finished, not an error to
        // report.
        if (!IsInvoiceNumber(typed)) {
            w.txtDtOut->clear();
            return Step::Taken;
        }
        if (IsInvoiceApplied(receipt_.applications, typed)) {
            dialogs.tell(PaymentDuplicateInvoice);
            return Step::Again;
        }
        // Tested before anything is looked up or appended, so the list cannot grow past the
        // maximum.
        if (receipt_.applications.size() >= MaxPaymentApplications) {
            dialogs.tell(PaymentListFull);
            return Step::Again;
        }
        PaymentApplication application;
        std::optional<ShownReceivableBoxes> shown;
        frmAR_Read& browser = ReceivablesBrowserOf(w.main_, w.station_);
        // Message boxes follow in which the browser may be closed; its boxes are read after the
        // question only if it still exists.
        const QPointer<frmAR_Read> browserAlive(&browser);
        const bool found = browser.LookUpInvoice(typed.toInt());
        if (gone())
            return Step::Ended;
        if (!found) {
            Sound::Beep();
            if (dialogs.message(PaymentInvoiceNotFound, Buttons::YesNoCancel, Icon::None, QString(), 1) != Answer::Yes)
                return Step::Again;
        } else {
            browser.Show();
            // Worked out from the total and paid-to-date boxes as the user sees them, so the
            // questions agree with the window on show.
            const qint64 due = ShownBalanceDueCents(browser.txtTtlSld->text(), browser.txtPdToDt->text());
            w.lblInstrct->clear();
            w.txtEnter->hide();
            if (due <= 0) {
                Sound::Beep();
                if (dialogs.message(PaymentNothingOwing, Buttons::YesNoCancel) != Answer::Yes)
                    return Step::Again;
            } else {
                if (dialogs.message(QStringLiteral("Is this the correct receivable?"), Buttons::YesNoCancel) !=
                    Answer::Yes)
                    return Step::Again;
                if (!browserAlive)
                    return Step::Again;
                w.optYes->hide();
                w.optNo->hide();
                // The boxes are gathered here, while the browser still shows the approved
                // receivable, because the final sales line is built from them after further
                // questions.
                shown = ShownReceivableBoxes{browser.txtRcrdNmbr->text(), browser.txtInvNmbr->text(),
                                             browser.txtNm->text(),       browser.txtTech->text(),
                                             browser.txtMerchSld->text(), browser.txtPtsSld->text(),
                                             browser.txtSCllSld->text(),  browser.txtLbrSld->text(),
                                             browser.txtTtlSld->text(),   browser.txtPdToDt->text()};
                application.ItemRcrd = shown->recordNumber.toLongLong();
                application.ItemInv = shown->invoice;
                application.AppBalDue = due;
            }
        }
        if (gone())
            return Step::Ended;
        // `shown` is empty when the user insisted on an invoice not found or with nothing owing.
        // The typed number then stands for the item, and both the offer to pay the balance and the
        // final sales line are skipped.
        if (!shown)
            application.ItemInv = typed;
        const Credit credit = applyAmount(application, shown.has_value());
        if (credit == Credit::Ended || gone())
            return Step::Ended;
        if (credit == Credit::Back) {
            hideHelpers();
            return Step::Again;
        }
        // Full payment of a receivable needs its sales line approved and stored before the
        // application is accepted; a partial payment goes straight on.
        if (credit == Credit::FullPayment && shown && !proposeFinalLine(*shown))
            return gone() ? Step::Ended : Step::Again;
        return accept(application);
    } catch (const FileError& e) {
        // A file failure costs only the invoice in hand: the receipt and the applications already
        // accepted remain, and the next number is asked for.
        if (!w_)
            return Step::Ended;
        dialogs.tell(CollectingErrorMessage(e.number(), e.description()));
        return gone() ? Step::Ended : Step::Again;
    }
}

// Settles how much of the receipt goes to the item (AppFrmChk) and what difference goes to the EDA
// file (AppToEda), which may be negative. Back drops the invoice; Ended means the dialogue is
// over.
FundsPaymentDialogue::Credit FundsPaymentDialogue::applyAmount(PaymentApplication& a, bool hasReceivable)
{
    frmFunds& w = *w_;
    DialogHost& dialogs = *w.station_.env.dialogs;
    const qint64 due = a.AppBalDue;
    // Offered only when the remainder covers the balance, as 15000 cents left against 10000 due.
    // Yes credits exactly the balance, No goes on to a typed amount, and Cancel drops the invoice.
    if (hasReceivable && receipt_.remainingCents >= due) {
        const Answer answer = dialogs.message(BalanceAvailableQuestion(due), Buttons::YesNoCancel);
        if (answer == Answer::Yes) {
            a.AppFrmChk = due;
            a.AppToEda = 0;
            return Credit::FullPayment;
        }
        if (answer != Answer::No)
            return Credit::Back;
    }
    for (;;) {
        if (gone())
            return Credit::Ended;
        w.txtDtOut->clear();
        if (!prompt(AmountToCreditPrompt(due), "GetAppAmount", w.txtDtOut))
            return Credit::Ended;
        const qint64 amount = paymentBoxCents(w.txtDtOut);
        // A `continue` inside this switch belongs to the surrounding loop and asks for the amount
        // again.
        switch (DecideAmountToCredit(amount, due, receipt_.remainingCents)) {
        case CreditDecision::Refused:
            Sound::Beep();
            dialogs.tell(AmountNotAcceptable(receipt_.remainingCents));
            continue;
        case CreditDecision::Surplus: {
            const Answer answer = dialogs.message(SurplusQuestion(amount, due), Buttons::YesNoCancel);
            if (answer == Answer::Yes) {
                // The whole typed amount leaves the receipt: 120.00 against 100.00 due gives 12000
                // from the receipt, of which 2000 goes to EDA.
                a.AppFrmChk = amount;
                a.AppToEda = amount - due;
                return Credit::FullPayment;
            }
            if (answer == Answer::No)
                continue;
            return Credit::Back;
        }
        // The answers differ from those for a surplus: here No accepts a partial payment and
        // Cancel asks for the amount again, while there No asks again and Cancel drops the
        // invoice.
        case CreditDecision::Shortfall: {
            const Answer answer = dialogs.message(ShortfallQuestion(amount, due), Buttons::YesNoCancel);
            if (answer == Answer::Yes) {
                // A short amount accepted as full payment: 95.00 against 100.00 due takes 9500 and
                // puts -500 to EDA. With No the same 9500 is only a partial payment and EDA is
                // left at 0.
                a.AppFrmChk = amount;
                a.AppToEda = amount - due;
                return Credit::FullPayment;
            }
            if (answer == Answer::No) {
                a.AppFrmChk = amount;
                a.AppToEda = 0;
                return Credit::Partial;
            }
            continue;
        }
        case CreditDecision::Exact:
            a.AppFrmChk = due;
            a.AppToEda = 0;
            return Credit::FullPayment;
        }
    }
}

// Shows the sales line for the final payment in its window and asks for approval. True only for a
// Yes whose line was stored; No is answered with an explanation, Cancel with nothing, and both
// make the caller drop the application.
bool FundsPaymentDialogue::proposeFinalLine(const ShownReceivableBoxes& shown)
{
    frmFunds& w = *w_;
    DialogHost& dialogs = *w.station_.env.dialogs;
    frmSlsEnter& sales = SalesEntryOf(w.main_, w.station_);
    const QPointer<frmSlsEnter> salesAlive(&sales);
    sales.EnteringData(FinalPaymentLine(shown));
    sales.Show();
    const Answer answer = dialogs.message(PaymentApproveLine, Buttons::YesNoCancel);
    // The sales window may have been closed while the question stood, and without it there is
    // nothing to enter the line into.
    if (gone() || !salesAlive)
        return false;
    if (answer == Answer::No)
        dialogs.tell(PaymentHardToImagine);
    // A line the window refuses (with its own messages) is no final payment: the
    // application is dropped.
    const bool stored = answer == Answer::Yes && sales.EnterItem();
    if (gone())
        return false;
    hideHelpers();
    return stored;
}

// Takes the application's amount off the receipt, adds it to the list and prints its line. It
// always asks for the next invoice afterwards, even at a remainder of zero, unless the receipt was
// overdrawn.
FundsPaymentDialogue::Step FundsPaymentDialogue::accept(const PaymentApplication& application)
{
    frmFunds& w = *w_;
    DialogHost& dialogs = *w.station_.env.dialogs;
    receipt_.remainingCents -= application.AppFrmChk;
    // The remainder may fall below zero by up to PaymentOverrunCents. Beyond that the whole
    // receipt is ended, not just this application, which is never appended.
    if (receipt_.remainingCents < -PaymentOverrunCents) {
        Sound::Beep();
        dialogs.tell(OverdrawnReceiptMessage(receipt_.remainingCents));
        hideHelpers();
        endWithReset();
        return Step::Ended;
    }
    receipt_.applications.append(application);
    Canvas& c = w.canvas();
    if (receipt_.applications.size() > PaymentLinesOnShow) {
        w.clearListArea();
        c.print(QString());
        c.print(QString());
    }
    // The remainder is already reduced here, so the line shows what is left after this
    // application: 25000 cents less 10000 prints as 15000 available.
    const PaymentLineTexts line = PaymentLine(application, receipt_.remainingCents);
    c.print(line.applied, false);
    c.printAtColumn(19, line.invoice);
    c.printAtColumn(58, line.available, true);
    w.update();
    return Step::Again;
}

// The function's click: the dialogue runs once the click is over, so that nothing of
// the click is left under it; choosing the function again while it waits starts it over.
void frmFunds::optRcvPymnt_Click()
{
    // Two dialogues must not wait on the same controls, so the running one is told to unwind; its
    // run() then returns true and the loop below makes a new one.
    if (payment_) {
        payment_->startOver();
        return;
    }
    // With the window as context object, Qt drops the call if the window is destroyed before it
    // comes due.
    QTimer::singleShot(0, this, [this] {
        const QPointer<frmFunds> self(this);
        bool again = true;
        // The window can be destroyed during run(), so `self` is tested before the option is read.
        while (again && self && self->optRcvPymnt->isChecked()) {
            // Made anew on each pass, so a restart begins with an empty receipt, and the old
            // dialogue has unregistered itself before the next one registers.
            FundsPaymentDialogue dialogue(*self);
            again = dialogue.run();
        }
    });
}

} // namespace wf
