/*
 * Shows the sales journal page by page or by search on a canvas drawn with one line per entry, and
 * lets an entry be corrected in a row of boxes laid over its line. Options, keys and clicks lead
 * to ShowJournalPage, runSearch or fillEditRow; the first two record in RowMap which record each
 * line shows, and a click looks it up there. A search runs inside its own click handler and lets
 * events through, so pause, resume and stop reach it as flags. ResetJournalView has to run before
 * the first page is shown, because it sets RecordCount and PageCount.
 */
#include "journals/ui/frmslsread.h"

#include "core/asking.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "journals/journalfiles.h"
#include "journals/salesjournal.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/keystate.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

const QString SalesCaption = QStringLiteral("Journal of Sales");
const QString ExitCaption = QStringLiteral("Exit");
const QString RoutineCaption = QStringLiteral("or Esc to end routine");
const QString Sorry5 = QStringLiteral("-----SORRY-----");
const QString Sorry6 = QStringLiteral("------SORRY------");
constexpr qint64 White = 0xFFFFFF;
constexpr qint64 PanelColour = 0xE0C8B0;  // the light blue-grey of the panel
// The canvas is DrawingWidth wide, so the panel starts exactly where the drawn lines end.
constexpr int PanelLeft = frmSlsRead::DrawingWidth;

// The edit row's boxes: name, left and width in twips, all 285 twips high.
struct EditBoxPlace {
    const char* name;
    int left, width;
};
// The order is shared with the pointer list in buildEditRow, with editRow() and with the values in
// fillEditRow, and Form_MouseDown uses indexes 8 and 10 for tax and pay code. Neighbours overlap
// slightly: txtDt ends at 480 + 795 = 1275 while txtTch starts at 1260.
constexpr EditBoxPlace EditBoxPlaces[] = {{"txtDt", 480, 795},   {"txtTch", 1260, 465}, {"txtNm", 1710, 1275},
                                          {"txtInv", 2970, 645}, {"txtMrch", 3600, 780}, {"txtPts", 4365, 780},
                                          {"txtScll", 5130, 765}, {"txtLbr", 5850, 810}, {"txtTx", 6615, 645},
                                          {"txtTtl", 7245, 840}, {"txtPC", 8070, 225}};
// A box is taller than the 195-twip line it covers: raised by 60, it stands 60 twips above the
// line and 285 - 60 - 195 = 30 below it.
constexpr int EditBoxHeight = 285;
// The row lies this far above the top of its line.
constexpr int EditRowRaise = 60;
// The bars part the question from its choices. exitEditRow tests the answer by number, 2 for
// saving and 3 for returning, so a change in the order of the choices must be made there too.
const QString EditRowQuestion = QStringLiteral(
    "Do you want to . . . |&Esc without saving (hit Esc a second time);|&Save the entry as presently edited (could "
    "have hit Enter from boxes and avoided this message); or|&Return to the editing boxes.");
const QString NoDeletionText = QStringLiteral(
    "Sorry, if you're hoping to delete an item here, you can't.  The SalesJournal is one place where deletions are "
    "not allowed.  If you have an entry that is wrong and shouldn't be here, the correct procedure is to change it "
    "to a void entry (i.e., type 'VOID' in for customer name, change all amounts to -0-) or make a new entry, "
    "counteracting the effect of an erroneous one.  (If you have an entry that wrongly credits $5 in parts sales, "
    "for example, make a new entry showing -$5 in parts sales.)");
const QString TerminateSearchText =
    QStringLiteral("You'll have to terminate the search routine before you can edit an entry.");

// Sizes such as 8.25 and 9.75 are fractional, which is why the point size is set with
// setPointSizeF; setPointSize takes whole points.
QFont slsReadFont(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The window's own font, the lines' font.
const CanvasFont WindowFont{QStringLiteral("MS Sans Serif"), 8.25, false};
// The character columns a line takes: the total ends in column 106, the pay code follows.
constexpr int LineColumns = 110;

} // namespace

frmSlsRead::frmSlsRead(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(DrawingWidth, FormHeight))
{
    setObjectName(QStringLiteral("frmSlsRead"));
    setCaption(SalesCaption);
    setFont(slsReadFont(8.25, false));
    // The line's columns are counted in the font's character widths; where the font
    // the window's is mapped to is wider than the one the columns were laid out for,
    // the lines are drawn smaller so that a whole line fits left of the panel.
    lineFont_ = WindowFont;
    // The font must be set at its nominal size before measuring, since the width of "0" is what
    // the scaling below starts from.
    canvas_->setFont(lineFont_);
    const double columnWidth = canvas_->textWidth(QStringLiteral("0"));
    // The size shrinks in proportion to the excess. If 110 columns came out 1.1 times as wide as
    // the drawing, the size would become 8.25 / 1.1 = 7.5 points.
    if (columnWidth * LineColumns > DrawingWidth)
        lineFont_.size = WindowFont.size * DrawingWidth / (columnWidth * LineColumns);
    canvas_->setFont(lineFont_);
    buildPanel();
    buildEditRow();
    // A click on the lines leaves the focus where it was (in a box of the edit row over
    // the tax and total); code still gives the window the focus.
    setFocusPolicy(Qt::TabFocus);
    // Form_KeyDown relies on seeing keys before the focused box does; a handler that has used a
    // key sets its code to 0 so that nothing further acts on it.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
}

// When the window goes away in the middle of a search, runSearch returns without calling
// EndSearch; destroying searchOpen_ here is then what releases the journal.
frmSlsRead::~frmSlsRead() = default;

// Rows count from 0 and are 405 twips apart, so the four options of a frame lie at 300, 705, 1110
// and 1515 twips from its top.
QRadioButton* frmSlsRead::option(QGroupBox* frame, const char* name, const QString& caption, int row)
{
    auto* b = new QRadioButton(caption, frame);
    b->setObjectName(QString::fromLatin1(name));
    // The window keeps one option of a frame on, or none, itself.
    b->setAutoExclusive(false);
    placeTwips(b, 120, 300 + row * 405, 1935, 300);
    return b;
}

QPushButton* frmSlsRead::button(const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // What Enter does is decided in Form_KeyDown, so no button should become a default one by
    // itself.
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}

QLabel* frmSlsRead::label(const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    // Plain text keeps Qt from guessing that a caption is rich text and treating characters in it
    // as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeTwips(l, left, top, width, height);
    return l;
}

