/*
 * Runs the stock catalogue window: one page of the stock list is drawn on an off-screen canvas,
 * and a row of edit boxes is laid over the line being changed. While an editor is open, EditRecord
 * (the position in the file) must agree with CurrentPage and EditRow (the place on the screen).
 * Clicks and keys go through Form_MouseDown and Form_KeyDown, which open, move or close the edit
 * row or the supplementary panel. Both editors share LoadingEntry, which mutes the change handlers
 * while code fills the boxes, and EntryChanged, which marks unsaved typing. ShowEditRowAt has to
 * run before LoadEditRow, because it clears the boxes.
 */
#include "inventory/ui/frmstocklist.h"


#include "core/aligned.h"
#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/filenames.h"
#include "core/passwordgate.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "inventory/stockcatalogue.h"
#include "inventory/stockcatalogueprint.h"
#include "inventory/stocksupplement.h"
#include "inventory/stockuse.h"
#include "inventory/trucklist.h"
#include "inventory/ui/frminvntry.h"
#include "inventory/ui/frmtrucks.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace wf {

namespace {

const QString CatalogueCaption = QStringLiteral("Catalog of Stocking Items, Creation and Maintenance");
// The bars separate the prompt from its choices, and cmdExit_Click tests the answer by number: 2
// saves and 3 returns to the boxes. Reordering the choices here means changing those tests too.
const QString ExitQuestion = QStringLiteral(
    "Do you want to . . . |&Esc without saving (hit Esc a second time);|&Save the entry as presently edited (could have "
    "hit Enter from boxes and avoided this message); or|&Return to the editing boxes.");
// The pieces between the bars must stay in the order of Boxes, with the band's heading as the
// eleventh, because ColumnHeadings finds each column by the index of its piece. The blanks around
// a piece are trimmed before drawing and have no effect on the position.
const QString Headings = QStringLiteral(
    "OEM Part #        | Ind Part #             | Othr Part # |  Mk  |   Tp  |    Description                          "
    "                         |  Retail $   |   Dscnt $  | Trk | Sto | Sppl");
const QString Instruction = QStringLiteral(
    "The purpose of this form is to describe particulars, in an item-by-item listing, regarding each kind of part that "
    "you intend maintain in stock (including the minimum amounts, in storeroom and on trucks, before you're prompted "
    "to restock, etc.).  It is not -- in any case ever -- the purpose here to indicate particular quantities that you "
    "actually possess (for that, use the 'Inventory Form' [F10]).  For more tips here, rest the mouse pointer at "
    "various points on the label bar at top and on the vertical green band.");
// cmdPrint_Click switches on the number of the choice, so the three choices must keep this order:
// printer, text file, comma-delimited file.
const QString PrintQuestion = QStringLiteral(
    "Do you wish to print the list . . . |in its basic form, directly to a &Printer;|in its basic form, but to a &Text "
    "file for your own formatted printing via a wordprocessing context; or|in a form that includes all supplementary "
    "information, in an &Ascii, comma-delimited file, for spreadsheet or similar handling, as wanted");
// Starts with the closing quotation mark of the path: tellReadFailure puts the opening mark and
// the path in front of it.
const QString PageReadFailure = QStringLiteral(
    "' file.  Evidently the file has been corrupted.  We recommend either copying over the existing such file with a "
    "non-corrupt backup, or else just destroy the existing and re-start from scratch.");
const QString RowReadFailure = QStringLiteral(
    "' file.  Evidently the file has been corrupted.  We recommend either copying over the existing such file with a "
    "backup, or else just destroy the existing and re-start from scratch.");

constexpr int HeadingsWidth = 10410;  // lblBoxes

// The edit row's boxes: name, field width, left, width, right-aligned.
struct BoxDesign {
    const char* name;
    int maxLength;
    int left;
    int width;
    bool right;
};
// Positions and widths are in twips. Each box overlaps the next by 15 twips, so that neighbouring
// borders fall together: the first ends at 0 + 1230 = 1230 and the second starts at 1215. The
// order is the one fieldsOf uses, and the index also selects the heading and the tool tip.
constexpr BoxDesign Boxes[frmStockList::BoxCount] = {
    {"txtMfgNmbr", 16, 0, 1230, false},   {"txtIndNmbr", 10, 1215, 1365, false}, {"txtJsNmbr", 6, 2565, 915, false},
    {"txtMk", 2, 3465, 465, false},       {"txtTp", 2, 3915, 465, false},        {"txtDesc", 28, 4365, 3300, false},
    {"txtPrcNrm", 7, 7650, 825, true},    {"txtPrcDsc", 7, 8460, 825, true},     {"txtQtyTrk", 2, 9270, 375, true},
    {"txtQtyRes", 2, 9630, 375, true},
};

// The heading bar: each heading of the text (its pieces between the bars) is drawn in
// the middle of the column of the boxes below it, and each bar on the edge between two
// columns, so that the headings stand over the values whatever the font's letter widths.
class ColumnHeadings : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        // Eleven headings come out of the split, so columnLeft is asked for indexes 0 to 11, the
        // last one being the right edge of the last heading.
        const QStringList headings = text().split(QLatin1Char('|'));
        for (int i = 0; i < int(headings.size()); ++i) {
            const int left = twipsToPixels(columnLeft(i)), right = twipsToPixels(columnLeft(i + 1));
            painter.drawText(QRect(left, 0, right - left, height()), Qt::AlignCenter, headings.at(i).trimmed());
            // The bar is centred in a square-cornered strip two bar heights wide whose middle is
            // the column edge. No bar is drawn before the first heading, which has no column to
            // its left.
            if (i > 0)
                painter.drawText(QRect(left - height(), 0, 2 * height(), height()), Qt::AlignCenter,
                                 QStringLiteral("|"));
        }
    }

private:
    // The left edge of heading i: a box's, then the green band's, then the bar's end.
    static int columnLeft(int i);
};

