// The parts ordering window's surface: the options menu, the page of lines and the
// archive's pages and searches, drawn on the window's persistent image.
#include "parts/ui/frmprtsprcs.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "parts/partsarchivesearch.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace wf {

namespace {

// The red value sits in the lowest byte, green in the next and blue above it, so rgb(255, 255, 0)
// gives 255 + 65280 = 65535. Green and blue are widened before they are multiplied.
constexpr qint64 rgb(int red, int green, int blue)
{
    return red + 256 * qint64(green) + 65536 * qint64(blue);
}

constexpr qint64 Black = 0;
constexpr qint64 BandGrey = rgb(192, 192, 192);
constexpr qint64 BandYellow = rgb(255, 255, 0);
constexpr qint64 BandLightCyan = rgb(0, 255, 255);
constexpr qint64 White = rgb(255, 255, 255);

const CanvasFont ListFont{QStringLiteral("MS Sans Serif"), 8.25, false, false, false};

const QString OptionsHeading = QStringLiteral("P A R T S   O R D E R I N G   A N D   I N Q U I R Y   ");

// The digit is both the number printed in the text and the index under which ShowOptionsMenu keeps
// the line's height on the window, so the two must agree.
struct OptionLine {
    int digit;
    const char* text;
};
const OptionLine CurrentDisplay[] = {{1, "1. 'A'll items in the file"},
                                     {2, "2. items needing in'Q'uiry/order"},
                                     {3, "3. 'W'aiting for info from supplier"},
                                     {4, "4. awaiting approval from 'C'ustomer"},
                                     {5, "5. 'O'n order, awaiting arrival . . ."},
                                     {6, "6. in need of 'P'ricing by manager"},
                                     {7, "7. item arrived, process 'D'one"}};
const OptionLine ArchiveDisplay[] = {{1, "1. 'F'irst page"}, {2, "2. mi'D'dle page; or"}, {3, "3. 'L'ast page"}};
// These digits stay clear of the 1 to 7 used by the display options, since both sets share one
// array of line tops. Part number takes index 0.
const OptionLine SearchFor[] = {{8, "8. customer 'N'ame"}, {9, "9. 'I'nvoice number"}, {0, "0. part nu'M'ber"}};

// A box's inquiry and order columns on its first row, as the list and the archive
// show them (a stored box's texts trimmed, an archived box's stored trimmed).
template <typename Box, typename At>
void printBoxInquiryAndOrder(Canvas& canvas, const At& at, double y, const Box& box)
{
    // The inquiry columns print in olive and the order columns in purple. The colour is left at
    // purple, so a caller must set its own before it prints the box's second row.
    canvas.setForeColor(frmPrtsPrcs::Olive);
    at(5850, y, RTrimBlanks(box.Rqst));
    at(6750, y, RTrimBlanks(box.Vendor));
    at(7740, y, RTrimBlanks(box.Whom));
    at(8730, y, GetContactModeName(box.Method));
    at(9270, y, FormatShortDateTime(box.InqDate));
    canvas.setForeColor(frmPrtsPrcs::Purple);
    at(10800, y, FormatShortDate(box.Confirmed));
    at(11790, y, FormatShortDate(box.Expected));
    at(12780, y, FormatShortDate(box.Received));
    at(13770, y, PseudoUnVal(box.Cost));
    at(14580, y, PseudoUnVal(box.Sold));
}

} // namespace

QImage frmPrtsPrcs::persistentImage() const
{
    return canvas_->image();
}

void frmPrtsPrcs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The scroll value is in pixels, and its negative lifts the image: at 120 the image's row 120
    // lies at the window's top edge. Painting only copies the image, so whatever is to survive a
    // repaint has to be drawn on the canvas first.
    painter.drawImage(0, vsbArchive->isVisible() ? -vsbArchive->value() : 0, canvas_->image());
}

// Resetting the height may put a new canvas in place of the old one, so a reference to *canvas_
// taken before this call must not be used after it. The clear is still needed because a canvas
// that already has the right height is kept with its old drawing.
void frmPrtsPrcs::clearWindow()
{
    setSurfaceHeight(FormHeight);
    canvas_->clear(FileMode == QLatin1String("Archive") ? rgb(0, 255, 255) : White);
    update();
}

