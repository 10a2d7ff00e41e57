#include "callsheets/ui/callsheetsaving.h"

#include "callsheets/callsheetrecovery.h"

#include "callsheets/ui/callsheetrefresh.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/ui/mainwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>

namespace wf {

namespace {

constexpr int ExtensionBoxes[4] = {3, 4, 8, 9};
const QColor SavingColour(0, 0, 128);
const QColor RestingColour(0, 128, 128);

void colourMainWindow(MainWindow& main, const QColor& colour)
{
    main.mdiArea()->setBackground(colour);
    if (main.Picture1) {
        QPalette p = main.Picture1->palette();
        p.setColor(QPalette::Window, colour);
        main.Picture1->setPalette(p);
    }
}

// Holds the call sheet file locked and the main window dark blue for the save,
// and gives both back on every way out of it.
class SavingSection {
public:
    explicit SavingSection(CallsheetWindowSet& windows)
        : windows_(windows)
    {
        windows_.station().catalogue.OpenCallsheetFile(true);
        colourMainWindow(windows_.main(), SavingColour);
    }
    SavingSection(const SavingSection&) = delete;
    SavingSection& operator=(const SavingSection&) = delete;
    ~SavingSection()
    {
        if (open_)
            closeFile();
        colourMainWindow(windows_.main(), RestingColour);
    }
    // Closes the file; a failing close is the caller's to report.
    void close()
    {
        open_ = false;
        windows_.station().catalogue.CloseCallsheetFile();
    }

private:
    void closeFile()
    {
        try {
            close();
        } catch (const FileError&) {
            // The number is free all the same, and with it the lock.
        }
    }
    CallsheetWindowSet& windows_;
    bool open_ = true;
};

void tellSaveError(DialogHost& dialogs, const FileError& e, const QString& point, const QString& path)
{
    dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(e.number()) +
                 QStringLiteral(" while at Point ") + point + QStringLiteral(" in the 'WriteFormToFile' procedure.") +
                 CallsheetFileNamed(path));
}

void renewSnapshot(CallsheetWindowSet& windows, const frmCallSheet& w, const CallsheetRecord& record)
{
    const int k = w.number();
    CallsheetPageState& page = windows.page;
    page.CallsheetDeskCache[k] = record.ActiveDesk;
    page.CallsheetStatusCache[k] = record.Status;
    auto& items = page.CallsheetCache[k];
    for (int i = 0; i < CallsheetWindowContent::BoxCount; ++i)
        items[i] = TrimBlanks(w.txtBox[i]->text());
    items[CallsheetPageState::MoreInfoItem] = TrimBlanks(w.strMoreInfo);
    for (int i = 0; i < 4; ++i)
        items[CallsheetPageState::FirstExtensionItem + i] = TrimBlanks(w.txtTelSffx[ExtensionBoxes[i]]->text());
}

// The sheet is not editable at this desk, nor was it as it was last loaded or saved,
// and a box or an extension holds another text than then.
bool textsChangedInSheetNotEditable(const CallsheetWindowSet& windows, const frmCallSheet& w)
{
    const int k = w.number();
    const CallsheetPageState& page = windows.page;
    if (windows.IsCallsheetEditable(k)
        || (page.CallsheetDeskCache[k] == windows.StationNumber()
            && page.CallsheetStatusCache[k] == StatusCodeOfOption(FirstStatusOption)))
        return false;
    const auto differ = [](const QString& shown, const QString& taken) {
        return TrimBlanks(WithoutFinalLineBreak(shown)) != TrimBlanks(WithoutFinalLineBreak(taken));
    };
    const auto& taken = page.CallsheetCache[k];
    for (int i = 0; i < CallsheetWindowContent::BoxCount; ++i)
        if (differ(w.txtBox[i]->text(), taken[i]))
            return true;
    for (int i = 0; i < 4; ++i)
        if (differ(w.txtTelSffx[ExtensionBoxes[i]]->text(), taken[CallsheetPageState::FirstExtensionItem + i]))
            return true;
    return false;
}

// Puts the texts of the last load or save back in the boxes and extensions.
void restoreTakenTexts(CallsheetWindowSet& windows, frmCallSheet& w)
{
    CallsheetPageState& page = windows.page;
    const auto& taken = page.CallsheetCache[w.number()];
    // The program's own change: no search or edit follows it.
    const bool loading = page.CallsheetsLoading;
    page.CallsheetsLoading = true;
    for (int i = 0; i < CallsheetWindowContent::BoxCount; ++i)
        w.txtBox[i]->setText(taken[i]);
    for (int i = 0; i < 4; ++i)
        w.txtTelSffx[ExtensionBoxes[i]]->setText(taken[CallsheetPageState::FirstExtensionItem + i]);
    page.CallsheetsLoading = loading;
}

void showAdvisories(CallsheetWindowSet& windows)
{
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    const CallsheetPageState& page = windows.page;
    if (LearningTipDue(page.CallsheetCount, page.ActiveCallsheet, station.folders.InstallFolder,
                       station.env.clock->today()))
        dialogs.tell(LearningTipText, Icon::None, LearningTipTitle);
    if (TooManyCallsheetsDue(page.CallsheetCount, windows.StationCount()))
        dialogs.tell(TooManyCallsheetsText, Icon::Information, TooManyCallsheetsTitle);
}

} // namespace