// The heading bar's tool tips, by the box whose left edge the pointer has not passed.
const char* const ColumnTips[] = {
    "this column for the PartNumber as used by the OriginalEquipmnentManufacturer",
    "this column for the PartNumber (if any) that is recognized by the Industry as pertaining to item (e.g., 'R12' "
    "for that kind of refrigerant)",
    "this column for the PartNumber used by an after-market supplier (typically Johnstone)",
    "Two-letter abbreviation for the Make of machine to which the item is applicable ",
    "Two-letter abbreviation for the Type of machine to which the item is applicable",
    "this column for a Description of each item",
    "this column for your standard, Retail price on the item",
    "this column for your favored-customer, Discount price (if any)",
    "this column for the quantity you intend to maintain on each standard Truck before being prompted to restock",
    "this column for the quantity you intend to maintain on your Storeroom shelf before being prompted to restock",
    "The vertical green band is the link to SupplementaryInfo Form, which may be connected to each item listing "
    "(allows specification of much additional info, including different quantities for other than standard truck "
    "types)",
};

// Index 1 gives 1215, the left of the second box. The index just past the boxes gives the band,
// and any higher one gives the end of the bar, which closes the last column.
int ColumnHeadings::columnLeft(int i)
{
    if (i < frmStockList::BoxCount)
        return Boxes[i].left;
    return i == frmStockList::BoxCount ? frmStockList::BandLeft : HeadingsWidth;
}

QFont catalogueFont(double points, bool bold = true)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The ten fields of an item in the boxes' order.
std::array<QString*, frmStockList::BoxCount> fieldsOf(StockListRecord& item)
{
    // The pointers lead into the caller's record, so they hold only as long as that record lives,
    // and writing through them changes it; typedItem fills its record this way. The order must
    // match Boxes, or values would appear and be saved under the wrong headings.
    return {&item.Oem, &item.Ind, &item.Othr, &item.Mk, &item.Tp, &item.Description,
            &item.Retail, &item.Dscnt, &item.Trk, &item.Sto};
}

// A frame that takes the clicks on it, so that they do not reach the window below.
class ClickTarget : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Qt passes an ignored press on to the parent widget, where Form_MouseDown would take it for a
    // click on a list line. Accepting the press also makes this frame the one that receives the
    // release, which the green band acts on.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// A field as the boxes and the page show it: the zero bytes of a field no writer
// filled read as blanks, and the blanks are trimmed.
QString shownText(QString field)
{
    // The zero bytes must become blanks before the trim, so that a field of nothing but zero bytes
    // ends up empty and not as a string of invisible characters.
    field.replace(QChar(0), QLatin1Char(' '));
    return TrimBlanks(field);
}

} // namespace

frmStockList::frmStockList(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(BandLeft + 405, FormHeight))
{
    setObjectName(QStringLiteral("frmStockList"));
    Form::setCaption(CatalogueCaption);
    setFont(catalogueFont(8.25));
    canvas_->setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 8.25, true});

    // Created before the instruction text and the buttons, because Qt stacks later siblings above
    // earlier ones and those lie on this green area.
    auto* field = new QFrame(this);
    field->setObjectName(QStringLiteral("fraGreenField"));
    field->setAutoFillBackground(true);
    field->setStyleSheet(QStringLiteral("background-color: #008000;"));
    placeTwips(field, 10440, 0, FormWidth - 10440, FormHeight);

    lblBoxes = new ColumnHeadings(Headings, this);
    lblBoxes->setObjectName(QStringLiteral("lblBoxes"));
    lblBoxes->setStyleSheet(QStringLiteral("color: white; background-color: grey;"));
    lblBoxes->setFont(catalogueFont(7.5, false));
    placeTwips(lblBoxes, 0, 0, HeadingsWidth, 195);
    // Without tracking, Qt reports moves only while a mouse button is held, and the tool tip would
    // not follow the pointer from column to column.
    lblBoxes->setMouseTracking(true);
    on(lblBoxes).mouseMove = [this](int, int, double X, double) { lblBoxes_MouseMove(X); };

    pctShwSpplmntl = new ClickTarget(this);
    pctShwSpplmntl->setObjectName(QStringLiteral("pctShwSpplmntl"));
    pctShwSpplmntl->setStyleSheet(QStringLiteral("background-color: rgba(192, 255, 192, 90);"));
    placeTwips(pctShwSpplmntl, BandLeft, 195, 405, 7665);

    lblInstrctn = new QLabel(Instruction, this);
    lblInstrctn->setObjectName(QStringLiteral("lblInstrctn"));
    lblInstrctn->setWordWrap(true);
    lblInstrctn->setAlignment(Qt::AlignCenter);
    lblInstrctn->setStyleSheet(QStringLiteral("color: white;"));
    lblInstrctn->setFont(catalogueFont(7.5, false));
    placeTwips(lblInstrctn, 10665, 180, 1500, 5100);

    const auto button = [this](const char* name, const QString& caption, double top, double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(catalogueFont(points));
        b->setAutoDefault(false);
        placeTwips(b, 10620, top, 1545, 375);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Add Item(s)"), 5490, 8.25);
    cmdSort = button("cmdSort", QStringLiteral("Do &Sort/Index"), 5850, 8.25);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print Options"), 6210, 8.25);
    cmdTrucks = button("cmdTrucks", QStringLiteral("Describe&Trucks"), 6750, 8.25);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 7290, 12);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdSort, &QPushButton::clicked, this, [this] { cmdSort_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    for (int i = 0; i < BoxCount; ++i) {
        const BoxDesign& d = Boxes[i];
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(d.name));
        box->setMaxLength(d.maxLength);
        box->setAlignment(d.right ? Qt::AlignRight : Qt::AlignLeft);
        placeTwips(box, d.left, 0, d.width, 240);
        // The boxes exist for the life of the window and are only shown, moved and hidden. Whether
        // the first one is hidden is what editRowShown goes by.
        box->hide();
        boxes[size_t(i)] = box;
        on(box).keyDown = [this, i](int& KeyCode, int) { boxKeyDown(i, KeyCode); };
        // Runs for changes made by code as well as by typing, so LoadingEntry must be set around
        // every fill that is not an edit.
        on(box).change = [this] {
            if (!LoadingEntry)
                EntryChanged = true;
        };
    }
    // The named pointers are second names for the entries of boxes and must follow the order of
    // the Boxes table.
    txtMfgNmbr = boxes[0];
    txtIndNmbr = boxes[1];
    txtJsNmbr = boxes[2];
    txtMk = boxes[3];
    txtTp = boxes[4];
    txtDesc = boxes[5];
    txtPrcNrm = boxes[6];
    txtPrcDsc = boxes[7];
    txtQtyTrk = boxes[8];
    txtQtyRes = boxes[9];

    buildSupplementalPanel();

    setKeyPreview(true);
    // The handlers get the key code by reference and set it to 0 once they have used the key.
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // The characters of Enter and Esc are swallowed, so that no box beeps.
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == 13 || KeyAscii == 27)
            KeyAscii = 0;
    };
}

