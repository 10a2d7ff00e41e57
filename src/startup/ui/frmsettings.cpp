/*
 * Runs the settings window, whose green area holds values for this station and whose purple area
 * holds values shared by the whole network. The first showing fills both areas from the two
 * settings files, and from then on an enabled save button stands for unsaved changes. A save
 * copies the controls into a value struct, hands it to the writing function, has the station read
 * its settings again and then usually goes through the Exit handler, which decides whether the
 * form may close. Reading the settings or showing a message can replace or unload the form, so the
 * save paths check that it still exists before touching it. The functions at the end open the
 * form, find the one already loaded for a station and hook it to the menu and to the station's
 * callbacks.
 */
#include "startup/ui/frmsettings.h"

#include "core/errors.h"
#include "core/catalogue.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "core/ui/wrappingoption.h"
#include "startup/techlogin.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/keyboardstate.h"
#include "platform/ui/keys.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/globalkeys_ui.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace wf {

namespace {

// The text ServerDrive holds while the station has no usable server drive. It is compared exactly,
// so its spelling and case must match what the rest of the program puts there.
const QString NotValid = QStringLiteral("NOT VALID");
// Put back on the buttons after the " Saving ..." text, whether the save succeeded or failed.
const QString SaveLocalCaption = QStringLiteral(" Save Local Values");
const QString SaveNetCaption = QStringLiteral(" Save Net Values");

// The station-name box: opening its list refills it from the purple station list.
class StationNameCombo : public QComboBox {
public:
    // Takes a function rather than a list, so that each opening offers the names as they stand in
    // the purple box at that moment, unsaved ones included.
    StationNameCombo(QWidget* parent, std::function<QStringList()> names)
        : QComboBox(parent)
        , names_(std::move(names))
    {
        // A name may be typed that is not in the list. NoInsert keeps Enter from adding it, since
        // the purple station list is the source of the entries.
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    void showPopup() override
    {
        // Kept because clear() empties the edit text as well as the list, and adding items to an
        // empty combo box selects the first one. Without saving and restoring it, merely opening
        // the list would replace the station's name.
        const QString text = currentText();
        clear();
        addItems(names_());
        // Drops the selection that addItems made, before the typed text goes back in.
        setCurrentIndex(-1);
        setEditText(text);
        QComboBox::showPopup();
    }

private:
    std::function<QStringList()> names_;
};

// The style rule has no selector, so it reaches the child widgets too: a control shows the colour
// of its section unless it, or a nearer parent, is given a rule of its own, as the tax boxes are
// in chkBadSalesTax_Click.
void setBackground(QWidget* widget, const char* colour)
{
    widget->setAutoFillBackground(true);
    widget->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
}

// Positions here and in the helpers below are in twips, 1440 to the inch, relative to the parent
// and not to the form.
QLabel* wrappedLabel(const QString& text, QWidget* parent, double left, double top, double width, double height)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    placeTwips(label, left, top, width, height);
    return label;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent, double left, double top,
                    double width)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    placeTwips(box, left, top, width, 255);
    return box;
}

QLineEdit* textBox(const char* name, QWidget* parent, double left, double top, double width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    placeTwips(box, left, top, width, 315);
    return box;
}

// Reads a settings line as a switch: any number but zero is on. "1" gives true with ok true and
// "0" gives false with ok true. A line that is no number gives false with ok false, so the caller
// must look at ok to tell it from an honest "off".
bool checkValue(const QString& line, bool& ok)
{
    const auto value = ConvertToNumber(line);
    ok = value.has_value();
    return value.value_or(0) != 0;
}

// Unchecks every option of a group, so that none is chosen.
void clearOptions(const ControlArray<QRadioButton>& options)
{
    // Qt refuses to uncheck the chosen button of an auto-exclusive group, so exclusion is switched
    // off before the unchecking and restored afterwards. Empty slots of the array are skipped;
    // optCom, for one, is filled from index 1.
    for (QRadioButton* option : options)
        if (option)
            option->setAutoExclusive(false);
    for (QRadioButton* option : options)
        if (option)
            option->setChecked(false);
    for (QRadioButton* option : options)
        if (option)
            option->setAutoExclusive(true);
}

