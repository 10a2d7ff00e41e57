#pragma once

#include "inventory/trucklist.h"
#include "platform/ui/form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace wf {

class MainWindow;
class Station;

// The Trucks form ("Trucks"): the names of up to three specialised truck types beside
// the standard one, and one listing per truck of the fleet with its type and its
// technician. The Trucks file changes only when the form is left with Esc (DoExit);
// closed any other way it keeps the file as it was.
class frmTrucks : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 9750;
    static constexpr int FormHeight = 4800;

    frmTrucks(MainWindow& main, Station& station, QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);
    void txtType_Change(int Index);
    void txtType_GotFocus(int Index);
    void cboTrucks_Change();
    void cboTrucks_KeyDown(int& KeyCode, int Shift);
    // The closing check, the writing of the Trucks file and the unloading. A failed
    // write is told naming the file and keeps the form open with its entries.
    void DoExit();

    // The listings as the list holds them.
    QStringList listings() const;
    // Whether the Trucks file was there but could not be read (it is then left alone).
    bool unreadableFile() const { return unreadable_; }

    QGroupBox* fraTypes = nullptr;
    QGroupBox* fraTrucks = nullptr;
    QLabel* lblTypes = nullptr;
    ControlArray<QLabel> lblType;     // "Type 0-" to "Type 3-"
    ControlArray<QLineEdit> txtType;  // 0 "Standard" (disabled), 1 to 3 the names
    QLabel* lblExample = nullptr;
    // The combo box whose list is always open: its entry line over its list.
    QWidget* cboTrucks = nullptr;
    QLineEdit* cboTrucks_Text = nullptr;
    QListWidget* cboTrucks_List = nullptr;

private:
    void enterListing();

    Station& station_;
    bool unreadable_ = false;
};

// The form of the main window, made (and loaded) on first use; shown with the focus.
frmTrucks& ShowTrucks(MainWindow& main, Station& station);

} // namespace wf