frmStockList::~frmStockList() = default;

// isHidden asks only whether the box itself was hidden. isVisible would also answer no whenever
// the window around it is not on the screen.
bool frmStockList::editRowShown() const { return !txtMfgNmbr->isHidden(); }

void frmStockList::Form_Load() { CenterForm(*this, nullptr, 0); }

// The items are counted again on each activation, so changes made to the catalogue while another
// window was in front show up here. The page last viewed is kept, and only a first activation,
// with CurrentPage still 0, starts at page 1.
void frmStockList::Form_Activate()
{
    ProgramKeyboardState().setUpperCaseEntry(true);
    RowHeight = 195;
    CountStockItems();
    if (CurrentPage == 0)
        CurrentPage = 1;
    ShowCatalogPage();
}

// Upper-case entry is a setting of the program's keyboard state and not of this window, so the
// state Form_Activate switched on has to be switched off again.
void frmStockList::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    ProgramKeyboardState().setUpperCaseEntry(false);
}

QImage frmStockList::persistentImage() const { return canvas_->image(); }

// Paints nothing but the canvas image, so a change to the list becomes visible only after it is
// drawn on the canvas and update is called.
void frmStockList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, canvas_->image());
}

void frmStockList::mousePressEvent(QMouseEvent* event)
{
    // Form_MouseDown expects 1 for the left button, 2 for the right and 4 for any other, with the
    // position in twips, the unit of the layout tables.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    Form_MouseDown(button, shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

void frmStockList::clearDrawing()
{
    canvas_->clear(0xFFFFFF);
    canvas_->moveTo(0, 0);
    update();
}

// The flag selects the wording: true for a failure while handling a page or the whole list, false
// for a single record.
void frmStockList::tellReadFailure(bool page)
{
    station_.env.dialogs->tell(QStringLiteral("An error occurred while attempting to read your '") +
                               station_.paths.StckListPath + (page ? PageReadFailure : RowReadFailure));
}

// Has to run after anything that adds or removes items, since paging, the new-item position and
// the bounds checks all use StockItemCount. If the file cannot be read, the former count stays and
// CatalogueUnreadable makes ShowCatalogPage leave the page blank.
void frmStockList::CountStockItems()
{
    try {
        StockListFilesOpen open(station_.catalogue);
        StockItemCount = station_.catalogue.recordCount(stockfiles::StckList);
        CatalogueUnreadable = false;
    } catch (const FileError&) {
        // A catalogue that cannot be read is told, never shown as one without entries.
        CatalogueUnreadable = true;
        tellReadFailure(true);
    }
    // Rounds up to whole pages and gives at least one. If a page held 40 lines, 81 items would
    // give (81 + 39) / 40 = 3 pages, and 0 items would give 1.
    PageCount = std::max<qint64>(1, (StockItemCount + LinesPerPage - 1) / LinesPerPage);
}

// Redraws the whole page from the file. The edit boxes are separate widgets above the canvas, so
// their contents survive a redraw, and callers may redraw while a row is open.
void frmStockList::ShowCatalogPage()
{
    clearDrawing();
    Canvas& c = *canvas_;
    if (CatalogueUnreadable) {
        update();
        return;
    }
    if (StockItemCount == 0) {
        // On the first line: the window's top line lies under the column headings.
        c.moveTo(0, RowHeight);
        c.print(QStringLiteral("Sorry, no entries"));
        update();
        return;
    }
    Form::setCaption(QStringLiteral("Catalog of Stocking Items (Page %1 of %2)").arg(CurrentPage).arg(PageCount));
    const qint64 first = qint64(CurrentPage - 1) * LinesPerPage + 1;
    // On a page opened for a new item that is not yet recorded, the last record comes before the
    // first, so the loop does not run and the page stays blank.
    const qint64 last = std::min(first + LinesPerPage - 1, StockItemCount);
    try {
        StockListFilesOpen open(station_.catalogue);
        for (qint64 n = first; n <= last; ++n) {
            StockListRecord item = ReadStockListRecord(station_.catalogue, n);
            const double y = double(RowHeight) * double(n - first + 1);
            const auto fields = fieldsOf(item);
            for (int i = 0; i < BoxCount; ++i) {
                const BoxDesign& d = Boxes[i];
                c.moveTo(0, y);
                // Right-aligned values are given their right edge as the position: Retail ends at
                // 7650 + 825 = 8475. The two quantity columns are drawn in 30 twips further, so
                // Trk ends at 9270 + 375 - 30 = 9615.
                const int x = !d.right ? d.left : i >= 8 ? d.left + d.width - 30 : d.left + d.width;
                PrintAligned(c, shownText(*fields[size_t(i)]), x, d.right ? QStringLiteral("r") : QStringLiteral("l"),
                             false);
            }
            // The two marks are no edit boxes. They are drawn side by side under the green band,
            // 210 twips apart.
            c.moveTo(0, y);
            PrintAligned(c, shownText(item.TruckMark), BandLeft, QStringLiteral("l"), false);
            PrintAligned(c, shownText(item.OtherMark), BandLeft + 210, QStringLiteral("l"), false);
        }
    } catch (const FileError&) {
        // The lines drawn before the failure stay on the canvas, and the update below shows them.
        tellReadFailure(true);
    }
    update();
}

// Empties the ten boxes and puts them at the given height in twips. Since loadedFromFile_ is
// cleared, a row that is not then filled by LoadEditRow is recorded without an earlier version,
// which is what cmdAdd_Click needs for a new item.
void frmStockList::ShowEditRowAt(double y)
{
    LoadingEntry = true;
    for (QLineEdit* box : boxes) {
        box->clear();
        box->move(box->x(), twipsToPixels(y));
        box->show();
        box->raise();
    }
    LoadingEntry = false;
    EntryChanged = false;
    loadedFromFile_ = false;
}

// Fills the boxes from record EditRecord, or with blanks if EditRecord lies past the last item.
// The record is kept whole in loadedItem_, because recording and deleting hand it on as the state
// the user started from.
void frmStockList::LoadEditRow()
{
    LoadingEntry = true;
    try {
        StockListFilesOpen open(station_.catalogue);
        loadedFromFile_ = EditRecord <= StockItemCount;
        loadedItem_ = loadedFromFile_ ? ReadStockListRecord(station_.catalogue, EditRecord) : StockListRecord();
        const auto fields = fieldsOf(loadedItem_);
        for (int i = 0; i < BoxCount; ++i)
            boxes[size_t(i)]->setText(shownText(*fields[size_t(i)]));
    } catch (const FileError&) {
        tellReadFailure(false);
    }
    EntryChanged = false;
    // Keeps the part number the row was opened with: the first filled one of OEM, industry and
    // other. With OEM empty and R12 as the industry number, that is R12. RecordStockEntry compares
    // against it to notice a changed number, and the word New stands for a row without any.
    LoadedControllingNumber = QStringLiteral("New");
    for (QLineEdit* box : {txtMfgNmbr, txtIndNmbr, txtJsNmbr})
        if (!box->text().isEmpty()) {
            LoadedControllingNumber = box->text();
            break;
        }
    LoadingEntry = false;
}

void frmStockList::HideEditRow()
{
    for (QLineEdit* box : boxes)
        box->hide();
    // With the boxes gone the window itself takes the focus, so that Page Up, Page Down and Esc
    // still reach Form_KeyDown.
    setFocus();
}

// Only the ten fields with a box are filled. The marks and the supplementary fields keep their
// default values, so the result is not a complete record of an existing item.
StockListRecord frmStockList::typedItem() const
{
    StockListRecord item;
    const auto fields = fieldsOf(item);
    for (int i = 0; i < BoxCount; ++i)
        *fields[size_t(i)] = TrimBlanks(boxes[size_t(i)]->text());
    return item;
}

// Reports success through EntryChanged, not through a return value: it is cleared only after the
// item was written. When the user declines the number change, the write fails or the outcome is
// anything but Written, an entry that was marked as changed stays marked, and callers test that
// before they move or hide the row.
void frmStockList::RecordStockEntry()
{
    const StockListRecord typed = typedItem();
    const QString controlling = TrimBlanks(ControllingPartNumber(typed));
    // A new row, an emptied number or a mere difference of upper and lower case does not count as
    // a change. From R12 to r12 nothing is asked, from R12 to R22 the user must answer Yes before
    // anything is written.
    const bool changesNumber = LoadedControllingNumber != QLatin1String("New") && !controlling.isEmpty() &&
                               controlling.compare(LoadedControllingNumber, Qt::CaseInsensitive) != 0;
    if (changesNumber && station_.env.dialogs->message(QString::fromLatin1(ControllingNumberChangeQuestion),
                                                       Buttons::YesNoCancel) != Answer::Yes)
        return;
    StockEntryOutcome outcome;
    try {
        // The null pointer tells RecordStockItem that there is no loaded record behind the entry.
        // Otherwise the record as it was read goes along with the typed one, which has only the
        // box fields.
        outcome = RecordStockItem(station_, EditRecord, loadedFromFile_ ? &loadedItem_ : nullptr, typed);
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, error.fileName(), error);
        return;
    }
    if (outcome.result != StockEntryOutcome::Written)
        return;
    // The record number is taken from the outcome, because the rereading below must fetch the item
    // from where it was written. The count is renewed first, since a new item changes it.
    EditRecord = outcome.record;
    CountStockItems();
    EntryChanged = false;
    loadedItem_ = ReadStockItem(station_, qint32(EditRecord));
    loadedFromFile_ = true;
    // Done only after the item itself is written, and before LoadedControllingNumber is replaced,
    // because the old number is still needed here.
    if (changesNumber)
        CarryControllingNumberChange(LoadedControllingNumber, controlling);
    LoadedControllingNumber = controlling;
}

