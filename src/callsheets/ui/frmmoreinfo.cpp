/*
 * Edits the extra notes of a call sheet or job in two boxes: a part printed on the invoice and a
 * part kept for internal use. Both travel as one string, taken apart by SplitMoreInfo and joined
 * by PrefixInBrackets. LoadWithRequest fills the boxes for a caller, Form_Activate notes the
 * starting texts and stamps a call sheet's notes, the change handlers check and accept the typing,
 * and cmdOkay_Click hands the result back and hides the form. The form is kept and reused, so
 * LoadWithRequest has to reset what the previous caller left. The shared CallsheetsLoading flag
 * keeps the change handlers quiet while code writes into the boxes.
 */
#include "callsheets/ui/frmmoreinfo.h"

#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace wf {

namespace {

const QColor LightGrey(224, 224, 224);
const QColor White(255, 255, 255);
const QColor CurrentJobsNotes(192, 192, 192);
const QColor JobViewPrinted(160, 160, 224);
const QColor JobViewNotes(128, 128, 192);
// The jobs windows' notes stand this far lower than a call sheet's.
constexpr int JobWindowsOffset = 150;
constexpr double WindowFontSize = 8.25;
constexpr int FormWidth = 7200;
constexpr int FormHeight = 5400;

const QString WindowFontName = QStringLiteral("MS Sans Serif");
const QString ExitCaption = QStringLiteral("E&xit");
const QString ExitWithChangesCaption = QStringLiteral("E&xit with changes");
const QString NoNotesBoxTip = QStringLiteral(
    "Must setup within your invoice printing process (using WF-Tools) to make this option active");
const QString AdviceTitle = QStringLiteral("Just so you know . . . ");
const QString AuxiliaryNotesAdvice = QStringLiteral(
    "The Auxillary Notes feature is generally intended as a place to document elements of work that occurred BEFORE "
    "the job was created (i.e., efforts to return the person's call from the originating Callsheet, elements of "
    "discussion during a call, etc.).  Normally, notes which concern matters that occurred AFTER job creation "
    "should be placed in the 'History' section of the JobRecord (i.e., in the big box on the right-hand side of the "
    "JobsCurrent form), thus leaving these notes as a record of what happened directly in connection with the "
    "originating Callsheet only.");
const QString SlotFullText = QStringLiteral(
    "There is no more room for notes on this callsheet: its place in the Callsheet File is full.  Shorten its "
    "notes or its description to make room.");

void setBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    // Labels and frames paint with the Window role, text boxes with Base; setting both lets one
    // function serve all parts.
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    widget->setPalette(p);
}

// Stored notes have CR LF line ends while the boxes give LF, so a line break counts as two
// characters in every length taken from the stored form: "ab", a break and "cd" make 6, not 5.
QString storedForm(const QString& boxText)
{
    return QString(boxText).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

frmMoreInfo::frmMoreInfo(CallsheetWindowSet& windows, const InvoiceNotesBoxSize& notesBox, QWidget* parent)
    : Form(parent)
    , windows_(windows)
    , notesBox_(notesBox)
{
    setObjectName(QStringLiteral("frmMoreInfo"));
    QFont font(mapFontFamily(WindowFontName));
    font.setPointSizeF(WindowFontSize);
    setFont(font);
    setCaption(QStringLiteral("Additional Notes "));
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };

    // Window load: the printed part needs the invoice's notes box.
    if (notesBox_.Width <= 0) {
        // The enabled state of this box also records whether there is a printed part:
        // LoadWithRequest passes it to SplitMoreInfo, and Form_Activate chooses the focus by it.
        txtToPrint->setEnabled(false);
        QFont struck = lblToPrint->font();
        struck.setStrikeOut(true);
        lblToPrint->setFont(struck);
        lblToPrint->setToolTip(NoNotesBoxTip);
    }
    // Font name and size fall back to the window's own when the invoice gives none. printedWidth
    // makes the same choice, and the two must stay alike, because ShowPercentUsed sets its width
    // against the capacity worked out here.
    CanvasFont measuring;
    measuring.name = notesBox_.FontName.isEmpty() ? WindowFontName : notesBox_.FontName;
    measuring.size = notesBox_.FontSize > 0 ? notesBox_.FontSize : WindowFontSize;
    const double lineHeight = QFontMetricsF(twipsFont(measuring)).height();
    PrintCapacity = InvoiceNotesPrintCapacity(notesBox_.Width,
                                              InvoiceNotesLinesThatFit(lineHeight, notesBox_.Height));
}

