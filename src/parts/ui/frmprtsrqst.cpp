/*
 * Runs the window that shows, edits and creates parts requests one record at a time. ShowEntry
 * fills the boxes and remembers which request it read; SaveEntry checks the boxes and passes them
 * on with that memory, so the right record is rewritten. EntryChanged marks unsaved edits: moves
 * first ask OkayToMoveOn, then save if the flag still stands. A window opened for a job makes one
 * new entry, adds a line to the job's history and closes when saved. The free functions at the end
 * find or build the window, run the purge and register the keys and menus.
 */
#include "parts/ui/frmprtsrqst.h"
#include "parts/ui/frmpartslookup.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "parts/partsrequests.h"
#include "parts/ui/frmprtsprcs.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"
#include "startup/hvcabbreviations.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

const QColor Background(0x80, 0xFF, 0x80);
const QColor LabelText(0x00, 0x80, 0x00);

const QString Caption = QStringLiteral("Parts Request");
const QString NewEntryQuestion = QStringLiteral(
    "PartsRequests are usually created via the PostActionReporting process, as part of the WorkInProgress "
    "system.  Be certain you wish to circumvent that process before proceeding.  If you are certain, indicate "
    "the applicable invoice number (if there is none, you may enter all nines).");
// The bars part the question from its choices. Proceed comes first and is the answer 1 that
// OkayToMoveOn tests for, so the order of the choices must not change.
const QString ProceedOrFix =
    QStringLiteral(".  Do you wish to:|&Proceed without recording this entry; or|&Fix it and save");
const QString StatusKeysAdvice = QStringLiteral(
    "Please either tap on space bar to rotate among options (or press first letter of desired option)");
const QString NoJob = QStringLiteral("Unable to locate a JobRecord under that Invoice Number.");
const QString NoSuchNumber = QStringLiteral("No such number on file");
const QString BadInvoice =
    QStringLiteral("The Invoice box must hold an invoice number from 1 to 999999 before this entry can be saved.");
const QString BadDate = QStringLiteral("The Rqst Dt box must hold a date (m/d/yy) before this entry can be saved.");
const QString RequestGone = QStringLiteral(
    "This request is no longer on file (another station's purge has removed or renumbered it).  Nothing has been "
    "written; your entry is still shown.");

QFont designFont(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// An invoice as a box holds it: a whole number from 1 to 999999, else nothing.
std::optional<qint32> invoiceIn(const QString& text)
{
    const QString typed = TrimBlanks(text);
    if (!IsWholeNumber(typed))
        return std::nullopt;
    // The range is tested on the double, before the cast, so a long row of digits is refused and
    // cannot overflow the integer: "1000000" gives nothing, " 1234 " gives 1234.
    const std::optional<double> value = ConvertToNumber(typed);
    if (!value || *value < 1 || *value > 999999)
        return std::nullopt;
    return qint32(*value);
}

// A number that does not fit 16 bits becomes 0 and does not wrap round: "3" gives 3, "40000" gives
// 0.
qint16 wordNumber(const QString& word)
{
    const double value = LeadingNumberValue(word);
    return value >= -32768 && value <= 32767 ? qint16(value) : qint16(0);
}

} // namespace

void frmPrtsRqst::tellReadFailure(const FileError& e)
{
    station_.env.dialogs->tell(QStringLiteral("The parts request file %1 could not be read: error # %2 (%3).")
                                   .arg(station_.paths.PrtsRqstPath)
                                   .arg(e.number())
                                   .arg(e.description()),
                               Icon::Exclamation);
}

frmPrtsRqst::frmPrtsRqst(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmPrtsRqst"));
    setCaption(Caption);
    setBackColor(Background);
    setFont(designFont(8.25, true));
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

// Makes a box together with its label, which is named "lbl_" and the box's name so that it can be
// found later. The label stands 225 twips above the box, at 135 for a box at 360, and is at least
// 1300 wide so that its text fits over a narrow box. A maxLength of 0 sets no limit.
QLineEdit* frmPrtsRqst::lineBox(const char* name, const char* label, int left, int top, int width, int maxLength)
{
    auto* caption = new QLabel(QString::fromLatin1(label), this);
    caption->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(name));
    caption->setFont(designFont(8.25, true));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, LabelText);
    caption->setPalette(palette);
    placeTwips(caption, left, top - 225, std::max(width, 1300), 210);
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(designFont(8.25, true));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    placeTwips(box, left, top, width, 285);
    // Code that fills the boxes can set this flag too, which is why the filling methods reset it
    // after their last setText.
    on(box).change = [this] { EntryChanged = true; };
    return box;
}

