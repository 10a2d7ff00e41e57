#pragma once

#include "callsheets/moreinfo.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;

// The more-info notes editor, a child of the main window: the extra notes printed on
// the invoice above, the auxiliary notes kept for the office below. Made at its first
// request and afterwards only shown and hidden; Exit (also Escape, or leaving the
// window) writes the text back to the form that asked for it.
class frmMoreInfo : public Form {
    Q_OBJECT
public:
    frmMoreInfo(CallsheetWindowSet& windows, const InvoiceNotesBoxSize& notesBox, QWidget* parent = nullptr);

    // Shows the window for the more-info text of the calling form; the description
    // names the item ("Callsheet # " and the sheet number).
    void LoadWithRequest(Form* callingForm, const QString& text, const QString& description);
    // Called on every change of the two boxes: okay when the change may stand.
    void ReactToChange(bool& okay);
    // Shows in the caption how much of the invoice's notes space the printed part fills.
    void ShowPercentUsed();

    void Form_Activate() override;
    void Form_Deactivate() override;

    CallsheetWindowSet& windowSet() const { return windows_; }

    // The boxes' texts as stored: line breaks as carriage return and line feed.
    QString toPrintText() const;
    QString notesText() const;

    QPointer<Form> CallingForm;
    // A calling form that is no call sheet: whether a change to the would-be text may
    // stand (the caller marks itself changed), and where the edited text goes back
    // to on Exit. Each request sets them anew after LoadWithRequest; without them the
    // text is only shown.
    std::function<bool(const QString& text)> AcceptChange;
    std::function<void(const QString& text)> ReturnText;
    QFrame* Shape1 = nullptr;
    QLabel* lblToPrint = nullptr;
    QPlainTextEdit* txtToPrint = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    // The room a call sheet's slot leaves, and whether a job would keep it all.
    QLabel* lblRoom = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdOkay = nullptr;

    QString NotesBeforeStamp;
    QString ToPrintAtActivation;
    QString NotesAtActivation;
    qint32 PrintCapacity = 0;
    QString BaseCaption;
    bool ExitDone = true;
    // Set by the demonstration when the next activation is to run its steps.
    bool DemoMoreInfoShown = false;

private:
    // Who asked for the notes: a call sheet, the current-job window, the job view or
    // another form.
    enum class Caller { Callsheet, CurrentJobs, JobView, Other };
    Caller caller() const;
    void buildControls();
    frmCallSheet* callingCallsheet() const;
    bool& loading() const;
    void setBoxText(QPlainTextEdit* box, const QString& storedText);
    void caretToEnd(QPlainTextEdit* box);
    // The limits of a call sheet's notes: false (the box put back as it was before
    // the change) when the change makes the notes too long or the sheet too big.
    bool withinLimits(QPlainTextEdit* box);
    void keepAccepted();
    void showRoomLeft();
    double printedWidth() const;

    void txtNotes_Change();
    void txtToPrint_Change();
    void txtToPrint_GotFocus();
    void txtNotes_GotFocus();
    void txtNotes_MouseDown();
    void cmdOkay_GotFocus();
    void cmdOkay_Click();
    void cmdDelete_Click();
    void cmdUndo_Click();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);

    CallsheetWindowSet& windows_;
    InvoiceNotesBoxSize notesBox_;
    // The boxes as they stood after the last change that was let stand.
    QString acceptedToPrint_;
    QString acceptedNotes_;
    int acceptedToPrintCaret_ = 0;
    int acceptedNotesCaret_ = 0;
};

// The notes editor of the main window the call sheets belong to, made on first use.
frmMoreInfo& MoreInfoFormOf(CallsheetWindowSet& windows);

// Alt-M and the more-info button: saves the sheet's edits, then opens the notes
// editor on the window's more-info text.
void OpenCallsheetNotes(frmCallSheet& window);
// Opens the notes editor on the window's more-info text, "Callsheet # " and the last
// word of its caption naming it; nothing is saved first.
void RequestCallsheetNotes(frmCallSheet& window);
// After a stopped demonstration: the editor hidden without writing its notes back to
// the calling window.
void PutAwayNotesEditor(CallsheetWindowSet& windows);

} // namespace wf
