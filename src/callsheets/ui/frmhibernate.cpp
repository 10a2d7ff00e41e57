/*
 * Puts a call sheet to sleep for a chosen time, or shows the setting of one already asleep.
 * ShowHibernateDialog makes a fresh dialog and hands it the calling window; LoadWithRequest copies
 * that window's option code and wake-up time into the boxes, and the first Form_Activate decides
 * from the code whether the user may choose. The option and wake-up box handlers keep code, alarm
 * period and time in step. CmdOK_Click carries the result back to the window and has it saved,
 * cmdCncl_Click reloads the page instead, and both end by hiding the dialog, which unloads it.
 */
#include "callsheets/ui/frmhibernate.h"

#include "callsheets/callsheetalarms.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace wf {

namespace {

const QColor LightCyan(192, 255, 255);
constexpr int EnterKey = 13;
constexpr int EscapeKey = 27;

const QString SettingFrameCaption = QStringLiteral("You may set sleep period for:");
const QString SettingLabelCaption = QStringLiteral("To awaken at:");
const QString ShownFrameCaption = QStringLiteral("Presently set sleep duration");
const QString ShownLabelCaption = QStringLiteral("Presently set wakeup");
const QString InvalidWakeUpText = QStringLiteral(
    "The text in the 'Awakening Time' box does not constitute a valid date and time.  Please correct then retry.");
const QString InvalidWakeUpTitle = QStringLiteral("-----WARNING-----");

// Option n has the caption at index n - 1: option 3, the preset one, is "2 hours" at index 2.
const char* const OptionCaptions[HibernateOptionCount] = {
    "10 minutes", "1 hour", "2 hours", "4 hours", "24 hours", "1 day", "2 days", "3 days", "1 week", "Until . . . ",
};

QFont hibernateFont()
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

void setCyan(QWidget* widget)
{
    QPalette p = widget->palette();
    for (const auto role : {QPalette::Window, QPalette::Button})
        p.setColor(role, LightCyan);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// A code of a sheet not yet asleep.
bool isUnsetCode(const QString& code)
{
    // LoadWithRequest writes "0" for a sheet whose sleep status is not checked, so this value
    // leads to the choosing branch of Form_Activate just as an empty code does.
    return code.isEmpty() || code == QLatin1String(" ") || code == QLatin1String("0");
}

} // namespace

frmHibernate::frmHibernate(CallsheetWindowSet& windows, QWidget* parent)
    : Form(parent)
    , windows_(windows)
{
    setObjectName(QStringLiteral("frmHibernate"));
    setCaption(QStringLiteral("Hibernate Instructions"));
    setFont(hibernateFont());
    setCyan(this);
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        Q_UNUSED(Shift);
        if (KeyCode == EscapeKey) {
            KeyCode = 0;
            cmdCncl_Click();
        }
    };
}