// Gives the image the height asked for, but never less than the window's own. When the pixel
// height differs the canvas is replaced and its drawing is lost, so the height has to be settled
// before anything is drawn.
void frmPrtsPrcs::setSurfaceHeight(double heightTwips)
{
    const int pixels = twipsToPixels(std::max<double>(heightTwips, FormHeight));
    if (canvas_->image().height() != pixels)
        canvas_ = std::make_unique<ImageCanvas>(FormWidth, int(pixelsToTwips(pixels)),
                                                FileMode == QLatin1String("Archive") ? rgb(0, 255, 255) : White);
    // This is the part of the image that does not fit in the window. An image 300 pixels taller
    // than the window gives a scroll range of 0 to 300; one that just fits gives 0 and hides the
    // bar.
    const int beyond = pixels - twipsToPixels(FormHeight);
    vsbArchive->setRange(0, std::max(0, beyond));
    vsbArchive->setPageStep(twipsToPixels(FormHeight - ListTop));
    vsbArchive->setValue(0);
    vsbArchive->setVisible(beyond > 0);
}

// ---- The options menu ----------------------------------------------------------

void frmPrtsPrcs::ShowOptionsMenu()
{
    // The flag is cleared before the loop is told to quit, because the waiting code resumes only
    // after control gets back to it and may then look at the flag.
    if (findWait_) {
        KeyWaitDone = false;
        findWait_->quit();
    }
    lblFind->hide();
    txtFind->hide();
    clearWindow();
    // Tops left over from the other file mode would otherwise remain. Options that are not drawn
    // keep 0, as 4 to 7 do in archive mode.
    OptionLineTop.fill(0);
    const bool archive = FileMode == QLatin1String("Archive");
    setMainCaption(OptionsHeading + (archive ? QStringLiteral("(ARCHIVED FILE)") : QStringLiteral("(CURRENT FILE)")));
    // The reference is taken only now because clearWindow may have replaced the canvas.
    Canvas& canvas = *canvas_;
    canvas.setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 12, true, false, true});
    canvas.setForeColor(Black);
    canvas.moveTo(5000, 4400);
    canvas.print(QStringLiteral("Choose from among the following options:"));
    canvas.setFontUnderline(false);
    const auto line = [&canvas](double x, const QString& text) {
        canvas.setCurrentX(x);
        canvas.print(text);
    };
    // Notes the height of each option just before it is printed, under the option's own digit: the
    // top of the "2." line goes into OptionLineTop[2], whichever mode's table it comes from.
    const auto options = [&](const OptionLine* first, const OptionLine* last) {
        for (const OptionLine* option = first; option != last; ++option) {
            OptionLineTop[size_t(option->digit)] = canvas.currentY();
            line(6000, QString::fromLatin1(option->text));
        }
    };
    line(6000, QString());
    line(5500, QStringLiteral("DISPLAY:"));
    if (archive)
        options(std::begin(ArchiveDisplay), std::end(ArchiveDisplay));
    else
        options(std::begin(CurrentDisplay), std::end(CurrentDisplay));
    line(6000, QString());
    line(5500, QStringLiteral("SEARCH FOR:"));
    options(std::begin(SearchFor), std::end(SearchFor));
    canvas.setFont(ListFont);
    OptionsShown = true;
    update();
}

// ---- The page ------------------------------------------------------------------------

QString frmPrtsPrcs::FitText(const QString& text, double width) const
{
    // Measuring needs the list font, so the canvas's font is changed for the time being and put
    // back before returning. Widths are therefore right for list text only, whatever font the
    // caller had set.
    ImageCanvas& measure = *canvas_;
    const CanvasFont before = measure.font();
    measure.setFont(ListFont);
    QString fitted = RTrimBlanks(text);
    if (measure.textWidth(fitted) > width) {
        const QString dots = QStringLiteral(" . . . ");
        // Characters go from the end until the text and the dots fit together: a description
        // measuring 4000 in a column of 3750 is cut until both come to 3750 or less. A column
        // narrower than the dots still gets the dots alone.
        while (!fitted.isEmpty() && measure.textWidth(fitted) + measure.textWidth(dots) > width)
            fitted.chop(1);
        fitted += dots;
    }
    measure.setFont(before);
    return fitted;
}

