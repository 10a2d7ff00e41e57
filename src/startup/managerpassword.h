#pragma once

#include "core/passwordverifier.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace wf {

class Station;

// DateLog: 8-byte little-endian doubles. The dates of every setting of the
// password, oldest first, then the separator 0, then the password part: in the
// form written now a tag record "WFPBKDF2", the iteration count, the 16-byte salt
// and the 32-byte hash of the upper-case password (UTF-8); in the old form one
// record per character code (1 to 255), which is read so that old files still
// work, and never written.
struct DateLogContent {
    enum class PasswordForm { Hashed, CharacterCodes, Unreadable };
    QList<double> dates;
    PasswordForm form = PasswordForm::CharacterCodes;
    QString oldPassword;               // CharacterCodes: the password the codes spell
    ManagerPasswordVerifier verifier;  // Hashed: as stored
};
DateLogContent ParseDateLog(const QByteArray& bytes);
QByteArray BuildDateLog(const QList<double>& dates, const ManagerPasswordVerifier& verifier);

// Fills the station's ManagerPassword from DateLog: the marker when there is no
// DateLog, else its verifier. An old-form file is accepted and rewritten at once as
// a verifier, keeping its dates; when that rewrite fails the user is told and the
// copy in memory still holds the password.
void LoadManagerPassword(Station& station);

// True when a password is set and the entry matches it, letter case ignored.
bool MatchesManagerPassword(const Station& station, const QString& entry);

// The history of the password's changes: the count of dates in DateLog and the
// last eleven of them, oldest first.
struct PasswordHistory {
    int PasswordChangeCount = 0;
    QList<QDateTime> dates;
};
PasswordHistory ReadPasswordHistory(const Station& station);
// One line of the history: "mm/dd/yy hh:nn".
QString FormatPasswordHistoryDate(const QDateTime& moment);

// What saving a new password came to.
enum class PasswordSave { Saved, Empty };

// Saves a new password: the entry with blanks removed at both ends (an empty one is
// refused), the present date appended to the history and the password part
// replaced, the whole of DateLog replaced at once under its write lock; then the
// station's ManagerPassword is the new verifier. Throws FileError when DateLog
// cannot be written, leaving the old password in force.
PasswordSave SaveManagerPassword(Station& station, const QString& entry);

} // namespace wf