// Builds the right-hand panel with all its controls at fixed places and then connects their
// handlers. Several controls share a place because they are needed at different stages: the start,
// pause and resume buttons have the same rectangle, and the two entry boxes overlap. Showing and
// hiding them is how the other methods switch between stages.
void frmSlsRead::buildPanel()
{
    fraPage = new QGroupBox(QStringLiteral("Show page including:"), this);
    fraPage->setObjectName(QStringLiteral("fraPage"));
    placeTwips(fraPage, 8460, 180, 2175, 1995);
    optLstPg = option(fraPage, "optLstPg", QStringLiteral("&Last page in file"), 0);
    optFrstPg = option(fraPage, "optFrstPg", QStringLiteral("&First page in file"), 1);
    optRcrdNmbr = option(fraPage, "optRcrdNmbr", QStringLiteral("specific &Record #"), 2);
    optSpcfdDt = option(fraPage, "optSpcfdDt", QStringLiteral("specified &Date"), 3);
    // The two lists stand in for Qt's own exclusivity: choose() switches the options within one
    // list, and CloseEditRow looks through this one to learn whether a page is on display.
    pageOptions_ = {optLstPg, optFrstPg, optRcrdNmbr, optSpcfdDt};

    fraSearch = new QGroupBox(QStringLiteral("Or conduct search on:"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    placeTwips(fraSearch, 8460, 2430, 2175, 1950);
    optNmSrch = option(fraSearch, "optNmSrch", QStringLiteral("customer's &Name"), 0);
    optInvSrch = option(fraSearch, "optInvSrch", QStringLiteral("&Invoice number"), 1);
    optTtlSrch = option(fraSearch, "optTtlSrch", QStringLiteral("&Total amount"), 2);
    optPayCode = option(fraSearch, "optPayCode", QStringLiteral("&Paycode"), 3);
    searchOptions_ = {optNmSrch, optInvSrch, optTtlSrch, optPayCode};

    Label3 = label("Label3", QStringLiteral("Please Enter your search target"), 8550, 4860, 1905, 465);
    Label1 = label("Label1", QStringLiteral("Searching"), 8640, 5130, 1725, 285);
    txtPgStrt = new QLineEdit(this);
    txtPgStrt->setObjectName(QStringLiteral("txtPgStrt"));
    txtPgStrt->setFont(slsReadFont(9.75, true));
    placeTwips(txtPgStrt, 9000, 5400, 1095, 375);
    txtSrchTrgt = new QLineEdit(this);
    txtSrchTrgt->setObjectName(QStringLiteral("txtSrchTrgt"));
    txtSrchTrgt->setFont(slsReadFont(9.75, true));
    placeTwips(txtSrchTrgt, 8820, 5400, 1455, 375);
    lblSrchStts = label("lblSrchStts", QString(), 8460, 5850, 2265, 195);
    lblSrchStts->setFont(slsReadFont(8.25, true));
    Label2 = label("Label2",
                   QStringLiteral("The computer will match only the number of characters you enter, and you may use "
                                  "asterisks ('*') as global search characters if you wish."),
                   8460, 5940, 2175, 1005);
    Label5 = label("Label5",
                   QStringLiteral("The year will be assumed as the present year unless otherwise indicated."), 8550,
                   5940, 1905, 645);
    // Its three lines fit the label's height in the mapped font only a little smaller.
    Label5->setFont(slsReadFont(7.5, false));
    Label4 = label("Label4",
                   QStringLiteral("The system will report all items that have totals within this much of the target "
                                  "amount"),
                   8460, 6480, 2175, 825);
    // This text is more than display: runSearch converts it to the margin of the search. The spin
    // handlers rewrite it from marginCents_, so the counter and this text have to start at the
    // same amount.
    lblMargin = label("lblMargin", QStringLiteral(".05"), 8865, 7155, 870, 465);
    lblMargin->setFont(slsReadFont(18, true));
    lblMargin->setFrameShape(QFrame::Box);
    lblMargin->setAlignment(Qt::AlignCenter);
    spnMargin = new SpinButton(this);
    spnMargin->setObjectName(QStringLiteral("spnMargin"));
    placeTwips(spnMargin, 9720, 7155, 510, 440);
    spnMargin->SpinUp = [this] { spnMargin_SpinUp(); };
    spnMargin->SpinDown = [this] { spnMargin_SpinDown(); };

    cmd10Up = button("cmd10Up", QStringLiteral("10 PgsUp"), 8820, 6300, 1455, 375);
    cmdUp = button("cmdUp", QStringLiteral("PgUp"), 8910, 6660, 1275, 375);
    cmdDn = button("cmdDn", QStringLiteral("PgDn"), 8910, 7020, 1275, 375);
    cmd10Dn = button("cmd10Dn", QStringLiteral("10 PgsDn"), 8820, 7380, 1455, 375);
    for (QPushButton* b : {cmd10Up, cmdUp, cmdDn, cmd10Dn})
        b->setFont(slsReadFont(8.25, true));
    cmdStrtSrch = button("cmdStrtSrch", QStringLiteral("Enter to begin search"), 8550, 8550, 1995, 555);
    cmdStpSrch = button("cmdStpSrch", QStringLiteral("Enter to pause"), 8550, 8550, 1995, 555);
    cmdRsmSrch = button("cmdRsmSrch", QStringLiteral("Enter to resume"), 8550, 8550, 1995, 555);
    // The caption of this button doubles as a state. While it reads anything but ExitCaption,
    // exitIsPlain() is false, which blocks paging and opening an entry and makes Exit end the
    // routine instead of closing the window.
    cmdExit = button("cmdExit", ExitCaption, 8550, 9090, 1995, 555);

    // Hidden is also a state that the handlers test, for instance to see whether a page button or
    // an entry box is in use. They ask isHidden(), which tells whether the control itself was
    // hidden and does not depend on the window being visible.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5, lblMargin, spnMargin,
                                                      lblSrchStts, txtPgStrt, txtSrchTrgt, cmd10Up, cmdUp, cmdDn,
                                                      cmd10Dn, cmdStrtSrch, cmdStpSrch, cmdRsmSrch})
        w->hide();

    on(optLstPg).click = [this] { optLstPg_Click(); };
    on(optFrstPg).click = [this] { optFrstPg_Click(); };
    on(optRcrdNmbr).click = [this] { optRcrdNmbr_Click(); };
    on(optSpcfdDt).click = [this] { optSpcfdDt_Click(); };
    on(optNmSrch).click = [this] { optNmSrch_Click(); };
    on(optInvSrch).click = [this] { optInvSrch_Click(); };
    on(optTtlSrch).click = [this] { optTtlSrch_Click(); };
    on(optPayCode).click = [this] { optPayCode_Click(); };
    on(txtPgStrt).change = [this] { txtPgStrt_Change(); };
    on(txtPgStrt).keyDown = [this](int& KeyCode, int Shift) { txtPgStrt_KeyDown(KeyCode, Shift); };
    on(txtSrchTrgt).change = [this] { txtSrchTrgt_Change(); };
    on(txtSrchTrgt).keyDown = [this](int& KeyCode, int Shift) { txtSrchTrgt_KeyDown(KeyCode, Shift); };
    on(cmdUp).click = [this] { cmdUp_Click(); };
    on(cmdDn).click = [this] { cmdDn_Click(); };
    on(cmd10Up).click = [this] { cmd10Up_Click(); };
    on(cmd10Dn).click = [this] { cmd10Dn_Click(); };
    on(cmdStrtSrch).click = [this] { cmdStrtSrch_Click(); };
    on(cmdStpSrch).click = [this] { cmdStpSrch_Click(); };
    on(cmdRsmSrch).click = [this] { cmdRsmSrch_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    // While held down, the ten-page buttons show the keys that do the same.
    const auto holdCaption = [](QPushButton* b, const QString& held, const QString& normal) {
        // The captions are captured by value because the reference parameters end with the call,
        // while the connection lasts as long as the button.
        QObject::connect(b, &QPushButton::pressed, b, [b, held] {
            b->setText(held);
            QFont f = b->font();
            f.setBold(false);
            b->setFont(f);
        });
        QObject::connect(b, &QPushButton::released, b, [b, normal] {
            b->setText(normal);
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        });
    };
    holdCaption(cmd10Up, QStringLiteral("Ctrl-PgUp"), QStringLiteral("10 PgsUp"));
    holdCaption(cmd10Dn, QStringLiteral("Ctrl-PgDn"), QStringLiteral("10 PgsDn"));
}

void frmSlsRead::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    // Showing the first page is left to Form_Activate, which takes this flag as its sign to do it
    // once.
    firstActivation_ = true;
}

