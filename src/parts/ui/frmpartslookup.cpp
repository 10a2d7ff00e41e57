/*
 * Shows a model list and a part list side by side, searched as the user types, paged with PgUp and
 * PgDn, and linked so that picking a model lists its parts. ModelLine and PartLine hold the record
 * behind each line that can be picked, modelsDrawn_ and partsDrawn_ the records the paint code
 * reads and prints. ModelsMode and PartsMode remember how each list was made, so that it can be
 * rebuilt after a selection. Form_Load must run before the window is shown, as it sets the line
 * height, columns and names that drawing uses.
 */
#include "parts/ui/frmpartslookup.h"

#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/aligned.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "parts/ui/frmaboutgl.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include <cmath>

namespace wf {

namespace {

// Packs a colour with red in the lowest byte, then green, then blue, the order Windows uses:
// MoreGreen is 256 * 255 = 65280.
constexpr qint64 lookupRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr qint64 WhiteText = lookupRgb(255, 255, 255);
constexpr qint64 BlackText = 0;
constexpr qint64 DarkGreyBack = lookupRgb(64, 64, 64);
constexpr qint64 LightGreyBack = lookupRgb(192, 192, 192);
constexpr qint64 BarGreyBack = lookupRgb(224, 224, 224);
constexpr qint64 MoreGreen = lookupRgb(0, 255, 0);

const QString LookupCaption = QStringLiteral("Instant Lookup for Models and Parts");
const QString ItemTypedMode = QStringLiteral("ItemTyped");
const QString FullListMode = QStringLiteral("FullList");
const QString TipGap = QStringLiteral("\r\n\r\n");

// The list pictures and the top of the window.
constexpr int LookupListTop = 405;
// In twips. Form_Load takes 60 off, which leaves 9600 for 40 lines of 240. The parts picture
// starts 30 twips to the right of the models picture.
constexpr int LookupListHeight = 9660;
constexpr int LookupModelsWidth = 6675;
constexpr int LookupPartsLeft = 6705;
constexpr int LookupPartsWidth = 8565;

QFont lookupFont(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

CanvasFont lookupPictureFont()
{
    CanvasFont font;
    font.name = QStringLiteral("MS Sans Serif");
    font.size = 9.75;
    font.bold = true;
    return font;
}

// Draws in twips on a widget while it paints.
class LookupWidgetCanvas : public PainterCanvas {
public:
    // The painter is scaled by 1 / TwipsPerPixel, so code that prints in twips can draw on a
    // widget unchanged; the page size is given in twips for the same reason.
    explicit LookupWidgetCanvas(QWidget* widget) : widget_(widget) { beginPainting(widget, 1.0 / TwipsPerPixel); }
    QString deviceName() const override { return QStringLiteral("Screen"); }
    double pageWidth() const override { return widget_->width() * double(TwipsPerPixel); }
    double pageHeight() const override { return widget_->height() * double(TwipsPerPixel); }

protected:
    // A widget is a single page, so there is no new one to start.
    void startNewPage() override {}
    bool finish() override { return endPainting(); }

private:
    QWidget* widget_;
};

QString lookupMoney(const Currency& amount)
{
    return FormatNumber(amount.toDouble(), QStringLiteral("Currency"));
}

QString lookupCount(qint64 n)
{
    return FormatNumber(double(n), QStringLiteral("###,##0"));
}

// The last filled line from `last` down, or -1 for none.
int lastFilledLine(const std::array<qint64, frmPartsLookup::ListLines>& lines, int last)
{
    for (int k = last; k >= 0; --k)
        if (lines[k] != 0)
            return k;
    return -1;
}

} // namespace

// ---- LookupPicture ----

LookupPicture::LookupPicture(QWidget* parent, const QString& name, qint64 backColour, qint64 foreColour)
    : QWidget(parent)
    , back_(backColour)
    , fore_(foreColour)
{
    setObjectName(name);
    // Qt then does not erase the widget before a paint, so paintEvent has to fill the full area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

LookupPicture::~LookupPicture() = default;

ImageCanvas& LookupPicture::image()
{
    // Made on first use at the widget's size of that moment; a later resize does not change it. To
    // get another size, place the widget first and then call clearImage, as SelectListedPart does.
    if (!image_) {
        image_ = std::make_unique<ImageCanvas>(int(pixelsToTwips(width())), int(pixelsToTwips(height())), back_);
        image_->setFont(lookupPictureFont());
        image_->setForeColor(fore_);
    }
    return *image_;
}

void LookupPicture::clearImage()
{
    image_.reset();
    image();
    update();
}

void LookupPicture::paintEvent(QPaintEvent*)
{
    {
        // The inner block ends this painter before LookupWidgetCanvas starts its own, as Qt allows
        // one active painter on a device. The two lists are drawn by a drawer, the two selection
        // boxes from a stored image.
        QPainter painter(this);
        painter.fillRect(rect(), windowsColor(back_));
        if (image_)
            painter.drawImage(QPoint(0, 0), image_->image());
    }
    if (drawer_) {
        LookupWidgetCanvas canvas(this);
        canvas.setFont(lookupPictureFont());
        canvas.setForeColor(fore_);
        drawer_(canvas);
    }
}

// ---- The window ----

frmPartsLookup::frmPartsLookup(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
    , files_(station)
{
    setObjectName(QStringLiteral("frmPartsLookup"));
    setCaption(LookupCaption);
    setKeyPreview(true);
    setFixedSize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    buildControls();
    buildTipSheet();
}

frmPartsLookup::~frmPartsLookup() = default;

void frmPartsLookup::buildControls()
{
    const auto button = [this](const QString& name, const QString& text, int left) {
        auto* control = new QPushButton(text, this);
        control->setObjectName(name);
        control->setFont(lookupFont(8.25, true));
        // A click on a button leaves the focus in the text box, from which PgUp, PgDn and the
        // arrow keys tell which list is meant.
        control->setFocusPolicy(Qt::NoFocus);
        placeTwips(control, left, 45, name == QLatin1String("cmdAbout") ? 1095 : 1140, 330);
        return control;
    };
    const auto box = [this](const QString& name, int left, int width) {
        auto* control = new QLineEdit(this);
        control->setObjectName(name);
        control->setFont(lookupFont(12, true));
        control->setCursor(Qt::ArrowCursor);
        placeTwips(control, left, 0, width, 420);
        return control;
    };
    txtModel = box(QStringLiteral("txtModel"), 0, 6675);
    txtPart = box(QStringLiteral("txtPart"), LookupPartsLeft, 8550);
    setBoxColours(txtPart, DarkGreyBack, WhiteText);
    cmdTipSheet = button(QStringLiteral("cmdTipSheet"), QStringLiteral("&TipSheet"), 5505);
    cmdAbout = button(QStringLiteral("cmdAbout"), QStringLiteral("About . . ."), 14130);

    pctModels = new LookupPicture(this, QStringLiteral("pctModels"), WhiteText, BlackText);
    placeTwips(pctModels, 0, LookupListTop, LookupModelsWidth, LookupListHeight);
    // The list is printed again from its record numbers at each paint, so changing it takes two
    // steps: write modelsDrawn_, then call update.
    pctModels->setDrawer([this](Canvas& canvas) { DrawModelsPicture(canvas); });
    pctModels->setFocusPolicy(Qt::ClickFocus);
    pctParts = new LookupPicture(this, QStringLiteral("pctParts"), DarkGreyBack, WhiteText);
    placeTwips(pctParts, LookupPartsLeft, LookupListTop, LookupPartsWidth, LookupListHeight);
    pctParts->setDrawer([this](Canvas& canvas) { DrawPartsPicture(canvas); });

    // The selection boxes are children of the pictures, so their positions count from the
    // picture's top just as the list lines do. This one reaches past both sides of the picture,
    // where the parent clips it.
    pctShowModel = new LookupPicture(pctModels, QStringLiteral("pctShowModel"), BarGreyBack, BlackText);
    placeTwips(pctShowModel, -30, 0, 7395, LnHght + 30);
    pctShowModel->setFocusPolicy(Qt::ClickFocus);
    pctShowModel->hide();
    pctShowPart = new LookupPicture(pctParts, QStringLiteral("pctShowPart"), BlackText, WhiteText);
    placeTwips(pctShowPart, -15, 0, LookupPartsWidth, LnHght + 45);
    pctShowPart->hide();

    on(txtModel).change = [this] { txtModel_Change(); };
    on(txtModel).gotFocus = [this] { txtModel_GotFocus(); };
    on(txtModel).keyDown = [this](int& KeyCode, int Shift) { txtModel_KeyDown(KeyCode, Shift); };
    on(txtModel).mouseDown = [this](int, int, double, double) { tbsInstrctn->hide(); };
    on(txtPart).change = [this] { txtPart_Change(); };
    on(txtPart).gotFocus = [this] { txtPart_GotFocus(); };
    on(txtPart).keyDown = [this](int& KeyCode, int Shift) { txtPart_KeyDown(KeyCode, Shift); };
    on(txtPart).mouseDown = [this](int, int, double, double) { tbsInstrctn->hide(); };
    on(pctModels).mouseDown = [this](int Button, int, double, double Y) { pctModels_MouseDown(Button, Y); };
    // The picture takes the focus by a click and hands it straight on, so that typing continues in
    // the model box.
    on(pctModels).gotFocus = [this] { focusAtEnd(txtModel); };
    on(pctParts).mouseDown = [this](int Button, int, double, double Y) { pctParts_MouseDown(Button, Y); };
    on(pctShowModel).mouseDown = [this](int Button, int, double, double) { pctShowModel_MouseDown(Button); };
    on(pctShowModel).click = [this] { pctShowModel_Click(); };
    on(pctShowModel).lostFocus = [this] { clearPartsPicture(); };
    on(cmdTipSheet).click = [this] { cmdTipSheet_Click(); };
    on(cmdAbout).click = [this] { cmdAbout_Click(); };

    // With key preview on, the window sees a key before the focused box does. A key it has used is
    // set to 0; the others are left for txtModel_KeyDown or txtPart_KeyDown.
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Enter and Esc have done their work as keys: their characters are not typed.
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
}

void frmPartsLookup::buildTipSheet()
{
    tbsInstrctn = new QTabWidget(this);
    tbsInstrctn->setObjectName(QStringLiteral("tbsInstrctn"));
    tbsInstrctn->setFont(lookupFont(8.25, true));
    placeTwips(tbsInstrctn, 0, 0, 10185, 6405);
    tbsInstrctn->hide();

    // The parent must have its layout by now, as the label is added to parent->layout() without a
    // test; the tab and frame helpers set one at once for that reason.
    const auto text = [](QWidget* parent, const QString& words) {
        auto* label = new QLabel(words, parent);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(lookupFont(9.75, false));
        parent->layout()->addWidget(label);
        return label;
    };
    const auto tab = [this](const QString& caption) {
        auto* page = new QWidget;
        page->setLayout(new QVBoxLayout);
        tbsInstrctn->addTab(page, caption);
        return page;
    };
    const auto frame = [](QWidget* page, const QString& caption) {
        auto* group = new QGroupBox(caption, page);
        group->setLayout(new QVBoxLayout);
        page->layout()->addWidget(group);
        return group;
    };

    QWidget* general = tab(QStringLiteral("General Instructions"));
    text(general, QStringLiteral(
        "Within the main form, the left side is for models and right side for parts.  Use the textbox at top of "
        "either side to type in your target (i.e., if searching by model, type in the box at left; if by part "
        "number, type in the box at right).  Continue typing until you see the desired item display.  If you've "
        "typed until it's top in the list, you can select by hitting Enter.  Or, for any other item in the list, "
        "you can select by moving down with your arrow keys, or by clicking with your mouse.  Once any items are "
        "displayed on either side, you may peruse up or down in the full list with PgUp and PgDn."));
    text(general, QStringLiteral(
        "When ready to leave this TipSheet (or to back- out of anything else in Gearloft), just hit Esc on your "
        "keyboard.  When you do this from the program itself, it will reduce to your taskbar, waiting for your "
        "next use."));
    text(general, QStringLiteral(
        "In regard to the parts listings, you'll notice the makes are sometimes rendered in green. This is an "
        "indication there's MoreInfo (such as cross references) on the part.  Just click on the listing to view "
        "this additional information."));
    text(general, QStringLiteral(
        "Please note this application is best viewed with a screen resolution of at least 800 x 600 (more is "
        "better).  With anything less, text is less legible, some may overprint and some may not fit within the "
        "margins."));
    text(general, QStringLiteral(
        "If you wish print from Gearloft, there are two methods: (1) to print the parts list as applied to a "
        "model, right-click on the model reference; or (2) with a model's parts information displayed, press "
        "Alt-P from your keyboard.  If instead you wish to print the entire screen image, press the PrintScrn "
        "button on your keyboard."));

    QWidget* missing = tab(QStringLiteral("If a model doesn't come up"));
    // The four labels in tipTexts start blank. Form_Load fills them by the same index and then
    // lays the sheet out again, since the words change the heights.
    tipTexts.set(0, text(frame(missing, QStringLiteral("Regarding Maytag Lookups:")), QString()));
    tipTexts.set(1, text(frame(missing, QStringLiteral("Regarding Miscelaneous Others:")), QString()));

    QWidget* prefixes = tab(QStringLiteral("Interpreting Model Prefixes"));
    auto* mfr = new QGroupBox(
        QStringLiteral("Often you can figure who the real mfr is, based on model prefix, as follows:"), prefixes);
    mfr->setLayout(new QHBoxLayout);
    prefixes->layout()->addWidget(mfr);
    // The two lists stand side by side.
    tipTexts.set(2, text(mfr, QString()));
    tipTexts.set(3, text(mfr, QString()));

    QWidget* other = tab(QStringLiteral("Other Info"));
    text(frame(other, QStringLiteral("How to capture a part number for use elsewhere")), QStringLiteral(
        "Since part numbers are often somewhat longish, we realize that to merely SEE the numbers here is not "
        "quite so helpful as it would be to automatically transfer the number to a needed place.  We've made that "
        "easy too.  When you see a part number listing here that you want to use elsewhere (within any Windows "
        "application) just click on it with your mouse.  Gearloft will instantly place the number into your "
        "Windows Clipboard.  If you don't know what that is, it's an unseen space that can temporarily hold any "
        "item of text or graphics.  The trick is simple.  After thus clicking on the wanted part, go to any other "
        "place (within a Windows application) where you may want the number inserted.  Now, just press Ctrl-V.  "
        "This is the Windows 'Insert' command, and causes whatever is in the clipboard (in this case that part "
        "number) to insert into whatever text- enabeled position you might be in.  "));
    text(frame(other, QStringLiteral("Don't forget the microfiche references")), QStringLiteral(
        "While this system directly locates only fast-moving parts (and lacks pictures), take a look next to each "
        "model listing.  There you'll see an instantly-available reference to the applicable microfiche -- which "
        "in itself can save you much time and aggravation."));
    layOutTipSheet();
}

void frmPartsLookup::layOutTipSheet()
{
    // The sheet is hidden until asked for, so its pages are laid out here, at the size
    // they show at, parents before the frames and texts inside them.
    const QRect page(0, 0, tbsInstrctn->width() - 4, tbsInstrctn->height() - tbsInstrctn->tabBar()->sizeHint().height() - 4);
    for (int i = 0; i < tbsInstrctn->count(); ++i) {
        QWidget* tab = tbsInstrctn->widget(i);
        tab->setGeometry(page);
        // findChildren goes down through all levels and lists a widget ahead of its own children,
        // so an outer layout sizes its frames before the layouts inside them are activated.
        const QList<QWidget*> inside = tab->findChildren<QWidget*>();
        QList<QWidget*> order{tab};
        order += inside;
        for (QWidget* widget : order)
            if (widget->layout())
                widget->layout()->activate();
    }
}

void frmPartsLookup::Form_Load()
{
    RowQty = 40;
    // Gives (9660 - 60) / 40 = 240 twips. Painting, mouse clicks and the places of the selection
    // boxes are all worked out from this height, so it has to be set before Form_Activate and the
    // first list.
    LnHght = int(std::lround(double(LookupListHeight - 60) / RowQty));
    BrandList = ReadBrandList(station_);
    TypeList = ReadTypeList(station_);
    // The markers are read once per load. After that the About box changes this same object by
    // reference, so PrintPartsText sees a new choice without reading them again.
    flags = ReadLookupHideFlags(station_);

    const auto label = [this](int i) { return qobject_cast<QLabel*>(tipTexts[i]); };
    label(0)->setText(QStringLiteral("Many older models are preceded with a letter to indicate color.  When doing a "
                                     "lookup on these, you must use an asterisk in place of such letter. In other "
                                     "words, do it like:") +
                      TipGap + QStringLiteral("*A, *CRG, *DG, *DE  or *WC") + TipGap +
                      QStringLiteral("Many others do not have a color prefix and so should not be preceded with an "
                                     "asterisk (e.g., LAT, RT & WU)"));
    label(1)->setText(QStringLiteral("GE model prefixes are typically WWA=Wa, DDE/DDG=Dr, TBF/TBX/TFF=Re, GSD=Dw & "
                                     "GSC=Cmpctr") +
                      TipGap + QStringLiteral("Hotpoint's are WLW=Wa, DLL/DLB=Dr, CTA/CTF/CSF/SSD=Re & HC=Cmpctr") + TipGap +
                      QStringLiteral("Tappan's are 11-, 12-, 41-, 61-, 72-, etc.") + TipGap +
                      QStringLiteral("For JCPennys, try 861. or 863."));
    const QString lineBreak = QStringLiteral("\r\n");
    label(2)->setText(QStringList{QStringLiteral("for Sears"), QStringLiteral("Amana: 596"), QStringLiteral("D&M: 587"),
                                  QStringLiteral("Caloric: 174, 960"), QStringLiteral("GE: 363, 484"),
                                  QStringLiteral("Gibson: 253"), QStringLiteral("Jennair: 629"),
                                  QStringLiteral("Kelvinator: 417, 622, 628"), QStringLiteral("Litton: 747"),
                                  QStringLiteral("Maycor: 925"), QStringLiteral("Roper: 103, 647, 835, 911"),
                                  QStringLiteral("Speed Queen: 651"), QStringLiteral("Tappan: 791"),
                                  QStringLiteral("Toshiba: 562"), QStringLiteral("WCI: 790"),
                                  QStringLiteral("Whirlpool: 106, 110, 562, 665")}
                          .join(lineBreak));
    label(3)->setText(QStringList{QStringLiteral("for Wards"), QStringLiteral("Admiral: HMG"),
                                  QStringLiteral("Caloric: CG"), QStringLiteral("Franklin: FFT"),
                                  QStringLiteral("Frigidaire: UFO"), QStringLiteral("Norge: LNC"),
                                  QStringLiteral("Revco: LRW"), QStringLiteral("Speed Queen: USM"),
                                  QStringLiteral("Westinghouse: UAN, UCO, VWE")}
                          .join(lineBreak));
    layOutTipSheet();
    setCaption(LookupCaption);
    Form_Activate();
}

void frmPartsLookup::Form_Activate()
{
    const auto at = [](double fraction, double width) { return int(std::lround(fraction * width)); };
    const double models = pixelsToTwips(pctModels->width());
    const double parts = pixelsToTwips(pctParts->width());
    // Columns are shares of the picture's width. At 6675 twips the brand, type and fiche columns
    // start at 2670, 4005 and 5340.
    ModelColumn = {at(0.4, models), at(0.6, models), at(0.8, models)};
    // PrintPartsText aligns all but the description to the right, so these are right edges except
    // the second, which is the description's left edge. At 8565 twips the part number ends at 1799
    // and the description starts at 1970.
    PartColumn = {at(0.21, parts), at(0.23, parts), at(0.62, parts), at(0.74, parts), at(0.87, parts),
                  at(0.99, parts)};
    // Only the height follows LnHght. The present position is kept, so a selected model stays
    // marked when the window is brought up again.
    placeTwips(pctShowModel, -30, pixelsToTwips(pctShowModel->y()), 7395, LnHght + 30);
}

// Setting the state raises this event once more; by then neither flag is set, so the second pass
// goes straight on to the base class.
void frmPartsLookup::changeEvent(QEvent* event)
{
    // The window is never minimised or maximised.
    if (event->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        setWindowState(Qt::WindowNoState);
    Form::changeEvent(event);
}

void frmPartsLookup::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    files_.ClosePartsLookupFiles();
}

// ---- Records and pictures ----

void frmPartsLookup::openFiles()
{
    // Goes first in the searches, pages, selections and printing, because the limits they use,
    // MdlsQty and PrtsQty, are passed in here.
    files_.OpenPartsLookupFiles(MdlsQty, PrtsQty);
}

void frmPartsLookup::readModel(qint64 record)
{
    ModelRecord = files_.model(record);
}

void frmPartsLookup::readPart(qint64 record)
{
    // The record and its number are set together because PrintPartsText hands both to
    // hasMoreInformation; a new record beside an old number would ask about the wrong part.
    PartRecord = files_.part(record);
    PartRecordNumber = record;
}

void frmPartsLookup::clearModelsPicture()
{
    // Empties what is painted and no more. ModelLine, which decides what a click or PgDn finds, is
    // cleared separately by the callers.
    modelsDrawn_.fill(0);
    pctModels->update();
}

void frmPartsLookup::clearPartsPicture()
{
    partsDrawn_.fill(0);
    // The message goes with the lines, or it would be drawn underneath the next list.
    sorryDrawn_ = false;
    pctParts->update();
}

QStringList frmPartsLookup::SorryText()
{
    return {QStringLiteral("Sorry, we've not yet listed any parts for this model"), QString(),
            QStringLiteral("(HINT: Sometimes our data providers have hurried in with a"),
            QStringLiteral("model number so that at least a microfiche reference is provided."),
            QStringLiteral("Unless the model is so old as to be obsolete, they'll plan to come "),
            QStringLiteral("back later and fill-in with a parts listing.  Look for it in a future update)")};
}

void frmPartsLookup::DrawModelsPicture(Canvas& canvas)
{
    // A paint comes when Qt asks for it, and reading the drawn lines overwrites ModelRecord. The
    // copy puts back the record that the selecting or printing code had read.
    const LookupModelRecord kept = ModelRecord;
    for (int k = 0; k < ListLines; ++k) {
        if (modelsDrawn_[k] == 0)
            continue;
        readModel(modelsDrawn_[k]);
        canvas.moveTo(0, double(k) * LnHght);
        PrintModelText(canvas);
    }
    ModelRecord = kept;
}

void frmPartsLookup::DrawPartsPicture(Canvas& canvas)
{
    const LookupPartRecord kept = PartRecord;
    const qint64 keptNumber = PartRecordNumber;
    if (sorryDrawn_) {
        const QStringList sorry = SorryText();
        for (int k = 0; k < sorry.size(); ++k) {
            canvas.moveTo(0, double(k) * LnHght);
            PrintAligned(canvas, sorry[k], 0, QStringLiteral("l"), true);
        }
    }
    for (int k = 0; k < ListLines; ++k) {
        if (partsDrawn_[k] == 0)
            continue;
        readPart(partsDrawn_[k]);
        canvas.moveTo(0, double(k) * LnHght);
        PrintPartsText(canvas, true);
    }
    PartRecord = kept;
    PartRecordNumber = keptNumber;
}

void frmPartsLookup::PrintModelText(Canvas& Cntrl)
{
    const QString left = QStringLiteral("l");
    // The last argument says whether the line ends. It stays open until the fiche reference, so
    // the four columns land on one line.
    PrintAligned(Cntrl, ModelRecord.ModelKey, 10, left, false);
    PrintAligned(Cntrl, BrandList.name(ModelRecord.BrandIndex), ModelColumn[0], left, false);
    PrintAligned(Cntrl, TypeList.name(ModelRecord.TypeIndex), ModelColumn[1], left, false);
    PrintAligned(Cntrl, ModelRecord.FicheRef, ModelColumn[2], left, true);
}

void frmPartsLookup::PrintPartsText(Canvas& Cntrl, bool WhthrToEndLn)
{
    const QString right = QStringLiteral("r");
    PrintAligned(Cntrl, PartRecord.PartNumber, PartColumn[0], right, false);
    PrintAligned(Cntrl, PartRecord.Description, PartColumn[1], QStringLiteral("l"), false);
    // List price and cost each follow their own flag. The third price is printed when it is not
    // zero and neither of the others is hidden.
    if (!flags.HideListOn)
        PrintAligned(Cntrl, lookupMoney(PartRecord.ListPrice), PartColumn[2], right, false);
    if (!flags.HideCostOn)
        PrintAligned(Cntrl, lookupMoney(PartRecord.Cost), PartColumn[3], right, false);
    if (PartRecord.ThirdPrice.units != 0 && !flags.HideListOn && !flags.HideCostOn)
        PrintAligned(Cntrl, lookupMoney(PartRecord.ThirdPrice), PartColumn[4], right, false);
    QString make = BrandList.name(PartRecord.MakeIndex);
    if (files_.hasMoreInformation(PartRecordNumber, PartRecord)) {
        // A blank make would leave nothing to show in green, so a word takes its place.
        if (make.isEmpty())
            make = QStringLiteral("MORE");
        // The canvas's own colour is put back afterwards, or the lines that follow would be green
        // as well.
        const qint64 own = Cntrl.foreColor();
        Cntrl.setForeColor(MoreGreen);
        PrintAligned(Cntrl, make, PartColumn[5], right, WhthrToEndLn);
        Cntrl.setForeColor(own);
    } else {
        PrintAligned(Cntrl, make, PartColumn[5], right, WhthrToEndLn);
    }
}

// ---- Lists ----

void frmPartsLookup::ShowModelsForTypedString()
{
    openFiles();
    // txtModel_Change clears both arrays before a new search. This method does not, so without
    // that a shorter result would leave old lines below it; repeating the same search just
    // rewrites the same lines.
    const LookupMatches found = FindLookupModels(files_, TypedModel, MdlsQty, false);
    if (found.MatchCount > 0) {
        // More than 40 matches fill 41 lines, numbered 0 to 40: a first match at 100 gives records
        // 100 to 140. The arrays need room for that extra line, and PgDn starts the next page with
        // it.
        const qint64 last = found.MatchCount > RowQty ? found.FirstMatch + RowQty : found.LastMatch;
        for (qint64 r = found.FirstMatch; r <= last; ++r)
            ModelLine[r - found.FirstMatch] = modelsDrawn_[r - found.FirstMatch] = r;
    }
    pctModels->update();
    ModelsMode = ItemTypedMode;
    if (found.MatchCount > 0)
        setCaption(lookupCount(found.MatchCount) + QStringLiteral(" matches out of ") + lookupCount(MdlsQty - 1) +
                   QStringLiteral(" models in list"));
    else
        setCaption(QStringLiteral(
            "No matching items (HINT: check the TipSheet for ideas on how to improve your search)"));
}

void frmPartsLookup::ShowPartsForTypedString()
{
    openFiles();
    const LookupMatches found = FindLookupParts(files_, TypedPart, PrtsQty, false);
    if (found.MatchCount > 0) {
        // Same limit as for models: up to 40 matches the list ends at LastMatch, beyond that at
        // FirstMatch + 40.
        const qint64 last = found.MatchCount > RowQty ? found.FirstMatch + RowQty : found.LastMatch;
        for (qint64 r = found.FirstMatch; r <= last; ++r)
            PartLine[r - found.FirstMatch] = partsDrawn_[r - found.FirstMatch] = r;
    }
    pctParts->update();
    PartsMode = ItemTypedMode;
    setCaption(lookupCount(found.MatchCount) + QStringLiteral(" matches out of ") + lookupCount(PrtsQty - 1) +
               QStringLiteral(" parts in list"));
}

void frmPartsLookup::ShowMdlsPage(qint64 StrtRcrd)
{
    // Asked for the page it already shows, this only rewrites the lines, so a selected model keeps
    // its bar. Another start clears the list and drops the selection.
    if (StrtRcrd != ModelLine[0]) {
        ModelLine.fill(0);
        clearModelsPicture();
        UnselectItem();
    }
    openFiles();
    // The last page may be short, as records stop at MdlsQty - 1; its remaining lines stay 0 from
    // the clearing above.
    for (qint64 r = StrtRcrd; r <= StrtRcrd + RowQty - 1 && r <= MdlsQty - 1; ++r)
        ModelLine[r - StrtRcrd] = modelsDrawn_[r - StrtRcrd] = r;
    pctModels->update();
    setCaption(LookupCaption + QStringLiteral("  (Models Page ") + lookupCount(DivideRoundingUp(double(StrtRcrd), RowQty)) +
               QStringLiteral(" out of ") + lookupCount(DivideRoundingUp(double(MdlsQty - 1), RowQty)) +
               QStringLiteral(" total)"));
    ModelsMode = FullListMode;
}

void frmPartsLookup::ShowPrtsPage(qint64 StrtRcrd)
{
    if (StrtRcrd != PartLine[0]) {
        PartLine.fill(0);
        clearPartsPicture();
        pctShowPart->hide();
        // Paging through the full parts list ends the tie to a selected model. Its bar is hidden
        // first, then the models list is rebuilt in the mode it was in.
        if (pctShowModel->isVisible()) {
            pctShowModel->hide();
            SlctApprprtMdlsPgForShow();
        }
        UnselectItem();
    }
    openFiles();
    for (qint64 r = StrtRcrd; r <= StrtRcrd + RowQty - 1 && r <= PrtsQty - 1; ++r)
        PartLine[r - StrtRcrd] = partsDrawn_[r - StrtRcrd] = r;
    pctParts->update();
    setCaption(LookupCaption + QStringLiteral("  (Parts Page ") + lookupCount(DivideRoundingUp(double(StrtRcrd), RowQty)) +
               QStringLiteral(" out of ") + lookupCount(DivideRoundingUp(double(PrtsQty - 1), RowQty)) +
               QStringLiteral(" total)"));
    PartsMode = FullListMode;
}

void frmPartsLookup::SlctApprprtMdlsPgForShow()
{
    // A typed list is searched again from TypedModel. A page is shown again from its own first
    // line, which ShowMdlsPage takes as unchanged, so the selection survives.
    if (ModelsMode == ItemTypedMode)
        ShowModelsForTypedString();
    else
        ShowMdlsPage(ModelLine[0]);
}

void frmPartsLookup::SlctApprprtPrtsPgForShow()
{
    // PartsMode is FullList, ItemTyped, the padded key of the model whose parts are listed, or
    // empty. Empty means that there is no parts list, and nothing is rebuilt.
    if (PartsMode == FullListMode)
        ShowPrtsPage(PartLine[0]);
    else if (PartsMode == ItemTypedMode)
        ShowPartsForTypedString();
    else if (!PartsMode.isEmpty())
        ShowPartsForModel();
}

// ---- Selecting ----

void frmPartsLookup::SelectListedModel(int ListNmbr, bool ToPrinter)
{
    SelectedModelLine = ListNmbr;
    if (ListNmbr < 0) {
        UnselectItem();
        SlctApprprtMdlsPgForShow();
        focusAtEnd(txtModel);
        return;
    }
    if (ListNmbr > RowQty - 1 || ModelLine[ListNmbr] == 0)
        return;
    pctShowModel->hide();
    pctShowModel->clearImage();
    // An ordinary change: the part box's own handler runs when it held text.
    txtPart->clear();
    openFiles();
    readModel(ModelLine[ListNmbr]);
    ImageCanvas& bar = pctShowModel->image();
    bar.moveTo(0, 0);
    PrintModelText(bar);
    pctShowModel->move(pctShowModel->x(), twipsToPixels(double(LnHght) * ListNmbr - 30));
    pctShowPart->hide();
    // Shown only after the part box was emptied, because txtPart_Change hides this bar.
    pctShowModel->show();
    pctShowModel->update();
    // The models list is rebuilt before the parts are listed, as ShowPartsForModel takes its model
    // from ModelLine.
    SlctApprprtMdlsPgForShow();
    ShowPartsForModel();
    if (ToPrinter)
        PrintPartsForModel();
}

void frmPartsLookup::ShowPartsForModel()
{
    if (SelectedModelLine < 0 || SelectedModelLine >= ListLines)
        return;
    const qint64 modelRecord = ModelLine[SelectedModelLine];
    openFiles();
    readModel(modelRecord);
    // Padded or cut to a fixed width, the key names the list in PartsMode. The same key means the
    // same model is listed again, as after a part box closes, and its lines are rewritten without
    // clearing.
    const QString key = ModelRecord.ModelKey.leftJustified(LookupModelRecord::KeyWidth, QLatin1Char(' '), true);
    if (PartsMode != key) {
        PartLine.fill(0);
        clearPartsPicture();
    }
    const QList<qint64> parts = files_.partsOfModel(modelRecord, ModelRecord);
    for (int i = 0; i < parts.size() && i < LookupModelRecord::PartLinks; ++i)
        PartLine[i] = partsDrawn_[i] = parts[i];
    if (parts.isEmpty())
        sorryDrawn_ = true;
    pctParts->update();
    PartsMode = key;
}

void frmPartsLookup::SelectListedPart(int ListNmbr)
{
    if (ListNmbr < 0) {
        pctShowPart->hide();
        SlctApprprtPrtsPgForShow();
        // Puts the user's own text back in place of the part number written by an earlier
        // selection, or blanks the box when the list did not come from typing.
        writeBox(txtPart, PartsMode == ItemTypedMode ? TypedPart : QString());
        focusAtEnd(txtPart);
        return;
    }
    if (ListNmbr > RowQty - 1 || PartLine[ListNmbr] == 0)
        return;
    const qint64 S = PartLine[ListNmbr];
    // The box is drawn at its greatest height (the part, its more information, the
    // dashes and two substitutes) and then shows only the lines it holds.
    pctShowPart->hide();
    placeTwips(pctShowPart, -15, double(LnHght) * ListNmbr - 30, LookupPartsWidth, 45 + double(LnHght) * 5);
    pctShowPart->clearImage();
    ImageCanvas& box = pctShowPart->image();
    box.moveTo(0, 0);
    openFiles();
    readPart(S);
    // Counts the lines to show: one for the part, one for more information, two for the dashes
    // with the first substitute, one for the second. At 240 twips a line, a full box is 45 + 5 *
    // 240 = 1245 high.
    int L = 1;
    const bool more = !PartRecord.MoreInfo.trimmed().isEmpty();
    if (more)
        L = 2;
    // With more information the part's line ends here and the text goes on the second line.
    // Without it the line stays open, and printing the blank MoreInfo ends it.
    PrintPartsText(box, more);
    PrintAligned(box, PartRecord.MoreInfo, 1500, QStringLiteral("l"), true);
    if (const qint64 first = files_.substituteOf(S, PartRecord.SubstituteRecord1); first != 0) {
        PrintAligned(box, QStringLiteral("-------------------Subs--------------------"), 1300, QStringLiteral("l"), true);
        ++L;
        readPart(first);
        PrintPartsText(box, true);
        // Back to the chosen part, since its SubstituteRecord2 is read next and its number goes to
        // the clipboard at the end.
        readPart(S);
        ++L;
    }
    if (const qint64 second = files_.substituteOf(S, PartRecord.SubstituteRecord2); second != 0) {
        readPart(second);
        PrintPartsText(box, true);
        readPart(S);
        ++L;
    }
    // Only the widget shrinks. The image keeps its full height, and the part below the widget's
    // edge is not seen.
    placeTwips(pctShowPart, -15, double(LnHght) * ListNmbr - 30, LookupPartsWidth, 45 + double(LnHght) * L);
    pctShowPart->show();
    pctShowPart->raise();
    const QString number = PartRecord.PartNumber.trimmed();
    QApplication::clipboard()->setText(number);
    // Written without a change event, as txtPart_Change would search for the number and hide this
    // box again. TypedPart keeps what the user typed, from which a typed list is rebuilt below.
    writeBox(txtPart, number);
    focusAtEnd(txtPart);
    SlctApprprtPrtsPgForShow();
}

void frmPartsLookup::UnselectItem()
{
    // With text in the part box the drawn lines are left standing, while PartLine and PartsMode
    // are emptied in either case.
    if (txtPart->text().isEmpty())
        clearPartsPicture();
    pctShowPart->hide();
    pctShowModel->hide();
    PartLine.fill(0);
    PartsMode.clear();
}

// ---- Printing ----

void frmPartsLookup::PrintPartsForModel()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // A visible bar stands for a selected model, so SelectedModelLine is not used without one.
    if (!pctShowModel->isVisible()) {
        dialogs.message(QStringLiteral("No model selected"));
        return;
    }
    if (GetPrinter(station_, QStringLiteral("PrintForGearloft"), QStringLiteral("Print parts for model"), false,
                   false) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Print parts for model"));
    if (!printer)
        return;
    openFiles();
    const qint64 modelRecord = ModelLine[SelectedModelLine];
    readModel(modelRecord);
    printer->setFontSize(15);
    printer->print(QString());
    PrintAligned(*printer,
                 QStringLiteral("PartsList for ") + BrandList.name(ModelRecord.BrandIndex) + QLatin1Char(' ') +
                     TypeList.name(ModelRecord.TypeIndex) + QStringLiteral(" Model ") + ModelRecord.ModelKey.trimmed() +
                     QStringLiteral("  (Microfiche # ") + ModelRecord.FicheRef.trimmed() + QLatin1Char(')'),
                 0, QStringLiteral("l"), true);
    printer->print(QString());
    printer->setFontSize(10);
    // Sets the colour that PrintPartsText returns to after a make in green.
    printer->setForeColor(BlackText);
    // The parts are read again from the model, not taken from PartLine. PrintPartsText serves
    // screen and paper alike, so hidden prices stay off the print too.
    const QList<qint64> parts = files_.partsOfModel(modelRecord, ModelRecord);
    for (int i = 0; i < parts.size() && i < LookupModelRecord::PartLinks; ++i) {
        readPart(parts[i]);
        PrintPartsText(*printer, true);
    }
    EndPrintDocument(*printer, dialogs);
}

// ---- Boxes ----

void frmPartsLookup::writeBox(QLineEdit* box, const QString& text)
{
    // The change arrives while setText is still running, so raising the flag around that call is
    // enough to make both change handlers return at once.
    SuppressChange = true;
    box->setText(text);
    SuppressChange = false;
}

void frmPartsLookup::focusAtEnd(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->setCursorPosition(int(box->text().size()));
}

bool frmPartsLookup::focusIn(QLineEdit* box) const
{
    return QApplication::focusWidget() == box;
}

void frmPartsLookup::setBoxColours(QLineEdit* box, qint64 back, qint64 fore)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, windowsColor(back));
    palette.setColor(QPalette::Text, windowsColor(fore));
    box->setPalette(palette);
}

void frmPartsLookup::txtModel_Change()
{
    if (SuppressChange || txtModel->text() == TypedModel)
        return;
    // The old list goes before the test for a blank box, so emptying the box leaves no models
    // listed and none selected.
    ModelLine.fill(0);
    clearModelsPicture();
    UnselectItem();
    if (txtModel->text().trimmed().isEmpty()) {
        setCaption(LookupCaption);
        return;
    }
    TypedModel = txtModel->text();
    ShowModelsForTypedString();
}

void frmPartsLookup::txtModel_GotFocus()
{
    setBoxColours(txtModel, WhiteText, BlackText);
    setBoxColours(txtPart, DarkGreyBack, WhiteText);
    // Emptied without a search, so the parts list stays. It is rebuilt below only when a part box
    // was open over it.
    writeBox(txtPart, QString());
    if (pctShowPart->isVisible()) {
        pctShowPart->hide();
        // Waiting events, such as the repaint after the hide, are handled before the list is
        // rebuilt. Other handlers can therefore run in the middle of this method.
        QApplication::processEvents();
        SlctApprprtPrtsPgForShow();
    }
}

void frmPartsLookup::txtModel_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Right changes boxes only from behind the last character; elsewhere it moves the cursor. Left
    // in the part box mirrors this at position 0.
    if (KeyCode == vk::Right && txtModel->cursorPosition() == txtModel->text().size()) {
        focusAtEnd(txtPart);
        return;
    }
    // While a bar is up, Form_KeyDown moves it with the arrow keys. Here, with none, Down or Enter
    // picks the first line.
    if (!pctShowModel->isVisible() && (KeyCode == vk::Down || KeyCode == vk::Return))
        SelectListedModel(0, false);
}

void frmPartsLookup::txtPart_Change()
{
    if (SuppressChange || txtPart->text() == TypedPart)
        return;
    // Typing a part number ends a model selection, so its bar is hidden along with any part box.
    // TypedPart is set before the search, which reads it.
    PartLine.fill(0);
    clearPartsPicture();
    pctShowModel->hide();
    pctShowPart->hide();
    TypedPart = txtPart->text();
    ShowPartsForTypedString();
}

void frmPartsLookup::txtPart_GotFocus()
{
    setBoxColours(txtPart, WhiteText, BlackText);
    setBoxColours(txtModel, LightGreyBack, BlackText);
}

void frmPartsLookup::txtPart_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Left && txtPart->cursorPosition() == 0) {
        focusAtEnd(txtModel);
        return;
    }
    if (!pctShowPart->isVisible() && (KeyCode == vk::Down || KeyCode == vk::Return))
        SelectListedPart(0);
}

