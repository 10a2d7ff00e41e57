/*
 * Shows one stored unit at a time, lets the user find, create, edit or delete units, and links the
 * shown unit to the job or callsheet that opened the sheet. ShowUnitInfoForRequest must open the
 * database and set CalledBy and CalledNmbr before Show, because the first showEvent fills the
 * lists and runs OpeningStep from them. From then on shownId_ names the record on display and
 * LoadRecord redraws it from the store. Edits pass through MarkEntryChanged, which steers the
 * buttons, to SaveUnitEntry, which ends in LoadRecord again. FillingBoxes mutes the change
 * handlers while code writes into the boxes, and cmdOkay_Click saves before it makes a link.
 */
#include "jobs/ui/frmunitinfo.h"

#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "jobs/uislink.h"
#include "jobs/unitentry.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>

namespace wf {

namespace {

// This caption is also state: isNewEntry() compares the window caption with it, so setting another
// caption ends new-entry mode, and rewording it elsewhere would make new entries count as edits.
const QString NewEntryCaption = QStringLiteral("Making a new entry . . .");
const QString StartCaption = QStringLiteral("Unit Info Form");
const QString SureTitle = QStringLiteral("-----ARE YOU SURE?-----");
const QString LineBreak = QStringLiteral("\n");

// Only 14 (yellow) and 15 (white) have colours of their own; other numbers, such as the 7 used for
// locked boxes, give light grey. Yellow carries meaning: SaveUnitEntry reads it back as "add this
// text to its list".
QColor paletteColour(int number)
{
    switch (number) {
    case 14: return QColor(255, 255, 0);
    case 15: return QColor(255, 255, 255);
    default: return QColor(192, 192, 192);
    }
}

// A number typed into an answer box, rounded as the conversions round (half to even).
std::optional<qint64> roundedAnswer(const QString& text)
{
    const std::optional<double> value = ConvertToNumber(text.trimmed());
    // The limit of 2e9 lies below 2147483647, so callers can cast the result to 32 bits without
    // overflow. Text that is no number, and infinities, give nullopt as well.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 2e9)
        return std::nullopt;
    // Under the default rounding mode "2.5" becomes 2 and "3.5" becomes 4.
    return qint64(std::nearbyint(*value));
}

QPushButton* sheetButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                         double width, double height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    placeTwips(button, left, top, width, height);
    return button;
}

QLabel* sheetLabel(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* label = new QLabel(caption, parent);
    placeTwips(label, left, top, width, 225);
    return label;
}

} // namespace

// Only builds and wires the controls. The store is not read yet, since the database is opened and
// CalledBy and CalledNmbr are set after construction.
frmUnitInfo::frmUnitInfo(MainWindow& main, Station& station, UnitSheetCaller caller, QWidget* parent)
    : Form(parent), main_(main), station_(station), caller_(std::move(caller)), db_(station)
{
    setObjectName(QStringLiteral("frmUnitInfo"));
    setCaption(QStringLiteral("Unit Info Sheet"));
    setKeyPreview(true);
    buildControls();
    wireEvents();
}

frmUnitInfo::~frmUnitInfo() = default;

// The widgets are made with the form as their parent, so Qt deletes them along with it. Captions
// sit 240 units above the box they describe.
void frmUnitInfo::buildControls()
{
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    sheetLabel(this, QStringLiteral("ID #"), 120, 60, 1000);
    placeTwips(lblID, 120, 300, 1000, 315);
    const auto makeCombo = [this](const char* name, const QString& label, double left, double top, double width) {
        sheetLabel(this, label, left, top - 240, width);
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        // Return in an editable combo would otherwise add the typed text to the list on screen
        // without storing it; new entries go in through AddTextToList alone.
        box->setInsertPolicy(QComboBox::NoInsert);
        // Qt's own completer is taken out because CompleteFromList does the completing, and two of
        // them would fight over the text.
        box->setCompleter(nullptr);
        placeTwips(box, left, top, width, 315);
        return box;
    };
    const auto makeText = [this](const char* name, const QString& label, double left, double top, int length) {
        sheetLabel(this, label, left, top - 240, 2400);
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        // A length of 0 means no limit, as for the purchase date.
        if (length > 0)
            box->setMaxLength(length);
        placeTwips(box, left, top, 2400, 315);
        return box;
    };
    cboType = makeCombo("cboType", QStringLiteral("Type of Item"), 1320, 300, 3000);
    cboMake = makeCombo("cboMake", QStringLiteral("Make of Item"), 4500, 300, 3000);
    txtMdl = makeText("txtMdl", QStringLiteral("Model Number"), 120, 900, 16);
    txtSrl = makeText("txtSrl", QStringLiteral("Serial Number"), 2700, 900, 16);
    txtOthr = makeText("txtOthr", QStringLiteral("Other Number"), 5280, 900, 16);
    txtPrchsDt = makeText("txtPrchsDt", QStringLiteral("Purchase Dt"), 120, 1500, 0);
    cboDealer = makeCombo("cboDealer", QStringLiteral("Selling Dealer"), 2700, 1500, 4800);
    lblGetPseudoNmbr = new QLabel(QStringLiteral("press F1 for a pseudo number if real one is missing"), this);
    lblGetPseudoNmbr->setObjectName(QStringLiteral("lblGetPseudoNmbr"));
    lblGetPseudoNmbr->setStyleSheet(QStringLiteral("color: white;"));
    placeTwips(lblGetPseudoNmbr, 2700, 1230, 4200, 225);
    lblGetPseudoNmbr->hide();
    // The serial list stays hidden until cmdFind_Click fills it. Its visibility is state too:
    // while it shows, cmdExit_Click closes only the list and not the sheet.
    cboFindItem = new QListWidget(this);
    cboFindItem->setObjectName(QStringLiteral("cboFindItem"));
    placeTwips(cboFindItem, 7800, 60, 2400, 1800);
    cboFindItem->hide();

    const double top = 2160;
    cmdMakeNew = sheetButton(this, "cmdMakeNew", QStringLiteral("Create New"), 120, top, 1200, 495);
    cmdFind = sheetButton(this, "cmdFind", QStringLiteral("Find an Existing Entry"), 1340, top, 2200, 495);
    cmdShowJobs = sheetButton(this, "cmdShowJobs", QStringLiteral("Show Jobs Linked in the Past"), 3560, top, 2700, 495);
    cmdEdit = sheetButton(this, "cmdEdit", QStringLiteral("Edit"), 6280, 1950, 900, 375);
    cmdUndo = sheetButton(this, "cmdUndo", QStringLiteral("Undo"), 6280, 2350, 900, 375);
    cmdSave = sheetButton(this, "cmdSave", QStringLiteral("Save"), 6280, 2750, 900, 375);
    cmdDelete = sheetButton(this, "cmdDelete", QStringLiteral("Delete Entry"), 7200, 1950, 1300, 375);
    cmdSever = sheetButton(this, "cmdSever", QStringLiteral("Sever Link"), 7200, 2350, 1300, 375);
    cmdExit = sheetButton(this, "cmdExit", QStringLiteral("Exit/Cancel"), 8520, top, 1200, 495);
    cmdOkay = sheetButton(this, "cmdOkay", QStringLiteral("Okay (make connection)"), 9740, top, 2700, 495);
    // Without auto-default no button claims Return for itself, which leaves that key to the
    // handlers that turn it into cmdOkay_Click or a pick from the list.
    for (QPushButton* b : {cmdMakeNew, cmdFind, cmdShowJobs, cmdEdit, cmdUndo, cmdSave, cmdDelete, cmdSever, cmdExit,
                           cmdOkay})
        b->setAutoDefault(false);
}