// The items of a comma-separated settings line that are not blank.
QStringList commaItems(const QString& line)
{
    // Items are counted from 1, one more than there are commas. "Ann Lee,,Bob Ray" has two commas,
    // so items 1 to 3 are read, the blank second is dropped and two entries remain. An empty line
    // gives an empty list.
    QStringList items;
    const int count = CountCommas(line) + 1;
    for (int i = 1; i <= count; ++i) {
        const QString item = TrimBlanks(GetCommaItem(line, i));
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

} // namespace

// ---- The always-open combo box -----------------------------------------------------

OpenListCombo::OpenListCombo(const QString& name, QWidget* parent)
    : QWidget(parent)
    , edit(new QLineEdit(this))
    , list(new QListWidget(this))
{
    // The two inner widgets take names derived from the outer one: cboTechNms holds
    // cboTechNms_text and cboTechNms_list. Both are children of this widget and are deleted with
    // it.
    setObjectName(name);
    edit->setObjectName(name + QStringLiteral("_text"));
    list->setObjectName(name + QStringLiteral("_list"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit);
    layout->addWidget(list);
}

QStringList OpenListCombo::entries() const
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Replaces the whole list. It reports no change by itself, which lets the loading code use it
// freely; code acting on the user's typing calls netChanged separately.
void OpenListCombo::setEntries(const QStringList& entries)
{
    list->clear();
    list->addItems(entries);
}

void OpenListCombo::addEntry(const QString& entry)
{
    list->addItem(entry);
}

// ---- Building -------------------------------------------------------------------------

frmSettings::frmSettings(Station& station, QWidget* parent)
    : Form(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , station_(station)
{
    setObjectName(QStringLiteral("frmSettings"));
    setCaption(QStringLiteral("Wrenfield Settings"));
    setWidthTwips(12195);
    setHeightTwips(9450);
    setBackground(this, "#808080");
    setKeyPreview(true);

    buildGreenSection();
    buildPurpleSection();

    cmdLearningSteps = new QPushButton(QStringLiteral("Learning Steps . . . "), this);
    cmdLearningSteps->setObjectName(QStringLiteral("cmdLearningSteps"));
    placeTwips(cmdLearningSteps, 1440, 8850, 2400, 450);
    cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 9900, 8850, 2100, 450);
    cmdTechCode = new QPushButton(QStringLiteral("Set a Technician's Log-in Code"), this);
    cmdTechCode->setObjectName(QStringLiteral("cmdTechCode"));
    placeTwips(cmdTechCode, 4020, 8850, 3000, 450);

    // Connected only now because the handlers attach to widgets of both sections, and those
    // pointers are set while the sections are built.
    connectGreenSection();
    connectPurpleSection();
    connect(cmdCancel, &QPushButton::clicked, this, &frmSettings::cmdCancel_Click);
    connect(cmdTechCode, &QPushButton::clicked, this, &frmSettings::cmdTechCode_Click);
    connect(cmdLearningSteps, &QPushButton::clicked, this,
            [this] { pctLearningSteps->setVisible(!pctLearningSteps->isVisible()); });
    // Exit is the form's cancel button: Escape presses it.
    formEvents().keyDown = [this](int& KeyCode, int) {
        // Goes through click() instead of calling cmdCancel_Click directly, so Escape has no
        // effect if the button is ever disabled. While the learning-steps panel is open, this
        // first Escape only closes the panel.
        if (KeyCode == vk::Escape) {
            KeyCode = 0;
            cmdCancel->click();
        }
    };

    CenterForm(*this, nullptr, 520);
}

void frmSettings::buildGreenSection()
{
    auto* green = new QFrame(this);
    green->setObjectName(QStringLiteral("fraLocal"));
    setBackground(green, "#00C000");
    placeTwips(green, 0, 0, 12195, 3165);
    wrappedLabel(QStringLiteral("These values are local (i.e., for this particular station only), and so are stored "
                                "on the local drive"),
                 green, 60, 60, 1300, 3000);

    const double x = 1440, w = 5300, step = 240;
    double y = 60;
    // Hands out the current row position and moves on by one row, so the order of the calls below
    // is the order on the screen. Inserting a check box shifts everything after it, the framed
    // group included.
    const auto next = [&y, step] {
        const double at = y;
        y += step;
        return at;
    };
    const auto column = [&](const char* name, const char* caption) {
        auto* box = checkBox(name, QLatin1String(caption), green, x, next(), w);
        // checkBox makes its boxes 255 twips high, which is more than the 240 between rows. The
        // fixed height keeps neighbours from overlapping.
        box->setFixedHeight(twipsToPixels(step));
        return box;
    };
    chkDbaseSrch = column("chkDbaseSrch", "Enable auto-CstmrDbase Search when entering Callsheet info");
    chkFullAddrs = column("chkFullAddrs", "Include full mailing address with all street name insertions");
    chkMiniMap = column("chkMiniMap", "Show mini-map insert in dispatch map");
    chkRngLns = column("chkRngLns", "Show 5 mile range lines in dispatch map");
    chkTechModeDflt = column("chkTechModeDflt", "Switch this station into TechMode immediately upon startup");
    chkCllshtDrpDnLsts = column("chkCllshtDrpDnLsts", "Enable drop-down lists in Callsheet Type and Make Boxes");
    chkShowMileage = column("chkShowMileage", "Show individual mileage estimates in dispatch map");
    chkCllshtAlrm = column("chkCllshtAlrm", "Sound periodic chimes to alert of past-due Callsheets");
    chkFullMonth = column("chkFullMonth", "Include full month reference with each appointment insertion");

    // The three duties one station of the office takes on.
    auto* single = new QFrame(green);
    single->setObjectName(QStringLiteral("fraOneStationOnly"));
    setBackground(single, "#E0E0E0");
    // After nine rows of 240 from 60, y is 2220, so the frame starts at 2240 and ends at 3140,
    // just inside the green area's 3165. One more row above would push it out. Starting 60 to the
    // left lines its boxes up with the column, since they sit 60 inside it.
    placeTwips(single, x - 60, y + 20, w + 120, 900);
    wrappedLabel(QStringLiteral("Do not enable any of these from more than one station"), single, 60, 0, w, 180);
    const auto inFrame = [&](const char* name, const char* caption, double top) {
        auto* box = checkBox(name, QLatin1String(caption), single, 60, top, w);
        box->setFixedHeight(twipsToPixels(step));
        return box;
    };
    chkWipAlerts = inFrame("chkWipAlerts", "Send WipAlerts (cllsht notes re stale WipRecords) to this station", 180);
    chkWipSentry = inFrame("chkWipSentry", "WipAlert-Supervisor (informs if items more than 2 days past alert)", 420);
    chkDoArchive = inFrame("chkDoArchive", "Do nightly Archive/Cleanup of files", 660);

    wrappedLabel(QStringLiteral("Drive Designation for Wrenfield Network FileServer (as seen from perspective of "
                                "this station)"),
                 green, 6960, 90, 2450, 700);
    selSrvrDrv = new QComboBox(green);
    selSrvrDrv->setObjectName(QStringLiteral("selSrvrDrv"));
    placeTwips(selSrvrDrv, 6960, 800, 2450, 315);
    // Each entry is the drive in lower case followed by the last part of its mount path in
    // brackets: a key F: mounted on a folder named data reads "f: [data]". The first word must
    // stay the drive alone, because loading and saving pick it out with GetFirstWord.
    for (auto it = station_.config.driveMounts.constBegin(); it != station_.config.driveMounts.constEnd(); ++it)
        selSrvrDrv->addItem(it.key().toLower() + QStringLiteral(" [") + QFileInfo(it.value()).fileName() +
                            QLatin1Char(']'));
    // No drive is preselected, as the first entry would otherwise look like the user's choice.
    // LoadLocalValuesToForm selects the stored one.
    selSrvrDrv->setCurrentIndex(-1);

    wrappedLabel(QStringLiteral("Name of  person using this station (the same name must be included in the List of "
                                "Station names, top-left box in purple section below)"),
                 green, 9510, 0, 2600, 800);  // four lines of the program's face, all above the box
    // cboOffcNms does not exist yet, because the purple section is built after this one. That
    // works since the function runs only when the list is opened, so it must not be called during
    // building.
    cboStationNm = new StationNameCombo(green, [this] { return cboOffcNms->entries(); });
    cboStationNm->setObjectName(QStringLiteral("cboStationNm"));
    placeTwips(cboStationNm, 9510, 800, 2600, 315);

    auto* com = new QGroupBox(QStringLiteral("Comm port used by Modem:"), green);
    com->setObjectName(QStringLiteral("fraComPort"));
    placeTwips(com, 6960, 1350, 2450, 700);
    // The array index is the port number itself, and loading and collecting both rely on that. The
    // buttons stand at 120, 690, 1260 and 1830, the last ending at 2370 within the box's 2450.
    for (int i = 1; i <= 4; ++i) {
        auto* option = new QRadioButton(QString::number(i), com);
        option->setObjectName(QStringLiteral("optCom%1").arg(i));
        placeTwips(option, 120 + (i - 1) * 570, 330, 540, 255);
        optCom.set(i, option);
    }

    cmdSaveLclValues = new QPushButton(QStringLiteral("Save Local Values"), green);
    cmdSaveLclValues->setObjectName(QStringLiteral("cmdSaveLclValues"));
    // Starts disabled, since an enabled save button makes Exit ask about unsaved changes.
    // localChanged turns it on.
    cmdSaveLclValues->setEnabled(false);
    placeTwips(cmdSaveLclValues, 9900, 2640, 2100, 420);
}

void frmSettings::buildPurpleSection()
{
    auto* purple = new QFrame(this);
    purple->setObjectName(QStringLiteral("fraNetwork"));
    setBackground(purple, "#FF00FF");
    placeTwips(purple, 0, 3165, 12195, 5595);
    wrappedLabel(QStringLiteral("These values apply system-wide (i.e., to your entire Wrenfield network), and so are "
                                "stored on the designated fileserver drive.  You can set and record them from any "
                                "station, but bear in mind, the result will be felt network-wide, not just at your own "
                                "station"),
                 purple, 60, 60, 1300, 5400);

    wrappedLabel(QStringLiteral("List of Names (first and last, no commas) for the primary person at each station in "
                                "this Wrenfield Network"),
                 purple, 1440, 60, 3000, 600);
    cboOffcNms = new OpenListCombo(QStringLiteral("cboOffcNms"), purple);
    placeTwips(cboOffcNms, 1440, 680, 3000, 1940);
    wrappedLabel(QStringLiteral("List of Technicians (again first and last, no commas, and note that you must enter "
                                "after typing to insert in list)"),
                 purple, 1440, 2680, 3000, 600);
    cboTechNms = new OpenListCombo(QStringLiteral("cboTechNms"), purple);
    placeTwips(cboTechNms, 1440, 3300, 3000, 2220);

    // Each row holds the address of a member pointer, so the loop below can both create the box
    // and store it in the form. The two tax rows are recognised by that address, because their
    // captions are kept to be greyed out along with the boxes.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } texts[] = {
        {&txtAddrs, "txtAddrs", "Company Street Address"},
        {&txtCtyStt, "txtCtyStt", "City, State and Zip"},
        {&txtTel1, "txtTel1", "Telephone number (voice)"},
        {&txtTel2, "txtTel2", "Telephone number (fax)"},
        {&txtAccntNmbr, "txtAccntNmbr", "Bank Account Number (used for printing deposit reports)"},
        {&txtPrtsTax, "txtPrtsTax", "Parts tax rate"},
        {&txtLbrTax, "txtLbrTax", "Labor tax rate"},
    };
    // Seven rows of 360 put the last box at 2250, ending at 2565, just above the first check box
    // at 2660. An eighth row would need the check boxes moved down.
    double y = 90;
    for (const auto& t : texts) {
        QLabel* caption = wrappedLabel(QLatin1String(t.caption), purple, 4620, y, 3200, 330);
        if (t.box == &txtPrtsTax)
            lblPrtsTax = caption;
        if (t.box == &txtLbrTax)
            lblLbrTax = caption;
        *t.box = textBox(t.name, purple, 7900, y, 4150);
        y += 360;
    }
    const double cx = 4620, cw = 7430;
    chkSrvyOnOff = checkBox("chkSrvyOnOff",
                            QStringLiteral("Enable SourceOfBusiness Survey (invokes questions when scheduling)"),
                            purple, cx, 2660, cw);
    chkDprtmntlz = checkBox("chkDprtmntlz",
                            QStringLiteral("Departmentalize Sales (forces departmental-assignment of each job)"),
                            purple, cx, 2930, cw);
    chkAlwysIncldAreaCd = checkBox("chkAlwysIncldAreaCd",
                                   QStringLiteral("Mandatory 10-digit dialing (must use area code even within own "
                                                  "area)"),
                                   purple, cx, 3200, cw);
    chkBadSalesTax = checkBox("chkBadSalesTax",
                              QStringLiteral("Allow for divergent sales tax rates depending on locality, type, etc."),
                              purple, cx, 3470, cw);
    chkImmdtCllIn = checkBox("chkImmdtCllIn", QStringLiteral("Do immediate Post-Action Reports as Techs call in"),
                             purple, cx, 3740, cw);

    wrappedLabel(QStringLiteral("Area codes for which '1' prefix should not be inserted when auto-dialing"), purple,
                 cx, 4040, 2500, 600);
    cboNon1AreaCodes = new OpenListCombo(QStringLiteral("cboNon1AreaCodes"), purple);
    placeTwips(cboNon1AreaCodes, cx, 4660, 2500, 860);

    wrappedLabel(QStringLiteral("Next Invoice Number"), purple, 7300, 4040, 2400, 300);
    txtInvNmbr = new QLineEdit(purple);
    txtInvNmbr->setObjectName(QStringLiteral("txtInvNmbr"));
    QFont big = txtInvNmbr->font();
    big.setBold(true);
    big.setPointSize(14);
    txtInvNmbr->setFont(big);
    placeTwips(txtInvNmbr, 7300, 4380, 2400, 480);

    cmdSaveNetValues = new QPushButton(QStringLiteral("Save Net-wide Values"), purple);
    cmdSaveNetValues->setObjectName(QStringLiteral("cmdSaveNetValues"));
    cmdSaveNetValues->setEnabled(false);
    placeTwips(cmdSaveNetValues, 9900, 5040, 2100, 450);

    // Made last in the purple section, so that it lies on top of the controls created before it.
    // It stays hidden until the Learning Steps button shows it.
    pctLearningSteps = new QFrame(purple);
    pctLearningSteps->setObjectName(QStringLiteral("pctLearningSteps"));
    setBackground(pctLearningSteps, "#FF80FF");
    placeTwips(pctLearningSteps, 2400, 600, 7800, 4200);
    wrappedLabel(QStringLiteral("Operate in mode requiring only . . ."), pctLearningSteps, 120, 60, 7500, 300);
    // The array index, not the number in the caption, is what the settings file holds.
    // Unrestricted is captioned 8 but has index 0, so reordering these strings would change the
    // meaning of files already saved.
    const QString steps[] = {
        QStringLiteral("8.  Unrestricted, no limitations"),
        QStringLiteral("1.  Call management/Printing of Invoice type operations"),
        QStringLiteral("2.  Call management, Printing of Invoice and Schedule Management"),
        QStringLiteral("3.  Call management, Printing of Invoice, Schedule Management and              Basic "
                       "JobRecord usage (including post-dispatch JobReports, etc.)"),
        QStringLiteral("4.  All the above, plus Funds management"),
        QStringLiteral("5.  All the above, plus Sales Reporting and A/R management"),
        QStringLiteral("6.  All the above, plus Special Order parts management, and the UIS system"),
        QStringLiteral("7.  All the above, plus Inventory Control (i.e., stocking parts)"),
    };
    // From the top: steps 1 to 5, the sales switch, steps 6 and 7, unrestricted.
    double top = 420;
    for (int index : {1, 2, 3, 4, 5, 6, 7, 0}) {
        // Step 3's caption takes two lines.
        QRadioButton* option = index == 3 ? new WrappingOption(steps[index], pctLearningSteps)
                                          : new QRadioButton(steps[index], pctLearningSteps);
        option->setObjectName(QStringLiteral("optSteps_%1").arg(index));
        const double height = index == 3 ? 480 : 300;
        placeTwips(option, 240, top, 7400, height);
        // Starting at 420, step 3 stands at 1140 and its height of 480 puts step 4 at 1680 instead
        // of 1500. The sales check box then falls at 2400 and step 6 at 2730.
        top += height + 60;
        optSteps.set(index, option);
        // The check box goes straight under step 5 and is indented, because it is that step which
        // it switches off.
        if (index == 5) {
            chkNoSalesFunction = checkBox("chkNoSalesFunction",
                                          QStringLiteral("Leave out this function for the time-being"),
                                          pctLearningSteps, 720, top, 6900);
            top += 330;
        }
    }
    pctLearningSteps->hide();
}

// ---- Changes --------------------------------------------------------------------------

void frmSettings::localChanged(bool moveFocus)
{
    // With moveFocus the focus jumps to the save button, which suits a click on a box. Typing
    // passes false, as otherwise the first letter would take the cursor out of the name box.
    cmdSaveLclValues->setEnabled(true);
    if (moveFocus && isVisible())
        cmdSaveLclValues->setFocus();
}

void frmSettings::connectGreenSection()
{
    // Uses clicked, which Qt sends for the user's clicks but not for setChecked. Filling the form
    // from the file therefore does not count as a change.
    for (QCheckBox* box : {chkDbaseSrch, chkFullAddrs, chkMiniMap, chkRngLns, chkTechModeDflt, chkShowMileage,
                           chkCllshtAlrm, chkDoArchive, chkFullMonth})
        connect(box, &QCheckBox::clicked, this, [this] { localChanged(true); });
    // A station either receives the alerts or supervises them: checking one box unchecks the
    // other, though both may be off. Unchecking the partner by setChecked sends no clicked signal,
    // so the two handlers do not set each other off.
    connect(chkWipAlerts, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            chkWipSentry->setChecked(false);
        localChanged(true);
    });
    connect(chkWipSentry, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            chkWipAlerts->setChecked(false);
        localChanged(true);
    });
    connect(chkCllshtDrpDnLsts, &QCheckBox::clicked, this, [this](bool checked) {
        localChanged(true);
        if (checked)
            station_.env.dialogs->tell(QStringLiteral("This option will work only if you've created a list of Item "
                                                      "Types and Makes from within the UnitInfo form."));
    });
    for (QRadioButton* option : optCom)
        if (option)
            connect(option, &QRadioButton::clicked, this, [this] { localChanged(true); });
    connect(selSrvrDrv, &QComboBox::activated, this, [this] { localChanged(true); });
    connect(cboStationNm, &QComboBox::activated, this, [this] { localChanged(true); });
    // textEdited reports typing only, so the name put in by setEditText while loading leaves the
    // save button alone.
    connect(cboStationNm->lineEdit(), &QLineEdit::textEdited, this, [this] { localChanged(false); });
    connect(cmdSaveLclValues, &QPushButton::clicked, this, [this] { cmdSaveLclValues_Click(); });
}

