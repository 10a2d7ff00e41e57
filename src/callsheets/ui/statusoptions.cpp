#include "callsheets/ui/statusoptions.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/callsheetsave.h"
#include "callsheets/callsheetstatus.h"
#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/timedwait.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

const QColor Grey(192, 192, 192);

void setBackGrey(QWidget* widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Grey);
    p.setColor(QPalette::Button, Grey);
    widget->setPalette(p);
}

// The status option of an access-key letter, or -1.
int optionOfAccessKey(int keyCode)
{
    switch (keyCode) {
    case 'C': return 2;
    case 'H': return 3;
    case 'L': return 4;
    case 'J': return 5;
    case 'D': return 6;
    default: return -1;
    }
}

void enableOption(CallsheetWindowSet& windows, int index, bool on)
{
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (frmCallSheet* w = windows.window(k))
            w->Options[index]->setEnabled(on);
}

} // namespace

void frmCallSheet::installStatusOptions()
{
    for (int i = 0; i <= LastStatusOption; ++i) {
        QRadioButton* option = Options[i];
        setOptionCaption(i, option->text());
        ControlEvents& events = on(option);
        // A disabled option still shows its mouse to the form's watch; it does nothing.
        events.mouseDown = [this, i](int Button, int Shift, double X, double Y) {
            if (Options[i]->isEnabled())
                Options_MouseDown(i, Button, Shift, X, Y);
        };
        events.mouseMove = [this, i](int Button, int Shift, double X, double Y) {
            if (Options[i]->isEnabled())
                Options_MouseMove(i, Button, Shift, X, Y);
        };
        events.mouseUp = [this, i](int Button, int Shift, double X, double Y) {
            if (Options[i]->isEnabled())
                Options_MouseUp(i, Button, Shift, X, Y);
        };
        events.dblClick = [this, i] {
            if (Options[i]->isEnabled())
                Options_DblClick(i);
        };
        events.gotFocus = [this, i] { Options_GotFocus(i); };
        // An option's Click follows every change to it, from the keyboard or from
        // program code alike; the status it leaves is the one a refusal puts back.
        connect(option, &QAbstractButton::toggled, this, [this, i](bool checked) {
            if (checked)
                Options_Click(i);
            else if (i >= FirstStatusOption)
                StatusOptionBefore = i;
        });
    }
    Options[3]->setEnabled(bool(windows_.actions.LoadHibernateDialog));
    Options[5]->setEnabled(bool(windows_.actions.ShowJobCreation));
    on(lstSlctDsk).keyPress = [this](int& KeyAscii) { lstSlctDsk_KeyPress(KeyAscii); };
    on(lstSlctDsk->viewport()).click = [this] { lstSlctDsk_Click(); };
}

void frmCallSheet::setOptionCaption(int Index, const QString& caption)
{
    // The four windows carry the same access letters, which would make every one of
    // them ambiguous: the window's key commands carry the access keys out instead.
    Options[Index]->setText(caption);
    Options[Index]->setShortcut(QKeySequence());
}

void frmCallSheet::selectQuietly(int Index)
{
    bool& loading = windows_.page.CallsheetsLoading;
    const bool was = loading;
    loading = true;
    Options[Index]->setChecked(true);
    loading = was;
}

int frmCallSheet::checkedStatusOption() const
{
    for (int i = FirstStatusOption; i < LastStatusOption; ++i)
        if (Options[i]->isChecked())
            return i;
    return LastStatusOption;
}

void frmCallSheet::saveStatus()
{
    // A failed save has told the user; the change stays on screen as an unsaved edit.
    if (windows_.actions.WriteFormToFile && !windows_.actions.WriteFormToFile())
        windows_.page.CallsheetEdited = true;
}

void frmCallSheet::SelectOptionByKey(int Index)
{
    QRadioButton* option = Options[Index];
    if (!option || !option->isEnabled())
        return;
    StatusOptionBefore = checkedStatusOption();
    if (option->isChecked())
        Options_Click(Index);
    else
        option->setChecked(true);
}

