#include "callsheets/ui/callsheetrefresh.h"

#include "callsheets/changedetection.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmarchvbrwse.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/ending.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wf {

namespace {

constexpr int Boxes = 14;
constexpr int ExtensionBoxes[4] = {3, 4, 8, 9};
const QString NotesCaptionStart = QStringLiteral("Additional Notes on ");

// The notes editor when it is showing the notes of the sheet in use.
frmMoreInfo* notesEditorOnActiveSheet(CallsheetWindowSet& windows)
{
    const frmCallSheet* active = windows.activeWindow();
    for (Form* form : Form::loadedForms())
        if (auto* notes = qobject_cast<frmMoreInfo*>(form); notes && &notes->windowSet() == &windows)
            return notes->isVisible() && active && notes->CallingForm == active ? notes : nullptr;
    return nullptr;
}

int caretOf(const QWidget* widget)
{
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget))
        return box->textCursor().position();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->cursorPosition();
    return 0;
}

void setCaret(QPlainTextEdit& box, int position)
{
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(qBound(0, position, int(box.toPlainText().size())));
    box.setTextCursor(cursor);
}

// The edit of the window in use while the page is reloaded under it.
struct KeptEdit {
    std::array<QString, Boxes> boxes;
    QString notes;
    QString moreInfoCaption;
    std::array<QString, 4> extensions;
    QString status;
    bool edited = false;
    int focusIndex = -1;  // the box that had the focus, -1 for none
    int caret = 0;
    bool notesOpen = false;
    QString notesDescription;
    bool putFocusBack = false;
};

KeptEdit keepEdit(CallsheetWindowSet& windows, frmMoreInfo* notes, int caret)
{
    KeptEdit kept;
    const frmCallSheet& w = *windows.activeWindow();
    kept.edited = windows.page.CallsheetEdited;
    kept.caret = caret;
    if (QWidget* focus = QApplication::focusWidget()) {
        const int index = w.txtBox.indexOf(focus);
        if (index >= 0)
            kept.focusIndex = index;
    }
    for (int i = 0; i < Boxes; ++i)
        kept.boxes[i] = w.txtBox[i]->text();
    kept.notesOpen = notes != nullptr;
    if (notes) {
        kept.notes = PrefixInBrackets(notes->toPrintText(), notes->notesText());
        kept.notesDescription = notes->BaseCaption.mid(NotesCaptionStart.size());
    } else {
        kept.notes = w.strMoreInfo;
    }
    kept.moreInfoCaption = w.cmdMoreInfo->text();
    for (int i = 0; i < 4; ++i)
        kept.extensions[i] = w.txtTelSffx[ExtensionBoxes[i]]->text();
    kept.status = windows.GetCallsheetStatusCode(w.number());
    return kept;
}

// Puts the kept edit into the window now in use; the desk, the origin, the caption
// and the wake-up values stay as the page load left them.
void putEditBack(CallsheetWindowSet& windows, const KeptEdit& kept)
{
    CallsheetPageState& page = windows.page;
    frmCallSheet& w = *windows.activeWindow();
    page.CallsheetsLoading = true;
    for (int i = 0; i < Boxes; ++i)
        w.txtBox[i]->setText(kept.boxes[i]);
    w.strMoreInfo = kept.notes;
    w.cmdMoreInfo->setText(kept.moreInfoCaption);
    for (int i = 0; i < 4; ++i)
        w.txtTelSffx[ExtensionBoxes[i]]->setText(kept.extensions[i]);
    if (kept.notesOpen)
        MoreInfoFormOf(windows).LoadWithRequest(&w, kept.notes, kept.notesDescription);
    page.CallsheetsLoading = true;
    windows.SetCallsheetStatusOption(kept.status, w.number());
    if (kept.putFocusBack) {
        TextBox& box = *w.txtBox[kept.focusIndex >= 0 ? kept.focusIndex : 0];
        box.setFocus();
        QApplication::processEvents();
        setCaret(box, kept.caret);
    }
    page.CallsheetEdited = kept.edited;
    page.CallsheetsLoading = false;
}

void colourNumberedWindows(CallsheetWindowSet& windows)
{
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (windows.GetCallsheetNumberOfWindow(k) > 0)
            windows.ColorCallsheetWindow(k);
}

// Loads the last page and makes its first free window the one in use.
void showLastPage(CallsheetWindowSet& windows)
{
    windows.page.PageFirstSheet = 0;
    windows.LoadCallsheetPage(true);
    windows.FocusFirstFreeCallsheet();
    windows.ColorAllCallsheetWindows();
}

// The file shrank: another station archived it, and every sheet may lie in another
// slot now. An edit in progress moves into the unassigned window of the last page.
void showArchivedFile(CallsheetWindowSet& windows, frmMoreInfo* notes, int caret)
{
    CallsheetPageState& page = windows.page;
    if (!page.CallsheetEdited) {
        page.PageFirstSheet = 1;
        page.ActiveCallsheet = 1;
        if (frmArchvBrwse* browser = OpenArchiveBrowser(windows))
            browser->SaveActvFrmNmbr = 1;
        windows.LoadCallsheetPage(true);
        windows.ColorAllCallsheetWindows();
        return;
    }
    KeptEdit kept = keepEdit(windows, notes, caret);
    page.CallsheetEdited = false;
    page.PageFirstSheet = 0;
    windows.LoadCallsheetPage(true);
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (windows.GetCallsheetNumberOfWindow(k) == 0) {
            page.ActiveCallsheet = qint16(k);
            break;
        }
    windows.ColorAllCallsheetWindows();
    kept.putFocusBack = windows.callsheetIsActiveForm();
    if (kept.putFocusBack)
        windows.giveFocus(page.ActiveCallsheet);
    putEditBack(windows, kept);
    windows.station().env.dialogs->tell(ArchivedEditKeptText, Icon::Exclamation, ArchivedTitle);
}

