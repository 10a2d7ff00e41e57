#include "parts/ui/frmprtsprcs.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/records.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "parts/partsarchivesearch.h"
#include "parts/partsprinting.h"
#include "parts/ui/frmprtsrqst.h"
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

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace wf {

namespace {

constexpr qint64 rgb(int red, int green, int blue)
{
    return red + 256 * qint64(green) + 65536 * qint64(blue);
}

constexpr qint64 Green = rgb(0, 128, 0);
constexpr qint64 Olive = rgb(128, 128, 0);
constexpr qint64 Teal = rgb(0, 128, 128);
constexpr qint64 Purple = rgb(128, 0, 128);
constexpr qint64 Black = 0;
constexpr qint64 BandGrey = rgb(192, 192, 192);
constexpr qint64 BandYellow = rgb(255, 255, 0);
constexpr qint64 BandLightCyan = rgb(0, 255, 255);
constexpr qint64 White = rgb(255, 255, 255);
constexpr qint64 LightGreen = rgb(128, 255, 128);
constexpr qint64 LightYellow = rgb(255, 255, 128);
constexpr qint64 Pink = rgb(255, 128, 255);
constexpr qint64 LightCyan = rgb(128, 255, 255);

const QString WindowCaption = QStringLiteral("Parts Ordering and Inquiry");
const QString DateMessage = QStringLiteral("Sorry, you are not allowed to leave any text in that box except a valid date.");
const QString SelfExplanatory = QStringLiteral("Self-explanatory");

const CanvasFont ListFont{QStringLiteral("MS Sans Serif"), 8.25, false, false, false};

// An arrow's way out of a box: another box, the line above or below, or nothing.
constexpr int None = -1;
constexpr int LineAbove = -2;
constexpr int LineBelow = -3;

struct BoxSpec {
    const char* name;
    const char* label;
    int row;  // 1 upper, 2 lower
    int left;
    int width;
    int maxLength;  // 0: no limit
    qint64 textColour;
    qint64 labelColour;
    bool bold;
    const char* tip;
    int left_, right_, up, down;  // the arrow table
};

using B = frmPrtsPrcs::Box;

const BoxSpec Boxes[frmPrtsPrcs::BoxCount] = {
    {"txtRef", "Ref #", 1, 0, 915, 10, Green, LightGreen, true,
     "A unique number to identify the request, begins with Inv # from applicable job", None, B::Appl, LineAbove,
     B::Cstmr},
    {"txtAppl", "ItemTp", 1, 900, 915, 12, Green, LightGreen, true, "Kind of machine on which the part will go", B::Ref,
     B::Mk, LineAbove, B::Desc},
    {"txtMk", "ItemMk", 1, 1800, 915, 12, Green, LightGreen, true, "Make of the machine", B::Appl, B::Mdl, LineAbove,
     B::Desc},
    {"txtMdl", "Model #", 1, 2700, 1545, 14, Green, LightGreen, true, nullptr, B::Mk, B::Srl, LineAbove, B::Desc},
    {"txtSrl", "Other #", 1, 4230, 1635, 14, Green, LightGreen, true,
     "Serial or other identifying number that may be useful to order", B::Mdl, B::Rqst, LineAbove, B::Desc},
    {"txtRqst", "Rqst", 1, 5850, 915, 11, Olive, LightYellow, false,
     "Instructions to supplier re whether request is P&A ONLY,  SHIP IF I/S, or SHIP OR B/O (use spacebar to rotate "
     "between options, switch to DORMANT if wanting to close out request w/o other action) ",
     B::Srl, B::Vndr, LineAbove, B::PrtNmbr},
    {"txtVndr", "Vendor", 1, 6750, 1005, 8, Olive, LightYellow, false,
     "Indicates the supplier to whom request was (or will be) sent", B::Rqst, B::Whm, LineAbove, B::PrtNmbr},
    {"txtWhm", "Whom", 1, 7740, 1005, 6, Olive, LightYellow, false,
     "Indicates particular person (if any) to whom the request will be sent", B::Vndr, B::Mthd, LineAbove, B::Avlblty},
    {"txtMthd", "Mthd", 1, 8730, 555, 5, Olive, LightYellow, false,
     "Indicates whether request made by 'Fax' or 'Voice' communication (type 'F' or 'V\" depending on which is "
     "applicable)",
     B::Whm, B::InqDt, LineAbove, B::Avlblty},
    {"txtInqDt", "Date/Tm", 1, 9270, 1545, 20, Olive, LightYellow, false,
     "Indicates the date and time the request was made", B::Mthd, B::Cnfrmd, LineAbove, B::Whlsl},
    {"txtCnfrmd", "Confirmed", 1, 10800, 1005, 8, Purple, Pink, true,
     "Use this space to indicate the date (if any) on which you confirmed your order with the supplier", B::InqDt,
     B::Expctd, LineAbove, B::Nts},
    {"txtExpctd", "Expected", 1, 11790, 1005, 8, Purple, Pink, true,
     "Here indicate the date by which were expecting to receive the part (type \"now\" and the present date will "
     "insert for you)",
     B::Cnfrmd, B::Rcvd, LineAbove, B::Nts},
    {"txtRcvd", "Received", 1, 12780, 1005, 8, Purple, Pink, true,
     "Use this space, after the part comes in, to indicate that in fact you've received it (type \"now\" and the "
     "present date will insert for you)",
     B::Expctd, B::Cst, LineAbove, B::Nts},
    {"txtCst", "$ Cost", 1, 13770, 825, 7, Purple, Pink, true,
     "Use this space to indicate the actual cost (including shipping) by the time you received the item", B::Rcvd,
     B::Sld, LineAbove, B::Nts},
    {"txtSld", "$ Sold", 1, 14580, 825, 7, Purple, Pink, true,
     "Use this space to indicate the price that you intend to charge your customer", B::Cst, None, LineAbove, B::Nts},
    {"txtCstmr", "Cstmr Nm", 2, 0, 1275, 15, Green, LightGreen, true, nullptr, None, B::Desc, B::Ref, LineBelow},
    {"txtDesc", "Part Description", 2, 1260, 3795, 64, Green, LightGreen, true, nullptr, B::Cstmr, B::Inst, B::Mk,
     LineBelow},
    {"txtInst", "Instr", 2, 5040, 825, 0, Green, LightGreen, true,
     "for indicating whether the item is DEFINITEly wanted, if it's TENTATIVE depending on price, since APPROVED, or "
     "since DECLINED (use spacebar to rotate between options)",
     B::Desc, B::PrtNmbr, B::Srl, LineBelow},
    {"txtPrtNmbr", "Part #", 2, 5850, 1905, 18, Teal, LightCyan, false, nullptr, B::Inst, B::Avlblty, B::Rqst,
     LineBelow},
    {"txtAvlblty", "Avlblty", 2, 7740, 1455, 10, Teal, LightCyan, false,
     "Use this space to indicate whether supplier has item in stock (\"i/s\"), whether it's special order (\"s/o\"), "
     "on backorder (\"b/o\"), predicted arrival date, etc.",
     B::PrtNmbr, B::Whlsl, B::Whm, LineBelow},
    {"txtWhlsl", "$ whlsl", 2, 9180, 825, 7, Teal, LightCyan, false,
     "Use this space to indicate your cost, as reported by the supplier", B::Avlblty, B::Rtl, B::InqDt, LineBelow},
    {"txtRtl", "$ retail", 2, 9990, 825, 7, Teal, LightCyan, false,
     "Use this space to indicate the suggested retail price (if any), as reported by the supplier", B::Whlsl, B::Nts,
     B::InqDt, LineBelow},
    {"txtNts", "-  -  Notes  -  -", 2, 10800, 4605, 62, Purple, Pink, true, nullptr, B::Rtl, None, B::Cnfrmd,
     LineBelow},
};

// The order ShowEditRow makes the boxes visible in.
constexpr int ShowOrder[frmPrtsPrcs::BoxCount] = {B::Ref,   B::Appl,   B::Mk,     B::Mdl,     B::Srl,    B::Rqst,
                                                  B::Vndr,  B::Whm,    B::Mthd,   B::InqDt,   B::Cstmr,  B::Desc,
                                                  B::Inst,  B::PrtNmbr, B::Avlblty, B::Whlsl, B::Rtl,    B::Cnfrmd,
                                                  B::Expctd, B::Rcvd,  B::Cst,    B::Sld,     B::Nts};

const char* const ToolTipSelfExplanatory[] = {"txtMdl", "txtCstmr", "txtDesc", "txtPrtNmbr"};

// The space bar's rotations: each value leads to the next; any other text to the last.
const QStringList StatusRotation = {QStringLiteral("Tentative"), QStringLiteral("Approved"),
                                    QStringLiteral("Declined"), QStringLiteral("Definite")};
const QStringList InstructionRotation = {QStringLiteral("Ship if I/S"), QStringLiteral("Ship or b/o"),
                                         QStringLiteral("P&A Only"), QStringLiteral("Will Call"),
                                         QStringLiteral("Dormant")};
const QStringList MethodRotation = {QStringLiteral("Fax"), QStringLiteral("Voice"), QStringLiteral("Lmor"),
                                    QStringLiteral("InPrsn")};

QString rotated(const QStringList& rotation, const QString& text, const QString& otherwise)
{
    const QString typed = TrimBlanks(text);
    for (qsizetype i = 0; i < rotation.size(); ++i)
        if (EqualsNoCase(typed, rotation[i]))
            return rotation[(i + 1) % rotation.size()];
    return otherwise;
}

QColor colourOf(qint64 colour)
{
    return windowsColor(colour);
}

QFont orderingFont(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

bool isDateBox(int index)
{
    return index == B::InqDt || index == B::Cnfrmd || index == B::Expctd || index == B::Rcvd;
}

// A box's inquiry and order columns on its first row, as the list and the archive
// show them (a stored box's texts trimmed, an archived box's stored trimmed).
template <typename Box, typename At>
void printBoxInquiryAndOrder(Canvas& canvas, const At& at, double y, const Box& box)
{
    canvas.setForeColor(Olive);
    at(5850, y, RTrimBlanks(box.Rqst));
    at(6750, y, RTrimBlanks(box.Vendor));
    at(7740, y, RTrimBlanks(box.Whom));
    at(8730, y, GetContactModeName(box.Method));
    at(9270, y, FormatShortDateTime(box.InqDate));
    canvas.setForeColor(Purple);
    at(10800, y, FormatShortDate(box.Confirmed));
    at(11790, y, FormatShortDate(box.Expected));
    at(12780, y, FormatShortDate(box.Received));
    at(13770, y, PseudoUnVal(box.Cost));
    at(14580, y, PseudoUnVal(box.Sold));
}

} // namespace

frmPrtsPrcs::frmPrtsPrcs(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(FormWidth, FormHeight))
{
    setObjectName(QStringLiteral("frmPrtsPrcs"));
    setCaption(WindowCaption);
    setFont(orderingFont(8.25, false));
    buildControls();
    for (QLineEdit* box : boxes)
        box->hide();
    // The window sees every key before its boxes; the character of Esc never reaches one.
    setKeyPreview(true);
    setFocusPolicy(Qt::StrongFocus);
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        const int pressed = KeyCode;
        const QPointer<frmPrtsPrcs> alive(this);
        Form_KeyDown(KeyCode, Shift);
        if (!alive)
            return;
        // A key the window took types nothing either: its handling may have moved the
        // focus (a row closed), and the character must not reach the window again.
        swallowCharacter_ = pressed != 0 && KeyCode == 0;
    };
    formEvents().keyPress = [this](int& KeyAscii) {
        if (KeyAscii == vk::Escape || swallowCharacter_)
            KeyAscii = 0;
        swallowCharacter_ = false;
    };
}

void frmPrtsPrcs::mousePressEvent(QMouseEvent* event)
{
    Form_MouseDown(event->button() == Qt::RightButton ? 2 : event->button() == Qt::MiddleButton ? 4 : 1,
                   shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

frmPrtsPrcs::~frmPrtsPrcs()
{
    if (findWait_)
        findWait_->quit();
    if (searchWait_)
        searchWait_->quit();
}

void frmPrtsPrcs::buildControls()
{
    const auto heading = [this](const char* text, int left, int width, qint64 colour) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setFont(orderingFont(9.75, true));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colourOf(colour));
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        placeTwips(label, left, 0, width, 285);
        return label;
    };
    heading("Description of items needed", 0, 5865, Green)->setObjectName(QStringLiteral("lblGroupRequest"));
    heading("Inquiry/Order", 5850, 2535, Olive)->setObjectName(QStringLiteral("lblGroupInquiry"));
    heading("Info Provided", 8370, 2445, Teal)->setObjectName(QStringLiteral("lblGroupInfo"));
    heading("Order Status", 10800, 4605, Purple)->setObjectName(QStringLiteral("lblGroupStatus"));

    for (int i = 0; i < BoxCount; ++i) {
        const BoxSpec& spec = Boxes[i];
        const QString name = QString::fromLatin1(spec.name);
        auto* label = new QLabel(QString::fromLatin1(spec.label), this);
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setFont(orderingFont(8.25, spec.bold));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colourOf(spec.labelColour));
        palette.setColor(QPalette::WindowText, colourOf(spec.textColour));
        label->setPalette(palette);
        placeTwips(label, spec.left, spec.row == 1 ? 270 : 510, spec.width, 255);
        if (spec.tip)
            label->setToolTip(QString::fromLatin1(spec.tip));
        for (const char* plain : ToolTipSelfExplanatory)
            if (name == QLatin1String(plain))
                label->setToolTip(SelfExplanatory);

        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setFont(orderingFont(8.25, false));
        box->setFrame(false);
        QPalette boxPalette = box->palette();
        boxPalette.setColor(QPalette::Base, Qt::white);
        boxPalette.setColor(QPalette::Text, colourOf(spec.textColour));
        box->setPalette(boxPalette);
        // The method box takes the words its letters give, longer than can be typed.
        if (spec.maxLength > 0 && i != B::Mthd)
            box->setMaxLength(spec.maxLength);
        placeTwips(box, spec.left, ListTop + (spec.row == 2 ? 285 : 0), spec.width, 285);
        boxes[size_t(i)] = box;
        on(box).keyDown = [this, i](int& KeyCode, int Shift) { box_KeyDown(i, KeyCode, Shift); };
        on(box).keyPress = [this, i](int& KeyAscii) { box_KeyPress(i, KeyAscii); };
        on(box).change = [this, i] { box_Change(i); };
        on(box).lostFocus = [this, i] { box_LostFocus(i); };
        if (i == B::Mdl || i == B::Srl)
            on(box).gotFocus = [] { ProgramKeyboardState().setUpperCaseEntry(true); };
        if (i == B::Ref) {
            on(box).dblClick = [this] { ShowParentRequest(); };
            on(box).mouseDown = [this](int Button, int, double, double) {
                if (Button == 2)
                    ShowParentRequest();
            };
        }
    }
    txtRef = boxes[B::Ref];
    txtAppl = boxes[B::Appl];
    txtMk = boxes[B::Mk];
    txtMdl = boxes[B::Mdl];
    txtSrl = boxes[B::Srl];
    txtRqst = boxes[B::Rqst];
    txtVndr = boxes[B::Vndr];
    txtWhm = boxes[B::Whm];
    txtMthd = boxes[B::Mthd];
    txtInqDt = boxes[B::InqDt];
    txtCnfrmd = boxes[B::Cnfrmd];
    txtExpctd = boxes[B::Expctd];
    txtRcvd = boxes[B::Rcvd];
    txtCst = boxes[B::Cst];
    txtSld = boxes[B::Sld];
    txtCstmr = boxes[B::Cstmr];
    txtDesc = boxes[B::Desc];
    txtInst = boxes[B::Inst];
    txtPrtNmbr = boxes[B::PrtNmbr];
    txtAvlblty = boxes[B::Avlblty];
    txtWhlsl = boxes[B::Whlsl];
    txtRtl = boxes[B::Rtl];
    txtNts = boxes[B::Nts];

    lblFind = new QLabel(QStringLiteral("Enter your search target:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    lblFind->setFont(orderingFont(12, true));
    placeTwips(lblFind, 6075, 5445, 3030, 330);
    lblFind->hide();
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setFont(orderingFont(18, true));
    placeTwips(txtFind, 6075, 5760, 3030, 585);
    txtFind->hide();
    on(txtFind).keyDown = [this](int& KeyCode, int Shift) { txtFind_KeyDown(KeyCode, Shift); };

    vsbArchive = new QScrollBar(Qt::Vertical, this);
    vsbArchive->setObjectName(QStringLiteral("vsbArchive"));
    placeTwips(vsbArchive, FormWidth - 255, ListTop, 255, FormHeight - ListTop);
    vsbArchive->hide();
    connect(vsbArchive, &QScrollBar::valueChanged, this, [this] { update(); });
}

QImage frmPrtsPrcs::persistentImage() const
{
    return canvas_->image();
}

void frmPrtsPrcs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, vsbArchive->isVisible() ? -vsbArchive->value() : 0, canvas_->image());
}

