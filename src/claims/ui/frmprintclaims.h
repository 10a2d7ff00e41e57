#pragma once

#include "claims/formgathering.h"
#include "claims/formprint.h"
#include "claims/forminstructions.h"
#include "platform/ui/form.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace wf {

class Canvas;
struct ClaimFormBoxes;
class MainWindow;
class Station;
class TextBox;

// The finished-forms window ("Setup for Finished-Forms Documents"): a form type is
// chosen, its definition file built on the grey drawing surface, and one invoice's job
// handed over from the job windows. The elements of a form live in six indexed arrays
// on the surface; element 0 of each always exists, the others are made by a build and
// destroyed by the next.
class frmPrintClaims : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 12495;
    static constexpr int FormHeight = Form::DesignHeight - 1000;
    static constexpr qint64 SurfaceGrey = 0xE0E0E0;

    frmPrintClaims(MainWindow& main, Station& station, QWidget* parent = nullptr);

    // A job handed over by a job window: its file ("CurrentWip" or "ArchivedWip"), its
    // record number there and the caller's copy of the job, whose invoice number goes
    // into the invoice box. Choosing a form type then gathers that job.
    void LoadItemFromOutside(const QString& source, qint32 recordNumber, JobPrintSource job);
    // The Load Item command: the item of the invoice box from one of its saved layouts
    // or from fresh data.
    void cmdLoadItem_Click();
    // Fills the form shown with the gathered values of the job (its own copy), from
    // the file the source names; false, with nothing filled, when the edits shown
    // could not be saved first.
    bool GetVariablesAndLoadToForm(const QString& source, JobPrintSource job);
    // Builds the form of a definition file on the surface; false (the form shown kept)
    // when the file is missing.
    bool LoadFormInstructions(const QString& path);
    void SetButtonVisibility(bool loadItem, bool showWip, bool print, bool transmit);
    void SetScrollBarProperties();
    // The form-type choice: 0 Generic, 1 Custom, 2 Narda.
    void optSelectForm_Click(int index);
    // Shows the window with the focus.
    void ShowForKey();

    // Writes a plain box's or a parts cell's text and runs its change rules, only when
    // the text differs from what the box holds; the rules' own writes come back through
    // here, nested, until nothing changes any more.
    void SetBoxText(ElementKind kind, int index, const QString& text);
    // Ticks, clears or greys a check box and runs the check-box rule, only on a change.
    void SetCheckState(int index, int state);
    // Saves the boxes and check boxes shown to the item's saved layout in the claims
    // folder; false when nothing could be saved (LayoutChanged then stays set).
    bool SaveLayout();
    // The saved layout's file for the invoice text and the type shown.
    QString SavedLayoutPath(const QString& invoiceText) const;
    // Puts a saved layout on the form built; false (the defect told) when the file
    // could not be read whole. Elements the file does not reach keep their texts.
    bool ReadLayoutFile(const QString& path);

    // The Print command: a changed layout saved, the sales-journal recording offered,
    // the printer asked for ("Abort" prints nothing), then every frame, shown box,
    // marked check box and the logo drawn where they stand on the form, and the
    // document ended; a printer that cannot be opened or finish is told.
    void cmdPrint_Click();
    // Prints one plain, multi-line or parts box at its own place and font.
    void PrintSameAsTextBox(Canvas& printer, const QWidget* box) const;
    // Offers to record the item's job to the sales journal as a billed sale, in an
    // installation that does so (formsalesentry.h).
    void RecordToSalesJournalIfApplicable();

    // The Transmit command: a changed layout saved, the sales-journal recording
    // offered, the visit times cut to their first word and checked, the processor
    // asked for, the claim file chosen (new or added to) and the processor's records
    // written to it; a failed write is told with the file's name.
    void cmdTransmit_Click();
    // The boxes of the form shown as the claim writers read them.
    ClaimFormBoxes claimBoxes() const;

    // The window members the subsystem's parts share.
    QString JobSource;
    QString FormTypeName;
    QString TransmitLine;
    qint32 JobRecordNumber = 0;
    qint32 LoadedInvoiceNumber = 0;
    // The invoice text the item shown was loaded with: its edits are saved under it,
    // whatever the invoice box holds since. Empty while no item is loaded.
    QString LoadedInvoiceText;
    qint16 PartsRows = 0;
    bool LoadingForm = false;
    bool RecordedTotalsWarning = false;
    bool LayoutChanged = false;
    bool LoadingItem = false;
    bool HandlingEdited = false;
    bool AlreadyRecordedToJournal = false;
    SumRange Sums;
    TaggedBoxIndexes TaggedBoxIndex;
    bool HasTtldPartsBox = false;
    double SaleMerch = 0, SaleParts = 0, SaleSCall = 0, SaleLabor = 0, SaleTotal = 0;

    QGroupBox* Frame1 = nullptr;
    ControlArray<QRadioButton> optSelectForm;
    QGroupBox* frmInvNmbr = nullptr;
    QLineEdit* txtInvTrgt = nullptr;
    QPushButton* cmdExplain = nullptr;
    QLabel* lblGathering = nullptr;
    QPushButton* cmdLoadItem = nullptr;
    QPushButton* cmdShowWip = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdTransmit = nullptr;
    QPushButton* cmdExit = nullptr;
    QScrollBar* vscForm = nullptr;
    QWidget* pctForm = nullptr;
    QLabel* pctLogo = nullptr;
    ControlArray<QLineEdit> txtMaytagExtras;
    ControlArray<QLabel> lblMaytagExtras;

    ControlArray<QGroupBox> frmLabel;
    ControlArray<QLineEdit> txtBox;
    ControlArray<QLineEdit> txtParts;
    ControlArray<TextBox> txtMulti;
    ControlArray<QCheckBox> chkType;
    ControlArray<QLabel> Label;

    // An element's tag as its definition gave it.
    static QString Tag(const QWidget* element);

    // The deepest nesting of change rules the last edit reached, and whether the depth
    // guard had to stop a cascade that did not come to rest.
    int CascadeDepthReached = 0;
    bool CascadeStopped = false;

