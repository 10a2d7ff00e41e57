/*
 * Gives this installation a lasting identity, writes it into the archiving notice's text, and uses
 * it to tell its own leftover notice from another station's. An own notice is removed without
 * asking, a foreign one only when it is old and the user agrees. The notice is read twice, before
 * the question and again under the write lock, so the answer applies only to the notice it was
 * asked about.
 */
#include "startup/archivingnotice.h"

#include "core/errors.h"
#include "core/fileio.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/environment.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace wf {

// ---- The archiving notice -----------------------------------------------------------

QString InstallationIdentity(Station& station)
{
    const QString path = resolveCaseInsensitive(station.folders.LocalDataFolder + QStringLiteral("InstallId"));
    QFile file(path);
    // A missing, unreadable or blank file leads to a new identity, which is stored for the next
    // call.
    if (openForReading(file)) {
        const QString kept = QString::fromLatin1(file.readLine()).trimmed();
        if (!kept.isEmpty())
            return kept;
    }
    // Closed before the write below, since Windows may refuse to replace a file that is still
    // open.
    file.close();
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    writeFileAtomically(path, made.toLatin1() + "\r\n");
    return made;
}

QByteArray ArchivingNoticeText(Station& station)
{
    // Name first, identity second: RemoveStaleArchivingNotice reads the lines back in this order.
    return station.local.StationName.toLatin1() + "\r\n" + InstallationIdentity(station).toLatin1() + "\r\n";
}

NoticeOutcome RemoveStaleArchivingNotice(Station& station, const QDateTime& realNow)
{
    const QString path = resolveCaseInsensitive(station.paths.ArchvngNtcPath);
    const QFileInfo info(path);
    if (!info.exists())
        return NoticeOutcome::None;
    QFile file(path);
    QString poster;
    QString postedBy;
    // If the notice cannot be read both strings stay empty, so it counts as foreign and only its
    // age matters.
    if (openForReading(file)) {
        poster = QString::fromLatin1(file.readLine()).trimmed();
        postedBy = QString::fromLatin1(file.readLine()).trimmed();
    }
    file.close();
    // The name is for people; two stations can share one, so the identity decides.
    const bool ours = !postedBy.isEmpty() && postedBy == InstallationIdentity(station);
    bool remove = ours;
    // A modification time later than realNow gives a negative age, so such a notice is kept
    // without a question.
    if (!ours && info.lastModified().secsTo(realNow) > StaleArchivingNoticeSeconds) {
        const QString who = poster.isEmpty() ? QStringLiteral("another station") : QStringLiteral("'%1'").arg(poster);
        remove = station.env.dialogs->message(
                     QStringLiteral("An archiving notice left by %1 more than two hours ago is still on the server.  "
                                    "While it stays, this station keeps its customer-database and street-list files "
                                    "closed.\r\n\r\nRemove the notice now?  (Answer 'No' if that station may still "
                                    "be archiving.)")
                         .arg(who),
                     Buttons::YesNo, Icon::Question, QStringLiteral("ARCHIVING NOTICE"), 1)
                 == Answer::Yes;
    }
    if (!remove)
        return NoticeOutcome::Kept;
    // Removed only as it was read: a notice another station posted meanwhile stays.
    ExclusiveWriteSection section(station, path);
    QFile again(path);
    // A notice that can no longer be opened is reported as None, like one that was never there.
    if (!openForReading(again))
        return NoticeOutcome::None;
    // The order of the comparisons matters: each readLine takes the next line, and the first
    // mismatch ends the check. The file time also catches a notice posted again with the same two
    // lines.
    const bool unchanged = QString::fromLatin1(again.readLine()).trimmed() == poster &&
                           QString::fromLatin1(again.readLine()).trimmed() == postedBy &&
                           QFileInfo(path).lastModified() == info.lastModified();
    // Windows does not delete a file that is still open through this handle.
    again.close();
    if (!unchanged)
        return NoticeOutcome::Kept;
    // A failed removal is thrown, so Removed is returned only when the file is gone.
    if (!QFile::remove(path))
        throw FileError(err::PermissionDenied, path);
    return NoticeOutcome::Removed;
}

} // namespace wf
