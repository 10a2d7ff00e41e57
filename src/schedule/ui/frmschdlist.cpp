/*
 * Shows the schedule list page by page on an image canvas and lets the clerk add, edit, move,
 * delete, sort and archive its lines. A load fills LineTable through the chosen display option and
 * keeps the file's stamp; the line writes hand that stamp back, so a list changed elsewhere is
 * noticed instead of overwritten. The edit boxes are one row laid over the line in work, tied to
 * it by CurrentLine, which lies one past the last line for a new entry. Requests of other forms
 * load the list first and place the boxes afterwards, because line numbers hold good only for the
 * load they came from.
 */
#include "schedule/ui/frmschdlist.h"

#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/datepicker.h"
#include "core/ui/placement.h"
#include "customers/grid.h"
#include "files/jobrecord.h"
#include "files/salesjournal.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "schedule/appointmentdeletion.h"
#include "schedule/schedulearchive.h"
#include "schedule/schedulesort.h"
#include "schedule/ui/canvassurface.h"
#include "schedule/ui/frmschdsrch.h"
#include "files/timeframes.h"
#include "shell/globalkeys.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "startup/settings.h"
#include "files/stafftables.h"
#include "files/zonelist.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>

namespace wf {

namespace {

const QString BaseCaption = QStringLiteral("Schedule List");
const QString HeaderText = QStringLiteral(
    "Itm#  | InvNmbr  | CustomerName                | Telephone Nmbr   | City      | Appointment reference  | Tch | "
    "d/t | GridRef       |   JbCnt    Zn");
const QString WaitingPrompt = QStringLiteral(
    "If you wish to limit the list to a particular technician's assigned jobs, enter his TechCode.  Otherwise, "
    "simply press enter");
const QString ChangedWhileEditing = QStringLiteral(
    "Someone else has changed the ScheduleList since you entered here.  Because of this, your present work must be "
    "interrupted while the form is re-loaded.  You may resume your work right after.");
const QString ChangedWhileEditingTitle = QStringLiteral("Pardon the invonvenience, but . . .");
const QString AlteredCopyBeforeMove = QStringLiteral(
    "Someone else has recorded an altered copy of the Schedule List since you entered the form.  You can't record "
    "changes on the older version you began working with, therefore.  Instead you must re-enter the SchdList form "
    "after exiting (thereby loading the version your counterpart just created), and then make any changes you "
    "wish.");
const QString AlteredCopyBeforeRemoval = QStringLiteral(
    "Someone else has recorded an altered copy of the Schedule List since you entered the form.  You can't modify "
    "the version you began working with, therefore.  Instead you must re-enter the SchdList form after exiting "
    "(thereby loading the version your counterpart just created), then re-proceed as at present.");
const QString SorryTitle = QStringLiteral("------SORRY------");
const QString NotAnAppointment = QStringLiteral(
    "Sorry, the information you've entered in the Appointment box is not being interpreted as a valid appointment "
    "reference.  This item cannot be recorded without correction.");
const QString NotATech = QStringLiteral(
    "Sorry, the initials you have entered for the AssignedTech do not fit with any tech listed in your roster.  "
    "Please correct.");
const QString GridWarning = QStringLiteral(
    "Please note that your GridReference was not in an acceptable format.  The rest of your entry is being saved, "
    "but if you want a working grid reference, you'll have to re-enter.");
const QString AlreadyDispatched =
    QStringLiteral("This item has already been dispatched.  Are you sure you want to change it?");
const QString AlreadyArrived = QStringLiteral(
    "According to reports, the tech has already been to this location.  You cannot change an appointment already "
    "filled.");
const QString AlreadyReported = QStringLiteral(
    "The tech has already filled this appointment, and reported back on it.  You cannot change it now.");
const QString AutoSortNote = QStringLiteral(
    "This feature is provided for the rare operation where, as a matter of normal business practice, you find "
    "yourself wanting to sequence jobs in other than their 'standard sequence' (i.e., based on normal date/time "
    "comparison values) MOST OF THE TIME, rather than only OCCASSIONALLY.  If that is your situation (bearing in "
    "mind, please, that you can mark individual jobs to resist re-sorting even without this feature), you may "
    "check this and the system will refrain from automatically re-sorting your appointments in any instance.");
const QString SortQuestion = QStringLiteral(
    "Please notice that you have disabled the auto-sort feature.  This means, presumably, that you want to leave "
    "all jobs in whatever sequence they may have been manually placed.  Running this routine will place them into "
    "the natural sequence according to date/time values.  Do you wish to continue?");
const QString ExistingAppointmentQuestion =
    QStringLiteral("Do you wish to:|&Edit this item;|&Delete it; or|make a &New entry instead?");
const QString OnMapScheduling = QStringLiteral("OnMapScheduling");
const QString FromWipReview = QStringLiteral("FromWipReview");
const QString EditItemRequest = QStringLiteral("EditItemPerOutsideRequest");
const QString EditOrAddRequest = QStringLiteral("EditOrAddPerOutsideRequest");
// The x in twips that falls in the appointment column.
constexpr double AppointmentColumnX = 6400;
const QString AutoSortNoteTitle = QStringLiteral("Note: Generally this is not recommended.");
const QString LeaveQuestion = QStringLiteral(
    "Do you want to . . . |&Esc without saving (hit Esc a second time);|&Save the entry as presently edited (could "
    "have hit Enter from boxes and avoided this message); or|&Return to the editing boxes.");

const QString ArchiveConfirmation = QStringLiteral(
    "This procedure will copy all items into the ScheduleArchive which precede today's date.  It will keep "
    "duplicate copies of items which have not yet been reported on via the PostActionReporting process (to help "
    "you monitor for items that may have been missed through that process).  These latter items are viewable when "
    "you select either the 'Waiting for Tech's Report' or 'All Items in File' viewing options.");
const QString ReasonQuestion = QStringLiteral(
    "Are you deleting this appointment because . . . |the reference itself was in &Error;|the appointment was "
    "&Canceled (though the overall job is still pending); or|the JobOrder itself was &Terminated?");
const QString ZeroSaleQuestion = QStringLiteral(
    "Would you like Wrenfield to go ahead and make an entry in the SalesJournal indicating this job was completed "
    "as a -0- sale?");

// Light red of the 16-colour palette, as a Windows colour number.
constexpr qint64 DeletionColour = 0x0000FF;

const QColor PanelColour(128, 255, 255);
const QColor ListColour(0xC0, 0xC0, 0xC0);

struct BoxSpec {
    const char* name;
    int width;
    int maxLength;  // 0: no limit
    const char* tip;
};
// The rows stand in the order of the box index constants, which also index ScheduleColumnLeft. A
// row added or moved here has to be matched there, or a box opens over the wrong column. The
// widths are in twips, and a null tip means the box gets no tooltip.
const BoxSpec BoxSpecs[frmSchdList::BoxCount] = {
    {"txtInv", 735, 6, "Put Invoice # here"},
    {"txtNm", 1905, 12, "CustomerName here"},
    {"txtTel", 1410, 12, "CustomerTel #"},
    {"txtCity", 600, 3, "CityAbbreviation"},
    {"txtDtTm", 1770, 16, "AppointmentReference"},
    {"txtTech", 465, 2, "TechAssigned (if any)"},
    {"txtDefOrTnt", 330, 1, "Whether assnmnt is Dfnt or Tnttv"},
    {"txtGrd", 960, 8, "Grid reference"},
    {"txtJbCnt", 375, 0, nullptr},
    {"txtZn", 330, 0, nullptr},
    {"txtDept", 330, 0, nullptr},
};

// Rounds to the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4), and holds
// the result within 16 bits before narrowing, so that 40000 becomes 32767 instead of wrapping to a
// negative number.
qint16 wholeNumberOf(const QString& text)
{
    const double value = std::nearbyint(LeadingNumberValue(text));
    return qint16(std::clamp(value, -32768.0, 32767.0));
}

} // namespace

int frmSchdList::boxMaxLength(int index)
{
    return BoxSpecs[index].maxLength;
}

frmSchdList::frmSchdList(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(FormWidth + 600, ListAreaHeight))
{
    setObjectName(QStringLiteral("frmSchdList"));
    setCaption(BaseCaption);
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    // The list area built here keeps a reference to canvas_, which is why the canvas is made in
    // the initializer list, before the controls.
    buildControls();
    buildEditBoxes();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
    // Held as a replaceable function that RecordTextBoxes calls as well. The default time frame is
    // read from the station when the picker asks for it, so a setting changed after this window
    // was built is still seen.
    openDatePicker = [this](QWidget* box) {
        DatePickerLinks links;
        links.defaultTimeFrame = [this] { return station_.DefaultTimeFrame; };
        frmDatePicker::ForRequest(station_, links).ShowForRequest(box);
    };
    // The job-count and zone columns show only where zones are planned.
    // A zone list out of reach is not taken for an office without zones.
    designWidth_ = lookAtFile(station_.paths.ZoneListTxtPath).presence == Presence::NotThere ? 8580 : 9540;
    setWidthTwips(designWidth_);
    setHeightTwips(FormHeight);
}

// Defaulted in this file, where ImageCanvas is a complete type, as the unique_ptr that owns the
// canvas needs in order to delete it.
frmSchdList::~frmSchdList() = default;

void frmSchdList::buildControls()
{
    listArea_ = new CanvasSurface(*canvas_, this);
    listArea_->setObjectName(QStringLiteral("ListArea"));
    placeTwips(listArea_, 0, 0, FormWidth + 600, ListAreaHeight);
    on(listArea_).mouseDown = [this](int Button, int Shift, double X, double Y) {
        listArea_MouseDown(Button, Shift, X, Y);
    };

    lblHeader = new QLabel(HeaderText, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    placeTwips(lblHeader, 0, HeaderTop, FormWidth + 600, 210);
    // The header names the list's columns in the list's own face, which the bold face
    // of the form's labels would run past the window's edge. Its letters are set closer
    // or wider so that its last name, "Zn", stands over the zone column, as it did in
    // the face the header was written for.
    QFont headerFont(mapFontFamily(QStringLiteral("MS Sans Serif")), 8, QFont::Normal);
    // Drops the final "Zn", so that what is measured is the text that must end where the zone
    // column's text begins.
    const QString lead = HeaderText.chopped(2);
    const double leadWidth = QFontMetricsF(headerFont).horizontalAdvance(lead);
    const double zoneText = (ScheduleColumnLeft[Zn] + 30) / double(TwipsPerPixel);
    // The difference is shared out over the letters. If the lead measured 600 pixels, had to end
    // at 570 and held 120 letters, each would get (570 - 600) / 120 = -0.25 pixels; a lead that is
    // too short gets a positive spacing in the same way.
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, (zoneText - leadWidth) / lead.size());
    lblHeader->setFont(headerFont);
    lblHeader->setIndent(0);
    lblHeader->setMargin(0);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel"));
    panel_->setAutoFillBackground(true);
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, PanelColour);
    panel_->setPalette(palette);
    placeTwips(panel_, 0, HeaderTop + 225, FormWidth + 600, FormHeight - HeaderTop - 225);