// The first activation measures the journal, reports a fragment at its end if there is one and
// shows the last page. Later activations leave the page, the search or the edit row as it was.
void frmSlsRead::Form_Activate()
{
    if (main_.MhState1)
        main_.MhState1->setValue(true);
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    // This must come before the click on optLstPg below, which shows page PageCount.
    ResetJournalView();
    try {
        const SalesJournalSize size = MeasureSalesJournal(station_);
        // A fragment is merely reported. Neither it nor a failed measurement keeps the last page
        // from being asked for below.
        if (size.fragmentBytes > 0)
            station_.env.dialogs->tell(SalesJournalFragmentText(station_.paths.SlsJrnlPath, size.fragmentBytes));
    } catch (const FileError& error) {
        tellReadFailure(error);
    }
    optLstPg->click();
}

void frmSlsRead::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    // A search under way holds the journal and this window's loop: it is asked to stop
    // and the window stays.
    if (searching_) {
        // Both flags are needed: runSearch looks at PauseRequested after a step, and StopRequested
        // is not tested until waitWhilePaused has been entered. The window has to be closed again
        // once the search has ended.
        PauseRequested = true;
        StopRequested = true;
        Cancel = 1;
    }
}

// Tries the uses of a key in turn: the global keys, paging, Esc and Enter on a button, saving the
// edit row, and last the option letters. The letters come last because they must not take
// characters meant for a box.
void frmSlsRead::Form_KeyDown(int& KeyCode, int Shift)
{
    // A key code of 0 means that the key has already been used up, even where the call returned
    // false.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    if (Shift == 0) {
        switch (KeyCode) {
        case vk::Prior:
            // The paging keys go through the button handlers, so a key does nothing while its
            // button is hidden.
            KeyCode = 0;
            cmdUp_Click();
            return;
        case vk::Next:
            KeyCode = 0;
            cmdDn_Click();
            return;
        case vk::Escape:
            KeyCode = 0;
            cmdExit_Click();
            return;
        case vk::Return:
            // With the edit row open this leaves the switch without using the key, so that the
            // test further down saves the entry.
            if (editRowOpen())
                break;
            // Enter presses the button that has the focus.
            if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->parentWidget() == this) {
                KeyCode = 0;
                b->click();
                return;
            }
            break;
        default:
            break;
        }
    } else if (Shift == CtrlMask) {
        if (KeyCode == vk::Prior || KeyCode == vk::Next) {
            const bool up = KeyCode == vk::Prior;
            KeyCode = 0;
            up ? cmd10Up_Click() : cmd10Dn_Click();
            return;
        }
    }
    // Enter (with or without Shift) saves the open edit row; the character it types is
    // swallowed by the key press below.
    if (KeyCode == vk::Return && (Shift & ~ShiftMask) == 0 && editRowOpen()) {
        KeyCode = 0;
        SaveEditedEntry();
        return;
    }
    // The option letters, while no box takes typing; with Alt the options' own access
    // keys choose them.
    if ((Shift & AltMask) || !txtPgStrt->isHidden() || !txtSrchTrgt->isHidden() || editRowOpen())
        return;
    QRadioButton* chosen = nullptr;
    switch (KeyCode) {
    case vk::keyA + ('D' - 'A'): chosen = optSpcfdDt; break;
    case vk::keyA + ('F' - 'A'): chosen = optFrstPg; break;
    case vk::keyA + ('I' - 'A'): chosen = optInvSrch; break;
    case vk::keyA + ('L' - 'A'): chosen = optLstPg; break;
    case vk::keyA + ('N' - 'A'): chosen = optNmSrch; break;
    case vk::keyA + ('R' - 'A'): chosen = optRcrdNmbr; break;
    case vk::keyA + ('T' - 'A'): chosen = optTtlSrch; break;
    default: break;
    }
    if (chosen) {
        KeyCode = 0;
        // A programmed click runs the same handler as the mouse, including the toggling of the
        // option that keptWhileBusy and choose() expect.
        chosen->click();
    }
}

void frmSlsRead::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vk::Return) {
        // Swallows the character of an Enter whose key press Form_KeyDown has already dealt with.
        KeyAscii = 0;
        letEventsRun(100);
    }
}

void frmSlsRead::letEventsRun(int times)
{
    // The events that run here may destroy this window; the guarded pointer turns null then and
    // the loop stops before touching it again.
    QPointer<frmSlsRead> self(this);
    for (int i = 0; i < times && self; ++i)
        DoEvents();
}

// ---- Page display ----------------------------------------------------------------------

void frmSlsRead::forCanvases(const std::function<void(Canvas&)>& draw)
{
    // The same drawing calls go to the canvas the window paints from and, when one is set, to a
    // second canvas, so the two show the same lines.
    draw(*canvas_);
    if (drawingEcho)
        draw(*drawingEcho);
}

void frmSlsRead::ClearJournalView()
{
    canvas_->clear(White);
    if (drawingEcho)
        drawingEcho->box(0, 0, DrawingWidth, FormHeight, White, true);
    // Record number 0 marks a line as empty, so clicks on a cleared view open nothing. Clearing
    // the picture without the map would let a click open an entry that is no longer shown.
    RowMap.fill(0);
    update();
}

