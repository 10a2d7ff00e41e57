// The funds window's two dialogues of input boxes: moving part of an invoice's
// application to another invoice, and documenting a refund made to a customer.

#include "journals/ui/frmfunds.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "shell/ui/mainwindow.h"
#include "jobs/joblookups.h"
#include "journals/fundsdivert.h"
#include "journals/fundsjournal.h"
#include "platform/dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

// An answer of an input box: nothing for Cancel or an empty text.
std::optional<QString> answerTo(DialogHost& dialogs, const QString& prompt)
{
    std::optional<QString> typed = dialogs.inputBox(prompt);
    if (!typed || typed->isEmpty())
        return std::nullopt;
    return typed;
}

// An invoice number asked until one is typed (nothing for no answer), with its text.
struct TypedInvoice {
    qint32 number = 0;
    QString typed;
};
std::optional<TypedInvoice> askInvoiceNumber(DialogHost& dialogs, const QString& prompt)
{
    for (;;) {
        const std::optional<QString> typed = answerTo(dialogs, prompt);
        if (!typed)
            return std::nullopt;
        if (const std::optional<qint32> number = TypedInvoiceNumber(*typed))
            return TypedInvoice{*number, *typed};
    }
}

// The name CheckJobForSalesEntry hands back for the placeholder "Cust": the job's
// short name, "Cust" itself when the short name begins with it; nothing when no job
// is found.
std::optional<QString> jobNameForInvoice(Station& station, qint32 invoice)
{
    qint32 job = invoice;
    QString name = QStringLiteral("Cust");
    bool recorded = false;
    bool notCompleted = false;
    bool archived = false;
    CheckJobForSalesEntry(station, job, name, recorded, notCompleted, archived);
    if (job == 0)
        return std::nullopt;
    return name;
}

// The window as every way out of a dialogue leaves it: neutral, no function chosen.
struct NeutralAtEnd {
    QPointer<frmFunds> window;
    void operator()() const
    {
        if (window)
            window->ResetFundsForm(nullptr);
    }
};

// The window reset with the dialogue's option kept chosen and "ReduceArea" hidden.
NeutralAtEnd beginDialogue(frmFunds& window, QRadioButton* kept)
{
    window.ResetFundsForm(kept);
    window.cmdRdcArea->hide();
    return {&window};
}

} // namespace

