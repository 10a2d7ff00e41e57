#include "inventory/ui/frminvntry.h"

#include "inventory/ui/frmstocklist.h"

#include "core/aligned.h"
#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "files/stafftables.h"
#include "inventory/inventorycorrections.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryedits.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventoryreviews.h"
#include "inventory/inventorypicks.h"
#include "inventory/inventorysort.h"
#include "inventory/minimums.h"
#include "inventory/restockneeds.h"
#include "inventory/restockprints.h"
#include "inventory/stockuse.h"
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

#include <QApplication>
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

const QString DesignCaption = QStringLiteral("Inventory Control & Maintenance");
const QString MenuCaption = QStringLiteral("Inventory Control and Maintenance");
const QString ConcludeInstruction = QStringLiteral("Enter nothing in box when ready to conclude this session");
const QString OfficeRow = QStringLiteral("OF (i.e., in office store room)");
const QString AllRow = QStringLiteral("All (i.e., summary of everything)");
const QString StaleIndexMessage = QStringLiteral(
    "Either there is no Index for your StockList, or the Index is out of date.  In either case, you should go the "
    "the StockListForm, and run its 'Sort' routine, before using the InventoryForm.  Otherwise program execution "
    "may produce an error.");
const QString NoMatchMessage = QStringLiteral("There are no items in the list matching your entry.");
const QString NoTechMessage = QString::fromLatin1(NotATechMessage);
// A find-box row whose catalogue record no longer carries the row's key: the index
// is older than the catalogue, and nothing is booked until it is made again.
const QString IndexMismatchMessage = QStringLiteral(
    "This item's listing in the Index does not match your StockList.  Please go to the StockListForm (press "
    "Ctrl-F10) and run its 'Sort' routine (Do Sort/Index), then try again.");
const QString QuantityReceivedMessage = QStringLiteral("You must enter the quantity received.");
const QString ManyItemsQuestion =
    QStringLiteral("That's a whole lot of items, pilgrim.  Are you sure this is the quantity you want?");
const QString LoseEntriesQuestion = QStringLiteral("Are you sure you want to lose all your entries?");

QFont designFont(double points, bool bold = true)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

bool shown(const QWidget* w) { return w && !w->isHidden(); }

// The access letter of a caption ("&Receive" -> 'R').
int accessLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper().unicode() : 0;
}

// A whole number within the bounds, as the entry box's text; nothing otherwise.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    const std::optional<double> value = ConvertToNumber(text);
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

void uncheck(QRadioButton* option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

} // namespace

frmInvntry::frmInvntry(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(FormWidth, BandTop))
{
    setObjectName(QStringLiteral("frmInvntry"));
    Form::setCaption(DesignCaption);
    setFont(designFont(8.25));
    canvas_->setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 8.25, true});

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
    placeTwips(Shape1, 0, BandTop, FormWidth, FormHeight - BandTop);

    buildMenu();

    const auto label = [this](const char* name, double l, double t, double w, double h, double points) {
        auto* lbl = new QLabel(this);
        lbl->setObjectName(QString::fromLatin1(name));
        lbl->setWordWrap(true);
        lbl->setTextFormat(Qt::PlainText);
        lbl->setFont(designFont(points));
        lbl->setAlignment(Qt::AlignCenter);
        placeTwips(lbl, l, t, w, h);
        lbl->hide();
        return lbl;
    };
    lblFndItm = label("lblFndItm", 3555, 4500, 4155, 375, 12);
    lblFndItm->setStyleSheet(QStringLiteral("color: white; background-color: grey;"));
    cboFndItm = new QLineEdit(this);
    cboFndItm->setObjectName(QStringLiteral("cboFndItm"));
    QFont fixed(mapFontFamily(QStringLiteral("Fixedsys")));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9);
    cboFndItm->setFont(fixed);
    placeTwips(cboFndItm, 3555, 4860, 4155, 300);
    cboFndItm->hide();
    cboFndItmList = new QListWidget(this);
    cboFndItmList->setObjectName(QStringLiteral("cboFndItmList"));
    cboFndItmList->setFont(fixed);
    cboFndItmList->setFocusPolicy(Qt::NoFocus);
    placeTwips(cboFndItmList, 3555, 5160, 4155, 2130);
    cboFndItmList->hide();

    lblEnter = label("lblEnter", 3375, 4500, 4530, 1275, 12);
    lblEnter->setStyleSheet(QStringLiteral("color: white; background-color: grey;"));
    txtEnter = new QLineEdit(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    placeTwips(txtEnter, 3375, 5850, 4530, 375);
    txtEnter->hide();
    lblInstrct = label("lblInstrct", 7950, 4440, 2950, 1800, 12);
    lblInstrct->setFont(designFont(12, false));

    const auto button = [this](const char* name, const QString& caption, double l, double t, double w,
                               double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(designFont(points));
        b->setAutoDefault(false);
        placeTwips(b, l, t, w, 375);
        return b;
    };
    cmdYes = button("cmdYes", QStringLiteral("Yes"), 3375, 5850, 2265, 9.75);
    cmdNo = button("cmdNo", QStringLiteral("No"), 5640, 5850, 2265, 9.75);
    cmdBackup = button("cmdBackup", QStringLiteral("Backup"), 8640, 6315, 1545, 9.75);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print list"), 8550, 5940, 1725, 9.75);
    cmdSort = button("cmdSort", QStringLiteral("Sort/Check List"), 8640, 6710, 1545, 9.75);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 8640, 7110, 1545, 12);
    cmdYes->hide();
    cmdNo->hide();
    cmdBackup->hide();
    cmdPrint->hide();

    for (QFrame** line : {&Line1, &Line2}) {
        *line = new QFrame(this);
        (*line)->setObjectName(line == &Line1 ? QStringLiteral("Line1") : QStringLiteral("Line2"));
        (*line)->setStyleSheet(QStringLiteral("background-color: #00C000;"));
        (*line)->setGeometry(0, 0, twipsToPixels(FormWidth), 2);
        (*line)->hide();
    }

    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };
    on(txtEnter).keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return)
            KeyAscii = 0;
    };
    on(txtEnter).change = [this] { txtEnter_Change(); };
    on(cboFndItm).gotFocus = [this] { cboFndItm_GotFocus(); };
    on(cboFndItm).change = [this] { cboFndItm_Change(); };
    on(cboFndItm).keyDown = [this](int& KeyCode, int Shift) { cboFndItm_KeyDown(KeyCode, Shift); };
    connect(cboFndItmList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        cboFndItmList->setCurrentItem(item);
        cboFndItm_Click();
    });
    on(cmdYes).click = [this] { cmdYes_Click(); };
    on(cmdNo).click = [this] { cmdNo_Click(); };
    on(cmdBackup).click = [this] { cmdBackup_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    on(cmdSort).click = [this] { cmdSort_Click(); };
    on(cmdPrint).click = [this] { cmdPrint_Click(); };

    const auto editBox = [this](const char* name, double l, double w, int length) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(length);
        placeTwips(box, l, 0, w, 240);
        box->hide();
        return box;
    };
    txt1 = editBox("txt1", 0, 465, 2);
    txt2 = editBox("txt2", 1170, 1050, 8);
    txtNmbr = editBox("txtNmbr", 2205, 1365, InventoryListRecord::PartNumberWidth);
    txtDscrptn = editBox("txtDscrptn", 3555, 3120, InventoryListRecord::DescriptionWidth);

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
}

