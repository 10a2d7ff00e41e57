#include "inventory/stockcatalogueprint.h"

#include "core/aligned.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/printerror.h"
#include "core/quotedvalues.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/restockprints.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace wf {

namespace {

constexpr int TextFileSeparatorStars = 84;
constexpr int TextFileOemWidth = 10;
constexpr int FullFileEmptyFields = 11;

// A text as the outputs write it: the zero bytes of a field no writer filled are blanks.
QString blanked(QString text)
{
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}

// Visits the items 1 to itemCount (no further than StckList's last record) in record
// order, each with whether its type differs from the item before it (letter case and
// blanks ignored; the first item's type is its own previous type). With the supplement
// the StckAux record of the same number is read in step (blank past its end). The
// stock list files are open for the walk.
using ItemVisitor = std::function<void(const StockListRecord& item, const StockAuxRecord* aux, bool newType)>;
void walkCatalogue(Station& station, qint64 itemCount, bool withSupplement, const ItemVisitor& visit)
{
    Catalogue& files = station.catalogue;
    StockListFilesOpen open(files);
    const qint64 last = std::clamp<qint64>(itemCount, 0, files.recordCount(stockfiles::StckList));
    std::optional<BlockScan> aux;
    if (withSupplement)
        aux.emplace(files, stockfiles::StckAux, 1, last);
    QString previousType;
    StockAuxRecord supplement;
    for (BlockScan scan(files, stockfiles::StckList, 1, last); scan.next();) {
        const StockListRecord item = StockListRecord::fromRecord(scan.recordBytes());
        if (scan.recordNumber() == 1)
            previousType = item.Tp;
        if (aux) {
            aux->next();
            supplement = StockAuxRecord::fromRecord(aux->recordBytes());
        }
        const bool newType = CompareStockTexts(item.Tp, previousType) != 0;
        visit(item, aux ? &supplement : nullptr, newType);
        previousType = item.Tp;
    }
}

// Puts text into the line from 1-based column on, after padding with blanks; a column
// already passed puts it one blank after what is there (an empty text then adds nothing).
void placeAt(QString& line, int column, const QString& text)
{
    const qsizetype wanted = std::max(column - 1, 0);
    if (line.size() <= wanted)
        line = line.leftJustified(wanted, QLatin1Char(' ')) + text;
    else if (!text.isEmpty())
        line += QLatin1Char(' ') + text;
}

// Retail and Dscnt as the comma-delimited file writes them.
QString exportPrice(const QString& stored)
{
    const std::optional<double> value = ConvertToNumber(stored);
    return value ? FormatNumber(*value, QStringLiteral("Currency")) : stored;
}

QString exportCost(const Currency& cost)
{
    return FormatNumber(cost.toDouble(), QStringLiteral("Currency"));
}

// Characters of lines gathered before they go to the file in one write.
constexpr qsizetype ExportChunk = 256 * 1024;

// Writes the lines that fill gives to the open text file and closes it; a failure is told
// with the name of the file that failed. Lines go out in chunks of many lines, each
// chunk written as one line of its own with its lines' ends inside.
bool writeExport(Station& station, int fileNumber, const QString& path,
                 const std::function<void(const std::function<void(const QString&)>&)>& fill)
{
    Catalogue& files = station.catalogue;
    QString chunk;
    bool writing = false;
    const auto flush = [&] {
        writing = true;
        files.printLine(fileNumber, chunk);
        writing = false;
        chunk.clear();
    };
    try {
        bool any = false;
        fill([&](const QString& line) {
            if (any)
                chunk += QLatin1String("\r\n");
            chunk += line;
            any = true;
            if (chunk.size() >= ExportChunk) {
                flush();
                any = false;
            }
        });
        if (any)
            flush();
        files.close(fileNumber);
        return true;
    } catch (const FileError& error) {
        try {
            files.close(fileNumber);
        } catch (const FileError&) {
            // The number is free again whatever the system said about the close.
        }
        if (writing) {
            TellRecordWriteFailure(station, path, error);
        } else {
            station.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while reading '%3'.  The file '%4' "
                                                     "was not completed.")
                                          .arg(error.number())
                                          .arg(error.description(), error.fileName(), path),
                                      Icon::Exclamation);
        }
        return false;
    }
}

} // namespace

// ---- The printed list ----

QString StockListSeparator(const Canvas& canvas)
{
    QString stars(StockSeparatorFirstStars, QLatin1Char('*'));
    while (stars.size() < StockSeparatorMostStars && canvas.textWidth(stars) <= StockSeparatorWidth)
        stars += QLatin1Char('*');
    return stars;
}

