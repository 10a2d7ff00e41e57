/*
 * Lets the user queue new streets, sort them into the street list, and change the city attached to
 * a zip code, from one child window of the main window. The flag entryMode_ decides what keys do:
 * outside entry mode letters start the actions, inside it Enter records the typed street. A
 * recorded street goes to the additions file and reaches the list proper through the sort-in,
 * which is also offered at startup when the list is found out of order. A city change replaces the
 * list file, so the station's open street list files are closed before it and opened again
 * afterwards.
 */
#include "customers/ui/frmstreetlist.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "customers/grid.h"
#include "customers/streetmaintenance.h"
#include "files/streets.h"
#include "customers/streetsortin.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "shell/globalkeys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

namespace wf {

namespace {

const QString StreetListCaption = QStringLiteral("StreetList");
const QString HeaderLine =
    QStringLiteral("Street name                                        Zip           Cty      GridRef");
const QString EntryHint = QStringLiteral(
    "When done typing in the new street name info, just hit enter to add it into your street list.  ");
const QString AlternativeAdvice = QStringLiteral(
    "While you are permitted to add entries to your StreetList directly from this form, you should know there is an "
    "alternative method that involves much less effort.  Instead of making an affirmative effort to add streets "
    "here, you can simply wait until each particular need arises.  Specifically, if you're needing to enter a street "
    "into your Callsheet that's not in the list, simply type the entire name in manually.  Lookup its grid reference "
    "in your map book, and type that in too (enclosed in brackets, just as it would appear if inserted for you).  "
    "Then, when you create a job from the Callsheet, Wrenfield will ask if you want the street name added to your "
    "permanent list.  If so, it will do most of the work for you, and in this manner you can add-in any missing or "
    "new streets gradually, as each particular need arises.");
const QString NoStreetName = QStringLiteral("You must enter a street name before attempting to record");
const QString BadGrid = QStringLiteral(
    "You must enter an appropriately formatted GridReference before saving any street info.  This is the same format "
    "as seen in each of your provided street references, and as is printed on your invoices therefrom.");
const QString SortInReminder = QStringLiteral(
    "Don't forget, to make use of this added street, you'll need to run the 'Sort-in additions' routine.");
const QString CityChangeExplanation = QStringLiteral(
    "This routine allows you to change the city name, for all street entries having a given zip code (or to add a "
    "city name that did not previously exist).  After running it, the system will prompt you to update files at each "
    "of the other Wrenfield stations too (since each uses its own local copy of this file).  This will take just a "
    "little work, particularly since you must terminate Wrenfield operation on each of these other stations before "
    "you'll be allowed (by Windows) to copy the revised StreetList onto them.  Do you wish to proceed?");
const QString ZipPrompt = QStringLiteral("Enter the zip code that needs a different city name attached");
const QString BadZip = QStringLiteral("That's not a valid zip code");
const QString InitialsPrompt = QStringLiteral(
    "Enter initials (two or three characters) for the city that will now be connected with this zip code");
const QString BadInitials = QStringLiteral("Not a valid initial set");
const QString CityNamePrompt = QStringLiteral(
    "Enter the full name for this city, including comma and state abbreviation (i.e., do it like 'PANAMA CITY, FL'");
const QString BadCityName = QStringLiteral(
    "You must have a city name, followed by a comma, a space, then the two-digit initials for the state it's in.");

// Letter codes run consecutively from A, so C is A plus 2 and S is A plus 18. They match the
// initial letters of the three action captions.
constexpr int KeyA = vk::keyA, KeyC = vk::keyA + 2, KeyS = vk::keyA + 18;
constexpr int ButtonLeft = 5940;
constexpr int ButtonWidth = 1620;
constexpr int ButtonHeight = 510;
// Tops in twips: the first button ends at 360 + 510 = 870 and the next begins at 1140, so the gap
// between buttons is 270.
constexpr int ButtonTops[4] = {360, 1140, 1920, 2700};
constexpr int HeaderTop = 120;
constexpr int BoxTop = 420;
constexpr int BoxHeight = 315;
// Left edge and width are in twips; maxLength is the number of characters the box accepts.
struct EntryBoxPlace {
    int left, width, maxLength;
};
// Name, zip, city initials and grid reference, in the order buildControls creates the boxes. The
// gaps are 60 twips (120 + 3000 = 3120, next box at 3180), and the last box ends at 4680 + 1080 =
// 5760, exactly where the coloured band behind the buttons starts. Widening a box therefore means
// moving those after it and the band.
constexpr EntryBoxPlace EntryBoxes[4] = {{120, 3000, 30}, {3180, 780, 5}, {4020, 600, 3}, {4680, 1080, 9}};

// The first number is the waiting additions, the second the size of the list itself, grouped in
// thousands, so 12345 reads 12,345. The path stands on a line of its own so that the user can find
// the file.
QString pendingText(qint64 count, qint64 listCount, const QString& addStrtsPath)
{
    return QStringLiteral("There are presently ") + QString::number(count) +
           QStringLiteral(" street names, entered for addition into your StreetList (which itself presently "
                          "contains ") +
           FormatNumber(double(listCount), QStringLiteral("##,###")) +
           QStringLiteral(
               " items).  These new items need to be sorted in before they'll be available for actual use.  You "
               "should run this sorting routine only from the drive that is designated as the FileServer, and as "
               "often as deemed beneficial in terms of making added streets available for use.  If you want to "
               "review this list of streets that is waiting addition, you may find it at ") +
           QStringLiteral("\r\n\r\n") + addStrtsPath + QStringLiteral("\r\n\r\n") +
           QStringLiteral("and load to any word processor.  When ready to sort-in to your main list, bear in mind "
                          "there's a bit of additional work in terms of updating other stations with the newly "
                          "sorted file, so you may not want to run it everyday.");
}

QString unknownInitialsText(const QString& initials)
{
    return QStringLiteral("There is no '") + initials +
           QStringLiteral("' in your current list of cities, so a street with these initials could never be found.  "
                          "Do you wish to add the city now ('Change/add CityNames')?");
}

// The matching count includes the changed ones: 40 matching and 25 changed means that 15 already
// carried these initials.
QString cityChangeReport(const CityChangeCounts& counts, const QString& zip, const QString& initials)
{
    return QStringLiteral("Found -") + QString::number(counts.matching) + QStringLiteral("- items matching zip code # ") +
           zip + QStringLiteral(".  Of these, -") + QString::number(counts.changed) +
           QStringLiteral("- were changed to indicate the city of '") + initials +
           QStringLiteral("' (others, if any, already indicated such city).");
}

} // namespace

frmStreetList::frmStreetList(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
{
    setObjectName(QStringLiteral("frmStreetList"));
    setCaption(StreetListCaption);
    // The font is set before the controls are built, because the buttons copy the window's font as
    // it then stands and change just its size.
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    setFont(font);
    buildControls();
    // With key preview on, the window's key handler sees a key before the focused control does;
    // Enter in an entry box and the letter keys depend on it.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // The character of a key the window took is typed nowhere: it would otherwise pass
    // on from the focused control to the window and act a second time.
    formEvents().keyPress = [this](int& KeyAscii) {
        // The mark is used up by one character. Form_KeyDown also clears it at the next key, so a
        // taken key that yields no character cannot swallow a later one.
        if (keyTaken_) {
            keyTaken_ = false;
            KeyAscii = 0;
        }
    };
}

void frmStreetList::buildControls()
{
    // Without the automatic fill the palette's Window colour would not be painted. That colour is
    // replaced by Base, the background colour of text fields.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);

    // The band is created before the buttons because sibling widgets stack in order of creation;
    // made later, it would cover them.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette band = Shape1->palette();
    band.setColor(QPalette::Window, QColor(0x80, 0xFF, 0xFF));
    Shape1->setPalette(band);
    placeTwips(Shape1, ButtonLeft - 180, 0, FormWidth - ButtonLeft + 180, FormHeight);

    const auto button = [this](const char* name, const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // The longest caption fills its button, as on the window's design.
        QFont small = font();
        small.setPointSizeF(7.5);
        b->setFont(small);
        placeTwips(b, ButtonLeft, top, ButtonWidth, ButtonHeight);
        return b;
    };
    // The ampersands give the buttons their Alt shortcuts; the bare letters A, C and S are handled
    // separately in Form_KeyDown.
    cmdAdd = button("cmdAdd", QStringLiteral("&AddNewStreet"), ButtonTops[0]);
    cmdSort = button("cmdSort", QStringLiteral("&Sort-in additions"), ButtonTops[1]);
    cmdChangeCity = button("cmdChangeCity", QStringLiteral("&Change/add CityNames"), ButtonTops[2]);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), ButtonTops[3]);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdSort, &QPushButton::clicked, this, [this] { cmdSort_Click(); });
    connect(cmdChangeCity, &QPushButton::clicked, this, [this] { cmdChangeCity_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // Pointers to the member pointers let one loop create the boxes and store them. The order here
    // must match both the names below and EntryBoxes, or a box would get another's place and
    // length limit.
    QLineEdit** boxes[4] = {&txtNm, &txtZip, &txtCty, &txtGrd};
    const char* names[4] = {"txtNm", "txtZip", "txtCty", "txtGrd"};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setMaxLength(EntryBoxes[i].maxLength);
        placeTwips(box, EntryBoxes[i].left, BoxTop, EntryBoxes[i].width, BoxHeight);
        // The boxes and the hint stay hidden until cmdAdd_Click turns entry mode on.
        box->hide();
        *boxes[i] = box;
    }
    Label1 = new QLabel(EntryHint, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label1, 120, BoxTop + BoxHeight + 240, 5400, 720);
    Label1->hide();
}

