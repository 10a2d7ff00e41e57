/*
 * Applies the text rules of unit entry and draws pseudo serials: a number is proposed from the
 * units on file, and the store's refusal of a duplicate decides whether it was free.
 */
#include "jobs/unitentry.h"

#include "core/numbers.h"
#include "jobs/unitdb.h"

namespace wf {

bool IsPseudoSerial(const QString& serial)
{
    return serial.startsWith(PseudoSerialPrefix, Qt::CaseInsensitive);
}

namespace {

// The number after "PSEUDO": its leading digits, 0 when none can be read.
qint64 pseudoNumberOf(const QString& serial)
{
    const QString rest = serial.mid(PseudoSerialPrefix.size()).trimmed();
    qsizetype digits = 0;
    // The cap of nine digits keeps the number well inside qint64; "PSEUDO12ab" reads as 12.
    while (digits < rest.size() && digits < 9 && rest.at(digits).isDigit())
        ++digits;
    return digits == 0 ? 0 : rest.left(digits).toLongLong();
}

} // namespace

QString NextPseudoSerial(UnitInfoDatabase& db)
{
    const std::optional<UnitRecord> last = db.findLastUnitWithSerialPrefix(PseudoSerialPrefix);
    if (!last)
        return PseudoSerialPrefix + QLatin1Char('1');
    qint64 n = pseudoNumberOf(last->SerialNumber) + 1;
    // The last unit in table order need not hold the highest number: after PSEUDO3, with PSEUDO4
    // on file, this ends at 5.
    while (db.findUnitBySerial(PseudoSerialPrefix + QString::number(n)))
        ++n;
    return PseudoSerialPrefix + QString::number(n);
}

qint32 AddUnitWithPseudoSerial(UnitInfoDatabase& db, UnitRecord& unit)
{
    constexpr int Attempts = 50;
    for (int attempt = 1;; ++attempt) {
        unit.SerialNumber = NextPseudoSerial(db);
        try {
            return db.addUnit(unit);
        } catch (const UnitDbError& error) {
            // Only a duplicate is worth another draw; the fiftieth one is thrown on, which keeps
            // the loop finite.
            if (error.number() != UnitDbError::DuplicateKey || attempt == Attempts)
                throw;
        }
    }
}

QString FindListMatch(const QStringList& entries, int presentLength, const QString& target)
{
    if (target.isEmpty())
        return {};
    for (const QString& entry : entries)
        if (entry.left(presentLength).trimmed().compare(target, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

bool HasSlashFromThirdCharacter(const QString& text)
{
    // Positions count from 0, so "A/C" gives false and "GE/RCA" true.
    return text.indexOf(QLatin1Char('/'), 2) >= 0;
}

} // namespace wf
