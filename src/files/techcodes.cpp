/*
 * Keeps personal log-in codes as lines of salted hashes in one small text file that is read whole
 * and written back whole. Reading runs from the path through a size-capped read to a parser that
 * takes one line at a time and leaves out what does not fit. Saving checks the initials and the
 * code, hashes the code, and only then takes the write lock, under which it reads the list again,
 * puts the new entry in and replaces the file. Nothing is held in memory between calls, so the
 * file is the only shared state.
 */
#include "files/techcodes.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "platform/cp1252.h"

#include <QFile>

namespace wf {

namespace {

// Compares against '0' to '9' rather than using QChar::isDigit, which would also let digits of
// other scripts pass. An empty text is not a number.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

std::optional<QByteArray> readTechCodeFile(const QString& path)
{
    QFile file(resolveCaseInsensitive(path));
    // A missing file, one over the cap and one that will not open all come back as nullopt, so
    // callers cannot tell them apart.
    if (!file.exists() || file.size() > MaxTechCodesFileBytes || !openForReading(file))
        return std::nullopt;
    // The read is bounded too, because the file may have grown since its size was taken.
    return file.read(MaxTechCodesFileBytes + 1);
}

std::optional<TechCodeEntry> parseTechCodeLine(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() != 4 || parts[0].size() != 2)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Both ends matter: 0 or 10000001 rounds refuse the line, and the upper end limits how long a
    // check against this entry can take.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return std::nullopt;
    // fromHex skips characters that are not hexadecimal instead of failing, so the length check
    // below is what catches a cut or damaged field.
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.size() != ManagerPasswordVerifier::SaltLength || hash.size() != ManagerPasswordVerifier::HashLength)
        return std::nullopt;
    TechCodeEntry entry;
    entry.initials = parts[0].toUpper();
    entry.verifier.set = true;
    entry.verifier.iterations = iterations;
    entry.verifier.salt = salt;
    entry.verifier.hash = hash;
    return entry;
}

} // namespace

QString TechCodesPath(const Station& station)
{
    return station.folders.NetDataFolder + TechCodesFileName;
}

QList<TechCodeEntry> ParseTechCodes(const QByteArray& bytes, QStringList* faults)
{
    QList<TechCodeEntry> entries;
    // Only CR LF parts lines. Two records with a bare LF between them read as one line of seven
    // fields, and both are refused. The CR LF at the file's end leaves an empty last piece,
    // skipped below.
    const QStringList lines = fromCp1252(bytes).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        if (std::optional<TechCodeEntry> entry = parseTechCodeLine(lines[i]))
            entries << *entry;
        else if (faults)
            *faults << TechCodesFileName + QStringLiteral(", line ") + QString::number(i + 1);
    }
    return entries;
}

QByteArray BuildTechCodes(const QList<TechCodeEntry>& entries)
{
    QByteArray out;
    for (const TechCodeEntry& entry : entries) {
        out += toCp1252(entry.initials.left(2)) + ',' + QByteArray::number(entry.verifier.iterations) + ','
               + entry.verifier.salt.toHex() + ',' + entry.verifier.hash.toHex() + "\r\n";
    }
    return out;
}

QList<TechCodeEntry> ReadTechCodes(const Station& station)
{
    const std::optional<QByteArray> bytes = readTechCodeFile(TechCodesPath(station));
    return bytes ? ParseTechCodes(*bytes) : QList<TechCodeEntry>();
}

bool HasTechCode(const Station& station, const QString& initials)
{
    for (const TechCodeEntry& entry : ReadTechCodes(station))
        if (EqualsNoCase(entry.initials, initials))
            return true;
    return false;
}

bool IsAcceptableTechCode(const QString& code)
{
    // Length is counted in digits as typed, so "0123" passes and "123" does not.
    return allDigits(code) && code.size() >= MinTechCodeDigits && code.size() <= MaxTechCodeDigits;
}

TechCodeSave SaveTechCode(Station& station, const QString& initials, const QString& code, int iterations)
{
    if (GetTechIndex(station.techs, initials) < 1)
        return TechCodeSave::NotATechnician;
    if (!IsAcceptableTechCode(code))
        return TechCodeSave::NotAcceptable;
    // The slow hashing is done before the lock is taken, so other stations do not wait for it.
    TechCodeEntry fresh{initials.toUpper(), MakeManagerPasswordVerifier(code, iterations)};
    const QString path = TechCodesPath(station);
    ExclusiveWriteSection section(station, path);
    QList<TechCodeEntry> entries;
    // Read inside the lock, so that a code another station saved just before is kept in the
    // rewritten file.
    if (const std::optional<QByteArray> bytes = readTechCodeFile(path))
        entries = ParseTechCodes(*bytes);
    bool replaced = false;
    // There is no early exit: should the file hold the same initials twice, both lines get the new
    // verifier and the old code stops working.
    for (TechCodeEntry& entry : entries)
        if (EqualsNoCase(entry.initials, fresh.initials)) {
            entry = fresh;
            replaced = true;
        }
    if (!replaced)
        entries << fresh;
    section.replaceWith(BuildTechCodes(entries));
    return TechCodeSave::Saved;
}

} // namespace wf
