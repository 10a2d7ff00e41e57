/*
 * Reads back, sets aside and removes the one call sheet slot kept in the local data folder.
 * ReadKeptCallsheet tests the file step by step, from its length to the desk and status of the
 * decoded sheet, and the first test that fails sets the fault text and ends the reading.
 */
#include "callsheets/callsheetrecovery.h"

#include "callsheets/callsheetpagestate.h"
#include "core/station.h"

#include <QDir>
#include <QFile>

namespace wf {

QString CallsheetRecoveryPath(const Station& station)
{
    return QDir(station.folders.LocalDataFolder).filePath(QStringLiteral("CllShtFl.Rcv"));
}

KeptCallsheet ReadKeptCallsheet(const Station& station, qint16 ownDesk)
{
    KeptCallsheet kept;
    QFile file(CallsheetRecoveryPath(station));
    if (!file.exists())
        return kept;
    // Set before the tests so that each early return below reports Unusable; Kept is set once the
    // last test has passed.
    kept.state = KeptCallsheet::State::Unusable;
    if (!file.open(QIODevice::ReadOnly)) {
        kept.fault = QStringLiteral("it cannot be read: ") + file.errorString();
        return kept;
    }
    // One byte more than a slot is asked for, so that a file that is too long shows up as well as
    // one cut short.
    const QByteArray slot = file.read(callsheetfile::SlotLength + 1);
    if (slot.size() != callsheetfile::SlotLength) {
        kept.fault = QStringLiteral("it is not one call sheet");
        return kept;
    }
    const QString damaged = DecodeCallsheetRecord(slot, kept.record);
    if (!damaged.isEmpty()) {
        kept.fault = QStringLiteral("it is damaged (") + damaged + QLatin1Char(')');
        return kept;
    }
    if (kept.record.ActiveDesk != ownDesk) {
        kept.fault = QStringLiteral("it is a call sheet of another desk");
        return kept;
    }
    // Code "1" is the one that maps to FirstStatusOption; an unknown code gives -1 and is refused
    // too.
    if (StatusOptionOfCode(kept.record.Status) != FirstStatusOption) {
        kept.fault = QStringLiteral("it is not a current call sheet");
        return kept;
    }
    kept.state = KeptCallsheet::State::Kept;
    return kept;
}

QString SetKeptCallsheetAside(const Station& station)
{
    const QString path = CallsheetRecoveryPath(station);
    const QString aside = path + QStringLiteral(".Bad");
    // QFile::rename does not replace an existing file, so an older .Bad file has to go first.
    QFile::remove(aside);
    return QFile::rename(path, aside) ? aside : QString();
}

void RemoveKeptCallsheet(const Station& station)
{
    QFile::remove(CallsheetRecoveryPath(station));
}

} // namespace wf
