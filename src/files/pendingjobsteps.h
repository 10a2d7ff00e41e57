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

} // namespace wf