// Works in three steps: carry the new number over, offer to sort the catalogue, offer to re-sort
// the inventory. No and Cancel mean the same in both questions. Declining the first still leads to
// the second, while declining the second ends without the closing message.
void frmStockList::CarryControllingNumberChange(const QString& oldNumber, const QString& newNumber)
{
    DialogHost& dialogs = *station_.env.dialogs;
    try {
        CarryControllingNumber(station_, oldNumber, newNumber);
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, error.fileName(), error);
        return;
    }
    if (dialogs.message(QString::fromLatin1(NewIndexQuestion), Buttons::YesNoCancel) == Answer::Yes)
        cmdSort_Click();
    if (dialogs.message(QString::fromLatin1(InventoryResortQuestion), Buttons::YesNoCancel) != Answer::Yes)
        return;
    // The inventory window's Sort/Check and Exit, called directly in place of the
    // keystrokes once it is shown.
    frmInvntry& inventory = ShowInventory(main_, station_);
    station_.wait.WaitTicks(3);
    inventory.cmdSort_Click();
    inventory.cmdExit_Click();
    dialogs.tell(QString::fromLatin1(ControllingChangeDoneMessage));
}

// Opens the record in the edit row first, so that the user sees what is about to go and
// loadedItem_ holds it for the deletion. Each refusal or failure before the deletion leaves
// through giveUp, which hides the row and redraws the page.
void frmStockList::DeleteStockItem()
{
    ShowEditRowAt(RowHeight * EditRow - 45);
    LoadEditRow();
    DialogHost& dialogs = *station_.env.dialogs;
    const auto giveUp = [this] {
        HideEditRow();
        ShowCatalogPage();
    };
    if (dialogs.message(QString::fromLatin1(DeleteItemQuestion), Buttons::YesNoCancel) != Answer::Yes)
        return giveUp();
    QString number;
    // Takes the first filled number in the order OEM, industry, other, the same order LoadEditRow
    // uses.
    for (QLineEdit* box : {txtMfgNmbr, txtIndNmbr, txtJsNmbr})
        if (number.isEmpty())
            number = TrimBlanks(box->text());
    qint64 units = 0;
    try {
        units = CountUnitsBeginning(station_, number);
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, error.fileName(), error);
        return giveUp();
    }
    // The second question appears only if inventory units begin with this number, and it needs an
    // Ok where the first needed a Yes.
    if (units > 0) {
        Sound::Beep();
        if (dialogs.message(OrphanWarningMessage(units), Buttons::OkCancel, Icon::None,
                            QString::fromLatin1(OrphanWarningTitle)) != Answer::Ok)
            return giveUp();
    }
    // The manager password also when no unit would be orphaned: a deletion changes the
    // catalogue every station uses.
    if (!AskManagerPassword(station_, false))
        return giveUp();
    DeleteStockCatalogueItem(station_, EditRecord, loadedItem_);
    HideEditRow();
    CountStockItems();
    // Deleting the only item of the last page removes that page. If a page held 40 lines, going
    // from 81 items to 80 would leave 2 pages, and CurrentPage would step from 3 back to 2.
    CurrentPage = std::min<int>(CurrentPage, int(PageCount));
    ShowCatalogPage();
}

