/*
 * Shows one of two lists in a window, fifteen rows a page, and acts on it: a mail-merge file for
 * ordinary clients, or an aging summary and printed notice for a high-volume client. There is no
 * mode variable: the captions and enabled states of the two list buttons tell which list is up,
 * and key, click and exit handling read them. A button loads List, setPages resets the paging, and
 * a Show...Page method redraws the canvas that paintEvent copies to the screen. cmdExit_Click
 * first undoes all of that and closes the window on a press made with no list up.
 */
#include "journals/ui/frmardnng.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "core/filechooser.h"
#include "core/filenames.h"
#include "customers/grid.h"
#include "files/qcefile.h"
#include "journals/journalfiles.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace wf {

namespace {

// These captions double as state: the handlers compare a button's text with them to learn what the
// window is showing. A caption set anywhere else, or changed without going through these
// constants, would break that test.
const QString ChoiceCaption = QStringLiteral("Choose Your Option");
const QString StandardCaption = QStringLiteral("&Standard Dunning");
const QString HvcCaption = QStringLiteral("Special &HVC-type Notice");
const QString CreateFileCaption = QStringLiteral("Create File");
const QString CreateLetterCaption = QStringLiteral("Create Letter");
const QString DataFileFilter =
    QStringLiteral("Text and Document Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*");
// MakeDunningList opens, writes and closes the data file under this one number in the station's
// catalogue.
constexpr int DataFileNumber = 75;
constexpr qint64 WindowColour = 0x80000005;  // the system window colour
constexpr qint64 BandColour = 255 + 256 * 128 + 65536 * 128;  // light red
const QString CutoffPrompt =
    QStringLiteral("Enter the cutoff (in terms of days since billed) for items you want included in this notice.");
const QString NoticeContext = QStringLiteral("MakeHWLetter");

QFont dunningFont(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// The starting size; the constructor may enlarge it, so drawing uses listFont_ and not this
// constant.
const CanvasFont WindowListFont{QStringLiteral("MS Sans Serif"), 9.75, true};
// The width of a digit of the window's font on the screens the rows were laid out for:
// the balance's column (counted in digit widths) then lies right of the date at 4900.
constexpr double LaidOutDigitWidth = 120;

// Shows the wait pointer for the length of a scope. The destructor also runs when a FileError
// leaves the scope, so the pointer is normal again before the handler shows its message. Copying
// is barred because Qt stacks override cursors and each one set needs exactly one restore.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

frmARDnng::frmARDnng(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(FormWidth, ListHeight, WindowColour))
{
    setObjectName(QStringLiteral("frmARDnng"));
    setCaption(ChoiceCaption);
    setFont(dunningFont(9.75));
    // Where the font the window's is mapped to has narrower digits, the rows are drawn
    // larger so that the columns keep their places beside the texts placed in twips.
    listFont_ = WindowListFont;
    // The font must be on the canvas before a digit is measured. A digit 100 wide, for example,
    // gives 9.75 * 120 / 100 = 11.7 points, while one of 120 or more leaves the size alone. The
    // test for a width above zero keeps the division valid.
    canvas_->setFont(listFont_);
    const double digit = canvas_->textWidth(QStringLiteral("0"));
    if (digit > 0 && digit < LaidOutDigitWidth)
        listFont_.size = WindowListFont.size * LaidOutDigitWidth / digit;
    canvas_->setFont(listFont_);
    cmdMkLst = button("cmdMkLst", StandardCaption, 180, 1815);
    cmdHWLst = button("cmdHWLst", HvcCaption, 2115, 2445);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 6210, 1275);
    on(cmdMkLst).click = [this] { cmdMkLst_Click(); };
    on(cmdHWLst).click = [this] { cmdHWLst_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

frmARDnng::~frmARDnng() = default;

// Buttons share one row at 3780, which is 180 below the list area's end at 3600 and so inside the
// coloured band.
QPushButton* frmARDnng::button(const char* name, const QString& caption, int left, int width)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(dunningFont(8.25));
    b->setAutoDefault(false);
    placeTwips(b, left, 3780, width, 375);
    return b;
}

void frmARDnng::Form_Load()
{
    CenterForm(*this, nullptr, 0);
}

// True while either list is up, since each list gives its own button a new caption. cmdExit_Click
// relies on it to choose between leaving the list and closing the window.
bool frmARDnng::inListMode() const
{
    return cmdHWLst->text() == CreateLetterCaption || cmdMkLst->text() == CreateFileCaption;
}

// Global keys come first; a key they handled or set to zero goes no further. Each key handled here
// is zeroed before its action, which marks it as used up.
void frmARDnng::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    switch (KeyCode) {
    case vk::Escape:
        KeyCode = 0;
        cmdExit_Click();
        break;
    case vk::Prior:
        KeyCode = 0;
        turnPage(-1);
        break;
    case vk::Next:
        KeyCode = 0;
        turnPage(1);
        break;
    // H works from the opening choice alone, because both lists disable this button. S also works
    // in the standard list, where the same button then creates the file.
    case 'H':
        KeyCode = 0;
        if (cmdHWLst->isEnabled())
            cmdHWLst_Click();
        break;
    case 'S':
        KeyCode = 0;
        if (cmdMkLst->isEnabled())
            cmdMkLst_Click();
        break;
    default:
        break;
    }
}

// A CurrentPage of 0 means that no list is up. Going past either end beeps and changes nothing:
// from page 3 of 3, a step of 1 gives 4 and is refused.
void frmARDnng::turnPage(int by)
{
    const int page = CurrentPage + by;
    if (CurrentPage == 0 || page < 1 || page > PageCount) {
        Sound::Beep();
        return;
    }
    CurrentPage = page;
    if (cmdHWLst->text() == CreateLetterCaption)
        ShowHvcListPage();
    else
        ShowDunningListPage();
}

// Call this after List is filled and before a page is drawn, since the captions and row ranges use
// these values. With 31 entries there are 3 pages, the last holding one row. A RowHeight other
// than 0 is what lets Form_MouseDown accept clicks.
void frmARDnng::setPages()
{
    PageCount = DivideRoundingUp(double(List.size()), RowsPerPage);
    CurrentPage = 1;
    RowHeight = RowHeightTwips;
}

// Leaves the canvas blank with the list font set and the position at the top left, ready for a
// page to be drawn.
void frmARDnng::clearList()
{
    canvas_->clear(WindowColour);
    canvas_->setFont(listFont_);
    canvas_->moveTo(0, 0);
    update();
}

// One button with two jobs, told apart by its caption: the first press loads and shows the list,
// the next writes the file from it. If loading fails, List and the captions stay as they were and
// the window is still at its opening choice.
void frmARDnng::cmdMkLst_Click()
{
    if (cmdMkLst->text() != StandardCaption) {
        MakeDunningList();
        return;
    }
    try {
        BusyPointer busy;
        List = LoadPastDueReceivables(station_);
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.ARFilePath, error);
        return;
    }
    setPages();
    cmdMkLst->setText(CreateFileCaption);
    // This button is disabled while cmdMkLst stays enabled, and Form_MouseDown recognises the
    // standard list by the latter.
    cmdHWLst->setEnabled(false);
    ShowDunningListPage();
}