frmInvntry::~frmInvntry() = default;

void frmInvntry::buildMenu()
{
    const auto frame = [this](const char* name, const QString& caption, double l, double t, double w, double h) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromLatin1(name));
        placeTwips(f, l, t, w, h);
        return f;
    };
    const auto option = [this](QGroupBox* parent, const char* name, const QString& caption, int row,
                               bool enabled) {
        auto* o = new QRadioButton(caption, parent);
        o->setObjectName(QString::fromLatin1(name));
        o->setEnabled(enabled);
        placeTwips(o, 90, 210 + row * 240, 3200, 240);
        on(o).click = [this, o] { optionClicked(o); };
        options_ << o;
        return o;
    };
    fraEvents = frame("fraEvents", QStringLiteral("Events to log/perform "), 60, 4380, 3300, 2180);
    optReceive = option(fraEvents, "optReceive", QStringLiteral("&Receive items into stock"), 0, true);
    optTransfer = option(fraEvents, "optTransfer", QStringLiteral("&Transfer items to/from trucks"), 1, true);
    optOrder = option(fraEvents, "optOrder", QStringLiteral("&Order stock replenishment"), 2, true);
    optLstRvw = option(fraEvents, "optLstRvw", QStringLiteral("Review Existing &Inventory"), 3, true);
    optJrnlRvw = option(fraEvents, "optJrnlRvw", QStringLiteral("Review Purchases and &Usage"), 4, true);
    optAdjQty = option(fraEvents, "optAdjQty", QStringLiteral("&Adjust indicated quantities"), 5, true);
    optEnter = option(fraEvents, "optEnter", QStringLiteral("&Enter usage"), 6, true);
    optCancel = option(fraEvents, "optCancel", QStringLiteral("&Cancel usage"), 7, true);

    const double subTop = 6580, subHeight = 1060, subWidth = 3300;
    fraTransfer = frame("fraTransfer", QStringLiteral("Type of Transfer"), 60, subTop, subWidth, subHeight);
    optRvwDsbrs = option(fraTransfer, "optRvwDsbrs", QStringLiteral("review &Needs and disburse to truck"), 0, true);
    optDsbrsWO = option(fraTransfer, "optDsbrsWO", QStringLiteral("&Disburse w/o prior review"), 1, true);
    optReturn = option(fraTransfer, "optReturn", QStringLiteral("&Return items . . ."), 2, true);
    optChangeTech = option(fraTransfer, "optChangeTech", QStringLiteral("&Change tech assigned to truck"), 3, true);
    fraReturn = frame("fraReturn", QStringLiteral("Type of Return"), 60, subTop, subWidth, subHeight);
    optReclaim = option(fraReturn, "optReclaim", QStringLiteral("from &Truck back to office stock"), 0, true);
    optSendBack = option(fraReturn, "optSendBack", QStringLiteral("back to &Supplier"), 1, true);
    fraReview = frame("fraReview", QStringLiteral("Type of Review"), 60, subTop, subWidth, subHeight);
    optIFind = option(fraReview, "optIFind", QStringLiteral("&Find Qty and Loc's of specific item"), 0, true);
    optIList = option(fraReview, "optIList", QStringLiteral("&List of Pt#s, showing total Qty each"), 1, true);
    optITabulate = option(fraReview, "optITabulate", QStringLiteral("&Tabulate total values, aging, etc."), 2, true);
    optIView = option(fraReview, "optIView", QStringLiteral("&View actual Inventory List"), 3, true);
    fraDisplay = frame("fraDisplay", QStringLiteral("Type of Display"), 60, subTop, subWidth, subHeight);
    optShowPart = option(fraDisplay, "optShowPart", QStringLiteral("by &Part Number/description"), 0, true);
    optShowTech = option(fraDisplay, "optShowTech", QStringLiteral("by &Technician"), 1, true);
    optShowAll = option(fraDisplay, "optShowAll", QStringLiteral("&All entries"), 2, true);
    fraCorrection = frame("fraCorrection", QStringLiteral("Correction Mode"), 60, subTop, subWidth, subHeight);
    optAdjstSlctd = option(fraCorrection, "optAdjstSlctd", QStringLiteral("by &Selected item"), 0, true);
    optAdjstLst = option(fraCorrection, "optAdjstLst", QStringLiteral("by reviewing entire &List"), 1, true);
    fraOrder = frame("fraOrder", QStringLiteral("Formulate order list on basis of"), 60, subTop, subWidth, subHeight);
    optOrder1 = option(fraOrder, "optOrder1", QStringLiteral("items shown as presently &Deficient"), 0, true);
    optOrder2 = option(fraOrder, "optOrder2", QStringLiteral("review of entire &StockList"), 1, true);
    optOrder3 = option(fraOrder, "optOrder3", QStringLiteral("simply &Entering items wanted"), 2, true);
    // In the order the letters look for the first visible one.
    subFrames_ = {fraOrder, fraCorrection, fraDisplay, fraReturn, fraTransfer, fraReview};
    for (QGroupBox* f : subFrames_)
        f->hide();
}

