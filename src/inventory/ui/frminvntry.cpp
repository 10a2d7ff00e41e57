/*
 * Runs the inventory window, where a menu of option buttons starts an event and the event then
 * goes from question to question. The current question is the text in state_.QryTp, which the
 * answer buttons, Exit and the keys read to decide what they do. The inventory functions are
 * handed station_, state_ and often the form itself, and the form keeps what is drawn in a canvas
 * image. ResetInvntry ends an event and brings back the bare menu. While a walk through the
 * journal is under way, keys and mouse presses are held back and run in order once it has ended.
 */
#include "inventory/ui/frminvntry.h"

#include "inventory/ui/frmstocklist.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "files/stafftables.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryedits.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventoryreviews.h"
#include "inventory/inventorysort.h"
#include "inventory/minimums.h"
#include "inventory/restockneeds.h"
#include "inventory/restockprints.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>
#include <limits>

namespace wf {

namespace {

const QString MenuCaption = QStringLiteral("Inventory Control and Maintenance");
const QString StaleIndexMessage = QStringLiteral(
    "Either there is no Index for your StockList, or the Index is out of date.  In either case, you should go the "
    "the StockListForm, and run its 'Sort' routine, before using the InventoryForm.  Otherwise program execution "
    "may produce an error.");
const QString LoseEntriesQuestion = QStringLiteral("Are you sure you want to lose all your entries?");

// The access letter of a caption ("&Receive" -> 'R').
int accessLetter(const QString& caption)
{
    // 0 stands for no access letter, when the caption has no '&' or has it as its last character.
    // The letter is raised to upper case because chooseByLetter compares it with a key code from
    // vk::keyA on.
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper().unicode() : 0;
}

void uncheck(QRadioButton* option)
{
    // An auto-exclusive radio button that is the checked one of its group cannot be unchecked, so
    // the exclusiveness is off while it is cleared.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

} // namespace

// isHidden asks about the control itself and isVisible would also ask about its parents, so a
// control can count as shown while the form as a whole is not on the screen. A null pointer counts
// as not shown.
bool frmInvntry::shown(const QWidget* w) { return w && !w->isHidden(); }

// A whole number within the bounds, as the entry box's text; nothing otherwise.
std::optional<int> frmInvntry::wholeNumber(const QString& text, int low, int high)
{
    // The bounds are tested on the double before the cast, since casting a double too large for an
    // int is undefined. With bounds 0 and 100, "12" gives 12, while "4.5" and "101" give nothing.
    const std::optional<double> value = ConvertToNumber(text);
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

void frmInvntry::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    state_.Trucks = GetTruckInfo(station_);
}

void frmInvntry::Form_Activate()
{
    // Form_Unload switches this off again, so that upper case entry does not outlast the form.
    ProgramKeyboardState().setUpperCaseEntry(true);
    state_.LineHeight = InventoryState::DefaultLineHeight;
    // Once a showing, not at every paint: its message box would come back at the repaint
    // its own closing causes.
    if (indexCheckPending_) {
        // Cleared before the call and not after it, so that an activation arriving while the
        // message box is open finds no check pending.
        indexCheckPending_ = false;
        CheckIndexes();
    }
}

void frmInvntry::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Asks for one check at the next activation, also when a hidden window is shown again.
    indexCheckPending_ = true;
}

void frmInvntry::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    ResetInvntry();
    ProgramKeyboardState().setUpperCaseEntry(false);
}

void frmInvntry::CheckIndexes()
{
    if (main_.values.DemoRunning)
        return;
    bool there = false;
    try {
        there = StockCatalogueIsSetUp(station_);
    } catch (const FileError&) {
        // A file error counts as a missing index here, so the user gets the advice to run the sort
        // rather than an error report.
        there = false;
    }
    const auto hour = [](const QString& path) {
        // Whole hours since the epoch, so the stock list and its index pass when both were last
        // changed within the same hour: 10:05 and 10:55 UTC match, 10:55 and 11:05 do not.
        return QFileInfo(path).lastModified().toMSecsSinceEpoch() / (3600 * 1000);
    };
    if (!there || hour(station_.paths.StckListPath) != hour(station_.paths.StckIndxPath))
        station_.env.dialogs->tell(StaleIndexMessage);
}

// -- The surface.