void frmPrtsRqst::buildControls()
{
    txtInv = lineBox("txtInv", "Invoice", 180, 360, 735, 6);
    txtItm = lineBox("txtItm", "Rqst #", 1035, 360, 645, 0);
    txtRqDt = lineBox("txtRqDt", "Rqst Dt", 1800, 360, 1050, 0);
    txtTech = lineBox("txtTech", "Tech", 2970, 360, 465, 0);
    txtCstmr = lineBox("txtCstmr", "Customer", 180, 900, 3255, PartsRequestRecord::CustomerWidth);
    txtAppl = lineBox("txtAppl", "Item Type", 180, 1440, 1455, 0);
    txtMake = lineBox("txtMake", "Item Make", 1890, 1440, 1545, 0);
    txtMod = lineBox("txtMod", "Model #", 1170, 1890, 2265, 0);
    txtSer = lineBox("txtSer", "Scndry #", 1170, 2295, 2265, 0);
    // The model and secondary-number labels stand to the left of their boxes.
    for (const char* name : {"txtMod", "txtSer"}) {
        // The labels were placed above their boxes by lineBox and are moved here, found by name.
        // The 45 twips bring the text down towards the middle of the box.
        auto* label = findChild<QLabel*>(QStringLiteral("lbl_") + QString::fromLatin1(name));
        const QLineEdit* box = findChild<QLineEdit*>(QString::fromLatin1(name));
        placeTwips(label, 180, pixelsToTwips(box->y()) + 45, 960, 210);
    }

    const auto multiBox = [this](TextBox*& member, const char* name, const char* label, int top, int height,
                                 int maxLength) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(name));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, LabelText);
        caption->setPalette(palette);
        placeTwips(caption, 180, top - 225, 3255, 210);
        // The member is passed by reference so that this helper can fill in the window's own
        // pointer.
        member = new TextBox(this);
        member->setObjectName(QString::fromLatin1(name));
        member->setFont(designFont(8.25, true));
        member->setMultiLine(true);
        member->setMaxLength(maxLength);
        member->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        placeTwips(member, 180, top, 3255, height);
        on(member).change = [this] { EntryChanged = true; };
        // Enter makes no new line in these boxes.
        on(member).keyPress = [](int& KeyAscii) {
            // Setting the key to 0 swallows it. Both carriage return and line feed are caught, the
            // latter being what Ctrl-Enter gives.
            if (KeyAscii == 13 || KeyAscii == 10) {
                KeyAscii = 0;
                Sound::Beep();
            }
        };
    };
    multiBox(txtDesc, "txtDesc", "Part Description:", 2880, 735, 190);
    multiBox(txtNotes, "txtNotes", "Notes", 3870, 1290, 716);
    // Made after the notes: Tab goes from the secondary number through the description and
    // the notes to the status box, the order of the window's table.
    txtDTA = lineBox("txtDTA", "Rqst Status", 3645, 3330, 1275, 0);
    // The status can't be typed. It changes only through txtDTA_KeyDown or when code sets it, and
    // the key press is cancelled as well so that no letter gets in.
    txtDTA->setReadOnly(true);
    on(txtDTA).keyDown = [this](int& KeyCode, int Shift) { txtDTA_KeyDown(KeyCode, Shift); };
    on(txtDTA).keyPress = [](int& KeyAscii) { KeyAscii = 0; };

    fraMark = new QGroupBox(QStringLiteral("Marked for:"), this);
    fraMark->setObjectName(QStringLiteral("fraMark"));
    fraMark->setFont(designFont(8.25, true));
    placeTwips(fraMark, 3645, 150, 1275, 1125);
    const auto option = [this](QRadioButton*& member, const char* name, const char* caption, int top) {
        // The shared parent is what makes the three options exclude one another.
        member = new QRadioButton(QString::fromLatin1(caption), fraMark);
        member->setObjectName(QString::fromLatin1(name));
        member->setFont(designFont(8.25, true));
        placeTwips(member, 120, top, 1095, 255);
        QRadioButton* self = member;
        on(member).click = [this, self] { markOption_Click(self); };
    };
    option(optCrrnt, "optCrrnt", "Current", 270);
    option(optArchv, "optArchv", "Archive", 540);
    option(optDlt, "optDlt", "Deletion", 810);

    const auto button = [this](QPushButton*& member, const char* name, const char* caption, int top, int height,
                               double points) {
        member = new QPushButton(QString::fromLatin1(caption), this);
        member->setObjectName(QString::fromLatin1(name));
        member->setFont(designFont(points, false));
        // Reached by Tab only: a mouse click on a button does not take the focus from the box
        // being edited.
        member->setFocusPolicy(Qt::TabFocus);
        placeTwips(member, 3645, top, 1275, height);
    };
    button(cmdShwWip, "cmdShwWip", "ShowWip", 1455, 345, 8.25);
    button(cmdShwActns, "cmdShwActns", "ShowActions", 1785, 345, 8.25);
    // The caption wraps in its two-line button as it always has.
    button(cmdPurge, "cmdPurge", "Run Purge/\nArchive", 2355, 510, 8.25);
    button(cmdCreate, "cmdCreate", "MakeNewEntry", 3870, 420, 8.25);
    button(cmdCancel, "cmdCancel", "Cancel", 4290, 375, 8.25);
    button(cmdExit, "cmdExit", "Exit/Execute", 4665, 510, 9.75);
    // These stay off until setEntryButtons knows whether an entry is shown.
    cmdShwActns->setEnabled(false);
    cmdPurge->setEnabled(false);
    cmdCancel->setEnabled(false);
    on(cmdPurge).click = [this] { cmdPurge_Click(); };
    on(cmdShwWip).click = [this] { cmdShwWip_Click(); };
    on(cmdShwActns).click = [this] { cmdShwActns_Click(); };
    on(cmdCreate).click = [this] { MakeNewEntry(); };
    on(cmdCancel).click = [this] { cmdCancel_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
}