// Gives the column header while paintEvent draws it and an empty string otherwise, so the header's
// state can be read without looking at pixels.
QString frmStreetList::PrintedHeader() const
{
    return entryMode_ ? HeaderLine : QString();
}

void frmStreetList::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    if (!entryMode_)
        return;
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // drawText takes the baseline, not the top, so the font's ascent is added to put the top of
    // the letters at HeaderTop.
    painter.drawText(twipsToPixels(EntryBoxes[0].left), twipsToPixels(HeaderTop) + metrics.ascent(), HeaderLine);
}

// Called by ShowStreetList once for a new window, after it is shown; bringing an existing window
// forward does not repeat the message. With no additions waiting, nothing is said.
void frmStreetList::Form_Load()
{
    CenterForm(*this, static_cast<const Form*>(nullptr), 0);
    pending_ = PendingStreetAdditions(station_);
    if (pending_ > 0)
        station_.env.dialogs->tell(
            pendingText(pending_, StreetListRecordCount(station_), station_.paths.AddStrtsPath));
}

// A key the window acts on is set to 0 and marked in keyTaken_, so that neither the key nor its
// character goes on to the focused control. The shift state plays no part in the choice.
void frmStreetList::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    keyTaken_ = false;
    // In entry mode just Enter and Escape are taken. Letters must pass through, or a name
    // containing A, C or S could not be typed.
    if (entryMode_) {
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            keyTaken_ = true;
            AddStreetFromBoxes();
        } else if (KeyCode == vk::Escape) {
            KeyCode = 0;
            keyTaken_ = true;
            cmdExit_Click();
        }
        return;
    }
    // The code is copied because KeyCode is zeroed before the action is chosen from it.
    const int key = KeyCode;
    if (key != vk::Escape && key != KeyA && key != KeyC && key != KeyS)
        return;
    KeyCode = 0;
    keyTaken_ = true;
    if (key == vk::Escape)
        cmdExit_Click();
    else if (key == KeyA)
        cmdAdd_Click();
    else if (key == KeyC)
        cmdChangeCity_Click();
    else
        cmdSort_Click();
}

