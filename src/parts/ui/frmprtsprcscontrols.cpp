// The parts ordering window: its column headings and the edit row's boxes, built and
// placed, with the keys, changes and focus of the boxes.
#include "parts/ui/frmprtsprcs.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace wf {

namespace {

const QString WindowCaption = QStringLiteral("Parts Ordering and Inquiry");
const QString DateMessage = QStringLiteral("Sorry, you are not allowed to leave any text in that box except a valid date.");
// Shown over the headings that ToolTipSelfExplanatory lists, in place of a tip of their own.
const QString SelfExplanatory = QStringLiteral("Self-explanatory");

using W = frmPrtsPrcs;

// The labels' backgrounds, light shades of their groups' colours (Windows colour numbers).
constexpr qint64 LightGreen = 0x80FF80;   // 128, 255, 128
// Windows colour numbers keep red in the low byte and blue in the high one, the reverse of the
// usual web order: 0x80FFFF is blue 128, green 255, red 255, which makes yellow.
constexpr qint64 LightYellow = 0x80FFFF;  // 255, 255, 128
constexpr qint64 Pink = 0xFF80FF;         // 255, 128, 255
constexpr qint64 LightCyan = 0xFFFF80;    // 128, 255, 255

// An arrow's way out of a box: another box, the line above or below, or nothing.
constexpr int None = -1;
// The two line moves and None are negative so that they cannot be mistaken for a box index;
// box_KeyDown takes a value of 0 or more as a box to focus.
constexpr int LineAbove = -2;
constexpr int LineBelow = -3;

// One box of the edit row together with its heading label. Positions and widths are in twips, and
// the same left and width serve the label and the box, which keeps a column aligned with its
// heading.
struct BoxSpec {
    const char* name;
    const char* label;
    int row;  // 1 upper, 2 lower
    // Neighbours overlap by 15 twips so that their frames share an edge: txtRef runs from 0 to 915
    // while txtAppl starts at 900.
    int left;
    int width;
    // For txtMthd the limit of 5 is applied in box_KeyPress and not through setMaxLength, which
    // would also cut a word put in by the program: "InPrsn" would end as "InPrs".
    int maxLength;  // 0: no limit
    qint64 textColour;
    qint64 labelColour;
    bool bold;
    // Null leaves the heading without a tip, unless the box's name is in ToolTipSelfExplanatory.
    const char* tip;
    // Where each arrow leads: a Box index, or None, LineAbove or LineBelow. The underscores keep
    // the first two apart from the position called left.
    int left_, right_, up, down;  // the arrow table
};

using B = frmPrtsPrcs::Box;

// The entries must stand in the order of the Box values, because the code finds a box's entry by
// its index. The arrow targets need not mirror each other: Down from txtAppl, txtMk, txtMdl and
// txtSrl leads to txtDesc, but Up from txtDesc leads to txtMk.
const BoxSpec Boxes[frmPrtsPrcs::BoxCount] = {
    {"txtRef", "Ref #", 1, 0, 915, 10, W::Green, LightGreen, true,
     "A unique number to identify the request, begins with Inv # from applicable job", None, B::Appl, LineAbove,
     B::Cstmr},
    {"txtAppl", "ItemTp", 1, 900, 915, 12, W::Green, LightGreen, true, "Kind of machine on which the part will go", B::Ref,
     B::Mk, LineAbove, B::Desc},
    {"txtMk", "ItemMk", 1, 1800, 915, 12, W::Green, LightGreen, true, "Make of the machine", B::Appl, B::Mdl, LineAbove,
     B::Desc},
    {"txtMdl", "Model #", 1, 2700, 1545, 14, W::Green, LightGreen, true, nullptr, B::Mk, B::Srl, LineAbove, B::Desc},
    {"txtSrl", "Other #", 1, 4230, 1635, 14, W::Green, LightGreen, true,
     "Serial or other identifying number that may be useful to order", B::Mdl, B::Rqst, LineAbove, B::Desc},
    {"txtRqst", "Rqst", 1, 5850, 915, 11, W::Olive, LightYellow, false,
     "Instructions to supplier re whether request is P&A ONLY,  SHIP IF I/S, or SHIP OR B/O (use spacebar to rotate "
     "between options, switch to DORMANT if wanting to close out request w/o other action) ",
     B::Srl, B::Vndr, LineAbove, B::PrtNmbr},
    {"txtVndr", "Vendor", 1, 6750, 1005, 8, W::Olive, LightYellow, false,
     "Indicates the supplier to whom request was (or will be) sent", B::Rqst, B::Whm, LineAbove, B::PrtNmbr},
    {"txtWhm", "Whom", 1, 7740, 1005, 6, W::Olive, LightYellow, false,
     "Indicates particular person (if any) to whom the request will be sent", B::Vndr, B::Mthd, LineAbove, B::Avlblty},
    {"txtMthd", "Mthd", 1, 8730, 555, 5, W::Olive, LightYellow, false,
     "Indicates whether request made by 'Fax' or 'Voice' communication (type 'F' or 'V\" depending on which is "
     "applicable)",
     B::Whm, B::InqDt, LineAbove, B::Avlblty},
    {"txtInqDt", "Date/Tm", 1, 9270, 1545, 20, W::Olive, LightYellow, false,
     "Indicates the date and time the request was made", B::Mthd, B::Cnfrmd, LineAbove, B::Whlsl},
    {"txtCnfrmd", "Confirmed", 1, 10800, 1005, 8, W::Purple, Pink, true,
     "Use this space to indicate the date (if any) on which you confirmed your order with the supplier", B::InqDt,
     B::Expctd, LineAbove, B::Nts},
    {"txtExpctd", "Expected", 1, 11790, 1005, 8, W::Purple, Pink, true,
     "Here indicate the date by which were expecting to receive the part (type \"now\" and the present date will "
     "insert for you)",
     B::Cnfrmd, B::Rcvd, LineAbove, B::Nts},
    {"txtRcvd", "Received", 1, 12780, 1005, 8, W::Purple, Pink, true,
     "Use this space, after the part comes in, to indicate that in fact you've received it (type \"now\" and the "
     "present date will insert for you)",
     B::Expctd, B::Cst, LineAbove, B::Nts},
    {"txtCst", "$ Cost", 1, 13770, 825, 7, W::Purple, Pink, true,
     "Use this space to indicate the actual cost (including shipping) by the time you received the item", B::Rcvd,
     B::Sld, LineAbove, B::Nts},
    {"txtSld", "$ Sold", 1, 14580, 825, 7, W::Purple, Pink, true,
     "Use this space to indicate the price that you intend to charge your customer", B::Cst, None, LineAbove, B::Nts},
    {"txtCstmr", "Cstmr Nm", 2, 0, 1275, 15, W::Green, LightGreen, true, nullptr, None, B::Desc, B::Ref, LineBelow},
    {"txtDesc", "Part Description", 2, 1260, 3795, 64, W::Green, LightGreen, true, nullptr, B::Cstmr, B::Inst, B::Mk,
     LineBelow},
    {"txtInst", "Instr", 2, 5040, 825, 0, W::Green, LightGreen, true,
     "for indicating whether the item is DEFINITEly wanted, if it's TENTATIVE depending on price, since APPROVED, or "
     "since DECLINED (use spacebar to rotate between options)",
     B::Desc, B::PrtNmbr, B::Srl, LineBelow},
    {"txtPrtNmbr", "Part #", 2, 5850, 1905, 18, W::Teal, LightCyan, false, nullptr, B::Inst, B::Avlblty, B::Rqst,
     LineBelow},
    {"txtAvlblty", "Avlblty", 2, 7740, 1455, 10, W::Teal, LightCyan, false,
     "Use this space to indicate whether supplier has item in stock (\"i/s\"), whether it's special order (\"s/o\"), "
     "on backorder (\"b/o\"), predicted arrival date, etc.",
     B::PrtNmbr, B::Whlsl, B::Whm, LineBelow},
    {"txtWhlsl", "$ whlsl", 2, 9180, 825, 7, W::Teal, LightCyan, false,
     "Use this space to indicate your cost, as reported by the supplier", B::Avlblty, B::Rtl, B::InqDt, LineBelow},
    {"txtRtl", "$ retail", 2, 9990, 825, 7, W::Teal, LightCyan, false,
     "Use this space to indicate the suggested retail price (if any), as reported by the supplier", B::Whlsl, B::Nts,
     B::InqDt, LineBelow},
    {"txtNts", "-  -  Notes  -  -", 2, 10800, 4605, 62, W::Purple, Pink, true, nullptr, B::Rtl, None, B::Cnfrmd,
     LineBelow},
};

// The order ShowEditRow makes the boxes visible in.
constexpr int ShowOrder[frmPrtsPrcs::BoxCount] = {B::Ref,   B::Appl,   B::Mk,     B::Mdl,     B::Srl,    B::Rqst,
                                                  B::Vndr,  B::Whm,    B::Mthd,   B::InqDt,   B::Cstmr,  B::Desc,
                                                  B::Inst,  B::PrtNmbr, B::Avlblty, B::Whlsl, B::Rtl,    B::Cnfrmd,
                                                  B::Expctd, B::Rcvd,  B::Cst,    B::Sld,     B::Nts};

// Matched by box name, not by label name. These four have a null tip in the table; txtNts has one
// too but is not listed, so its heading shows no tip.
const char* const ToolTipSelfExplanatory[] = {"txtMdl", "txtCstmr", "txtDesc", "txtPrtNmbr"};

// The space bar's rotations: each value leads to the next; any other text to the last.
const QStringList StatusRotation = {QStringLiteral("Tentative"), QStringLiteral("Approved"),
                                    QStringLiteral("Declined"), QStringLiteral("Definite")};
// box_KeyPress passes the last entry as the fallback here, so a space in an empty txtRqst gives
// "Dormant", and the next space wraps round to "Ship if I/S".
const QStringList InstructionRotation = {QStringLiteral("Ship if I/S"), QStringLiteral("Ship or b/o"),
                                         QStringLiteral("P&A Only"), QStringLiteral("Will Call"),
                                         QStringLiteral("Dormant")};
// An empty or unknown text starts this rotation at its first entry, "Fax".
const QStringList MethodRotation = {QStringLiteral("Fax"), QStringLiteral("Voice"), QStringLiteral("Lmor"),
                                    QStringLiteral("InPrsn")};

// Gives the entry after the one that matches the text, ignoring case and outer blanks, and wraps
// at the end. With the status words, "approved " gives "Declined", and "Definite" at index 3 gives
// (3 + 1) % 4 = 0, "Tentative". Text that matches no entry gives the fallback.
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

// The size is set with setPointSizeF because sizes such as 8.25 and 9.75 are not whole points,
// which the QFont constructor's size argument would need.
QFont orderingFont(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The boxes whose text box_LostFocus checks as a date when the focus moves on.
bool isDateBox(int index)
{
    return index == B::InqDt || index == B::Cnfrmd || index == B::Expctd || index == B::Rcvd;
}

} // namespace

// The boxes must be built before the loop that hides them, since buildControls fills the boxes
// array. They stay hidden until ShowEditRow.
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
    // The window can hold the focus itself, by Tab or by a click, so it goes on receiving keys
    // while the edit row is hidden.
    setFocusPolicy(Qt::StrongFocus);
    // Runs Form_KeyDown and then decides whether the character belonging to the same key press is
    // to be dropped. Form_KeyDown reports a key as taken by setting KeyCode to 0, so the original
    // code is kept aside first for comparison.
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        const int pressed = KeyCode;
        // The handling can end in Unload. If the window is destroyed by that, the guard turns null
        // and the member below must not be touched.
        const QPointer<frmPrtsPrcs> alive(this);
        Form_KeyDown(KeyCode, Shift);
        if (!alive)
            return;
        // A key the window took types nothing either: its handling may have moved the
        // focus (a row closed), and the character must not reach the window again.
        swallowCharacter_ = pressed != 0 && KeyCode == 0;
    };
    // Esc has the same number as a key code and as a character, so one constant serves for both.
    formEvents().keyPress = [this](int& KeyAscii) {
        if (KeyAscii == vk::Escape || swallowCharacter_)
            KeyAscii = 0;
        // The mark covers one character. A key that types nothing, such as Page Up, may leave it
        // set, but the next key down assigns it afresh before its own character arrives.
        swallowCharacter_ = false;
    };
}

