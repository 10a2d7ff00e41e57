#pragma once

#include "files/blacklist.h"
#include "platform/ui/form.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace wf {

class Station;
class TextBox;
class MainWindow;

// The problem-customer advisory window, a child of the main window: one advisory at a
// time from BlackList, paged with Page Up and Page Down, created, saved and deleted
// here. Leaving it (Exit, Escape, the close box) unloads it; the next request makes it
// anew.
class frmBlackList : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 6135;
    static constexpr int FormHeight = 4815;

    // What a save came to.
    enum class SaveResult {
        Written,   // the advisory is in the file
        Declined,  // a duplicate name was not confirmed: the existing advisory is shown
        Refused,   // nothing written: the user has been told why and the edit is kept (or reloaded)
    };

    explicit frmBlackList(Station& station, QWidget* parent = nullptr);

    // Removes the advisory shown, behind the manager password.
    void DeleteItem();
    // Reads and shows advisory n; the window's own record count stands for the last
    // advisory as the file holds it now. False (the user told) when there is no such record.
    bool LoadRecord(qint64 RcrdToLoad);
    // Offers to save pending edits; false when the user stays (Cancel, or a save that
    // did not write).
    bool SavedIfNeeded();
    SaveResult SaveRecord();
    // A new advisory prefilled with the texts (any may be empty), dated today, placed
    // over the calling form.
    void ShowForNew(Form* CllngFrm, const QString& txtNm, const QString& txtAddrs, const QString& txtCty,
                    const QString& txtTel1, const QString& txtTel2, const QString& txtNotes);
    // The last advisory, or a new empty one when the file holds none; a window already
    // showing only comes to the front.
    void ShowForReview();
    // Advisory n of the file, with the focus.
    void ShowRequestedItem(qint64 RcrdNmbr);
    // The index of the chosen status option; nothing when none is chosen.
    std::optional<int> WhchBoxIsChckd() const;

    bool isNewItem() const { return newItem_; }
    qint64 currentItem() const { return CurrentItem; }

    ControlArray<TextBox> txtBox;  // 0 name .. 5 notes, 6 created date
    QGroupBox* Frame1 = nullptr;
    ControlArray<QRadioButton> optStatus;
    ControlArray<QPushButton> cmdAction;  // 0 Save, 1 Delete, 2 Exit

    qint64 RecordCount = 0;
    qint64 CurrentItem = 0;  // the record shown; 0 while a new item is shown
    bool RequestedFlag = false;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildControls();
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdAction_Click(int Index);
    void optStatus_Click(int Index);
    void txtBox_Change(int Index);

    // Shows record n exactly (0: the last), as LoadRecord does.
    bool loadNumber(qint64 number);
    void showNewItem(Form* callingForm, const QStringList& texts);
    void clearStatus();
    void setBoxColours(bool stored);
    void bringToFront();
    // The window's texts as a record (without its date and status).
    BlackListRecord recordFromBoxes() const;
    std::optional<double> createdFromBox() const;
    // The leaving questions: true when the user may leave what is shown.
    bool mayLeaveNewItem();
    bool mayLeaveItem();
    bool mayExit();
    void leave();
    void pageUp();
    void pageDown();
    // True when the record shown still holds what was loaded, before any question is
    // asked about it; otherwise the user is told and the window reloads.
    bool stillShown();
    // Another station changed the list: shows the advisory this window showed where
    // it now is (or the record of its number, or the last).
    void reloadAfterChange();
    void tellWriteFailure(const QString& what, const QString& error);

    Station& station_;
    bool newItem_ = false;
    bool loading_ = false;
    bool leaving_ = false;
    // The advisory as loaded and its bytes, compared with the file before a write.
    BlackListRecord loaded_;
    QByteArray shown_;
};

// The advisory window of the main window: the loaded one, else a new child.
frmBlackList& BlackListFormOf(MainWindow& main, Station& station);

// Alt-F11 and the toolbar's Alt-F11 button: from the call sheet in use with a
// customer name, a new advisory prefilled from it; otherwise the review.
void OpenBlackListForKey(MainWindow& main, Station& station);
void InstallBlackList(MainWindow& main, Station& station);

} // namespace wf
