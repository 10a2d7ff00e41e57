#pragma once

#include "files/stockfiles.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace wf {

class Canvas;
class Station;

// The stock catalogue on paper and in two export files: the plain list printed, the
// same list as column text ("PartsList.Doc") and every field with the supplementary
// information as quoted comma-separated lines ("PartsFullList.Doc"). All three walk
// the StckList records 1 to the window's item count in record order (after Do
// Sort/Index the order of type, description and make); the two plain forms mark each
// change of type (letter case ignored) with a line of stars.

// The printing context of the printed list.
inline const char* const StockListPrintContext = "PrintStockList";
// The proposed files (in the local data folder), their location files and the filter
// of both file boxes.
inline const char* const StockTextFileName = "PartsList.Doc";
inline const char* const StockTextLocationName = "PartsList.Loc";
inline const char* const StockFullFileName = "PartsFullList.Doc";
inline const char* const StockFullLocationName = "PartsFullList.Loc";
inline const char* const StockExportFilter =
    "Text and Document Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*";
// The file number both exports are written under.
constexpr int StockExportFileNumber = 49;

// ---- The printed list ----

// The width in twips that the printed separator must pass, and its least and most stars.
constexpr double StockSeparatorWidth = 10950;
constexpr int StockSeparatorFirstStars = 40;
constexpr int StockSeparatorMostStars = 140;
// The separator in the canvas's current font: 40 stars, one more at a time until it is
// wider than StockSeparatorWidth, never more than 140.
QString StockListSeparator(const Canvas& canvas);

// Prints items 1 to itemCount (no further than the file's last record) on the canvas:
// "Catalog of Stocking Parts as of " and today in Courier New 12 bold centred on the
// page, a rule across it, then in size 10 one row an item, the separator between two
// types. A row that would pass the page's printable height starts a new page; the title
// and rule are on the first page only. Opens and closes the stock list files. Throws
// FileError when a file cannot be read.
void PrintStockCatalogue(Station& station, Canvas& canvas, qint64 itemCount);

// ---- The two export files ----

// The first line of the column text file.
QString StockTextFileTitle(const QDate& today);
// The separator line of the column text file: 84 stars.
QString StockTextFileSeparator();
// An item's line of the column text file: the first 10 characters of Oem in column 1,
// Ind in 11, Othr in 22, Mk in 29, Tp in 32, Description in 35 (each as stored, blanks
// kept), Retail and Dscnt trimmed with their decimal points in columns 68 and 75 (a
// price without a point ends in 67 or 74), Trk in 80 and Sto in 83. A value whose
// column a longer value before it has passed follows it after one blank, so that the
// item stays on one line.
QString StockTextFileLine(const StockListRecord& item);
// The 24 quoted fields of an item's comma-delimited line, each in its written form:
// the whole Oem and the other texts of the item as stored (blanks kept), Retail and
// Dscnt in the "Currency" format when they are numbers, the three truck-type minimums,
// then with the "O" mark the supplementary information (bins, vendor, the two costs in
// "Currency", the five further part numbers and the notes), else eleven empty fields.
QStringList StockFullFileFields(const StockListRecord& item, const StockAuxRecord& aux);
QString StockFullFileLine(const StockListRecord& item, const StockAuxRecord& aux);

// Write the column text file or the comma-delimited file of items 1 to itemCount (no
// further than the file's last record) to the text file open on fileNumber, and close
// it. True when the file was written whole; a failure to read the catalogue or to write
// the file is told with the file's name (path, the file chosen, for the output). The
// stock list files are opened and closed here.
bool WriteStockTextFile(Station& station, qint64 itemCount, int fileNumber, const QString& path);
bool WriteStockFullFile(Station& station, qint64 itemCount, int fileNumber, const QString& path);

} // namespace wf