// Records a pending entry, then steps one record and opens the row there. Any direction other than
// the word Down moves up. At the first record a move up does nothing, without a beep.
void frmStockList::MoveEditRow(const QString& direction)
{
    if (EntryChanged) {
        RecordStockEntry();
        // A refused recording stops the move: the row stays as typed.
        if (EntryChanged)
            return;
    }
    if (direction == QLatin1String("Down")) {
        // Down may go one step past the last item, to a blank row for a new one, but no further.
        // Checked after the recording above, because writing a new item raises StockItemCount and
        // so allows the step to the next blank row.
        if (EditRecord > StockItemCount) {
            Sound::Beep();
            return;
        }
        ++EditRecord;
        if (EditRow == LinesPerPage) {
            EditRow = 1;
            ++CurrentPage;
            clearDrawing();
        } else {
            ++EditRow;
        }
    } else {
        if (EditRecord <= 1)
            return;
        --EditRecord;
        if (EditRow == 1) {
            EditRow = LinesPerPage;
            --CurrentPage;
            clearDrawing();
        } else {
            --EditRow;
        }
    }
    // A blank row can open a page that holds no items yet, which the count from the file does not
    // include. Without this the caption could name a page beyond the total.
    PageCount = std::max<qint64>(PageCount, CurrentPage);
    ShowEditRowAt(RowHeight * EditRow - 45);
    LoadEditRow();
    ShowCatalogPage();
}

void frmStockList::cmdAdd_Click()
{
    clearDrawing();
    CurrentPage = int(std::max<qint64>(1, (StockItemCount + 1 + LinesPerPage - 1) / LinesPerPage));
    PageCount = std::max<qint64>(PageCount, CurrentPage);
    ShowCatalogPage();
    const int row = int(StockItemCount - qint64(CurrentPage - 1) * LinesPerPage + 1);
    ShowEditRowAt(RowHeight * row - 45);
    txtMfgNmbr->setFocus();
    EditRow = row;
    // LoadEditRow is not called here: the boxes are already empty, and the state a new row needs
    // is set by ShowEditRowAt and the two assignments here.
    EditRecord = StockItemCount + 1;
    LoadedControllingNumber = QStringLiteral("New");
}

// On a new row Enter records the item and opens the next blank row, so several can be entered in
// succession. On an existing item it records and closes the row, unless the recording was refused.
// In an untouched blank row nothing is recorded and MoveEditRow only beeps.
void frmStockList::enterInRow()
{
    if (EditRecord > StockItemCount) {
        MoveEditRow(QStringLiteral("Down"));
        txtMfgNmbr->setFocus();
    } else {
        RecordStockEntry();
        if (!EntryChanged)
            HideEditRow();
    }
    ShowCatalogPage();
}

// The state of the Exit button doubles as the busy flag: cmdExit_Click, Form_MouseDown and
// pctShwSpplmntl_MouseUp return at once while it is disabled. Leaving it out of this list would
// let clicks and Esc act during a sort.
void frmStockList::setBusy(bool busy)
{
    for (QPushButton* b : {cmdAdd, cmdSort, cmdExit})
        b->setEnabled(!busy);
    for (QLineEdit* box : boxes)
        box->setEnabled(!busy);
}

void frmStockList::cmdSort_Click()
{
    // Nothing else of the window runs while the sort lets events through.
    setBusy(true);
    const StockSortOutcome outcome = SortAndIndexStockList(station_, StockItemCount);
    setBusy(false);
    if (outcome.result == StockSortOutcome::NothingToSort)
        return;
    // After a sort EditRecord may point to a different item, so an open edit row cannot stay. If
    // there was nothing to sort, the row is left as it is.
    HideEditRow();
    CountStockItems();
    ShowCatalogPage();
}

void frmStockList::cmdPrint_Click()
{
    switch (AskMultipleChoice(*station_.env.dialogs, PrintQuestion, this)) {
    case 1:
        PrintNormal();
        break;
    case 2:
        PrintCatalogToTextFile();
        break;
    case 3:
        PrintAsciiFile();
        break;
    default:
        break;
    }
}

