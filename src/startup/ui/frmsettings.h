#pragma once

#include "platform/ui/form.h"
#include "startup/settingssave.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wf {

class MainWindow;

class Station;

// A combo box whose list is always open: a text box for new entries and edits
// above the list of entries.
class OpenListCombo : public QWidget {
public:
    OpenListCombo(const QString& name, QWidget* parent);
    QLineEdit* edit;
    QListWidget* list;
    QStringList entries() const;
    void setEntries(const QStringList& entries);
    void addEntry(const QString& entry);
};

// The settings form: the green section of this station's own values (LclSttng)
// and the purple section of the values all stations share (NetSttng and the next
// invoice number in InvLog). Each section has its own save button, enabled by the
// first change in it.
class frmSettings : public Form {
public:
    explicit frmSettings(Station& station, QWidget* parent = nullptr);
    Station& station() const { return station_; }

    // The name-format check used for the station names here and for the local name.
    bool IsNameInCorrectFormat(const QString& Strng, bool WarnIfUsingFocusDesignate);
    // Fills the controls as the first showing does, without showing the form, and
    // saves the network values (for forms that changed line 18 or 19 in memory).
    void SaveNetsValsPerOutsideRqst();

    // Green section.
    QComboBox* selSrvrDrv;
    QComboBox* cboStationNm;
    QCheckBox* chkDbaseSrch;
    QCheckBox* chkFullAddrs;
    QCheckBox* chkMiniMap;
    QCheckBox* chkRngLns;
    QCheckBox* chkWipAlerts;
    QCheckBox* chkWipSentry;
    ControlArray<QRadioButton> optCom;  // 1 to 4
    QCheckBox* chkTechModeDflt;
    QCheckBox* chkCllshtDrpDnLsts;
    QCheckBox* chkShowMileage;
    QCheckBox* chkCllshtAlrm;
    QCheckBox* chkDoArchive;
    QCheckBox* chkFullMonth;
    QPushButton* cmdSaveLclValues;

    // Purple section.
    OpenListCombo* cboOffcNms;
    OpenListCombo* cboTechNms;
    OpenListCombo* cboNon1AreaCodes;
    QLineEdit* txtAddrs;
    QLineEdit* txtCtyStt;
    QLineEdit* txtTel1;
    QLineEdit* txtTel2;
    QLineEdit* txtAccntNmbr;
    QLineEdit* txtPrtsTax;
    QLineEdit* txtLbrTax;
    QLabel* lblPrtsTax;
    QLabel* lblLbrTax;
    QCheckBox* chkSrvyOnOff;
    QCheckBox* chkDprtmntlz;
    QCheckBox* chkAlwysIncldAreaCd;
    QCheckBox* chkBadSalesTax;
    QCheckBox* chkImmdtCllIn;
    QFrame* pctLearningSteps;
    ControlArray<QRadioButton> optSteps;  // 0 to 7
    QCheckBox* chkNoSalesFunction;
    QLineEdit* txtInvNmbr;
    QPushButton* cmdSaveNetValues;

    QPushButton* cmdLearningSteps;
    QPushButton* cmdCancel;
    // Sets the log-in code of the technician chosen in the technicians' list.
    QPushButton* cmdTechCode;

    bool LocalValuesSaved = false;
    bool NetValuesSaved = false;

protected:
    void showEvent(QShowEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildGreenSection();
    void buildPurpleSection();
    void connectGreenSection();
    void connectPurpleSection();
    void connectList(OpenListCombo* box, bool stationList);

    void firstActivation();
    void LoadLocalValuesToForm();
    void LoadNetValuesToForm();
    void ClearNetValueBoxes();
    void showAccountNumber();

    void localChanged(bool moveFocus);
    void netChanged() { setNetSaveEnabled(true); }
    void setNetSaveEnabled(bool on);
    void CheckTaxRateBox(QLineEdit* box);
    void txtInvNmbr_Change();
    void chkBadSalesTax_Click();

    LocalFormValues collectLocalValues() const;
    NetFormValues collectNetValues() const;

    // Each gives false when the save stopped before its end.
    bool cmdSaveLclValues_Click();
    bool cmdSaveNetValues_Click();
    void cmdCancel_Click();
    void cmdTechCode_Click();
    // Ends the opening: hides the form, releasing whoever waits, brings a call sheet
    // window in use to the last page of call sheets, and unloads the form.
    void closeOpening();
    // The network settings file is not there (a server out of reach counts as there).
    // Cancel at a question whose Cancel exits Wrenfield.
    void exitAsChosen();
    bool netSettingsNotThere() const;
    // The call sheet windows' desk lists, refilled from the station list just read.
    void FillDeskListsOfCallsheets();

    Station& station_;
    bool ValuesShown = false;
    bool LoadingNetValues = false;
    bool TechListChanged = false;
    bool InvoiceNumberEdited = false;
    qint32 InvoiceNumberAtFocus = 0;
    int ListEditIndex = -1;
    bool fillingLocal_ = false;
    bool accountUnmasked_ = false;  // the manager password was given to show the account
    QString accountNumber_;  // the stored account while the box shows it masked
};

// Whether to wait for the settings form to close.
enum class SettingsFormWait { UntilClosed, NoWait };

// NoWait opens the settings form (or brings the open one forward) and returns as
// soon as it shows. UntilClosed unloads an open form, shows a fresh one modally,
// centred on the main window, and returns when it has closed.
frmSettings* ShowSettingsForm(Station& station, SettingsFormWait wait);
// The loaded settings form of this station, or nullptr.
frmSettings* LoadedSettingsForm(Station& station);
// Fills the station's settings-form hooks: showSettingsForm waits until a fresh
// form has closed (for the readers that read again afterwards), showSettingsFormNoWait
// only shows it (for the checks whose callers wait for the form's save themselves).
void installSettingsForm(Station& station);
// Ctrl-F1 and the menu item "Settings" show the settings form without waiting for it.
void InstallSettingsMenu(MainWindow& main, Station& station);

} // namespace wf
