/*
 * Runs the window that shows the applications journal, or an "EDA" account file picked by the
 * user, as pages of text lines painted onto a stored canvas image. Whichever of the two show
 * buttons is visible tells which source is on display, and page turning and Exit go by it. Showing
 * a source counts its records once and opens at the last page; the page keys then move within that
 * count. A search reads the journal page by page and lets events run meanwhile, so SearchRunning
 * bars the other actions and doubles as the signal to stop. Because the window can be destroyed
 * while events or dialogs run, a QPointer is tested before members are used again.
 */
#include "journals/ui/frmappsjrnl.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "files/applications.h"
#include "journals/applicationsview.h"
#include "journals/journalfiles.h"
#include "journals/paymentrecording.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace wf {

namespace {

const QString AppsCaption = QStringLiteral("History of Credits to Receivables, Based on Payments Received");
const QString SearchPrompt = QStringLiteral(
    "Enter your search target (i.e., payer name or check # (snippet of either okay), or amount or invoice # applied "
    "to)");
const QString NoEntries = QStringLiteral("Sorry, no entries");
constexpr qint64 White = 0xFFFFFF;
// The red byte is the lowest in this colour order: 0xC0FFFF is red FF, green FF, blue C0, hence
// yellow.
constexpr qint64 StripColour = 0xC0FFFF;  // light yellow
const CanvasFont WindowFont{QStringLiteral("MS Sans Serif"), 8.25, true};
// The character columns the longer line takes: the running balance from column 112.
constexpr int LineColumns = 124;
// The rows of a page: the head, its dashes, then the records.
constexpr int FirstRecordRow = 2;

} // namespace

frmAppsJrnl::frmAppsJrnl(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(DrawingWidth, FormHeight))
{
    setObjectName(QStringLiteral("frmAppsJrnl"));
    setCaption(AppsCaption);
    // The columns are counted in the font's character widths: where the mapped font is
    // wider than the one they were laid out for, the lines are drawn smaller to fit.
    lineFont_ = WindowFont;
    canvas_->setFont(lineFont_);
    const double columnWidth = canvas_->textWidth(QStringLiteral("0"));
    // If the 124 columns came out 10% wider than the drawing area, the size would go from 8.25 to
    // 8.25 / 1.1 = 7.5. A font that already fits keeps its size.
    if (columnWidth * LineColumns > DrawingWidth)
        lineFont_.size = WindowFont.size * DrawingWidth / (columnWidth * LineColumns);
    canvas_->setFont(lineFont_);
    cmdRsmSrch = button("cmdRsmSrch", QStringLiteral("&ResumeSrch"), 600);
    cmdSearch = button("cmdSearch", QStringLiteral("&Search"), 1320);
    cmdShowApps = button("cmdShowApps", QStringLiteral("show&Apps"), 2040);
    // Shares its place with cmdShowApps: just one of them is visible at a time, and the visible
    // one names the source not on display.
    cmdShowEda = button("cmdShowEda", QStringLiteral("show&EDA"), 2040);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 7200);
    cmdRsmSrch->hide();
    cmdShowApps->hide();
    on(cmdRsmSrch).click = [this] { cmdRsmSrch_Click(); };
    on(cmdSearch).click = [this] { cmdSearch_Click(); };
    on(cmdShowApps).click = [this] { cmdShowApps_Click(); };
    on(cmdShowEda).click = [this] { cmdShowEda_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

frmAppsJrnl::~frmAppsJrnl() = default;

// Places a button in the strip right of the drawing, in twips: 135 from the strip's left edge and
// 195 short of the form's right. The tops of the upper buttons are 720 apart, which leaves 225
// between buttons 495 high.
QPushButton* frmAppsJrnl::button(const char* name, const QString& caption, int top)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    placeTwips(b, DrawingWidth + 135, top, FormWidth - DrawingWidth - 330, 495);
    return b;
}

void frmAppsJrnl::Form_Load()
{
    CenterForm(*this, nullptr, 0);
}

// Each activation goes back to the journal's last page with a fresh count, even if an account was
// on display. During a search nothing is reloaded, as that would draw over the results.
void frmAppsJrnl::Form_Activate()
{
    if (!SearchRunning)
        cmdShowApps_Click();
}