// The advice is told at each use, before anything changes on the window. Text left in the boxes by
// an earlier, unfinished entry shows again, since leaving entry mode hides the boxes without
// clearing them.
void frmStreetList::cmdAdd_Click()
{
    station_.env.dialogs->tell(AlternativeAdvice);
    entryMode_ = true;
    // The header is painted rather than held in a label, so a repaint is needed for it to appear.
    update();
    for (QLineEdit* box : {txtNm, txtZip, txtCty, txtGrd})
        box->show();
    Label1->show();
    txtNm->setFocus();
}

void frmStreetList::HideStreetEntryBoxes()
{
    // The focus goes back to the buttons, so the window's keys reach it again.
    cmdAdd->setFocus();
    for (QLineEdit* box : {txtNm, txtZip, txtCty, txtGrd})
        box->hide();
    Label1->hide();
    // From here letter keys start actions again, and the repaint removes the header.
    entryMode_ = false;
    update();
}

// Checks the name, grid reference, zip and city in that order and stops at the first that fails,
// leaving the typed text in place for correction. The street is written to the additions file once
// all four pass.
void frmStreetList::AddStreetFromBoxes()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // A name of blanks alone counts as missing.
    if (TrimBlanks(txtNm->text()).isEmpty()) {
        dialogs.tell(NoStreetName);
        return;
    }
    QString page, middle, last;
    GridReport report(dialogs);
    // The split fills the three parts of the reference; an empty page part is what marks the
    // reference as unusable below.
    SplitGridReference(txtGrd->text(), station_.map.GridFormat, page, middle, last, report);
    if (page.isEmpty()) {
        dialogs.tell(BadGrid);
        txtGrd->setFocus();
        return;
    }
    // A street is found by its zip and shown with its city: one with a zip other than
    // five digits, or with initials the city list lacks, could never be used.
    if (!IsFiveDigitZip(txtZip->text())) {
        dialogs.tell(BadZip);
        txtZip->setFocus();
        return;
    }
    try {
        // Unknown initials never lead to a write. If the user goes on to the city routine, this
        // entry still ends here with its text kept, and Enter must be pressed again to record it;
        // if the user declines, the focus returns to the initials.
        if (!FindCityByInitials(station_, txtCty->text())) {
            if (!offerCityChange(txtCty->text()))
                txtCty->setFocus();
            return;
        }
        AppendStreetAddition(station_, MakeStreetAddition(txtNm->text(), txtZip->text(), txtCty->text(), page,
                                                          middle, last));
    } catch (const FileError& error) {
        // Both the city lookup and the append can fail inside this block, so the file named by the
        // error is reported, with the additions file standing in when the error names none.
        TellRecordWriteFailure(station_, error.fileName().isEmpty() ? station_.paths.AddStrtsPath : error.fileName(),
                               error);
        return;
    }
    // Counted after the write has succeeded, so a failed append changes neither the count nor the
    // reminder flag.
    ++pending_;
    added_ = true;
    // Entry mode stays on with empty boxes and the focus on the name, ready for the next street.
    for (QLineEdit* box : {txtNm, txtZip, txtCty, txtGrd})
        box->clear();
    txtNm->setFocus();
}