void frmPrtsPrcs::Form_Activate()
{
    ProgramKeyboardState().setUpperCaseEntry(false);
    RequestShownFromHere = false;
    main_.EnterFullFormMode();
    // The mode change writes its own caption; this window's comes back over it.
    if (!mainCaption_.isEmpty())
        main_.setWindowTitle(mainCaption_);
}

void frmPrtsPrcs::setMainCaption(const QString& caption)
{
    mainCaption_ = caption;
    main_.setWindowTitle(caption);
}

void frmPrtsPrcs::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    // Unloaded while it shows (not through DoExit): the main window's menus come back.
    if (isVisible())
        main_.LeaveFullFormMode();
    SearchRunning = false;
    if (findWait_)
        findWait_->quit();
    if (searchWait_)
        searchWait_->quit();
}

bool frmPrtsPrcs::tellFailure(const QString& path, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const FileError& error) {
        if (heldNotes_)
            heldNotes_->append(RecordWriteFailureText(path, error));
        else
            TellRecordWriteFailure(station_, path, error);
        return false;
    }
}

// ---- Views and the line list -----------------------------------------------------

void frmPrtsPrcs::LoadForMode(const QString& mode)
{
    FileMode = mode;
    if (FileMode == QLatin1String("Archive")) {
        tellFailure(station_.paths.PrtsRqstLogPath, [&] {
            PartsAuxiliaryOpen open(station_.catalogue);
            ArchiveRequestCount = ArchivedPartsRequestCount(station_.catalogue);
        });
        PageCount = std::max(1, int(DivideRoundingUp(double(ArchiveRequestCount), double(ArchiveRequestsPerPage))));
        CurrentPage = 1;
    }
    ShowOptionsMenu();
    Show();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub) {
        sub->show();
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
            sub->mdiArea()->setActiveSubWindow(sub);  // activates the window
        else
            Form_Activate();
    }
    setFocus();
}