void frmUnitInfo::wireEvents()
{
    connect(cmdMakeNew, &QPushButton::clicked, this, [this] { cmdMakeNew_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdShowJobs, &QPushButton::clicked, this, [this] { cmdShowJobs_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdSever, &QPushButton::clicked, this, [this] { cmdSever_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdOkay, &QPushButton::clicked, this, [this] { cmdOkay_Click(); });
    // The serial box is wired apart from these, because its handler also looks for a unit that
    // already has the typed number.
    for (QLineEdit* box : {txtMdl, txtOthr, txtPrchsDt})
        connect(box, &QLineEdit::textChanged, this, [this] { MarkEntryChanged(); });
    connect(txtSrl, &QLineEdit::textChanged, this, [this] { txtSrl_Change(); });
    for (QComboBox* box : {cboType, cboMake, cboDealer}) {
        // textChanged fires for changes made by code as well as for typing, which is why the
        // handlers test FillingBoxes first.
        connect(box->lineEdit(), &QLineEdit::textChanged, this, [this, box] { CompleteFromList(box); });
        // Choosing an item that leaves the text as it was sends no textChanged, so a pick is
        // marked as an edit here.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this] { MarkEntryChanged(); });
        // The completion length is shared by the three combos, so entering one drops the length
        // left by another.
        on(box->lineEdit()).gotFocus = [this] { CompletionLength = 0; };
    }
    on(cboType->lineEdit()).keyPress = [this](int& KeyAscii) { cboType_KeyPress(KeyAscii); };
    ControlEvents& serial = on(txtSrl);
    serial.keyDown = [this](int& KeyCode, int Shift) { txtSrl_KeyDown(KeyCode, Shift); };
    // The F1 hint appears only for a new entry, as txtSrl_KeyDown makes a pseudo number only then.
    serial.gotFocus = [this] { lblGetPseudoNmbr->setVisible(isNewEntry()); };
    serial.lostFocus = [this] { lblGetPseudoNmbr->hide(); };
    on(txtMdl).keyDown = [this](int& KeyCode, int) {
        // Setting KeyCode to 0 marks the key as used up. Return does nothing here while Okay is
        // disabled, for instance when the entry still lacks a serial number.
        if (KeyCode == vk::Return && cmdOkay->isEnabled()) {
            KeyCode = 0;
            cmdOkay_Click();
        }
    };
    connect(cboFindItem, &QListWidget::itemClicked, this, [this] { cboFindItem_Pick(); });
    on(cboFindItem).keyDown = [this](int& KeyCode, int) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            cboFindItem_Pick();
        }
    };
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

// ---- Loading and the opening step -------------------------------------------------

void frmUnitInfo::fillLists()
{
    // Clearing and filling a combo changes its text, which would otherwise count as an edit and
    // start a completion. The flag is dropped after a store error too, so the sheet still reacts
    // to typing with lists that are only partly filled.
    FillingBoxes = true;
    try {
        cboType->clear();
        cboType->addItems(db_.listDescriptions(UnitList::Types));
        cboMake->clear();
        cboMake->addItems(db_.listDescriptions(UnitList::Makes));
        cboDealer->clear();
        cboDealer->addItems(db_.listDescriptions(UnitList::Dealers));
    } catch (const UnitDbError& error) {
        station_.env.dialogs->tell(QStringLiteral("Encountered error # '%1' (%2) while in the frmUnitInfo_Load procedure.")
                                       .arg(error.number())
                                       .arg(error.description()));
    }
    FillingBoxes = false;
}

void frmUnitInfo::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // A sheet that was hidden may be shown again. Running OpeningStep a second time would throw
    // away the unit or the entry then on display.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    fillLists();
    OpeningStep();
}

void frmUnitInfo::Form_Activate()
{
    main_.MhState1->setValue(true);
}

// Picks the first state from CalledNmbr: 0 gives the blank start state, a number that is found
// loads that unit, and a number that is not found leaves only Create New, Find and Sever enabled.
// Other methods set CalledNmbr to 0 first when they want the start state.
void frmUnitInfo::OpeningStep()
{
    cboFindItem->hide();
    lblGetPseudoNmbr->hide();
    if (CalledNmbr == 0) {
        BoxesCleared();
        BoxesColor(7);
        BoxesEnabled(false);
        ButtonsEnabled(true, true, false, false, false, false, false, false, false);
        cmdMakeNew->setFocus();
        setCaption(StartCaption);
        UnitShown = false;
        shownId_ = 0;
        return;
    }
    std::optional<UnitRecord> found;
    try {
        found = db_.findUnit(CalledNmbr);
    } catch (const UnitDbError& error) {
        station_.env.dialogs->tell(
            QStringLiteral("Encountered error # '%1' (%2) while in the frmUnitInfo_Activate procedure.")
                .arg(error.number())
                .arg(error.description()));
        return;
    }
    if (found) {
        // LoadRecord reads the record by shownId_, so the number has to be in place before the
        // call.
        shownId_ = CalledNmbr;
        LoadRecord();
        // The loaded unit is the one already linked, so LoadRecord has disabled Okay and the focus
        // goes to Exit instead.
        cmdExit->setFocus();
        return;
    }
    BoxesCleared();
    BoxesColor(7);
    BoxesEnabled(false);
    // The buttons stay off while the message is up; the few that make sense without a record are
    // enabled after it.
    ButtonsEnabled(false, false, false, false, false, false, false, false, false);
    shownId_ = 0;
    UnitShown = false;
    station_.env.dialogs->tell(QStringLiteral("Unable to locate UnitInfoSheet # %1").arg(CalledNmbr));
    // Sever stays available because the caller can still hold a link to a unit that no longer
    // exists.
    ButtonsEnabled(true, true, false, false, false, false, false, true, false);
    // cmdSever_Click takes the unit number from this label and not from shownId_, which is 0 here.
    // Without this text the dead link could not be severed.
    lblID->setText(QString::number(CalledNmbr));
}

// ---- The public methods --------------------------------------------------------

void frmUnitInfo::BoxesCleared()
{
    // Emptying the boxes is no edit, so the handlers are muted. The flag ends up false whatever it
    // was before, so a caller that goes on writing into the boxes must raise it again itself.
    FillingBoxes = true;
    lblID->clear();
    for (QComboBox* box : {cboType, cboMake, cboDealer})
        box->setEditText(QString());
    for (QLineEdit* box : {txtMdl, txtSrl, txtOthr, txtPrchsDt})
        box->clear();
    cmdUndo->setEnabled(false);
    cmdOkay->setEnabled(false);
    EntryChanged = false;
    FillingBoxes = false;
}

// The nine flags stand in the order New, Find, Show Jobs, Edit, Undo, Save, Delete, Sever, Okay,
// and each call sets them all. (true, true, false, ...) with false for the rest leaves just Create
// New and Find. cmdExit is not among them, so the user can still get out of a state with all of
// these off.
void frmUnitInfo::ButtonsEnabled(bool cmdNew, bool cmdFnd, bool cmdShw, bool cmdEdt, bool cmdNdo, bool cmdSv,
                                 bool cmdDlt, bool cmdSvr, bool cmdOK)
{
    cmdMakeNew->setEnabled(cmdNew);
    cmdFind->setEnabled(cmdFnd);
    cmdShowJobs->setEnabled(cmdShw);
    cmdEdit->setEnabled(cmdEdt);
    cmdUndo->setEnabled(cmdNdo);
    cmdSave->setEnabled(cmdSv);
    cmdDelete->setEnabled(cmdDlt);
    cmdSever->setEnabled(cmdSvr);
    cmdOkay->setEnabled(cmdOK);
}

// Type, make, model and serial must hold more than blanks. Dealer, other number and purchase date
// may stay empty.
bool frmUnitInfo::EnoughToSave() const
{
    return !cboType->currentText().trimmed().isEmpty() && !cboMake->currentText().trimmed().isEmpty() &&
           !txtMdl->text().trimmed().isEmpty() && !txtSrl->text().trimmed().isEmpty();
}

// After a store error the user is told and an empty string comes back, which leaves the serial box
// empty when F1 asked for a number.
QString frmUnitInfo::GetNextPseudoNmbr()
{
    try {
        return NextPseudoSerial(db_);
    } catch (const UnitDbError& error) {
        tellStoreError(error);
        return {};
    }
}

void frmUnitInfo::BoxesEnabled(bool LckOrNt)
{
    for (QWidget* box : std::initializer_list<QWidget*>{cboType, cboMake, txtMdl, txtSrl, txtOthr, txtPrchsDt, cboDealer})
        box->setEnabled(LckOrNt);
}

// The colour number is kept as a property on the widget, because paletteColour maps many numbers
// to the same grey and so cannot be reversed. A combo's inner line edit needs the palette as well,
// since that is where the text is drawn.
void frmUnitInfo::setBack(QWidget* box, int colour)
{
    box->setProperty("backColour", colour);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, paletteColour(colour));
    box->setPalette(p);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->setPalette(p);
}

