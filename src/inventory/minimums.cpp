/*
 * Works out how many units of a catalogue item a location should hold, from the item's own minimum
 * texts and a table of trucks read from a comma-separated file. GetTruckInfo builds the table,
 * GetTruckVariablesPerItem turns a location into a truck type and leaves that truck's texts in the
 * same table, and GetMinRqrd uses the type, or the per-type truck counts, to reach a number. The
 * type travels between the last two as text, so an empty text and "Abort" carry meaning too.
 * Faulty truck data is reported in a dialog and reading continues with what can be used.
 */
#include "inventory/minimums.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/trucklist.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace wf {

namespace {

bool sameLocation(const QString& a, const QString& b)
{
    // Trimming matters because the table pads technicians to two characters: a stored "J " has to
    // match a location given as "J".
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

// A comma item as a whole number, rounded half to even: nothing when it is no number
// or does not fit 16 bits.
std::optional<qint16> truckTypeNumber(const QString& item)
{
    bool ok = false;
    const double value = item.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    // The range is tested while the value is still a double, since converting one that does not
    // fit to qint16 is undefined. "1.6" gives 2 and "2.5" gives 2, but "40000" gives nothing.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(rounded);
}

qint16 fitted(int value)
{
    // Clamping keeps the sign and size plausible: 40000 becomes 32767, where a bare cast would
    // wrap to -25536.
    return qint16(std::clamp<int>(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

} // namespace

QString TrucksFaultMessage(const QString& trucksPath)
{
    return QStringLiteral("Encountered an error while attempting to read data from your '") + trucksPath +
           QStringLiteral("' file.  Evidently there is a fault in the format of data you've entered from the Trucks "
                          "form.  It's likely some of your intentory-needs type reports will suffer inaccuracy until "
                          "you correct the data.");
}

bool TrucksFileFound(Station& station)
{
    return station.catalogue.lookForFile(station.paths.TrucksPath, QLatin1String(TrucksFileText));
}

TruckTable GetTruckInfo(Station& station)
{
    TruckTable trucks;
    try {
        if (!TrucksFileFound(station))
            return trucks;
    } catch (const OpenFailure&) {
        // Out of reach and the clerk chose not to try again: no trucks this time.
        return trucks;
    }
    const QString path = station.paths.TrucksPath;
    DialogHost& dialogs = *station.env.dialogs;
    const auto tellLine = [&](int line) {
        dialogs.tell(TrucksFaultMessage(path) + QStringLiteral("  (line %1)").arg(line), Icon::None,
                     QString::fromLatin1(TrucksFaultTitle));
    };
    trucks.TruckTypeNames[0] = QStringLiteral("Standard");

    Catalogue& files = station.catalogue;
    const int number = files.FreeFile();
    try {
        files.openInPlace(number, path, Access::TextRead);
        if (files.atEnd(number)) {
            tellLine(1);
        } else {
            const QString names = files.lineInput(number);
            trucks.TruckTypeCount = qint16(std::min(CountCommas(names) + 1, int(std::numeric_limits<qint16>::max())));
            for (int i = 1; i <= trucks.TruckTypeCount; ++i) {
                if (i >= TruckTable::TypeCount) {
                    tellLine(1);
                    break;
                }
                trucks.TruckTypeNames[size_t(i)] = GetCommaItem(names, i);
            }
        }
        for (int lineNumber = 2; !files.atEnd(number); ++lineNumber) {
            const QString line = files.lineInput(number);
            if (trucks.TruckCount >= TruckTable::MostTrucks) {
                tellLine(lineNumber);
                // Going on instead of stopping means every surplus truck line is told with its own
                // number.
                continue;
            }
            const size_t n = size_t(++trucks.TruckCount);
            trucks.TruckDescriptions[n] = GetCommaItem(line, 1);
            trucks.TruckTechs[n] = GetCommaItem(line, 3).left(2).leftJustified(2, QLatin1Char(' '));
            const std::optional<qint16> type = truckTypeNumber(GetCommaItem(line, 2));
            // An unreadable type becomes 0 and is counted below as a standard truck, while a
            // readable 7 is stored as 7, told, and left out of TrucksPerType.
            trucks.TruckTypes[n] = type.value_or(0);
            if (!type || *type < 0 || *type >= TruckTable::TypeCount)
                tellLine(lineNumber);
            if (trucks.TruckTypes[n] >= 0 && trucks.TruckTypes[n] < TruckTable::TypeCount)
                ++trucks.TrucksPerType[size_t(trucks.TruckTypes[n])];
        }
        files.close(number);
    } catch (const FileError&) {
        // The file may not be open at this point, so a failing close is swallowed; otherwise it
        // would escape before the message and the table would be lost. Trucks read before the
        // failure stay in the table.
        try {
            files.close(number);
        } catch (const FileError&) {
        }
        dialogs.tell(TrucksFaultMessage(path), Icon::None, QString::fromLatin1(TrucksFaultTitle));
    }
    return trucks;
}

void GetTruckVariablesPerItem(Station& station, TruckTable& trucks, const QString& location, QString& truckType,
                              bool tellMissing)
{
    trucks.TruckDescription.clear();
    trucks.TruckTypeName.clear();
    const bool truck = !sameLocation(location, QStringLiteral("AL")) && !sameLocation(location, QStringLiteral("OF"));
    // With no trucks listed the type stays as passed, and GetMinRqrd reads an empty one as a
    // standard truck.
    if (truck && trucks.TruckTypeCount > 0 && trucks.TruckCount > 0) {
        for (int n = 1; n <= trucks.TruckCount; ++n) {
            if (!sameLocation(trucks.TruckTechs[size_t(n)], location))
                continue;
            const qint16 type = trucks.TruckTypes[size_t(n)];
            truckType = QString::number(type);
            trucks.TruckDescription = trucks.TruckDescriptions[size_t(n)];
            // A type outside the table still reaches the caller as a number, but its name stays
            // empty, and so does the caption.
            if (type >= 0 && type < TruckTable::TypeCount)
                trucks.TruckTypeName = trucks.TruckTypeNames[size_t(type)];
            // The first matching line wins when a technician has several trucks, although each of
            // them counts in TrucksPerType.
            break;
        }
        // A match always writes a number, so a text still empty here means that no truck matched.
        if (truckType.isEmpty()) {
            if (tellMissing)
                station.env.dialogs->tell(QString::fromLatin1(NoTruckAssignmentMessage));
            truckType = QString::fromLatin1(TruckTypeAbort);
            return;
        }
    }
    trucks.TruckCaption = !trucks.TruckDescription.isEmpty() && !trucks.TruckTypeName.isEmpty()
                              ? QStringLiteral(", ") + trucks.TruckDescription + QStringLiteral(", Type ") +
                                    trucks.TruckTypeName
                              : QString();
}

qint16 IntrprtStkQty(const QString& text)
{
    if (TrimBlanks(text).compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0)
        return 1;
    // The inner clamp comes before the conversion to int, which is undefined for a double out of
    // range; fitted then narrows to 16 bits. "100000" ends as 32767.
    return fitted(int(std::clamp(std::nearbyint(LeadingNumberValue(text)), -1e6, 1e6)));
}

qint16 GetMinRqrd(const Station& station, const TruckTable& trucks, const StockListRecord& item,
                  const QString& location, const QString& truckType, bool trucksFileFound)
{
    const int storeroom = IntrprtStkQty(item.Sto);
    const int standard = IntrprtStkQty(item.Trk);
    // The position in this array is the truck type, so the standard minimum must stay first.
    const std::array<int, TruckTable::TypeCount> byType = {standard, IntrprtStkQty(item.TruckType1Min),
                                                           IntrprtStkQty(item.TruckType2Min),
                                                           IntrprtStkQty(item.TruckType3Min)};
    if (sameLocation(location, QStringLiteral("AL"))) {
        if (!trucksFileFound)
            return fitted(storeroom + standard * station.techs.TechCount);
        // The sum is kept in int and narrowed once at the end. With a storeroom minimum of 4, a
        // standard one of 2 and a type 1 one of 3, two standard trucks and one of type 1 need 4 +
        // 2 x 2 + 1 x 3 = 11.
        int total = storeroom;
        for (size_t type = 0; type < byType.size(); ++type)
            total += byType[type] * trucks.TrucksPerType[type];
        return fitted(total);
    }
    if (sameLocation(location, QStringLiteral("OF")))
        return fitted(storeroom);
    if (!trucksFileFound || truckType.isEmpty())
        return fitted(standard);
    bool ok = false;
    const int type = truckType.toInt(&ok);
    // "Abort" fails the conversion and gives 0, as does a number outside the table such as "7".
    return ok && type >= 0 && type < TruckTable::TypeCount ? fitted(byType[size_t(type)]) : 0;
}

bool AreIndexesThere(Station& station)
{
    if (StockCatalogueIsSetUp(station))
        return true;
    station.env.dialogs->tell(QString::fromLatin1(NoIndexesMessage));
    return false;
}

} // namespace wf