    Frame1 = new QGroupBox(QStringLiteral("Display options"), panel_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 90, 30, 3900, 1200);
    optCurrent = new QRadioButton(QStringLiteral("items still marked as 'C'urrent"), Frame1);
    optCurrent->setObjectName(QStringLiteral("optCurrent"));
    placeTwips(optCurrent, 120, 240, 3700, 285);
    optWaiting = new QRadioButton(QStringLiteral("'W'aiting for the tech's report"), Frame1);
    optWaiting->setObjectName(QStringLiteral("optWaiting"));
    placeTwips(optWaiting, 120, 540, 3700, 285);
    optAll = new QRadioButton(QStringLiteral("'A'll items in file"), Frame1);
    optAll->setObjectName(QStringLiteral("optAll"));
    placeTwips(optAll, 120, 840, 3700, 285);
    const std::pair<QRadioButton*, DisplayOption> options[] = {
        {optCurrent, DisplayOption::Current}, {optWaiting, DisplayOption::Waiting}, {optAll, DisplayOption::All}};
    for (const auto& [button, option] : options) {
        // Without a focus of its own the button does not pull the focus out of an edit box when it
        // is clicked, and the letter and page keys keep reaching the form's key handler.
        button->setFocusPolicy(Qt::NoFocus);
        // A press first clears the option, so choosing the option already chosen runs it again.
        on(button).mouseDown = [button](int, int, double, double) {
            // Qt refuses to uncheck the checked button of an auto-exclusive group, so the
            // exclusiveness is lifted just for the clearing and put back before the click checks
            // the button again.
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        };
        on(button).click = [this, option] { ChooseDisplayOption(option); };
    }

    chkDontSort = new QCheckBox(QStringLiteral("Disable auto-Sort"), panel_);
    chkDontSort->setObjectName(QStringLiteral("chkDontSort"));
    chkDontSort->setFocusPolicy(Qt::NoFocus);
    placeTwips(chkDontSort, 4200, 90, 2200, 285);
    on(chkDontSort).click = [this] { chkDontSort_Click(); };

    // The table holds the addresses of the member pointers, so one loop can create the buttons and
    // store them. They are 1020 twips wide on a step of 1080 (4200, 5280, 6360, 7440), which
    // leaves 60 twips between neighbours; a further button has to keep to that step.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {{&cmdAdd, "cmdAdd", "&New Item", 4200},
                   {&cmdSort, "cmdSort", "&Sort", 5280},
                   {&cmdPurge, "cmdPurge", "a&Rchive", 6360},
                   {&cmdExit, "cmdExit", "Exit", 7440}};
    for (const auto& b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), panel_);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setFocusPolicy(Qt::NoFocus);
        placeTwips(*b.button, b.left, 600, 1020, 450);
    }
    on(cmdSort).click = [this] { cmdSort_Click(); };
    on(cmdPurge).click = [this] { cmdPurge_Click(); };
    // While the mouse button is held down the caption shows the key that does the same:
    // Form_KeyDown answers Ctrl with PgDn by the same call as the click below.
    on(cmdAdd).mouseDown = [this](int, int, double, double) { cmdAdd->setText(QStringLiteral("Ctrl-PgDn")); };
    on(cmdAdd).mouseUp = [this](int, int, double, double) { cmdAdd->setText(QStringLiteral("&New Item")); };
    on(cmdAdd).click = [this] { ShowNewItemBoxes(true); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
}

// Creates the boxes and pick lists once and leaves them hidden. PlaceEditBoxes later moves the
// boxes to the line in work, so the top of 0 given here is only a starting place.
void frmSchdList::buildEditBoxes()
{
    const QFont boxFont(mapFontFamily(QStringLiteral("MS Sans Serif")), 8);
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(BoxSpecs[i].name));
        box->setFont(boxFont);
        if (BoxSpecs[i].tip)
            box->setToolTip(QString::fromLatin1(BoxSpecs[i].tip));
        if (i == JbCnt || i == Zn)
            box->setAlignment(Qt::AlignCenter);
        placeTwips(box, ScheduleColumnLeft[i], 0, BoxSpecs[i].width, BoxHeight);
        box->hide();
        boxes[i] = box;
        ControlEvents& events = on(box);
        // The handlers capture the index by value, because they run long after the loop has ended;
        // one set of box handlers thus serves the whole row and tells the boxes apart by index.
        events.keyDown = [this, i](int& KeyCode, int Shift) { box_KeyDown(i, KeyCode, Shift); };
        events.keyPress = [this, i](int& KeyAscii) { box_KeyPress(i, KeyAscii); };
        events.change = [this, i] { box_Change(i); };
        events.gotFocus = [this, i] { box_GotFocus(i); };
        events.lostFocus = [this, i] { box_LostFocus(i); };
        events.mouseDown = [this, i](int, int, double, double) { box_MouseDown(i); };
        events.dblClick = [this, i] { box_DblClick(i); };
    }
    const struct {
        QListWidget** list;
        const char* name;
        int width;
    } lists[] = {{&lstTimes, "lstTimes", 870}, {&lstTechs, "lstTechs", 465}, {&lstDorT, "lstDorT", 285}};
    for (const auto& l : lists) {
        auto* list = new QListWidget(this);
        *l.list = list;
        list->setObjectName(QString::fromLatin1(l.name));
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, ListColour);
        list->setPalette(palette);
        list->setFont(boxFont);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->resize(twipsToPixels(l.width), twipsToPixels(450));
        list->hide();
        ControlEvents& events = on(list);
        // The list is captured by value here and below, since these handlers outlive the loop. A
        // press on an item, a double click and Enter (through Form_KeyDown) all end in
        // takeListItem.
        events.keyDown = [this, list](int& KeyCode, int) { list_KeyDown(list, KeyCode); };
        // The flag is shared by the three lists, so whichever of them loses the focus clears it.
        events.lostFocus = [this] { FocusIntoList = false; };
        events.dblClick = [this, list] { takeListItem(list); };
        connect(list, &QListWidget::itemPressed, this, [this, list] { takeListItem(list); });
    }
}