Canvas& frmInvntry::canvas() { return *canvas_; }

void frmInvntry::clearDrawing()
{
    canvas_->clear(0xFFFFFF);
    // Printing goes on from the canvas position, as the total value line does with currentX, so
    // the position has to go back to the corner along with the clearing.
    canvas_->moveTo(0, 0);
    update();
}

void frmInvntry::markLine(bool show, int cursorLine, int lineHeight)
{
    Line1->hide();
    Line2->hide();
    if (!show)
        return;
    Line1->move(0, twipsToPixels((cursorLine - 1) * lineHeight));
    Line2->move(0, twipsToPixels(cursorLine * lineHeight));
    Line1->show();
    Line2->show();
}

void frmInvntry::MarkLine(bool show) { markLine(show, state_.CursorLine, state_.LineHeight); }

void frmInvntry::showPrintButton(const QString& caption)
{
    cmdPrint->setText(caption);
    cmdPrint->show();
}

void frmInvntry::letEventsRun()
{
    // update only asks for a repaint; DoEvents lets it happen before the caller goes on. Other
    // waiting events can come through at the same time, so callers must expect the state to have
    // changed.
    update();
    DoEvents();
}

void frmInvntry::walkJournal(const std::function<void()>& walk)
{
    {
        // The inner block ends before the held actions run, so the flag is down by then and they
        // are not put back on the list. The guard lowers it also when walk throws, as otherwise
        // keys and clicks would be held for good.
        journalWalking_ = true;
        const auto done = qScopeGuard([this] { journalWalking_ = false; });
        walk();
    }
    // Each action leaves the list before it runs, so one that starts a walk of its own is not run
    // a second time by the inner loop.
    while (!afterWalk_.isEmpty())
        afterWalk_.takeFirst()();
}

void frmInvntry::takeOrHold(const std::function<void()>& action)
{
    // A held action runs after its caller has returned, so it must carry copies of the values it
    // needs and no references to locals.
    if (journalWalking_)
        afterWalk_.append(action);
    else
        action();
}

void frmInvntry::showInstruction(const QString& text)
{
    lblInstrct->setText(text);
    lblInstrct->show();
}

QImage frmInvntry::persistentImage() const { return canvas_->image(); }

void frmInvntry::mousePressEvent(QMouseEvent* event)
{
    // The buttons become the numbers Form_MouseDown tests, 1 for left and 2 for right.
    const int button = event->button() == Qt::LeftButton    ? 1
                       : event->button() == Qt::RightButton ? 2
                       : event->button() == Qt::MiddleButton ? 4
                                                             : 0;
    const int shift = shiftState(event->modifiers());
    // Positions are turned into twips because LineHeight, by which Form_MouseDown divides, is in
    // twips.
    const double x = pixelsToTwips(event->position().x()), y = pixelsToTwips(event->position().y());
    takeOrHold([this, button, shift, x, y] { Form_MouseDown(button, shift, x, y); });
}

void frmInvntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painting copies the stored image and reads no file, so a page survives any repaint without
    // being built again.
    painter.drawImage(0, 0, canvas_->image());
}

// -- The events menu.

void frmInvntry::showFrame(QGroupBox* frame)
{
    // fraTransfer is left as it is, so a frame opened from it can stand together with it; raise
    // puts the new one in front.
    for (QGroupBox* f : subFrames_)
        if (f != frame && f != fraTransfer)
            f->hide();
    frame->show();
    frame->raise();
}

bool frmInvntry::indexesThere()
{
    // A file error is reported here and then counts as "not there", so callers need a single test
    // and show no second message.
    try {
        return AreIndexesThere(station_);
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.AreIndexesThere");
        return false;
    }
}

void frmInvntry::optionClicked(QRadioButton* option)
{
    // chooseByLetter comes here without a mouse click, so the option has to be checked by hand.
    // Other handlers read isChecked to learn which event is running.
    option->setChecked(true);
    try {
        startEvent(option);
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.opt_Click");
    }
    update();
}