// Another sheet of the page changed while the sheet in use has edits of its own: the
// page is reloaded and the edit put back, into the first free window of the new last
// page when it was a new sheet and other stations have appended meanwhile.
void reloadKeepingEdit(CallsheetWindowSet& windows, frmMoreInfo* notes, int caret, int newCount)
{
    CallsheetPageState& page = windows.page;
    KeptEdit kept = keepEdit(windows, notes, caret);
    page.CallsheetEdited = false;
    if (newCount > page.CallsheetCount && windows.GetCallsheetNumberOfWindow(page.ActiveCallsheet) == 0) {
        const bool callsheetActive = windows.callsheetIsActiveForm();
        showLastPage(windows);
        kept.putFocusBack = callsheetActive;
    } else {
        windows.LoadCallsheetPage(true);
        colourNumberedWindows(windows);
        kept.putFocusBack = windows.isActiveForm(page.ActiveCallsheet);
    }
    putEditBack(windows, kept);
}

// Closes the file on the way out when the check opened it.
class OwnOpen {
public:
    OwnOpen(Catalogue& files, bool opened)
        : files_(files)
        , opened_(opened)
    {
    }
    OwnOpen(const OwnOpen&) = delete;
    OwnOpen& operator=(const OwnOpen&) = delete;
    ~OwnOpen()
    {
        if (!opened_)
            return;
        try {
            files_.CloseCallsheetFile();
        } catch (const FileError&) {
            // The number is free all the same.
        }
    }

private:
    Catalogue& files_;
    bool opened_;
};

} // namespace

bool FindChangedPageSheets(CallsheetWindowSet& windows, bool& ActiveSheetConflict, qint16 NewCount)
{
    const CallsheetPageState& page = windows.page;
    if (NewCount > page.CallsheetCount && page.CallsheetEdited
        && windows.GetCallsheetNumberOfWindow(page.ActiveCallsheet) == 0)
        return true;
    bool changed = false;
    const int count = WindowsToCompare(NewCount, page.PageFirstSheet);
    for (int k = 1; k <= count; ++k) {
        const CallsheetReadResult read = ReadCallsheetRecord(windows.station(), page.PageFirstSheet + k - 1);
        const frmCallSheet* w = windows.window(k);
        if (!read.whole() || !w) {
            changed = true;
            continue;
        }
        if (k == page.ActiveCallsheet) {
            if (CachedCallsheetDiffers(page, k, read.record)) {
                changed = true;
                if (page.CallsheetEdited)
                    ActiveSheetConflict = true;
            }
            continue;
        }
        ShownCallsheet shown;
        shown.activeDesk = windows.GetCallsheetActiveDesk(k);
        shown.status = windows.GetCallsheetStatusCode(k);
        for (int i = 0; i < Boxes; ++i)
            shown.boxes[i] = w->txtBox[i]->text();
        for (int i = 0; i < 4; ++i)
            shown.extensions[i] = w->txtTelSffx[ExtensionBoxes[i]]->text();
        shown.moreInfo = w->strMoreInfo;
        if (ShownCallsheetDiffers(shown, read.record))
            changed = true;
    }
    return changed;
}

void UpDateCllshtDsply(CallsheetWindowSet& windows, bool FileAlreadyOpen)
{
    Station& station = windows.station();
    CallsheetPageState& page = windows.page;
    if (TakeFileStamp(station.paths.CllShtFlPath) == page.CllShtFlStamp || !windows.activeWindow())
        return;
    // A check is never run inside another one (a message of the first lets ticks run).
    if (windows.property("refreshing").toBool())
        return;
    windows.setProperty("refreshing", true);
    struct Done {
        CallsheetWindowSet& windows;
        ~Done() { windows.setProperty("refreshing", false); }
    } done{windows};

    frmMoreInfo* notes = notesEditorOnActiveSheet(windows);
    const int caret = caretOf(QApplication::focusWidget());

    Catalogue& files = station.catalogue;
    bool opened = false;
    if (!FileAlreadyOpen) {
        // Open at this station already: a save or a load is under way; the next tick looks again.
        if (files.isOpen(callsheetfile::FileNumber))
            return;
        if (files.tryOpenGroup(OpenGroup::Callsheet, false) != 0)
            return;
        opened = true;
    }
    OwnOpen own(files, opened);

    int newCount = 0;
    try {
        newCount = CountCallsheetSlots(files.lengthOf(callsheetfile::FileNumber));
    } catch (const FileError&) {
        // Inside a save the failure is the save's: it tells it and keeps the edit on screen.
        if (FileAlreadyOpen)
            throw;
        return;
    }

    bool conflict = false;
    bool changed = false;
    try {
        if (newCount < page.CallsheetCount) {
            showArchivedFile(windows, notes, caret);
            return;
        }
        changed = FindChangedPageSheets(windows, conflict, qint16(qMin(newCount, int(callsheetfile::MaxSlots))));
    } catch (const FileError& e) {
        station.env.dialogs->message(RefreshAdvisoryText(e.number()), Buttons::Ok, Icon::None, AdvisoryTitle);
        return;
    }
    if (!changed)
        return;

    try {
        if (conflict || !page.CallsheetEdited) {
            if (conflict)
                station.env.dialogs->tell(ConflictText, Icon::Exclamation, ConflictTitle);
            windows.LoadCallsheetPage(true);
            colourNumberedWindows(windows);
            return;
        }
        reloadKeepingEdit(windows, notes, caret, newCount);
    } catch (const FileError&) {
        // The page stays as far as it was rebuilt; the next page load completes it.
    }
}

} // namespace wf
