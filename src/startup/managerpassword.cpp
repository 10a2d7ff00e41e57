#include "startup/managerpassword.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace wf {

namespace {

constexpr int RecordLength = 8;
constexpr int SaltLength = ManagerPasswordVerifier::SaltLength;
constexpr int HashLength = ManagerPasswordVerifier::HashLength;
// Iteration counts outside this range are not taken from a file: a damaged or
// planted DateLog must not make every check run for minutes.
constexpr int MinIterations = 1000;
constexpr int MaxIterations = 10'000'000;
// The first record of the password part in the hashed form; as a double it is no
// whole number from 1 to 255, so it can never be taken for a character code.
const QByteArray HashedTag = QByteArrayLiteral("WFPBKDF2");

// The password part of a file, after the separator, as records of 8 bytes.
void readPasswordPart(DateLogContent& content, const QByteArray& part)
{
    if (part.startsWith(HashedTag)) {
        content.form = DateLogContent::PasswordForm::Unreadable;
        content.verifier.set = true;
        if (part.size() != RecordLength * 2 + SaltLength + HashLength)
            return;
        RecordReader reader(part);
        reader.skip(RecordLength);
        const double iterations = reader.real();
        if (!(iterations >= MinIterations && iterations <= MaxIterations) || iterations != std::floor(iterations))
            return;
        content.verifier.iterations = int(iterations);
        content.verifier.salt = reader.bytes(SaltLength);
        content.verifier.hash = reader.bytes(HashLength);
        content.form = DateLogContent::PasswordForm::Hashed;
        return;
    }
    QByteArray codes;
    RecordReader reader(part);
    while (reader.remaining() >= RecordLength) {
        const double value = std::nearbyint(reader.real());
        if (!(value >= 1 && value <= 255)) {
            content.form = DateLogContent::PasswordForm::Unreadable;
            content.verifier.set = true;
            return;
        }
        codes.append(char(int(value)));
    }
    content.form = DateLogContent::PasswordForm::CharacterCodes;
    content.oldPassword = fromCp1252(codes);
}

QString dateLogPath(const Station& station)
{
    return resolveCaseInsensitive(station.paths.DateLogPath);
}

// The file's bytes, or nothing when there is no DateLog. Throws FileError when it
// is there but cannot be read.
std::optional<QByteArray> readDateLog(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!openForReading(file))
        throw FileError(err::PathFileAccessError, path, file.errorString());
    return file.readAll();
}

} // namespace

DateLogContent ParseDateLog(const QByteArray& bytes)
{
    DateLogContent content;
    const int records = int(bytes.size() / RecordLength);
    RecordReader reader(bytes.left(qsizetype(records) * RecordLength));
    int record = 0;
    bool separated = false;
    while (record < records) {
        const double value = reader.real();
        ++record;
        if (value == 0) {
            separated = true;
            break;
        }
        content.dates.append(value);
    }
    // Without a separator every record is a date and the password is the empty one.
    readPasswordPart(content, separated ? bytes.mid(qsizetype(record) * RecordLength, qsizetype(records - record) * RecordLength)
                                        : QByteArray());
    return content;
}

QByteArray BuildDateLog(const QList<double>& dates, const ManagerPasswordVerifier& verifier)
{
    RecordWriter writer;
    for (double date : dates)
        writer.real(date);
    writer.real(0);
    writer.bytes(HashedTag).real(verifier.iterations).bytes(verifier.salt).bytes(verifier.hash);
    return writer.data();
}

void LoadManagerPassword(Station& station)
{
    const QString path = dateLogPath(station);
    const std::optional<QByteArray> bytes = readDateLog(path);
    if (!bytes) {
        station.ManagerPassword = ManagerPasswordVerifier::unset();
        return;
    }
    DateLogContent content = ParseDateLog(*bytes);
    if (content.form != DateLogContent::PasswordForm::CharacterCodes) {
        station.ManagerPassword = content.verifier;
        return;
    }
    // The old form keeps the password's characters: hash them now and rewrite the
    // file so that they are no longer on the server.
    station.ManagerPassword = MakeManagerPasswordVerifier(content.oldPassword);
    try {
        ExclusiveWriteSection section(station, path);
        // Another station may have changed or migrated it in the meantime.
        const std::optional<QByteArray> again = readDateLog(path);
        if (!again)
            return;
        if (*again != *bytes) {
            content = ParseDateLog(*again);
            if (content.form != DateLogContent::PasswordForm::CharacterCodes) {
                station.ManagerPassword = content.verifier;
                return;
            }
            station.ManagerPassword = MakeManagerPasswordVerifier(content.oldPassword);
        }
        section.replaceWith(BuildDateLog(content.dates, station.ManagerPassword));
    } catch (const FileError& e) {
        station.env.dialogs->tell(QStringLiteral("The manager password file %1 could not be rewritten (error # %2: %3).")
                                      .arg(QDir::toNativeSeparators(e.fileName().isEmpty() ? path : e.fileName()))
                                      .arg(e.number())
                                      .arg(e.description()),
                                  Icon::Exclamation);
    }
}

bool MatchesManagerPassword(const Station& station, const QString& entry)
{
    return VerifierMatches(station.ManagerPassword, entry);
}

PasswordHistory ReadPasswordHistory(const Station& station)
{
    PasswordHistory history;
    const std::optional<QByteArray> bytes = readDateLog(dateLogPath(station));
    if (!bytes)
        return history;
    const QList<double> dates = ParseDateLog(*bytes).dates;
    history.PasswordChangeCount = int(dates.size());
    for (qsizetype i = std::max<qsizetype>(0, dates.size() - 11); i < dates.size(); ++i)
        history.dates.append(fromStoredDate(dates[i]));
    return history;
}

QString FormatPasswordHistoryDate(const QDateTime& moment)
{
    return FormatDate(moment, QStringLiteral("mm/dd/yy hh:nn"));
}

PasswordSave SaveManagerPassword(Station& station, const QString& entry)
{
    const QString password = TrimBlanks(entry);
    if (password.isEmpty())
        return PasswordSave::Empty;
    const ManagerPasswordVerifier verifier = MakeManagerPasswordVerifier(password);
    const QString path = dateLogPath(station);
    {
        ExclusiveWriteSection section(station, path);
        QList<double> dates;
        if (const std::optional<QByteArray> bytes = readDateLog(path))
            dates = ParseDateLog(*bytes).dates;
        dates.append(toStoredDate(station.env.clock->now()));
        section.replaceWith(BuildDateLog(dates, verifier));
    }
    station.ManagerPassword = verifier;
    return PasswordSave::Saved;
}

} // namespace wf