// Line numbers count from 1 within the lines shown. With 12 lines, 12 gives LineTable[11], while
// 13 and 0 both give NewLineSlot, so a caller gets a valid reference for a new entry too. The
// reference into LineTable does not survive the next load, which replaces the table.
ScheduleLine& frmSchdList::lineAt(int n)
{
    if (n >= 1 && n <= LinesShown)
        return LineTable[n - 1];
    return NewLineSlot;
}

// The boxes are shown and hidden together, so one of them answers for the row. Qt also reports a
// box as not visible while the form around it is hidden, so a hidden form does not count as
// editing.
bool frmSchdList::editing() const
{
    return boxes[Nm]->isVisible();
}

bool frmSchdList::anyListShowing() const
{
    return lstTimes->isVisible() || lstTechs->isVisible() || lstDorT->isVisible();
}

// ---- The list -------------------------------------------------------------------

bool frmSchdList::ItemPassesFilter(const QString& status, const QString& tech) const
{
    return wf::ItemPassesFilter(CurrentOption, WaitingTechFilter, status, tech);
}

void frmSchdList::LoadScheduleList(bool keepOpen)
{
    Q_UNUSED(keepOpen);  // the sort reads the file again under its own lock
    try {
        // A first look takes just the stamp and the record count, so that the size can be judged
        // before the lines are read.
        const ScheduleListRead peek = PeekScheduleList(station_);
        LoadedListStamp = peek.stamp;
        FileRecordCount = peek.fileRecordCount;
        // Raised before the size guard and lowered only after a complete read, so that a refusal
        // or an error past this point leaves it set. cmdSort_Click looks at it and does not sort
        // then.
        ListLoadRefused = true;
        // A refusal returns before the counts at the end are worked out, so LineTable, LinesShown
        // and PageCount stay those of the load before.
        if (FileRecordCount > QuietScheduleRecords && !HandleOversize())
            return;
        // While this is set chkDontSort_Click returns at once. The check box can then follow the
        // stored setting without asking for the manager password; the catch has to lower the flag
        // too, or the box would stop answering the clerk.
        ListLoading = true;
        const ScheduleListRead read = ReadScheduleList(station_, CurrentOption, WaitingTechFilter);
        LineTable = read.lines;
        // Replaces the stamp of the first look. The file may have changed between the two, and the
        // stamp compared at a later write must belong to the lines now in LineTable.
        LoadedListStamp = read.stamp;
        FileRecordCount = read.fileRecordCount;
        chkDontSort->setChecked(station_.net.DisableAutoSort);
        ListLoading = false;
        ListLoadRefused = false;
    } catch (const FileError& error) {
        ListLoading = false;
        tellWriteFailure(QStringLiteral("Encountered error # %1 (%2) while loading the ScheduleList from '%3'.")
                             .arg(error.number())
                             .arg(error.description(), station_.paths.SchdListPath));
    }
    LinesShown = int(LineTable.size());
    // Rounded up so that a part-filled page counts: if a page held 20 lines, 41 lines would make 3
    // pages. After a read error the counts follow the table as it still stands.
    PageCount = DivideRoundingUp(LinesShown, ScheduleLinesPerPage);
}

// Works at two levels. From ForcedRemovalRecords upwards the clerk is told and the removal follows
// without a choice; below that it is a question. The return value tells LoadScheduleList whether
// to go on and read the list.
bool frmSchdList::HandleOversize()
{
    DialogHost& dialogs = *station_.env.dialogs;
    bool result = false;
    const qint64 count = FileRecordCount;
    if (count >= ForcedRemovalRecords) {
        Sound::Beep(40);
        dialogs.message(OversizeBeepMessage(count), Buttons::Ok, Icon::None, QStringLiteral("BAD!  BAD!  BAD!"));
    } else {
        // Set before the question, so that declining the removal still lets the list be loaded
        // whole.
        result = true;
        if (dialogs.message(OversizeWarningQuestion(count), Buttons::YesNoCancel, Icon::None,
                            QStringLiteral("WARNING")) != Answer::Yes)
            return result;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const OversizeRemoval removal = RemoveWaitingScheduleLines(station_, LoadedListStamp);
        QApplication::restoreOverrideCursor();
        // The list changed after its stamp was taken, so the clerk is told and the load goes on or
        // stops by the level found above.
        if (removal.listChanged) {
            dialogs.message(AlteredCopyBeforeRemoval, Buttons::Ok, Icon::None, SorryTitle);
            return result;
        }
        // The removal has rewritten the file. Without its new stamp the next write here would take
        // this station's own change for another's.
        LoadedListStamp = removal.stamp;
        dialogs.message(OversizeReportText(removal, station_.paths.SchdListPath, result), Buttons::Ok, Icon::None,
                        QStringLiteral(" "));
        if (!removal.dropped.isEmpty())
            dialogs.tell(QStringLiteral("The lines removed from the ScheduleList (a copy of the whole list before "
                                        "the removal is kept as '") +
                         station_.paths.SchdListBakPath + QStringLiteral("'):\n") + removal.dropped.join(QLatin1Char('\n')));
        FileRecordCount = removal.kept;
    } catch (const FileError& error) {
        // An error inside the removal arrives with the wait cursor still up, and an override
        // cursor holds for the whole application until it is restored.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(error.number()) + QStringLiteral(" (") +
                     error.description() +
                     QStringLiteral(") while in the HandleOversize procedure (of the ScheduleList form).  Some of "
                                    "your work may not be properly saved.") +
                     (error.fileName().isEmpty() ? QString() : QStringLiteral("  (") + error.fileName() + QLatin1Char(')')));
    }
    return result;
}

void frmSchdList::ShowListPage()
{
    canvas_->clear(0xFFFFFF);
    // An empty list has a page count of 0, and reloadAndShow then passes 0 on as the current page;
    // it is lifted to 1 here, since the line numbers below are worked out from it.
    if (CurrentPage < 1)
        CurrentPage = 1;
    setCaption(QStringLiteral("Schedule List (Page %1 of %2)").arg(CurrentPage).arg(PageCount));
    canvas_->moveTo(0, 0);
    // If a page held 20 lines, page 3 would start at 20 * 2 + 1 = 41 and end at 60, or at the last
    // line if that comes sooner. With no lines the range runs from 1 to 0 and nothing is printed.
    const int first = ScheduleLinesPerPage * (CurrentPage - 1) + 1;
    const int last = std::min(first + ScheduleLinesPerPage - 1, LinesShown);
    for (int line = first; line <= last; ++line) {
        canvas_->setForeColor(ScheduleLineColour(LineTable[line - 1].entry.Status));
        canvas_->moveTo(0, double(ScheduleLineHeight) * (line - first));
        PrintLineOfText(line);
    }
    // Printing changes the canvas alone. The list area copies the canvas when it is painted, so it
    // must be asked to paint before the new page can be seen.
    listArea_->update();
}

// Leaves the colour and the position to the caller, which lets ShowListPage print by status and
// DeleteItem print the same line in another colour. A number outside the lines shown prints
// nothing.
void frmSchdList::PrintLineOfText(int n)
{
    if (n < 1 || n > LinesShown)
        return;
    PrintScheduleLine(*canvas_, n, LineTable[n - 1]);
}

// Reached from the option buttons, the letter keys, the first activation and the requests of other
// forms. It therefore sets the button itself, so that the display agrees with the option however
// it was chosen.
void frmSchdList::ChooseDisplayOption(DisplayOption option)
{
    if (option == DisplayOption::Waiting)
        WaitingTechFilter = station_.env.dialogs->inputBox(WaitingPrompt).value_or(QString());
    CurrentOption = option;
    QRadioButton* button = option == DisplayOption::All       ? optAll
                           : option == DisplayOption::Waiting ? optWaiting
                                                              : optCurrent;
    button->setChecked(true);
    LoadScheduleList(false);
    CurrentPage = 1;
    ShowListPage();
}