void frmSettings::connectList(OpenListCombo* box, bool stationList)
{
    // The two lists of names can be edited in place, row by row. Area codes can only be added and
    // deleted.
    const bool namesList = box != cboNon1AreaCodes;
    // ListEditIndex is the row that typing rewrites, and -1 means the text is a new entry. The
    // boxes share this one index, so it is reset whenever an edit box gets the focus; a row number
    // left over from one list would otherwise be applied to another.
    on(box->edit).gotFocus = [this] { ListEditIndex = -1; };
    if (namesList) {
        connect(box->list, &QListWidget::itemClicked, this, [this, box](QListWidgetItem* item) {
            // The focus must move first, because gaining it resets ListEditIndex to -1. The row is
            // recorded last for that reason. Selecting the whole text lets typing replace the name
            // and lets Delete remove the row.
            box->edit->setFocus();
            box->edit->setText(item->text());
            box->edit->selectAll();
            ListEditIndex = box->list->row(item);
        });
        connect(box->edit, &QLineEdit::textEdited, this, [this, box](const QString& text) {
            // Nothing is being edited in place, or the row is gone: the text stays in the edit box
            // until Enter adds it.
            if (ListEditIndex < 0 || ListEditIndex >= box->list->count())
                return;
            box->list->item(ListEditIndex)->setText(text);
            netChanged();
        });
    } else {
        // A click moves the focus to the edit box but leaves the row selected, so that Delete
        // there can remove it.
        connect(box->list, &QListWidget::itemClicked, this, [box] { box->edit->setFocus(); });
    }
    on(box->edit).keyDown = [this, box, stationList, namesList](int& KeyCode, int) {
        QLineEdit* edit = box->edit;
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            // Enter during an edit in place only ends it. The row already holds the text, since
            // each keystroke was copied into it.
            if (namesList && ListEditIndex != -1) {
                ListEditIndex = -1;
                edit->clear();
                return;
            }
            const QString text = edit->text();
            // Blanks are trimmed for this test alone; the entry is added just as it was typed.
            if (TrimBlanks(text).isEmpty())
                return;
            // A refused station name stays in the edit box, so the user can correct it instead of
            // typing it again.
            if (stationList && !IsNameInCorrectFormat(text, true))
                return;
            // The count is the row the new technician would take: with three in the list, the new
            // one is judged as row 3, counted from 0. Names whose initials are reserved for the
            // office are refused before they reach the list.
            if (box == cboTechNms && IsOfficeInitials(EntryInitials(text, box->list->count()))) {
                station_.env.dialogs->tell(OfficeInitialsRefusal());
                return;
            }
            box->addEntry(text);
            edit->clear();
            netChanged();
            if (box == cboTechNms)
                TechListChanged = true;
        } else if (KeyCode == vk::Delete) {
            // Delete removes a row only if that row is current and still selected and, for the
            // name lists, the whole text is selected, as it is just after a click on a row.
            // Otherwise KeyCode is left as it is and the key deletes characters in the edit box.
            // An empty edit box passes the text test, since both strings are empty.
            const int row = box->list->currentRow();
            const bool wholeTextSelected = !namesList || edit->selectedText() == edit->text();
            if (row < 0 || !box->list->currentItem()->isSelected() || !wholeTextSelected)
                return;
            KeyCode = 0;
            // takeItem gives the item up to the caller, so it must be deleted here.
            delete box->list->takeItem(row);
            // The rows below have moved up by one, so an index kept from before would send the
            // next keystrokes into the wrong name.
            ListEditIndex = -1;
            edit->clear();
            netChanged();
            if (box == cboTechNms)
                TechListChanged = true;
        }
    };
}

