/*
 * Shows one current job at a time in a window, lets its boxes be edited and saves them back
 * through Loaded, which holds the job, its slot number and the change flag. Loads end in
 * showLoadedJob, which fills the boxes with Loaded.Loading raised so that change handlers don't
 * take the filling for typing; saves go through RecordChanges, which collects the boxes first.
 * Stepping and the actions save open edits beforehand and stop if the save is refused, so the
 * edits stay on screen. On activation lblComm decides the job: a positive number is looked up,
 * otherwise the shown job stays or the last slot is loaded. The functions at the end create the
 * window once per main window and tie it to keys, menu and other forms.
 */
#include "jobs/ui/frmwipreview.h"

#include "shell/ui/textbox.h"
#include "core/ui/placement.h"
#include "core/asking.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "startup/hvcabbreviations.h"
#include "core/dates.h"
#include "core/fileset.h"
#include "core/numbers.h"
#include "customers/cstmrdbsbuild.h"
#include "jobs/jobhistory.h"
#include "jobs/unitdb.h"
#include "jobs/wipmarking.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/invoiceprinting.h"
#include "jobs/jobarchiverun.h"
#include "jobs/ui/jobexportactions.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "schedule/schedulerequests.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/cstmrdbswindows.h"


#include <QApplication>
#include <QScopedValueRollback>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wf {

namespace {

// A stored telephone is one field with the extension after a bar: "5551234| 22" gives "5551234"
// and the extension "22". Without a bar the whole text comes back untrimmed and the extension is
// emptied, so a value left from an earlier call can't linger.
QString splitTelephone(const QString& stored, QString& extension)
{
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        extension.clear();
        return stored;
    }
    extension = stored.mid(bar + 1).trimmed();
    return stored.left(bar).trimmed();
}

// The reverse of splitTelephone. The bar is written only when there is an extension, so "5551234"
// with a blank extension box is stored as plain "5551234" and not as "5551234|".
QString joinTelephone(const QString& telephone, const QString& extension)
{
    const QString number = RTrimBlanks(telephone);
    const QString ext = extension.trimmed();
    return ext.isEmpty() ? number : number + QLatin1Char('|') + ext;
}

// The history as its box holds it (line breaks as one character) and as stored.
QString historyForBox(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString historyFromBox(const QString& boxText)
{
    // Existing pairs are first brought down to "\n"; without that step a "\r\n" already in the
    // text would turn into "\r\r\n". Each break therefore takes two characters in the stored text
    // and one in the box.
    return historyForBox(boxText).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The text tells the user that nothing was changed. That is why ChangeInvoiceNumber has separate
// words for a FileSetLeftToFinish, where the new number does stand.
QString wipFileErrorText(const FileError& error)
{
    return QStringLiteral("Sorry, the file ") + error.fileName() + QStringLiteral(" could not be used (") +
           error.description() + QStringLiteral(").  Nothing was changed.");
}

} // namespace

// The form sits inside a QMdiSubWindow, so the question goes to its parent. A form that is not
// placed in an MDI area counts as not active.
bool frmWipReview::isActiveChild() const
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
}

// ---- Showing and saving the job ---------------------------------------------------

void frmWipReview::markChanged()
{
    // With Loading raised, the change comes from code that fills the boxes and is no edit. Code
    // that sets a box without raising it may leave the job marked as changed.
    if (!Loaded.Loading)
        Loaded.RcrdChngd = true;
}

void frmWipReview::LoadRecord(bool AvoidGettingFocus)
{
    // The unit line belongs to the job shown so far, so it goes before the read; LoadUisInfo shows
    // it again if the new job has units.
    LnUIS->hide();
    if (!Loaded.LoadRecord())
        return;
    // A press on a status box belongs to the job it was made on. Left standing, it would be passed
    // to StatusToSave as a press on the newly loaded job.
    statusPressed_ = false;
    showLoadedJob(AvoidGettingFocus);
}

