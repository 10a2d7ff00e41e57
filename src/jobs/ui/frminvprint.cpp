/*
 * Runs the window that turns an open callsheet into a job, a printed invoice, both, or a mere
 * status change. On the first activation activationSteps checks the counter, duplicates, setup and
 * PO in turn, and a refusal closes the window through DoExit. The option buttons then fill or
 * disable the boxes, and cmdPrint_Click carries out the chosen action. NextInvNmbr, ScheduleWanted
 * and InvoiceDate travel from the activation to that press, so the activation must have finished
 * first. ActionDone, ReviewingDuplicate and SkipActivation keep the window's own work from
 * restarting those steps or closing it.
 */
#include "jobs/ui/frminvprint.h"

#include "core/asking.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "core/ui/wrappingoption.h"
#include "files/streets.h"
#include "jobs/departmentbox.h"
#include "jobs/jobcreationcallsheet.h"
#include "files/jobrecord.h"
#include "jobs/jobsearch.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/ui/opencombolist.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "jobs/ui/invoiceprinting.h"
#include "startup/settingssave.h"
#include "files/stafftables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace wf {

namespace {

// 13 and 27 serve twice: as key codes in the keyDown handlers and as character codes in the form's
// keyPress handler. The others are compared with key codes alone.
constexpr int InvPrintEnter = 13;
constexpr int InvPrintEscape = 27;
constexpr int InvPrintUp = 38;
constexpr int InvPrintDown = 40;
constexpr int InvPrintRight = 39;
constexpr int InvPrintDelete = 46;
const QColor InvPrintYellow(255, 255, 0);
const QColor InvPrintLightRed(255, 0, 0);
const QColor InvPrintBlack(0, 0, 0);
const QColor InvPrintWhite(255, 255, 255);
const QColor InvPrintLightGrey(192, 192, 192);

void invPrintProcessPending()
{
    QApplication::processEvents();
}

// Changes one role in a copy of the control's palette and sets the copy back, so the other colours
// of the control stay as they were.
void invPrintSetColour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = control->palette();
    p.setColor(role, colour);
    control->setPalette(p);
}

// The state is kept in the "lightRed" property beside the colour, so that invPrintMarkerRed can
// read the choice back without comparing palette colours. Setting the colour by another way would
// leave the two out of step.
void invPrintSetMarker(QLabel* label, bool red)
{
    invPrintSetColour(label, QPalette::WindowText, red ? InvPrintLightRed : InvPrintBlack);
    label->setProperty("lightRed", red);
}

bool invPrintMarkerRed(const QLabel* label)
{
    return label->property("lightRed").toBool();
}

} // namespace

// Takes ownership of the callsheet object, but holds the callsheet's window by address alone. The
// methods that call boxText or setBoxText therefore test callsheet_ first; keep that test in new
// code that touches the boxes.
frmInvPrint::frmInvPrint(MainWindow& main, Station& station, std::unique_ptr<JobCreationCallsheet> callsheet,
                         Form& callsheetWindow, std::function<JobPrintSettings()> printSettings, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , sheet_(std::move(callsheet))
    , callsheet_(&callsheetWindow)
    , printSettings_(std::move(printSettings))
{
    setObjectName(QStringLiteral("frmInvPrint"));
    setCaption(QStringLiteral("Create Job/Sale"));
    QPalette p = palette();
    p.setColor(QPalette::Window, InvPrintYellow);
    setPalette(p);
    setAutoFillBackground(true);
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    setFont(font);
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        Q_UNUSED(Shift);
        // Esc works in two stages: with the technician list open it closes the list, and the next
        // Esc leaves the window. Zeroing KeyCode marks the key as used up.
        if (KeyCode == InvPrintEscape) {
            KeyCode = 0;
            if (lstTechs->isVisible())
                lstTechs->hide();
            else
                DoExit();
        }
    };
    // Enter and Esc were handled as keys: their characters go no further, so that
    // they never reach the window a second time.
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == InvPrintEnter || KeyAscii == InvPrintEscape)
            KeyAscii = 0;
    };
}

// Size in twips: 195 for a line, with one line to spare. Up to 7 technicians stand in one column,
// so 7 give 15 + 195 * 8 = 1575 high. From 8 on there are two columns and half the lines: 30 give
// 120 + 195 * 31 / 2 = 3142.5. The factor is written 195.0 so that an odd line count keeps its
// half.
QSizeF frmInvPrint::TechListSize(int techCount)
{
    if (techCount > 7)
        return QSizeF(1020, 120 + 195.0 * (techCount + 1) / 2);
    return QSizeF(510, 15 + 195.0 * (techCount + 1));
}

frmInvPrint::~frmInvPrint() = default;