// Lines are numbered from 1, and a number outside the list draws nothing. The text is drawn over
// its bands, and the point is left at the top of the next line, which lets DrawPage call this
// again without working out any heights.
void frmPrtsPrcs::DrawListLine(Canvas& canvas, int line, double y)
{
    if (line < 1 || line > LineCount())
        return;
    const PartsLine& l = Lines[line - 1];
    // A y of 0 means go on from where the canvas stands; a positive y places a single line.
    if (y > 0)
        canvas.moveTo(0, y);
    const double top = canvas.currentY();
    canvas.setFont(ListFont);

    const double right = FormWidth;
    // The order of the boxes matters because a later one covers an earlier one. Grey marks a line
    // that does not pass, a fax or label band is laid over it, and a line marked for both shows
    // the fax colour.
    if (!l.LinePasses)
        canvas.box(0, top - 70, right, top - 70 + 565, BandGrey, true);
    // The mark lists may be shorter than the list of lines, and a line beyond their end counts as
    // unmarked.
    if (line <= FaxMarks.size() && FaxMarks[line - 1])
        canvas.box(0, top - 70, right, top - 70 + 565, BandYellow, true);
    else if (line <= LabelMarks.size() && LabelMarks[line - 1])
        canvas.box(0, top - 70, right, top - 70 + 565, BandLightCyan, true);

    const auto at = [&canvas](double x, double rowTop, const QString& text) {
        canvas.moveTo(x, rowTop);
        canvas.print(text, false);
    };
    // DrawPage makes one of these around its whole loop, so while a page is drawn this one is
    // nested inside it.
    PartsCatalogOpen open(station_.catalogue);
    const PartsRequestRecord request =
        PartsRequestRecord::fromRecord(station_.catalogue.getRecord(partsrequest::PrtsRqst, l.LineRequest));
    // The request's own columns are printed only on its first line, where the box number is 0 or
    // 1. Lines for box 2 and up leave the left side blank, so they read as belonging to the
    // request above.
    if (l.LineBox < 2) {
        canvas.setForeColor(Green);
        at(0, top, PartsBoxReference(request.InvNmbr, request.RqstNmbr, l.LineBox));
        at(900, top, FitText(request.ItemType, 915));
        at(1800, top, FitText(request.Make, 915));
        at(2700, top, FitText(request.Model, 1545));
        at(4230, top, FitText(request.Serial, 1635));
        at(0, top + RowHeight, FitText(request.Customer, 1275));
        at(1260, top + RowHeight, FitText(request.Description, 3750));
        at(5040, top + RowHeight, FitText(request.RqstStatus, 825));
    }
    // A line without a stored box has record 0 here; its inquiry and order columns stay empty.
    if (l.LineBoxRecord > 0) {
        const PartsProcessRecord box =
            PartsProcessRecord::fromRecord(station_.catalogue.getRecord(partsrequest::PrtsPrcs, l.LineBoxRecord));
        printBoxInquiryAndOrder(canvas, at, top, box);
        canvas.setForeColor(Teal);
        at(5850, top + RowHeight, RTrimBlanks(box.PartNumber));
        at(7740, top + RowHeight, RTrimBlanks(box.Availability));
        at(9180, top + RowHeight, PseudoUnVal(box.Wholesale));
        at(9990, top + RowHeight, PseudoUnVal(box.Retail));
        canvas.setForeColor(Purple);
        at(10800, top + RowHeight, RTrimBlanks(box.Notes));
    }
    canvas.setForeColor(Black);
    const bool requestEnds = line == LineCount() || Lines[line].LineBox < 2;
    if (requestEnds)
        at(0, top + 2 * RowHeight, QString(350, QLatin1Char('-')));
    else
        at(5850, top + 2 * RowHeight, QString(211, QLatin1Char('-')));
    canvas.moveTo(0, top + LineHeight);
}

void frmPrtsPrcs::EraseLineArea(double y)
{
    // The area is taken from the text's top as DrawListLine uses it: for a line at 2000 it covers
    // 1950 to 2500.
    canvas_->box(0, y - 50, FormWidth, y - 50 + 550, White, true);
    update();
}

