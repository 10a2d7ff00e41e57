/*
 * Shows, edits, adds and deletes problem-customer advisories, one at a time, in a window of seven
 * text boxes and four status options. Content arrives through loadNumber for a stored advisory and
 * showNewItem for a new one; both set newItem_, CurrentItem, loaded_ and shown_, on which the
 * other methods rely. The Save button's enabled state doubles as the mark of unsaved edits, so it
 * must be reset whenever the boxes are filled by code. Saving and deleting first compare the file
 * with shown_, the bytes last read or written, to notice another station's change.
 */
#include "customers/ui/frmblacklist.h"

#include "shell/ui/textbox.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "core/ui/wrappingoption.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/globalkeys.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/mainwindow.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace wf {

namespace {

const QColor StoredBack(0xC0, 0xC0, 0xC0);
const QColor NewBack(255, 255, 255);
const QColor BoxText(0, 0, 255);
const QColor DateText(128, 0, 0);

const QString BaseCaption = QStringLiteral("Problem-Customer Advisory");
const QString NewItemCaption = QStringLiteral("Problem-Customer Advisory -- New Item");
const QString StatusCaptions[BlackListRecord::StatusCount] = {
    QStringLiteral("Do not service again"), QStringLiteral("Service only w/Manager Approval"),
    QStringLiteral("Consider Special Crcmstncs"), QStringLiteral("Other")};

const QString NoValidRecord =
    QStringLiteral("Not showing a valid record number for this item.  Therefore cannot record it.");
const QString DuplicateName =
    QStringLiteral("There's already an entry under this name.  Are you sure you wish to create another?");
const QString SaveEdits = QStringLiteral("Do you wish to save your edits?");
const QString LeaveNewEntry = QStringLiteral("Do you wish to leave without saving this new entry?");
const QString ProceedWithoutNewEntry = QStringLiteral("Do you wish to proceed without saving this new entry?");
const QString ListChanged = QStringLiteral(
    "Another station has changed the Problem-Customer Advisory list since this advisory was shown.  Nothing has "
    "been written; the window now shows the list as it stands.");
const QString NoCreatedDate =
    QStringLiteral("The Created box does not hold a date.  Please enter the date as mm/dd/yy before saving.");

// Place and size in twips, with the most characters the box accepts.
struct BoxPlace {
    int left, top, width, height, maxLength;
};
// The order is that of the txtBox indexes 0 to 5 and of the text lists in showNewItem and
// loadNumber. The date box, index 6, is placed apart inside its frame.
const BoxPlace Boxes[6] = {
    {0, 0, 6135, 350, BlackListRecord::NmWidth},      {0, 330, 4695, 350, BlackListRecord::AddrsWidth},
    {0, 660, 4695, 350, BlackListRecord::CtyWidth},   {0, 990, 1575, 350, BlackListRecord::TelWidth},
    {3120, 990, 1575, 350, BlackListRecord::TelWidth}, {0, 1485, 4680, 2685, BlackListRecord::NotesWidth},
};
constexpr int StatusTops[BlackListRecord::StatusCount] = {1485, 2205, 2925, 3645};
constexpr int ButtonLefts[3] = {270, 2160, 4050};
const char* const ButtonCaptions[3] = {"Save", "Delete", "Exit"};

// The lowest a new advisory's window may reach over a calling form: the foot of the
// lower row of call sheet windows.
constexpr double LowestBottom = 2.0 * CallsheetWindowHeight + 45;

// The box holds a line end as one character and the record as two, so a stored "a\r\nb" of four
// characters shows as three.
QString boxForm(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The reverse of boxForm. It expects bare line feeds: text that already held \r\n would gain a
// second \r.
QString storedForm(const QString& boxText)
{
    return QString(boxText).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

frmBlackList::frmBlackList(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
{
    setObjectName(QStringLiteral("frmBlackList"));
    setCaption(BaseCaption);
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    setFont(font);
    buildControls();
    // Lets the form's own handler see Escape and the paging keys while a text box has the focus.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Loading: the count as the file holds it now.
    RecordCount = BlackListCount(station_);
}

void frmBlackList::buildControls()
{
    const QFont boxFont(mapFontFamily(QStringLiteral("Fixedsys")), 9);
    for (int i = 0; i < 6; ++i) {
        auto* box = new TextBox(this);
        box->setObjectName(QStringLiteral("txtBox_%1").arg(i));
        box->setFont(boxFont);
        box->setMaxLength(Boxes[i].maxLength);
        box->setForeColor(BoxText);
        box->setBackColor(StoredBack);
        if (i == 5) {
            box->setMultiLine(true);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        placeTwips(box, Boxes[i].left, Boxes[i].top, Boxes[i].width, Boxes[i].height);
        txtBox.set(i, box);
    }

    Frame1 = new QGroupBox(QStringLiteral("Created"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 4815, 585, 1230, 555);
    auto* date = new TextBox(Frame1);
    date->setObjectName(QStringLiteral("txtBox_6"));
    QFont dateFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    dateFont.setPointSizeF(9.75);
    dateFont.setBold(true);
    date->setFont(dateFont);
    date->setMaxLength(12);
    date->setForeColor(DateText);
    date->setFrameShape(QFrame::NoFrame);
    date->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    placeTwips(date, 135, 225, 990, 300);
    txtBox.set(6, date);

    for (int i = 0; i < BlackListRecord::StatusCount; ++i) {
        auto* option = new WrappingOption(StatusCaptions[i], this);
        option->setObjectName(QStringLiteral("optStatus_%1").arg(i));
        placeTwips(option, 4860, StatusTops[i], 1185, 600);
        optStatus.set(i, option);
        on(option).click = [this, i] { optStatus_Click(i); };
    }
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(ButtonCaptions[i]), this);
        button->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        placeTwips(button, ButtonLefts[i], 4320, 1860, 420);
        // Just Exit starts enabled. Loading a stored advisory enables Delete, and an edit or a
        // chosen status enables Save.
        button->setEnabled(i == 2);
        cmdAction.set(i, button);
        on(button).click = [this, i] { cmdAction_Click(i); };
    }
    // Connected last, because txtBox_Change uses the options and the Save button, which must exist
    // by then.
    for (int i = 0; i <= 6; ++i)
        on(txtBox[i]).change = [this, i] { txtBox_Change(i); };
}

// The index found is the value stored as the record's status. An empty result means no choice,
// which differs from 0, the first option.
std::optional<int> frmBlackList::WhchBoxIsChckd() const
{
    for (int i = 0; i < BlackListRecord::StatusCount; ++i)
        if (optStatus[i]->isChecked())
            return i;
    return std::nullopt;
}

// Without this, the option chosen for the previous advisory would stay checked and could be saved
// with the next one.
void frmBlackList::clearStatus()
{
    // Exclusive options cannot all be cleared while they are exclusive.
    for (QRadioButton* option : optStatus)
        option->setAutoExclusive(false);
    for (QRadioButton* option : optStatus)
        option->setChecked(false);
    for (QRadioButton* option : optStatus)
        option->setAutoExclusive(true);
}

// Grey marks a stored advisory and white a new one. The date box is left out and keeps its own
// look.
void frmBlackList::setBoxColours(bool stored)
{
    for (int i = 0; i < 6; ++i)
        txtBox[i]->setBackColor(stored ? StoredBack : NewBack);
}

// The form sits inside an MDI frame, and it is the frame that has to be activated. Without such a
// frame the form is merely shown.
void frmBlackList::bringToFront()
{
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
}

// Opens a new advisory filled with the caller's texts. The user is asked first only if the window
// is visible and the request comes from another form; on a refusal the texts passed in are dropped
// and the present item stays.
void frmBlackList::ShowForNew(Form* CllngFrm, const QString& txtNm, const QString& txtAddrs, const QString& txtCty,
                              const QString& txtTel1, const QString& txtTel2, const QString& txtNotes)
{
    // A request from another window does not drop what this one holds unasked.
    if (CllngFrm != this && isVisible() && !mayLeaveItem()) {
        bringToFront();
        return;
    }
    showNewItem(CllngFrm, {txtNm, txtAddrs, txtCty, txtTel1, txtTel2, txtNotes});
}

// A callingForm equal to this marks a call from within, as after paging or deleting: the window
// then stays where it is and RequestedFlag is not raised.
void frmBlackList::showNewItem(Form* callingForm, const QStringList& texts)
{
    if (callingForm != this) {
        CenterForm(*this, callingForm, 0);
        // Moves the window up just far enough. With a limit of 7000, a height of 5000 and a top of
        // 2500, the foot would be at 7500, so the top becomes 2000.
        if (Top() + Height() > LowestBottom)
            setTop(LowestBottom - Height());
    }
    // Filling the boxes raises their change events; the flag keeps txtBox_Change from taking them
    // for the user's edits and enabling Save.
    loading_ = true;
    // value() gives an empty string past the end of the list, so an empty list clears all six
    // boxes.
    for (int i = 0; i < 6; ++i)
        txtBox[i]->setText(i == 5 ? boxForm(texts.value(i)) : texts.value(i));
    txtBox[6]->setText(FormatDate(station_.env.clock->today(), QStringLiteral("mm/dd/yy")));
    loading_ = false;

    clearStatus();
    newItem_ = true;
    // A new item has no number and no stored bytes, so code that compares with the file must test
    // newItem_ first.
    CurrentItem = 0;
    loaded_ = BlackListRecord();
    shown_.clear();
    setCaption(NewItemCaption);
    cmdAction[0]->setEnabled(false);
    cmdAction[1]->setEnabled(false);
    if (callingForm != this)
        RequestedFlag = true;
    bringToFront();
    (TrimBlanks(txtBox[0]->text()).isEmpty() ? txtBox[0] : txtBox[5])->setFocus();
    setBoxColours(false);
}

// Starts at the last advisory, or at a new item when the list is empty or the read fails. A window
// already visible only comes forward and keeps its item.
void frmBlackList::ShowForReview()
{
    if (isVisible()) {
        bringToFront();
        return;
    }
    CenterForm(*this, nullptr, 0);
    // Must be read before LoadRecord, which compares the requested number with it.
    RecordCount = BlackListCount(station_);
    if (RecordCount <= 0)
        showNewItem(this, {});
    else if (!LoadRecord(RecordCount))
        showNewItem(this, {});
    bringToFront();
}

void frmBlackList::ShowRequestedItem(qint64 RcrdNmbr)
{
    const bool wasShowing = isVisible();
    // The advisory on screen is saved or let go first: an unsaved edit is never replaced unasked.
    if (wasShowing && !mayLeaveItem()) {
        bringToFront();
        return;
    }
    if (!wasShowing)
        CenterForm(*this, nullptr, 0);
    // loadNumber has already told the user when the number is not there. A window opened just for
    // this request is closed again; one that was showing keeps its item.
    if (!loadNumber(RcrdNmbr)) {
        if (!wasShowing)
            leave();
        return;
    }
    bringToFront();
    setFocus();
}

// With a RecordCount of 12, asking for 12 passes 0 on and asking for 11 passes 11. The number
// shown afterwards is the one the read gives back.
bool frmBlackList::LoadRecord(qint64 RcrdToLoad)
{
    return loadNumber(RcrdToLoad == RecordCount ? 0 : RcrdToLoad);
}

// On a failed read only RecordCount changes, so the item on screen and its edits remain. On
// success everything about the previous item is replaced without a question; callers ask
// beforehand where edits may be lost.
bool frmBlackList::loadNumber(qint64 number)
{
    const BlackListRead read = ReadBlackListRecord(station_, number);
    RecordCount = read.count;
    if (!read.found()) {
        station_.env.dialogs->tell(
            QStringLiteral("There is no advisory number %1: the Problem-Customer Advisory list holds %2.")
                .arg(read.number)
                .arg(read.count),
            Icon::Information, QStringLiteral("Sorry"));
        return false;
    }
    const BlackListRecord r = BlackListRecord::fromRecord(read.bytes);
    CurrentItem = read.number;
    newItem_ = false;
    // loaded_ keeps the fields for comparing status, name and date on saving; shown_ keeps the raw
    // bytes for finding and checking the record in the file.
    loaded_ = r;
    shown_ = read.bytes;

    loading_ = true;
    const QString texts[6] = {r.Nm, r.Addrs, r.Cty, r.Tel1, r.Tel2, boxForm(r.Notes)};
    for (int i = 0; i < 6; ++i)
        txtBox[i]->setText(TrimBlanks(texts[i]));
    txtBox[6]->setText(CreatedDateText(r.Created));
    loading_ = false;

    // A status outside the four options shows none chosen.
    clearStatus();
    if (r.Status >= 0 && r.Status < BlackListRecord::StatusCount)
        optStatus[r.Status]->setChecked(true);
    setCaption(QStringLiteral("Problem-Customer Advisory  (Item %1 of %2)").arg(CurrentItem).arg(RecordCount));
    // Done after the boxes and the status are set, so that the loaded advisory counts as unedited
    // in SavedIfNeeded.
    cmdAction[0]->setEnabled(false);
    cmdAction[1]->setEnabled(true);
    RequestedFlag = false;
    setBoxColours(true);
    return true;
}

// Leaves Created and Status unset; SaveRecord fills both in before writing.
BlackListRecord frmBlackList::recordFromBoxes() const
{
    BlackListRecord r;
    r.Nm = TrimBlanks(txtBox[0]->text());
    r.Addrs = TrimBlanks(txtBox[1]->text());
    r.Cty = TrimBlanks(txtBox[2]->text());
    r.Tel1 = TrimBlanks(txtBox[3]->text());
    r.Tel2 = TrimBlanks(txtBox[4]->text());
    r.Notes = TrimBlanks(storedForm(txtBox[5]->text()));
    return r;
}

std::optional<double> frmBlackList::createdFromBox() const
{
    const QString text = TrimBlanks(txtBox[6]->text());
    // An unchanged date keeps the stored value with its time of day.
    if (!newItem_ && !text.isEmpty() && text == CreatedDateText(loaded_.Created))
        return loaded_.Created;
    return ReadDateText(text, *station_.env.clock);
}

// Checks the boxes first, then the file, then asks about duplicates and the password, and writes
// last. SavedIfNeeded goes on only after Written: Refused means nothing was written, and Declined
// that the window was also told to show the advisory with the same name.
frmBlackList::SaveResult frmBlackList::SaveRecord()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (!newItem_ && CurrentItem < 1) {
        dialogs.tell(NoValidRecord, Icon::Information, QStringLiteral("Sorry"));
        return SaveResult::Refused;
    }
    BlackListRecord record = recordFromBoxes();
    const std::optional<double> created = createdFromBox();
    if (!created) {
        dialogs.tell(NoCreatedDate, Icon::Exclamation, QStringLiteral("Sorry"));
        txtBox[6]->setFocus();
        return SaveResult::Refused;
    }
    record.Created = *created;
    // The box limits characters with one per line end, while the record needs two. For a width of
    // 500, plain text of 498 characters with 5 line ends among them takes 503 bytes, and the
    // message says 3 too long.
    const int notesBytes = StoredTextBytes(record.Notes);
    if (notesBytes > BlackListRecord::NotesWidth) {
        dialogs.tell(QStringLiteral("The notes are %1 characters too long for an advisory (line ends count as two).  "
                                    "Please shorten them before saving.")
                         .arg(notesBytes - BlackListRecord::NotesWidth),
                     Icon::Exclamation, QStringLiteral("Sorry"));
        txtBox[5]->setFocus();
        return SaveResult::Refused;
    }
    // Comes before the questions, so that the user is not asked about an advisory that is already
    // out of date.
    if (!stillShown())
        return SaveResult::Refused;
    // A stored status outside the options is written back as it was unless one is chosen.
    const std::optional<int> chosen = WhchBoxIsChckd();
    record.Status = chosen ? qint16(*chosen) : (newItem_ ? qint16(0) : loaded_.Status);

    // Each other advisory of this name is asked about in turn. Any answer but Yes gives up the
    // save and loads that advisory over the typed text.
    for (const qint64 n : BlackListRecordsNamed(station_, record.Nm)) {
        // A stored advisory can be among those found under its own name and is not its own
        // duplicate.
        if (!newItem_ && n == CurrentItem)
            continue;
        if (dialogs.message(DuplicateName, Buttons::YesNoCancel, Icon::Question) != Answer::Yes) {
            loadNumber(n);
            return SaveResult::Declined;
        }
    }

    // Changing a stored advisory's status, or emptying its name, takes it off the
    // list as surely as deleting it: it is protected alike.
    const bool protectedChange = !newItem_ && (record.Status != loaded_.Status
                                               || (record.Nm.isEmpty() && !TrimBlanks(loaded_.Nm).isEmpty()));
    // Changing status 1 to 3 asks for the password; a new telephone number alone does not.
    if (protectedChange && !AskManagerPassword(station_, false))
        return SaveResult::Refused;

    try {
        if (newItem_) {
            const qint64 written = AppendBlackListRecord(station_, record);
            // Disabled before the reload, so that an entry already written does not count as
            // unsaved if the reload fails.
            cmdAction[0]->setEnabled(false);
            loadNumber(written);
            return SaveResult::Written;
        }
        // shown_ goes along because another station may have changed the list while the questions
        // were open; false leads to the same reload as in stillShown.
        if (!RewriteBlackListRecord(station_, CurrentItem, shown_, record)) {
            dialogs.tell(ListChanged, Icon::Exclamation);
            reloadAfterChange();
            return SaveResult::Refused;
        }
    } catch (const FileError& error) {
        // The boxes and the Save button stay as they are, so the user can try again.
        tellWriteFailure(QStringLiteral("saved to"), error.description());
        return SaveResult::Refused;
    }
    // Both copies must follow the write, or the next stillShown would take this station's own save
    // for another station's change.
    loaded_ = record;
    shown_ = record.toRecord();
    cmdAction[0]->setEnabled(false);
    return SaveResult::Written;
}

void frmBlackList::DeleteItem()
{
    // A new item has nothing in the file to delete. The file is compared before the password is
    // asked for.
    if (newItem_ || CurrentItem < 1 || !stillShown())
        return;
    if (!AskManagerPassword(station_, false))
        return;
    std::optional<qint64> left;
    try {
        // Gives the number of advisories left, or nothing when the record no longer matches
        // shown_.
        left = DeleteBlackListRecord(station_, CurrentItem, shown_);
    } catch (const FileError& error) {
        tellWriteFailure(QStringLiteral("deleted from"), error.description());
        return;
    }
    if (!left) {
        station_.env.dialogs->tell(ListChanged, Icon::Exclamation);
        reloadAfterChange();
        return;
    }
    RecordCount = *left;
    // With 7 left, advisory 7 is shown; with none left, or if the read fails, the window turns to
    // a new item.
    if (*left > 0 && LoadRecord(*left))
        return;
    showNewItem(this, {});
}

// Compares the whole record byte for byte. A false result means the window has already been
// reloaded and the typed edits are gone, so the caller must stop.
bool frmBlackList::stillShown()
{
    if (newItem_ || ReadBlackListRecord(station_, CurrentItem).bytes == shown_)
        return true;
    station_.env.dialogs->tell(ListChanged, Icon::Exclamation);
    reloadAfterChange();
    return false;
}

// Tries in turn the same bytes wherever they now stand, the same number, the last advisory, and a
// new item. If advisory 5 now stands at 4, then 4 is shown; if its bytes are nowhere, whatever is
// now at 5 is shown.
void frmBlackList::reloadAfterChange()
{
    // Has to run before any loadNumber, which replaces shown_ when it succeeds.
    const qint64 movedTo = FindBlackListRecord(station_, shown_);
    RecordCount = BlackListCount(station_);
    if (movedTo > 0 && loadNumber(movedTo))
        return;
    if (CurrentItem >= 1 && CurrentItem <= RecordCount && loadNumber(CurrentItem))
        return;
    if (RecordCount > 0 && loadNumber(0))
        return;
    showNewItem(this, {});
}

// The first argument carries its own preposition, as in "saved to", because it is followed by "the
// file" in the sentence.
void frmBlackList::tellWriteFailure(const QString& what, const QString& error)
{
    station_.env.dialogs->tell(QStringLiteral("The advisory could not be %1 the file %2 (%3).  Nothing has been "
                                              "changed; what the window shows is kept.")
                                   .arg(what, station_.paths.BlackListPath, error),
                               Icon::Exclamation);
}

// True means the caller may replace the item: nothing was edited, the save was written, or the
// user answered No. Cancel and a save that was not written both hold the window.
bool frmBlackList::SavedIfNeeded()
{
    if (!cmdAction[0]->isEnabled())
        return true;
    const Answer answer = station_.env.dialogs->message(SaveEdits, Buttons::YesNoCancel, Icon::Question);
    if (answer == Answer::Yes)
        return SaveRecord() == SaveResult::Written;
    return answer == Answer::No;
}

// A new item is left unasked only if it was not requested from another form, cannot yet be saved
// and has no name.
bool frmBlackList::mayLeaveNewItem()
{
    if (!RequestedFlag && !cmdAction[0]->isEnabled() && TrimBlanks(txtBox[0]->text()).isEmpty())
        return true;
    return station_.env.dialogs->message(ProceedWithoutNewEntry, Buttons::YesNoCancel, Icon::Question)
           == Answer::Yes;
}

bool frmBlackList::mayLeaveItem()
{
    return newItem_ ? mayLeaveNewItem() : SavedIfNeeded();
}

// A new advisory with a name gets its own question, where Yes discards it. One without a name but
// with Save enabled goes to SavedIfNeeded, where Yes saves it.
bool frmBlackList::mayExit()
{
    if (newItem_ && !TrimBlanks(txtBox[0]->text()).isEmpty())
        return station_.env.dialogs->message(LeaveNewEntry, Buttons::YesNoCancel, Icon::None) == Answer::Yes;
    return SavedIfNeeded();
}

void frmBlackList::leave()
{
    // Set before Unload, so that Form_QueryUnload does not ask a second time.
    leaving_ = true;
    Hide();
    Unload();
}

void frmBlackList::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box asks what Exit asks.
    if (UnloadMode == 0 && !leaving_ && !mayExit())
        Cancel = 1;
}

// From a new item it goes to the last advisory, counted afresh in case other stations have added
// some. The question is put only if there is an advisory to go to.
void frmBlackList::pageUp()
{
    if (newItem_) {
        RecordCount = BlackListCount(station_);
        if (RecordCount <= 0 || !mayLeaveNewItem())
            return;
        LoadRecord(RecordCount);
        return;
    }
    if (CurrentItem <= 1 || !SavedIfNeeded())
        return;
    LoadRecord(CurrentItem - 1);
}

// With 12 advisories, paging down from 11 shows 12 and from 12 opens a new item. On a new item it
// starts another empty one.
void frmBlackList::pageDown()
{
    if (newItem_) {
        if (mayLeaveNewItem())
            showNewItem(this, {});
        return;
    }
    if (!SavedIfNeeded())
        return;
    if (CurrentItem < RecordCount && LoadRecord(CurrentItem + 1))
        return;
    showNewItem(this, {});
}

// The keys handled here set KeyCode to zero to mark them as used, before leave can unload the
// form; other keys go on to the global handler.
void frmBlackList::Form_KeyDown(int& KeyCode, int Shift)
{
    switch (KeyCode) {
    case vk::Escape:
        KeyCode = 0;
        if (mayExit())
            leave();
        return;
    case vk::Prior:
        KeyCode = 0;
        pageUp();
        return;
    case vk::Next:
        KeyCode = 0;
        pageDown();
        return;
    default: HandleGlobalKeys(this, KeyCode, Shift);
    }
}

void frmBlackList::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0: SaveRecord(); break;
    case 1: DeleteItem(); break;
    case 2:
        if (mayExit())
            leave();
        break;
    default: break;
    }
}

