/*
 * Builds the quick-entry editing form in code, moves one template between its file and the boxes,
 * and steers the keyboard among them. The constructor makes the controls but reads nothing;
 * LoadTemplate must follow, because it fills the boxes and settles AddingNew, which Command1_Click
 * later uses to choose between adding and replacing. On Okay, RecordFromBoxes gathers and checks
 * the entries, the record is written, the callback runs and the form unloads. The order of
 * blockBoxes ties the ten customer and location boxes to the record's block texts, both in loading
 * and in writing.
 */
#include "callsheets/ui/frmqceedit.h"

#include "callsheets/callsheetfields.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace wf {

namespace {

const QColor CustomerText(0, 0, 255);
const QColor LocationText(128, 0, 0);
const QColor AbbreviationText(0, 128, 0);
const QString BoxFontName = QStringLiteral("Courier New");
constexpr double BoxFontSize = 9.75;
constexpr double AbbreviationFontSize = 18;
// Inclusive limit: an amount of 500 passes and 500.01 is refused. AmountRangeText spells out the
// same range, so change both together.
constexpr double HighestAmount = 500;

const QString HvcCaption = QStringLiteral(
    "HVC Abbreviation -- for 'HighVolumeClient'.  This is the place to insert a two or three-character "
    "abbreviation, if you want it automatically substituted for the full CustomerName in places such as the "
    "DispatchMap and SalesJournal.  Also results in non-inclusion in the normal DunningList, and other special "
    "treatment that's typically prefered for those few clients that you may invoice scores or hundreds of times "
    "each year.  Leave blank to avoid such specialized treatment.");
const QString AmountRangeText = QStringLiteral(
    "The default amounts for S.Call and Labor must be between 0 and 500.  Please correct the amount shown.");

void setTextColour(QWidget* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

// The typewriter hint lets Qt fall back to another fixed-pitch font where the mapped family is not
// installed.
QFont fixedFont(double size)
{
    QFont font(mapFontFamily(BoxFontName));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(size);
    return font;
}

// The amount as the editor shows it: empty for none.
QString shownAmount(Currency amount)
{
    // Zero and no amount are the same thing here, so a stored zero comes back as an empty box.
    return amount.units == 0 ? QString() : CurrencyShortText(amount);
}

} // namespace

// The boxes stay empty and AddingNew stays true until LoadTemplate runs; an Okay before that would
// add a record instead of replacing editRecord.
frmQCEEdit::frmQCEEdit(Station& station, qint64 editRecord, std::function<void()> written, QWidget* parent)
    : Form(parent)
    , QuickEntryEditRecord(editRecord)
    , station_(station)
    , written_(std::move(written))
{
    setObjectName(QStringLiteral("frmQCEEdit"));
    setCaption(QStringLiteral("Quick Entries (Editing)"));
    buildControls();
    // The two key handlers work for the whole form: they look up the focused control themselves
    // and set the key to 0 when they have dealt with it.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
}

void frmQCEEdit::buildControls()
{
    // `box` points at the form's own member pointer, so the loop below can both create the control
    // and store it in its member. Positions and widths are in twips, 1440 to the inch.
    struct BoxSpec {
        QLineEdit** box;
        const char* name;
        int length;
        double left, top, width;
        const QColor* colour;
    };
    // Lines within a block are 315 twips apart (120, 435, 750, 1065). The second telephone starts
    // at 2100, which is 120 + 1900 plus a gap of 80. The lengths also decide when Form_KeyPress
    // starts overtyping, so they do more than limit the input.
    const BoxSpec boxes[] = {
        {&txtCstmrNm, "txtCstmrNm", 50, 120, 120, 7200, &CustomerText},
        {&txtCstmrAddrs, "txtCstmrAddrs", 38, 120, 435, 5600, &CustomerText},
        {&txtCstmrCty, "txtCstmrCty", 38, 120, 750, 5600, &CustomerText},
        {&txtCstmrTel1, "txtCstmrTel1", 12, 120, 1065, 1900, &CustomerText},
        {&txtCstmrTel2, "txtCstmrTel2", 12, 2100, 1065, 1900, &CustomerText},
        {&txtLctnNm, "txtLctnNm", 50, 120, 1500, 7200, &LocationText},
        {&txtLctnAddrs, "txtLctnAddrs", 38, 120, 1815, 5600, &LocationText},
        {&txtLctnCty, "txtLctnCty", 38, 120, 2130, 5600, &LocationText},
        {&txtLctnTel1, "txtLctnTel1", 12, 120, 2445, 1900, &LocationText},
        {&txtLctnTel2, "txtLctnTel2", 12, 2100, 2445, 1900, &LocationText},
    };
    for (const BoxSpec& b : boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setMaxLength(b.length);
        box->setFont(fixedFont(BoxFontSize));
        setTextColour(box, *b.colour);
        placeTwips(box, b.left, b.top, b.width, 300);
        *b.box = box;
    }

    lblHWA = new QLabel(HvcCaption, this);
    lblHWA->setObjectName(QStringLiteral("lblHWA"));
    lblHWA->setWordWrap(true);
    placeTwips(lblHWA, 120, 2820, 7000, 1440);
    txtHWA = new QLineEdit(this);
    txtHWA->setObjectName(QStringLiteral("txtHWA"));
    // With this length set, the abbreviation box overtypes when full, just as the ten block boxes
    // do.
    txtHWA->setMaxLength(QuickEntryRecord::HvcAbbreviationWidth);
    txtHWA->setFont(fixedFont(AbbreviationFontSize));
    setTextColour(txtHWA, AbbreviationText);
    placeTwips(txtHWA, 7320, 3240, 1080, 560);

    lblServicerID = new QLabel(QStringLiteral("Servicer ID Number (i.e., the number or code, if any, by which this "
                                              "client identifies you)"),
                               this);
    lblServicerID->setObjectName(QStringLiteral("lblServicerID"));
    lblServicerID->setWordWrap(true);
    placeTwips(lblServicerID, 120, 4380, 5800, 420);
    // No maximum length is set here, nor on the state number and the two amounts; Form_KeyPress
    // leaves these four out by name.
    txtServicerID = new QLineEdit(this);
    txtServicerID->setObjectName(QStringLiteral("txtServicerID"));
    placeTwips(txtServicerID, 6060, 4440, 2340, 300);
    lblStateID = new QLabel(QStringLiteral("Servicer State Number (i.e., the number or code, if any, by which this "
                                           "client identifies your region)"),
                            this);
    lblStateID->setObjectName(QStringLiteral("lblStateID"));
    lblStateID->setWordWrap(true);
    placeTwips(lblStateID, 120, 4860, 5800, 420);
    txtStateID = new QLineEdit(this);
    txtStateID->setObjectName(QStringLiteral("txtStateID"));
    placeTwips(txtStateID, 6060, 4920, 2340, 300);

    chkSubstitute = new QCheckBox(QStringLiteral("Substitute this name for Own company name in Narda form"), this);
    chkSubstitute->setObjectName(QStringLiteral("chkSubstitute"));
    placeTwips(chkSubstitute, 120, 5340, 7000, 300);

    Frame1 = new QGroupBox(QStringLiteral("Default amounts, if any, for S.Call and Labor amount"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 5760, 4800, 780);
    // A child of Frame1, as is txtLabor, so its position counts from the frame's corner and not
    // the form's.
    txtScall = new QLineEdit(Frame1);
    txtScall->setObjectName(QStringLiteral("txtScall"));
    placeTwips(txtScall, 240, 330, 1800, 300);
    txtLabor = new QLineEdit(Frame1);
    txtLabor->setObjectName(QStringLiteral("txtLabor"));
    placeTwips(txtLabor, 2640, 330, 1800, 300);

    Command1 = new QPushButton(QStringLiteral("Okay"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(Command1, 5160, 5940, 1500, 480);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    placeTwips(Command2, 6840, 5940, 1500, 480);
    on(Command1).click = [this] { Command1_Click(); };
    on(Command2).click = [this] { Command2_Click(); };
}

// LoadTemplate and RecordFromBoxes index this list up to BlockTextCount against the record's
// texts. A box added, dropped or moved here without the same change in the record would put texts
// in the wrong fields or read past the end.
std::vector<QLineEdit*> frmQCEEdit::blockBoxes() const
{
    return {txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtCstmrTel1, txtCstmrTel2,
            txtLctnNm,  txtLctnAddrs,  txtLctnCty,  txtLctnTel1,  txtLctnTel2};
}

// An unreadable file is reported and then handled like a number with no record: the boxes stay
// empty and AddingNew is true.
void frmQCEEdit::LoadTemplate()
{
    std::optional<QuickEntryRecord> record;
    try {
        record = ReadQuickEntry(station_, QuickEntryEditRecord);
    } catch (const FileError& e) {
        station_.env.dialogs->tell(QStringLiteral("Your QuickEntries file could not be read: error # ") +
                                   QString::number(e.number()) + QStringLiteral(", ") + e.description() +
                                   QLatin1Char('.'));
    }
    AddingNew = !record.has_value();
    // Clearing comes before the early return, so a repeated load leaves nothing of the previous
    // template behind.
    for (QLineEdit* box : blockBoxes())
        box->clear();
    for (QLineEdit* box : {txtHWA, txtServicerID, txtStateID, txtScall, txtLabor})
        box->clear();
    chkSubstitute->setChecked(false);
    if (!record)
        return;
    const auto texts = record->blockTexts();
    const std::vector<QLineEdit*> boxes = blockBoxes();
    // Trailing blanks would count towards the maximum length: a 38-character address line padded
    // with blanks would be full at once, and typing would overtype instead of insert.
    for (int i = 0; i < QuickEntryRecord::BlockTextCount; ++i)
        boxes[size_t(i)]->setText(RTrimBlanks(texts[size_t(i)]));
    txtHWA->setText(RTrimBlanks(record->HvcAbbreviation));
    txtServicerID->setText(RTrimBlanks(record->ServicerId));
    txtStateID->setText(RTrimBlanks(record->StateId));
    // A flag other than 1 shows as unchecked, and RecordFromBoxes then writes it back as 0.
    chkSubstitute->setChecked(record->SubstituteFlag == 1);
    txtScall->setText(shownAmount(record->ServiceCallAmount));
    txtLabor->setText(shownAmount(record->LaborAmount));
}

// The record is reset first and filled as the checks go on, so after a false return it is only
// partly filled and must not be written.
bool frmQCEEdit::RecordFromBoxes(QuickEntryRecord& record)
{
    record = QuickEntryRecord{};
    std::array<QString, QuickEntryRecord::BlockTextCount> texts;
    const std::vector<QLineEdit*> boxes = blockBoxes();
    for (int i = 0; i < QuickEntryRecord::BlockTextCount; ++i)
        texts[size_t(i)] = boxes[size_t(i)]->text();
    record.setBlockTexts(texts);
    record.HvcAbbreviation = txtHWA->text();
    record.ServicerId = txtServicerID->text();
    record.StateId = txtStateID->text();
    record.SubstituteFlag = chkSubstitute->isChecked() ? 1 : 0;
    // S.Call is checked before Labor and the first amount out of range ends the check, so the user
    // gets one message at a time. The offending box is focused with its text selected, ready to be
    // typed over.
    for (QLineEdit* box : {txtScall, txtLabor}) {
        const Currency amount = LeadingAmount(box->text());
        if (amount.toDouble() < 0 || amount.toDouble() > HighestAmount) {
            station_.env.dialogs->tell(AmountRangeText);
            box->setFocus();
            box->selectAll();
            return false;
        }
        (box == txtScall ? record.ServiceCallAmount : record.LaborAmount) = amount;
    }
    return true;
}

void frmQCEEdit::Form_KeyDown(int& KeyCode, int Shift)
{
    // Keys with a modifier pass through untouched, so Shift with an arrow still selects text
    // within a box.
    if (Shift != 0)
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        Command2_Click();
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Enter presses whichever button has the focus, so on Cancel it closes the form without
    // writing.
    if (KeyCode == vk::Return) {
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            KeyCode = 0;
            button->click();
            return;
        }
    }
    // Up, Down (and Enter) and, between two telephones, Left and Right.
    struct Move {
        QLineEdit* box;
        QLineEdit* up;
        QLineEdit* down;  // nullptr: the last line, where Down and Enter beep
        QLineEdit* left;
        QLineEdit* right;
    };
    // Both telephones of a block go up to the city and down to the next block, while Up from
    // txtLctnNm returns to the first telephone, never the second. A null up, left or right means
    // there is no neighbour that way.
    const Move moves[] = {
        {txtCstmrNm, nullptr, txtCstmrAddrs, nullptr, nullptr},
        {txtCstmrAddrs, txtCstmrNm, txtCstmrCty, nullptr, nullptr},
        {txtCstmrCty, txtCstmrAddrs, txtCstmrTel1, nullptr, nullptr},
        {txtCstmrTel1, txtCstmrCty, txtLctnNm, nullptr, txtCstmrTel2},
        {txtCstmrTel2, txtCstmrCty, txtLctnNm, txtCstmrTel1, nullptr},
        {txtLctnNm, txtCstmrTel1, txtLctnAddrs, nullptr, nullptr},
        {txtLctnAddrs, txtLctnNm, txtLctnCty, nullptr, nullptr},
        {txtLctnCty, txtLctnAddrs, txtLctnTel1, nullptr, nullptr},
        {txtLctnTel1, txtLctnCty, nullptr, nullptr, txtLctnTel2},
        {txtLctnTel2, txtLctnCty, nullptr, txtLctnTel1, nullptr},
    };
    const Move* move = nullptr;
    for (const Move& m : moves)
        if (m.box == focus)
            move = &m;
    // Outside the ten block boxes Enter is swallowed, while the arrows stay with the focused
    // control.
    if (!move) {
        if (KeyCode == vk::Return)
            KeyCode = 0;
        return;
    }
    QLineEdit* target = nullptr;
    switch (KeyCode) {
    case vk::Up: target = move->up; break;
    case vk::Down:
    case vk::Return:
        if (!move->down) {
            KeyCode = 0;
            Sound::Beep();
            return;
        }
        target = move->down;
        break;
    // The caret position plays no part: Right in txtCstmrTel1 goes to txtCstmrTel2 even from the
    // middle of the number, while Left there has no target and moves the caret as usual.
    case vk::Left: target = move->left; break;
    case vk::Right: target = move->right; break;
    default: return;
    }
    if (KeyCode == vk::Return)
        KeyCode = 0;
    // KeyCode is left as it was, so the box itself still gets an arrow that has no neighbour to go
    // to.
    if (!target)
        return;
    KeyCode = 0;
    target->setFocus();
}

void frmQCEEdit::Form_KeyPress(int& KeyAscii)
{
    // Control characters such as Backspace (8) and codes above 125 are left to the box.
    if (KeyAscii < 32 || KeyAscii > 125)
        return;
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Only the boxes of the table carry a length; the others type freely.
    if (!box || box == txtServicerID || box == txtStateID || box == txtScall || box == txtLabor)
        return;
    // Ordinary typing goes on while there is room or a selection to replace. In a telephone box of
    // 12, the twelfth character is still inserted normally; the next one is overtyped.
    if (box->text().size() < box->maxLength() || box->hasSelectedText())
        return;
    const Overtyped o = OvertypeCharacter(box->text(), box->cursorPosition(), QChar(KeyAscii));
    box->setText(o.text);
    // Has to follow setText, which moves the caret to the end of the box.
    box->setCursorPosition(o.caret);
    // The character is already in the text; passing it on would offer it to the box a second time.
    KeyAscii = 0;
}

// A refused amount or a failed write returns early with the form open, the entries kept and
// AddingNew unchanged, so Okay can simply be pressed again.
void frmQCEEdit::Command1_Click()
{
    QuickEntryRecord record;
    if (!RecordFromBoxes(record))
        return;
    try {
        QuickEntryEditRecord = AddingNew ? AddQuickEntry(station_, record)
                                         : ReplaceQuickEntry(station_, QuickEntryEditRecord, record);
    } catch (const FileError& e) {
        station_.env.dialogs->tell(QuickEntriesWriteFailureText(e), Icon::Exclamation);
        return;
    }
    // From here the record exists under the number just stored in QuickEntryEditRecord. Both are
    // up to date before the callback runs, and the callback runs before the form unloads.
    AddingNew = false;
    if (written_)
        written_();
    Unload();
}

// Nothing needs undoing, since the boxes reach the file only through Command1_Click.
void frmQCEEdit::Command2_Click()
{
    Unload();
}

} // namespace wf
