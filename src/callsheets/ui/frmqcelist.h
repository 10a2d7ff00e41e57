#pragma once

#include "callsheets/ui/frmqceedit.h"
#include "platform/ui/form.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace wf {

class CallsheetWindowSet;

// The list of quick-entry templates, a child of the main window: adds, edits, deletes
// and re-sequences templates and inserts one into the call sheet in use. A right
// click puts a template into the green band; Up and Down then move it through the
// file. Keys the window does not use go to the program-wide dispatcher.
class frmQCEList : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 6600;
    static constexpr int FormHeight = 5880;

    explicit frmQCEList(CallsheetWindowSet& windows, QWidget* parent = nullptr);

    CallsheetWindowSet& windowSet() const { return windows_; }

    // Exchanges templates first and second in QCEFile and refreshes the list.
    void SwapTwoItems(qint64 first, qint64 second);
    // Reads the templates anew: their first 20 characters of name, the count in the caption.
    void RefreshQuickEntryList();

    void Form_Activate() override;

    // The editor opened from this list, while it is loaded.
    frmQCEEdit* editor() const { return editor_; }

    qint64 QuickEntryTemplateCount = 0;
    int LastTopIndex = 0;

    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdAddToList = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* pctMove = nullptr;
    QLabel* Label2 = nullptr;

private:
    void buildControls();
    int selectedRow() const;
    void showEditor(qint64 record);
    // Shows the band over row `row` (0-based), or hides it for -1.
    void placeBand(int row);

    void List1_Click();
    void List1_MouseDown(int Button, double Y);
    void List1_Scroll();
    void cmdInsert_Click();
    void cmdAddToList_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void Command1_Click();
    void cmdExit_Click();
    void Form_KeyDown(int& KeyCode, int Shift);

    CallsheetWindowSet& windows_;
    QPointer<frmQCEEdit> editor_;
    int bandRow_ = -1;
};

// The template list of these call sheet windows: shown and activated, made when not loaded.
frmQCEList& ShowQuickEntryList(CallsheetWindowSet& windows);

} // namespace wf
