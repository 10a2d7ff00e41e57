/*
 * Keeps a session of sales lines in one table, draws them around an entry box and hands the new
 * ones over for recording. Form_Load fills positions 0 to 9 from the journal and leaves EntryPos
 * at 10; EnterLine stores a checked line at EntryPos and moves on. ShowEntryList then redraws the
 * canvas, which paintEvent copies to the window. The enabled state of Save doubles as the mark of
 * unsaved lines that Form_QueryUnload reads. Lines are accepted only after a Form_Load that ran to
 * its end and set loadedCorrectly_.
 */
#include "journals/ui/frmslsenter.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "journals/arinput.h"
#include "journals/journalfiles.h"
#include "journals/salesjournal.h"
#include "journals/ui/frmarinput.h"
#include "journals/ui/frmarread.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/showfixedchild.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace wf {

namespace {

// An invoice number as the list shows it and a line names it: five digits at least, so
// that a line put back into the entry box passes as typed.
QString invoiceText(qint32 invoice)
{
    // Invoice 42 becomes "00042", while 123456 keeps its six digits.
    return FormatNumber(double(invoice), QStringLiteral("00000"));
}

const QString EntryCaption = QStringLiteral("Sales Entry Program");
// In these four colours the red and blue bytes are equal, so byte order makes no difference to
// them. A new colour with unequal bytes would depend on the order windowsColor reads.
constexpr qint64 EntryWhite = 0xFFFFFF;
constexpr qint64 EntryPurple = 0x800080;
constexpr qint64 BandPink = 0xFF80FF;
constexpr qint64 EntryPanelGrey = 0xC0C0C0;
constexpr int EntryBoxTop = 2040;
constexpr int EntryPanelTop = 3015;
constexpr int EntryBandTop = 4140;
// The character columns a line takes: the total ends in column 99, the pay code follows.
constexpr int EntryLineColumns = 103;

const CanvasFont EntryWindowFont{QStringLiteral("MS Sans Serif"), 8.25, false};

QFont entryFont(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    return font;
}

// The smallest size an amount too wide for its column is narrowed to.
constexpr double MinimumNarrowedSize = 4;

// A number right-aligned to end in a character column.
std::pair<int, QString> endingIn(int column, const QString& text)
{
    // A text of 8 characters such as "1,234.50" that must end in column 55 starts in column 55 + 1
    // - 8 = 48.
    return {column + 1 - int(text.size()), text};
}

const QString& corruptionText()
{
    static const QString text = SalesJournalCorruptionText();
    return text;
}

} // namespace

