/*
 * Lets the user name up to three special truck types and list the trucks of the fleet, then writes
 * both to the truck file. The constructor builds the controls and hooks up their events, and
 * Form_Load must follow it to fill them from ReadTruckList. From then on the controls hold the
 * only copy of the data: typed lines pass through enterListing into the list, and DoExit gathers
 * everything again and saves it on leaving. An unreadable file sets unreadable_, which locks both
 * frames and makes DoExit skip the save.
 */
#include "inventory/ui/frmtrucks.h"

#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace wf {

namespace {

// The family name goes through mapFontFamily first, so the font used may be another than the one
// asked for.
QFont trucksFont(const char* family, double points, bool bold)
{
    QFont font(mapFontFamily(QString::fromLatin1(family)));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Position and size are in twips, relative to the parent. Wrapping is on, so a long text needs a
// height that holds all its lines.
QLabel* textLabel(QWidget* parent, const char* name, const QString& text, double left, double top, double width,
                  double height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    placeTwips(label, left, top, width, height);
    return label;
}

} // namespace

frmTrucks::frmTrucks(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
{
    Q_UNUSED(main);
    setObjectName(QStringLiteral("frmTrucks"));
    Form::setCaption(QStringLiteral("Trucks"));
    setFont(trucksFont("MS Sans Serif", 8.25, true));

    fraTypes = new QGroupBox(this);
    fraTypes->setObjectName(QStringLiteral("fraTypes"));
    placeTwips(fraTypes, 120, 60, 3480, 4620);
    lblTypes = textLabel(fraTypes, "lblTypes",
                         QStringLiteral("Provide very short (typically one-word) descriptions for up to three "
                                        "different kinds of specialized trucks (i.e., ones on which you'll stock a "
                                        "different-than-standard inventory set"),
                         120, 240, 3240, 1980);
    // Commas separate the names in the file, so a name holds none.
    const auto* noComma = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), this);
    // Rows are 510 twips apart, so the boxes start at 2400, 2910, 3420 and 3930; the last ends at
    // 4245, inside the frame's 4620. The index is also the type number that a listing refers to.
    for (int i = 0; i < 4; ++i) {
        const double top = 2400 + i * 510;
        auto* label = textLabel(fraTypes, "lblType", QStringLiteral("Type %1-").arg(i), 120, top + 30, 840, 285);
        label->setObjectName(QStringLiteral("lblType_%1").arg(i));
        lblType.set(i, label);
        auto* box = new QLineEdit(fraTypes);
        box->setObjectName(QStringLiteral("txtType_%1").arg(i));
        box->setValidator(noComma);
        placeTwips(box, 960, top, 2400, 315);
        txtType.set(i, box);
        on(box).change = [this, i] { txtType_Change(i); };
        on(box).gotFocus = [this, i] { txtType_GotFocus(i); };
    }
    // Type 0 is fixed: its box can't be edited, and neither Form_Load nor DoExit touches it, since
    // both count from 1.
    txtType[0]->setText(QStringLiteral("Standard"));
    txtType[0]->setEnabled(false);

    fraTrucks = new QGroupBox(QStringLiteral("Describe each particular truck"), this);
    fraTrucks->setObjectName(QStringLiteral("fraTrucks"));
    placeTwips(fraTrucks, 3720, 60, 5910, 4620);
    textLabel(fraTrucks, "lblInstructions",
              QStringLiteral("Enter a listing for each truck within your service fleet, with the following five "
                             "items of information, each separated by a comma:"),
              120, 240, 5670, 420);
    textLabel(fraTrucks, "lblItems", QStringLiteral("Description, Type #, TechAssigned, LicensePlate #, VIN #"), 120,
              690, 5670, 240);
    textLabel(fraTrucks, "lblThus", QStringLiteral("Thus, an acceptable entry would look something like:"), 120, 960,
              5670, 240);
    lblExample = textLabel(fraTrucks, "lblExample", QStringLiteral("99 Ford Van, 0, GR, 3R81090, Z1234566811155"), 120,
                           1230, 5670, 285);
    lblExample->setFont(trucksFont("Courier New", 9.75, true));
    lblExample->setStyleSheet(QStringLiteral("color: #FF0000;"));
    textLabel(fraTrucks, "lblNotice",
              QStringLiteral("(notice that we use initials-only to indicate the TechAssigned, and in fact "
                             "LicensePlate # and VIN # are optional)"),
              120, 1545, 5670, 420);