// ---- Window keys and the mouse ----

int frmPartsLookup::lineOfTop(const QWidget* box, int step) const
{
    return int(std::lround(pixelsToTwips(box->y()) / LnHght)) + step;
}

void frmPartsLookup::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    switch (KeyCode) {
    case vk::Back:
        if (pctShowModel->isVisible()) {
            UnselectItem();
            focusAtEnd(txtModel);
        }
        return;
    // Each press undoes one step: tip sheet, part box, focus in the part box, selected model, and
    // at last the window. The order matters, since several of these can be open together.
    case vk::Escape:
        KeyCode = 0;
        if (tbsInstrctn->isVisible()) {
            tbsInstrctn->hide();
            focusAtEnd(txtModel);
        } else if (pctShowPart->isVisible()) {
            pctShowPart->hide();
            SlctApprprtPrtsPgForShow();
        } else if (focusIn(txtPart)) {
            focusAtEnd(txtModel);
        } else if (pctShowModel->isVisible()) {
            UnselectItem();
            SlctApprprtMdlsPgForShow();
        } else {
            Unload();
        }
        return;
    case vk::Prior: {
        const bool models = focusIn(txtModel);
        if (!models && !focusIn(txtPart))
            return;
        const auto& lines = models ? ModelLine : PartLine;
        // Zero means no move. A top record of 95 goes back to 55, one of 30 goes to 1, and an
        // empty list stays as it is.
        qint64 start = 0;
        if (lines[0] > RowQty)
            start = lines[0] - RowQty;
        else if (lines[0] != 0)
            start = 1;
        if (start != 0)
            models ? ShowMdlsPage(start) : ShowPrtsPage(start);
        return;
    }
    case vk::Next: {
        const bool models = focusIn(txtModel);
        // The next page starts with the last filled line, so a page of records 1 to 40 is followed
        // by one from 40. With a single line left the start is the same, and the page stays.
        if (models && ModelLine[0] != 0)
            ShowMdlsPage(ModelLine[lastFilledLine(ModelLine, RowQty)]);
        else if (focusIn(txtPart) && !PartsMode.isEmpty() && PartLine[0] != 0)
            ShowPrtsPage(PartLine[lastFilledLine(PartLine, RowQty)]);
        return;
    }
    case vk::Up:
    case vk::Down: {
        const int step = KeyCode == vk::Up ? -1 : 1;
        // Leaves KeyCode untouched so that txtPart_KeyDown can pick the first part. Without this
        // return the model bar, when visible, would move instead.
        if (!pctShowPart->isVisible() && focusIn(txtPart))
            return;
        if (pctShowPart->isVisible()) {
            KeyCode = 0;
            SelectListedPart(lineOfTop(pctShowPart, step));
        } else if (pctShowModel->isVisible()) {
            KeyCode = 0;
            SelectListedModel(lineOfTop(pctShowModel, step), false);
        }
        return;
    }
    default:
        // Compared for equality, so Alt has to be the sole modifier: Ctrl-Alt-P does not print.
        if (KeyCode == vk::keyA + ('P' - 'A') && Shift == AltMask) {
            KeyCode = 0;
            PrintPartsForModel();
        }
        return;
    }
}

