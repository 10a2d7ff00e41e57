#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace wf {

class Station;

// ---- The archiving notice -----------------------------------------------------------

// A notice older than this, left by another station, may be removed after asking.
constexpr qint64 StaleArchivingNoticeSeconds = 2 * 60 * 60;

// The installation's own identity, kept in the file "InstallId" of its local data
// folder: read from there, or made (a random UUID) and kept when the file is missing
// or empty, as at an installation's first start. Two stations of one name, or a
// temporary desk, each have their own.
QString InstallationIdentity(Station& station);

// The archiving notice's text: the posting station's name, for people to read, and
// on a second line the installation's identity, which decides whose notice it is.
QByteArray ArchivingNoticeText(Station& station);

enum class NoticeOutcome { None, Removed, Kept };
// Removes a leftover archiving notice that this station posted (its second line is
// this installation's identity; a notice without one is nobody's own). Another station's
// notice stays, unless it is older than two hours and the user agrees to remove it;
// while it stays, this station keeps away from the files the notice protects.
// `realNow` is compared with the file's modification time.
NoticeOutcome RemoveStaleArchivingNotice(Station& station, const QDateTime& realNow);

} // namespace wf
