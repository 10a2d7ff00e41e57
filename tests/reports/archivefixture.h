#pragma once

#include "core/records.h"
#include "core/station.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "jobs/jobcreation.h"
#include "jobs/wipreport.h"
#include "schedule/schedulelines.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMap>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace wf::test {

// A job history written line by line by the writers themselves at given moments:
// job creation, the schedule list's entries (through the history entry's stamp) and
// the post-dispatch visit line.
class HistoryWriter {
public:
    explicit HistoryWriter(TestStation& ts) : ts_(ts), s_(ts.station()) {}

    QString history;

    HistoryWriter& created(const QString& when, const QString& appointment = QString(), const QString& tech = QString())
    {
        at(when);
        NewJob job;
        job.ScheduleWanted = !appointment.isEmpty();
        job.Boxes[12] = appointment;
        job.Tech = tech;
        history = JobCreatedLine(s_, job);
        return *this;
    }
    HistoryWriter& scheduled(const QString& when, const QString& appointment)
    {
        return entry(when, ScheduledHistoryText(appointment, QString()));
    }
    HistoryWriter& changed(const QString& when, const QString& appointment)
    {
        return entry(when, ChangedAppointmentHistoryText(appointment));
    }
    HistoryWriter& entry(const QString& when, const QString& text)
    {
        at(when);
        history = HistoryWithNewLine(s_, history, text);
        return *this;
    }
    // A visit reported with its times ("JS there 4/19 Wed, 9:00 to 10:30"), or with the
    // day only when no times are given.
    HistoryWriter& visit(const QString& when, const QString& tech, const QString& day, const QString& start = QString(),
                         const QString& end = QString())
    {
        at(when);
        ReportState state;
        state.ActualTech = tech;
        state.ActualDate = day;
        state.StrtTm = start;
        state.EndTm = end;
        const QString line = VisitLine(state, true, *s_.env.clock);
        history = history.isEmpty() ? line : history + QStringLiteral("\r\n") + line;
        return *this;
    }

private:
    void at(const QString& when)
    {
        ts_.clock.setFixed(QDateTime::fromString(when, QStringLiteral("M/d/yy H:mm")).addYears(100));
    }
    TestStation& ts_;
    Station& s_;
};

// The job archive written as the archiving writes it: the records one after the
// other (ArchivedJobRecord::toBytes) and the log of their positions.
inline void WriteArchivedJobs(Station& station, const QList<ArchivedJobRecord>& jobs)
{
    QByteArray arc;
    QByteArray log;
    for (const ArchivedJobRecord& r : jobs) {
        char position[4];
        qToLittleEndian<qint32>(qint32(arc.size() + 1), position);
        log.append(position, 4);
        arc.append(r.toBytes());
    }
    for (const auto& [path, bytes] : {std::pair{station.paths.WipFileArcPath, arc}, {station.paths.WipFileLogPath, log}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
}

// Archived job k (from 1) of a test archive: invoice 1000 + k, created 3/1/02.
inline ArchivedJobRecord ArchivedTestJob(int k, const QString& history)
{
    ArchivedJobRecord r;
    r.InvoiceNumber = 1000 + k;
    r.OriginDate = toStoredDate(QDate(2002, 3, 1));
    r.Desk = QStringLiteral("OF");
    r.CustomerName = QStringLiteral("Customer %1").arg(k);
    r.History = history;
    return r;
}

// An archive of these histories, job k getting the invoice number 1000 + k.
inline void WriteJobArchive(Station& station, const QStringList& histories)
{
    QList<ArchivedJobRecord> jobs;
    for (int k = 0; k < histories.size(); ++k)
        jobs.append(ArchivedTestJob(k + 1, histories[k]));
    WriteArchivedJobs(station, jobs);
}

// The texts drawn on a recording surface read back as lines of character columns
// (1-based), in the order of their rows.
inline QStringList DrawnColumnLines(const RecordingCanvas& canvas)
{
    const double column = canvas.textWidth(QStringLiteral("0"));
    QMap<qint64, QString> rows;
    for (const DrawnItem& item : canvas.document().texts()) {
        QString& row = rows[qint64(std::lround(item.y))];
        const int at = int(std::lround(item.x / column));
        if (row.size() < at)
            row = row.leftJustified(at, QLatin1Char(' '));
        row = row.left(at) + item.text + row.mid(at + item.text.size());
    }
    return rows.values();
}

// The rules drawn from the left edge to `end` (twips).
inline int CountRules(const RecordingCanvas& canvas, double end)
{
    int rules = 0;
    for (const DrawnItem& item : canvas.document().items)
        if (item.kind == DrawnItem::Line && item.x == 0 && item.x2 == end)
            ++rules;
    return rules;
}

// A test station whose desk writes history entries as OF, and a recording surface in
// the report's fixed-pitch columns.
class ArchiveAnalysisTest : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    RecordingCanvas canvas;

    ArchiveAnalysisTest()
    {
        s.stations.StationInitials = QStringLiteral("OF");
        canvas.setFontName(QStringLiteral("Courier New"));
        canvas.setFontSize(7.5);
    }
};

} // namespace wf::test