// An option opens a frame of further options, asks the first question of its event, or draws its
// result at once. Several events share the same questions, so state_.Transfer or state_.Purpose is
// set before the first question to tell them apart.
void frmInvntry::startEvent(QRadioButton* o)
{
    // Another event ends a correction that waits for its next answer, recording nothing.
    if (correction_ != CorrectionStep::None && o != optAdjstSlctd && o != optAdjstLst) {
        correction_ = CorrectionStep::None;
        for (QRadioButton* option : {optAdjQty, optAdjstSlctd, optAdjstLst})
            uncheck(option);
        fraCorrection->hide();
        // The new option can be optAdjQty itself, which the loop has just unchecked, so it is
        // checked again.
        o->setChecked(true);
    }
    if (o == optAdjQty) {
        if (indexesThere())
            showFrame(fraCorrection);
    } else if (o == optAdjstSlctd) {
        optAdjstSlctd_Click();
    } else if (o == optAdjstLst) {
        optAdjstLst_Click();
    } else if (o == optChangeTech) {
        optChangeTech_Click();
    } else if (o == optReceive) {
        if (indexesThere()) {
            state_.Transfer = TransferEvent::None;
            SetQryTp(QStringLiteral("GetSupplier"));
        }
    } else if (o == optTransfer) {
        if (!indexesThere())
            return;
        state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
        // Quantities from an earlier event would otherwise carry over into this one.
        for (qint16& q : state_.NeedsOrderQuantity)
            q = 0;
        showFrame(fraTransfer);
    } else if (o == optEnter || o == optCancel) {
        if (indexesThere()) {
            state_.Transfer = o == optEnter ? TransferEvent::Usage : TransferEvent::None;
            SetQryTp(QStringLiteral("GetTruck"));
        }
    } else if (o == optDsbrsWO || o == optRvwDsbrs) {
        // Both options start alike, but cmdYes_Click asks one more question, ApproveTransfer,
        // before it records when optRvwDsbrs is checked.
        state_.Transfer = TransferEvent::Disbursement;
        SetQryTp(QStringLiteral("GetTruck"));
    } else if (o == optOrder) {
        showFrame(fraOrder);
    } else if (o == optOrder1 || o == optOrder2) {
        if (!indexesThere())
            return;
        state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
        for (qint16& q : state_.NeedsOrderQuantity)
            q = 0;
        state_.Purpose = o == optOrder2 ? NeedsPurpose::EntireStockList : NeedsPurpose::NetWide;
        // Any result but Shown leaves no list to enter quantities against, so the menu comes back
        // instead of a question.
        if (GetRstckNeeds(station_, state_, *this, QStringLiteral("AL"), o == optOrder2) == NeedsBuilt::Shown)
            SetQryTp(QStringLiteral("GetOrderQty"));
        else
            ResetInvntry();
    } else if (o == optOrder3) {
        state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
        clearDrawing();
        // The count has to start at 0 because cmdExit_Click takes a count above 0 as an order
        // already typed in, and ends it as one.
        state_.NeedsCount = 0;
        state_.Purpose = NeedsPurpose::TypedOrder;
        SetQryTp(QStringLiteral("GetStockNmbr"));
        // ResetInvntry leaves "CancelLoop" in this field, so the event begins by emptying it.
        state_.QryRspns.clear();
    } else if (o == optReturn) {
        showFrame(fraReturn);
    } else if (o == optReclaim) {
        state_.Transfer = TransferEvent::Reclaim;
        SetQryTp(QStringLiteral("GetTruck"));
    } else if (o == optSendBack) {
        state_.Transfer = TransferEvent::ReturnToSupplier;
        SetQryTp(QStringLiteral("GetSupplier"));
    } else if (o == optLstRvw) {
        if (!indexesThere())
            return;
        state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
        showFrame(fraReview);
    } else if (o == optJrnlRvw) {
        if (indexesThere())
            showFrame(fraDisplay);
    } else if (o == optIFind) {
        SetQryTp(QStringLiteral("GetStockNmbr"));
    } else if (o == optIList) {
        // The location is asked without SetQryTp, so the truck list's other uses keep
        // their captions.
        state_.QryTp = QStringLiteral("GetTruck");
        state_.QryRspns.clear();
        lblFndItm->setText(QStringLiteral("Which location (or All if wanted)"));
        ShowFndItm();
    } else if (o == optITabulate) {
        PrintAligned(*canvas_, TotalValueLine(TotalInventoryValue(station_)), int(canvas_->currentX()), QString(),
                     true);
    } else if (o == optShowPart || o == optShowTech) {
        StartJournalReview(station_, state_);
        SetQryTp(o == optShowPart ? QStringLiteral("GetStockNmbr") : QStringLiteral("GetTruck"));
    } else if (o == optIView || o == optShowAll) {
        const bool units = o == optIView;
        {
            // The object lives just for the two counts; the block ends it before a page is drawn.
            InventoryFilesOpen open(station_.catalogue);
            state_.InventoryRecordCount = station_.catalogue.recordCount(stockfiles::IList);
            state_.JournalRecordCount = qint32(station_.catalogue.recordCount(stockfiles::IJrnl));
        }
        const qint64 count = units ? state_.InventoryRecordCount : state_.JournalRecordCount;
        state_.View = units ? InventoryView::InventoryList : InventoryView::Journal;
        // Rounded up so that a part-filled last page counts: were PageLines 40, 81 records would
        // give (81 + 39) / 40 = 3 pages. No records still make one page, because pages are counted
        // from 1.
        state_.PageCount =
            std::max(1, int((count + InventoryState::PageLines - 1) / InventoryState::PageLines));
        // The raw list opens at its middle page, the journal at its newest.
        state_.CurrentPage = units ? std::max(1, state_.PageCount / 2) : state_.PageCount;
        state_.CursorLine = state_.CursorItem = 1;
        if (units)
            ShowInventoryPage(station_, state_, *this);
        else
            ShowJournalPage(station_, state_, *this);
    }
}