void frmPrtsPrcs::DrawPage(Canvas& canvas)
{
    canvas.moveTo(0, TextTop);
    const int first = LinesPerPage * (CurrentPage - 1) + 1;
    const int last = std::min(LinesPerPage * CurrentPage, LineCount());
    tellFailure(station_.paths.PrtsRqstPath, [&] {
        PartsCatalogOpen open(station_.catalogue);
        for (int line = first; line <= last; ++line)
            DrawListLine(canvas, line, 0);
    });
    // The last line drawn left the point where the next would start. The fill begins 70 above it,
    // as the line bands do, and runs to the bottom of the window.
    const double y = canvas.currentY();
    canvas.box(0, y - 70, FormWidth, FormHeight, BandGrey, true);
}

void frmPrtsPrcs::ShowPage()
{
    // Clearing comes before canvas_ is dereferenced for DrawPage, as it may put another canvas
    // there.
    clearWindow();
    // While lines are designated for fax the caption tells the user how to print them, in place of
    // the view and page numbers.
    if (FaxCount > 0)
        setMainCaption(QString::number(FaxCount) + QStringLiteral(" item(s) designated for fax transmission to ") +
                             FaxVendor + QStringLiteral(".  Press 'P' or 'Enter' when ready to print."));
    else
        setMainCaption(ViewCaption() + QStringLiteral("   (Page ") + QString::number(CurrentPage) +
                             QStringLiteral(" of ") + QString::number(PageCount) + QLatin1Char(')'));
    DrawPage(*canvas_);
    update();
}

// ---- The archive ---------------------------------------------------------------------

void frmPrtsPrcs::printArchivedRequest(Canvas& canvas, const PartsRequestArchiveEntry& request,
                                       const QList<PartsProcessArchiveEntry>& boxes, bool page)
{
    // Starts at the canvas's present height and leaves the point one row below the closing rule,
    // so that calls one after another stack the requests. ShowArchivePage works out the surface
    // height from the same row counts, so a change to the rows here must be made there too.
    const double top = canvas.currentY();
    canvas.setFont(ListFont);
    const auto at = [&canvas](double x, double rowTop, const QString& text) {
        canvas.moveTo(x, rowTop);
        canvas.print(text, false);
    };
    canvas.setForeColor(Green);
    // The archive page shows the invoice through FormatInvoiceNumber, while search results show
    // the bare number.
    at(0, top, page ? FormatInvoiceNumber(request.InvNmbr) : QString::number(request.InvNmbr));
    at(900, top, request.ItemType);
    at(1800, top, request.Make);
    at(2700, top, request.Model);
    at(4230, top, request.Serial);
    at(0, top + RowHeight, request.Customer);
    at(1260, top + RowHeight, FitText(request.Description, 3750));
    at(5040, top + RowHeight, request.RqstStatus);
    double y = top;
    // The first box is printed beside the request's own two rows, and each further box goes two
    // rows lower.
    for (const PartsProcessArchiveEntry& box : boxes) {
        printBoxInquiryAndOrder(canvas, at, y, box);
        canvas.setForeColor(Teal);
        at(5850, y + RowHeight, box.PartNumber);
        at(9180, y + RowHeight, PseudoUnVal(box.Wholesale));
        at(9990, y + RowHeight, PseudoUnVal(box.Retail));
        canvas.setForeColor(Purple);
        at(10800, y + RowHeight, box.Notes);
        y += 2 * RowHeight;
    }
    // A request without boxes still needs two rows for its own texts, hence the minimum of one.
    // With 3 boxes the rule stands 6 rows below the top and the next request starts at 7.
    const double bottom = top + 2.0 * RowHeight * std::max<qsizetype>(1, boxes.size());
    canvas.setForeColor(Black);
    at(0, bottom, QString(350, QLatin1Char('-')));
    canvas.moveTo(0, bottom + RowHeight);
}

// Whatever is drawn through here goes to the window and, when one is set, to the echo canvas as
// well. Starting points must be set through it too, since each canvas keeps its own position.
void frmPrtsPrcs::forArchiveCanvases(const std::function<void(Canvas&)>& draw)
{
    draw(*canvas_);
    if (archiveEcho)
        draw(*archiveEcho);
}

