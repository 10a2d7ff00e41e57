// The parts ordering window's keys and mouse: the options menu's choices, the tables of
// the current and the archived file, the clicks on a line, and the step back of Esc.
#include "parts/ui/frmprtsprcs.h"

#include "core/catalogue.h"
#include "core/station.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <cmath>

namespace wf {

namespace {

const QString ArchiveOnly = QStringLiteral("Sorry, the ArchiveFile is for viewing only.  No actions are allowed");

// The digit a key stands for: the top row or the keypad; -1 for any other key.
int digitOfKey(int KeyCode)
{
    // The ten digit keys have consecutive codes, so subtracting the first gives the digit. The
    // keypad has its own run of codes.
    if (KeyCode >= vk::key0 && KeyCode <= vk::key0 + 9)
        return KeyCode - vk::key0;
    if (KeyCode >= vk::Numpad0 && KeyCode <= vk::Numpad0 + 9)
        return KeyCode - vk::Numpad0;
    return -1;
}

// The option of the archive menu a key chooses: its digit or letter; -1 for none.
int archiveOptionOfKey(int KeyCode)
{
    const int digit = digitOfKey(KeyCode);
    // Digits 4 to 7 have no archive option and give -1, while 8 and 9 are the customer and invoice
    // searches, the same as N and I.
    if (digit >= 0)
        return digit >= 4 && digit <= 7 ? -1 : digit;
    switch (KeyCode) {
    case vk::keyA + ('M' - 'A'): return 0;
    case vk::keyA + ('F' - 'A'): return 1;
    case vk::keyA + ('D' - 'A'): return 2;
    case vk::keyA + ('L' - 'A'): return 3;
    case vk::keyA + ('N' - 'A'): return 8;
    case vk::keyA + ('I' - 'A'): return 9;
    default: return -1;
    }
}

// The view a key of the current file's table chooses.
std::optional<int> viewOfKey(int KeyCode)
{
    // A digit is the view number itself, while a letter is looked up by ViewOfKey. Other keys give
    // no value, so the caller leaves them alone.
    if (const int digit = digitOfKey(KeyCode); digit >= 0)
        return digit;
    if (KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25)
        return ViewOfKey(QChar(KeyCode));
    return std::nullopt;
}

} // namespace

// Turns the Qt event into the button numbers and twips that Form_MouseDown expects: 1 left, 2
// right, 4 middle. A further button counts as left.
void frmPrtsPrcs::mousePressEvent(QMouseEvent* event)
{
    Form_MouseDown(event->button() == Qt::RightButton ? 2 : event->button() == Qt::MiddleButton ? 4 : 1,
                   shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

// Offers a key to its takers in a fixed order: global keys, a running search, paging, then the
// table of the file in view. A taker sets KeyCode to 0, which also keeps the key from typing.
void frmPrtsPrcs::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == vk::F1)
        main_.LeaveFullFormMode();
    if (HandleGlobalKeys(this, KeyCode, Shift))
        return;
    // A running search takes every key.
    if (ArchiveSearchKey(KeyCode)) {
        KeyCode = 0;
        return;
    }
    // There is no return after the page turn, but KeyCode is 0 by then and matches nothing in the
    // tables below.
    if (KeyCode == vk::Prior || KeyCode == vk::Next) {
        const int step = KeyCode == vk::Prior ? -1 : 1;
        KeyCode = 0;
        TurnPage(step);
    }
    // True on the paths that go through DoExit, among others. The window may have been unloaded
    // there, so nothing of it is used afterwards.
    const bool endedEarly =
        FileMode == QLatin1String("Archive") ? archiveKeys(KeyCode, Shift) : currentKeys(KeyCode, Shift);
    if (endedEarly)
        return;
    if (main_.windowTitle().startsWith(QLatin1String("A L L ")) && FileMode == QLatin1String("Archive"))
        station_.env.dialogs->tell(
            QStringLiteral("In the 'Form_KeyDown' procedure, caught ourselves finishing with \"A L L . . .\" captioned "
                           "above, in spite of 'Archive' as the status."),
            Icon::Exclamation, QStringLiteral("DARN!"));
}

bool frmPrtsPrcs::archiveKeys(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        if (OptionsShown)
            DoExit();
        else
            ShowOptionsMenu();
        return true;
    }
    // While the search field is open, letters and digits are text for it and not menu choices.
    if (txtFind->isVisible())
        return false;
    const int option = archiveOptionOfKey(KeyCode);
    if (option < 0)
        return false;
    KeyCode = 0;
    // Caption and view are set before SearchArchive, which takes no argument saying what to look
    // for.
    const auto search = [this](int view, const QString& caption) {
        setMainCaption(caption);
        ViewMode = view;
        SearchArchive();
    };
    switch (option) {
    case 0:
        search(partsview::FindPartNumber,
               QStringLiteral("Search for a part number (any portion as wanting to match, beginning from left)"));
        break;
    case 8:
        search(partsview::FindCustomer,
               QStringLiteral("Search for a customer name (any portion as wanting to match, beginning from left)"));
        break;
    case 9:
        search(partsview::FindInvoice,
               QStringLiteral("Search for an invoice number (any portion as wanting to match, beginning from left)"));
        break;
    default:
        // First, middle or last page. With 9 pages the middle is 9 / 2 = 4; with one page the
        // division gives 0 and the lower bound makes it 1.
        CurrentPage = option == 1 ? 1 : option == 2 ? std::max(1, PageCount / 2) : PageCount;
        ShowArchivePage();
        break;
    }
    return false;
}