void frmStockList::PrintNormal()
{
    if (GetPrinter(station_, QString::fromLatin1(StockListPrintContext)) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Catalog of Stocking Parts"));
    if (!printer)
        return;
    try {
        PrintStockCatalogue(station_, *printer, StockItemCount);
    } catch (const FileError&) {
        tellReadFailure(true);
    }
    // Reached after a read failure too, so that a document once started is also ended.
    EndPrintDocument(*printer, *station_.env.dialogs);
}

void frmStockList::PrintCatalogToTextFile()
{
    exportCatalogue(StockTextLocationName, StockTextFileName, WriteStockTextFile);
}

void frmStockList::PrintAsciiFile()
{
    exportCatalogue(StockFullLocationName, StockFullFileName, WriteStockFullFile);
}

// Shared by both exports, which differ only in the two file names and the writer function handed
// in.
void frmStockList::exportCatalogue(const char* locationName, const char* proposedName, StockExportWriter write)
{
    // The file box proposes the file in the local data folder and remembers the choice
    // there; an existing file is replaced only after asking, never added to.
    const QString local = station_.folders.LocalDataFolder;
    QString chosen;
    bool append = false;
    if (!ChooseAndOpenFile(station_, findInFolder(local, QString::fromLatin1(locationName)),
                           findInFolder(local, QString::fromLatin1(proposedName)),
                           QString::fromLatin1(StockExportFilter), false, StockExportFileNumber, chosen, append, 0))
        return;
    // The writer gets the same file number that the file box was called with, so the two must not
    // be given different ones.
    write(station_, StockItemCount, StockExportFileNumber, chosen);
}

// Closes one layer per call: the supplementary panel first, then the edit row, and the window only
// when neither is open. Esc comes here as well, which is why the button's enabled state has to be
// tested in code.
void frmStockList::cmdExit_Click()
{
    if (!cmdExit->isEnabled())
        return;
    if (supplementalShown()) {
        CloseSupplemental();
        return;
    }
    if (editRowShown()) {
        // Asked whenever the edit row is open, even if nothing was typed. An answer other than 2
        // or 3 closes the row without recording.
        const qint16 answer = AskMultipleChoice(*station_.env.dialogs, ExitQuestion, this);
        if (answer == 3)
            return;
        if (answer == 2)
            RecordStockEntry();
        HideEditRow();
        ShowCatalogPage();
        return;
    }
    Unload();
}

// The order decides who gets a key: the program-wide keys, then Esc, then the supplementary panel,
// then paging or the edit row. Keys not used here keep their code, so that a box can still act on
// Left, Right or a character.
void frmStockList::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (supplementalShown()) {
        supplementalKeyDown(KeyCode);
        return;
    }
    // Page Up and Page Down work only while no row is open, because turning the page would leave
    // the boxes standing over a line of another item.
    if (!editRowShown()) {
        if (KeyCode == vk::Prior || KeyCode == vk::Next) {
            const bool up = KeyCode == vk::Prior;
            KeyCode = 0;
            if (up ? CurrentPage <= 1 : CurrentPage >= PageCount) {
                Sound::Beep();
                return;
            }
            CurrentPage += up ? -1 : 1;
            ShowCatalogPage();
        }
        return;
    }
    if (KeyCode == vk::Return) {
        KeyCode = 0;
        enterInRow();
    } else if (KeyCode == vk::Up || KeyCode == vk::Down) {
        const bool up = KeyCode == vk::Up;
        KeyCode = 0;
        MoveEditRow(up ? QStringLiteral("Up") : QStringLiteral("Down"));
    }
}

// Joins the boxes into one line for the cursor: Left at the start of a box goes to the end of the
// one before, Right at the end goes to the start of the next. Elsewhere the key is left to the
// box, and the outer ends of the row do not wrap.
void frmStockList::boxKeyDown(int index, int& KeyCode)
{
    QLineEdit* box = boxes[size_t(index)];
    if (KeyCode == vk::Left && box->cursorPosition() == 0 && index > 0) {
        KeyCode = 0;
        boxes[size_t(index - 1)]->setFocus();
        boxes[size_t(index - 1)]->setCursorPosition(boxes[size_t(index - 1)]->text().size());
    } else if (KeyCode == vk::Right && box->cursorPosition() == box->text().size() && index + 1 < BoxCount) {
        KeyCode = 0;
        boxes[size_t(index + 1)]->setFocus();
        boxes[size_t(index + 1)]->setCursorPosition(0);
    }
}

void frmStockList::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    if (!cmdExit->isEnabled())
        return;
    // An open panel is closed first, which also records its entries. If a quantity is refused or
    // the write fails, the click goes no further and the panel stays.
    if (supplementalShown() && !CloseSupplemental())
        return;
    if (editRowShown() && EntryChanged) {
        RecordStockEntry();
        // A refused recording keeps the row as typed; the click does nothing more.
        if (EntryChanged)
            return;
    }
    const int row = int(Y / RowHeight);
    const qint64 record = qint64(CurrentPage - 1) * LinesPerPage + row;
    if (row < 1 || record > StockItemCount)
        return;
    EditRow = row;
    EditRecord = record;
    if (Button == 1) {
        ShowEditRowAt(RowHeight * row - 45);
        LoadEditRow();
        // Searches from the right for the first box that starts left of the click: at 5000 twips
        // that is the description box, which starts at 4365. The first box is the fallback for a
        // click at the very edge.
        for (int i = BoxCount - 1; i >= 0; --i)
            if (Boxes[i].left < X || i == 0) {
                boxes[size_t(i)]->setFocus();
                break;
            }
        ShowCatalogPage();
    } else if (Button == 2) {
        DeleteStockItem();
    }
}

// Looks for the first box that begins right of the pointer and takes the column before it. At 1300
// twips the third box, at 2565, is the first such one, so column 1 is chosen. Past the last box's
// right edge, 9630 + 375 = 10005, the band's tip is used.
void frmStockList::lblBoxes_MouseMove(double X)
{
    int column = BoxCount;
    for (int i = 1; i < BoxCount; ++i)
        if (X < Boxes[i].left) {
            column = i - 1;
            break;
        }
    if (column == BoxCount && X < Boxes[BoxCount - 1].left + Boxes[BoxCount - 1].width)
        column = BoxCount - 1;
    lblBoxes->setToolTip(QString::fromLatin1(ColumnTips[column]));
}

// ---- The supplementary information ------------------------------------------------

namespace {

const QString UndefinedTypeTip = QStringLiteral(
    "Each type of truck must be given a descriptive term, from the Trucks form, before available for indicating "
    "quantity here");
const QString NotAdjacentMessage = QStringLiteral("Must click adjacent to an existing listing");
const QString EditBoxesOpenMessage = QStringLiteral(
    "Please clear out of the Main-section editing boxes before attempting to open the Supplementary-Info window.");
const QString QuantityBoxMessage =
    QStringLiteral("Must have either a quantity or the letters 'SU' in the quantity boxes");

// The panel's boxes: frame, left and top within it, width, limit (0 none).
struct PanelBox {
    int frame;
    int left;
    int top;
    int width;
    int limit;
};
// The first three boxes hold the truck quantities, and the last one is the Notes box. The array is
// one short of SupplementalBoxCount because the final box is hidden and has no place in a frame.
constexpr PanelBox PanelBoxes[frmStockList::SupplementalBoxCount - 1] = {
    {0, 1950, 225, 1200, 2},   {0, 1950, 540, 1200, 2},   {0, 1950, 855, 1200, 2},   {1, 1950, 225, 1200, 7},
    {1, 1950, 540, 1200, 7},   {2, 1950, 225, 1200, 12},  {2, 1950, 540, 1200, 6},   {2, 1950, 855, 1200, 6},
    {3, 90, 225, 1560, 16},    {3, 90, 540, 1560, 16},    {3, 90, 855, 1560, 16},    {3, 90, 1170, 1560, 16},
    {3, 90, 1485, 1560, 16},   {4, 90, 225, 1500, 390},
};
// The frames: caption, left, top, width, height within the panel.
struct PanelFrame {
    const char* caption;
    int left;
    int top;
    int width;
    int height;
};
constexpr PanelFrame PanelFrames[5] = {
    {"Qty/specialized truck", 60, 480, 3240, 1230}, {"Bin Location", 60, 1740, 3240, 915},
    {"Purchase Preferences", 60, 2685, 3240, 1230}, {"Other Part #s", 3360, 480, 1740, 1860},
    {"Notes", 5160, 480, 1680, 3435},
};
// Only the first eight boxes have a label beside them. Those in the last two frames are explained
// by the frame's caption alone.
const char* const PanelCaptions[8] = {"Truck Type 1", "Truck Type 2", "Truck Type 3", "in Office storeroom",
                                      "on Truck",     "Best vendor",  "Ideal cost",   "Maximum cost"};

} // namespace

