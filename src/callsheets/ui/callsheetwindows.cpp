/*
 * Makes the four call sheet windows, fills them with a page of sheets from the call sheet file,
 * and answers which sheet, desk and status each one stands for. A load counts the slots, settles
 * the page's first sheet, shows each sheet or an unassigned window, and then takes a snapshot of
 * what the boxes hold. The shared state is in `page`: the window in use, the edited and loading
 * flags, the snapshots and the file's stamp. Sheet number, desk and status are read back from the
 * caption and the option buttons, so those must be set before anything asks for them. A load drops
 * whatever was typed, so callers save first.
 */
#include "callsheets/ui/callsheetwindows.h"

#include "callsheets/ui/callsheetarchiving.h"
#include "callsheets/ui/callsheetdesk.h"
#include "callsheets/ui/frmarchvbrwse.h"
#include "callsheets/ui/callsheetalarmwatch.h"
#include "callsheets/ui/callsheetkeys.h"
#include "callsheets/ui/callsheetlinks.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetrefresh.h"
#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheettyping.h"
#include "callsheets/ui/customerinsert.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmcmmnctns.h"
#include "callsheets/ui/picklists.h"
#include "callsheets/ui/quickentryinsert.h"
#include "callsheets/ui/statusoptions.h"
#include "callsheets/ui/streetmatchlist.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/station.h"
#include "shell/ui/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

const QColor White(255, 255, 255);
const QColor Grey(192, 192, 192);
// Highest desk number accepted, both as an index into the desk captions and as the active desk of
// a record read from the file.
constexpr int MaxDesk = 15;
// The boxes that have an extension field beside them. The position in this list gives the place in
// the snapshot: box 8 stands at index 2, so its extension goes to FirstExtensionItem + 2.
constexpr int ExtensionBoxes[4] = {3, 4, 8, 9};

// A TextBox has its own colour setter. Other widgets get the colour in three palette roles,
// because which role paints the background depends on the kind of widget.
void setBack(QWidget* widget, const QColor& colour)
{
    if (auto* box = qobject_cast<TextBox*>(widget)) {
        box->setBackColor(colour);
        return;
    }
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    widget->setPalette(p);
}

// Editable boxes are white where they hold text and grey where empty.
void colourBoxesByContent(frmCallSheet& w)
{
    for (TextBox* box : w.txtBox)
        box->setBackColor(box->text().isEmpty() ? Grey : White);
}

// Both controls are set even when the split gives an empty part, so no number or extension of the
// sheet shown before stays behind.
void showTelephone(const QString& stored, TextBox& number, QLineEdit& extension)
{
    QString telephone;
    QString suffix;
    SplitTelephoneAndExtension(stored, telephone, suffix);
    number.setText(telephone);
    extension.setText(suffix);
}

void colourBoxesGrey(frmCallSheet& w)
{
    for (TextBox* box : w.txtBox)
        box->setBackColor(Grey);
}

} // namespace

CallsheetWindowSet::CallsheetWindowSet(MainWindow& main, Station& station)
    : QObject(&main)
    , main_(main)
    , station_(station)
{
}

CallsheetWindowSet::~CallsheetWindowSet() = default;

// Slot 0 of the array is unused. A number out of range, a window not yet made and one already
// destroyed (the slots are QPointers) all give nullptr, so callers test the result.
frmCallSheet* CallsheetWindowSet::window(int number) const
{
    if (number < 1 || number > CallsheetPageState::WindowCount)
        return nullptr;
    return windows_[number];
}

Form* CallsheetWindowSet::callsheetWindow(int number) const
{
    return window(number);
}

// Gives 0 for a null form or one that is no call sheet. As window(0) is nullptr, callsheetBox can
// pass the result straight on.
int CallsheetWindowSet::callsheetNumberOf(const Form* form) const
{
    for (int number = 1; number <= 4; ++number)
        if (form && window(number) == form)
            return number;
    return 0;
}

// The form is checked but n is not: it must be a valid index of txtBox.
TextBox* CallsheetWindowSet::callsheetBox(const Form* form, int n) const
{
    frmCallSheet* w = window(callsheetNumberOf(form));
    return w ? w->txtBox[n] : nullptr;
}

