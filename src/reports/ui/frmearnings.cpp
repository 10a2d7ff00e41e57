/*
 * Lets the user edit how each person is paid, holding the changes in table_ until they are saved.
 * Selecting a row makes lstPeople_Click fill the controls from the table; pressing or typing in a
 * control goes through takeEdit, which settles whose row is changed, and then writes to edited().
 * Because filling a control raises the same events as a user's edit, filling_ tells the two apart.
 * The enabled state of cmdSave is the only record that there are unsaved changes, and mayClose
 * goes by it. Form_Load must run after construction, since it fills both the table and the list.
 */
#include "reports/ui/frmearnings.h"

#include "core/errors.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "files/earningsrates.h"
#include "journals/journalfiles.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

// These texts are what the entries hold for the two bases, and they are compared exactly, case
// included. A stored basis that equals none of them is shown with no option selected.
const QString Hourly = QStringLiteral("Hourly");
const QString Weekly = QStringLiteral("Weekly");
const QString SemiMonthly = QStringLiteral("Semi-Monthly");
const QString CmmPlus = QStringLiteral("CmmPlus");
const QString CmmOnly = QStringLiteral("CmmOnly");

// Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity is
// lifted for the moment of the change and then put back.
void unselectOption(QRadioButton* option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

QString wageCaption(const QString& basis)
{
    if (basis == Hourly)
        return QStringLiteral("Hourly Rate");
    if (basis == Weekly)
        return QStringLiteral("Weekly Rate");
    return QStringLiteral("Monthly Rate");
}

} // namespace

// Puts back the earlier value rather than false, so calls can nest. lstPeople_Click sets filling_
// for the whole fill, and chooseSalary and chooseCommission call this inside it; with a plain
// reset, the rest of the fill would be taken for the user's edits.
template <typename Action>
void frmEarnings::quietly(Action action)
{
    const bool was = filling_;
    filling_ = true;
    action();
    filling_ = was;
}