void frmStockList::buildSupplementalPanel()
{
    pctSpplmntl = new ClickTarget(this);
    pctSpplmntl->setObjectName(QStringLiteral("pctSpplmntl"));
    pctSpplmntl->setFrameShape(QFrame::Box);
    pctSpplmntl->setAutoFillBackground(true);
    QPalette palette = pctSpplmntl->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE0));
    pctSpplmntl->setPalette(palette);
    placeTwips(pctSpplmntl, PanelLeft, 0, PanelWidth, PanelHeight);

    auto* heading = new QLabel(pctSpplmntl);
    heading->setObjectName(QStringLiteral("lblSpplmntl_8"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::Box);
    heading->setStyleSheet(QStringLiteral("color: #FF0000;"));
    heading->setToolTip(QStringLiteral("User the up and down cursor keys to move up or down within the list"));
    placeTwips(heading, 60, 45, PanelWidth - 120, 405);
    // Index 8 follows the eight box labels, which take 0 to 7, and is the heading that
    // LoadSupplemental rewrites for each item.
    lblSpplmntl.set(8, heading);

    for (int f = 0; f < 5; ++f) {
        const PanelFrame& d = PanelFrames[f];
        auto* frame = new QGroupBox(QString::fromLatin1(d.caption), pctSpplmntl);
        frame->setObjectName(QStringLiteral("frmSpplmntl_%1").arg(f));
        placeTwips(frame, d.left, d.top, d.width, d.height);
        frmSpplmntl.set(f, frame);
    }
    for (int i = 0; i < SupplementalBoxCount; ++i) {
        auto* box = new TextBox(i < SupplementalBoxCount - 1 ? static_cast<QWidget*>(frmSpplmntl[PanelBoxes[i].frame])
                                                             : pctSpplmntl);
        box->setObjectName(QStringLiteral("txtSpplmntl_%1").arg(i));
        // The last box is never shown. It carries the record number of the item in the panel,
        // which RecordSupplemental and supplementalKeyDown read back.
        if (i == SupplementalBoxCount - 1) {
            box->hide();
        } else {
            const PanelBox& d = PanelBoxes[i];
            box->setMaxLength(d.limit);
            box->setMultiLine(i == 13);
            placeTwips(box, d.left, d.top, d.width, i == 13 ? 3075 : 285);
        }
        txtSpplmntl.set(i, box);
        // The same flags serve the panel and the edit row, so only one of the two may be open at a
        // time; pctShwSpplmntl_MouseUp refuses to open the panel over an edit row.
        on(box).change = [this] {
            if (!LoadingEntry)
                EntryChanged = true;
        };
    }
    for (int i = 0; i < 8; ++i) {
        const PanelBox& d = PanelBoxes[i];
        auto* label = new QLabel(QString::fromLatin1(PanelCaptions[i]), frmSpplmntl[d.frame]);
        label->setObjectName(QStringLiteral("lblSpplmntl_%1").arg(i));
        placeTwips(label, 90, d.top + 30, d.left - 120, 255);
        lblSpplmntl.set(i, label);
    }
    pctSpplmntl->hide();

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    // The outline lies over a line of the list, and clicks must pass through it to reach that
    // line.
    Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape2->setStyleSheet(QStringLiteral("border: 1px solid #FF0000; background: transparent;"));
    placeTwips(Shape2, 0, 0, BandLeft, 210);
    Shape2->hide();

    on(pctShwSpplmntl).mouseUp = [this](int Button, int Shift, double X, double Y) {
        pctShwSpplmntl_MouseUp(Button, Shift, X, Y);
    };
    connect(cmdTrucks, &QPushButton::clicked, this, [this] { cmdTrucks_Click(); });
}

bool frmStockList::supplementalShown() const { return !pctSpplmntl->isHidden(); }

void frmStockList::pctShwSpplmntl_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    if (!cmdExit->isEnabled())
        return;
    // The position is relative to the band, which begins at 195 twips below the heading bar, so
    // its first line counts as 1. In Form_MouseDown the bar is included in the position and
    // nothing is added.
    const int row = int(Y / RowHeight) + 1;
    const qint64 item = qint64(LinesPerPage) * (CurrentPage - 1) + row;
    if (item > StockItemCount)
        station_.env.dialogs->tell(NotAdjacentMessage);
    else if (editRowShown())
        station_.env.dialogs->tell(EditBoxesOpenMessage);
    else
        LoadSupplemental(item);
}

