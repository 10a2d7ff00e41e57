#pragma once

#include "files/callsheetfile.h"
#include "callsheets/callsheetpagestate.h"
#include "shell/ui/callsheetpages.h"

#include <QDate>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace wf {

class Station;
class frmCallSheet;
class MainWindow;

// What the call sheet windows hand on to the work built around them: saving the
// sheet in use, the alarms, the key commands, the box double-clicks (the dialer
// and the map), the dialer window, the origin reset, the job preview beside a
// window, and the program's Caps Lock state. Each
// does nothing until its part sets it.
struct CallsheetActions {
    // Writes the window in use to its slot; false when the write failed.
    std::function<bool()> WriteFormToFile;
    std::function<void()> CheckCallsheetAlarms;
    std::function<void(frmCallSheet& window, int& KeyCode, int Shift)> HandleCallsheetKeys;
    std::function<void(frmCallSheet& window, int Index)> txtBoxDblClick;
    // Shows the address of box Index (1 or 6) on the dispatch map.
    std::function<void(frmCallSheet& window, int Index)> ShowMapRequest;
    // Opens the dialer with a number to dial (empty: the user types one).
    std::function<void(frmCallSheet& window, const QString& number)> ShowDialer;
    std::function<void(frmCallSheet& window)> ResetCallsheetOrigin;
    std::function<void()> UnloadJobPreview;
    // Shows job `recordNumber` of JobsCurrent ('C') or of the archive ('A') beside the
    // window without taking the focus, as the preview of a match-list line.
    std::function<void(frmCallSheet& window, char source, qint32 recordNumber)> ShowJobPreview;
    // Offers to bring this station's customer database up to date, after a match-list
    // line was found to name a job that no longer matches it.
    std::function<void(frmCallSheet& window)> OfferCustomerDbaseRebuild;
    std::function<void(bool on)> SetCapsLock;
    // The customer-database search on index file 42, 43 or 44, the street match
    // list, and the quick-entry template of a number.
    std::function<void(frmCallSheet& window, int indexFile, const QString& target, bool reportNone)> DbaseCheck;
    std::function<void(frmCallSheet& window, const QString& street)> FillStreetMatchList;
    std::function<void(frmCallSheet& window, int number)> InsertQuickEntry;
    // The zone of a zip in the zone list (nothing when not listed), and the date
    // picker opened for a box of the window.
    std::function<std::optional<QString>(const QString& zip)> ZoneForZip;
    std::function<void(frmCallSheet& window, QWidget* box)> ShowDatePicker;
    // The hibernation dialog and the job creation window for a call sheet window:
    // each shows its window modeless and returns it (nullptr when none opened); the
    // status action waits until it is hidden. Set through SetHibernateDialog and
    // SetJobCreationWindow, which enable their options.
    std::function<QWidget*(frmCallSheet& window)> LoadHibernateDialog;
    std::function<QWidget*(frmCallSheet& window)> ShowJobCreation;
    // The right mouse button on the make box: the unit information of its link.
    std::function<void(frmCallSheet& window)> MakeBoxRightClick;
    // Ctrl+S: the slide-show demonstration, set by the demonstration; it runs to its
    // end inside the key.
    std::function<void(frmCallSheet& window)> StartSlideShow;
    // Ctrl+M: the showcase of dispatch maps, set by the demonstration in the same way.
    std::function<void(frmCallSheet& window)> StartMapShow;
};

// The four call sheet windows of a main window and the page they show: made once,
// kept to the end of the program; a page load only changes what they show.
class CallsheetWindowSet : public QObject, public CallsheetPages {
    Q_OBJECT
public:
    // Window design sizes and places in the main window's client area, twips.
    static constexpr int WindowWidth = 15360 / 2 - 20;            // 7660
    static constexpr int WindowHeight = CallsheetWindowHeight;
    static constexpr int UpperTop = 30;
    static constexpr int LowerTop = WindowHeight + 80;            // 5270
    static constexpr int RightLeft = WindowWidth + 50;            // 7710

    CallsheetWindowSet(MainWindow& main, Station& station);
    ~CallsheetWindowSet() override;

    MainWindow& main() const { return main_; }
    Station& station() const { return station_; }