void PrintStockCatalogue(Station& station, Canvas& canvas, qint64 itemCount)
{
    // The page is set up a step at a time: a step the printer refuses is told and the
    // next one follows.
    DialogHost& dialogs = *station.env.dialogs;
    const auto fontStep = [&](const std::function<void(CanvasFont&)>& change) {
        CanvasFont font = canvas.font();
        change(font);
        SetPrinterFont(canvas, font, dialogs);
    };
    const auto step = [&](const std::function<void()>& work) { TellingPrintErrors(dialogs, work); };
    fontStep([](CanvasFont& f) { f.name = QStringLiteral("Courier New"); });
    fontStep([](CanvasFont& f) { f.size = 12; });
    fontStep([](CanvasFont& f) { f.bold = true; });
    const QString today = FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy"));
    step([&] {
        PrintAligned(canvas, QStringLiteral("Catalog of Stocking Parts as of ") + today, int(canvas.pageWidth() / 2),
                     QStringLiteral("c"), true);
    });
    step([&] { canvas.setDrawWidth(8); });
    step([&] { canvas.line(0, canvas.currentY(), canvas.pageWidth(), canvas.currentY(), 0); });
    fontStep([](CanvasFont& f) { f.bold = false; });
    fontStep([](CanvasFont& f) { f.size = 10; });
    step([&] { canvas.print(QString()); });
    step([&] { canvas.print(QString()); });

    const QString separator = StockListSeparator(canvas);
    // Later pages carry no heading: the rows simply go on at the top.
    PageFlow flow(canvas, canvas.pageHeight(), nullptr);
    const QString left = QStringLiteral("l");
    const QString right = QStringLiteral("r");
    walkCatalogue(station, itemCount, false, [&](const StockListRecord& item, const StockAuxRecord*, bool newType) {
        if (newType)
            flow.printLine(separator);
        flow.ensureRoom(canvas.textHeight());
        PrintAligned(canvas, blanked(item.Oem), 0, left, false);
        PrintAligned(canvas, blanked(item.Ind), 1500, left, false);
        PrintAligned(canvas, blanked(item.Othr), 2600, left, false);
        PrintAligned(canvas, blanked(item.Mk), 3500, left, false);
        PrintAligned(canvas, blanked(item.Tp), 3900, left, false);
        PrintAligned(canvas, blanked(item.Description), 4300, left, false);
        PrintAligned(canvas, blanked(item.Retail), 9000, right, false);
        PrintAligned(canvas, blanked(item.Dscnt), 10000, right, false);
        PrintAligned(canvas, blanked(item.Trk), 10500, right, false);
        PrintAligned(canvas, blanked(item.Sto), 11000, right, true);
    });
}

// ---- The two export files ----

QString StockTextFileTitle(const QDate& today)
{
    return QStringLiteral("CATALOG OF STOCKING PARTS, AS OF ") + FormatDate(today, QStringLiteral("m/d/yy"));
}

QString StockTextFileSeparator()
{
    return QString(TextFileSeparatorStars, QLatin1Char('*'));
}

QString StockTextFileLine(const StockListRecord& item)
{
    QString line;
    placeAt(line, 1, blanked(item.Oem.left(TextFileOemWidth)));
    placeAt(line, 11, blanked(item.Ind));
    placeAt(line, 22, blanked(item.Othr));
    placeAt(line, 29, blanked(item.Mk));
    placeAt(line, 32, blanked(item.Tp));
    placeAt(line, 35, blanked(item.Description));
    const QString retail = TrimBlanks(blanked(item.Retail));
    placeAt(line, GetDecimalTab(69, retail), retail);
    const QString discount = TrimBlanks(blanked(item.Dscnt));
    placeAt(line, GetDecimalTab(76, discount), discount);
    placeAt(line, 80, blanked(item.Trk));
    placeAt(line, 83, blanked(item.Sto));
    return line;
}

QStringList StockFullFileFields(const StockListRecord& item, const StockAuxRecord& aux)
{
    QStringList fields;
    for (const QString* text : {&item.Oem, &item.Ind, &item.Othr, &item.Mk, &item.Tp, &item.Description})
        fields << QuotedText(blanked(*text));
    fields << QuotedText(exportPrice(blanked(item.Retail))) << QuotedText(exportPrice(blanked(item.Dscnt)));
    for (const QString* text : {&item.Trk, &item.Sto, &item.TruckType1Min, &item.TruckType2Min, &item.TruckType3Min})
        fields << QuotedText(blanked(*text));
    if (item.OtherMark == QLatin1String("O")) {
        fields << QuotedText(aux.BinOffice) << QuotedText(aux.BinTruck) << QuotedText(aux.BestVendor)
               << QuotedText(exportCost(aux.IdealCost)) << QuotedText(exportCost(aux.MaximumCost));
        for (const QString& number : aux.OtherPartNumbers)
            fields << QuotedText(number);
        fields << QuotedText(aux.Notes);
    } else {
        for (int i = 0; i < FullFileEmptyFields; ++i)
            fields << QuotedText(QString());
    }
    return fields;
}

QString StockFullFileLine(const StockListRecord& item, const StockAuxRecord& aux)
{
    return JoinExportValues(StockFullFileFields(item, aux));
}

bool WriteStockTextFile(Station& station, qint64 itemCount, int fileNumber, const QString& path)
{
    return writeExport(station, fileNumber, path, [&](const std::function<void(const QString&)>& write) {
        write(StockTextFileTitle(station.env.clock->today()));
        const QString separator = StockTextFileSeparator();
        walkCatalogue(station, itemCount, false, [&](const StockListRecord& item, const StockAuxRecord*, bool newType) {
            if (newType)
                write(separator);
            write(StockTextFileLine(item));
        });
    });
}

bool WriteStockFullFile(Station& station, qint64 itemCount, int fileNumber, const QString& path)
{
    return writeExport(station, fileNumber, path, [&](const std::function<void(const QString&)>& write) {
        walkCatalogue(station, itemCount, true, [&](const StockListRecord& item, const StockAuxRecord* aux, bool) {
            write(StockFullFileLine(item, *aux));
        });
    });
}

} // namespace wf