// A wait still running on behalf of this window is told to quit, so that it does not go on after
// the window is gone.
frmPrtsPrcs::~frmPrtsPrcs()
{
    if (findWait_)
        findWait_->quit();
    if (searchWait_)
        searchWait_->quit();
}

// Creates the child controls once, as children of the window, which therefore owns and deletes
// them. The headings fill three strips from the top: groups at 0, upper labels at 270 and lower
// labels at 510, each overlapping the next by 15 twips.
void frmPrtsPrcs::buildControls()
{
    // Makes one group heading, white on the group's colour, and returns the label so that the
    // caller can name it.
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

    // Label and box come from the same entry. The index is captured by value in the handlers, so
    // one set of box_ methods can serve the whole row and still know which box called.
    for (int i = 0; i < BoxCount; ++i) {
        const BoxSpec& spec = Boxes[i];
        const QString name = QString::fromLatin1(spec.name);
        auto* label = new QLabel(QString::fromLatin1(spec.label), this);
        // Dropping the first three letters turns txtRef into lblRef.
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
        // A first position on the top list line, with the lower boxes 285 twips down, one box
        // height. PlaceEditRow moves them to the chosen line later.
        placeTwips(box, spec.left, ListTop + (spec.row == 2 ? 285 : 0), spec.width, 285);
        boxes[size_t(i)] = box;
        on(box).keyDown = [this, i](int& KeyCode, int Shift) { box_KeyDown(i, KeyCode, Shift); };
        on(box).keyPress = [this, i](int& KeyAscii) { box_KeyPress(i, KeyAscii); };
        on(box).change = [this, i] { box_Change(i); };
        on(box).lostFocus = [this, i] { box_LostFocus(i); };
        // Upper-case entry is a state of the program's keyboard and not of the box, so
        // box_LostFocus has to switch it off again when either box is left.
        if (i == B::Mdl || i == B::Srl)
            on(box).gotFocus = [] { ProgramKeyboardState().setUpperCaseEntry(true); };
        // A double click or the right button, number 2, on the reference opens the request that
        // the line belongs to.
        if (i == B::Ref) {
            on(box).dblClick = [this] { ShowParentRequest(); };
            on(box).mouseDown = [this](int Button, int, double, double) {
                if (Button == 2)
                    ShowParentRequest();
            };
        }
    }
    // Second names for the widgets already held in boxes, not further controls. They can be set
    // only after the loop has filled the array.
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

    // The search prompt and its field lie over the middle of the form and stay hidden here. The
    // field has its own key handler, apart from the edit row's arrow table.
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

    // Takes the rightmost 255 twips from the top of the list down to the bottom edge. Scrolling
    // asks for a repaint and loads nothing here.
    vsbArchive = new QScrollBar(Qt::Vertical, this);
    vsbArchive->setObjectName(QStringLiteral("vsbArchive"));
    placeTwips(vsbArchive, FormWidth - 255, ListTop, 255, FormHeight - ListTop);
    vsbArchive->hide();
    connect(vsbArchive, &QScrollBar::valueChanged, this, [this] { update(); });
}