// Draws one entry on a line counted from 0. The caller works out the tax, since the two displays
// differ: a page shows ImpliedSalesTax of the entry, a search shows NormalSalesTax with the
// network settings.
void frmSlsRead::drawLine(int row, qint64 recordNumber, const SalesJournalEntry& entry, double tax)
{
    const QList<std::pair<int, QString>> columns = SalesLineColumns(recordNumber, entry, tax);
    forCanvases([&](Canvas& canvas) {
        canvas.setFont(lineFont_);
        canvas.setForeColor(0);
        for (const auto& [column, text] : columns) {
            // The height is set anew for each column so that all parts of the entry land on one
            // line, wherever the previous print left the current position.
            canvas.setCurrentY(double(row) * LineHeight);
            canvas.printAtColumn(column, text, false);
        }
    });
    update();
}

// Shows CurrentPage, which the caller sets beforehand. The journal is open just for the length of
// the try block. If reading fails halfway, the lines drawn so far stay and the page buttons are
// still brought up to date.
void frmSlsRead::ShowJournalPage()
{
    setCaption(SalesCaption + QStringLiteral(" (Page ") + QString::number(CurrentPage) + QStringLiteral(" of ") +
               QString::number(PageCount) + QLatin1Char(')'));
    const SalesPageRange range = SalesPageRecords(CurrentPage, RecordCount);
    ClearJournalView();
    try {
        Catalogue& files = station_.catalogue;
        OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                          [&files] { files.CloseSalesJournalFile(); });
        // For a range without records the scan is skipped and the page stays blank.
        if (range.last >= range.first) {
            int row = 0;
            for (BlockScan scan(files, salesjournal::SlsJrnl, range.first, range.last); scan.next(); ++row) {
                const SalesJournalEntry entry = SalesJournalEntry::fromRecord(scan.recordBytes());
                // The map is filled along with the drawing, so the line a user clicks leads to the
                // record that was drawn there.
                RowMap[row] = scan.recordNumber();
                drawLine(row, scan.recordNumber(), entry, ImpliedSalesTax(entry));
            }
        }
    } catch (const FileError& error) {
        tellReadFailure(error);
    }
    ShowPageButtons();
}

// Each button shows when its move makes sense from CurrentPage. With 25 pages, the ten-page button
// upwards shows from page 11 and the one downwards up to page 14.
void frmSlsRead::ShowPageButtons()
{
    cmd10Up->setVisible(CurrentPage > 10);
    cmdUp->setVisible(CurrentPage > 1);
    cmdDn->setVisible(CurrentPage < PageCount);
    cmd10Dn->setVisible(CurrentPage < PageCount - 10);
}

void frmSlsRead::movePage(const QPushButton* button, int pages)
{
    // The keys arrive here as well as the buttons, so the button's visibility also decides whether
    // a key may move. A search or a usable target, shown by the exit caption, and an open edit row
    // block paging too.
    if (!exitIsPlain() || button->isHidden() || editRowOpen())
        return;
    // The upper bound is at least 1 because std::clamp needs its bounds in order, which an empty
    // journal with PageCount 0 would break.
    CurrentPage = std::clamp(CurrentPage + pages, 1, std::max(1, PageCount));
    ShowJournalPage();
}

void frmSlsRead::cmdUp_Click() { movePage(cmdUp, -1); }
void frmSlsRead::cmdDn_Click() { movePage(cmdDn, 1); }
void frmSlsRead::cmd10Up_Click() { movePage(cmd10Up, -10); }
void frmSlsRead::cmd10Dn_Click() { movePage(cmd10Dn, 10); }

// Brings the window back to its idle state and measures the journal anew. Nothing else in this
// code sets RecordCount and PageCount, so the page range and the limits of a search stay as
// measured here until the next reset.
void frmSlsRead::ResetJournalView()
{
    setExitCaption(false);
    FoundCount = 0;
    cmdStrtSrch->hide();
    cmdStpSrch->hide();
    cmdRsmSrch->hide();
    // The focus moves to Exit before the box that may hold it is hidden; otherwise Qt would pass
    // it on to some other control.
    cmdExit->setFocus();
    clearPageOptions();
    clearSearchOptions();
    PauseRequested = false;
    ResumeRequested = false;
    StopRequested = false;
    // Clearing a box runs its change handler. As the options are already off by now, that handler
    // finds no search or date chosen and leaves the start button hidden and the exit caption
    // plain.
    ClearTargetBoxes();
    try {
        RecordCount = MeasureSalesJournal(station_).count;
    } catch (const FileError& error) {
        tellReadFailure(error);
        // A journal that cannot be measured is treated as empty, which leaves no record number
        // valid.
        RecordCount = 0;
    }
    // Rounding up gives a partly filled last page its own number.
    PageCount = DivideRoundingUp(double(RecordCount), SalesPageEntries);
}

void frmSlsRead::ClearTargetBoxes()
{
    txtPgStrt->clear();
    txtPgStrt->hide();
    txtSrchTrgt->clear();
    txtSrchTrgt->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label3, Label4, Label5, lblMargin, spnMargin})
        w->hide();
}

// ---- Options -------------------------------------------------------------------------

void frmSlsRead::choose(QRadioButton* chosen)
{
    // Just the frame of the clicked option is changed; callers clear the other frame themselves.
    // Setting the clicked one on again matters too, since a click on an option that was already on
    // has switched it off.
    const QList<QRadioButton*>& frame = pageOptions_.contains(chosen) ? pageOptions_ : searchOptions_;
    for (QRadioButton* b : frame)
        b->setChecked(b == chosen);
}

void frmSlsRead::clearPageOptions()
{
    for (QRadioButton* b : pageOptions_)
        b->setChecked(false);
    // The page buttons go with the page options, because without a chosen page there is nothing to
    // move from.
    for (QPushButton* b : {cmd10Up, cmdUp, cmdDn, cmd10Dn})
        b->hide();
}

void frmSlsRead::clearSearchOptions()
{
    for (QRadioButton* b : searchOptions_)
        b->setChecked(false);
}

void frmSlsRead::setExitCaption(bool routine)
{
    cmdExit->setText(routine ? RoutineCaption : ExitCaption);
}

bool frmSlsRead::exitIsPlain() const
{
    // The comparison is with the caption text itself, so any other wording on the button counts as
    // a routine in progress.
    return cmdExit->text() == ExitCaption;
}

