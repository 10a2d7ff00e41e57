#pragma once

#include "files/partsrequest.h"
#include "parts/partspurge.h"
#include "platform/ui/form.h"
#include "shell/ui/formrequests.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class FileError;
class MainWindow;
class Station;
class TextBox;

// The parts request window ("Parts Request"): one request of PrtsRqst at a time, paged
// with Page Up and Page Down, corrected, given its status and its "Marked for:" option,
// and new requests made for an invoice. In job mode (a new request for a job of the
// JobsCurrent window) it opens on the new request, prefilled from the job, and closes
// after saving it with a line in the job's history.
class frmPrtsRqst : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 5070;
    static constexpr int FormHeight = 5355;

    frmPrtsRqst(MainWindow& main, Station& station, QWidget* parent = nullptr);

    // Job mode: a new request for a copy of the job; the window shows.
    void MakeRequestForJob(const PartsRequestJob& job);
    // The check made before leaving an entry: True when it may be left.
    bool OkayToMoveOn();
    // Shows the request a reference names ("34953-12-1"), or "No such number on file"
    // with the invoice box emptied.
    void RequestDisplay(const QString& reference);
    // Shows the window: its first activation the first time.
    void ShowForKey();

    void ShowEntry(qint64 n);
    // Saves the entry; false (edits kept) when refused or when it could not be written.
    bool SaveEntry();
    void MakeNewEntry();

    bool CalledByWip = false;
    bool FormLoaded = false;
    qint64 ShownRecord = 0;
    qint64 RequestCount = 0;
    bool EntryChanged = false;
    bool Filling = false;

    bool isNewEntry() const { return newEntry_; }

    QLineEdit* txtInv = nullptr;
    QLineEdit* txtItm = nullptr;
    QLineEdit* txtRqDt = nullptr;
    QLineEdit* txtTech = nullptr;
    QLineEdit* txtCstmr = nullptr;
    QLineEdit* txtAppl = nullptr;
    QLineEdit* txtMake = nullptr;
    QLineEdit* txtMod = nullptr;
    QLineEdit* txtSer = nullptr;
    TextBox* txtDesc = nullptr;
    TextBox* txtNotes = nullptr;
    QLineEdit* txtDTA = nullptr;
    QGroupBox* fraMark = nullptr;
    QRadioButton* optCrrnt = nullptr;
    QRadioButton* optArchv = nullptr;
    QRadioButton* optDlt = nullptr;
    QPushButton* cmdShwWip = nullptr;
    QPushButton* cmdShwActns = nullptr;
    QPushButton* cmdPurge = nullptr;
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    void Form_Activate() override;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildControls();
    QLineEdit* lineBox(const char* name, const char* label, int left, int top, int width, int maxLength);
    void firstActivation();
    void showNoEntry();
    void setEntryButtons(bool entryShown);
    void clearBoxes();
    qint16 chosenMark() const;
    void showMark(qint16 mark);
    void Form_KeyDown(int& KeyCode, int Shift);
    void txtDTA_KeyDown(int& KeyCode, int Shift);
    void pageDown();
    void pageUp();
    // Ctrl+PageUp and Ctrl+PageDown: the first or the last request, the shown one left unsaved.
    void jumpTo(bool last);
    void cmdExit_Click();
    void cmdCancel_Click();
    void cmdPurge_Click();
    void cmdShwActns_Click();
    void cmdShwWip_Click();
    void markOption_Click(QRadioButton* option);
    void leave();
    void tellReadFailure(const FileError& e);

    MainWindow& main_;
    Station& station_;
    PartsRequestJob job_;
    bool newEntry_ = false;
    qint32 shownInvoice_ = 0;
    qint16 shownRequest_ = 0;
    qint16 shownCount_ = 0;
    qint16 shownMark_ = 0;
    bool leaving_ = false;
};

// The parts request window of the main window, made on first use.
frmPrtsRqst& PartsRequestFormOf(MainWindow& main, Station& station);

// The request window's "Run Purge/Archive": the warning asked, the purge, what it has
// to tell shown, and the windows it concerns brought in step.
PartsPurgeOutcome PurgePartsFiles(MainWindow& main, Station& station);
// The windows over the parts files after a purge: the request window (when loaded)
// counts the requests left, its shown entry no further than the last and shown again,
// and a showing parts ordering window builds its list again. With `nightlyNotes` (the
// nightly run, which nobody watches) the entry is not shown again and what the
// rebuild would tell goes into the notes.
void BringPartsWindowsInStep(MainWindow& main, qint64 requestCount, QStringList* nightlyNotes);

// Job mode: a new window on a new request for the job (a window already open is left
// first as Exit/Execute leaves it).
void ShowPartsRequestForJob(MainWindow& main, Station& station, const PartsRequestJob& job);

// Alt-F8 (and the toolbar's "PartRqsts") and the menu item mnuPrtsRqsts open the window;
// Alt-F10 the parts lookup window.
void InstallPartsRequests(MainWindow& main, Station& station);

} // namespace wf