// Calls firstActivation itself, so the first fill does not depend on an activation event arriving.
// If Form_Activate has already run it, the FormLoaded flag makes this second call do nothing.
void frmPrtsRqst::ShowForKey()
{
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    firstActivation();
}

void frmPrtsRqst::MakeRequestForJob(const PartsRequestJob& job)
{
    // The job has to be in place before the window is shown, because showing it leads to
    // firstActivation, which chooses a new entry or the first record by this flag.
    CalledByWip = true;
    job_ = job;
    txtInv->setText(FormatInvoiceNumber(job.invoice));
    ShowForKey();
}

void frmPrtsRqst::Form_Activate()
{
    firstActivation();
}

void frmPrtsRqst::firstActivation()
{
    if (FormLoaded)
        return;
    FormLoaded = true;
    ProgramKeyboardState().setUpperCaseEntry(false);
    if (CalledByWip) {
        MakeNewEntry();
        return;
    }
    // Record 1 is shown only if nobody has put an invoice number in the box yet.
    if (LeadingNumberValue(txtInv->text()) == 0)
        ShowEntry(1);
    EntryChanged = false;
}

void frmPrtsRqst::clearBoxes()
{
    for (QLineEdit* box : {txtInv, txtItm, txtRqDt, txtTech, txtCstmr, txtAppl, txtMake, txtMod, txtSer, txtDTA})
        box->clear();
    txtDesc->setText(QString());
    txtNotes->setText(QString());
}

// Deletion is -1, archive 1 and current 0; with no option chosen the answer is 0 too.
qint16 frmPrtsRqst::chosenMark() const
{
    if (optDlt->isChecked())
        return -1;
    return optArchv->isChecked() ? 1 : 0;
}

void frmPrtsRqst::showMark(qint16 mark)
{
    if (mark == -1)
        optDlt->setChecked(true);
    else if (mark == 0)
        optCrrnt->setChecked(true);
    else if (mark == 1)
        optArchv->setChecked(true);
    // Read back from the options, not copied from the argument: a mark other than -1, 0 or 1
    // changes no option, and the remembered mark must match what the user sees.
    shownMark_ = chosenMark();
}

// Reads newEntry_, so that has to be set before the call. While a new entry is open only Cancel
// and Exit/Execute can be used among the buttons; with no entry shown, only MakeNewEntry and
// Exit/Execute.
void frmPrtsRqst::setEntryButtons(bool entryShown)
{
    for (QWidget* box : std::initializer_list<QWidget*>{txtInv, txtItm, txtRqDt, txtTech, txtCstmr, txtAppl, txtMake,
                                                        txtMod, txtSer, txtDesc, txtNotes, txtDTA, fraMark})
        box->setEnabled(entryShown);
    cmdCreate->setEnabled(!newEntry_);
    cmdShwWip->setEnabled(entryShown && !newEntry_);
    cmdShwActns->setEnabled(entryShown && !newEntry_);
    cmdPurge->setEnabled(entryShown && !newEntry_);
    cmdCancel->setEnabled(newEntry_);
}

// The state for an empty request file: the boxes are emptied and disabled, and record 0 stands for
// nothing shown, which pageDown and pageUp answer with a beep.
void frmPrtsRqst::showNoEntry()
{
    Filling = true;
    newEntry_ = false;
    ShownRecord = 0;
    clearBoxes();
    Filling = false;
    EntryChanged = false;
    setCaption(QStringLiteral("Parts Request (0 of 0 items)"));
    setEntryButtons(false);
}

