/*
 * Runs one window in two modes, picked from its caption when it is first shown. In a copy mode it
 * closes this station's customer files, posts the archiving notice, and lets the user pick drives
 * whose files are older and copy onto them; leaving the window undoes that preparation. In the
 * other mode it browses folders and hands an accepted backup folder to the enterBackupView
 * callback. An empty mode_ marks the second mode throughout. The asking_ and closing_ members tell
 * the focus and unload handlers when to stand back.
 */
#include "startup/ui/frmcopyupdates.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/folders.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/maintimercontrol.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace wf {

namespace {

const QString CopyWindowCaption = QStringLiteral("Transfer Updated Files to Other Stations");
const QString ViewBackupsMode = QStringLiteral("View Backups");
const QString BackupChooserCaption = QStringLiteral("Select a backup drive and directory for viewing");

QFont copyWindowFont()
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QLabel* copyWindowLabel(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeTwips(label, left, top, width, height);
    return label;
}

QPushButton* copyWindowButton(QWidget* parent, const char* name, const QString& text, double top)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    placeTwips(button, 225, top, 3255, 510);
    return button;
}

// The shown folder with its separator trimmed, "G:\" kept as the drive's root.
QString shownFolderTrimmed(QString shown)
{
    // "G:\wf\" has six characters and loses its last one; "G:\" has three and stays whole.
    while (shown.size() > 3 && shown.endsWith(QLatin1Char('\\')))
        shown.chop(1);
    return shown;
}

} // namespace

frmCopyUpdates::frmCopyUpdates(Station& station, MainTimerControl* timers, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , station_(station)
    , timers_(timers)
{
    setObjectName(QStringLiteral("frmCopyUpdates"));
    // The openers create the window with new and never delete it, so closing it has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setTwipsGeometry(0, 0, 7710, 3600);
    setFont(copyWindowFont());

    lblInstrct = copyWindowLabel(this, "lblInstrct", 135, 90, 3435, 2220);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    placeTwips(Drive1, 3735, 135, 3840, 315);

    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    placeTwips(Dir1, 3735, 675, 3840, 2790);
    // The list covers the same area as lblStatus. Copy modes use the label and leave the list
    // hidden; only the backup chooser shows the list.
    Dir1->hide();

    lblStatus = copyWindowLabel(this, "lblStatus", 3780, 2160, 3705, 1365);

    cmdUpdate = copyWindowButton(this, "cmdUpdate", QString(), 2430);
    cmdUpdate->hide();
    cmdExit = copyWindowButton(this, "cmdExit", QStringLiteral("Exit on completion only"), 2940);

    // Clearing the selection reports index -1, which names no drive and is passed over.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Drive1_Change();
    });
    // Activating a row opens that folder. The path is copied out of the item first, because
    // setDirPath clears the list and so deletes the item.
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setDirPath(item->data(Qt::UserRole).toString());
    });
    // Moving to a row only looks for a backup there; the list itself stays as it is.
    connect(Dir1, &QListWidget::currentRowChanged, this, [this](int) { Dir1_Select(); });

    on(cmdUpdate).click = [this] { cmdUpdate_Click(); };
    on(cmdUpdate).keyDown = [this](int& KeyCode, int) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            cmdUpdate->click();
        }
    };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    // Escape goes through the Exit button, so the copy modes still ask their question before the
    // window closes.
    formEvents().keyDown = [this](int& KeyCode, int) {
        if (KeyCode == vk::Escape) {
            KeyCode = 0;
            cmdExit->click();
        }
    };
    setKeyPreview(true);
}

void frmCopyUpdates::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // The set-up may run only once: a second run would fill Drive1 again and take the replaced
    // caption for the mode.
    if (!activated_) {
        activated_ = true;
        // The window is on screen before the first box asks anything.
        QTimer::singleShot(0, this, [this] { firstActivation(); });
    }
}

bool frmCopyUpdates::event(QEvent* event)
{
    // While it is showing, the window takes the focus back whenever it loses it, so
    // the user finishes here before working elsewhere (its own boxes aside).
    if (event->type() == QEvent::WindowDeactivate && !closing_ && asking_ == 0)
        QTimer::singleShot(0, this, [this] {
            // Checked again because a box may have opened, or the window begun to close, between
            // the event and this timer call.
            if (isVisible() && !closing_ && asking_ == 0) {
                activateWindow();
            }
        });
    return Form::event(event);
}

void frmCopyUpdates::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box means Exit (with its question); the window unloads itself.
    if (UnloadMode == 0 && !closing_ && isVisible()) {
        // The unload is refused here and left to cmdExit_Click, which may keep the window open.
        // Once it sets closing_, its own Unload passes this test.
        Cancel = 1;
        cmdExit_Click();
    }
}