bool CallsheetWindowSet::activeCallsheetShowsItem() const
{
    const frmCallSheet* w = activeWindow();
    return w && w->ItmDspld;
}

void CallsheetWindowSet::setActiveCallsheetShowsItem(bool on)
{
    if (frmCallSheet* w = activeWindow())
        w->ItmDspld = on;
}

// Windows 1 and 2 form the left column, and odd numbers stand in the upper row. Window 3, for
// example, gets left 7710 and top 30.
void CallsheetWindowSet::placeOf(int number, double& left, double& top)
{
    left = number <= 2 ? 0 : RightLeft;
    top = number % 2 == 1 ? UpperTop : LowerTop;
}

void CallsheetWindowSet::PlaceCallsheetWindows()
{
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        // Only an empty slot gets a new window, while the geometry below is applied on each call,
        // so calling this again puts existing windows back in place.
        if (!windows_[k]) {
            auto* w = new frmCallSheet(*this, k);
            QMdiSubWindow* sub = main_.mdiArea()->addSubWindow(w, Qt::SubWindow | Qt::CustomizeWindowHint
                                                                       | Qt::WindowTitleHint);
            sub->setObjectName(QStringLiteral("CS%1").arg(k));
            sub->setOption(QMdiSubWindow::RubberBandMove, false);
            // Fixed in its place: the frame offers no moving or sizing.
            sub->setSystemMenu(nullptr);
            windows_[k] = w;
        }
        frmCallSheet& w = *windows_[k];
        double left = 0;
        double top = 0;
        placeOf(k, left, top);
        w.setTwipsGeometry(left, top, WindowWidth, WindowHeight);
        // The list keeps its present x, turned from pixels back into twips; its other measures are
        // fixed.
        placeTwips(w.lstDbase, pixelsToTwips(w.lstDbase->x()), 40, 6100, 4930);
        w.cboAdList->move(twipsToPixels(700), twipsToPixels(75));
        w.Show();
    }
}

qint16 CallsheetWindowSet::StationNumber() const
{
    return station_.stations.StationNumber;
}

qint16 CallsheetWindowSet::StationCount() const
{
    return station_.stations.StationCount;
}

// An unknown desk gives an empty caption instead of reading outside the array. Desk 0 passes the
// test.
QString CallsheetWindowSet::StationDeskCaption(int desk) const
{
    if (desk < 0 || desk > MaxDesk)
        return QString();
    return station_.stations.StationDeskCaptions[desk];
}

bool CallsheetWindowSet::DemoRunning() const
{
    return main_.values.DemoRunning;
}

bool CallsheetWindowSet::mainMinimized() const
{
    return main_.isMinimized();
}

// The MDI area activates the frame around a call sheet, so the comparison is with the widget
// inside the active frame.
bool CallsheetWindowSet::isActiveForm(int number) const
{
    const frmCallSheet* w = window(number);
    QMdiSubWindow* active = main_.mdiArea()->activeSubWindow();
    return w && active && active->widget() == w;
}

bool CallsheetWindowSet::callsheetIsActiveForm() const
{
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (isActiveForm(k))
            return true;
    return false;
}

void CallsheetWindowSet::giveFocus(int number)
{
    frmCallSheet* w = window(number);
    if (!w)
        return;
    // The frame is activated before the focus is looked up, because activation can itself move the
    // focus within the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && main_.mdiArea()->activeSubWindow() != sub)
        main_.mdiArea()->setActiveSubWindow(sub);
    QWidget* focus = w->focusWidget();
    if (focus && w->isAncestorOf(focus)) {
        focus->setFocus();
        return;
    }
    // A child window that another one's activation passed over has let go of the box
    // it had, and the window itself takes no keys: they go to its first box then, or,
    // on a sheet that is not editable, to its more-info button.
    if (!w->txtBox[0]->isVisible() || !w->txtBox[0]->isEnabled()) {
        w->setFocus();
        return;
    }
    w->txtBox[0]->setFocus();
    w->FocusMoreInfoWhenNotEditable();
}

