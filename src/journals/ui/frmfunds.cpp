/*
 * Runs the window in which the funds journal is listed, edited, deposited and confirmed. Option
 * buttons fill three filter strings, LoadFundsView turns them into a view, and ShowFundsPage
 * paints one page of it into an image that paintEvent copies to the screen. Clicks and typed
 * targets set SlctdItem, a number counted from 1 over the list, and the edit row, the deposit
 * marks, the confirmations and the write-offs work on the item it names. What is visible, and how
 * the instruction label is worded and coloured, decides what a key means next, so the order of
 * showing and hiding matters. Dialogs and journal writes can let events run, which is why saving_
 * and QPointer checks surround them.
 */
#include "journals/ui/frmfunds.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "journals/deposits.h"
#include "journals/fundsitems.h"
#include "journals/fundsjournal.h"
#include "journals/ui/frmfundspayment.h"
#include "files/blacklist.h"
#include "jobs/joblookups.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

const QString FundsCaption = QStringLiteral("Journal of Funds");
const QString FundsWarningTitle = QStringLiteral("-----WARNING-----");
const QString FundsSearchInstruction = QStringLiteral("Enter the Invoice Number, Check Number or Name below");
const QString FundsUnacceptableEntry = QStringLiteral("Unacceptable entry, must try again");
// editRowEscape reads the answer by the position of these choices: 2 saves, 3 goes back to the
// boxes, and whatever else comes back drops the row. Reordering the text means changing those
// numbers too.
const QString FundsEditRowQuestion = QStringLiteral(
    "Do you want to . . . |&Esc without saving (hit Esc a second time);|&Save the entry as presently edited (could "
    "have hit Enter from boxes and avoided this message); or|&Return to the editing boxes.");
// This style is also a state: instructionIsLightRed compares the label's style sheet with this
// very string to learn whether a highlighted deposit item waits for Enter or Esc. Changing the
// label's style elsewhere would break that test.
const QString FundsLightRedStyle = QStringLiteral("color: #FF0000;");
const QString FundsBlackStyle = QStringLiteral("color: #000000;");
// cmdExit_Click recognises this text by its first ten characters, "Again, you", in any case, and
// then offers the print button. A new wording must keep that beginning or change the test with it.
const QString DepositAgainInstruction = QStringLiteral(
    "Again, you may either right-click on an item, or enter its name or number below (Press Esc when done marking "
    "items)");
const QString DepositPrintReadyInstruction = QStringLiteral(
    "You may either press Enter to print the deposit, or continue to add items, as you wish.");
// depositRightClick looks for the first thirteen characters, "More than one", to know that several
// lines stand highlighted and the page must be drawn again.
const QString DepositMoreThanOneInstruction =
    QStringLiteral("More than one item matches your target.  Please right-click on the one you want.");
const QString ConfirmInstruction = QStringLiteral("Please right-click on those items you wish to confirm");
const char* const DepositPrintContext = "PrintDeposit";

// The 1200 in the wording is plain text, while FundsAreaWarningAbove decides when the message
// appears; changing one does not change the other.
QString fundsWarningText(qint64 count)
{
    return QStringLiteral(
               "As just setup per your request, the FundsForm has loaded -%1- records into the memory space that's "
               "set aside for tracking what needs displayed, edited, and so on.  This causes concern, because only "
               "-1200- such spaces are allotted, meaning you're dangerously close to exceeding the maximum.  If this "
               "happened, it would create a run-time error, disabling further operation of this procedure.  Please "
               "see that you complete the processing of older items in the file.  This will allow the "
               "CurrentAreaPartition to be moved up, and result in lower memory demands.")
        .arg(count);
}

const QString FundsOverflowText = QStringLiteral(
    "You have too many items in your -Current Area- for Wrenfield to display items requested.  Evidently, you've "
    "been disregarding an alert that's shown each time you loaded this form, pleading with you to process older "
    "items in the file (i.e., either remove or check-off as deposited at least the older indicated receipts, and "
    "verify deposit/transmittals, etc).  You're going to have to so process enough of these older items to allow "
    "Wrenfield to move the -CurrentArea Partition- forward.  Since you've allowed so many to accumulate already, "
    "you cannot now display in some categories without generating this message.  Your present task, therefore, is "
    "to escape back to the bare form, then select items to view (and remove or deposit/verify) in a category that "
    "doesn't create the same overflow as your present request.  In the future, try to make sure all items are "
    "promptly processed, so this does not happen.  If the alert shows as you load this form, it's probably past "
    "time already for such housekeeping.");

QFont fundsFont(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// isHidden looks at the widget's own hidden flag, so a box that was shown counts as shown even
// while the window around it is not on the screen, where isVisible would say no. A null pointer
// counts as not shown.
bool fundsShown(const QWidget* w) { return w && !w->isHidden(); }

// The capital letter after the ampersand, ready to be compared with a letter's key code: "chec&Ks"
// gives K. A caption without an ampersand, or with one at its very end, gives 0, which matches no
// letter.
int fundsAccessLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper().unicode() : 0;
}