void frmInvntry::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    state_.Trucks = GetTruckInfo(station_);
}

void frmInvntry::Form_Activate()
{
    ProgramKeyboardState().setUpperCaseEntry(true);
    state_.LineHeight = InventoryState::DefaultLineHeight;
    // Once a showing, not at every paint: its message box would come back at the repaint
    // its own closing causes.
    if (indexCheckPending_) {
        indexCheckPending_ = false;
        CheckIndexes();
    }
}

void frmInvntry::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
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
        there = false;
    }
    const auto hour = [](const QString& path) {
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
    update();
    DoEvents();
}

void frmInvntry::walkJournal(const std::function<void()>& walk)
{
    {
        journalWalking_ = true;
        const auto done = qScopeGuard([this] { journalWalking_ = false; });
        walk();
    }
    while (!afterWalk_.isEmpty())
        afterWalk_.takeFirst()();
}

void frmInvntry::showInstruction(const QString& text)
{
    lblInstrct->setText(text);
    lblInstrct->show();
}

QImage frmInvntry::persistentImage() const { return canvas_->image(); }

void frmInvntry::mousePressEvent(QMouseEvent* event)
{
    const int button = event->button() == Qt::LeftButton    ? 1
                       : event->button() == Qt::RightButton ? 2
                       : event->button() == Qt::MiddleButton ? 4
                                                             : 0;
    Form_MouseDown(button, shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

void frmInvntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_->image());
}

// -- The events menu.

void frmInvntry::showFrame(QGroupBox* frame)
{
    for (QGroupBox* f : subFrames_)
        if (f != frame && f != fraTransfer)
            f->hide();
    frame->show();
    frame->raise();
}

bool frmInvntry::indexesThere()
{
    try {
        return AreIndexesThere(station_);
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.AreIndexesThere");
        return false;
    }
}

void frmInvntry::optionClicked(QRadioButton* option)
{
    option->setChecked(true);
    try {
        startEvent(option);
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.opt_Click");
    }
    update();
}

void frmInvntry::startEvent(QRadioButton* o)
{
    // Another event ends a correction that waits for its next answer, recording nothing.
    if (correction_ != CorrectionStep::None && o != optAdjstSlctd && o != optAdjstLst) {
        correction_ = CorrectionStep::None;
        for (QRadioButton* option : {optAdjQty, optAdjstSlctd, optAdjstLst})
            uncheck(option);
        fraCorrection->hide();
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
        for (qint16& q : state_.NeedsOrderQuantity)
            q = 0;
        showFrame(fraTransfer);
    } else if (o == optEnter || o == optCancel) {
        if (indexesThere()) {
            state_.Transfer = o == optEnter ? TransferEvent::Usage : TransferEvent::None;
            SetQryTp(QStringLiteral("GetTruck"));
        }
    } else if (o == optDsbrsWO || o == optRvwDsbrs) {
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
        if (GetRstckNeeds(station_, state_, *this, QStringLiteral("AL"), o == optOrder2) == NeedsBuilt::Shown)
            SetQryTp(QStringLiteral("GetOrderQty"));
        else
            ResetInvntry();
    } else if (o == optOrder3) {
        state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
        clearDrawing();
        state_.NeedsCount = 0;
        state_.Purpose = NeedsPurpose::TypedOrder;
        SetQryTp(QStringLiteral("GetStockNmbr"));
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
            InventoryFilesOpen open(station_.catalogue);
            state_.InventoryRecordCount = station_.catalogue.recordCount(stockfiles::IList);
            state_.JournalRecordCount = qint32(station_.catalogue.recordCount(stockfiles::IJrnl));
        }
        const qint64 count = units ? state_.InventoryRecordCount : state_.JournalRecordCount;
        state_.View = units ? InventoryView::InventoryList : InventoryView::Journal;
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
    for (QGroupBox* f : subFrames_)
        if (shown(f))
            return f;
    return nullptr;
}

void frmInvntry::chooseByLetter(int letter)
{
    QGroupBox* frame = firstVisibleSubFrame();
    if (!frame)
        frame = fraEvents;
    for (QRadioButton* o : options_)
        if (o->parentWidget() == frame && accessLetter(o->text()) == letter) {
            if (o->isEnabled())
                optionClicked(o);
            return;
        }
}

// -- The keys.

void frmInvntry::Form_KeyDown(int& KeyCode, int Shift)
{
    if (journalWalking_ && KeyCode != 0) {
        afterWalk_.append([this, key = KeyCode, Shift] {
            int k = key;
            Form_KeyDown(k, Shift);
        });
        KeyCode = 0;
        return;
    }
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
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
        return;
    }
    if (shown(cmdYes) && shown(cmdNo) && (Shift & ~AltMask) == 0) {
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
    if ((byPart || state_.QryTp == QLatin1String("ShowIJrnlByTech")) &&
        (KeyCode == vk::Prior || KeyCode == vk::Next)) {
        const int direction = KeyCode == vk::Next ? -1 : 1;
        KeyCode = 0;
        try {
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
    if (!shown(cboFndItm) && !shown(txtEnter) && KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25 &&
        (Shift & ~AltMask) == 0) {
        const int letter = KeyCode;
        KeyCode = 0;
        chooseByLetter(letter);
    }
}

// -- The question driver.

void frmInvntry::ShowTxtEntry()
{
    lblFndItm->hide();
    cboFndItm->hide();
    cboFndItmList->hide();
    cmdYes->hide();
    cmdNo->hide();
    lblEnter->show();
    txtEnter->clear();
    txtEnter->show();
    txtEnter->setFocus();
}

void frmInvntry::ShowFndItm()
{
    lblEnter->hide();
    txtEnter->hide();
    cmdYes->hide();
    cmdNo->hide();
    lblFndItm->show();
    filling_ = true;
    cboFndItm->clear();
    filling_ = false;
    cboFndItmList->clear();
    rows_.clear();
    rowEntries_.clear();
    cboFndItm->show();
    cboFndItmList->show();
    if (cboFndItm->hasFocus())
        cboFndItm_GotFocus();
    else
        cboFndItm->setFocus();
    // Offscreen or while the window is not active the focus event may not come.
    if (!cboFndItm->hasFocus())
        cboFndItm_GotFocus();
}

void frmInvntry::ShowYesNo()
{
    lblFndItm->hide();
    cboFndItm->hide();
    cboFndItmList->hide();
    txtEnter->hide();
    lblEnter->show();
    cmdYes->show();
    cmdNo->show();
    cmdYes->setFocus();
}

void frmInvntry::HideEntryControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblFndItm, cboFndItm, cboFndItmList, lblEnter, txtEnter, cmdYes,
                                                       cmdNo, lblInstrct, Line1, Line2})
        w->hide();
}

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
    cmdExit->setFocus();
}

