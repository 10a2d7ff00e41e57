/*
 * Counts, looks up and changes the fixed-length records of the street and city files. A street
 * addition is written in place as one record through the catalogue, while the city list and the
 * street list are read whole, changed in memory and handed back through the write section. Each of
 * the three writers takes its section before it reads or measures the file, so that what it writes
 * rests on the file's current state.
 */
#include "customers/streetmaintenance.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"
#include "platform/progress.h"

#include <QFileInfo>

namespace wf {

namespace {

constexpr int AdditionNameWidth = 28;
constexpr int CityNameWidth = 26;
// The zip follows the 28 bytes of the name and the initials follow the five of the zip: 28 + 5 =
// 33. ChangeCityOfZip writes at these offsets directly, so they must agree with the layout of
// StreetRecord.
constexpr int ZipOffset = 28;
constexpr int CityOffset = 33;

qint64 wholeRecordsOf(const QString& path, int length)
{
    const QFileInfo info(resolveCaseInsensitive(path));
    // The division drops an incomplete last record: 100 bytes at length 48 count as 2.
    return info.isFile() ? info.size() / length : 0;
}

} // namespace

qint64 PendingStreetAdditions(const Station& station)
{
    return wholeRecordsOf(station.paths.AddStrtsPath, StreetRecord::Length);
}

qint64 StreetListRecordCount(const Station& station)
{
    return wholeRecordsOf(station.paths.StreetFilePath, StreetRecord::Length);
}

StreetRecord MakeStreetAddition(const QString& name, const QString& zip, const QString& initials,
                                const QString& gridPage, const QString& gridColumn, const QString& gridRow)
{
    return StreetRecord{name.left(AdditionNameWidth), zip, initials, gridPage, gridColumn, gridRow};
}

void AppendStreetAddition(Station& station, const StreetRecord& street)
{
    const QString path = station.paths.AddStrtsPath;
    // Taken before the length is read; otherwise two stations could work out the same record
    // number and one street would overwrite the other.
    ExclusiveWriteSection section(station, path);
    Catalogue& catalogue = station.catalogue;
    const int number = catalogue.FreeFile();
    catalogue.openInPlace(number, path, Access::Records, StreetRecord::Length);
    try {
        // After the last whole record: a torn tail left by a killed writer is written over.
        const qint64 length = catalogue.lengthOf(number);
        // With 100 bytes, whole is 2 and record 3 is written from byte 96, over the 4 stray bytes.
        const qint64 whole = length / StreetRecord::Length;
        try {
            catalogue.putRecord(number, whole + 1, street.toBytes());
        } catch (const FileError&) {
            // Brings the file back to the length it had before the failed write, while it is still
            // open.
            catalogue.setLength(number, length);
            throw;
        }
    } catch (...) {
        try {
            catalogue.close(number);
        } catch (const FileError&) {
            // The write's own failure is the one to report.
        }
        throw;
    }
    // Outside the try block, so a failure to close reaches the caller and the file is not closed a
    // second time.
    catalogue.close(number);
}

bool IsFiveDigitZip(const QString& zip)
{
    if (zip.size() != 5)
        return false;
    for (const QChar ch : zip)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<CityRecord> FindCityByInitials(Station& station, const QString& initials)
{
    StationStreetFiles files(station);
    const std::unique_ptr<RecordSource> cities = files.open(StreetFile::Cities);
    if (!cities)
        return std::nullopt;
    const QString wanted = TrimBlanks(initials);
    // Record numbers start at 1. The first match wins, so of two cities with the same initials the
    // later one is never returned.
    for (qint64 n = 1; n <= cities->recordCount(); ++n) {
        CityRecord city = CityRecord::fromBytes(cities->record(n));
        if (EqualsNoCase(TrimBlanks(city.Initials), wanted))
            return city;
    }
    return std::nullopt;
}

bool IsCityNameWithState(const QString& name)
{
    // In "RIVERTON, ST" the comma is at 8 and 12 - 8 - 1 = 3 characters follow. Only this first
    // comma is tested, and the three characters may be anything.
    const qsizetype comma = name.indexOf(QLatin1Char(','), 2);
    return comma >= 0 && name.size() - comma - 1 == 3;
}

void AppendCityRecord(Station& station, const QString& initials, const QString& cityName)
{
    const QString path = station.paths.CityFilePath;
    // Held from the read to the replacement, so a city another station adds in between is not
    // lost.
    ExclusiveWriteSection section(station, path);
    QByteArray content = fileExists(path) ? readWholeFile(path) : QByteArray();
    // Whole records only: a torn tail would shift every city after it.
    content.truncate(content.size() - content.size() % CityRecord::Length);
    CityRecord city{initials, QStringLiteral(" "), cityName.left(CityNameWidth), QStringLiteral("\r\n")};
    if (!content.isEmpty()) {
        const CityRecord last = CityRecord::fromBytes(content.right(CityRecord::Length), path);
        // Taking both from the last record keeps the new one in the form the list already uses.
        city.Spacer = last.Spacer;
        city.Tail = last.Tail;
    }
    content += city.toBytes();
    section.replaceWith(content);
}

CityChangeCounts ChangeCityOfZip(Station& station, const QString& zip, const QString& initials,
                                 ProgressGauge* gauge)
{
    const QString path = station.paths.StreetFilePath;
    ExclusiveWriteSection section(station, path);
    QByteArray content = readWholeFile(path);
    const qint64 count = content.size() / StreetRecord::Length;
    // Code page 1252 has one byte per character, so this is exactly three bytes, as the copy below
    // needs: "AB" becomes " AB".
    const QByteArray stored = toCp1252(TrimBlanks(initials).left(3).rightJustified(3, QLatin1Char(' ')));
    const QString wanted = TrimBlanks(initials);
    CityChangeCounts counts;
    int shown = -1;
    for (qint64 n = 1; n <= count; ++n) {
        // An empty list never enters the loop, so count is not 0 here. The gauge is called only
        // when the whole percent changes, not for every record.
        const int percent = int(100 * n / count);
        if (gauge && percent != shown) {
            shown = percent;
            gauge->setValue(percent);
        }
        char* record = content.data() + (n - 1) * StreetRecord::Length;
        const QString recordZip = fromCp1252(QByteArray(record + ZipOffset, 5));
        if (!EqualsNoCase(recordZip, zip))
            continue;
        ++counts.matching;
        if (!EqualsNoCase(TrimBlanks(fromCp1252(QByteArray(record + CityOffset, 3))), wanted))
            ++counts.changed;
        // Written even when the initials count as unchanged, which brings differences in case or
        // blanks to the one stored form.
        std::copy(stored.cbegin(), stored.cend(), record + CityOffset);
    }
    section.replaceWith(content);
    return counts;
}

} // namespace wf
