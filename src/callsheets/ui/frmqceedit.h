#pragma once

#include "callsheets/quickentries.h"
#include "platform/ui/form.h"

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wf {

class Station;

// The editor of one quick-entry template, a child of the main window without a
// control box. It edits template QuickEntryEditRecord, or a new one when that number
// is past the templates on file. Okay writes it and closes; Cancel (also Escape)
// closes without writing. Enter and the arrows move between the boxes, and a
// character typed into a full box replaces the one right of the caret.
class frmQCEEdit : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 8640;
    static constexpr int FormHeight = 7020;

    // `written` runs after every successful write.
    frmQCEEdit(Station& station, qint64 editRecord, std::function<void()> written, QWidget* parent = nullptr);

    // Fills the boxes from the template on file (every box empty for a new one).
    void LoadTemplate();
    // The record the boxes make; false (with the user told) when an amount is outside 0 to 500.
    bool RecordFromBoxes(QuickEntryRecord& record);

    qint64 QuickEntryEditRecord = 0;
    // True when the editor makes a new template, which Okay adds after the last one.
    bool AddingNew = true;

    QLineEdit* txtCstmrNm = nullptr;
    QLineEdit* txtCstmrAddrs = nullptr;
    QLineEdit* txtCstmrCty = nullptr;
    QLineEdit* txtCstmrTel1 = nullptr;
    QLineEdit* txtCstmrTel2 = nullptr;
    QLineEdit* txtLctnNm = nullptr;
    QLineEdit* txtLctnAddrs = nullptr;
    QLineEdit* txtLctnCty = nullptr;
    QLineEdit* txtLctnTel1 = nullptr;
    QLineEdit* txtLctnTel2 = nullptr;
    QLabel* lblHWA = nullptr;
    QLineEdit* txtHWA = nullptr;
    QLabel* lblServicerID = nullptr;
    QLineEdit* txtServicerID = nullptr;
    QLabel* lblStateID = nullptr;
    QLineEdit* txtStateID = nullptr;
    QCheckBox* chkSubstitute = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtScall = nullptr;
    QLineEdit* txtLabor = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void buildControls();
    // The ten block boxes in call sheet box order.
    std::vector<QLineEdit*> blockBoxes() const;
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();

    Station& station_;
    std::function<void()> written_;
};

} // namespace wf