QString frmInvntry::techFirstName(const QString& initials) const
{
    return GetFirstWord(GetTechName(station_.techs, initials));
}

void frmInvntry::SetQryTp(const QString& q)
{
    state_.QryTp = q;
    const bool receiving = optReceive->isChecked();
    const auto ask = [this](QLabel* label, const QString& text) { label->setText(text); };
    if (q == QLatin1String("GetSupplier")) {
        state_.EntryCnt = 0;
        state_.RcvdQty = 0;
        state_.PickedUnits.clear();
        clearDrawing();
        Form::setCaption(receiving ? QStringLiteral("Checking in Received Parts") : QStringLiteral("Returning Parts"));
        ask(lblFndItm, receiving ? QStringLiteral("Who supplied this package?")
                                 : QStringLiteral("To whom are we returning?"));
        ShowFndItm();
    } else if (q == QLatin1String("GetNewSpplrAbrv")) {
        ask(lblEnter, QStringLiteral("Enter initials to ID this supplier:"));
        ShowTxtEntry();
    } else if (q == QLatin1String("GetNewSpplrNm")) {
        ask(lblEnter, QStringLiteral("Enter a full name for this supplier:"));
        ShowTxtEntry();
    } else if (q == QLatin1String("GetStockDesc")) {
        state_.RcvdQty = 0;
        state_.UnitCst = 0;
        cmdBackup->hide();
        Form::setCaption(QStringLiteral("Checking in package from ") + state_.SpplrNm);
        ask(lblFndItm, QStringLiteral("Enter the Part Number received:"));
        if (state_.EntryCnt > 0)
            showInstruction(ConcludeInstruction);
        ShowFndItm();
    } else if (q == QLatin1String("GetQty")) {
        state_.RcvdQty = 0;
        cmdBackup->show();
        ask(lblEnter, QStringLiteral("Indicate the quantity:"));
        lblInstrct->hide();
        ShowTxtEntry();
    } else if (q == QLatin1String("GetCost")) {
        cmdBackup->show();
        ask(lblEnter, QStringLiteral("Indicate the Cost/Unit"));
        ShowTxtEntry();
    } else if (q == QLatin1String("NoMoreItems")) {
        cmdBackup->hide();
        ask(lblEnter, QStringLiteral("Are your entries complete for this shipping invoice?"));
        lblInstrct->hide();
        ShowYesNo();
    } else if (q == QLatin1String("GetShippingCost")) {
        ask(lblEnter, QStringLiteral("Enter the shipping cost:"));
        ShowTxtEntry();
    } else if (q == QLatin1String("PrintLabels")) {
        ask(lblEnter, QStringLiteral("Do you wish to print labels for the items received?"));
        ShowYesNo();
    } else if (q == QLatin1String("LogOrNot")) {
        ask(lblEnter, QStringLiteral("Are you ready to record this shipment to the InventoryList?"));
        ShowYesNo();
    } else if (q == QLatin1String("NoQuery")) {
        ResetInvntry();
    } else if (q == QLatin1String("GetTruck")) {
        state_.EntryCnt = 0;
        state_.PickedUnits.clear();
        clearDrawing();
        ask(lblFndItm, QStringLiteral("Which truck is involved?"));
        if (optReclaim->isChecked())
            Form::setCaption(QStringLiteral("Retreiving items from truck"));
        else if (optDsbrsWO->isChecked() || optRvwDsbrs->isChecked())
            Form::setCaption(QStringLiteral("Transferring items to truck"));
        else if (optEnter->isChecked())
            Form::setCaption(QStringLiteral("Entering Parts Used"));
        else if (optCancel->isChecked())
            Form::setCaption(QStringLiteral("Cancelling formerly indicated usage"));
        ShowFndItm();
    } else if (q == QLatin1String("GetTrnsfrQty")) {
        ask(lblEnter, QStringLiteral("Indicate the quantity:"));
        MarkLine(!optReturn->isChecked() && !optDsbrsWO->isChecked());
        ShowTxtEntry();
    } else if (q == QLatin1String("ApproveTransfer")) {
        ShowTransferParticulars(station_, state_, *this);
        ask(lblEnter, QStringLiteral("Please confirm, these items are being transferred to ") + state_.SlctdTrck);
        ShowYesNo();
    } else if (q == QLatin1String("GetInventory")) {
        if (optReclaim->isChecked())
            Form::setCaption(QStringLiteral("Reclaiming items from ") + techFirstName(state_.SlctdTrck) +
                             QStringLiteral("'s truck back to Office Stock"));
        else if (optSendBack->isChecked())
            Form::setCaption(QStringLiteral("Returning items to ") + state_.SpplrNm);
        else if (optDsbrsWO->isChecked())
            Form::setCaption(QStringLiteral("Transferring items from Office-Stock to ") +
                             techFirstName(state_.SlctdTrck) + QStringLiteral("'s truck"));
        if (state_.EntryCnt > 0)
            showInstruction(ConcludeInstruction);
        ask(lblFndItm, QStringLiteral("Item number or description:"));
        ShowFndItm();
    } else if (q == QLatin1String("GetOrderQty")) {
        ask(lblEnter, QStringLiteral("Indicate the quantity to order:"));
        MarkLine(true);
        ShowTxtEntry();
    } else if (q == QLatin1String("GetStockNmbr")) {
        if (!optOrder3->isChecked())
            Form::setCaption(QStringLiteral("Checking on quantity and location of specified item"));
        ask(lblFndItm, QStringLiteral("Indicate the item to check:"));
        ShowFndItm();
    } else if (q == QLatin1String("TransferComplete")) {
        lblInstrct->hide();
        ask(lblEnter, QStringLiteral("Are these all the items being transferred for now?"));
        ShowYesNo();
    }
    update();
}

