#pragma once

#include "core/passwordgate.h"

#include "core/passwordverifier.h"
#include "files/stafftables.h"
#include "files/techcodes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace wf {

class Station;
struct TechList;

// The log-in attempts of one station: wrong codes in a row and, once three were
// wrong, when the log-in was locked (program clock).
constexpr int TechLoginWrongLimit = 3;
constexpr int TechLoginLockSeconds = 60;
// The gate of a station (Station::techLoginGate), kept as long as the station is.
PasswordGateState& TechLoginGateOf(const Station& station);

enum class TechLogin { LoggedIn, WrongCode, Locked, NoCodeSet, NotATechnician };
// Checks a log-in: the initials must be a listed technician's (never the office's
// "OF"), the code his. A wrong code counts towards the lock; a right one clears the
// count. The third wrong code in a row locks the log-in and gives Locked; while
// locked every attempt is refused without being checked.
TechLogin CheckTechLogin(const Station& station, const QString& initials, const QString& code);
// Seconds left of a lock, 0 when not locked.
int TechLoginLockSecondsLeft(const Station& station);

// The messages of the log-in.
QString TechCodePrompt(const QString& firstName);
// What the log-in tells of the typed text while it waits for a technician's initials:
// nothing while the text can still become a listed technician's two initials; for
// anything else (a personal code typed first, a name, initials of nobody listed) what
// the prompt takes, with the listed initials.
QString TechInitialsRefusal(const TechList& techs, const QString& typed);
QString TechLoginMessage(TechLogin result, const QString& initials, int secondsLeft);

// The settings form's setting of a code: the manager password first (refused while
// none is set), then the technician of the chosen entry of the technicians' list
// (his initials must be on the saved list), then the code twice through the
// password prompt. Every refusal and the outcome are told.
void AskTechCodeToSet(Station& station, const QString& technicianEntry);

} // namespace wf