frmSlsEnter::frmSlsEnter(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(FormWidth, FormHeight))
{
    setObjectName(QStringLiteral("frmSlsEnter"));
    setCaption(EntryCaption);
    setBackColor(windowsColor(EntryWhite));
    setFont(entryFont(8.25));
    // The columns are counted in the font's character widths; where the mapped font is
    // wider than the one they were laid out for, the lines are drawn smaller to fit.
    lineFont_ = EntryWindowFont;
    // The font has to be on the canvas before textWidth is asked, since the width measured is that
    // of the current font. With a digit 90 wide, 103 columns need 9270 against a FormWidth of
    // 7710, so the size drops from 8.25 to about 6.86.
    canvas_->setFont(lineFont_);
    const double columnWidth = canvas_->textWidth(QStringLiteral("0"));
    if (columnWidth * EntryLineColumns > FormWidth)
        lineFont_.size = EntryWindowFont.size * FormWidth / (columnWidth * EntryLineColumns);

    txtEnterLn = new QLineEdit(this);
    txtEnterLn->setObjectName(QStringLiteral("txtEnterLn"));
    txtEnterLn->setFont(entryFont(13.5));
    txtEnterLn->setStyleSheet(QStringLiteral("QLineEdit { color: white; background-color: %1; }")
                                  .arg(windowsColor(EntryPurple).name()));
    placeTwips(txtEnterLn, 0, EntryBoxTop, 7575, 495);

    // Made after the entry box and so stacked above it: the button covers the box's right end,
    // from 7020 to 7515 of its 7575.
    Spin1 = new SpinButton(this);
    Spin1->setObjectName(QStringLiteral("Spin1"));
    placeTwips(Spin1, 7020, EntryBoxTop, 495, 495);
    Spin1->SpinUp = [this] { Spin1_SpinUp(); };
    Spin1->SpinDown = [this] { Spin1_SpinDown(); };

    // The index of a text here is also its index in Label1 and its row in the panel, so the panel
    // itself takes index 4 and the search progress index 5.
    const QStringList texts = {
        QStringLiteral("For each completed sale, type these item's of data, each separated by a comma:"),
        QStringLiteral("TchIntl, CstmrNm, InvcNmbr, MrchndsSld, PrtsSld, SCllSld, LbrSld, TtlSld, and PyCd"),
        QStringLiteral("(the last item will be a '1' if presently paid or a '2' if billed)  "),
        QStringLiteral("Then press Enter to input to the list "),
    };
    // The panel is made before the four text labels because later siblings are stacked on top in
    // Qt; made after them, its filled background would hide them.
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Label1_4"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(windowsColor(EntryPanelGrey).name()));
    placeTwips(panel, 0, EntryPanelTop, FormWidth, 1095);
    Label1.set(4, panel);
    for (int i = 0; i < texts.size(); ++i) {
        auto* l = new QLabel(texts.at(i), this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (i == 1) {
            QFont underlined = font();
            underlined.setUnderline(true);
            l->setFont(underlined);
        }
        // The rows are 255 high: the last one starts at 3015 + 60 + 765 = 3840 and ends at 4095,
        // just inside the panel, which ends at 4110.
        placeTwips(l, 60, EntryPanelTop + 60 + i * 255, FormWidth - 120, 255);
        Label1.set(i, l);
    }
    auto* progress = new QLabel(this);
    progress->setObjectName(QStringLiteral("Label1_5"));
    progress->setFrameShape(QFrame::Box);
    progress->setWordWrap(true);
    progress->setAlignment(Qt::AlignCenter);
    progress->setAutoFillBackground(true);
    progress->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(windowsColor(EntryPanelGrey).name()));
    placeTwips(progress, 0, 0, FormWidth, 1095);
    progress->hide();
    Label1.set(5, progress);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame { background-color: %1; }").arg(windowsColor(BandPink).name()));
    placeTwips(Shape1, 0, EntryBandTop, FormWidth, FormHeight - EntryBandTop);

    cmdRecord = new QPushButton(QStringLiteral("Save"), this);
    cmdRecord->setObjectName(QStringLiteral("cmdRecord"));
    cmdRecord->setFont(entryFont(18));
    // Enter belongs to the entry line (txtEnterLn_KeyPress), so neither button may become an
    // auto-default button that Enter would press.
    cmdRecord->setAutoDefault(false);
    // Save starts disabled and is enabled by the first accepted line. Code that enables it for
    // another reason would also make Form_QueryUnload ask about unsaved entries.
    cmdRecord->setEnabled(false);
    placeTwips(cmdRecord, 1560, EntryBandTop + 240, 2100, 555);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    placeTwips(cmdExit, 4320, EntryBandTop + 240, 1815, 555);
    connect(cmdRecord, &QPushButton::clicked, this, [this] { cmdRecord_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    on(txtEnterLn).keyDown = [this](int& KeyCode, int Shift) { txtEnterLn_KeyDown(KeyCode, Shift); };
    on(txtEnterLn).keyPress = [this](int& KeyAscii) { txtEnterLn_KeyPress(KeyAscii); };
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    setFocusProxy(txtEnterLn);
}

frmSlsEnter::~frmSlsEnter()
{
    // Deleted while this window's own members still exist, not left to QObject's clean-up of
    // children, which runs after they are gone. The QPointer is null if the dialog has been
    // destroyed already.
    if (arInput_)
        delete arInput_.data();
}

// -- Loading and activation.

void frmSlsEnter::Form_Load()
{
    // Runs at loading and again after each successful save, so it resets the whole session: table,
    // positions and flags. It does not draw; it only sets listNeedsDrawing_.
    CenterForm(*this, nullptr, 2000);
    // Both labels have the same size, so the progress text covers the explanation exactly when
    // showSearchProgress raises it.
    Label1[5]->move(Label1[4]->pos());
    EntryPos = 0;
    if (!remote_)
        txtEnterLn->clear();
    LastEntryPos = -1;
    listNeedsDrawing_ = true;
    // Cleared first and set again only on the last line, so that either early return leaves a
    // window that refuses lines in EnterLine and closes itself in Form_Activate.
    loadedCorrectly_ = false;
    SessionTable = QList<SalesSessionLine>(TablePositions);
    if (!RunSalesJournalCheck(station_))
        return;
    try {
        Catalogue& files = station_.catalogue;
        OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                          [&files] { files.CloseSalesJournalFile(); });
        JournalRecordCount = SalesJournalCount(station_);
        // Reads the ten newest records, oldest first. With 500 records, i = 9 reads record 491
        // into position 0 and i = 0 reads record 500 into position 9. With only 3 records, d is -6
        // to 0 for the first seven positions; these get an empty item, and records 1 to 3 land in
        // positions 7 to 9.
        for (int i = 9; i >= 0; --i) {
            const qint64 d = JournalRecordCount - i;
            current_ = SalesEntryItem();
            if (d > 0) {
                const SalesJournalEntry e = ReadSalesJournalEntry(station_, d);
                current_.date = e.DateRecorded;
                current_.technician = e.Technician;
                current_.customerName = e.CustomerName;
                current_.invoice = QString::number(e.InvoiceNumber);
                current_.merchandise = Currency::fromDouble(e.MerchandiseSold);
                current_.parts = Currency::fromDouble(e.PartsSold);
                current_.serviceCall = Currency::fromDouble(e.SCallSold);
                current_.labour = Currency::fromDouble(e.LaborSold);
                current_.total = Currency::fromDouble(e.TotalSale);
                current_.payCode = e.PayCode;
            }
            // No zip code is asked for here, as these lines are in the journal already. EntryPos
            // is the target position, so it may move on only after the call; the loop leaves it at
            // 10 and LastEntryPos at 9.
            StoreCurrentItem(false);
            ++EntryPos;
        }
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
        return;
    }
    current_ = SalesEntryItem();
    loadedCorrectly_ = true;
}

void frmSlsEnter::Form_Activate()
{
    // Unloading waits in the event queue, and by then the window may be destroyed or unloaded by
    // other means; the QPointer and isUnloaded cover both cases.
    if (!loadedCorrectly_) {
        // Closed once the activation is over; referring to the window again loads it anew.
        QPointer<frmSlsEnter> self(this);
        QMetaObject::invokeMethod(
            this, [self] { if (self && !self->isUnloaded()) self->Unload(); }, Qt::QueuedConnection);
        return;
    }
    ProgramKeyboardState().setUpperCaseEntry(true);
    // Drawn only if a load is still undrawn: ShowEntryList rewrites the entry box, so drawing at
    // each activation would wipe out a half-typed line whenever the user came back from another
    // window.
    if (listNeedsDrawing_)
        ShowEntryList();
}

// -- The list.

void frmSlsEnter::clearSurface()
{
    canvas_->clear(EntryWhite);
    if (drawingEcho)
        drawingEcho->box(0, 0, FormWidth, FormHeight, EntryWhite, true);
}

QString frmSlsEnter::entryLineText(const SalesSessionLine& line) const
{
    // Builds the line in the field order the entry box expects, so that a stored line can be
    // changed and entered again. Date, record number, zip code, receivable and archived job are
    // not part of the text and do not survive the round trip through it.
    return QStringList{line.technician,
                       line.customerName,
                       invoiceText(line.invoice),
                       PlainAmountText(line.merchandise),
                       PlainAmountText(line.parts),
                       PlainAmountText(line.serviceCall),
                       PlainAmountText(line.labour),
                       PlainAmountText(line.total),
                       QString::number(line.payCode)}
        .join(QLatin1Char(','));
}

void frmSlsEnter::drawLine(double y, const SalesSessionLine& line, bool above)
{
    const auto money = [](Currency amount) { return FormatNumber(amount.toDouble(), QStringLiteral("##,##0.00")); };
    const double m = line.merchandise.toDouble(), p = line.parts.toDouble(), s = line.serviceCall.toDouble(),
                 l = line.labour.toDouble();
    // The table holds no tax. Above the entry box it is what the total leaves over: 100 + 50 + 40
    // + 60 with a total of 262 gives 12. Below the box it is computed from the station's two
    // rates, one for merchandise and parts, one for service call and labour.
    const double tax = above ? line.total.toDouble() - m - p - s - l
                             : (m + p) * station_.net.PartsTaxRate + (s + l) * double(station_.net.LaborTaxRate);
    // Lines below the entry box stand two columns further left.
    const int shift = above ? 0 : 2;
    const QString head = FormatNumber(double(line.recordNumber), QStringLiteral("00000")) + QStringLiteral("  ") +
                         FormatMask(line.date, QStringLiteral("00/00/00")) + QStringLiteral("  ") + line.technician;
    std::pair<int, QString> total = endingIn(99 - shift, money(line.total));
    // Two blanks, a blank in place of a minus sign and the digit make four characters, which
    // brings a total ending in column 99 to the 103 of EntryLineColumns.
    total.second += QStringLiteral("  ") + (line.payCode < 0 ? QString() : QStringLiteral(" ")) +
                    QString::number(line.payCode);
    const QList<std::pair<int, QString>> columns = {
        {1, head},
        {24, line.customerName.left(10)},
        {(above ? 41 : 40), invoiceText(line.invoice)},
        endingIn(55 - shift, money(line.merchandise)),
        endingIn(64 - shift, money(line.parts)),
        endingIn(73 - shift, money(line.serviceCall)),
        endingIn(82 - shift, money(line.labour)),
        endingIn(90 - shift, FormatNumber(tax, QStringLiteral("#,##0.00"))),
        total,
    };
    // The same steps run on the window's canvas and, if one is set, on the echo canvas. Positions
    // and widths are measured on each canvas separately.
    for (Canvas* canvas : {static_cast<Canvas*>(canvas_.get()), drawingEcho}) {
        if (!canvas)
            continue;
        canvas->setForeColor(0);
        std::optional<double> before;  // where the text before ends
        for (const auto& [column, text] : columns) {
            // Set anew for each column, because a narrowed amount leaves its smaller font on the
            // canvas, and the tab and width below depend on the current font.
            canvas->setFont(lineFont_);
            canvas->setCurrentY(y);
            canvas->tab(column);
            const double right = canvas->currentX() + canvas->textWidth(text);
            const double from = before ? *before + canvas->textWidth(QStringLiteral(" ")) : 0;
            // An amount too wide for the room its column leaves (a million and more) is
            // drawn in a narrower size, still ending where it would have ended.
            if (canvas->currentX() < from && right > from) {
                // The size falls in steps of 0.25 until the text fits between the previous text
                // plus one blank and its own right edge, or until it reaches 4. At that limit the
                // text may still overlap its neighbour. If the right edge itself lies before the
                // free room, the text is not narrowed.
                CanvasFont narrowed = lineFont_;
                while (narrowed.size > MinimumNarrowedSize && canvas->textWidth(text) > right - from) {
                    narrowed.size -= 0.25;
                    canvas->setFont(narrowed);
                }
                canvas->setCurrentX(right - canvas->textWidth(text));
            }
            canvas->print(text, false);
            before = canvas->currentX();
        }
    }
}

void frmSlsEnter::ShowEntryList()
{
    clearSurface();
    setCaption(LastEntryPos > 9 ? QString::number(LastEntryPos - 9) +
                                      QStringLiteral(" item(s) entered and awaiting recordation")
                                : EntryCaption);
    double y = 0;
    // The ten positions before EntryPos are drawn. Rows with a record number of zero or less, as a
    // journal of fewer than ten records produces, keep their space but stay blank.
    for (int p = EntryPos - 10; p <= EntryPos - 1; ++p, y += LineHeight)
        if (p >= 0 && p < TablePositions && SessionTable.at(p).recordNumber > 0)
            drawLine(y, SessionTable.at(p), true);
    // EntryPos can reach 251 once the table is full, one past its end, so the bound is tested
    // before the row is read. On a stored position the box shows that line for changing; otherwise
    // it is cleared, except during a driving window's request.
    if (EntryPos < TablePositions && SessionTable.at(EntryPos).recordNumber != 0 && EntryPos <= LastEntryPos)
        txtEnterLn->setText(entryLineText(SessionTable.at(EntryPos)));
    else if (!remote_)
        txtEnterLn->clear();
    // Ten rows of 195 end at 1950, and three more heights give 2535, exactly the lower edge of the
    // entry box (2040 + 495). The next two lines are drawn from there.
    y += 3 * LineHeight;
    for (int p = EntryPos + 1; p <= EntryPos + 2; ++p, y += LineHeight)
        if (p < TablePositions && p <= LastEntryPos && SessionTable.at(p).recordNumber != 0)
            drawLine(y, SessionTable.at(p), false);
    listNeedsDrawing_ = false;
    update();
}

void frmSlsEnter::StoreCurrentItem(bool askZipCode)
{
    if (askZipCode && station_.net.AllowDivergentSalesTax && current_.zipCode.trimmed().isEmpty()) {
        // Only five characters that read as a number end this loop. A cancelled box counts as an
        // empty answer and the question comes again.
        for (;;) {
            const QString answer =
                station_.env.dialogs
                    ->inputBox(QStringLiteral("Unable to get a zip code from the JobRecord for this item.  Please "
                                              "enter manually"))
                    .value_or(QString())
                    .left(5)
                    .trimmed();
            if (answer.size() == 5 && IsNumeric(answer)) {
                current_.zipCode = answer;
                break;
            }
        }
    }
    // LastEntryPos grows only when a line is added at the end; storing over an earlier position
    // leaves it alone. EntryPos must be below TablePositions here, which EnterLine sees to for new
    // lines.
    if (EntryPos > LastEntryPos)
        ++LastEntryPos;
    SalesSessionLine& row = SessionTable[EntryPos];
    row = SalesSessionLine();
    // Numbers run on from the journal: with 500 records, position 9 is record 500 and position 10,
    // the first new line, becomes 501.
    row.recordNumber = JournalRecordCount - 9 + EntryPos;
    row.date = current_.date;
    row.technician = current_.technician;
    row.customerName = current_.customerName;
    row.invoice = qint32(ConvertToNumber(current_.invoice).value_or(0));
    row.merchandise = current_.merchandise;
    row.parts = current_.parts;
    row.serviceCall = current_.serviceCall;
    row.labour = current_.labour;
    row.total = current_.total;
    row.payCode = current_.payCode;
    row.receivableRecord = current_.receivableRecord;
    row.zipCode = current_.zipCode;
    row.archivedJob = current_.archivedJob;
}

// -- Keys.

void frmSlsEnter::Form_KeyDown(int& KeyCode, int Shift)
{
    // A global key that was handled, or a key code set to zero, ends the handling here, so Escape
    // leaves the window only when nothing else has used it.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
    }
}

