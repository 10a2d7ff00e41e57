/*
 * Shows the parts request lines page by page and lets one of them be edited in a row of boxes laid
 * over the list. CreateLineList fills Lines for the view in ViewMode, ShowPage draws a page, and
 * the edit row works on rowLine_, a copy of one listed line, which RecordEditRow writes back to
 * the files. CurrentLine counts from 1 through the whole list and PageLine from 0 on the page, so
 * while the row shows, CurrentLine must equal LinesPerPage * (CurrentPage - 1) + PageLine + 1. The
 * typed texts must be recorded before another line is loaded, because loading replaces both
 * rowLine_ and the boxes. File work runs inside tellFailure, which turns a FileError into a
 * message and a false result.
 */
#include "parts/ui/frmprtsprcs.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "parts/ui/frmprtsrqst.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace wf {

void frmPrtsPrcs::Form_Activate()
{
    ProgramKeyboardState().setUpperCaseEntry(false);
    RequestShownFromHere = false;
    main_.EnterFullFormMode();
    // The mode change writes its own caption; this window's comes back over it.
    if (!mainCaption_.isEmpty())
        main_.setWindowTitle(mainCaption_);
}

// The caption is kept as well as shown, because Form_Activate has to put it back after the main
// window's mode change.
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
    // A wait still running would hold its caller in a nested event loop. Ended from here,
    // waitForTarget finds KeyWaitDone still false and StartView stops before it builds a list.
    if (findWait_)
        findWait_->quit();
    if (searchWait_)
        searchWait_->quit();
}

// Runs the work and answers whether it finished. Only a FileError is caught; other exceptions pass
// on to the caller. While heldNotes_ is set the failure text is added to those notes, otherwise
// the user is told at once. What the work did before it failed is not undone, so callers set their
// results to a usable default first.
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
        // An empty archive still counts as one page, so that CurrentPage = 1 is a valid page.
        PageCount = std::max(1, int(DivideRoundingUp(double(ArchiveRequestCount), double(ArchiveRequestsPerPage))));
        CurrentPage = 1;
    }
    ShowOptionsMenu();
    Show();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub) {
        sub->show();
        // A frame that is already active would not be activated again, so in that case, and when
        // there is no MDI area, Form_Activate is called directly. Either way the upper case
        // setting and the main window's mode are set.
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
            sub->mdiArea()->setActiveSubWindow(sub);  // activates the window
        else
            Form_Activate();
    }
    setFocus();
}

QString frmPrtsPrcs::ViewCaption() const
{
    return wf::ViewCaption(ViewMode);
}

// Starts the chosen view from its first page. Lines is emptied first, so nothing of the former
// view is left if the wait for a target is given up. The list must be built before ShowPage, since
// the build sets PageCount.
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

// Shows the find box and waits in a nested event loop, so StartView can go on in the next
// statement once the target is typed. The loop ends through txtFind_KeyDown, which sets
// KeyWaitDone, or through Form_Unload, which does not; the result tells the two apart.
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
    // The handlers reach the local loop through this pointer, so it must be set before exec and
    // cleared before the loop goes out of scope.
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
    // The target is stored before the wait ends, because StartView builds the list from it as soon
    // as waitForTarget returns. It is kept as typed, blanks included.
    target_ = txtFind->text();
    lblFind->hide();
    txtFind->hide();
    KeyWaitDone = true;
    if (findWait_)
        findWait_->quit();
}

// Builds Lines for the current view. A purge takes two passes: the first, with calledForPurge,
// saves the view and lists the complete one, then sets PurgePending if the window is visible or
// unloads it if not. The next pass without calledForPurge finds PurgePending, puts the saved view
// back, shows the page and clears the flag. Corrupt requests are reported one by one, to
// heldNotes_ when it is set.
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
    // The advice to purge is given only on an ordinary build; during either pass of a purge it
    // would be pointless.
    if (!calledForPurge && !PurgePending && PartsPurgeAdvised(list.requestCount, station_.techs.TechCount))
        dialogs.tell(PartsPurgeAdviceText(list.requestCount));
    for (const qint64 request : list.corruptRequests) {
        if (heldNotes_)
            heldNotes_->append(PartsCorruptionText(request));
        else
            dialogs.tell(PartsCorruptionText(request));
    }
    // After a failed read the list is shown empty rather than partly filled.
    Lines = built ? list.lines : QList<PartsLine>();
    // Fax marks are kept by line index and survive a rebuild, so this list only grows. The label
    // marks were cleared above and all start as false.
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