// ---- Placing and showing the edit row ---------------------------------------------

void frmPrtsPrcs::PlaceEditRow()
{
    // PageLine counts from 0 at the top of the page, so it must be set, by SetPageLine for
    // instance, before the row is placed. Showing is left to ShowEditRow.
    for (int i = 0; i < BoxCount; ++i) {
        const BoxSpec& spec = Boxes[i];
        placeTwips(boxes[size_t(i)], spec.left, ListTop + double(LineHeight) * PageLine + (spec.row == 2 ? 285 : 0),
                   spec.width, 285);
    }
}

void frmPrtsPrcs::ShowEditRow()
{
    // A value above 0 means that the row was left open on that page and is now out of sight. Once
    // the row is visible again that no longer holds.
    EditRowPage = 0;
    for (const int index : ShowOrder)
        boxes[size_t(index)]->show();
}

// ---- The boxes -------------------------------------------------------------------

void frmPrtsPrcs::focusBox(int index, bool caretAtEnd)
{
    // The caret is set after the focus. It goes to the end when the user enters from the right
    // with the Left key, so that movement continues as if the boxes were one line of text.
    QLineEdit* box = boxes[size_t(index)];
    box->setFocus();
    box->setCursorPosition(caretAtEnd ? int(box->text().size()) : 0);
}