bool frmSlsRead::keptWhileBusy(QRadioButton* clicked)
{
    // While a search runs or waits, the options keep as they were: a page drawn or a
    // second search would close or reuse the journal under it. While the edit row is
    // open they keep too, so that the row stays over the line of its entry: Enter or
    // Esc closes it first.
    const bool busy = searching_ || editRowOpen();
    // The click has already flipped the option before its handler runs, so flipping it once more
    // restores what was there. Callers must return at once when the result is true.
    if (busy)
        clicked->setChecked(!clicked->isChecked());
    return busy;
}

void frmSlsRead::showPageOption(QRadioButton* chosen, qint32 page)
{
    if (keptWhileBusy(chosen))
        return;
    choose(chosen);
    clearSearchOptions();
    ClearTargetBoxes();
    CurrentPage = page;
    ShowJournalPage();
}

// Prepares the entry of a record number or a date. The old page is cleared at once, and nothing
// new is drawn until Enter in txtPgStrt leads to a valid page.
void frmSlsRead::askPageStart(QRadioButton* chosen)
{
    if (keptWhileBusy(chosen))
        return;
    choose(chosen);
    ClearJournalView();
    clearSearchOptions();
    ClearTargetBoxes();
    txtPgStrt->show();
    txtPgStrt->setFocus();
    Label3->show();
    Label5->setVisible(chosen == optSpcfdDt);
}

void frmSlsRead::optFrstPg_Click() { showPageOption(optFrstPg, 1); }
void frmSlsRead::optLstPg_Click() { showPageOption(optLstPg, PageCount); }
void frmSlsRead::optRcrdNmbr_Click() { askPageStart(optRcrdNmbr); }
void frmSlsRead::optSpcfdDt_Click() { askPageStart(optSpcfdDt); }

// Prepares a search without starting it. The start button appears later, when txtSrchTrgt_Change
// finds the typed target usable for the chosen kind.
void frmSlsRead::prepareSearch(QRadioButton* chosen)
{
    if (keptWhileBusy(chosen))
        return;
    choose(chosen);
    ClearJournalView();
    clearPageOptions();
    ClearTargetBoxes();
    txtSrchTrgt->clear();
    txtSrchTrgt->show();
    txtSrchTrgt->setFocus();
    Label3->show();
    if (chosen == optNmSrch)
        Label2->show();
    if (chosen == optTtlSrch) {
        Label4->show();
        lblMargin->show();
        spnMargin->show();
    }
}

void frmSlsRead::optNmSrch_Click() { prepareSearch(optNmSrch); }
void frmSlsRead::optInvSrch_Click() { prepareSearch(optInvSrch); }
void frmSlsRead::optTtlSrch_Click() { prepareSearch(optTtlSrch); }
void frmSlsRead::optPayCode_Click() { prepareSearch(optPayCode); }

// An empty result means that no search option is on. cmdStrtSrch_Click uses this to tell a search
// from a date, for which the same button is shown.
std::optional<SalesSearchKind> frmSlsRead::chosenSearch() const
{
    if (optNmSrch->isChecked())
        return SalesSearchKind::Name;
    if (optInvSrch->isChecked())
        return SalesSearchKind::Invoice;
    if (optTtlSrch->isChecked())
        return SalesSearchKind::Total;
    if (optPayCode->isChecked())
        return SalesSearchKind::PayCode;
    return std::nullopt;
}

// ---- Record and date jumps ---------------------------------------------------------------

void frmSlsRead::txtPgStrt_Change()
{
    // A valid date shows the start button and turns Exit into the end of the routine; an
    // incomplete one takes both back. A record number never does, as Enter in the box is enough
    // for it.
    const bool date = optSpcfdDt->isChecked() && ParseDateText(txtPgStrt->text(), *station_.env.clock).isValid();
    cmdStrtSrch->setVisible(date);
    setExitCaption(date);
}

// Acts on Enter alone. A record number is checked against RecordCount, a date is looked up in the
// journal, and either one ends in a page being shown. Entries that fail the check leave the box as
// it is for correction.
void frmSlsRead::txtPgStrt_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Return)
        return;
    KeyCode = 0;
    if (searching_)
        return;
    const QString text = txtPgStrt->text();
    if (optRcrdNmbr->isChecked()) {
        const std::optional<double> value = ConvertToNumber(text);
        if (!value) {
            tellSorry(QStringLiteral("Your entry does not constitute a valid record number.  In fact, it is not a "
                                     "number at all.  Please correct and re-enter."),
                      Sorry5);
        } else if (*value > 0 && *value <= double(RecordCount)) {
            Label3->hide();
            // The page is the record number divided by the page size, rounded up: were a page to
            // hold 40 entries, record 40 would lie on page 1 and record 41 on page 2.
            CurrentPage = DivideRoundingUp(*value, SalesPageEntries);
            ShowJournalPage();
        } else {
            tellSorry(QStringLiteral("Your entry does not constitute a valid record number within the SalesJournal "
                                     "file.  You must specify a number that falls within the current file (i.e., "
                                     "between 1 and ") +
                          QString::number(RecordCount) + QStringLiteral(").  Please correct and re-enter."),
                      Sorry5);
        }
    } else if (optSpcfdDt->isChecked()) {
        // The text itself says whether it is a date: after one jump the start button
        // has gone, and the same date entered again jumps again.
        if (ParseDateText(text, *station_.env.clock).isValid()) {
            const qint64 n = FindFirstEntryOnDate(text);
            // A result of 0 means no jump. It also stands for a failed read, which the user has
            // been told about by then.
            if (n > 0) {
                CurrentPage = std::min(DivideRoundingUp(double(n), SalesPageEntries), PageCount);
                ShowJournalPage();
            }
        } else {
            tellSorry(QStringLiteral("Your entry does not constitute a valid date.  Please correct and re-enter."),
                      Sorry6);
        }
    }
}

// Finds the record to jump to and puts the panel in order first. The caption must be plain again
// before the page is shown, or movePage would refuse to turn pages after the jump.
qint64 frmSlsRead::FindFirstEntryOnDate(const QString& dateText)
{
    Label3->hide();
    Label5->hide();
    cmdStrtSrch->hide();
    setExitCaption(false);
    const QDate day = ParseDateText(dateText, *station_.env.clock);
    try {
        Catalogue& files = station_.catalogue;
        OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                          [&files] { files.CloseSalesJournalFile(); });
        // The wf:: is needed: inside the class the plain name finds this method itself, not the
        // function that does the looking up.
        return wf::FindFirstEntryOnDate(files, RecordCount, day, *station_.env.clock);
    } catch (const FileError& error) {
        tellReadFailure(error);
        return 0;
    }
}

// ---- Searches ----------------------------------------------------------------------------