bool frmPrtsPrcs::currentKeys(int& KeyCode, int Shift)
{
    const bool open = editRowShowing();
    const bool ctrl = (Shift & CtrlMask) != 0;
    const bool alt = (Shift & AltMask) != 0;
    DialogHost& dialogs = *station_.env.dialogs;
    // Pending marks take over the keyboard. While lines are marked for fax, and failing that for
    // labels, Return and Esc act on the marks, and the view keys below are not reached.
    if (FaxCount > 0) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            if (open && ctrl)
                designateOpenLine();
            else
                PrintFaxSheet();
        } else if (KeyCode == KeyCodeP) {
            PrintFaxSheet();  // the letter still reaches a box that has the focus
        } else if (KeyCode == vk::Escape) {
            KeyCode = 0;
            // With a row open, Esc closes the row first and the fax marks stay. The question about
            // dropping them comes when no row is open.
            if (open) {
                DoExit();
                return true;
            }
            if (dialogs.message(QStringLiteral("Do you wish to un-designate items marked for faxing?"),
                                Buttons::YesNoCancel) == Answer::Yes) {
                // The count, the marks, the vendor and the person belong together and are cleared
                // as one. No and Cancel both keep them.
                FaxCount = 0;
                FaxMarks.fill(false);
                FaxVendor.clear();
                FaxWhom.clear();
                ShowPage();
            }
        }
        return false;
    }
    if (LabelCount >= 1) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            PrintLabels();
        } else if (KeyCode == vk::Escape) {
            KeyCode = 0;
            if (dialogs.message(QStringLiteral("Do you wish to un-designate items marked for labels?"),
                                Buttons::YesNoCancel) == Answer::Yes) {
                LabelCount = 0;
                LabelMarks.fill(false);
                ShowPage();
            }
        }
        return false;
    }
    if (KeyCode == vk::Return && open && alt) {
        KeyCode = 0;
        // Lines are numbered from 1 and marks from 0. A line already marked is passed over so that
        // LabelCount stays equal to the number of marks.
        if (CurrentLine >= 1 && CurrentLine <= LabelMarks.size() && !LabelMarks[CurrentLine - 1]) {
            LabelMarks[CurrentLine - 1] = true;
            ++LabelCount;
        }
        ShowPage();
        return false;
    }
    if (KeyCode == vk::Return && open && ctrl) {
        KeyCode = 0;
        designateOpenLine();
        return true;
    }
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        DoExit();
        return true;
    }
    // With no row open, Up opens the top line of the page and Down the bottom one. On a page that
    // is not full, SetPageLine pulls the latter back to the last line there is.
    if ((KeyCode == vk::Up || KeyCode == vk::Down) && !open) {
        const int pageLine = KeyCode == vk::Up ? 0 : LinesPerPage - 1;
        KeyCode = 0;
        if (LineCount() == 0 || OptionsShown)
            Sound::Beep();
        else if (EditChanged && EditRowPage > 0)
            tellEditRowLeftOpen();
        else
            openRowOnPageLine(pageLine);
        return true;
    }
    if (open || txtFind->isVisible())
        return false;
    if (const std::optional<int> view = viewOfKey(KeyCode)) {
        KeyCode = 0;
        // Changes are recorded while the old list still stands. If that fails, the view stays as
        // it was.
        if (!settleRow())
            return false;
        ViewMode = *view;
        setMainCaption(ViewCaption());
        StartView();
    }
    return false;
}

