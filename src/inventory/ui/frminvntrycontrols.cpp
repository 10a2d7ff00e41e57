// The inventory window built: the events menu with its sub-frames, the question area's
// labels, boxes and buttons, and the in-place edit boxes of the raw list.
#include "inventory/ui/frminvntry.h"

#include "platform/canvas.h"
#include "platform/ui/keys.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

// Builds the whole window once, in the constructor: each control is created as a child, placed in
// twips, named and wired to its handler. The green band comes first, then the events menu through
// buildMenu, then the question controls and the in-place edit boxes. Several controls share one
// place in the band, so code that shows one must hide the others. Clicks on options and buttons
// pass through takeOrHold, while key and text events, and picks in the find list, call their
// handlers directly.
const QString DesignCaption = QStringLiteral("Inventory Control & Maintenance");

// Sizes go through setPointSizeF because the design uses fractions such as 8.25 and 9.75, which
// the integer setPointSize would lose. Bold is the default, so a plain font has to be asked for.
QFont designFont(double points, bool bold = true)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The canvas is as wide as the form but only BandTop high, 10995 by 4320 twips, so a drawn list
// ends where the question band begins.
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

    // Sibling widgets stack in the order they are made, so the band must be created before the
    // controls that lie on it or it would cover them. Its height is what the canvas leaves: 7650 -
    // 4320 = 3330 twips.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
    placeTwips(Shape1, 0, BandTop, FormWidth, FormHeight - BandTop);

    buildMenu();

    // Makes a label that starts hidden and belongs to the form. Plain text format keeps Qt from
    // reading markup into a caption that happens to contain angle brackets.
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
    // The find box is a stack of three: the label from 4500 to 4875, the text line from 4860 to
    // 5160, and the list from 5160 to 7290, which stays inside the form's 7650.
    lblFndItm = label("lblFndItm", 3555, 4500, 4155, 375, 12);
    lblFndItm->setStyleSheet(QStringLiteral("color: white; background-color: grey;"));
    cboFndItm = new QLineEdit(this);
    cboFndItm->setObjectName(QStringLiteral("cboFndItm"));
    QFont fixed(mapFontFamily(QStringLiteral("Fixedsys")));
    // The style hint makes Qt look for another fixed-pitch font when the mapped family isn't
    // installed, so characters keep equal widths in the line and the list.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9);
    cboFndItm->setFont(fixed);
    placeTwips(cboFndItm, 3555, 4860, 4155, 300);
    cboFndItm->hide();
    cboFndItmList = new QListWidget(this);
    cboFndItmList->setObjectName(QStringLiteral("cboFndItmList"));
    cboFndItmList->setFont(fixed);
    // Without focus of its own, the list leaves the keyboard in cboFndItm when a row is clicked,
    // and keys go on reaching cboFndItm_KeyDown.
    cboFndItmList->setFocusPolicy(Qt::NoFocus);
    placeTwips(cboFndItmList, 3555, 5160, 4155, 2130);
    cboFndItmList->hide();

    // This prompt covers much of the find box's area (3375 to 7905 across, from 4500 down), so the
    // two questions can't be shown together.
    lblEnter = label("lblEnter", 3375, 4500, 4530, 1275, 12);
    lblEnter->setStyleSheet(QStringLiteral("color: white; background-color: grey;"));
    txtEnter = new QLineEdit(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    placeTwips(txtEnter, 3375, 5850, 4530, 375);
    txtEnter->hide();
    lblInstrct = label("lblInstrct", 7950, 4440, 2950, 1800, 12);
    // Replaces the bold font that the label helper has just set.
    lblInstrct->setFont(designFont(12, false));

    const auto button = [this](const char* name, const QString& caption, double l, double t, double w,
                               double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(designFont(points));
        // In a QDialog an auto-default button can be pressed by an Enter typed in a line edit.
        // Turning it off leaves Enter to the key handlers.
        b->setAutoDefault(false);
        placeTwips(b, l, t, w, 375);
        return b;
    };
    // Yes and No together fill exactly the rectangle of txtEnter: 2265 + 2265 = 4530 twips wide,
    // with the same left, top and height. A yes/no question therefore needs the entry box hidden,
    // and the reverse.
    cmdYes = button("cmdYes", QStringLiteral("Yes"), 3375, 5850, 2265, 9.75);
    cmdNo = button("cmdNo", QStringLiteral("No"), 5640, 5850, 2265, 9.75);
    cmdBackup = button("cmdBackup", QStringLiteral("Backup"), 8640, 6315, 1545, 9.75);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print list"), 8550, 5940, 1725, 9.75);
    cmdSort = button("cmdSort", QStringLiteral("Sort/Check List"), 8640, 6710, 1545, 9.75);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 8640, 7110, 1545, 12);
    // Sort and Exit are left out here, so they show from the start.
    cmdYes->hide();
    cmdNo->hide();
    cmdBackup->hide();
    cmdPrint->hide();

    // The loop runs over the addresses of the two members so that it can assign them, and compares
    // the address to pick the object name.
    for (QFrame** line : {&Line1, &Line2}) {
        *line = new QFrame(this);
        (*line)->setObjectName(line == &Line1 ? QStringLiteral("Line1") : QStringLiteral("Line2"));
        (*line)->setStyleSheet(QStringLiteral("background-color: #00C000;"));
        (*line)->setGeometry(0, 0, twipsToPixels(FormWidth), 2);
        (*line)->hide();
    }

    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };
    // The Enter key itself goes to txtEnter_KeyDown; here just its character is cleared.
    on(txtEnter).keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return)
            KeyAscii = 0;
    };
    on(txtEnter).change = [this] { txtEnter_Change(); };
    on(cboFndItm).gotFocus = [this] { cboFndItm_GotFocus(); };
    on(cboFndItm).change = [this] { cboFndItm_Change(); };
    on(cboFndItm).keyDown = [this](int& KeyCode, int Shift) { cboFndItm_KeyDown(KeyCode, Shift); };
    // cboFndItm_Click takes no argument, so the clicked row is made current before the call.
    connect(cboFndItmList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        cboFndItmList->setCurrentItem(item);
        cboFndItm_Click();
    });
    // A click while a journal page is drawn waits for the page, as the keys do.
    on(cmdYes).click = [this] { takeOrHold([this] { cmdYes_Click(); }); };
    on(cmdNo).click = [this] { takeOrHold([this] { cmdNo_Click(); }); };
    on(cmdBackup).click = [this] { takeOrHold([this] { cmdBackup_Click(); }); };
    on(cmdExit).click = [this] { takeOrHold([this] { cmdExit_Click(); }); };
    on(cmdSort).click = [this] { takeOrHold([this] { cmdSort_Click(); }); };
    on(cmdPrint).click = [this] { takeOrHold([this] { cmdPrint_Click(); }); };

    // Fixes just the column of an edit box: its left, its width and the longest text it takes. The
    // top is 0 and the box hidden, as no line is being edited yet.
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
    // The limits of this box and the next come from the record's own widths, so a change of the
    // record layout carries over to what can be typed.
    txtNmbr = editBox("txtNmbr", 2205, 1365, InventoryListRecord::PartNumberWidth);
    txtDscrptn = editBox("txtDscrptn", 3555, 3120, InventoryListRecord::DescriptionWidth);

    // Key preview is what brings keys typed in the controls to Form_KeyDown as well.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
}