void frmSchdList::reloadAndShow()
{
    LoadScheduleList(false);
    // Lines may have gone since the page was shown, so the page is drawn back to the last one
    // there is before it is printed.
    if (CurrentPage > PageCount)
        CurrentPage = PageCount;
    ShowListPage();
}

void frmSchdList::Form_Activate()
{
    ProgramKeyboardState().setUpperCaseEntry(true);
    // A page above 0 means the list has been shown before. Activating the window again then only
    // redraws it from LineTable and keeps the lines and their stamp; the first time, the current
    // items are loaded.
    if (CurrentPage > 0)
        ShowListPage();
    else
        ChooseDisplayOption(DisplayOption::Current);
}

// Handles keys before the focused control gets them; setting KeyCode to 0 marks a key as taken.
// The order matters: F1 in a box with a picker, the program's global keys, Escape, then Enter
// while editing, and the list commands last, when no boxes are open.
void frmSchdList::Form_KeyDown(int& KeyCode, int Shift)
{
    QWidget* focus = QApplication::focusWidget();
    const int pressed = KeyCode;
    // A key this window takes does not type its character anywhere either.
    const auto taken = qScopeGuard([this, pressed, &KeyCode] { swallowChar_ = pressed != 0 && KeyCode == 0; });
    // Comes before the global keys, so that F1 in these three boxes opens the box's own help
    // instead of being offered there.
    if (KeyCode == vk::F1 && (focus == boxes[DtTm] || focus == boxes[Tech] || focus == boxes[DefOrTnt])) {
        box_DblClick(focus == boxes[DtTm] ? DtTm : focus == boxes[Tech] ? Tech : DefOrTnt);
        KeyCode = 0;
        return;
    }
    if (HandleGlobalKeys(this, KeyCode, Shift))
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (editing()) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            // Enter in an open pick list takes the marked item; from anywhere else it records the
            // whole line.
            if (focus != lstTimes && focus != lstTechs && focus != lstDorT)
                RecordTextBoxes();
            else if (auto* list = qobject_cast<QListWidget*>(focus))
                takeListItem(list);
        }
        // While a line is edited the other keys go on to the box with their code unchanged.
        // Without this return a typed N or S would run a list command.
        return;
    }
    if (Shift == 0) {
        switch (KeyCode) {
        case vk::Prior:
            if (CurrentPage <= 1)
                Sound::Beep();
            else {
                --CurrentPage;
                ShowListPage();
            }
            KeyCode = 0;
            break;
        case vk::Next:
            if (CurrentPage >= PageCount)
                Sound::Beep();
            else {
                ++CurrentPage;
                ShowListPage();
            }
            KeyCode = 0;
            break;
        // The letter codes run on from A, so 'C' - 'A' = 2 gives the code of C. These commands
        // hold only without Shift, Ctrl or Alt.
        case vk::keyA + ('A' - 'A'): ChooseDisplayOption(DisplayOption::All); KeyCode = 0; break;
        case vk::keyA + ('C' - 'A'): ChooseDisplayOption(DisplayOption::Current); KeyCode = 0; break;
        case vk::keyA + ('W' - 'A'): ChooseDisplayOption(DisplayOption::Waiting); KeyCode = 0; break;
        case vk::keyA + ('N' - 'A'): ShowNewItemBoxes(true); KeyCode = 0; break;
        case vk::keyA + ('R' - 'A'): KeyCode = 0; cmdPurge_Click(); break;
        case vk::keyA + ('S' - 'A'): KeyCode = 0; cmdSort_Click(); break;
        default: break;
        }
    } else if (Shift == CtrlMask) {
        // With Ctrl, PgUp goes straight to the first page and PgDn opens a new line instead of
        // paging.
        if (KeyCode == vk::Prior) {
            CurrentPage = 1;
            ShowListPage();
            KeyCode = 0;
        } else if (KeyCode == vk::Next) {
            ShowNewItemBoxes(true);
            KeyCode = 0;
        }
    }
}

void frmSchdList::Form_KeyPress(int& KeyAscii)
{
    // The Enter character is always swallowed, so that no box beeps.
    if (KeyAscii == 13 || swallowChar_)
        KeyAscii = 0;
    // The mark is good for one character; left standing it would drop the next one typed as well.
    swallowChar_ = false;
}

void frmSchdList::listArea_MouseDown(int Button, int Shift, double X, double Y)
{
    const int line = int(Y / ScheduleLineHeight) + 1;
    if (line > ScheduleLinesPerPage)
        return;
    const int target = ScheduleLinesPerPage * (std::max(CurrentPage, 1) - 1) + line;
    // One place past the last line is still accepted, because a press there starts a new entry;
    // further down the press is ignored.
    if (target > LinesShown + 1)
        return;
    LineOnPage = line;
    CurrentLine = target;
    if (CurrentLine == LinesShown + 1) {
        ShowNewItemBoxes(true);
        // ShowNewItemBoxes has put the focus in the first box. For the left button the boxes are
        // placed again with the pressed position, so that the focus goes to the column that was
        // clicked.
        if (Button == 1)
            PlaceEditBoxes(CurrentLine, X);
        return;
    }
    // Ctrl with the right button shows the line's job; the right button alone deletes it.
    if (Button == 2 && Shift == CtrlMask) {
        auto* main = qobject_cast<MainWindow*>(window());
        if (main && !main->formRequests().showJob(station_, lineAt(CurrentLine).entry.InvoiceNumber, this))
            station_.env.dialogs->tell(QStringLiteral("Unable to locate a JobRecord under that Invoice Number."));
        return;
    }
    if (Button == 1) {
        LoadTextBoxes(CurrentLine);
        PlaceEditBoxes(CurrentLine, X);
    } else if (Button == 2) {
        DeleteItem();
    }
}

void frmSchdList::chkDontSort_Click()
{
    if (ListLoading)
        return;
    const bool wanted = chkDontSort->isChecked();
    // Sets the check box without running this handler over again: ListLoading makes the nested
    // call return before it asks for a password.
    const auto restore = [this](bool on) {
        ListLoading = true;
        chkDontSort->setChecked(on);
        ListLoading = false;
    };
    // The network settings are protected by the manager password.
    if (!AskManagerPassword(station_, false)) {
        // The click has already turned the box over, so the opposite of what was wanted is the
        // state before it.
        restore(!wanted);
        return;
    }
    // Only switching the automatic sort off brings up the note. Cancelling it therefore always
    // goes back to unchecked.
    if (wanted && station_.env.dialogs->message(AutoSortNote, Buttons::OkCancel, Icon::None, AutoSortNoteTitle) ==
                      Answer::Cancel) {
        restore(false);
        return;
    }
    try {
        WriteDisableAutoSort(station_, wanted);
        // Reads the settings back after writing, so that the station works with what the file now
        // holds.
        GetNetValues(station_);
    } catch (const FileError& error) {
        // After a failure the box follows the setting the station has in memory, whichever of the
        // two steps failed.
        restore(station_.net.DisableAutoSort);
        tellWriteFailure(QStringLiteral("The setting could not be written to '%1': error # %2 (%3).")
                             .arg(station_.paths.NetSttngPath)
                             .arg(error.number())
                             .arg(error.description()));
        return;
    }
    LoadScheduleList(false);
}

// Closes one layer at a time: an open pick list first, then the edit boxes, then the window.
// Escape runs the same method, so pressing it repeatedly steps out in that order.
void frmSchdList::cmdExit_Click()
{
    if (lstTimes->isVisible()) {
        lstTimes->hide();
        return;
    }
    if (lstDorT->isVisible()) {
        lstDorT->hide();
        return;
    }
    if (lstTechs->isVisible()) {
        lstTechs->hide();
        return;
    }
    // Boxes in which nothing was changed close without a question, and the list is read again.
    if (editing() && !LineEdited) {
        HideEditBoxes();
        reloadAndShow();
        return;
    }
    if (editing()) {
        switch (AskMultipleChoice(*station_.env.dialogs, LeaveQuestion, this)) {
        case 2: RecordTextBoxes(); return;
        case 3: return;
        // Covers the choice to leave without saving and an answer that is none of the three. A
        // window the clerk opened goes back to its list; one called up by another form is
        // unloaded.
        default:
            if (CallerMode.isEmpty()) {
                HideEditBoxes();
                reloadAndShow();
            } else {
                Unload();
            }
            return;
        }
    }
    Unload();
}