int frmUnitInfo::backColorOf(const QWidget* box) const
{
    // A box that was never coloured has no such property and gives 0.
    return box->property("backColour").toInt();
}

void frmUnitInfo::BoxesColor(int NewColor)
{
    for (QWidget* box : std::initializer_list<QWidget*>{cboType, cboMake, txtMdl, txtSrl, txtOthr, txtPrchsDt, cboDealer})
        setBack(box, NewColor);
}

// Runs after each edit. Undo is then on, while Save and Okay wait until EnoughToSave() holds. The
// buttons that would leave the record stay off, so moving away means saving, undoing or using
// Exit.
void frmUnitInfo::UpdateButtonsToTextChange()
{
    if (EnoughToSave())
        ButtonsEnabled(false, false, false, false, true, true, false, false, true);
    else
        ButtonsEnabled(false, false, false, false, true, false, false, false, false);
}

// Hands the combo's items to FindListMatch as a plain list. The length passed is that of the whole
// current text with its blanks, while the caller has trimmed Trgt.
QString frmUnitInfo::FindMatch(QComboBox* MyControl, const QString& Trgt) const
{
    QStringList entries;
    for (int i = 0; i < MyControl->count(); ++i)
        entries << MyControl->itemText(i);
    return FindListMatch(entries, int(MyControl->currentText().size()), Trgt);
}

// Redraws the whole sheet from the stored record named by shownId_, dropping unsaved text. If the
// record is gone, the sheet falls back to the start state; after a store error in the first reads
// the boxes keep what they had.
void frmUnitInfo::LoadRecord()
{
    FillingBoxes = true;
    std::optional<UnitRecord> unit;
    int position = -1;
    int count = 0;
    try {
        unit = db_.findUnit(shownId_);
        position = db_.positionOf(shownId_);
        count = db_.unitCount();
    } catch (const UnitDbError& error) {
        // The early exits must lower the flag themselves, or later typing would be ignored.
        FillingBoxes = false;
        tellStoreError(error);
        return;
    }
    if (!unit) {
        FillingBoxes = false;
        shownId_ = 0;
        UnitShown = false;
        BoxesCleared();
        BoxesColor(7);
        BoxesEnabled(false);
        ButtonsEnabled(true, true, false, false, false, false, false, false, false);
        setCaption(StartCaption);
        return;
    }
    // Positions count from 0 and people from 1, so position 0 of 12 is shown as number 1 of 12.
    // Setting the caption also ends new-entry mode.
    const int k = position + 1;
    setCaption(QStringLiteral("Unit Info Sheet  (%1%2 of %3 items currently in file)")
                   .arg(k)
                   .arg(GetOrdinalSuffix(qint64(k)))
                   .arg(count));
    lblID->setText(QString::number(unit->unitID));
    // Id 0 stands for "none chosen" and shows as blank, and so does an id whose list entry is no
    // longer there. SaveUnitEntry writes the same 0 for a text it finds no entry for.
    const auto description = [this](UnitList list, qint32 id) {
        if (id == 0)
            return QString();
        return db_.listDescription(list, id).value_or(QString()).trimmed();
    };
    cboType->setEditText(description(UnitList::Types, unit->TypeID));
    cboMake->setEditText(description(UnitList::Makes, unit->MakeID));
    cboDealer->setEditText(description(UnitList::Dealers, unit->DealerID));
    txtMdl->setText(unit->ModelNumber.trimmed());
    txtSrl->setText(unit->SerialNumber.trimmed());
    txtOthr->setText(unit->OtherNumber.trimmed());
    txtPrchsDt->setText(unit->PurchaseDate.isValid() ? FormatDate(unit->PurchaseDate, QStringLiteral("mm/dd/yy"))
                                                     : QString());
    // Sets the browsing state; Okay and Sever are then settled by the cases below.
    ButtonsEnabled(true, true, true, true, false, false, true, false, false);
    // With CalledNmbr 57, unit 57 is the linked one: white boxes, Sever on, Okay off. Unit 60 is
    // another one, which Okay can link as well or in its place. With CalledNmbr 0 there is no link
    // yet, and Okay makes the first.
    if (CalledNmbr != 0 && CalledNmbr == unit->unitID) {
        BoxesColor(15);
        cmdOkay->setText(QStringLiteral("Already %1 Connected").arg(CalledBy));
        cmdOkay->setEnabled(false);
        cmdSever->setEnabled(true);
    } else if (CalledNmbr != 0) {
        BoxesColor(7);
        cmdOkay->setText(QStringLiteral("Make New Connection?"));
        cmdOkay->setEnabled(true);
    } else {
        BoxesColor(7);
        cmdOkay->setText(QStringLiteral("Okay (connect to %1)").arg(CalledBy));
        cmdOkay->setEnabled(true);
    }
    FillingBoxes = false;
    EntryChanged = false;
    UnitShown = true;
    // A loaded record is locked until cmdEdit_Click opens the boxes, and boxesOpen() relies on
    // that to tell browsing from entry.
    BoxesEnabled(false);
    if (cmdOkay->isEnabled())
        cmdOkay->setFocus();
}

// ---- Unit entry ------------------------------------------------------------------

void frmUnitInfo::MarkEntryChanged()
{
    if (FillingBoxes)
        return;
    // SaveUnitEntry does nothing without this flag, and cmdExit_Click leaves open boxes without a
    // question when it is off.
    EntryChanged = true;
    UpdateButtonsToTextChange();
}

