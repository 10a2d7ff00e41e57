/*
 * Builds and runs the About box, a fixed-size form laid out in code whose variable texts are
 * filled in separately. ShowAboutBox creates the box, has Form_Load write the version, file date
 * and business lines, and then shows it modally, so the texts are current at each opening. The
 * buttons close the box, offer the password form or start a system-information program found on
 * the machine. registerAboutBox ties all this to an item of the main window's menu.
 */
#include "program/ui/frmabout.h"

#include "program/ui/frmmdimenu.h"

#include "core/format.h"
#include "core/programversion.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "program/startupsequence.h"
#include "startup/ui/frmsetpassword.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

namespace wf {

namespace {

// Used twice: as the label's first text in the constructor and as the base to which Form_Load has
// the version added.
const QString TitleDesign = QStringLiteral("Wrenfield for Windows, Version ");
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QString LineBreak = QStringLiteral("\r\n");

// Takes the size as a double because the box uses fractional sizes, 8.25 and 9.75 points, which an
// integer point size would cut off.
QFont sansSerif(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The parent passed in owns the label and deletes it with the form, so the raw pointers kept as
// members need no cleanup. The object name lets the control be found by name.
QLabel* label(QWidget* parent, const char* name, const QString& text, double points, bool bold)
{
    auto* control = new QLabel(text, parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(sansSerif(points, bold));
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double points)
{
    auto* control = new QPushButton(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(sansSerif(points, true));
    return control;
}

} // namespace

// The desktops' own system-information programs; none takes arguments to show its
// overview.
const QStringList frmAbout::SysInfoPrograms = {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"),
                                               QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"),
                                               QStringLiteral("xfce4-about")};

QString FormatProgramFileStamp(const QDateTime& stamp)
{
    if (!stamp.isValid())
        return QStringLiteral("unknown");
    return FormatDate(stamp, QStringLiteral("m/d/yy h:nn am/pm"));
}

// Creates and places the controls but leaves the revision, maker and client labels empty.
// Form_Load has to run before the box is shown, or those three stay blank.
frmAbout::frmAbout(Station& station, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint)
    , station_(station)
{
    setObjectName(QStringLiteral("frmAbout"));
    setCaption(QStringLiteral("About Wrenfield"));
    // Sizes here are in twips, 15 to a pixel at 96 dots per inch, so the box is 423 by 279 pixels.
    setTwipsGeometry(0, 0, 6345, 4185);
    setFont(sansSerif(8.25, true));
    setKeyPreview(true);

    lblTitle = label(this, "lblTitle", TitleDesign, 12, true);
    QPalette titleColours = lblTitle->palette();
    // The three colour bytes are equal, so this grey comes out the same whether the value is read
    // red first or blue first.
    titleColours.setColor(QPalette::WindowText, windowsColor(0x404040));
    lblTitle->setPalette(titleColours);
    placeTwips(lblTitle, 225, 180, 5865, 285);

    // The line, two pixels wide, in grey.
    Line1_1 = new QWidget(this);
    Line1_1->setObjectName(QStringLiteral("Line1_1"));
    Line1_1->setAutoFillBackground(true);
    QPalette lineColours = Line1_1->palette();
    lineColours.setColor(QPalette::Window, windowsColor(0x808080));
    Line1_1->setPalette(lineColours);
    // The line's centre is at 585 twips. Starting 15 above it with a height of 30 covers 570 to
    // 600, and the width runs from 225 to 6165.
    placeTwips(Line1_1, 225, 585 - 15, 6165 - 225, 30);

    lblMakerID = label(this, "lblMakerID", QString(), 9.75, false);
    lblMakerID->setWordWrap(true);
    lblMakerID->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblMakerID, 225, 675, 4245, 1590);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    QIcon icon = QApplication::windowIcon();
    // An application without an icon of its own gets the style's computer icon, so the picture
    // area is not left empty.
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    picIcon->setPixmap(icon.pixmap(32, 32));
    picIcon->setAlignment(Qt::AlignCenter);
    placeTwips(picIcon, 5220, 990, 585, 570);

    lblRevDt = label(this, "lblRevDt", QString(), 8.25, false);
    lblRevDt->setWordWrap(true);
    lblRevDt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeTwips(lblRevDt, 4725, 1575, 1545, 420);

    Label1 = label(this, "Label1", QStringLiteral("This product custom-created for:"), 9.75, true);
    placeTwips(Label1, 225, 2430, 4245, 240);

    lblClientID = label(this, "lblClientID", QString(), 9.75, true);
    lblClientID->setFrameShape(QFrame::Box);
    lblClientID->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblClientID, 225, 2700, 4560, 1275);

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), 8.25);
    placeTwips(cmdOK, 4950, 2715, 1230, 320);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    cmdSetPassword = button(this, "cmdSetPassword", QStringLiteral("Set Password"), 8.25);
    placeTwips(cmdSetPassword, 4950, 3030, 1230, 320);
    connect(cmdSetPassword, &QPushButton::clicked, this, &frmAbout::cmdSetPassword_Click);
    cmdSysInfo = button(this, "cmdSysInfo", QStringLiteral("System Info..."), 8.25);
    placeTwips(cmdSysInfo, 4950, 3660, 1230, 320);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // OK is the box's cancel button: Escape presses it.
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        // Escape counts here only without modifiers. Zeroing KeyCode marks the key as used up
        // before the box closes, so no later handler acts on it.
        if (KeyCode == vk::Escape && Shift == 0) {
            KeyCode = 0;
            cmdOK_Click();
        }
    };
}

