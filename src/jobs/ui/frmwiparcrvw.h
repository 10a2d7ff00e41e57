#pragma once

#include "files/jobarchive.h"
#include "jobs/jobarchivefind.h"
#include "files/jobrecord.h"
#include "platform/ui/form.h"

#include <QList>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class CallsheetWindowSet;
class Station;
class TextBox;
class MainWindow;

// The archive of completed jobs ("Archive of Completed Jobs"): one archived job at a
// time, or on request a slot of JobsCurrent; paging, the six ways of finding archived
// jobs, printing, the notes, the unit sheet, dialling, and correcting the texts of an
// archived job where it stands, within the room the record occupies.
class frmWipArcRvw : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 13950;
    static constexpr int KeyHeight = 6180;
    static constexpr int RequestHeight = 4900;

    frmWipArcRvw(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmWipArcRvw() override;

    // Shown by Ctrl-F7, the menu item and the F7 button with Ctrl: out of request mode.
    void ShowForKey();
    // Shows archived record ("A", any case) or JobsCurrent slot `record` for another
    // window, placed by that window.
    void ShowRequestedItem(Form* caller, const QString& WhichFile, qint32 record, bool WhetherToTakeFocus);
    void ShowArchivedItem(qint32 n);
    void ShowCurrentItem(qint32 n);

    // The longest a text now `LnCllngStrng` characters long may become in the shown
    // archived record.
    qint16 LngthAvlbl(int LnCllngStrng) const;
    void OpenFieldEditor(QLabel* display, int limit, int widthExtra);
    void SaveArchiveEdits();
    void ListIndexMatches(int indexFile, const QString& text);
    void SearchArchive(ArchiveScanKind kind, const QString& target, qint32 start);

    // Current mode: a JobsCurrent slot is shown (bright white); else archive mode.
    bool inCurrentMode() const { return currentMode_; }

    // The state other windows read.
    bool ShowingRequest = false;
    qint32 RcrdDspld = 0;
    bool EditsMade = false;
    QString strMoreInfo;
    qint32 UisNmbr = 0;
    qint64 ArchiveCount = 0;
    qint32 DspldInvNmbr = 0;
    bool FirstShowPending = true;
    QList<qint32> MatchList;
    int MatchPos = 0;
    qint64 RcrdRoom = 0;
    bool SavingEdits = false;
    // The window's own copies of the record it read last.
    ArchivedJobRecord ArchivedJob;
    JobRecord CurrentJob;

    void Form_Activate() override;

    QLabel* lblCstmrNm = nullptr;
    QLabel* lblCstmrAddrs = nullptr;
    QLabel* lblCstmrCty = nullptr;
    QLabel* lblCstmrTel1 = nullptr;
    QLabel* lblCstmrTel2 = nullptr;
    QLabel* lblLctnNm = nullptr;
    QLabel* lblLctnAddrs = nullptr;
    QLabel* lblLctnCty = nullptr;
    QLabel* lblLctnTel1 = nullptr;
    QLabel* lblLctnTel2 = nullptr;
    QLabel* lblAppmnt = nullptr;
    QLabel* lblApplTp = nullptr;
    QLabel* lblApplMk = nullptr;
    QLabel* lblDscrptn = nullptr;
    QFrame* LnUIS = nullptr;
    TextBox* txtHistory = nullptr;
    TextBox* txtEdit = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optFndNm = nullptr;
    QRadioButton* optFndAddrs = nullptr;
    QRadioButton* optFndTel = nullptr;
    QRadioButton* optFndPO = nullptr;
    QRadioButton* optFindStreet = nullptr;
    QRadioButton* optFindInvcNmbr = nullptr;
    QRadioButton* optFrstPg = nullptr;
    QRadioButton* optMidPg = nullptr;
    QRadioButton* optLstPg = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* lblOrgnDsk = nullptr;
    QLabel* lblOrgnDt = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdMoreInfo = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMakeIndex = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdPgUp = nullptr;
    QPushButton* cmdPgDn = nullptr;
    QLineEdit* txtEnter = nullptr;
    QPushButton* cmdSrch = nullptr;
    QLabel* lblInstrct = nullptr;

    // The 14 field displays in record order.
    std::array<QLabel*, 14> fieldDisplays() const;

    void cmdPgUp_Click();
    void cmdPgDn_Click();
    void cmdMoreInfo_Click();
    void cmdPrint_Click();
    void cmdExit_Click();
    void cmdSrch_Click();
    // "Make New Index": the customer database built anew under the wait pointer, the
    // focus given back to this window afterwards.
    void cmdMakeIndex_Click();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildControls();
    void buildFieldDisplays();
    void buildSideControls();
    void setModeColours(bool current);
    void fillDisplay(qint32 invoice, double originDate, const QString& desk, const std::array<QString, 16>& texts);
    void lookUpUnitAfterWait(bool current);
    void savePending();
    void showPage(qint32 n);
    void pageOption_Click(QRadioButton* option);
    void findOption_Click(QRadioButton* option);
    void txtEnter_Change();
    void txtEdit_Change();
    void txtHistory_Change();
    void field_Open(QLabel* display);
    void telephone_Dial(QLabel* display);
    void surface_MouseDown(int Button, double X, double Y);
    void make_MouseDown(int Button);
    void Frame3_MouseUp(int Button);
    void problemCustomer();
    void Form_KeyDown(int& KeyCode, int Shift);
    bool hotKey(int KeyCode);
    void clearFindOptions(std::initializer_list<QRadioButton*> options);
    QRadioButton* chosenOption() const;
    bool scanOptionChosen() const;
    std::array<QString, 16> displayedTexts() const;
    void restoreHistory();
    bool readDisplayedAgain();

    MainWindow& main_;
    Station& station_;
    bool currentMode_ = false;
    bool loading_ = false;
    bool scanning_ = false;
    int activations_ = 0;
    bool keyActedOn_ = false;
    QLabel* editedDisplay_ = nullptr;
    int editLimit_ = 0;
    qint32 invSrchRcrd_ = 0;
    qint32 poSrchRcrd_ = 0;
    qint32 strtSrchRcrd_ = 0;
    QString poMoreMark_;
    QString streetMoreMark_;
};

// The archive window of the main window, made (and the archive counted) on first use.
frmWipArcRvw& WipArcReviewFormOf(MainWindow& main, Station& station);

// Ctrl-F7, the F7 button with Ctrl and mnuWIPAchv open the window.
void InstallWipArcReview(MainWindow& main, Station& station);
} // namespace wf