void frmCallSheet::Options_MouseDown(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    MakeSureOfFocus();
    MouseSelecting = true;
    setOptionCaption(Index, OptionHint(Index));
}

void frmCallSheet::Options_MouseMove(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    if (!MouseSelecting)
        return;
    const QRadioButton* option = Options[Index];
    if (NearOptionEdge(X, Y, pixelsToTwips(option->width()), pixelsToTwips(option->height())))
        ResetOptions(Index);
}

void frmCallSheet::Options_MouseUp(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    MouseSelecting = false;
    if (Options[0]->isChecked() && Options[2]->isChecked() && !JobSaleOnActivate)
        txtBox[0]->setFocus();
    else
        cmdMoreInfo->setFocus();
    // The action selects the option, wherever the pointer was released; the button's
    // own release, which comes after this, would select it again behind a refusal.
    Options[Index]->setDown(false);
    StatusOptionBefore = checkedStatusOption();
    selectQuietly(Index);
    Options_DblClick(Index);
    ResetOptions(Index);
}

void frmCallSheet::Options_Click(int Index)
{
    if (windows_.page.CallsheetsLoading)
        return;
    if (Index <= 1) {
        // A click on the option itself acts at the release; a selection made while
        // another control has the focus acts now.
        const auto* focused = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        if (!(focused && focused->isChecked()))
            Options_DblClick(Index);
        return;
    }
    DoEvents();
    if (!MouseSelecting)
        Options_DblClick(Index);
    if (Index == 2 || Index == 4 || Index == 6)
        DoEvents();
}

void frmCallSheet::Options_GotFocus(int Index)
{
    if (Index == 1)
        setBackGrey(Options[1]);
    else if (Index == 2)
        txtBox[0]->setFocus();
    else if (Index > 2)
        cmdMoreInfo->setFocus();
}

void frmCallSheet::Options_DblClick(int Index)
{
    if (windows_.page.CallsheetsLoading)
        return;
    if (FormGrown)
        FormShrink(0);
    switch (Index) {
    case 0:
    case 1: deskAction(Index); return;
    case 2:
        if (!OkayToLeaveJobSaleStatus())
            return;
        selectQuietly(2);
        // The alarm period starts again from now.
        HibOpt = QStringLiteral("0");
        HibTime = toStoredDate(windows_.station().env.clock->now());
        windows_.colorActiveCallsheetWindow();
        saveStatus();
        if (windows_.isActiveForm(number()))
            txtBox[0]->setFocus();
        setBackGrey(Options[2]);
        return;
    case 3: hibernateAction(); return;
    case 4: deleteAction(); return;
    case 5: jobSaleAction(); return;
    case 6:
        if (!OkayToLeaveJobSaleStatus())
            return;
        selectQuietly(6);
        cmdMoreInfo->setFocus();
        HibOpt = QStringLiteral("0");
        HibTime = 0;
        windows_.colorActiveCallsheetWindow();
        saveStatus();
        return;
    default: return;
    }
}

void frmCallSheet::deskAction(int Index)
{
    if (Index == 0) {
        // Any sheet may be taken to this desk; nothing is asked.
        windows_.colorActiveCallsheetWindow();
        setOptionCaption(1, QStringLiteral("Another's"));
        selectQuietly(0);
        lstSlctDsk->hide();
        saveStatus();
        txtBox[0]->setFocus();
        setBackGrey(Options[0]);
        return;
    }
    switch (DeskTransferFor(windows_.StationCount())) {
    case DeskTransfer::NoOneElse:
        setOptionCaption(1, QStringLiteral("Another's"));
        selectQuietly(0);
        Options[0]->setFocus();
        DoEvents();
        windows_.station().env.dialogs->tell(OneStationOnlyText, Icon::None, OneStationOnlyTitle);
        return;
    case DeskTransfer::OtherDesk:
        setOptionCaption(1, windows_.StationDeskCaption(OtherDeskOfTwo(windows_.StationNumber())));
        selectQuietly(1);
        windows_.colorActiveCallsheetWindow();
        saveStatus();
        return;
    case DeskTransfer::ChooseFromList: {
        // The sheet moves when a desk is chosen from the list.
        bool& loading = windows_.page.CallsheetsLoading;
        loading = true;
        Options[1]->setChecked(true);
        lstSlctDsk->clearSelection();
        if (lstSlctDsk->count() > 0) {
            lstSlctDsk->setCurrentRow(0);
            lstSlctDsk->item(0)->setSelected(true);
        }
        lstSlctDsk->show();
        lstSlctDsk->raise();
        lstSlctDsk->setFocus();
        DoEvents();
        loading = false;
        return;
    }
    }
}