// True means that the user was taken to the city routine, not that the city now exists: that
// routine may have been cancelled. The caller uses the result just to decide where the focus goes.
bool frmStreetList::offerCityChange(const QString& initials)
{
    if (station_.env.dialogs->message(unknownInitialsText(initials), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    cmdChangeCity_Click();
    return true;
}

// Exit works in two steps. In entry mode it returns to the buttons, and a second Exit or Escape
// closes the window. The sort-in reminder appears if a street was recorded since the last reminder
// or completed sort-in.
void frmStreetList::cmdExit_Click()
{
    if (entryMode_) {
        if (added_)
            station_.env.dialogs->tell(SortInReminder);
        added_ = false;
        HideStreetEntryBoxes();
        return;
    }
    Hide();
    Unload();
}

// Does nothing with a single station, or when no copyUpdates hook has been set. The mode text is
// handed on unchanged to the hook.
void frmStreetList::copyToStations(const QString& mode)
{
    if (station_.stations.StationCount > 1 && copyUpdates)
        copyUpdates(mode);
}

// Closing comes first because the files may already be open again when this is called.
void frmStreetList::reopenStreetList()
{
    station_.catalogue.CloseStreetListFiles();
    station_.catalogue.OpenStreetListFiles();
}

// Asks for the zip, then the initials, then a city name if the initials are new, and finally for
// consent before the street list is rewritten. Until that consent, the one thing that can have
// been written is a new city record.
void frmStreetList::cmdChangeCity_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (dialogs.message(CityChangeExplanation, Buttons::OkCancel) != Answer::Ok)
        return;

    QString zip;
    // A malformed zip asks again; Cancel or an empty answer ends the whole routine.
    for (;;) {
        const std::optional<QString> answer = dialogs.inputBox(ZipPrompt);
        if (!answer || answer->isEmpty())
            return;
        if (IsFiveDigitZip(*answer)) {
            zip = *answer;
            break;
        }
        dialogs.tell(BadZip);
    }

    QString initials;
    // Remembers whether this run added a city, which decides the mode given to the copy window at
    // the end.
    bool cityAdded = false;
    for (;;) {
        const std::optional<QString> answer = dialogs.inputBox(InitialsPrompt);
        if (!answer || answer->isEmpty())
            return;
        // Two or three characters pass, so 'PC' and 'PCB' are accepted while 'P' asks again.
        if (answer->size() < 2 || answer->size() > 3) {
            dialogs.tell(BadInitials);
            continue;
        }
        initials = *answer;
        try {
            // Known initials need no city name, so the loop ends here and goes straight to the
            // final question.
            if (FindCityByInitials(station_, initials))
                break;
        } catch (const FileError& error) {
            TellRecordWriteFailure(station_, station_.paths.CityFilePath, error);
            return;
        }
        const Answer add = dialogs.message(QStringLiteral("There is no '") + initials +
                                               QStringLiteral("' in your current list of cities.  Do you wish to add it?"),
                                           Buttons::YesNoCancel);
        // No goes back to the initials question, for a mistyped entry; Cancel ends the routine.
        if (add == Answer::No)
            continue;
        if (add != Answer::Yes)
            return;
        QString name;
        for (;;) {
            const std::optional<QString> typed = dialogs.inputBox(CityNamePrompt);
            if (!typed)
                return;
            // Upper-cased before the check, so 'Panama City, fl' is tested and stored as 'PANAMA
            // CITY, FL'.
            name = typed->toUpper();
            if (name.isEmpty())
                return;
            if (IsCityNameWithState(name))
                break;
            dialogs.tell(BadCityName);
        }
        const Answer ready = dialogs.message(QStringLiteral("Ready to add the city name '") + name +
                                                 QStringLiteral("', with initials '") + initials +
                                                 QStringLiteral("', to your list of city names?"),
                                             Buttons::YesNoCancel);
        // The name loop has ended by now, so this returns to the initials question and not to the
        // name.
        if (ready == Answer::No)
            continue;
        if (ready != Answer::Yes)
            return;
        try {
            AppendCityRecord(station_, initials, name);
        } catch (const FileError& error) {
            TellRecordWriteFailure(station_, station_.paths.CityFilePath, error);
            return;
        }
        cityAdded = true;
        break;
    }

    // Anything but Yes leaves the street list untouched; a city added above stays in the city
    // file.
    if (dialogs.message(QStringLiteral("Ready to change all instances with zip code '") + zip +
                            QStringLiteral("', to city initials of '") + initials + QStringLiteral("'?"),
                        Buttons::YesNoCancel) != Answer::Yes)
        return;

    // The gauge may be absent, so its uses here are guarded and the change runs without it.
    ProgressGauge* gauge = station_.env.progress;
    if (gauge)
        gauge->show(QStringLiteral("Inserting a '") + initials +
                    QStringLiteral("' initial for all entries with zip code '") + zip);
    // The list is replaced by a rename, which the open file would not see.
    station_.catalogue.CloseStreetListFiles();
    CityChangeCounts counts;
    try {
        counts = ChangeCityOfZip(station_, zip, initials, gauge);
    } catch (const FileError& error) {
        // The gauge is hidden before the message, and the files closed above are opened again so
        // that the station is not left without its street list.
        if (gauge)
            gauge->hide();
        TellRecordWriteFailure(station_, station_.paths.StreetFilePath, error);
        station_.catalogue.OpenStreetListFiles();
        return;
    }
    if (gauge)
        gauge->hide();
    dialogs.tell(cityChangeReport(counts, zip, initials));
    // The plus sign tells the copy window that this run also added a city.
    copyToStations(cityAdded ? QStringLiteral("StreetList+") : QStringLiteral("StreetList"));
    cmdExit->setFocus();
    // The copy window opens the street list again when it closes.
    reopenStreetList();
}

// Hands the work to the shared sort-in routine, with this window as owner and its own copy step as
// the hook. The waiting count and the reminder flag are reset when the result is Done; after any
// other result they stand.
void frmStreetList::cmdSort_Click()
{
    StreetSortInHooks hooks;
    hooks.owner = this;
    hooks.copyToStations = [this] { copyToStations(QStringLiteral("StreetList")); };
    const StreetSortInResult result = SortInStreetAdditions(station_, hooks);
    if (result == StreetSortInResult::Done) {
        pending_ = 0;
        added_ = false;
    }
    // The window can have been unloaded by the time the routine returns, and then it must not take
    // the focus.
    if (!isUnloaded())
        setFocus();
}

// Keeps one such window per main window: a loaded one is shown and activated, with its state as it
// was, and otherwise a new one is built.
frmStreetList& ShowStreetList(MainWindow& main, Station& station)
{
    // A child's window() is its top-level window, so the comparison passes over a list that
    // belongs to another main window.
    for (Form* form : Form::loadedForms())
        if (auto* list = qobject_cast<frmStreetList*>(form); list && list->window() == &main) {
            list->Show();
            if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget()))
                main.mdiArea()->setActiveSubWindow(sub);
            return *list;
        }
    auto* list = new frmStreetList(station);
    main.addFixedChild(list, frmStreetList::FormWidth, frmStreetList::FormHeight);
    // The hook holds references to the station and the main window, so both must outlive the form.
    // It is set before Form_Load and before the user can start an action that needs it.
    list->copyUpdates = [&station, &main](const QString& mode) {
        main.formRequests().showCopyUpdates(station, main.timers(), mode, &main);
    };
    list->Show();
    list->Form_Load();
    // Form_Load may show a message, and the window can be unloaded before it returns; the check
    // keeps the focus from going to a closed window.
    if (!list->isUnloaded())
        list->cmdAdd->setFocus();
    return *list;
}