void frmAppsJrnl::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    // A running search holds the journal and this window's loop: it is stopped, and the
    // window stays until it has.
    if (SearchRunning) {
        // Clearing the flag only asks for the stop; the search sees it at its next check, so the
        // close has to be asked for again afterwards.
        SearchRunning = false;
        Cancel = 1;
    }
}

void frmAppsJrnl::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // While a search runs only Exit acts: any other key could start another scan under it.
    if (SearchRunning) {
        if (KeyCode == vk::Escape)
            cmdExit_Click();
        KeyCode = 0;
        return;
    }
    if (Shift != 0)
        return;
    const int key = KeyCode;
    // The key counts as used before its handler runs. Only a key that matches nothing below is put
    // back, so that it goes on to the control with the focus.
    KeyCode = 0;
    if (key == vk::Prior)
        TurnPage(-1);
    else if (key == vk::Next)
        TurnPage(1);
    else if (key == vk::Escape)
        cmdExit_Click();
    else if (key == vk::keyA)
        cmdShowApps_Click();
    else if (key == vk::keyA + ('D' - 'A'))
        cmdShowEda_Click();
    else if (key == vk::keyA + ('S' - 'A'))
        cmdSearch_Click();
    else if (key == vk::keyA + ('R' - 'A') && !cmdRsmSrch->isHidden()) {
        // Events run before the resume, and they may close the window or hide the button, so both
        // are tested again afterwards.
        QPointer<frmAppsJrnl> self(this);
        DoEvents();
        if (self && !cmdRsmSrch->isHidden())
            cmdRsmSrch_Click();
    } else
        KeyCode = key;
}

// ---- Drawing -----------------------------------------------------------------------

void frmAppsJrnl::forCanvases(const std::function<void(Canvas&)>& draw)
{
    draw(*canvas_);
    if (drawingEcho)
        draw(*drawingEcho);
    update();
}

void frmAppsJrnl::clearDrawing()
{
    canvas_->clear(White);
    if (drawingEcho)
        drawingEcho->box(0, 0, DrawingWidth, FormHeight, White, true);
    update();
}

void frmAppsJrnl::printRow(int row, const QString& text)
{
    forCanvases([&](Canvas& c) {
        c.setFont(lineFont_);
        c.setForeColor(0);
        c.setCurrentY(double(row) * LineHeight);
        c.printAtColumn(1, text, false);
    });
}

void frmAppsJrnl::printColumns(int row, const QList<std::pair<int, QString>>& line)
{
    forCanvases([&](Canvas& c) {
        c.setFont(lineFont_);
        c.setForeColor(0);
        for (const auto& [column, text] : line) {
            // Set again for each piece, so that every column lands on this row wherever the last
            // print left the position.
            c.setCurrentY(double(row) * LineHeight);
            c.printAtColumn(column, text, false);
        }
    });
}

void frmAppsJrnl::printRecord(int row, const ApplicationRecord& record, bool account)
{
    printColumns(row, ApplicationLine(record, account));
}

void frmAppsJrnl::printHead(bool account)
{
    printColumns(0, ApplicationsHeadColumns(account));
    // The dashes are narrower than the columns: the rule is drawn on until it runs under
    // the whole line, however few dashes the head's own count would have been.
    QString rule = account ? EdaAccountDashes() : ApplicationsJournalDashes();
    canvas_->setFont(lineFont_);
    const double lineWidth = canvas_->textWidth(QStringLiteral("0")) * LineColumns;
    const double dash = canvas_->textWidth(QStringLiteral("-"));
    // With a "0" 6 wide and a dash 4 wide, the line is 124 * 6 = 744 wide and the rule becomes 186
    // dashes. The test for a dash width above 0 keeps the division valid.
    if (dash > 0 && rule.size() * dash < lineWidth)
        rule = QString(qsizetype(std::ceil(lineWidth / dash)), QLatin1Char('-'));
    printRow(1, rule);
}

// Repaints from the stored image, so uncovering the window needs no read of the journal. The strip
// is filled last, over anything in the image that reaches past the drawing area.
void frmAppsJrnl::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_->image());
    painter.fillRect(QRect(twipsToPixels(DrawingWidth), 0, width() - twipsToPixels(DrawingWidth), height()),
                     windowsColor(StripColour));
}