void frmPrtsPrcs::fillBelow(Canvas& canvas)
{
    // The canvas's own page height is used, not the window's, because an archive image can be
    // taller than the window.
    const double y = canvas.currentY();
    canvas.box(0, y - 70, FormWidth, canvas.pageHeight(), BandGrey, true);
}

// Works in two passes: the page's requests are read first, then the surface is sized from what was
// read, then they are drawn. Drawing while reading would not do, as setSurfaceHeight can replace
// the canvas.
void frmPrtsPrcs::ShowArchivePage()
{
    OptionsShown = false;
    clearWindow();
    setMainCaption(QStringLiteral("Archived Parts Request and Process Files ") + QStringLiteral("   (Page ") +
                         QString::number(CurrentPage) + QStringLiteral(" of ") + QString::number(PageCount) +
                         QLatin1Char(')'));
    // Lets the new caption and the cleared window appear before the reading starts.
    QCoreApplication::processEvents();

    struct Shown {
        PartsRequestArchiveEntry request;
        QList<PartsProcessArchiveEntry> boxes;
    };
    QList<Shown> shown;
    // Damage texts are gathered during the reading and told only once the page is drawn, so that
    // no dialog interrupts it.
    QStringList damages;
    const qint64 first = qint64(ArchiveRequestsPerPage) * (CurrentPage - 1) + 1;
    const qint64 last = std::min<qint64>(qint64(ArchiveRequestsPerPage) * CurrentPage, ArchiveRequestCount);
    tellFailure(station_.paths.PrtsRqstArcPath, [&] {
        PartsAuxiliaryOpen open(station_.catalogue);
        for (qint64 k = first; k <= last; ++k) {
            const auto request = ReadArchivedPartsRequest(station_, k);
            // A damaged request is left off the page and the reading goes on with the next one; a
            // damaged box costs only that box.
            if (!request.ok()) {
                damages.append(ArchivedPartsRequestDamageText(k, request.failure));
                continue;
            }
            Shown item{request.entry, {}};
            // On the page every used slot shows, empty ones between them skipped.
            for (const qint32 link : request.entry.ArchivedBoxes) {
                if (link <= 0)
                    continue;
                const auto box = ReadArchivedPartsProcess(station_, link);
                if (box.ok())
                    item.boxes.append(box.entry);
                else
                    damages.append(ArchivedPartsProcessDamageText(link, box.failure));
            }
            shown.append(item);
        }
    });

    // Each request takes two rows for each box, at least two, and one for its rule. One request
    // without boxes and one with 3 make 3 + 7 = 10 rows, and a spare row is added below them.
    double height = ArchiveTextTop;
    for (const Shown& item : shown)
        height += double(RowHeight) * (2 * std::max<qsizetype>(1, item.boxes.size()) + 1);
    setSurfaceHeight(height + RowHeight);
    forArchiveCanvases([&](Canvas& canvas) {
        canvas.moveTo(0, ArchiveTextTop);
        for (const Shown& item : shown)
            printArchivedRequest(canvas, item.request, item.boxes, true);
        fillBelow(canvas);
    });
    update();
    for (const QString& damage : damages)
        station_.env.dialogs->tell(damage, Icon::Exclamation);
}

// Returns true when the search has taken the key, and false when no search is running and the key
// is free for other uses. Escape ends the search; another key only resumes a paused one. If it
// comes while nothing is paused it has no effect, because SearchArchive clears KeyWaitDone before
// each pause.
bool frmPrtsPrcs::ArchiveSearchKey(int KeyCode)
{
    if (!SearchRunning)
        return false;
    if (KeyCode == vk::Escape)
        SearchRunning = false;
    else
        KeyWaitDone = true;
    if (searchWait_)
        searchWait_->quit();
    return true;
}

void frmPrtsPrcs::waitForSearchKey()
{
    QEventLoop wait;
    searchWait_ = &wait;
    // The flags are looked at before the loop starts, because a quit sent to a loop that is not
    // yet running is lost and the wait would then not end. The pointer is cleared afterwards, as
    // the loop is a local object.
    if (!KeyWaitDone && SearchRunning)
        wait.exec();
    searchWait_ = nullptr;
}