// For a new advisory this is the step that first enables Save, since text changes do not do so
// until a status is chosen.
void frmBlackList::optStatus_Click(int Index)
{
    Q_UNUSED(Index);
    cmdAction[0]->setEnabled(true);
}

void frmBlackList::txtBox_Change(int Index)
{
    Q_UNUSED(Index);
    if (loading_)
        return;
    // A stored advisory takes any edit; a new one needs its status first.
    if (!newItem_ || WhchBoxIsChckd())
        cmdAction[0]->setEnabled(true);
}

// Each main window has at most one advisory form, found through window() among the loaded forms. A
// newly made one is returned hidden and without an item, so the caller must use one of the Show
// methods.
frmBlackList& BlackListFormOf(MainWindow& main, Station& station)
{
    for (Form* form : Form::loadedForms())
        if (auto* advisory = qobject_cast<frmBlackList*>(form); advisory && advisory->window() == &main)
            return *advisory;
    auto* advisory = new frmBlackList(station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        advisory, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmBlackList_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame goes when the form is unloaded, so no empty frame stays behind in the main window.
    QObject::connect(advisory, &Form::unloaded, sub, &QObject::deleteLater);
    // The controls' places fill the design size: the window's inside gets it whole,
    // its frame and caption come on top.
    advisory->setFixedSize(twipsToPixels(frmBlackList::FormWidth), twipsToPixels(frmBlackList::FormHeight));
    // Taken after the form's size is fixed, because the frame's smallest size follows from it.
    sub->setFixedSize(sub->minimumSizeHint());
    advisory->Hide();
    return *advisory;
}

void OpenBlackListForKey(MainWindow& main, Station& station)
{
    Form* active = main.activeForm();
    const CallsheetPages* pages = main.callsheetPages();
    // Looks through pages only when called, so it must not be used before the test below has found
    // pages not null.
    const auto box = [pages, active](int n) { return pages->callsheetBox(active, n)->text(); };
    // A call sheet in front with text in its first box starts a new advisory from its first five
    // boxes, with empty notes. Anything else opens the list for review.
    if (pages && active && active == main.activeCallsheetWindow() && pages->callsheetBox(active, 0)
        && !TrimBlanks(box(0)).isEmpty()) {
        BlackListFormOf(main, station).ShowForNew(active, box(0), box(1), box(2), box(3), box(4), QString());
        return;
    }
    BlackListFormOf(main, station).ShowForReview();
}

// The key looks at the active call sheet first, while the toolbar click goes straight to review.
// Both handlers keep references, so the window and the station must outlive them.
void InstallBlackList(MainWindow& main, Station& station)
{
    main.globalKeys().registerFunctionKey(vk::F11, AltMask, [&main, &station] { OpenBlackListForKey(main, station); });
    main.globalKeys().registerToolbarClick(11, AltMask,
                                           [&main, &station] { BlackListFormOf(main, station).ShowForReview(); });
}

} // namespace wf