void frmMoreInfo::buildControls()
{
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    placeTwips(Shape1, 60, 60, 6990, 1500);
    lblToPrint = new QLabel(QStringLiteral("Extra Notes to Print on Invoice"), this);
    lblToPrint->setObjectName(QStringLiteral("lblToPrint"));
    placeTwips(lblToPrint, 120, 90, 6870, 240);
    txtToPrint = new QPlainTextEdit(this);
    txtToPrint->setObjectName(QStringLiteral("txtToPrint"));
    // Tab moves on to the next control instead of being typed into the notes.
    txtToPrint->setTabChangesFocus(true);
    placeTwips(txtToPrint, 120, 360, 6870, 1140);

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    placeTwips(Shape2, 60, 1620, 6990, 2640);
    Label2 = new QLabel(QStringLiteral("Auxilliary notes (not printed, only kept here for the purpose of internal "
                                       "documen- tation)"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    placeTwips(Label2, 120, 1650, 6870, 420);
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setTabChangesFocus(true);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text area of a QPlainTextEdit is its viewport, a widget of its own, so the mouse pointer
    // is set there.
    txtNotes->viewport()->setCursor(Qt::ArrowCursor);
    placeTwips(txtNotes, 120, 2100, 6870, 2100);

    lblRoom = new QLabel(this);
    lblRoom->setObjectName(QStringLiteral("lblRoom"));
    placeTwips(lblRoom, 120, 4290, 6870, 240);

    // Holds the address of each member pointer, so that the loop can both make the button and
    // assign it. The lefts are 2415 apart, which with a width of 2040 leaves gaps of 375.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {{&cmdDelete, "cmdDelete", "&Delete All", 120},
                   {&cmdUndo, "cmdUndo", "&Undo changes", 2535},
                   {&cmdOkay, "cmdOkay", "E&xit", 4950}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        placeTwips(button, b.left, 4590, 2040, 360);
        *b.button = button;
    }

    ControlEvents& notes = on(txtNotes);
    notes.change = [this] { txtNotes_Change(); };
    notes.gotFocus = [this] { txtNotes_GotFocus(); };
    notes.mouseDown = [this](int, int, double, double) { txtNotes_MouseDown(); };
    // Presses on the text reach the viewport and not the box around it, so both are hooked to the
    // same handler.
    on(txtNotes->viewport()).mouseDown = [this](int, int, double, double) { txtNotes_MouseDown(); };
    ControlEvents& toPrint = on(txtToPrint);
    toPrint.change = [this] { txtToPrint_Change(); };
    toPrint.gotFocus = [this] { txtToPrint_GotFocus(); };
    ControlEvents& okay = on(cmdOkay);
    okay.gotFocus = [this] { cmdOkay_GotFocus(); };
    okay.click = [this] { cmdOkay_Click(); };
    on(cmdDelete).click = [this] { cmdDelete_Click(); };
    on(cmdUndo).click = [this] { cmdUndo_Click(); };
}

// A call sheet is known by its type, the two jobs windows by their object names. No calling form,
// or one with another name, gives Other.
frmMoreInfo::Caller frmMoreInfo::caller() const
{
    if (callingCallsheet())
        return Caller::Callsheet;
    const QString name = CallingForm ? CallingForm->objectName() : QString();
    if (name == QLatin1String("frmWipReview"))
        return Caller::CurrentJobs;
    if (name == QLatin1String("frmWipArcRvw"))
        return Caller::JobView;
    return Caller::Other;
}

// Gives nullptr when the caller is something else or is gone. The other methods use this as their
// test for call sheet behaviour.
frmCallSheet* frmMoreInfo::callingCallsheet() const
{
    return qobject_cast<frmCallSheet*>(CallingForm.data());
}

// Returns the shared flag itself, so that assigning to loading() sets it for the call sheet
// windows too. It is a plain bool without a count: an inner stretch that ends with false would end
// the outer one as well, so such stretches must not be nested.
bool& frmMoreInfo::loading() const
{
    return windows_.page.CallsheetsLoading;
}

QString frmMoreInfo::toPrintText() const
{
    return storedForm(txtToPrint->toPlainText());
}

QString frmMoreInfo::notesText() const
{
    return storedForm(txtNotes->toPlainText());
}

// Takes text in stored form, the reverse of storedForm. setPlainText also drops the box's own undo
// history and puts the caret at the start, so callers that care about the caret must place it
// afterwards.
void frmMoreInfo::setBoxText(QPlainTextEdit* box, const QString& storedText)
{
    box->setPlainText(QString(storedText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmMoreInfo::caretToEnd(QPlainTextEdit* box)
{
    box->moveCursor(QTextCursor::End);
}

// Sets up the form for one caller and shows it. Undo texts and the stamp are not handled here but
// in Form_Activate, which reads the boxes this method has filled.
void frmMoreInfo::LoadWithRequest(Form* callingForm, const QString& text, const QString& description)
{
    CallingForm = callingForm;
    // Both callbacks are dropped so that the notes of this request cannot reach the previous
    // caller. A caller that wants them has to set them after this call.
    AcceptChange = nullptr;
    ReturnText = nullptr;
    loading() = true;
    const MoreInfoParts parts = SplitMoreInfo(text, txtToPrint->isEnabled());
    setBoxText(txtToPrint, parts.toPrint);
    setBoxText(txtNotes, parts.notes);
    loading() = false;

    // Every request sets both areas, so that no caller's colours stay for the next.
    const Caller by = caller();
    const QColor printedArea = by == Caller::JobView ? JobViewPrinted : LightGrey;
    const QColor notesArea = by == Caller::CurrentJobs ? CurrentJobsNotes : by == Caller::JobView ? JobViewNotes : White;
    for (QWidget* part : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(lblToPrint),
                          static_cast<QWidget*>(txtToPrint)})
        setBackground(part, printedArea);
    for (QWidget* part : {static_cast<QWidget*>(Shape2), static_cast<QWidget*>(Label2),
                          static_cast<QWidget*>(txtNotes)})
        setBackground(part, notesArea);

    // The enabled state of the undo button doubles as the "changed" mark that cmdOkay_Click reads;
    // disabled here means nothing has been altered yet.
    cmdUndo->setEnabled(false);
    cmdOkay->setText(ExitCaption);
    // Deleting is offered for call sheets and current jobs alone, and only with something in
    // either box.
    cmdDelete->setEnabled((by == Caller::Callsheet || by == Caller::CurrentJobs)
                          && (!parts.toPrint.isEmpty() || !parts.notes.isEmpty()));
    // Kept apart from the window's caption, because ShowPercentUsed replaces that while the
    // printed part is being edited; the other focus handlers put this one back.
    BaseCaption = QStringLiteral("Additional Notes on ") + description;
    setCaption(BaseCaption);
    // Gives withinLimits a state to fall back on before the first key is typed.
    keepAccepted();
    showRoomLeft();

    CenterForm(*this, callingForm, by == Caller::CurrentJobs || by == Caller::JobView ? JobWindowsOffset : 0);
    // Kept within the main window's area, above a call sheet of the upper row too.
    if (Top() < 0)
        setTop(0);
    if (Left() < 0)
        setLeft(0);
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
}

// Takes the texts that exit and undo go back to. Outside the demonstration this happens at each
// activation; during it only when DemoMoreInfoShown was set, and the flag is used up by one
// activation.
void frmMoreInfo::Form_Activate()
{
    const bool demo = windows_.DemoRunning();
    const bool run = !demo || DemoMoreInfoShown;
    DemoMoreInfoShown = false;
    if (!run) {
        // Active again while the demonstration types into it: the typing goes on in the notes.
        if (!ExitDone && callingCallsheet())
            txtNotes->setFocus();
        return;
    }
    // Read before the stamp goes in, while NotesAtActivation is read after it. With notes "Called"
    // the first holds "Called" and the second "Called" plus the stamp; comparing against the
    // second shows whether anything was added to the stamp.
    NotesBeforeStamp = notesText();
    ToPrintAtActivation = toPrintText();
    if (callingCallsheet()) {
        // Without the flag the inserted stamp would run txtNotes_Change, which would mark the
        // sheet as edited and enable the undo button before the user has typed.
        loading() = true;
        const Station& station = windows_.station();
        txtNotes->moveCursor(QTextCursor::End);
        txtNotes->insertPlainText(QString(CallsheetNotesStamp(NotesBeforeStamp, *station.env.clock,
                                                              station.stations.StationInitials))
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        caretToEnd(txtNotes);
        txtNotes->setFocus();
        loading() = false;
    } else if (caller() == Caller::CurrentJobs && txtToPrint->isEnabled()) {
        caretToEnd(txtToPrint);
        txtToPrint->setFocus();
    } else {
        cmdOkay->setFocus();
    }
    NotesAtActivation = notesText();
    // From here on a deactivation counts as leaving the editor and runs cmdOkay_Click.
    ExitDone = false;
    keepAccepted();
    showRoomLeft();
}

// Moving to another window closes the editor as the exit button does, changes included. ExitDone
// keeps an exit already made from running twice, and the demonstration may switch windows without
// closing the notes.
void frmMoreInfo::Form_Deactivate()
{
    if (!ExitDone && !windows_.DemoRunning())
        cmdOkay_Click();
}

// Asks whether the new text may stand. A call sheet accepts it and is marked as edited; another
// caller decides through AcceptChange, which gets both parts joined. With neither, okay keeps the
// value passed in, which is false in both change handlers, so the text is put back.
void frmMoreInfo::ReactToChange(bool& okay)
{
    if (callingCallsheet()) {
        okay = true;
        windows_.page.CallsheetEdited = true;
    } else if (AcceptChange) {
        okay = AcceptChange(PrefixInBrackets(toPrintText(), notesText()));
    }
}

// Measures the printed part as one long line: line breaks become blanks, so "ab" above "cd" is
// measured as "ab cd". The box's own text is used, not the stored form, so that no CR is measured.
double frmMoreInfo::printedWidth() const
{
    CanvasFont font;
    font.name = notesBox_.FontName.isEmpty() ? WindowFontName : notesBox_.FontName;
    font.size = notesBox_.FontSize > 0 ? notesBox_.FontSize : WindowFontSize;
    font.bold = false;
    QString line = txtToPrint->toPlainText();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetricsF(twipsFont(font)).horizontalAdvance(line);
}

void frmMoreInfo::ShowPercentUsed()
{
    setCaption(PercentUsedCaption(printedWidth(), PrintCapacity));
}

// Records texts and caret places as the state withinLimits returns to. It must run after each
// change that stands, or the next refusal would take back more than the last key.
void frmMoreInfo::keepAccepted()
{
    acceptedToPrint_ = toPrintText();
    acceptedNotes_ = notesText();
    acceptedToPrintCaret_ = txtToPrint->textCursor().position();
    acceptedNotesCaret_ = txtNotes->textCursor().position();
}

// Checks the text just typed against the length limit of the notes and the room in the call
// sheet's slot. On false the box already holds its last accepted text again, and the change
// handler has nothing more to do.
bool frmMoreInfo::withinLimits(QPlainTextEdit* box)
{
    const QString notes = notesText();
    // Notes already over the limit may still be shortened, as only growth beyond the accepted text
    // is refused.
    const bool tooLong = box == txtNotes && notes.size() > MoreInfoNotesMaxLength
                         && notes.size() > acceptedNotes_.size();
    bool overflow = false;
    if (frmCallSheet* callsheet = callingCallsheet()) {
        const CallsheetWindowContent content = ContentOfCallsheetWindow(windows_, callsheet->number());
        // The notes share the slot with the rest of the sheet, so the room is worked out from the
        // window's whole content and may be negative. If the accepted text leaves -5, a change to
        // -8 is refused, while -5 and -3 pass.
        const int room = CallsheetSlotRoomLeft(content, PrefixInBrackets(toPrintText(), notes));
        // A change that leaves the sheet too big is refused unless it makes it smaller.
        overflow = room < 0
                   && room < CallsheetSlotRoomLeft(content, PrefixInBrackets(acceptedToPrint_, acceptedNotes_));
    }
    if (!tooLong && !overflow)
        return true;
    loading() = true;
    const bool notesBox = box == txtNotes;
    setBoxText(box, notesBox ? acceptedNotes_ : acceptedToPrint_);
    QTextCursor cursor = box->textCursor();
    // setPosition takes no place beyond the end of the text, so the remembered caret is held to
    // its length.
    cursor.setPosition(qMin(notesBox ? acceptedNotesCaret_ : acceptedToPrintCaret_,
                            int(box->toPlainText().size())));
    box->setTextCursor(cursor);
    loading() = false;
    // Said only once the box is restored and the flag lowered. Notes that are merely too long are
    // put back without a message.
    if (overflow)
        windows_.station().env.dialogs->tell(SlotFullText);
    return false;
}

// The line is shown for call sheets only. A negative room appears as 0, and the second sentence is
// added when the joined text is longer than a job can keep.
void frmMoreInfo::showRoomLeft()
{
    frmCallSheet* callsheet = callingCallsheet();
    lblRoom->setVisible(callsheet != nullptr);
    if (!callsheet)
        return;
    const QString text = PrefixInBrackets(toPrintText(), notesText());
    const int room = CallsheetSlotRoomLeft(ContentOfCallsheetWindow(windows_, callsheet->number()), text);
    QString shown = QStringLiteral("Room left on this callsheet: %1 characters.").arg(qMax(room, 0));
    if (text.size() > JobMoreInfoLength)
        shown += QStringLiteral("  A job made from it keeps only the first %1 characters of these notes.")
                     .arg(JobMoreInfoLength);
    lblRoom->setText(shown);
}

void frmMoreInfo::txtNotes_Change()
{
    // The flag is tested first, so that text written by the program is not measured. A refused
    // change ends here, with the box already restored.
    if (loading() || !withinLimits(txtNotes))
        return;
    bool okay = false;
    ReactToChange(okay);
    if (okay) {
        cmdOkay->setText(ExitWithChangesCaption);
        cmdUndo->setEnabled(true);
        if (!notesText().isEmpty())
            cmdDelete->setEnabled(true);
    } else {
        loading() = true;
        // A caller that does not accept the change gets back the notes as they were before any
        // stamp.
        setBoxText(txtNotes, NotesBeforeStamp);
        loading() = false;
    }
    // Runs on both paths, so that the remembered state matches the box whether the change stood or
    // was undone.
    keepAccepted();
    showRoomLeft();
}

// Works as txtNotes_Change does, but shows the share of the invoice's notes box used in the
// caption, and goes back to ToPrintAtActivation when refused.
void frmMoreInfo::txtToPrint_Change()
{
    if (loading() || !withinLimits(txtToPrint))
        return;
    bool okay = false;
    ReactToChange(okay);
    if (okay) {
        cmdUndo->setEnabled(true);
        ShowPercentUsed();
    } else {
        loading() = true;
        setBoxText(txtToPrint, ToPrintAtActivation);
        loading() = false;
    }
    keepAccepted();
    showRoomLeft();
}

void frmMoreInfo::txtToPrint_GotFocus()
{
    // The printed part is typed in capitals: Form_KeyPress follows the program's Caps Lock state,
    // which this switches on and txtNotes_GotFocus switches off.
    if (windows_.actions.SetCapsLock)
        windows_.actions.SetCapsLock(true);
    ShowPercentUsed();
}

void frmMoreInfo::txtNotes_GotFocus()
{
    setCaption(BaseCaption);
    if (windows_.actions.SetCapsLock)
        windows_.actions.SetCapsLock(false);
}

void frmMoreInfo::txtNotes_MouseDown()
{
    setCaption(BaseCaption);
    if (caller() == Caller::CurrentJobs)
        windows_.station().env.dialogs->tell(AuxiliaryNotesAdvice, Icon::Information, AdviceTitle);
}

void frmMoreInfo::cmdOkay_GotFocus()
{
    setCaption(BaseCaption);
}

// Ends the editing for the button, for Escape and for a deactivation. Without a change both boxes
// return to their starting texts, which also removes the stamp; with one, the joined notes go to
// the call sheet window or through ReturnText.
void frmMoreInfo::cmdOkay_Click()
{
    const bool changed = cmdUndo->isEnabled();
    loading() = true;
    if (changed) {
        // A stamp with nothing typed after it is not kept.
        if (notesText().compare(NotesAtActivation, Qt::CaseInsensitive) == 0)
            setBoxText(txtNotes, NotesBeforeStamp);
    } else {
        setBoxText(txtNotes, NotesBeforeStamp);
        setBoxText(txtToPrint, ToPrintAtActivation);
    }
    loading() = false;

    frmCallSheet* callsheet = callingCallsheet();
    // Unchanged notes are not written back at all. For a call sheet the text goes into its window,
    // and saving it is left to the edited flag raised by the change.
    if (changed && callsheet)
        callsheet->strMoreInfo = PrefixInBrackets(toPrintText(), notesText());
    else if (changed && ReturnText)
        ReturnText(PrefixInBrackets(toPrintText(), notesText()));
    // Blanks alone in the printed part count as empty here, while any character in the notes part
    // gives "Yes".
    if (callsheet)
        callsheet->cmdMoreInfo->setText(!TrimBlanks(toPrintText()).isEmpty() || !notesText().isEmpty()
                                            ? QStringLiteral("Yes")
                                            : QStringLiteral("Empty"));
    // Set before Hide(), because hiding can deactivate the form, and Form_Deactivate would then
    // run this method again.
    ExitDone = true;
    Hide();
    if (callsheet)
        windows_.giveFocus(callsheet->number());
}

// One press clears one box: the notes as long as they hold more than blanks, otherwise the printed
// part. With both filled it takes two presses, and the button is disabled once nothing but blanks
// is left.
void frmMoreInfo::cmdDelete_Click()
{
    loading() = true;
    if (!TrimBlanks(notesText()).isEmpty())
        txtNotes->clear();
    else
        txtToPrint->clear();
    loading() = false;
    // The change handlers were kept quiet during the clearing, so the undo button, the edited flag
    // and the remembered state are brought up to date here.
    cmdUndo->setEnabled(true);
    if (TrimBlanks(notesText()).isEmpty() && TrimBlanks(toPrintText()).isEmpty())
        cmdDelete->setEnabled(false);
    if (callingCallsheet()) {
        txtNotes->setFocus();
        windows_.page.CallsheetEdited = true;
    } else {
        cmdOkay->setFocus();
    }
    keepAccepted();
    showRoomLeft();
}

// Returns to the texts of the last activation. A call sheet keeps its stamp, since typing goes on
// after it; other callers got none. Disabling the undo button makes cmdOkay_Click treat the notes
// as unchanged.
void frmMoreInfo::cmdUndo_Click()
{
    frmCallSheet* callsheet = callingCallsheet();
    loading() = true;
    setBoxText(txtNotes, callsheet ? NotesAtActivation : NotesBeforeStamp);
    setBoxText(txtToPrint, ToPrintAtActivation);
    cmdOkay->setText(ExitCaption);
    cmdUndo->setEnabled(false);
    loading() = false;
    cmdDelete->setEnabled(!TrimBlanks(notesText()).isEmpty() || !TrimBlanks(toPrintText()).isEmpty());
    if (callsheet) {
        txtNotes->setFocus();
        caretToEnd(txtNotes);
    } else {
        cmdOkay->setFocus();
    }
    keepAccepted();
    showRoomLeft();
}

void frmMoreInfo::Form_KeyDown(int& KeyCode, int Shift)
{
    // Escape leaves as the exit button does, so it keeps changes and does not discard them.
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdOkay_Click();
    }
}

void frmMoreInfo::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 27) {
        KeyAscii = 0;
        return;
    }
    // The program's Caps Lock state: on in the printed part, off in the notes.
    if (ProgramKeyboardState().UpperCaseEntry() && KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii = KeyAscii - 'a' + 'A';
}

// Finds the notes form belonging to this window set or makes it on first use. The invoice's notes
// box is read when the form is made, so the print capacity stays the same for as long as that form
// is reused.
frmMoreInfo& MoreInfoFormOf(CallsheetWindowSet& windows)
{
    for (Form* form : Form::loadedForms())
        if (auto* notes = qobject_cast<frmMoreInfo*>(form); notes && &notes->windowSet() == &windows)
            return *notes;
    auto* notes = new frmMoreInfo(windows, ReadInvoiceNotesBox(windows.station()));
    QMdiSubWindow* sub = windows.main().mdiArea()->addSubWindow(notes, Qt::SubWindow | Qt::CustomizeWindowHint
                                                                           | Qt::WindowTitleHint);
    sub->setObjectName(QStringLiteral("frmMoreInfo_frame"));
    sub->setOption(QMdiSubWindow::RubberBandMove, false);
    // Fixed in its place: the frame offers no moving, sizing or closing.
    sub->setSystemMenu(nullptr);
    notes->setTwipsGeometry(0, 0, FormWidth, FormHeight);
    // Kept out of sight until LoadWithRequest has filled it and shows it.
    notes->Hide();
    return *notes;
}

void OpenCallsheetNotes(frmCallSheet& window)
{
    // Events still waiting are handled first, so that an edit among them can raise CallsheetEdited
    // before it is tested below.
    QApplication::processEvents();
    CallsheetWindowSet& windows = window.windowSet();
    if (windows.page.CallsheetEdited)
        windows.saveEdits();
    RequestCallsheetNotes(window);
}

// Opens the editor without saving the sheet first. The number is taken from the end of the
// window's caption: one ending in "12" gives "Additional Notes on Callsheet # 12".
void RequestCallsheetNotes(frmCallSheet& window)
{
    MoreInfoFormOf(window.windowSet())
        .LoadWithRequest(&window, window.strMoreInfo, QStringLiteral("Callsheet # ") + GetLastWord(window.caption()));
}

// Hides the editor without cmdOkay_Click, so whatever is in the boxes does not reach the call
// sheet. The form stays loaded, and MoreInfoFormOf finds it again for the next request.
void PutAwayNotesEditor(CallsheetWindowSet& windows)
{
    for (Form* form : Form::loadedForms()) {
        auto* notes = qobject_cast<frmMoreInfo*>(form);
        if (!notes || &notes->windowSet() != &windows)
            continue;
        // Done with, so that no later deactivation writes the notes back either.
        notes->ExitDone = true;
        notes->DemoMoreInfoShown = false;
        notes->Hide();
    }
}

} // namespace wf