QImage frmAppsJrnl::persistentImage() const
{
    return canvas_->image();
}

void frmAppsJrnl::tellReadFailure(const QString& path, const FileError& error)
{
    TellJournalReadFailure(station_, path, error);
}

// ---- The journal and the account ---------------------------------------------------------

void frmAppsJrnl::cmdShowApps_Click()
{
    if (SearchRunning)
        return;
    cmdRsmSrch->hide();
    cmdShowApps->hide();
    cmdShowEda->show();
    try {
        RcrdCnt = ApplicationsJournalCount(station_);
    } catch (const FileError& e) {
        tellReadFailure(station_.paths.AppsJrnlPath, e);
        // A journal that could not be counted is shown as one without entries, after the message.
        RcrdCnt = 0;
    }
    PageCnt = ApplicationsPageCount(RcrdCnt);
    // The last page holds the newest entries, so the window opens there.
    PageNmbr = PageCnt;
    ShowJournalPage();
}

void frmAppsJrnl::ShowJournalPage()
{
    if (RcrdCnt == 0) {
        clearDrawing();
        printRow(0, NoEntries);
        return;
    }
    setCaption(QStringLiteral("Journal of Applications from Payment to Invoice (Page %1 of %2)").arg(PageNmbr).arg(PageCnt));
    clearDrawing();
    printHead(false);
    const auto [first, last] = ApplicationsPageRecordsOf(PageNmbr, RcrdCnt);
    try {
        // Keeps the journal open for the whole page. If a read fails part way, the rows already
        // printed stay and the failure is told once.
        ApplicationsJournalOpen open(station_.catalogue);
        for (qint64 n = first; n <= last; ++n)
            printRecord(FirstRecordRow + int(n - first),
                        ApplicationRecord::fromRecord(station_.catalogue.getRecord(applications::AppsJrnl, n)), false);
    } catch (const FileError& e) {
        tellReadFailure(station_.paths.AppsJrnlPath, e);
    }
}

void frmAppsJrnl::cmdShowEda_Click()
{
    if (SearchRunning)
        return;
    clearDrawing();
    cmdShowApps->show();
    cmdShowEda->hide();
    QString folder = station_.folders.NetDataFolder;
    // Trailing separators are dropped, so "/net/data//" becomes "/net/data"; the length test
    // leaves a lone "/" as it is.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const QPointer<frmAppsJrnl> self(this);
    const std::optional<QString> chosen = station_.env.dialogs->openFileName(
        QStringLiteral("Select an 'EDA' file for display"), folder, FileBoxFilter(EdaFileFilter()));
    // The window may have been closed while the file dialog was up.
    if (!self)
        return;
    if (!chosen || chosen->isEmpty()) {
        cmdShowApps_Click();
        return;
    }
    try {
        // The summary is read before EdaPath and EdaCnt change, so a refused file leaves both as
        // they were.
        const EdaAccountSummary summary = ReadEdaAccountSummary(station_, *chosen);
        EdaPath = *chosen;
        EdaCnt = summary.count;
    } catch (const FileError& e) {
        // A file that cannot serve as an account is refused with its path, and the
        // journal comes back.
        station_.env.dialogs->tell(EdaAccountRefusal(*chosen, e.number(), e.description(), e.detail()));
        if (self)
            cmdShowApps_Click();
        return;
    }
    PageCnt = ApplicationsPageCount(EdaCnt);
    PageNmbr = PageCnt;
    ShowAccountPage();
}

void frmAppsJrnl::ShowAccountPage()
{
    if (EdaCnt == 0) {
        clearDrawing();
        printRow(0, NoEntries);
        return;
    }
    setCaption(QStringLiteral("Errors and Discrepancies, %1, (Page %2 of %3)").arg(EdaPath).arg(PageNmbr).arg(PageCnt));
    clearDrawing();
    printHead(true);
    try {
        const auto [first, last] = ApplicationsPageRecordsOf(PageNmbr, EdaCnt);
        const QList<ApplicationRecord> records = ReadEdaAccountRecords(station_, EdaPath, first, last);
        for (int i = 0; i < records.size(); ++i)
            printRecord(FirstRecordRow + i, records[i], true);
    } catch (const FileError& e) {
        tellReadFailure(EdaPath, e);
    }
}