// Qt refuses to uncheck the checked button of an auto-exclusive group, so the exclusiveness is
// lifted for the moment of clearing and then put back.
void clearOption(QRadioButton* option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// An hourglass while a view loads.
struct FundsBusyPointer {
    // Override cursors stack in Qt, so each one set must be taken off once; leaving that to the
    // destructor also restores the pointer when a load throws FileError.
    FundsBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FundsBusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmFunds::frmFunds(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , image_(std::make_unique<ImageCanvas>(ListWidth, FormHeight))
{
    setObjectName(QStringLiteral("frmFunds"));
    Form::setCaption(FundsCaption);
    setFont(fundsFont(8.25));
    setBackColor(Qt::white);
    image_->setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 8.25, true});
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Enter and Esc do their work in the key-down handlers, so their key-press is zeroed here.
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
}

frmFunds::~frmFunds() = default;

// Makes one option and sends its click to optionClicked. The frame decides the spacing, so
// frmFunction must be assigned before its options are made. In the other frames row 4, the fifth
// option of frmKind, starts at 240 + 4 * 240 = 1200 twips and just fits that frame's height of
// 1440.
QRadioButton* frmFunds::option(QGroupBox* frame, const char* name, const QString& caption, int row, bool enabled)
{
    auto* o = new QRadioButton(caption, frame);
    o->setObjectName(QString::fromLatin1(name));
    o->setEnabled(enabled);
    // The general functions stand from 315 to 1710 twips down their frame.
    const double top = frame == frmFunction ? 315 + row * 232.5 : 240 + row * 240;
    placeTwips(o, 30, top, frame->width() * TwipsPerPixel - 30, 240);
    on(o).click = [this, o] { optionClicked(o); };
    return o;
}

void frmFunds::buildControls()
{
    // The panel is made before the frames and buttons because Qt stacks later siblings above
    // earlier ones; made after them it would cover them.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setStyleSheet(QStringLiteral("background-color: %1;").arg(windowsColor(0x0080FFFF).name()));
    placeTwips(Shape1, 7245, -45, 3165, 7500);

    const auto frame = [this](const char* name, const QString& caption, double l, double t, double w, double h) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromLatin1(name));
        placeTwips(f, l, t, w, h);
        return f;
    };
    // Wider than it was drawn, from the panel's left edge: the captions' metric-compatible
    // font needs the room.
    frmFunction = frame("frmFunction", QStringLiteral("General function"), 7275, 135, 3075, 2040);
    // The functions whose work is not built yet stay greyed.
    const struct {
        QRadioButton** option;
        const char* name;
        const char* caption;
        bool enabled;
    } functions[] = {
        {&optDpst, "optDpst", "&Assemble deposit/trnsmttl report", true},
        {&optRcvPymnt, "optRcvPymnt", "rcv &Payment on frmrly billed job(s)", true},
        {&optView, "optView", "&View/edit items in file", true},
        {&optSearch, "optSearch", "&Search", true},
        {&optCnfrm, "optCnfrm", "&Confirm deposit/transmittals", true},
        {&optDivert, "optDivert", "&Dvrt prtn of itm's applctn to other", true},
        {&optRefund, "optRefund", "document &Refund made to cstmr", true},
    };
    int row = 0;
    for (const auto& f : functions) {
        *f.option = option(frmFunction, f.name, QString::fromLatin1(f.caption), row++, f.enabled);
        // The table's order becomes the order of functions_, which ResetFundsForm clears and
        // chooseByLetter searches, so a function added to the table joins both without further
        // work.
        functions_ << *f.option;
    }

    frmKind = frame("frmKind", QStringLiteral("Kind of fund"), 7425, 2250, 1560, 1440);
    optChck = option(frmKind, "optChck", QStringLiteral("chec&Ks"), 0, true);
    optBnkcrd = option(frmKind, "optBnkcrd", QStringLiteral("&Bankcard"), 1, true);
    optCsh = option(frmKind, "optCsh", QStringLiteral("&Cash"), 2, true);
    optKindAll = option(frmKind, "optKindAll", QStringLiteral("&All"), 3, true);
    optKindOther = option(frmKind, "optKindOther", QStringLiteral("&Other"), 4, true);
    frmShow = frame("frmShow", QStringLiteral("Show . . ."), 9090, 2250, 1230, 1440);
    optReceipts = option(frmShow, "optReceipts", QStringLiteral("&Recipts"), 0, true);
    optDeposits = option(frmShow, "optDeposits", QStringLiteral("&Deposits"), 1, true);
    optShowAll = option(frmShow, "optShowAll", QStringLiteral("&All"), 2, true);
    frmOther = frame("frmOther", QStringLiteral("Show . . ."), 9045, 2250, 1275, 1440);
    optRefunds = option(frmOther, "optRefunds", QStringLiteral("&Refunds"), 0, true);
    optTrnsfrs = option(frmOther, "optTrnsfrs", QStringLiteral("&Transfers"), 1, true);
    optUncollectibles = option(frmOther, "optUncollectibles", QStringLiteral("&Uncllctbls"), 2, true);
    optOthrAll = option(frmOther, "optOthrAll", QStringLiteral("&All"), 3, true);
    frmSelect = frame("frmSelect", QStringLiteral("Select items that are. . . "), 7560, 3825, 2790, 1080);
    optCurrent = option(frmSelect, "optCurrent", QStringLiteral("&Undeposited/Unverified"), 0, true);
    optOld = option(frmSelect, "optOld", QStringLiteral("&Checked-off as so processed"), 1, true);
    optSlctAll = option(frmSelect, "optSlctAll", QStringLiteral("&All"), 2, true);
    // The frames open one after another as choices are made: the kind first, then one of the two
    // "Show . . ." frames, then the selection. chooseByLetter relies on that order to tell which
    // frame a typed letter belongs to.
    for (QGroupBox* f : {frmKind, frmShow, frmOther, frmSelect})
        f->hide();

    lblInstrct = new QLabel(this);
    lblInstrct->setObjectName(QStringLiteral("lblInstrct"));
    lblInstrct->setAlignment(Qt::AlignCenter);
    lblInstrct->setWordWrap(true);
    lblInstrct->setTextFormat(Qt::PlainText);
    lblInstrct->setFont(fundsFont(9.75));
    placeTwips(lblInstrct, 7425, 3870, 2790, 1365);
    lblInstrct->hide();
    lblInfrmDpst = new QLabel(this);
    lblInfrmDpst->setObjectName(QStringLiteral("lblInfrmDpst"));
    lblInfrmDpst->setAlignment(Qt::AlignCenter);
    placeTwips(lblInfrmDpst, 7470, 5670, 2700, 285);
    lblInfrmDpst->hide();
    txtEnter = new QLineEdit(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    placeTwips(txtEnter, 8010, 5310, 1635, 285);
    txtEnter->hide();
    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };
    on(txtEnter).change = [this] { txtEnter_Change(); };
    optYes = new QRadioButton(QStringLiteral("&Yes"), this);
    optYes->setObjectName(QStringLiteral("optYes"));
    placeTwips(optYes, 8145, 5265, 675, 285);
    optNo = new QRadioButton(QStringLiteral("&No"), this);
    optNo->setObjectName(QStringLiteral("optNo"));
    placeTwips(optNo, 8820, 5265, 675, 285);
    optYes->hide();
    optNo->hide();

    const auto button = [this](const char* name, const QString& caption, double t, double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(fundsFont(points));
        b->setAutoDefault(false);
        placeTwips(b, 7965, t, 1815, 330);
        return b;
    };
    cmdRdcArea = button("cmdRdcArea", QStringLiteral("ReduceArea"), 6030, 8.25);
    // Stands at the same place as cmdRdcArea. Choosing the deposit function hides that button
    // before this one can be brought up by cmdExit_Click.
    cmdExecute = button("cmdExecute", QStringLiteral("Print deposit"), 6030, 8.25);
    cmdExecute->hide();
    cmdAdd = button("cmdAdd", QStringLiteral("Add &New Item"), 6390, 8.25);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 6750, 9.75);
    on(cmdRdcArea).click = [this] { cmdRdcArea_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    on(cmdAdd).click = [this] { cmdAdd_Click(); };
    on(cmdExecute).keyDown = [this](int& KeyCode, int Shift) { cmdExecute_KeyDown(KeyCode, Shift); };
    on(cmdExecute).click = [this] { cmdExecute_Click(); };

    // Neighbouring boxes overlap by 15 twips, as 0 + 915 against 900, so that their borders fall
    // together. The left edges are repeated as nextLeft in PlaceEditRow, which finds the clicked
    // box by them; both tables must change together.
    const struct {
        QLineEdit** box;
        const char* name;
        double left, width;
        const char* tip;
    } editRow[] = {
        {&txtDtIn, "txtDtIn", 0, 915, "Date Initiated"},
        {&txtInv, "txtInv", 900, 735, "Applicable InvoiceNumber, if any"},
        {&txtNm, "txtNm", 1620, 1815, "Name or Payer/Qty of Items"},
        {&txtKnd, "txtKnd", 3420, 1905,
         "Type CASH or BANKCARD for a fund receipt, or only the check number for a check"},
        {&txtAmnt, "txtAmnt", 5310, 1005, "Amount"},
        {&txtDtOut, "txtDtOut", 6300, 960, "Date Resolved (not to be filled-in by user)"},
    };
    for (const auto& r : editRow) {
        auto* box = new QLineEdit(this);
        *r.box = box;
        box->setObjectName(QString::fromLatin1(r.name));
        box->setToolTip(QString::fromLatin1(r.tip));
        placeTwips(box, r.left, 0, r.width, 285);
        box->hide();
        on(box).change = [this, box] { editBox_Change(box); };
        on(box).keyDown = [this, box](int& KeyCode, int) { editBox_KeyDown(box, KeyCode); };
    }
    txtInv->setMaxLength(6);
    txtAmnt->setAlignment(Qt::AlignRight);
    txtDtOut->setStyleSheet(QStringLiteral("background-color: %1;").arg(windowsColor(0x00E0E0E0).name()));
    on(txtDtOut).gotFocus = [this] { txtDtOut_GotFocus(); };
    // filling_ marks text put in by the program. Without it editBox_Change would take the zeros
    // for typing and set EditsMade, and a later Esc would ask about edits nobody made.
    filling_ = true;
    txtInv->setText(QStringLiteral("00000"));
    filling_ = false;
}

// -- Life cycle.

void frmFunds::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    try {
        // Both reads share one try: when the log cannot be read the count is not tried either, the
        // user is told, and the window still opens with the members as they stood. The partition
        // in log_ goes into the views loaded later.
        log_ = ReadFundsPartitionLog(station_);
        RcrdCnt = FundsJournalCount(station_);
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
    }
}

void frmFunds::Form_Activate()
{
    ProgramKeyboardState().setUpperCaseEntry(true);
    // The position of each printed line and the row of a click are worked out from this height, so
    // it has to be set before a page is drawn or clicked.
    LineHght = FundsLineHeight;
    if (ActivatedOnce)
        return;
    // Set before the advice is shown, because closing a dialog can activate the window again and
    // the question would then be repeated.
    ActivatedOnce = true;
    // The size of the current area is judged from the record count and the partition read in
    // Form_Load. Above the limit the user is offered the same reduction that the ReduceArea button
    // performs; declining changes nothing.
    const qint64 items = FundsCurrentAreaItems(RcrdCnt, log_.partition());
    if (items > FundsAdviceAbove &&
        station_.env.dialogs->message(FundsPartitionAdvice(items), Buttons::OkCancel) == Answer::Ok)
        cmdRdcArea_Click();
}

void frmFunds::Form_Unload(int& Cancel)
{
    // A running search holds the journal open and reads the window's state: it is asked
    // to stop, and the window closes once it has.
    if (searching_) {
        // The caption of the Exit button carries the request to stop, the same change from
        // "StopSearch" to "Abort" that cmdExit_Click makes. Cancel keeps the window alive until
        // then.
        cmdExit->setText(QStringLiteral("Abort"));
        unloadAfterSearch_ = true;
        Cancel = 1;
        return;
    }
    ProgramKeyboardState().setUpperCaseEntry(false);
}

void frmFunds::tellFailure(const FileError& error, const QString& path)
{
    TellRecordWriteFailure(station_, path, error);
}