// Shows record n, or the nearest there is: asking for 12 with 10 on file shows 10. The count is
// read again each time, because other stations may have changed the file. All reading is done
// before a box is touched, so a failure leaves the entry on display as it was.
void frmPrtsRqst::ShowEntry(qint64 n)
{
    PartsRequestRecord request;
    try {
        RequestCount = PartsRequestCount(station_);
        if (RequestCount == 0) {
            showNoEntry();
            return;
        }
        n = std::clamp<qint64>(n, 1, RequestCount);
        request = ReadPartsRequest(station_, n);
    } catch (const FileError& e) {
        tellReadFailure(e);
        return;
    }
    Filling = true;
    newEntry_ = false;
    ShownRecord = n;
    // These three say which request was read. SaveEntry hands them to SavePartsRequest along with
    // the record number, since a purge at another station may have moved or removed the request.
    shownInvoice_ = request.InvNmbr;
    shownRequest_ = request.RqstNmbr;
    shownCount_ = request.RqstQty;
    txtInv->setText(FormatInvoiceNumber(request.InvNmbr));
    txtItm->setText(QStringLiteral("%1 of %2").arg(request.RqstNmbr).arg(request.RqstQty));
    txtRqDt->setText(request.RqstDate == 0 ? QString() : FormatDate(request.RqstDate, QStringLiteral("m/d/yy")));
    txtTech->setText(TrimBlanks(request.Tech));
    txtCstmr->setText(TrimBlanks(request.Customer));
    txtAppl->setText(TrimBlanks(request.ItemType));
    txtMake->setText(TrimBlanks(request.Make));
    txtMod->setText(TrimBlanks(request.Model));
    txtSer->setText(TrimBlanks(request.Serial));
    txtDesc->setText(TrimBlanks(request.Description));
    txtDTA->setText(TrimBlanks(request.RqstStatus));
    txtNotes->setText(TrimBlanks(request.Notes));
    showMark(request.Mark);
    Filling = false;
    // Reset after the boxes are filled, because filling them can set it.
    EntryChanged = false;
    setCaption(QStringLiteral("Parts Request (%1 of %2 items)").arg(n).arg(RequestCount));
    setEntryButtons(true);
}

// Says whether the shown entry may be left, but does not save it. After true the caller must look
// at EntryChanged again: still set, the entry is complete and needs saving; cleared, there was
// nothing to save or the user chose to drop the edits.
bool frmPrtsRqst::OkayToMoveOn()
{
    if (!EntryChanged)
        return true;
    const std::pair<QWidget*, const char*> checks[] = {
        {txtDTA, "You've not entered a request status"},
        {txtAppl, "You've not entered a description of machine type"},
        {txtMake, "You've not entered a machine make"},
        {txtMod, "You've not entered a model number"},
    };
    for (const auto& [box, message] : checks) {
        if (!TrimBlanks(qobject_cast<QLineEdit*>(box)->text()).isEmpty())
            continue;
        box->setFocus();
        // Lets the focus reach the empty box before the question covers the window.
        QApplication::processEvents();
        if (AskMultipleChoice(*station_.env.dialogs, QString::fromLatin1(message) + ProceedOrFix) == 1) {
            // Clearing the flag is what drops the edits: the save that follows in the callers is
            // then skipped.
            EntryChanged = false;
            return true;
        }
        return false;
    }
    return true;
}

namespace {

// The request's line in the history of a job the job window no longer shows, with that
// window's pending edits saved first; a line that cannot go in is told.
void addRequestLineToStoredJob(MainWindow& main, Station& station, qint32 invoice, const QString& text)
{
    HistoryEntryResult added = HistoryEntryResult::Refused;
    try {
        added = main.formRequests().addJobHistoryLine(station, invoice, text);
    } catch (const FileError& e) {
        TellRecordWriteFailure(station, station.paths.WipFilePath, e);
        return;
    }
    // Only a job that is no longer current is told here; a failed write was told above.
    if (added == HistoryEntryResult::NotCurrent)
        station.env.dialogs->tell(
            QStringLiteral("The request has been saved, but job # %1 is no longer in the JobsCurrent file, so the line "
                           "\"%2\" could not be added to its history.")
                .arg(FormatInvoiceNumber(invoice), text),
            Icon::Exclamation);
}

} // namespace