void frmSlsEnter::txtEnterLn_KeyDown(int& KeyCode, int Shift)
{
    if (Shift != 0)
        return;
    if (KeyCode == vk::Up) {
        KeyCode = 0;
        Spin1_SpinUp();
    } else if (KeyCode == vk::Down) {
        KeyCode = 0;
        Spin1_SpinDown();
    }
}

void frmSlsEnter::txtEnterLn_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vk::Return)
        return;
    KeyAscii = 0;
    EnterLine();
}

void frmSlsEnter::Spin1_SpinUp()
{
    // Position 10 is the first line of the session, so stepping back stops there and the journal
    // lines in 0 to 9 can never be put into the box for changing.
    if (EntryPos > 10) {
        --EntryPos;
        ShowEntryList();
    } else {
        Sound::Beep();
    }
}

void frmSlsEnter::Spin1_SpinDown()
{
    // One step past LastEntryPos is allowed, because that is the empty position where the next new
    // line goes.
    if (EntryPos <= LastEntryPos) {
        ++EntryPos;
        ShowEntryList();
    } else {
        Sound::Beep();
    }
}

bool frmSlsEnter::EnterLine()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (!loadedCorrectly_) {
        dialogs.tell(corruptionText());
        return false;
    }
    // EntryPos on a stored position means that Enter replaces that line; beyond LastEntryPos it
    // adds one.
    EditingEntry = LastEntryPos >= EntryPos;
    // Positions 10 to 250 hold 241 new lines. A further one is refused before the table is
    // touched, while changing a stored line still works with a full table.
    if (!EditingEntry && EntryPos >= TablePositions) {
        Sound::Beep();
        dialogs.tell(QStringLiteral("Sorry, one session holds at most %1 entries.  Please save the entries made so "
                                    "far, then go on entering.")
                         .arg(MaxPendingSalesLines),
                     Icon::None, QStringLiteral("------SORRY------"));
        return false;
    }
    if (EditingEntry && SessionTable.at(EntryPos).recordedStage != NotRecorded) {
        // A line written before a save that failed part-way is in the journal already.
        Sound::Beep();
        dialogs.tell(QStringLiteral("Sorry, this entry has already been recorded in the SalesJournal and can no "
                                    "longer be changed here.  Press Save to record the entries that are not yet "
                                    "recorded."),
                     Icon::None, QStringLiteral("------SORRY------"));
        return false;
    }
    SalesEntryLineRequest request;
    request.line = txtEnterLn->text();
    request.editingEntry = EditingEntry;
    // The check counts from the first session line, so EntryPos 12 is entry 2 of request.pending.
    // The list built below includes the line being changed, and this index tells the check which
    // one that is.
    request.editedPosition = EditingEntry ? EntryPos - 10 : -1;
    request.remoteEntry = remote_;
    for (int p = 10; p <= LastEntryPos; ++p)
        request.pending.append({invoiceText(SessionTable.at(p).invoice), SessionTable.at(p).payCode});
    const SalesEntryCheck check = CheckEntryLine(station_, *this, request);
    if (!check.accepted)
        return false;
    cmdRecord->setEnabled(true);
    current_ = check.item;
    // An abbreviated pay code 3 entry stepped back to comes back as a full line, which
    // names no receivable: the one it pays stays with it while it keeps its invoice.
    if (EditingEntry && current_.payCode == SalesJournalEntry::FinalPayment && current_.receivableRecord == 0) {
        // The row must be read before StoreCurrentItem overwrites it. Invoices are compared as
        // numbers, so "00042" and "42" count as the same; with a different invoice the old
        // receivable is dropped.
        const SalesSessionLine& before = SessionTable.at(EntryPos);
        if (before.payCode == SalesJournalEntry::FinalPayment &&
            qint32(ConvertToNumber(current_.invoice).value_or(0)) == before.invoice)
            current_.receivableRecord = before.receivableRecord;
    }
    StoreCurrentItem();
    // After a change this moves to the next stored line, which then appears in the box; after a
    // new line it moves to the empty position behind it.
    ++EntryPos;
    ShowEntryList();
    return true;
}