void frmCopyUpdates::firstActivation()
{
    // The opener's caption has to be read before either branch below replaces it with the title
    // the user sees.
    UpdateMode = caption();
    mode_ = CopyModeNamed(UpdateMode);
    DialogHost& dialogs = *station_.env.dialogs;
    if (mode_) {
        setCaption(CopyWindowCaption);
        const QString word = CopyModeWord(*mode_);
        QString text = QStringLiteral(
                           "To facilate the fastest possible search time within the StreetList and the CustomerDbase "
                           "files, Wrenfield alots each station its own local copies, and keeps such local files open "
                           "at all times.  Now that you've updated your own copies of the ") +
                       word + QStringLiteral(" files, these other stations will need their copies updated as well.");
        if (*mode_ != CopyMode::CstmrDbase)
            text += QStringLiteral(
                "  This means you'll need to terminate the operation of Wrenfield at those stations, momentarily, so "
                "that Windows will allow copying from your update.  Please go to those stations now and terminate "
                "Wrenfield, then return here.");
        // A count instead of a flag, so that overlapping boxes would each be allowed for. While it
        // is above zero, event() does not pull the focus away from the box.
        ++asking_;
        dialogs.tell(text, Icon::None, QStringLiteral("-----More work to do-----"));
        --asking_;
        lblInstrct->setText(QStringLiteral("By clicking on the down arrow to the right, you'll expose the list of all "
                                           "available drives.  From there, please indicate any besides your own that "
                                           "runs Wrenfield, and which needs at this moment, therefore, to have the "
                                           "presently updated ") +
                            word + QStringLiteral(" files copied onto it."));
        // From here on the station is set up for copying: customer files closed, flag raised,
        // notice posted. cmdExit_Click reverses this, so a new way out of a copy mode must do the
        // same.
        station_.catalogue.CloseCstmrDbaseFiles();
        if (timers_)
            timers_->ArchivingInProgress = true;
        PostArchivingNotice(station_);
        drives_ = StationDrives(station_);
        // Adding the first item to an empty combo box selects it, which would run Drive1_Change
        // before the user chose anything. The index is then put back to -1, so that picking even
        // the first drive counts as a change.
        const QSignalBlocker quiet(Drive1);
        for (const StationDrive& drive : drives_)
            Drive1->addItem(drive.letter.toLower());
        Drive1->setCurrentIndex(-1);
        Drive1->setFocus();
        return;
    }

    setCaption(BackupChooserCaption);
    lblInstrct->setText(QStringLiteral("Select the drive and folder from which you want Wrenfield to temporarily read "
                                       "its data (these should be the backup files, in other words, of the same data "
                                       "that would normally be found at '") +
                        station_.folders.NetDataFolder +
                        QStringLiteral("'\r\n(HINT: Double-Click on a folder to exand its contents)"));
    Dir1->show();
    cmdUpdate->setText(QStringLiteral("Okay"));
    cmdUpdate->show();
    cmdExit->setText(QStringLiteral("Cancel"));
    {
        // The blocker ends with this block on purpose: the selections further down must reach
        // Drive1_Change, which fills Dir1.
        const QSignalBlocker quiet(Drive1);
        for (auto it = station_.config.driveMounts.cbegin(); it != station_.config.driveMounts.cend(); ++it)
            Drive1->addItem(it.key().toLower());
        Drive1->setCurrentIndex(-1);
    }
    const QString remembered = ReadBackupLocation(station_);
    // A remembered "G:\wf\Backups" is looked up as "G:", and the match ignores case because the
    // list holds the letters in lower case.
    const int drive = remembered.isEmpty() ? -1 : Drive1->findText(remembered.left(2), Qt::MatchFixedString);
    if (drive >= 0) {
        // Selecting the drive lists its root through Drive1_Change, so the remembered folder has
        // to be opened afterwards. If that folder no longer exists, the root stays on show.
        Drive1->setCurrentIndex(drive);
        if (QFileInfo(realPath(remembered)).isDir())
            setDirPath(remembered);
    } else if (Drive1->count() > 0) {
        Drive1->setCurrentIndex(0);
    }
    cmdUpdate->setFocus();
}

