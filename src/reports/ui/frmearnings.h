#pragma once

#include "platform/ui/form.h"
#include "reports/earningstable.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wf {

class MainWindow;
class Station;

// "Rate of Earnings", a child of the main window: every station person and technician
// in a list, and for the one selected the salary basis with its wage, the commission
// basis with its four ratios and the home-warranty extra. Nothing is written before
// Save Changes, which replaces ErngsRt under its lock and keeps what other stations
// saved meanwhile for the people not edited here. A second click on the selected
// option clears that basis. A later instance of a name in the list shows that person
// but refuses edits and selects the first.
class frmEarnings : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 8520;
    static constexpr int FormHeight = 5760;

    explicit frmEarnings(Station& station, QWidget* parent = nullptr);

    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);

    void lstPeople_Click();
    void optHourly_Click();
    void optWeekly_Click();
    void optSemiMnthly_Click();
    void optCmmPlus_Click();
    void optCmmOnly_Click();
    void txtWageRt_Change();
    void chkHWPlus_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    const PersonRatesTable& table() const { return table_; }

    QListWidget* lstPeople = nullptr;
    QGroupBox* frmBasis = nullptr;
    QLabel* lblSalary = nullptr;
    QRadioButton* optHourly = nullptr;
    QRadioButton* optWeekly = nullptr;
    QRadioButton* optSemiMnthly = nullptr;
    QLabel* lblWageRt = nullptr;
    QLineEdit* txtWageRt = nullptr;
    QGroupBox* frmCmmsns = nullptr;
    QRadioButton* optCmmPlus = nullptr;
    QLabel* lblCmmPlus = nullptr;
    QRadioButton* optCmmOnly = nullptr;
    QLabel* lblCmmOnly = nullptr;
    QGroupBox* frmCmmRts = nullptr;
    QLineEdit* txtMrchRt = nullptr;
    QLineEdit* txtPrtsRt = nullptr;
    QLineEdit* txtScllRt = nullptr;
    QLineEdit* txtLbrRt = nullptr;
    QCheckBox* chkHWPlus = nullptr;
    QLabel* lblHWPlus = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    // The close box asks as Exit does while there are changes.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    using Field = EarningsRatesEntry::Field;
    // The row being edited (the selected entry's) and the one it shows.
    EarningsRatesEntry& edited();
    const EarningsRatesEntry& shown() const;
    // Sets a control's state or text without counting it as an edit.
    template <typename Action>
    void quietly(Action action);
    void setSalaryOption(QRadioButton* option);
    void setCommissionOption(QRadioButton* option);
    void showWageBox(bool on);
    void showRatios(bool on);
    // A salary option pressed: its basis set, or cleared when it was the stored one.
    void salaryOptionPressed(QRadioButton* option, const QString& basis);
    void commissionOptionPressed(QRadioButton* option, const QString& basis);
    void chooseSalary(const QString& basis);
    void chooseCommission(const QString& basis);
    // Where an edit goes: the selected entry; after the message, the first instance of
    // its name, now selected; or nobody (only the separator is listed), the display put
    // back.
    enum class EditTarget { Selected, FirstInstance, Nobody };
    EditTarget takeEdit();
    void ratioChanged(QLineEdit* box, Field field, bool merchandiseOrParts);
    // Saves; false (told, Save still enabled) when the file could not be written.
    bool save();
    // Exit's question while there are changes: true when the window may close.
    bool mayClose();

    Station& station_;
    PersonRatesTable table_;
    int selected_ = -1;
    bool filling_ = false;
    bool closing_ = false;
    // The file could not be read when the window opened: what it shows is no rates of anybody's.
    bool unread_ = false;
};

// Alt-F2 (the dispatcher asks the manager password first) and the menu item
// mnuRtofErngs (which asks it itself) show the window, one at a time, only when the
// password has been set and given.
void InstallEarnings(MainWindow& main, Station& station);

} // namespace wf