void frmPrtsPrcs::clearWindow()
{
    setSurfaceHeight(FormHeight);
    canvas_->clear(FileMode == QLatin1String("Archive") ? rgb(0, 255, 255) : White);
    update();
}

void frmPrtsPrcs::setSurfaceHeight(double heightTwips)
{
    const int pixels = twipsToPixels(std::max<double>(heightTwips, FormHeight));
    if (canvas_->image().height() != pixels)
        canvas_ = std::make_unique<ImageCanvas>(FormWidth, int(pixelsToTwips(pixels)),
                                                FileMode == QLatin1String("Archive") ? rgb(0, 255, 255) : White);
    const int beyond = pixels - twipsToPixels(FormHeight);
    vsbArchive->setRange(0, std::max(0, beyond));
    vsbArchive->setPageStep(twipsToPixels(FormHeight - ListTop));
    vsbArchive->setValue(0);
    vsbArchive->setVisible(beyond > 0);
}

QString frmPrtsPrcs::ViewCaption() const
{
    return wf::ViewCaption(ViewMode);
}

void frmPrtsPrcs::StartView()
{
    Lines.clear();
    if (ViewAsksTarget(ViewMode) && !waitForTarget())
        return;
    OptionsShown = false;
    CreateLineList(false);
    CurrentPage = 1;
    ShowPage();
}

bool frmPrtsPrcs::waitForTarget()
{
    OptionsShown = false;
    clearWindow();
    lblFind->show();
    txtFind->clear();
    txtFind->show();
    txtFind->setFocus();
    KeyWaitDone = false;
    QEventLoop wait;
    findWait_ = &wait;
    if (!KeyWaitDone)
        wait.exec();
    findWait_ = nullptr;
    return KeyWaitDone;
}

void frmPrtsPrcs::txtFind_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Return)
        return;
    KeyCode = 0;
    target_ = txtFind->text();
    lblFind->hide();
    txtFind->hide();
    KeyWaitDone = true;
    if (findWait_)
        findWait_->quit();
}

void frmPrtsPrcs::CreateLineList(bool calledForPurge)
{
    LabelCount = 0;
    LabelMarks.clear();
    if (calledForPurge) {
        SavedMode = ViewMode;
        ViewMode = partsview::Complete;
    } else if (PurgePending) {
        ViewMode = SavedMode;
    }
    PartsLineList list;
    const bool built = tellFailure(station_.paths.PrtsRqstPath, [&] {
        list = CreatePartsLineList(station_, ViewMode, target_);
    });
    DialogHost& dialogs = *station_.env.dialogs;
    if (!calledForPurge && !PurgePending && PartsPurgeAdvised(list.requestCount, station_.techs.TechCount))
        dialogs.tell(PartsPurgeAdviceText(list.requestCount));
    for (const qint64 request : list.corruptRequests) {
        if (heldNotes_)
            heldNotes_->append(PartsCorruptionText(request));
        else
            dialogs.tell(PartsCorruptionText(request));
    }
    Lines = built ? list.lines : QList<PartsLine>();
    FaxMarks.resize(std::max(FaxMarks.size(), Lines.size()), false);
    LabelMarks.resize(Lines.size(), false);
    PageCount = DivideRoundingUp(double(LineCount()), double(LinesPerPage));
    if (PurgePending) {
        ShowPage();
        PurgePending = false;
    }
    if (calledForPurge) {
        if (isVisible())
            PurgePending = true;
        else
            Unload();
    }
}

void frmPrtsPrcs::RebuildAfterPurge(QStringList* notes)
{
    // The purge marks in a pass of its own, so the window is put as its marking pass
    // would have left it: the view it showed kept to come back.
    SavedMode = ViewMode;
    PurgePending = true;
    heldNotes_ = notes;
    CreateLineList(false);
    heldNotes_ = nullptr;
    CurrentPage = std::clamp(CurrentPage, 1, PageCount);
    ShowPage();
}

void frmPrtsPrcs::rebuildAndShow()
{
    CreateLineList(false);
    CurrentPage = std::clamp(CurrentPage, 1, PageCount);
    ShowPage();
}

void frmPrtsPrcs::MarkRequestForArchive()
{
    if (CurrentLine < 1 || CurrentLine > LineCount())
        return;
    PartsLineWrite outcome = PartsLineWrite::Written;
    if (!tellFailure(station_.paths.PrtsRqstPath,
                     [&] { outcome = MarkPartsRequestForArchive(station_, Lines[CurrentLine - 1]); }))
        return;
    if (outcome == PartsLineWrite::Gone)
        station_.env.dialogs->tell(PartsLineGoneText());
    rebuildAndShow();
}

void frmPrtsPrcs::AddInquiryBox()
{
    if (CurrentLine < 1 || CurrentLine > LineCount())
        return;
    PartsLineWrite outcome = PartsLineWrite::Written;
    if (!tellFailure(station_.paths.PrtsPrcsPath,
                     [&] { outcome = AddPartsInquiryBox(station_, Lines[CurrentLine - 1]); }))
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    switch (outcome) {
    case PartsLineWrite::NoFirstBox:
        dialogs.tell(PartsNoFirstBoxText());
        return;
    case PartsLineWrite::NoFreeSlot:
        dialogs.tell(PartsNoFreeSlotText());
        return;
    case PartsLineWrite::Gone:
        dialogs.tell(PartsLineGoneText());
        break;
    default:
        break;
    }
    rebuildAndShow();
}

void frmPrtsPrcs::DeleteInquiryBox()
{
    if (CurrentLine < 1 || CurrentLine > LineCount())
        return;
    const PartsLine line = Lines[CurrentLine - 1];
    DialogHost& dialogs = *station_.env.dialogs;
    if (line.LineBoxRecord <= 0) {
        dialogs.tell(PartsNoBoxText());
        return;
    }
    if (!AskManagerPassword(station_, true))
        return;
    PartsLineWrite outcome = PartsLineWrite::Written;
    if (!tellFailure(station_.paths.PrtsRqstPath, [&] { outcome = DeletePartsInquiryBox(station_, line); }))
        return;
    if (outcome == PartsLineWrite::Gone)
        dialogs.tell(PartsLineGoneText());
    rebuildAndShow();
}

void frmPrtsPrcs::AddHistoryNote(qint32 invoice, const QString& text, int newStatus)
{
    const bool sameLine = InvoicesNoted.contains(invoice);
    if (jobWindow.recordChanges)
        jobWindow.recordChanges();
    tellFailure(station_.paths.WipFilePath, [&] {
        const HistoryEntryResult result =
            AddJobHistoryEntry(station_, invoice, text, newStatus, sameLine, QString(), [this, invoice] {
                if (jobWindow.reloadJob)
                    jobWindow.reloadJob(invoice);
            });
        if (result == HistoryEntryResult::Written && !sameLine)
            InvoicesNoted.append(invoice);
    });
}

// ---- The page ------------------------------------------------------------------------

QString frmPrtsPrcs::FitText(const QString& text, double width) const
{
    ImageCanvas& measure = *canvas_;
    const CanvasFont before = measure.font();
    measure.setFont(ListFont);
    QString fitted = RTrimBlanks(text);
    if (measure.textWidth(fitted) > width) {
        const QString dots = QStringLiteral(" . . . ");
        while (!fitted.isEmpty() && measure.textWidth(fitted) + measure.textWidth(dots) > width)
            fitted.chop(1);
        fitted += dots;
    }
    measure.setFont(before);
    return fitted;
}

void frmPrtsPrcs::DrawListLine(Canvas& canvas, int line, double y)
{
    if (line < 1 || line > LineCount())
        return;
    const PartsLine& l = Lines[line - 1];
    if (y > 0)
        canvas.moveTo(0, y);
    const double top = canvas.currentY();
    canvas.setFont(ListFont);

    const double right = FormWidth;
    if (!l.LinePasses)
        canvas.box(0, top - 70, right, top - 70 + 565, BandGrey, true);
    if (line <= FaxMarks.size() && FaxMarks[line - 1])
        canvas.box(0, top - 70, right, top - 70 + 565, BandYellow, true);
    else if (line <= LabelMarks.size() && LabelMarks[line - 1])
        canvas.box(0, top - 70, right, top - 70 + 565, BandLightCyan, true);

    const auto at = [&canvas](double x, double rowTop, const QString& text) {
        canvas.moveTo(x, rowTop);
        canvas.print(text, false);
    };
    PartsCatalogOpen open(station_.catalogue);
    const PartsRequestRecord request =
        PartsRequestRecord::fromRecord(station_.catalogue.getRecord(partsrequest::PrtsRqst, l.LineRequest));
    if (l.LineBox < 2) {
        canvas.setForeColor(Green);
        at(0, top, PartsBoxReference(request.InvNmbr, request.RqstNmbr, l.LineBox));
        at(900, top, FitText(request.ItemType, 915));
        at(1800, top, FitText(request.Make, 915));
        at(2700, top, FitText(request.Model, 1545));
        at(4230, top, FitText(request.Serial, 1635));
        at(0, top + RowHeight, FitText(request.Customer, 1275));
        at(1260, top + RowHeight, FitText(request.Description, 3750));
        at(5040, top + RowHeight, FitText(request.RqstStatus, 825));
    }
    if (l.LineBoxRecord > 0) {
        const PartsProcessRecord box =
            PartsProcessRecord::fromRecord(station_.catalogue.getRecord(partsrequest::PrtsPrcs, l.LineBoxRecord));
        printBoxInquiryAndOrder(canvas, at, top, box);
        canvas.setForeColor(Teal);
        at(5850, top + RowHeight, RTrimBlanks(box.PartNumber));
        at(7740, top + RowHeight, RTrimBlanks(box.Availability));
        at(9180, top + RowHeight, PseudoUnVal(box.Wholesale));
        at(9990, top + RowHeight, PseudoUnVal(box.Retail));
        canvas.setForeColor(Purple);
        at(10800, top + RowHeight, RTrimBlanks(box.Notes));
    }
    canvas.setForeColor(Black);
    const bool requestEnds = line == LineCount() || Lines[line].LineBox < 2;
    if (requestEnds)
        at(0, top + 2 * RowHeight, QString(350, QLatin1Char('-')));
    else
        at(5850, top + 2 * RowHeight, QString(211, QLatin1Char('-')));
    canvas.moveTo(0, top + LineHeight);
}