// -- Drawing.

Canvas& frmFunds::canvas() { return target_ ? *target_ : *image_; }

void frmFunds::setDrawingCanvas(Canvas* canvas)
{
    // Sends the drawing to another canvas; null brings it back to the window's own image. The font
    // goes along so that the lines come out in the same type. While a target is set, paintEvent
    // still shows the window's image, so the screen does not follow what is drawn.
    target_ = canvas;
    if (target_)
        target_->setFont(image_->font());
}

QImage frmFunds::persistentImage() const { return image_->image(); }

void frmFunds::paintEvent(QPaintEvent*)
{
    // Nothing is drawn afresh here, so code that changes the image must call update() for the
    // change to appear.
    QPainter painter(this);
    painter.drawImage(0, 0, image_->image());
}

void frmFunds::clearListArea()
{
    canvas().box(0, 0, ListWidth, FormHeight, 0xFFFFFF, true);
    canvas().moveTo(0, 0);
    update();
}

// -- The common reset.

void frmFunds::ResetFundsForm(QRadioButton* kept)
{
    // The option passed in keeps its check mark; null clears all of the functions and leaves the
    // bare form. The filter strings and items_ are not emptied here, so a new function must set
    // the filters it depends on.
    Form::setCaption(FundsCaption);
    for (QRadioButton* o : functions_)
        if (o != kept)
            clearOption(o);
    for (QRadioButton* o : {optChck, optCsh, optBnkcrd, optKindAll, optKindOther, optReceipts, optDeposits,
                            optShowAll, optCurrent, optOld, optSlctAll, optRefunds, optTrnsfrs, optUncollectibles,
                            optOthrAll})
        clearOption(o);
    for (QGroupBox* f : {frmKind, frmShow, frmOther, frmSelect})
        f->hide();
    lblInstrct->hide();
    cmdExecute->hide();
    txtEnter->hide();
    optKindAll->show();
    cmdAdd->show();
    // With ItemCnt at 0 Form_MouseDown ignores clicks on the list, and with SlctdItem at 0
    // RedrawItemLine does nothing. Together they keep the items still in memory from being acted
    // on after the list has gone.
    ItemCnt = 0;
    SlctdItem = 0;
    clearOption(optYes);
    clearOption(optNo);
    optYes->hide();
    optNo->hide();
    filling_ = true;
    for (QLineEdit* box : {txtDtIn, txtNm, txtKnd, txtAmnt, txtDtOut})
        box->clear();
    txtInv->setText(QStringLiteral("00000"));
    filling_ = false;
    // This comes after SlctdItem was zeroed and the entry line hidden on purpose: HideEditRow
    // redraws the selected line and hands the focus to a visible entry line, and neither should
    // happen for a list that is about to be wiped.
    if (fundsShown(txtDtOut))
        HideEditRow();
    lblInfrmDpst->hide();
    MarkedCnt = 0;
    MarkedTotal = {};
    clearListArea();
    PageOnShow = false;
    // A sales entry window or receivables browser that is loaded is asked to unload on each reset,
    // whoever opened it. The outcome is not looked at, so one that refuses to unload does not stop
    // the reset.
    for (const char* name : {"frmSlsEnter", "frmAR_Read"})
        if (Form* open = Form::findLoaded(QString::fromLatin1(name)); open && !open->isUnloaded())
            open->Unload();
    PageNmbr = 1;
    PageCnt = 1;
}

// -- The choices.

void frmFunds::optionClicked(QRadioButton* option)
{
    if (searching_)
        return;
    // chooseByLetter calls this without a mouse click, so the button has to be checked here;
    // choiceMade and the loading that follows ask isChecked to learn which function is running.
    option->setChecked(true);
    try {
        // Journal errors from the choices end up here, so the methods below may let FileError pass
        // as long as they are reached through an option.
        choiceMade(option);
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
    }
    update();
}

void frmFunds::choiceMade(QRadioButton* o)
{
    if (o == optDivert) {
        DivertApplication();
    } else if (o == optRefund) {
        DocumentRefund();
    } else if (o == optView) {
        ResetFundsForm(optView);
        cmdRdcArea->hide();
        optKindAll->show();
        optKindOther->show();
        frmKind->show();
    } else if (o == optDpst || o == optCnfrm) {
        ResetFundsForm(o);
        cmdRdcArea->hide();
        if (o == optDpst) {
            cmdAdd->hide();
            ShowFltr = QStringLiteral("Receipts");
        } else {
            // Confirming deposits is the manager's.
            if (!AskManagerPassword(station_, false)) {
                // Without the password the form goes back to bare, so the confirmation function
                // cannot stay checked with its kinds on offer.
                ResetFundsForm(nullptr);
                return;
            }
            optCnfrm->setFocus();
            ShowFltr = QStringLiteral("Deposits");
        }
        o->setChecked(true);
        // Depositing and confirming skip the "Show . . ." and selection frames. Both filters are
        // therefore set beforehand, and the choice of a kind alone is enough to load the list.
        SlctFltr = QStringLiteral("Current");
        // A deposit or confirmation is made for one kind, so "All" and "Other" are taken away.
        // chooseByLetter passes over hidden options, which keeps their letters from choosing them
        // too.
        optKindAll->hide();
        optKindOther->hide();
        frmKind->show();
    } else if (o == optRcvPymnt) {
        optRcvPymnt_Click();
    } else if (o == optSearch) {
        ResetFundsForm(optSearch);
        cmdRdcArea->hide();
        optSearch->setChecked(true);
        // The search uses fixed filters as well. Choosing a kind then opens the entry line instead
        // of loading a list, and Enter in that line starts SearchFundsJournal.
        SrchStart = 0;
        ShowFltr = QStringLiteral("ReceiptsAndOther");
        SlctFltr = QStringLiteral("All");
        frmKind->show();
        txtEnter->clear();
    } else if (o == optKindAll || o == optChck || o == optBnkcrd || o == optCsh) {
        KindFltr = o == optKindAll ? QStringLiteral("All")
                   : o == optChck  ? QStringLiteral("Checks")
                   : o == optCsh   ? QStringLiteral("Cash")
                                   : QStringLiteral("Bankcard");
        if (o != optKindAll) {
            // Marks belong to the kind they were made under. They go before the reload, because
            // LoadFundsView hands the old items_ on to the loader, and the count and total must be
            // zeroed with them or the label would report items no longer marked.
            for (FundsItem& item : items_)
                item.ItemMark.clear();
            lblInfrmDpst->hide();
            MarkedCnt = 0;
            MarkedTotal = {};
        }
        // The running function decides what a kind does: the search asks for a target, a deposit
        // loads the list and opens the entry line, a confirmation loads the list for right-clicks,
        // and viewing goes on to the next frame.
        if (optSearch->isChecked()) {
            setInstruction(o == optKindAll ? FundsSearchInstruction
                           : o == optChck  ? QStringLiteral("Enter the Name, Invoice Number, or Check Number below")
                                           : QStringLiteral("Enter the Invoice Number or Name below"),
                           false);
            txtEnter->show();
            txtEnter->setFocus();
        } else if (o != optKindAll && optDpst->isChecked()) {
            reload();
            setInstruction(o == optChck ? QStringLiteral("You may either click (with the right mouse button) on items "
                                                         "to deposit, or enter the Check Number or Name below")
                                        : QStringLiteral("You may either click (with the right mouse button) on items "
                                                         "to deposit, or enter the Name below"),
                           false);
            txtEnter->clear();
            txtEnter->show();
            txtEnter->setFocus();
        } else if (o != optKindAll && optCnfrm->isChecked()) {
            reload();
            setInstruction(ConfirmInstruction, false);
        } else if (optView->isChecked() || o == optKindAll) {
            kindChosen();
        }
    } else if (o == optKindOther) {
        KindFltr = QStringLiteral("Other");
        // The two "Show . . ." frames stand at one place: the one chosen last is the one shown.
        frmShow->hide();
        frmOther->show();
    } else if (o == optReceipts || o == optDeposits || o == optShowAll || o == optRefunds || o == optTrnsfrs ||
               o == optUncollectibles || o == optOthrAll) {
        // Two options read "All" but mean different things: the one beside receipts and deposits
        // gives "All", the one beside refunds, transfers and uncollectibles gives "AllOthers".
        ShowFltr = o == optReceipts         ? QStringLiteral("Receipts")
                   : o == optDeposits       ? QStringLiteral("Deposits")
                   : o == optShowAll        ? QStringLiteral("All")
                   : o == optRefunds        ? QStringLiteral("Refunds")
                   : o == optTrnsfrs        ? QStringLiteral("Transfers")
                   : o == optUncollectibles ? QStringLiteral("Uncollectibles")
                                            : QStringLiteral("AllOthers");
        showChosen();
    } else if (o == optCurrent) {
        selectChosen("Current", 1);
    } else if (o == optOld) {
        selectChosen("Old", 0);
    } else if (o == optSlctAll) {
        selectChosen("All", 0);
    }
}

