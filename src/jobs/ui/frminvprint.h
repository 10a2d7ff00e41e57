#pragma once

#include "jobs/departmentbox.h"
#include "jobs/jobcreation.h"
#include "jobs/jobcreationchecks.h"
#include "platform/ui/form.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QListView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wf {

class JobCreationCallsheet;
class MainWindow;
class Station;
struct JobPrintSettings;

// The Create Job/Sale window: made for one call sheet, it checks the sheet when it
// activates, offers the four actions, the number, date, technician and department,
// and OK carries out the chosen action; it is unloaded at the end.
class frmInvPrint : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 6075;
    static constexpr int FormHeight = 4530;

    // The window is made for the call sheet `callsheet` shows; it keeps the sheet.
    frmInvPrint(MainWindow& main, Station& station, std::unique_ptr<JobCreationCallsheet> callsheet,
                Form& callsheetWindow, std::function<JobPrintSettings()> printSettings, QWidget* parent = nullptr);
    ~frmInvPrint() override;

    QGroupBox* Frame2 = nullptr;
    QRadioButton* optFull = nullptr;
    QRadioButton* optNoPrint = nullptr;
    QRadioButton* optPrintOnly = nullptr;
    QRadioButton* optChngStts = nullptr;
    ControlArray<QLabel> lblDefault;
    QLabel* Label2 = nullptr;
    QLineEdit* txtInvNmbr = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtInvDt = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtTech = nullptr;
    QRadioButton* optTent = nullptr;
    QRadioButton* optDef = nullptr;
    QListWidget* lstTechs = nullptr;
    QLabel* lblDept = nullptr;
    QComboBox* cboDept = nullptr;
    QListView* cboDeptList = nullptr;  // the department list, always open under cboDept
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool ScheduleWanted = false;
    QString ForfeitedAppointment;
    bool ReviewingDuplicate = false;
    qint32 NextInvNmbr = 0;
    // The number this window's last pull spent on a job whose records could not be
    // written (0: none): the next pull gives the one after it, no other operator's doing.
    qint32 SpentInvNmbr = 0;
    qint64 NewRcrdNmbr = 0;
    bool SkipActivation = false;
    bool ActionDone = false;
    bool TechListFocus = false;
    QString InvoiceDate;

    // Shows the window over its call sheet and runs the first activation.
    void LoadForCallsheet();
    void Form_Activate() override;
    void Form_Deactivate() override;

    void DisOrEnableNmbrAndDt(bool on);
    void DisOrEnableTechOptions(bool on);
    void DoExit();
    void cmdPrint_Click();

    // The size of the technician pick list for a count of technicians, twips.
    static QSizeF TechListSize(int techCount);

private:
    void buildControls();
    void activationSteps();
    bool counterChecks();
    void optFull_Click();
    void optNoPrint_Click();
    void optPrintOnly_Click();
    void optChngStts_Click();
    void actionClicked(bool full);
    void txtTech_GotFocus();
    void txtTech_Change();
    void showTechList();
    void pickTech();
    void lblDefault_Click(int Index);
    // The department box as the department rules see it, and its list shown anew.
    DepartmentBox departmentBox() const;
    void showDepartmentList(const DepartmentBox& box);
    void cboDept_KeyDown(int& KeyCode);
    void cboDept_Change();
    bool refuse();
    // Counts the job for the job-source survey: a surveyed sheet by CountJobCreated,
    // any other by the Mini Survey, shown modally. False when the job went uncounted
    // (a failed write, told, or the survey left with Escape): the press refuses.
    bool countJobCreation();
    void printOnly(bool fullInvoice);
    void createJob(bool fullInvoice);
    void syncBoxesToSheet(const CreationSheet& sheet, int changedCityBox);
    NewJob jobFromWindow() const;
    void printNewJob(const NewJob& job);
    // Hands the job created (JobsCurrent slot `slot`, 0 when none was made) to the
    // finished-forms window, a purchase item's full invoice.
    void showFinishedForm(const NewJob& job, qint64 slot);
    bool appointmentShown() const;

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<JobCreationCallsheet> sheet_;
    QPointer<Form> callsheet_;
    std::function<JobPrintSettings()> printSettings_;
    SchdListEntry schedule_;
    bool activationDone_ = false;
    bool markersShown_ = false;
};

// Makes the window for a call sheet window, as the call sheet's Job/Sale option asks.
frmInvPrint* ShowInvPrint(MainWindow& main, Station& station, std::unique_ptr<JobCreationCallsheet> callsheet,
                          Form& callsheetWindow, std::function<JobPrintSettings()> printSettings);

} // namespace wf