    CallsheetPageState page;
    CallsheetActions actions;
    // What those two windows report back: the hibernation dialog was left without
    // a choice; the job creation window was left without creating.
    bool HibernationCancelled = false;
    bool InvoiceWindowDone = false;
    // The day a WipAlert stamp that could not be written was last told of.
    QDate WipAlertStampFailureToldOn;
    // The last notice of a key typed into a sheet that is not editable here: each
    // sheet is told of once, its keys beep.
    QString NotEditableToldNotice;
    // Window 1 to 4, or nullptr.
    frmCallSheet* window(int number) const;
    frmCallSheet* activeWindow() const { return window(page.ActiveCallsheet); }

    // Makes the four windows in the main window's MDI area and places them.
    void PlaceCallsheetWindows();
    // The design place of window k: two columns of two.
    static void placeOf(int number, double& left, double& top);

    // Loads page PageFirstSheet (0: the last page) into the four windows.
    void LoadCallsheetPage(bool FileIsOpen);
    bool IsCallsheetEditable(int number) const;
    // Shows `record` in window `number` as the window's unsaved edit of a new sheet
    // (the edit given back from the kept file) and makes it the window in use.
    void ShowKeptCallsheet(int number, const CallsheetRecord& record);
    qint16 GetCallsheetNumberOfWindow(int number) const;
    qint16 GetCallsheetActiveDesk(int number) const;
    QString GetCallsheetStatusCode(int number) const;
    void SetCallsheetStatusOption(const QString& code, int number);

    void ColorCallsheetWindow(int number);
    void ColorAllCallsheetWindows();
    // Makes the first window of the page with an empty name box and My own set the
    // window in use (window 1 when none is) and gives it the focus when a call
    // sheet window is the active form.
    void FocusFirstFreeCallsheet();

    // This station's desk and the desks of the office, from the network settings.
    qint16 StationNumber() const;
    qint16 StationCount() const;
    QString StationDeskCaption(int desk) const;
    bool DemoRunning() const;
    bool mainMinimized() const;
    // True when window k is the active child of the main window's MDI area.
    bool isActiveForm(int number) const;
    // True when any call sheet window is the active child.
    bool callsheetIsActiveForm() const;
    // Makes window k the active child and gives it the focus.
    void giveFocus(int number);

    // What the main window asks of the call sheets.
    bool hasUnsavedEdits() const override { return page.CallsheetEdited; }
    bool saveEdits() override;
    Form* callsheetWindow(int number) const override;
    void showFirstCallsheetPage() override;
    void showLastCallsheetPage() override;
    void fillDeskLists() override;
    void checkCallsheetAlarms() override;
    void colorActiveCallsheetWindow() override;
    void colorAllCallsheetWindows() override { ColorAllCallsheetWindows(); }
    void deskAssignmentChanged() override;
    QLabel* blockCaptionLabel(int index) const override;
    QByteArray unsavedEditRecord() const override;
    void refreshFromOtherStations() override;
    int activeCallsheetNumber() const override { return page.ActiveCallsheet; }
    int callsheetNumberOf(const Form* window) const override;
    TextBox* callsheetBox(const Form* window, int n) const override;
    bool callsheetsLoading() const override { return page.CallsheetsLoading; }
    void setCallsheetsLoading(bool on) override { page.CallsheetsLoading = on; }
    void markCallsheetEdited() override { page.CallsheetEdited = true; }
    bool activeCallsheetShowsItem() const override;
    void setActiveCallsheetShowsItem(bool on) override;

private:
    // Shows sheet n in the window; returns the record as read (an empty one when the
    // read was skipped), which is the window's own copy.
    CallsheetRecord showSheet(frmCallSheet& w, int n, PageLoadFailures& failures);
    // Empties the window; returns the record of what it shows: this desk, Current.
    CallsheetRecord showUnassigned(frmCallSheet& w);
    // Shows the status, the texts and the stamps of a record in the window.
    void showRecord(frmCallSheet& w, const CallsheetRecord& r);
    void takeSnapshot(int k, const CallsheetRecord& shown);

    MainWindow& main_;
    Station& station_;
    std::array<QPointer<frmCallSheet>, 5> windows_{};
};

// Makes the four call sheet windows in the main window, hands them to it, loads
// the last page and colours it. The set belongs to the main window.
CallsheetWindowSet& InstallCallsheetWindows(MainWindow& main, Station& station);

} // namespace wf