// Defined here and not in the header, because destroying the unique_ptr needs the full ImageCanvas
// type, which the header merely forward-declares.
frmInvntry::~frmInvntry() = default;

// Creates the frames and puts one radio button on each row, adding it to options_ as it goes. It
// relies on Shape1 existing already, so that the frames lie above the band. Radio buttons exclude
// each other within one parent, so a choice in a sub-frame leaves the choice in fraEvents checked.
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
        // The sub-frames share the height left below the events frame: their options stand
        // closer, so a fourth one shows whole.
        const double pitch = parent == fraEvents ? 240 : 210;
        // In a sub-frame row 3 ends at 210 + 4 * 210 = 1050, inside the height of 1060; a pitch of
        // 240 would end it at 1170. In fraEvents row 7 ends at 210 + 8 * 240 = 2130, inside 2180.
        placeTwips(o, 90, 210 + row * pitch, 3200, pitch);
        // Both lambdas copy the pointer o, so the inner one stays valid if takeOrHold keeps it
        // until after this click has returned.
        on(o).click = [this, o] { takeOrHold([this, o] { optionClicked(o); }); };
        options_ << o;
        return o;
    };
    fraEvents = frame("fraEvents", QStringLiteral("Events to log/perform "), 60, 4380, 3300, 2180);
    // The letters marked with & are unique within a frame but repeat between frames: T stands for
    // optTransfer here and for optReclaim, optITabulate and optShowTech below. Keep a new
    // caption's letter distinct within its own frame.
    optReceive = option(fraEvents, "optReceive", QStringLiteral("&Receive items into stock"), 0, true);
    optTransfer = option(fraEvents, "optTransfer", QStringLiteral("&Transfer items to/from trucks"), 1, true);
    optOrder = option(fraEvents, "optOrder", QStringLiteral("&Order stock replenishment"), 2, true);
    optLstRvw = option(fraEvents, "optLstRvw", QStringLiteral("Review Existing &Inventory"), 3, true);
    optJrnlRvw = option(fraEvents, "optJrnlRvw", QStringLiteral("Review Purchases and &Usage"), 4, true);
    optAdjQty = option(fraEvents, "optAdjQty", QStringLiteral("&Adjust indicated quantities"), 5, true);
    optEnter = option(fraEvents, "optEnter", QStringLiteral("&Enter usage"), 6, true);
    optCancel = option(fraEvents, "optCancel", QStringLiteral("&Cancel usage"), 7, true);

    // The sub-frames share this one place below fraEvents, which ends at 4380 + 2180 = 6560. They
    // end at 6580 + 1060 = 7640, ten twips above the form's bottom edge.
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

} // namespace wf