void frmPrtsPrcs::EraseLineArea(double y)
{
    canvas_->box(0, y - 50, FormWidth, y - 50 + 550, White, true);
    update();
}

void frmPrtsPrcs::DrawPage(Canvas& canvas)
{
    canvas.moveTo(0, TextTop);
    const int first = LinesPerPage * (CurrentPage - 1) + 1;
    const int last = std::min(LinesPerPage * CurrentPage, LineCount());
    tellFailure(station_.paths.PrtsRqstPath, [&] {
        PartsCatalogOpen open(station_.catalogue);
        for (int line = first; line <= last; ++line)
            DrawListLine(canvas, line, 0);
    });
    const double y = canvas.currentY();
    canvas.box(0, y - 70, FormWidth, FormHeight, BandGrey, true);
}

void frmPrtsPrcs::ShowPage()
{
    clearWindow();
    if (FaxCount > 0)
        setMainCaption(QString::number(FaxCount) + QStringLiteral(" item(s) designated for fax transmission to ") +
                             FaxVendor + QStringLiteral(".  Press 'P' or 'Enter' when ready to print."));
    else
        setMainCaption(ViewCaption() + QStringLiteral("   (Page ") + QString::number(CurrentPage) +
                             QStringLiteral(" of ") + QString::number(PageCount) + QLatin1Char(')'));
    DrawPage(*canvas_);
    update();
}

// ---- The archive ---------------------------------------------------------------------

void frmPrtsPrcs::printArchivedRequest(Canvas& canvas, const PartsRequestArchiveEntry& request,
                                       const QList<PartsProcessArchiveEntry>& boxes, bool page)
{
    const double top = canvas.currentY();
    canvas.setFont(ListFont);
    const auto at = [&canvas](double x, double rowTop, const QString& text) {
        canvas.moveTo(x, rowTop);
        canvas.print(text, false);
    };
    canvas.setForeColor(Green);
    at(0, top, page ? FormatInvoiceNumber(request.InvNmbr) : QString::number(request.InvNmbr));
    at(900, top, request.ItemType);
    at(1800, top, request.Make);
    at(2700, top, request.Model);
    at(4230, top, request.Serial);
    at(0, top + RowHeight, request.Customer);
    at(1260, top + RowHeight, FitText(request.Description, 3750));
    at(5040, top + RowHeight, request.RqstStatus);
    double y = top;
    for (const PartsProcessArchiveEntry& box : boxes) {
        printBoxInquiryAndOrder(canvas, at, y, box);
        canvas.setForeColor(Teal);
        at(5850, y + RowHeight, box.PartNumber);
        at(9180, y + RowHeight, PseudoUnVal(box.Wholesale));
        at(9990, y + RowHeight, PseudoUnVal(box.Retail));
        canvas.setForeColor(Purple);
        at(10800, y + RowHeight, box.Notes);
        y += 2 * RowHeight;
    }
    const double bottom = top + 2.0 * RowHeight * std::max<qsizetype>(1, boxes.size());
    canvas.setForeColor(Black);
    at(0, bottom, QString(350, QLatin1Char('-')));
    canvas.moveTo(0, bottom + RowHeight);
}

void frmPrtsPrcs::forArchiveCanvases(const std::function<void(Canvas&)>& draw)
{
    draw(*canvas_);
    if (archiveEcho)
        draw(*archiveEcho);
}

void frmPrtsPrcs::fillBelow(Canvas& canvas)
{
    const double y = canvas.currentY();
    canvas.box(0, y - 70, FormWidth, canvas.pageHeight(), BandGrey, true);
}

void frmPrtsPrcs::ShowArchivePage()
{
    OptionsShown = false;
    clearWindow();
    setMainCaption(QStringLiteral("Archived Parts Request and Process Files ") + QStringLiteral("   (Page ") +
                         QString::number(CurrentPage) + QStringLiteral(" of ") + QString::number(PageCount) +
                         QLatin1Char(')'));
    QCoreApplication::processEvents();

    struct Shown {
        PartsRequestArchiveEntry request;
        QList<PartsProcessArchiveEntry> boxes;
    };
    QList<Shown> shown;
    QStringList damages;
    const qint64 first = qint64(ArchiveRequestsPerPage) * (CurrentPage - 1) + 1;
    const qint64 last = std::min<qint64>(qint64(ArchiveRequestsPerPage) * CurrentPage, ArchiveRequestCount);
    tellFailure(station_.paths.PrtsRqstArcPath, [&] {
        PartsAuxiliaryOpen open(station_.catalogue);
        for (qint64 k = first; k <= last; ++k) {
            const auto request = ReadArchivedPartsRequest(station_, k);
            if (!request.ok()) {
                damages.append(ArchivedPartsRequestDamageText(k, request.failure));
                continue;
            }
            Shown item{request.entry, {}};
            // On the page every used slot shows, empty ones between them skipped.
            for (const qint32 link : request.entry.ArchivedBoxes) {
                if (link <= 0)
                    continue;
                const auto box = ReadArchivedPartsProcess(station_, link);
                if (box.ok())
                    item.boxes.append(box.entry);
                else
                    damages.append(ArchivedPartsProcessDamageText(link, box.failure));
            }
            shown.append(item);
        }
    });

    double height = ArchiveTextTop;
    for (const Shown& item : shown)
        height += double(RowHeight) * (2 * std::max<qsizetype>(1, item.boxes.size()) + 1);
    setSurfaceHeight(height + RowHeight);
    forArchiveCanvases([&](Canvas& canvas) {
        canvas.moveTo(0, ArchiveTextTop);
        for (const Shown& item : shown)
            printArchivedRequest(canvas, item.request, item.boxes, true);
        fillBelow(canvas);
    });
    update();
    for (const QString& damage : damages)
        station_.env.dialogs->tell(damage, Icon::Exclamation);
}

bool frmPrtsPrcs::ArchiveSearchKey(int KeyCode)
{
    if (!SearchRunning)
        return false;
    if (KeyCode == vk::Escape)
        SearchRunning = false;
    else
        KeyWaitDone = true;
    if (searchWait_)
        searchWait_->quit();
    return true;
}

void frmPrtsPrcs::waitForSearchKey()
{
    QEventLoop wait;
    searchWait_ = &wait;
    if (!KeyWaitDone && SearchRunning)
        wait.exec();
    searchWait_ = nullptr;
}

void frmPrtsPrcs::SearchArchive()
{
    if (!waitForTarget())
        return;
    const QString target = TrimBlanks(target_);
    const QString quoted = QLatin1Char('\'') + target + QLatin1Char('\'');
    setMainCaption(QStringLiteral("Searching for ") + quoted +
                         QStringLiteral(", beginning search at most recent record, working back"));
    QCoreApplication::processEvents();
    clearWindow();
    forArchiveCanvases([](Canvas& canvas) { canvas.moveTo(0, ArchiveTextTop); });
    SearchRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto shortDate = [](double date) { return FormatDate(date, QStringLiteral("mm/dd/yy")); };
    double lastDate = 0;
    bool stopped = false;
    tellFailure(station_.paths.PrtsRqstArcPath, [&] {
        PartsAuxiliaryOpen open(station_.catalogue);
        PartsArchiveSearch search(station_.catalogue, ViewMode, target);
        ArchiveRequestCount = search.archiveRequestCount();
        int printed = 0;
        for (;;) {
            const PartsArchiveSearch::Step step = search.next();
            if (step == PartsArchiveSearch::Step::Done)
                break;
            if (search.requestDate() != 0)
                lastDate = search.requestDate();
            if (search.number() % SearchProgressEvery == 0) {
                setMainCaption(QStringLiteral("Searching for ") + quoted +
                                     QStringLiteral(", records examined back to ") + shortDate(lastDate));
                QCoreApplication::processEvents();
            }
            if (step == PartsArchiveSearch::Step::Damaged) {
                station_.env.dialogs->tell(search.damage(), Icon::Exclamation);
            } else if (step == PartsArchiveSearch::Step::Matched) {
                forArchiveCanvases([&](Canvas& canvas) {
                    printArchivedRequest(canvas, search.request(), search.boxes(), false);
                });
                printed += int(search.boxes().size());
                update();
            }
            if (printed > SearchBoxesPerScreen) {
                setMainCaption(QStringLiteral("Page filled, press any key when ready to resume your search"));
                KeyWaitDone = false;
                QApplication::restoreOverrideCursor();
                waitForSearchKey();
                if (SearchRunning) {
                    clearWindow();
                    forArchiveCanvases([](Canvas& canvas) { canvas.moveTo(0, ArchiveTextTop); });
                    setMainCaption(QStringLiteral("Resuming search for ") + quoted + QLatin1Char('.'));
                    QCoreApplication::processEvents();
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    printed = 0;
                } else {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                }
            }
            if (!SearchRunning) {
                stopped = true;
                return;
            }
        }
    });
    QApplication::restoreOverrideCursor();
    SearchRunning = false;
    if (stopped) {
        setMainCaption(QStringLiteral("Search for ") + quoted +
                             QStringLiteral(" terminated after examining records back to ") + shortDate(lastDate));
        QCoreApplication::processEvents();
        return;
    }
    setMainCaption(QStringLiteral("The search for ") + quoted + QStringLiteral(" is completed!  We examined ") +
                         FormatNumber(double(ArchiveRequestCount), QStringLiteral("###,###")) +
                         QStringLiteral(" records, going back to ") + shortDate(lastDate));
    QCoreApplication::processEvents();
    forArchiveCanvases([this](Canvas& canvas) { fillBelow(canvas); });
    update();
}

