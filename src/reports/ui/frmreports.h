#pragma once

#include "platform/ui/form.h"
#include "reports/archiveanalysis.h"
#include "reports/commissions.h"
#include "reports/salestabulation.h"
#include "shell/ui/printmenu.h"

#include <memory>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;

namespace wf {

class Canvas;
class ImageCanvas;
class MainWindow;
class Station;

// "Business Reports", a child of the main window: the choice of report, the
// destination, the period, the person and the department, and the two screen outputs
// the reports draw on (the window surface and the report picture). The sales summary
// on the monitor and the receivable aging are drawn here, the sales report is printed
// from here, and the commissions report goes to either (frmreportscommissions.cpp), as
// do the employee wages (frmreportswages.cpp);
// the options of reports not built yet stay disabled and their
// letters do nothing.
class frmReports : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int WideWidth = 14250;    // with departments
    static constexpr int NarrowWidth = 11440;  // without: the department list lies outside
    static constexpr int FormHeight = 7725;
    static constexpr int PanelLeft = 8910;     // Shape1's left edge, the end of the output area
    static constexpr int PictureHeight = 7710; // scrReport's height, the picture's starting height
    // The drawing's width on the window surface: the output area less room for its
    // scroll bar.
    static constexpr int SurfaceWidth = PanelLeft - 270;

    frmReports(Station& station, QWidget* parent = nullptr);
    ~frmReports() override;

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    void HideExtras();
    void ShowDatePrompt();
    void ShowSalesSummary();
    // The printed sales report: a complete printout or the summary only, on the
    // printer chosen for its context.
    void PrintSalesSummary();
    // Before each further block of a picture report: lengthens the picture when the
    // print position has come within `margin` of its foot, and sets the scroll bar.
    void ExtendReportPicture(int margin);
    // Clears the picture, gives it its starting height and shows it.
    void StartReportPicture();

    void optSlsSmmry_Click();
    void optScreen_Click();
    void txtStrtDt_Change();
    void txtEndDt_Change();
    void txtCmTch_Change();
    void lstDept_Choose();
    void cmdExecute_Click();
    void cmdExit_Click();
    // The window's choice of an option by its letter, as a click would.
    void chooseByLetter(int letter);
    // Options of the reports that come with their own work: their handlers follow the
    // window's steps for a date-based report with initials.
    void optCmmsns_Click();
    void optWages_Click();
    // The wages report of the initials in txtCmTch (frmreportswages.cpp): the person's
    // time log over the period, on the window surface or on paper. An In still waiting
    // for its Out shortens the period to the last day closed before it.
    void ProduceWageReport();
    // The commissions report of the initials in txtCmTch to the chosen destination:
    // the terms kept from the ad hoc prompts or an earlier run, else the rates of
    // earnings' (none without a commission basis).
    void ProduceCommissionsReport();
    // The questions for initials naming nobody (Enter in the initials box): whether to
    // go on, the name and the four rates (numbers from 0 to 1, asked again otherwise)
    // and the client extra; any cancel or empty answer stops. Runs the report at the end.
    void AskAdHocCommissionsPerson();
    // The receivable aging, drawn at once on the window surface.
    void optAR_Click();

    // The performance choice and its archive analyses (percent of completion, time on
    // job), each drawn on the picture after the question of how many jobs to score.
    void optPerformance_Click();
    void optCompletionAnalysis_Click();
    void optTime_Click();
    void HowManyVisits(const QString& history, qint16& HowMany, QString& WhchTech) const;
    // The technicians' revenue (frmreportsrevenue.cpp): chosen without valid dates it
    // waits for them (WaitingForProduce) until Produce Report runs it or Exit ends the
    // wait; with them it runs at once.
    void optRevenue_Click();
    void RevenueReport();
    // The quality of service, drawn on the picture after its own question.
    void optQOS_Click();
    // The amount sold at the end of a job's history (qualityofservice.h).
    double FndAmntSld(const QString& text) const;

    // PersistentDrawing: the window surface.
    QImage persistentImage() const override;
    Canvas& surfaceCanvas();
    Canvas& pictureCanvas();

    // The sales journal's records, counted at every activation.
    qint64 SalesJournalCount = 0;
    // The department picked, as listed (24 characters), or empty for all.
    QString SelectedDepartment;
    QString ReportPersonName;
    // Techs Revenue is chosen and waits for its dates and Produce Report.
    bool WaitingForProduce = false;
    // The rates and the extra of ReportPersonName while it is filled.
    CommissionTerms commissionTerms;
    SalesTabulation tabulation;
    // A second surface every drawing of the window surface is repeated on (tests).
    Canvas* surfaceEcho = nullptr;

    QGroupBox* frameType = nullptr;
    QRadioButton* optSlsSmmry = nullptr;
    QRadioButton* optCmmsns = nullptr;
    QRadioButton* optWages = nullptr;
    QRadioButton* optAR = nullptr;
    QRadioButton* optPerformance = nullptr;
    QGroupBox* frmOther = nullptr;
    QRadioButton* optQOS = nullptr;
    QRadioButton* optCompletionAnalysis = nullptr;
    QRadioButton* optTime = nullptr;
    QRadioButton* optRevenue = nullptr;
    QGroupBox* frameDsply = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QLabel* lblStrtDt = nullptr;
    QLineEdit* txtStrtDt = nullptr;
    QLabel* lblEndDt = nullptr;
    QLineEdit* txtEndDt = nullptr;
    QLabel* lblCmTch = nullptr;
    QLineEdit* txtCmTch = nullptr;
    QLabel* lblDept = nullptr;
    QListWidget* lstDept = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdExit = nullptr;
    QWidget* pctReport = nullptr;
    QScrollBar* scrReport = nullptr;
    QFrame* Shape1 = nullptr;
    QScrollArea* surfaceArea = nullptr;

private:
    bool dateValid(const QLineEdit* box) const;
    bool bothDatesValid() const;
    bool initialsKnown() const;
    void dateStep();
    void clearSurface();
    void drawSurface(const std::function<double(Canvas&)>& draw);
    void dateBox_KeyPress(int& KeyAscii);
    void txtStrtDt_KeyDown(int& KeyCode, int Shift);
    void txtEndDt_KeyDown(int& KeyCode, int Shift);
    void txtCmTch_KeyDown(int& KeyCode, int Shift);
    void lstDept_KeyDown(int& KeyCode, int Shift);
    void setPictureHeight(int twips);
    void connectArchiveAnalyses();
    void connectRevenueAndService();
    // Starts the picture and asks how many jobs to score; nothing (after Exit) when
    // the answer is empty or cancelled.
    std::optional<qint64> startArchiveAnalysis(const QString& question = ScoreCountQuestion());
    QStringList techInitials() const;
    // Before each block of a picture report: ExtendReportPicture with the report's
    // margin, and the picture.
    BeforeBlock extendingPicture(int margin);

    Station& station_;
    std::unique_ptr<ImageCanvas> surface_;
    std::unique_ptr<ImageCanvas> picture_;
    QWidget* surfaceView_ = nullptr;
    QWidget* pictureView_ = nullptr;
    int pictureHeight_ = PictureHeight;
};

// F11 (Shift held or not; the toolbar's F11 button follows the key) shows the window
// and gives it the focus; the menu items of the sales, commissions, wages and aging
// reports show it. None presets a choice; one window at a time.
void InstallReports(MainWindow& main, Station& station);

} // namespace wf
