/*
 * Collects and checks the billing details of a sale that is to become a receivable. takeRequest
 * stores the sale and must run before ShowModal, whose Form_Activate fills the boxes from it.
 * cmdOK_Click checks the boxes, adds a record to ArSession and sets ArInputConfirmed; Cancel
 * clears that flag and adds nothing. Both then hide the dialog, which ends the wait in ShowModal.
 * RecordEntries is a separate, later step that passes the gathered entries on to be recorded.
 */
#include "journals/ui/frmarinput.h"

#include "callsheets/callsheetfields.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/grid.h"
#include "files/ponumber.h"
#include "files/streets.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "startup/hvcabbreviations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wf {

namespace {

// A top-level form's Top counts from the screen's top, an MDI child's from the top of
// the main window's child area, which lies this far below it.
constexpr int MdiAreaTop = 1040;

QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width, double height)
{
    auto* l = new QLabel(caption, parent);
    placeTwips(l, left, top, width, height);
    return l;
}

// A maxLength of 0 sets no limit of its own and leaves the line edit's default. The other boxes
// get their limit here, which box_KeyPress uses to know when a box is full.
QLineEdit* box(QWidget* parent, const char* name, int maxLength, const QFont& font, double left, double top,
               double width)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    b->setFont(font);
    placeTwips(b, left, top, width, 315);
    return b;
}

// Form_Activate puts one of these two texts in Label5, depending on whether the client is a
// high-volume one.
const QString HvcInstruction = QStringLiteral(
    "Since this is designated as a HighVolumeCompany, ordinary dunning letters won't be sent.  Thus, our "
    "information is formatted somewhat differently.");
const QString DunningInstruction = QStringLiteral(
    "Assure items are in a form suitable for formal dunning letter use (upper and lower case, last name first for "
    "personal name, etc.)");

} // namespace

frmARInput::frmARInput(MainWindow& main, Station& station, const Form* salesEntry)
    : Form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint)
    , main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmARInput"));
    setCaption(QStringLiteral("Info for Accounts Receivable File"));
    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);

    const QFont fixed(mapFontFamily(QStringLiteral("Courier New")), 10);
    label(this, QStringLiteral("Billing name and mailing address, including zip code"), 120, 90, 5000, 240);
    // The limits are the record's own field widths, so no typed text can be longer than the field
    // it is meant for.
    txtCstmrNm = box(this, "txtCstmrNm", AccountsReceivableRecord::NameWidth, fixed, 120, 345, 4000);
    txtCstmrAddrs = box(this, "txtCstmrAddrs", AccountsReceivableRecord::AddressWidth, fixed, 120, 675, 4000);
    txtCstmrCty = box(this, "txtCstmrCty", AccountsReceivableRecord::CityStateZipWidth, fixed, 120, 1005, 4000);
    label(this, QStringLiteral("Attn designee, or salutation:"), 120, 1440, 2640, 240);
    txtSalute = box(this, "txtSalute", AccountsReceivableRecord::SalutationWidth, fixed, 2820, 1395, 2400);
    label(this, QStringLiteral("Amnt Pd to date:"), 120, 1845, 1500, 240);
    txtPaid = box(this, "txtPaid", 12, fixed, 1680, 1800, 1500);
    label(this, QStringLiteral("Date completed:"), 120, 2250, 1500, 240);
    txtCmpltnDt = box(this, "txtCmpltnDt", 0, font(), 1680, 2205, 1500);

    cmdOK = new QPushButton(QStringLiteral("Okay"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 4560, 1800, 1320, 360);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 4560, 2205, 1320, 360);

    Label5 = label(this, QString(), 120, 2700, 5760, 840);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Never shown: it carries the amount found paid, as text, from takeRequest to foundPaid.
    lblPaid = label(this, QString(), 0, 0, 0, 0);
    lblPaid->setObjectName(QStringLiteral("lblPaid"));
    lblPaid->hide();

    // All six boxes share two handlers, each told which box it serves.
    for (QLineEdit* b : {txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtSalute, txtPaid, txtCmpltnDt}) {
        on(b).keyDown = [this, b](int& KeyCode, int Shift) { box_KeyDown(b, KeyCode, Shift); };
        on(b).keyPress = [this, b](int& KeyAscii) { box_KeyPress(b, KeyAscii); };
    }
    // Arrow keys would otherwise move the focus off the button, as Qt does for push buttons.
    on(cmdOK).keyDown = [this](int& KeyCode, int Shift) {
        Q_UNUSED(Shift);
        if (KeyCode == vk::Left || KeyCode == vk::Right || KeyCode == vk::Up || KeyCode == vk::Down)
            KeyCode = 0;
    };
    // Of the typed characters just Enter confirms; the rest, the space among them, are dropped.
    // Mouse clicks arrive through the clicked signal below.
    on(cmdOK).keyPress = [this](int& KeyAscii) {
        if (KeyAscii == vk::Return) {
            KeyAscii = 0;
            cmdOK_Click();
            return;
        }
        KeyAscii = 0;
    };
    on(cmdCancel).keyPress = [this](int& KeyAscii) {
        if (KeyAscii == vk::Return) {
            KeyAscii = 0;
            cmdCancel_Click();
        }
    };
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Escape is the Cancel button's wherever the focus is.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        Q_UNUSED(Shift);
        if (KeyCode == vk::Escape) {
            KeyCode = 0;
            cmdCancel_Click();
        }
    };

    // Places the dialog 700 to the right of the sales entry window and 1800 below its top. For an
    // MDI child with a Top of 500 that is 500 + 1040 + 1800 = 3340; without a sales entry it is
    // 700 and 1800 from the screen's corner.
    setLeft((salesEntry ? salesEntry->Left() : 0) + 700);
    setTop((salesEntry ? salesEntry->Top() + (salesEntry->isMdiChild() ? MdiAreaTop : 0) : 0) + 1800);
}