void frmSchdList::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    // The picker works on one of this form's boxes, so it must be gone before they are.
    closeDatePicker();
}

void frmSchdList::tellWriteFailure(const QString& what)
{
    station_.env.dialogs->tell(what, Icon::Exclamation);
}

// ---- The edit boxes ---------------------------------------------------------------

void frmSchdList::LoadTextBoxes(int LnNmbr)
{
    const SchdListEntry& e = lineAt(LnNmbr).entry;
    boxes[Inv]->setText(FormatInvoiceNumber(e.InvoiceNumber));
    boxes[Nm]->setText(e.Name);
    boxes[Tel]->setText(e.Telephone);
    boxes[City]->setText(e.City);
    boxes[DtTm]->setText(e.AppointmentText);
    // Kept as the box shows it. RecordTextBoxes compares its date value with the edited one to
    // tell whether the appointment itself was changed.
    AppointmentAsLoaded = boxes[DtTm]->text();
    boxes[Tech]->setText(e.Tech);
    boxes[DefOrTnt]->setText(e.DefiniteOrTentative);
    // The record holds the grid reference in three parts, shown here as one text;
    // SetRecordVariablesPerTextBoxes splits it again by the installation's map format.
    boxes[Grd]->setText(JoinGridReference(e.GridPage, e.GridColumn, e.GridRow));
    boxes[JbCnt]->setText(QString::number(e.JobCount));
    boxes[Zn]->setText(QString::number(e.Zone));
    boxes[Dept]->setText(QString::number(e.Department));
    // Comes after the boxes are filled, because filling them can raise their change events, and a
    // freshly loaded line must not count as edited.
    LineEdited = false;
}

// Takes a line number within the whole list and a position in twips; an x of 0 means no position
// and puts the focus in the first box. The page that holds the line is shown first, since the
// height of the boxes is counted from the top of that page.
void frmSchdList::PlaceEditBoxes(int line, double x)
{
    CurrentPage = DivideRoundingUp(line, ScheduleLinesPerPage);
    ShowListPage();
    LineOnPage = line - ScheduleLinesPerPage * (CurrentPage - 1);
    const double top = double(ScheduleLineHeight) * (LineOnPage - 1) - 40;
    for (int i = 0; i < BoxCount; ++i) {
        placeTwips(boxes[i], ScheduleColumnLeft[i], top, BoxSpecs[i].width, BoxHeight);
        boxes[i]->show();
        boxes[i]->raise();
    }
    int target = Inv;
    // Picks the last column that starts at or before x, by finding the first whose right-hand
    // neighbour starts beyond it. With columns at 0, 800 and 2700, an x of 1000 is passed over by
    // the first and taken by the second. A position past the last column's left edge stays with
    // the last box.
    if (x > 0) {
        target = Dept;
        for (int i = 0; i + 1 < BoxCount; ++i)
            if (ScheduleColumnLeft[i + 1] > x) {
                target = i;
                break;
            }
    }
    // The appointment text is selected as a whole, so that typing replaces it.
    focusBox(target, target == DtTm);
}

// With clear set the boxes start empty. A caller that has filled them already passes false, and
// the focus then goes to the appointment, which is still to be typed.
void frmSchdList::ShowNewItemBoxes(bool clear)
{
    CurrentPage = DivideRoundingUp(LinesShown + 1, ScheduleLinesPerPage);
    ShowListPage();
    if (clear) {
        for (QLineEdit* box : boxes)
            box->clear();
        AppointmentAsLoaded.clear();
        LineEdited = false;
    }
    CurrentLine = LinesShown + 1;
    // Begun afresh, so that nothing of an earlier new entry, such as its spare bytes or status, is
    // carried into this one.
    NewLineSlot = ScheduleLine{};
    NewLineSlot.entry.Status = schdmark::Scheduled;
    NewLineSlot.RecordNumber = FileRecordCount + 1;
    PlaceEditBoxes(CurrentLine, 0);
    if (!clear)
        focusBox(DtTm);
}

// The boxes keep their texts when hidden. Hiding them is what makes editing() false, and with that
// the list keys and the sort work again.
void frmSchdList::HideEditBoxes()
{
    for (QLineEdit* box : boxes)
        box->hide();
    lstTimes->hide();
    lstTechs->hide();
    lstDorT->hide();
}

void frmSchdList::focusBox(int index, bool selectAll)
{
    boxes[index]->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        boxes[index]->selectAll();
}

SchdListEntry frmSchdList::SetRecordVariablesPerTextBoxes()
{
    // Spare stays as the line's record holds it (blanks for a new line).
    SchdListEntry record = lineAt(CurrentLine).entry;
    record.Telephone = boxes[Tel]->text();
    record.Name = boxes[Nm]->text();
    record.City = boxes[City]->text();
    record.AppointmentText = boxes[DtTm]->text();
    record.Tech = boxes[Tech]->text();
    record.DefiniteOrTentative = boxes[DefOrTnt]->text();
    // The invoice box may hold more than a number; the leading number counts and is rounded to a
    // whole one.
    record.InvoiceNumber = qint32(std::nearbyint(LeadingNumberValue(boxes[Inv]->text())));
    QString grid = boxes[Grd]->text();
    // A reference typed in brackets loses them, in the box as well: "[12-B4]" becomes "12-B4". A
    // closing bracket is removed only if there was an opening one.
    if (grid.startsWith(QLatin1Char('['))) {
        grid.remove(0, 1);
        if (grid.endsWith(QLatin1Char(']')))
            grid.chop(1);
        boxes[Grd]->setText(grid);
    }
    // A text the installation's map-book format does not split leaves blank parts, not
    // the parts the line had before.
    GridReport quiet;
    // The split's own report is not shown. The clerk hears of a failed split from RecordTextBoxes,
    // which finds the page part blank.
    const GridSplitResult split =
        SplitGridReference(grid, station_.map.GridFormat, record.GridPage, record.GridColumn, record.GridRow, quiet);
    if (split == GridSplitResult::Refused || split == GridSplitResult::UnknownFormat) {
        record.GridPage.clear();
        record.GridColumn.clear();
        record.GridRow.clear();
    }
    record.Status = lineAt(CurrentLine).entry.Status;
    record.JobCount = wholeNumberOf(boxes[JbCnt]->text());
    record.Zone = wholeNumberOf(boxes[Zn]->text());
    record.Department = wholeNumberOf(boxes[Dept]->text());
    return record;
}

