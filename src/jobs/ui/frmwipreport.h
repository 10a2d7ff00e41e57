#pragma once

#include "jobs/wipreport.h"
#include "jobs/wipreportparts.h"
#include "platform/ui/form.h"

#include <functional>

class QComboBox;
class QListView;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace wf {

class Station;
class TextBox;
class MainWindow;
class frmWipReview;

// The post-dispatch report window ("Work in Progress, Post-dispatch Reporting"): one
// question at a time about a dispatched visit, each a named step of the step table
// (wipreportsteps.h). The job reported on is shown in the JobsCurrent window, whose
// history box and status boxes the report edits and saves.
class frmWipReport : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 7380;
    static constexpr int TextHeight = 2475;
    static constexpr int FindItemHeight = 5000;
    static constexpr int FindTextHeight = 330;
    static constexpr int WideAnswer = 5550;
    static constexpr int NarrowAnswer = 4695;

    frmWipReport(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmWipReport() override;

    ReportState State;
    // The machine the parts are for; the Unit Info Sheet fills them when it links a unit.
    QString ApplTp, ApplMk, ApplMod, ApplSer;
    // Set when the window loads for the installation whose map set is "OSTRA".
    bool CondensedReports = false;

    // The dispatch map's start of a report on one job; `showMapAgain` is the map's
    // ShowWithReloadedData, run when that report ends (nothing when unset).
    void LoadWithRequest(qint32 jobNumber, std::function<void()> showMapAgain = {});
    // The start from the menu item, Alt-F7 or the technician window.
    void ShowForReports();
    // Ends the present report (its check-off) and starts the next, or goes back to
    // the map for a report the map started.
    void FinishOneThenProceed();
    static QString MakeGoodTimeReference(const QString& text) { return ::wf::MakeGoodTimeReference(text); }

    // The question machinery.
    void AskStep(const QString& step);
    void Query(const QString& prompt, const QString& kind, bool showBackup, bool showQuantity);
    bool FindNextScheduleEntryOfJob();
    void SetJobStatus(int code);
    // The typed answer.
    QString answer() const;

    // What a report records. The appenders are false when the history had no room
    // and the user kept it as it is: the report then stays at its step.
    bool AppendHistory(const QString& text);
    bool AppendHistoryNewLine(const QString& text);
    void ComposeArrivalLine();
    // Every effect a step writes (a history fragment, a parts request, a stock use, a
    // money entry) is told with EffectWritten(step) once written; MayWriteEffect(step)
    // comes first and is false when the step's effect was already written and the
    // user, asked after a Backup over it, does not want it written again.
    bool MayWriteEffect(const char* step);
    void EffectWritten(const char* step);
    bool RecordJobCompleted();
    void FindJobToReport();
    void CheckOffDispatch();
    void cmdExit_Click();

    // The money steps: the payer's name of a receipt (the short name of the job
    // reported on), the receipt's history text and funds journal entry, and the
    // other-needs button (part of the receipt applied to another invoice at
    // MoreMoney, a new call sheet for an additional need at JobDone).
    QString MoneyPayerName();
    bool RecordMoneyCollected();
    void cmdOtherNeeds_Click();
    void ApplyReceiptToOtherInvoice();
    void CreateCallsheetForOtherNeeds();

    // The JobsCurrent window the report works through.
    frmWipReview& review();
    MainWindow& main() const { return main_; }
    Station& station() const { return station_; }

    // The technician window's log-out timer, switched by the report (nothing until
    // the technician window sets it).
    std::function<void(bool on)> SetLogOutTimer;
    // The dispatch map shown again with fresh data, for a report the map started.
    std::function<void()> ShowMapWithReloadedData;

    // The parts group (wipreportparts.cpp). The history text, status and requests of
    // the part just described; false when the report stays at its step.
    bool RecordPartsNeeded();
    // The machine the parts are for, as ApplTp ... ApplSer hold it.
    PartsMachine partsMachine() const { return {ApplTp, ApplMk, ApplMod, ApplSer}; }

    // The stock steps (wipreportstock.cpp): the find list of GetStockItem and its
    // choice, the check that the chosen item is in the named stock (it asks the next
    // step), and the check-off of a confirmed use with its history text.
    void WireStockFindList();
    void cboFndItm_Change();
    void cboFndItm_KeyDown(int& KeyCode, int Shift);
    void cboFndItm_Click();
    void FindStockItemsOnTruck(qint32 stockRecord);
    bool RecordStockUsed();
    bool stockFindListWired_ = false;
    bool stockFindListFilling_ = false;

    void Form_Activate() override;
    void Form_Deactivate() override;
    // The window's height in twips (its frame included).
    void setReportHeight(int twips);

    QLabel* lblQuery = nullptr;
    TextBox* txtEnter = nullptr;
    QPushButton* cmdEnter = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdExit = nullptr;
    QComboBox* cboFndItm = nullptr;
    // The find list's lines, standing open under its text.
    QListView* cboFndItmList = nullptr;
    QLabel* lblQty = nullptr;
    QLineEdit* txtQty = nullptr;
    QScrollBar* Spin1 = nullptr;
    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QRadioButton* opt3 = nullptr;
    QPushButton* cmdOtherNeeds = nullptr;

private:
    void buildControls();
    void setUpKind(const QString& kind);
    void restoreQuestion();
    void closeReport();
    void logOut(bool on);
    void txtEnter_Change();
    void cmdEnter_Click();
    void cmdYes_Click();
    void cmdNo_Click();
    void cmdBack_Click();
    void option_Click(int index);
    void Spin1_Change(int delta);
    void Form_KeyDown(int& KeyCode, int Shift);
    void removeLastTypedCharacter();

    MainWindow& main_;
    Station& station_;
    struct LastQuery {
        QString prompt, kind;
        bool backup = false, quantity = false;
    } lastQuery_;
    bool settingUp_ = false;
    bool activating_ = false;
    bool keyTaken_ = false;
};

// The report window of the main window, made on first use.
frmWipReport& WipReportFormOf(MainWindow& main, Station& station);

// The menu item mnuWipRprt and Alt-F7 open the report window.
void InstallWipReport(MainWindow& main, Station& station);

} // namespace wf