// Rebuilds the list after a purge made elsewhere. With PurgePending set, CreateLineList takes its
// restoring branch, which gives back the same view and leaves out the purge advice. Failures and
// corrupt requests met on the way go into notes; with a null pointer they are told in dialogs as
// usual.
void frmPrtsPrcs::RebuildAfterPurge(QStringList* notes)
{
    // The purge marks in a pass of its own, so the window is put as its marking pass
    // would have left it: the view it showed kept to come back.
    SavedMode = ViewMode;
    PurgePending = true;
    heldNotes_ = notes;
    CreateLineList(false);
    // The pointer belongs to the caller, so it is dropped as soon as the build is over; later
    // failures are told in dialogs again.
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

// Marks the request of the current line and lists everything again. A write failure leaves the
// list as it stands, while a line that is gone is told and still leads to the rebuild, so the list
// is read anew from the files.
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
    // Without a first box or a free slot nothing was added, so the list stays as it is. A line
    // that is gone needs the rebuild as much as a written one does.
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
    // A copy, so that the box deleted is the one asked about even if Lines is rebuilt while the
    // password dialog is open.
    const PartsLine line = Lines[CurrentLine - 1];
    DialogHost& dialogs = *station_.env.dialogs;
    // A record number of zero or less means the line has no inquiry box to delete, so the password
    // is not asked for.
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

// Adds a note to the job's history. The job window first records its own pending changes, and is
// handed the reload as a callback, so it does not go on showing the job as it was before the note.
// An invoice already in InvoicesNoted is passed on as sameLine.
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
        // Only a written entry counts as noted; after any other result the next note is again
        // treated as the first for this invoice.
        if (result == HistoryEntryResult::Written && !sameLine)
            InvoicesNoted.append(invoice);
    });
}

// ---- The edit row ----------------------------------------------------------------

bool frmPrtsPrcs::editRowShowing() const
{
    return txtRef->isVisible();
}

void frmPrtsPrcs::HideEditRow()
{
    // Must be asked before the boxes are hidden, because Qt takes the focus away from a widget
    // when it is hidden.
    const bool focusInRow = std::find(boxes.begin(), boxes.end(), QApplication::focusWidget()) != boxes.end();
    for (QLineEdit* box : boxes)
        box->hide();
    // The keys stay with the window when the box that had them goes.
    if (focusInRow && isVisible())
        setFocus();
    EraseLineArea(ListTop + 70 + double(LineHeight) * PageLine);
    QCoreApplication::processEvents();
}

// Loads a line, counted from 1, into the boxes; a number outside the list changes nothing. The
// boxes are filled but not placed or shown, which is left to the caller. EditRowLine remembers the
// line so that TurnPage can find it again.
void frmPrtsPrcs::LoadEditRow(int line)
{
    if (line < 1 || line > LineCount())
        return;
    rowLine_ = Lines[line - 1];
    EditRowLine = line;
    PartsRowTexts row;
    tellFailure(station_.paths.PrtsRqstPath, [&] { row = PartsRowTextsOfLine(station_, rowLine_); });
    // filling_ marks texts set by the program as opposed to typed ones. EditChanged is cleared
    // last, so a freshly loaded row counts as unchanged.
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

// Pairs boxes and fields by index alone, so boxes and RowFields must stay in the same order; a
// swap in one of them would put texts into the wrong fields, here and in rowTexts.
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
    // Changed texts are recorded first; if that fails the row stays where it is with its texts,
    // and the new line is not opened.
    if (editRowShowing() && EditChanged && !RecordEditRow(CurrentLine))
        return;
    // The line being left is drawn again where the boxes covered it. This has to happen while
    // PageLine and CurrentLine still name the old line.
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

// Moves the row to CurrentLine after moveLine has set the old and new positions. Recording comes
// first, while rowLine_ and the boxes still hold the line being left; then the old line is redrawn
// from what was written.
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

// Moves the row one line down (1) or up (-1), turning the page when needed and beeping at either
// end of the list. The busy flag is needed because MoveEditRow processes events, so a key held
// down could call this again before the first move is finished.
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

// Turns the page without recording the edit row. The row is only hidden, and its page remembered;
// coming back shows it again without reloading, so unrecorded typing is still in the boxes. A step
// past either end beeps and leaves the page as it was.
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
        // CurrentPage has already moved, so the step is taken off again to get the row's own page:
        // turning from page 2 to 3 stores 2.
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

// Writes the boxes to the line in rowLine_. The line argument does not choose what is written; it
// only tells which entry of Lines to bring up to date. False means the row was not recorded, and
// EditChanged is then left alone, so callers can keep the row open.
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
        // The listed line no longer matches the files, so the whole list is read again instead of
        // mending one entry.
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
    // The record numbers come from the write and may differ from those the line was loaded with;
    // the next recording of this row must use them.
    rowLine_.LineRequest = recorded.request;
    rowLine_.LineBoxRecord = recorded.boxRecord;
    rowLine_.invoice = invoice;
    // The values just written may no longer fit the view's condition, so the test is repeated on
    // them.
    rowLine_.LinePasses = LinePassesView(ViewMode, target_, LineValuesOf(recorded.requestWritten, recorded.boxWritten));
    if (line >= 1 && line <= LineCount()) {
        PartsLine& listed = Lines[line - 1];
        // Request and box numbers must both agree before the entry is replaced, so a line number
        // that now points at another item does not overwrite it.
        if (listed.LineBox == rowLine_.LineBox && listed.requestNumber == rowLine_.requestNumber)
            listed = rowLine_;
    }
    const PartsHistoryNote note = HistoryNoteOfRecording(recorded, row, *station_.env.clock);
    if (!note.text.isEmpty())
        AddHistoryNote(invoice, note.text, note.status);
    EditChanged = false;
    return true;
}

