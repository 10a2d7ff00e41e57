#pragma once

#include "platform/ui/form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace wf {

class Station;
class frmMDIMenu;

// The program file's date and time as the About box shows it: "m/d/yy h:nn am/pm"
// ("3/7/26 9:05 pm"); "unknown" for a time that is not valid (no program file).
QString FormatProgramFileStamp(const QDateTime& stamp);

// The About box: the program's title with its version and revision, the date of the
// program file, the maker, and the business the installation serves. OK (or Escape)
// closes it; Set Password leads to the manager-password form and closes the box after
// it; System Info starts the desktop's system-information tool.
class frmAbout : public Form {
    Q_OBJECT
public:
    explicit frmAbout(Station& station, QWidget* parent = nullptr);

    // Builds the texts afresh: called on every opening.
    void Form_Load();
    // Starts the first system-information tool found on the path, with no arguments
    // and no shell, or says that none is available.
    void StartSysInfo();

    // The program names tried by StartSysInfo, in order.
    static const QStringList SysInfoPrograms;

    QLabel* lblTitle;
    QWidget* Line1_1;
    QLabel* lblMakerID;
    QLabel* picIcon;
    QLabel* lblRevDt;
    QLabel* Label1;
    QLabel* lblClientID;
    QPushButton* cmdOK;
    QPushButton* cmdSetPassword;
    QPushButton* cmdSysInfo;

private:
    void cmdOK_Click();
    void cmdSetPassword_Click();

    Station& station_;
};

// Opens the About box modally and unloads it when it is closed.
void ShowAboutBox(Station& station);
// Gives the main window's About item its box.
void registerAboutBox(frmMDIMenu& window, Station& station);

} // namespace wf
