#include "parts/lookuplists.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "files/lookupfiles.h"
#include "platform/cp1252.h"

#include <limits>

namespace wf {

namespace {

// Every entry a list can be asked for is a 2-byte number: a longer file fills no more.
constexpr qint64 MostLines = std::numeric_limits<qint16>::max();

qint64 linesOf(const QByteArray& file)
{
    return std::min<qint64>(file.size() / lookupfiles::ListLineLength, MostLines);
}

// The lines of the file in order, each ending at CR LF, CR or LF, as many as asked
// for or as the file holds.
std::vector<QString> readLines(const QByteArray& file, qint64 wanted)
{
    std::vector<QString> lines;
    qsizetype at = 0;
    while (qint64(lines.size()) < wanted && at < file.size()) {
        qsizetype end = at;
        while (end < file.size() && file.at(end) != '\r' && file.at(end) != '\n')
            ++end;
        lines.push_back(fromCp1252(file.constData() + at, end - at));
        if (end < file.size() && file.at(end) == '\r' && end + 1 < file.size() && file.at(end + 1) == '\n')
            ++end;
        at = end + 1;
    }
    return lines;
}

// The first comma-delimited field of a line: leading blanks skipped; a field in
// quotes is what stands between them, any other ends at a comma, trailing blanks off.
QString firstField(const QString& line)
{
    const QString text = LTrimBlanks(line);
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? text.mid(1) : text.mid(1, close - 1);
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return RTrimBlanks(comma < 0 ? text : text.left(comma));
}

QByteArray installFile(Station& station, const char* name)
{
    try {
        return readWholeFile(findInFolder(station.folders.InstallFolder, QString::fromLatin1(name)),
                             MostLines * lookupfiles::ListLineLength);
    } catch (const FileError&) {
        return QByteArray();
    }
}

} // namespace

LookupNameList::LookupNameList(int width, qsizetype entries)
    : width_(width)
    , entries_(size_t(std::max<qsizetype>(entries, 1)), QString(width, QLatin1Char(' ')))
{
}

QString LookupNameList::entry(qint64 index) const
{
    if (index < 0 || index >= size())
        return QString(width_, QLatin1Char(' '));
    return entries_[size_t(index)];
}

QString LookupNameList::name(qint64 index) const
{
    return TrimBlanks(entry(index));
}

void LookupNameList::set(qint64 index, const QString& text)
{
    if (index >= 0 && index < size())
        entries_[size_t(index)] = PadToLength(text, width_);
}

LookupNameList BrandListOf(const QByteArray& file)
{
    const qint64 n = linesOf(file);
    LookupNameList list(BrandEntryWidth, n + 2);
    const std::vector<QString> lines = readLines(file, n);
    for (size_t i = 0; i < lines.size(); ++i)
        list.set(qint64(i) + 1, lines[i].left(lookupfiles::ListNameWidth));
    return list;
}

LookupNameList TypeListOf(const QByteArray& file)
{
    const qint64 n = linesOf(file);
    LookupNameList list(TypeEntryWidth, n + 2);
    const std::vector<QString> lines = readLines(file, n - 1);
    for (size_t i = 0; i < lines.size(); ++i)
        list.set(qint64(i) + 1, firstField(lines[i]).left(lookupfiles::ListNameWidth));
    return list;
}

LookupNameList ReadBrandList(Station& station)
{
    return BrandListOf(installFile(station, "Brands"));
}

LookupNameList ReadTypeList(Station& station)
{
    return TypeListOf(installFile(station, "Types"));
}

} // namespace wf