frmEarnings::frmEarnings(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
{
    setObjectName(QStringLiteral("frmEarnings"));
    setCaption(QStringLiteral("Rate of Earnings"));
    setKeyPreview(true);

    lstPeople = new QListWidget(this);
    lstPeople->setObjectName(QStringLiteral("lstPeople"));
    placeTwips(lstPeople, 120, 120, 3360, 5520);

    const auto option = [](QWidget* frame, const char* name, const QString& caption, double left, double top,
                           double width) {
        auto* button = new QRadioButton(caption, frame);
        button->setObjectName(QLatin1String(name));
        placeTwips(button, left, top, width, 255);
        return button;
    };
    const auto label = [](QWidget* parent, const char* name, const QString& caption, double left, double top,
                          double width, double height) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        placeTwips(l, left, top, width, height);
        return l;
    };
    const auto box = [](QWidget* parent, const char* name, double left, double top, double width) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QLatin1String(name));
        placeTwips(b, left, top, width, 315);
        return b;
    };

    // Qt makes radio buttons exclusive among those with the same parent, so the two group boxes
    // give salary and commission a separate choice each. What one choice does to the other is left
    // to chooseSalary and chooseCommission.
    frmBasis = new QGroupBox(QStringLiteral("Earnings Basis"), this);
    frmBasis->setObjectName(QStringLiteral("frmBasis"));
    placeTwips(frmBasis, 3600, 120, 4800, 1500);
    lblSalary = label(frmBasis, "lblSalary", QStringLiteral("Salary, paid either"), 120, 270, 2400, 255);
    optHourly = option(frmBasis, "optHourly", QStringLiteral("Hourly, or"), 120, 540, 1400);
    optWeekly = option(frmBasis, "optWeekly", QStringLiteral("Weekly, or"), 1620, 540, 1400);
    optSemiMnthly = option(frmBasis, "optSemiMnthly", QStringLiteral("Semi-Monthly"), 3120, 540, 1560);
    lblWageRt = label(frmBasis, "lblWageRt", QString(), 120, 870, 1500, 255);
    txtWageRt = box(frmBasis, "txtWageRt", 120, 1110, 1200);

    frmCmmsns = new QGroupBox(this);
    frmCmmsns->setObjectName(QStringLiteral("frmCmmsns"));
    placeTwips(frmCmmsns, 3600, 1680, 4800, 840);
    optCmmPlus = option(frmCmmsns, "optCmmPlus", QStringLiteral("Commissions "), 120, 180, 2280);
    lblCmmPlus = label(frmCmmsns, "lblCmmPlus", QStringLiteral("(in addition to above)"), 390, 435, 2010, 255);
    optCmmOnly = option(frmCmmsns, "optCmmOnly", QStringLiteral("Commissions"), 2520, 180, 2160);
    lblCmmOnly = label(frmCmmsns, "lblCmmOnly", QStringLiteral("(only)"), 2790, 435, 1890, 255);

    frmCmmRts = new QGroupBox(QStringLiteral("As ratio of . . ."), this);
    frmCmmRts->setObjectName(QStringLiteral("frmCmmRts"));
    placeTwips(frmCmmRts, 3600, 2580, 4800, 1500);
    const char* const ratioNames[] = {"lblMrchRt", "lblPrtsRt", "lblScllRt", "lblLbrRt"};
    const QString ratioCaptions[] = {QStringLiteral("Merchandise Sold "), QStringLiteral("Parts Sold"),
                                     QStringLiteral("ServiceCalls Sold"), QStringLiteral("Additional Labor Sold ")};
    // The labels stand at 300, 585, 870 and 1155, each 30 twips below the top of its text box, so
    // a change of the 285 step has to be made in the boxes too.
    for (int i = 0; i < 4; ++i)
        label(frmCmmRts, ratioNames[i], ratioCaptions[i], 120, 300 + 285 * i, 2880, 255);
    txtMrchRt = box(frmCmmRts, "txtMrchRt", 3120, 270, 1200);
    txtPrtsRt = box(frmCmmRts, "txtPrtsRt", 3120, 555, 1200);
    txtScllRt = box(frmCmmRts, "txtScllRt", 3120, 840, 1200);
    txtLbrRt = box(frmCmmRts, "txtLbrRt", 3120, 1125, 1200);

    chkHWPlus = new QCheckBox(this);
    chkHWPlus->setObjectName(QStringLiteral("chkHWPlus"));
    placeTwips(chkHWPlus, 3720, 4200, 255, 255);
    lblHWPlus = label(this, "lblHWPlus",
                      QStringLiteral("Allow additional 5% commission against all labor, on Home Warranty jobs only? "),
                      4020, 4170, 4380, 480);

    cmdSave = new QPushButton(QStringLiteral("Save Changes"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    placeTwips(cmdSave, 3600, 5160, 2280, 420);
    // Enabled means there are unsaved changes: each stored edit turns the button on, a successful
    // save turns it off, and mayClose asks its question only while it is on.
    cmdSave->setEnabled(false);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 6120, 5160, 2280, 420);

    showWageBox(false);
    showRatios(false);

    // This signal also comes when the code moves the selection. Form_Load and takeEdit rely on
    // that to have the controls filled after setCurrentRow.
    connect(lstPeople, &QListWidget::currentRowChanged, this, [this] { lstPeople_Click(); });
    on(optHourly).click = [this] { salaryOptionPressed(optHourly, Hourly); };
    on(optWeekly).click = [this] { salaryOptionPressed(optWeekly, Weekly); };
    on(optSemiMnthly).click = [this] { salaryOptionPressed(optSemiMnthly, SemiMonthly); };
    on(optCmmPlus).click = [this] { commissionOptionPressed(optCmmPlus, CmmPlus); };
    on(optCmmOnly).click = [this] { commissionOptionPressed(optCmmOnly, CmmOnly); };
    on(txtWageRt).change = [this] { txtWageRt_Change(); };
    // The last argument only picks the wording of the refusal: true for merchandise and parts,
    // false for service calls and labor.
    on(txtMrchRt).change = [this] { ratioChanged(txtMrchRt, Field::MerchandiseCommissionRatio, true); };
    on(txtPrtsRt).change = [this] { ratioChanged(txtPrtsRt, Field::PartsCommissionRatio, true); };
    on(txtScllRt).change = [this] { ratioChanged(txtScllRt, Field::ServiceCallCommissionRatio, false); };
    on(txtLbrRt).change = [this] { ratioChanged(txtLbrRt, Field::LaborCommissionRatio, false); };
    on(chkHWPlus).click = [this] { chkHWPlus_Click(); };
    on(cmdSave).click = [this] { cmdSave_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };

    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);
}