void frmCopyUpdates::Drive1_Change()
{
    // The list shows "g:", while the paths, the button text and the list of updated drives use
    // "G:".
    TargetDrive = GetNthWord(Drive1->currentText(), 1).toUpper();
    if (!mode_) {
        // The chooser opens the root of the new drive, "G:\" for "G:"; stamps are compared only in
        // the copy modes.
        if (UpdateMode == ViewBackupsMode)
            setDirPath(TargetDrive + QLatin1Char('\\'));
        return;
    }
    // Hidden first, so a button left from the previous drive can't be pressed for this one. It
    // returns only when the comparison finds the drive's files older.
    cmdUpdate->hide();
    const StationDrive* drive = targetStationDrive();
    if (!drive)
        return;
    const StampComparison cmp = CompareStamps(station_, *mode_, *drive);
    // Files newer than this station's own are reported in a box and no copying is offered.
    if (cmp.kind == StampComparison::Newer) {
        lblStatus->clear();
        ++asking_;
        station_.env.dialogs->tell(cmp.text, Icon::None, QStringLiteral("-----VERY STRANGE-----"));
        --asking_;
        return;
    }
    lblStatus->setText(cmp.text);
    if (cmp.kind == StampComparison::Older) {
        cmdUpdate->setText(QStringLiteral("Update from ") + ProgramDrive(station_) + QStringLiteral(" to ") +
                           TargetDrive);
        cmdUpdate->show();
        cmdUpdate->setFocus();
    }
}

QString frmCopyUpdates::realPath(const QString& shown) const
{
    return mountedPath(station_, shown);
}

void frmCopyUpdates::setDirPath(const QString& shown)
{
    // Kept even if the folder can't be read, as selectedFolder falls back on it when no row is
    // current.
    dirShown_ = shownFolderTrimmed(shown);
    // Clearing and refilling the list would otherwise run Dir1_Select on rows that are about to
    // vanish.
    const QSignalBlocker quiet(Dir1);
    Dir1->clear();
    const QStringList parts = dirShown_.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString path;
    // One row for each level of the path, indented by two blanks a level. "G:\wf\Backups" gives
    // "G:\", then "wf" after two blanks and "Backups" after four; its subfolders follow after six.
    // The indented text is no path, so each row carries its own in UserRole.
    for (int i = 0; i < parts.size(); ++i) {
        path = i == 0 ? parts[0] + QLatin1Char('\\') : shownFolderTrimmed(path) + QLatin1Char('\\') + parts[i];
        auto* item = new QListWidgetItem(QString(i * 2, QLatin1Char(' ')) + (i == 0 ? path : parts[i]), Dir1);
        item->setData(Qt::UserRole, path);
    }
    // Taken before the subfolders are added, so it is the row of the opened folder itself.
    const int current = Dir1->count() - 1;
    const QString real = realPath(dirShown_);
    // With no real path behind the shown one, the list ends at the opened folder.
    if (!real.isEmpty()) {
        const QStringList children =
            QDir(real).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& child : children) {
            auto* item = new QListWidgetItem(QString(parts.size() * 2, QLatin1Char(' ')) + child, Dir1);
            // A separator is added only where the folder lacks one: "G:\" and "wf" give "G:\wf",
            // "G:\wf" and "Backups" give "G:\wf\Backups".
            item->setData(Qt::UserRole, shownFolderTrimmed(dirShown_) +
                                            (dirShown_.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) +
                                            child);
        }
    }
    Dir1->setCurrentRow(current);
    cmdUpdate->setFocus();
}

// A subfolder that is merely highlighted counts as the choice; it need not be opened first.
QString frmCopyUpdates::selectedFolder() const
{
    const QListWidgetItem* item = Dir1->currentItem();
    return item ? item->data(Qt::UserRole).toString() : dirShown_;
}

void frmCopyUpdates::Dir1_Select()
{
    const QString shown = selectedFolder();
    // Only the row of the drive's root ends in a separator. It is not examined, and the caption
    // stays as it was.
    if (shown.endsWith(QLatin1Char('\\')))
        return;
    // A file named "log" marks the folder as a backup, and its last write time is shown as the
    // backup's date.
    const QFileInfo log(findInFolder(realPath(shown) + QLatin1Char('/'), QStringLiteral("log")));
    if (log.isFile()) {
        setCaption(QStringLiteral("Shows backup as of ") +
                   StampText(log.lastModified()));
        cmdUpdate->setFocus();
    } else {
        setCaption(BackupChooserCaption);
    }
}

void frmCopyUpdates::cmdUpdate_Click()
{
    // Hidden while the work runs. A failed copy or a refused folder brings it back for another
    // try; after a good copy it stays hidden until Drive1_Change finds a drive with older files.
    cmdUpdate->hide();
    if (mode_)
        copyToTarget();
    else
        chooseBackup();
}

// The result points into drives_, so it holds only as long as that list is left unchanged.
const StationDrive* frmCopyUpdates::targetStationDrive() const
{
    const StationDrive* drive = nullptr;
    for (const StationDrive& d : drives_)
        if (d.letter.compare(TargetDrive, Qt::CaseInsensitive) == 0)
            drive = &d;
    return drive;
}

