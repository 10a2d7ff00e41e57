/*
 * Prints the needs list held in InventoryState in two forms, an order for the supplier and a
 * restock list for the storeroom. Both are cut into steps, so that a FileError costs only the step
 * it happens in: the order then asks whether to go on, while the restock list tells the error and
 * continues. Both go through the list by display position, reach the catalogue record through
 * SortRecordNumbers and NeedsStockRecord, and leave page breaks to PageFlow. The stock list files
 * stay open over the rows and are let go before the document is ended.
 */
#include "inventory/restockprints.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "inventory/inventorydisplays.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <functional>
#include <optional>

namespace wf {

namespace {

const QString PrintFont = QStringLiteral("MS Sans Serif");

// The text ends at x, so numbers of different length line up on the right. Without endLine the
// print position stays on the line and the next column joins it.
void printRight(Canvas& c, const QString& text, int x, bool endLine = false)
{
    PrintAligned(c, text, x, QStringLiteral("r"), endLine);
}

void printLeft(Canvas& c, const QString& text, int x, bool endLine = false)
{
    PrintAligned(c, text, x, QString(), endLine);
}

void emptyLines(Canvas& c, int count)
{
    for (int i = 0; i < count; ++i)
        c.print(QString(), true);
}

} // namespace

// Only a FileError is caught; other exceptions pass through to the caller. What the step had drawn
// before it failed stays on the page.
void TellingPrintErrors(DialogHost& dialogs, const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError&) {
        ReportGraphicPrintError(dialogs);
    }
}

QString OrderPrintErrorQuestion(const QString& description)
{
    return QStringLiteral("Wrenfield generated a -") + description +
           QStringLiteral("- error while attempting to print your order.  Do you wish to try again?");
}

void PrintRestockOrder(Station& station, const InventoryState& state, Canvas& p)
{
    DialogHost& dialogs = *station.env.dialogs;
    Catalogue& files = station.catalogue;
    // Once set, later steps return at once, the row loop ends, and no further question is asked
    // when the document is closed.
    bool stopped = false;
    // A failing step is skipped on Yes; No or Cancel stop the printing there.
    const auto step = [&](const std::function<void()>& work) {
        if (stopped)
            return;
        try {
            work();
        } catch (const FileError& e) {
            stopped = dialogs.message(OrderPrintErrorQuestion(e.description()), Buttons::YesNoCancel) != Answer::Yes;
        }
    };
    PageFlow flow(p, p.pageHeight(), {});
    step([&] {
        p.setFont(CanvasFont{PrintFont, 12});
        // Empty text goes through print, so it still takes up its line: a business without an
        // address gets a blank line and the rest of the heading keeps its place.
        const auto line = [&p](const QString& text) {
            if (text.isEmpty())
                p.print(QString(), true);
            else
                p.printAtColumn(7, text, true);
        };
        emptyLines(p, 3);
        line(station.ini.BusinessName);
        line(station.net.BusinessAddress);
        line(station.net.BusinessCityState);
        line(station.net.BusinessTelephone + QStringLiteral(" voice, ") + station.net.BusinessTelephone2 +
             QStringLiteral(" fax"));
        emptyLines(p, 3);
        line(FormatDate(station.env.clock->today(), QStringLiteral("mmmm d, yyyy")));
        emptyLines(p, 3);
        line(QStringLiteral("Please ship the indicated quantities for each of the following items,"));
        line(QStringLiteral("and please, if you are unable to ship today, inform us by telephone."));
        emptyLines(p, 3);
    });
    step([&] {
        printRight(p, QStringLiteral("QTY"), 1200);
        printLeft(p, QStringLiteral("OEM #"), 1400);
        printLeft(p, QStringLiteral("Ind #"), 3500);
        printLeft(p, QStringLiteral("J.S. #"), 5000);
        printLeft(p, QStringLiteral("Description"), 6200, true);
        emptyLines(p, 1);
        p.line(0, p.currentY(), p.pageWidth(), p.currentY(), 0);
        emptyLines(p, 1);
    });
    // Optional, so that the opening can run inside a step and have its failure asked about like
    // the others, while the files stay open after that step for the rows.
    std::optional<StockListFilesOpen> open;
    step([&] { open.emplace(files); });
    for (int i = 1; i <= state.NeedsCount && !stopped; ++i) {
        const qint16 quantity = EntryAt(state.NeedsOrderQuantity, i);
        // Passed over before a step is started, so a line without a quantity uses no room on the
        // page and reads no record.
        if (quantity <= 0)
            continue;
        step([&] {
            const int k = EntryAt(state.SortRecordNumbers, i);
            // The record is read before room is asked for, so a failed read neither breaks the
            // page nor leaves half a row.
            const StockListRecord item = ReadStockListRecord(files, EntryAt(state.NeedsStockRecord, k));
            flow.ensureRoom(p.textHeight());
            printRight(p, QString::number(quantity), 1200);
            printLeft(p, item.Oem, 1400);
            printLeft(p, item.Ind, 3500);
            printLeft(p, item.Othr, 5000);
            printLeft(p, item.Description, 6200, true);
        });
    }
    open.reset();
    // endDoc stands on the left of the test, so the document is ended even after the user has
    // stopped the printing; only the message depends on stopped.
    if (!p.endDoc() && !stopped)
        dialogs.message(OrderPrintErrorQuestion(QStringLiteral("the printer could not finish the document")),
                        Buttons::YesNoCancel);
}