    // A plain widget holding an entry line with a list below it. Form_KeyDown relies on this
    // common parent to tell whether the focus is in either part.
    cboTrucks = new QWidget(fraTrucks);
    cboTrucks->setObjectName(QStringLiteral("cboTrucks"));
    placeTwips(cboTrucks, 120, 2025, 5670, 2475);
    auto* box = new QVBoxLayout(cboTrucks);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    cboTrucks_Text = new QLineEdit(cboTrucks);
    cboTrucks_Text->setObjectName(QStringLiteral("cboTrucks_Text"));
    cboTrucks_List = new QListWidget(cboTrucks);
    cboTrucks_List->setObjectName(QStringLiteral("cboTrucks_List"));
    box->addWidget(cboTrucks_Text);
    box->addWidget(cboTrucks_List);
    cboTrucks->setFocusProxy(cboTrucks_Text);
    // Only what the user types counts as a change, not the line emptied by an entry.
    connect(cboTrucks_Text, &QLineEdit::textEdited, this, [this] { cboTrucks_Change(); });
    on(cboTrucks_Text).keyDown = [this](int& KeyCode, int Shift) { cboTrucks_KeyDown(KeyCode, Shift); };

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

// Only an Unreadable result stops the load; with any other, the form is filled from the content
// that was returned.
void frmTrucks::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    txtType[2]->setEnabled(false);
    txtType[3]->setEnabled(false);
    const TruckListRead read = ReadTruckList(station_);
    if (read.result == TruckListRead::Unreadable) {
        // Nothing typed here could be kept: the file is not rewritten from an empty form.
        unreadable_ = true;
        fraTypes->setEnabled(false);
        fraTrucks->setEnabled(false);
        station_.env.dialogs->tell(TruckListUnreadableMessage(station_.paths.TrucksPath, read), Icon::Exclamation);
        return;
    }
    // Boxes count from 1 and typeNames from 0, so box 1 shows typeNames[0]. DoExit uses the same
    // shift, and the two must stay in step.
    for (int i = 1; i <= TruckListContent::NamedTypes; ++i)
        txtType[i]->setText(read.content.typeNames[size_t(i - 1)]);
    cboTrucks_List->addItems(read.content.listings);
    // The form's focus goes to the first box of the tab order.
    setFocusProxy(txtType[1]);
    // Once a first type is named, the user most likely comes to enter trucks, so the focus starts
    // in the entry line and the type boxes follow it in the tab order.
    if (!TrimBlanks(txtType[1]->text()).isEmpty()) {
        txtType[2]->setEnabled(true);
        txtType[3]->setEnabled(true);
        setTabOrder(cboTrucks_Text, txtType[1]);
        setTabOrder(txtType[1], txtType[2]);
        setTabOrder(txtType[2], txtType[3]);
        setFocusProxy(cboTrucks_Text);
    }
    if (!TrimBlanks(txtType[2]->text()).isEmpty())
        txtType[3]->setEnabled(true);
}

void frmTrucks::Form_Activate() { ProgramKeyboardState().setUpperCaseEntry(false); }

QStringList frmTrucks::listings() const
{
    QStringList out;
    for (int i = 0; i < cboTrucks_List->count(); ++i)
        out << cboTrucks_List->item(i)->text();
    return out;
}

// Each later box opens only while the one before it holds more than blanks. Disabling a box
// doesn't empty it, and DoExit still saves its text.
void frmTrucks::txtType_Change(int Index)
{
    if (Index < 1)
        return;
    txtType[2]->setEnabled(!TrimBlanks(txtType[1]->text()).isEmpty());
    txtType[3]->setEnabled(!TrimBlanks(txtType[2]->text()).isEmpty());
}