// Adds the current line to the fax being gathered. The first item settles the vendor and the
// person for the whole fax; a later item with a blank vendor, or the same one in any letter case,
// joins without a question. False means the line was not marked.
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
    // Checked before the count goes up: if the first item fails here, FaxCount stays 0 and the
    // next one settles the vendor afresh.
    if (CurrentLine < 1 || CurrentLine > LineCount())
        return false;
    ++FaxCount;
    FaxMarks.resize(std::max(FaxMarks.size(), Lines.size()), false);
    FaxMarks[CurrentLine - 1] = true;
    ShowPage();
    return true;
}

// Shows the request the row belongs to, placed so that it does not cover the row. The form is
// hidden while it is filled from the Ref # box, and stays hidden if no invoice comes of it.
void frmPrtsPrcs::ShowParentRequest()
{
    frmPrtsRqst& request = PartsRequestFormOf(main_, station_);
    request.Hide();
    request.RequestDisplay(txtRef->text());
    if (request.txtInv->text().isEmpty())
        return;
    request.setLeft(400);
    const double customerBottom = pixelsToTwips(txtCstmr->y() + txtCstmr->height());
    // A row ending in the upper half of the window has the request form below it, otherwise the
    // form ends where the row begins. For a row starting at 7000 twips and a form 3000 high, the
    // top is 4000.
    if (customerBottom < Height() / 2)
        request.setTop(customerBottom);
    else
        request.setTop(pixelsToTwips(txtRef->y()) - request.Height());
    request.ShowForKey();
    // Holds until this window is activated again, when Form_Activate clears it.
    RequestShownFromHere = true;
}

// Shows the lines of a single request, taken straight from its record instead of through
// CreateLineList. Nothing happens if the open row cannot be settled first.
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
    // The invoice becomes the target of the FindInvoice view, so a later rebuild lists by that
    // invoice.
    if (!Lines.isEmpty())
        target_ = QString::number(Lines.front().invoice);
    // Marks go by line index, and these lines have nothing to do with the former ones, so marks
    // and counts start again from nothing.
    FaxMarks = QList<bool>(Lines.size(), false);
    FaxCount = 0;
    LabelMarks = QList<bool>(Lines.size(), false);
    LabelCount = 0;
    PageCount = 1;
    ShowPage();
    OptionsShown = false;
}

// Gives the one loaded window, or makes it inside a frameless frame of its own size at the top
// left of the main window's area. A new window is returned hidden; LoadForMode shows both it and
// its frame.
frmPrtsPrcs& PartsOrderingFormOf(MainWindow& main, Station& station)
{
    if (auto* form = qobject_cast<frmPrtsPrcs*>(Form::findLoaded(QStringLiteral("frmPrtsPrcs"))))
        return *form;
    auto* form = new frmPrtsPrcs(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(form, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setObjectName(QStringLiteral("frmPrtsPrcs_frame"));
    // The frame goes when the form is unloaded, but only once control is back in the event loop,
    // so the handler that unloaded the form can still finish.
    QObject::connect(form, &Form::unloaded, sub, &QObject::deleteLater);
    form->setFixedSize(twipsToPixels(frmPrtsPrcs::FormWidth), twipsToPixels(frmPrtsPrcs::FormHeight));
    sub->setFixedSize(form->size());
    sub->move(0, 0);
    form->Hide();
    sub->hide();
    return *form;
}

} // namespace wf
