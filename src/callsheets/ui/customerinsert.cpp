/*
 * Lists customer matches beside a call sheet, previews the line chosen, and copies its job's data
 * into the sheet. DbaseCheck fills the list and the match memory together, so a line's number is
 * also its index into that memory. The list's mouse and key events set request flags on the window
 * and mostly end in lstDbase_Click, which uses up the flags and either inserts or previews. Before
 * a job is shown or inserted, it is read again and compared with the line's text, since the list
 * may be out of date. Both kinds of insertion raise the loading flag, fill the boxes and close
 * through finishInsertion.
 */
#include "callsheets/ui/customerinsert.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/customerinsertion.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/station.h"
#include "core/text.h"
#include "files/blacklist.h"
#include "customers/cstmrdbsbuild.h"
#include "files/cstmrdbsindex.h"
#include "shell/ui/cstmrdbswindows.h"
#include "jobs/uislink.h"
#include "jobs/unitdb.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace wf {

namespace {

const QString NoMatchesText = QStringLiteral("Sorry, no matching items found in your CstmrDbase file");
const QString AdvisoryRefusal = QStringLiteral("Can't insert from a Problem-Customer Advisory");
const QString InsertionTitle = QStringLiteral("Inserting Customer Data Set");
// The choices after the question are numbered by their order here, and InsertCustomerDataSet tests
// for 1 and 2, so a change of order needs a change there.
const QString ConflictChoice = QStringLiteral(
    "There's a conflict between text to-be-inserted and stuff already in the Callsheet.  How do you wish to "
    "resolve it?|&Complete write-over|&Leave existing wherever there is no conflict|&Cancel insertion");
const QString DataSetNotEditableText = QStringLiteral(
    "Sorry, a customer data set can only be inserted into a Current Callsheet on your own desk.");
const QString QuestionGap = QStringLiteral("\r\n\r\n");

constexpr int ConflictLeaveExisting = 2;

QString staleLineText(bool showing)
{
    return QStringLiteral("This line of the list no longer names the same customer in the job files: your "
                          "station's customer database is out of date.  ")
        + (showing ? QStringLiteral("Nothing has been shown.") : QStringLiteral("Nothing has been inserted."))
        + QStringLiteral("  Once the customer database has been rebuilt, search again.");
}

DialogHost& insertionDialogs(frmCallSheet& w)
{
    return *w.windowSet().station().env.dialogs;
}

// The line's source letter and record number; 'N' (nothing to act on) for a line
// the list does not hold.
char matchKindOf(const frmCallSheet& w, int line)
{
    if (line < 0 || line >= w.lstDbase->count() || line >= CustomerMatchMemory::Slots)
        return 'N';
    // 'B' stands for a problem-customer advisory, which can be shown but not inserted; the other
    // letters besides 'N' name the source of a job.
    return w.DbaseMatches.CstmrDbaseMatchKinds[size_t(line)];
}

// Has no range test of its own: the line must be one for which matchKindOf gave something other
// than 'N'.
qint32 matchRecordOf(const frmCallSheet& w, int line)
{
    return w.DbaseMatches.CstmrDbaseMatches[size_t(line)];
}

QString matchLineText(const frmCallSheet& w, int line)
{
    const QListWidgetItem* item = w.lstDbase->item(line);
    return item ? item->text() : QString();
}

void tellStale(frmCallSheet& w, bool showing)
{
    insertionDialogs(w).tell(staleLineText(showing));
    if (w.windowSet().actions.OfferCustomerDbaseRebuild)
        w.windowSet().actions.OfferCustomerDbaseRebuild(w);
}

// Refuses what cannot be inserted: true when the line names a job.
bool insertableLine(frmCallSheet& w, char kind)
{
    // A line with nothing behind it only beeps, while an advisory also gets a message, because it
    // looks like a line that could be inserted.
    if (kind == 'N') {
        Sound::Beep();
        return false;
    }
    if (kind == 'B') {
        Sound::Beep();
        insertionDialogs(w).tell(AdvisoryRefusal);
        return false;
    }
    return true;
}

// The job of the line, read once, with the block its name stands for; nothing (the
// user told) when it cannot be read or no longer matches the line.
std::optional<MatchedJob> jobOfLine(frmCallSheet& w, int line, bool showing, JobBlock* block = nullptr)
{
    MatchedJob job;
    const MatchedJobRead read = ReadMatchedJob(w.windowSet().station(), matchKindOf(w, line), matchRecordOf(w, line), job);
    // A failed read says nothing about the list being out of date, so no rebuild is offered.
    if (read == MatchedJobRead::Failed)
        return std::nullopt;
    // Any other result than a completed read is treated like a job whose names no longer match:
    // the line is reported as out of date.
    const JobBlock named = read == MatchedJobRead::Read ? BlockNamedBy(job, matchLineText(w, line)) : JobBlock::Neither;
    if (named == JobBlock::Neither) {
        tellStale(w, showing);
        return std::nullopt;
    }
    if (block)
        *block = named;
    return job;
}

// What ends every insertion: the preview closed, the window back to its width, the
// street matches hidden, and the focus in the box the search came from.
void finishInsertion(frmCallSheet& w)
{
    CallsheetWindowSet& windows = w.windowSet();
    // Lowers the flag that both insertions raise before they fill the boxes.
    windows.page.CallsheetsLoading = false;
    if (w.ItmDspld) {
        if (windows.actions.UnloadJobPreview)
            windows.actions.UnloadJobPreview();
        w.ItmDspld = false;
    }
    if (w.FormGrown)
        w.FormShrink(0);
    w.GoneToListDbase = false;
    w.lstStreets->hide();
    // LastFocusedBox still names the box the search came from, as the list is not one of the
    // boxes.
    if (TextBox* box = w.txtBox[w.LastFocusedBox])
        box->setFocus();
}

void previewLine(frmCallSheet& w, int line)
{
    const char kind = matchKindOf(w, line);
    if (kind == 'N') {
        Sound::Beep();
        return;
    }
    CallsheetWindowSet& windows = w.windowSet();
    Station& station = windows.station();
    const qint32 number = matchRecordOf(w, line);
    if (kind == 'B') {
        // Advisory numbers move up after a deletion: the advisory shown must still be
        // the one the line names.
        const BlackListRead read = number >= 1 ? ReadBlackListRecord(station, number) : BlackListRead{};
        // The line starts with the name, cut to NameWidth characters, so the advisory's name is
        // cut the same way. Blanks at the ends and case are ignored.
        if (!read.found()
            || !EqualsNoCase(TrimBlanks(BlackListRecord::fromRecord(read.bytes).Nm.left(CustomerDbaseEntry::NameWidth)),
                             TrimBlanks(matchLineText(w, line).left(CustomerDbaseEntry::NameWidth)))) {
            tellStale(w, true);
            return;
        }
        windows.main().formRequests().showProblemCustomer(station, number);
        // Set only when something was really shown. While it is set, the preview follows the arrow
        // keys, and finishInsertion knows there is one to close.
        w.ItmDspld = true;
        return;
    }
    // The job archive window shows a job beside the call sheet once it is installed;
    // until then the line is only selected.
    if (!windows.actions.ShowJobPreview)
        return;
    // The job is read here only to check the line; the preview itself gets the letter and the
    // record number.
    if (!jobOfLine(w, line, true))
        return;
    windows.actions.ShowJobPreview(w, kind, number);
    w.ItmDspld = true;
}

// The unit offer: true to go on, with the type and link texts to insert (empty when
// the job has no unit or the user declined it); false when the user cancelled.
bool offerUnit(frmCallSheet& w, qint32 invoiceNumber, QString& typeText, QString& linkText)
{
    UnitInfoDatabase units(w.windowSet().station());
    const qint32 unit = units.FindUnitForJob(invoiceNumber, true);
    // No unit means no question, and the insertion goes on with both texts left empty.
    if (unit == 0) {
        units.CloseUnitInfoDatabase();
        return true;
    }
    UnitInfoEntry entry;
    units.GetUnitInfoEntry(unit, entry);
    const Answer answer = insertionDialogs(w).message(
        QStringLiteral("The previous job has an attached UIS for a ") + entry.make + QLatin1Char(' ') + entry.type
            + QLatin1Char('.') + QuestionGap + QStringLiteral("Do you wish to attach that same UIS to this Callsheet?"),
        Buttons::YesNoCancel, Icon::None, InsertionTitle);
    // Cancel ends the whole insertion, whereas No only goes on without the unit.
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        typeText = entry.type;
        // The link ends up in the make box, as the caller passes its Make text for this parameter.
        linkText = MakeUisLink(unit);
    }
    return true;
}