// On false nothing has been taken over: the entry stays on display with EntryChanged still set, so
// the user can correct it and try again. On true in job mode the window has already been closed,
// so callers test isUnloaded() before they show anything more.
bool frmPrtsRqst::SaveEntry()
{
    const std::optional<qint32> invoice = invoiceIn(txtInv->text());
    if (!invoice) {
        txtInv->setFocus();
        station_.env.dialogs->tell(BadInvoice);
        return false;
    }
    const std::optional<double> day = ReadDateText(txtRqDt->text(), *station_.env.clock);
    if (!day || *day < 1) {
        txtRqDt->setFocus();
        station_.env.dialogs->tell(BadDate);
        return false;
    }
    PartsRequestRecord entry;
    entry.Mark = chosenMark();
    entry.InvNmbr = *invoice;
    // The box reads like "2 of 3", so the first word gives request 2 and the third word the count
    // 3. Text that doesn't follow this pattern may give 0.
    entry.RqstNmbr = wordNumber(GetFirstWord(txtItm->text()));
    entry.RqstQty = wordNumber(GetThirdWord(txtItm->text()));
    entry.RqstDate = *day;
    entry.Tech = txtTech->text();
    entry.Customer = txtCstmr->text();
    entry.ItemType = txtAppl->text();
    entry.Make = txtMake->text();
    entry.Model = txtMod->text();
    entry.Serial = txtSer->text();
    entry.Description = TrimBlanks(txtDesc->text());
    entry.RqstStatus = txtDTA->text();
    entry.Notes = TrimBlanks(txtNotes->text());

    PartsRequestSaveResult saved;
    try {
        saved = SavePartsRequest(station_, {ShownRecord, newEntry_, shownInvoice_, shownRequest_, shownCount_}, entry);
    } catch (const FileError& e) {
        TellRecordWriteFailure(station_, station_.paths.PrtsRqstPath, e);
        return false;
    }
    if (saved.outcome == PartsRequestSaveResult::Outcome::Gone) {
        station_.env.dialogs->tell(RequestGone);
        return false;
    }
    newEntry_ = false;
    // The record and numbers are taken from the result, not from the boxes, because the save
    // settles where the entry stands and how it is numbered.
    ShownRecord = saved.record;
    RequestCount = saved.count;
    shownInvoice_ = entry.InvNmbr;
    shownRequest_ = saved.requestNumber;
    shownCount_ = saved.requestCount;
    shownMark_ = entry.Mark;
    EntryChanged = false;
    if (CalledByWip) {
        // A definite request for a fan motor reads "ordrng fan motor"; with another status it
        // reads "rqstng P&A on fan motor".
        const QString text = (txtDTA->text() == QLatin1String(PartsRequestStatus::Definite)
                                  ? QStringLiteral("ordrng ")
                                  : QStringLiteral("rqstng P&A on "))
                             + TrimBlanks(txtDesc->text());
        // The open job window gets the line with time stamp and initials in front, while the
        // stored job is given the bare text.
        const QString line = FormatNowStamp(*station_.env.clock) + QLatin1Char(' ') + station_.stations.StationInitials
                             + QStringLiteral(": ") + text;
        // A job window closed meanwhile, or showing another job, takes no line: the
        // line goes into the job's stored history instead, and is never lost unsaid.
        if (!job_.addHistoryLine || !job_.addHistoryLine(line))
            addRequestLineToStoredJob(main_, station_, job_.invoice, text);
        // A window opened for a job serves one request and closes after it.
        leave();
    }
    return true;
}

void frmPrtsRqst::MakeNewEntry()
{
    qint32 invoice = 0;
    if (CalledByWip) {
        invoice = job_.invoice;
    } else {
        const std::optional<QString> answer = station_.env.dialogs->inputBox(NewEntryQuestion);
        // A cancelled question and an unusable number end the same way, with the entry on display
        // untouched.
        const std::optional<qint32> typed = answer ? invoiceIn(*answer) : std::nullopt;
        if (!typed)
            return;
        invoice = *typed;
    }
    std::optional<StoredPartsRequest> latest;
    // The file is read before the boxes are cleared, so a failure here also leaves the shown entry
    // alone.
    try {
        RequestCount = PartsRequestCount(station_);
        // Requests entered without an invoice share one number but don't belong together, so they
        // are not looked up and each starts as "1 of 1".
        if (invoice != partsrequest::NoInvoice)
            latest = LatestRequestOfInvoice(station_, invoice);
    } catch (const FileError& e) {
        tellReadFailure(e);
        return;
    }
    Filling = true;
    // Must come before setEntryButtons, which decides by it.
    newEntry_ = true;
    setEntryButtons(true);
    setCaption(QStringLiteral("Creating proposed rcrd # %1  (%2 items at present)")
                   .arg(RequestCount + 1)
                   .arg(RequestCount));
    clearBoxes();
    txtInv->setText(FormatInvoiceNumber(invoice));
    txtRqDt->setText(FormatDate(station_.env.clock->today(), QStringLiteral("m/d/yy")));
    txtTech->setText(QStringLiteral("OF"));
    showMark(0);
    if (latest) {
        const PartsRequestRecord& found = latest->request;
        station_.env.dialogs->tell(
            QStringLiteral("A review of the file discloses that %1 requests have already been made in connection "
                           "with this invoice number.  This additional request will be numbered in sequence with "
                           "those, and beginning data inserted on the basis of information they provide.  You may "
                           "change this information if necessary.")
                .arg(found.RqstQty));
        // Both places take the same number: with 2 requests on file the new one reads "3 of 3".
        txtItm->setText(QStringLiteral("%1 of %1").arg(found.RqstQty + 1));
        txtCstmr->setText(TrimBlanks(found.Customer));
        txtAppl->setText(TrimBlanks(found.ItemType));
        txtMake->setText(TrimBlanks(found.Make));
        txtMod->setText(TrimBlanks(found.Model));
        txtSer->setText(TrimBlanks(found.Serial));
        txtDesc->setFocus();
    }
    // Still empty only when no earlier request was found, as clearBoxes emptied it and the branch
    // above fills it.
    if (txtItm->text().isEmpty()) {
        txtItm->setText(QStringLiteral("1 of 1"));
        if (CalledByWip) {
            txtCstmr->setText(MakeShortJobName(station_.HvcAbbreviations, job_.CustomerName, job_.CustomerAddress,
                                               job_.LocationName, job_.LocationAddress));
            // A job with a unit supplies all four machine boxes and the focus goes to the
            // description. Without one only type and make are known, and the focus goes to the
            // first box still to be filled.
            if (job_.unitNumber != 0) {
                txtAppl->setText(job_.UnitType);
                txtMake->setText(job_.UnitMake);
                txtMod->setText(job_.UnitModel);
                txtSer->setText(job_.UnitSerial);
                txtDesc->setFocus();
            } else {
                txtAppl->setText(job_.ItemType);
                txtMake->setText(job_.Make);
                if (TrimBlanks(txtAppl->text()).isEmpty())
                    txtAppl->setFocus();
                else if (TrimBlanks(txtMake->text()).isEmpty())
                    txtMake->setFocus();
                else
                    txtMod->setFocus();
            }
        }
    }
    // The proposed values do not count as edits, so an untouched new entry can be left without a
    // question or a save.
    EntryChanged = false;
    Filling = false;
    // The place just past the last record. Page Up and Cancel rely on it to get back to the last
    // request on file.
    ShownRecord = RequestCount + 1;
}