void frmSettings::connectPurpleSection()
{
    connectList(cboOffcNms, true);
    connectList(cboTechNms, false);
    connectList(cboNon1AreaCodes, false);
    for (QLineEdit* box : {txtAddrs, txtCtyStt, txtTel1, txtTel2, txtAccntNmbr})
        connect(box, &QLineEdit::textEdited, this, [this] { netChanged(); });
    for (QCheckBox* box : {chkSrvyOnOff, chkDprtmntlz, chkAlwysIncldAreaCd, chkImmdtCllIn})
        connect(box, &QCheckBox::clicked, this, [this] { netChanged(); });
    for (QRadioButton* option : optSteps)
        connect(option, &QRadioButton::clicked, this, [this] { netChanged(); });
    for (QLineEdit* box : {txtPrtsTax, txtLbrTax})
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            // Lets waiting events, such as the drawing of the character just typed, run before a
            // message about the rate may cover the form.
            QCoreApplication::processEvents();
            CheckTaxRateBox(box);
        });
    connect(chkBadSalesTax, &QCheckBox::clicked, this, &frmSettings::chkBadSalesTax_Click);
    connect(chkNoSalesFunction, &QCheckBox::clicked, this, [this](bool checked) {
        // The clicked signal does not fire while loading, so LoadNetValuesToForm sets this same
        // enabled state itself. The two places must agree.
        optSteps[5]->setEnabled(!checked);
        netChanged();
    });
    // Remembers the number that stood in the box before editing; CheckInvoiceNumber is given it to
    // tell whether the number was lowered. Blank, zero or non-numeric text keeps the earlier
    // value, so leaving a half-typed box and coming back does not lose the mark.
    on(txtInvNmbr).gotFocus = [this] {
        const QString text = txtInvNmbr->text();
        if (IsNumeric(text) && ConvertToNumber(text).value_or(0) != 0)
            InvoiceNumberAtFocus = qint32(ConvertToNumber(text).value_or(0));
    };
    // textChanged also fires when the program sets the text, unlike textEdited. LoadingNetValues
    // is what keeps loading and clearing from being taken for the user's edit.
    connect(txtInvNmbr, &QLineEdit::textChanged, this, [this] {
        if (!LoadingNetValues)
            txtInvNmbr_Change();
    });
    on(txtAccntNmbr).gotFocus = [this] {
        // Read-only means the box shows the masked number. The manager password unlocks it, and
        // after that the box behaves like any other and does not ask again.
        if (!txtAccntNmbr->isReadOnly())
            return;
        if (AskManagerPassword(station_, true)) {
            accountUnmasked_ = true;
            showAccountNumber();
        }
    };
    connect(cmdSaveNetValues, &QPushButton::clicked, this, [this] { cmdSaveNetValues_Click(); });
}

void frmSettings::setNetSaveEnabled(bool on)
{
    cmdSaveNetValues->setEnabled(on);
}

void frmSettings::CheckTaxRateBox(QLineEdit* box)
{
    // Runs on each keystroke, so a message can come up halfway through typing a rate.
    const TaxRateCheck check = CheckTaxRate(box->text());
    if (check != TaxRateCheck::Acceptable)
        station_.env.dialogs->tell(TaxRateMessage(check));
    setNetSaveEnabled(check == TaxRateCheck::Acceptable);
}