// Loads the high-volume clients. From here the user goes on by clicking a row, so both buttons are
// disabled and the new caption merely marks the mode.
void frmARDnng::cmdHWLst_Click()
{
    if (cmdHWLst->text() != HvcCaption)
        return;
    try {
        List = LoadHvcList(station_);
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.QCEFilePath, error);
        return;
    }
    setPages();
    cmdHWLst->setText(CreateLetterCaption);
    cmdHWLst->setEnabled(false);
    // Form_MouseDown takes a disabled cmdMkLst to mean that a click picks a client instead of
    // toggling a row.
    cmdMkLst->setEnabled(false);
    ShowHvcListPage();
}

// With a list up, goes back to the opening choice; otherwise closes the window. The captions,
// enabled states, List and paging fields must be reset together, because the other handlers read
// the mode from them. RowHeight at 0 turns row clicks off again.
void frmARDnng::cmdExit_Click()
{
    if (!inListMode()) {
        Unload();
        return;
    }
    clearList();
    cmdMkLst->setText(StandardCaption);
    cmdHWLst->setText(HvcCaption);
    cmdMkLst->setEnabled(true);
    cmdHWLst->setEnabled(true);
    List.clear();
    CurrentPage = 0;
    PageCount = 0;
    RowHeight = 0;
    setCaption(ChoiceCaption);
}