// Checks the boxes in turn and writes the line once they pass. A check that fails returns with the
// boxes still open and their texts kept, mostly with the focus in the box concerned, so the clerk
// can correct the entry and press Enter again.
void frmSchdList::RecordTextBoxes()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const ProgramClock& clock = *station_.env.clock;
    // False for a new entry, whose number lies one past the lines shown. Such a line is written
    // with record number 0 further down, as it has no record yet.
    const bool listed = CurrentLine >= 1 && CurrentLine <= LinesShown;
    // The line numbers held here may no longer fit the file. A request from another form is
    // carried out again from its start, which finds its line anew; otherwise the boxes are closed
    // and the list is reloaded.
    const auto listChanged = [&] {
        dialogs.message(ChangedWhileEditing, Buttons::Ok, Icon::None, ChangedWhileEditingTitle);
        if (repeatOutsideRequest())
            return;
        HideEditBoxes();
        reloadAndShow();
    };
    // Raised ahead of each step, so that the message for a file error can say how far the
    // recording had come. A step added in between needs a number of its own.
    textRecordPoint_ = 1;
    try {
        // Asked before any other check, so that the clerk does not correct an entry that could not
        // be recorded anyway.
        if (listed && IsFileChangedSince(station_.paths.SchdListPath, LoadedListStamp)) {
            listChanged();
            return;
        }
        textRecordPoint_ = 2;
        // The box is brought to the same text that is checked, because the record is later filled
        // from the box and not from this variable.
        const QString appointment = CollapseBlanks(boxes[DtTm]->text());
        if (appointment != boxes[DtTm]->text())
            boxes[DtTm]->setText(appointment);
        if (!IsAppointmentReference(appointment, clock)) {
            dialogs.tell(NotAnAppointment);
            focusBox(DtTm);
            openDatePicker(boxes[DtTm]);
            return;
        }
        textRecordPoint_ = 3;
        // True ends the recording here and leaves the boxes as they are.
        if (ConfirmDistantDate(appointment, clock, dialogs))
            return;
        textRecordPoint_ = 4;
        const QString tech = TrimBlanks(boxes[Tech]->text());
        // A line may be recorded without a technician; initials are checked against the roster
        // only when some were entered.
        if (!tech.isEmpty() && !IsTechInitials(station_.techs, tech)) {
            dialogs.tell(NotATech);
            focusBox(Tech);
            return;
        }
        textRecordPoint_ = 5;
        std::optional<int> planned;
        try {
            planned = PlannedZoneCount(station_);
        } catch (const OpenFailure&) {
            // Asked about the zone files and not tried again: the entry stays in the boxes.
            return;
        }
        // Where no zones are planned the zone box is not checked. With 5 zones, 1 to 5 pass, while
        // 0 or 6 stops the recording.
        if (planned) {
            const int zoneCount = *planned;
            const double zone = LeadingNumberValue(boxes[Zn]->text());
            if (zone < 1 || zone > zoneCount) {
                dialogs.message(QStringLiteral("You must enter a valid zone number (any of 1 through ") +
                                    QString::number(zoneCount) + QStringLiteral(")."),
                                Buttons::Ok, Icon::None, QStringLiteral("Entry Not Ready"));
                focusBox(Zn, true);
                return;
            }
        }
        textRecordPoint_ = 6;
        SchdListEntry record = SetRecordVariablesPerTextBoxes();
        textRecordPoint_ = 7;
        // Only a warning: the line is recorded all the same, with the blank grid parts. It is
        // given for entries whose invoice box holds a whole number.
        if (IsWholeNumber(boxes[Inv]->text()) && TrimBlanks(record.GridPage).isEmpty())
            dialogs.message(GridWarning, Buttons::Ok, Icon::None, QStringLiteral("WARNING!"));
        textRecordPoint_ = 8;
        QString history;
        bool refused = false;
        // Lines that count as helping lines by their name are written as they stand, with no job
        // history and no question about their marks.
        if (!IsHelpingLineName(boxes[Nm]->text())) {
            if (!listed) {
                history = ScheduledHistoryText(record.AppointmentText, boxes[Tech]->text());
            } else if (DtTmVal(boxes[DtTm]->text(), clock) != DtTmVal(AppointmentAsLoaded, clock)) {
                // A dispatched line may still be changed if the clerk says so; one the tech has
                // reached or reported on may not.
                if (HasScheduleMark(record, schdmark::Dispatched))
                    refused = dialogs.message(AlreadyDispatched, Buttons::YesNoCancel) != Answer::Yes;
                else if (HasScheduleMark(record, schdmark::Arrived)) {
                    dialogs.tell(AlreadyArrived);
                    refused = true;
                } else if (HasScheduleMark(record, schdmark::Reported)) {
                    dialogs.tell(AlreadyReported);
                    refused = true;
                }
                if (!refused) {
                    // The marks belonged to the old appointment, so the line starts over as
                    // scheduled for the new one.
                    record.Status = schdmark::Scheduled;
                    history = ChangedAppointmentHistoryText(record.AppointmentText);
                }
            }
        }
        textRecordPoint_ = 9;
        // A refusal skips the write and the history but still goes on to recordingDone, so the
        // boxes close and the list is read again without the change.
        if (!refused) {
            // The record goes first, so a failed write leaves no history of a change
            // that did not happen.
            const ScheduleWrite write =
                WriteScheduleLine(station_, record, listed ? lineAt(CurrentLine).RecordNumber : 0, LoadedListStamp);
            // Covers the time since the check at the start, in which another station may have
            // written while a question stood open here.
            if (write.listChanged) {
                listChanged();
                return;
            }
            FileRecordCount = write.fileRecordCount;
            if (!history.isEmpty())
                addJobHistory(record.InvoiceNumber, history, CurrentlyScheduled, TrimBlanks(record.AppointmentText));
        }
        textRecordPoint_ = 10;
        recordingDone();
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(error.number()) + QStringLiteral(" (") +
                     error.description() + QStringLiteral(") while at point ") + QString::number(textRecordPoint_) +
                     QStringLiteral(" in the RecordTextBoxes procedure (of the ScheduleList form).  Some of your "
                                    "work may not be properly saved.") +
                     (error.fileName().isEmpty() ? QString() : QStringLiteral("  (") + error.fileName() + QLatin1Char(')')));
    }
}

void frmSchdList::recordingDone()
{
    // The boxes must be hidden before the sort, because cmdSort_Click only beeps and returns while
    // a line is being edited.
    HideEditBoxes();
    reloadAndShow();
    if (!station_.net.DisableAutoSort)
        cmdSort_Click();
    textRecordPoint_ = 11;
    // The map redraws its day itself when it becomes the active window again.
    if (CallerMode == OnMapScheduling || CallerMode == FromWipReview)
        Unload();
}

// ---- Sorting ----------------------------------------------------------------------

void frmSchdList::cmdSort_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // The sort moves records under an open line, whose record number would then name
    // another line: the line is recorded or left first.
    if (editing()) {
        Sound::Beep();
        return;
    }
    // Asked only where the automatic sort is switched off. recordingDone tests the same setting
    // first, so the sort it starts does not bring up this question.
    if (station_.net.DisableAutoSort &&
        dialogs.message(SortQuestion, Buttons::YesNoCancel, Icon::None, QStringLiteral("Are you certain?")) !=
            Answer::Yes)
        return;
    // The whole file is loaded first, so that the size guard sees it; a list it
    // refuses is not sorted.
    const DisplayOption remembered = CurrentOption;
    CurrentOption = DisplayOption::All;
    LoadScheduleList(false);
    // LoadScheduleList goes by CurrentOption, so the clerk's own choice is put back at once,
    // before the load below shows the list through it again.
    CurrentOption = remembered;
    if (!ListLoadRefused) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // Works on the file itself, not on LineTable, so the table here is out of date
            // afterwards and is loaded again below.
            SortScheduleList(station_, LoadedListStamp);
            QApplication::restoreOverrideCursor();
        } catch (const FileError& error) {
            QApplication::restoreOverrideCursor();
            tellWriteFailure(QStringLiteral("Encountered error # %1 (%2) while sorting the ScheduleList in '%3'.  "
                                            "The list has been left in its order.")
                                 .arg(error.number())
                                 .arg(error.description(), error.fileName().isEmpty() ? station_.paths.SchdListPath
                                                                                       : error.fileName()));
        }
    }
    LoadScheduleList(false);
    if (CurrentPage > PageCount)
        CurrentPage = PageCount;
    // The sort may be run while the form is not on the screen; the lines are then loaded but not
    // printed.
    if (isVisible())
        ShowListPage();
}

// ---- Requests of other forms --------------------------------------------------------

void frmSchdList::takeRequest(QWidget* CllngFrm)
{
    // Tests the class by name at run time, so the map's header is not needed here. A null caller,
    // or a form other than the map, counts as FromWipReview. The mode decides later whether
    // recording or leaving a line also closes this window.
    CallerMode = CllngFrm && CllngFrm->inherits("wf::frmMap") ? OnMapScheduling : FromWipReview;
    if (editing())
        HideEditBoxes();
}

void frmSchdList::showForRequest()
{
    Show();
    ChooseDisplayOption(DisplayOption::Current);
}