QString RestockListHeading(const Station& station, const InventoryState& state)
{
    QString name = GetTechName(station.techs, state.NeedsLocation);
    if (name.isEmpty())
        name = state.NeedsLocation;
    return QStringLiteral("Items shown as needing restocked to ") + name + QStringLiteral(" as of ") +
           FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy"));
}

void PrintRestockList(Station& station, const InventoryState& state, Canvas& p)
{
    DialogHost& dialogs = *station.env.dialogs;
    Catalogue& files = station.catalogue;
    // A failing step is told and the rest goes on.
    const auto step = [&](const std::function<void()>& work) { TellingPrintErrors(dialogs, work); };
    std::optional<StockListFilesOpen> open;
    step([&] { open.emplace(files); });
    p.setLeftOrigin(0);
    p.setFont(CanvasFont{PrintFont, 14});
    PrintAligned(p, RestockListHeading(station, state), 0, QStringLiteral("C"), true);
    // Both texts are needed for this line. AddTypedOrderItem clears them, so a typed list prints
    // without it.
    if (!TrimBlanks(state.NeedsTruckDescription).isEmpty() && !TrimBlanks(state.NeedsTruckTypeName).isEmpty())
        PrintAligned(p, state.NeedsTruckDescription + QStringLiteral(",  Type ") + state.NeedsTruckTypeName, 0,
                     QStringLiteral("C"), true);
    emptyLines(p, 1);
    // The heading is in 14 point and the rows in 8. The size is changed before the rows, so the
    // text height used to reserve room is that of a row.
    p.setFontSize(8);
    p.line(0, p.currentY(), p.pageWidth(), p.currentY(), 0);
    emptyLines(p, 1);
    // A page after the first starts a line down, so that the first row's box, which
    // rises above its text, stays on the page.
    PageFlow flow(p, p.pageHeight(), [](Canvas& c, int page) {
        // The first page is left alone because its rows follow the heading already printed there.
        if (page > 1)
            c.setCurrentY(c.textHeight());
    });
    for (int i = 1; i <= state.NeedsCount; ++i) {
        step([&] {
            const int k = EntryAt(state.SortRecordNumbers, i);
            const StockListRecord item = ReadStockListRecord(files, EntryAt(state.NeedsStockRecord, k));
            // The row, its box and its rule move to the next page together.
            flow.ensureRoom(400 + p.textHeight());
            // Kept before anything is printed, as the box and the rule are placed from the top of
            // the row. With y at 2000 the box runs from 1850 to 2350 and the rule lies at 2400.
            const double y = p.currentY();
            ShowItemStockDscrptn(p, item);
            ShowNeedsCounts(p, EntryAt(state.NeedsRequired, k), EntryAt(state.NeedsOnHand, k));
            printRight(p, EntryAt(state.NeedsOnShelf, k) + QStringLiteral(" onshlf"), 10200);
            p.setDrawWidth(8);
            p.box(10800, y - 150, 11300, y + 350, 0, false);
            p.setDrawWidth(2);
            p.line(0, y + 400, p.pageWidth(), y + 400, 0);
            // Put back to 1 after the heavy box and the thinner rule, so that their widths do not
            // carry over into later drawing.
            p.setDrawWidth(1);
            // Ends the line the shelf count left open; the box and the rule were drawn by
            // coordinates.
            p.print(QString(), true);
        });
    }
    open.reset();
    EndPrintDocument(p, dialogs);
}

} // namespace wf