QGroupBox* frmInvntry::firstVisibleSubFrame() const
{
    // With two frames up, as can happen because showFrame leaves fraTransfer standing, the order
    // of subFrames_ decides which one gets the letter keys.
    for (QGroupBox* f : subFrames_)
        if (shown(f))
            return f;
    return nullptr;
}

void frmInvntry::chooseByLetter(int letter)
{
    // Only options lying directly in the chosen frame are compared, so the same letter can serve
    // in several frames.
    QGroupBox* frame = firstVisibleSubFrame();
    if (!frame)
        frame = fraEvents;
    for (QRadioButton* o : options_)
        if (o->parentWidget() == frame && accessLetter(o->text()) == letter) {
            // A disabled option still ends the search, so its letter does nothing rather than
            // falling to a later option with the same letter.
            if (o->isEnabled())
                optionClicked(o);
            return;
        }
}

// -- The keys.

void frmInvntry::Form_KeyDown(int& KeyCode, int Shift)
{
    // The key is copied and goes through this whole method again after the walk, when it may meet
    // another state. Setting KeyCode to 0 marks it as used for now.
    if (journalWalking_ && KeyCode != 0) {
        afterWalk_.append([this, key = KeyCode, Shift] {
            int k = key;
            Form_KeyDown(k, Shift);
        });
        KeyCode = 0;
        return;
    }
    // From here the order of the tests is the order of precedence: global keys, the open list,
    // Print and Exit, the edit boxes, Yes and No, paging, and last the option letters. A test
    // moved up would take keys from those it passes.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // KeyCode keeps its value, so the list itself can still use the arrow keys.
    if (shown(cboFndItm) && (KeyCode == vk::Up || KeyCode == vk::Down))
        return;
    if (KeyCode == vk::keyA + ('P' - 'A') && Shift == AltMask && shown(cmdPrint)) {
        KeyCode = 0;
        cmdPrint_Click();
        return;
    }
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (shown(txt1)) {
        // The keys belong to the edit boxes; Enter saves the edit.
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            saveUnitEdit();
        }
        // All other keys keep their KeyCode so that they reach the edit box as typing.
        return;
    }
    // The mask lets a letter through alone or with Alt; together with Shift or Ctrl it is no
    // answer.
    if (shown(cmdYes) && shown(cmdNo) && (Shift & ~AltMask) == 0) {
        // Enter presses the answer button that has the focus, as in a message box.
        if (KeyCode == vk::Return && (cmdYes->hasFocus() || cmdNo->hasFocus())) {
            const bool yes = cmdYes->hasFocus();
            KeyCode = 0;
            if (yes)
                cmdYes_Click();
            else
                cmdNo_Click();
            return;
        }
        if (KeyCode == vk::keyA + ('Y' - 'A')) {
            KeyCode = 0;
            cmdYes_Click();
            return;
        }
        if (KeyCode == vk::keyA + ('N' - 'A')) {
            KeyCode = 0;
            cmdNo_Click();
            return;
        }
    }
    const bool byPart = state_.QryTp == QLatin1String("ShowIJrnlByPart");
    // The reset that ends a review leaves QryTp as it was: the page keys page the journal
    // only while the review's list shows, not over the menu.
    if ((byPart || state_.QryTp == QLatin1String("ShowIJrnlByTech")) && shown(cboFndItm) &&
        (KeyCode == vk::Prior || KeyCode == vk::Next)) {
        const int direction = KeyCode == vk::Next ? -1 : 1;
        KeyCode = 0;
        try {
            // Inside walkJournal a second page key pressed meanwhile waits its turn instead of
            // starting a walk within this one.
            walkJournal([&] {
                if (byPart)
                    PageJrnlByPart(station_, state_, *this, direction);
                else
                    PageJrnlByTech(station_, state_, *this, direction);
            });
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.Form_KeyDown");
        }
        update();
        return;
    }
    // These are the states in which page and arrow keys act on a drawn page. The optIList case
    // waits until cboFndItm is gone, since up to then the location is still being asked.
    if (state_.QryTp == QLatin1String("GetTrnsfrQty") || state_.QryTp == QLatin1String("GetOrderQty") ||
        correction_ == CorrectionStep::ListCounts || optIView->isChecked() || optShowAll->isChecked() ||
        (optIList->isChecked() && !shown(cboFndItm))) {
        const QString up = QStringLiteral("Up"), down = QStringLiteral("Down");
        try {
            if (KeyCode == vk::Prior || KeyCode == vk::Next) {
                TurnPage(station_, state_, *this, KeyCode == vk::Prior ? up : down);
                KeyCode = 0;
                return;
            }
            if (KeyCode == vk::Up || KeyCode == vk::Down) {
                MoveCursor(station_, state_, *this, KeyCode == vk::Up ? up : down);
                KeyCode = 0;
                return;
            }
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.Form_KeyDown");
            return;
        }
    }
    // With an entry control showing, a letter is text for it and must not choose an option.
    if (!shown(cboFndItm) && !shown(txtEnter) && KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25 &&
        (Shift & ~AltMask) == 0) {
        const int letter = KeyCode;
        KeyCode = 0;
        chooseByLetter(letter);
    }
}

