#pragma once

#include "files/callsheetfile.h"
#include "platform/ui/form.h"

#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class CallsheetWindowSet;
class frmArchvBrwse;
class frmCallSheet;

// One pane of the archive browser: an archived call sheet shown over call sheet
// window `number`, box for box as that window lays out its sheet, in labels. A
// left press on a box copies its text into the clipboard or the whole sheet into a
// new call sheet; a right press on a telephone dials it; the more-info button opens
// the view of the sheet's notes. The pane never changes the archive.
class frmArchiveSheet : public Form {
    Q_OBJECT
public:
    frmArchiveSheet(frmArchvBrwse& bar, int number, QWidget* parent = nullptr);

    int number() const { return number_; }

    ControlArray<QLabel> lblText;        // 0 .. 13
    ControlArray<QLineEdit> txtTelSffx;  // 3, 4, 8, 9
    ControlArray<QGroupBox> Frames;      // 0 desk, 1 status, 2 origin, 3 more info
    ControlArray<QRadioButton> Options;  // 0 My Own, 1 Another's, 2 .. 6 the statuses
    ControlArray<QLabel> Labels;         // 0 .. 5 headings, 6 and 7 origin, 8 and 9 note headings
    QPushButton* cmdMoreInfo = nullptr;
    QFrame* pctMoreInfo = nullptr;
    ControlArray<QPlainTextEdit> txtMoreInfo;  // 0 the part printed on the invoice, 1 the rest

    // Places the pane exactly over its call sheet window, with the invoice's notes
    // box in use or not (without one, the extra-notes box is disabled and struck through).
    void PlaceOver(const frmCallSheet& window, bool invoiceHasNotesBox);
    // Shows archived sheet `sheetNumber`; an empty pane "(unassigned)" for 0.
    void ShowSheet(qint64 sheetNumber, const CallsheetRecord& sheet);
    void ShowUnassigned();
    // A sheet that could not be read whole: "damaged record n", every box empty.
    void ShowDamaged(qint64 sheetNumber, const QString& failure);

    void Form_Activate() override;
    void Form_Deactivate() override;

    void lblText_MouseDown(int Index, int Button);
    void cmdMoreInfo_MouseUp();
    void txtMoreInfo_MouseDown(int Index);
    // Copies the pane's boxes into the unassigned window of the last page of call
    // sheets, with the archive notice as its more-info text, and closes the browser.
    void CopyIntoNewCallsheet();
    bool moreInfoOpen() const;

private:
    void buildControls();
    void clearBoxes();
    void setDesk(qint16 desk);
    void setStatus(int optionIndex);
    void Form_KeyDown(int& KeyCode, int Shift);

    frmArchvBrwse& bar_;
    int number_;
    bool notesBox_ = true;
};

// The more-info text a copy from the archive gives the new call sheet.
extern const QString CopiedFromArchiveNotice;

} // namespace wf