// Compares whole texts without regard to case: "washer" is found as "Washer", but "Washer " with a
// trailing blank is not.
bool frmUnitInfo::IsTextInList(QComboBox* box) const
{
    const QString text = box->currentText();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void frmUnitInfo::AddTextToList(QComboBox* box)
{
    // The text may have been changed to a listed one after the box was marked yellow, so the list
    // is searched again before anything is stored.
    if (IsTextInList(box))
        return;
    const QString text = box->currentText();
    const UnitList list = box == cboType ? UnitList::Types : box == cboMake ? UnitList::Makes : UnitList::Dealers;
    // The store comes first: if it throws, the combo does not show an entry that was never saved.
    db_.addListEntry(list, text);
    // Finds the place that keeps the list in order, ignoring case. "Dryer" going into
    // "Dishwasher", "Freezer" passes the first, stops at the second and lands at index 1.
    int at = 0;
    while (at < box->count() && box->itemText(at).compare(text, Qt::CaseInsensitive) < 0)
        ++at;
    // The earlier value is put back, not just false, so a caller that is itself filling boxes
    // stays muted. Without the flag, inserting the item would start a completion on the new text.
    const bool filling = FillingBoxes;
    FillingBoxes = true;
    box->insertItem(at, text);
    box->setEditText(text);
    FillingBoxes = filling;
    // White removes the "to be added" mark, so the next save does not take this box for a new
    // entry again.
    setBack(box, 15);
}

// Returns true when the entry is stored and also when nothing was changed, so pageMove and
// cmdOkay_Click can call it without looking first. False means the entry is still in the boxes.
// SaveDeclined is set where the user turned the save down, so cmdOkay_Click need not add a message
// of its own.
bool frmUnitInfo::SaveUnitEntry()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (!EntryChanged)
        return true;
    if (!EnoughToSave()) {
        dialogs.tell(QStringLiteral("Cannot save without, at minimum, info in the Type, Make, Model # and Serial # boxes"));
        return false;
    }
    inOwnDialog_ = true;
    // The guard lowers the flag at each return below, including those after a refusal or a store
    // error.
    const auto endDialogs = qScopeGuard([this] { inOwnDialog_ = false; });
    // "123" brings up the question, "1234" does not. Blanks count here, as the text is not
    // trimmed.
    if (txtSrl->text().size() < 4) {
        const Answer answer = dialogs.message(
            QStringLiteral("It is highly unlikely that a real serial number is so short as what you've entered.  We "
                           "recommend you always use either real serial numbers, or (if needing to use a fake), use "
                           "the F1 key to insert a programmed pseudo number.\n\n(There is an important reason why we "
                           "recommend against using such a short number.  It will create an annoyance later, as "
                           "you're typing in real numbers that happen to have the same first characters as what you "
                           "presently have there.)\n\nDo you consent to refrain from saving with this short serial "
                           "number?  (Only say 'no' if you're determined to save as is.)"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("Too few characters in serial number"));
        // The question asks for consent not to save, so No is the answer that goes on; Yes and
        // Cancel both stop.
        if (answer != Answer::No) {
            SaveDeclined = true;
            return false;
        }
    }
    bool anyNew = false;
    for (QComboBox* box : {cboType, cboMake, cboDealer})
        if (!box->currentText().trimmed().isEmpty() && !IsTextInList(box)) {
            // Yellow shows the user which texts are new and also tells the loop further down which
            // boxes to add to their lists. A blank dealer is skipped, since that box may stay
            // empty.
            setBack(box, 14);
            anyNew = true;
        }
    if (anyNew) {
        const Answer answer = dialogs.message(
            QStringLiteral("You'll have to enter your password if you want to add the new item(s) -- highlighted -- "
                           "to its(their) underlying list(s)."),
            Buttons::OkCancel);
        // The password is asked for only after Ok. Either refusal stops the save before anything
        // has been stored.
        if (answer != Answer::Ok || !AskManagerPassword(station_, false)) {
            Sound::Beep();
            dialogs.tell(QStringLiteral("Absent properly adding in new items, you MUST select from items already "
                                        "WITHIN each list."));
            SaveDeclined = true;
            return false;
        }
    }
    try {
        // New list entries have to be stored before the lookups below, which would otherwise find
        // no id for them and save 0.
        for (QComboBox* box : {cboType, cboMake, cboDealer})
            if (backColorOf(box) == 14)
                AddTextToList(box);
        UnitRecord unit;
        const bool editing = !isNewEntry();
        unit.unitID = editing ? shownId_ : 0;
        unit.TypeID = db_.findListEntry(UnitList::Types, cboType->currentText()).value_or(0);
        unit.MakeID = db_.findListEntry(UnitList::Makes, cboMake->currentText()).value_or(0);
        unit.DealerID = cboDealer->currentText().isEmpty()
                            ? 0
                            : db_.findListEntry(UnitList::Dealers, cboDealer->currentText()).value_or(0);
        unit.ModelNumber = txtMdl->text().trimmed();
        unit.OtherNumber = txtOthr->text().trimmed();
        // Text that yields no date does not stop the save; the record then keeps its default
        // PurchaseDate.
        if (const std::optional<QDate> bought = ReadPurchaseDate(txtPrchsDt->text(), station_.env.clock->now().date()))
            unit.PurchaseDate = *bought;
        if (editing) {
            unit.SerialNumber = txtSrl->text().trimmed();
            // False means the row has gone. EntryChanged stays set, so the text in the boxes still
            // counts as unsaved.
            if (!db_.updateUnit(unit)) {
                dialogs.tell(QStringLiteral("This item was removed from the file meanwhile; your entry was not saved."));
                return false;
            }
        } else if (IsPseudoSerial(txtSrl->text())) {
            // The serial is not copied from the box here: the helper gets a unit without one and
            // settles the number itself. The number shown after F1 is therefore a preview, and
            // LoadRecord then shows what was stored.
            shownId_ = AddUnitWithPseudoSerial(db_, unit);
        } else {
            unit.SerialNumber = txtSrl->text().trimmed();
            shownId_ = db_.addUnit(unit);
        }
    } catch (const UnitDbError& error) {
        tellStoreError(error);
        return false;
    }
    EntryChanged = false;
    cmdMakeNew->setText(QStringLiteral("Create New"));
    // Shows the record as stored, which also takes the sheet out of new-entry mode and locks the
    // boxes.
    LoadRecord();
    return true;
}

void frmUnitInfo::tellStoreError(const UnitDbError& error)
{
    station_.env.dialogs->message(error.description(), Buttons::Ok, Icon::Exclamation,
                                  QStringLiteral("Error # %1").arg(error.number()));
}

// Completes the typed text from the box's list. CompletionMode tells typing from the sheet's own
// changes, CompletionLength is the number of characters the last completion added, and
// LastTextLength is the earlier length, by which a deletion is recognised.
void frmUnitInfo::CompleteFromList(QComboBox* box)
{
    if (FillingBoxes)
        return;
    MarkEntryChanged();
    // The sheet's own change of the text is no typing: it leaves the lengths alone, so
    // that the character typed after a completion was taken back is not completed.
    if (CompletionMode == Completion::OwnChange)
        return;
    QLineEdit* edit = box->lineEdit();
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return;
    if (t.size() < LastTextLength) {
        // Deleting never completes, and what it deleted is no longer a completion.
        LastTextLength = qint16(t.size());
        CompletionMode = Completion::None;
        return;
    }
    const QString m = FindMatch(box, t);
    // Typing into a completed text breaks the match, so the added tail is cut off. With "Washer"
    // completed from "W", the tail is 5 long; typing "a" gives "Waasher", and cutting 5 leaves
    // "Wa". The call below sees 2 characters against the earlier 6, resets the lengths and stops.
    // The next "s" gives "Was", which can be completed again.
    if (CompletionMode == Completion::Inserted && m.isEmpty()) {
        CompletionMode = Completion::OwnChange;
        const QString text = edit->text();
        // The min keeps the cut within the text when that is shorter than the last completion.
        edit->setText(text.left(text.size() - std::min<qsizetype>(CompletionLength, text.size())));
        CompletionMode = Completion::None;
        edit->setCursorPosition(int(edit->text().size()));
        CompleteFromList(box);
        return;
    }
    if (!m.isEmpty()) {
        const int caret = edit->cursorPosition();
        const qsizetype before = t.size();
        // setText calls this method again at once. OwnChange makes that inner call return before
        // it touches the lengths or tries another completion.
        CompletionMode = Completion::OwnChange;
        edit->setText(m);
        CompletionMode = Completion::Inserted;
        // For "W" completed to "Washer" this is 6 - 1 = 5.
        CompletionLength = qint16(m.trimmed().size() - before);
        // setText moves the caret to the end. Putting it back behind the typed part lets the next
        // character go in before the added tail, which is what the cutting above counts on.
        edit->setCursorPosition(caret);
    }
    LastTextLength = qint16(edit->text().size());
}

void frmUnitInfo::cboType_KeyPress(int& KeyAscii)
{
    // A blank typed at the end of the type's text is dropped: a type never ends in one.
    QLineEdit* edit = cboType->lineEdit();
    // A blank inside the text still passes, and so does one that replaces a selection.
    if (KeyAscii == ' ' && edit->cursorPosition() >= edit->text().size() && !edit->hasSelectedText())
        KeyAscii = 0;
}

// Searches the store after each change by the user, so the question appears as soon as the typed
// text equals a whole stored serial. A short stored serial would therefore interrupt the typing of
// longer ones that begin with it, which is why SaveUnitEntry warns about them.
void frmUnitInfo::txtSrl_Change()
{
    MarkEntryChanged();
    if (FillingBoxes)
        return;
    const QString typed = txtSrl->text();

    std::optional<UnitRecord> other;
    try {
        other = db_.findUnitBySerial(typed);
    } catch (const UnitDbError&) {
        // A store error is passed over in silence: a message here would come up again at each key,
        // and a save reports its own errors.
        return;
    }
    // The unit being edited is left out: typing its own serial back is no duplicate.
    if (!other || other->SerialNumber.compare(typed, Qt::CaseInsensitive) != 0 ||
        (!isNewEntry() && other->unitID == shownId_))
        return;
    inOwnDialog_ = true;
    const Answer answer = station_.env.dialogs->message(
        QStringLiteral("There's already an entry with this serial number.  Asssuming it's for the same item as you are "
                       "presently attempting to enter (which it should be), you should simply attach to that existing "
                       "entry, rather than creating a new one.\n\nDo you wish to view that item now?"),
        Buttons::YesNoCancel);
    inOwnDialog_ = false;
    // Yes drops the typed entry and shows the existing unit. Cancel goes through cmdExit_Click,
    // which may first ask about saving. No leaves the text alone and permits the duplicate.
    if (answer == Answer::Yes) {
        shownId_ = other->unitID;
        cmdMakeNew->setText(QStringLiteral("Create New"));
        LoadRecord();
    } else if (answer == Answer::Cancel) {
        cmdExit_Click();
    }
}

void frmUnitInfo::txtSrl_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::F1)
        return;
    // F1 is used up during an edit too, but only a new entry gets a number. It replaces whatever
    // the box held and, as a normal change, goes through txtSrl_Change.
    KeyCode = 0;
    if (isNewEntry())
        txtSrl->setText(GetNextPseudoNmbr());
}

