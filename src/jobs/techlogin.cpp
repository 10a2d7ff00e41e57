/*
 * Keeps the technicians' personal codes as salted verifiers, one line each in a text file in the
 * network data folder, and checks log-ins against them. AskTechCodeToSet leads through the manager
 * password and two matching entries to SaveTechCode, which rereads the file under its lock and
 * rewrites it whole. CheckTechLogin reads the file afresh on every check that gets past the lock
 * and the technician list, so a new code works at once. Wrong answers are counted in the station's
 * techLoginGate, which starts a timed refusal at the limit. The remaining functions word the
 * messages and find technicians whose initials are the office's "OF".
 */
#include "jobs/techlogin.h"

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
#include "startup/stafftables.h"

#include <QFile>
#include <QHash>

namespace wf {

namespace {

bool allDigits(const QString& text)
{
    // Only 0 to 9 pass, not the digits of other scripts. An empty text gets through the loop and
    // is refused by the return below.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

std::optional<QByteArray> readTechCodeFile(const QString& path)
{
    QFile file(resolveCaseInsensitive(path));
    // The size is looked at before the file is opened, so an oversized file is never read.
    if (!file.exists() || file.size() > MaxTechCodesFileBytes || !openForReading(file))
        return std::nullopt;
    // The cap holds even if the file grows after the size was looked at.
    return file.read(MaxTechCodesFileBytes + 1);
}

std::optional<TechCodeEntry> parseTechCodeLine(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char(','));
    // A line holds initials, iterations, salt and hash. None of these contains a comma, so a plain
    // split is enough.
    if (parts.size() != 4 || parts[0].size() != 2)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The upper bound keeps a damaged count from making a log-in hash for a very long time.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return std::nullopt;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    // fromHex skips characters that are not hex digits instead of failing, so a damaged salt or
    // hash shows only by its length.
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
    // Folder and name are joined without a separator, so the folder must already end in one.
    return station.folders.NetDataFolder + TechCodesFileName;
}

QList<TechCodeEntry> ParseTechCodes(const QByteArray& bytes, QStringList* faults)
{
    QList<TechCodeEntry> entries;
    const QStringList lines = fromCp1252(bytes).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The line end after the last entry leaves an empty piece here, which is no fault.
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
        // The reverse of parseTechCodeLine, which takes initials of exactly two characters; hence
        // the cut to two.
        out += toCp1252(entry.initials.left(2)) + ',' + QByteArray::number(entry.verifier.iterations) + ','
               + entry.verifier.salt.toHex() + ',' + entry.verifier.hash.toHex() + "\r\n";
    }
    return out;
}

QList<TechCodeEntry> ReadTechCodes(const Station& station)
{
    const std::optional<QByteArray> bytes = readTechCodeFile(TechCodesPath(station));
    // A file that cannot be read looks the same as one without codes, so CheckTechLogin answers
    // NoCodeSet.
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
    // Setting a code and logging in share this test, so a code that can be set can also be
    // entered.
    return allDigits(code) && code.size() >= MinTechCodeDigits && code.size() <= MaxTechCodeDigits;
}

TechCodeSave SaveTechCode(Station& station, const QString& initials, const QString& code, int iterations)
{
    // Both refusals come before the lock is taken. A FileError from the steps below is left to the
    // caller, and AskTechCodeToSet turns it into a message.
    if (GetTechIndex(station.techs, initials) < 1)
        return TechCodeSave::NotATechnician;
    if (!IsAcceptableTechCode(code))
        return TechCodeSave::NotAcceptable;
    // The verifier is computed before the lock is taken, so other stations do not wait for the
    // hashing.
    TechCodeEntry fresh{initials.toUpper(), MakeManagerPasswordVerifier(code, iterations)};
    const QString path = TechCodesPath(station);
    // The file is read again inside the section; with a list read earlier, a code saved meanwhile
    // by another station would be overwritten.
    ExclusiveWriteSection section(station, path);
    QList<TechCodeEntry> entries;
    if (const std::optional<QByteArray> bytes = readTechCodeFile(path))
        entries = ParseTechCodes(*bytes);
    bool replaced = false;
    // The loop does not stop at the first match: CheckTechLogin accepts any line with these
    // initials, so a duplicate left alone would keep the old code working.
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

PasswordGateState& TechLoginGateOf(const Station& station)
{
    // The gate stays writable through a const Station, which lets the checks below count wrong
    // answers.
    return station.techLoginGate;
}

int TechLoginLockSecondsLeft(const Station& station)
{
    PasswordGateState& gate = TechLoginGateOf(station);
    // An invalid time means that no refusal is running.
    if (!gate.refusingSince.isValid())
        return 0;
    const qint64 passed = gate.refusingSince.secsTo(station.env.clock->now());
    // A finished lock is cleared here together with the count, so the technician gets the full
    // number of tries again. A clock set back gives a negative span, which ends the lock instead
    // of stretching it.
    if (passed >= TechLoginLockSeconds || passed < 0) {
        gate.refusingSince = QDateTime();
        gate.wrongAnswers = 0;
        return 0;
    }
    // After 20 seconds the result is TechLoginLockSeconds - 20; it is at least 1 here, so a result
    // above 0 means locked.
    return int(TechLoginLockSeconds - passed);
}

TechLogin CheckTechLogin(const Station& station, const QString& initials, const QString& code)
{
    // The lock comes first: while it runs even the right code is refused, and nothing more is
    // counted.
    if (TechLoginLockSecondsLeft(station) > 0)
        return TechLogin::Locked;
    if (GetTechIndex(station.techs, initials) < 1)
        return TechLogin::NotATechnician;
    PasswordGateState& gate = TechLoginGateOf(station);
    bool known = false;
    for (const TechCodeEntry& entry : ReadTechCodes(station)) {
        if (!EqualsNoCase(entry.initials, initials))
            continue;
        known = true;
        // A code that could never have been set skips the costly hash but still counts as a wrong
        // answer. A mismatch does not end the loop, as a later line may hold the same initials.
        if (IsAcceptableTechCode(code) && VerifierMatches(entry.verifier, code)) {
            gate.wrongAnswers = 0;
            return TechLogin::LoggedIn;
        }
    }
    if (!known)
        return TechLogin::NoCodeSet;
    // The count is shared by all technicians at the station, and unknown initials or a missing
    // code do not add to it. The answer that reaches the limit still returns WrongCode; the next
    // call returns Locked.
    if (++gate.wrongAnswers >= TechLoginWrongLimit)
        gate.refusingSince = station.env.clock->now();
    return TechLogin::WrongCode;
}

QString TechCodePrompt(const QString& firstName)
{
    return QStringLiteral("Please enter your personal code, ") + firstName + QStringLiteral(", then press Enter");
}

QString TechLoginMessage(TechLogin result, const QString& initials, int secondsLeft)
{
    // Only Locked uses the seconds and only NoCodeSet the initials. Unknown initials get the plain
    // prompt.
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

std::optional<QString> askCode(Station& station, const QString& text)
{
    DialogRequest request;
    request.kind = DialogKind::Custom;
    request.name = PasswordPromptName;
    request.title = QStringLiteral("Technician Log-in Code");
    request.text = text;
    const DialogReply reply = station.env.dialogs->ask(request);
    // A cancelled prompt is kept apart from a blank answer, which comes back as an empty text and
    // then fails IsAcceptableTechCode.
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
    if (TrimBlanks(technicianEntry).isEmpty()) {
        dialogs.tell(QStringLiteral("Please first click on the technician in the list of technicians."));
        return;
    }
    const QString initials = EntryInitials(technicianEntry, 0).toUpper();
    // The technician is looked up in the station's current list, as SaveTechCode would refuse
    // anyone not on it.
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
    // Only a verifier is stored, so a mistyped code could not be read back later; the second entry
    // catches the slip.
    const std::optional<QString> again = askCode(station, QStringLiteral("The same code again, please"));
    if (!again)
        return;
    if (*again != *code) {
        dialogs.tell(QStringLiteral("The two entries differ.  The code was not changed."));
        return;
    }
    try {
        SaveTechCode(station, initials, *code);
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The log-in code could not be saved to ") + TechCodesPath(station)
                     + QStringLiteral(" (") + error.description() + QStringLiteral(").  The code was not changed."));
        return;
    }
    dialogs.tell(QStringLiteral("The log-in code of ") + name + QStringLiteral(" has been set."));
}

bool IsOfficeInitials(const QString& initials)
{
    // Blanks around the initials and their case do not matter: " of " is the office too.
    return EqualsNoCase(TrimBlanks(initials), QStringLiteral("OF"));
}

QList<int> TechniciansNamedOffice(const TechList& techs)
{
    QList<int> found;
    // The list counts from 1, and the second bound stops a TechCount that is too high from reading
    // past the table. The result holds these positions.
    for (int i = 1; i <= techs.TechCount && i <= TechList::MaxTechs; ++i)
        if (IsOfficeInitials(techs.TechInitials[i]))
            found << i;
    return found;
}

QString OfficeInitialsRefusal()
{
    return QStringLiteral("The initials \"OF\" stand for the office and cannot be given to a technician.  "
                          "Please give this technician other initials.");
}

QString TechnicianNamedOfficeMessage()
{
    return QStringLiteral("The list of technicians holds a technician whose initials are \"OF\", which stand for the "
                          "office: he can never be told apart from it.  Please change his name in the settings form.");
}

} // namespace wf