// -- Saving, leaving and closing.

SalesRecordingResult frmSlsEnter::record()
{
    DoEvents();
    SalesRecordingContext context;
    context.demoRunning = main_.values.DemoRunning;
    context.userEntered = !remote_;
    // Null when no billing details window was opened in this session.
    context.receivables = arInput_ ? &arInput_->ArSession : nullptr;
    context.addHistory = main_.formRequests().jobHistoryAdder(station_);
    // Covers the session lines only: with LastEntryPos at 12 it spans positions 10, 11 and 12. It
    // points into SessionTable itself, so a stage marked on a line during recording is what
    // EnterLine tests later. If loading failed early, max keeps the length at zero.
    const std::span<SalesSessionLine> pending(SessionTable.data() + 10, std::max(0, LastEntryPos - 9));
    const SalesRecordingResult result = RecordSalesEntries(station_, pending, context);
    if (result == SalesRecordingResult::Recorded) {
        // Only a complete recording drops the gathered receivables and disables Save. After
        // another result both stay, so that Save can be pressed again for what is left.
        discardReceivables();
        cmdRecord->setEnabled(false);
    }
    return result;
}

void frmSlsEnter::cmdRecord_Click()
{
    if (record() != SalesRecordingResult::Recorded)
        return;
    // Loading again empties the session and brings the lines just saved in among the ten newest.
    // The window is active already, so the list has to be drawn here and not left to
    // Form_Activate.
    Form_Load();
    ShowEntryList();
    txtEnterLn->setFocus();
}

