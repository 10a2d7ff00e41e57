#pragma once

#include "core/passwordgate.h"

#include "core/passwordverifier.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace wf {

class Station;
struct TechList;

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

// The log-in attempts of one station: wrong codes in a row and, once three were
// wrong, when the log-in was locked (program clock).
constexpr int TechLoginWrongLimit = 3;
constexpr int TechLoginLockSeconds = 60;
// The gate of a station (Station::techLoginGate), kept as long as the station is.
PasswordGateState& TechLoginGateOf(const Station& station);

enum class TechLogin { LoggedIn, WrongCode, Locked, NoCodeSet, NotATechnician };
// Checks a log-in: the initials must be a listed technician's (never the office's
// "OF"), the code his. A wrong code counts towards the lock; a right one clears the
// count. While locked every attempt is refused without being checked.
TechLogin CheckTechLogin(const Station& station, const QString& initials, const QString& code);
// Seconds left of a lock, 0 when not locked.
int TechLoginLockSecondsLeft(const Station& station);

// The messages of the log-in.
QString TechCodePrompt(const QString& firstName);
QString TechLoginMessage(TechLogin result, const QString& initials, int secondsLeft);

// The settings form's setting of a code: the manager password first (refused while
// none is set), then the technician of the chosen entry of the technicians' list
// (his initials must be on the saved list), then the code twice through the
// password prompt. Every refusal and the outcome are told.
void AskTechCodeToSet(Station& station, const QString& technicianEntry);

bool IsOfficeInitials(const QString& initials);
// The listed technicians whose initials are the office's "OF" (positions 1 on):
// such a technician can never be told apart from the office.
QList<int> TechniciansNamedOffice(const TechList& techs);
QString OfficeInitialsRefusal();
// What reading the network settings tells when the list holds such a technician.
QString TechnicianNamedOfficeMessage();

} // namespace wf