// Centres the box and fills in its texts from the running program and the station's settings. It
// reads them anew on each call and keeps no copy.
void frmAbout::Form_Load()
{
    CenterForm(*this, nullptr, 0);

    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A missing program file gives a default QDateTime, which is invalid, and
    // FormatProgramFileStamp turns that into "unknown" instead of a made-up date.
    const QDateTime stamp = program.exists() ? program.lastModified() : QDateTime();
    lblRevDt->setText(QStringLiteral("this revision created ") + LineBreak + FormatProgramFileStamp(stamp));

    const ProgramVersion version = RunningProgramVersion();
    lblTitle->setText(VersionTitle(TitleDesign, version));

    lblMakerID->setText(QStringLiteral("Harnwick Software") + LineBreak +
                        QStringLiteral("Office systems for appliance-repair services") + LineBreak +
                        QStringLiteral("Licensed to the business named below, for its own stations only."));

    lblClientID->setText(station_.ini.BusinessName + LineBreak + station_.net.BusinessAddress + LineBreak +
                         station_.net.BusinessCityState + LineBreak + station_.net.BusinessTelephone +
                         QStringLiteral(" voice, ") + station_.net.BusinessTelephone2 + QStringLiteral(" fax"));
}

// Looks for the programs in list order and starts the first one found on the path. If that one
// fails to start, the loop ends and the user gets the same message as when none is installed;
// later names are not tried.
void frmAbout::StartSysInfo()
{
    for (const QString& name : SysInfoPrograms) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        // Started detached, so the tool keeps running after the box or the whole program has
        // closed.
        if (QProcess::startDetached(program, QStringList()))
            return;
        break;
    }
    station_.env.dialogs->tell(Unavailable);
}

void frmAbout::cmdOK_Click()
{
    Unload();
}

void frmAbout::cmdSetPassword_Click()
{
    // The box closes only when the offer reports true; otherwise it stays open for another choice.
    if (OfferSetPassword(station_))
        Unload();
}

void ShowAboutBox(Station& station)
{
    // Created without a parent, so no other window owns the box; it is unloaded explicitly below.
    auto* box = new frmAbout(station);
    box->Form_Load();
    box->ShowModal();
    box->Unload();
}

void registerAboutBox(frmMDIMenu& window, Station& station)
{
    // The action holds the station by reference, so the station must live as long as the menu item
    // can be clicked. Setting the action also enables the item, which the main window builds
    // disabled.
    window.setMenuAction(QStringLiteral("mnuAbout"), [&station] { ShowAboutBox(station); });
}

} // namespace wf