// ---- The edit row ----------------------------------------------------------------

bool frmPrtsPrcs::editRowShowing() const
{
    return txtRef->isVisible();
}

void frmPrtsPrcs::PlaceEditRow()
{
    for (int i = 0; i < BoxCount; ++i) {
        const BoxSpec& spec = Boxes[i];
        placeTwips(boxes[size_t(i)], spec.left, ListTop + double(LineHeight) * PageLine + (spec.row == 2 ? 285 : 0),
                   spec.width, 285);
    }
}

void frmPrtsPrcs::HideEditRow()
{
    const bool focusInRow = std::find(boxes.begin(), boxes.end(), QApplication::focusWidget()) != boxes.end();
    for (QLineEdit* box : boxes)
        box->hide();
    // The keys stay with the window when the box that had them goes.
    if (focusInRow && isVisible())
        setFocus();
    EraseLineArea(ListTop + 70 + double(LineHeight) * PageLine);
    QCoreApplication::processEvents();
}

void frmPrtsPrcs::ShowEditRow()
{
    EditRowPage = 0;
    for (const int index : ShowOrder)
        boxes[size_t(index)]->show();
}

void frmPrtsPrcs::LoadEditRow(int line)
{
    if (line < 1 || line > LineCount())
        return;
    rowLine_ = Lines[line - 1];
    EditRowLine = line;
    PartsRowTexts row;
    tellFailure(station_.paths.PrtsRqstPath, [&] { row = PartsRowTextsOfLine(station_, rowLine_); });
    filling_ = true;
    setRowTexts(row);
    filling_ = false;
    EditChanged = false;
}

namespace {

// The edit boxes' texts in a row, in the order of the boxes.
const std::array<QString PartsRowTexts::*, frmPrtsPrcs::BoxCount> RowFields = {
    &PartsRowTexts::txtRef,     &PartsRowTexts::txtAppl,    &PartsRowTexts::txtMk,      &PartsRowTexts::txtMdl,
    &PartsRowTexts::txtSrl,     &PartsRowTexts::txtRqst,    &PartsRowTexts::txtVndr,    &PartsRowTexts::txtWhm,
    &PartsRowTexts::txtMthd,    &PartsRowTexts::txtInqDt,   &PartsRowTexts::txtCnfrmd,  &PartsRowTexts::txtExpctd,
    &PartsRowTexts::txtRcvd,    &PartsRowTexts::txtCst,     &PartsRowTexts::txtSld,     &PartsRowTexts::txtCstmr,
    &PartsRowTexts::txtDesc,    &PartsRowTexts::txtInst,    &PartsRowTexts::txtPrtNmbr, &PartsRowTexts::txtAvlblty,
    &PartsRowTexts::txtWhlsl,   &PartsRowTexts::txtRtl,     &PartsRowTexts::txtNts};

} // namespace

void frmPrtsPrcs::setRowTexts(const PartsRowTexts& row)
{
    for (int i = 0; i < BoxCount; ++i)
        boxes[size_t(i)]->setText(row.*RowFields[size_t(i)]);
}

void frmPrtsPrcs::OpenEditRow(int pageLine)
{
    const int line = LinesPerPage * (CurrentPage - 1) + pageLine + 1;
    if (pageLine < 0 || pageLine >= LinesPerPage || line > LineCount())
        return;
    if (editRowShowing() && EditChanged && !RecordEditRow(CurrentLine))
        return;
    if (editRowShowing()) {
        tellFailure(station_.paths.PrtsRqstPath, [&] {
            EraseLineArea(lineY(PageLine));
            DrawListLine(*canvas_, CurrentLine, lineY(PageLine));
        });
    }
    PageLine = pageLine;
    CurrentLine = line;
    LoadEditRow(CurrentLine);
    PlaceEditRow();
    ShowEditRow();
    txtRef->setFocus();
}

void frmPrtsPrcs::MoveEditRow()
{
    const bool recorded = EditChanged && RecordEditRow(PreviousLine);
    PlaceEditRow();
    LoadEditRow(CurrentLine);
    tellFailure(station_.paths.PrtsRqstPath, [&] {
        PartsCatalogOpen open(station_.catalogue);
        const double y = lineY(PreviousPageLine);
        EraseLineArea(y);
        DrawListLine(*canvas_, PreviousLine, y);
        // A later box recorded: its request's first line shows the request fields just written.
        if (recorded && PreviousLine >= 1 && PreviousLine <= LineCount() && Lines[PreviousLine - 1].LineBox >= 2) {
            int first = PreviousLine;
            while (first > 1 && Lines[first - 1].LineBox >= 2)
                --first;
            const int firstPageLine = first - 1 - LinesPerPage * (CurrentPage - 1);
            if (firstPageLine >= 0) {
                EraseLineArea(lineY(firstPageLine));
                DrawListLine(*canvas_, first, lineY(firstPageLine));
            }
        }
    });
    QCoreApplication::processEvents();
}

void frmPrtsPrcs::MoveToNextLine()
{
    moveLine(1);
}

void frmPrtsPrcs::MoveToPreviousLine()
{
    moveLine(-1);
}

void frmPrtsPrcs::moveLine(int step)
{
    bool& busy = step > 0 ? NextLineBusy : PreviousLineBusy;
    if (busy)
        return;
    busy = true;
    const bool withinPage =
        step > 0 ? PageLine < LinesPerPage - 1 && CurrentLine < LineCount() : PageLine > 0;
    const bool pageBeyond = step > 0 ? CurrentPage < PageCount : CurrentPage > 1;
    if (withinPage) {
        PreviousPageLine = PageLine;
        PreviousLine = CurrentLine;
        PageLine += step;
        CurrentLine += step;
        MoveEditRow();
    } else if (pageBeyond) {
        // Across a page boundary the line left is recorded whether or not it changed.
        CurrentPage += step;
        PreviousLine = CurrentLine;
        PageLine = step > 0 ? 0 : LinesPerPage - 1;
        CurrentLine += step;
        RecordEditRow(PreviousLine);
        ShowPage();
        LoadEditRow(CurrentLine);
        PlaceEditRow();
    } else {
        Sound::Beep();
    }
    busy = false;
}

void frmPrtsPrcs::TurnPage(int step)
{
    CurrentPage += step;
    if (CurrentPage < 1) {
        Sound::Beep();
        CurrentPage = 1;
        return;
    }
    if (CurrentPage > PageCount) {
        Sound::Beep();
        CurrentPage = PageCount;
        return;
    }
    if (FileMode == QLatin1String("Archive")) {
        ShowArchivePage();
        return;
    }
    if (editRowShowing()) {
        EditRowPage = CurrentPage - step;
        HideEditRow();
    } else if (EditRowPage != 0 && CurrentPage == EditRowPage) {
        // Back on the row's page: its line is the current one again, whatever was
        // clicked meanwhile.
        CurrentLine = EditRowLine;
        PageLine = EditRowLine - 1 - LinesPerPage * (CurrentPage - 1);
        ShowEditRow();
    }
    ShowPage();
}

PartsRowTexts frmPrtsPrcs::rowTexts() const
{
    PartsRowTexts row;
    for (int i = 0; i < BoxCount; ++i)
        row.*RowFields[size_t(i)] = boxes[size_t(i)]->text();
    return row;
}

bool frmPrtsPrcs::RecordEditRow(int line)
{
    DialogHost& dialogs = *station_.env.dialogs;
    const std::optional<qint32> typed = PartsReferenceInvoice(txtRef->text());
    if (!typed) {
        dialogs.tell(QStringLiteral("The Ref # box must begin with the invoice number the item belongs to (as in "
                                    "34953-2-3).  Nothing has been recorded."));
        return false;
    }
    qint32 invoice = *typed;
    if (invoice != rowLine_.invoice) {
        const QString listed = FormatInvoiceNumber(rowLine_.invoice);
        const QString asked = FormatInvoiceNumber(invoice);
        if (dialogs.message(QStringLiteral("The Ref # box now names invoice ") + asked +
                                QStringLiteral(" in place of invoice ") + listed +
                                QStringLiteral(".  Do you want this item recorded under invoice ") + asked +
                                QStringLiteral("?"),
                            Buttons::YesNo, Icon::Question) != Answer::Yes)
            invoice = rowLine_.invoice;
    }
    const PartsRowTexts row = rowTexts();
    PartsLineRecorded recorded;
    if (!tellFailure(station_.paths.PrtsPrcsPath, [&] { recorded = RecordPartsLine(station_, rowLine_, row, invoice); }))
        return false;
    if (recorded.outcome != PartsLineWrite::Written) {
        dialogs.tell(PartsLineGoneText());
        CreateLineList(false);
        CurrentPage = std::clamp(CurrentPage, 1, PageCount);
        ShowPage();
        return false;
    }
    if (invoice != *typed) {
        filling_ = true;
        txtRef->setText(PartsBoxReference(invoice, rowLine_.requestNumber, rowLine_.LineBox));
        filling_ = false;
    }
    rowLine_.LineRequest = recorded.request;
    rowLine_.LineBoxRecord = recorded.boxRecord;
    rowLine_.invoice = invoice;
    rowLine_.LinePasses = LinePassesView(ViewMode, target_, LineValuesOf(recorded.requestWritten, recorded.boxWritten));
    if (line >= 1 && line <= LineCount()) {
        PartsLine& listed = Lines[line - 1];
        if (listed.LineBox == rowLine_.LineBox && listed.requestNumber == rowLine_.requestNumber)
            listed = rowLine_;
    }
    const PartsHistoryNote note = HistoryNoteOfRecording(recorded, row, *station_.env.clock);
    if (!note.text.isEmpty())
        AddHistoryNote(invoice, note.text, note.status);
    EditChanged = false;
    return true;
}