// Shows what Loaded already holds and does not read the job itself, so callers load or merge
// first. AvoidGettingFocus keeps the focus where it is, except that a window opened for the report
// hands the focus back to the report in either case.
void frmWipReview::showLoadedJob(bool AvoidGettingFocus)
{
    const JobRecord& job = Loaded.Job;
    // Stays raised until the boxes are filled and the warning is set. Otherwise txtAppmnt_Change,
    // for one, would put up its notice while a job is merely being shown.
    Loaded.Loading = true;
    setCaption(Loaded.Caption());
    ShowStatus(job.Status);
    lblOrgnDsk->setText(job.Desk + QLatin1Char(' ') + FormatDate(job.OriginDate, QStringLiteral("h:nn am/pm")));
    lblOrgnDt->setText(FormatDate(job.OriginDate, QStringLiteral("ddd m/d/yy")));
    txtCstmrNm->setText(job.CustomerName);
    txtCstmrAddrs->setText(job.CustomerAddress);
    txtCstmrCty->setText(job.CustomerCity);
    txtLctnNm->setText(job.LocationName);
    txtLctnAddrs->setText(job.LocationAddress);
    txtLctnCty->setText(job.LocationCity);
    // The suffix is the index of the extension box in txtTelSffx. collectBoxes uses the same four,
    // 3 and 4 for the customer and 8 and 9 for the location, and the two lists must stay in step.
    const struct {
        TextBox* box;
        int suffix;
        const QString& stored;
    } telephones[4] = {{txtCstmrTel1, 3, job.CustomerTel1},
                       {txtCstmrTel2, 4, job.CustomerTel2},
                       {txtLctnTel1, 8, job.LocationTel1},
                       {txtLctnTel2, 9, job.LocationTel2}};
    for (const auto& t : telephones) {
        QString extension;
        t.box->setText(splitTelephone(t.stored, extension));
        txtTelSffx[t.suffix]->setText(extension);
    }
    txtApplTp->setText(job.ItemType);
    txtApplMk->setText(job.Make);
    txtAppmnt->setText(job.Appointment);
    txtDscrptn->setText(job.Description);
    cmdMoreInfo->setText(Loaded.strMoreInfo.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    txtHistory->setText(historyForBox(job.History));
    // The boxes now match the job, so a change flag from before the fill no longer applies.
    Loaded.RcrdChngd = false;
    ClearFindOptions();
    if (OpenedForReport) {
        if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")))
            report->setFocus();
    } else if (!AvoidGettingFocus) {
        frmActions->setEnabled(true);
        // A job changed elsewhere (a dispatch on the map) is shown again where the
        // window stands: behind another window it does not come forward for the focus.
        if (isVisible() && (!watchReload_ || isActiveChild()))
            pctControls->setFocus();
    }
    const QString warning = Loaded.HistorySpaceWarning();
    lblInform->setText(warning);
    if (!warning.isEmpty())
        lblInform->show();
    Loaded.Loading = false;

    // Another job may be loaded during the wait. The number noted here is compared afterwards, and
    // if it differs this call leaves the unit lookup alone, since the later load makes its own.
    const qint32 shown = Loaded.InvNmbr;
    station_.wait.WaitTicks(2);
    if (Loaded.InvNmbr == shown)
        LoadUisInfo();
}

// The display for a job file that the watch timer has found empty. Clearing runs with Loading
// raised, because blank boxes taken for an edit could be saved as a job of blanks.
void frmWipReview::showNoJob()
{
    Loaded.Loading = true;
    setCaption(QStringLiteral("Work in Progress"));
    for (StatusBox* box : statusBoxes())
        box->setChecked(false);
    lblOrgnDsk->clear();
    lblOrgnDt->clear();
    for (TextBox* box : {txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtCstmrTel1, txtCstmrTel2, txtLctnNm, txtLctnAddrs,
                         txtLctnCty, txtLctnTel1, txtLctnTel2, txtApplTp, txtApplMk, txtAppmnt, txtDscrptn, txtHistory})
        box->clear();
    // Only some positions of txtTelSffx are used for job telephones, so an entry may be null and
    // is tested first.
    for (TextBox* box : txtTelSffx)
        if (box)
            box->clear();
    cmdMoreInfo->setText(QStringLiteral("Empty"));
    lblInform->clear();
    Loaded.Loading = false;
    LnUIS->hide();
    // ShowForKey looks at this flag and then leaves out its second read of the shown job.
    disabledForEmptyFile_ = true;
    pctControls->setEnabled(false);
}

// The reverse of showLoadedJob: it changes Loaded.Job in memory only and writes no file. The desk
// and origin date are labels and stay as loaded; the notes are missing here because
// cmdMoreInfo_Click puts them straight into Loaded.strMoreInfo.
void frmWipReview::collectBoxes()
{
    JobRecord& job = Loaded.Job;
    job.CustomerName = txtCstmrNm->text();
    job.CustomerAddress = txtCstmrAddrs->text();
    job.CustomerCity = txtCstmrCty->text();
    job.CustomerTel1 = joinTelephone(txtCstmrTel1->text(), txtTelSffx[3]->text());
    job.CustomerTel2 = joinTelephone(txtCstmrTel2->text(), txtTelSffx[4]->text());
    job.LocationName = txtLctnNm->text();
    job.LocationAddress = txtLctnAddrs->text();
    job.LocationCity = txtLctnCty->text();
    job.LocationTel1 = joinTelephone(txtLctnTel1->text(), txtTelSffx[8]->text());
    job.LocationTel2 = joinTelephone(txtLctnTel2->text(), txtTelSffx[9]->text());
    job.ItemType = txtApplTp->text();
    job.Make = txtApplMk->text();
    job.Appointment = txtAppmnt->text();
    job.Description = txtDscrptn->text();
    job.History = historyFromBox(txtHistory->text());
    // The status is worked out against Loaded.Snapshot and not against Job.Status, so overwriting
    // Job.Status here does not disturb a later call.
    job.Status = StatusFromCheckBoxes();
}

// Archives jobs after two questions, each of which must be answered with Yes. While the main
// timers have ArchivingInProgress set, nobody is there to answer: both questions are skipped, and
// so is the copying to other stations at the end.
void frmWipReview::cmdArchive_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const MainTimerControl* timers = MainTimersOf(station_);
    const bool unattended = timers && timers->ArchivingInProgress;
    const int stations = station_.stations.StationCount;
    if (!unattended) {
        if (dialogs.message(ArchiveCautionText(stations), Buttons::YesNoCancel, Icon::None,
                            QStringLiteral("-----CAUTION ADVISED-----"), 1) != Answer::Yes)
            return;
        if (dialogs.message(ArchiveWarningText(), Buttons::YesNoCancel, Icon::None, QStringLiteral("WARNING"), 1) !=
            Answer::Yes)
            return;
    }
    // Open edits are recorded before the run, because after a completed run the shown slot is
    // given up and the window goes to the last job.
    if (Loaded.RcrdChngd)
        RecordChanges();
    bool updateFailed = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ArchiveJobRecords(updateFailed);
    QApplication::restoreOverrideCursor();
    // A lone station, a run that reports updateFailed and an unattended run all end without
    // copying.
    if (stations > 1 && !updateFailed && !unattended) {
        QString successes, failures, errorLog;
        CopyCstmrDbaseToStations(station_, successes, failures, errorLog, true, MainWindowCopyLinks(main_, station_));
    }
}

// Wraps the archive run for this window: the actions are disabled and the search entry hidden
// while it works, progress lines appear in lblInform, and the last remaining job is shown
// afterwards.
void frmWipReview::ArchiveJobRecords(bool& updateFailed)
{
    frmActions->setEnabled(false);
    txtEnter->hide();
    cmdSrch->hide();
    JobArchiveRunHooks hooks;
    hooks.inform = [this](const QString& line) {
        lblInform->setText(line);
        lblInform->show();
        station_.wait.WaitTicks(1);
    };
    // The wf:: in front picks the free function. Without it the name would be looked up in the
    // class first and find this method.
    const JobArchiveRunOutcome outcome = wf::ArchiveJobRecords(station_, updateFailed, hooks);
    if (outcome.completed) {
        // The old slot number means nothing once jobs have been taken out. With slot 0 the
        // savePending inside StepRecord has nothing to save, so boxes of the former job can't be
        // written into a slot that may now hold another one.
        Loaded.RcrdCount = outcome.kept;
        Loaded.RcrdNmbr = 0;
    }
    lblInform->hide();
    // 10000 is StepRecord's code for the last slot. If no job was kept, the count is 0 and
    // StepRecord returns without loading.
    StepRecord(10000);
    frmActions->setEnabled(true);
}

// Collects the boxes, lets Loaded save them and brings the display into line with the result.
// Refused leaves the boxes as typed; callers use that result to stay on this job.
LoadedJob::SaveResult frmWipReview::RecordChanges()
{
    // A save asked for while one is under way (from a handler that ran while the first
    // one's message stood) is that save: one failure tells once.
    if (recording_)
        return LoadedJob::SaveResult::Refused;
    // The flag falls back by itself on leaving the method, whichever way that happens, so a failed
    // save can't block later ones.
    const QScopedValueRollback<bool> recording(recording_, true);
    collectBoxes();
    const LoadedJob::SaveResult result = Loaded.RecordChanges();
    if (result == LoadedJob::SaveResult::Merged) {
        // Another station's edits were kept beside this user's: the boxes show the
        // job as it now stands.
        showLoadedJob(true);
    } else if (result == LoadedJob::SaveResult::Saved) {
        // The pressed status is now part of the saved job and no longer counts as a fresh press.
        // The history box is filled from the saved job with Loading raised, as its change handler
        // would otherwise mark the job changed again right after the save.
        statusPressed_ = false;
        Loaded.Loading = true;
        txtHistory->setText(historyForBox(Loaded.Job.History));
        Loaded.Loading = false;
    }
    return result;
}

// True means the caller may leave this job: nothing was changed, no slot is shown, or the save
// went through, merged or not. Only a refused save gives false.
bool frmWipReview::savePending()
{
    if (!Loaded.RcrdChngd || Loaded.RcrdNmbr <= 0)
        return true;
    return RecordChanges() != LoadedJob::SaveResult::Refused;
}

// A hidden window answers no without asking Loaded.
bool frmWipReview::IsMyRecordChanged()
{
    return isVisible() && Loaded.IsMyRecordChanged();
}

// Follows changes made to the shown job elsewhere. timerBusy_ is shared with Timer2_Timer, so a
// tick that arrives while either handler is still at work, for example during the wait in
// showLoadedJob, is dropped and not nested.
void frmWipReview::Timer1_Timer()
{
    if (timerBusy_ || !isVisible())
        return;
    timerBusy_ = true;
    const LoadedJob::WatchResult watched = Loaded.Timer1();
    if (watched == LoadedJob::WatchResult::Reloaded) {
        // This path goes to showLoadedJob directly and not through LoadRecord, so the pressed
        // status has to be forgotten here. watchReload_ makes showLoadedJob take the focus only if
        // this window is the active one.
        statusPressed_ = false;
        watchReload_ = true;
        showLoadedJob(false);
        watchReload_ = false;
    } else if (watched == LoadedJob::WatchResult::Emptied) {
        showNoJob();
    }
    timerBusy_ = false;
}