void frmCallSheet::lstSlctDsk_Click()
{
    const QListWidgetItem* chosen = lstSlctDsk->currentItem();
    if (!chosen)
        return;
    setOptionCaption(1, chosen->text());
    lstSlctDsk->hide();
    txtBox[0]->setFocus();
    windows_.colorActiveCallsheetWindow();
    saveStatus();
}

void frmCallSheet::lstSlctDsk_KeyPress(int& KeyAscii)
{
    if (KeyAscii != EnterMarker)
        return;
    KeyAscii = 0;
    lstSlctDsk_Click();
}

void frmCallSheet::hibernateAction()
{
    if (!windows_.actions.LoadHibernateDialog) {
        selectQuietly(StatusOptionBefore);
        return;
    }
    if (!OkayToLeaveJobSaleStatus())
        return;
    // The dialog selects Hibernate, sets the wake-up and saves when the user confirms.
    HibernateDialogOpen = true;
    waitUntilHidden(windows_.actions.LoadHibernateDialog(*this));
    HibernateDialogOpen = false;
    if (windows_.HibernationCancelled) {
        // Left without a choice: the page from the file undoes the click.
        windows_.LoadCallsheetPage(false);
        windows_.HibernationCancelled = false;
        txtBox[0]->setFocus();
    } else {
        cmdMoreInfo->setFocus();
    }
    windows_.colorActiveCallsheetWindow();
}

void frmCallSheet::deleteAction()
{
    CallsheetPageState& page = windows_.page;
    if (windows_.GetCallsheetNumberOfWindow(number()) == 0
        && (IsCallsheetContentBlank(ContentOfCallsheetWindow(windows_, number())) || !page.CallsheetEdited)) {
        // Nothing worth keeping in a window that holds no sheet yet: it stays Current.
        windows_.station().wait.WaitTicks(1);
        selectQuietly(2);
        page.CallsheetEdited = false;
        windows_.colorActiveCallsheetWindow();
        return;
    }
    if (!OkayToLeaveJobSaleStatus())
        return;
    if (DeleteNeedsQuestion(txtBox[3]->text(), txtBox[0]->text())
        && windows_.station().env.dialogs->message(DeleteQuestionText, Buttons::YesNoCancel, Icon::None,
                                                    DeleteQuestionTitle)
               != Answer::Yes) {
        // Selected as the user does, so that the Current action runs and saves.
        SelectOptionByKey(2);
        return;
    }
    selectQuietly(4);
    cmdMoreInfo->setFocus();
    // No wake-up: the save stores option "0" and the time of saving.
    HibOpt = QStringLiteral("0");
    HibTime = 0;
    windows_.colorActiveCallsheetWindow();
    saveStatus();
}