void frmPrtsPrcs::designateOpenLine()
{
    // The order matters: a line that cannot be designated is not recorded, and if either step
    // fails the row stays open with its contents.
    if (!DesignateForFax() || !RecordEditRow(CurrentLine))
        return;
    HideEditRow();
    ShowPage();
    setFocus();
}

void frmPrtsPrcs::openRowOnPageLine(int pageLine)
{
    // SetPageLine comes first because it sets both CurrentLine, which is loaded, and PageLine,
    // which places the boxes.
    SetPageLine(pageLine);
    LoadEditRow(CurrentLine);
    PlaceEditRow();
    ShowEditRow();
    txtRef->setFocus();
}

void frmPrtsPrcs::tellEditRowLeftOpen()
{
    station_.env.dialogs->tell(QStringLiteral("Sorry, you left the Edit Box open, with changes, on page ") +
                               QString::number(EditRowPage) +
                               QStringLiteral(".  You must go back there and close it before opening it here."));
}

// Records unsaved changes before the list or the line changes, whether the row is visible or was
// left open on another page. False means the recording failed and the caller must stop.
bool frmPrtsPrcs::settleRow()
{
    const bool hidden = !editRowShowing() && EditRowPage > 0;
    // EditRowLine is used and not CurrentLine, which may have moved on since the row was opened.
    if ((editRowShowing() || hidden) && EditChanged && !RecordEditRow(EditRowLine))
        return false;
    EditRowPage = 0;
    return true;
}

void frmPrtsPrcs::SetPageLine(int position)
{
    // Kept so that a refused click can go back to the line it came from.
    PreviousPageLine = PageLine;
    PreviousLine = CurrentLine;
    PageLine = position;
    CurrentLine = position + 1 + LinesPerPage * (CurrentPage - 1);
    if (CurrentLine > LineCount()) {
        PageLine -= CurrentLine - LineCount();
        CurrentLine = LineCount();
    }
}

