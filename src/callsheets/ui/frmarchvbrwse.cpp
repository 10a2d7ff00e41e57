/*
 * Pages and searches the archive of call sheets from a floating bar, with a pane over each call
 * sheet window to show the sheets. ArchiveBrowserMemory outlives the bar and keeps the first sheet
 * of the page and the sheet count, so a reopened browser resumes from there. Buttons and keys
 * change the first sheet and call ShowArchivePage, which opens the files, fills the panes and
 * closes the files. A search runs on the same thread and lets events in through DoEvents, so other
 * actions pass through whenIdle, which calls the search off and postpones them until it ends.
 * CloseBrowser removes the panes and restores the windows' stacking and focus.
 */
#include "callsheets/ui/frmarchvbrwse.h"

#include "files/callsheetarchive.h"
#include "callsheets/callsheetarchivesearch.h"
#include "callsheets/callsheetpagestate.h"
#include "callsheets/moreinfo.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmarchivesheet.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/asking.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/keystate.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace wf {

namespace {

// Sets how far a page step moves, while ShowArchivePage fills one pane for each of WindowCount
// windows. The two have to agree, or paging would skip sheets or repeat them.
constexpr int ArchiveSheetsPerPage = 4;
constexpr int ArchiveSearchTargetLength = 20;

// heldCaption is the key that does the same as the button, shown while the mouse holds it down, so
// it has to match handleKey. Null marks the two large buttons, which keep their caption. Places
// and sizes are in twips.
struct BarButton {
    QPushButton* frmArchvBrwse::*member;
    const char* name;
    const char* caption;
    const char* heldCaption;
    int left, top, width, height;
};

// Two rows: the search at the left, three columns of Up over Down, the first page
// over the last, Exit at the right.
const BarButton BarButtons[] = {
    {&frmArchvBrwse::cmdSrch, "cmdSrch", "'S'earch", nullptr, 60, 30, 1400, 540},
    {&frmArchvBrwse::cmdUp10, "cmdUp10", "10 Pages Up", "Home", 1520, 30, 1500, 270},
    {&frmArchvBrwse::cmdDn10, "cmdDn10", "10 Pages Down", "End", 1520, 300, 1500, 270},
    {&frmArchvBrwse::cmdUp100, "cmdUp100", "100 Pages Up", "Alt-PgUp", 3080, 30, 1500, 270},
    {&frmArchvBrwse::cmdDn100, "cmdDn100", "100 Pages Down", "Alt-PgDn", 3080, 300, 1500, 270},
    {&frmArchvBrwse::cmdUp1000, "cmdUp1000", "1000 Pages Up", "Alt-Home", 4640, 30, 1500, 270},
    {&frmArchvBrwse::cmdDn1000, "cmdDn1000", "1000 Pages Down", "Alt-End", 4640, 300, 1500, 270},
    {&frmArchvBrwse::cmdFrstPg, "cmdFrstPg", "First Page", "Ctrl-PgUp", 6200, 30, 1500, 270},
    {&frmArchvBrwse::cmdLstPg, "cmdLstPg", "Last page", "Ctrl-PgDn", 6200, 300, 1500, 270},
    {&frmArchvBrwse::cmdExit, "cmdExit", "Exit", nullptr, 7760, 30, 1400, 540},
};

QFont barFont(bool big)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(big ? 12 : 8.25);
    font.setBold(big);
    return font;
}

} // namespace

// Being a child of the window set, it is destroyed with it, and the object name is what
// OpenArchiveBrowser and ShowArchiveBrowser find it by.
ArchiveBrowserMemory::ArchiveBrowserMemory(CallsheetWindowSet& windows)
    : QObject(&windows)
    , windows(windows)
{
    setObjectName(QStringLiteral("ArchiveBrowserMemory"));
}

