#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace wf {

class FileError;
class Station;

// One quick-entry template of QCEFile: a regular client's customer and location
// blocks, its high-volume-client abbreviation, the numbers by which it knows the
// business, the claim-form substitution switch and two default amounts. Texts are
// kept as stored, blank-filled to their widths.
struct QuickEntryRecord {
    static constexpr int Length = 512;
    static constexpr int BlockTextCount = 10;
    // The widths of the ten customer and location texts, in call sheet box order.
    static constexpr std::array<int, BlockTextCount> BlockWidths{50, 38, 38, 12, 12, 50, 38, 38, 12, 12};
    static constexpr int HvcAbbreviationWidth = 3;
    static constexpr int IdWidth = 12;
    static constexpr int FillerWidth = 167;

    QString CustomerName;
    QString CustomerAddress;
    QString CustomerCity;
    QString CustomerTel1;
    QString CustomerTel2;
    QString LocationName;
    QString LocationAddress;
    QString LocationCity;
    QString LocationTel1;
    QString LocationTel2;
    QString HvcAbbreviation;
    QString ServicerId;
    QString StateId;
    qint16 SubstituteFlag = 0;  // 1: the template's name block replaces the business's on the claim form
    Currency ServiceCallAmount;
    Currency LaborAmount;

    // The ten texts in the order of the call sheet boxes txtBox(0) to txtBox(9).
    std::array<QString, BlockTextCount> blockTexts() const;
    void setBlockTexts(const std::array<QString, BlockTextCount>& texts);
};

namespace quickentries {
constexpr int FileNumber = 3;
} // namespace quickentries

// The 512 bytes of a record: texts CP1252 blank-filled (the filler always blank),
// the flag and the amounts little-endian.
QByteArray EncodeQuickEntryRecord(const QuickEntryRecord& record);
// A record from its bytes (at least 512; throws FileError 62 naming the file when shorter).
QuickEntryRecord DecodeQuickEntryRecord(const QByteArray& bytes, const QString& fileName = QString());

// The number of whole templates in QCEFile (0 for an empty file; opening creates a
// missing one). A torn record at the end is not counted, so the next addition takes
// its place.
qint64 QuickEntryTemplateCount(Station& station);
// Every template in file order, in one walk of the file.
std::vector<QuickEntryRecord> ReadQuickEntryTemplates(Station& station);
// Template n, or nothing when no template has that number.
std::optional<QuickEntryRecord> ReadQuickEntry(Station& station, qint64 number);

// The writers hold QCEFile's exclusive write section from the reading of the count
// to the write, so another station's change in between is never overwritten, and
// rebuild the station's high-volume-client table afterwards. They throw FileError.
//
// Appends the template after the last one on file now; returns its number.
qint64 AddQuickEntry(Station& station, const QuickEntryRecord& record);
// Writes template n in place; when the file no longer holds n templates (another
// station deleted some) the template is added at the end instead. Returns its number.
qint64 ReplaceQuickEntry(Station& station, qint64 number, const QuickEntryRecord& record);
// Removes template n (the later ones move up by one); the file is replaced whole.
// False when no template has that number.
bool DeleteQuickEntry(Station& station, qint64 number);
// Exchanges templates a and b; the file is replaced whole. False when either is missing.
bool SwapQuickEntries(Station& station, qint64 a, qint64 b);

// What the user is told when a write of QCEFile failed.
QString QuickEntriesWriteFailureText(const FileError& error);

// An amount as the shortest decimal text of its ten-thousandths: 45, 37.5, 0, -2.25.
QString CurrencyShortText(Currency amount);
// The amount a box's text begins with: blanks, a "$" and thousands separators allowed;
// 0 when the text does not begin with a number. Kept to four decimal places.
Currency LeadingAmount(const QString& text);

} // namespace wf