void frmTrucks::txtType_GotFocus(int Index)
{
    // After the box's own focus handling, which may select the whole text.
    QLineEdit* box = txtType[Index];
    // The box is the timer's context object, so the call is dropped if the box is destroyed before
    // it runs.
    QTimer::singleShot(0, box, [box] {
        box->deselect();
        box->setCursorPosition(int(box->text().size()));
    });
}

void frmTrucks::cboTrucks_Change()
{
    // The list is selected by the line no more once it is typed into.
    cboTrucks_List->clearSelection();
    // With no row selected, the Delete key goes on editing the typed text; Form_KeyDown would
    // otherwise take it to remove the selected truck.
    cboTrucks_List->setCurrentRow(-1);
    if (TrimBlanks(txtType[1]->text()).isEmpty())
        station_.env.dialogs->tell(QString::fromLatin1(NoTypesCaution), Icon::Information,
                                   QString::fromLatin1(NoTypesCautionTitle));
}

void frmTrucks::cboTrucks_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Return)
        return;
    // Zero marks the key as used up, the same sign Form_KeyDown checks for after the global keys.
    KeyCode = 0;
    enterListing();
}

// A blank line is ignored. A refused entry stays in the line, so the user can correct it and press
// Return again.
void frmTrucks::enterListing()
{
    const QString entry = cboTrucks_Text->text();
    if (TrimBlanks(entry).isEmpty())
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    // Tested before adding, so an entry that would go past MostListings is refused.
    if (cboTrucks_List->count() >= TruckListContent::MostListings) {
        dialogs.tell(QString::fromLatin1(TooManyTrucksMessage));
        return;
    }
    const TruckListingCheck check = CheckTruckListing(station_.techs, entry);
    if (check != TruckListingCheck::Accepted) {
        dialogs.tell(TruckListingRefusal(check));
        return;
    }
    cboTrucks_List->addItem(TrimBlanks(entry));
    // Clearing by code emits no textEdited, so cboTrucks_Change and its caution don't run here.
    cboTrucks_Text->clear();
}

void frmTrucks::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        DoExit();
    } else if (KeyCode == vk::Delete && cboTrucks->isAncestorOf(QApplication::focusWidget()) &&
               !cboTrucks_List->selectedItems().isEmpty()) {
        KeyCode = 0;
        // takeItem hands ownership of the item to the caller, so it has to be deleted here.
        delete cboTrucks_List->takeItem(cboTrucks_List->row(cboTrucks_List->selectedItems().first()));
        // Removing a row can move the selection to a neighbour; without this, a second Delete
        // could remove a truck the user never picked.
        cboTrucks_List->clearSelection();
    }
}

// The window closes only after a successful save or when the file was unreadable. A failed write
// is reported and leaves the window open with its entries.
void frmTrucks::DoExit()
{
    if (unreadable_) {
        Unload();
        return;
    }
    TruckListContent content;
    for (int i = 1; i <= TruckListContent::NamedTypes; ++i)
        content.typeNames[size_t(i - 1)] = txtType[i]->text();
    content.listings = listings();
    // A caution only, the save goes ahead: 3 trucks for 5 technicians brings it up, while 5 trucks
    // or an empty list do not.
    const int techCount = station_.techs.TechCount;
    if (!content.listings.isEmpty() && content.listings.size() < techCount)
        station_.env.dialogs->tell(FewTrucksCaution(techCount, int(content.listings.size())), Icon::Information,
                                   QString::fromLatin1(FewTrucksCautionTitle));
    try {
        SaveTruckList(station_, content);
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, station_.paths.TrucksPath, error);
        return;
    }
    Unload();
}

// The size is passed here because the constructor places the controls but sets no size for the
// form.
frmTrucks& ShowTrucks(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmTrucks>(main, station, frmTrucks::FormWidth, frmTrucks::FormHeight);
}

} // namespace wf