frmArchvBrwse::frmArchvBrwse(ArchiveBrowserMemory& memory, QWidget* parent)
    : Form(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , memory_(memory)
{
    setObjectName(QStringLiteral("frmArchvBrwse"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    setCaption(QStringLiteral("Archive Browse Utility"));
    buildControls();
    setKeyPreview(true);
    // A key counts as the bar's when it arrives with a code and comes back as 0. A plain S, for
    // instance, sets the flag here, and the keyPress that follows drops its character and clears
    // the flag again.
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        const int pressed = KeyCode;
        Form_KeyDown(KeyCode, Shift);
        KeyHandledByBar = pressed != 0 && KeyCode == 0;
    };
    // The character of a key the bar carried out goes no further: by the time a search
    // or a page display ends the focus may have left the bar, and the key would then
    // come back to the bar as its own.
    formEvents().keyPress = [this](int& KeyAscii) {
        if (KeyHandledByBar)
            KeyAscii = 0;
        KeyHandledByBar = false;
    };
}

frmArchvBrwse::~frmArchvBrwse() = default;

void frmArchvBrwse::buildControls()
{
    for (const BarButton& b : BarButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        const bool big = b.heldCaption == nullptr;
        button->setFont(barFont(big));
        placeTwips(button, b.left, b.top, b.width, b.height);
        this->*b.member = button;
        // The handlers keep their own copies of the caption and the table row. The last-page
        // button is the exception on release: once it has been used, its "pressed" property makes
        // it keep the caption ShowLastArchivePage gave it.
        if (b.heldCaption) {
            ControlEvents& events = on(button);
            const QString held = QString::fromLatin1(b.heldCaption);
            events.mouseDown = [button, held](int, int, double, double) { button->setText(held); };
            events.mouseUp = [this, button, b](int, int, double, double) {
                button->setText(button == cmdLstPg && cmdLstPg->property("pressed").toBool()
                                    ? QStringLiteral("Last Page")
                                    : QString::fromLatin1(b.caption));
            };
        }
    }
    connect(cmdSrch, &QPushButton::clicked, this, [this] { Search(); });
    connect(cmdUp10, &QPushButton::clicked, this, [this] { PageArchiveUp(10); });
    connect(cmdDn10, &QPushButton::clicked, this, [this] { PageArchiveDown(10); });
    connect(cmdUp100, &QPushButton::clicked, this, [this] { PageArchiveUp(100); });
    connect(cmdDn100, &QPushButton::clicked, this, [this] { PageArchiveDown(100); });
    connect(cmdUp1000, &QPushButton::clicked, this, [this] { PageArchiveUp(1000); });
    connect(cmdDn1000, &QPushButton::clicked, this, [this] { PageArchiveDown(1000); });
    connect(cmdFrstPg, &QPushButton::clicked, this, [this] { ShowFirstArchivePage(); });
    connect(cmdLstPg, &QPushButton::clicked, this, [this] { ShowLastArchivePage(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Runs once per bar. The active call sheet, the stacking and the active window are noted before
// the panes are added, because adding them changes what the window area would report.
void frmArchvBrwse::load()
{
    loaded_ = true;
    CallsheetWindowSet& windows = windowSet();
    SaveActvFrmNmbr = windows.page.ActiveCallsheet;
    if (QMdiArea* area = windows.main().mdiArea()) {
        // StackingOrder lists the lowest window first, the order CloseBrowser needs to raise them
        // again. The entries are guarded pointers, so a window closed in the meantime reads as
        // null.
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
            stacking_.append(sub);
        cameFrom_ = area->activeSubWindow();
    }
    PlaceArchiveSheets();
    ShowArchivePage();
}

// Panes are stored under their window's number, from 1; a missing window leaves its slot null,
// which is why the other loops test the pane.
void frmArchvBrwse::PlaceArchiveSheets()
{
    CallsheetWindowSet& windows = windowSet();
    const bool notesBox = ReadInvoiceNotesBox(windows.station()).Width > 0;
    for (int i = 1; i <= CallsheetPageState::WindowCount; ++i) {
        frmCallSheet* window = windows.window(i);
        if (!window)
            continue;
        // A grown window is shrunk first, since PlaceOver copies whatever size and layout the
        // window has at that moment.
        if (window->FormGrown)
            window->FormShrink(i);
        auto* pane = new frmArchiveSheet(*this, i);
        QMdiSubWindow* sub = windows.main().mdiArea()->addSubWindow(
            pane, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->setObjectName(QStringLiteral("frmArchiveSheet_%1_frame").arg(i));
        sub->setOption(QMdiSubWindow::RubberBandMove, false);
        sub->setSystemMenu(nullptr);
        // Without this the empty frame would stay in the window area after its pane is gone.
        connect(pane, &QObject::destroyed, sub, &QObject::deleteLater);
        pane->PlaceOver(*window, notesBox);
        ArchiveSheetPanes[i] = pane;
    }
}

// Works from the main window's frame on the screen, because the bar is a window of its own. It
// starts 75 twips inside the left edge and is 165 narrower than the frame, which leaves 165 - 75 =
// 90 at the right.
void frmArchvBrwse::PlaceArchiveBar()
{
    const MainWindow& main = windowSet().main();
    const QRect frame = main.frameGeometry();
    setTwipsGeometry(pixelsToTwips(frame.left()) + 75, pixelsToTwips(frame.top()) + 60,
                     pixelsToTwips(frame.width()) - 165, BarHeight);
    if (main.MhState1)
        main.MhState1->setValue(true);
}

bool frmArchvBrwse::event(QEvent* event)
{
    // Each activation places the bar again, so it catches up with a main window that was moved or
    // resized. Activations before load() or during closing are passed by.
    if (event->type() == QEvent::WindowActivate && loaded_ && !closing_)
        PlaceArchiveBar();
    return Form::event(event);
}

// Serves for the first opening and for bringing an open browser forward; load() runs the first
// time only. The bar is activated after the panes, because showing them can draw the activation
// away, and the keys are meant for the bar.
void frmArchvBrwse::ShowSetup()
{
    if (!loaded_)
        load();
    PlaceArchiveBar();
    Show();
    raise();
    for (int i = 1; i <= CallsheetPageState::WindowCount; ++i)
        if (frmArchiveSheet* pane = ArchiveSheetPanes[i]) {
            pane->Show();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(pane->parentWidget())) {
                sub->show();
                sub->raise();
            }
        }
    activateWindow();
    cmdExit->setFocus();
}

// Counts the archive afresh at each display, so sheets added since the last one are included. The
// files stay open just for the reading.
void frmArchvBrwse::ShowArchivePage()
{
    // A search has the same files open and closes them when it ends, so the display waits for it.
    if (SearchRunning) {
        whenIdle([this] { ShowArchivePage(); });
        return;
    }
    Station& station = windowSet().station();
    Catalogue& files = station.catalogue;
    files.OpenCallsheetArchiveFiles();
    try {
        memory_.ArchivedCallsheetCount = CountArchivedCallsheets(files.lengthOf(callsheetarchive::LogFileNumber));
    } catch (const FileError&) {
        // A length that cannot be read counts as an empty archive.
        memory_.ArchivedCallsheetCount = 0;
    }
    const qint64 count = memory_.ArchivedCallsheetCount;
    memory_.ArchivePageFirstSheet = ResolveArchivePageFirstSheet(memory_.ArchivePageFirstSheet, count);
    setCaption(ArchivePageCaption(memory_.ArchivePageFirstSheet, count));
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        frmArchiveSheet* pane = ArchiveSheetPanes[k];
        if (!pane)
            continue;
        // With the page starting at sheet 9 and 10 sheets in the archive, panes 1 and 2 show 9 and
        // 10, and panes 3 and 4 show as unassigned.
        const qint64 s = memory_.ArchivePageFirstSheet + k - 1;
        if (s > count) {
            pane->ShowUnassigned();
            continue;
        }
        // Each sheet is read by itself, so a damaged one affects its own pane and the rest of the
        // page still appears.
        const ArchivedCallsheetRead read = ReadArchivedCallsheet(station, s);
        if (read.whole())
            pane->ShowSheet(s, read.record);
        else
            pane->ShowDamaged(s, read.failure);
    }
    try {
        files.CloseCallsheetArchiveFiles();
    } catch (const FileError&) {
        // Nothing was written: a close the system refuses loses nothing.
    }
}

// Moves by the full step or not at all. From sheet 1, ten pages are 40 sheets: with 41 in the
// archive the page moves to 41, with 40 it stays and beeps. The count is the one the last display
// or search stored.
void frmArchvBrwse::PageArchiveDown(int pages)
{
    whenIdle([this, pages] {
        const qint64 step = qint64(ArchiveSheetsPerPage) * pages;
        if (memory_.ArchivePageFirstSheet + step <= memory_.ArchivedCallsheetCount) {
            memory_.ArchivePageFirstSheet += step;
            ShowArchivePage();
        } else {
            Sound::Beep();
        }
    });
}

void frmArchvBrwse::PageArchiveUp(int pages)
{
    whenIdle([this, pages] {
        const qint64 step = qint64(ArchiveSheetsPerPage) * pages;
        // The comparison is strict so that the first sheet never falls below 1: from 41, a step of
        // 40 leads to 1, while from 40 it would lead to 0 and beeps instead.
        if (step < memory_.ArchivePageFirstSheet) {
            memory_.ArchivePageFirstSheet -= step;
            ShowArchivePage();
        } else {
            Sound::Beep();
        }
    });
}

void frmArchvBrwse::ShowFirstArchivePage()
{
    whenIdle([this] {
        memory_.ArchivePageFirstSheet = 1;
        ShowArchivePage();
    });
}

// Asks for the page by the number of the last sheet, or 1 when the archive is empty;
// ResolveArchivePageFirstSheet then settles where the page starts. The caption is set here as well
// because the key reaches this without a mouse release.
void frmArchvBrwse::ShowLastArchivePage()
{
    whenIdle([this] {
        cmdLstPg->setProperty("pressed", true);
        cmdLstPg->setText(QStringLiteral("Last Page"));
        memory_.ArchivePageFirstSheet = qMax<qint64>(memory_.ArchivedCallsheetCount, 1);
        ShowArchivePage();
    });
}

// Asks for a target and looks for it backwards from the page on display. It blocks until the
// search ends, but the progress callback keeps letting events in, so the bar's other methods can
// run in the middle of it and have to test SearchRunning.
void frmArchvBrwse::Search()
{
    if (SearchRunning) {
        whenIdle([this] { Search(); });
        return;
    }
    // One prompt at a time: an S that reaches the bar while its prompt is open asks nothing more.
    if (SearchPromptOpen)
        return;
    Station& station = windowSet().station();
    DialogHost& dialogs = *station.env.dialogs;
    SearchPromptOpen = true;
    const QString answer = AskTextInput(dialogs, ArchiveSearchInstruction, ArchiveSearchTargetLength, SearchTarget);
    SearchPromptOpen = false;
    // A cancelled prompt starts no search (its answer is not a target).
    if (answer == TextInputCancelled)
        return;
    // The last target is offered again at the next prompt. A blank answer forgets it and starts no
    // search.
    SearchTarget = TrimBlanks(answer);
    if (SearchTarget.isEmpty())
        return;

    SearchRunning = true;
    SearchCancelRequested = false;
    Catalogue& files = station.catalogue;
    files.OpenCallsheetArchiveFiles();
    ArchiveSearchOutcome outcome;
    QString failure;
    try {
        memory_.ArchivedCallsheetCount = CountArchivedCallsheets(files.lengthOf(callsheetarchive::LogFileNumber));
        // The search needs its own copy: cmdExit_Click, which can run inside the DoEvents below,
        // clears SearchTarget while the search is still using the text.
        const QString target = SearchTarget;
        // Starts just before the page's first sheet: from a page at 41 it begins with sheet 40. As
        // a hit becomes the new first sheet, repeating the search goes on to the next older match.
        outcome = SearchArchiveBackwards(station, target, memory_.ArchivePageFirstSheet - 1,
                                         [this, &target](qint64 left, double lastOriginTime) {
                                             setCaption(ArchiveSearchProgressCaption(target, left, lastOriginTime));
                                             DoEvents();
                                             return !SearchCancelRequested;
                                         });
    } catch (const FileError& e) {
        failure = e.description();
    }
    try {
        files.CloseCallsheetArchiveFiles();
    } catch (const FileError&) {
        // Only read: a refused close loses nothing.
    }
    // Has to come after the files are closed and before ShowArchivePage is called below, which
    // would otherwise take the search as still running and postpone itself.
    SearchRunning = false;
    // A file error is reported ahead of any result. A search called off without a hit ends
    // silently, because whoever stopped it has already asked for something else.
    if (!failure.isEmpty()) {
        dialogs.tell(failure, Icon::Exclamation);
    } else if (outcome.found > 0) {
        memory_.ArchivePageFirstSheet = outcome.found;
        ShowArchivePage();
        Sound::Beep();
        // Set after the page display, which writes its own caption.
        setCaption(ArchiveSearchFoundCaption(SearchTarget));
    } else if (!outcome.cancelled) {
        ShowSizedMessage(dialogs, ArchiveSearchNotFoundMessage(outcome.damaged, station.paths.CllShtFlArcPath));
    }
    // Stays the last step: the waiting action may close the browser, so nothing of the bar is used
    // after it.
    runDeferred();
}

// Does nothing while the dialer is showing. During a search it asks for the stop, which takes
// effect at the next progress call, and already shows the page caption again. A caption still
// starting with "Searching" when no search runs is treated alike, so that Exit restores the
// caption and the next one closes.
void frmArchvBrwse::cmdExit_Click()
{
    if (IsFormShowing(QStringLiteral("frmDialer")))
        return;
    if (SearchRunning)
        SearchCancelRequested = true;
    else if (!caption().startsWith(QLatin1String("Searching"))) {
        CloseBrowser(false);
        return;
    }
    setCaption(ArchivePageCaption(memory_.ArchivePageFirstSheet, memory_.ArchivedCallsheetCount));
    cmdExit->setFocus();
    SearchTarget.clear();
}

// Runs the action at once when no search is on. Otherwise it requests the stop and keeps the
// action for runDeferred; there is one place for it, so of two requests made during a search the
// later one is carried out.
void frmArchvBrwse::whenIdle(std::function<void()> action)
{
    if (!SearchRunning) {
        action();
        return;
    }
    SearchCancelRequested = true;
    // Closing the browser outranks whatever else was waiting.
    if (!closing_)
        deferred_ = std::move(action);
}

// The action is moved out and the slot emptied before the call, because the action may start
// another search and leave a new one waiting.
void frmArchvBrwse::runDeferred()
{
    if (!deferred_)
        return;
    std::function<void()> action = std::move(deferred_);
    deferred_ = nullptr;
    action();
}

// With toCallsheet false, the clerk returns to the window the browser was opened from if that is
// not a call sheet; otherwise the saved call sheet gets the focus.
void frmArchvBrwse::CloseBrowser(bool toCallsheet)
{
    // The search is still on the call stack here, so unloading has to wait for it. Setting
    // closing_ keeps whenIdle from replacing the postponed close with a later request.
    if (SearchRunning) {
        SearchCancelRequested = true;
        deferred_ = [this, toCallsheet] { CloseBrowser(toCallsheet); };
        closing_ = true;
        return;
    }
    closing_ = true;
    CallsheetWindowSet& windows = windowSet();
    // These are copied into locals because the bar's own members cannot be relied on after
    // Unload().
    const qint16 saved = SaveActvFrmNmbr;
    windows.page.ActiveCallsheet = saved;
    const QList<QPointer<QMdiSubWindow>> stacking = stacking_;
    const QPointer<QMdiSubWindow> cameFrom = cameFrom_;
    for (int i = 1; i <= CallsheetPageState::WindowCount; ++i)
        if (frmArchiveSheet* pane = ArchiveSheetPanes[i])
            pane->Unload();
    Unload();
    // The window area hands the activation on as the panes go, which raises a window
    // that stood behind the call sheets over them: the windows stand again as they were,
    // those opened meanwhile over them.
    QList<QMdiSubWindow*> order;
    for (const QPointer<QMdiSubWindow>& sub : stacking)
        if (sub)
            order.append(sub);
    for (QMdiSubWindow* sub : windows.main().mdiArea()->subWindowList(QMdiArea::StackingOrder))
        if (!order.contains(sub))
            order.append(sub);
    // Raising from the lowest to the highest rebuilds the old order, as each window lands on top
    // of the one before it. Hidden windows are left alone.
    for (QMdiSubWindow* sub : order)
        if (sub->isVisible() && sub->widget() && sub->widget()->isVisible())
            sub->raise();
    // A clerk who opened the browser from another window than a call sheet (the jobs
    // window, say) is taken back there rather than to a call sheet.
    Form* other = cameFrom && cameFrom->isVisible() ? qobject_cast<Form*>(cameFrom->widget()) : nullptr;
    if (!toCallsheet && other && !qobject_cast<frmCallSheet*>(other)) {
        windows.main().mdiArea()->setActiveSubWindow(cameFrom);
        // The focus returns to the control that had it within that window, or to the window itself
        // if there was none.
        QWidget* focus = other->focusWidget();
        (focus && other->isAncestorOf(focus) ? focus : other)->setFocus();
        return;
    }
    // The window area may hand the activation on to another call sheet window as the
    // panes go; the saved window is the one in use all the same.
    if (!windows.callsheetIsActiveForm() || windows.page.ActiveCallsheet != saved) {
        windows.page.ActiveCallsheet = saved;
        windows.giveFocus(saved);
    }
}

void frmArchvBrwse::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box goes the way of Exit, so the call sheet window in use comes back.
    if (UnloadMode == 0) {
        // The unload is refused and Exit decides: during a search the close box only stops the
        // search, and the bar remains.
        Cancel = 1;
        cmdExit_Click();
    }
}

void frmArchvBrwse::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    // However the bar goes, its panes go with it: each one reads the bar when it is
    // activated, which the window area may do as other windows close.
    for (const QPointer<frmArchiveSheet>& pane : ArchiveSheetPanes)
        if (pane)
            pane->Unload();
}

void frmArchvBrwse::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!SearchRunning) {
        handleKey(KeyCode, Shift);
        return;
    }
    // A key during a search calls it off first, as Exit does; the key itself is
    // handled once the search has stopped (Escape only calls it off).
    const int key = KeyCode;
    KeyCode = 0;
    cmdExit_Click();
    if (key == vk::Escape)
        return;
    // The action runs after this handler has returned, so it holds the key by value and gives
    // handleKey a local code to clear. Page Down during a search that finds nothing therefore
    // moves on from the page that was on display.
    whenIdle([this, key, Shift] {
        int code = key;
        handleKey(code, Shift);
    });
}

// The program-wide keys come first, and a code of 0 means they used it up. Shift has to match
// exactly, so a key pressed with both Ctrl and Alt does nothing here.
void frmArchvBrwse::handleKey(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    const int key = KeyCode;
    // Clears the code before acting, since the action can open a prompt, run a whole search or
    // close the browser before it returns.
    auto consume = [&KeyCode](const std::function<void()>& action) {
        KeyCode = 0;
        action();
    };
    if (Shift == 0) {
        switch (key) {
        case vk::Prior: consume([this] { PageArchiveUp(1); }); return;
        case vk::Next: consume([this] { PageArchiveDown(1); }); return;
        // Plain Home and End move ten pages; the first and last page are on Ctrl with Page Up and
        // Page Down.
        case vk::Home: consume([this] { PageArchiveUp(10); }); return;
        case vk::End: consume([this] { PageArchiveDown(10); }); return;
        case vk::Escape: consume([this] { cmdExit_Click(); }); return;
        case vk::keyA + ('S' - 'A'): consume([this] { Search(); }); return;
        default: return;
        }
    }
    if (Shift == CtrlMask) {
        if (key == vk::Prior)
            consume([this] { ShowFirstArchivePage(); });
        else if (key == vk::Next)
            consume([this] { ShowLastArchivePage(); });
        return;
    }
    if (Shift == AltMask) {
        switch (key) {
        case vk::Prior: consume([this] { PageArchiveUp(100); }); return;
        case vk::Next: consume([this] { PageArchiveDown(100); }); return;
        case vk::Home: consume([this] { PageArchiveUp(1000); }); return;
        case vk::End: consume([this] { PageArchiveDown(1000); }); return;
        case vk::keyA + ('S' - 'A'): consume([this] { Search(); }); return;
        default: return;
        }
    }
}

// Returns null when there is no browser to use, which includes a bar that is already unloaded
// though its object still exists.
frmArchvBrwse* OpenArchiveBrowser(const CallsheetWindowSet& windows)
{
    auto* memory = windows.findChild<ArchiveBrowserMemory*>(QStringLiteral("ArchiveBrowserMemory"),
                                                             Qt::FindDirectChildrenOnly);
    if (!memory || !memory->bar || memory->bar->isUnloaded())
        return nullptr;
    return memory->bar;
}

void ShowArchiveBrowser(CallsheetWindowSet& windows)
{
    auto* memory = windows.findChild<ArchiveBrowserMemory*>(QStringLiteral("ArchiveBrowserMemory"),
                                                             Qt::FindDirectChildrenOnly);
    if (!memory)
        return;
    // An open browser is brought forward instead of getting a second bar, so its note of the
    // windows' original stacking is kept.
    if (frmArchvBrwse* bar = OpenArchiveBrowser(windows)) {
        bar->ShowSetup();
        return;
    }
    // The edit in use is saved before the panes take over the windows' places.
    if (windows.page.CallsheetEdited && !windows.saveEdits())
        return;
    // Stored before ShowSetup, so that OpenArchiveBrowser already finds the bar while it is being
    // shown.
    memory->bar = new frmArchvBrwse(*memory, &windows.main());
    memory->bar->ShowSetup();
}

// Meant to run once per window set, as the memory is looked up by name. The set owns the new
// object, and the handlers hold a reference to the set, which has to live as long as the key and
// the menu entry can be used.
void InstallArchiveBrowser(CallsheetWindowSet& windows)
{
    new ArchiveBrowserMemory(windows);
    MainWindow& main = windows.main();
    main.globalKeys().registerFunctionKey(
        vk::F2, CtrlMask, [&windows] { ShowArchiveBrowser(windows); },
        [&windows] {
            // Shrinks the active call sheet window if it is grown; with no active one there is
            // nothing to do.
            if (frmCallSheet* w = windows.activeWindow(); w && w->FormGrown)
                w->FormShrink(0);
        });
    main.setMenuAction(QStringLiteral("mnuRdArc"), [&windows] { ShowArchiveBrowser(windows); });
}

} // namespace wf