// Returns once the dialog is hidden; ArInputConfirmed then tells how it ended. Form_Activate can
// itself hide the dialog, for a missing P.O. number or in a demo, so the wait may start with it
// already hidden.
void frmARInput::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    Show();
    Form_Activate();
    waitUntilHidden(this);
}

// A negative Pointer marks an archived job, whose text comes from the other record.
QString frmARInput::jobText(int field) const
{
    return SaleJob.Pointer < 0 ? jobTextOf(SaleJob.Archived, field) : jobTextOf(SaleJob.Current, field);
}

// Text that is no number counts as nothing paid.
double frmARInput::foundPaid() const
{
    return ConvertToNumber(lblPaid->text()).value_or(0);
}

// Refills every box from the stored sale, so nothing typed for an earlier sale is left over. The
// client's kind then decides the name's form, the salutation, the instruction and where the focus
// starts.
void frmARInput::Form_Activate()
{
    // Names and addresses are typed in mixed case here; hideEvent turns upper-case entry back on.
    ProgramKeyboardState().setUpperCaseEntry(false);
    const QString customerName = jobText(0);
    const QString customerAddress = jobText(1);
    txtCstmrNm->setText(ProperCase(GetTextBeforeDoubleBlank(customerName)));
    // A missing and an empty grid reference both mean there is none. Where there is one it is
    // taken to be the address's last word and dropped, as cmdOK_Click refuses a grid reference in
    // an ordinary client's mailing address.
    const bool gridded = !TryExtractGridReference(customerAddress).value_or(QString()).isEmpty();
    txtCstmrAddrs->setText(ProperCase(gridded ? RemoveLastWord(customerAddress) : customerAddress));
    // A bill goes out without the zone tag the street insertion keeps in the job's city line.
    txtCstmrCty->setText(BillingCityLine(CityLineWithoutZoneTag(GetTextBeforeTripleBlank(jobText(2)))));
    // Nothing found paid leaves the box empty instead of showing 0. An ordinary client's entry is
    // refused with an empty box, so the amount must then be typed on purpose, even a zero.
    const double found = foundPaid();
    txtPaid->setText(found == 0 ? QString() : QString::number(found));

    const HvcAbbreviationTable& table = station_.HvcAbbreviations;
    if (IsHighVolumeClient(table, txtCstmrNm->text())) {
        // The name is built again from Cust, keeping the table's codes as abbreviations, and the
        // job's P.O. number follows in brackets: number 4417 adds " [4417]".
        QString name = ProperCaseWithAbbreviation(
            Cust, [&table](const QString& code) { return IsHvcAbbreviation(table, code); });
        const QString po = ExtractPoNumber(customerName);
        if (!po.isEmpty()) {
            // A job name that ends in "#" with no number after it stops the entry.
            name += QStringLiteral(" [") + po + QStringLiteral("]");
        } else if (customerName.trimmed().endsWith(QLatin1Char('#'))) {
            station_.env.dialogs->tell(
                QStringLiteral("It appears the billing on this item is setup to require a P.O. #, and that in fact "
                               "you've failed to provide one.  You'll need to correct this (within the item's "
                               "JobRecord) before it will be accepted for entry as a completed sale."),
                Icon::Information, QStringLiteral("P.O. # missing from JobRecord"));
            // Hiding must come before the job is shown, because an application-modal dialog keeps
            // input from the program's other windows. The cleared flag tells the caller that no
            // entry was made.
            Hide();
            main_.formRequests().showJob(station_, Inv, this);
            ArInputConfirmed = false;
            return;
        }
        txtCstmrNm->setText(name);
        txtSalute->setText(QStringLiteral("Accounting"));
        // With a payment already filled in there is nothing left to type, so the focus goes
        // straight to Okay.
        const double paid = ConvertToNumber(txtPaid->text()).value_or(0);
        (paid != 0 ? static_cast<QWidget*>(cmdOK) : txtPaid)->setFocus();
        Label5->setText(HvcInstruction);
    } else {
        // An ordinary client's salutation can't be derived from the job, so it starts empty with
        // the focus on it.
        txtSalute->clear();
        txtSalute->setFocus();
        Label5->setText(DunningInstruction);
    }
    txtCmpltnDt->setText(FormatDate(ProposedCompletionDate(station_.env.clock->today()), QStringLiteral("mm/dd/yy")));

    // In a demo the dialog confirms itself after a short wait. It may have been closed during that
    // wait, hence the test before pressing Okay.
    if (main_.values.DemoRunning) {
        station_.wait.WaitTicks(5);
        if (isVisible())
            cmdOK_Click();
    }
}