void frmSlsRead::txtSrchTrgt_Change()
{
    // During a search the start button must stay hidden and the exit caption must keep meaning
    // stop, so changes to the text are ignored.
    if (searching_)
        return;
    const std::optional<SalesSearchKind> kind = chosenSearch();
    const bool usable = kind && IsUsableSalesTarget(*kind, txtSrchTrgt->text());
    cmdStrtSrch->setVisible(usable);
    setExitCaption(usable);
}

void frmSlsRead::txtSrchTrgt_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // A plain caption means that the target typed so far is not usable, so Enter is left alone.
    if (KeyCode != vk::Return || exitIsPlain())
        return;
    KeyCode = 0;
    cmdStrtSrch_Click();
}

void frmSlsRead::cmdStrtSrch_Click()
{
    if (searching_ || cmdStrtSrch->isHidden())
        return;
    const std::optional<SalesSearchKind> kind = chosenSearch();
    // For a date the button only shows that the text is a date; Enter jumps.
    if (!kind)
        return;
    PauseRequested = false;
    if (*kind == SalesSearchKind::PayCode)
        RunPayCodeSearch();
    else
        runSearch(*kind);
}

void frmSlsRead::RunPayCodeSearch()
{
    runSearch(SalesSearchKind::PayCode);
}

// Switches the panel to searching and opens the journal for as long as the search lasts, pauses
// included. The exit caption is not touched: the usable target has already set it to the routine
// wording, so Esc stops the search.
void frmSlsRead::BeginSearch()
{
    FoundCount = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label3, Label4, lblMargin, spnMargin, Label5, cmdStrtSrch})
        w->hide();
    cmdStpSrch->show();
    cmdStpSrch->setFocus();
    Label1->setText(QStringLiteral("Searching"));
    Label1->show();
    lblSrchStts->clear();
    lblSrchStts->show();
    Catalogue& files = station_.catalogue;
    searchOpen_ = std::make_unique<OpenForScope>(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                                                 [&files] { files.CloseSalesJournalFile(); });
    // Set last, so that it stays false when opening the journal throws; runSearch then calls
    // EndSearch to put the controls back.
    searching_ = true;
}

// Also runs after a failed BeginSearch, when searchOpen_ may be empty. The lines found and their
// RowMap entries stay, so once the caption is plain again a found entry can be clicked and edited.
void frmSlsRead::EndSearch()
{
    searchOpen_.reset();
    Label1->hide();
    lblSrchStts->hide();
    setExitCaption(false);
    cmdStpSrch->hide();
    searching_ = false;
}

void frmSlsRead::PrintFoundEntry(qint64 recordNumber, const SalesJournalEntry& entry)
{
    drawLine(FoundCount, recordNumber, entry, NormalSalesTax(entry, station_.net));
    ++FoundCount;
    RowMap[FoundCount - 1] = recordNumber;
    if (FoundCount == SalesPageEntries) {
        // A full screen: the search waits for the user to read it.
        FoundCount = 0;
        cmdStpSrch_Click();
    }
}

// Carries a search from start to end in one call. Each step of the search yields an entry, a
// progress report, a moment for events or the end. A pause is noticed between steps, so the click
// handlers just set flags and never touch the search itself.
void frmSlsRead::runSearch(SalesSearchKind kind)
{
    static const QString found = QStringLiteral(" (entries found by ");
    QString by;
    switch (kind) {
    case SalesSearchKind::Name: by = QStringLiteral("Name"); break;
    case SalesSearchKind::Invoice: by = QStringLiteral("Invoice Number"); break;
    case SalesSearchKind::Total: by = QStringLiteral("Total Sale Amount"); break;
    case SalesSearchKind::PayCode: by = QStringLiteral("PayCode"); break;
    }
    QPointer<frmSlsRead> self(this);
    try {
        BeginSearch();
    } catch (const FileError& error) {
        tellReadFailure(error);
        EndSearch();
        return;
    }
    setCaption(SalesCaption + found + by + QLatin1Char(')'));
    // The margin comes from the label's text; text that is no number counts as a margin of 0.
    const SalesSearchTarget target(kind, txtSrchTrgt->text(),
                                   float(ConvertToNumber(lblMargin->text()).value_or(0)));
    try {
        SalesJournalSearch search(station_.catalogue, target, RecordCount, SearchEventsEveryMs);
        for (;;) {
            const SalesJournalSearch::Step step = search.next();
            if (step == SalesJournalSearch::Done)
                break;
            if (step == SalesJournalSearch::Progress) {
                lblSrchStts->setText(QStringLiteral("back to ") + search.lastDate());
                continue;
            }
            if (step == SalesJournalSearch::Events) {
                // Here clicks and keys get through during a search. The window may be gone
                // afterwards, so the pointer is checked before any member is used.
                DoEvents();
                if (!self)
                    return;
            } else {
                PrintFoundEntry(search.recordNumber(), search.entry());
            }
            // A false result means that the wait has already ended the search or that the window
            // no longer exists, so nothing may be done here but return.
            if (PauseRequested && !waitWhilePaused())
                return;
            if (!self)
                return;
        }
    } catch (const FileError& error) {
        tellReadFailure(error);
    }
    if (self)
        EndSearch();
}

// Holds the search until it is resumed or stopped. It returns true to carry on, and false when the
// search has been wound up or the window is gone.
bool frmSlsRead::waitWhilePaused()
{
    QPointer<frmSlsRead> self(this);
    Label1->hide();
    lblSrchStts->hide();
    for (;;) {
        if (ResumeRequested) {
            ResumeRequested = false;
            Label1->show();
            lblSrchStts->show();
            // No finds on the screen means that it was full when the pause came, or still empty. A
            // pause in the middle of a screen leaves the lines, and later finds follow below them.
            if (FoundCount == 0)
                ClearJournalView();
            return true;
        }
        if (StopRequested) {
            // The reset clears the request flags and drops the chosen search; EndSearch then
            // releases the journal and lets searching_ go false.
            ResetJournalView();
            EndSearch();
            return false;
        }
        // Waits for an event instead of spinning. The flags are looked at again after each round,
        // since a click is what changes them.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self)
            return false;
    }
}

// Only asks for the pause; runSearch takes notice after its current step. PrintFoundEntry calls
// this too when the screen is full.
void frmSlsRead::cmdStpSrch_Click()
{
    PauseRequested = true;
    // A leftover request to resume would end the new pause at once.
    ResumeRequested = false;
    cmdRsmSrch->show();
    // The resume button lies in the same place as the pause button, which is still shown, so it
    // has to be on top.
    cmdRsmSrch->raise();
    cmdRsmSrch->setFocus();
}

void frmSlsRead::cmdRsmSrch_Click()
{
    PauseRequested = false;
    ResumeRequested = true;
    cmdRsmSrch->hide();
    cmdStpSrch->show();
    cmdStpSrch->setFocus();
}