void frmCopyUpdates::copyToTarget()
{
    const StationDrive* drive = targetStationDrive();
    if (!drive)
        return;
    const QList<CopyItem> items = CopyItems(station_, *mode_, *drive);
    try {
        // CopySet names an item by its index, which the callback looks up in items to show the
        // source and the target.
        CopySet(station_, items, [this, &items](int i) {
            lblStatus->setText(QStringLiteral("Copying from ") + items[i].source + QStringLiteral(" to ") +
                               items[i].shown);
            station_.wait.WaitTicks(5);
        });
    } catch (const FileError& e) {
        Sound::Beep();
        lblStatus->clear();
        // A refused write is put down to a station still running from that drive; other errors
        // show their number and description.
        const QString text =
            e.number() == err::PermissionDenied
                ? QStringLiteral("A 'Permission denied' error was encountered when attempting to write to Drive ") +
                      TargetDrive +
                      QStringLiteral(".  Evidently, Wrenfield must still be running from that drive, thereby keeping "
                                     "the CstmrDbase files open.  Please terminate the operation of Wrenfield from "
                                     "that Drive, then try again.")
                : QStringLiteral("Unexpected error # ") + QString::number(e.number()) + QStringLiteral(", '") +
                      e.description() +
                      QStringLiteral(",' was encountered when attempting to copy files.  Please correct then try "
                                     "again (alternatively, you may copy the files manually from DOS or Windows).");
        ++asking_;
        station_.env.dialogs->tell(text, Icon::None, QStringLiteral("-----ERROR-----"));
        --asking_;
        cmdUpdate->show();
        cmdUpdate->setFocus();
        lblStatus->setText(QStringLiteral("Press Enter when ready to try again."));
        // The drive is not added to DrivesUpdated. The next click builds the list of items anew
        // and hands all of it to CopySet again.
        return;
    }
    lblStatus->clear();
    // Each drive brings its own line break in front, so the heading can be joined on directly:
    // "Drives Updated:", then "G:", then "H:" on separate lines.
    DrivesUpdated += QStringLiteral("\r\n") + TargetDrive;
    lblInstrct->setText(QStringLiteral("Drives Updated:") + DrivesUpdated);
}

void frmCopyUpdates::chooseBackup()
{
    const QString folder = shownFolderTrimmed(selectedFolder());
    // Stored before the check, so even a refused folder is where the next chooser opens, provided
    // it exists.
    WriteBackupLocation(station_, folder);
    const QString real = realPath(folder);
    const QString problem = BackupFolderProblem(real.isEmpty() ? folder : real);
    if (!problem.isEmpty()) {
        ++asking_;
        station_.env.dialogs->tell(problem);
        --asking_;
        cmdUpdate->show();
        cmdUpdate->setFocus();
        return;
    }
    // Set before Hide, so that losing the focus does not bring the window back and
    // Form_QueryUnload lets the Unload below through.
    closing_ = true;
    Hide();
    // The callback belongs to this window, which is deleted on closing, so it must run before
    // Unload. It gets the real path, not the one shown to the user.
    if (enterBackupView)
        enterBackupView(real);
    Unload();
}

void frmCopyUpdates::cmdExit_Click()
{
    // Exit can arrive again from the button, Escape or the close box while the window is already
    // going; the clean-up must not run twice.
    if (closing_)
        return;
    if (mode_) {
        ++asking_;
        const Answer answer = station_.env.dialogs->message(
            QStringLiteral("Have you copied updates to all other Wrenfield stations (if you have not, and you proceed "
                           "to exit regardless, those stations will be left using outdated files)?"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("-----CAUTION-----"));
        --asking_;
        // No and Cancel both keep the window open, with the files still closed and the notice
        // still posted.
        if (answer != Answer::Yes)
            return;
    }
    closing_ = true;
    Hide();
    // Only the copy modes have anything to reverse. The notice is withdrawn before this station
    // opens its files again.
    if (mode_) {
        if (timers_)
            timers_->ArchivingInProgress = false;
        WithdrawOwnArchivingNotice(station_);
        station_.catalogue.OpenCstmrDbaseFiles();
        station_.catalogue.OpenStreetListFiles();
    }
    Unload();
}

void ShowCopyUpdates(Station& station, MainTimerControl* timers, const QString& mode, QWidget* parent)
{
    auto* form = new frmCopyUpdates(station, timers, parent);
    form->setCaption(mode);
    form->Show();
    // Hiding the window ends the wait. The form frees itself on closing, so the pointer must not
    // be used after this.
    waitUntilHidden(form);
}

} // namespace wf