// Saves open edits from time to time, so that they don't wait until the user leaves the job. It
// stands back while the watch timer is loading, when the boxes may be half filled.
void frmWipReview::Timer2_Timer()
{
    if (timerBusy_ || !isVisible())
        return;
    timerBusy_ = true;
    savePending();
    timerBusy_ = false;
}

void frmWipReview::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Both timers run only between showing and hiding, so a window that is loaded but hidden
    // neither watches nor saves.
    Timer1->start();
    Timer2->start();
}

void frmWipReview::hideEvent(QHideEvent* event)
{
    Timer1->stop();
    Timer2->stop();
    Form::hideEvent(event);
}

// ---- Activation, requests and stepping -----------------------------------------------

void frmWipReview::Form_Activate()
{
    // RequestJob and ShowForKey compare this count before and after showing the window, to learn
    // whether an activation has already done the work.
    ++activations_;
    runActivation();
}

void frmWipReview::Form_Deactivate()
{
    savePending();
}

void frmWipReview::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    savePending();
}

// Decides what the window shows when it comes to the front: nothing new after the notes, no job if
// the file is empty, the requested job if lblComm is positive, and otherwise the job already shown
// or the last one.
void frmWipReview::runActivation()
{
    // Works once per return from the notes. Without it the return would run a request in lblComm
    // again and load the job over notes that have just been changed.
    if (moreInfoReturn_) {
        moreInfoReturn_ = false;
        return;
    }
    {
        // The inner block ends the read opening as soon as the count is known, before forms are
        // moved or jobs loaded.
        JobsCurrentReadOpen open(station_.catalogue);
        Loaded.RcrdCount = JobRecordCount(station_.catalogue);
    }
    if (Loaded.RcrdCount == 0) {
        disabledForEmptyFile_ = true;
        pctControls->setEnabled(false);
        return;
    }
    // Who opened the window is found out anew at each activation. showLoadedJob reads
    // OpenedForReport to decide where the focus goes.
    OpenedForReport = OpenedForMap = OpenedFromOther = false;
    if (lblComm <= 0) {
        // F7 counts as no job loaded here, so that it takes over a current job the
        // JobsArchived form shows.
        if ((Loaded.InvNmbr <= 0 || keyOpening_) && loadSlotShownByArchive())
            return;
        if (Loaded.RcrdNmbr == 0)
            StepRecord(10000);
        return;
    }
    // The report is asked first and wins over the map if both are showing; this window is then
    // placed directly beneath it.
    if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")); report && report->isVisible()) {
        setTop(report->Top() + report->Height());
        OpenedForReport = true;
    } else if (IsFormShowing(QStringLiteral("frmMap"))) {
        setTop(4560);
        OpenedForMap = true;
    } else {
        OpenedFromOther = true;
    }
    FindJobByInvoice(lblComm);
}

// A form can be loaded and yet hidden, so both are tested. Callers get null unless the archive
// form is really on screen.
frmWipArcRvw* frmWipReview::archiveFormShowing() const
{
    auto* archive = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    return archive && IsFormShowing(QStringLiteral("frmWipArcRvw")) ? archive : nullptr;
}

// Takes over the slot shown in the archive form, if that form is answering a request, is in its
// current-jobs mode and has a slot above 0. archiveSlotTaken_ then tells ShowForKey that the job
// is freshly loaded.
bool frmWipReview::loadSlotShownByArchive()
{
    const frmWipArcRvw* archive = archiveFormShowing();
    if (!archive || !archive->ShowingRequest || !archive->inCurrentMode() || archive->RcrdDspld <= 0)
        return false;
    Loaded.RcrdNmbr = archive->RcrdDspld;
    LoadRecord(false);
    archiveSlotTaken_ = true;
    return true;
}

// Brings the window forward with the given job. The number is stored before Show, because the
// activation that Show may set off already reads lblComm. A number of 0 or less only shows the
// window.
void frmWipReview::RequestJob(qint32 number)
{
    lblComm = number;
    const int before = activations_;
    const bool wasActive = isVisible() && isActiveChild();
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    // A window that was already active may get no activation, so the request is run by hand; if it
    // was not active, the counter tells. With 4 activations before and 5 after, the job has been
    // looked up and is not looked up twice.
    if (number > 0 && (wasActive || activations_ == before))
        runActivation();
}

// Opens the window for no particular job. lblComm goes to 0 so that an earlier request is not
// repeated, and keyOpening_ lets the activation take over the archive form's slot even though a
// job is loaded here.
void frmWipReview::ShowForKey()
{
    // The shown job is read again, so that InvNmbr always belongs to the slot shown
    // and a later save is never refused for it.
    const bool saved = savePending();
    lblComm = 0;
    // A slot of 0 means no job was shown before; the activation then loads the last one by itself
    // and the read at the end is not needed. That read is also left out if the slot now lies
    // beyond the count, as when jobs have gone from the file.
    const qint32 shownBefore = Loaded.RcrdNmbr;
    const int before = activations_;
    keyOpening_ = true;
    archiveSlotTaken_ = false;
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    if (activations_ == before)
        runActivation();
    keyOpening_ = false;
    // A job the activation has just loaded is not read twice, and edits whose save was
    // refused are not read over.
    if (saved && shownBefore > 0 && !archiveSlotTaken_ && Loaded.RcrdNmbr <= Loaded.RcrdCount && !disabledForEmptyFile_)
        LoadRecord(false);
}

// The direction is a code: 0 for the first slot, 10000 for the last, 1 for the next and -1 for the
// previous; other values do nothing. With 120 jobs and slot 120 shown, 1 beeps and the job stays.
void frmWipReview::StepRecord(int direction)
{
    // The search list, and an archive form showing a request with it, are put away first, even if
    // the step then ends in a beep.
    if (lstDbase->isVisible()) {
        if (frmWipArcRvw* archive = archiveFormShowing(); archive && archive->ShowingRequest) {
            archive->Hide();
            archive->Unload();
            setTop(3900);
        }
        lstDbase->hide();
    }
    const qint64 count = Loaded.RcrdCount;
    if (count == 0)
        return;
    // The target is settled before the save, so a step beyond either end beeps without saving
    // anything.
    qint64 slot = 0;
    switch (direction) {
    case 0: slot = 1; break;
    case 10000: slot = count; break;
    case 1:
        if (Loaded.RcrdNmbr >= count) {
            Sound::Beep();
            return;
        }
        slot = Loaded.RcrdNmbr + 1;
        break;
    case -1:
        if (Loaded.RcrdNmbr <= 1) {
            Sound::Beep();
            return;
        }
        slot = Loaded.RcrdNmbr - 1;
        break;
    default: return;
    }
    // A refused save keeps its edits on screen, as its message says: no other job is
    // loaded over them.
    if (!savePending())
        return;
    Loaded.RcrdNmbr = qint32(slot);
    LoadRecord(false);
}

// ---- Status boxes ----------------------------------------------------------------

void frmWipReview::ShowStatus(int code)
{
    // Codes 1 to 9 tick the boxes at index 0 to 8, and anything else ticks the tenth box at index
    // 9. Clearing them all first leaves exactly one ticked: code 4 ticks index 3, code 0 ticks
    // index 9.
    const auto boxes = statusBoxes();
    for (StatusBox* box : boxes)
        box->setChecked(false);
    boxes[code >= 1 && code <= 9 ? code - 1 : 9]->setChecked(true);
}