protected:
    // By the close box: Exit's save first; the window stays when the save failed.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildControls();
    // Saves a changed layout before the window closes: false when it could not be written.
    bool savedForClosing();
    // The definition's place of an element, kept for printing.
    static void setPrintPlace(QWidget* element, double left, double top, double width, double height);
    FormPrintBox printBoxOf(const QWidget* box) const;
    FormPrintPage printPage() const;
    void Form_KeyDown(int& KeyCode, int Shift);
    void txtInvTrgt_Change();
    void txtInvTrgt_KeyPress(int& KeyAscii);
    void cmdExplain_Click();
    void cmdShowWip_Click();
    void cmdExit_Click();
    void txtBox_Change(int index);
    void txtParts_Change(int index);
    void fillPartsTable(const PartsUsedTable& table);
    void chkType_Click(int index);
    void otherBox_Change();
    // Ties a made element to its change rule.
    void connectElement(QWidget* made, const char* name, int n);
    // Runs one change rule inside the depth guard.
    template <typename Rule>
    void runRule(Rule&& rule);
    // The plain box bearing a tag, or none.
    QLineEdit* taggedBox(qint16 index, const char* tag) const;
    double amountOf(qint16 index, const char* tag) const;
    void setTagged(qint16 index, const char* tag, const QString& text);
    void totalBlock(int index);
    void partsSoldFromHandling();
    void vscForm_Change(int value);
    void removeElements();
    void buildElements(const FormDefinition& definition);
    void setKeyboardOrder(const FormDefinition& definition);
    void reportFailures(const QString& path, const std::vector<FailureNote>& failures);
    // Applies a font, colour and place; a value the element refuses is noted.
    void applyLook(QWidget* element, const ElementLook& look);
    template <typename T>
    T* element(ControlArray<T>& array, int n, const char* name);

    MainWindow& main_;
    Station& station_;
    std::vector<FailureNote> buildFailures_;
    // The invoice a hand-over put into the box, with its job.
    qint32 handedOverInvoice_ = 0;
    std::optional<JobPrintSource> handedOverJob_;
    // Fresh data for the invoice text: the job of the record number known, else the
    // job found by its number; false when there is none (the not-found message told).
    bool loadFreshData(const QString& invoiceText, const QString& source);
    // The job the record number names, checked to hold the invoice.
    std::optional<JobPrintSource> knownJob(const QString& source, qint32 invoice);
    FinishedFormType formType() const;
    void fillBoxes(const FinishedFormValues& values);
    // The surface's height as the definition gave it, in twips.
    double surfaceHeight_ = DefaultSurfaceHeight;
    // How many elements of each kind the form built has (a saved layout's counts).
    int plainCount_ = 0, multiCount_ = 0, partsCount_ = 0, checkCount_ = 0;
    int ruleDepth_ = 0;
    // A save that the user declines (no invoice number given) is no failure; one refused
    // or not written is.
    enum class SaveOutcome { Saved, Declined, Failed };
    SaveOutcome saveLayout();
    // The type choice has saved (or tried to save) the form shown, so the build it starts
    // does not ask again; and whether that save failed.
    bool typeChoiceSaved_ = false;
    bool unloadSaveFailed_ = false;
};

// Whether a form definition's font can be shown: the drawing layer's table maps it or
// the system has it.
bool FontIsResident(const QString& name);

// The window of the main window, made on first use.
frmPrintClaims& PrintClaimsFormOf(MainWindow& main, Station& station);

// Alt-F4 (and Alt with the toolbar's F4) and the menu item mnuFnshdClms open the window.
void InstallClaims(MainWindow& main, Station& station);

} // namespace wf