void frmInvntry::txtEnter_Change()
{
    if (shown(cmdPrint) && txtEnter->text().compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0)
        txtEnter->clear();
}

void frmInvntry::txtEnter_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Return)
        return;
    KeyCode = 0;
    const QString text = txtEnter->text();
    const QString& q = state_.QryTp;
    // The corrections take the box's answers whatever the question state.
    if (optAdjstSlctd->isChecked() || optAdjstLst->isChecked()) {
        correctionEntered(text);
        update();
        return;
    }
    try {
        if (q == QLatin1String("GetNewSpplrAbrv") || q == QLatin1String("GetNewSpplrNm")) {
            const bool abbreviation = q == QLatin1String("GetNewSpplrAbrv");
            state_.SpplrAbrv = abbreviation ? text : cboFndItm->text();
            state_.SpplrNm = abbreviation ? cboFndItm->text() : text;
            if (!AppendSupplier(station_, state_))
                return;
            state_.SpplrAbrv = state_.SpplrAbrv.left(SupplierListEntry::AbbreviationWidth);
            state_.SpplrNm = TrimBlanks(state_.SpplrNm.left(SupplierListEntry::NameWidth));
            SetQryTp(optReceive->isChecked() ? QStringLiteral("GetStockDesc") : QStringLiteral("GetInventory"));
        } else if (q == QLatin1String("GetQty")) {
            quantityEntered(text);
        } else if (q == QLatin1String("GetCost")) {
            costEntered(text);
        } else if (q == QLatin1String("GetShippingCost")) {
            if (!IsNumeric(text)) {
                beep();
                return;
            }
            SpreadShippingCost(state_, *this, ConvertToNumber(text).value_or(0));
            SetQryTp(QStringLiteral("PrintLabels"));
        } else if (q == QLatin1String("GetTrnsfrQty")) {
            transferQuantityEntered(text);
        } else if (q == QLatin1String("GetOrderQty")) {
            // The question stays for the next line, the box emptied for its quantity; a
            // quantity the order's 16-bit count cannot hold is refused on its line.
            if (IsWholeNumber(text) && ConvertToNumber(text).value_or(0) > std::numeric_limits<qint16>::max()) {
                tellSorry(QString::fromLatin1(OrderQuantityTooLargeMessage));
                return;
            }
            EnterOrderQuantity(station_, state_, *this, text);
            txtEnter->clear();
        }
    } catch (const FileError& e) {
        station_.env.dialogs->tell(
            QStringLiteral("Encountered error # %1 (%2) while in the frmInventory.txtEnter_KeyDown procedure (QryTp "
                           "was '%3', and text in box was '%4')")
                .arg(e.number())
                .arg(e.description(), state_.QryTp, text));
    }
    update();
}

void frmInvntry::quantityEntered(const QString& text)
{
    const std::optional<int> quantity = wholeNumber(text, 1, std::numeric_limits<qint16>::max());
    if (!quantity) {
        tellSorry(QuantityReceivedMessage);
        return;
    }
    if (*quantity > 1000 && station_.env.dialogs->message(ManyItemsQuestion, Buttons::YesNoCancel, Icon::None,
                                                          QString::number(*quantity) + QStringLiteral("!!!")) !=
                                Answer::Yes)
        return;
    state_.RcvdQty = *quantity;
    const StockListRecord item = ReadStockItem(station_, state_.ChosenStockRecord);
    canvas_->setCurrentX(0);
    ShowItemRcvdDscrptn(*canvas_, state_.RcvdQty, item.Oem, item.Ind, item.Othr, item.Description, 0, 0, 12, false);
    SetQryTp(QStringLiteral("GetCost"));
}

void frmInvntry::costEntered(const QString& text)
{
    if (!IsNumeric(text)) {
        beep();
        return;
    }
    state_.UnitCst = ConvertToNumber(text).value_or(0);
    const StockListRecord item = ReadStockItem(station_, state_.ChosenStockRecord);
    canvas_->setCurrentX(0);
    ShowItemRcvdDscrptn(*canvas_, state_.RcvdQty, item.Oem, item.Ind, item.Othr, item.Description, state_.UnitCst, 0,
                        0, true);
    AddReceivedLine(state_, item);
    SetQryTp(QStringLiteral("GetStockDesc"));
}

void frmInvntry::transferQuantityEntered(const QString& text)
{
    if (optReturn->isChecked() || optDsbrsWO->isChecked()) {
        // Disbursing without review any text counts by its value; otherwise a whole
        // number that fits a movement's count.
        if (!optDsbrsWO->isChecked() && !wholeNumber(text, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<qint16>::max()))
            return;
        const double value = ConvertToNumber(text).value_or(0);
        if (value > std::numeric_limits<qint16>::max())
            return;
        PickUnitsForTransfer(station_, state_, *this, text);
        SetQryTp(QStringLiteral("GetInventory"));
    } else if (optRvwDsbrs->isChecked() &&
               wholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<qint16>::max())) {
        EnterTransferQuantity(station_, state_, *this, text);
        txtEnter->clear();
    }
}

// -- The find box.