// FileIsOpen tells that the caller has the file open and will close it; otherwise it is opened and
// closed here, on failure too.
void CallsheetWindowSet::LoadCallsheetPage(bool FileIsOpen)
{
    Catalogue& files = station_.catalogue;
    if (!FileIsOpen)
        files.OpenCallsheetFile(false);
    // Marks that the boxes are being filled by the program; other parts read it through
    // callsheetsLoading().
    page.CallsheetsLoading = true;
    // A load that fails (the clerk chose not to disregard a failure) gives back the file
    // it opened and leaves the windows to the clerk again.
    struct LoadEnd {
        CallsheetWindowSet& set;
        bool closeFile;
        bool finished = false;
        ~LoadEnd()
        {
            if (finished)
                return;
            set.page.CallsheetsLoading = false;
            if (closeFile)
                set.station().catalogue.CloseCallsheetFile();
        }
    } end{*this, !FileIsOpen};
    PageLoadFailures failures(station_);

    failures.run(page.PageFirstSheet, [&] {
        page.CallsheetCount = CountCallsheetSlots(files.lengthOf(callsheetfile::FileNumber));
    });
    // A request for page 0 means the last page, which can be worked out only after the slots have
    // been counted.
    page.PageFirstSheet = ResolvePageFirstSheet(page.PageFirstSheet, page.CallsheetCount);

    // Sheet n runs beside window k. With a first sheet of 5 and a count of 6, windows 1 and 2 show
    // sheets 5 and 6, and windows 3 and 4 become unassigned.
    int n = page.PageFirstSheet;
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        frmCallSheet* w = window(k);
        if (w) {
            const CallsheetRecord shown = n <= page.CallsheetCount ? showSheet(*w, n, failures) : showUnassigned(*w);
            takeSnapshot(k, shown);
        }
        ++n;
    }

    // Taken while the file is still open, so still held against other stations'
    // writes: a write that comes after this stamp changes the file's time and is seen.
    page.CllShtFlStamp = TakeFileStamp(station_.paths.CllShtFlPath);
    // The guard must stand down before the file is closed below, or its destructor would close it
    // a second time.
    end.finished = true;
    if (!FileIsOpen)
        files.CloseCallsheetFile();
    // Cleared after the boxes are filled, so that a mark set during the filling does not outlive
    // the load.
    page.CallsheetEdited = false;
    page.CallsheetsLoading = false;
}

// The read and the desk are two separate guarded steps. When a failure is disregarded, the next
// step still runs, so the window gets its caption and shows the record as far as it was read.
CallsheetRecord CallsheetWindowSet::showSheet(frmCallSheet& w, int n, PageLoadFailures& failures)
{
    CallsheetRecord r;
    failures.run(n, [&] { r = ReadCallsheetRecord(station_, n).record; });
    w.setCaption(CallsheetCaption(n));
    failures.run(n, [&] {
        // Tested before the desk is used for a caption. Thrown inside run, a bad desk number is
        // handled as a failure of sheet n, just like a failed read.
        if (r.ActiveDesk < 0 || r.ActiveDesk > MaxDesk)
            throw FileError(err::SubscriptOutOfRange, station_.paths.CllShtFlPath);
        if (r.ActiveDesk == StationNumber()) {
            w.Options[0]->setChecked(true);
            w.Options[1]->setText(QStringLiteral("Another's"));
        } else {
            w.Options[1]->setChecked(true);
            // This text is more than a label: GetCallsheetActiveDesk finds the desk number again
            // by comparing it with the desk captions.
            w.Options[1]->setText(StationDeskCaption(r.ActiveDesk));
        }
    });
    showRecord(w, r);
    return r;
}