// A null focus leaves the focus where it is, as when several boxes could be at fault.
void frmARInput::refuse(const QString& message, QWidget* focus)
{
    station_.env.dialogs->tell(message);
    if (focus)
        focus->setFocus();
}

// Checks run one at a time, each refusal leaving the dialog open, and a record is built after the
// last has passed. A high-volume client skips the tests for empty boxes, city line and grid
// reference; the amount and date tests hold for everyone.
void frmARInput::cmdOK_Click()
{
    const HvcAbbreviationTable& table = station_.HvcAbbreviations;
    const QString name = txtCstmrNm->text();
    // Decided from the name as it now stands in the box, by its first three or two characters, so
    // editing the name can change which checks apply.
    const bool hvc = IsHvcAbbreviation(table, name.left(3)) || IsHvcAbbreviation(table, name.left(2));
    if (!hvc) {
        for (const QLineEdit* b : {txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtSalute, txtPaid, txtCmpltnDt}) {
            if (b->text().trimmed().isEmpty()) {
                refuse(QStringLiteral("Sorry, you have to fill-in all the boxes.  Please try again."), nullptr);
                return;
            }
        }
        if (!IsCompleteCityLine(txtCstmrCty->text())) {
            refuse(QStringLiteral("Sorry, you must have a complete city, state and zip (be sure what you do have is "
                                  "in correct, normal format, with comma after city name, etc.)."),
                   txtCstmrCty);
            return;
        }
        if (IsGridReferenceInMailingAddress(txtCstmrAddrs->text())) {
            refuse(QStringLiteral("It looks like you may have street coordinate info in the address line (i.e., "
                                  "there's a '[' character there), which is not appropriate for a MAILING address.  "
                                  "Please correct."),
                   txtCstmrAddrs);
            return;
        }
    }
    const std::optional<double> typed = ConvertToNumber(txtPaid->text());
    if (!typed) {
        refuse(QStringLiteral("Sorry, you must have an accurate amount indicated as Paid-to-date."), txtPaid);
        return;
    }
    // The amount is stored below as a float, so one that doesn't fit is refused before the
    // conversion.
    if (!FitsSingleAmount(*typed)) {
        refuse(SingleAmountRefusal(), txtPaid);
        return;
    }
    // A completion date that is no date would age and dun the receivable wrongly.
    const std::optional<QString> completed = CompletionDateRecordText(txtCmpltnDt->text(), *station_.env.clock);
    if (!completed) {
        refuse(QStringLiteral("Sorry, the date completed must be a date, such as %1.")
                   .arg(FormatDate(ProposedCompletionDate(station_.env.clock->today()), QStringLiteral("mm/dd/yy"))),
               txtCmpltnDt);
        return;
    }
    // Weighs the typed amount against both the payments found and the sale's total.
    const double found = foundPaid();
    switch (CheckPaidToDate(*typed, found, Total.toDouble())) {
    case PaidToDateCheck::Accepted:
        break;
    // Something must still be owed: 500 paid on a total of 500 is refused just as 600 would be.
    case PaidToDateCheck::NotBelowTotal:
        refuse(QStringLiteral("You're showing a PaidToDate amount that's greater than (or the same as) the indicated "
                              "total.  If such information is accurate, surely it's erroneous to make a Paycode 2 "
                              "entry, and create a corresponding AccountsReceivable record for this item.  You'd "
                              "better figure out where you've erred, and re-enter."),
               txtPaid);
        return;
    case PaidToDateCheck::NeedsManagerPassword:
        station_.env.dialogs->tell(
            QStringLiteral("The system began by searching back 1000 records, in the FundsJournal, tallying all "
                           "receipts within that range that are attributable to this invoice.  In so doing, it found "
                           "a total of %1.  It may be that an additional receipt was collected so long ago as to be "
                           "prior to the range examined.  At any rate, you'll need the owner/manager password to "
                           "proceed with your presently indicated amount of %2 paid-to-date.")
                .arg(FormatNumber(found, QStringLiteral("Currency")), FormatNumber(*typed, QStringLiteral("Currency"))));
        // The message above explains why the password is wanted. Without it the user is back at
        // the amount and nothing is added; with it the typed amount stands.
        if (!AskManagerPassword(station_, false)) {
            txtPaid->setFocus();
            return;
        }
        break;
    }

    // The sale's total and its parts come from the stored request, while name, address,
    // salutation, payment and date come from the boxes. InvDate receives the completion date.
    AccountsReceivableRecord entry;
    entry.InvDate = *completed;
    entry.InvNmbr = Inv;
    entry.TtlSld = float(Total.toDouble());
    entry.PdToDt = float(*typed);
    entry.Name = name;
    entry.Address = txtCstmrAddrs->text();
    entry.CityStateZip = txtCstmrCty->text();
    entry.Salutation = txtSalute->text();
    entry.Attn = AttentionMarkFor(name);
    entry.NoticeCode = QStringLiteral("0");
    entry.Tech = Tech;
    entry.MrchSld = float(Merch.toDouble());
    entry.PartsSld = float(Parts.toDouble());
    entry.SCallSld = float(SCall.toDouble());
    entry.LaborSld = float(Labor.toDouble());
    // The entry and the flag must be in place before Hide, since hiding lets ShowModal return to a
    // caller that may look at them at once.
    ArSession.add(entry);
    ArInputConfirmed = true;
    Hide();
}