void frmPrtsPrcs::SearchArchive()
{
    if (!waitForTarget())
        return;
    const QString target = TrimBlanks(target_);
    const QString quoted = QLatin1Char('\'') + target + QLatin1Char('\'');
    setMainCaption(QStringLiteral("Searching for ") + quoted +
                         QStringLiteral(", beginning search at most recent record, working back"));
    QCoreApplication::processEvents();
    clearWindow();
    forArchiveCanvases([](Canvas& canvas) { canvas.moveTo(0, ArchiveTextTop); });
    // From here on ArchiveSearchKey takes the keys; it must be set before the first processEvents
    // of the loop.
    SearchRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto shortDate = [](double date) { return FormatDate(date, QStringLiteral("mm/dd/yy")); };
    double lastDate = 0;
    bool stopped = false;
    tellFailure(station_.paths.PrtsRqstArcPath, [&] {
        PartsAuxiliaryOpen open(station_.catalogue);
        PartsArchiveSearch search(station_.catalogue, ViewMode, target);
        // The count is stored in the window, where the closing caption below and ShowArchivePage
        // read it.
        ArchiveRequestCount = search.archiveRequestCount();
        int printed = 0;
        for (;;) {
            const PartsArchiveSearch::Step step = search.next();
            if (step == PartsArchiveSearch::Step::Done)
                break;
            // Requests without a date are passed over, so the captions keep the last real date
            // reached.
            if (search.requestDate() != 0)
                lastDate = search.requestDate();
            // Besides showing progress, these processEvents calls are where a key press can arrive
            // while the search runs, so Escape is noticed at these intervals and not at every
            // record.
            if (search.number() % SearchProgressEvery == 0) {
                setMainCaption(QStringLiteral("Searching for ") + quoted +
                                     QStringLiteral(", records examined back to ") + shortDate(lastDate));
                QCoreApplication::processEvents();
            }
            if (step == PartsArchiveSearch::Step::Damaged) {
                station_.env.dialogs->tell(search.damage(), Icon::Exclamation);
            } else if (step == PartsArchiveSearch::Step::Matched) {
                forArchiveCanvases([&](Canvas& canvas) {
                    printArchivedRequest(canvas, search.request(), search.boxes(), false);
                });
                // Boxes are counted, not requests; a request without boxes adds nothing towards a
                // full screen.
                printed += int(search.boxes().size());
                update();
            }
            // The test is for more than the limit: if it were 10, a tenth box would let the search
            // go on and an eleventh would pause it. A request is printed with its boxes in one go
            // and is not split by the pause.
            if (printed > SearchBoxesPerScreen) {
                setMainCaption(QStringLiteral("Page filled, press any key when ready to resume your search"));
                KeyWaitDone = false;
                // Override cursors form a stack, so each one set needs its own restore. The wait
                // cursor is taken off for the pause and put back on both paths below, which leaves
                // exactly one for the restore after the loop.
                QApplication::restoreOverrideCursor();
                waitForSearchKey();
                if (SearchRunning) {
                    clearWindow();
                    forArchiveCanvases([](Canvas& canvas) { canvas.moveTo(0, ArchiveTextTop); });
                    setMainCaption(QStringLiteral("Resuming search for ") + quoted + QLatin1Char('.'));
                    QCoreApplication::processEvents();
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    printed = 0;
                } else {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                }
            }
            // The return leaves only the lambda, not SearchArchive, so the flag carries the news
            // out to the caption code below.
            if (!SearchRunning) {
                stopped = true;
                return;
            }
        }
    });
    QApplication::restoreOverrideCursor();
    SearchRunning = false;
    if (stopped) {
        setMainCaption(QStringLiteral("Search for ") + quoted +
                             QStringLiteral(" terminated after examining records back to ") + shortDate(lastDate));
        QCoreApplication::processEvents();
        return;
    }
    setMainCaption(QStringLiteral("The search for ") + quoted + QStringLiteral(" is completed!  We examined ") +
                         FormatNumber(double(ArchiveRequestCount), QStringLiteral("###,###")) +
                         QStringLiteral(" records, going back to ") + shortDate(lastDate));
    QCoreApplication::processEvents();
    // Only a search that ran to its end gets the grey fill.
    forArchiveCanvases([this](Canvas& canvas) { fillBelow(canvas); });
    update();
}

} // namespace wf