// Leaves the caption, the desk options and the snapshot alone; showSheet and ShowKeptCallsheet set
// the desk options themselves before calling it.
void CallsheetWindowSet::showRecord(frmCallSheet& w, const CallsheetRecord& r)
{
    SetCallsheetStatusOption(r.Status, w.number());

    w.txtBox[0]->setText(r.CustomerName);
    w.txtBox[1]->setText(r.CustomerAddress);
    w.txtBox[2]->setText(r.CustomerCity);
    showTelephone(r.CustomerTel1, *w.txtBox[3], *w.txtTelSffx[3]);
    showTelephone(r.CustomerTel2, *w.txtBox[4], *w.txtTelSffx[4]);
    w.txtBox[5]->setText(r.LocationName);
    w.txtBox[6]->setText(r.LocationAddress);
    w.txtBox[7]->setText(r.LocationCity);
    showTelephone(r.LocationTel1, *w.txtBox[8], *w.txtTelSffx[8]);
    showTelephone(r.LocationTel2, *w.txtBox[9], *w.txtTelSffx[9]);
    w.txtBox[12]->setText(r.Appointment);
    w.txtBox[10]->setText(r.ItemType);
    w.txtBox[11]->setText(r.Make);
    // The description may have grown past the typing limit through insertions.
    w.txtBox[13]->setMaxLength(200);
    // Must follow the raising of the limit, since a lower limit could cut the stored text.
    w.txtBox[13]->setText(r.Description);

    w.OriginDesk = r.OriginDesk;
    w.OriginTime = r.OriginTime;
    // A record shown counts as already having its origin. ShowKeptCallsheet takes this back when
    // the origin time is 0.
    w.OriginStamped = true;
    w.Labels[6]->setText(OriginDeskAndTimeText(r.OriginDesk, r.OriginTime));
    w.Labels[7]->setText(OriginDateText(r.OriginTime));
    w.strMoreInfo = r.MoreInfo;
    // ColorCallsheetWindow compares this text to decide where the focus goes, so the two words
    // must stay the same in both places.
    w.cmdMoreInfo->setText(r.MoreInfo.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    // The stored text is read as a number: "1" checks the box, while a blank or non-numeric text
    // counts as 0 and clears it.
    w.chkSrvd->setChecked(r.Surveyed.trimmed().toInt() != 0);
    w.HibOpt = r.HibernateOption;
    w.HibTime = r.WakeUpDate;
}

void CallsheetWindowSet::ShowKeptCallsheet(int number, const CallsheetRecord& record)
{
    frmCallSheet* w = window(number);
    if (!w)
        return;
    page.CallsheetsLoading = true;
    // A window for a new call: the snapshot is of the empty sheet, so that the kept
    // sheet is this station's edit, saved as a new sheet.
    takeSnapshot(number, showUnassigned(*w));
    w->Options[0]->setChecked(true);
    w->Options[1]->setText(QStringLiteral("Another's"));
    showRecord(*w, record);
    // A sheet never saved was kept without a time of its first save: it takes one when saved.
    if (record.OriginTime == 0) {
        w->OriginStamped = false;
        w->Labels[6]->clear();
        w->Labels[7]->clear();
    }
    // Saving writes the window in use, so this window has to become the active one for the kept
    // sheet to be saved.
    page.ActiveCallsheet = qint16(number);
    page.CallsheetEdited = true;
    page.CallsheetsLoading = false;
}

// The record returned must say the same as the option buttons set here, because takeSnapshot takes
// desk and status from the record but the texts from the boxes.
CallsheetRecord CallsheetWindowSet::showUnassigned(frmCallSheet& w)
{
    w.setCaption(CallsheetCaption(0));
    w.Options[0]->setChecked(true);
    w.Options[1]->setText(QStringLiteral("Another's"));
    w.chkSrvd->setChecked(false);
    w.Options[2]->setChecked(true);
    w.OriginDesk.clear();
    w.OriginTime = 0;
    w.OriginStamped = false;
    w.Labels[6]->clear();
    w.Labels[7]->clear();
    w.cmdMoreInfo->setText(QStringLiteral("Empty"));
    for (TextBox* box : w.txtBox)
        box->setText(QString());
    // Only the telephone boxes have an extension field; the other entries are null.
    for (QLineEdit* box : w.txtTelSffx)
        if (box)
            box->clear();
    w.strMoreInfo.clear();
    // The sheet typed in next is a new one: it takes no wake-up of the sheet shown before.
    w.HibOpt = QStringLiteral("0");
    w.HibTime = 0;
    CallsheetRecord shown;
    shown.ActiveDesk = StationNumber();
    shown.Status = StatusCodeOfOption(FirstStatusOption);
    return shown;
}

// The window must exist, as it is not tested here. Texts are taken from the boxes after display,
// so telephones are kept in their split form: the 14 boxes, the more-info text, then the
// extensions of boxes 3, 4, 8 and 9.
void CallsheetWindowSet::takeSnapshot(int k, const CallsheetRecord& shown)
{
    const frmCallSheet& w = *window(k);
    page.CallsheetDeskCache[k] = shown.ActiveDesk;
    page.CallsheetStatusCache[k] = shown.Status;
    auto& items = page.CallsheetCache[k];
    for (int i = 0; i < 14; ++i)
        items[i] = w.txtBox[i]->text();
    items[CallsheetPageState::MoreInfoItem] = w.strMoreInfo;
    for (int i = 0; i < 4; ++i)
        items[CallsheetPageState::FirstExtensionItem + i] = w.txtTelSffx[ExtensionBoxes[i]]->text();
}

// Asks the buttons as they stand now, not the record: My own desk and Current must both be chosen.
// A window that does not exist is not editable.
bool CallsheetWindowSet::IsCallsheetEditable(int number) const
{
    const frmCallSheet* w = window(number);
    return w && w->Options[0]->isChecked() && w->Options[2]->isChecked();
}

// The number is parsed from the caption, so any code that sets the caption must use the form
// CallsheetCaption gives.
qint16 CallsheetWindowSet::GetCallsheetNumberOfWindow(int number) const
{
    const frmCallSheet* w = window(number);
    return w ? CallsheetNumberFromCaption(w->caption()) : qint16(0);
}

// For another desk, the first caption that matches without regard to case wins, so of two desks
// with equal captions the lower number is returned. No match gives 0.
qint16 CallsheetWindowSet::GetCallsheetActiveDesk(int number) const
{
    const frmCallSheet* w = window(number);
    if (!w)
        return 0;
    if (w->Options[0]->isChecked())
        return StationNumber();
    const QString caption = w->Options[1]->text();
    for (int i = 1; i <= StationCount() && i <= MaxDesk; ++i)
        if (StationDeskCaption(i).compare(caption, Qt::CaseInsensitive) == 0)
            return qint16(i);
    return 0;
}

// The last status is not tested: it is the answer when none of the earlier options is checked.
QString CallsheetWindowSet::GetCallsheetStatusCode(int number) const
{
    const frmCallSheet* w = window(number);
    if (!w)
        return QStringLiteral("5");
    for (int i = FirstStatusOption; i < LastStatusOption; ++i)
        if (w->Options[i]->isChecked())
            return StatusCodeOfOption(i);
    return StatusCodeOfOption(LastStatusOption);
}

// A code without an option leaves the present choice as it is.
void CallsheetWindowSet::SetCallsheetStatusOption(const QString& code, int number)
{
    frmCallSheet* w = window(number);
    const int option = StatusOptionOfCode(code);
    if (w && option >= 0)
        w->Options[option]->setChecked(true);
}

// Sets the focus as well as the colours, but only when the window is the active child; any other
// window is just coloured.
void CallsheetWindowSet::ColorCallsheetWindow(int number)
{
    frmCallSheet* w = window(number);
    if (!w)
        return;
    const bool active = isActiveForm(number);
    QWidget* focus = w->focusWidget();
    // A remembered widget that is not inside this window counts as no focus.
    if (focus && !w->isAncestorOf(focus))
        focus = nullptr;
    if (IsCallsheetEditable(number)) {
        colourBoxesByContent(*w);
        if (!active || !focus)
            return;
        // Extension fields are not whitened; any other focused control is, even an empty box that
        // was just turned grey.
        if (w->txtTelSffx.indexOf(focus) < 0)
            setBack(focus, White);
        const QString more = w->cmdMoreInfo->text();
        // On an editable sheet the focus leaves the more-info button for the name box. With "Yes"
        // it stays there while the main window is minimized.
        if (focus == w->cmdMoreInfo
            && (more == QLatin1String("Empty") || (more == QLatin1String("Yes") && !mainMinimized())))
            w->txtBox[0]->setFocus();
        return;
    }
    colourBoxesGrey(*w);
    if (!active)
        return;
    if (focus)
        setBack(focus, Grey);
    // A sheet that cannot be edited has the keyboard on its more-info button, so that typing
    // reaches no box.
    if (!mainMinimized())
        w->cmdMoreInfo->setFocus();
}

void CallsheetWindowSet::ColorAllCallsheetWindows()
{
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        frmCallSheet* w = window(k);
        if (!w)
            continue;
        if (!IsCallsheetEditable(k)) {
            colourBoxesGrey(*w);
            continue;
        }
        colourBoxesByContent(*w);
        if (k == page.ActiveCallsheet) {
            // Comes after the colouring by content, which would have left an empty name box grey.
            w->txtBox[0]->setFocus();
            w->txtBox[0]->setBackColor(White);
        }
    }
}