void frmSlsRead::spnMargin_SpinUp()
{
    ++marginCents_;
    // The amount is kept in whole cents so that steps do not gather rounding errors. From 5, one
    // step up gives 6 and the text 0.06.
    lblMargin->setText(QString::number(double(marginCents_) / 100.0));
}

void frmSlsRead::spnMargin_SpinDown()
{
    // The margin stops at 0, which leaves exact matches.
    marginCents_ = std::max<qint64>(0, marginCents_ - 1);
    lblMargin->setText(QString::number(double(marginCents_) / 100.0));
}

// ---- Exit ------------------------------------------------------------------------------

void frmSlsRead::cmdExit_Click()
{
    // Ends one thing per press, the innermost first: a routine, then the edit row, then an open
    // entry box, and the window itself when none of these is left.
    if (!exitIsPlain()) {
        PauseRequested = true;
        StopRequested = true;
        // A visible start button means that a target is typed but no search is running, as
        // BeginSearch hides it. Nothing would then act on the two flags, so the reset is done
        // directly and clears them as well.
        if (!cmdStrtSrch->isHidden())
            ResetJournalView();
        return;
    }
    if (editRowOpen()) {
        exitEditRow();
        return;
    }
    if (!txtPgStrt->isHidden() || !txtSrchTrgt->isHidden()) {
        ClearTargetBoxes();
        clearPageOptions();
        clearSearchOptions();
        return;
    }
    Unload();
}

// ---- The edit row ----------------------------------------------------------------------

void frmSlsRead::buildEditRow()
{
    // The addresses of the member pointers let one loop create the boxes; the order has to match
    // EditBoxPlaces.
    QLineEdit** boxes[] = {&txtDt, &txtTch, &txtNm, &txtInv, &txtMrch, &txtPts,
                           &txtScll, &txtLbr, &txtTx, &txtTtl, &txtPC};
    for (size_t i = 0; i < std::size(boxes); ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(EditBoxPlaces[i].name));
        placeTwips(box, EditBoxPlaces[i].left, 0, EditBoxPlaces[i].width, EditBoxHeight);
        QPalette blue = box->palette();
        blue.setColor(QPalette::Text, Qt::blue);
        box->setPalette(blue);
        box->hide();
        *boxes[i] = box;
    }
    txtTch->setMaxLength(SalesJournalEntry::TechnicianWidth);
    txtNm->setMaxLength(SalesJournalEntry::CustomerNameWidth);
    txtInv->setMaxLength(6);
    txtPC->setMaxLength(1);
    for (QLineEdit* box : {txtPts, txtScll, txtLbr, txtTx, txtTtl})
        box->setAlignment(Qt::AlignRight);
    // Read-only stops typing but not setText, through which RecomputeTaxAndTotal fills both boxes.
    // fillEditRow unlocks the tax where the network settings allow a divergent one; the total
    // stays locked.
    txtTx->setReadOnly(true);
    txtTtl->setReadOnly(true);
    txtRcd = new QLineEdit(this);
    txtRcd->setObjectName(QStringLiteral("txtRcd"));
    placeTwips(txtRcd, 0, 0, 555, EditBoxHeight);
    txtRcd->hide();
    for (QLineEdit* box : editRow()) {
        on(box).change = [this, box] { editBox_Change(box); };
        on(box).keyDown = [this, box](int& KeyCode, int) { editBox_KeyDown(box, KeyCode); };
    }
}

QList<QLineEdit*> frmSlsRead::editRow() const
{
    return {txtDt, txtTch, txtNm, txtInv, txtMrch, txtPts, txtScll, txtLbr, txtTx, txtTtl, txtPC};
}

bool frmSlsRead::editRowOpen() const
{
    // The boxes are shown and hidden together, so the date box can speak for the whole row.
    return !txtDt->isHidden();
}

void frmSlsRead::mousePressEvent(QMouseEvent* event)
{
    // Turns the Qt button into the numbers Form_MouseDown expects: 1 for left, 2 for right and 4
    // for any other.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    Form_MouseDown(button, shiftState(event->modifiers()), pixelsToTwips(event->position().x()),
                   pixelsToTwips(event->position().y()));
}

void frmSlsRead::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    if (Button == 2) {
        station_.env.dialogs->tell(NoDeletionText);
        return;
    }
    if (!exitIsPlain()) {
        tellSorry(TerminateSearchText, Sorry6);
        return;
    }
    if (saving_ || X >= DrawingWidth || Y < 0)
        return;
    // Lines are 195 twips apart as they are drawn, so a click anywhere on a line opens it.
    const int line = int(Y / LineHeight) + 1;
    if (line > SalesPageEntries || RowMap[size_t(line - 1)] == 0)
        return;
    if (!fillEditRow(RowMap[size_t(line - 1)], double(line - 1) * LineHeight - EditRowRaise))
        return;
    // The focus goes to the box under the click; over the tax and total it stays.
    const QList<QLineEdit*> row = editRow();
    if (X >= EditBoxPlaces[10].left) {
        txtPC->setFocus();
    } else if (X < EditBoxPlaces[8].left) {
        // The last box whose left edge is not beyond the click wins. X = 2000 passes 1260 and 1710
        // but not 2970, so the name gets the focus; a click left of the date box goes to the date.
        QLineEdit* under = txtDt;
        for (int i = 1; i < 8; ++i)
            if (X >= EditBoxPlaces[i].left)
                under = row[i];
        under->setFocus();
    }
}

// Reads the entry from the journal again instead of relying on the drawn line, and opens the row
// over it. It returns false, leaving the row as it was, when the read fails or brings no record.
bool frmSlsRead::fillEditRow(qint64 recordNumber, double top)
{
    SalesEntryAsRead read;
    try {
        read = ReadSalesEntryForCorrection(station_, recordNumber);
    } catch (const FileError& error) {
        tellReadFailure(error);
        return false;
    }
    if (read.record.isEmpty())
        return false;
    // Kept so that SaveEditedEntry can hand over the entry as it was when the row was filled,
    // together with the corrected one.
    filled_ = read;
    // The stored values as the row shows them; the tax and total are filled after the
    // amounts, so no recomputation is wanted on the way.
    const SalesEntryTexts texts = SalesEntryBoxTexts(read.entry);
    const QString values[] = {texts.date,   texts.technician, texts.name,   texts.invoice,
                              texts.merchandise, texts.parts, texts.serviceCall, texts.labour,
                              texts.tax,    texts.total,      texts.payCode};
    // While this is set, editBox_Change ignores the texts put in below, so they neither count as
    // edits nor start a recomputation.
    filling_ = true;
    txtRcd->setText(QString::number(recordNumber));
    const QList<QLineEdit*> row = editRow();
    for (int i = 0; i < row.size(); ++i) {
        row[i]->move(row[i]->x(), twipsToPixels(top));
        row[i]->setText(values[i]);
        // With the cursor at the start, a long text shows its beginning, and Left moves straight
        // on to the previous box.
        row[i]->setCursorPosition(0);
        row[i]->show();
        row[i]->raise();
    }
    txtTx->setReadOnly(!station_.net.AllowDivergentSalesTax);
    filling_ = false;
    EntryEdited = false;
    return true;
}

