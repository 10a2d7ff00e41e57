/*
 * Checks a technician's log-in by initials and personal code, words the messages around it, and
 * lets the settings form set a new code. The wrong-answer count and the start of a lock sit in one
 * gate per station, shared by the lock query and the check. The check asks for the lock first,
 * which also clears a lock that has run out, and only then looks at initials and code. Setting a
 * code goes through the manager password and two matching entries before anything is saved.
 */
#include "startup/techlogin.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/passwordgate.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "startup/settingssave.h"
#include "files/stafftables.h"

#include <QFile>
#include <QHash>

namespace wf {

// The gate comes back writable from a const station, so the functions below change the count and
// the lock although they take the station as const.
PasswordGateState& TechLoginGateOf(const Station& station)
{
    return station.techLoginGate;
}

int TechLoginLockSecondsLeft(const Station& station)
{
    PasswordGateState& gate = TechLoginGateOf(station);
    if (!gate.refusingSince.isValid())
        return 0;
    const qint64 passed = gate.refusingSince.secsTo(station.env.clock->now());
    // Asking is also what ends a lock: at 60 seconds the start and the count are both cleared, so
    // the next wrong code counts as the first. A lock begun 45 seconds ago still gives 15. A clock
    // that now stands before the start ends the lock too, as the subtraction would give more than
    // 60.
    if (passed >= TechLoginLockSeconds || passed < 0) {
        gate.refusingSince = QDateTime();
        gate.wrongAnswers = 0;
        return 0;
    }
    return int(TechLoginLockSeconds - passed);
}

TechLogin CheckTechLogin(const Station& station, const QString& initials, const QString& code)
{
    if (TechLoginLockSecondsLeft(station) > 0)
        return TechLogin::Locked;
    if (GetTechIndex(station.techs, initials) < 1)
        return TechLogin::NotATechnician;
    PasswordGateState& gate = TechLoginGateOf(station);
    bool known = false;
    // A wrong code does not end the loop, so with several entries for the same initials a match on
    // one of them is enough.
    for (const TechCodeEntry& entry : ReadTechCodes(station)) {
        if (!EqualsNoCase(entry.initials, initials))
            continue;
        known = true;
        if (IsAcceptableTechCode(code) && VerifierMatches(entry.verifier, code)) {
            gate.wrongAnswers = 0;
            return TechLogin::LoggedIn;
        }
    }
    if (!known)
        return TechLogin::NoCodeSet;
    // Wrong codes for different technicians add up, as the count belongs to the station. The first
    // two give 1 and 2 and ask again; the third reaches the limit and falls through to the lock.
    // Unlisted initials and a missing code return earlier and are not counted.
    if (++gate.wrongAnswers < TechLoginWrongLimit)
        return TechLogin::WrongCode;
    // The wrong code that locks the log-in is answered with the lock, not with a
    // request for another try that would be refused.
    gate.refusingSince = station.env.clock->now();
    return TechLogin::Locked;
}

QString TechCodePrompt(const QString& firstName)
{
    return QStringLiteral("Please enter your personal code, ") + firstName + QStringLiteral(", then press Enter");
}

QString TechInitialsRefusal(const TechList& techs, const QString& typed)
{
    const QString text = TrimBlanks(typed);
    if (text.isEmpty() || (text.size() == 2 && GetTechIndex(techs, text) >= 1))
        return QString();
    QStringList listed;
    bool begins = false;
    for (int i = 1; i <= techs.TechCount && i <= TechList::MaxTechs; ++i) {
        const QString initials = TrimBlanks(techs.TechInitials[i]).toUpper();
        if (initials.isEmpty() || initials == QLatin1String("OF"))
            continue;
        listed << initials;
        // One letter is enough to keep quiet: "j" passes while "JS" is listed, but two letters
        // that match nobody are refused.
        begins = begins || (text.size() == 1 && initials.startsWith(text, Qt::CaseInsensitive));
    }
    if (begins)
        return QString();
    // What was typed is not repeated: it may be the technician's personal code.
    QString told = QStringLiteral("What was typed is not a technician's initials.  Please enter your tech code: your two initials");
    if (!listed.isEmpty())
        told += QStringLiteral(" (") + listed.join(QStringLiteral(", ")) + QLatin1Char(')');
    return told + QStringLiteral(".  Your personal code is asked for next.");
}

QString TechLoginMessage(TechLogin result, const QString& initials, int secondsLeft)
{
    switch (result) {
    case TechLogin::LoggedIn: return QString();
    case TechLogin::WrongCode:
        return QStringLiteral("That code is not correct.  Please enter your tech code again");
    case TechLogin::Locked:
        return QStringLiteral("Too many wrong codes.  The log-in is locked for ") + QString::number(secondsLeft)
               + QStringLiteral(" more seconds");
    case TechLogin::NoCodeSet:
        return QStringLiteral("No personal code has been set for ") + initials.toUpper()
               + QStringLiteral(".  The office sets it in the settings form");
    case TechLogin::NotATechnician: return QStringLiteral("Please enter your tech code");
    }
    return QString();
}

namespace {

// No value means the prompt was cancelled, while an empty string means it was accepted blank;
// callers stop silently only on the first.
std::optional<QString> askCode(Station& station, const QString& text)
{
    DialogRequest request;
    request.kind = DialogKind::Custom;
    request.name = PasswordPromptName;
    request.title = QStringLiteral("Technician Log-in Code");
    request.text = text;
    const DialogReply reply = station.env.dialogs->ask(request);
    if (!reply.accepted)
        return std::nullopt;
    return TrimBlanks(reply.text);
}

} // namespace

void AskTechCodeToSet(Station& station, const QString& technicianEntry)
{
    DialogHost& dialogs = *station.env.dialogs;
    if (!AskManagerPassword(station, false))
        return;
    // Must come before the initials are taken, because a blank entry would yield made-up ones from
    // its position.
    if (TrimBlanks(technicianEntry).isEmpty()) {
        dialogs.tell(QStringLiteral("Please first click on the technician in the list of technicians."));
        return;
    }
    const QString initials = EntryInitials(technicianEntry, 0).toUpper();
    if (GetTechIndex(station.techs, initials) < 1) {
        dialogs.tell(QStringLiteral("Please save the network values first, so that ") + TrimBlanks(technicianEntry)
                     + QStringLiteral(" is on the saved list of technicians."));
        return;
    }
    const QString name = GetTechName(station.techs, initials);
    const std::optional<QString> code =
        askCode(station, QStringLiteral("New log-in code for ") + name + QStringLiteral(" (at least four digits)"));
    if (!code)
        return;
    if (!IsAcceptableTechCode(*code)) {
        dialogs.tell(QStringLiteral("A log-in code is four to twelve digits, nothing else.  The code was not changed."));
        return;
    }
    const std::optional<QString> again = askCode(station, QStringLiteral("The same code again, please"));
    if (!again)
        return;
    // Both entries had their outer blanks trimmed, so only the codes themselves are compared.
    if (*again != *code) {
        dialogs.tell(QStringLiteral("The two entries differ.  The code was not changed."));
        return;
    }
    // A failed write returns from the handler, so the success message below is told only after the
    // save went through.
    try {
        SaveTechCode(station, initials, *code);
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The log-in code could not be saved to ") + TechCodesPath(station)
                     + QStringLiteral(" (") + error.description() + QStringLiteral(").  The code was not changed."));
        return;
    }
    dialogs.tell(QStringLiteral("The log-in code of ") + name + QStringLiteral(" has been set."));
}

} // namespace wf