// ---- States --------------------------------------------------------------------

bool frmUnitInfo::isJobContext() const
{
    // Job contexts are "WipRecord" or a name that begins with "Job", such as "Job 1234". They link
    // through the database, while a callsheet keeps its link as text in one of its boxes.
    return CalledBy == QLatin1String("WipRecord") || CalledBy.startsWith(QLatin1String("Job"));
}

bool frmUnitInfo::isNewEntry() const
{
    return caption() == NewEntryCaption;
}

// One box can speak for the rest because BoxesEnabled switches them together.
bool frmUnitInfo::boxesOpen() const
{
    return txtMdl->isEnabled();
}

void frmUnitInfo::ReturnToShownUnit()
{
    // cmdMakeNew_Click leaves both of these alone, so abandoning a new entry goes back to the unit
    // that was shown before it.
    if (UnitShown && shownId_ != 0)
        LoadRecord();
    else
        OpeningStep();
}

// Takes a position counted from 0. If no record is there, the sheet stays as it is.
void frmUnitInfo::showPosition(int position)
{
    try {
        if (const std::optional<UnitRecord> unit = db_.unitAt(position)) {
            shownId_ = unit->unitID;
            LoadRecord();
        }
    } catch (const UnitDbError& error) {
        tellStoreError(error);
    }
}

// ---- The buttons ---------------------------------------------------------------

void frmUnitInfo::fillFromCaller()
{
    // A job context takes type and make from the job's review form and leaves both blank when
    // there is none. Other contexts read boxes 10 and 11 of the callsheet.
    QString type;
    QString make;
    if (isJobContext()) {
        if (caller_.review) {
            type = caller_.review->txtApplTp->text().trimmed();
            make = caller_.review->txtApplMk->text().trimmed();
        }
    } else if (TextBox* typeBox = callsheetBox(10)) {
        type = typeBox->text().trimmed();
        make = callsheetBox(11)->text().trimmed();
    }
    bool typeKnown = false;
    if (!type.isEmpty()) {
        // A listed type is filled in and the focus moves on to the make. An unlisted one is filled
        // in but selected, so that typing replaces it. A text caught by HasSlashFromThirdCharacter
        // is not taken over.
        if (ListContains(*cboType, type)) {
            cboType->setEditText(type);
            typeKnown = true;
            cboMake->setFocus();
        } else if (!HasSlashFromThirdCharacter(type)) {
            cboType->setEditText(type);
            cboType->lineEdit()->selectAll();
        }
    }
    if (!make.isEmpty()) {
        if (ListContains(*cboMake, make)) {
            cboMake->setEditText(make);
            // The focus reaches the model number only when type and make are both listed;
            // otherwise it rests on the first of the two that needs attention.
            if (typeKnown)
                txtMdl->setFocus();
        } else if (!HasSlashFromThirdCharacter(make)) {
            cboMake->setEditText(make);
            cboMake->lineEdit()->selectAll();
        }
    }
}

void frmUnitInfo::cmdMakeNew_Click()
{
    if (CalledBy == QLatin1String("WipArc")) {
        station_.env.dialogs->tell(QStringLiteral("Not presently setup to create new UIS Sheets from this context."));
        return;
    }
    BoxesCleared();
    // A disabled widget cannot take the focus, so the boxes are opened before setFocus.
    BoxesEnabled(true);
    BoxesColor(15);
    setCaption(NewEntryCaption);
    ButtonsEnabled(false, false, false, false, false, false, false, false, false);
    cboType->setFocus();
    fillFromCaller();
    // fillFromCaller writes with the handlers live, so its texts have counted as an edit and
    // switched buttons on. Both are undone here, and a form that was only prefilled can be left
    // without a question.
    EntryChanged = false;
    ButtonsEnabled(false, false, false, false, false, false, false, false, false);
}