void frmPrtsRqst::RequestDisplay(const QString& reference)
{
    // Stays 0 when the reference matches no request; the user is told and the entry on display is
    // not replaced by another.
    qint64 record = 0;
    try {
        record = FindPartsRequestByReference(station_, reference);
    } catch (const FileError& e) {
        tellReadFailure(e);
        return;
    }
    if (record == 0) {
        station_.env.dialogs->tell(NoSuchNumber);
        txtInv->clear();
        return;
    }
    ShowEntry(record);
}

void frmPrtsRqst::jumpTo(bool last)
{
    // The count as the file holds it now (another station may have added requests).
    qint64 count = 0;
    try {
        count = PartsRequestCount(station_);
    } catch (const FileError& e) {
        tellReadFailure(e);
        return;
    }
    if (count == 0) {
        Sound::Beep();
        return;
    }
    // ShowEntry reads the count again and limits the record to it, so a change between the two
    // reads does no harm.
    ShowEntry(last ? count : 1);
}

void frmPrtsRqst::pageDown()
{
    if (!OkayToMoveOn())
        return;
    if (newEntry_) {
        // A new entry is saved and shown where it was written; an untouched one has
        // nothing after it.
        if (!EntryChanged) {
            Sound::Beep();
            return;
        }
        // In job mode a successful save closes the window, and then there is nothing left to show.
        if (SaveEntry() && !isUnloaded())
            ShowEntry(ShownRecord);
        return;
    }
    // The end of the file is tested before saving, so a Page Down on the last record beeps and
    // leaves its edits unsaved in the boxes.
    if (ShownRecord == 0 || ShownRecord >= RequestCount) {
        Sound::Beep();
        return;
    }
    if (EntryChanged && !SaveEntry())
        return;
    if (!isUnloaded())
        ShowEntry(ShownRecord + 1);
}

void frmPrtsRqst::pageUp()
{
    if (!OkayToMoveOn())
        return;
    if (ShownRecord <= 1) {
        Sound::Beep();
        return;
    }
    // A new entry is saved first (an untouched one is dropped) and the request
    // before where it stands is shown.
    if (EntryChanged && !SaveEntry())
        return;
    // With 8 requests on file an untouched new entry stands at 9, so this shows 8. After a save
    // the number is that of the record written.
    if (!isUnloaded())
        ShowEntry(ShownRecord - 1);
}

void frmPrtsRqst::Form_KeyDown(int& KeyCode, int Shift)
{
    // Keys of the whole program come first; a code of 0 means the key has already been dealt with.
    // The cases below set it to 0 for the same reason, so that the focused box does not act on the
    // key too.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    switch (KeyCode) {
    case vk::Next:
        KeyCode = 0;
        if (Shift & CtrlMask)
            jumpTo(true);
        else
            pageDown();
        return;
    case vk::Prior:
        KeyCode = 0;
        if (Shift & CtrlMask)
            jumpTo(false);
        else
            pageUp();
        return;
    case vk::Escape:
        KeyCode = 0;
        cmdExit_Click();
        return;
    default: return;
    }
}

// Space steps from Tentative to Definite, Approved, Declined and back to Tentative. In job mode
// Definite goes straight back to Tentative, so the two answers are not reached with the space bar
// there. Empty or unknown text starts at Tentative.
void frmPrtsRqst::txtDTA_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    const QString status = txtDTA->text();
    const auto set = [this](const char* value) { txtDTA->setText(QString::fromLatin1(value)); };
    if (KeyCode == vk::Space) {
        KeyCode = 0;
        if (status == QLatin1String(PartsRequestStatus::Tentative))
            set(PartsRequestStatus::Definite);
        else if (status == QLatin1String(PartsRequestStatus::Definite))
            set(CalledByWip ? PartsRequestStatus::Tentative : PartsRequestStatus::Approved);
        else if (status == QLatin1String(PartsRequestStatus::Approved))
            set(PartsRequestStatus::Declined);
        else
            set(PartsRequestStatus::Tentative);
        return;
    }
    if (KeyCode == 'T') {
        KeyCode = 0;
        set(PartsRequestStatus::Tentative);
        return;
    }
    if (KeyCode == 'D') {
        KeyCode = 0;
        set(PartsRequestStatus::Definite);
        return;
    }
    // A key in this range that is not T or D empties the status and brings the advice. Tab and
    // Enter have lower codes and pass through. An emptied status is then asked for by
    // OkayToMoveOn.
    if (KeyCode >= 65 && KeyCode <= 122) {
        KeyCode = 0;
        txtDTA->clear();
        QApplication::processEvents();
        station_.env.dialogs->tell(StatusKeysAdvice);
    }
}