void CallsheetWindowSet::FocusFirstFreeCallsheet()
{
    int first = 1;
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        const frmCallSheet* w = window(k);
        // An unassigned window qualifies too. If windows 1 and 2 hold names, window 3 is empty but
        // another desk's, and window 4 is unassigned, window 4 is chosen.
        if (w && w->txtBox[0]->text().isEmpty() && w->Options[0]->isChecked()) {
            first = k;
            break;
        }
    }
    page.ActiveCallsheet = qint16(first);
    if (callsheetIsActiveForm())
        giveFocus(first);
}

// Nothing edited counts as success. An edit with no save action installed counts as failure, so
// the edit is kept.
bool CallsheetWindowSet::saveEdits()
{
    if (!page.CallsheetEdited)
        return true;
    return actions.WriteFormToFile && actions.WriteFormToFile();
}

void CallsheetWindowSet::showLastCallsheetPage()
{
    ShowLastCallsheetPage(*this);
}

void CallsheetWindowSet::fillDeskLists()
{
    FillDeskLists(*this);
}

void CallsheetWindowSet::showFirstCallsheetPage()
{
    // When the save fails the page stays as it is, since loading would replace the texts and clear
    // the edited flag.
    if (page.CallsheetEdited && !saveEdits())
        return;
    page.PageFirstSheet = 1;
    LoadCallsheetPage(false);
    ColorAllCallsheetWindows();
    giveFocus(page.ActiveCallsheet);
}

