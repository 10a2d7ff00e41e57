/*
 * Builds schedule lines for one job and moves whole lists of them to and from a file of
 * fixed-length records, so a test can lay down a schedule, run the code under test and read back
 * what it left.
 */
#pragma once

#include "files/schdlist.h"

#include <QFile>
#include <QList>

namespace wf::test {

// A schedule line of a job for the report tests.
inline SchdListEntry reportScheduleLine(qint32 job, const QString& tech, const QString& appointment,
                                        const QString& status = QStringLiteral(" "))
{
    SchdListEntry line;
    line.InvoiceNumber = job;
    line.Name = QStringLiteral("Harper");
    line.Tech = tech;
    line.AppointmentText = appointment;
    line.Status = status;
    return line;
}

inline void writeScheduleFile(const QString& path, const QList<SchdListEntry>& lines)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    for (const SchdListEntry& line : lines)
        out.write(line.toRecord());
}

inline QList<SchdListEntry> readScheduleFile(const QString& path)
{
    QFile in(path);
    QList<SchdListEntry> lines;
    if (!in.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = in.readAll();
    // Whole records are taken and a shorter tail is dropped; a file that cannot be opened gave an
    // empty list above.
    for (qsizetype at = 0; at + SchdListEntry::Length <= bytes.size(); at += SchdListEntry::Length)
        lines << SchdListEntry::fromRecord(bytes.mid(at, SchdListEntry::Length));
    return lines;
}

} // namespace wf::test
