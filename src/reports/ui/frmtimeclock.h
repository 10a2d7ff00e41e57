#pragma once

#include "files/timelog.h"
#include "platform/ui/form.h"

#include <QString>

class QLabel;
class QPushButton;

namespace wf {

class MainWindow;
class Station;

// "TimeClock": greets a person with the time since the last clocking in their time log
// and appends "In" or "Out" on Okay; the other-way button records the clocking the
// person forgot as "Unknown" before the one wanted now. It opens for this station's
// person, or for the initials LoadForSpecifedPerson is given; it has no close box and
// handles its keys itself (Escape is Cancel). Each opening reads the log afresh.
class frmTimeClock : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 6480;
    static constexpr int FormHeight = 3270;

    frmTimeClock(Station& station, MainWindow& main);

    // Reads the log of the person (empty: this station's) and shows the window.
    void LoadForSpecifedPerson(const QString& initials);
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdOkay_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();

    QString IntlsOfPrsn;
    QString PersonName;
    QString TimeLogPath;  // empty when the initials cannot name a log
    QString LastEvent;
    // A stored date (days since 30 December 1899): 0 when there is no file.
    double LastEventTime = 0;

    QLabel* Label1 = nullptr;
    QPushButton* cmdOkay = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // Appends the lines when the log still ends as read (always in the demonstration);
    // a changed log is told and read again, a failed write told naming the file; the
    // window stays open in both cases. True when written.
    bool append(const QList<TimeLogEntry>& lines);
    QString nowStamp() const;

    Station& station_;
    MainWindow& main_;
    bool demo_ = false;
};

// Shows the time clock for the initials (empty: this station's person) with the focus.
// A window already open for another person is read again for the one asked.
void ShowTimeClock(MainWindow& main, Station& station, const QString& initials);

// F2 (focused), the toolbar's TimeClock button and the menu item mnuClckIn show the
// time clock for this station's person.
void InstallTimeClock(MainWindow& main, Station& station);

} // namespace wf