void frmEarnings::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    // The people come from the station's lists, and the rates read from the file are then laid
    // over them by take.
    table_ = PersonRatesTable::FromLists(station_.stations, station_.techs);
    EarningsRatesFile file;
    const QString& path = station_.paths.ErngsRtPath;
    try {
        file = ReadEarningsRatesFile(path);
    } catch (const FileError& error) {
        // The window still opens, with the empty rates of a default file; the flag makes save()
        // refuse to write them.
        unread_ = true;
        TellJournalReadFailure(station_, path, error);
    }
    if (!file.unreadableLines.isEmpty())
        station_.env.dialogs->tell(UnreadableEarningsRatesMessage(path, file.unreadableLines), Icon::Exclamation);
    table_.take(file);
    // One item for each table row, in the same order, because selected_ serves as the index into
    // both the list and table_.rows.
    quietly([this] {
        lstPeople->clear();
        for (const PersonRatesRow& row : table_.rows)
            lstPeople->addItem(row.name);
    });
    // Comes after the table and the list are filled, since the signal it raises runs
    // lstPeople_Click, which reads both.
    lstPeople->setCurrentRow(0);
}

// Needs a valid selected_. The event handlers call takeEdit first, so that by the time they write,
// the selected row is the one that may be changed.
EarningsRatesEntry& frmEarnings::edited()
{
    return table_.rows[selected_].now;
}

// Goes through shownRow, so that a later instance of a name displays the first instance's values
// instead of its own.
const EarningsRatesEntry& frmEarnings::shown() const
{
    return table_.rows[table_.shownRow(selected_)].now;
}

// Passing nullptr matches no button and so clears all three.
void frmEarnings::setSalaryOption(QRadioButton* option)
{
    for (QRadioButton* o : {optHourly, optWeekly, optSemiMnthly})
        if (o == option)
            o->setChecked(true);
        else
            unselectOption(o);
}

void frmEarnings::setCommissionOption(QRadioButton* option)
{
    for (QRadioButton* o : {optCmmPlus, optCmmOnly})
        if (o == option)
            o->setChecked(true);
        else
            unselectOption(o);
}

void frmEarnings::showWageBox(bool on)
{
    lblWageRt->setVisible(on);
    txtWageRt->setVisible(on);
}

void frmEarnings::showRatios(bool on)
{
    frmCmmRts->setVisible(on);
    chkHWPlus->setVisible(on);
    lblHWPlus->setVisible(on);
}

void frmEarnings::lstPeople_Click()
{
    selected_ = lstPeople->currentRow();
    // With no row selected the controls stay as they are, and selected_ has already taken the
    // invalid index.
    if (selected_ < 0 || selected_ >= table_.rows.size())
        return;
    // While this is set, the option handlers called below only update the display: they write
    // nothing to the table, move no focus and leave Save alone.
    const bool was = filling_;
    filling_ = true;
    const EarningsRatesEntry person = shown();
    const QString salary = person[Field::SalaryBasis];
    if (salary == Hourly) {
        setSalaryOption(optHourly);
        optHourly_Click();
    } else if (salary == Weekly) {
        setSalaryOption(optWeekly);
        optWeekly_Click();
    } else if (salary == SemiMonthly) {
        setSalaryOption(optSemiMnthly);
        optSemiMnthly_Click();
    } else {
        setSalaryOption(nullptr);
        showWageBox(false);
    }
    // Commission comes after salary on purpose. For an entry that holds both a salary and CmmOnly,
    // chooseCommission then clears the salary options and hides the wage box again, and the stored
    // entry stays as it was.
    const QString commission = person[Field::CommissionBasis];
    if (commission == CmmPlus) {
        setCommissionOption(optCmmPlus);
        optCmmPlus_Click();
    } else if (commission == CmmOnly) {
        setCommissionOption(optCmmOnly);
        optCmmOnly_Click();
    } else {
        setCommissionOption(nullptr);
        showRatios(false);
    }
    filling_ = was;
}