void frmSettings::txtInvNmbr_Change()
{
    // Passed on by collectNetValues, so that the save can tell a number typed by the user from one
    // merely loaded.
    InvoiceNumberEdited = true;
    const InvoiceNumberCheck check = CheckInvoiceNumber(txtInvNmbr->text(), InvoiceNumberAtFocus);
    DialogHost& dialogs = *station_.env.dialogs;
    switch (check) {
    case InvoiceNumberCheck::TooLarge:
    case InvoiceNumberCheck::NotNumeric:
        setNetSaveEnabled(false);
        dialogs.tell(InvoiceNumberMessage(check));
        break;
    // Warns but leaves the save button as it was, since a very large number may be meant.
    case InvoiceNumberCheck::VeryLarge:
        dialogs.tell(InvoiceNumberMessage(check));
        break;
    case InvoiceNumberCheck::Accepted:
        setNetSaveEnabled(true);
        break;
    // A number below the one remembered at focus cannot be saved. The warning is shown only if the
    // WIP file exists; without it the button goes off silently.
    case InvoiceNumberCheck::Lowered:
        setNetSaveEnabled(false);
        if (fileExists(station_.paths.WipFilePath))
            dialogs.tell(InvoiceNumberMessage(check), Icon::None, QStringLiteral("-----WARNING-----"));
        break;
    }
}

void frmSettings::chkBadSalesTax_Click()
{
    netChanged();
    // Divergent rates replace the two fixed ones, so their boxes are emptied and greyed out.
    // Switching back brings in the rates the station holds, not what was typed before: after
    // typing 0.07 over a held 0.06, checking and unchecking the box shows 0.06.
    const bool divergent = chkBadSalesTax->isChecked();
    for (QLineEdit* box : {txtPrtsTax, txtLbrTax}) {
        box->setEnabled(!divergent);
        box->setStyleSheet(divergent ? QStringLiteral("background-color: #C0C0C0;")
                                     : QStringLiteral("background-color: #FFFFFF;"));
    }
    lblPrtsTax->setEnabled(!divergent);
    lblLbrTax->setEnabled(!divergent);
    if (divergent) {
        txtPrtsTax->clear();
        txtLbrTax->clear();
    } else {
        txtPrtsTax->setText(QString::number(station_.net.PartsTaxRate));
        // QString::number writes six significant digits by default, which hides the rounding of
        // the float: 0.0825 held as a float still shows as 0.0825.
        txtLbrTax->setText(QString::number(double(station_.net.LaborTaxRate)));
    }
}

// ---- Filling -------------------------------------------------------------------------

void frmSettings::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Values are read at the first showing only, so hiding and showing the form again keeps the
    // user's entries.
    if (!ValuesShown)
        firstActivation();
    cmdCancel->setFocus();
}

void frmSettings::firstActivation()
{
    ProgramKeyboardState().setUpperCaseEntry(false);
    // Set before loading, because the loading may put up messages; a show event arriving meanwhile
    // must not start a second filling.
    ValuesShown = true;
    if (station_.local.LocalValuesLoaded)
        LoadLocalValuesToForm();
    if (station_.net.NetValuesLoaded)
        LoadNetValuesToForm();
    // Lets the user save at once even without changing anything, since no server drive is set yet.
    // It has to come after LoadLocalValuesToForm, which ends by turning the button off.
    if (station_.ServerDrive == NotValid)
        cmdSaveLclValues->setEnabled(true);
}

void frmSettings::LoadLocalValuesToForm()
{
    bool opened = false;
    const QStringList lines = ReadSettingsFileLines(station_.paths.LclSttngPath, opened);
    DialogHost& dialogs = *station_.env.dialogs;
    // The first line is the drive and the third the station name, so a file with fewer than three
    // lines cannot be used.
    if (!opened || lines.size() < 3) {
        const Answer answer = dialogs.message(
            QStringLiteral("Unable to find a usable 'LocalSettings' file.  This should be located on the "
                           "'\\WF\\LclData\\' directory of your default drive.  Your options are to proceed directly "
                           "into the 'Settings' form where you may create a new file (select 'OK') ---- or you may "
                           "choose 'Cancel' to exit Wrenfield and change your default drive to one where the "
                           "appropriate directory and file are located."),
            Buttons::OkCancel, Icon::None, QStringLiteral("------SORRY------"));
        if (answer != Answer::Ok)
            exitAsChosen();
        dialogs.tell(QStringLiteral("Because it will be impossible to even attempt loading the 'NetSettings' file "
                                    "until after usable 'LocalSettings' are provided, we suggest you enter data only "
                                    "in the Local (i.e., green) portions of the Settings form for now, save those "
                                    "then exit and re-enter the form, to see if any net-wide settings are then "
                                    "available."));
        return;
    }
    // Matches on the first word without regard to case, so a stored "F:" finds the entry "f:
    // [data]". While the drive is marked as not valid nothing is selected, and the user has to
    // choose one.
    if (station_.ServerDrive != NotValid) {
        const QString drive = GetFirstWord(lines[0]);
        for (int i = 0; i < selSrvrDrv->count(); ++i)
            if (EqualsNoCase(GetFirstWord(selSrvrDrv->itemText(i)), drive))
                selSrvrDrv->setCurrentIndex(i);
    }
    cboStationNm->setEditText(lines[2]);

    // Lines 4 to 18; a line that is missing or not a number ends the filling.
    QCheckBox* const checks[] = {chkDbaseSrch, chkFullAddrs, chkMiniMap, chkRngLns, chkWipAlerts, nullptr,
                                 chkWipSentry, nullptr, chkTechModeDflt, chkCllshtDrpDnLsts, chkShowMileage,
                                 nullptr, chkCllshtAlrm, chkDoArchive, chkFullMonth};
    // Entry i belongs to the line at index i + 3. The null entries 5, 7 and 11 fall on indexes 8,
    // 10 and 14, which the loop handles before it reaches the array. If a line is added, the table
    // and those three numbers must change together.
    for (int i = 0; i < 15; ++i) {
        const int line = i + 3;
        if (line >= lines.size())
            break;
        if (line == 8 || line == 14)
            continue;  // the fixed "Graphic" lines
        if (line == 10) {
            // A value other than 1 to 4 leaves no port chosen, and collectLocalValues then gives
            // "0".
            clearOptions(optCom);
            const QString port = TrimBlanks(lines[line]);
            for (int p = 1; p <= 4; ++p)
                if (port == QString::number(p))
                    optCom[p]->setChecked(true);
            continue;
        }
        bool ok = false;
        const bool on = checkValue(lines[line], ok);
        if (!ok)
            break;
        checks[i]->setChecked(on);
    }
    cmdSaveLclValues->setEnabled(false);
}

void frmSettings::showAccountNumber()
{
    // accountNumber_ keeps the real number while the box may show a masked one. The box is masked
    // only if a manager password exists and has not been given on this form. The read-only state
    // goes with the mask, and collectNetValues depends on that to avoid saving the masked text.
    const bool masked = !accountUnmasked_ && !station_.ManagerPassword.isUnset();
    txtAccntNmbr->setText(masked ? MaskedBankAccount(accountNumber_) : accountNumber_);
    txtAccntNmbr->setReadOnly(masked);
}