void frmCallSheet::jobSaleAction()
{
    Station& station = windows_.station();
    DialogHost& dialogs = *station.env.dialogs;
    const int before = StatusOptionBefore;
    if (!LearningStepSkipsJobSaleGuards(station.net.LearningStepLevel)) {
        if (JobSaleOnActivate) {
            dialogs.tell(JobSaleAgainText, Icon::None, JobSaleAgainTitle);
            selectQuietly(before);
            return;
        }
        if (JobSaleChangeAllowed) {
            // Only the status goes back; the job is not made again. Saved, so that the
            // file says what the window shows.
            dialogs.tell(JobSaleReturnText);
            selectQuietly(5);
            windows_.colorActiveCallsheetWindow();
            saveStatus();
            return;
        }
    }
    // Until the creation window decides, the sheet keeps the status it had: that
    // window selects the new one and saves the sheet itself.
    selectQuietly(before);
    if (!windows_.actions.ShowJobCreation)
        return;
    if (windows_.page.CallsheetEdited)
        saveStatus();
    waitUntilHidden(windows_.actions.ShowJobCreation(*this));
    if (windows_.InvoiceWindowDone) {
        // Left without creating: the sheet stays Current.
        selectQuietly(2);
        txtBox[0]->setFocus();
        windows_.InvoiceWindowDone = false;
        JobSaleOnActivate = false;
        saveStatus();
    } else {
        station.wait.WaitTicks(1);
        if (!IsFormShowing(QStringLiteral("frmPrintClaims")))
            cmdMoreInfo->setFocus();
    }
    HibOpt = QStringLiteral("0");
    HibTime = 0;
    windows_.colorActiveCallsheetWindow();
}

bool frmCallSheet::OkayToLeaveJobSaleStatus()
{
    Station& station = windows_.station();
    const bool wasJobSale = Options[5]->isChecked() || StatusOptionBefore == 5;
    if (!JobSaleWarningNeeded(station.net.LearningStepLevel, wasJobSale, JobSaleOnActivate))
        return true;
    if (station.env.dialogs->message(LeaveJobSaleWarningText, Buttons::YesNoCancel, Icon::None,
                                     LeaveJobSaleWarningTitle, 1)
        != Answer::Yes) {
        // Refused: the option set before comes back and nothing is saved.
        selectQuietly(StatusOptionBefore >= FirstStatusOption ? StatusOptionBefore : 5);
        return false;
    }
    JobSaleOnActivate = false;
    JobSaleChangeAllowed = true;
    return true;
}

void SetHibernateDialog(CallsheetWindowSet& windows, StatusWindowOpener open)
{
    windows.actions.LoadHibernateDialog = std::move(open);
    enableOption(windows, 3, bool(windows.actions.LoadHibernateDialog));
}

void SetJobCreationWindow(CallsheetWindowSet& windows, StatusWindowOpener open)
{
    windows.actions.ShowJobCreation = std::move(open);
    enableOption(windows, 5, bool(windows.actions.ShowJobCreation));
}

bool SelectStatusByAccessKey(frmCallSheet& window, int keyCode)
{
    const int option = optionOfAccessKey(keyCode);
    if (option < 0)
        return false;
    window.SelectOptionByKey(option);
    return true;
}

void ResetCallsheetOrigin(frmCallSheet& window)
{
    CallsheetWindowSet& windows = window.windowSet();
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    QString initials;
    for (;;) {
        const std::optional<QString> answer =
            dialogs.inputBox(OriginInitialsPrompt, OriginResetTitle, station.stations.StationInitials);
        if (!answer || answer->isEmpty())
            return;
        if (IsOriginInitials(*answer)) {
            initials = *answer;
            break;
        }
    }
    QDateTime moment;
    for (;;) {
        const std::optional<QString> answer =
            dialogs.inputBox(OriginMomentPrompt, OriginResetTitle, OfferedOriginMoment(station.env.clock->now()));
        if (!answer || answer->isEmpty())
            return;
        if (const std::optional<QDateTime> read = ReadOriginMoment(*answer, *station.env.clock)) {
            moment = *read;
            break;
        }
    }
    // The save takes the origin from here, as the labels show it: to the minute.
    window.OriginDesk = initials;
    window.OriginTime = OriginStampOf(moment);
    window.OriginStamped = true;
    window.Labels[6]->setText(OriginDeskAndTimeText(initials, window.OriginTime));
    window.Labels[7]->setText(OriginDateText(window.OriginTime));
    windows.page.CallsheetEdited = true;
}

void InstallCallsheetStatus(CallsheetWindowSet& windows)
{
    windows.actions.ResetCallsheetOrigin = [](frmCallSheet& window) { ResetCallsheetOrigin(window); };
}

} // namespace wf