// Only the nine boxes with a code are passed on; the tenth stands for no code. The status to
// compare with comes from the snapshot, or is 0 if there is none, and statusPressed_ says whether
// the user pressed a box since the load or last save.
qint16 frmWipReview::StatusFromCheckBoxes() const
{
    std::array<bool, 9> ticked{};
    const auto boxes = statusBoxes();
    for (int k = 0; k < 9; ++k)
        ticked[k] = boxes[k]->isChecked();
    return StatusToSave(ticked, Loaded.Snapshot.isEmpty() ? 0 : JobRecord::fromRecord(Loaded.Snapshot).Status,
                        statusPressed_);
}

// While the button is held, the box shows the grace days of its status in place of its caption.
// The caption is kept in pressedCaption_ for statusBox_MouseUp to put back, so the two handlers
// belong together.
void frmWipReview::statusBox_MouseDown(int code)
{
    const auto boxes = statusBoxes();
    StatusBox* pressed = boxes[code >= 1 ? code - 1 : 9];
    for (StatusBox* box : boxes)
        box->setChecked(false);
    pressedCaption_ = pressed->text();
    pressed->setText(QStringLiteral("%1 day(s) grace").arg(station_.GracePeriods.forStatus(code)));
}

void frmWipReview::statusBox_MouseUp(int code)
{
    StatusBox* pressed = statusBoxes()[code >= 1 ? code - 1 : 9];
    // An empty caption means that no press came before this release, and the box keeps its text.
    if (!pressedCaption_.isEmpty())
        pressed->setText(pressedCaption_);
    pressedCaption_.clear();
    ShowStatus(code >= 1 ? code : 0);
    // With no job loaded the tick is only shown; there is nothing to change.
    if (Loaded.RcrdNmbr == 0)
        return;
    const int stored = Loaded.Snapshot.isEmpty() ? 0 : JobRecord::fromRecord(Loaded.Snapshot).Status;
    // A press on the status already stored is allowed but changes nothing, so the job is not
    // marked. A press that is not allowed puts the stored status back on screen.
    if (OkayToChangeStatus(code)) {
        if (CheckStatusChange(code, stored).changes) {
            statusPressed_ = true;
            Loaded.RcrdChngd = true;
        }
    } else {
        ShowStatus(stored);
    }
}

// Also true when the press would change nothing, so the caller still has to test for a real
// change. Only a change that needs the password brings up the warning and then the question; a
// wrong or missing password gives false.
bool frmWipReview::OkayToChangeStatus(int pressed)
{
    const int stored = Loaded.Snapshot.isEmpty() ? 0 : JobRecord::fromRecord(Loaded.Snapshot).Status;
    const StatusChangeCheck check = CheckStatusChange(pressed, stored);
    if (!check.changes || !check.needsPassword)
        return true;
    station_.env.dialogs->tell(check.warning);
    return AskManagerPassword(station_, false);
}

// Exchanges the customer and location texts pair by pair. Loading is not raised, so change
// handlers that run meanwhile count the exchange as an edit.
void frmWipReview::DoFlipFlop()
{
    const std::pair<TextBox*, TextBox*> pairs[5] = {{txtCstmrNm, txtLctnNm},
                                                    {txtCstmrAddrs, txtLctnAddrs},
                                                    {txtCstmrCty, txtLctnCty},
                                                    {txtCstmrTel1, txtLctnTel1},
                                                    {txtCstmrTel2, txtLctnTel2}};
    for (const auto& [customer, location] : pairs) {
        const QString kept = customer->text();
        customer->setText(location->text());
        location->setText(kept);
    }
}

// Looks up the units tied to the shown invoice number and sets the connection button to match: an
// offer to create one, the single unit's number, or a count.
void frmWipReview::LoadUisInfo()
{
    const QList<qint32> units = UnitInfoDatabase(station_).ListUnitsForJob(Loaded.InvNmbr, false);
    // At most five units are kept. For a job with 7 units the count becomes 5 and the button reads
    // "5 items"; unused places in UisList are 0.
    UisCount = qint16(std::min<qsizetype>(units.size(), 5));
    UisList = {};
    for (int i = 0; i < UisCount; ++i)
        UisList[i] = units[i];
    if (UisCount == 0) {
        Loaded.UisNmbr = 0;
        optUisConnection->setText(QStringLiteral("create &UIS"));
        LnUIS->hide();
        return;
    }
    // With several units the first one stands for the job, and optPartOrder_Click takes its
    // details from that one.
    Loaded.UisNmbr = UisList[0];
    optUisConnection->setText(UisCount == 1 ? QStringLiteral("*UIS # %1*").arg(UisList[0])
                                            : QStringLiteral("*UIS - %1 items*").arg(UisCount));
    LnUIS->show();
}

