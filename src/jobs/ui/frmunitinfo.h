#pragma once

#include "jobs/unitdb.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wf {

class Station;
class TextBox;
class MainWindow;
class frmWipReport;
class frmWipReview;

// What the sheet was opened for, kept by the sheet itself: the call sheet window or
// the job (with the JobsCurrent window that showed it). Okay and Sever act on these,
// never on whatever another window has loaded since.
struct UnitSheetCaller {
    QPointer<Form> callsheet;           // "Callsheet": one of the page's call sheet windows
    int callsheetNumber = 0;            // the call sheet window's number, 1 to 4
    QPointer<frmWipReview> review;      // the job contexts
    QPointer<frmWipReport> report;      // "Job ": the post-dispatch report that opened it
    qint32 jobNumber = 0;               // the job the links are made for
};

// The Unit Info Sheet: one unit of the unit database at a time; creating, finding,
// browsing, editing and deleting units, listing their jobs, and linking the shown
// unit to the job or call sheet that opened it, replacing or severing that link.
class frmUnitInfo : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 12600;
    static constexpr int FormHeight = 3300;

    frmUnitInfo(MainWindow& main, Station& station, UnitSheetCaller caller, QWidget* parent = nullptr);
    ~frmUnitInfo() override;

    QString CalledBy;
    qint32 CalledNmbr = 0;

    void BoxesCleared();
    void ButtonsEnabled(bool cmdNew, bool cmdFnd, bool cmdShw, bool cmdEdt, bool cmdNdo, bool cmdSv, bool cmdDlt,
                        bool cmdSvr, bool cmdOK);
    bool EnoughToSave() const;
    QString GetNextPseudoNmbr();
    void BoxesEnabled(bool LckOrNt);
    void BoxesColor(int NewColor);
    void UpdateButtonsToTextChange();
    QString FindMatch(QComboBox* MyControl, const QString& Trgt) const;
    // Shows the unit the sheet stands on (shownUnit()).
    void LoadRecord();

    void MarkEntryChanged();
    bool SaveUnitEntry();
    bool IsTextInList(QComboBox* box) const;
    void AddTextToList(QComboBox* box);
    void CompleteFromList(QComboBox* box);

    // The opening step: the start state, the submitted unit, or its dead link.
    void OpeningStep();
    void Form_Activate() override;

    qint32 shownUnit() const { return shownId_; }
    bool entryChanged() const { return EntryChanged; }
    bool saveDeclined() const { return SaveDeclined; }
    int backColorOf(const QWidget* box) const;
    UnitInfoDatabase& database() { return db_; }

    QLabel* lblID = nullptr;
    QComboBox* cboType = nullptr;
    QComboBox* cboMake = nullptr;
    QLineEdit* txtMdl = nullptr;
    QLineEdit* txtSrl = nullptr;
    QLineEdit* txtOthr = nullptr;
    QLineEdit* txtPrchsDt = nullptr;
    QComboBox* cboDealer = nullptr;
    QLabel* lblGetPseudoNmbr = nullptr;
    QListWidget* cboFindItem = nullptr;
    QPushButton* cmdMakeNew = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdShowJobs = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSever = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdOkay = nullptr;

    void cmdMakeNew_Click();
    void cmdFind_Click();
    void cmdShowJobs_Click();
    void cmdEdit_Click();
    void cmdUndo_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdSever_Click();
    void cmdExit_Click();
    void cmdOkay_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void Form_Unload(int& Cancel) override;

private:
    enum class Completion { None, OwnChange, Inserted };

    void buildControls();
    void wireEvents();
    void fillLists();
    bool isJobContext() const;
    // Box n of the call sheet window the sheet was opened for; nullptr when none.
    TextBox* callsheetBox(int n) const;
    bool isNewEntry() const;
    bool boxesOpen() const;
    void setBack(QWidget* box, int colour);
    void showPosition(int position);
    void ReturnToShownUnit();
    QList<qint32> linkedJobs();
    QString jobLines(const QList<qint32>& jobs) const;
    void txtSrl_Change();
    void txtSrl_KeyDown(int& KeyCode, int Shift);
    void cboType_KeyPress(int& KeyAscii);
    void cboFindItem_Pick();
    void Form_KeyDown(int& KeyCode, int Shift);
    void pageMove(int direction, bool toEnd);
    void fillFromCaller();
    void tellStoreError(const UnitDbError& error);
    void closeSheet();

    MainWindow& main_;
    Station& station_;
    UnitSheetCaller caller_;
    UnitInfoDatabase db_;
    qint32 shownId_ = 0;
    bool EntryChanged = false;
    bool FillingBoxes = false;
    bool UnitShown = false;
    bool SaveDeclined = false;
    bool shownOnce_ = false;
    bool inOwnDialog_ = false;
    Completion CompletionMode = Completion::None;
    qint16 CompletionLength = 0;
    qint16 LastTextLength = 0;
};

// Opens the unit database and shows the Unit Info Sheet centred on the caller (directly
// below the post-dispatch reporting window), for the context ("Callsheet", "WipRecord",
// "Job " + number, "WipArc") and the unit the caller is linked to (0: none). The job of
// the job contexts is the JobsCurrent window's shown job, or the number after "Job ";
// archiveJob is the archived job's number in context "WipArc". Nothing when the
// database cannot be opened.
frmUnitInfo* ShowUnitInfoForRequest(MainWindow& main, Station& station, Form& callingWindow, const QString& context,
                                    qint32 unitNumber, qint32 archiveJob = 0);

} // namespace wf