void frmSlsEnter::cmdExit_Click()
{
    // While a search runs, the first Exit only stops it, and the window closes on the next one.
    if (FundsSearchRunning) {
        FundsSearchRunning = false;
        return;
    }
    Unload();
}

void frmSlsEnter::discardReceivables()
{
    if (arInput_) {
        // The member is cleared before the unload, so code that runs during it finds no dialog
        // through arInput(), and the next billed line makes a new one with an empty list.
        frmARInput* dialog = arInput_.data();
        arInput_.clear();
        dialog->Unload();
    }
}

void frmSlsEnter::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    if (FundsSearchRunning) {
        // The search holds this window's loop: it is asked to stop and the window stays.
        FundsSearchRunning = false;
        Cancel = 1;
        return;
    }
    // This test must come after the one for a running search, during which setEntryEnabled keeps
    // Save disabled even if there are unsaved lines.
    if (main_.values.DemoRunning || !cmdRecord->isEnabled())
        return;
    const Answer answer = station_.env.dialogs->message(
        QStringLiteral("Your SalesEntries have not been saved.  Do you wish to save before leaving this form?"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("-----WARNING-----"));
    if (answer == Answer::Yes) {
        // A recording that failed part-way keeps the window and what is left to save.
        if (record() != SalesRecordingResult::Recorded)
            Cancel = 1;
    } else if (answer != Answer::No) {
        Cancel = 1;
    }
}