void frmFunds::kindChosen()
{
    // The first choice of a kind opens the next frame, replacing the one for other kinds if it was
    // up. Once the selection frame is open, another kind reloads the list at once with the
    // remaining filters unchanged.
    if (!fundsShown(frmShow)) {
        frmOther->hide();
        frmShow->show();
    } else if (!SlctFltr.isEmpty() && fundsShown(frmSelect)) {
        reload();
    }
}

void frmFunds::showChosen()
{
    // Works like kindChosen one step later: the first choice opens the selection frame, and later
    // ones reload the list while that frame stays open.
    if (!fundsShown(frmSelect))
        frmSelect->show();
    else if (!SlctFltr.isEmpty())
        reload();
}

void frmFunds::selectChosen(const char* select, int page)
{
    // Page 0 stands for the opening page of a view read from the file. ShowFundsPage replaces it
    // with OldPageCnt and works out the first record, so the user starts at the last of the old
    // pages rather than at the beginning of the journal.
    SlctFltr = QString::fromLatin1(select);
    if (!LoadFundsView())
        return;
    PageNmbr = page;
    clearListArea();
    ShowFundsPage();
}

void frmFunds::reload()
{
    // A refused load has already reset the form, so nothing may be drawn after it.
    if (!LoadFundsView())
        return;
    PageNmbr = 1;
    clearListArea();
    ShowFundsPage();
}

// -- Views and pages.

bool frmFunds::LoadFundsView()
{
    AreaTotal = {};
    FundsView loaded;
    {
        // The inner block ends the hourglass before the overflow or warning message is shown, so
        // the user does not answer a dialog under a waiting pointer.
        FundsBusyPointer busy;
        // The wf:: is needed because this method has the same name as the free function and would
        // hide it. The old items and the state of the entry line go in with the filters. A
        // FileError thrown here leaves items_ and the page counts of the previous view in place.
        loaded = wf::LoadFundsView(station_, log_, FundsViewFilter{KindFltr, ShowFltr, SlctFltr}, items_,
                                   fundsShown(txtEnter));
    }
    RcrdCnt = loaded.RcrdCnt;
    if (loaded.overflow) {
        // Nothing of the new view stays in memory: the marks of the old one cannot act on it.
        station_.env.dialogs->tell(FundsOverflowText);
        items_.clear();
        view_ = FundsView();
        ResetFundsForm(nullptr);
        return false;
    }
    view_ = loaded;
    items_ = loaded.items;
    AreaTotal = loaded.AreaTotal;
    // ItemCnt counts the items of the whole view, and items_ can be shorter when pages are read
    // straight from the file. Code that indexes items_ must therefore check its size as well as
    // ItemCnt.
    ItemCnt = loaded.ItemCnt;
    PageCnt = loaded.PageCnt;
    OldItemCnt = loaded.OldItemCnt;
    OldPageCnt = loaded.OldPageCnt;
    PageFrstRcrd = 1;
    // The warning concerns views held in memory, so one read page by page from the file does not
    // raise it, however long it is.
    if (!loaded.fileRead && ItemCnt > FundsAreaWarningAbove)
        station_.env.dialogs->tell(fundsWarningText(ItemCnt), Icon::None, FundsWarningTitle);
    return true;
}

void frmFunds::ShowFundsPage()
{
    // Draws over whatever the canvas holds. A caller that moves to another page calls
    // clearListArea first; one that repeats the same page may leave that out, since each line
    // falls on its own earlier print and comes out in black.
    const FundsViewFilter filter{KindFltr, ShowFltr, SlctFltr};
    const qint64 partition = log_.partition();
    Canvas& c = canvas();
    if (view_.fileRead) {
        // Page 0 comes from selectChosen and is resolved once: after this the page number and the
        // first record agree, and paging goes on from there.
        if (PageNmbr == 0) {
            PageFrstRcrd = FundsOpeningPageFirst(station_, filter, partition, OldItemCnt, OldPageCnt);
            PageNmbr = int(OldPageCnt);
        }
        Form::setCaption(QStringLiteral("Journal of Funds (Page %1 of %2)").arg(PageNmbr).arg(PageCnt));
        const FundsFilePage page = ReadFundsFilePage(station_, filter, partition, PageFrstRcrd);
        double y = 0;
        for (const auto& [record, e] : page.lines) {
            PrintFundsItemLine(c, y, FormatDate(e.DateIn, QStringLiteral("mm/dd/yy")), e.InvNmbr,
                               e.Name.leftJustified(FundsJournalEntry::NameWidth, QLatin1Char(' '), true),
                               FundsKindText(e.Kind, e.CheckNumber), e.Amount,
                               e.DateOut > 0 ? FormatDate(e.DateOut, QStringLiteral("mm/dd/yy")) : QString());
            y += LineHght;
        }
        // TurnFundsPage starts the next page at the record after this one, so a page must have
        // been read before paging forward can work.
        PageLastRcrd = page.PageLastRcrd;
    } else {
        Form::setCaption(QStringLiteral("Journal of Funds (Page %1 of %2,  total value is %3)")
                             .arg(PageNmbr)
                             .arg(PageCnt)
                             .arg(FormatNumber(AreaTotal.toDouble(), QStringLiteral("$###,###,##0.00"))));
        // With a page of 30 lines, say, page 3 begins at item 30 * 2 + 1 = 61 and ends at 90, or
        // at the last item when there are fewer. The numbers count from 1, hence the i - 1 when
        // items_ is read.
        const qint64 first = qint64(FundsPageLines) * (PageNmbr - 1) + 1;
        const qint64 last = std::min<qint64>(first + FundsPageLines - 1, items_.size());
        for (qint64 i = first; i <= last; ++i) {
            const FundsItem& item = items_[i - 1];
            PrintFundsItemLine(c, double(i - first) * LineHght, item.ItemDtIn, item.ItemInv, item.ItemName,
                               item.ItemKind, item.ItemAmnt, item.ItemMark);
        }
        if (fundsShown(txtEnter) && optDpst->isChecked())
            showMarkedTotal();
    }
    c.moveTo(0, 0);
    PageOnShow = true;
    update();
}

void frmFunds::TurnFundsPage(int direction)
{
    // Turns one page forward for 1 and back for -1. At either end of the list it beeps and leaves
    // the page as it is.
    if (direction != 1 && direction != -1)
        return;
    const bool forward = direction == 1 && PageNmbr < PageCnt;
    const bool back = direction == -1 && PageNmbr > 1;
    if (!forward && !back) {
        Sound::Beep();
        return;
    }
    try {
        // For a view from the file, forward continues after the last record shown, while going
        // back has to look for the start of the earlier page, because the filter may have skipped
        // any number of records between. If that lookup fails, the page number and first record
        // are still those on the screen.
        if (view_.fileRead)
            PageFrstRcrd = forward ? PageLastRcrd + 1
                                   : FundsPreviousPageFirst(station_, FundsViewFilter{KindFltr, ShowFltr, SlctFltr},
                                                            log_.partition(), PageFrstRcrd);
        PageNmbr += direction;
        clearListArea();
        ShowFundsPage();
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
    }
}

void frmFunds::RedrawItemLine(int colour)
{
    if (SlctdItem == 0 || SlctdItem > items_.size())
        return;
    // Rounds up to the page that holds the item: with 30 lines a page, item 30 gives 59 / 30 = 1
    // and item 31 gives 60 / 30 = 2. If that is not the page on show it is drawn first, so
    // highlighting an item also brings it into view.
    const int page = (SlctdItem + FundsPageLines - 1) / FundsPageLines;
    if (page != PageNmbr) {
        PageNmbr = page;
        clearListArea();
        ShowFundsPage();
    }
    // The line's place within its page, counted from 0: with 30 lines a page, item 31 on page 2
    // gives 31 - 30 - 1 = 0, the top line.
    SlctdLineY = double(SlctdItem - FundsPageLines * (PageNmbr - 1) - 1) * LineHght;
    Canvas& c = canvas();
    // The old print is wiped first; otherwise a mark that was removed, or a line in its former
    // colour, would show through the new one.
    c.box(0, SlctdLineY, 7100, SlctdLineY + 200, 0xFFFFFF, true);
    static const qint64 palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The callers here pass 0, black, for an ordinary line and 12, light red, for a deposit
    // candidate. Masking with 15 keeps any number within the sixteen entries.
    c.setForeColor(palette[colour & 15]);
    const FundsItem& item = items_[SlctdItem - 1];
    PrintFundsItemLine(c, SlctdLineY, item.ItemDtIn, item.ItemInv, item.ItemName, item.ItemKind, item.ItemAmnt,
                       item.ItemMark);
    c.moveTo(0, 0);
    // The canvas keeps its colour between calls, so without this the next page would come out in
    // the colour of the highlighted line.
    c.setForeColor(0);
    update();
}

