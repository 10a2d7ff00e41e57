/*
 * Lays down the input of a customer-database build as raw files and hands back its output as raw
 * bytes, both at the paths held by the station. A test makes records with the static helpers,
 * passes them to write(), runs a build or update, then compares five() with expected bytes. The
 * free functions at the end cut index bytes into records and join expected entries into file form.
 * None of this goes through the station's catalogue, so what is compared is the content on disk.
 */
#pragma once

#include "core/catalogue.h"
#include "core/station.h"
#include "files/blacklist.h"
#include "files/cstmrdbs.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf::test {

// The job files and advisories a customer-database build reads, written whole.
class CstmrDbaseFiles {
public:
    explicit CstmrDbaseFiles(Station& station) : station_(station) {}

    // A job of either file with the fields a build reads.
    template <typename Record>
    static Record job(qint32 invoice, const QString& customer, const QString& address, const QString& tel,
                      const QString& location, const QString& locationAddress)
    {
        // One template serves both job files because their record types share these field names.
        // The other fields keep whatever a fresh Record holds.
        Record r;
        r.InvoiceNumber = invoice;
        r.CustomerName = customer;
        r.CustomerAddress = address;
        r.CustomerTel1 = tel;
        r.LocationName = location;
        r.LocationAddress = locationAddress;
        return r;
    }
    static ArchivedJobRecord archived(qint32 invoice, const QString& customer, const QString& address,
                                      const QString& tel, const QString& location, const QString& locationAddress)
    {
        return job<ArchivedJobRecord>(invoice, customer, address, tel, location, locationAddress);
    }
    static JobRecord current(qint32 invoice, const QString& customer, const QString& address, const QString& tel,
                             const QString& location, const QString& locationAddress)
    {
        return job<JobRecord>(invoice, customer, address, tel, location, locationAddress);
    }
    static BlackListRecord advisory(const QString& name, const QString& address, const QString& tel)
    {
        BlackListRecord r;
        r.Nm = name;
        r.Addrs = address;
        r.Tel1 = tel;
        return r;
    }

    // Replaces the archive, JobsCurrent and BlackList (their files closed meanwhile).
    void write(const QList<ArchivedJobRecord>& archive, const QList<JobRecord>& jobSlots,
               const QList<BlackListRecord>& advisories)
    {
        QByteArray arc;
        QByteArray log;
        for (const ArchivedJobRecord& r : archive) {
            // Taken before the record is appended, so it is the 1-based byte offset where that
            // record starts: 1 for the first, 1 plus the first record's length for the second. The
            // log holds one such 4-byte value per archived job.
            const qint32 position = qint32(arc.size() + 1);
            log += QByteArray(reinterpret_cast<const char*>(&position), 4);
            arc += r.toBytes();
        }
        QByteArray wip;
        for (const JobRecord& r : jobSlots)
            wip += r.toRecord();
        QByteArray black;
        for (const BlackListRecord& r : advisories)
            black += r.toRecord();
        // All four files are rewritten on each call, so an empty list leaves its file at zero
        // bytes and not with earlier content.
        put(station_.paths.WipFileArcPath, arc);
        put(station_.paths.WipFileLogPath, log);
        put(station_.paths.WipFilePath, wip);
        put(station_.paths.BlackListPath, black);
    }

    QByteArray live(const QString& path) const
    {
        // A file that cannot be opened reads as empty, the same as one of zero length.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The five files as they stand, in the order CmbNmNdx, CmbAdNdx, CmbTlNdx, CstmrDbs, InvNdx.
    QList<QByteArray> five() const
    {
        const DataFilePaths& p = station_.paths;
        return {live(p.CmbNmNdxPath), live(p.CmbAdNdxPath), live(p.CmbTlNdxPath), live(p.CstmrDbsPath),
                live(p.InvNdxPath)};
    }

private:
    static void put(const QString& path, const QByteArray& bytes)
    {
        // Truncating keeps the tail of a longer old file from surviving. A failed ASSERT returns
        // from put() alone, so write() still goes on to the next file.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    Station& station_;
};

// The pointers of an index's records, in order.
inline QList<qint32> indexPointers(const QByteArray& index)
{
    // Index records are 16 bytes; a shorter remainder at the end is ignored, so 40 bytes give two
    // pointers.
    QList<qint32> pointers;
    for (qsizetype at = 0; at + 16 <= index.size(); at += 16)
        pointers.append(CustomerIndexEntry::fromRecord(index.mid(at, 16)).Pointer);
    return pointers;
}

inline QList<InvoiceIndex> invoiceRecords(const QByteArray& index)
{
    QList<InvoiceIndex> records;
    for (qsizetype at = 0; at + 16 <= index.size(); at += 16)
        records.append(InvoiceIndex::fromRecord(index.mid(at, 16)));
    return records;
}

inline QByteArray entriesOf(const QList<CustomerDbaseEntry>& entries)
{
    // List order becomes entry number: the first entry is the one an index points to as 1.
    QByteArray bytes;
    for (const CustomerDbaseEntry& e : entries)
        bytes += e.toRecord();
    return bytes;
}

} // namespace wf::test
