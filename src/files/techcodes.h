#pragma once

#include "core/passwordverifier.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace wf {

class Station;

// The technicians' personal log-in codes: "TechCode" in the net-data folder, one
// line per technician ended by CR LF, "II,iterations,salt,hash" with the salt and
// the hash in hexadecimal (the verifier of ManagerPasswordVerifier). The codes are
// never stored: only their salted, slow hashes.
inline const QString TechCodesFileName = QStringLiteral("TechCode");
constexpr int MinTechCodeDigits = 4;
constexpr int MaxTechCodeDigits = 12;
// The file is refused when it is larger than this (a code line is under 120 bytes).
constexpr qint64 MaxTechCodesFileBytes = 64 * 1024;

struct TechCodeEntry {
    QString initials;
    ManagerPasswordVerifier verifier;
};

QString TechCodesPath(const Station& station);
// Reads the lines of the file; a line that cannot be read is left out and told in
// `faults` with its line number.
QList<TechCodeEntry> ParseTechCodes(const QByteArray& bytes, QStringList* faults = nullptr);
QByteArray BuildTechCodes(const QList<TechCodeEntry>& entries);
// The entries of the station's file; none when it is missing, unreadable or too large.
QList<TechCodeEntry> ReadTechCodes(const Station& station);
bool HasTechCode(const Station& station, const QString& initials);

// A code is 4 to 12 digits.
bool IsAcceptableTechCode(const QString& code);

enum class TechCodeSave { Saved, NotAcceptable, NotATechnician };
// Sets (or replaces) a listed technician's code, the whole file replaced under its
// write lock. Throws FileError when the file cannot be written.
TechCodeSave SaveTechCode(Station& station, const QString& initials, const QString& code,
                          int iterations = ManagerPasswordIterations);

} // namespace wf