// Call this before touching edited(), and read beforehand whatever is needed from a control,
// because both refusals refill the controls from the table.
frmEarnings::EditTarget frmEarnings::takeEdit()
{
    const std::optional<int> instead = table_.editedInstead(selected_);
    if (!instead)
        return EditTarget::Selected;
    station_.env.dialogs->tell(EarningsSecondInstanceMessage, Icon::None, QStringLiteral("Sorry"));
    // The row stands in for itself, so there is nobody to edit; filling the controls again undoes
    // what was just pressed or typed.
    if (*instead == selected_) {
        lstPeople_Click();
        return EditTarget::Nobody;
    }
    // The signal runs lstPeople_Click before this returns, so selected_ and edited() already refer
    // to the first instance when the caller goes on.
    lstPeople->setCurrentRow(*instead);
    return EditTarget::FirstInstance;
}

void frmEarnings::salaryOptionPressed(QRadioButton* option, const QString& basis)
{
    // filling_ is tested first because takeEdit can show a message and move the selection, which
    // must not happen while the controls are being filled.
    if (filling_ || takeEdit() == EditTarget::Nobody)
        return;
    if (edited()[Field::SalaryBasis] == basis) {
        // The second click on the stored choice: no salary.
        quietly([option] { unselectOption(option); });
        // Only the basis goes; the wage stays in the entry. With Hourly at 15, a second click on
        // Hourly hides the box, and a click on Weekly then shows 15 again.
        edited()[Field::SalaryBasis].clear();
        showWageBox(false);
        cmdSave->setEnabled(true);
        return;
    }
    // takeEdit may have filled the options from another row, so the pressed one is set again.
    // chooseSalary runs outside quietly because this time the choice is to be recorded.
    quietly([this, option] { setSalaryOption(option); });
    chooseSalary(basis);
}

// Works as salaryOptionPressed does. Clearing the basis hides the ratios but leaves their values
// in the entry, to be shown again when a commission is chosen.
void frmEarnings::commissionOptionPressed(QRadioButton* option, const QString& basis)
{
    if (filling_ || takeEdit() == EditTarget::Nobody)
        return;
    if (edited()[Field::CommissionBasis] == basis) {
        quietly([option] { unselectOption(option); });
        edited()[Field::CommissionBasis].clear();
        showRatios(false);
        cmdSave->setEnabled(true);
        return;
    }
    quietly([this, option] { setCommissionOption(option); });
    chooseCommission(basis);
}

void frmEarnings::optHourly_Click() { chooseSalary(Hourly); }
void frmEarnings::optWeekly_Click() { chooseSalary(Weekly); }
void frmEarnings::optSemiMnthly_Click() { chooseSalary(SemiMonthly); }
void frmEarnings::optCmmPlus_Click() { chooseCommission(CmmPlus); }
void frmEarnings::optCmmOnly_Click() { chooseCommission(CmmOnly); }

void frmEarnings::chooseSalary(const QString& basis)
{
    if (!filling_)
        edited()[Field::SalaryBasis] = basis;
    // Setting the text raises the change event, which would otherwise be handled as typing and
    // could end in a refusal message.
    quietly([this, basis] {
        txtWageRt->setText(shown()[Field::WageRate]);
        lblWageRt->setText(wageCaption(basis));
    });
    showWageBox(true);
    // When a person is merely being shown, the focus stays where it is and Save is not enabled.
    if (filling_)
        return;
    txtWageRt->setFocus(Qt::OtherFocusReason);
    cmdSave->setEnabled(true);
    // A salary ends commissions only.
    if (optCmmOnly->isChecked()) {
        // CmmPlus is left alone, since it is paid in addition to a salary. The ratios also stay in
        // the entry; only the basis is cleared.
        quietly([this] { unselectOption(optCmmOnly); });
        edited()[Field::CommissionBasis].clear();
        showRatios(false);
    }
}