void CallsheetWindowSet::refreshFromOtherStations()
{
    UpDateCllshtDsply(*this, false);
}

void CallsheetWindowSet::checkCallsheetAlarms()
{
    if (actions.CheckCallsheetAlarms)
        actions.CheckCallsheetAlarms();
}

void CallsheetWindowSet::colorActiveCallsheetWindow()
{
    ColorCallsheetWindow(page.ActiveCallsheet);
}

CallsheetWindowSet& InstallCallsheetWindows(MainWindow& main, Station& station)
{
    auto* windows = new CallsheetWindowSet(main, station);
    InstallCallsheetSave(*windows);
    // The windows must exist before the installers below: InstallCustomerInsertion, for one, wires
    // the windows it finds and skips the missing ones.
    windows->PlaceCallsheetWindows();
    InstallCallsheetTyping(*windows);
    InstallCallsheetKeys(*windows);
    InstallQuickEntries(*windows);
    InstallCustomerInsertion(*windows);
    InstallStreetInsertion(*windows);
    InstallPickLists(*windows);
    InstallCallsheetStatus(*windows);
    InstallCallsheetArchiving(*windows);
    InstallCallsheetAlarms(*windows);
    InstallAnsweringService(*windows);
    InstallWipAlertJobLink(*windows);
    InstallArchiveBrowser(*windows);
    InstallUnitInfoSheetLink(*windows);
    InstallMapRequests(*windows);
    InstallZoneSchedulerLink(*windows);
    InstallJobPreviewLink(*windows);
    windows->actions.ShowDialer = [windows](frmCallSheet&, const QString& number) {
        ShowDialer(windows->station(), windows, number);
    };
    // The command summary's "MoveDnOnePage" moves as PgDn does.
    main.setMenuAction(QStringLiteral("mnuPgDn"), [windows] { ShowNextCallsheetPage(*windows); });
    main.setCallsheetPages(windows);
    // Asks the load for the last page.
    windows->page.PageFirstSheet = 0;
    windows->LoadCallsheetPage(false);
    // Chooses the window in use, which the colouring and the focus call after it rely on; the load
    // must come first, as the choice looks at the name boxes.
    windows->FocusFirstFreeCallsheet();
    windows->ColorAllCallsheetWindows();
    windows->giveFocus(windows->page.ActiveCallsheet);
    return *windows;
}

} // namespace wf