void frmInvntry::cboFndItm_GotFocus()
{
    cboFndItmList->clear();
    rows_.clear();
    rowEntries_.clear();
    try {
        if (state_.QryTp == QLatin1String("GetSupplier")) {
            for (const SupplierListEntry& s : ReadSupplierList(station_))
                rows_ << s.Abbreviation.leftJustified(SupplierListEntry::AbbreviationWidth, QLatin1Char(' '), true) +
                             QStringLiteral("    ") +
                             s.Name.leftJustified(SupplierListEntry::NameWidth, QLatin1Char(' '), true);
        } else if (state_.QryTp == QLatin1String("GetTruck")) {
            for (int i = 1; i <= station_.techs.TechCount; ++i)
                rows_ << station_.techs.TechInitials[i] + QStringLiteral("   ") +
                             GetFirstWord(station_.techs.TechNames[i]) + QStringLiteral("'s truck");
            rows_ << OfficeRow << AllRow;
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.cboFndItm_GotFocus");
    }
    cboFndItmList->addItems(rows_);
}

void frmInvntry::FillFindItemList()
{
    cboFndItmList->clear();
    rows_.clear();
    rowEntries_.clear();
    const QString typed = cboFndItm->text();
    if (!typed.isEmpty()) {
        try {
            Catalogue& files = station_.catalogue;
            StockListFilesOpen open(files);
            const std::shared_ptr<const ReadView> index = files.readView(stockfiles::StckIndx);
            const StockRange range = FindStockListIndexRange(*index, typed);
            if (range.count > 0) {
                const qint64 last = std::min(range.last, range.first + FindBoxMostLines - 1);
                for (qint64 r = range.first; r <= last; ++r) {
                    const StockListIndexRecord entry = StockListIndexEntryOf(*index, r);
                    rows_ << StockFindListLine(entry);
                    rowEntries_ << entry;
                }
                if (last < range.last)
                    rows_ << QString::fromLatin1(StockListOverflowLine);
            }
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.FillFindItemList");
        }
    }
    cboFndItmList->addItems(rows_);
}

void frmInvntry::cboFndItm_Change()
{
    // Only typing into the box itself matches.
    if (filling_ || (QApplication::focusWidget() != nullptr && QApplication::focusWidget() != cboFndItm))
        return;
    const QString text = cboFndItm->text();
    const QString& q = state_.QryTp;
    int select = -1;
    if (q == QLatin1String("GetSupplier")) {
        if (text.size() == 2) {
            for (int i = 0; i < rows_.size() && select < 0; ++i) {
                const QString& row = rows_.at(i);
                if (!row.startsWith(text, Qt::CaseInsensitive) || TrimBlanks(row.left(3)).size() != 2)
                    continue;
                bool later = false;
                for (int j = i + 1; j < rows_.size() && !later; ++j)
                    later = rows_.at(j).startsWith(text, Qt::CaseInsensitive);
                if (!later)
                    select = i;
            }
        } else if (text.size() == 3) {
            for (int i = 0; i < rows_.size() && select < 0; ++i)
                if (rows_.at(i).startsWith(text, Qt::CaseInsensitive))
                    select = i;
        }
    } else if (q == QLatin1String("GetStockDesc") || q == QLatin1String("GetStockNmbr") ||
               q == QLatin1String("ShowIJrnlByPart") || q == QLatin1String("GetInventory")) {
        FillFindItemList();
    } else if (q == QLatin1String("GetTruck") || q == QLatin1String("ShowIJrnlByTech")) {
        for (int i = 0; i + 1 < rows_.size() && select < 0; ++i)
            if (!text.isEmpty() && rows_.at(i).left(2).compare(text.left(2), Qt::CaseInsensitive) == 0 &&
                text.size() == 2)
                select = i;
    }
    if (select >= 0) {
        cboFndItmList->setCurrentRow(select);
        cboFndItm_Click();
    }
}

void frmInvntry::cboFndItm_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Up || KeyCode == vk::Down) {
        // The arrows browse the list; the choice they would raise is dropped.
        state_.IgnoreNextClick = true;
        const int row = cboFndItmList->currentRow();
        const int next = KeyCode == vk::Down ? std::min(row + 1, int(cboFndItmList->count()) - 1)
                                             : std::max(row - 1, 0);
        if (cboFndItmList->count() > 0)
            cboFndItmList->setCurrentRow(next);
        state_.IgnoreNextClick = false;
        KeyCode = 0;
    } else if (KeyCode == vk::Return || (KeyCode == vk::Space && cboFndItmList->currentRow() >= 0)) {
        KeyCode = 0;
        cboFndItm_Click();
    }
}

int frmInvntry::resolveTyped()
{
    const QString typed = cboFndItm->text();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    tellSorry(NoMatchMessage);
    return -1;
}