void frmPrtsPrcs::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (OptionsShown) {
        if (X <= 6000 || X >= 11000)
            return;
        for (int n = 0; n <= 9; ++n) {
            const double top = OptionLineTop[size_t(n)];
            // A click on a menu line is passed on as its digit key, so mouse and keyboard share
            // one path. A top of 0 marks an option without a place on the menu.
            if (top > 0 && Y > top && Y < top + 290) {
                int KeyCode = vk::key0 + n;
                Form_KeyDown(KeyCode, 0);
                return;
            }
        }
        return;
    }
    if (FileMode == QLatin1String("Archive")) {
        Sound::Beep();
        dialogs.tell(ArchiveOnly);
        return;
    }
    if (LineCount() == 0) {
        Sound::Beep();
        return;
    }
    // A click above the list would give a negative position and one below it too large a one; both
    // are held to the page's first or last line.
    const int position = std::clamp(int(std::floor((Y - ListTop) / LineHeight)), 0, LinesPerPage - 1);
    const int held = Shift & (ShiftMask | CtrlMask | AltMask);
    const bool left = Button == 1;
    const bool right = Button == 2;
    if (held == 0 && left) {
        SetPageLine(position);
        if (editRowShowing()) {
            MoveEditRow();
        } else if (EditChanged && EditRowPage > 0) {
            // The line has already been moved by now, so after the refusal it is set back.
            tellEditRowLeftOpen();
            SetPageLine(PreviousPageLine);
        } else {
            LoadEditRow(CurrentLine);
            PlaceEditRow();
            ShowEditRow();
            txtRef->setFocus();
        }
        return;
    }
    // A right click acts by column: from 5800 on, about where the inquiry columns begin, it offers
    // a new inquiry; to the left it shows the parent request.
    const bool rebuilds = (held == 0 && right && X >= 5800) || (held == ShiftMask && (left || right));
    const bool acts = rebuilds || (held == 0 && right) || held == CtrlMask || held == AltMask;
    // The modifiers are compared exactly, so a combination such as Ctrl with Shift only moves the
    // current line.
    if (!acts) {
        SetPageLine(position);
        return;
    }
    // The row's edits are kept before the line is acted on; a list rebuilt under it
    // would leave it over another line, so it closes then.
    if (!settleRow())
        return;
    SetPageLine(position);
    if (rebuilds && editRowShowing())
        HideEditRow();
    if (held == 0 && right && X >= 5800) {
        if (dialogs.message(QStringLiteral("Do you wish to create a new Inquiry/Order for this item?"),
                            Buttons::OkCancel) == Answer::Ok)
            AddInquiryBox();
    } else if (held == 0 && right) {
        LoadEditRow(CurrentLine);
        PlaceEditRow();
        ShowParentRequest();
    } else if (held == ShiftMask && left) {
        if (dialogs.message(QStringLiteral("Do you wish to archive overall Request that pertains here?"),
                            Buttons::OkCancel) == Answer::Ok)
            MarkRequestForArchive();
    } else if (held == ShiftMask && right) {
        if (dialogs.message(QStringLiteral("Do you wish to delete this item?"), Buttons::OkCancel) == Answer::Ok)
            DeleteInquiryBox();
    } else if (held == CtrlMask) {
        LoadEditRow(CurrentLine);
        // The marks must reach as far as the list before they are indexed by line.
        FaxMarks.resize(std::max(FaxMarks.size(), Lines.size()), false);
        if (!FaxMarks[CurrentLine - 1]) {
            DesignateForFax();
        } else {
            FaxMarks[CurrentLine - 1] = false;
            --FaxCount;
            ShowPage();
        }
    } else if (held == AltMask) {
        LabelMarks.resize(Lines.size(), false);
        LabelMarks[CurrentLine - 1] = !LabelMarks[CurrentLine - 1];
        // The count follows the flag just switched, up when set and down when cleared.
        LabelCount += LabelMarks[CurrentLine - 1] ? 1 : -1;
        ShowPage();
    }
}

// Takes one step back per call: first a request window opened from here, then the open edit row,
// then the list or search to the options menu, and from the menu out of the window.
void frmPrtsPrcs::DoExit()
{
    if (RequestShownFromHere)
        if (Form* request = Form::findLoaded(QStringLiteral("frmPrtsRqst")); request && request->isVisible()) {
            request->Unload();
            return;
        }
    if (editRowShowing()) {
        if (EditChanged) {
            QCoreApplication::processEvents();
            // If recording fails, the row stays open and the step back is not taken.
            if (!RecordEditRow(CurrentLine))
                return;
        }
        HideEditRow();
        tellFailure(station_.paths.PrtsRqstPath, [&] {
            // The catalogue is held open just while the closed line is drawn again from its stored
            // data; the rest of the page is left as it is.
            PartsCatalogOpen open(station_.catalogue);
            DrawListLine(*canvas_, CurrentLine, ListTop + 70 + double(LineHeight) * PageLine);
        });
        update();
        setFocus();
        return;
    }
    if (!OptionsShown || txtFind->isVisible()) {
        if (!settleRow())
            return;
        ShowOptionsMenu();
        return;
    }
    // Unload comes last because the lines before it still use members of the window.
    Hide();
    main_.LeaveFullFormMode();
    main_.setWindowTitle(main_.ZeriDudideMode() ? QStringLiteral("Wrenfield, ZeriDudide Mode")
                                                : QStringLiteral("Wrenfield"));
    Unload();
}

} // namespace wf