// The extra-notes offer: true to go on, with the notes to insert (empty when there
// are none or the user declined them); false when the user cancelled.
bool offerNotes(frmCallSheet& w, const QString& moreInfo, QString& notes)
{
    // Only the part of the more-info text in brackets is offered; anything outside them stays with
    // the old job.
    const QString extra = GetTextInBrackets(moreInfo);
    if (extra.isEmpty())
        return true;
    const Answer answer = insertionDialogs(w).message(
        QStringLiteral("The previous job has some attached 'Extra Notes', reading as follows:") + QuestionGap
            + ExtraNotesForQuestion(extra) + QuestionGap
            + QStringLiteral("Do you wish to attach those 'Extra Notes' to this Callsheet?"),
        Buttons::YesNoCancel, Icon::None, InsertionTitle);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes)
        notes = extra;
    return true;
}

// `first` is 0 for the customer's five boxes or 5 for the location's. Type and make, boxes 10 and
// 11, belong to both.
DataSetTexts dataSetBoxTexts(const frmCallSheet& w, int first)
{
    DataSetTexts texts;
    for (int i = 0; i < 5; ++i)
        texts.Block[size_t(i)] = w.txtBox[first + i]->text();
    texts.Type = w.txtBox[10]->text();
    texts.Make = w.txtBox[11]->text();
    return texts;
}

