#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wf {

// NewJob.Pnd, in the station's own data folder: the records a new job still needs once
// its job record stands, kept until they are written. A job whose department or P.O.
// list entry could not be written (the server away a moment, the station stopped) has
// them written by this station later. One 24-byte record a job: its invoice number,
// its department's code (blank: none wanted) and its P.O. number (blank: none).
namespace pendingjob {
constexpr int RecordLength = 24;
// A station keeps a few; a file holding more than this many is damaged, and only its
// first ones are taken.
constexpr int MostRecords = 100;
} // namespace pendingjob

struct PendingJobSteps {
    qint32 InvoiceNumber = 0;
    QString Dept;  // 8 characters, blank padded
    QString Po;    // 12 characters, blank padded

    QByteArray toRecord() const;
    static PendingJobSteps fromRecord(const QByteArray& record);
};

// The records of the file's content, at most MostRecords; a short last record is left
// out.
QList<PendingJobSteps> PendingJobStepsOf(const QByteArray& content);

// NewJob.Sch, beside NewJob.Pnd: the schedule entry of a new job, kept from before it is
// written until the job record stands, so that a creation that fails or is stopped in
// between has its entry taken out again by this station, once the schedule list can be
// written (the server away a moment, the station started again). One 102-byte record an
// entry: the job's invoice number, whether the entry goes only when no job holds the
// number or whatever job does (another job took the number first), and the entry as it
// was written.
namespace pendingschedule {
constexpr int RecordLength = 102;
constexpr int EntryLength = 96;
// As NewJob.Pnd's: a file holding more than this many is damaged.
constexpr int MostRecords = 100;
// The kinds of take-back.
constexpr qint16 UnlessTheJobStands = 1;
constexpr qint16 WhateverJobStands = 2;
} // namespace pendingschedule

struct PendingScheduleTakeBack {
    qint32 InvoiceNumber = 0;
    qint16 Kind = pendingschedule::UnlessTheJobStands;
    QByteArray Entry;  // the schedule entry's 96 bytes

    QByteArray toRecord() const;
    static PendingScheduleTakeBack fromRecord(const QByteArray& record);
};

// The file beside a station's NewJob.Pnd.
QString PendingScheduleTakeBackPath(const QString& newJobPndPath);

// The records of the file's content, at most MostRecords; a short last record is left
// out.
QList<PendingScheduleTakeBack> PendingScheduleTakeBacksOf(const QByteArray& content);

} // namespace wf
