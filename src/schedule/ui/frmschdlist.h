#pragma once

#include "platform/ui/form.h"
#include "schedule/schedulelines.h"
#include "schedule/schedulerequests.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wf {

class ImageCanvas;
class Station;
enum class HistoryEntryResult;
class MainWindow;
struct NoticeSheetText;
struct SchdListEntry;

// The schedule list window, a child of the main window: SchdList (or the part of it
// a display option chooses) 25 lines a page, drawn on an image behind the window, with
// a row of edit boxes laid over the line being edited or added, and the buttons for a
// new line, sorting, archiving and leaving.
class frmSchdList : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 9465;
    static constexpr int FormHeight = 6540;
    // The edit boxes' height and the room kept between a pick list and the window's edges.
    static constexpr int BoxHeight = 285;
    static constexpr int ListGap = 300;
    static constexpr int ListAreaHeight = ScheduleLinesPerPage * ScheduleLineHeight;
    static constexpr int HeaderTop = 4905;

    // The edit boxes, in column order.
    enum Box { Inv, Nm, Tel, City, DtTm, Tech, DefOrTnt, Grd, JbCnt, Zn, Dept, BoxCount };

    explicit frmSchdList(Station& station, QWidget* parent = nullptr);
    ~frmSchdList() override;

    // ---- The list ----
    void LoadScheduleList(bool keepOpen);
    bool ItemPassesFilter(const QString& status, const QString& tech) const;
    bool HandleOversize();
    void ShowListPage();
    void PrintLineOfText(int n);
    // Chooses a display option (as a click or its key): reloads and shows page 1.
    void ChooseDisplayOption(DisplayOption option);

    // ---- The edit boxes ----
    void LoadTextBoxes(int LnNmbr);
    void PlaceEditBoxes(int line, double x);
    void ShowNewItemBoxes(bool clear);
    void HideEditBoxes();
    SchdListEntry SetRecordVariablesPerTextBoxes();
    void RecordTextBoxes();
    void RecordEditedLine(int offset);
    void ShowListTimes();
    bool editing() const;

    // ---- Requests of other forms ----
    // A new line for the job the jobs-current window shows, its boxes filled from the
    // job, the focus in the appointment box. CllngFrm is the form that asks.
    void AddItemPerOutsideRequest(QWidget* CllngFrm, const ScheduleRequestJob& job);
    // Opens the current line of record ItmToEdt for editing, or says it is not there.
    void EditItemPerOutsideRequest(QWidget* CllngFrm, qint64 ItmToEdt);
    // The job's appointment of today or later, to edit, delete or replace by a new
    // line; a new line when it has none.
    void EditOrAddPerOutsideRequest(QWidget* CllngFrm, const ScheduleRequestJob& job);
    // A new line holding an archived appointment's customer values (the archive
    // search's pick): invoice, name, telephone, city, grid and technician, the focus in
    // the appointment box.
    void AddItemPerArchivePick(const SchdListEntry& archived);

    // ---- Sorting ----
    // The sort button: SchdList into the order of its appointments (asked first while
    // auto-sort is disabled), the window reloaded with its display option.
    void cmdSort_Click();

    // ---- Archiving and deletion ----
    // The archive button: after its question, past lines into the archive, waiting
    // copies kept, the notices of unreported and of unusable lines (the nightly run
    // archives through ArchiveScheduleListUnattended, without the window).
    void cmdPurge_Click();
    // Marks the selected line (CurrentLine, LineOnPage) deleted, asking the reason,
    // and offers the job's history line and, for a terminated job, its -0- sale.
    void DeleteItem();
    // For tests: called in the archiving run between the archive's append and the
    // replacement of the list.
    std::function<void()> archiveAppended;

    // The line table (line n at index n - 1) and the window state.
    QList<ScheduleLine> LineTable;
    ScheduleLine NewLineSlot;  // the slot LinesShown + 1 of a line being added
    int LinesShown = 0;
    int PageCount = 1;
    int CurrentPage = 0;
    int CurrentLine = 0;
    int LineOnPage = 0;
    qint64 FileRecordCount = 0;
    FileStamp LoadedListStamp;
    DisplayOption CurrentOption = DisplayOption::None;
    QString WaitingTechFilter;
    bool ListLoading = false;
    bool LineEdited = false;
    QString AppointmentAsLoaded;
    bool FocusIntoList = false;
    // Set by other forms' requests; empty when the user opened the window.
    QString CallerMode;
    QString OutsideRequestName;
    QPointer<QWidget> RequestingForm;
    qint64 RequestedItem = 0;
    ScheduleRequestJob RequestedJob;  // the job of an add or edit-or-add request
    // The size guard refused the last load (the table is not the file's).
    bool ListLoadRefused = false;

    // The drawing behind the list area.
    const ImageCanvas& listImage() const { return *canvas_; }
    QWidget* listArea() const { return listArea_; }
    // The width the window takes at load: the zone columns show only with a zone list.
    int designWidth() const { return designWidth_; }

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optCurrent = nullptr;
    QRadioButton* optWaiting = nullptr;
    QRadioButton* optAll = nullptr;
    QCheckBox* chkDontSort = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSort = nullptr;
    QPushButton* cmdPurge = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblHeader = nullptr;
    std::array<QLineEdit*, BoxCount> boxes{};
    QListWidget* lstTimes = nullptr;
    QListWidget* lstTechs = nullptr;
    QListWidget* lstDorT = nullptr;

    // Opens the date picker on the appointment box (the shared picker; a test may
    // watch the request instead).
    std::function<void(QWidget* box)> openDatePicker;
    // Set by a request that writes its own appointment into the new line right after
    // opening it: the appointment box then opens no date picker, whose modal wait would
    // hold the appointment back.
    bool AppointmentComing = false;

    void Form_Activate() override;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    // The most characters the box takes (0: no limit).
    static int boxMaxLength(int index);
    void buildControls();
    void buildEditBoxes();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void listArea_MouseDown(int Button, int Shift, double X, double Y);
    void box_KeyDown(int index, int& KeyCode, int Shift);
    void box_KeyPress(int index, int& KeyAscii);
    void box_Change(int index);
    void box_GotFocus(int index);
    void box_LostFocus(int index);
    void box_MouseDown(int index);
    void box_DblClick(int index);
    void list_KeyDown(QListWidget* list, int& KeyCode);
    void takeListItem(QListWidget* list);
    void dropTechList();
    void dropDorTList();
    void chkDontSort_Click();
    void cmdExit_Click();
    void closeDatePicker();
    void focusBox(int index, bool selectAll = false);
    void reloadAndShow();
    void recordingDone();
    ScheduleLine& lineAt(int n);
    bool anyListShowing() const;
    void tellWriteFailure(const QString& what);
    // Puts the notice on a free call sheet; when none can be had, tells its text.
    void MakeNoticeSheet(const NoticeSheetText& notice);
    // A history entry for the job through the main window, which saves the jobs
    // window's unsaved edits first and shows the job again after.
    HistoryEntryResult addJobHistory(qint32 invoice, const QString& text, int newStatus, const QString& appointment);
    bool WriteZeroSale(const SchdListEntry& line);
    void takeRequest(QWidget* CllngFrm);
    bool repeatOutsideRequest();
    void showForRequest();

    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    QWidget* listArea_ = nullptr;
    QWidget* panel_ = nullptr;
    int textRecordPoint_ = 0;
    int designWidth_ = 8580;
    bool swallowChar_ = false;
};

// The schedule list window of the main window: the loaded one, else a new child.
frmSchdList& SchdListFormOf(MainWindow& main, Station& station);
// F6, the toolbar's button and the menu item open it; the main window's archiving
// reminder archives through it.
void InstallSchdList(MainWindow& main, Station& station);

} // namespace wf