void lstDbase_Click(frmCallSheet& w)
{
    const int line = w.lstDbase->currentRow();
    // Despite its name, this flag means that an insertion was requested, by the right button or by
    // Enter. Without it the click is a preview.
    if (w.MouseSelecting) {
        // The insertion request is used up by the selection it applies to.
        w.MouseSelecting = false;
        const bool recall = w.RecallRequested;
        const bool nameAndTelephonesOnly = w.NameAndTelephonesOnly;
        // Cleared before the line is tested and before any dialog opens, so a request that comes
        // to nothing cannot affect the next selection.
        w.RecallRequested = false;
        w.NameAndTelephonesOnly = false;
        if (line < 0)
            return;
        if (recall)
            InsertItemAsRecall(w, line);
        else
            InsertCustomerDataSet(w, line, nameAndTelephonesOnly);
        return;
    }
    // Moving with the arrow keys opens no preview when none is shown.
    if (w.ListArrowNavigation && !w.ItmDspld)
        return;
    // With a preview shown, the change is passed over while the key is down; lstDbase_KeyUp then
    // previews the line reached.
    if (w.SuppressListClick && w.ItmDspld)
        return;
    if (line >= 0)
        previewLine(w, line);
}

void lstDbase_GotFocus(frmCallSheet& w)
{
    w.GoneToListDbase = true;
}

void lstDbase_LostFocus(frmCallSheet& w)
{
    w.GoneToListDbase = false;
}

void lstDbase_KeyDown(frmCallSheet& w, int& KeyCode, int Shift)
{
    if (KeyCode == vk::Return) {
        // Shift is noted here because the key press that follows carries only the character.
        w.NameAndTelephonesOnly = (Shift & ShiftMask) != 0;
        return;
    }
    if (KeyCode == vk::Up || KeyCode == vk::Down) {
        w.ListArrowNavigation = true;
        w.SuppressListClick = true;
    }
}

void lstDbase_KeyPress(frmCallSheet& w, int& KeyAscii)
{
    const int line = w.lstDbase->currentRow();
    if (KeyAscii == EnterMarker) {
        // Zero uses up the key.
        KeyAscii = 0;
        // A list can have a current row with nothing selected. The Shift noted at key down is
        // dropped then, so that it does not apply to a later insertion.
        if (line < 0 || w.lstDbase->selectedItems().isEmpty()) {
            w.NameAndTelephonesOnly = false;
            return;
        }
        // Enter takes the same path as the right button, but always as a data set and not as a
        // recall.
        w.MouseSelecting = true;
        w.RecallRequested = false;
        lstDbase_Click(w);
        return;
    }
    if (KeyAscii == ' ') {
        KeyAscii = 0;
        if (line >= 0)
            previewLine(w, line);
    }
}

void lstDbase_KeyUp(frmCallSheet& w, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Up && KeyCode != vk::Down)
        return;
    // Left set, these flags would make later clicks with the left button pass for arrow movement
    // and preview nothing.
    w.SuppressListClick = false;
    w.ListArrowNavigation = false;
    // A preview shown follows the line the keys moved to.
    if (w.ItmDspld && w.lstDbase->currentRow() >= 0)
        previewLine(w, w.lstDbase->currentRow());
}

