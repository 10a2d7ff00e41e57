#pragma once

#include "platform/ui/form.h"

#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wf {

class Station;
class MainWindow;

// "StreetList": the street list's hand maintenance, a child of the main window. Its
// buttons add streets to AddStrts through the entry boxes, change the city initials
// of every street of one zip (adding the city to the city list when it is new) and
// sort the additions into the street list; the changed list is then offered for
// copying to the other stations. It handles its own keys and passes none to the
// function-key dispatcher.
class frmStreetList : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 7650;
    static constexpr int FormHeight = 4590;

    explicit frmStreetList(Station& station, QWidget* parent = nullptr);

    QPushButton* cmdAdd;
    QPushButton* cmdSort;
    QPushButton* cmdChangeCity;
    QPushButton* cmdExit;
    QLineEdit* txtNm;
    QLineEdit* txtZip;
    QLineEdit* txtCty;
    QLineEdit* txtGrd;
    QLabel* Label1;
    QFrame* Shape1;

    // Places the window, counts the pending additions and tells of them.
    void Form_Load();
    void cmdAdd_Click();
    void cmdSort_Click();
    void cmdChangeCity_Click();
    void cmdExit_Click();
    // Enter in the entry boxes: the street of the boxes appended to AddStrts.
    void AddStreetFromBoxes();
    void HideStreetEntryBoxes();

    qint64 PendingAdditions() const { return pending_; }
    bool StreetAdded() const { return added_; }
    bool EntryMode() const { return entryMode_; }
    // The header line printed over the entry boxes; empty while it is not shown.
    QString PrintedHeader() const;

    // Shows the copy window in a mode and returns when it is closed (ShowStreetList
    // asks the main window's form requests for it; tests put their own).
    std::function<void(const QString& mode)> copyUpdates;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void Form_KeyDown(int& KeyCode, int Shift);
    // The city change offered when an addition names initials the city list lacks;
    // true when the user took it.
    bool offerCityChange(const QString& initials);
    void copyToStations(const QString& mode);
    void reopenStreetList();

    Station& station_;
    qint64 pending_ = 0;
    bool added_ = false;
    bool entryMode_ = false;
    bool keyTaken_ = false;
};

// The window of the main window, made and loaded when there is none yet, brought
// to the front.
frmStreetList& ShowStreetList(MainWindow& main, Station& station);
// The menu item and Ctrl-F5 (key and toolbar button) open the window.
void InstallStreetList(MainWindow& main, Station& station);
// Start-up's order check: a street list out of order is told, and the sort-in runs
// when the user wants it.
void CheckStreetListOrderAtStartup(MainWindow& main, Station& station);

} // namespace wf