// Drops just the current sale; entries added to ArSession earlier stay there.
void frmARInput::cmdCancel_Click()
{
    ArInputConfirmed = false;
    Hide();
}

// For any other UnloadMode Cancel is left untouched, so this handler doesn't hold back an unload
// that comes from elsewhere.
void frmARInput::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box answers as Cancel does; the dialog and its list stay for the session.
    if (UnloadMode == 0) {
        Cancel = 1;
        cmdCancel_Click();
    }
}

// Okay, Cancel, the close box and the missing P.O. number all end by hiding the dialog, so
// restoring upper-case entry here covers every one of them.
void frmARInput::hideEvent(QHideEvent* event)
{
    Form::hideEvent(event);
    ProgramKeyboardState().setUpperCaseEntry(true);
}

bool frmARInput::RecordEntries()
{
    return RecordArSessionEntries(station_, ArSession);
}

// Finds the widget a key should move to; where none is set, the key keeps its usual effect in the
// box. Enter walks down the boxes from name to paid and then to Okay, passing over the completion
// date, which Down reaches from the salutation or the paid box.
void frmARInput::box_KeyDown(QLineEdit* b, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QWidget* to = nullptr;
    // Also true of an empty box, so Right leaves it at once. In a filled box Right moves the caret
    // until it stands after the last character.
    const bool atEnd = b->cursorPosition() >= b->text().size();
    if (KeyCode == vk::Return) {
        if (b == txtCstmrNm) to = txtCstmrAddrs;
        else if (b == txtCstmrAddrs) to = txtCstmrCty;
        else if (b == txtCstmrCty) to = txtSalute;
        else if (b == txtSalute) to = txtPaid;
        else to = cmdOK;  // the paid box and the date completed
    } else if (KeyCode == vk::Down) {
        if (b == txtCstmrNm) to = txtCstmrAddrs;
        else if (b == txtCstmrAddrs) to = txtCstmrCty;
        else if (b == txtCstmrCty) to = txtSalute;
        else if (b == txtSalute || b == txtPaid) to = txtCmpltnDt;
    } else if (KeyCode == vk::Up) {
        if (b == txtCstmrAddrs) to = txtCstmrNm;
        else if (b == txtCstmrCty) to = txtCstmrAddrs;
        else if (b == txtSalute || b == txtPaid) to = txtCstmrCty;
        else if (b == txtCmpltnDt) to = txtSalute;
    } else if (KeyCode == vk::Right && atEnd) {
        if (b == txtCstmrNm) to = cmdCancel;
        else if (b == txtSalute) to = txtPaid;
        else to = cmdOK;
    } else if (KeyCode == vk::Left && b == txtPaid && b->cursorPosition() == 0) {
        to = txtSalute;
    }
    if (to) {
        // Zeroed so that the box being left doesn't act on the same key as well.
        KeyCode = 0;
        to->setFocus();
    }
}