bool frmPrtsPrcs::DesignateForFax()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (!TrimBlanks(txtInqDt->text()).isEmpty())
        dialogs.tell(QStringLiteral(
            "It looks like a request was already made on this record (there's date info in the inquiry/order box).  "
            "Ordinarily, you should keep the record of your past request and make a new record (Right-Click on the "
            "parent record) for additional requests.  Indicate 'Yes' only if you want to re-designate this record to "
            "show the present request only."));
    if (TrimBlanks(txtRqst->text()).isEmpty()) {
        dialogs.tell(
            QStringLiteral("Sorry, you must specify your request status before designating the item for fax request."));
        PlaceEditRow();
        ShowEditRow();
        txtVndr->setFocus();
        return false;
    }
    const QString vendor = TrimBlanks(txtVndr->text());
    if (FaxCount == 0) {
        if (vendor.isEmpty()) {
            const QString answer =
                dialogs.inputBox(QStringLiteral("Enter a name for the vendor you'll be sending this request to."))
                    .value_or(QString());
            if (answer.isEmpty())
                return false;
            FaxVendor = answer;
        } else {
            FaxVendor = txtVndr->text();
        }
        FaxWhom = txtWhm->text();
    } else if (!vendor.isEmpty() && !EqualsNoCase(vendor, FaxVendor)) {
        if (dialogs.message(QStringLiteral("This item presently indicates ") + vendor +
                                QStringLiteral(" as the vendor of choice.  Do you want to change it to ") + FaxVendor +
                                QStringLiteral("?."),
                            Buttons::YesNoCancel) != Answer::Yes)
            return false;
    }
    if (CurrentLine < 1 || CurrentLine > LineCount())
        return false;
    ++FaxCount;
    FaxMarks.resize(std::max(FaxMarks.size(), Lines.size()), false);
    FaxMarks[CurrentLine - 1] = true;
    ShowPage();
    return true;
}

void frmPrtsPrcs::ShowParentRequest()
{
    frmPrtsRqst& request = PartsRequestFormOf(main_, station_);
    request.Hide();
    request.RequestDisplay(txtRef->text());
    if (request.txtInv->text().isEmpty())
        return;
    request.setLeft(400);
    const double customerBottom = pixelsToTwips(txtCstmr->y() + txtCstmr->height());
    if (customerBottom < Height() / 2)
        request.setTop(customerBottom);
    else
        request.setTop(pixelsToTwips(txtRef->y()) - request.Height());
    request.ShowForKey();
    RequestShownFromHere = true;
}

// ---- The options menu, keys and mouse ----------------------------------------------

namespace {

const QString OptionsHeading = QStringLiteral("P A R T S   O R D E R I N G   A N D   I N Q U I R Y   ");
const QString ArchiveOnly = QStringLiteral("Sorry, the ArchiveFile is for viewing only.  No actions are allowed");

struct OptionLine {
    int digit;
    const char* text;
};
const OptionLine CurrentDisplay[] = {{1, "1. 'A'll items in the file"},
                                     {2, "2. items needing in'Q'uiry/order"},
                                     {3, "3. 'W'aiting for info from supplier"},
                                     {4, "4. awaiting approval from 'C'ustomer"},
                                     {5, "5. 'O'n order, awaiting arrival . . ."},
                                     {6, "6. in need of 'P'ricing by manager"},
                                     {7, "7. item arrived, process 'D'one"}};
const OptionLine ArchiveDisplay[] = {{1, "1. 'F'irst page"}, {2, "2. mi'D'dle page; or"}, {3, "3. 'L'ast page"}};
const OptionLine SearchFor[] = {{8, "8. customer 'N'ame"}, {9, "9. 'I'nvoice number"}, {0, "0. part nu'M'ber"}};

// The digit a key stands for: the top row or the keypad; -1 for any other key.
int digitOfKey(int KeyCode)
{
    if (KeyCode >= vk::key0 && KeyCode <= vk::key0 + 9)
        return KeyCode - vk::key0;
    if (KeyCode >= vk::Numpad0 && KeyCode <= vk::Numpad0 + 9)
        return KeyCode - vk::Numpad0;
    return -1;
}

// The option of the archive menu a key chooses: its digit or letter; -1 for none.
int archiveOptionOfKey(int KeyCode)
{
    const int digit = digitOfKey(KeyCode);
    if (digit >= 0)
        return digit >= 4 && digit <= 7 ? -1 : digit;
    switch (KeyCode) {
    case vk::keyA + ('M' - 'A'): return 0;
    case vk::keyA + ('F' - 'A'): return 1;
    case vk::keyA + ('D' - 'A'): return 2;
    case vk::keyA + ('L' - 'A'): return 3;
    case vk::keyA + ('N' - 'A'): return 8;
    case vk::keyA + ('I' - 'A'): return 9;
    default: return -1;
    }
}

// The view a key of the current file's table chooses.
std::optional<int> viewOfKey(int KeyCode)
{
    if (const int digit = digitOfKey(KeyCode); digit >= 0)
        return digit;
    if (KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25)
        return ViewOfKey(QChar(KeyCode));
    return std::nullopt;
}

} // namespace

void frmPrtsPrcs::ShowOptionsMenu()
{
    if (findWait_) {
        KeyWaitDone = false;
        findWait_->quit();
    }
    lblFind->hide();
    txtFind->hide();
    clearWindow();
    OptionLineTop.fill(0);
    const bool archive = FileMode == QLatin1String("Archive");
    setMainCaption(OptionsHeading + (archive ? QStringLiteral("(ARCHIVED FILE)") : QStringLiteral("(CURRENT FILE)")));
    Canvas& canvas = *canvas_;
    canvas.setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 12, true, false, true});
    canvas.setForeColor(Black);
    canvas.moveTo(5000, 4400);
    canvas.print(QStringLiteral("Choose from among the following options:"));
    canvas.setFontUnderline(false);
    const auto line = [&canvas](double x, const QString& text) {
        canvas.setCurrentX(x);
        canvas.print(text);
    };
    const auto options = [&](const OptionLine* first, const OptionLine* last) {
        for (const OptionLine* option = first; option != last; ++option) {
            OptionLineTop[size_t(option->digit)] = canvas.currentY();
            line(6000, QString::fromLatin1(option->text));
        }
    };
    line(6000, QString());
    line(5500, QStringLiteral("DISPLAY:"));
    if (archive)
        options(std::begin(ArchiveDisplay), std::end(ArchiveDisplay));
    else
        options(std::begin(CurrentDisplay), std::end(CurrentDisplay));
    line(6000, QString());
    line(5500, QStringLiteral("SEARCH FOR:"));
    options(std::begin(SearchFor), std::end(SearchFor));
    canvas.setFont(ListFont);
    OptionsShown = true;
    update();
}

void frmPrtsPrcs::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == vk::F1)
        main_.LeaveFullFormMode();
    if (HandleGlobalKeys(this, KeyCode, Shift))
        return;
    // A running search takes every key.
    if (ArchiveSearchKey(KeyCode)) {
        KeyCode = 0;
        return;
    }
    if (KeyCode == vk::Prior || KeyCode == vk::Next) {
        const int step = KeyCode == vk::Prior ? -1 : 1;
        KeyCode = 0;
        TurnPage(step);
    }
    const bool endedEarly =
        FileMode == QLatin1String("Archive") ? archiveKeys(KeyCode, Shift) : currentKeys(KeyCode, Shift);
    if (endedEarly)
        return;
    if (main_.windowTitle().startsWith(QLatin1String("A L L ")) && FileMode == QLatin1String("Archive"))
        station_.env.dialogs->tell(
            QStringLiteral("In the 'Form_KeyDown' procedure, caught ourselves finishing with \"A L L . . .\" captioned "
                           "above, in spite of 'Archive' as the status."),
            Icon::Exclamation, QStringLiteral("DARN!"));
}