// The notes have no box of their own in this window. They are edited elsewhere and come back
// through two functions: acceptChange can refuse a text, and returnText stores the accepted one
// and marks the job for its next save.
void frmWipReview::cmdMoreInfo_Click()
{
    if (Loaded.RcrdNmbr == 0)
        return;
    constexpr int MoreInfoWidth = JobRecord::TextWidths[14];
    const auto acceptChange = [this](const QString& text) {
        // The job's more-info field holds 558 characters; a longer text is refused
        // rather than cut when saved.
        if (text.size() > MoreInfoWidth) {
            station_.env.dialogs->tell(
                QStringLiteral("The notes of a job hold at most %1 characters; with this change they would "
                               "hold %2.  Please shorten them.")
                    .arg(MoreInfoWidth)
                    .arg(text.size()),
                Icon::Exclamation, QStringLiteral("Sorry"));
            return false;
        }
        Loaded.RcrdChngd = true;
        return true;
    };
    const auto returnText = [this](const QString& text) {
        Loaded.strMoreInfo = text;
        Loaded.RcrdChngd = true;
        cmdMoreInfo->setText(TrimBlanks(text).isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    };
    // The return to this window after the notes is told apart from other activations.
    const bool returnBefore = moreInfoReturn_;
    // Raised before the call, so that it already stands when the window is activated again. If the
    // notes could not be shown the former value returns; otherwise the next real activation would
    // be swallowed.
    moreInfoReturn_ = true;
    if (!main_.formRequests().showMoreInfo(*this, Loaded.strMoreInfo,
                                           QStringLiteral("Job # ") + QString::number(Loaded.InvNmbr), acceptChange,
                                           returnText))
        moreInfoReturn_ = returnBefore;
}

void frmWipReview::txtHistory_Change()
{
    if (Loaded.Loading)
        return;
    Loaded.RcrdChngd = true;
    main_.MhState1->setValue(false);
    // The room left is worked out only while the user is in the box. Text set by code from
    // elsewhere marks the job but leaves the message as it is.
    if (QApplication::focusWidget() != txtHistory)
        return;
    // The share is measured on the stored form, where a line break takes two characters: 300
    // characters in the box, 10 of them breaks, count as 310 against HistoryWidth.
    Loaded.HstryPrcnt = historyFromBox(txtHistory->text()).size() * 100.0 / JobRecord::HistoryWidth;
    lblInform->setText(Loaded.HistorySpaceWarning());
}

// If nothing was typed, the box goes back to the job's own history, which removes the stamp line
// that optAppnd_Click put there. An edited job keeps its text, and so does a window that is no
// longer the active one.
void frmWipReview::txtHistory_LostFocus()
{
    txtHistory->setBackColor(JobBoxBack);
    if (!isActiveChild() || Loaded.RcrdChngd)
        return;
    Loaded.Loading = true;
    txtHistory->setText(historyForBox(TrimBlanks(Loaded.Job.History)));
    Loaded.Loading = false;
}

// The flag tested is that of the whole job, so an earlier edit in another box also keeps the
// notice away.
void frmWipReview::txtAppmnt_Change()
{
    if (Loaded.Loading)
        return;
    // The box is only the appointment the job was first given; the first typed change
    // of an editing spell says so.
    if (!Loaded.RcrdChngd)
        station_.env.dialogs->tell(
            QStringLiteral(
                "Please note that, within the JobsCurrent form, this box reflects nothing but the historical fact "
                "of when the job was initially scheduled, as from its originating Callsheet.  It has no effect in "
                "regard to subsequent appointments, or even changes in the original appointment.  To change or "
                "create an actual item within the Wrenfield schedule, you must use one of the many means provided "
                "for the purpose (e.g., as one means for creating an appointment for an existing job, you may click "
                "on this form's 'Schedule' button; to change an existing an appointment, you must edit its existing "
                "entry from directly within the ScheduleList form).  Changing the text within this particular box "
                "does nothing functional."),
            Icon::Information);
    Loaded.RcrdChngd = true;
}

void frmWipReview::telephone_DblClick(TextBox* box)
{
    const QString number = box->text().trimmed();
    if (number.isEmpty())
        return;
    main_.formRequests().showDialer(station_, number);
}

// ---- Exit and keys ---------------------------------------------------------------

void frmWipReview::cmdExit_Click()
{
    // Raised on each exit, whatever else is closed. After that one layer goes per press, in this
    // order: unit list, archive form, search list, focus in the history box, search entry, and
    // last the window itself, which stays open if its save is refused.
    StopSrch = true;
    if (lstSlctUIS->isVisible()) {
        lstSlctUIS->hide();
    } else if (frmWipArcRvw* archive = archiveFormShowing()) {
        archive->Hide();
        archive->Unload();
        setTop(LoadTop);
    } else if (lstDbase->isVisible()) {
        lstDbase->hide();
    } else if (QApplication::focusWidget() == txtHistory) {
        pctControls->setFocus();
    } else if (txtEnter->isVisible()) {
        txtEnter->hide();
        cmdSrch->hide();
        lblInstrct->hide();
        ClearFindOptions();
    } else if (savePending()) {
        Unload();
    }
    if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")); report && report->isVisible())
        report->setFocus();
}

// Gives 0 to 17 for the job's boxes, 28 for the history and 1000 for everything else, including no
// widget. Form_KeyDown and Form_KeyPress compare against these ranges, so the numbers and tests
// must change together. The parent is tested too, because the focus may sit in a widget inside the
// box.
int frmWipReview::tabPositionOf(const QWidget* control) const
{
    const QWidget* jobBoxes[18] = {txtCstmrNm,   txtCstmrAddrs, txtCstmrCty,   txtCstmrTel1,  txtTelSffx[3],
                                   txtCstmrTel2, txtTelSffx[4], txtLctnNm,     txtLctnAddrs,  txtLctnCty,
                                   txtLctnTel1,  txtTelSffx[8], txtLctnTel2,   txtTelSffx[9], txtApplTp,
                                   txtApplMk,    txtAppmnt,     txtDscrptn};
    for (int k = 0; k < 18; ++k)
        if (control && (control == jobBoxes[k] || control->parentWidget() == jobBoxes[k]))
            return k;
    if (control == txtHistory || (control && control->parentWidget() == txtHistory))
        return 28;
    return 1000;
}

// Keys are tried in a fixed order: this window's own keys, the program-wide keys, paging and the
// exchange, and last the single letters. Setting KeyCode to 0 marks a key as used up, so that it
// is not acted on again further along.
void frmWipReview::Form_KeyDown(int& KeyCode, int Shift)
{
    // Each key starts afresh. A flag left from the key before would make Form_KeyPress drop a
    // character that should be typed.
    swallowChar_ = false;
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (KeyCode == vk::F1 && Shift == 0) {
        KeyCode = 0;
        searchCustomerDbase();
        return;
    }
    if (KeyCode == vk::F11 && Shift == AltMask) {
        KeyCode = 0;
        ShowNewProblemCustomer();
        return;
    }
    if (KeyCode == 'P' && Shift == (ShiftMask | CtrlMask | AltMask)) {
        // The key goes on to the program-wide keys, and then no further: handed back
        // to the window it would start the marking again.
        swallowChar_ = true;
        MarkItemsAsSalesRecorded();
        HandleGlobalKeys(this, KeyCode, Shift);
        KeyCode = 0;
        return;
    }
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // Stepping through the slots and the exchange of the two blocks; the history box
    // keeps its own page keys.
    QWidget* focused = QApplication::focusWidget();
    const int focusTab = tabPositionOf(focused);
    if (focusTab != 28) {
        if ((KeyCode == vk::Next || KeyCode == vk::Prior) && (Shift == 0 || Shift == CtrlMask)) {
            const bool next = KeyCode == vk::Next;
            KeyCode = 0;
            // Page Down goes to the next job and Page Up to the previous one; with Ctrl they go to
            // the last and the first.
            StepRecord(Shift == CtrlMask ? (next ? 10000 : 0) : (next ? 1 : -1));
            return;
        }
        if (KeyCode == 'F' && Shift == CtrlMask) {
            KeyCode = 0;
            DoFlipFlop();
            return;
        }
    }
    // The letters act as hot keys only away from the job's text boxes and the history
    // (where they are typed), and not while a name, address or invoice search is typed.
    if (focusTab > 18 && focusTab != 28 && !optFndInv->isChecked() && !optFndNm->isChecked() &&
        !optFndAddrs->isChecked())
        swallowChar_ = letterHotKey(KeyCode, Shift) || swallowChar_;
}

// True means that the letter was used and its character must not be typed. M is tested ahead of
// the Shift check and so works with any modifier, while the other letters need none held.
bool frmWipReview::letterHotKey(int& KeyCode, int Shift)
{
    if (KeyCode == 'M') {
        cmdMoreInfo_Click();
        return true;
    }
    if (Shift != 0)
        return false;
    const std::pair<int, QRadioButton*> finds[5] = {
        {'A', optFndAddrs}, {'I', optFndInv}, {'N', optFndNm}, {'O', optFndPO}, {'T', optFindTel}};
    for (const auto& [letter, option] : finds)
        if (KeyCode == letter) {
            findOption_Click(option);
            return true;
        }
    switch (KeyCode) {
    case 'F': KeyCode = 0; optFundsReceipt_Click(); return true;
    case 'R': KeyCode = 0; optPartOrder_Click(); return true;
    case 'H': KeyCode = 0; optAppnd_Click(); return true;
    case 'P': KeyCode = 0; optPrint_Click(); return true;
    case 'S': KeyCode = 0; optScheduling_Click(); return true;
    case 'U': KeyCode = 0; optUisConnection_Click(); return true;
    case 'V': cmdArchive_Click(); return true;
    default: return false;
    }
}

void frmWipReview::Form_KeyPress(int& KeyAscii)
{
    // Escape and Ctrl-F have done their work in the key-down; their characters go no
    // further (a character that reached the window itself would run the key again).
    // A hot letter is not typed either: N, A and I would start the search they open
    // with their own letter, M would type it into the notes.
    if (KeyAscii == 27 || KeyAscii == 6 || swallowChar_) {
        // Dropped once: the flag covers the one character that belongs to the hot key.
        swallowChar_ = false;
        KeyAscii = 0;
        return;
    }
    // With a job loaded, typing goes through. Without one, positions up to 17, the job's boxes,
    // refuse the character and tell the user why.
    if (KeyAscii == 0 || Loaded.RcrdNmbr > 0)
        return;
    // With no job shown, nothing may be typed into the job's boxes.
    if (tabPositionOf(QApplication::focusWidget()) <= 17) {
        KeyAscii = 0;
        station_.env.dialogs->tell(QStringLiteral("Sorry, you can't edit a non-existing record."));
    }
}

// A right click in the strip just under a row of telephone boxes dials a number, as a double click
// does. The height picks the customer or the location row, and the horizontal position picks the
// first or second telephone.
void frmWipReview::Form_MouseDown(int Button, double X, double Y)
{
    if (Button != 2)
        return;
    // Gives left, top, right and bottom, in that order, in twips, the measure X and Y are compared
    // in. The horizontal limits come from the customer boxes for both rows, so this relies on the
    // location boxes standing beneath them.
    const auto edges = [](const QWidget* w) {
        const QRect r = w->geometry();
        return std::array<double, 4>{pixelsToTwips(r.left()), pixelsToTwips(r.top()),
                                     pixelsToTwips(r.left() + r.width()), pixelsToTwips(r.top() + r.height())};
    };
    const auto tel1 = edges(txtCstmrTel1);
    const auto tel2 = edges(txtCstmrTel2);
    TextBox* left = nullptr;
    TextBox* right = nullptr;
    if (Y > tel1[3] && Y < edges(txtLctnNm)[1]) {
        left = txtCstmrTel1;
        right = txtCstmrTel2;
    } else if (Y > edges(txtLctnTel1)[3] && Y < edges(txtApplTp)[1]) {
        left = txtLctnTel1;
        right = txtLctnTel2;
    } else {
        return;
    }
    if (X < tel1[2] - tel1[0])
        telephone_DblClick(left);
    else if (X > tel2[0] && X < tel2[2])
        telephone_DblClick(right);
}

void frmWipReview::showAddressOnMap(bool location)
{
    TextBox* name = location ? txtLctnNm : txtCstmrNm;
    TextBox* address = location ? txtLctnAddrs : txtCstmrAddrs;
    TextBox* city = location ? txtLctnCty : txtCstmrCty;
    main_.formRequests().showOnMap(station_, this, name->text(), address->text(), city, txtAppmnt);
}

// If the customer name belongs to a high-volume client, the location's five boxes are handed on in
// place of the customer's. The texts come from the boxes and so include edits not yet saved.
void frmWipReview::ShowNewProblemCustomer()
{
    const bool client = IsHighVolumeClient(station_.HvcAbbreviations, txtCstmrNm->text());
    const std::array<TextBox*, 5> block = client
        ? std::array<TextBox*, 5>{txtLctnNm, txtLctnAddrs, txtLctnCty, txtLctnTel1, txtLctnTel2}
        : std::array<TextBox*, 5>{txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtCstmrTel1, txtCstmrTel2};
    main_.formRequests().showNewProblemCustomer(station_, this, block[0]->text(), block[1]->text(),
                                                block[2]->text(), block[3]->text(), block[4]->text());
}

// ---- The actions -----------------------------------------------------------------

bool frmWipReview::beginAction()
{
    // The start shared by the actions. The options are unticked so that they act like push
    // buttons, a search under way ends the action with a beep, and open edits are recorded so that
    // the action works on the saved job. False tells the caller to stop.
    for (QRadioButton* option : {optUisConnection, optFundsReceipt, optPartOrder, optAppnd, optScheduling, optPrint})
        option->setChecked(false);
    if (SrchBusy) {
        Sound::Beep();
        return false;
    }
    if (Loaded.RcrdChngd && Loaded.RcrdNmbr > 0 && RecordChanges() == LoadedJob::SaveResult::Refused)
        return false;
    return true;
}

// For actions that make no sense without a job. optUisConnection_Click uses beginAction alone and
// can open a unit sheet with no job shown.
bool frmWipReview::beginShownJobAction()
{
    if (!beginAction())
        return false;
    if (Loaded.RcrdNmbr <= 0) {
        Sound::Beep();
        return false;
    }
    return true;
}

// The returned function may be kept by another window and called after this one has gone or moved
// to another job. The QPointer turns null once the window is destroyed, and the invoice number is
// the one at the time of the request. A false result tells the caller that the line was not taken.
std::function<bool(const QString&)> frmWipReview::historyLineBack()
{
    // The line goes on a new line of the history box, marking the job changed for its
    // next save, as long as this window still shows the job it was asked for.
    QPointer<frmWipReview> self(this);
    const qint32 invoice = Loaded.Job.InvoiceNumber;
    return [self, invoice](const QString& line) {
        if (!self || !self->isVisible() || self->Loaded.RcrdNmbr <= 0 || self->Loaded.Job.InvoiceNumber != invoice)
            return false;
        self->txtHistory->setText(self->txtHistory->text() + QLatin1Char('\n') + line);
        self->Loaded.RcrdChngd = true;
        return true;
    };
}

void frmWipReview::optPartOrder_Click()
{
    if (!beginShownJobAction())
        return;
    const JobRecord& job = Loaded.Job;
    PartsRequestJob request;
    request.invoice = job.InvoiceNumber;
    request.CustomerName = TrimBlanks(job.CustomerName);
    request.CustomerAddress = TrimBlanks(job.CustomerAddress);
    request.LocationName = TrimBlanks(job.LocationName);
    request.LocationAddress = TrimBlanks(job.LocationAddress);
    request.ItemType = TrimBlanks(job.ItemType);
    request.Make = TrimBlanks(job.Make);
    request.unitNumber = Loaded.UisNmbr;
    // 0 means the job has no unit. If the unit can't be read, its four texts stay empty but the
    // number is still passed.
    if (Loaded.UisNmbr != 0) {
        UnitInfoEntry unit;
        if (UnitInfoDatabase(station_).GetUnitInfoEntry(Loaded.UisNmbr, unit)) {
            request.UnitType = unit.type;
            request.UnitMake = unit.make;
            request.UnitModel = unit.model;
            request.UnitSerial = unit.serial;
        }
    }
    // The request window's line goes into the history and the job is recorded, while
    // this window still shows the job.
    const auto addLine = historyLineBack();
    request.addHistoryLine = [addLine, this](const QString& line) {
        // This call comes first because it finds out whether the window still exists. Only after
        // it has returned true may RecordChanges be called on this window.
        if (!addLine(line))
            return false;
        RecordChanges();
        return true;
    };
    main_.formRequests().showPartsRequestForJob(station_, request);
    // The window area hands the activation to whichever window it takes as the next
    // when the request window goes; the clerk comes back here, in front.
    if (Form* requestWindow = Form::findLoaded(QStringLiteral("frmPrtsRqst")))
        connect(requestWindow, &Form::unloaded, this, [this] {
            // The window may already be unloaded but not yet destroyed when the signal comes, and
            // it must not be brought forward then.
            if (isUnloaded() || !isVisible())
                return;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                main_.mdiArea()->setActiveSubWindow(sub);
            // The focus goes back to the control that last had it within this window, or to
            // pctControls if there is none.
            QWidget* focus = focusWidget();
            (focus && isAncestorOf(focus) ? focus : static_cast<QWidget*>(pctControls))->setFocus();
        });
}

// Passes the job to the funds receipt. A line that comes back from it only marks the job as
// changed and waits for the next save, while the parts request records the job at once.
void frmWipReview::optFundsReceipt_Click()
{
    if (!beginShownJobAction())
        return;
    const JobRecord& job = Loaded.Job;
    FundsReceiptJob receipt;
    receipt.invoice = job.InvoiceNumber;
    receipt.shortName = MakeShortJobName(station_.HvcAbbreviations, job.CustomerName, job.CustomerAddress,
                                         job.LocationName, job.LocationAddress);
    receipt.addHistoryLine = historyLineBack();
    main_.formRequests().showFundsReceiptForJob(station_, receipt);
}

// With no unit or just one there is nothing to choose, and the sheet opens directly; number 0 asks
// for it without an existing unit. With more, a list is shown and lstSlctUIS_Click carries on from
// there.
void frmWipReview::optUisConnection_Click()
{
    if (!beginAction())
        return;
    lstSlctUIS->clear();
    if (UisCount <= 1) {
        lstSlctUIS->hide();
        // The unit sheet is worked to its end; the focus then comes back here.
        QPointer<frmWipReview> self(this);
        // Other events are handled while the sheet is open, and this window may be closed by one
        // of them. That is why self is tested before any member is used again.
        if (frmUnitInfo* sheet = ShowUnitInfoForRequest(main_, station_, *this, QStringLiteral("WipRecord"),
                                                        UisCount == 1 ? Loaded.UisNmbr : 0))
            waitUntilHidden(sheet);
        if (self && self->isVisible())
            self->pctControls->setFocus();
        return;
    }
    UnitInfoDatabase units(station_);
    for (int i = 0; i < UisCount; ++i) {
        UnitInfoEntry entry;
        units.GetUnitInfoEntry(UisList[i], entry);
        auto* line = new QListWidgetItem(QStringLiteral("# %1, %2 %3")
                                             .arg(UisList[i])
                                             .arg(ProperCase(entry.make), ProperCase(entry.type)),
                                         lstSlctUIS);
        // The number is kept with the line as data, so lstSlctUIS_Click need not pick it out of
        // the displayed text.
        line->setData(Qt::UserRole, UisList[i]);
    }
    // The height follows the number of lines, 200 twips each plus 45: three units give 645.
    placeTwips(lstSlctUIS, 5130, 0, 1680, UisCount * 200 + 45);
    lstSlctUIS->show();
    lstSlctUIS->raise();
    lstSlctUIS->setFocus();
}

void frmWipReview::lstSlctUIS_Click()
{
    QListWidgetItem* line = lstSlctUIS->currentItem();
    if (!line)
        return;
    const qint32 unit = line->data(Qt::UserRole).toInt();
    // The list is put away before the sheet opens. Unlike the path for a single unit, this one
    // does not wait for the sheet to close.
    lstSlctUIS->hide();
    ShowUnitInfoForRequest(main_, station_, *this, QStringLiteral("WipRecord"), unit);
}

// Starts a new history entry with a time stamp and the station's initials and leaves the cursor
// behind it for typing.
void frmWipReview::optAppnd_Click()
{
    optAppnd->setChecked(false);
    if (Loaded.RcrdNmbr <= 0)
        return;
    if (chkRcrdd->isChecked() && !ConfirmWorkOnRecordedJob(*station_.env.dialogs))
        return;
    // Open edits have to be recorded first, because the change flag is put down at the end of this
    // method and they would lose their mark with it.
    if (Loaded.RcrdChngd && RecordChanges() == LoadedJob::SaveResult::Refused)
        return;
    txtHistory->setFocus();
    Loaded.Loading = true;
    txtHistory->setText(historyForBox(TrimBlanks(Loaded.Job.History)) + QLatin1Char('\n') +
                        FormatNowStamp(*station_.env.clock) + QLatin1Char(' ') + station_.stations.StationInitials +
                        QStringLiteral(": "));
    Loaded.Loading = false;
    txtHistory->moveCursor(QTextCursor::End);
    // The stamp alone is no edit: typing marks the job changed.
    Loaded.RcrdChngd = false;
}

void frmWipReview::optScheduling_Click()
{
    if (!beginAction())
        return;
    // Tells the user what is missing, where beginShownJobAction would only beep. The invoice
    // number is tested as well, because ScheduleRequestJobOf identifies the job by it.
    if (Loaded.RcrdNmbr <= 0 || Loaded.InvNmbr == 0) {
        station_.env.dialogs->tell(
            QStringLiteral("You must have a job loaded in this form first, if you want to add it to the schedule"));
        return;
    }
    if (chkRcrdd->isChecked() && !ConfirmWorkOnRecordedJob(*station_.env.dialogs))
        return;
    if (Loaded.RcrdChngd && RecordChanges() == LoadedJob::SaveResult::Refused)
        return;
    main_.formRequests().scheduleShownJob(station_, *this);
}

void frmWipReview::optPrint_Click()
{
    if (!beginAction() || Loaded.RcrdNmbr <= 0)
        return;
    // The job is read again from its slot after beginAction has recorded open edits, so the print
    // shows what the file holds. If the read fails, the user is told and no question follows.
    JobRecord shown;
    try {
        JobsCurrentReadOpen open(station_.catalogue);
        shown = ReadJobRecord(station_.catalogue, Loaded.RcrdNmbr);
    } catch (const FileError& error) {
        station_.env.dialogs->tell(wipFileErrorText(error), Icon::Exclamation);
        return;
    }
    const JobPrintSource printed(shown);
    // The bars divide the text into the question and its choices, and the answer counts the
    // choices from 1. The cases below follow that order, so a choice moved in the text must be
    // moved there too. Other answers print nothing.
    const qint16 answer = AskMultipleChoice(
        *station_.env.dialogs,
        QStringLiteral("In what manner do you wish to print this item?|&New Copy of the Invoice|A &Job "
                       "Description/Report|A &Finished-Form Document|&Data to File|&Make a mailing  for this item"),
        this);
    switch (answer) {
    case 1: {
        InvoiceCaller caller;
        PrintInvoice(station_, caller, printed, main_.jobPrintSettings());
        break;
    }
    case 2: {
        PrintJobDescription(station_, QStringLiteral("PrintJobHistoryFromWipReviewForm"), caption(), printed,
                            main_.jobPrintSettings(), QStringLiteral("RECORD FROM CURRENT-JOBS FILE"));
        break;
    }
    case 3: main_.formRequests().loadFinishedForm(station_, QStringLiteral("CurrentWip"), Loaded.RcrdNmbr, shown); break;
    case 4: WriteShownJobInfo(*this, station_, main_.jobPrintSettings()); break;
    case 5: WriteShownMailItem(*this, station_); break;
    default: break;
    }
}

// Does nothing while edits are open or no job is shown, since the load at the end would replace
// unsaved text in the boxes.
void frmWipReview::ChangeInvoiceNumber()
{
    if (Loaded.RcrdChngd || Loaded.RcrdNmbr <= 0)
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    QString answer;
    // Asks again until the text passes as an invoice number; cancelling or an empty answer leaves
    // without a change. Only then is the manager's password asked for.
    do {
        const std::optional<QString> typed = dialogs.inputBox(
            QStringLiteral("WARNING: Use extreme caution.  If invoice numbers are taken out of numerical sequence "
                           "here, serious problems may result"),
            QStringLiteral("New Invoice Number?"), QString(), this, QPoint(5400, 350));
        if (!typed || typed->isEmpty())
            return;
        answer = *typed;
    } while (!IsInvoiceNumber(answer));
    if (!AskManagerPassword(station_, false))
        return;
    const qint32 wanted = answer.toInt();
    try {
        // An empty text means success. Otherwise it holds the reason for the refusal, which is
        // shown, and neither the index nor the window is touched.
        const QString refusal = ChangeJobInvoiceNumber(station_, Loaded.RcrdNmbr, Loaded.InvNmbr, wanted);
        if (!refusal.isEmpty()) {
            dialogs.tell(refusal, Icon::Exclamation);
            return;
        }
        UpdateInvNmbrIndex(station_);
    } catch (const FileSetLeftToFinish& error) {
        // The change's files stand renamed in part, and the next opening completes them.
        dialogs.tell(QStringLiteral("Sorry, the file ") + error.fileName() + QStringLiteral(" could not be used (") +
                         error.description() +
                         QStringLiteral(").  The new number stands: the job's files are brought to it when they are "
                                        "next opened."),
                     Icon::Exclamation);
    } catch (const FileError& error) {
        dialogs.tell(wipFileErrorText(error), Icon::Exclamation);
    }
    // Reached after success and after either file error, so the window shows the job as the file
    // now has it. The focus is left where it is.
    LoadRecord(true);
}

// Gathers a name beginning and two dates, then marks the matching jobs. Nothing is written until
// the last question is answered with Yes, so leaving at any point before that changes no job.
void frmWipReview::MarkItemsAsSalesRecorded()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (dialogs.message(
            QStringLiteral("This procedure will fictionally mark a series of items, as defined by you, as having "
                           "been recorded to the SalesJournal.") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("The purpose is to allow you a shortcut means to clear items out of your current "
                               "JobsFile, without having to genuinely go through the recording-to-SalesJournal "
                               "process (as might be needed, for example, if as a beginner you got hopelessly "
                               "behind, and needed some means of catching up, without doing all of the work that "
                               "would normally be involved)."),
            Buttons::OkCancel) != Answer::Ok)
        return;
    // Marking jobs as recorded is a manager's decision.
    if (!AskManagerPassword(station_, false))
        return;
    SalesMarkRange range;
    for (;;) {
        const std::optional<QString> typed = dialogs.inputBox(
            QStringLiteral("Indicate the first 20 characters of the CustomerName line that is in  your target"));
        if (!typed || typed->isEmpty())
            return;
        // The text must have exactly 20 characters and is not trimmed, so blanks count: "Smith"
        // needs 15 blanks after it.
        if (typed->size() == 20) {
            range.namePrefix = *typed;
            break;
        }
        dialogs.tell(QStringLiteral("Sorry, that was not 20 characters"));
    }
    // Repeats the question until the text gives a valid date, which it puts into day. False means
    // the user gave up, and the test below then skips any question still to come.
    const auto askDate = [&](const QString& prompt, QDate& day) {
        for (;;) {
            const std::optional<QString> typed = dialogs.inputBox(prompt);
            if (!typed || typed->isEmpty())
                return false;
            day = ParseDateText(*typed, *station_.env.clock);
            if (day.isValid())
                return true;
            dialogs.tell(QStringLiteral("Sorry, that was not a valid date"));
        }
    };
    if (!askDate(QStringLiteral("Enter the job-creation date for the range of items you want to include"),
                 range.first) ||
        !askDate(QStringLiteral("Enter the ending job-creation date for the range of items you want to include"),
                 range.last))
        return;
    if (dialogs.message(QStringLiteral("Ready to proceed?"), Buttons::YesNoCancel) != Answer::Yes)
        return;
    try {
        MarkJobsRecordedToSales(station_, range);
    } catch (const FileError& error) {
        dialogs.tell(wipFileErrorText(error), Icon::Exclamation);
    }
}

