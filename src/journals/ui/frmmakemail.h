#pragma once

#include "platform/ui/form.h"

class QLabel;
class QPushButton;

namespace wf {

class MainWindow;
class Station;

// The mailing-list window ("MakeMailingList"): two pages of explanation turned by one
// button, and MakeList, which makes the list from the archived jobs (MakeMailingList).
class frmMakeMail : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 9270;
    static constexpr int FormHeight = 4050;

    explicit frmMakeMail(Station& station, QWidget* parent = nullptr);

    // Places the window and shows page 1.
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdPage_Click();
    void cmdMakeList_Click();
    void cmdEsc_Click();

    QLabel* lblExplain = nullptr;
    QLabel* lblExplain2 = nullptr;
    QPushButton* cmdPage = nullptr;
    QPushButton* cmdMakeList = nullptr;
    QPushButton* cmdEsc = nullptr;

private:
    QPushButton* button(const char* name, const QString& caption, int left);

    Station& station_;
};

// The window of the main window, made (and loaded) on first use; shown and given the focus.
frmMakeMail& ShowMakeMail(MainWindow& main, Station& station);

} // namespace wf