void frmUnitInfo::cmdFind_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    int count = 0;
    try {
        count = db_.unitCount();
    } catch (const UnitDbError& error) {
        tellStoreError(error);
        return;
    }
    if (count == 0) {
        dialogs.tell(QStringLiteral("Sorry, no records have been created."));
        return;
    }
    inOwnDialog_ = true;
    const auto endDialogs = qScopeGuard([this] { inOwnDialog_ = false; });
    const qint16 how = AskMultipleChoice(
        dialogs, QStringLiteral("Do you wish to locate by:|record &Position;|record &ID #; or|item &Serial Number"), this,
        3, QStringLiteral("How to locate?"));
    // The answers are numbered from 1 in the order of the prompt. Any other value, such as 0, does
    // nothing.
    if (how == 1) {
        // Asks again until the number is in range; Cancel or an empty answer ends it.
        for (;;) {
            const std::optional<QString> answer = dialogs.inputBox(
                QStringLiteral("Enter the desired record Position\n\n(any value between 1 and %1").arg(count));
            if (!answer || answer->isEmpty())
                return;
            const std::optional<qint64> k = roundedAnswer(*answer);
            if (k && *k >= 1 && *k <= count) {
                // The user counts from 1 and the store from 0, so an answer of 1 asks for position
                // 0.
                showPosition(int(*k - 1));
                return;
            }
        }
    }
    if (how == 2) {
        const std::optional<QString> answer = dialogs.inputBox(QStringLiteral("Enter the desired record ID #"));
        if (!answer || answer->isEmpty())
            return;
        const std::optional<qint64> id = roundedAnswer(*answer);
        std::optional<UnitRecord> unit;
        try {
            // An answer that is no number leaves the unit empty and so gets the same "not found"
            // message as an unknown ID.
            if (id)
                unit = db_.findUnit(qint32(*id));
        } catch (const UnitDbError& error) {
            tellStoreError(error);
            return;
        }
        if (!unit) {
            dialogs.tell(QStringLiteral("Sorry, no record found with that ID #"));
            return;
        }
        shownId_ = unit->unitID;
        LoadRecord();
        return;
    }
    if (how == 3) {
        QStringList serials;
        try {
            serials = db_.serialNumbers();
        } catch (const UnitDbError& error) {
            tellStoreError(error);
            return;
        }
        if (serials.isEmpty()) {
            dialogs.tell(QStringLiteral("No items listed."));
            return;
        }
        setCaption(QStringLiteral("Find the SerialNumber for the item wanted"));
        cboFindItem->clear();
        cboFindItem->addItems(serials);
        // With a current row in place, Return picks the first serial straight away.
        cboFindItem->setCurrentRow(0);
        cboFindItem->show();
        cboFindItem->raise();
        cboFindItem->setFocus();
    }
}

// Serves both a click and Return in the serial list. With no current row it takes the first, and
// an empty list is ignored. After a store error the list stays open for another try.
void frmUnitInfo::cboFindItem_Pick()
{
    QListWidgetItem* item = cboFindItem->currentItem();
    if (!item)
        item = cboFindItem->item(0);
    if (!item)
        return;
    std::optional<UnitRecord> unit;
    try {
        unit = db_.findUnitBySerial(item->text());
    } catch (const UnitDbError& error) {
        tellStoreError(error);
        return;
    }
    cboFindItem->hide();
    if (unit) {
        shownId_ = unit->unitID;
        LoadRecord();
    } else {
        // The unit was removed after the list was filled, so the sheet goes back to what it showed
        // before.
        ReturnToShownUnit();
    }
}

// Lets UnitDbError through; both callers catch it and report it.
QList<qint32> frmUnitInfo::linkedJobs()
{
    return db_.jobsForUnit(shownId_);
}

QString frmUnitInfo::jobLines(const QList<qint32>& jobs) const
{
    QString lines;
    for (qint32 job : jobs)
        lines += QString(11, QLatin1Char(' ')) + QString::number(job) + LineBreak;
    return lines;
}

void frmUnitInfo::cmdShowJobs_Click()
{
    if (shownId_ == 0)
        return;
    QList<qint32> jobs;
    try {
        jobs = linkedJobs();
    } catch (const UnitDbError& error) {
        tellStoreError(error);
        return;
    }
    if (jobs.isEmpty()) {
        station_.env.dialogs->tell(QStringLiteral("There are no jobs presently linked to this item."));
        return;
    }
    station_.env.dialogs->tell(QStringLiteral("These are the jobs presently linked to this item:\n\n") + jobLines(jobs) +
                               LineBreak +
                               QStringLiteral("In a future revision, we'll make it so you can click on any reference, "
                                              "and instantly be be transported to that job (sorry, we're just not "
                                              "there yet)."));
}

void frmUnitInfo::cmdEdit_Click()
{
    if (shownId_ == 0)
        return;
    int position = -1;
    try {
        position = db_.positionOf(shownId_);
    } catch (const UnitDbError& error) {
        tellStoreError(error);
        return;
    }
    // The record has gone from the store. Since shownId_ no longer finds it, the reload ends in
    // the start state.
    if (position < 0) {
        ReturnToShownUnit();
        return;
    }
    BoxesEnabled(true);
    cboType->setFocus();
    // Save, Undo and Okay come on with the first change, through MarkEntryChanged.
    ButtonsEnabled(false, false, false, false, false, false, false, false, false);
    // The number is the position in the file, not the ID.
    setCaption(QStringLiteral("Editing Item # %1").arg(position + 1));
}

void frmUnitInfo::cmdUndo_Click()
{
    // Undo in a new entry empties the boxes, the prefilled type and make included, and stays in
    // new-entry mode.
    if (isNewEntry()) {
        BoxesCleared();
        ButtonsEnabled(false, false, false, false, false, false, false, false, false);
        return;
    }
    LoadRecord();
    // LoadRecord has locked the boxes again, so editing is reopened for the user to carry on.
    cmdEdit_Click();
}

void frmUnitInfo::cmdSave_Click()
{
    SaveUnitEntry();
}

void frmUnitInfo::cmdDelete_Click()
{
    if (shownId_ == 0)
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    try {
        const QList<qint32> jobs = linkedJobs();
        // A linked unit is refused before the user is asked, so a job cannot be left pointing at a
        // deleted unit.
        if (!jobs.isEmpty()) {
            dialogs.tell(QStringLiteral("The following Job Number(s) are presently linked to this item:\n\n") +
                             jobLines(jobs) + LineBreak +
                             QStringLiteral("It's deletion cannot be allowed as long as any such items are so attached."),
                         Icon::Information);
            return;
        }
        if (dialogs.message(QStringLiteral("This will delete the current record?"), Buttons::OkCancel, Icon::Question,
                            SureTitle) != Answer::Ok)
            return;
        // The position must be read before the delete; afterwards the unit no longer has one.
        const int position = db_.positionOf(shownId_);
        // False is reported as a link still in place, which can be one made while the question was
        // open, so the jobs are read afresh for the message.
        if (!db_.deleteUnit(shownId_)) {
            dialogs.tell(QStringLiteral("The following Job Number(s) are presently linked to this item:\n\n") +
                             jobLines(linkedJobs()) + LineBreak +
                             QStringLiteral("It's deletion cannot be allowed as long as any such items are so attached."),
                         Icon::Information);
            return;
        }
        // The deleted row is gone: the sheet moves to the unit that took its place (or
        // the one before), or to the start state when none is left.
        const int count = db_.unitCount();
        shownId_ = 0;
        if (count == 0) {
            const qint32 called = CalledNmbr;
            // OpeningStep would otherwise look up the caller's linked unit. The number is put back
            // afterwards because the caller's link itself has not been changed.
            CalledNmbr = 0;
            OpeningStep();
            CalledNmbr = called;
            return;
        }
        // With 5 units, deleting position 2 shows the unit that moved up to 2; deleting the last,
        // at 4, leaves a count of 4 and shows position 3.
        showPosition(std::clamp(position, 0, count - 1));
    } catch (const UnitDbError& error) {
        tellStoreError(error);
    }
}