void frmSlsEnter::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    discardReceivables();
}

// -- The driving window's requests.

void frmSlsEnter::EnteringData(const QString& line)
{
    remote_ = true;
    // The list is drawn first because ShowEntryList may itself put a stored line into the box; in
    // the other order it could overwrite the driving window's line.
    ShowEntryList();
    txtEnterLn->setText(line);
    remote_ = false;
}

bool frmSlsEnter::EnterItem()
{
    remote_ = true;
    const bool stored = EnterLine();
    remote_ = false;
    return stored;
}

bool frmSlsEnter::RecordEntries()
{
    // After a complete recording Save is disabled, so the caller's unload passes Form_QueryUnload
    // without a question. The session is not loaded again here, unlike in cmdRecord_Click.
    remote_ = true;
    const SalesRecordingResult result = record();
    remote_ = false;
    return result != SalesRecordingResult::Stopped;
}

bool frmSlsEnter::IsAppmntOutstndng(qint32 invoice)
{
    // The wf:: is needed: without it the name would find this member, which hides the free
    // function.
    return wf::IsAppmntOutstndng(station_, invoice);
}

// -- What the checks ask of the window.

void frmSlsEnter::focusEntryBox()
{
    if (txtEnterLn->isEnabled() && isVisible())
        txtEnterLn->setFocus();
}