void frmEarnings::chooseCommission(const QString& basis)
{
    if (basis == CmmOnly) {
        // Commissions only: no salary, and no wage to keep for one.
        quietly([this] {
            setSalaryOption(nullptr);
            txtWageRt->clear();
        });
        showWageBox(false);
        // The display is cleared in either case, but the entry only when the user made the choice.
        // Selecting a person in the list must not erase a stored salary.
        if (!filling_) {
            edited()[Field::SalaryBasis].clear();
            edited()[Field::WageRate].clear();
        }
    }
    showRatios(true);
    // Filled quietly, since each of these texts would otherwise come back through ratioChanged as
    // an edit.
    quietly([this] {
        const EarningsRatesEntry& person = shown();
        // Only "Y" ticks the box; "N" and an empty field look the same.
        chkHWPlus->setChecked(person[Field::HomeWarrantyPlus] == QLatin1String("Y"));
        txtMrchRt->setText(person[Field::MerchandiseCommissionRatio]);
        txtPrtsRt->setText(person[Field::PartsCommissionRatio]);
        txtScllRt->setText(person[Field::ServiceCallCommissionRatio]);
        txtLbrRt->setText(person[Field::LaborCommissionRatio]);
    });
    if (filling_)
        return;
    txtMrchRt->setFocus(Qt::OtherFocusReason);
    cmdSave->setEnabled(true);
    edited()[Field::CommissionBasis] = basis;
}

void frmEarnings::ratioChanged(QLineEdit* box, Field field, bool merchandiseOrParts)
{
    if (filling_)
        return;
    // The first instance's values replace what was typed under the later one.
    if (takeEdit() != EditTarget::Selected)
        return;
    const QString text = box->text();
    switch (CheckRatioText(text)) {
    // Neither stored nor refused: a text that is only begun brings no beep and no message, so the
    // user can go on typing.
    case RatioText::Started: return;
    case RatioText::Stored:
        // A text of blanks alone is stored as empty; anything else is stored just as typed, blanks
        // included.
        edited()[field] = TrimBlanks(text).isEmpty() ? QString() : text;
        cmdSave->setEnabled(true);
        return;
    case RatioText::Refused:
        Sound::Beep();
        station_.env.dialogs->tell(RatioRefusal(merchandiseOrParts));
        return;
    }
}

void frmEarnings::txtWageRt_Change()
{
    // As in ratioChanged, a wage typed under a later instance is dropped, because the box now
    // shows the first instance's wage.
    if (filling_ || takeEdit() != EditTarget::Selected)
        return;
    const QString text = txtWageRt->text();
    if (WageTextStored(text)) {
        edited()[Field::WageRate] = text;
        cmdSave->setEnabled(true);
        return;
    }
    Sound::Beep();
    station_.env.dialogs->tell(WageRefusal);
}

void frmEarnings::chkHWPlus_Click()
{
    if (filling_)
        return;
    // Read before takeEdit, which can refill the box from the first instance. If that one holds
    // "N" and the later one was just ticked, the tick is put back below and "Y" is stored for the
    // first.
    const bool checked = chkHWPlus->isChecked();
    // The first instance shows what the later one did: the click stands there.
    switch (takeEdit()) {
    case EditTarget::Nobody: return;
    case EditTarget::FirstInstance: quietly([this, checked] { chkHWPlus->setChecked(checked); }); break;
    case EditTarget::Selected: break;
    }
    // Unticking stores "N" rather than clearing the field.
    edited()[Field::HomeWarrantyPlus] = checked ? QStringLiteral("Y") : QStringLiteral("N");
    cmdSave->setEnabled(true);
}