// ---- In the main window --------------------------------------------------------------

frmWipReview& WipReviewFormOf(MainWindow& main, Station& station)
{
    // A form already standing in this main window is used again, so the window and any edits in it
    // are kept.
    for (Form* form : Form::loadedForms())
        if (auto* review = qobject_cast<frmWipReview*>(form); review && review->window() == &main)
            return *review;
    auto* review = new frmWipReview(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        review, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmWipReview_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame goes when the form is unloaded. deleteLater waits until the signal has been dealt
    // with, as deleting the frame at once would destroy the form inside it while it is still
    // sending.
    QObject::connect(review, &Form::unloaded, sub, &QObject::deleteLater);
    review->setFixedSize(twipsToPixels(frmWipReview::FormWidth), twipsToPixels(frmWipReview::FormHeight));
    // The frame takes its size from the form within it, so the form's own size has to be fixed
    // first.
    sub->setFixedSize(sub->minimumSizeHint());
    review->setTop(frmWipReview::LoadTop);
    review->setLeft((Form::DesignWidth - frmWipReview::FormWidth) / 2.0);
    // The form is handed back hidden; the caller shows it once it has set which job is wanted.
    review->Hide();
    // The function keeps references to main and station, so both must live at least as long as
    // this window.
    review->showArchivedJob = [&main, &station](Form& caller, qint32 archivedNumber, bool takeFocus) {
        WipArcReviewFormOf(main, station).ShowRequestedItem(&caller, QStringLiteral("A"), archivedNumber, takeFocus);
    };
    return *review;
}

// Shows a job by number, wherever it is filed. False means it was not found; true means it was
// found, either among the current jobs or in the archive.
bool ShowJobByInvoice(MainWindow& main, Station& station, qint32 jobNumber, Form* caller)
{
    FoundJob found;
    {
        JobsCurrentReadOpen open(station.catalogue);
        found = FindJobRecord(station, jobNumber, JobRecordCount(station.catalogue));
    }
    if (found.Pointer == 0)
        return false;
    frmWipReview& review = WipReviewFormOf(main, station);
    // The sign tells the place: a positive pointer is a current job and a negative one an archived
    // job, so -52 asks the archive form for number 52.
    if (found.Pointer < 0) {
        if (review.showArchivedJob)
            review.showArchivedJob(caller ? *caller : static_cast<Form&>(review), -found.Pointer, true);
        else
            Sound::Beep();
        return true;
    }
    // The job number is passed and not the slot just found; the window looks the job up again when
    // it is activated.
    review.RequestJob(jobNumber);
    return true;
}

void InstallWipReview(MainWindow& main, Station& station)
{
    // The function key, the toolbar button and the menu entry share this one action. The window is
    // created at its first use and not when this is installed.
    const auto open = [&main, &station] { WipReviewFormOf(main, station).ShowForKey(); };
    main.globalKeys().registerFunctionKey(vk::F7, 0, open);
    main.globalKeys().registerToolbarClick(7, 0, open);
    main.setMenuAction(QStringLiteral("mnuWIPRvw"), open);
    InstallJobExports(main, station);
    InstallWipArcReview(main, station);
}

// Takes the texts from the boxes, so the schedule request carries what the window shows.
// optScheduling_Click has open edits recorded before it passes this window on.
ScheduleRequestJob ScheduleRequestJobOf(const frmWipReview& review)
{
    ScheduleRequestJob job;
    job.InvNmbr = review.Loaded.InvNmbr;
    job.CustomerName = review.txtCstmrNm->text();
    job.CustomerAddress = review.txtCstmrAddrs->text();
    job.CustomerCity = review.txtCstmrCty->text();
    job.CustomerTel1 = review.txtCstmrTel1->text();
    job.LocationName = review.txtLctnNm->text();
    job.LocationAddress = review.txtLctnAddrs->text();
    job.LocationCity = review.txtLctnCty->text();
    job.LocationTel1 = review.txtLctnTel1->text();
    return job;
}

} // namespace wf