void frmPrtsRqst::markOption_Click(QRadioButton* option)
{
    // Marking for deletion needs the manager's password unless the request already carries that
    // mark. On refusal the option goes back to the mark last shown or saved.
    if (option == optDlt && shownMark_ != -1 && !AskManagerPassword(station_, true)) {
        showMark(shownMark_);
        return;
    }
    if (option == optCrrnt && Filling)
        return;
    // Choosing a mark saves the entry at once, so it is flagged as changed even if no box was
    // edited.
    EntryChanged = true;
    if (!SaveEntry())
        return;
    // Shows the record again from the file. In job mode the save has closed the window, so there
    // is nothing to refresh.
    if (!isUnloaded() && !CalledByWip)
        ShowEntry(ShownRecord);
}

void frmPrtsRqst::cmdShwWip_Click()
{
    const std::optional<qint32> invoice = invoiceIn(txtInv->text());
    // An unusable number and a job that cannot be shown get the same message.
    if (!invoice || !main_.formRequests().showJob(station_, *invoice, this))
        station_.env.dialogs->tell(NoJob);
}

void frmPrtsRqst::cmdCancel_Click()
{
    if (CalledByWip) {
        // Dropping the flag first lets Exit close the window without asking or saving.
        EntryChanged = false;
        cmdExit_Click();
        return;
    }
    // A new entry stands one past the end, so the smaller number is the last request on file. With
    // an empty file this is 0 and ShowEntry shows the empty state.
    ShowEntry(std::min(ShownRecord, RequestCount));
}

void frmPrtsRqst::cmdExit_Click()
{
    if (!OkayToMoveOn())
        return;
    if (EntryChanged && !SaveEntry())
        return;
    leave();
}

void frmPrtsRqst::leave()
{
    // Exit may call this after SaveEntry has already left in job mode; the second call must do
    // nothing.
    if (isUnloaded())
        return;
    // Set before Unload so that Form_QueryUnload lets the window go without asking about the entry
    // a second time.
    leaving_ = true;
    Hide();
    Unload();
}

void frmPrtsRqst::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box leaves as Exit/Execute does.
    if (UnloadMode != 0 || leaving_)
        return;
    if (!OkayToMoveOn() || (EntryChanged && !SaveEntry()))
        Cancel = 1;
}