// Ctrl+F5 and the menu item run the same function. It keeps references to both arguments, which
// must live as long as the key and the menu do.
void InstallStreetList(MainWindow& main, Station& station)
{
    const auto open = [&main, &station] { ShowStreetList(main, station); };
    main.globalKeys().registerFunctionKey(vk::F5, CtrlMask, open);
    main.setMenuAction(QStringLiteral("mnuStreetList"), open);
}

// Looks for a place where the street list is out of order and, if the user accepts the offer, runs
// the sort-in to mend it. An unreadable or absent list, a list in order, or a declined offer ends
// it without changing anything.
void CheckStreetListOrderAtStartup(MainWindow& main, Station& station)
{
    StationStreetFiles files(station);
    const RecordSource* list = nullptr;
    try {
        list = files.streetList();
    } catch (const FileError&) {
        // A list that cannot be read is told by the lookups that need it.
        return;
    }
    if (!list)
        return;
    const std::optional<StreetListOrderFault> fault = FindStreetListOrderFault(*list);
    if (!fault || !OfferSortInForOrderFault(*station.env.dialogs, station.paths.StreetFilePath, *fault))
        return;
    // No owner is set, since this runs without a StreetList window; the copy hook therefore opens
    // the copy window directly, without the station count test in copyToStations.
    StreetSortInHooks hooks;
    hooks.copyToStations = [&station, &main] {
        main.formRequests().showCopyUpdates(station, main.timers(), QStringLiteral("StreetList"), &main);
    };
    SortInStreetAdditions(station, hooks, true);
}

} // namespace wf