void frmSettings::LoadNetValuesToForm()
{
    // Once the main window is up, a server that does not answer is asked about as an open
    // asks (try again, or not: the form's opening fails), never taken for a missing file.
    if (station_.catalogue.mainWindowUp())
        station_.catalogue.lookForFile(station_.paths.NetSttngPath, QStringLiteral("NetSettings File."));
    // Keeps txtInvNmbr_Change from running on the texts set below. Each way out of the filling has
    // to clear it again, or later typing in the invoice box would go unchecked.
    LoadingNetValues = true;
    DialogHost& dialogs = *station_.env.dialogs;
    try {
        // The next invoice number is read separately from the settings file. If that fails the box
        // is left empty and the other values are still loaded.
        txtInvNmbr->setText(FormatInvoiceNumber(ReadNextInvoiceNumber(station_)));
    } catch (const FileError&) {
        txtInvNmbr->clear();
    }
    bool opened = false;
    const QStringList lines = ReadSettingsFileLines(station_.paths.NetSttngPath, opened);
    if (!opened || lines.size() < 2) {
        setNetSaveEnabled(false);
        // Cleared before the message, since this path leaves the method early.
        LoadingNetValues = false;
        const Answer answer = dialogs.message(
            QStringLiteral("Unable to find a usable 'NetSettings' file.  This should be located on the "
                           "'\\WF\\NetData\\' directory of your Server drive, which is currently designated as '") +
                station_.ServerDrive +
                QStringLiteral("'.  If this file has not yet been created (i.e., you're just setting Wrenfield up), "
                               "you should enter 'OK' and proceed into the following 'Settings' form, where you may "
                               "set values for the Network and save.  Alternatively, consider if you have an "
                               "erroneous drive indicated for the FileServer under your local settings (in this case "
                               "also select 'OK' and go to the 'Settings' form to reset those).  If you believe "
                               "instead there is something wrong with the FileServer drive making it unavailable, "
                               "select 'Cancel' to exit Wrenfield and correct the problem."),
            Buttons::OkCancel, Icon::None, QStringLiteral("-----SORRY-----"));
        if (answer != Answer::Ok)
            exitAsChosen();
        return;
    }
    cboOffcNms->setEntries(commaItems(lines[0]));
    cboTechNms->setEntries(commaItems(lines[1]));

    bool ok = lines.size() >= 13;
    QLineEdit* const texts[] = {txtAddrs, txtCtyStt, txtTel1, txtTel2, nullptr, txtPrtsTax, txtLbrTax};
    // Entry i takes the line at index i + 2. The null entry 4 marks index 6, the account number,
    // which goes into accountNumber_ and reaches the box only through showAccountNumber.
    for (int i = 0; i < 7 && i + 2 < lines.size(); ++i) {
        if (texts[i])
            texts[i]->setText(lines[i + 2]);
        else
            accountNumber_ = lines[i + 2];
    }
    showAccountNumber();
    const auto setCheck = [&](QCheckBox* box, int line) {
        if (line >= lines.size())
            return;
        // A line that is not a number unchecks the box and clears ok, which leads to the single
        // message at the end instead of one for each bad line.
        bool valid = false;
        box->setChecked(checkValue(lines[line], valid));
        ok = ok && valid;
    };
    setCheck(chkSrvyOnOff, 9);
    if (lines.size() > 10)
        cboNon1AreaCodes->setEntries(commaItems(lines[10]));
    setCheck(chkDprtmntlz, 11);
    setCheck(chkAlwysIncldAreaCd, 12);
    setCheck(chkBadSalesTax, 13);
    clearOptions(optSteps);
    // A blank line chooses no step and is not an error. Text that is no number becomes -1, and
    // this counts on the array giving null for an index without an option, which is then reported.
    if (lines.size() > 14 && !TrimBlanks(lines[14]).isEmpty()) {
        const int step = int(ConvertToNumber(lines[14]).value_or(-1));
        if (optSteps[step])
            optSteps[step]->setChecked(true);
        else
            ok = false;
    }
    setCheck(chkImmdtCllIn, 15);
    setCheck(chkNoSalesFunction, 16);
    // Repeats what the click on the check box does, because setChecked does not send clicked.
    optSteps[5]->setEnabled(!chkNoSalesFunction->isChecked());

    setNetSaveEnabled(false);
    LoadingNetValues = false;
    TechListChanged = false;
    if (!ok)
        dialogs.tell(QStringLiteral("Encountered one or more errors while attempting to read information from your "
                                    "NetWide settings file.  Some information may not be correct.  Please check."));
}

void frmSettings::ClearNetValueBoxes()
{
    // Called when another server drive has been chosen, so that names and numbers of the old
    // server are not saved onto the new one. The flag keeps the emptied invoice box from being
    // checked as a typed number.
    LoadingNetValues = true;
    cboOffcNms->setEntries({});
    cboTechNms->setEntries({});
    cboNon1AreaCodes->setEntries({});
    for (QLineEdit* box : {txtAccntNmbr, txtAddrs, txtCtyStt, txtInvNmbr, txtPrtsTax, txtLbrTax, txtTel1, txtTel2})
        box->clear();
    // The hidden copy must go too: while the box is read-only, collectNetValues takes the number
    // from here and not from the box.
    accountNumber_.clear();
    LoadingNetValues = false;
    setNetSaveEnabled(false);
}

// ---- Collecting --------------------------------------------------------------------

LocalFormValues frmSettings::collectLocalValues() const
{
    LocalFormValues form;
    form.driveAsShown = selSrvrDrv->currentText();
    form.stationName = cboStationNm->currentText();
    LocalSettings& v = form.values;
    v.AutoCstmrDbaseSearch = chkDbaseSrch->isChecked();
    v.FullAddressInsertions = chkFullAddrs->isChecked();
    v.ShowMiniMap = chkMiniMap->isChecked();
    v.ShowRangeLines = chkRngLns->isChecked();
    v.WipAlertsHere = chkWipAlerts->isChecked();
    v.WipAlertSupervisor = chkWipSentry->isChecked();
    // "0" stands for no port chosen, and stays unless one of the four options is on.
    v.ModemComPort = QStringLiteral("0");
    for (int p = 1; p <= 4; ++p)
        if (optCom[p]->isChecked())
            v.ModemComPort = QString::number(p);
    v.TechModeAtStartup = chkTechModeDflt->isChecked();
    v.CallsheetDropDownLists = chkCllshtDrpDnLsts->isChecked() ? 1 : 0;
    v.ShowMileageEstimates = chkShowMileage->isChecked();
    v.CallsheetChimes = chkCllshtAlrm->isChecked();
    v.NightlyArchive = chkDoArchive->isChecked();
    v.FullMonthInAppointments = chkFullMonth->isChecked();
    return form;
}

NetFormValues frmSettings::collectNetValues() const
{
    NetFormValues form;
    form.entries.stationNames = cboOffcNms->entries();
    form.entries.techEntries = cboTechNms->entries();
    form.entries.non1AreaCodes = cboNon1AreaCodes->entries();
    // If no option is chosen, learningStep keeps the value the struct starts with.
    for (int i = 0; i < 8; ++i)
        if (optSteps[i]->isChecked()) {
            form.entries.learningStep = i;
            break;
        }
    // Lines 18 and 19 are kept as the program holds them.
    NetSettings& v = form.values;
    v = station_.net;
    v.BusinessAddress = txtAddrs->text();
    v.BusinessCityState = txtCtyStt->text();
    v.BusinessTelephone = txtTel1->text();
    v.BusinessTelephone2 = txtTel2->text();
    // A read-only box shows the masked text, so the real number comes from accountNumber_. Taking
    // the box's text here would overwrite the account number with its mask.
    v.AccountNumber = txtAccntNmbr->isReadOnly() ? accountNumber_ : txtAccntNmbr->text();
    // An empty box counts as 0, so with divergent rates, where both boxes are cleared, the two
    // rates are saved as 0.
    v.PartsTaxRate = ConvertToNumber(txtPrtsTax->text()).value_or(0);
    v.LaborTaxRate = float(ConvertToNumber(txtLbrTax->text()).value_or(0));
    v.SourceSurveyOn = chkSrvyOnOff->isChecked();
    v.Departmentalize = chkDprtmntlz->isChecked();
    v.TenDigitDialing = chkAlwysIncldAreaCd->isChecked() ? 1 : 0;
    v.AllowDivergentSalesTax = chkBadSalesTax->isChecked();
    v.ImmediatePostActionReports = chkImmdtCllIn->isChecked();
    v.NoSalesFunction = chkNoSalesFunction->isChecked();
    form.invoiceNumberEdited = InvoiceNumberEdited;
    form.invoiceNumberText = txtInvNmbr->text();
    return form;
}