QString GetCallsheetDesk(const CallsheetWindowSet& windows, int window)
{
    const frmCallSheet* w = windows.window(window);
    if (!w || !w->OriginStamped)
        return windows.station().stations.StationInitials;
    return w->OriginDesk.left(2);
}

CallsheetWindowContent ContentOfCallsheetWindow(const CallsheetWindowSet& windows, int window)
{
    CallsheetWindowContent c;
    const frmCallSheet* w = windows.window(window);
    if (!w)
        return c;
    for (int i = 0; i < CallsheetWindowContent::BoxCount; ++i)
        c.boxes[i] = w->txtBox[i]->text();
    for (int i = 0; i < 4; ++i)
        c.extensions[i] = w->txtTelSffx[ExtensionBoxes[i]]->text();
    c.moreInfo = w->strMoreInfo;
    c.hibOpt = w->HibOpt;
    c.hibTime = w->HibTime;
    c.activeDesk = windows.GetCallsheetActiveDesk(window);
    c.status = windows.GetCallsheetStatusCode(window);
    c.surveyed = w->chkSrvd->isChecked();
    c.originDesk = GetCallsheetDesk(windows, window);
    c.originTime = w->OriginTime;
    return c;
}

bool WriteFormToFile(CallsheetWindowSet& windows)
{
    if (windows.DemoRunning())
        return true;
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return true;
    int k = w->number();
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    CallsheetPageState& page = windows.page;

    // Whatever reached the boxes of a sheet that is not editable here is never written
    // over the file's sheet; its notes, status and desk are, with the boxes as loaded,
    // which the window shows again.
    if (textsChangedInSheetNotEditable(windows, *w))
        restoreTakenTexts(windows, *w);

    if (IsCallsheetContentBlank(ContentOfCallsheetWindow(windows, k))) {
        if (windows.GetCallsheetNumberOfWindow(k) == 0)
            return true;
        w->txtBox[0]->setText(DiscardedCallsheetName);
        w->Options[4]->setChecked(true);
        return true;
    }

    if (SaveRefusedInBackupView(station))
        return false;
    // A save asked for while this one writes (from a handler that runs while its question
    // stands) is this save: one failure asks once. The deLete option's own save above
    // comes before.
    if (page.CallsheetSaving)
        return false;
    page.CallsheetSaving = true;
    const struct SavingMark {
        bool& flag;
        ~SavingMark() { flag = false; }
    } saving{page.CallsheetSaving};
    QString point = QStringLiteral("4");
    try {
        SavingSection section(windows);
        // What other stations wrote comes in first, under the lock, so that none can
        // write between this check and the save. It may move the edit to another window.
        const bool edited = page.CallsheetEdited;
        UpDateCllshtDsply(windows, true);
        // Another station saved this very sheet: its version replaced the edit, and
        // there is nothing of this station's left to write over it.
        if (edited && !page.CallsheetEdited)
            return true;
        w = windows.activeWindow();
        k = w->number();
        if (IsCallsheetContentBlank(ContentOfCallsheetWindow(windows, k)) && windows.GetCallsheetNumberOfWindow(k) == 0)
            return true;
        point = QStringLiteral("6");
        int number = windows.GetCallsheetNumberOfWindow(k);
        // Counted under the lock: another station's new sheet is already in the file.
        page.CallsheetCount = CountCallsheetSlots(station.catalogue.lengthOf(callsheetfile::FileNumber));

        point = QStringLiteral("7");
        if (number == 0 && !w->OriginStamped) {
            const QDateTime now = station.env.clock->now();
            w->OriginDesk = station.stations.StationInitials;
            w->OriginTime = OriginStampOf(now);
            w->OriginStamped = true;
            w->Labels[6]->setText(OriginDeskAndTimeText(w->OriginDesk, w->OriginTime));
            w->Labels[7]->setText(OriginDateText(w->OriginTime));
        }

        point = QStringLiteral("8");
        const CallsheetRecord record =
            BuildCallsheetRecord(ContentOfCallsheetWindow(windows, k), toStoredDate(station.env.clock->now()));

        point = QStringLiteral("10");
        const bool isNew = number == 0;
        if (!WriteCllshtInfo(station, number, record))
            return false;
        if (isNew) {
            page.CallsheetCount = number;
            w->setCaption(CallsheetCaption(number));
            // The edit given back from the kept file is in the call sheet file now.
            if (page.KeptCallsheetShown) {
                RemoveKeptCallsheet(station);
                page.KeptCallsheetShown = false;
            }
        }
        page.CallsheetEdited = false;
        renewSnapshot(windows, *w, record);

        point = QStringLiteral("11");
        // Taken before the lock is given back: another station's write can only
        // come after it, and then changes the file's time.
        page.CllShtFlStamp = TakeFileStamp(station.paths.CllShtFlPath);
        section.close();
    } catch (const OpenFailure&) {
        // The call sheet file could not be had and the clerk chose not to try again
        // (or a timer's save asked nobody): the edit stays on screen, still to save.
        return false;
    } catch (const FileError& e) {
        tellSaveError(dialogs, e, point, station.paths.CllShtFlPath);
        return false;
    }

    // The write is over: what the advisories' handlers save is a save of its own.
    page.CallsheetSaving = false;
    windows.checkCallsheetAlarms();
    showAdvisories(windows);
    return true;
}

void InstallCallsheetSave(CallsheetWindowSet& windows)
{
    windows.actions.WriteFormToFile = [&windows] { return WriteFormToFile(windows); };
}

} // namespace wf