// Shows the panel for the item at this position, whether it comes from a click or from Up and
// Down. The range is tested before the open panel is closed, so a step past either end only beeps
// and leaves the panel as it was.
void frmStockList::LoadSupplemental(qint64 position)
{
    if (position < 1 || position > StockItemCount) {
        Sound::Beep();
        return;
    }
    // A refused truck box keeps the panel on its item, its entries as typed.
    if (supplementalShown() && !CloseSupplemental())
        return;
    EditRecord = position;
    EditRow = int(position - qint64(LinesPerPage) * (CurrentPage - 1));
    if (EditRow > LinesPerPage || EditRow < 1) {
        CurrentPage = int((position - 1) / LinesPerPage + 1);
        EditRow = int(position - qint64(LinesPerPage) * (CurrentPage - 1));
        ShowCatalogPage();
    }
    LoadingEntry = true;
    SupplementLoaded loaded;
    try {
        // Read before the outline and the panel are shown, so a failure leaves neither on the
        // screen. LoadingEntry must be released on that way out too, or later typing would no
        // longer count as a change.
        loaded = ReadSupplement(station_, position);
    } catch (const FileError&) {
        LoadingEntry = false;
        tellReadFailure(false);
        return;
    }
    Shape2->move(0, twipsToPixels(RowHeight * EditRow));
    Shape2->show();
    Shape2->raise();

    // The truck types named on line 1 of Trucks; without a readable file the boxes
    // stay as they were.
    const TruckListRead trucks = ReadTruckList(station_);
    if (trucks.result == TruckListRead::Read) {
        frmSpplmntl[0]->setToolTip(QString());
        for (int i = 1; i <= SupplementTruckBoxes; ++i) {
            const QString name = trucks.content.typeNames[size_t(i - 1)];
            TextBox* box = txtSpplmntl[i - 1];
            const bool named = !TrimBlanks(name).isEmpty();
            lblSpplmntl[i - 1]->setText(named ? QStringLiteral("%1: %2").arg(i).arg(name)
                                              : QStringLiteral("Truck Type %1").arg(i));
            // A box without a truck type loses its limit of 2 characters first, since the
            // placeholder text set below is longer. It is disabled as well, and that is how the
            // later steps tell a placeholder from a quantity.
            box->setMaxLength(named ? 2 : 0);
            box->setEnabled(named);
            if (!named) {
                box->setText(QStringLiteral("(undefined)"));
                frmSpplmntl[0]->setToolTip(UndefinedTypeTip);
            }
        }
    }
    txtSpplmntl[14]->setText(QString::number(position));
    const StockListRecord& item = loaded.item;
    // Kept apart from the panel's boxes and handed to RecordSupplement with the record number, so
    // that a position can be checked against the item it stood for when the panel was opened.
    supplementalControlling_ = shownText(ControllingPartNumber(item));
    lblSpplmntl[8]->setText(QStringLiteral("Supplemental information for \r\n") +
                            shownText(GetFirstNonBlank(shownText(item.Oem), shownText(item.Ind), shownText(item.Othr))) +
                            QLatin1Char(' ') + shownText(item.Description));
    const std::array<QString, SupplementTruckBoxes> minimums = {item.TruckType1Min, item.TruckType2Min,
                                                                item.TruckType3Min};
    // Disabled boxes are skipped so that their placeholder stays.
    for (int k = 0; k < SupplementTruckBoxes; ++k)
        if (txtSpplmntl[k]->isEnabled())
            txtSpplmntl[k]->setText(shownText(minimums[size_t(k)]));
    const std::array<QString, SupplementOtherBoxes> others = SupplementBoxTexts(loaded.aux);
    for (int i = 0; i < SupplementOtherBoxes; ++i)
        txtSpplmntl[3 + i]->setText(others[size_t(i)]);

    const double y = double(EditRow) * RowHeight;
    const double top = y + PanelHeight + 2 * RowHeight < FormHeight ? y + RowHeight : y - PanelHeight + 30;
    pctSpplmntl->move(twipsToPixels(PanelLeft), twipsToPixels(top));
    pctSpplmntl->show();
    pctSpplmntl->raise();
    LoadingEntry = false;
    EntryChanged = false;
    // A disabled box cannot take the focus, so without a first truck type the cursor starts in the
    // first box after the truck quantities.
    TextBox* first = txtSpplmntl[0]->isEnabled() ? txtSpplmntl[0] : txtSpplmntl[3];
    first->setFocus();
}

// The enabled flags go along with the texts, because the text of a disabled truck box is a
// placeholder and not an entry.
SupplementEntries frmStockList::supplementalEntries() const
{
    SupplementEntries entries;
    for (int k = 0; k < SupplementTruckBoxes; ++k) {
        entries.truckMinimums[size_t(k)] = txtSpplmntl[k]->text();
        entries.truckEnabled[size_t(k)] = txtSpplmntl[k]->isEnabled();
    }
    for (int i = 0; i < SupplementOtherBoxes; ++i)
        entries.others[size_t(i)] = txtSpplmntl[3 + i]->text();
    return entries;
}

// Returns false only if writing fails, in which case the panel stays open with its entries still
// marked as unsaved. The page is redrawn because the marks under the band belong to the same
// record.
bool frmStockList::RecordSupplemental()
{
    const qint64 record = txtSpplmntl[14]->text().toLongLong();
    try {
        RecordSupplement(station_, record, supplementalControlling_, supplementalEntries());
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, error.fileName(), error);
        return false;
    }
    // Written, or refused because the item moved meanwhile (told): the entries go.
    EntryChanged = false;
    CountStockItems();
    ShowCatalogPage();
    return true;
}

// Returns false if the panel has to stay open, and callers must then give up what they were about
// to do. The quantities are checked even when nothing was changed, but writing happens only after
// a change.
bool frmStockList::CloseSupplemental()
{
    const int refused = FirstRefusedTruckBox(supplementalEntries());
    // A negative result means that no truck box is refused. Otherwise it is the index of the first
    // bad one, which gets the focus.
    if (refused >= 0) {
        station_.env.dialogs->tell(QuantityBoxMessage);
        txtSpplmntl[refused]->setFocus();
        return false;
    }
    if (EntryChanged && !RecordSupplemental())
        return false;
    pctSpplmntl->hide();
    Shape2->hide();
    setFocus();
    return true;
}

void frmStockList::supplementalKeyDown(int& KeyCode)
{
    if (KeyCode != vk::Up && KeyCode != vk::Down)
        return;
    // The position comes from the hidden box, the one that names the item the panel is showing. At
    // the first item Up asks for record 0, which LoadSupplemental answers with a beep.
    const qint64 record = txtSpplmntl[14]->text().toLongLong();
    const bool up = KeyCode == vk::Up;
    KeyCode = 0;
    LoadSupplemental(record + (up ? -1 : 1));
}

void frmStockList::cmdTrucks_Click()
{
    // Entries are recorded before the other window opens. Closing the panel also means that the
    // truck type names are read afresh the next time it is opened.
    if (supplementalShown() && !CloseSupplemental())
        return;
    ShowTrucks(main_, station_);
}

frmStockList& ShowStockList(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmStockList>(main, station, frmStockList::FormWidth, frmStockList::FormHeight);
}

} // namespace wf
