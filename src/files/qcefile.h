#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace wf {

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

// The writes hold QCEFile's exclusive write section from the reading of the count
// to the write, so another station's change in between is never overwritten. They
// throw FileError. The station's high-volume-client table is not rebuilt here: the
// quick-entry writers of the call sheets (callsheets/quickentries.h) do that.
//
// Writes template n in place; when n is no template on file now (0 to append, or
// another station deleted some) the template is added after the last one instead.
// Returns its number.
qint64 PutQuickEntryRecord(Station& station, qint64 number, const QuickEntryRecord& record);
// Removes template n (the later ones move up by one); the file is replaced whole.
// False, with nothing written, when no template has that number.
bool RemoveQuickEntryRecord(Station& station, qint64 number);
// Exchanges templates a and b; the file is replaced whole. False, with nothing
// written, when either is missing.
bool ExchangeQuickEntryRecords(Station& station, qint64 a, qint64 b);

// A client's servicer numbers and default amounts, from the first template whose first
// 20 characters of name equal the first 20 characters of the name as passed (a shorter
// name matches only when passed blank-filled to 20), letter case ignored. At a match the
// ids get the template's ids without blanks around them and the amounts their shortest
// decimal text (45, 37.5, 0); without one the outputs keep what was passed. Then,
// matched or not, an amount below 0 or above 500 becomes "0". Returns the template
// matched, so that the claim form's name-block substitution never uses another client's.
std::optional<QuickEntryRecord> GetQuickEntryClientDefaults(Station& station, const QString& clientName,
                                                            QString& servicerId, QString& stateId,
                                                            QString& serviceCallAmount, QString& laborAmount);

// An amount as the shortest decimal text of its ten-thousandths: 45, 37.5, 0, -2.25.
QString CurrencyShortText(Currency amount);
// The amount a box's text begins with: blanks, a "$" and thousands separators allowed;
// 0 when the text does not begin with a number. Kept to four decimal places.
Currency LeadingAmount(const QString& text);

} // namespace wf