// ---- Saving and leaving ----------------------------------------------------------------

bool frmSettings::IsNameInCorrectFormat(const QString& Strng, bool WarnIfUsingFocusDesignate)
{
    // The wf:: is needed: inside the class the plain name finds this method, not the free function
    // that does the checking.
    return wf::IsNameInCorrectFormat(*station_.env.dialogs, Strng, WarnIfUsingFocusDesignate);
}

bool frmSettings::cmdSaveLclValues_Click()
{
    // A badly formed name stops the save only while the form is visible and the user can correct
    // it. True is returned when the values were saved and no later step failed or replaced the
    // form.
    if (!IsNameInCorrectFormat(cboStationNm->currentText(), false) && isVisible()) {
        cboStationNm->setFocus();
        return false;
    }
    const LocalFormValues values = collectLocalValues();
    QPointer<frmSettings> self(this);
    // A form that the settings readers replaced meanwhile (this station missing from
    // the station list) has no part left in the save.
    const auto replaced = [&self] { return !self || self->isUnloaded(); };
    {
        // The one-second tick reads the files being written and the settings being
        // read again: it stays off until both are done.
        const Timer1Pause pause(station_);
        cmdSaveLclValues->setText(QStringLiteral(" Saving Local Values"));
        // On failure the button stays enabled and LocalValuesSaved is untouched, so the user can
        // try again and Exit still knows that something is unsaved.
        if (!WriteLocalValues(station_, values)) {
            cmdSaveLclValues->setText(SaveLocalCaption);
            return false;
        }
        // Leaves the " Saving" caption readable for a moment, since the writing itself may be too
        // quick to see.
        station_.wait.WaitTicks(5);
        cmdSaveLclValues->setText(SaveLocalCaption);
        cmdSaveLclValues->setEnabled(false);
        // Worked out before GetLocalValues reads the settings again, while ServerDrive can still
        // be the old drive. An entry "f: [data]" is reduced to "F:" and compared without regard to
        // case.
        const bool driveChanged =
            !EqualsNoCase(GetFirstWord(values.driveAsShown).toUpper(), station_.ServerDrive);
        LocalValuesSaved = true;

        if (driveChanged) {
            ClearNetValueBoxes();
            // The order matters: the reading may put another form in place of this one, so
            // replaced() is asked after it. If it says yes, no member may be touched any more.
            if (!GetLocalValues(station_) || replaced())
                return false;
            if (fileExists(station_.paths.NetSttngPath)) {
                station_.env.dialogs->tell(QStringLiteral("A net-wide settings file has been located on your newly "
                                                          "designated FileServer, and will now be loaded."));
                // A file found on the new server counts as saved, so Exit will not insist on the
                // purple section being filled in.
                NetValuesSaved = true;
                // Off before they are read: a fresh form opened there for a station
                // missing from their list must not keep asking for the local values.
                const bool installing = station_.CreatingNetSettings;
                station_.CreatingNetSettings = false;
                LoadNetValuesToForm();
                GetNetValues(station_);
                if (replaced())
                    return false;
                FillDeskListsOfCallsheets();
                StampNetSettings(station_);
                // During a first installation an existing network file completes the setup, so the
                // form closes here without going through Exit and its questions.
                if (installing) {
                    station_.wait.WaitTicks(5);
                    Hide();
                    Unload();
                    return true;
                }
            } else if (station_.CreatingNetSettings) {
                // The new server has no settings file yet. This station's name is put into the
                // purple list, because the two must agree, and the form stays open with the
                // network save enabled so that the user can finish there.
                cboOffcNms->addEntry(cboStationNm->currentText());
                setNetSaveEnabled(true);
                station_.wait.WaitDone = true;
                return true;
            }
        } else {
            if (!GetLocalValues(station_) || replaced())
                return false;
            // Without a network settings file there is nothing to read yet: the
            // purple section is still to be saved.
            if (fileExists(station_.paths.NetSttngPath)) {
                GetNetValues(station_);
                if (replaced())
                    return false;
                FillDeskListsOfCallsheets();
            } else if (station_.CreatingNetSettings) {
                station_.wait.WaitDone = true;
            }
        }
    }
    // The timer pause ended with the block above, so the tick runs again before other parts of the
    // program are told and before the form closes.
    if (station_.technicianValuesSaved)
        station_.technicianValuesSaved();
    // Without loaded network values the form stays open, as the purple section still has to be
    // filled in and saved.
    if (station_.net.NetValuesLoaded)
        cmdCancel_Click();
    return true;
}

bool frmSettings::cmdSaveNetValues_Click()
{
    // The caption change is handed over as a function, so the button says it is saving only once
    // SaveNetValues gets as far as calling it.
    const NetSaveResult result = SaveNetValues(station_, collectNetValues(), this, [this] {
        cmdSaveNetValues->setText(QStringLiteral(" Saving Network Values"));
    });
    // Keeps the form open with its entries and the enabled button, so that the user can correct
    // them and save again.
    if (result != NetSaveResult::Saved) {
        cmdSaveNetValues->setText(SaveNetCaption);
        return false;
    }
    QPointer<frmSettings> self(this);
    station_.wait.WaitTicks(8);
    cmdSaveNetValues->setText(SaveNetCaption);
    setNetSaveEnabled(false);
    NetValuesSaved = true;
    // The number is stored now; leaving this set would make the next save treat it as newly typed.
    InvoiceNumberEdited = false;
    GetNetValues(station_);
    // Reading the values can replace or unload this form. The save itself succeeded, so the answer
    // is still true, but the remaining steps would use a form that is gone.
    if (!self || isUnloaded())
        return true;
    FillDeskListsOfCallsheets();
    if (station_.technicianValuesSaved)
        station_.technicianValuesSaved();
    if (station_.CreatingNetSettings)
        station_.wait.WaitDone = true;
    // Both saves end in Exit. If the local save button is still enabled, Exit now asks about those
    // changes instead of closing.
    cmdCancel_Click();
    return true;
}

void frmSettings::cmdTechCode_Click()
{
    // With no technician selected the name passed on is empty.
    QListWidgetItem* chosen = cboTechNms->list->currentItem();
    QPointer<frmSettings> self(this);
    AskTechCodeToSet(station_, chosen ? chosen->text() : QString());
    // Its messages stand over the main window, which takes the activation when they
    // close: the form comes back in front of it.
    if (self && isVisible()) {
        raise();
        activateWindow();
    }
}