bool frmEarnings::save()
{
    // Saving the empty rates of a file that could not be read would put them over everyone's.
    if (unread_) {
        station_.env.dialogs->tell(
            QStringLiteral("The rates of earnings could not be saved to %1: the file could not be read when this "
                           "window opened, and saving would put empty rates over the ones it holds.  Close the "
                           "window and open it again once the file can be read.")
                .arg(station_.paths.ErngsRtPath),
            Icon::Exclamation);
        return false;
    }
    try {
        SaveEarningsRates(station_, table_.peopleToSave());
    } catch (const FileError& error) {
        // Names the file the error itself reports, and falls back on the rates file when it
        // reports none. Save stays enabled, so the user can try again.
        station_.env.dialogs->tell(
            QStringLiteral("The rates of earnings could not be saved to %1 (error # %2: %3).  Your changes are still "
                           "on screen.")
                .arg(error.fileName().isEmpty() ? station_.paths.ErngsRtPath : error.fileName())
                .arg(error.number())
                .arg(error.description()),
            Icon::Exclamation);
        return false;
    }
    // Marks the changes as saved, so that closing the window asks nothing.
    cmdSave->setEnabled(false);
    return true;
}

void frmEarnings::cmdSave_Click()
{
    // A successful save also closes the window, and without a question, because save() has just
    // disabled the button. After a failure the window stays open.
    if (save())
        cmdExit_Click();
}

bool frmEarnings::mayClose()
{
    if (!cmdSave->isEnabled())
        return true;
    switch (station_.env.dialogs->message(QStringLiteral("Do you wish to save your changes?"), Buttons::YesNoCancel,
                                          Icon::Question)) {
    // A save that fails counts as a refusal to close, so the changes are not lost with the window.
    case Answer::Yes: return save();
    case Answer::No: return true;
    // Cancel, or any answer other than Yes and No, keeps the window open.
    default: return false;
    }
}

void frmEarnings::cmdExit_Click()
{
    if (!mayClose())
        return;
    // Set before Unload so that Form_QueryUnload does not ask again: after the answer No, Save is
    // still enabled and mayClose would repeat its question.
    closing_ = true;
    Unload();
}

void frmEarnings::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only mode 0 asks; an unload for another reason goes ahead without the question.
    if (UnloadMode == 0 && !closing_ && !mayClose())
        Cancel = 1;
}

void frmEarnings::Form_KeyDown(int& KeyCode, int Shift)
{
    // The program-wide keys come first. A KeyCode of 0 means the key has already been used up,
    // which is also how Escape is marked below.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        // Escape acts as the Exit button does, question included.
        cmdExit_Click();
    }
}

void InstallEarnings(MainWindow& main, Station& station)
{
    // Holds main and station by reference and is kept by both the key and the menu item, so the
    // two objects must outlive those registrations.
    const auto open = [&main, &station] {
        // A window already open in this main window is brought up again with its unsaved edits;
        // one that has been unloaded is passed over.
        for (Form* form : Form::loadedForms())
            if (auto* window = qobject_cast<frmEarnings*>(form);
                window && !window->isUnloaded() && window->window() == &main) {
                window->Show();
                window->lstPeople->setFocus(Qt::OtherFocusReason);
                return;
            }
        auto* window = new frmEarnings(station);
        main.addFixedChild(window, frmEarnings::FormWidth, frmEarnings::FormHeight);
        // Runs before Show, so the people and their rates are in place, and any message about the
        // file has been given, when the window appears.
        window->Form_Load();
        window->Show();
        // The focus is set only if the window is still loaded once Show returns.
        if (!window->isUnloaded())
            window->lstPeople->setFocus(Qt::OtherFocusReason);
    };
    // The dispatcher asks the manager password before Alt-F2's opener runs.
    main.globalKeys().registerFunctionKey(vk::F2, AltMask, open);
    // The menu does not pass through the key dispatcher, so the password is asked here before the
    // same opener runs.
    main.setMenuAction(QStringLiteral("mnuRtofErngs"), [open, &station] {
        if (AskManagerPassword(station, false))
            open();
    });
}

} // namespace wf