void frmInvPrint::buildControls()
{
    // The technician list opens above its box, centred on it, up to 1020 twips wide and,
    // with 30 technicians, 3143 twips high. The box stands at the right so that the list
    // has a column of its own down to the box: the actions, the number and the date keep
    // left of it and the "Assigned Tech" caption at the frame's left, and none is covered.
    Frame2 = new QGroupBox(QStringLiteral("Action type:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 60, 60, 2010, 2085);
    const auto option = [this](const char* name, const char* caption, double top) {
        QRadioButton* o = new WrappingOption(QString::fromUtf8(caption), Frame2);
        o->setObjectName(QString::fromLatin1(name));
        placeTwips(o, 260, top, 1700, 435);
        return o;
    };
    optFull = option("optFull", "Print invoice &AND create job/sale", 225);
    optNoPrint = option("optNoPrint", "&Create job, do not print invoice", 675);
    optPrintOnly = option("optPrintOnly", "&Print invoice, do not create job", 1125);
    optChngStts = option("optChngStts", "&Just change callsheet status", 1575);
    for (int i = 0; i < 2; ++i) {
        auto* marker = new QLabel(QStringLiteral(">"), Frame2);
        marker->setObjectName(QStringLiteral("lblDefault_%1").arg(i));
        // The tops repeat those of the first two options: 225 for i = 0 beside optFull, 675 for i
        // = 1 beside optNoPrint. Moving an option means moving its marker.
        placeTwips(marker, 100, 225 + 450 * i, 160, 435);
        lblDefault.set(i, marker);
        invPrintSetMarker(marker, false);
        on(marker).mouseDown = [this, i](int, int, double, double) { lblDefault_Click(i); };
    }
    Label2 = new QLabel(QStringLiteral("Invoice #"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label2, 60, 2205, 990, 240);
    txtInvNmbr = new QLineEdit(this);
    txtInvNmbr->setObjectName(QStringLiteral("txtInvNmbr"));
    txtInvNmbr->setMaxLength(6);
    txtInvNmbr->setAlignment(Qt::AlignCenter);
    placeTwips(txtInvNmbr, 1110, 2175, 900, 300);
    Label3 = new QLabel(QStringLiteral("Date"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label3, 60, 2535, 990, 240);
    txtInvDt = new QLineEdit(this);
    txtInvDt->setObjectName(QStringLiteral("txtInvDt"));
    txtInvDt->setMaxLength(8);
    txtInvDt->setAlignment(Qt::AlignCenter);
    placeTwips(txtInvDt, 1110, 2505, 900, 300);

    Frame1 = new QGroupBox(QStringLiteral("Assigned Tech"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 60, 2850, 3120, 840);
    txtTech = new QLineEdit(Frame1);
    txtTech->setObjectName(QStringLiteral("txtTech"));
    txtTech->setMaxLength(2);
    QFont big = txtTech->font();
    big.setPointSize(14);
    big.setBold(true);
    txtTech->setFont(big);
    placeTwips(txtTech, 2280, 300, 600, 420);
    optTent = new QRadioButton(QStringLiteral("&Tentative"), Frame1);
    optTent->setObjectName(QStringLiteral("optTent"));
    placeTwips(optTent, 240, 270, 1500, 270);
    optTent->setChecked(true);
    optDef = new QRadioButton(QStringLiteral("&Definite"), Frame1);
    optDef->setObjectName(QStringLiteral("optDef"));
    placeTwips(optDef, 240, 540, 1500, 270);
    lstTechs = new QListWidget(this);
    lstTechs->setObjectName(QStringLiteral("lstTechs"));
    // Sized to hold every technician (see showTechList): no scroll bar takes their room.
    lstTechs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstTechs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstTechs->hide();

    lblDept = new QLabel(QStringLiteral("Indicate the Applicable Sales Department"), this);
    lblDept->setObjectName(QStringLiteral("lblDept"));
    lblDept->setWordWrap(true);
    placeTwips(lblDept, 3420, 60, 2600, 420);
    cboDept = new QComboBox(this);
    cboDept->setObjectName(QStringLiteral("cboDept"));
    cboDept->setEditable(true);
    placeTwips(cboDept, 3420, 500, 2600, 300);
    cboDeptList = OpenComboList(cboDept, "cboDeptList", 2200);
    auto* hint = new QLabel(QStringLiteral("Press Enter after typing to insert a new name permanently into the list"), this);
    hint->setWordWrap(true);
    placeTwips(hint, 3420, 3060, 2600, 640);

    cmdPrint = new QPushButton(QStringLiteral("OK"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    placeTwips(cmdPrint, 120, 3735, 1450, 345);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 1730, 3735, 1450, 345);

    Station& station = station_;
    // Read once while the controls are built; the department label, box and hint are shown or
    // hidden together by it.
    const bool departments = station.net.Departmentalize;
    lblDept->setVisible(departments);
    cboDept->setVisible(departments);
    hint->setVisible(departments);
    if (departments) {
        try {
            // When the list cannot be read the user is told and the box stays empty; the window
            // still opens.
            cboDept->addItems(ReadDepartmentList(station));
        } catch (const FileError& error) {
            TellRecordWriteFailure(station, station.paths.DeptListPath, error);
        }
        // An editable combo box selects the first entry added to it when it was empty. Taking the
        // selection and text away again makes the user choose a department rather than inherit the
        // first one.
        cboDept->setCurrentIndex(-1);
        cboDept->setEditText(QString());
    }

    // `clicked` comes from the user's action and not from setChecked, which is why activationSteps
    // calls the click handlers itself after checking an option.
    connect(optFull, &QRadioButton::clicked, this, [this] { optFull_Click(); });
    connect(optNoPrint, &QRadioButton::clicked, this, [this] { optNoPrint_Click(); });
    connect(optPrintOnly, &QRadioButton::clicked, this, [this] { optPrintOnly_Click(); });
    connect(optChngStts, &QRadioButton::clicked, this, [this] { optChngStts_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (lstTechs->isVisible())
            lstTechs->hide();
        else
            DoExit();
    });
    // `textEdited` is not emitted by setText, so filling the box from the list or with the single
    // technician does not run txtTech_Change and reopen the list.
    connect(txtTech, &QLineEdit::textEdited, this, [this] { txtTech_Change(); });
    on(txtTech).gotFocus = [this] { txtTech_GotFocus(); };
    on(txtTech).lostFocus = [this] {
        // TechListFocus tells that the focus went from the box into the list by the Up key;
        // without the test the list would vanish the moment it was entered.
        if (!TechListFocus)
            lstTechs->hide();
    };
    on(lstTechs).lostFocus = [this] { TechListFocus = false; };
    connect(lstTechs, &QListWidget::itemDoubleClicked, this, [this] { pickTech(); });
    connect(lstTechs, &QListWidget::itemClicked, this, [this] { pickTech(); });

    // Enter presses OK from the options and boxes; the arrows move between boxes.
    for (QWidget* w : {static_cast<QWidget*>(optFull), static_cast<QWidget*>(optNoPrint),
                       static_cast<QWidget*>(optPrintOnly), static_cast<QWidget*>(optChngStts),
                       static_cast<QWidget*>(optTent), static_cast<QWidget*>(optDef)})
        on(w).keyDown = [this](int& KeyCode, int) {
            if (KeyCode == InvPrintEnter) {
                KeyCode = 0;
                cmdPrint_Click();
            }
        };
    on(txtInvNmbr).keyDown = [this](int& KeyCode, int) {
        if (KeyCode == InvPrintEnter) {
            KeyCode = 0;
            cmdPrint_Click();
        } else if (KeyCode == InvPrintDown) {
            KeyCode = 0;
            txtInvDt->setFocus();
        }
    };
    on(txtInvDt).keyDown = [this](int& KeyCode, int) {
        if (KeyCode == InvPrintEnter) {
            KeyCode = 0;
            cmdPrint_Click();
        } else if (KeyCode == InvPrintUp) {
            KeyCode = 0;
            txtInvNmbr->setFocus();
        } else if (KeyCode == InvPrintDown) {
            KeyCode = 0;
            // With the technician part disabled the focus stays on the date.
            if (txtTech->isEnabled())
                txtTech->setFocus();
        }
    };
    on(txtTech).keyDown = [this](int& KeyCode, int) {
        if (KeyCode == InvPrintEnter) {
            KeyCode = 0;
            cmdPrint_Click();
        } else if (KeyCode == InvPrintUp) {
            KeyCode = 0;
            // The list opens above the box, so Up enters it at its last row, the one nearest the
            // box. TechListFocus has to be set before setFocus, because the box's lostFocus
            // handler runs during that call.
            if (lstTechs->isVisible() && lstTechs->count() > 0) {
                TechListFocus = true;
                lstTechs->setCurrentRow(lstTechs->count() - 1);
                lstTechs->setFocus();
            } else {
                txtInvDt->setFocus();
            }
        } else if (KeyCode == InvPrintRight) {
            // The focus moves on only from the end of the text; before that the key is left alone
            // and moves the cursor inside the box as usual.
            if (txtTech->cursorPosition() == txtTech->text().size() && optTent->isEnabled())
                optTent->setFocus();
        } else if (KeyCode == InvPrintDown) {
            KeyCode = 0;
            cmdPrint->setFocus();
        }
    };
    on(lstTechs).keyDown = [this](int& KeyCode, int) {
        if (KeyCode == InvPrintEnter) {
            KeyCode = 0;
            // The same path as a mouse click, so the box, the list and the focus end up alike.
            pickTech();
        } else if (KeyCode == InvPrintDown && lstTechs->currentRow() == lstTechs->count() - 1) {
            // Down from the last row leads back to the box below, the reverse of Up in the box.
            // The row is cleared so that the list has no current entry left for pickTech.
            KeyCode = 0;
            lstTechs->setCurrentRow(-1);
            lstTechs->clearSelection();
            txtTech->setFocus();
        }
    };
    on(cboDept).keyDown = [this](int& KeyCode, int) { cboDept_KeyDown(KeyCode); };
    connect(cboDept, &QComboBox::editTextChanged, this, [this] { cboDept_Change(); });
}

// Copies the combo box into a plain value that the department functions can read and change; what
// they change shows in the window only after showDepartmentList.
DepartmentBox frmInvPrint::departmentBox() const
{
    DepartmentBox box;
    for (int i = 0; i < cboDept->count(); ++i)
        box.List << cboDept->itemText(i);
    box.Text = cboDept->currentText();
    // A text typed over the entry chosen leaves no entry selected.
    const int index = cboDept->currentIndex();
    box.ListIndex = index >= 0 && cboDept->itemText(index) == box.Text ? index : -1;
    return box;
}

// Rebuilds the entries from `box` and then restores the typed text. The order matters, as clearing
// and refilling the combo box change its text and selection.
void frmInvPrint::showDepartmentList(const DepartmentBox& box)
{
    cboDept->clear();
    cboDept->addItems(box.List);
    cboDept->setCurrentIndex(-1);
    cboDept->setEditText(box.Text);
}

void frmInvPrint::cboDept_KeyDown(int& KeyCode)
{
    if (KeyCode == InvPrintEnter) {
        KeyCode = 0;
        DepartmentBox box = departmentBox();
        // SkipActivation is handed over so that the next activation of this window can be passed
        // over by Form_Activate. The result decides the rest: Enter may count as OK, or the list
        // has changed, or failed to be saved, and is shown anew.
        const DepartmentEnter result = DepartmentBoxEnter(station_, box, SkipActivation);
        if (result == DepartmentEnter::PressOkay)
            cmdPrint_Click();
        else if (result == DepartmentEnter::Added || result == DepartmentEnter::SaveFailed)
            showDepartmentList(box);
    } else if (KeyCode == InvPrintDelete) {
        // KeyCode is not zeroed here, unlike for Enter. The list is redrawn only if its size
        // changed, which leaves the text and cursor alone when Delete was meant for the text.
        DepartmentBox box = departmentBox();
        const int before = int(box.List.size());
        DepartmentBoxDelete(station_, box);
        if (box.List.size() != before)
            showDepartmentList(box);
    }
}

void frmInvPrint::cboDept_Change()
{
    const QString text = cboDept->currentText();
    const QString cut = CutDepartmentBoxText(text);
    // Setting the text raises editTextChanged and so calls this method again; the comparison ends
    // that once the cut changes nothing more.
    if (cut != text)
        cboDept->setEditText(cut);
}

// Show may already have activated the window and run the steps, or not; the test on
// activationDone_ makes sure that they run once in either case.
void frmInvPrint::LoadForCallsheet()
{
    CenterForm(*this, nullptr, 0);
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        main_.mdiArea()->setActiveSubWindow(sub);
    if (!activationDone_)
        Form_Activate();
}

// The grey base and label colours are set by hand along with the enabled state, so both have to be
// changed through here to stay in step.
void frmInvPrint::DisOrEnableNmbrAndDt(bool on)
{
    for (QLineEdit* box : {txtInvNmbr, txtInvDt}) {
        box->setEnabled(on);
        invPrintSetColour(box, QPalette::Base, on ? InvPrintWhite : InvPrintLightGrey);
    }
    for (QLabel* label : {Label2, Label3})
        invPrintSetColour(label, QPalette::WindowText, on ? InvPrintBlack : InvPrintLightGrey);
}

// Switching on puts the choice back to Tentative, even if Definite was chosen before. Switching
// off empties the technician box as well, so initials typed earlier do not survive a change to
// print-only or status-only.
void frmInvPrint::DisOrEnableTechOptions(bool on)
{
    Frame1->setEnabled(on);
    txtTech->setEnabled(on);
    optTent->setEnabled(on);
    optDef->setEnabled(on);
    invPrintSetColour(txtTech, QPalette::Base, on ? InvPrintWhite : InvPrintLightGrey);
    if (on) {
        optTent->setChecked(true);
        return;
    }
    // Tentative is taken off without choosing Definite in its place.
    optTent->setAutoExclusive(false);
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, hence the
    // property is off just for this call.
    optTent->setChecked(false);
    optTent->setAutoExclusive(true);
    lstTechs->hide();
    txtTech->clear();
}

// Box 12 is judged with the station's clock. False when the callsheet's window is gone, so the
// sheet is not read then.
bool frmInvPrint::appointmentShown() const
{
    return callsheet_ && IsAppointmentReference(sheet_->boxText(12), *station_.env.clock);
}

void frmInvPrint::Form_Activate()
{
    // The flag covers a single activation and is used up by it; the check comes first so that the
    // flag is cleared even when the steps below are already done.
    if (SkipActivation) {
        SkipActivation = false;
        return;
    }
    // The steps run once: a second activation of the open window would undo the user's number and choices.
    if (ReviewingDuplicate || ActionDone || activationDone_ || !callsheet_)
        return;
    // Set before the steps rather than after them, because they open dialogs and other windows,
    // and an activation coming in meanwhile would start them a second time.
    activationDone_ = true;
    activationSteps();
}

// Reads the next invoice number into NextInvNmbr and tells whether the window may go on with it.
// False means that the caller has to close the window.
bool frmInvPrint::counterChecks()
{
    Station& station = station_;
    const int step = station.net.LearningStepLevel;
    qint32 counter = 0;
    try {
        counter = ReadNextInvoiceNumber(station);
    } catch (const FileError& error) {
        // A counter that cannot be read is not a missing one: the creation stops, told
        // the error (a counter the user was asked about was told by that question).
        if (!dynamic_cast<const OpenFailure*>(&error))
            TellRecordReadFailure(station, station.paths.InvLogPath, error);
        return false;
    }
    // Stored before the checks, so at learning step 1 and in the demo it may stand at 0 or above
    // 999999; optPrintOnly_Click allows for the 0.
    NextInvNmbr = counter;
    if (step == 1 || main_.values.DemoRunning)
        return true;
    if (counter == 0) {
        station.env.dialogs->tell(
            QStringLiteral("There is no file to indicate which invoice number should next be printed.  This file is "
                           "normally created (and the value changed should the need ever arise) from within the "
                           "'Settings' form.  You must go there (either press Ctrl-F1 or select the item under 'File "
                           "Functions' in the main menu) and provide a value for your next invoice before you may "
                           "proceed with printing."),
            Icon::None, QStringLiteral("-----SORRY-----"));
        return false;
    }
    // 999999 is the largest number that fits the six characters of txtInvNmbr, and is still
    // accepted.
    if (counter > 999999) {
        station.env.dialogs->tell(
            QStringLiteral("This version of Wrenfield uses a new format for tracking the next-to-be-used InvoiceNumber.  "
                           "Evidently, you still have a value that's stored under the old format.  You'll have to reset "
                           "the value.  To determine what it should be, consult your JobRecord (use the JobsCurrent "
                           "form) and see what number was most recently used.  Select the next number and record it "
                           "from within your Settings form."),
            Icon::None, QStringLiteral("-----SORRY-----"));
        return false;
    }
    return true;
}

// The checks run in a fixed order and stop at the first refusal. The counter comes first, since
// the setup check takes NextInvNmbr, and the boxes are filled only after the last check has
// passed.
void frmInvPrint::activationSteps()
{
    Station& station = station_;
    if (!counterChecks()) {
        DoExit();
        return;
    }
    // A working copy of the callsheet for the checks. The setup check may change its boxes;
    // syncBoxesToSheet then carries those changes to the callsheet itself.
    CreationSheet sheet;
    NewJob taken;
    sheet_->takeIntoNewJob(taken);
    sheet.Boxes = taken.Boxes;
    sheet.Number = sheet_->callsheetNumber();
    sheet.CallsheetCount = sheet_->callsheetCount();
    if (!OkayNotADuplicateCallsheet(station, sheet)) {
        DoExit();
        return;
    }
    // Shows the job that looks like a duplicate and waits until its review window is hidden, so
    // that the question about the duplicate goes on after the user has looked. False when the job
    // could not be shown.
    const auto view = [this, &station](qint32 invoice) {
        if (!ShowJobByInvoice(main_, station, invoice, this))
            return false;
        for (Form* form : Form::loadedForms())
            if (form->objectName() == QLatin1String("frmWipReview") && form->isVisible())
                waitUntilHidden(form);
        return true;
    };
    if (!OkayNotADuplicateJob(station, sheet, this, view, ReviewingDuplicate)) {
        DoExit();
        return;
    }
    StationStreetFiles streets(station);
    SetupOutcome setup;
    const bool setupOkay =
        OkayToPrintAsSetup(station, streets, sheet, NextInvNmbr, this, main_.values.DemoRunning, setup);
    // Taken over before `setupOkay` is tested, because a refusal needs them too: DoExit puts
    // ForfeitedAppointment back into box 12, after syncBoxesToSheet may have changed that box.
    ScheduleWanted = setup.ScheduleWanted;
    ForfeitedAppointment = setup.ForfeitedAppointment;
    schedule_ = setup.Schedule;
    syncBoxesToSheet(sheet, setup.RewrittenCityBox);
    if (!setupOkay) {
        DoExit();
        return;
    }
    // Without a schedule entry to make there is nobody to assign, so the technician part is
    // switched off before an option is chosen.
    if (!ScheduleWanted)
        DisOrEnableTechOptions(false);
    if (!OkayToPrintWithPO(station, sheet)) {
        DoExit();
        return;
    }
    // Eight characters, the length txtInvDt allows. Kept in a member because the option handlers
    // write it into the box anew.
    InvoiceDate = FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy"));
    optFull->setChecked(true);
    optFull_Click();
    const int step = station.net.LearningStepLevel;
    // Learning steps 1 and 2 create no job from here: both creating options are disabled and
    // print-only is chosen. The status-only option stays available.
    if (step == 1 || step == 2) {
        optFull->setEnabled(false);
        optNoPrint->setEnabled(false);
        optPrintOnly->setChecked(true);
        optPrintOnly_Click();
        if (step == 2)
            optPrintOnly->setText(txtTech->isEnabled() ? QStringLiteral("Print Invc, make Schdule entry")
                                                       : QStringLiteral("Print Invoice, do not create job"));
    }
    // The markers show which of the first two options opens as the default. From here on
    // markersShown_ lets Form_Deactivate read them as the user's choice.
    lblDefault[0]->show();
    lblDefault[1]->show();
    markersShown_ = true;
    if (optFull->isEnabled()) {
        // A stored 1 stands for optNoPrint; other values leave optFull, which was chosen above.
        // With 1 the option is checked and its handler called as well.
        const bool second = station.net.DefaultInvoiceAction == 1;
        invPrintSetMarker(lblDefault[0], !second);
        invPrintSetMarker(lblDefault[1], second);
        if (second) {
            optNoPrint->setChecked(true);
            optNoPrint_Click();
        }
    } else {
        invPrintSetMarker(lblDefault[0], false);
        invPrintSetMarker(lblDefault[1], false);
    }
}

// Carries what the setup check changed back to the callsheet. `changedCityBox` is a box number,
// with 0 for none.
void frmInvPrint::syncBoxesToSheet(const CreationSheet& sheet, int changedCityBox)
{
    if (!callsheet_)
        return;
    // Boxes that did not change are not written, so setBoxText runs only where the text really
    // differs.
    for (int box : {2, 7, 12})
        if (sheet_->boxText(box) != sheet.Boxes[box])
            sheet_->setBoxText(box, sheet.Boxes[box]);
    if (changedCityBox)
        sheet_->showBoxPlain(changedCityBox);
}

// Common part of the two options that create a job. `full` makes it do nothing while the window is
// hidden.
void frmInvPrint::actionClicked(bool full)
{
    if (full && !isVisible())
        return;
    // Choosing the option again discards a number or date typed by hand. Putting NextInvNmbr back
    // also matters to cmdPrint_Click, which compares the box with it to tell a typed number from
    // the pulled one.
    txtInvNmbr->setText(FormatInvoiceNumber(NextInvNmbr));
    txtInvDt->setText(InvoiceDate);
    // A technician can be assigned only when box 12 holds an appointment and the setup check
    // wanted a schedule entry; then the focus goes there, otherwise straight to OK.
    if (appointmentShown() && ScheduleWanted) {
        DisOrEnableNmbrAndDt(true);
        DisOrEnableTechOptions(true);
        txtTech->setFocus();
    } else {
        cmdPrint->setFocus();
    }
}

void frmInvPrint::optFull_Click()
{
    actionClicked(true);
}

void frmInvPrint::optNoPrint_Click()
{
    actionClicked(false);
}

// Print-only leaves the number open to the user. At learning steps 1 and 2 the box gets the next
// number in plain digits, the form that printOnly compares with; at other steps, or with a counter
// of 0, it is left empty.
void frmInvPrint::optPrintOnly_Click()
{
    DisOrEnableNmbrAndDt(true);
    DisOrEnableTechOptions(false);
    txtInvDt->setText(InvoiceDate);
    const int step = station_.net.LearningStepLevel;
    txtInvNmbr->setText((step == 1 || step == 2) && NextInvNmbr != 0 ? QString::number(NextInvNmbr) : QString());
    if (isVisible())
        cmdPrint->setFocus();
}

// Only the callsheet's status will change, so the number, the date and the technician are emptied
// and disabled.
void frmInvPrint::optChngStts_Click()
{
    txtInvNmbr->clear();
    txtInvDt->clear();
    DisOrEnableNmbrAndDt(false);
    DisOrEnableTechOptions(false);
    cmdPrint->setFocus();
}

// Entering the box helps according to the number of technicians: none, nothing happens; one, the
// initials are filled in; more, the list opens. TechInitials counts from 1.
void frmInvPrint::txtTech_GotFocus()
{
    const TechList& techs = station_.techs;
    if (techs.TechCount == 0)
        return;
    if (techs.TechCount == 1) {
        txtTech->setText(techs.TechInitials[1]);
        return;
    }
    showTechList();
}

// Fills and places the list anew on each call, so it follows the station's current technicians.
// The list is a child of the window, not of Frame1, so the positions of the frame and the box are
// added up.
void frmInvPrint::showTechList()
{
    const TechList& techs = station_.techs;
    lstTechs->clear();
    for (int i = 1; i <= techs.TechCount; ++i)
        lstTechs->addItem(TrimBlanks(techs.TechInitials[size_t(i)]));
    const QSizeF size = TechListSize(techs.TechCount);
    const bool twoColumns = techs.TechCount > 7;
    lstTechs->setFlow(QListView::TopToBottom);
    lstTechs->setWrapping(twoColumns);
    // Pixels are turned back into twips at 15 each. With the box at 60 + 2280 and 600 wide, the
    // centre is 2640. Thirty technicians need 1020 by 3142.5, which puts the list's left edge at
    // 2130 and its top at 2850 + 300 - 3142.5 = 7.5, still inside the window.
    const double boxCentre = Frame1->x() * 15.0 + txtTech->x() * 15.0 + txtTech->width() * 15.0 / 2;
    const double top = Frame1->y() * 15.0 + txtTech->y() * 15.0 - size.height();
    placeTwips(lstTechs, boxCentre - size.width() / 2, top, size.width(), size.height());
    // A line of 195 twips for each technician, as the list's height counts them, so that
    // every one shows in its column and none is left behind a scroll bar.
    const int inside = lstTechs->width() - 2 * lstTechs->frameWidth();
    lstTechs->setGridSize(QSize(twoColumns ? inside / 2 : inside, twipsToPixels(195)));
    lstTechs->show();
    lstTechs->raise();
}

// Runs while the user types. Once the text is a listed technician's initials the list closes and
// the focus moves on to Tentative; until then, an emptied box included, the list is shown.
void frmInvPrint::txtTech_Change()
{
    if (IsTechInitials(station_.techs, txtTech->text())) {
        lstTechs->hide();
        if (optTent->isVisible() && optTent->isEnabled())
            optTent->setFocus();
    } else {
        showTechList();
    }
}

// Serves a click, a double click and Enter in the list. Without a current row it does nothing and
// the list stays open.
void frmInvPrint::pickTech()
{
    if (!lstTechs->currentItem())
        return;
    txtTech->setText(lstTechs->currentItem()->text());
    lstTechs->hide();
    txtTech->setCursorPosition(txtTech->text().size());
    TechListFocus = false;
    // The focus goes past the text box on purpose: entering the box would run txtTech_GotFocus and
    // open the list again.
    optTent->setFocus();
}

// Keeps exactly one of the two markers red: 1 - Index turns 0 into 1 and 1 into 0. The option
// chosen for this job is not touched, and the new default is saved later by Form_Deactivate.
void frmInvPrint::lblDefault_Click(int Index)
{
    invPrintSetMarker(lblDefault[Index], true);
    invPrintSetMarker(lblDefault[1 - Index], false);
}

// Leaving the window saves a changed default and then counts as a cancel. The demo is exempt from
// both.
void frmInvPrint::Form_Deactivate()
{
    if (isUnloaded() || main_.values.DemoRunning)
        return;
    Station& station = station_;
    // Only markers the activation coloured say something: uncoloured ones would save 0 over a default of 1.
    const int chosen = invPrintMarkerRed(lblDefault[1]) ? 1 : 0;
    if (markersShown_ && optFull->isEnabled() && chosen != station.net.DefaultInvoiceAction)
        SaveDefaultInvoiceAction(station, chosen);
    // The four tests leave the window open when it is already hidden, while a duplicate is being
    // reviewed, after the action was done, and before the activation has begun.
    if (isVisible() && !ReviewingDuplicate && !ActionDone && activationDone_)
        DoExit();
}

// The one way out without an action, used by Esc, Cancel, failed checks and loss of activation.
// The test at the top makes a repeated call harmless.
void frmInvPrint::DoExit()
{
    if (isUnloaded())
        return;
    sheet_->creationWindowDone();
    // Abandoning the window gives the callsheet back the appointment that the setup check took
    // from box 12. The finishing paths call Unload directly and so leave the box as it is.
    if (!ForfeitedAppointment.isEmpty() && callsheet_)
        sheet_->setBoxText(12, ForfeitedAppointment);
    // Hides and lets pending events run first, so that the window is off the screen before it is
    // unloaded.
    Hide();
    invPrintProcessPending();
    Unload();
}

// cmdPrint_Click disables OK on entry; a path that sends the user back to the window has to come
// through here, or the button would stay dead.
bool frmInvPrint::refuse()
{
    cmdPrint->setEnabled(true);
    return false;
}

// Enters the job in the survey figures. False tells cmdPrint_Click to stop before an invoice
// number is pulled.
bool frmInvPrint::countJobCreation()
{
    Station& station = station_;
    if (sheet_->surveyed()) {
        try {
            CountJobCreated(station);
        } catch (const FileError& error) {
            // An uncounted job would leave the survey's figures short.
            TellRecordWriteFailure(station, station.paths.JbsCrtdQPath, error);
            return false;
        }
        return true;
    }
    // The mini survey counts the job itself and marks the sheet once it has recorded.
    SkipActivation = true;
    main_.formRequests().showMiniSurvey(station, [this] { sheet_->markSurveyed(); });
    // True only if the callback above has marked the sheet by now; a survey left without recording
    // therefore stops the creation.
    return sheet_->surveyed();
}

// Gathers the job from the callsheet and the boxes as they stand now. The result is a copy:
// whatever changes in the window afterwards, such as a pulled number, must be set in the job too
// or the job gathered again.
NewJob frmInvPrint::jobFromWindow() const
{
    NewJob job;
    sheet_->takeIntoNewJob(job);
    job.InvNmbr = TrimBlanks(txtInvNmbr->text());
    job.Tech = TrimBlanks(txtTech->text());
    job.Dept = cboDept->currentText();
    job.ScheduleWanted = ScheduleWanted;
    job.NextInvNmbr = NextInvNmbr;
    job.Schedule = schedule_;
    return job;
}

void frmInvPrint::printNewJob(const NewJob& job)
{
    InvoiceCaller caller;
    caller.jobCreationWindow = true;
    caller.optPrintOnly = optPrintOnly->isChecked();
    // Suffixes for the telephone boxes 3, 4, 8 and 9, in that order. They stay empty when the
    // callsheet's window is gone.
    std::array<QString, 4> suffixes;
    if (callsheet_) {
        const int boxes[4] = {3, 4, 8, 9};
        for (int i = 0; i < 4; ++i)
            suffixes[size_t(i)] = sheet_->telephoneSuffix(boxes[i]);
    }
    // printSettings_ may be an empty function, and calling one throws, hence the test; default
    // settings are used then.
    PrintInvoice(station_, caller, MakeNewJobPrintSource(job, txtInvDt->text(), suffixes),
                 printSettings_ ? printSettings_() : JobPrintSettings());
}

// `slot` is the record number in JobsCurrent, or 0 when no record was made.
void frmInvPrint::showFinishedForm(const NewJob& job, qint64 slot)
{
    // The finished form gathers the job as written to JobsCurrent; without a record
    // (nothing was created) it has only the invoice number to look for.
    JobRecord record;
    record.InvoiceNumber = job.invoiceNumber();
    if (slot > 0) {
        try {
            JobsCurrentReadOpen open(station_.catalogue);
            const JobRecord written = ReadJobRecord(station_.catalogue, slot);
            // The record at `slot` is used only if it carries this job's invoice number. Otherwise
            // the slot is dropped to 0, so that the form does not open on another job's record.
            if (written.InvoiceNumber == record.InvoiceNumber)
                record = written;
            else
                slot = 0;
        } catch (const FileError&) {
            // The window then searches JobsCurrent by the number itself and tells
            // what it cannot read.
            slot = 0;
        }
    }
    main_.formRequests().loadFinishedForm(station_, QStringLiteral("CurrentWip"), qint32(slot), record);
}

// Prints without creating a job record. Outside learning steps 1 and 2 no number is pulled: the
// box is used as typed, or dashes if it is blank. At those two steps a non-zero number is drawn
// from the counter first.
void frmInvPrint::printOnly(bool fullInvoice)
{
    Station& station = station_;
    const int step = station.net.LearningStepLevel;
    if (step != 1 && step != 2) {
        if (TrimBlanks(txtInvNmbr->text()).isEmpty())
            txtInvNmbr->setText(QStringLiteral("-----"));
        sheet_->setStatus(2);
    } else {
        if (ConvertToNumber(txtInvNmbr->text()).value_or(0) != 0) {
            try {
                // In plain digits, as the print-only action put the number in the box.
                const QString pulled = QString::number(PullInvoiceNumber(station));
                // The pulled number may differ from the one shown if the counter has moved since
                // the window opened; the box then takes the pulled one.
                if (pulled != txtInvNmbr->text())
                    txtInvNmbr->setText(pulled);
            } catch (const FileError& error) {
                TellRecordWriteFailure(station, station.paths.InvLogPath, error);
                // Nothing has been printed and the status is unchanged, so the window stays open
                // for another try.
                refuse();
                return;
            }
        } else {
            txtInvNmbr->clear();
        }
        if (step == 2) {
            NewJob job = jobFromWindow();
            job.Schedule.InvoiceNumber = job.invoiceNumber();
            job.Schedule.Tech = job.Tech;
            job.Schedule.DefiniteOrTentative = optTent->isChecked() ? QStringLiteral("T") : QStringLiteral("D");
            try {
                AddScheduleEntry(station, job);
            } catch (const FileError& error) {
                // A schedule entry that cannot be written is told, but does not stop the print.
                TellRecordWriteFailure(station, station.paths.SchdListPath, error);
            }
        }
        sheet_->setStatus(5);
    }
    // Set before Hide, so that losing the activation during the print does not run DoExit.
    ActionDone = true;
    // Gathered only now, so that it carries the number or the dashes put into the box above.
    const NewJob job = jobFromWindow();
    Hide();
    invPrintProcessPending();
    if (fullInvoice)
        showFinishedForm(job, 0);
    else
        printNewJob(job);
    Unload();
}

// Carries out the chosen option. Status-only and print-only branch off early; a creation passes
// its checks in the order department, technician, number, survey, and only then pulls the invoice
// number, so that a refusal in one of them does not spend it.
void frmInvPrint::cmdPrint_Click()
{
    // OK is disabled for the length of the press. Enter in the boxes calls this method directly,
    // so the test is needed to keep a second press out while the first is still at work.
    if (!cmdPrint->isEnabled())
        return;
    cmdPrint->setEnabled(false);
    Station& station = station_;
    DialogHost& dialogs = *station.env.dialogs;
    // Compares the first 13 characters, the length of "PURCHASE ITEM", so that further text in box
    // 13 does not matter. Such a sale goes to the finished form instead of the printer.
    const bool fullInvoice =
        callsheet_ && EqualsNoCase(sheet_->boxText(13).left(13), QStringLiteral("PURCHASE ITEM"));

    if (optChngStts->isChecked()) {
        ActionDone = true;
        Hide();
        sheet_->setStatus(5);
        Unload();
        return;
    }
    if (optPrintOnly->isChecked()) {
        printOnly(fullInvoice);
        return;
    }

    // A snapshot: the steps below correct this job directly, and its number is set once more
    // before the records are written.
    NewJob job = jobFromWindow();
    const bool departments = station.net.Departmentalize;
    if (departments) {
        const DepartmentBox box = departmentBox();
        if (TrimBlanks(box.Text).isEmpty()) {
            dialogs.tell(QStringLiteral("You must specify a department first"), Icon::None, QStringLiteral("SORRY"));
            cboDept->setFocus();
            refuse();
            return;
        }
        if (!IsExstngDprtmntSlctd(box)) {
            QString text = QStringLiteral(
                "Before any new Department name can be made useable, you must must first insert it into the "
                "'Departments List.'  To do this, first type it into the list box (as you evidently already have), "
                "then press Enter from within that box.");
            if (!box.List.isEmpty())
                text += QStringLiteral("  Alternatively, you must select a department name that is already in the list.");
            dialogs.tell(text, Icon::None, QStringLiteral("SORRY"));
            cboDept->setFocus();
            refuse();
            return;
        }
        // The schedule keeps the department's position counted from 1, so the first entry gives 1.
        // The comparison ignores case and outer blanks, and of two equal entries the first wins.
        for (int i = 0; i < box.List.size(); ++i)
            if (EqualsNoCase(TrimBlanks(box.List[i]), TrimBlanks(box.Text))) {
                job.Schedule.Department = qint16(i + 1);
                break;
            }
    }
    const QString tech = TrimBlanks(txtTech->text());
    // Empty initials pass without a question: an appointment may go into the schedule with no
    // technician assigned.
    if (!tech.isEmpty() && !IsTechInitials(station.techs, tech)) {
        if (dialogs.message(QStringLiteral("The initials you've entered for the Assigned Tech do not correspond with a "
                                           "listed technician.  In such circumstances, Wrenfield cannot enter the item "
                                           "into your ScheduleList.  If that's 'OK' with you, so indicate.  Otherwise, "
                                           "'Cancel' and correct your entry."),
                            Buttons::OkCancel, Icon::None, QStringLiteral("------WARNING------"))
            != Answer::Ok) {
            refuse();
            return;
        }
        // The member is changed as well as the job, so that a later try from this window does not
        // ask for a schedule entry again.
        ScheduleWanted = false;
        job.ScheduleWanted = false;
        job.Tech.clear();
    } else {
        job.Schedule.Tech = tech;
        job.Schedule.DefiniteOrTentative = optTent->isChecked() ? QStringLiteral("T") : QStringLiteral("D");
    }
    if (!IsNumeric(TrimBlanks(txtInvNmbr->text()))) {
        dialogs.tell(QStringLiteral("Sorry, you can't use a non-numeric InvoiceNumber"));
        refuse();
        return;
    }
    bool records = true;
    const double shown = ConvertToNumber(TrimBlanks(txtInvNmbr->text())).value_or(0);
    // "Typed" means that the value differs from the number in line, not that a key was pressed.
    // With NextInvNmbr at 1234, retyping 1234 stays on the normal path, while 1240 leads through
    // the warnings.
    const bool typed = shown != double(NextInvNmbr);
    // A typed number another job holds is refused before the three warnings, which
    // would otherwise all be answered only to be refused at the end.
    if (typed && shown > 0) {
        NewJob asTyped;
        // A NewJob is filled only to use its own conversion from text to number, the same one the
        // created job goes by.
        asTyped.InvNmbr = txtInvNmbr->text();
        bool inUse = false;
        try {
            inUse = TypedInvoiceNumberInUse(station, asTyped.invoiceNumber());
        } catch (const FileError&) {
            // The job's creation looks again and tells what failed.
        }
        if (inUse) {
            dialogs.tell(InvoiceNumberInUseText(asTyped.invoiceNumber()), Icon::Exclamation);
            refuse();
            return;
        }
    }
    // Cancel at either later question stops the press, as does anything but Yes at the first. No
    // at the second or third goes on without records: the status is still set and, under optFull,
    // the invoice printed.
    if (typed) {
        if (dialogs.message(QStringLiteral("It is highly irregular to create a work order/invoice with any InvoiceNumber "
                                           "other than the next in line (if you simply need a reprint of an existing "
                                           "job, or to reschedule one, both functions can be done from the JobsCurrent "
                                           "form).  Are you sure you wish to proceed in this irregular manner?"),
                            Buttons::YesNoCancel, Icon::None, QStringLiteral("-----WARNING-----"), 1)
            != Answer::Yes) {
            refuse();
            return;
        }
        Answer a = dialogs.message(
            QStringLiteral("Do you want to create a new JobRecord and new SchdListEntry in conjunction with this "
                           "irregular procedure (note that if either such record already exists, it would be unwise to "
                           "create duplicates, and also that items inserted in the JobsCurrent file in non-sequential "
                           "order of invoice number will create search failures when you later attempt to find items "
                           "via the invoice number)?"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("-----CAUTION-----"), 1);
        if (a == Answer::Cancel) {
            refuse();
            return;
        }
        if (a == Answer::No) {
            records = false;
        } else {
            a = dialogs.message(
                QStringLiteral("Are you sure you want a NEW JOBRECORD CREATED under this out-of-sequence Invoice Number?  "
                               "This can very easily create problems (specifically, possible duplicate JobRecords, and "
                               "failure of searches in the JobsCurrent file due to out-of-sequence invoice numbers).  DO "
                               "NOT SELECT 'YES' UNLESS YOU ARE PREPARED TO DEAL WITH THESE CONSEQUENCES!"),
                Buttons::YesNoCancel, Icon::None, QStringLiteral("-----EXTREME CAUTION-----"), 1);
            if (a == Answer::Cancel) {
                refuse();
                return;
            }
            records = a == Answer::Yes;
        }
    }
    // This only informs; the creation goes on afterwards.
    if (shown == 0)
        dialogs.tell(QStringLiteral("There's a problem where occasionally the system has created a job with a wrong or "
                                    "missing Invoice Number.  In this case, it was about to create this job/sale with an "
                                    "invoice number of '")
                         + txtInvNmbr->text()
                         + QStringLiteral("'.  Please note the precise circumstances, and contact Harnwick."),
                     Icon::Information, QStringLiteral("SITUATION ENCOUNTERED!"));
    // A typed number stays out of the survey. With box 12 blank the user decides whether the sale
    // counts as a job; otherwise it is counted without asking.
    if (!typed && station.net.SourceSurveyOn) {
        bool count = true;
        if (callsheet_ && TrimBlanks(sheet_->boxText(12)).isEmpty())
            count = dialogs.message(QStringLiteral("For purposes of your JobSourceSurvey, should this be treated as a job "
                                                   "creation?  (Say 'No' if you're simply selling a part over the "
                                                   "counter, or conducting some similar non-job transaction.)"),
                                    Buttons::YesNo)
                    == Answer::Yes;
        if (count && !countJobCreation()) {
            refuse();
            return;
        }
    }
    // A normal creation draws its number only now. The box then holds the drawn number, which can
    // differ from NextInvNmbr if another station drew one in the meantime.
    if (!typed) {
        try {
            txtInvNmbr->setText(FormatInvoiceNumber(PullInvoiceNumber(station)));
        } catch (const FileError& error) {
            TellRecordWriteFailure(station, station.paths.InvLogPath, error);
            refuse();
            return;
        }
    }
    invPrintProcessPending();
    const qint32 number = ConvertToNumber(txtInvNmbr->text()).value_or(0);
    // Guards against a counter set back: the last record in JobsCurrent must have a lower number
    // than the pulled one. A missing file or one without records leaves `any` false and nothing to
    // compare.
    if (!typed) {
        qint32 last = 0;
        bool any = false;
        try {
            if (station.catalogue.lookForFile(station.paths.WipFilePath, QStringLiteral("JobsCurrent file."))) {
                JobsCurrentReadOpen open(station.catalogue);
                const qint64 count = JobRecordCount(station.catalogue);
                if (count > 0) {
                    any = true;
                    // The invoice number is the 32-bit integer in a record's first four bytes, so
                    // no more than that is read.
                    last = RecordReader(station.catalogue.getRecordHead(wipfile::WipFile, count, 4)).int32();
                }
            }
        } catch (const FileError& error) {
            // The sequence check is never skipped: the press ends as a declined warning ends it.
            if (!dynamic_cast<const OpenFailure*>(&error))
                TellRecordReadFailure(station, station.paths.WipFilePath, error);
            return;
        }
        // Equal counts as out of order too: with 1234 in the last record, 1234 and 1233 bring the
        // warning and 1235 passes.
        if (any && number <= last) {
            const int choice = AskMultipleChoice(
                dialogs,
                QStringLiteral("The InvoiceNumber that you've pulled for this JobRecord, # '%1', does not sequentially "
                               "follow the most recent InvoiceNumber as found already existing in the JobsCurrent file "
                               "(# '%2').  It would appear that either something has failed in the program code, or "
                               "perhaps someone has erroneously changed the 'NextInvoiceNumber' setting from within the "
                               "Settings form.  At any rate, so that you may avoid creating jobs with duplicate "
                               "InvoiceNumbers, you should correct this problem before proceeding with creation of this "
                               "job.|Okay|Proceed anyway")
                        .arg(number)
                        .arg(last)
                    + QString(28, QLatin1Char(' ')),
                this, 0, QStringLiteral("WARNING!"));
            // The answers after the "|" signs count from 1, so 2 is "Proceed anyway"; any other
            // result ends the press.
            if (choice != 2)
                return;
            if (dialogs.message(QStringLiteral("This is not a situation where you should proceed unless you know "
                                               "precisely the circumstances, and why you're proceeding where ordinarily "
                                               "it would be highly inappropriate.  Are you sure you want to proceed with "
                                               "creation of this job, in spite of having pulled an out-of-sequence, "
                                               "possibly duplicate invoice number?"),
                                Buttons::YesNoCancel, Icon::None, QStringLiteral("PLEASE BE CERTAIN!"), 1)
                != Answer::Yes)
                return;
        }
    }
    // The snapshot was taken before the number was pulled, so the job gets the final text of the
    // box here.
    job.InvNmbr = txtInvNmbr->text();
    if (records) {
        const JobCreationOutcome outcome =
            CreateNewJobRecords(station, job, false, departments, [] { return true; });
        if (!outcome.jobRecord) {
            // A typed number another job holds, or a failure the creation told: nothing
            // of the job stands, the window waits for another try. A pulled number is
            // spent on this window's own try: the box keeps it as the number in line.
            if (!typed) {
                // Example: 1234 was pulled and the creation failed. NextInvNmbr becomes 1234 to
                // match the box, so the next press is again not "typed" and pulls a fresh number.
                SpentInvNmbr = job.invoiceNumber();
                NextInvNmbr = SpentInvNmbr;
            }
            refuse();
            return;
        }
        NewRcrdNmbr = job.NewRcrdNmbr;
        // After such a failed try the next pull should give one more than the spent number: 1235
        // after 1234, and no message. On a first try NextInvNmbr itself is expected, so a pull of
        // 1235 against 1234 is told as another operator's doing.
        const qint32 expected = SpentInvNmbr != 0 ? SpentInvNmbr + 1 : NextInvNmbr;
        if (!typed && job.invoiceNumber() != expected)
            dialogs.tell(QStringLiteral("Another operator used the Invoice Number that you first pulled.  Your ticket "
                                        "was created with the next available number?"),
                         Icon::None, QStringLiteral("Just so you know"));
    }
    sheet_->setStatus(5);
    // Comes before Hide for the same reason as in printOnly: the window is finished and must not
    // be taken for a cancelled one.
    ActionDone = true;
    Hide();
    invPrintProcessPending();
    // Under optNoPrint the work ends with the records and the status.
    if (optFull->isChecked()) {
        if (fullInvoice)
            showFinishedForm(job, NewRcrdNmbr);
        else
            printNewJob(job);
    }
    Hide();
    invPrintProcessPending();
    Unload();
}

// Opens the window as a child of the main window's MDI area, with a title but no system buttons.
// By the time this returns the activation steps have run, and a refusal among them has already
// unloaded the window.
frmInvPrint* ShowInvPrint(MainWindow& main, Station& station, std::unique_ptr<JobCreationCallsheet> callsheet,
                          Form& callsheetWindow, std::function<JobPrintSettings()> printSettings)
{
    // An earlier window of this kind is unloaded first, so that two of them never compete for the
    // next invoice number.
    for (Form* form : Form::loadedForms())
        if (auto* previous = qobject_cast<frmInvPrint*>(form))
            previous->Unload();
    auto* form = new frmInvPrint(main, station, std::move(callsheet), callsheetWindow, std::move(printSettings));
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setObjectName(QStringLiteral("frmInvPrint_frame"));
    // The frame lets go of the window as it unloads, so that the main window never
    // asks a window already gone whether it deactivates.
    QObject::connect(form, &Form::unloaded, sub, [sub] {
        sub->setWidget(nullptr);
        sub->deleteLater();
    });
    // The department part beside the actions shows only when departments are kept.
    const double width = station.net.Departmentalize ? 6180 : 3360;
    form->setTwipsGeometry(0, 0, width, frmInvPrint::FormHeight);
    // Comes last, because it centres the window by its size and needs the MDI frame to activate
    // it.
    form->LoadForCallsheet();
    return form;
}

} // namespace wf