void frmFunds::PlaceEditRow(double top, double x)
{
    const QList<QLineEdit*> row = editRow();
    for (QLineEdit* box : row)
        box->move(box->x(), twipsToPixels(top));
    // A row that is already open has only moved, so the page is drawn again beneath it; otherwise
    // the boxes are shown and raised above the other controls. Their contents are left to
    // LoadEditRow.
    if (fundsShown(txtDtIn)) {
        ShowFundsPage();
    } else {
        for (QLineEdit* box : row) {
            box->show();
            box->raise();
        }
    }
    // The box under the click: the bounds are the left edges of the next boxes.
    QLineEdit* focus = txtInv;
    // An x of 0 means no particular box was clicked, and the focus goes to the invoice box.
    // Otherwise the first edge beyond x decides: 2000 is past 900 and 1620 but below 3420, which
    // gives row[2], the name box, and 6500 is past them all and gives the date-out box.
    if (x > 0) {
        static const double nextLeft[] = {900, 1620, 3420, 5310, 6300};
        focus = txtDtOut;
        for (int i = 0; i < 5; ++i)
            if (x < nextLeft[i]) {
                focus = row[i];
                break;
            }
    }
    focus->setFocus();
}

void frmFunds::HideEditRow()
{
    // The focus leaving a hidden box passes along the row: it must not start the
    // date-out advisory on its way.
    filling_ = true;
    for (QLineEdit* box : editRow())
        box->hide();
    filling_ = false;
    EditsMade = false;
    // A receipt for a job lasts only as long as the row it opened.
    handBack_.reset();
    // The row covered the selected line, so that line is drawn again in black from items_. A
    // caller whose list is out of date sets SlctdItem to 0 first, which turns this into nothing.
    RedrawItemLine(0);
    if (fundsShown(txtEnter))
        txtEnter->setFocus();
}

QList<QLineEdit*> frmFunds::editRow() const { return {txtDtIn, txtInv, txtNm, txtKnd, txtAmnt, txtDtOut}; }

void frmFunds::LoadEditRow()
{
    filling_ = true;
    // No selected item means a new entry: today's date, the other boxes empty, and asLoaded_
    // without a value, by which RecordEditedFundsItem later knows that there is nothing to
    // correct.
    if (SlctdItem == 0 || SlctdItem > items_.size()) {
        asLoaded_.reset();
        txtDtIn->setText(FormatDate(station_.env.clock->today(), QStringLiteral("mm/dd/yy")));
        for (QLineEdit* box : {txtInv, txtNm, txtKnd, txtAmnt, txtDtOut})
            box->clear();
    } else {
        // The copy as it was loaded goes along with the save, so an item that someone else has
        // changed in the meantime is reported instead of overwritten.
        asLoaded_ = items_[SlctdItem - 1];
        const FundsItemBoxes texts = FundsItemRowTexts(*asLoaded_, optDpst->isChecked());
        txtDtIn->setText(texts.dateIn);
        txtInv->setText(texts.invoice);
        txtNm->setText(texts.name);
        txtKnd->setText(texts.kind);
        txtAmnt->setText(texts.amount);
        txtDtOut->setText(texts.dateOut);
    }
    // With the cursor at the start, Left moves to the previous box at once, as editBox_KeyDown
    // tests for position 0.
    for (QLineEdit* box : editRow())
        box->setCursorPosition(0);
    filling_ = false;
    EditsMade = false;
}

void frmFunds::editBox_Change(QLineEdit* box)
{
    if (filling_)
        return;
    EditsMade = true;
    if (box != txtKnd)
        return;
    // Typing in the kind box can be completed to a full text, depending also on whether a payment
    // is being received. When no shortcut applies the typing is left alone; some shortcuts move
    // the focus on to the amount.
    const std::optional<FundsKindShortcut> shortcut = FundsKindBoxShortcut(txtKnd->text(), optRcvPymnt->isChecked());
    if (!shortcut)
        return;
    txtKnd->setText(shortcut->text);
    txtKnd->setCursorPosition(int(shortcut->text.size()));
    if (shortcut->toAmount)
        txtAmnt->setFocus();
}

void frmFunds::editBox_KeyDown(QLineEdit* box, int& KeyCode)
{
    const QList<QLineEdit*> row = editRow();
    // The row has six boxes, 0 to 5. Right from the amount, 4, fails the test 5 < 5 and stays
    // there, while Left from the date-out box, 5, goes back to the amount. A box outside the row
    // gives -1, for which Left does nothing.
    const qsizetype at = row.indexOf(box);
    // Right at the end of a box moves along the row, but never into the date-out box.
    if (KeyCode == vk::Right && box->cursorPosition() == box->text().size() && at + 1 < row.size() - 1) {
        KeyCode = 0;
        row[at + 1]->setFocus();
    } else if (KeyCode == vk::Left && box->cursorPosition() == 0 && at > 0) {
        KeyCode = 0;
        row[at - 1]->setFocus();
    }
}

void frmFunds::txtDtOut_GotFocus()
{
    if (InProcedureAlready || filling_ || !fundsShown(txtDtOut))
        return;
    // The message and the password dialog take the focus and give it back, which would bring this
    // handler up again for the same box; the flag holds that off until the end.
    InProcedureAlready = true;
    station_.env.dialogs->tell(
        QStringLiteral("Normally, this box is not filled-in by the user.  The intent is that the system itself fills "
                       "it in, when the accompanying transaction is checked-off via other processes (as having been "
                       "deposited, verified as deposited, etc.).  If you wish for some odd reason to enter a date "
                       "manually here, you'll have to get past the password."),
        Icon::Information, QStringLiteral("Just so you know"));
    const QPointer<frmFunds> self(this);
    const bool granted = AskManagerPassword(station_, false);
    if (!self)
        return;
    (granted ? txtDtOut : txtAmnt)->setFocus();
    // Focus events still waiting are let through while the flag is up; cleared earlier, putting
    // the focus into the date-out box after a granted password could start the advice over again.
    QApplication::processEvents();
    if (self)
        InProcedureAlready = false;
}

bool frmFunds::RecordEditedFundsItem()
{
    // The wait for the journal's write section lets events run: a second Enter meanwhile
    // must not save the row twice.
    if (saving_ || !fundsShown(txtDtIn))
        return false;
    // The trimmed texts are put back into the boxes, so the user sees exactly what is checked and
    // saved. The kind and the two dates are treated this way; the invoice, name and amount go on
    // as typed.
    for (QLineEdit* box : {txtKnd, txtDtIn, txtDtOut})
        box->setText(box->text().trimmed());
    const FundsItemBoxes boxes{txtDtIn->text(), txtInv->text(), txtNm->text(),
                               txtKnd->text(),  txtAmnt->text(), txtDtOut->text()};
    // Either an entry comes back or a refusal with its title. After a refusal the row stays open
    // with the typed texts, so nothing has to be entered again.
    const FundsItemCheck checked = CheckFundsItemBoxes(boxes, *station_.env.clock);
    if (!checked.entry) {
        station_.env.dialogs->tell(checked.refusal, Icon::None, checked.refusalTitle);
        return false;
    }
    const bool existing = SlctdItem != 0 && asLoaded_;
    // Corrections of the funds journal are the manager's.
    if (existing && !AskManagerPassword(station_, false))
        return false;
    // Events can run during the save and the window can be destroyed, so what is needed afterwards
    // is held in locals. The hand-back job must be copied for another reason too: HideEditRow
    // clears the member before the history line is written.
    Station& station = station_;
    const QPointer<frmFunds> self(this);
    const std::optional<FundsItem> asLoaded = existing ? asLoaded_ : std::nullopt;
    const std::optional<FundsReceiptJob> handBack = handBack_;
    saving_ = true;
    FundsItemWritten written;
    try {
        // A null original saves a new entry; otherwise the item as loaded says which entry is
        // corrected and what it should still look like.
        written = SaveFundsItem(station, *checked.entry, asLoaded ? &*asLoaded : nullptr);
    } catch (const FileError& e) {
        if (self)
            saving_ = false;
        TellRecordWriteFailure(station, station.paths.FndsJrnlPath, e);
        return false;
    }
    // The window has gone, but the journal may have been written all the same, so the caller
    // learns the outcome and no member is touched.
    if (!self)
        return written.result == FundsItemSave::Written;
    saving_ = false;
    if (written.result == FundsItemSave::ChangedMeanwhile) {
        station.env.dialogs->tell(FundsItemChangedMeanwhileText);
        // The selection is dropped before the row is hidden, so that HideEditRow does not paint
        // the outdated item back; the list is then read again from the journal.
        SlctdItem = 0;
        HideEditRow();
        reloadAfterChange(QString());
        if (PageOnShow)
            ShowFundsPage();
        return false;
    }
    // Taken now because an overflow in the load below resets the form and empties this box, while
    // the history line still needs the amount.
    const QString amountText = txtAmnt->text();
    HideEditRow();
    try {
        // The entry is already written at this point. A failure to read the list again is told,
        // but the method still goes on to the history line and returns true.
        if (LoadFundsView()) {
            RedrawItemLine(0);
            if (PageOnShow)
                ShowFundsPage();
        }
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
    }
    // A receipt taken for a job goes into that job's history, and the window closes.
    if (handBack && !asLoaded && handBack->addHistoryLine) {
        // Reached for a new receipt opened through AddReceiptForJob, not for a correction. The
        // line is made of the time stamp, a space, the station's initials, a colon and the
        // receipt's text; the window closes only if the job accepts it.
        const QString line = FormatNowStamp(*station.env.clock) + QLatin1Char(' ') +
                             station.stations.StationInitials + QStringLiteral(": ") +
                             FundsReceiptHistoryText(amountText, *checked.entry);
        if (handBack->addHistoryLine(line) && self)
            Unload();
    }
    return true;
}

