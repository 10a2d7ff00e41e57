#pragma once

#include "platform/ui/form.h"

#include <QPointer>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;

// "Hibernate Instructions": how long the call sheet of the calling window sleeps.
// For a sheet not yet asleep the user picks one of ten lengths (option 10: a time
// typed into the wake-up box) and confirms with "Okay", which puts the sheet to
// sleep and saves it; for a sleeping sheet the setting is only shown. An MDI child,
// not modal: the calling window waits until it is hidden.
class frmHibernate : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 3840;
    static constexpr int FormHeight = 3870;

    explicit frmHibernate(CallsheetWindowSet& windows, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 11> Option{};  // 1 .. 10
    QLabel* Label2 = nullptr;
    QLineEdit* txtAlrmPrd = nullptr;
    QPushButton* cmdCncl = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtAwknTm = nullptr;
    QPushButton* CmdOK = nullptr;
    QLineEdit* txtOptNmbrSlctd = nullptr;

    // Opens the dialog for the calling window's sheet.
    void LoadWithRequest(frmCallSheet& callingWindow);

    void Form_Activate() override;
    void Form_Deactivate() override;
    void Option_GotFocus(int Index);
    void Option_KeyDown(int Index, int& KeyCode);
    void txtAwknTm_Change();
    void txtAwknTm_KeyDown(int& KeyCode);
    void CmdOK_Click();
    void cmdCncl_Click();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildControls();
    void setSettingEnabled(bool on);
    void setSettingCaptions();

    CallsheetWindowSet& windows_;
    QPointer<frmCallSheet> calling_;
    bool typedTime_ = false;
    bool activationDone_ = false;
    bool activating_ = false;
};

// Unloads the open dialog, if any, without its choice: nothing is put to sleep.
void PutAwayHibernateDialog();

// Makes a fresh dialog in the main window's MDI area (the previous one goes),
// opens it for the window and returns it.
frmHibernate* ShowHibernateDialog(CallsheetWindowSet& windows, frmCallSheet& callingWindow);

} // namespace wf