void frmSchdList::AddItemPerOutsideRequest(QWidget* CllngFrm, const ScheduleRequestJob& job)
{
    takeRequest(CllngFrm);
    RequestedJob = job;
    ScheduleRequestBoxes filled;
    try {
        // Read before the boxes are cleared, so that an error here ends the request without a
        // half-filled line.
        filled = NewLineBoxesForJob(station_, job, station_.net.Departmentalize);
    } catch (const FileError& error) {
        tellWriteFailure(QStringLiteral("Encountered error # %1 (%2) while reading the job's department from '%3'.")
                             .arg(error.number())
                             .arg(error.description(), error.fileName()));
        return;
    }
    const std::pair<int, const QString*> texts[] = {{Inv, &filled.Inv}, {Nm, &filled.Nm},   {Tel, &filled.Tel},
                                                    {City, &filled.City}, {Grd, &filled.Grd}, {JbCnt, &filled.JbCnt},
                                                    {Zn, &filled.Zn},    {Dept, &filled.Dept}};
    // Clears the whole row first: the appointment, the technician and the definite or tentative
    // mark are not among the texts above and would otherwise keep what the line before left in
    // them.
    for (QLineEdit* box : boxes)
        box->clear();
    for (const auto& [index, text] : texts)
        boxes[index]->setText(*text);
    AppointmentAsLoaded.clear();
    LineEdited = false;
    showForRequest();
    // Has to follow the load in showForRequest, because the new line's number comes from the lines
    // shown; false keeps the texts just filled in.
    ShowNewItemBoxes(false);
}

void frmSchdList::AddItemPerArchivePick(const SchdListEntry& archived)
{
    if (editing())
        HideEditBoxes();
    // With both cleared, recording the line does not close the window, and a list changed
    // meanwhile is not answered by repeating an earlier form's request.
    CallerMode.clear();
    OutsideRequestName.clear();
    for (QLineEdit* box : boxes)
        box->clear();
    // An invoice number of 0 leaves the box empty instead of showing a zero. The appointment, zone
    // and department also stay blank for the clerk to fill in.
    if (archived.InvoiceNumber != 0)
        boxes[Inv]->setText(FormatInvoiceNumber(archived.InvoiceNumber));
    boxes[Nm]->setText(archived.Name);
    boxes[Tel]->setText(archived.Telephone);
    boxes[City]->setText(archived.City);
    boxes[Tech]->setText(archived.Tech);
    boxes[Grd]->setText(JoinGridReference(archived.GridPage, archived.GridColumn, archived.GridRow));
    boxes[JbCnt]->setText(QStringLiteral("1"));
    AppointmentAsLoaded.clear();
    LineEdited = false;
    showForRequest();
    ShowNewItemBoxes(false);
}

void frmSchdList::EditItemPerOutsideRequest(QWidget* CllngFrm, qint64 ItmToEdt)
{
    // The request is noted down before anything is loaded, so that repeatOutsideRequest can run it
    // again if the list turns out to have changed by the time the line is recorded.
    OutsideRequestName = EditItemRequest;
    RequestingForm = CllngFrm;
    RequestedItem = ItmToEdt;
    takeRequest(CllngFrm);
    // No line is chosen until one is found. If the search fails, 0 remains, which DeleteItem and
    // RecordTextBoxes treat as no line of the list.
    CurrentLine = 0;
    ChooseDisplayOption(DisplayOption::Current);
    // The request names a record of the file, which is looked up among the lines loaded as
    // current. One hidden by that option is reported as not found.
    const int line = LineOfRecord(LineTable, ItmToEdt);
    if (line == 0) {
        station_.env.dialogs->tell(QStringLiteral("Unable to locate the item selected"));
        return;
    }
    Show();
    CurrentLine = line;
    LoadTextBoxes(line);
    PlaceEditBoxes(line, AppointmentColumnX);
}

void frmSchdList::EditOrAddPerOutsideRequest(QWidget* CllngFrm, const ScheduleRequestJob& job)
{
    OutsideRequestName = EditOrAddRequest;
    RequestingForm = CllngFrm;
    RequestedItem = job.InvNmbr;
    RequestedJob = job;
    takeRequest(CllngFrm);
    CurrentLine = 0;
    ChooseDisplayOption(DisplayOption::Current);
    const int line = LineOfExistingAppointment(LineTable, job.InvNmbr, *station_.env.clock);
    // With no appointment listed for the job, the request turns into a new entry filled from the
    // job.
    if (line == 0) {
        AddItemPerOutsideRequest(CllngFrm, job);
        return;
    }
    Show();
    CurrentLine = line;
    LoadTextBoxes(line);
    PlaceEditBoxes(line, AppointmentColumnX);
    switch (AskMultipleChoice(*station_.env.dialogs, ExistingAppointmentQuestion, this, 0,
                              QStringLiteral("Existing Appointment Found"))) {
    // Editing needs nothing more, since the boxes are already open on the line.
    case 1: break;
    case 2:
        HideEditBoxes();
        // DeleteItem works from CurrentLine and LineOnPage, both set above when the boxes were
        // placed; hiding the boxes changes neither.
        DeleteItem();
        break;
    case 3:
        HideEditBoxes();
        AddItemPerOutsideRequest(CllngFrm, job);
        break;
    // Without one of the three choices the request is dropped and the window is closed.
    default: Unload(); break;
    }
}

// Returns true when a request was carried out again, so that the caller leaves the boxes alone;
// false means the clerk was working without such a request. The boxes are hidden first because the
// request places them anew.
bool frmSchdList::repeatOutsideRequest()
{
    if (OutsideRequestName == EditOrAddRequest) {
        HideEditBoxes();
        EditOrAddPerOutsideRequest(RequestingForm, RequestedJob);
        return true;
    }
    if (OutsideRequestName == EditItemRequest) {
        HideEditBoxes();
        EditItemPerOutsideRequest(RequestingForm, RequestedItem);
        return true;
    }
    return false;
}

void frmSchdList::RecordEditedLine(int offset)
{
    const int target = CurrentLine + offset;
    if (target < 1 || target > LinesShown) {
        Sound::Beep();
        return;
    }
    try {
        const SchdListEntry edited = SetRecordVariablesPerTextBoxes();
        const ScheduleWrite write = SwapScheduleLines(station_, lineAt(CurrentLine).RecordNumber, edited,
                                                      lineAt(target).RecordNumber, LoadedListStamp);
        // Nothing has been moved then, and the boxes stay open with the clerk's text.
        if (write.listChanged) {
            station_.env.dialogs->message(AlteredCopyBeforeMove, Buttons::Ok, Icon::None, SorryTitle);
            return;
        }
        FileRecordCount = write.fileRecordCount;
    } catch (const FileError& error) {
        tellWriteFailure(QStringLiteral("Encountered error # %1 (%2) while moving the line in '%3'.  Nothing has "
                                        "been moved.")
                             .arg(error.number())
                             .arg(error.description(), error.fileName().isEmpty() ? station_.paths.SchdListPath
                                                                                   : error.fileName()));
        return;
    }
    // The boxes stay as they are: the appointment they were loaded with is still the
    // one an Enter compares with.
    CurrentLine = target;
    PlaceEditBoxes(CurrentLine, 0);
    LoadScheduleList(false);
    ShowListPage();
    // The edits went into the file with the move, so leaving the line now asks nothing.
    LineEdited = false;
}

// ---- Archiving ------------------------------------------------------------------------

void frmSchdList::cmdPurge_Click()
{
    // The button is always the clerk's (the nightly run archives without the window), so
    // it asks and shows even while a run elsewhere has the archiving flag set.
    DialogHost& dialogs = *station_.env.dialogs;
    if (dialogs.message(ArchiveConfirmation, Buttons::OkCancel, Icon::None,
                        QStringLiteral("For your information . . .")) != Answer::Ok)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScheduleArchiveRun run = RunScheduleArchive(station_, archiveAppended);
    QApplication::restoreOverrideCursor();
    if (run.failure) {
        dialogs.message(QStringLiteral("Encountered error # ") + QString::number(run.failure->number()) +
                            QStringLiteral(" (") + ScheduleArchiveFailureText(*run.failure) +
                            QStringLiteral(") while in the cmdPurge procedure of the ScheduleList form.  Some of "
                                           "your work may not be properly saved."),
                        Buttons::Ok);
        return;
    }
    // Done before the notices, because MakeNoticeSheet hides this window to bring the call sheets
    // forward.
    reloadAndShow();
    for (const NoticeSheetText& notice : run.notices)
        MakeNoticeSheet(notice);
}

void frmSchdList::MakeNoticeSheet(const NoticeSheetText& notice)
{
    if (isVisible())
        Hide();
    auto* main = qobject_cast<MainWindow*>(window());
    if (main && main->formRequests().writeCallsheetNotice(station_, NoticeSheetBoxes(notice), notice.moreInfo))
        return;
    // The lines it lists are gone from the list: its text must reach somebody.
    station_.env.dialogs->tell(NoticeNotPlacedText(notice), Icon::Exclamation);
}