bool frmFunds::RewriteFundsItem()
{
    if (SlctdItem < 1 || SlctdItem > items_.size() || !asLoaded_)
        return false;
    // Builds the entry from the item as altered in items_ and saves it against asLoaded_, so the
    // caller must take asLoaded_ before it alters the item. When no entry can be made from the
    // texts nothing is written and the result is false.
    const std::optional<FundsJournalEntry> entry = RewrittenFundsEntry(items_[SlctdItem - 1], *station_.env.clock);
    if (!entry)
        return false;
    FundsItemWritten written;
    try {
        written = SaveFundsItem(station_, *entry, &*asLoaded_);
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
        return false;
    }
    if (written.result == FundsItemSave::ChangedMeanwhile) {
        station_.env.dialogs->tell(FundsItemChangedMeanwhileText);
        return false;
    }
    return true;
}

void frmFunds::reloadAfterChange(const QString& instruction)
{
    // Reads the list again but does not draw it; the callers do that. The instruction is set and
    // events are run first so that the user sees the standby text before the load holds up the
    // window.
    clearListArea();
    lblInstrct->setText(instruction);
    QApplication::processEvents();
    try {
        LoadFundsView();
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
    }
    // An item gone from the list can take its last page with it.
    PageNmbr = int(std::min<qint64>(PageNmbr, PageCnt));
    lblInstrct->clear();
    QApplication::processEvents();
}

void frmFunds::cmdAdd_Click()
{
    ResetFundsForm(nullptr);
    station_.env.dialogs->tell(
        QStringLiteral("Please note that typically entries are added to the FundsJournal via other processes (such "
                       "as reporting on funds received in connection with PostActionReports, for example), rather "
                       "than via manual entry as is involved with this button.  In most cases, you'll only have "
                       "occasion to use this button if, for some odd reason, the normal processes failed."),
        Icon::Information, QStringLiteral("Advisory"));
    // Zero makes LoadEditRow prepare a new entry. The top of -45 is where a click on the first
    // line would put the row too, as LineHght * 0 - 45.
    SlctdItem = 0;
    PlaceEditRow(-45, 0);
    LoadEditRow();
    txtInv->setFocus();
}

void frmFunds::AddReceiptForJob(const FundsReceiptJob& job)
{
    cmdAdd_Click();
    filling_ = true;
    txtInv->setText(FormatInvoiceNumber(job.invoice));
    txtNm->setText(job.shortName);
    filling_ = false;
    EditsMade = false;
    // Stored after cmdAdd_Click, whose reset drops an earlier job along with its open row.
    // EditsMade was cleared just before, so Esc closes the prefilled row without a question while
    // nothing has been typed.
    handBack_ = job;
    txtKnd->setFocus();
}

// -- Clicks on the list.

void frmFunds::mousePressEvent(QMouseEvent* event)
{
    // The buttons become 1 for left, 2 for right and 4 for any other, which Form_MouseDown
    // ignores, and the position changes from pixels to the twips in which the list is laid out.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    Form_MouseDown(button, shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

void frmFunds::refuseClick()
{
    Sound::Beep();
    station_.env.dialogs->tell(
        QStringLiteral("Edits or deletions may be done only from within a non-search type display of 'current' "
                       "items.  To display items in this context, choose the 'View/edit items' option, along with "
                       "the 'Undeposited/Unverified' class of display."),
        Icon::None, QStringLiteral("-----SORRY-----"));
}

void frmFunds::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    if (saving_ || searching_ || (Button != 1 && Button != 2) || X < 0 || X >= ListWidth || Y < 0)
        return;
    const int row = int(Y / LineHght) + 1;
    if (row > FundsPageLines)
        return;
    const qint64 item = qint64(FundsPageLines) * (PageNmbr - 1) + row;
    if (item > ItemCnt)
        return;
    SlctdItem = int(item);
    // Editing and deleting are for lists of undeposited or unverified items outside the search. In
    // other lists the click is refused with an explanation, apart from the marking of deposits and
    // confirmations handled below.
    const bool current = SlctFltr == QLatin1String("Current") && !optSearch->isChecked();
    if (Button == 1) {
        if (!current || item > items_.size()) {
            refuseClick();
            return;
        }
        // The row is lifted 45 twips above the line so that the boxes lie over its text, then
        // filled from the item that SlctdItem now names.
        PlaceEditRow(LineHght * (row - 1) - 45, X);
        LoadEditRow();
        return;
    }
    // The marking of the deposit and of the confirmation take their right-clicks first.
    if (optDpst->isChecked() && fundsShown(txtEnter)) {
        if (item <= items_.size())
            depositRightClick();
        // Typing goes on in the entry line unless "Print deposit" waits for its Enter.
        if (!fundsShown(cmdExecute) || !cmdExecute->hasFocus())
            txtEnter->setFocus();
        return;
    }
    if (PageOnShow && optCnfrm->isChecked()) {
        if (item <= items_.size())
            confirmRightClick();
        return;
    }
    if (!current || item > items_.size()) {
        refuseClick();
        return;
    }
    itemActions();
}

void frmFunds::itemActions()
{
    const FundsItem item = items_[SlctdItem - 1];
    // Only receipts can be deleted or written off here; for another entry the user is told so and
    // the list stays as it is.
    if (!IsFundsReceiptText(item.ItemKind)) {
        station_.env.dialogs->tell(
            QStringLiteral("There is not presently provision for deleting entries other than those referring to fund "
                           "receipts.  If you need such ability, please consult Harnwick."));
        return;
    }
    const qint16 answer = AskMultipleChoice(
        *station_.env.dialogs,
        QStringLiteral("Do you want to . . . |&Delete this item;|Write-offf item as &Uncollectible;|Write-off as "
                       "&Missing (unable to recover); or|&Cancel any action"),
        this, 0, QString());
    const QPointer<frmFunds> self(this);
    // Answers 1 to 3 follow the order of the choices in the question: delete, uncollectible,
    // missing. Cancel and a closed question fall outside that range and change nothing.
    if (answer >= 1 && answer <= 3)
        deleteOrWriteOff(answer);
    if (self)
        ShowFundsPage();
}