void frmARDnng::ShowDunningListPage()
{
    clearList();
    setCaption(QStringLiteral("Accounts to Send Dunning Letters to (pg %1 of %2)").arg(CurrentPage).arg(PageCount));
    // Page 2 starts at index 15 and shows entries 16 to 30; the printed number is i + 1, so it
    // runs on across pages.
    const size_t from = size_t(CurrentPage - 1) * RowsPerPage;
    for (size_t i = from; i < List.size() && i < from + RowsPerPage; ++i) {
        const DunningListEntry& e = List[i];
        const double y = double(i - from) * RowHeightTwips;
        canvas_->moveTo(0, y);
        canvas_->print(QString::number(i + 1), false);
        canvas_->moveTo(500, y);
        canvas_->print(FormatInvoiceNumber(e.invoiceNumber), false);
        canvas_->moveTo(1400, y);
        // The name is cut at 25 characters to leave room for the date, which starts at 4900.
        canvas_->print(e.mergeName.left(25), false);
        canvas_->moveTo(4900, y);
        canvas_->print(e.invoiceDate, false);
        // What is still owed, the total less the payments. GetDecimalTab picks the starting column
        // from the text's own form, so that amounts of different lengths line up about column 57.
        const QString balance = FormatNumber(double(e.total - e.paid), QStringLiteral("CURRENCY"));
        canvas_->printAtColumn(GetDecimalTab(57, balance), balance);
        canvas_->printAtColumn(60, e.noticeCode);
        canvas_->printAtColumn(63, e.selected ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    update();
}

void frmARDnng::ShowHvcListPage()
{
    clearList();
    setCaption(QStringLiteral("Select a HighVolumeCompany (pg %1 of %2)").arg(CurrentPage).arg(PageCount));
    const size_t from = size_t(CurrentPage - 1) * RowsPerPage;
    for (size_t i = from; i < List.size() && i < from + RowsPerPage; ++i) {
        canvas_->moveTo(0, double(i - from) * RowHeightTwips);
        canvas_->print(List[i].mergeName.trimmed(), true);
    }
    update();
}

// Turns a click's height into an entry of List; which mouse button was used and the horizontal
// position don't matter. On page 2 a Y of 500 gives row int(500 / 240) + 1 = 3 and entry 15 + 3 =
// 18, which is List[17]. Negative heights are refused first, as the cast truncates toward zero and
// would turn -100 into row 1. Clicks in the band or below the last entry do nothing.
void frmARDnng::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    if (RowHeight == 0 || Y < 0)
        return;
    const int row = int(Y / RowHeightTwips) + 1;
    if (row > RowsPerPage)
        return;
    const qint64 entry = qint64(CurrentPage - 1) * RowsPerPage + row;
    if (entry > qint64(List.size()))
        return;
    if (cmdMkLst->isEnabled()) {
        List[size_t(entry - 1)].selected = !List[size_t(entry - 1)].selected;
        ShowDunningListPage();
    } else {
        MakeHvcAgingAndNotice(List[size_t(entry - 1)].recordNumber);
    }
}

// Works on the whole List, not just the page shown. Giving up the file choice or failing to write
// returns early with the list still up, so the user can try again. Once the file is written, the
// window goes back to its opening choice whatever the answer about the notice codes.
void frmARDnng::MakeDunningList()
{
    Catalogue& files = station_.catalogue;
    const QString folder = station_.folders.LocalDataFolder;
    QString chosen;
    bool append = false;
    if (!ChooseAndOpenFile(station_, findInFolder(folder, QStringLiteral("DunList.loc")),
                           findInFolder(folder, QStringLiteral("DunList.doc")), DataFileFilter, false, DataFileNumber,
                           chosen, append, 0))
        return;
    const DunningData data = MakeDunningData(List, station_.env.clock->today());
    try {
        for (const QString& line : data.lines)
            files.printLine(DataFileNumber, line);
        // Closing belongs inside the try, so an error raised while closing is reported like a
        // failed write. The handler closes the file if it is still open, which frees the number
        // for another attempt.
        files.close(DataFileNumber);
    } catch (const FileError& error) {
        if (files.isOpen(DataFileNumber))
            files.close(DataFileNumber);
        TellRecordWriteFailure(station_, chosen, error);
        return;
    }
    DialogHost& dialogs = *station_.env.dialogs;
    const Answer answer = dialogs.message(DunningFileCreatedQuestion(data), Buttons::YesNoCancel, Icon::None,
                                          DunningFileCreatedTitle(chosen));
    // The codes are raised after the data file is complete, and for Yes alone; No and Cancel both
    // leave them as they are.
    if (answer == Answer::Yes) {
        try {
            const NotchUpResult result = NotchUpNoticeCodes(station_, List);
            if (const QString skipped = NotchUpSkippedMessage(result); !skipped.isEmpty())
                dialogs.tell(skipped);
        } catch (const FileError& error) {
            TellRecordWriteFailure(station_, station_.paths.ARFilePath, error);
        }
    }
    cmdExit_Click();
}

// Reads the client and its items, shows the aging, asks for a cutoff, reads the items again and
// prints the notice. Each step before printing can end the method, and nothing has been written by
// then. The date is taken once, so that both readings and the notice agree even if midnight passes
// while a dialog waits.
void frmARDnng::MakeHvcAgingAndNotice(qint64 quickEntryRecord)
{
    DialogHost& dialogs = *station_.env.dialogs;
    const QDate today = station_.env.clock->today();
    std::optional<QuickEntryRecord> client;
    std::vector<HvcItem> items;
    try {
        BusyPointer busy;
        client = ReadQuickEntry(station_, quickEntryRecord);
        if (!client)
            return;
        items = LoadClientItems(station_, client->HvcAbbreviation, today);
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.ARFilePath, error);
        return;
    }
    const QString shortName = GetTextBeforeDoubleBlank(client->CustomerName);
    if (items.empty()) {
        dialogs.message(QStringLiteral("There are no receivables due from this company"), Buttons::Ok, Icon::None,
                        shortName);
        return;
    }
    if (dialogs.message(HvcAgingSummary(AgeClientItems(items)), Buttons::YesNoCancel, Icon::None, shortName) !=
        Answer::Yes)
        return;
    // Asks until the answer is a number: "30" ends the loop, "30 days" asks again. Cancel or a
    // blank answer gives up the notice.
    bool numeric = false;
    double cutoff = 0;
    while (!numeric) {
        const std::optional<QString> answer = dialogs.inputBox(CutoffPrompt);
        if (!answer || answer->trimmed().isEmpty())
            return;
        cutoff = answer->trimmed().toDouble(&numeric);
    }
    std::vector<HvcItem> noticeItems;
    try {
        BusyPointer busy;
        // Read again: changes made meanwhile at another station are seen.
        noticeItems = ItemsOlderThan(LoadClientItems(station_, client->HvcAbbreviation, today), cutoff);
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.ARFilePath, error);
        return;
    }
    if (GetPrinter(station_, NoticeContext) == QStringLiteral("Abort"))
        return;
    const QString documentName = QStringLiteral("Past-due notice: ") + shortName;
    std::unique_ptr<Canvas> job = StartChosenPrinterDocument(station_, documentName);
    if (!job)
        return;
    const CanvasFont font{job->font().name, 10.5, false};
    // If the printer refuses the size, the user is told and the notice goes on in the font the job
    // already had.
    if (job->acceptsFont(font))
        job->setFontSize(10.5);
    else
        ReportGraphicPrintError(dialogs);
    job->setLeftOrigin(500);
    job->moveTo(500, 0);
    const HvcNoticeClient addressee{shortName, client->CustomerAddress, client->CustomerCity};
    std::unique_ptr<Canvas> next;
    // Ends the current print document and starts another with the same font, left origin and top
    // position. The font is copied before the document ends. Storing the fresh canvas in next
    // destroys the one held there before, so a reference from an earlier call must not be used
    // after a later one.
    const auto nextJob = [&]() -> Canvas& {
        Canvas& done = next ? *next : *job;
        const CanvasFont kept = done.font();
        EndPrintDocument(done, dialogs);
        std::unique_ptr<Canvas> fresh = StartChosenPrinterDocument(station_, documentName);
        if (!fresh)
            return done;  // nothing more can be printed; the rest goes nowhere
        fresh->setFont(kept);
        fresh->setLeftOrigin(500);
        fresh->moveTo(500, 0);
        next = std::move(fresh);
        return *next;
    };
    GridReport report(dialogs);
    PrintHvcNotice(*job, nextJob, addressee, noticeItems, HvcCutoffText(cutoff), today, report);
    // The document still to be ended is the last one nextJob started or, if it started none, the
    // first.
    EndPrintDocument(next ? *next : *job, dialogs);
}

// The image goes on first, then the band over everything from ListHeight down to the window's
// bottom edge.
void frmARDnng::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_->image());
    painter.fillRect(QRect(0, twipsToPixels(ListHeight), width(), height() - twipsToPixels(ListHeight)),
                     windowsColor(BandColour));
}

// Form_MouseDown works in twips, so the pixel position is converted here. Buttons are numbered 1
// for left, 2 for right and 4 for any other.
void frmARDnng::mousePressEvent(QMouseEvent* event)
{
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    Form_MouseDown(button, shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

QImage frmARDnng::persistentImage() const
{
    return canvas_->image();
}

frmARDnng& ShowARDnng(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmARDnng>(main, station, frmARDnng::FormWidth, frmARDnng::FormHeight);
}

} // namespace wf