void lstDbase_MouseDown(frmCallSheet& w, int Button, int Shift, double X, double Y)
{
    if (Button != 2)
        return;
    // The line under the pointer, wherever the list is scrolled to; none below the last.
    const QModelIndex under = w.lstDbase->indexAt(QPoint(twipsToPixels(X), twipsToPixels(Y)));
    if (!under.isValid())
        return;
    w.MouseSelecting = true;
    // Ctrl asks for a recall and Shift for name and telephones only. With both held the recall
    // wins, since lstDbase_Click tests it first.
    w.RecallRequested = (Shift & CtrlMask) != 0;
    w.NameAndTelephonesOnly = (Shift & ShiftMask) != 0;
    {
        // The row changes silently, so the selection is acted on once, by the direct call below.
        const QSignalBlocker quiet(w.lstDbase);
        w.lstDbase->setCurrentRow(under.row());
    }
    lstDbase_Click(w);
}

void installMatchList(frmCallSheet& w)
{
    // The right button inserts, so it must not open a menu as well.
    w.lstDbase->setContextMenuPolicy(Qt::NoContextMenu);
    ControlEvents& list = w.on(w.lstDbase);
    list.gotFocus = [&w] { lstDbase_GotFocus(w); };
    list.lostFocus = [&w] { lstDbase_LostFocus(w); };
    list.keyDown = [&w](int& KeyCode, int Shift) { lstDbase_KeyDown(w, KeyCode, Shift); };
    list.keyPress = [&w](int& KeyAscii) { lstDbase_KeyPress(w, KeyAscii); };
    list.keyUp = [&w](int& KeyCode, int Shift) { lstDbase_KeyUp(w, KeyCode, Shift); };
    // A line chosen with the left button is previewed; the program's own changes of
    // the selection (F1 into the list, a new search) preview nothing.
    ControlEvents& lines = w.on(w.lstDbase->viewport());
    lines.mouseDown = [&w](int Button, int Shift, double X, double Y) { lstDbase_MouseDown(w, Button, Shift, X, Y); };
    lines.click = [&w] { lstDbase_Click(w); };
}

} // namespace

void DbaseCheck(frmCallSheet& w, int indexFile, const QString& target, bool reportNone)
{
    QStringList lines;
    // Fills the texts and the match memory in one go. The lines must then go into the list in the
    // same order, unsorted, or a line would act on another's record.
    FillCustomerMatchList(lines, w.DbaseMatches, w.windowSet().station().catalogue, indexFile, target);
    {
        // Clearing and refilling change the current row, which must not set off anything.
        const QSignalBlocker quiet(w.lstDbase);
        w.lstDbase->clear();
        w.lstDbase->addItems(lines);
    }
    if (lines.isEmpty()) {
        // A search without matches also takes away the list of an earlier search and the extra
        // width made for it.
        if (w.FormGrown)
            w.FormShrink(0);
        w.lstDbase->hide();
        if (reportNone)
            insertionDialogs(w).tell(NoMatchesText);
        return;
    }
    if (!w.FormGrown)
        w.FormGrow();
    w.lstDbase->show();
    // The widened window opens over its neighbour: it comes to the front.
    if (QWidget* frame = w.parentWidget())
        frame->raise();
    w.raise();
}