bool frmPrtsPrcs::archiveKeys(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        if (OptionsShown)
            DoExit();
        else
            ShowOptionsMenu();
        return true;
    }
    if (txtFind->isVisible())
        return false;
    const int option = archiveOptionOfKey(KeyCode);
    if (option < 0)
        return false;
    KeyCode = 0;
    const auto search = [this](int view, const QString& caption) {
        setMainCaption(caption);
        ViewMode = view;
        SearchArchive();
    };
    switch (option) {
    case 0:
        search(partsview::FindPartNumber,
               QStringLiteral("Search for a part number (any portion as wanting to match, beginning from left)"));
        break;
    case 8:
        search(partsview::FindCustomer,
               QStringLiteral("Search for a customer name (any portion as wanting to match, beginning from left)"));
        break;
    case 9:
        search(partsview::FindInvoice,
               QStringLiteral("Search for an invoice number (any portion as wanting to match, beginning from left)"));
        break;
    default:
        CurrentPage = option == 1 ? 1 : option == 2 ? std::max(1, PageCount / 2) : PageCount;
        ShowArchivePage();
        break;
    }
    return false;
}

bool frmPrtsPrcs::currentKeys(int& KeyCode, int Shift)
{
    const bool open = editRowShowing();
    const bool ctrl = (Shift & CtrlMask) != 0;
    const bool alt = (Shift & AltMask) != 0;
    DialogHost& dialogs = *station_.env.dialogs;
    if (FaxCount > 0) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            if (open && ctrl)
                designateOpenLine();
            else
                PrintFaxSheet();
        } else if (KeyCode == KeyCodeP) {
            PrintFaxSheet();  // the letter still reaches a box that has the focus
        } else if (KeyCode == vk::Escape) {
            KeyCode = 0;
            if (open) {
                DoExit();
                return true;
            }
            if (dialogs.message(QStringLiteral("Do you wish to un-designate items marked for faxing?"),
                                Buttons::YesNoCancel) == Answer::Yes) {
                FaxCount = 0;
                FaxMarks.fill(false);
                FaxVendor.clear();
                FaxWhom.clear();
                ShowPage();
            }
        }
        return false;
    }
    if (LabelCount >= 1) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            PrintLabels();
        } else if (KeyCode == vk::Escape) {
            KeyCode = 0;
            if (dialogs.message(QStringLiteral("Do you wish to un-designate items marked for labels?"),
                                Buttons::YesNoCancel) == Answer::Yes) {
                LabelCount = 0;
                LabelMarks.fill(false);
                ShowPage();
            }
        }
        return false;
    }
    if (KeyCode == vk::Return && open && alt) {
        KeyCode = 0;
        if (CurrentLine >= 1 && CurrentLine <= LabelMarks.size() && !LabelMarks[CurrentLine - 1]) {
            LabelMarks[CurrentLine - 1] = true;
            ++LabelCount;
        }
        ShowPage();
        return false;
    }
    if (KeyCode == vk::Return && open && ctrl) {
        KeyCode = 0;
        designateOpenLine();
        return true;
    }
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        DoExit();
        return true;
    }
    if ((KeyCode == vk::Up || KeyCode == vk::Down) && !open) {
        const int pageLine = KeyCode == vk::Up ? 0 : LinesPerPage - 1;
        KeyCode = 0;
        if (LineCount() == 0 || OptionsShown)
            Sound::Beep();
        else if (EditChanged && EditRowPage > 0)
            tellEditRowLeftOpen();
        else
            openRowOnPageLine(pageLine);
        return true;
    }
    if (open || txtFind->isVisible())
        return false;
    if (const std::optional<int> view = viewOfKey(KeyCode)) {
        KeyCode = 0;
        if (!settleRow())
            return false;
        ViewMode = *view;
        setMainCaption(ViewCaption());
        StartView();
    }
    return false;
}

void frmPrtsPrcs::designateOpenLine()
{
    if (!DesignateForFax() || !RecordEditRow(CurrentLine))
        return;
    HideEditRow();
    ShowPage();
    setFocus();
}

void frmPrtsPrcs::openRowOnPageLine(int pageLine)
{
    SetPageLine(pageLine);
    LoadEditRow(CurrentLine);
    PlaceEditRow();
    ShowEditRow();
    txtRef->setFocus();
}

void frmPrtsPrcs::tellEditRowLeftOpen()
{
    station_.env.dialogs->tell(QStringLiteral("Sorry, you left the Edit Box open, with changes, on page ") +
                               QString::number(EditRowPage) +
                               QStringLiteral(".  You must go back there and close it before opening it here."));
}

bool frmPrtsPrcs::settleRow()
{
    const bool hidden = !editRowShowing() && EditRowPage > 0;
    if ((editRowShowing() || hidden) && EditChanged && !RecordEditRow(EditRowLine))
        return false;
    EditRowPage = 0;
    return true;
}

void frmPrtsPrcs::SetPageLine(int position)
{
    PreviousPageLine = PageLine;
    PreviousLine = CurrentLine;
    PageLine = position;
    CurrentLine = position + 1 + LinesPerPage * (CurrentPage - 1);
    if (CurrentLine > LineCount()) {
        PageLine -= CurrentLine - LineCount();
        CurrentLine = LineCount();
    }
}

void frmPrtsPrcs::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (OptionsShown) {
        if (X <= 6000 || X >= 11000)
            return;
        for (int n = 0; n <= 9; ++n) {
            const double top = OptionLineTop[size_t(n)];
            if (top > 0 && Y > top && Y < top + 290) {
                int KeyCode = vk::key0 + n;
                Form_KeyDown(KeyCode, 0);
                return;
            }
        }
        return;
    }
    if (FileMode == QLatin1String("Archive")) {
        Sound::Beep();
        dialogs.tell(ArchiveOnly);
        return;
    }
    if (LineCount() == 0) {
        Sound::Beep();
        return;
    }
    const int position = std::clamp(int(std::floor((Y - ListTop) / LineHeight)), 0, LinesPerPage - 1);
    const int held = Shift & (ShiftMask | CtrlMask | AltMask);
    const bool left = Button == 1;
    const bool right = Button == 2;
    if (held == 0 && left) {
        SetPageLine(position);
        if (editRowShowing()) {
            MoveEditRow();
        } else if (EditChanged && EditRowPage > 0) {
            tellEditRowLeftOpen();
            SetPageLine(PreviousPageLine);
        } else {
            LoadEditRow(CurrentLine);
            PlaceEditRow();
            ShowEditRow();
            txtRef->setFocus();
        }
        return;
    }
    const bool rebuilds = (held == 0 && right && X >= 5800) || (held == ShiftMask && (left || right));
    const bool acts = rebuilds || (held == 0 && right) || held == CtrlMask || held == AltMask;
    if (!acts) {
        SetPageLine(position);
        return;
    }
    // The row's edits are kept before the line is acted on; a list rebuilt under it
    // would leave it over another line, so it closes then.
    if (!settleRow())
        return;
    SetPageLine(position);
    if (rebuilds && editRowShowing())
        HideEditRow();
    if (held == 0 && right && X >= 5800) {
        if (dialogs.message(QStringLiteral("Do you wish to create a new Inquiry/Order for this item?"),
                            Buttons::OkCancel) == Answer::Ok)
            AddInquiryBox();
    } else if (held == 0 && right) {
        LoadEditRow(CurrentLine);
        PlaceEditRow();
        ShowParentRequest();
    } else if (held == ShiftMask && left) {
        if (dialogs.message(QStringLiteral("Do you wish to archive overall Request that pertains here?"),
                            Buttons::OkCancel) == Answer::Ok)
            MarkRequestForArchive();
    } else if (held == ShiftMask && right) {
        if (dialogs.message(QStringLiteral("Do you wish to delete this item?"), Buttons::OkCancel) == Answer::Ok)
            DeleteInquiryBox();
    } else if (held == CtrlMask) {
        LoadEditRow(CurrentLine);
        FaxMarks.resize(std::max(FaxMarks.size(), Lines.size()), false);
        if (!FaxMarks[CurrentLine - 1]) {
            DesignateForFax();
        } else {
            FaxMarks[CurrentLine - 1] = false;
            --FaxCount;
            ShowPage();
        }
    } else if (held == AltMask) {
        LabelMarks.resize(Lines.size(), false);
        LabelMarks[CurrentLine - 1] = !LabelMarks[CurrentLine - 1];
        LabelCount += LabelMarks[CurrentLine - 1] ? 1 : -1;
        ShowPage();
    }
}

void frmPrtsPrcs::DoExit()
{
    if (RequestShownFromHere)
        if (Form* request = Form::findLoaded(QStringLiteral("frmPrtsRqst")); request && request->isVisible()) {
            request->Unload();
            return;
        }
    if (editRowShowing()) {
        if (EditChanged) {
            QCoreApplication::processEvents();
            if (!RecordEditRow(CurrentLine))
                return;
        }
        HideEditRow();
        tellFailure(station_.paths.PrtsRqstPath, [&] {
            PartsCatalogOpen open(station_.catalogue);
            DrawListLine(*canvas_, CurrentLine, ListTop + 70 + double(LineHeight) * PageLine);
        });
        update();
        setFocus();
        return;
    }
    if (!OptionsShown || txtFind->isVisible()) {
        if (!settleRow())
            return;
        ShowOptionsMenu();
        return;
    }
    Hide();
    main_.LeaveFullFormMode();
    main_.setWindowTitle(main_.ZeriDudideMode() ? QStringLiteral("Wrenfield, ZeriDudide Mode")
                                                : QStringLiteral("Wrenfield"));
    Unload();
}

void frmPrtsPrcs::RequestDisplay(qint64 requestRecord)
{
    if (!settleRow())
        return;
    if (editRowShowing())
        HideEditRow();
    LoadForMode(QStringLiteral("Current"));
    ViewMode = partsview::FindInvoice;
    CurrentPage = 1;
    Lines.clear();
    tellFailure(station_.paths.PrtsRqstPath, [&] { Lines = PartsLinesOfRequest(station_, requestRecord); });
    if (!Lines.isEmpty())
        target_ = QString::number(Lines.front().invoice);
    FaxMarks = QList<bool>(Lines.size(), false);
    FaxCount = 0;
    LabelMarks = QList<bool>(Lines.size(), false);
    LabelCount = 0;
    PageCount = 1;
    ShowPage();
    OptionsShown = false;
}