// Drops whatever the event has gathered without recording it, so callers that want to save or
// print have to do so first, as recordTransfer and the order branch of cmdExit_Click do.
void frmInvntry::ResetInvntry()
{
    clearDrawing();
    Form::setCaption(MenuCaption);
    HideEntryControls();
    state_.QryRspns = QStringLiteral("CancelLoop");
    correction_ = CorrectionStep::None;
    state_.NeedsCount = 0;
    for (QRadioButton* o : options_)
        uncheck(o);
    for (QGroupBox* f : subFrames_)
        f->hide();
    state_.EntryCnt = 0;
    state_.PickedUnits.clear();
    state_.Transfer = TransferEvent::None;
    cmdPrint->hide();
    lblInstrct->hide();
    // The control that had the focus may just have been hidden, so the focus goes to a button that
    // this reset leaves in place.
    cmdExit->setFocus();
}

// -- The answer buttons.

void frmInvntry::recordTransfer()
{
    // Recording comes first because the reset clears Transfer, EntryCnt and PickedUnits. If it
    // throws, the reset is skipped and the entries are still there.
    RcrdTrnsfrs(station_, state_);
    ResetInvntry();
}

void frmInvntry::cmdYes_Click()
{
    // A reference, so it changes along with the question; the else-if chain keeps one click from
    // answering the next question too.
    const QString& q = state_.QryTp;
    try {
        if (q == QLatin1String("NoMoreItems")) {
            SetQryTp(QStringLiteral("GetShippingCost"));
        } else if (q == QLatin1String("PrintLabels")) {
            const ReceiptLabels labels = PrintLabels(station_, state_);
            main_.formRequests().printPartLabels(station_, this, qint16(labels.count), labels.labels);
            // The next question is asked only if the Yes button is still up after printing; if the
            // event has ended meanwhile, the question would appear over the menu.
            if (shown(cmdYes))
                SetQryTp(QStringLiteral("LogOrNot"));
        } else if (q == QLatin1String("LogOrNot")) {
            // On false the LogOrNot question stays as it is, so it can be answered again.
            if (RcrdShpmnt(station_, state_, this))
                SetQryTp(QStringLiteral("NoQuery"));
        } else if (q == QLatin1String("TransferComplete")) {
            if (optRvwDsbrs->isChecked())
                SetQryTp(QStringLiteral("ApproveTransfer"));
            else
                recordTransfer();
        } else if (q == QLatin1String("ApproveTransfer")) {
            recordTransfer();
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.cmdYes_Click");
    }
    update();
}

// No at PrintLabels leads on to LogOrNot, and No there leads back, so labels can still be printed
// after a first refusal. No at TransferComplete returns to the quantities with the entries kept,
// while at ApproveTransfer it ends the event unrecorded.
void frmInvntry::cmdNo_Click()
{
    const QString& q = state_.QryTp;
    if (q == QLatin1String("NoMoreItems"))
        SetQryTp(QStringLiteral("GetStockDesc"));
    else if (q == QLatin1String("PrintLabels"))
        SetQryTp(QStringLiteral("LogOrNot"));
    else if (q == QLatin1String("LogOrNot"))
        SetQryTp(QStringLiteral("PrintLabels"));
    else if (q == QLatin1String("TransferComplete"))
        SetQryTp(QStringLiteral("GetTrnsfrQty"));
    else if (q == QLatin1String("ApproveTransfer"))
        ResetInvntry();
    update();
}

// Goes back one question, from GetCost to GetQty or from GetQty to GetStockDesc; at any other
// question it does nothing.
void frmInvntry::cmdBackup_Click()
{
    if (state_.QryTp == QLatin1String("GetQty"))
        SetQryTp(QStringLiteral("GetStockDesc"));
    else if (state_.QryTp == QLatin1String("GetCost"))
        SetQryTp(QStringLiteral("GetQty"));
}

bool frmInvntry::anyQuestionShowing() const { return shown(lblFndItm) || shown(lblEnter); }

// Leaves one level at a time: the edit boxes, then a correction or the location list, an order, a
// question, an event with its frame, and with none of these left the form itself. Escape comes
// here as well, so the same order holds for the key.
void frmInvntry::cmdExit_Click()
{
    if (shown(txt1)) {
        // The boxes close without saving, and the page is drawn again from the stored records.
        hideEditBoxes();
        try {
            ShowInventoryPage(station_, state_, *this);
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.cmdExit_Click");
        }
        return;
    }
    if (shown(fraCorrection) || optIList->isChecked()) {
        // A correction waiting at the entry box gets the cancel as its reply. For the list the
        // text is left in QryRspns, and the reset is done here only when no entry box is up.
        if (shown(txtEnter) && correction_ != CorrectionStep::None)
            correctionReply(QStringLiteral("Cancelled"));
        else if (shown(txtEnter))
            state_.QryRspns = QStringLiteral("Cancelled");
        else
            ResetInvntry();
        update();
        return;
    }
    // QryTp can still hold the question of an event that has ended, so each case also asks for a
    // control that is showing.
    const bool orderShowing = (state_.QryTp == QLatin1String("GetOrderQty") && shown(txtEnter)) ||
                              (state_.QryTp == QLatin1String("GetStockNmbr") && optOrder3->isChecked() &&
                               state_.NeedsCount > 0 && shown(cboFndItm));
    if (orderShowing) {
        HideEntryControls();
        // Printed before the reset, which sets NeedsCount to 0. An order without any quantity ends
        // with nothing printed.
        if (AnyOrderQuantity(state_))
            printRestockOrder();
        ResetInvntry();
        return;
    }
    if (anyQuestionShowing()) {
        if (state_.QryTp == QLatin1String("GetTrnsfrQty")) {
            lblInstrct->hide();
            // A count above 0 means there are entries to lose. A transfer then goes on to
            // TransferComplete, where it can be recorded, while other events ask for an OK before
            // the entries are dropped.
            if (state_.EntryCnt > 0) {
                SetQryTp(QStringLiteral("TransferComplete"));
                return;
            }
        } else if (state_.EntryCnt > 0 &&
                   station_.env.dialogs->message(LoseEntriesQuestion, Buttons::OkCancel, Icon::None,
                                                 QStringLiteral("-----CAUTION-----")) != Answer::Ok) {
            return;
        }
        ResetInvntry();
        return;
    }
    const bool eventChosen = optReceive->isChecked() || optTransfer->isChecked() || optOrder->isChecked() ||
                             optLstRvw->isChecked() || optJrnlRvw->isChecked();
    const bool frameShown =
        shown(fraTransfer) || shown(fraReview) || shown(fraReturn) || shown(fraDisplay) || shown(fraOrder);
    if (!eventChosen && !frameShown) {
        Unload();
        return;
    }
    ResetInvntry();
}

void frmInvntry::cmdPrint_Click()
{
    if (optIList->isChecked()) {
        try {
            PrintInvntryList();
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.PrintInvntryList");
        }
        return;
    }
    // The technician window's request prints on the printer it chose, without a dialog.
    if (isVisible() &&
        GetPrinter(station_, QStringLiteral("PrintRestockForTruck")) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Restock list"));
    // Without a printer document nothing is printed, but the focus below still goes back to the
    // entry control that the Print button took it from.
    if (printer)
        PrintRestockList(station_, state_, *printer);
    if (shown(txtEnter))
        txtEnter->setFocus();
    else if (shown(cboFndItm))
        cboFndItm->setFocus();
}

void frmInvntry::cmdSort_Click()
{
    try {
        SortCheckInventory(station_, this);
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.cmdSort_Click");
    }
}

// -- The mouse on the complete InventoryList and the journal.

void frmInvntry::hideEditBoxes()
{
    for (QLineEdit* box : {txt1, txt2, txtNmbr, txtDscrptn})
        box->hide();
}

void frmInvntry::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    const int line = int(Y / state_.LineHeight) + 1;
    if (line < 1 || line > InventoryState::PageLines || state_.LineRecords[size_t(line)] == 0)
        return;
    clickedRecord_ = state_.LineRecords[size_t(line)];
    try {
        if (optIView->isChecked() && Button == 1) {
            // Kept as it was read, because saveUnitEdit later hands it to SaveUnitEdit next to the
            // newly typed values.
            clickedUnit_ = ReadUnit(station_, clickedRecord_);
            // The boxes move to the height of the clicked line and keep their own x, so each stays
            // in its column.
            const int top = twipsToPixels((line - 1) * state_.LineHeight);
            for (QLineEdit* box : {txt1, txt2, txtNmbr, txtDscrptn}) {
                box->move(box->x(), top);
                box->show();
                box->raise();
            }
            txt1->setText(TrimBlanks(clickedUnit_.Location));
            txt2->setText(FormatDate(clickedUnit_.InStockSince, QStringLiteral("mm/dd/yy")));
            txtNmbr->setText(TrimBlanks(clickedUnit_.PartNumber));
            txtDscrptn->setText(TrimBlanks(clickedUnit_.Description));
            txt1->setFocus();
        } else if (optIView->isChecked() && Button == 2) {
            const InventoryListRecord unit = ReadUnit(station_, clickedRecord_);
            const QString text = unit.Location + QStringLiteral(" stk snce ") +
                                 FormatDate(unit.InStockSince, QStringLiteral("mm/dd/yy")) + QLatin1Char('\n') +
                                 unit.PartNumber + QStringLiteral("   ") + unit.Description;
            // The || asks for the manager password only after an OK, and nothing is deleted unless
            // both are given.
            if (station_.env.dialogs->message(text, Buttons::OkCancel, Icon::None,
                                              QStringLiteral("You wish to delete the entry:")) != Answer::Ok ||
                !AskManagerPassword(station_, false))
                return;
            if (DeleteUnit(station_, clickedRecord_, unit) == RecordEdit::Written)
                station_.env.dialogs->tell(QStringLiteral(
                    "To assure that your InventoryJournal remains consistent with your InventoryList, be sure that "
                    "you make (or have made) corresponding changes there."));
        } else if (optJrnlRvw->isChecked() && Button == 2) {
            const InventoryJournalRecord movement = ReadMovement(station_, clickedRecord_);
            const QString text = FormatDate(movement.MovedOn, QStringLiteral("mm/dd/yy")) + QStringLiteral("   from ") +
                                 movement.From + QStringLiteral(" to ") + movement.To + QStringLiteral("    ") +
                                 QString::number(movement.Quantity) + QStringLiteral(" X ") + movement.PartNumber;
            if (station_.env.dialogs->message(text, Buttons::OkCancel, Icon::None,
                                              QStringLiteral("You wish to change the indicated quantity:")) !=
                    Answer::Ok ||
                !AskManagerPassword(station_, false))
                return;
            const std::optional<QString> answer = station_.env.dialogs->inputBox(QStringLiteral("Enter the new quantity"));
            // A closed box and an empty answer both leave the quantity alone, while "0" goes on as
            // a quantity.
            if (!answer || answer->isEmpty())
                return;
            // A count the journal's 16-bit field holds, or nothing is stored.
            const std::optional<int> quantity =
                wholeNumber(*answer, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
            if (!quantity) {
                tellSorry(QStringLiteral("The quantity must be a whole number from -32768 to 32767."));
                return;
            }
            // The cast cuts nothing off, since wholeNumber has already held the value to the range
            // of qint16.
            if (ChangeMovementQuantity(station_, clickedRecord_, movement, qint16(*quantity)) == RecordEdit::Written)
                station_.env.dialogs->tell(QStringLiteral(
                    "To assure that your InventoryList remains consistent with your InventoryJournal, be sure that "
                    "you make (or have made) corresponding changes there."));
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.Form_MouseDown");
    }
}

void frmInvntry::saveUnitEdit()
{
    // Only the date and the initials are checked here; the part number and description go on as
    // typed. After a refusal the boxes stay open with their text, so the entry can be corrected.
    const std::optional<double> day = ReadDateText(txt2->text(), *station_.env.clock);
    if (!day || !IsTechInitials(station_.techs, txt1->text())) {
        beep();
        station_.env.dialogs->tell(QStringLiteral("Sorry, your entry is unacceptable."));
        return;
    }
    try {
        // floor drops any part of a day that the date text brought along: 45000.75 is stored as
        // 45000.
        SaveUnitEdit(station_, clickedRecord_, clickedUnit_, txt1->text(), std::floor(*day), txtNmbr->text(),
                     txtDscrptn->text());
        // Reached only when the save did not throw, so after a file error the boxes still hold
        // what was typed.
        hideEditBoxes();
        ShowInventoryPage(station_, state_, *this);
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.SaveEdit");
    }
    update();
}

void frmInvntry::beep() { Sound::Beep(); }

void frmInvntry::tellSorry(const QString& text)
{
    station_.env.dialogs->tell(text, Icon::None, QString::fromLatin1(InventorySorryTitle));
}

void frmInvntry::tellFailure(const FileError& error, const char* procedure)
{
    // The file the error came from is named, so a failed write says what was not written.
    const QString file =
        error.fileName().isEmpty() ? QString() : QStringLiteral(" (file ") + error.fileName() + QLatin1Char(')');
    // The three texts go in through one arg call, which fills their places in a single pass, so a
    // "%3" inside a description stays plain text.
    station_.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while in the %3 procedure%4")
                                   .arg(error.number())
                                   .arg(error.description(), QString::fromLatin1(procedure), file));
}

frmInvntry& LoadInventory(MainWindow& main, Station& station)
{
    return LoadFixedChildWindow<frmInvntry>(main, station, frmInvntry::FormWidth, frmInvntry::FormHeight);
}

frmInvntry& ShowInventory(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmInvntry>(main, station, frmInvntry::FormWidth, frmInvntry::FormHeight);
}

// The actions registered here hold main and station by reference and outlast this call, so both
// objects must live as long as the actions can be run.
void InstallInventory(MainWindow& main, Station& station)
{
    // F10 (the toolbar's "Inventory" gives the same key) and the menu item mnuInvntry.
    const auto open = [&main, &station] { ShowInventory(main, station); };
    main.globalKeys().registerFunctionKey(vk::F10, 0, open);
    main.setMenuAction(QStringLiteral("mnuInvntry"), open);
    // The stock catalogue: Ctrl-F10 (the toolbar's "StockList") and mnuPrtsRvw.
    const auto openCatalogue = [&main, &station] { ShowStockList(main, station); };
    // The same key as above; the shift state, 0 or CtrlMask, tells the two actions apart.
    main.globalKeys().registerFunctionKey(vk::F10, CtrlMask, openCatalogue);
    main.setMenuAction(QStringLiteral("mnuPrtsRvw"), openCatalogue);
}

} // namespace wf