void frmInvntry::cboFndItm_Click()
{
    if (journalWalking_) {
        afterWalk_.append([this] { cboFndItm_Click(); });
        return;
    }
    if (state_.IgnoreNextClick) {
        state_.IgnoreNextClick = false;
        return;
    }
    const int selected = cboFndItmList->currentRow();
    const QString typed = cboFndItm->text();
    const QString& q = state_.QryTp;
    try {
        if (q == QLatin1String("GetSupplier")) {
            if (selected >= 0) {
                chooseSupplier(rows_.at(selected));
            } else if (typed.size() < 2) {
                beep();
            } else {
                const bool name = typed.size() >= 5;
                const QString question = QStringLiteral("Do you wish to create a new listing with '") + typed +
                                         (name ? QStringLiteral("' as the supplier name?")
                                               : QStringLiteral("' as the supplier abbreviation?"));
                if (station_.env.dialogs->message(question, Buttons::YesNo) == Answer::Yes)
                    SetQryTp(name ? QStringLiteral("GetNewSpplrAbrv") : QStringLiteral("GetNewSpplrNm"));
            }
        } else if (q == QLatin1String("GetStockDesc") || q == QLatin1String("GetInventory")) {
            const bool receipt = q == QLatin1String("GetStockDesc");
            int row = selected;
            if (row < 0) {
                if (typed.isEmpty()) {
                    SetQryTp(receipt ? QStringLiteral("NoMoreItems") : QStringLiteral("TransferComplete"));
                    update();
                    return;
                }
                row = resolveTyped();
            }
            if (row >= 0 && row < rowEntries_.size()) {
                if (receipt)
                    chooseStockItem(row);
                else
                    chooseInventoryItem(row);
            }
        } else if (q == QLatin1String("GetStockNmbr") || q == QLatin1String("ShowIJrnlByPart")) {
            // An empty Enter does nothing here: the receipt's "NoMoreItems" question would
            // lead into the shipping cost of a receipt that does not exist.
            const int row = selected >= 0 ? selected : typed.isEmpty() ? -1 : resolveTyped();
            if (row >= 0 && row < rowEntries_.size())
                chooseItemToCheck(row);
        } else if (q == QLatin1String("GetTruck") && optIList->isChecked()) {
            const QString text = selected >= 0 ? rows_.at(selected) : typed;
            if (!TrimBlanks(text).isEmpty())
                chooseQuantitiesLocation(GetFirstWord(TrimBlanks(text)));
        } else if (q == QLatin1String("GetTruck") || q == QLatin1String("ShowIJrnlByTech")) {
            // The last row, "All", is no truck: taken, "Al" would stand as a location that
            // disbursements and reclaims move units to.
            if (selected >= 0 && selected < rows_.size() - 1)
                chooseTruck(rows_.at(selected));
            else {
                beep();
                station_.env.dialogs->tell(NoTechMessage);
            }
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.cboFndItm_Click");
    }
    update();
}

void frmInvntry::chooseSupplier(const QString& row)
{
    state_.SpplrAbrv = row.left(SupplierListEntry::AbbreviationWidth);
    state_.SpplrNm = TrimBlanks(row.mid(SupplierListEntry::AbbreviationWidth + 4));
    if (optReceive->isChecked())
        SetQryTp(QStringLiteral("GetStockDesc"));
    else if (optSendBack->isChecked())
        SetQryTp(QStringLiteral("GetInventory"));
}

qint32 frmInvntry::checkedStockRecord(int row, StockListRecord& item)
{
    const StockListIndexRecord& entry = rowEntries_.at(row);
    const qint32 record = entry.StockRecord;
    item = record >= 1 ? ReadStockItem(station_, record) : StockListRecord();
    const QString key = TrimBlanks(entry.Key);
    bool matches = false;
    if (!key.isEmpty()) {
        if (entry.Kind == QLatin1String("S"))
            matches = TrimBlanks(item.Description).startsWith(key, Qt::CaseInsensitive);
        else
            for (const QString& number : {item.Oem, item.Ind, item.Othr})
                matches = matches || CompareStockTexts(number, key) == 0;
    }
    if (!matches) {
        station_.env.dialogs->tell(IndexMismatchMessage);
        return 0;
    }
    return record;
}

void frmInvntry::chooseStockItem(int row)
{
    StockListRecord item;
    const qint32 record = checkedStockRecord(row, item);
    if (record == 0)
        return;
    state_.ChosenStockRecord = record;
    if (optReceive->isChecked()) {
        canvas_->setCurrentX(0);
        ShowItemRcvdDscrptn(*canvas_, 0, item.Oem, item.Ind, item.Othr, item.Description, 0, 0, 12, false);
        SetQryTp(QStringLiteral("GetQty"));
    }
}

void frmInvntry::chooseTruck(const QString& row)
{
    state_.SlctdTrck = row.left(2);
    if (optShowTech->isChecked()) {
        // Every pick starts the review again from the newest movement.
        StartJournalReview(station_, state_);
        walkJournal([this] { PageJrnlByTech(station_, state_, *this, -1); });
        return;
    }
    if (!optRvwDsbrs->isChecked()) {
        SetQryTp(QStringLiteral("GetInventory"));
        return;
    }
    state_.Purpose = NeedsPurpose::TruckRestock;
    if (GetRstckNeeds(station_, state_, *this, state_.SlctdTrck, false) == NeedsBuilt::Shown)
        SetQryTp(QStringLiteral("GetTrnsfrQty"));
    else
        ResetInvntry();
}

void frmInvntry::chooseItemToCheck(int row)
{
    StockListRecord item;
    const qint32 record = checkedStockRecord(row, item);
    if (record == 0)
        return;
    state_.ChosenStockRecord = record;
    if (optAdjstSlctd->isChecked() && correction_ == CorrectionStep::ItemToCheck) {
        correctionReply(QStringLiteral("ItemIsSelected"));
    } else if (optOrder3->isChecked()) {
        // The direct-entry order takes one item after another until the window is reset.
        state_.QryRspns = QStringLiteral("ItemIsSelected");
        AddTypedOrderItem(station_, state_, *this, record);
        if (optOrder3->isChecked()) {
            SetQryTp(QStringLiteral("GetStockNmbr"));
            state_.QryRspns.clear();
        }
    } else if (optShowPart->isChecked()) {
        // Every pick starts the review again from the newest movement.
        state_.JournalPartNumber = ControllingPartNumber(item);
        StartJournalReview(station_, state_);
        walkJournal([this] { PageJrnlByPart(station_, state_, *this, -1); });
    } else {
        ShowItmQtyByLctn(station_, state_, *this, item);
    }
}

void frmInvntry::chooseQuantitiesLocation(const QString& word)
{
    state_.QryRspns = word;
    state_.SlctdTrck = word.left(2);
    lblFndItm->hide();
    cboFndItm->hide();
    cboFndItmList->hide();
    BuildStockQuantities(station_, state_);
    if (!ShowStockQuantities(station_, state_, *this)) {
        ResetInvntry();
        return;
    }
    showPrintButton(QStringLiteral("&Print list/labels"));
    setFocus();
}

void frmInvntry::PrintInvntryList()
{
    QString truckType;
    GetTruckVariablesPerItem(station_, state_.Trucks, state_.SlctdTrck, truckType);
    if (truckType == QLatin1String(TruckTypeAbort)) {
        ResetInvntry();
        return;
    }
    const qint16 choice = AskMultipleChoice(*station_.env.dialogs, QString::fromLatin1(ListOrLabelsQuestion), this);
    if (choice == 1) {
        if (GetPrinter(station_, QStringLiteral("PrintInventoryList")) == QLatin1String("Abort"))
            return;
        std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Inventory list"));
        if (printer)
            PrintCountSheet(station_, state_, truckType, *printer);
    } else if (choice == 2) {
        const LocationLabels labels = LabelsForLocation(station_, state_.SlctdTrck);
        main_.formRequests().printPartLabels(station_, this, qint16(labels.count), labels.labels);
    }
    // The list stays for its page keys.
    activateWindow();
    setFocus();
}

void frmInvntry::chooseInventoryItem(int row)
{
    StockListRecord item;
    const qint32 record = checkedStockRecord(row, item);
    if (record == 0)
        return;
    state_.TransferStockRecord = record;
    state_.UnitLocation =
        optReclaim->isChecked() || optEnter->isChecked() ? state_.SlctdTrck : QStringLiteral("OF");
    if (optCancel->isChecked()) {
        if (CancelUsage(station_, state_, record) != UsageCancelled::NoUsage)
            ResetInvntry();
    } else if (optReturn->isChecked() || optDsbrsWO->isChecked()) {
        SetQryTp(QStringLiteral("GetTrnsfrQty"));
    } else {
        AddUnitToTransfer(station_, state_, *this, record, state_.UnitLocation, true);
        SetQryTp(QStringLiteral("GetInventory"));
    }
}

// -- The answer buttons.

void frmInvntry::recordTransfer()
{
    RcrdTrnsfrs(station_, state_);
    ResetInvntry();
}

void frmInvntry::cmdYes_Click()
{
    const QString& q = state_.QryTp;
    try {
        if (q == QLatin1String("NoMoreItems")) {
            SetQryTp(QStringLiteral("GetShippingCost"));
        } else if (q == QLatin1String("PrintLabels")) {
            const ReceiptLabels labels = PrintLabels(station_, state_);
            main_.formRequests().printPartLabels(station_, this, qint16(labels.count), labels.labels);
            if (shown(cmdYes))
                SetQryTp(QStringLiteral("LogOrNot"));
        } else if (q == QLatin1String("LogOrNot")) {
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

void frmInvntry::cmdBackup_Click()
{
    if (state_.QryTp == QLatin1String("GetQty"))
        SetQryTp(QStringLiteral("GetStockDesc"));
    else if (state_.QryTp == QLatin1String("GetCost"))
        SetQryTp(QStringLiteral("GetQty"));
}

bool frmInvntry::anyQuestionShowing() const { return shown(lblFndItm) || shown(lblEnter); }

void frmInvntry::cmdExit_Click()
{
    if (shown(txt1)) {
        hideEditBoxes();
        try {
            ShowInventoryPage(station_, state_, *this);
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.cmdExit_Click");
        }
        return;
    }
    if (shown(fraCorrection) || optIList->isChecked()) {
        if (shown(txtEnter) && correction_ != CorrectionStep::None)
            correctionReply(QStringLiteral("Cancelled"));
        else if (shown(txtEnter))
            state_.QryRspns = QStringLiteral("Cancelled");
        else
            ResetInvntry();
        update();
        return;
    }
    const bool orderShowing = (state_.QryTp == QLatin1String("GetOrderQty") && shown(txtEnter)) ||
                              (state_.QryTp == QLatin1String("GetStockNmbr") && optOrder3->isChecked() &&
                               state_.NeedsCount > 0 && shown(cboFndItm));
    if (orderShowing) {
        HideEntryControls();
        if (AnyOrderQuantity(state_))
            printRestockOrder();
        ResetInvntry();
        return;
    }
    if (anyQuestionShowing()) {
        if (state_.QryTp == QLatin1String("GetTrnsfrQty")) {
            lblInstrct->hide();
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

void frmInvntry::printRestockOrder()
{
    if (GetPrinter(station_, QStringLiteral("PrintOrderForPartsRestock")) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Order for parts restock"));
    if (printer)
        PrintRestockOrder(station_, state_, *printer);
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
    if (printer)
        PrintRestockList(station_, state_, *printer);
    if (shown(txtEnter))
        txtEnter->setFocus();
    else if (shown(cboFndItm))
        cboFndItm->setFocus();
}

void frmInvntry::printRestockRequest(const QString& initials, const QString& printer)
{
    PrintService& printing = *station_.env.printing;
    if (!printer.isEmpty() && printer != printing.currentPrinterName())
        printing.setCurrentPrinter(printer);
    state_.SlctdTrck = TrimBlanks(initials).left(2);
    state_.Purpose = NeedsPurpose::NetWide;
    try {
        if (GetRstckNeeds(station_, state_, *this, state_.SlctdTrck, false) != NeedsBuilt::Shown) {
            ResetInvntry();
            // Whatever was found is printed: a list without items names the location all the same.
            state_.NeedsLocation = state_.SlctdTrck;
            state_.NeedsTruckDescription.clear();
            state_.NeedsTruckTypeName.clear();
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.lblInstrct_Change");
        return;
    }
    cmdPrint_Click();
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
            clickedUnit_ = ReadUnit(station_, clickedRecord_);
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
            if (!answer || answer->isEmpty())
                return;
            // A count the journal's 16-bit field holds, or nothing is stored.
            const std::optional<int> quantity =
                wholeNumber(*answer, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
            if (!quantity) {
                tellSorry(QStringLiteral("The quantity must be a whole number from -32768 to 32767."));
                return;
            }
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
    const std::optional<double> day = ReadDateText(txt2->text(), *station_.env.clock);
    if (!day || !IsTechInitials(station_.techs, txt1->text())) {
        beep();
        station_.env.dialogs->tell(QStringLiteral("Sorry, your entry is unacceptable."));
        return;
    }
    try {
        SaveUnitEdit(station_, clickedRecord_, clickedUnit_, txt1->text(), std::floor(*day), txtNmbr->text(),
                     txtDscrptn->text());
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

void InstallInventory(MainWindow& main, Station& station)
{
    // F10 (the toolbar's "Inventory" gives the same key) and the menu item mnuInvntry.
    const auto open = [&main, &station] { ShowInventory(main, station); };
    main.globalKeys().registerFunctionKey(vk::F10, 0, open);
    main.setMenuAction(QStringLiteral("mnuInvntry"), open);
    // The stock catalogue: Ctrl-F10 (the toolbar's "StockList") and mnuPrtsRvw.
    const auto openCatalogue = [&main, &station] { ShowStockList(main, station); };
    main.globalKeys().registerFunctionKey(vk::F10, CtrlMask, openCatalogue);
    main.setMenuAction(QStringLiteral("mnuPrtsRvw"), openCatalogue);
}

} // namespace wf