bool frmFunds::deleteOrWriteOff(int answer)
{
    if (!AskManagerPassword(station_, false))
        return false;
    // The copy is taken before the kind is altered below, because RewriteFundsItem saves against
    // it. Taken later it would hold the word "Delete" and no longer describe the item as it was
    // loaded.
    asLoaded_ = items_[SlctdItem - 1];
    const FundsItem item = *asLoaded_;
    if (answer == 1) {
        items_[SlctdItem - 1].ItemKind = QStringLiteral("Delete");
        const bool written = RewriteFundsItem();
        // The list is read again even when the write failed, since items_ now shows "Delete" as
        // the item's kind and must get its real text back.
        reloadAfterChange(written ? QStringLiteral("Processing deletion . . . please standby") : QString());
        return written;
    }
    const bool missing = answer == 3;
    const QDateTime moment = station_.env.clock->now();
    FundsItemSave written = FundsItemSave::ChangedMeanwhile;
    try {
        written = WriteOffFundsItem(station_, item, missing, moment);
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsJrnlPath);
        return false;
    }
    if (written == FundsItemSave::ChangedMeanwhile) {
        station_.env.dialogs->tell(FundsItemChangedMeanwhileText);
        reloadAfterChange(QString());
        return false;
    }
    // The advisory offer once the write-off is in both journals, so no question waits on a
    // half-written one; the advisory window stays open on its own.
    JobConsumerInfo consumer;
    bool listed = false;
    try {
        consumer = GetJobConsumerInfo(station_, item.ItemInv);
        listed = IsNameOnBlackList(station_, consumer.name);
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.WipFilePath);
        // Counts as listed when the lookup fails, so no offer is made with a name that could not
        // be checked. The write-off itself is done by then and the method still returns true.
        listed = true;
    }
    if (!listed &&
        station_.env.dialogs->message(
            QStringLiteral("Unable to find this name in the Problem-Customer Advisory.  Would you like to add it?"),
            Buttons::YesNo, Icon::Question) == Answer::Yes)
        main_.formRequests().showNewProblemCustomer(station_, this, consumer.name, consumer.address, consumer.city,
                                                    consumer.telephone1, consumer.telephone2,
                                                    FundsWriteOffNotes(item, missing));
    reloadAfterChange(QStringLiteral("Processing write-off . . . please standby"));
    return true;
}

// -- The partition update.

void frmFunds::cmdRdcArea_Click()
{
    FundsPartitionUpdate update;
    try {
        update = UpdateFundsPartition(station_, log_.partition(), RcrdCnt);
    } catch (const FileError& e) {
        tellFailure(e, station_.paths.FndsLogPath);
        return;
    }
    // The new log replaces the old one, so the next view is loaded with the moved partition. A
    // list already on show is not read again.
    log_ = update.log;
    station_.env.dialogs->tell(FundsPartitionMessage(update.newPartition - update.oldPartition, update.items));
}

// -- The keys.

bool frmFunds::instructionIsLightRed() const
{
    return fundsShown(lblInstrct) && lblInstrct->styleSheet() == FundsLightRedStyle;
}

void frmFunds::chooseByLetter(int letter)
{
    QList<QRadioButton*> options;
    // The letters repeat between the frames, "All" being in each of the four, so only the frame
    // opened last is listened to. With the selection frame open A chooses optSlctAll; with just
    // the kinds open it chooses optKindAll.
    if (!fundsShown(frmKind))
        options = functions_;
    else if (fundsShown(frmSelect))
        options = {optSlctAll, optOld, optCurrent};
    else if (fundsShown(frmShow))
        options = {optShowAll, optDeposits, optReceipts};
    else if (fundsShown(frmOther))
        options = {optOthrAll, optRefunds, optTrnsfrs, optUncollectibles};
    else
        options = {optKindAll, optBnkcrd, optCsh, optChck, optKindOther};
    for (QRadioButton* o : options)
        if (fundsAccessLetter(o->text()) == letter) {
            // The first option with the letter settles the matter even when it is hidden or
            // disabled; a second option with the same letter would never be reached.
            if (!o->isHidden() && o->isEnabled())
                optionClicked(o);
            return;
        }
}

void frmFunds::Form_KeyDown(int& KeyCode, int Shift)
{
    // While a search runs, Esc (Exit) is the only key the window takes: the others could
    // reset the window or turn it to another function under the scan.
    if (searching_) {
        if (KeyCode == vk::Escape)
            cmdExit_Click();
        KeyCode = 0;
        return;
    }
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // An open Yes/No question comes before the list and the options: Y or N checks its button, and
    // each key is swallowed whether or not it answered.
    if (fundsShown(optYes)) {
        if (KeyCode == vk::keyA + ('Y' - 'A'))
            optYes->setChecked(true);
        else if (KeyCode == vk::keyA + ('N' - 'A'))
            optNo->setChecked(true);
        KeyCode = 0;
        return;
    }
    // While an entry is edited, keys other than Enter and Esc go on to the boxes; otherwise a
    // letter in the name would choose an option and PageDown would turn the list. During a payment
    // this branch is left out, as its amounts are typed in the entry line.
    if (fundsShown(txtDtIn) && !optRcvPymnt->isChecked()) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            RecordEditedFundsItem();
        } else if (KeyCode == vk::Escape) {
            KeyCode = 0;
            editRowEscape();
        }
        return;
    }
    // Letters choose options only while no entry line is open, where they are text. Shift makes no
    // difference, but combinations with Ctrl or Alt are left alone.
    if (!fundsShown(txtEnter) && KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25 && (Shift & (CtrlMask | AltMask)) == 0)
        chooseByLetter(KeyCode);
    if (KeyCode == vk::Return && PageOnShow && optCnfrm->isChecked()) {
        KeyCode = 0;
        recordConfirmation();
    } else if (KeyCode == vk::Escape) {
        cmdExit_Click();
    } else if (KeyCode == vk::Prior || KeyCode == vk::Next) {
        const int direction = KeyCode == vk::Prior ? -1 : 1;
        KeyCode = 0;
        TurnFundsPage(direction);
    }
}

void frmFunds::editRowEscape()
{
    // An untouched row closes at once. After changes the user decides, and an answer other than 2
    // or 3, a closed question included, drops them.
    if (!EditsMade) {
        HideEditRow();
        return;
    }
    const QPointer<frmFunds> self(this);
    const qint16 answer = AskMultipleChoice(*station_.env.dialogs, FundsEditRowQuestion, this, 0, QString());
    // A save that is refused keeps the row open with what was typed.
    if (answer == 2)
        RecordEditedFundsItem();
    else if (answer != 3 && self)
        HideEditRow();
}

void frmFunds::cmdExit_Click()
{
    // Exit and Esc share this method, and the first state that fits decides: stop a search, break
    // off a payment waiting for its invoice number, reset or close the window, reject a
    // highlighted item, offer the printing, or hide the entry line. The order matters, since
    // several of these can hold together.
    if (cmdExit->text() == QLatin1String("StopSearch")) {
        cmdExit->setText(QStringLiteral("Abort"));
        return;
    }
    if (optRcvPymnt->isChecked() && EntryStep == QLatin1String("GetInvNmbr")) {
        txtDtOut->setText(QStringLiteral("Stop"));
        return;
    }
    // Without an entry line Esc goes back in two steps: a list or an open choice of kinds is first
    // reset to the bare form, and the next Esc closes the window.
    if (!fundsShown(txtEnter)) {
        if (fundsShown(frmKind) || PageOnShow)
            ResetFundsForm(nullptr);
        else
            Unload();
        return;
    }
    if (instructionIsLightRed()) {
        // The highlighted candidate is rejected.
        setInstruction(DepositAgainInstruction, false);
        txtEnter->clear();
        if (SlctdItem >= 1 && SlctdItem <= items_.size()) {
            items_[SlctdItem - 1].ItemMark.clear();
            RedrawItemLine(0);
        }
        return;
    }
    // This text stands once at least one item has been marked, so Esc here means that marking is
    // done and the focus goes to the print button. Otherwise the entry line goes, and the
    // following Esc resets the form.
    if (lblInstrct->text().left(10).compare(QLatin1String("Again, You"), Qt::CaseInsensitive) == 0) {
        setInstruction(DepositPrintReadyInstruction, false);
        cmdExecute->show();
        cmdExecute->setFocus();
    } else {
        txtEnter->hide();
    }
}

void frmFunds::cmdExecute_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Escape) {
        // The entry line is hidden first so that cmdExit_Click resets the form; with the line
        // still open it would go through the deposit's steps again.
        txtEnter->hide();
        cmdExit_Click();
    } else if (KeyCode == vk::Return) {
        KeyCode = 0;
        cmdExecute_Click();
    }
}

void frmFunds::txtEnter_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    const bool enter = KeyCode == vk::Return;
    // Enter under the deposit's marking and the search hands over to those functions.
    if (enter && optDpst->isChecked()) {
        KeyCode = 0;
        depositTarget();
        return;
    }
    if (enter && optSearch->isChecked()) {
        KeyCode = 0;
        SearchFundsJournal();
        return;
    }
    if (!enter || !optRcvPymnt->isChecked()) {
        // While a highlighted item waits to be accepted or rejected the line takes no typing, so a
        // key that gets here is swallowed with a beep.
        if (instructionIsLightRed()) {
            KeyCode = 0;
            Sound::Beep();
        }
        return;
    }
    // EntryStep tells what the typed text is meant to be. An accepted text goes to the box whose
    // object name comes back, so the names given in buildControls must agree with those used
    // there. The line is emptied whatever the outcome.
    const FundsEntryOutcome outcome = AcceptFundsEntry(EntryStep, txtEnter->text());
    switch (outcome.kind) {
    case FundsEntryOutcome::Accepted:
        if (auto* box = findChild<QLineEdit*>(outcome.box))
            box->setText(outcome.text);
        if (outcome.box == QLatin1String("txtAmnt"))
            txtAmnt->setStyleSheet(QStringLiteral("color: black;"));
        break;
    case FundsEntryOutcome::Refused:
        Sound::Beep();
        station_.env.dialogs->tell(FundsUnacceptableEntry);
        break;
    case FundsEntryOutcome::TooLarge:
        Sound::Beep();
        station_.env.dialogs->tell(SingleAmountRefusal());
        break;
    case FundsEntryOutcome::Discounted:
        if (payment_)
            payment_->takeDiscountedAmount(outcome.text);
        break;
    case FundsEntryOutcome::NoStep:
        break;
    }
    txtEnter->clear();
}

