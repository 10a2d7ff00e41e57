/*
 * Keeps a list of street matches under a call sheet's address box and puts the chosen line into
 * the sheet. Filling the list places it under the customer or location address box, and that
 * position later tells which group of boxes an insertion writes to. Enter, a left click and a
 * right click all end in the same click routine, which checks the house number, writes the address
 * and city boxes and hides the list. FullAddressRequested carries the choice between a short and a
 * full mailing address from the key or mouse event to the insertion, and is cleared afterwards.
 * Handlers are attached only to windows that exist when the installation runs, and all of them
 * share one set of street files.
 */
#include "callsheets/ui/streetmatchlist.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/streetinsertion.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/textbox.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/streets.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/maintimercontrol.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextCursor>

#include <memory>

namespace wf {

namespace {

// The list serves the location block when its top edge is this far down or lower.
constexpr int LocationListTop = 1500;

DialogHost& streetDialogs(frmCallSheet& w)
{
    return *w.windowSet().station().env.dialogs;
}

void tellStreetReadFailure(frmCallSheet& w, const FileError& error)
{
    streetDialogs(w).tell(QStringLiteral("The street insertion could not read '%1' (%2).")
                              .arg(error.fileName(), error.description()));
}

void hideStreetList(frmCallSheet& w)
{
    w.lstStreets->hide();
    w.lstStreets->clear();
}

// The list hangs from 60 twips above the bottom of the address box it serves.
void placeUnder(frmCallSheet& w, int box)
{
    const QRect r = w.txtBox[box]->geometry();
    w.lstStreets->move(w.lstStreets->x(), r.y() + r.height() - twipsToPixels(60));
}

void caretToEnd(TextBox* box)
{
    // textCursor returns a copy, so the moved cursor has to be set back into the box to take
    // effect.
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

// Asks about a house number outside the blocks' range; true when the insertion
// may go on.
bool rangeAccepted(frmCallSheet& w, const QString& number, qint32 low, qint32 high)
{
    // A number that cannot be converted is measured as 0. No and Cancel count alike in the
    // questions below: only Yes lets the insertion go on, and a distance that needs the second
    // warning takes two of them.
    const double distance = RangeDistance(ConvertToNumber(number).value_or(0), low, high);
    DialogHost& dialogs = streetDialogs(w);
    switch (RangeQuestionFor(distance)) {
    case RangeQuestion::None: return true;
    case RangeQuestion::Caution:
        return dialogs.message(CautionText(number, low, high), Buttons::YesNoCancel, Icon::None, CautionTitle)
               == Answer::Yes;
    case RangeQuestion::Warning:
        if (dialogs.message(WarningText(number, low, high), Buttons::YesNoCancel, Icon::None, WarningTitle, 1)
            != Answer::Yes)
            return false;
        if (!NeedsSecondWarning(distance))
            return true;
        return dialogs.message(SecondWarningText(distance), Buttons::YesNoCancel, Icon::None, SecondWarningTitle, 1)
               == Answer::Yes;
    }
    // Reached only by a value outside the cases above; the insertion then stops.
    return false;
}

// The block check of the house number. False when the insertion stops; grid may be
// honed, and notice receives the word of the heading notice to show.
bool checkHouseNumber(frmCallSheet& w, StreetFiles& files, const StreetMatchLineParts& line, const QString& houseWord,
                      QString& grid, QString& notice)
{
    // Without an address-block file there is no range to hold the number to, and so
    // no test of the number either.
    if (w.windowSet().DemoRunning() || !files.open(StreetFile::Blocks))
        return true;
    // The check uses the number taken from the first word of the address box. Text that yields
    // none stops the insertion before a box is changed.
    const std::optional<QString> number = HouseNumberToCheck(houseWord);
    if (!number) {
        streetDialogs(w).tell(NotNumericHouseNumberText);
        return false;
    }
    qint32 low = 0;
    qint32 high = 0;
    const QString result = CheckAddressBlockRange(files, line.street, line.zip, *number, grid, low, high);
    // A street missing from the block file is no obstacle: the insertion goes on with the grid of
    // the chosen line and without a notice.
    if (result == QLatin1String("StreetNotFound"))
        return true;
    if (result == QLatin1String("RangeNotFound"))
        return rangeAccepted(w, *number, low, high);
    // Any other result is a grid. It replaces the line's grid only in a short address; a full
    // mailing address carries no grid, so there the number simply counts as confirmed.
    if (w.FullAddressRequested || result == grid) {
        notice = AddressConfirmedWord;
    } else {
        grid = result;
        notice = GridHonedWord;
    }
    return true;
}

void insertLine(frmCallSheet& w, StreetFiles& files, const QString& text)
{
    CallsheetWindowSet& windows = w.windowSet();
    Station& station = windows.station();
    const StreetMatchLineParts line = ReadStreetMatchLine(text);
    const QString cityText = TrimBlanks(GetCityNameForInitials(files, line.initials));
    const QString cityName = CityNameOfCityText(cityText);
    const bool location = StreetListServesLocation(w);
    // The address, city and telephone boxes follow one another: 6, 7 and 8 for the location, 1, 2
    // and 3 otherwise.
    const int addressBox = location ? 6 : 1;
    TextBox* address = w.txtBox[addressBox];
    TextBox* city = w.txtBox[addressBox + 1];
    TextBox* telephone = w.txtBox[addressBox + 2];
    // Read before the box is overwritten, since the new address text is built from this word and
    // the street.
    const QString houseWord = GetFirstWord(address->text());

    QString grid = line.grid;
    QString notice;
    // A refusal leaves the boxes as they were and the list open, so another line can be chosen.
    if (!checkHouseNumber(w, files, line, houseWord, grid, notice))
        return;
    if (!notice.isEmpty()) {
        if (MainTimerControl* timers = MainTimersOf(station))
            timers->ShowStreetInsertionNotice((location ? QStringLiteral("Label2 ") : QStringLiteral("Label1 "))
                                              + notice);
    }

    const bool hasZip = HasZip(line.zip);
    QString addressText;
    QString cityBoxText;
    if (w.FullAddressRequested) {
        // A mailing address cannot do without a city, so this stops with nothing written. A
        // missing ZIP is only told, and the insertion goes on.
        if (cityName.isEmpty()) {
            streetDialogs(w).message(NoCityForMailingAddressText, Buttons::Ok, Icon::None, SorryTitle);
            return;
        }
        if (!hasZip)
            streetDialogs(w).message(NoZipForMailingAddressText, Buttons::Ok, Icon::None, SorryTitle);
        const QString stateName = GetStateName(files, StateCodeOfCityText(cityText));
        addressText = (houseWord + QLatin1Char(' ') + line.street).left(StreetAddressWidth);
        cityBoxText = MailingCityBoxText(cityName, stateName, line.zip);
    } else {
        addressText = StreetAddressWithGrid(houseWord, line.street, grid);
        cityBoxText = TrimBlanks(StreetCityBoxText(cityText, line.zip, station.local.FullAddressInsertions,
                                                   station.map.StreetInsertionMode != 0));
    }

    // The flag marks the two writes as the program's own, so the edit is recorded explicitly
    // afterwards.
    windows.page.CallsheetsLoading = true;
    address->setText(addressText);
    city->setText(cityBoxText);
    windows.page.CallsheetsLoading = false;
    windows.page.CallsheetEdited = true;
    city->setFocus();
    // The focus moves on to the telephone box only when the city box needs no more typing: a full
    // address must have its ZIP, a short one its city name. Otherwise the caret waits at the end
    // of the city text.
    const bool onToTelephone = w.FullAddressRequested ? hasZip : !cityName.isEmpty();
    if (onToTelephone)
        telephone->setFocus();
    else
        caretToEnd(city);

    QApplication::processEvents();
    if (windows.actions.DbaseCheck)
        windows.actions.DbaseCheck(w, AddressIndexFile, address->text(), false);

    const StreetCityAndGrid found =
        FindStreetCityAndGrid(files, line.street, line.zip, windows.actions.ZoneForZip);
    // The suffix is added to what the city box holds now, not to the text built earlier, because
    // events and the database check have run in between.
    if (!found.ZoneSuffix.isEmpty()) {
        windows.page.CallsheetsLoading = true;
        city->setText(TrimBlanks(city->text()) + found.ZoneSuffix);
        windows.page.CallsheetsLoading = false;
        // Setting the text again moved the caret, so it goes back to the end when the user is
        // still to type here.
        if (!onToTelephone)
            caretToEnd(city);
    }
    hideStreetList(w);
}

void lstStreets_KeyDown(frmCallSheet& w, int& KeyCode, int Shift)
{
    // KeyCode is left as it is, so that the key press that follows does the insertion; only the
    // Shift state is noted here for it.
    if (KeyCode == vk::Return) {
        w.FullAddressRequested = (Shift & ShiftMask) != 0;
        return;
    }
    if (KeyCode == vk::Up || KeyCode == vk::Down)
        w.ListArrowNavigation = true;
    // Down in a list given the focus with no line chosen yet (as the demonstration
    // gives it) chooses the first line.
    if (KeyCode == vk::Down && w.lstStreets->selectedItems().isEmpty() && w.lstStreets->count() > 0) {
        KeyCode = 0;
        w.lstStreets->setCurrentRow(0);
        return;
    }
    // Up on the first line, or with no current line, leaves the list. The address box takes the
    // focus before the list hides, so that Qt does not pick the next widget itself.
    if (KeyCode == vk::Up && w.lstStreets->currentRow() <= 0) {
        KeyCode = 0;
        w.txtBox[StreetListServesLocation(w) ? 6 : 1]->setFocus();
        hideStreetList(w);
    }
}

void lstStreets_KeyPress(frmCallSheet& w, StreetFiles& files, int& KeyAscii)
{
    if (KeyAscii != EnterMarker)
        return;
    KeyAscii = 0;
    // Without a chosen line, the request that Shift with Enter may have set is dropped, or it
    // would turn a later insertion into a full address.
    if (w.lstStreets->currentRow() < 0 || w.lstStreets->selectedItems().isEmpty()) {
        w.FullAddressRequested = false;
        return;
    }
    lstStreets_Click(w, files);
}

// A press on the list keeps it open while the address box loses the focus; the
// right button asks for the full mailing address of the line under the pointer.
void lstStreets_MouseDown(frmCallSheet& w, StreetFiles& files, int Button, double X, double Y, int& pressedRow)
{
    w.GoingToPickList = true;
    const QModelIndex under = w.lstStreets->indexAt(QPoint(twipsToPixels(X), twipsToPixels(Y)));
    pressedRow = under.isValid() ? under.row() : -1;
    if (Button != 2 || !under.isValid())
        return;
    {
        // The row is selected with the list's signals blocked, so the selection itself sets
        // nothing off; the insertion is called explicitly below.
        const QSignalBlocker quiet(w.lstStreets);
        w.lstStreets->setCurrentRow(under.row());
    }
    w.FullAddressRequested = true;
    lstStreets_Click(w, files);
    // The press has already done the insertion, so a click that follows must find no row to
    // insert.
    pressedRow = -1;
}

void installStreetList(frmCallSheet& w, const std::shared_ptr<StreetFiles>& files)
{
    w.lstStreets->setContextMenuPolicy(Qt::NoContextMenu);
    ControlEvents& list = w.on(w.lstStreets);
    list.keyDown = [&w](int& KeyCode, int Shift) { lstStreets_KeyDown(w, KeyCode, Shift); };
    list.keyPress = [&w, files](int& KeyAscii) { lstStreets_KeyPress(w, *files, KeyAscii); };
    // Shared by the two mouse handlers: the press stores its row and the click takes it, so the
    // line inserted is the one that was pressed.
    auto pressedRow = std::make_shared<int>(-1);
    // In a Qt item view the mouse events arrive at the viewport, while the keys go to the list
    // itself.
    ControlEvents& lines = w.on(w.lstStreets->viewport());
    lines.mouseDown = [&w, files, pressedRow](int Button, int, double X, double Y) {
        lstStreets_MouseDown(w, *files, Button, X, Y, *pressedRow);
    };
    lines.click = [&w, files, pressedRow] {
        const int row = *pressedRow;
        *pressedRow = -1;
        // The list may have been refilled or emptied since the press, so the stored row is checked
        // against the present count.
        if (row < 0 || row >= w.lstStreets->count())
            return;
        {
            const QSignalBlocker quiet(w.lstStreets);
            w.lstStreets->setCurrentRow(row);
        }
        w.FullAddressRequested = false;
        lstStreets_Click(w, *files);
    };
}

} // namespace

bool StreetListServesLocation(const frmCallSheet& w)
{
    return pixelsToTwips(w.lstStreets->y()) >= LocationListTop;
}

void FillStreetMatchList(frmCallSheet& w, StreetFiles& files, const QString& streetKey)
{
    w.StreetKey = streetKey;
    StreetMatches matches;
    try {
        if (const RecordSource* list = files.streetList())
            matches = FindStreetMatches(*list, streetKey);
    } catch (const FileError& error) {
        // The old matches go before the message appears, as they belong to an earlier key.
        hideStreetList(w);
        tellStreetReadFailure(w, error);
        return;
    }
    w.FirstStreetMatch = matches.first;
    w.LastStreetMatch = matches.last;
    w.StreetMatchCount = matches.lines.isEmpty() ? 0 : matches.count;
    if (matches.lines.isEmpty()) {
        hideStreetList(w);
        return;
    }
    // With another box last in focus the list stays where it was, and an insertion serves the
    // block of that earlier position.
    if (w.LastFocusedBox == 1 || w.LastFocusedBox == 6)
        placeUnder(w, w.LastFocusedBox);
    {
        const QSignalBlocker quiet(w.lstStreets);
        w.lstStreets->clear();
        w.lstStreets->addItems(matches.lines);
    }
    w.lstStreets->show();
    w.lstStreets->raise();
}

void lstStreets_Click(frmCallSheet& w, StreetFiles& files)
{
    const int row = w.lstStreets->currentRow();
    if (row < 0) {
        w.FullAddressRequested = false;
        return;
    }
    const QString text = w.lstStreets->item(row)->text();
    // This line is a remark, not a street: it beeps and the list stays open.
    if (text == TooManyStreetsLine) {
        w.FullAddressRequested = false;
        Sound::Beep();
        return;
    }
    try {
        insertLine(w, files, text);
    } catch (const FileError& error) {
        // An error may leave the insertion while the flag is set. Left on, it would make the
        // sheet's status options ignore clicks.
        w.windowSet().page.CallsheetsLoading = false;
        tellStreetReadFailure(w, error);
    }
    w.FullAddressRequested = false;
}

void InstallStreetInsertion(CallsheetWindowSet& windows)
{
    // The handlers hold shared ownership, which keeps the files object alive after this function
    // returns.
    auto files = std::make_shared<StationStreetFiles>(windows.station());
    windows.actions.FillStreetMatchList = [files](frmCallSheet& w, const QString& street) {
        FillStreetMatchList(w, *files, street);
    };
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (frmCallSheet* w = windows.window(k))
            installStreetList(*w, files);
}

} // namespace wf