void frmUnitInfo::cmdSever_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const qint32 unit = lblID->text().toInt();
    if (isJobContext() || CalledBy == QLatin1String("WipArc")) {
        const qint32 job = caller_.jobNumber;
        try {
            // The link is looked up before the question, so the user is not asked about one that
            // does not exist.
            if (job == 0 || unit == 0 || !db_.linkExists(unit, job)) {
                dialogs.tell(QStringLiteral("Can't find a link to sever."), Icon::Information);
                return;
            }
            if (dialogs.message(QStringLiteral("This will sever the link between Job # %1 and UIS # %2.")
                                    .arg(FormatInvoiceNumber(job))
                                    .arg(unit),
                                Buttons::OkCancel, Icon::Question, SureTitle) != Answer::Ok)
                return;
            db_.deleteLink(unit, job);
        } catch (const UnitDbError& error) {
            tellStoreError(error);
            return;
        }
        // The link is gone, so OpeningStep must go to the start state and not load the unit again
        // as the connected one.
        CalledNmbr = 0;
        OpeningStep();
        // The review form may have moved to another job by now, and then its own link display must
        // stay as it is.
        if (caller_.review && caller_.review->Loaded.InvNmbr == job) {
            caller_.review->optUisConnection->setText(QStringLiteral("Create UIS"));
            caller_.review->LnUIS->hide();
            caller_.review->Loaded.UisNmbr = 0;
        }
        return;
    }
    if (dialogs.message(QStringLiteral("This will sever the link between Callsheet # %1 and UIS # %2.")
                            .arg(caller_.callsheetNumber)
                            .arg(lblID->text()),
                        Buttons::OkCancel, Icon::Question, SureTitle) != Answer::Ok)
        return;
    // On a callsheet the link is the text in box 11, where cmdOkay_Click wrote it, so severing
    // means writing the make over it. This must come before OpeningStep, which empties cboMake.
    if (TextBox* makeBox = callsheetBox(11))
        makeBox->setText(cboMake->currentText());
    CalledNmbr = 0;
    OpeningStep();
}

void frmUnitInfo::cmdOkay_Click()
{
    // Okay can be reached from the button, from Return in the model box and from the form's key
    // handler, so a call that arrives after the sheet was hidden or unloaded is dropped.
    if (isUnloaded() || !isVisible())
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    // Saving comes first because a link needs the number of a stored unit; for a new entry
    // shownId_ is set only by the save.
    if (!SaveUnitEntry()) {
        if (!SaveDeclined)
            dialogs.tell(QStringLiteral("Unable to save this record"));
        return;
    }
    if (shownId_ == 0)
        return;
    const qint32 unit = shownId_;
    if (isJobContext()) {
        const qint32 job = caller_.jobNumber;
        bool replace = false;
        // The caller already has a link, so the user chooses between a second one (1) and a
        // replacement (2). 0 means no choice was made and nothing is linked.
        if (CalledNmbr != 0) {
            inOwnDialog_ = true;
            const qint16 choice = AskMultipleChoice(
                dialogs, QStringLiteral("Do you wish to:|&Add this link as a new one; or|&Replace the submitted link?"));
            inOwnDialog_ = false;
            if (choice == 0)
                return;
            replace = choice == 2;
        }
        try {
            if (replace) {
                if (!db_.replaceLink(job, CalledNmbr, unit)) {
                    dialogs.tell(QStringLiteral("Can't find the submitted link to replace; nothing was changed."));
                    return;
                }
            } else {
                db_.addLink(unit, job);
            }
        } catch (const UnitDbError& error) {
            tellStoreError(error);
            return;
        }
        // The sheet is hidden but not yet unloaded, because its boxes are still read below.
        // Running the pending events lets it leave the screen before the next question appears.
        Hide();
        QCoreApplication::processEvents();
        frmWipReview* review = caller_.review;
        if (review && review->Loaded.InvNmbr == job) {
            review->LoadUisInfo();
            review->Loaded.UisNmbr = unit;
            const QString type = cboType->currentText();
            const QString make = cboMake->currentText();
            // The question comes up only when a text differs by more than case.
            if (review->txtApplTp->text().compare(type, Qt::CaseInsensitive) != 0 ||
                review->txtApplMk->text().compare(make, Qt::CaseInsensitive) != 0) {
                if (dialogs.message(QStringLiteral("Do you wish to replace the Type and Make text within the JobRecord?"),
                                    Buttons::YesNo) == Answer::Yes) {
                    if (!HasSlashFromThirdCharacter(type))
                        review->txtApplTp->setText(type);
                    if (!HasSlashFromThirdCharacter(make))
                        review->txtApplMk->setText(make);
                }
            }
        }
        // A report on the job takes the machine its parts are for from the sheet.
        if (CalledBy.startsWith(QLatin1String("Job")) && caller_.report && !caller_.report->isUnloaded()) {
            frmWipReport& report = *caller_.report;
            report.ApplTp = cboType->currentText().toLower();
            report.ApplMk = cboMake->currentText().toLower();
            report.ApplMod = txtMdl->text();
            report.ApplSer = txtSrl->text();
            if (IsStep(report.State.CurrentStep, "SecondChanceUis"))
                report.State.UisDataUsed = true;
        }
        Unload();
        return;
    }
    if (CalledBy == QLatin1String("Callsheet")) {
        if (CallsheetPages* pages = main_.callsheetPages(); pages && callsheetBox(10)) {
            // The loading flag is up only around the two writes, so the change is reported once,
            // by markCallsheetEdited after it is lowered.
            pages->setCallsheetsLoading(true);
            const QString type = cboType->currentText();
            if (!HasSlashFromThirdCharacter(type))
                callsheetBox(10)->setText(type);
            // The link text takes the place of the make in box 11; cmdSever_Click puts the make
            // back.
            callsheetBox(11)->setText(MakeUisLink(unit));
            pages->setCallsheetsLoading(false);
            pages->markCallsheetEdited();
        }
        closeSheet();
        return;
    }
    if (CalledBy == QLatin1String("WipArc"))
        dialogs.tell(QStringLiteral("Not presently setup to alter UIS links from this context."));
}

