/*
 * Reads the advertisement names and appends survey answers, both as fixed-length records reached
 * through file numbers of the station's catalogue. Each read or append opens its number in place
 * and holds an OpenNumber that closes it when the scope ends. An answer is encoded before its file
 * is touched, and its record number is worked out under the exclusive write section.
 */
#include "files/jobsource.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"

namespace wf {

namespace {

// Closes the file number on every way out.
class OpenNumber {
public:
    OpenNumber(Catalogue& files, int number)
        : files_(files)
        , number_(number)
    {
    }
    // A copy would close the same number a second time.
    OpenNumber(const OpenNumber&) = delete;
    OpenNumber& operator=(const OpenNumber&) = delete;
    ~OpenNumber()
    {
        // A destructor is noexcept by default, so a FileError leaving it would end the program.
        try {
            files_.close(number_);
        } catch (const FileError&) {
            // The number is free all the same; what was written stands.
        }
    }

private:
    Catalogue& files_;
    int number_;
};

void openCatalogueFile(Station& station, int number)
{
    // The entry is used without a test, so the number must be one the catalogue lists.
    const CatalogueFile* entry = catalogueFile(number);
    station.catalogue.close(number);
    station.catalogue.openInPlace(number, station.paths.*(entry->path), entry->access, entry->recordLength);
}

} // namespace

QStringList ReadAdList(Station& station)
{
    Catalogue& files = station.catalogue;
    openCatalogueFile(station, AdListFileNumber);
    OpenNumber open(files, AdListFileNumber);
    QStringList ads;
    // Whole division leaves out a cut-off last record: 100 bytes give 2 entries of 45.
    const qint64 count = files.lengthOf(AdListFileNumber) / AdListEntryLength;
    for (qint64 n = 1; n <= count; ++n) {
        // Only the name is decoded; the 2 bytes after its 43 are passed over.
        RecordReader r(files.getRecord(AdListFileNumber, n), station.paths.AdListPath);
        ads.append(r.fixedText(AdNameLength));
    }
    return ads;
}

QByteArray EncodeJobSourceAnswer(const JobSourceAnswer& a)
{
    // The widths add up to the record length, 2 + 6 + 1 + 1 + 1 + 45 = 56, and
    // DecodeJobSourceAnswer takes the fields in this same order.
    RecordWriter w;
    w.fixedText(a.Desk, 2)
        .fixedText(a.Date, 6)
        .fixedText(a.Answer1, 1)
        .fixedText(a.Answer2, 1)
        .fixedText(a.Answer3, 1)
        .fixedText(a.AdName, JobSourceAdTextLength);
    return w.data();
}

JobSourceAnswer DecodeJobSourceAnswer(const QByteArray& record)
{
    RecordReader r(record);
    JobSourceAnswer a;
    a.Desk = r.fixedText(2);
    a.Date = r.fixedText(6);
    a.Answer1 = r.fixedText(1);
    a.Answer2 = r.fixedText(1);
    a.Answer3 = r.fixedText(1);
    a.AdName = r.fixedText(JobSourceAdTextLength);
    return a;
}

QString JobSourceDate(const QDate& day)
{
    return FormatDate(day, QStringLiteral("mmddyy"));
}

void AppendJobSourceAnswer(Station& station, const JobSourceAnswer& answer)
{
    const QByteArray record = EncodeJobSourceAnswer(answer);
    // The record number is taken from the length under the lock, so a second
    // station's answer goes after this one instead of over it.
    ExclusiveWriteSection section(station, station.paths.JobSourcPath);
    Catalogue& files = station.catalogue;
    openCatalogueFile(station, JobSourcFileNumber);
    // Declared after the section and so destroyed before it: the file is closed while the lock is
    // still held.
    OpenNumber open(files, JobSourcFileNumber);
    // Records count from 1: an empty file gives 1, and 112 bytes give 112 / 56 + 1 = 3.
    const qint64 next = files.lengthOf(JobSourcFileNumber) / JobSourceAnswerLength + 1;
    files.putRecord(JobSourcFileNumber, next, record);
}

} // namespace wf