namespace {

// Windows already unloaded but not yet deleted are passed over, and so are those belonging to
// another main window.
frmPrtsRqst* loadedPartsRequestForm(MainWindow& main)
{
    for (Form* form : Form::loadedForms())
        if (auto* window = qobject_cast<frmPrtsRqst*>(form); window && !window->isUnloaded() && window->window() == &main)
            return window;
    return nullptr;
}

frmPrtsRqst& newPartsRequestForm(MainWindow& main, Station& station)
{
    auto* window = new frmPrtsRqst(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmPrtsRqst_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // deleteLater puts the deletion off until control is back in the event loop, so a method that
    // has just unloaded its own window can still finish and ask isUnloaded().
    QObject::connect(window, &Form::unloaded, sub, &QObject::deleteLater);
    window->setFixedSize(twipsToPixels(frmPrtsRqst::FormWidth), twipsToPixels(frmPrtsRqst::FormHeight));
    sub->setFixedSize(sub->minimumSizeHint());
    window->setLeft(400);
    window->setTop(400);
    // Kept hidden until a caller shows it, so a job can be handed over before the first
    // activation.
    window->Hide();
    return *window;
}

} // namespace

void frmPrtsRqst::cmdShwActns_Click()
{
    // The ordering window reads the request from the file: the shown entry's edits first.
    if (EntryChanged && (!OkayToMoveOn() || (EntryChanged && !SaveEntry())))
        return;
    PartsOrderingFormOf(main_, station_).RequestDisplay(ShownRecord);
}

void frmPrtsRqst::cmdPurge_Click()
{
    // The shown entry's edits are settled first: the purge renumbers the requests.
    if (EntryChanged && (!OkayToMoveOn() || (EntryChanged && !SaveEntry())))
        return;
    PurgePartsFiles(main_, station_);
}

PartsPurgeOutcome PurgePartsFiles(MainWindow& main, Station& station)
{
    // Always the clerk's (the nightly run purges without the window), so it asks and
    // shows even while a run elsewhere has the archiving flag set.
    DialogHost& dialogs = *station.env.dialogs;
    // Anything but OK returns an empty outcome, with no purge run and no window touched.
    if (dialogs.message(PartsPurgeWarningText, Buttons::OkCancel, Icon::None, PartsPurgeWarningTitle) != Answer::Ok)
        return {};
    const PartsPurgeOutcome outcome = RunPartsPurge(station, false);
    // Messages are told whether or not the purge was completed; only a completed one changes the
    // record numbers and makes the windows catch up.
    for (const QString& message : outcome.messages)
        dialogs.tell(message, Icon::Exclamation);
    if (outcome.done)
        BringPartsWindowsInStep(main, outcome.requestCount, nullptr);
    return outcome;
}

// Brings open windows in line with renumbered files. The notes pointer also selects the manner:
// null means a user is present and the request window is redrawn, while a nightly run only
// corrects its numbers and hands the notes on.
void BringPartsWindowsInStep(MainWindow& main, qint64 requestCount, QStringList* nightlyNotes)
{
    if (frmPrtsRqst* window = loadedPartsRequestForm(main)) {
        window->RequestCount = requestCount;
        // The purge may have shortened the file: with record 40 shown and 25 left, the window
        // moves to 25.
        window->ShownRecord = std::min(window->ShownRecord, requestCount);
        if (!nightlyNotes)
            window->ShowEntry(window->ShownRecord);
    }
    if (auto* ordering = qobject_cast<frmPrtsPrcs*>(Form::findLoaded(QStringLiteral("frmPrtsPrcs")));
        ordering && ordering->isVisible() && ordering->FileMode == QLatin1String("Current"))
        // The nightly run stops on no message: what the rebuild finds goes to its report.
        ordering->RebuildAfterPurge(nightlyNotes);
}

frmPrtsRqst& PartsRequestFormOf(MainWindow& main, Station& station)
{
    if (frmPrtsRqst* window = loadedPartsRequestForm(main))
        return *window;
    return newPartsRequestForm(main, station);
}

void ShowPartsRequestForJob(MainWindow& main, Station& station, const PartsRequestJob& job)
{
    // Job mode starts a window of its own: one already open is left first, as Exit
    // leaves it, or stays in front when its entry may not be left.
    if (frmPrtsRqst* open = loadedPartsRequestForm(main)) {
        // After this test the old window has nothing unsaved, so it can be unloaded without a
        // further question.
        if (!open->OkayToMoveOn() || (open->EntryChanged && !open->SaveEntry())) {
            open->ShowForKey();
            return;
        }
        open->Unload();
    }
    newPartsRequestForm(main, station).MakeRequestForJob(job);
}

void InstallPartsRequests(MainWindow& main, Station& station)
{
    // The window is looked up at each key press, not kept here, since it may have been closed and
    // deleted in between. main and station are held by reference and must outlive the registered
    // keys and menus.
    const auto open = [&main, &station] { PartsRequestFormOf(main, station).ShowForKey(); };
    main.globalKeys().registerFunctionKey(vk::F8, AltMask, open);
    main.setMenuAction(QStringLiteral("mnuPrtsRqsts"), open);
    // An entry being edited keeps the timed runs that rewrite the parts files waiting.
    main.addUnsavedEditsQuestionOf<frmPrtsRqst>(QStringLiteral("frmPrtsRqst"),
                                                [](const frmPrtsRqst& window) { return window.EntryChanged; });
    // Passing the address of the notes marks this as the nightly case, in which no window stops on
    // a message.
    main.timerJobs.PartsFilesPurged = [&main](qint64 requestCount, QStringList& notes) {
        BringPartsWindowsInStep(main, requestCount, &notes);
    };
    // The parts ordering window on the current file (F8) or the archive (Ctrl-F8), only
    // when it is not showing already; the toolbar's "PartOrders" and "PartArchv" give
    // the same keys.
    const auto ordering = [&main, &station](const QString& mode) {
        // The mode is copied into the returned action, because the parameter is gone by the time
        // the key is pressed.
        return [&main, &station, mode] {
            // A visible ordering window is left as it is even in the other mode, so Ctrl-F8 does
            // not switch it from the current file to the archive.
            if (Form* shown = Form::findLoaded(QStringLiteral("frmPrtsPrcs")); shown && shown->isVisible())
                return;
            PartsOrderingFormOf(main, station).LoadForMode(mode);
        };
    };
    main.globalKeys().registerFunctionKey(vk::F8, 0, ordering(QStringLiteral("Current")));
    main.globalKeys().registerFunctionKey(vk::F8, CtrlMask, ordering(QStringLiteral("Archive")));
    main.setMenuAction(QStringLiteral("mnuPrtsOrdr"), ordering(QStringLiteral("Current")));
    main.setMenuAction(QStringLiteral("mnuArchvdSpclOrdrs"), ordering(QStringLiteral("Archive")));
    // The parts lookup window: Alt-F10.
    InstallPartsLookup(main, station);
}

} // namespace wf