void frmSlsEnter::setEntryEnabled(bool on)
{
    // Disabled while the receipts search runs, which Exit stops.
    FundsSearchRunning = !on;
    txtEnterLn->setEnabled(on);
    if (!on) {
        // Calls must come in pairs, off and then on. A second off would save the already disabled
        // state, and Save would stay disabled afterwards.
        saveWasEnabled_ = cmdRecord->isEnabled();
        cmdRecord->setEnabled(false);
    } else {
        cmdRecord->setEnabled(saveWasEnabled_);
    }
}

void frmSlsEnter::showSearchProgress(const QString& text)
{
    Label1[5]->setText(text);
    Label1[5]->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        Label1[5]->raise();
}

bool frmSlsEnter::letEventsRun()
{
    // Events may destroy the window, so the pointer is tested before the member is read. False
    // tells the search to stop, either because the window is gone or because Exit cleared the
    // flag.
    QPointer<frmSlsEnter> self(this);
    DoEvents();
    return self && FundsSearchRunning;
}

std::optional<ShownReceivableBoxes> frmSlsEnter::lookUpReceivable(qint32 invoice)
{
    frmAR_Read& browser = ReceivablesBrowserOf(main_, station_);
    if (!browser.LookUpInvoice(invoice))
        return std::nullopt;
    browser.Show();
    return ShownReceivableBoxes{browser.txtRcrdNmbr->text(), browser.txtInvNmbr->text(), browser.txtNm->text(),
                                browser.txtTech->text(),     browser.txtMerchSld->text(), browser.txtPtsSld->text(),
                                browser.txtSCllSld->text(),  browser.txtLbrSld->text(),  browser.txtTtlSld->text(),
                                browser.txtPdToDt->text()};
}