void frmFunds::DivertApplication()
{
    Station& station = station_;
    DialogHost& dialogs = *station.env.dialogs;
    const NeutralAtEnd finish = beginDialogue(*this, optDivert);
    if (!AskManagerPassword(station, false))
        return finish();

    // The source invoice and what it holds among the newest records, 1000 more each time
    // the user asks to search further.
    const std::optional<TypedInvoice> typedSource =
        askInvoiceNumber(dialogs, QStringLiteral("Enter the invoice number you wish to move an application from."));
    if (!typedSource)
        return finish();
    const qint32 source = typedSource->number;
    const QString sourceTyped = typedSource->typed;
    InvoiceFunds credited;
    InvoiceFunds target;
    qint32 targetNumber = 0;
    QString targetTyped;
    QString targetName;
    Currency amount;
    try {
        qint64 scanned = FundsDivertScanStep;
        credited = SumFundsForInvoice(station, source, scanned);
        while (credited.name.isEmpty()) {
            if (dialogs.message(DivertSearchFurtherQuestion(scanned), Buttons::YesNoCancel) == Answer::Yes) {
                scanned += FundsDivertScanStep;
                credited = SumFundsForInvoice(station, source, scanned);
                continue;
            }
            if (dialogs.message(DivertUnverifiedQuestion(), Buttons::YesNoCancel) != Answer::Yes)
                return finish();
            const std::optional<QString> name =
                answerTo(dialogs, QStringLiteral("Enter the name on the source invoice."));
            if (!name)
                return finish();
            credited = {Currency{}, *name};
        }

        for (;;) {
            const std::optional<QString> typed = answerTo(dialogs, DivertAmountQuestion(credited.total, credited.name));
            if (!typed)
                return finish();
            if (const std::optional<Currency> read = ReadDivertAmount(*typed)) {
                amount = *read;
                break;
            }
        }

        const std::optional<QString> typed =
            answerTo(dialogs, QStringLiteral("Enter the invoice # you wish to move this amount to."));
        const std::optional<qint32> number = typed ? TypedInvoiceNumber(*typed) : std::nullopt;
        if (!number)
            return finish();
        targetNumber = *number;
        targetTyped = *typed;
        target = SumFundsForInvoice(station, targetNumber, FundsDivertScanStep);
    } catch (const FileError& e) {
        tellFailure(e, station.paths.FndsJrnlPath);
        return finish();
    }
    targetName = target.name.trimmed();
    if (targetName.isEmpty()) {
        try {
            targetName = jobNameForInvoice(station, targetNumber).value_or(QString());
        } catch (const FileError& e) {
            tellFailure(e, station.paths.WipFilePath);
            return finish();
        }
    }
    if (targetName.trimmed().isEmpty()) {
        const std::optional<QString> name = answerTo(dialogs, QStringLiteral("Enter the name on this new invoice."));
        if (!name)
            return finish();
        targetName = *name;
    }
    if (dialogs.message(DivertConfirmQuestion(targetTyped, targetName, target.total, amount), Buttons::YesNoCancel) !=
        Answer::Yes)
        return finish();

    // Both records in one write, or neither.
    const MoneyApplicationTransfer pair = MakeApplicationDivert(toStoredDate(station.env.clock->today()), source,
                                                                credited.name, targetNumber, targetName, amount);
    try {
        AppendMoneyApplicationTransfer(station, pair);
    } catch (const FileError& e) {
        TellRecordWriteFailure(station, station.paths.FndsJrnlPath, e);
        return finish();
    }
    const std::pair<qint32, QString> notes[] = {
        {source, DivertMovedHistoryText(amount, targetTyped)},
        {targetNumber, DivertReceivedHistoryText(amount, sourceTyped)},
    };
    for (const auto& [invoice, text] : notes) {
        try {
            main_.formRequests().addJobHistoryLine(station, invoice, text);
        } catch (const FileError& e) {
            TellRecordWriteFailure(station, station.paths.WipFilePath, e);
        }
    }
    finish();
}

void frmFunds::DocumentRefund()
{
    Station& station = station_;
    DialogHost& dialogs = *station.env.dialogs;
    const NeutralAtEnd finish = beginDialogue(*this, optRefund);

    const std::optional<TypedInvoice> typedInvoice =
        askInvoiceNumber(dialogs, QStringLiteral("Enter the invoice number this refund pertains to."));
    if (!typedInvoice)
        return finish();
    const qint32 invoice = typedInvoice->number;
    txtInv->setText(typedInvoice->typed);
    std::optional<QString> jobName;
    try {
        jobName = jobNameForInvoice(station, invoice);
    } catch (const FileError& e) {
        tellFailure(e, station.paths.WipFilePath);
        return finish();
    }
    if (!jobName) {
        jobName = answerTo(dialogs, QStringLiteral("Enter the customer's name."));
        if (!jobName)
            return finish();
    }
    txtNm->setText(*jobName);

    std::optional<QString> amount;
    for (;;) {
        const std::optional<QString> typed = answerTo(dialogs, QStringLiteral("Enter the amount refunded"));
        if (!typed)
            return finish();
        if ((amount = RefundAmountText(*typed)))
            break;
    }
    txtAmnt->setText(*amount);
    txtKnd->setText(QStringLiteral("Refund given"));
    txtDtIn->setText(FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy")));
    PlaceEditRow(1, 0);

    // Yes saves as Enter on the row does; No and Cancel go the way of Esc on the row,
    // whose question can still save it.
    if (dialogs.message(QStringLiteral("Confirm if this is your intended entry."), Buttons::YesNoCancel) ==
        Answer::Yes)
        RecordEditedFundsItem();
    else if (finish.window)
        editRowEscape();
    finish();
}

} // namespace wf