// ---- Printing the designated lines -----------------------------------------------

QList<int> frmPrtsPrcs::designatedLines(const QList<bool>& marks) const
{
    QList<int> lines;
    for (int line = 1; line <= LineCount() && line <= marks.size(); ++line)
        if (marks[line - 1])
            lines.append(line);
    return lines;
}

QList<PartsRowTexts> frmPrtsPrcs::loadDesignatedRows(const QList<int>& lines)
{
    QList<PartsRowTexts> rows;
    for (const int line : lines) {
        LoadEditRow(line);
        rows.append(rowTexts());
    }
    return rows;
}

void frmPrtsPrcs::reloadOwnRow(int line, bool hadRow)
{
    if (hadRow)
        LoadEditRow(line);
}

void frmPrtsPrcs::PrintFaxSheet()
{
    if (!settleRow())
        return;
    const bool hadRow = editRowShowing() || EditRowPage > 0;
    const int ownLine = EditRowLine;
    DialogHost& dialogs = *station_.env.dialogs;
    const QList<int> lines = designatedLines(FaxMarks);
    for (;;) {
        if (FaxWhom.isEmpty()) {
            const QString answer =
                dialogs
                    .inputBox(QStringLiteral(
                                  "If wanted, you may enter the name of a person to whom this request should be "
                                  "addressed."),
                              QString(), QStringLiteral("none"))
                    .value_or(QString());
            if (answer.isEmpty())
                return;
            if (!EqualsNoCase(answer, QStringLiteral("None")))
                FaxWhom = answer;
        }
        if (GetPrinter(station_, QStringLiteral("PrintRequestFromPartsProcess")) == QLatin1String("Abort"))
            return;
        const PartsFaxHeading heading{toStoredDate(station_.env.clock->now()), FaxVendor, FaxWhom,
                                      station_.ini.BusinessName, station_.net.BusinessTelephone,
                                      station_.net.BusinessTelephone2};
        const QList<PartsRowTexts> rows = loadDesignatedRows(lines);
        reloadOwnRow(ownLine, hadRow);
        // A printer that cannot be opened has been named to the user; one that fails
        // the document is told here. Either way the user chooses again.
        std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Parts inquiry"));
        if (!printer)
            continue;
        DrawPartsFaxSheet(*printer, heading, rows);
        if (printer->endDoc())
            break;
        dialogs.tell(FaxSheetPrinterText());
    }
    if (dialogs.message(QStringLiteral("Record transmission of request?"), Buttons::YesNoCancel, Icon::Question) !=
        Answer::Yes)
        return;
    const double now = toStoredDate(station_.env.clock->now());
    for (const int line : lines) {
        LoadEditRow(line);
        setRowTexts(FaxTransmissionRow(rowTexts(), FaxVendor, FaxWhom, now));
        // A line that could not be recorded stops the rest: they keep their designations.
        if (!RecordEditRow(line))
            break;
        FaxMarks[line - 1] = false;
        --FaxCount;
    }
    if (FaxCount <= 0) {
        FaxCount = 0;
        FaxMarks.fill(false);
        FaxVendor.clear();
        FaxWhom.clear();
    }
    reloadOwnRow(ownLine, hadRow);
    ShowPage();
}

void frmPrtsPrcs::PrintLabels()
{
    if (!settleRow())
        return;
    const bool hadRow = editRowShowing() || EditRowPage > 0;
    const int ownLine = EditRowLine;
    const QList<int> lines = designatedLines(LabelMarks);
    PartLabelArrays labels;
    for (const PartsRowTexts& row : loadDesignatedRows(lines))
        AppendPartsOrderLabel(labels, row);
    reloadOwnRow(ownLine, hadRow);
    if (!lines.isEmpty())
        main_.formRequests().printPartLabels(station_, this, qint16(lines.size()), labels);
    LabelCount = 0;
    LabelMarks.fill(false);
    ShowPage();
}

// ---- The boxes -------------------------------------------------------------------

void frmPrtsPrcs::focusBox(int index, bool caretAtEnd)
{
    QLineEdit* box = boxes[size_t(index)];
    box->setFocus();
    box->setCursorPosition(caretAtEnd ? int(box->text().size()) : 0);
}

void frmPrtsPrcs::box_KeyDown(int index, int& KeyCode, int Shift)
{
    if (Shift != 0)
        return;
    const BoxSpec& spec = Boxes[index];
    QLineEdit* box = boxes[size_t(index)];
    int way = None;
    bool caretAtEnd = false;
    switch (KeyCode) {
    case vk::Left:
        if (box->cursorPosition() != 0 || box->hasSelectedText())
            return;
        way = spec.left_;
        caretAtEnd = true;
        break;
    case vk::Right:
        if (box->cursorPosition() != box->text().size() || box->hasSelectedText())
            return;
        way = spec.right_;
        break;
    case vk::Up:
        way = spec.up;
        break;
    case vk::Down:
        way = spec.down;
        break;
    default:
        return;
    }
    KeyCode = 0;
    if (way == LineAbove)
        MoveToPreviousLine();
    else if (way == LineBelow)
        MoveToNextLine();
    else if (way >= 0)
        focusBox(way, caretAtEnd);
}

void frmPrtsPrcs::box_KeyPress(int index, int& KeyAscii)
{
    QLineEdit* box = boxes[size_t(index)];
    if (KeyAscii == ' ' && (index == B::Inst || index == B::Rqst || index == B::Mthd)) {
        KeyAscii = 0;
        if (index == B::Inst)
            box->setText(rotated(StatusRotation, box->text(), StatusRotation.front()));
        else if (index == B::Rqst)
            box->setText(rotated(InstructionRotation, box->text(), InstructionRotation.back()));
        else
            box->setText(rotated(MethodRotation, box->text(), MethodRotation.front()));
        return;
    }
    if ((index == B::Mdl || index == B::Srl) && ProgramKeyboardState().UpperCaseEntry() && KeyAscii >= 'a' &&
        KeyAscii <= 'z')
        KeyAscii -= 32;
    // The method box stops taking characters at 5 (its words are put in whole).
    if (index == B::Mthd && KeyAscii >= 32 && !box->hasSelectedText() && box->text().size() >= Boxes[B::Mthd].maxLength)
        KeyAscii = 0;
}

void frmPrtsPrcs::box_Change(int index)
{
    EditChanged = true;
    if (filling_)
        return;
    QLineEdit* box = boxes[size_t(index)];
    const QString text = box->text();
    const ProgramClock& clock = *station_.env.clock;
    QString replacement;
    if (index == B::Mthd && text.size() == 1) {
        static const QString letters = QStringLiteral("VFLI");
        if (letters.contains(text.toUpper()))
            replacement = GetContactModeName(text);
    } else if (index == B::InqDt && EqualsNoCase(text, QStringLiteral("now"))) {
        replacement = FormatShortDateTime(toStoredDate(clock.now()));
    } else if ((index == B::Cnfrmd || index == B::Rcvd) && EqualsNoCase(text, QStringLiteral("now"))) {
        replacement = FormatShortDate(toStoredDate(clock.today()));
    } else if (index == B::Expctd && text.size() > 1 && text.endsWith(QLatin1Char('d'), Qt::CaseInsensitive)) {
        const QString days = text.left(text.size() - 1);
        if (IsWholeNumber(days))
            replacement = FormatShortDate(toStoredDate(clock.today().addDays(qint64(LeadingNumberValue(days)))));
    }
    if (!replacement.isEmpty()) {
        box->setText(replacement);
        box->setCursorPosition(int(replacement.size()));
    }
}

void frmPrtsPrcs::box_LostFocus(int index)
{
    if (index == B::Mdl || index == B::Srl)
        ProgramKeyboardState().setUpperCaseEntry(false);
    if (!isDateBox(index) || dateCheckRunning_)
        return;
    QLineEdit* box = boxes[size_t(index)];
    // Only a move to another control of this window leaves the box: the focus going to
    // a message box or another window is no leave, so the check never holds the focus
    // against its own message.
    QWidget* now = QApplication::focusWidget();
    if (!box->isVisible() || !now || now->window() != window() || now == box)
        return;
    const QString text = TrimBlanks(box->text());
    if (text.isEmpty() || PartsBoxDate(text, *station_.env.clock))
        return;
    dateCheckRunning_ = true;
    station_.env.dialogs->tell(DateMessage);
    dateCheckRunning_ = false;
    // Back once the focus change under way is done.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

frmPrtsPrcs& PartsOrderingFormOf(MainWindow& main, Station& station)
{
    if (auto* form = qobject_cast<frmPrtsPrcs*>(Form::findLoaded(QStringLiteral("frmPrtsPrcs"))))
        return *form;
    auto* form = new frmPrtsPrcs(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(form, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setObjectName(QStringLiteral("frmPrtsPrcs_frame"));
    QObject::connect(form, &Form::unloaded, sub, &QObject::deleteLater);
    form->setFixedSize(twipsToPixels(frmPrtsPrcs::FormWidth), twipsToPixels(frmPrtsPrcs::FormHeight));
    sub->setFixedSize(form->size());
    sub->move(0, 0);
    form->Hide();
    sub->hide();
    return *form;
}

} // namespace wf