void frmPartsLookup::pctModels_MouseDown(int Button, double Y)
{
    tbsInstrctn->hide();
    SelectListedModel(int(Y / LnHght), Button == 2);
}

void frmPartsLookup::pctParts_MouseDown(int Button, double Y)
{
    Q_UNUSED(Button);
    tbsInstrctn->hide();
    SelectListedPart(int(Y / LnHght));
}

void frmPartsLookup::pctShowModel_MouseDown(int Button)
{
    // Adding 60 makes up for the bar's start 30 twips above its line: 690 + 60 = 750, and 750 /
    // 240 cut to 3 is the bar's own line.
    SelectListedModel(int((pixelsToTwips(pctShowModel->y()) + 60) / LnHght), Button == 2);
}

void frmPartsLookup::pctShowModel_Click()
{
    pctShowModel->move(pctShowModel->x(), pctShowModel->y() + twipsToPixels(LnHght));
}

void frmPartsLookup::cmdTipSheet_Click()
{
    tbsInstrctn->move((width() - tbsInstrctn->width()) / 2, (height() - tbsInstrctn->height()) / 2);
    tbsInstrctn->setCurrentIndex(0);
    tbsInstrctn->show();
    tbsInstrctn->raise();
    tbsInstrctn->setFocus(Qt::OtherFocusReason);
}