void frmHibernate::buildControls()
{
    Frame1 = new QGroupBox(SettingFrameCaption, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setCyan(Frame1);
    placeTwips(Frame1, 180, 180, 3435, 2265);
    for (int i = 1; i <= HibernateOptionCount; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(OptionCaptions[i - 1]), Frame1);
        option->setObjectName(QStringLiteral("Option%1").arg(i));
        setCyan(option);
        const bool left = i <= 5;
        // Two columns of five: options 1 to 5 stand left, 6 to 10 right. Option 7 gets row (7 - 1)
        // % 5 = 1, so left 1980 and top 360 + 360 = 720.
        placeTwips(option, left ? 180 : 1980, 360 + 360 * ((i - 1) % 5), left ? 1455 : 1275, 285);
        // The array has 11 places and index 0 stays null, so that an index is the option number
        // itself.
        Option[size_t(i)] = option;
        ControlEvents& events = on(option);
        events.gotFocus = [this, i] { Option_GotFocus(i); };
        events.keyDown = [this, i](int& KeyCode, int) { Option_KeyDown(i, KeyCode); };
        events.dblClick = [this] { CmdOK_Click(); };
    }

    Label2 = new QLabel(QStringLiteral("Alarm period"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 630, 2610, 1095, 195);
    txtAlrmPrd = new QLineEdit(this);
    txtAlrmPrd->setObjectName(QStringLiteral("txtAlrmPrd"));
    txtAlrmPrd->setEnabled(false);
    txtAlrmPrd->setFrame(false);
    txtAlrmPrd->setAlignment(Qt::AlignCenter);
    placeTwips(txtAlrmPrd, 630, 2835, 1095, 240);

    cmdCncl = new QPushButton(QStringLiteral("Exit w/o Change"), this);
    cmdCncl->setObjectName(QStringLiteral("cmdCncl"));
    cmdCncl->setAutoDefault(false);
    placeTwips(cmdCncl, 2025, 2610, 1590, 465);

    Label1 = new QLabel(SettingLabelCaption, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 180, 3240, 2175, 195);
    txtAwknTm = new QLineEdit(this);
    txtAwknTm->setObjectName(QStringLiteral("txtAwknTm"));
    txtAwknTm->setAlignment(Qt::AlignCenter);
    placeTwips(txtAwknTm, 180, 3420, 2175, 285);

    CmdOK = new QPushButton(QStringLiteral("Okay"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setAutoDefault(false);
    placeTwips(CmdOK, 2610, 3240, 1005, 465);

    // Hidden holder of the option code. LoadWithRequest fills it, the handlers change it, and
    // CmdOK_Click stores its text as the sheet's HibOpt.
    txtOptNmbrSlctd = new QLineEdit(this);
    txtOptNmbrSlctd->setObjectName(QStringLiteral("txtOptNmbrSlctd"));
    txtOptNmbrSlctd->setEnabled(false);
    txtOptNmbrSlctd->hide();

    ControlEvents& wakeBox = on(txtAwknTm);
    wakeBox.change = [this] { txtAwknTm_Change(); };
    wakeBox.keyDown = [this](int& KeyCode, int) { txtAwknTm_KeyDown(KeyCode); };
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(cmdCncl, &QPushButton::clicked, this, [this] { cmdCncl_Click(); });
}

// Fills the boxes before the dialog is shown, because Form_Activate reads the code and time from
// them. The activating_ flag is up meanwhile so that txtAwknTm_Change ignores the writing; its
// earlier value is put back, not plain false, so a guard set further out would last.
void frmHibernate::LoadWithRequest(frmCallSheet& callingWindow)
{
    calling_ = &callingWindow;
    const bool activating = activating_;
    activating_ = true;
    if (!callingWindow.Options[3]->isChecked()) {
        txtOptNmbrSlctd->setText(QStringLiteral("0"));
        txtAwknTm->setText(QStringLiteral("0"));
    } else {
        txtOptNmbrSlctd->setText(callingWindow.HibOpt);
        txtAwknTm->setText(WakeUpText(callingWindow.HibTime));
    }
    activating_ = activating;
    CenterForm(*this, &callingWindow, 150);
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        windows_.main().mdiArea()->setActiveSubWindow(sub);
    // The first activation prepares the boxes; an MDI area that did not make the
    // dialog its active child (the main window hidden or in the background) gets it here.
    if (!activationDone_)
        Form_Activate();
}

// Does its work once per dialog. It returns without effect on a repeated activation, on one that
// arrives while the boxes are being filled, and on one that comes before LoadWithRequest has named
// the calling window.
void frmHibernate::Form_Activate()
{
    if (activationDone_ || activating_ || !calling_)
        return;
    MainWindowValues& values = windows_.main().values;
    // During the demonstration the dialog is prepared only when DemoHibernateShown announces it.
    // The flag serves one activation; on this early return activationDone_ stays false, so a later
    // activation can still do the work.
    if (values.DemoRunning && !values.DemoHibernateShown)
        return;
    values.DemoHibernateShown = false;
    activating_ = true;
    const QString code = txtOptNmbrSlctd->text();
    if (isUnsetCode(code)) {
        setSettingCaptions();
        // Enabling comes before setFocus below, since a disabled Qt widget cannot take the focus.
        setSettingEnabled(true);
        txtOptNmbrSlctd->setText(HibernateOptionCode(3));
        Option[3]->setChecked(true);
        Option[3]->setFocus();
        txtAwknTm->setText(WakeUpText(HibernateWakeUpTime(3, windows_.station().env.clock->now())));
        txtAlrmPrd->setText(HibernateAlarmText(3));
    } else {
        // The setting as stored, shown read-only.
        const QString wakeUp = txtAwknTm->text();
        // Code and wake-up text are held in locals and written back further down, so that whatever
        // a focus handler puts into the boxes in between does not replace the stored setting. A
        // code that gives no option above 0 leaves the radio buttons and the alarm period
        // untouched.
        const int option = HibernateOptionOfCode(code);
        if (option > 0) {
            Option[size_t(option)]->setChecked(true);
            txtAlrmPrd->setText(HibernateAlarmText(option));
        }
        Frame1->setTitle(ShownFrameCaption);
        Label1->setText(ShownLabelCaption);
        setSettingEnabled(false);
        txtAwknTm->setText(wakeUp);
        txtOptNmbrSlctd->setText(code);
        // "Exit w/o Change" is the button that setSettingEnabled leaves usable, so the focus goes
        // there.
        cmdCncl->setFocus();
    }
    activationDone_ = true;
    activating_ = false;
}

void frmHibernate::Form_Deactivate()
{
    // Nothing to keep: the next opening makes a fresh dialog.
}

void frmHibernate::setSettingEnabled(bool on)
{
    Frame1->setEnabled(on);
    // Each option is set as well as the frame: in Qt a child that was itself disabled stays so
    // when its parent is enabled again.
    for (int i = 1; i <= HibernateOptionCount; ++i)
        Option[size_t(i)]->setEnabled(on);
    txtAwknTm->setEnabled(on);
    // CmdOK_Click tests this state, which also stops the double-click and Enter paths that call it
    // directly.
    CmdOK->setEnabled(on);
}

void frmHibernate::setSettingCaptions()
{
    Frame1->setTitle(SettingFrameCaption);
    Label1->setText(SettingLabelCaption);
}

// Brings code, alarm period and wake-up time into line with the option. For option 10 the focus
// moves on to the wake-up box, and a time already typed there is kept for one arrival; otherwise
// the box is emptied. Emptying comes before setFocus, because with the focus in the box
// txtAwknTm_Change would take it for typing.
void frmHibernate::Option_GotFocus(int Index)
{
    if (!Option[size_t(Index)]->isEnabled())
        return;
    // The focus arriving by the arrow keys selects the option as a click does.
    Option[size_t(Index)]->setChecked(true);
    txtOptNmbrSlctd->setText(HibernateOptionCode(Index));
    txtAlrmPrd->setText(HibernateAlarmText(Index));
    if (Index != TypedTimeOption) {
        // The time counts from the moment the option gets the focus. CmdOK_Click reads this text
        // and does not reckon anew, so a dialog left open for a while does not push the wake-up
        // later.
        txtAwknTm->setText(WakeUpText(HibernateWakeUpTime(Index, windows_.station().env.clock->now())));
        return;
    }
    if (typedTime_)
        typedTime_ = false;
    else
        txtAwknTm->clear();
    txtAwknTm->setFocus();
}

void frmHibernate::Option_KeyDown(int Index, int& KeyCode)
{
    if (KeyCode != EnterKey)
        return;
    KeyCode = 0;
    if (Index == TypedTimeOption)
        txtAwknTm->setFocus();
    else
        CmdOK_Click();
}

// Tells typing from the program's own writing by the focus: a time set by Option_GotFocus arrives
// while the option has it, so option 10 is not chosen for that.
void frmHibernate::txtAwknTm_Change()
{
    if (activating_)
        return;
    if (activationDone_ && txtAwknTm->hasFocus()) {
        // The user types a time of his own: option 10.
        typedTime_ = true;
        Option[TypedTimeOption]->setChecked(true);
        txtOptNmbrSlctd->setText(HibernateOptionCode(TypedTimeOption));
    }
    setSettingCaptions();
}

void frmHibernate::txtAwknTm_KeyDown(int& KeyCode)
{
    if (KeyCode != EnterKey)
        return;
    KeyCode = 0;
    CmdOK_Click();
}

void frmHibernate::CmdOK_Click()
{
    if (!CmdOK->isEnabled() || !calling_)
        return;
    Station& station = windows_.station();
    QString accepted;
    // A text that is no valid time gives no value: the user is told, the dialog stays open and the
    // calling window is unchanged.
    const std::optional<double> wakeUp = ReadWakeUpText(txtAwknTm->text(), *station.env.clock, &accepted);
    if (!wakeUp) {
        station.env.dialogs->tell(InvalidWakeUpText, Icon::None, InvalidWakeUpTitle);
        return;
    }
    if (accepted != txtAwknTm->text()) {
        const bool activating = activating_;
        // The box may have the focus here, as after Enter. Without the guard, writing the accepted
        // form would count as typing and change the code, say from that of option 3 to that of
        // option 10, just before it is stored.
        activating_ = true;
        txtAwknTm->setText(accepted);
        activating_ = activating;
    }

    frmCallSheet& window = *calling_;
    bool& loading = windows_.page.CallsheetsLoading;
    // The flag marks the status change below as the program's own and not a click by the user.
    loading = true;
    window.Options[3]->setChecked(true);
    loading = false;
    // Status, code and time must all stand in the window before WriteFormToFile, which takes no
    // arguments.
    window.HibOpt = txtOptNmbrSlctd->text();
    window.HibTime = *wakeUp;
    // A failed save has told the user; the sleep stays on screen as an unsaved edit.
    if (windows_.actions.WriteFormToFile && !windows_.actions.WriteFormToFile())
        windows_.page.CallsheetEdited = true;
    Hide();
    windows_.ColorCallsheetWindow(windows_.page.ActiveCallsheet);
}

void frmHibernate::cmdCncl_Click()
{
    // The page from the file undoes the status the user clicked.
    windows_.LoadCallsheetPage(false);
    // toInt gives 0 for an empty or non-numeric text as well as for "0", so all of these report a
    // cancelled hibernation.
    if (txtOptNmbrSlctd->text().trimmed().toInt() == 0)
        windows_.HibernationCancelled = true;
    Hide();
}

void frmHibernate::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box leaves as "Exit w/o Change" does; the program ending unloads it.
    if (UnloadMode != 0)
        return;
    // Refuses the unload and hides the dialog instead; the hiding then brings the unload queued in
    // ShowHibernateDialog. A dialog already hidden is not cancelled a second time.
    Cancel = 1;
    if (isVisible())
        cmdCncl_Click();
}

void PutAwayHibernateDialog()
{
    // Unloads directly, past cmdCncl_Click, so the page is not reloaded and HibernationCancelled
    // is not set.
    for (Form* form : Form::loadedForms())
        if (auto* dialog = qobject_cast<frmHibernate*>(form))
            dialog->Unload();
}

frmHibernate* ShowHibernateDialog(CallsheetWindowSet& windows, frmCallSheet& callingWindow)
{
    PutAwayHibernateDialog();
    auto* dialog = new frmHibernate(windows);
    QMdiSubWindow* sub = windows.main().mdiArea()->addSubWindow(
        dialog, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmHibernate_frame"));
    sub->setOption(QMdiSubWindow::RubberBandMove, false);
    QObject::connect(dialog, &Form::unloaded, sub, &QObject::deleteLater);
    dialog->setTwipsGeometry(0, 0, frmHibernate::FormWidth, frmHibernate::FormHeight);
    // The frame's title bar and borders take more room than the design left for them:
    // the frame grows by them, so the wake-up box and "Okay" stay in view.
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    // With a title bar of 24 pixels and a border of 4, the height grows by 24 + 2 * 4 = 32.
    sub->resize(sub->width(), twipsToPixels(frmHibernate::FormHeight) + title + 2 * border);
    // Hidden once it is done with: the next opening starts afresh.
    QObject::connect(dialog, &Form::hidden, dialog, [dialog] {
        // The unload waits for the event loop, because CmdOK_Click still uses its members after
        // Hide(). Naming the dialog as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog] { dialog->Unload(); });
    });
    // Comes last, as it shows the dialog: frame size and connections have to be in place by then.
    dialog->LoadWithRequest(callingWindow);
    return dialog;
}

} // namespace wf