void frmSlsEnter::hideReceivable()
{
    // Looks among the loaded windows instead of asking ReceivablesBrowserOf, as there is nothing
    // to hide if the browser is not loaded.
    if (Form* browser = Form::findLoaded(QStringLiteral("frmAR_Read")); browser && !browser->isUnloaded())
        browser->Hide();
}

bool frmSlsEnter::gatherReceivable(const ReceivableRequest& request)
{
    // One dialog serves the whole session, so its list gathers the receivables of all billed lines
    // until discardReceivables drops it.
    if (!arInput_)
        arInput_ = new frmARInput(main_, station_, this);
    arInput_->takeRequest(request);
    arInput_->ShowModal();
    // The typing goes on in the entry line.
    window()->activateWindow();
    focusEntryBox();
    // The dialog can be gone when the modal loop returns, so the pointer is tested again; a
    // missing dialog counts as not confirmed.
    return arInput_ && arInput_->ArInputConfirmed;
}

// -- Drawing.

void frmSlsEnter::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    QPainter painter(this);
    // The list is copied from the finished image, so a repaint needs no table access. A change to
    // the table becomes visible only after ShowEntryList.
    painter.drawImage(0, 0, canvas_->image());
}

QImage frmSlsEnter::persistentImage() const
{
    return canvas_->image();
}

frmSlsEnter& ShowSalesEntry(MainWindow& main, Station& station)
{
    return ShowFixedChildWindow<frmSlsEnter>(main, station, frmSlsEnter::FormWidth, frmSlsEnter::FormHeight);
}

frmSlsEnter& SalesEntryOf(MainWindow& main, Station& station)
{
    return LoadFixedChildWindow<frmSlsEnter>(main, station, frmSlsEnter::FormWidth, frmSlsEnter::FormHeight);
}

frmARInput* frmSlsEnter::arInput() const
{
    return arInput_;
}

} // namespace wf