// -- Deposits.

void frmFunds::setInstruction(const QString& text, bool lightRed)
{
    lblInstrct->setText(text);
    lblInstrct->setStyleSheet(lightRed ? FundsLightRedStyle : FundsBlackStyle);
    lblInstrct->show();
}

void frmFunds::showMarkedTotal()
{
    lblInfrmDpst->setText(QStringLiteral("%1 items marked, %2 value")
                              .arg(MarkedCnt)
                              .arg(FormatNumber(MarkedTotal.toDouble(), QStringLiteral("Currency"))));
    lblInfrmDpst->show();
}

void frmFunds::markSelectedForDeposit()
{
    // Needs a valid SlctdItem that is not yet marked, which the callers see to; marking an item
    // twice would count its amount twice. The mark is today's date, and the count and total are
    // kept in step with it here and in depositRightClick.
    FundsItem& item = items_[SlctdItem - 1];
    item.ItemMark = FormatDate(station_.env.clock->today(), QStringLiteral("mm/dd/yy"));
    RedrawItemLine(0);
    ++MarkedCnt;
    MarkedTotal.units += item.ItemAmnt.units;
    showMarkedTotal();
    txtEnter->clear();
    setInstruction(DepositAgainInstruction, false);
}

void frmFunds::depositRightClick()
{
    FundsItem& item = items_[SlctdItem - 1];
    // A second right-click takes the mark back and subtracts exactly what marking added, so the
    // label stays true without going through the list.
    if (!item.ItemMark.isEmpty()) {
        item.ItemMark.clear();
        RedrawItemLine(0);
        --MarkedCnt;
        MarkedTotal.units -= item.ItemAmnt.units;
        showMarkedTotal();
        return;
    }
    // Must be read before the marking, which replaces the instruction with the "Again" text.
    const bool several = lblInstrct->text().left(13).compare(QLatin1String("More than one"), Qt::CaseInsensitive) == 0;
    markSelectedForDeposit();
    // The other candidates' lines are drawn again in black.
    if (several)
        ShowFundsPage();
}

void frmFunds::depositTarget()
{
    // Enter works in two steps: the first looks for the target and highlights what it finds,
    // turning the instruction light red; the next finds it red and marks the selected item.
    if (instructionIsLightRed()) {
        if (SlctdItem >= 1 && SlctdItem <= items_.size())
            markSelectedForDeposit();
        return;
    }
    const DepositTargetSearch found = FindDepositCandidates(items_, txtEnter->text());
    // Candidates count from 0 and SlctdItem from 1, so candidate 0 becomes item 1. RedrawItemLine
    // turns to the page of the item, and a single candidate stays selected for the Enter that
    // follows.
    for (const int i : found.candidates) {
        SlctdItem = i + 1;
        RedrawItemLine(12);
    }
    if (found.candidates.size() == 1) {
        setInstruction(QStringLiteral("Press Enter to accept the highlighted item, or Esc to reject it"), true);
    } else if (found.candidates.size() > 1) {
        setInstruction(DepositMoreThanOneInstruction, true);
    } else {
        station_.env.dialogs->tell(found.markedMatched
                                       ? QStringLiteral("Sorry, though you've already checked for deposit at least one "
                                                        "item that matches that target, another cannot be found.")
                                       : QStringLiteral("Sorry, that target cannot be found."));
        txtEnter->clear();
    }
}

void frmFunds::cmdExecute_Click()
{
    const std::optional<DepositKind> kind = DepositKindOf(KindFltr);
    if (!optDpst->isChecked() || !kind || saving_)
        return;
    if (GetPrinter(station_, QString::fromLatin1(DepositPrintContext)) == QLatin1String("Abort"))
        return;
    Station& station = station_;
    DialogHost& dialogs = *station.env.dialogs;
    const QPointer<frmFunds> self(this);
    // The report and the recording both work from this copy, so what is recorded is what was
    // printed even if the list changes while the questions are open.
    const QList<FundsItem> items = items_;
    qint32 number = 0;
    // Each round takes the number afresh and prints again. Yes leaves the loop, No prints once
    // more, and Cancel ends the method with the marks kept, so the assembly can go on.
    for (;;) {
        try {
            number = NextDepositNumber(station, kind->deposit);
        } catch (const FileError& e) {
            tellFailure(e, station.paths.FndsJrnlPath);
            return;
        }
        std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station, QStringLiteral("Deposit"));
        if (!printer)
            return;
        bool printed = false;
        PrintDepositReport(*printer, dialogs,
                           {kind->heading, station.ini.BusinessName, station.net.AccountNumber,
                            station.env.clock->today(), number},
                           items, &printed);
        // A printer that failed was told; the deposit stays open, its assembly kept.
        if (!printed || !self)
            return;
        const Answer okay = dialogs.message(QStringLiteral("Was the printout okay?"), Buttons::YesNoCancel,
                                            Icon::Question);
        if (!self || okay == Answer::Cancel)
            return;
        if (okay == Answer::Yes)
            break;
    }
    const Answer record = dialogs.message(
        QStringLiteral("Do you intend to proceed with this deposit (i.e., do you want it recorded as such)?"),
        Buttons::YesNoCancel, Icon::Question);
    if (!self)
        return;
    // No and Cancel both leave the journal unwritten, yet they go on to the reset below, which
    // drops the marks.
    if (record == Answer::Yes) {
        saving_ = true;
        DepositRecording recorded;
        try {
            // The number printed on the report goes along. If it no longer holds, the result is
            // NumberChanged and nothing is reset, so the deposit can be printed again under a new
            // number; other refusals are told and end in the reset.
            recorded = RecordDeposit(station, *kind, number, items, station.env.clock->now());
        } catch (const FileError& e) {
            if (self)
                saving_ = false;
            TellRecordWriteFailure(station, station.paths.FndsJrnlPath, e);
            return;
        }
        if (!self)
            return;
        saving_ = false;
        if (recorded.result != DepositRecording::Recorded) {
            dialogs.tell(DepositNotRecordedText(recorded));
            // A number taken meanwhile asks for the report printed again; the marks stay.
            if (recorded.result == DepositRecording::NumberChanged)
                return;
        }
    }
    ResetFundsForm(nullptr);
    optDpst->setFocus();
}

void frmFunds::confirmRightClick()
{
    // Works like the marking of a deposit but keeps no count or total. Nothing is written until
    // Enter, when recordConfirmation passes the whole list with its marks.
    FundsItem& item = items_[SlctdItem - 1];
    if (!item.ItemMark.isEmpty()) {
        item.ItemMark.clear();
    } else {
        item.ItemMark = FormatDate(station_.env.clock->today(), QStringLiteral("mm/dd/yy"));
        setInstruction(QStringLiteral("Press Enter when done marking items"), false);
    }
    RedrawItemLine(0);
}

void frmFunds::recordConfirmation()
{
    if (saving_)
        return;
    const QPointer<frmFunds> self(this);
    if (station_.env.dialogs->message(QStringLiteral("Are you ready to record your confimation of these items?"),
                                      Buttons::OkCancel, Icon::Question) != Answer::Ok ||
        !self)
        return;
    Station& station = station_;
    // Keeps Form_MouseDown from changing marks and a second Enter from recording again while the
    // journal is being written. It is cleared after a failure too, or the list would stay dead to
    // clicks; the marks are then still there for another try.
    saving_ = true;
    try {
        ConfirmDeposits(station, items_);
    } catch (const FileError& e) {
        if (self)
            saving_ = false;
        TellRecordWriteFailure(station, station.paths.FndsJrnlPath, e);
        return;
    }
    if (!self)
        return;
    saving_ = false;
    ResetFundsForm(nullptr);
    optCnfrm->setFocus();
}

// -- Opening.

frmFunds& ShowFunds(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmFunds>(main, station, frmFunds::FormWidth, frmFunds::FormHeight);
}

} // namespace wf