void frmPartsLookup::cmdAbout_Click()
{
    ShowAboutGL(station_, flags, *this);
}

// ---- Opening ----

namespace {

frmPartsLookup* loadedPartsLookup(MainWindow& main)
{
    // Unloaded windows are passed over, and so is one that belongs to another main window.
    for (Form* form : Form::loadedForms())
        if (auto* window = qobject_cast<frmPartsLookup*>(form); window && !window->isUnloaded() && window->window() == &main)
            return window;
    return nullptr;
}

} // namespace

void InstallPartsLookup(MainWindow& main, Station& station)
{
    // The handler keeps references to main and station, so both must live as long as the key stays
    // registered. The models file is looked for at each press; while there is none, the key does
    // nothing.
    main.globalKeys().registerFunctionKey(vk::F10, AltMask, [&main, &station] {
        if (!QFileInfo::exists(resolveCaseInsensitive(station.paths.ModelsPath)))
            return;
        frmPartsLookup* window = loadedPartsLookup(main);
        if (!window) {
            window = new frmPartsLookup(station);
            QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
                window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            sub->setObjectName(QStringLiteral("frmPartsLookup_frame"));
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // The frame goes when the form unloads. It is deleted later, from the event loop,
            // because it is the parent of the form that is still sending this signal.
            QObject::connect(window, &Form::unloaded, sub, &QObject::deleteLater);
            sub->setFixedSize(sub->minimumSizeHint());
            window->Form_Load();
        }
        window->Show();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            sub->move(0, 0);
            main.mdiArea()->setActiveSubWindow(sub);
        }
        // Runs for a window that was already open as well, so its columns are set again at each
        // call before the cursor goes to the model box.
        window->Form_Activate();
        window->txtModel->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace wf