// Steps back one level at a time: an open serial list is closed first, then an open entry is saved
// or abandoned, and only a sheet that is just browsing is left. Escape comes here too.
void frmUnitInfo::cmdExit_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (cboFindItem->isVisible()) {
        cboFindItem->hide();
        int position = -1;
        int count = 0;
        try {
            position = db_.positionOf(shownId_);
            count = db_.unitCount();
        } catch (const UnitDbError&) {
        }
        // Puts back a caption for the unit still shown, since the list had replaced it. With no
        // unit shown, or after a failed lookup, the state is rebuilt instead.
        if (position >= 0)
            setCaption(QStringLiteral("Showing item # %1 of %2").arg(position + 1).arg(count));
        else
            ReturnToShownUnit();
        return;
    }
    if (boxesOpen()) {
        // Save is enabled only after a change that left enough to save. Yes saves and stays on the
        // sheet, No goes back to the shown unit, and Cancel returns to the entry.
        if (cmdSave->isEnabled()) {
            const Answer answer =
                dialogs.message(QStringLiteral("Do you wish to save your %1?")
                                    .arg(isNewEntry() ? QStringLiteral("new entry") : QStringLiteral("edits")),
                                Buttons::YesNoCancel);
            if (answer == Answer::Yes)
                cmdSave_Click();
            else if (answer == Answer::No)
                ReturnToShownUnit();
            return;
        }
        // Without changes the entry is left at once; an incomplete one is dropped only after Ok.
        if (!EntryChanged ||
            dialogs.message(QStringLiteral("As presently edited, you've not entered sufficient info for this entry to "
                                           "be saved.  Are you wanting to abandon the effort?"),
                            Buttons::OkCancel) == Answer::Ok)
            ReturnToShownUnit();
        return;
    }
    if (IsFormShowing(QStringLiteral("frmWipReport")) && cmdOkay->isEnabled()) {
        const Answer answer = dialogs.message(
            QStringLiteral("Do you want this item connected to %1?").arg(CalledBy), Buttons::YesNoCancel);
        if (answer == Answer::Yes)
            cmdOkay_Click();
        else if (answer == Answer::No) {
            // Unlike closeSheet(), this hides the sheet without unloading it.
            Hide();
            db_.CloseUnitInfoDatabase();
        }
        return;
    }
    closeSheet();
}

void frmUnitInfo::closeSheet()
{
    Hide();
    db_.CloseUnitInfoDatabase();
    Unload();
}

// ---- Keys ------------------------------------------------------------------------

void frmUnitInfo::pageMove(int direction, bool toEnd)
{
    // Pending edits are saved before moving on, and a refused or failed save keeps the user on the
    // record. A new entry gets its number here, so the move starts from it.
    if (!SaveUnitEntry())
        return;
    try {
        const int count = db_.unitCount();
        if (count == 0)
            return;
        // With no unit shown the position is -1: Page Down then goes to 0, the first record, while
        // Page Up gives -2 and beeps.
        int position = shownId_ != 0 ? db_.positionOf(shownId_) : -1;
        if (toEnd) {
            position = direction < 0 ? 0 : count - 1;
        } else {
            position += direction;
            if (position < 0 || position >= count) {
                Sound::Beep();
                return;
            }
        }
        showPosition(position);
    } catch (const UnitDbError& error) {
        tellStoreError(error);
    }
}

void frmUnitInfo::Form_KeyDown(int& KeyCode, int Shift)
{
    if (isUnloaded())
        return;
    // F1 in the serial box belongs to txtSrl_KeyDown, so it must not go to the global keys first.
    if (KeyCode == vk::F1 && QApplication::focusWidget() == txtSrl)
        return;
    HandleGlobalKeys(this, KeyCode, Shift);
    switch (KeyCode) {
    case vk::Return:
        // While the serial list has the focus, Return means picking a row and is left to the
        // list's own handler.
        if (cmdOkay->isEnabled() && !cboFindItem->hasFocus()) {
            KeyCode = 0;
            cmdOkay_Click();
        }
        break;
    case vk::Escape:
        KeyCode = 0;
        cmdExit_Click();
        break;
    case vk::Prior:
    case vk::Next:
        // Paging inside the serial list is left to the list.
        if (cboFindItem->hasFocus())
            break;
        {
            const int direction = KeyCode == vk::Prior ? -1 : 1;
            KeyCode = 0;
            // Ctrl on its own turns Page Up and Page Down into first and last; with another
            // modifier added they move a single record.
            pageMove(direction, Shift == CtrlMask);
        }
        break;
    default:
        break;
    }
}

// ---- Closing ---------------------------------------------------------------------

TextBox* frmUnitInfo::callsheetBox(int n) const
{
    const CallsheetPages* pages = main_.callsheetPages();
    // Null when no callsheet opened this sheet or when there are no callsheet pages.
    return pages && caller_.callsheet ? pages->callsheetBox(caller_.callsheet, n) : nullptr;
}

void frmUnitInfo::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    // The job branch of cmdOkay_Click calls Unload without closing the database itself, which
    // leaves the closing to this handler.
    db_.CloseUnitInfoDatabase();
}

// ---- Opening the sheet -----------------------------------------------------------

frmUnitInfo* ShowUnitInfoForRequest(MainWindow& main, Station& station, Form& callingWindow, const QString& context,
                                    qint32 unitNumber, qint32 archiveJob)
{
    // Collects who is asking, as later steps choose where to link by it. A number of 0 from the
    // callsheet pages means that the calling window is not a callsheet.
    UnitSheetCaller caller;
    if (const CallsheetPages* pages = main.callsheetPages())
        if (const int number = pages->callsheetNumberOf(&callingWindow)) {
            caller.callsheet = &callingWindow;
            caller.callsheetNumber = number;
        }
    if (auto* review = qobject_cast<frmWipReview*>(&callingWindow)) {
        caller.review = review;
        caller.jobNumber = review->Loaded.InvNmbr;
    }
    if (context.startsWith(QLatin1String("Job"))) {
        caller.report = qobject_cast<frmWipReport*>(&callingWindow);
        // "Job 1234" gives 1234: the first three characters are dropped and the blanks trimmed.
        // Text that is no number gives 0.
        caller.jobNumber = context.mid(3).trimmed().toInt();
        // When the request comes from another window, such as a report, a loaded review form on
        // the same job is looked up so that it can be prefilled from and updated after linking.
        if (!caller.review)
            for (Form* form : Form::loadedForms())
                if (auto* review = qobject_cast<frmWipReview*>(form); review && review->Loaded.InvNmbr == caller.jobNumber)
                    caller.review = review;
    }
    if (context == QLatin1String("WipArc"))
        caller.jobNumber = archiveJob;

    auto* sheet = new frmUnitInfo(main, station, caller);
    // A sheet without its database is deleted here and the caller gets null, so callers have to
    // test the result.
    if (!sheet->database().OpenUnitInfoDatabase()) {
        delete sheet;
        return nullptr;
    }
    // Both must be set before Show(), because the first showEvent chooses the opening state from
    // CalledNmbr.
    sheet->CalledBy = context;
    sheet->CalledNmbr = unitNumber;
    QMdiSubWindow* sub = main.addFixedChild(sheet, frmUnitInfo::FormWidth, frmUnitInfo::FormHeight);
    Q_UNUSED(sub);
    // Centres the sheet on the calling window; under a report it is placed below the window
    // instead, so the report stays visible.
    const double left = callingWindow.Left() + (callingWindow.Width() - sheet->Width()) / 2;
    const bool belowReport = callingWindow.objectName() == QLatin1String("frmWipReport");
    const double top = belowReport ? callingWindow.Top() + callingWindow.Height()
                                   : callingWindow.Top() + (callingWindow.Height() - sheet->Height()) / 2;
    // A sheet wider than its caller can come out negative: left 500, caller 3000 wide and sheet
    // 12000 wide give 500 - 4500 = -4000, which becomes 0.
    sheet->setLeft(std::max(0.0, left));
    sheet->setTop(std::max(0.0, top));
    sheet->Show();
    return sheet;
}

} // namespace wf