HistoryEntryResult frmSchdList::addJobHistory(qint32 invoice, const QString& text, int newStatus,
                                              const QString& appointment)
{
    // Outside a main window there are no call sheets to go through, so an empty adder is handed
    // on.
    auto* main = qobject_cast<MainWindow*>(window());
    return AddJobHistoryEntryThrough(station_, main ? main->formRequests().jobHistoryAdder(station_) : JobHistoryAdder{},
                                     invoice, text, newStatus, false, appointment);
}

// ---- Deletion ---------------------------------------------------------------------------

void frmSchdList::DeleteItem()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // A new entry has no record to mark, so the place past the last line is turned away here too.
    if (CurrentLine < 1 || CurrentLine > LinesShown)
        return;
    // Tells the clerk and returns true if the file is no longer the one loaded. It is asked before
    // the reason question and again after it, as another station may write while the question is
    // open.
    const auto refusedAsChanged = [&] {
        if (!IsFileChangedSince(station_.paths.SchdListPath, LoadedListStamp))
            return false;
        dialogs.message(AlteredCopyBeforeMove, Buttons::Ok, Icon::None, SorryTitle);
        return true;
    };
    // Prints just the one line over itself, at its place on the page, and sets the colour back to
    // black for whatever is printed next. CurrentLine and LineOnPage must name the same line.
    const auto reprint = [this](qint64 colour) {
        canvas_->setForeColor(colour);
        canvas_->moveTo(0, double(ScheduleLineHeight) * (LineOnPage - 1));
        PrintLineOfText(CurrentLine);
        canvas_->setForeColor(0);
        listArea_->update();
    };
    try {
        if (refusedAsChanged())
            return;
        // Marks the line on the screen while its question is open, so the clerk can see which one
        // is meant. Nothing is written to the file yet.
        reprint(DeletionColour);
        const ScheduleLine line = lineAt(CurrentLine);
        if (HasScheduleMark(line.entry, schdmark::Deleted)) {
            dialogs.message(QStringLiteral("This item is already marked for deletion."), Buttons::Ok);
            return;
        }
        const int reason = AskMultipleChoice(dialogs, ReasonQuestion, this, 1, QStringLiteral("Reason for Deletion?"));
        // Only 1 to 3 go on, since the number is turned into a DeletionReason further down.
        if (reason < 1 || reason > 3) {
            reprint(0);
            return;
        }
        if (refusedAsChanged())
            return;
        const ScheduleLineDeletion deletion = MarkScheduleLineDeleted(station_, line.RecordNumber, LoadedListStamp);
        if (deletion.listChanged) {
            dialogs.message(AlteredCopyBeforeMove, Buttons::Ok, Icon::None, SorryTitle);
            return;
        }
        reloadAndShow();
        // Goes by the line as it was before the mark; the reload has just replaced LineTable, so
        // the old line number can no longer be relied on.
        if (DeletionAsksForHistory(deletion.before)) {
            const qint32 invoice = deletion.before.InvoiceNumber;
            int newStatus = WorkingToSchedule;
            bool sold = false;
            if (reason == int(DeletionReason::Terminated) &&
                dialogs.message(ZeroSaleQuestion, Buttons::YesNo, Icon::None,
                                QStringLiteral("Approve auto-SalesJournal entry on canceled job?")) == Answer::Yes)
                sold = WriteZeroSale(deletion.before);
            // Follows what was really written, not the clerk's Yes: WriteZeroSale can still return
            // false when a sale is already there.
            if (sold)
                newStatus = RecordedToSalesJournal;
            // The history text is free text, so capitals are no longer forced while it is typed;
            // Form_Activate turns them on again.
            ProgramKeyboardState().setUpperCaseEntry(false);
            const QString answer =
                dialogs
                    .inputBox(QStringLiteral("Add the following entry to the JobRecord's History?"), QString(),
                              DeletionHistoryText(DeletionReason(reason)))
                    .value_or(QString());
            // An emptied or cancelled text adds no history entry. The job then keeps its status,
            // unless a sale was written.
            if (!answer.isEmpty())
                addJobHistory(invoice, answer, newStatus, QStringLiteral("NONE"));
            else if (sold)
                // The sale is in the journal, so the job is recorded to it all the same.
                SetJobRecordedToSalesJournal(station_, invoice);
        }
        if (CallerMode == QLatin1String("FromWipReview"))
            Unload();
    } catch (const FileError& error) {
        dialogs.message(QStringLiteral("Encountered error # ") + QString::number(error.number()) + QStringLiteral(" (") +
                            error.description() +
                            (error.fileName().isEmpty() ? QString() : QStringLiteral(" '") + error.fileName() + QLatin1Char('\'')) +
                            QStringLiteral(") while in the DeleteItem procedure (of the SchdeuleList form).  Some of "
                                           "your work may not be properly saved."),
                        Buttons::Ok);
    }
}

// Returns true only once the entry is in the journal, and the caller sets the job's status by
// that. If the invoice already has a sale, the last one found is named and a second is written
// only on a Yes.
bool frmSchdList::WriteZeroSale(const SchdListEntry& line)
{
    const QList<SalesJournalEntry> earlier = FindSalesOfInvoice(station_, line.InvoiceNumber);
    if (!earlier.isEmpty() &&
        station_.env.dialogs->message(
            QStringLiteral("The SalesJournal already holds a sale for job # ") +
                FormatInvoiceNumber(line.InvoiceNumber) + QStringLiteral(" (entered ") +
                TrimBlanks(earlier.constLast().DateRecorded) +
                QStringLiteral(").  Do you still want a -0- sale entered for it?"),
            Buttons::YesNo, Icon::None, QStringLiteral("Sale Already Recorded")) != Answer::Yes)
        return false;
    AppendSalesJournalEntry(station_,
                            ZeroSaleEntry(station_.env.clock->today(), line.Name, line.InvoiceNumber));
    return true;
}

// ---- The window in the main window -------------------------------------------------

frmSchdList& SchdListFormOf(MainWindow& main, Station& station)
{
    // A main window has one schedule list: the loaded one is handed back with its page, boxes and
    // request as they stand, and a new one is built only if there is none.
    for (Form* form : Form::loadedForms())
        if (auto* list = qobject_cast<frmSchdList*>(form); list && list->window() == &main)
            return *list;
    auto* list = new frmSchdList(station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        list, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmSchdList_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame goes when the form is unloaded. It is deleted later, from the event loop, since
    // the signal may come while the frame is still handling its own closing.
    QObject::connect(list, &Form::unloaded, sub, &QObject::deleteLater);
    // The form gets its fixed size first, because the frame takes its own size from it on the next
    // line.
    list->setFixedSize(twipsToPixels(list->designWidth()), twipsToPixels(frmSchdList::FormHeight));
    sub->setFixedSize(sub->minimumSizeHint());
    CenterForm(*list, nullptr, 0);
    return *list;
}

void InstallSchdList(MainWindow& main, Station& station)
{
    // Shared by the F6 key and the menu entry. It looks the form up at each use instead of keeping
    // a pointer, so it works again after the window has been closed.
    const auto open = [&main, &station] {
        frmSchdList& list = SchdListFormOf(main, station);
        list.Show();
        list.setFocus();
    };
    main.globalKeys().registerFunctionKey(vk::F6, 0, open);
    main.setMenuAction(QStringLiteral("mnuSchdList"), open);
    // The archive search opens from the same menu and brings its picks here.
    InstallSchdSrch(main, station);
    // A line typed and not yet recorded keeps the timed runs that rewrite the list waiting.
    main.addUnsavedEditsQuestionOf<frmSchdList>(QStringLiteral("frmSchdList"),
                                                [](const frmSchdList& list) { return list.LineEdited; });
    // The reminder's Yes: the window shown with its archive button in focus, the
    // button pressed (it asks its own confirmation), the window unloaded.
    main.timerJobs.ArchiveScheduleList = [&main, &station] {
        frmSchdList& list = SchdListFormOf(main, station);
        list.Show();
        list.cmdPurge->setFocus();
        station.wait.WaitTicks(3);
        list.cmdPurge_Click();
        list.Unload();
    };
}

} // namespace wf
