#pragma once

#include "callsheets/ui/adlist.h"
#include "files/cstmrdbsindex.h"
#include "shell/ui/textbox.h"
#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QColor;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wf {

class CallsheetWindowSet;

// Gives a control of a call sheet window (or of a pane like one) its background and text colour.
void SetCallsheetColours(QWidget* widget, const QColor& back, const QColor& text);

// One of the four call sheet windows of the main window, tagged "CS1" to "CS4". It
// shows one sheet of the page (or an empty place for a new call), in boxes laid
// out as the sheet is printed: the customer block, the location block, item type,
// make and appointment, the description, and at the right the desk, the status,
// the origin and the more-info button.
class frmCallSheet : public Form {
    Q_OBJECT
public:
    // The window set it belongs to and its number 1 to 4.
    frmCallSheet(CallsheetWindowSet& windows, int number, QWidget* parent = nullptr);

    // Widening for the customer match list, in twips.
    static constexpr int GrowWidth = 6350;

    QString Tag;  // "CS1" .. "CS4"
    // The window's number: the numeric value of the last character of its tag.
    int number() const;
    CallsheetWindowSet& windowSet() const { return windows_; }

    ControlArray<TextBox> txtBox;       // 0 .. 13
    ControlArray<QLineEdit> txtTelSffx; // 3, 4, 8, 9: extensions of those telephones
    ControlArray<QLabel> Labels;        // 0 .. 7
    ControlArray<QGroupBox> Frames;     // 0 .. 3
    ControlArray<QRadioButton> Options; // 0 My own, 1 Another's; 2 .. 6 the status
    QFrame* Image1 = nullptr;
    QPushButton* cmdMoreInfo = nullptr;
    QCheckBox* chkSrvd = nullptr;
    QListWidget* lstDbase = nullptr;
    AdListBox* cboAdList = nullptr;
    QListWidget* lstStreets = nullptr;
    QListWidget* lstTimes = nullptr;
    QListWidget* lstTypes = nullptr;
    QListWidget* lstMakes = nullptr;
    QListWidget* lstSlctDsk = nullptr;

    // What no box shows of the sheet.
    QString strMoreInfo;
    QString HibOpt;
    double HibTime = 0;
    // The sheet's origin stamp, which the origin labels show: the desk's initials
    // and the minute of the first save. Not stamped while the sheet is new.
    QString OriginDesk;
    double OriginTime = 0;
    bool OriginStamped = false;

    bool FormGrown = false;
    bool ItmDspld = false;
    bool JustActivated = false;
    bool HibernateDialogOpen = false;
    bool JobSaleOnActivate = false;
    bool JobSaleChangeAllowed = false;
    bool MouseSelecting = false;

    // Typing: the box with the focus (its tab index, 1000 for none), the box last
    // entered, the description's first display line, the marks of the pick lists
    // and the match list, the last key down and the last call sheet search target.
    int FocusedBoxTabIndex = 1000;
    int PreviousFocusTabIndex = 1000;
    int LastFocusedBox = 0;
    int DescriptionLine1Length = 0;
    bool GoingToPickList = false;
    bool GoneToListDbase = false;
    bool ListArrowNavigation = false;
    bool SuppressListClick = false;
    // The customer match list's lines: where each line's job or advisory lies, and
    // the request marks of an insertion (a recall; the name and telephones only).
    CustomerMatchMemory DbaseMatches;
    bool RecallRequested = false;
    bool NameAndTelephonesOnly = false;
    int LastKeyCode = 0;
    QString CallsheetSearchTarget;
    // The street match list: the key it was filled for, its first and last match
    // in the street list and their count, and a full mailing address asked for.
    QString StreetKey;
    qint64 FirstStreetMatch = 0;
    qint64 LastStreetMatch = 0;
    qint64 StreetMatchCount = 0;
    bool FullAddressRequested = false;
    // The appointment box got the focus from a mouse press, which then decides
    // whether the date picker opens.
    bool AppointmentEnteredByMouse = false;
    // The appointment box got the focus back with the main window's activation (the
    // date picker's own window, or another program, had it): no entry into the box.
    bool AppointmentRefocusedByActivation = false;

    // Makes this window the one in use and gives it the focus; new calls are led to
    // the first free window of the page.
    void MakeSureOfFocus();
    // A sheet that is not editable keeps the keyboard on its more-info button: the
    // focus in one of its boxes or extensions moves there (the button shown first
    // when hidden). True when it moved.
    bool FocusMoreInfoWhenNotEditable();
    void Form_Activate() override;
    void Form_Deactivate() override;
    // Restores the option captions and backgrounds after a pressed option.
    void ResetOptions(int Index);
    // Returns widened window CSNmbr (0: this one) to normal.
    void FormShrink(int CSNmbr);
    // Widens this window for the customer match list, which opens over the
    // neighbouring column (to the right of a left-column window, to the left of a
    // right-column one, the sheet staying where it is on the screen).
    void FormGrow();

    // Alt-I: the home-warranty dispatch in the clipboard into the call sheet in use,
    // whichever window was asked (dispatchinsert.cpp).
    void InsertFromEmail();

    // A double-click on box Index, as the mouse actions of the window raise it.
    void txtBox_DblClick(int Index);

    // The desk and status options and the desk list (statusoptions.cpp). The action
    // of an option is its DblClick; the release of the mouse and a selection from
    // the keyboard lead to it too.
    void Options_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void Options_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void Options_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void Options_Click(int Index);
    void Options_DblClick(int Index);
    void Options_GotFocus(int Index);
    void lstSlctDsk_Click();
    void lstSlctDsk_KeyPress(int& KeyAscii);
    // An option's access key: selects it as the user does, so that its Click runs.
    void SelectOptionByKey(int Index);
    // The status option set before the selection being acted on (2 to 6).
    int StatusOptionBefore = 2;

private:
    void buildControls();
    void setTabOrder();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_KeyUp(int& KeyCode, int Shift);
    void Form_GotFocus();
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Frames_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void Labels_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void cmdMoreInfo_GotFocus();
    void cmdMoreInfo_MouseDown(int Button, int Shift, double X, double Y);
    void cmdMoreInfo_MouseUp(int Button, int Shift, double X, double Y);
    // Moves the sheet's own controls right (or left) by dx twips.
    void shiftSheetControls(int dx);
    // Switches the program's Caps Lock state on, as at every focus entry.
    void switchCapsLockOn();
    // The status options' wiring, their captions and the quiet selection and save
    // of the status actions (statusoptions.cpp).
    void installStatusOptions();
    void setOptionCaption(int Index, const QString& caption);
    void selectQuietly(int Index);
    int checkedStatusOption() const;
    void saveStatus();
    bool OkayToLeaveJobSaleStatus();
    void deskAction(int Index);
    void hibernateAction();
    void deleteAction();
    void jobSaleAction();

    CallsheetWindowSet& windows_;
    // The last key down was carried out by the window: its character is not typed.
    bool KeyHandledByWindow = false;
};

} // namespace wf