void frmPrtsPrcs::box_KeyDown(int index, int& KeyCode, int Shift)
{
    // Arrows with Shift, Ctrl or Alt stay with the line edit, which uses them to select or to jump
    // by words.
    if (Shift != 0)
        return;
    const BoxSpec& spec = Boxes[index];
    QLineEdit* box = boxes[size_t(index)];
    int way = None;
    bool caretAtEnd = false;
    switch (KeyCode) {
    case vk::Left:
        // Left leaves the box only from the very start and with nothing selected; otherwise the
        // box handles the key itself. In txtMdl with the caret at 0, Left goes to the end of
        // txtMk.
        if (box->cursorPosition() != 0 || box->hasSelectedText())
            return;
        way = spec.left_;
        caretAtEnd = true;
        break;
    case vk::Right:
        // The mirror case: Right leaves only from behind the last character, and the next box is
        // entered at its start.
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
    // The arrow counts as used even when the table says None, as for Left in txtRef: no branch
    // below applies and the caret stays where it is.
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
    // In these three boxes the space bar picks the next word, so the space itself is dropped and
    // cannot be typed into them.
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
    // Characters are changed before they reach the box: 'a' is 97 and becomes 65, 'A'. Letters
    // outside a to z pass as they are.
    if ((index == B::Mdl || index == B::Srl) && ProgramKeyboardState().UpperCaseEntry() && KeyAscii >= 'a' &&
        KeyAscii <= 'z')
        KeyAscii -= 32;
    // The method box stops taking characters at 5 (its words are put in whole).
    if (index == B::Mthd && KeyAscii >= 32 && !box->hasSelectedText() && box->text().size() >= Boxes[B::Mthd].maxLength)
        KeyAscii = 0;
}

void frmPrtsPrcs::box_Change(int index)
{
    // Set before the filling_ test, so a fill by the program marks the row as changed too; code
    // that loads the row has to clear the flag afterwards if it is to count as unchanged.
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
        // The inquiry box records the time as well; the confirmed and received boxes take the date
        // alone.
        replacement = FormatShortDateTime(toStoredDate(clock.now()));
    } else if ((index == B::Cnfrmd || index == B::Rcvd) && EqualsNoCase(text, QStringLiteral("now"))) {
        replacement = FormatShortDate(toStoredDate(clock.today()));
    } else if (index == B::Expctd && text.size() > 1 && text.endsWith(QLatin1Char('d'), Qt::CaseInsensitive)) {
        // A count of days followed by d becomes a date that far ahead: "10d" typed on the 3rd
        // gives the 13th. A lone "d" is too short, and text such as "Wed" fails the whole number
        // test and stays.
        const QString days = text.left(text.size() - 1);
        if (IsWholeNumber(days))
            replacement = FormatShortDate(toStoredDate(clock.today().addDays(qint64(LeadingNumberValue(days)))));
    }
    if (!replacement.isEmpty()) {
        // Setting the text can bring control back into this method, but with the finished date or
        // word, which matches none of the shortcuts. The caret goes to the end so that typing can
        // go on.
        box->setText(replacement);
        box->setCursorPosition(int(replacement.size()));
    }
}

void frmPrtsPrcs::box_LostFocus(int index)
{
    // Done before the early returns below, since neither of these boxes is a date box and
    // upper-case entry would otherwise stay on.
    if (index == B::Mdl || index == B::Srl)
        ProgramKeyboardState().setUpperCaseEntry(false);
    // The message shown below takes the focus itself, so the flag keeps a second check from
    // starting while the first is still on screen.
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
    // An empty box is allowed; other text must be readable by PartsBoxDate. Text that is refused
    // is left as typed, for the user to correct.
    if (text.isEmpty() || PartsBoxDate(text, *station_.env.clock))
        return;
    dateCheckRunning_ = true;
    station_.env.dialogs->tell(DateMessage);
    dateCheckRunning_ = false;
    // Back once the focus change under way is done.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

} // namespace wf