SalesEntryTexts frmSlsRead::boxTexts() const
{
    // The texts are given by position, in the order of the boxes on the screen, so a new field
    // needs its place here and in fillEditRow alike.
    return {txtDt->text(),   txtTch->text(),  txtNm->text(),  txtInv->text(), txtMrch->text(), txtPts->text(),
            txtScll->text(), txtLbr->text(), txtTx->text(), txtTtl->text(), txtPC->text()};
}

void frmSlsRead::editBox_Change(QLineEdit* box)
{
    if (filling_)
        return;
    EntryEdited = true;
    // These four amounts feed the tax and total. An edited tax does so only where divergent tax is
    // allowed.
    const bool amount = box == txtMrch || box == txtPts || box == txtScll || box == txtLbr;
    if (amount || (box == txtTx && station_.net.AllowDivergentSalesTax))
        RecomputeTaxAndTotal();
}

void frmSlsRead::RecomputeTaxAndTotal()
{
    const SalesTaxAndTotal worked = RecomputeSalesTaxAndTotal(boxTexts(), station_.net);
    txtTx->setText(worked.tax);
    txtTtl->setText(worked.total);
}

void frmSlsRead::editBox_KeyDown(QLineEdit* box, int& KeyCode)
{
    // Right at the end of a box and Left at its start move along the row; the tax and
    // total are not on the way.
    const QList<QLineEdit*> along = {txtDt, txtTch, txtNm, txtInv, txtMrch, txtPts, txtScll, txtLbr, txtPC};
    const qsizetype at = along.indexOf(box);
    // The tax and total are not in the list and leave here, so the arrows keep their normal use in
    // them. Right from the labour box therefore goes to the pay code, and Left goes back.
    if (at < 0)
        return;
    if (KeyCode == vk::Right && box->cursorPosition() == box->text().size() && at + 1 < along.size()) {
        KeyCode = 0;
        along[at + 1]->setFocus();
    } else if (KeyCode == vk::Left && box->cursorPosition() == 0 && at > 0) {
        KeyCode = 0;
        along[at - 1]->setFocus();
    }
}

// Checks the texts, then writes the correction. Refused means that the texts made no valid entry,
// Saved that it was written and the row closed. Kept means that nothing was written by this call,
// and the row stays open unless the entry or the window has gone.
frmSlsRead::SaveOutcome frmSlsRead::SaveEditedEntry()
{
    // The wait for the journal's write section lets events run: a second Enter, Esc or
    // a click meanwhile must not save again or refill the row under this save.
    if (saving_)
        return SaveOutcome::Kept;
    const SalesEntryFromBoxes built = BuildCorrectedSalesEntry(boxTexts(), *station_.env.clock);
    if (!built.entry) {
        station_.env.dialogs->tell(built.refusal);
        return SaveOutcome::Refused;
    }
    // The window may be destroyed while the save waits. What is needed afterwards is therefore
    // held in locals, and members are touched only after self has been checked.
    Station& station = station_;
    const SalesEntryAsRead asFilled = filled_;
    const QPointer<frmSlsRead> self(this);
    saving_ = true;
    SalesCorrection written = SalesCorrection::ChangedMeanwhile;
    try {
        written = SaveSalesJournalCorrection(station, asFilled, *built.entry);
    } catch (const FileError& error) {
        if (self)
            saving_ = false;
        TellRecordWriteFailure(station, station.paths.SlsJrnlPath, error);
        return SaveOutcome::Kept;
    }
    if (!self)
        return written == SalesCorrection::Written ? SaveOutcome::Saved : SaveOutcome::Kept;
    saving_ = false;
    if (written == SalesCorrection::ChangedMeanwhile) {
        station.env.dialogs->tell(SalesEntryChangedMeanwhileText);
        // The row shows the entry as it now stands (or closes when it is gone).
        if (!fillEditRow(asFilled.recordNumber, pixelsToTwips(txtDt->y())))
            CloseEditRow();
        return SaveOutcome::Kept;
    }
    CloseEditRow();
    return SaveOutcome::Saved;
}

void frmSlsRead::CloseEditRow()
{
    for (QLineEdit* box : editRow())
        box->hide();
    EntryEdited = false;
    cmdExit->setFocus();
    // A page can be read again and so shows the saved values. The results of a search cannot be
    // redrawn without searching again, so in that case the view is cleared.
    if (std::any_of(pageOptions_.begin(), pageOptions_.end(), [](QRadioButton* b) { return b->isChecked(); }))
        ShowJournalPage();
    else
        ClearJournalView();
}

void frmSlsRead::exitEditRow()
{
    if (saving_)
        return;
    // An untouched row closes without a question.
    if (!EntryEdited) {
        CloseEditRow();
        return;
    }
    const qint16 answer = AskMultipleChoice(*station_.env.dialogs, EditRowQuestion, this, 0, QString());
    if (answer == 3)
        return;
    if (answer == 2) {
        // A refused entry closes unsaved; one that could not be written stays open.
        const SaveOutcome saved = SaveEditedEntry();
        // Saved has closed the row already, and Kept must leave it alone so that the edits are not
        // lost; a refused entry goes on to be closed below.
        if (saved != SaveOutcome::Refused)
            return;
    }
    CloseEditRow();
}

// ---- Drawing and messages ----------------------------------------------------------------

void frmSlsRead::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_->image());
    // The panel is filled from the edge of the drawing to the right border of the window, behind
    // the controls, which Qt paints afterwards as child widgets.
    painter.fillRect(QRect(twipsToPixels(PanelLeft), 0, width() - twipsToPixels(PanelLeft), height()),
                     windowsColor(PanelColour));
}

QImage frmSlsRead::persistentImage() const
{
    return canvas_->image();
}

void frmSlsRead::tellSorry(const QString& text, const QString& title)
{
    station_.env.dialogs->tell(text, Icon::None, title);
}

void frmSlsRead::tellReadFailure(const FileError& error)
{
    TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
}

frmSlsRead& ShowSalesRead(MainWindow& main, Station& station)
{
    // The window has a fixed size because its controls are placed at set positions and would not
    // follow a resize.
    return ShowFixedChildWindow<frmSlsRead>(main, station, frmSlsRead::FormWidth, frmSlsRead::FormHeight);
}

} // namespace wf
