#pragma once

#include "files/cstmrdbsindex.h"
#include "jobs/jobsearch.h"
#include "jobs/loadedjob.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QColor>
#include <QPointer>

#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace wf {

struct ScheduleRequestJob;

class Station;
class TextBox;
class MainWindow;
class frmWipArcRvw;

// A status box of the JobsCurrent window: pressing and releasing it with the mouse
// is the only way its tick changes, through the window's status rules.
class StatusBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

// The JobsCurrent window ("Work in Progress"): one job of WipFile at a time, its texts,
// status, origin, more-info notes and history; stepping through the slots, the find
// options and the customer-database matches of the shown job. The loaded job, its
// snapshot and its save are Loaded's (LoadedJob); the boxes are copied into it before
// every save.
class frmWipReview : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 14505;
    static constexpr int FormHeight = 5910;
    static constexpr int LoadTop = 3960;

    frmWipReview(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmWipReview() override;

    // RcrdNmbr, InvNmbr, RcrdChngd, strMoreInfo, UisNmbr, RcrdCount and the snapshot.
    LoadedJob Loaded;

    // Another form asks for a job by its number: the window shows and looks it up
    // (an unknown number is passed over without a word).
    void RequestJob(qint32 number);
    qint32 requestedJob() const { return lblComm; }
    // The request has been served: later activations show the window as it is.
    void clearRequest() { lblComm = 0; }
    // F7, the menu item and the toolbar button: the window shows, the shown job read
    // again (pending edits saved first), or the newest job when none is shown.
    void ShowForKey();
    // An archived job (-pointer) is shown by the JobsArchived form, placed for the
    // calling form, taking the focus or leaving it where it is (the match list keeps
    // it); until one is installed an archived job is only a beep.
    std::function<void(Form& caller, qint32 archivedNumber, bool takeFocus)> showArchivedJob;

    // The archive run of the whole file, with its two questions unless the nightly
    // auto-archive presses the button (ArchivingInProgress).
    void cmdArchive_Click();
    void ArchiveJobRecords(bool& updateFailed);

    void LoadRecord(bool AvoidGettingFocus);
    LoadedJob::SaveResult RecordChanges();
    void StepRecord(int direction);
    void ShowStatus(int code);
    qint16 StatusFromCheckBoxes() const;
    bool OkayToChangeStatus(int pressed);
    void DoFlipFlop();
    bool IsMyRecordChanged();
    void LoadUisInfo();
    void DbaseCheck(int indexFile, const QString& Trgt, bool CntrlVsblty);
    void FindTelNmbr(const QString& TelTrgt);
    void FindJobsByName(const QString& pattern);
    void FindJobsByAddress(const QString& pattern);
    void FindJobsByPoNumber(const QString& pattern);
    void FindJobByInvoice(qint32 number);
    void ClearFindOptions();

    // Ctrl+Shift+Alt+P: marks a range of jobs as recorded to the sales journal after
    // its questions and the manager password.
    void MarkItemsAsSalesRecorded();
    // The actions of the frame "Potential actions, this record:".
    void optUisConnection_Click();
    void optAppnd_Click();
    void optScheduling_Click();
    void optPrint_Click();
    // "o&Rder parts": the parts request window makes a new request for the shown job.
    void optPartOrder_Click();
    // A funds receipt for the job shown, through the funds window's new item.
    void optFundsReceipt_Click();
    // A right click on Frame3: the shown job takes a new invoice number.
    void ChangeInvoiceNumber();
    // Alt-F11: a new problem-customer advisory from the shown job.
    void ShowNewProblemCustomer();
    // The tab position of a control as the key rules count it (1000 for one without).
    int tabPositionOf(const QWidget* control) const;

    // The change watch (every second) and the autosave (every 30 seconds), run while
    // the window shows.
    void Timer1_Timer();
    void Timer2_Timer();

    void Form_Activate() override;
    void Form_Deactivate() override;

    // The job boxes.
    TextBox* txtCstmrNm = nullptr;
    TextBox* txtCstmrAddrs = nullptr;
    TextBox* txtCstmrCty = nullptr;
    TextBox* txtCstmrTel1 = nullptr;
    TextBox* txtCstmrTel2 = nullptr;
    TextBox* txtLctnNm = nullptr;
    TextBox* txtLctnAddrs = nullptr;
    TextBox* txtLctnCty = nullptr;
    TextBox* txtLctnTel1 = nullptr;
    TextBox* txtLctnTel2 = nullptr;
    TextBox* txtApplTp = nullptr;
    TextBox* txtApplMk = nullptr;
    TextBox* txtAppmnt = nullptr;
    TextBox* txtDscrptn = nullptr;
    ControlArray<TextBox> txtTelSffx;  // 3, 4, 8, 9
    QGroupBox* Frame3 = nullptr;
    QLabel* lblOrgnDsk = nullptr;
    QLabel* lblOrgnDt = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdMoreInfo = nullptr;
    QGroupBox* Frame1 = nullptr;
    StatusBox* chkSchdl = nullptr;
    StatusBox* chkSchdld = nullptr;
    StatusBox* chkDsptchd = nullptr;
    StatusBox* chkWtngTch = nullptr;
    StatusBox* chkWtngPrts = nullptr;
    StatusBox* chkAuthoPndng = nullptr;
    StatusBox* chkOthr = nullptr;
    StatusBox* chkCmpltd = nullptr;
    StatusBox* chkRcrdd = nullptr;
    StatusBox* chkDelete = nullptr;
    QFrame* Image1 = nullptr;
    TextBox* txtHistory = nullptr;
    QListWidget* lstDbase = nullptr;
    QFrame* pctControls = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optFndInv = nullptr;
    QRadioButton* optFndNm = nullptr;
    QRadioButton* optFndAddrs = nullptr;
    QRadioButton* optFindTel = nullptr;
    QRadioButton* optFndPO = nullptr;
    QLabel* lblInform = nullptr;
    QLineEdit* txtEnter = nullptr;
    QPushButton* cmdSrch = nullptr;
    QLabel* lblInstrct = nullptr;
    QListWidget* lstSlctUIS = nullptr;
    QGroupBox* frmActions = nullptr;
    QRadioButton* optUisConnection = nullptr;
    QRadioButton* optFundsReceipt = nullptr;
    QRadioButton* optPartOrder = nullptr;
    QRadioButton* optAppnd = nullptr;
    QRadioButton* optScheduling = nullptr;
    QRadioButton* optPrint = nullptr;
    QPushButton* cmdArchive = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* LnUIS = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // The unit links of the shown job (at most five).
    qint16 UisCount = 0;
    std::array<qint32, 5> UisList{};
    // Caller flags of a request by number.
    bool OpenedForReport = false;
    bool OpenedForMap = false;
    bool OpenedFromOther = false;
    // The search state.
    QString SrchSgmnt;
    qint64 SrchStart = 0;
    qint64 SrchRcrd = 0;
    bool StopSrch = false;
    bool SrchBusy = false;
    // What the customer-database list's lines stand for.
    CustomerMatchMemory DbaseMatches;

    // The ten status boxes in the order of their statuses 1 to 9, then "Other".
    std::array<StatusBox*, 10> statusBoxes() const;
    // The eight name, address and telephone boxes, in the order F1 probes them.
    std::array<TextBox*, 8> searchBoxes() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    // The background of the job's boxes, and of the history box out of focus.
    static inline const QColor JobBoxBack{0xC0, 0xC0, 0xC0};

    void buildControls();
    void buildJobBoxes();
    void buildStatusBoxes();
    void buildControlsArea();
    void showLoadedJob(bool AvoidGettingFocus);
    // The boxes emptied and the controls area disabled: the file holds no job.
    void showNoJob();
    // The JobsArchived form while it is showing, else nothing.
    frmWipArcRvw* archiveFormShowing() const;
    // Activation with no job loaded here: the current job the JobsArchived form shows
    // on request is loaded (false when it shows none).
    bool loadSlotShownByArchive();
    // The one-second watch is showing the job again after a change elsewhere.
    bool watchReload_ = false;
    void collectBoxes();
    void runActivation();
    // Saves the shown job's unsaved edits; false when the save was refused (the edits stay).
    bool savePending();
    void markChanged();
    void statusBox_MouseDown(int code);
    void statusBox_MouseUp(int code);
    void cmdMoreInfo_Click();
    void cmdExit_Click();
    void findOption_Click(QRadioButton* option);
    void txtEnter_Change();
    void txtEnter_KeyDown(int& KeyCode, int Shift);
    void cmdSrch_Click();
    bool BeginSearchStep();
    void ShowFoundItem();
    void OfferNextItem();
    void ReportNoMoreItems();
    void ReportNotFound();
    void runPatternSearch(JobSearchKind kind, const QString& pattern);
    void searchCustomerDbase();
    void lstDbase_Click();
    void searchBox_Click(TextBox* box);
    void txtHistory_Change();
    void txtHistory_LostFocus();
    void txtAppmnt_Change();
    void telephone_DblClick(TextBox* box);
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_MouseDown(int Button, double X, double Y);
    bool letterHotKey(int& KeyCode, int Shift);
    bool beginAction();
    // beginAction, and a beep (false) when no job is shown.
    bool beginShownJobAction();
    // Appends a line to the history of the job shown now, while this window still shows
    // it (false otherwise), and marks the job changed.
    std::function<bool(const QString&)> historyLineBack();
    void showAddressOnMap(bool location);
    void lstSlctUIS_Click();
    bool isActiveChild() const;
    int indexFileOf(const TextBox* box) const;
    QRadioButton* chosenFindOption() const;

    MainWindow& main_;
    Station& station_;
    qint32 lblComm = 0;
    bool moreInfoReturn_ = false;
    // The character of a letter the key handler acted on goes nowhere.
    bool swallowChar_ = false;
    bool statusPressed_ = false;
    // A save of the shown job is under way.
    bool recording_ = false;
    bool timerBusy_ = false;
    bool disabledForEmptyFile_ = false;
    // F7 is opening the window: the activation counts no job as loaded here, and
    // whether it took over the JobsArchived form's job.
    bool keyOpening_ = false;
    bool archiveSlotTaken_ = false;
    int activations_ = 0;
    QString pressedCaption_;
};

// The JobsCurrent window of the main window, made on first use.
frmWipReview& WipReviewFormOf(MainWindow& main, Station& station);

// Shows a job by its number: a current job in the JobsCurrent window, an archived one
// through the window's JobsArchived hook. False, with nothing shown or said, when the
// job is found nowhere.
bool ShowJobByInvoice(MainWindow& main, Station& station, qint32 jobNumber, Form* caller);

// The job the window shows, as its boxes stand now, for a schedule list request.
ScheduleRequestJob ScheduleRequestJobOf(const frmWipReview& review);

// F7, the F7 toolbar button and the menu item mnuWIPRvw open the window.
void InstallWipReview(MainWindow& main, Station& station);

} // namespace wf