// All questions come before the first change to a box, so a refusal or a cancel on the way leaves
// the sheet as it was.
void InsertCustomerDataSet(frmCallSheet& w, int line, bool nameAndTelephonesOnly)
{
    if (!insertableLine(w, matchKindOf(w, line)))
        return;
    CallsheetWindowSet& windows = w.windowSet();
    DialogHost& dialogs = insertionDialogs(w);
    if (!windows.IsCallsheetEditable(w.number())) {
        dialogs.tell(DataSetNotEditableText);
        return;
    }
    // Tells which side of the old job the line named, its customer or its location. Where the data
    // goes is decided separately, by the box last in use.
    JobBlock block = JobBlock::Neither;
    const std::optional<MatchedJob> job = jobOfLine(w, line, false, &block);
    if (!job)
        return;

    DataSetTexts inserted;
    inserted.Block = CustomerDataSetOf(*job, block);
    if (!offerUnit(w, job->InvoiceNumber, inserted.Type, inserted.Make))
        return;
    QString notes;
    if (!offerNotes(w, job->MoreInfo(), notes))
        return;

    // Boxes 0 to 4 are the customer's. If the search came from box 7, `first` is 5 and boxes 5 to
    // 9 are filled, even when the old job had this name as its customer.
    const bool customerBlock = w.LastFocusedBox < 5;
    const int first = customerBlock ? 0 : 5;
    const DataSetTexts boxes = dataSetBoxTexts(w, first);
    DataSetMerge merge = DataSetMerge::WriteOver;
    if (DataSetConflicts(boxes, inserted, nameAndTelephonesOnly)) {
        w.GoneToListDbase = true;
        const qint16 choice = AskMultipleChoice(dialogs, ConflictChoice, &w, ConflictLeaveExisting);
        w.GoneToListDbase = false;
        // The third choice and any other answer end the insertion.
        if (choice != 1 && choice != 2)
            return;
        merge = choice == 1 ? DataSetMerge::WriteOver : DataSetMerge::LeaveExisting;
    }
    // The merge gets the texts already in the boxes as well, so all seven results can be written
    // back without further tests.
    const DataSetTexts merged = MergeDataSet(dialogs, boxes, inserted, merge, customerBlock, nameAndTelephonesOnly);

    windows.page.CallsheetsLoading = true;
    windows.page.CallsheetEdited = true;
    for (int i = 0; i < 5; ++i)
        w.txtBox[first + i]->setText(merged.Block[size_t(i)]);
    w.txtBox[10]->setText(merged.Type);
    w.txtBox[11]->setText(merged.Make);
    if (!notes.isEmpty()) {
        // The brackets are put back because offerNotes looks for notes between them.
        w.strMoreInfo = QLatin1Char('[') + notes + QLatin1Char(']');
        w.cmdMoreInfo->setText(QStringLiteral("Yes"));
    }
    finishInsertion(w);
}

// Copies the whole job without asking about conflicts, unit or notes: customer, location, type,
// make, description and more-info text are all replaced.
void InsertItemAsRecall(frmCallSheet& w, int line)
{
    if (!insertableLine(w, matchKindOf(w, line)))
        return;
    CallsheetWindowSet& windows = w.windowSet();
    if (!windows.IsCallsheetEditable(w.number())) {
        insertionDialogs(w).tell(DataSetNotEditableText);
        return;
    }
    const std::optional<MatchedJob> job = jobOfLine(w, line, false);
    if (!job)
        return;
    UnitInfoDatabase units(windows.station());
    const qint32 unit = units.FindUnitForJob(job->InvoiceNumber, false);
    units.CloseUnitInfoDatabase();

    windows.page.CallsheetsLoading = true;
    // Job texts 0 to 9 match the boxes by number. After that they shift: texts 11 and 12 go to
    // boxes 10 and 11, and text 13 to box 13. Box 12, the appointment, is left alone.
    for (int i = 0; i < 10; ++i)
        w.txtBox[i]->setText(job->Texts[size_t(i)]);
    // Must follow the loop, which has just put the plain name into this box.
    w.txtBox[0]->setText(RecallCustomerName(job->CustomerName()));
    w.txtBox[10]->setText(job->Texts[11]);
    // A link to the job's unit takes precedence over the make stored with the job.
    w.txtBox[11]->setText(unit != 0 ? MakeUisLink(unit) : job->Texts[12]);
    w.txtBox[13]->setText(job->Texts[13]);
    // Unlike the data set insertion, this takes the more-info text as a whole, with or without
    // brackets.
    w.strMoreInfo = RTrimBlanks(job->MoreInfo());
    w.cmdMoreInfo->setText(w.strMoreInfo.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    windows.page.CallsheetEdited = true;
    finishInsertion(w);
}

void InstallCustomerInsertion(CallsheetWindowSet& windows)
{
    windows.actions.DbaseCheck = [](frmCallSheet& w, int indexFile, const QString& target, bool reportNone) {
        DbaseCheck(w, indexFile, target, reportNone);
    };
    // Needs the windows to have been made already; a missing one is skipped and its list would
    // stay without reactions.
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (frmCallSheet* w = windows.window(k))
            installMatchList(*w);
    // An out-of-date line offers the full rebuild, which asks its own question first.
    windows.actions.OfferCustomerDbaseRebuild = [&windows](frmCallSheet&) {
        MakeNewCstmrDbaseIndex(windows.station(), MainWindowCopyLinks(windows.main(), windows.station()));
    };
}

} // namespace wf