// Applies when a printable character meets a full box with nothing selected; otherwise the line
// edit does its normal work. A full line edit would refuse the character. With a limit of 4,
// typing X after the A of "ABCD" gives "AXCD" with the caret after the X.
void frmARInput::box_KeyPress(QLineEdit* b, int& KeyAscii)
{
    // A full box is typed over: the character after the caret gives way.
    if (KeyAscii < 32 || KeyAscii > 125 || b->maxLength() <= 0 || b->text().size() < b->maxLength() ||
        b->hasSelectedText())
        return;
    const Overtyped over = OvertypeCharacter(b->text(), b->cursorPosition(), QChar(KeyAscii));
    if (over.caret == b->cursorPosition())
        return;  // at the very end: handled as usual
    // The text goes in before the caret is placed, because setText moves the caret to the end.
    // Clearing KeyAscii afterwards stops the character from being handled a second time.
    b->setText(over.text);
    b->setCursorPosition(over.caret);
    KeyAscii = 0;
}

// Copies the sale into the dialog's fields and replaces the previous one entirely. The boxes don't
// change until Form_Activate runs.
void frmARInput::takeRequest(const ReceivableRequest& request)
{
    Tech = request.tech;
    Cust = request.cust;
    Inv = request.inv;
    Merch = request.merch;
    Parts = request.parts;
    SCall = request.sCall;
    Labor = request.labor;
    Total = request.total;
    Pay = request.pay;
    SaleJob = request.job;
    // Converted to a number and back, so that foundPaid reads plain digits whatever form the
    // request's amount had.
    lblPaid->setText(QString::number(request.paid.toDouble()));
}

} // namespace wf