void frmSettings::cmdCancel_Click()
{
    // The save methods call this as well as the button, so the form may already be unloaded when
    // it runs.
    if (isUnloaded())
        return;
    // With the learning-steps panel open, Exit closes just the panel, and a second press is needed
    // to leave the form.
    if (pctLearningSteps->isVisible()) {
        pctLearningSteps->hide();
        return;
    }
    DialogHost& dialogs = *station_.env.dialogs;
    // Once the main window is up nothing here ends the program: Cancel leaves the form
    // as it stands.
    const bool windowUp = station_.catalogue.mainWindowUp();
    // Returns true when the caller must stop and leave the form open. After OK on a visible form
    // the cursor goes to the station name. False comes back only for a form that is not visible,
    // where there is nobody to correct the entries and closing goes on.
    const auto insist = [&](const QString& text, const QString& title) {
        if (dialogs.message(text, Buttons::OkCancel, Icon::None, title) != Answer::Ok) {
            if (windowUp)
                return true;
            station_.env.ending->endProgram();
        }
        if (isVisible()) {
            cboStationNm->setFocus();
            return true;
        }
        return false;
    };
    // The cases run from the most basic lack to the least and only the first that fits is dealt
    // with: no local values yet, no network values, no server drive, and last the question about
    // unsaved changes.
    if (station_.CreatingNetSettings && !LocalValuesSaved) {
        if (insist(QStringLiteral("At the very least, you simply need to enter a name (generally, whomever is most "
                                  "likely to use this station) in the box so-labelled (lower-right of four green "
                                  "boxes in rectangular configuration). And, you must then click on the button that "
                                  "says 'Save Local Values' (bottom-right in green section)."),
                   QStringLiteral("It's not so hard . . .")))
            return;
    } else if (netSettingsNotThere() || (station_.CreatingNetSettings && !NetValuesSaved)) {
        if (insist(QStringLiteral("You need to save valid information from both the net-wide (purple) and local "
                                  "(green) areas.  Minimally, you must have a name in the ListOfStationNames (purple "
                                  "area) that agrees with the local StationName (green area)."),
                   QStringLiteral("You're almost there . . .")))
            return;
    } else if (station_.ServerDrive == NotValid) {
        dialogs.tell(QStringLiteral("Wrenfield cannot run without a valid drive selected for the FileServer.  Please "
                                    "try again when you are ready to select a working drive"));
        if (windowUp)
            return;
        station_.env.ending->endProgram();
    } else if (cmdSaveLclValues->isEnabled() || cmdSaveNetValues->isEnabled()) {
        const Answer answer = dialogs.message(QStringLiteral("Do you want to save your changes?"), Buttons::YesNoCancel,
                                              Icon::None, QStringLiteral("SettingsForm"));
        if (answer == Answer::Cancel)
            return;
        // With both buttons enabled the local values are saved first. If network values are
        // loaded, that save comes back here, and the user is then asked about the network changes.
        if (answer == Answer::Yes) {
            // A save that succeeds runs Exit itself; one that fails keeps the
            // form open with the entries as they are.
            if (cmdSaveLclValues->isEnabled())
                cmdSaveLclValues_Click();
            else
                cmdSaveNetValues_Click();
            return;
        }
    }
    closeOpening();
}

void frmSettings::closeOpening()
{
    if (isUnloaded())
        return;
    // Hidden before the active window is looked up below, so that the form the user returns to can
    // be found.
    Hide();
    station_.wait.WaitDone = true;
    if (MainWindow* main = MainWindowOf(this)) {
        // The program's active form once this one is hidden: a separate window, else
        // the main window's active child.
        Form* active = main->activeForm();
        // The main window may still name this form as active although it is hidden; the active
        // child window is then taken instead, if there is one.
        if (active == this) {
            const QMdiSubWindow* child = main->mdiArea() ? main->mdiArea()->activeSubWindow() : nullptr;
            active = child ? qobject_cast<Form*>(child->widget()) : nullptr;
        }
        // Only if the user lands on a call sheet is its last page brought up.
        if (CallsheetPages* pages = main->callsheetPages(); pages && main->isCallsheetWindow(active))
            pages->showLastCallsheetPage();
    }
    // Comes last because the steps above still use the form.
    Unload();
}

void frmSettings::FillDeskListsOfCallsheets()
{
    // Does nothing while there is no main window, as during startup.
    if (MainWindow* main = MainWindowOf(this); main && main->callsheetPages())
        main->callsheetPages()->fillDeskLists();
}

void frmSettings::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing is not refused here, so Cancel stays untouched. During startup, however, the program
    // cannot go on without network settings, and closing the form then ends it.
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    // Once the main window is up, closing the form ends nothing.
    if (!station_.catalogue.mainWindowUp() && netSettingsNotThere())
        station_.env.ending->endProgram();
}

void frmSettings::exitAsChosen()
{
    // Once the main window is up the other windows' work is at stake: the call sheet being
    // typed is kept as the Network Advisory keeps it, and the clerk told what is kept and lost.
    MainTimerControl* timers = MainTimersOf(station_);
    if (station_.catalogue.mainWindowUp() && timers)
        timers->EndKeepingEdits(QStringLiteral("Wrenfield ends now, as you chose."), QStringLiteral("SettingsForm"));
    station_.env.ending->endProgram();
}

// Tells whether the network settings file is missing. Exit uses it to insist on a save, and
// Form_QueryUnload to end the program during startup.
bool frmSettings::netSettingsNotThere() const
{
    // Before the main window is up a first installation has no server to wait for.
    if (!station_.catalogue.mainWindowUp())
        return !fileExists(station_.paths.NetSttngPath);
    // Only a definite answer that the file is absent counts. Any other result, such as a server
    // that cannot be reached, gives false, so the user is not told to create settings that may
    // well exist.
    return lookAtFile(station_.paths.NetSttngPath).presence == Presence::NotThere;
}

void frmSettings::SaveNetsValsPerOutsideRqst()
{
    // The form may never have been shown when this is called. Without filling it first, the save
    // would collect empty boxes and write them over the network values.
    if (!ValuesShown)
        firstActivation();
    cmdSaveNetValues_Click();
}

// ---- Opening ---------------------------------------------------------------------------

frmSettings* LoadedSettingsForm(Station& station)
{
    // A form belongs to one station, so it is matched by the station's address. Null means that
    // none is loaded for this one.
    for (Form* form : Form::loadedForms()) {
        auto* settings = dynamic_cast<frmSettings*>(form);
        if (settings && &settings->station() == &station)
            return settings;
    }
    return nullptr;
}

// Opens the form in one of two ways: shown modally until it closes, or shown beside the other
// windows. Without waiting, a form already loaded is reused along with its entries.
frmSettings* ShowSettingsForm(Station& station, SettingsFormWait wait)
{
    frmSettings* form = LoadedSettingsForm(station);
    if (wait == SettingsFormWait::UntilClosed) {
        // A form already showing without waiting would close without ever being
        // waited for: it makes way for a fresh one, shown modally.
        if (form)
            form->Unload();
        form = new frmSettings(station);
        if (const MainWindow* main = MainWindowOf(nullptr))
            CenterForm(*form, *main, 0);
        // Closing may delete the form while ShowModal runs. The guard then turns null, so a caller
        // that waits has to be ready for a null result.
        QPointer<frmSettings> guard(form);
        form->ShowModal();
        return guard.data();
    }
    if (!form)
        form = new frmSettings(station);
    // Also brings an open form to the front, so asking for the settings twice does not produce a
    // second window.
    form->Show();
    form->raise();
    form->activateWindow();
    return form;
}

// Stores the ways to open the form in the station itself, so code that holds only a Station can
// use them without knowing this class. The callbacks refer back to that station and must not be
// copied to anything that outlives it.
void installSettingsForm(Station& station)
{
    station.showSettingsForm = [&station] { ShowSettingsForm(station, SettingsFormWait::UntilClosed); };
    station.showSettingsFormNoWait = [&station] { ShowSettingsForm(station, SettingsFormWait::NoWait); };
    station.isSettingsFormShowing = [&station] {
        frmSettings* form = LoadedSettingsForm(station);
        // A form that is loaded but hidden does not count as showing.
        return form && form->isVisible();
    };
}

void InstallSettingsMenu(MainWindow& main, Station& station)
{
    // Ctrl+F1 and the menu entry share this action. It keeps a reference to the station, which
    // therefore has to live as long as the main window can run it.
    const auto open = [&station] { ShowSettingsForm(station, SettingsFormWait::NoWait); };
    main.globalKeys().registerFunctionKey(vk::F1, CtrlMask, open);
    main.setMenuAction(QStringLiteral("mnuSettings"), open);
}

} // namespace wf