// Moves one page back or on, and beeps without redrawing at either end. The page number is
// untouched by a search: with page 12 shown before it, Page Up afterwards shows page 11.
void frmAppsJrnl::TurnPage(int direction)
{
    const qint32 page = PageNmbr + direction;
    if (page < 1 || page > PageCnt) {
        Sound::Beep();
        return;
    }
    PageNmbr = page;
    // A visible cmdShowEda means that the journal is the source on display.
    if (!cmdShowEda->isHidden())
        ShowJournalPage();
    else
        ShowAccountPage();
}

// ---- The search ----------------------------------------------------------------------

void frmAppsJrnl::cmdSearch_Click()
{
    if (SearchRunning)
        return;
    const QPointer<frmAppsJrnl> self(this);
    const std::optional<QString> target = station_.env.dialogs->inputBox(SearchPrompt);
    if (!self || !target || target->isEmpty())
        return;
    SrchTrgt = *target;
    setCaption(QStringLiteral("Searching for '%1', displaying from most recent to oldest").arg(SrchTrgt));
    // The search starts at the last record counted and works back towards record 1.
    SrchStart = RcrdCnt;
    cmdRsmSrch->hide();
    SrchPage = 1;
    runSearchPage();
}

void frmAppsJrnl::cmdRsmSrch_Click()
{
    if (SearchRunning)
        return;
    // SrchPage only serves the caption; where the next page starts reading is kept in SrchStart.
    ++SrchPage;
    setCaption(QStringLiteral("Showing Search Page %1").arg(SrchPage));
    runSearchPage();
}

// Fills one page with matches, reading back from SrchStart. The search calls back for two things:
// to ask whether to stop, and to hand over each match, which is printed on the next row.
void frmAppsJrnl::runSearchPage()
{
    const QPointer<frmAppsJrnl> self(this);
    clearDrawing();
    // Shows the cleared drawing before the reading begins. The window may be closed by these
    // events, hence the test that follows.
    DoEvents();
    if (!self)
        return;
    printHead(false);
    SearchRunning = true;
    const ApplicationSearchTarget target(SrchTrgt);
    int row = FirstRecordRow;
    int sinceEvents = 0;
    ApplicationsSearchPage page;
    try {
        ApplicationsJournalOpen open(station_.catalogue);
        page = SearchApplicationsPage(
            station_.catalogue, target, SrchStart,
            [&] {
                // Events run once in SearchEventsEvery calls, which is what lets Exit or a close
                // reach the window during the search.
                if (++sinceEvents >= SearchEventsEvery) {
                    sinceEvents = 0;
                    DoEvents();
                }
                // The pointer is tested first, because SearchRunning is a member and cannot be
                // read once the window is gone.
                return !self || !SearchRunning;
            },
            [&](qint64, const ApplicationRecord& record) { printRecord(row++, record, false); });
    } catch (const FileError& e) {
        if (self)
            tellReadFailure(station_.paths.AppsJrnlPath, e);
    }
    if (!self)
        return;
    const bool stopped = page.stopped;
    // Cleared after a failure too, as otherwise the window would go on refusing its other actions.
    SearchRunning = false;
    if (stopped) {
        setCaption(QStringLiteral("Search Terminated"));
    } else if (page.next > 0) {
        // A number above 0 is where the next page takes up the search; at 0 the journal has been
        // read to its start.
        SrchStart = page.next;
        cmdRsmSrch->show();
        cmdRsmSrch->setFocus();
    } else {
        cmdRsmSrch->hide();
        setCaption(QStringLiteral("All items found"));
    }
}

// Steps back one level at a time: a running search is stopped, an account on display gives way to
// the journal, and only from the journal does the window close.
void frmAppsJrnl::cmdExit_Click()
{
    if (SearchRunning) {
        SearchRunning = false;
        return;
    }
    if (cmdShowEda->isHidden()) {
        cmdShowEda->show();
        cmdShowApps_Click();
        return;
    }
    Unload();
}

frmAppsJrnl& ShowAppsJrnl(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmAppsJrnl>(main, station, frmAppsJrnl::FormWidth, frmAppsJrnl::FormHeight);
}

} // namespace wf
