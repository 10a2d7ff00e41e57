#pragma once

#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "customers/cstmrdbsbuild.h"
#include "files/cstmrdbs.h"
#include "files/jobarchive.h"
#include "core/stationvalues.h"
#include "support/test_station.h"

#include <QDate>
#include <QFile>
#include <QList>

#include <gtest/gtest.h>

namespace wf::test {

// One archived job with the blocks a mailing list reads: the customer block, and a
// location block when a location name is given (its address carries a grid reference,
// so the customer database gives it an entry of its own).
struct MailJob {
    QString name, address, city, telephone;
    QDate created;
    QString locationName, locationAddress, locationCity, locationTelephone;

    ArchivedJobRecord record(qint32 invoice) const
    {
        ArchivedJobRecord r;
        r.InvoiceNumber = invoice;
        r.OriginDate = toStoredDate(created);
        r.Desk = QStringLiteral("OF");
        r.CustomerName = name;
        r.CustomerAddress = address;
        r.CustomerCity = city;
        r.CustomerTel1 = telephone;
        r.LocationName = locationName;
        r.LocationAddress = locationAddress;
        r.LocationCity = locationCity;
        r.LocationTel1 = locationTelephone;
        return r;
    }
};

// The job archive and the customer database over it, made as the rebuild makes them:
// the entries of each archived job in archiving order (AppendJobEntries), then those
// of the current jobs, and the three indexes by BuildCustomerIndex. The files are
// opened as start-up leaves them.
class MailingListFiles {
public:
    explicit MailingListFiles(Station& station) : station_(station) {}

    void write(const QList<MailJob>& archived, const QList<MailJob>& current = {})
    {
        QByteArray arc, log, entries;
        qint32 n = 0;
        for (const MailJob& job : archived) {
            const ArchivedJobRecord r = job.record(1000 + n);
            ++n;
            const qint32 position = qint32(arc.size() + 1);
            log += QByteArray(reinterpret_cast<const char*>(&position), 4);
            arc += r.toBytes();
            AppendJobEntries(entries, clients_, digest(r), n, 'A', LocationEntryRule::GridReference);
        }
        qint32 slot = 0;
        for (const MailJob& job : current) {
            ++slot;
            AppendJobEntries(entries, clients_, digest(job.record(5000 + slot)), slot, 'C',
                             LocationEntryRule::GridReference);
        }
        writeArchive(arc, log);
        writeCustomerDatabase(entries);
    }

    // An archive of `count` jobs of no customer (an empty customer database).
    void writeArchiveOfCount(qint64 count)
    {
        MailJob none;
        none.created = QDate(2025, 1, 1);
        const ArchivedJobRecord r = none.record(1);
        QByteArray log;
        for (qint64 i = 0; i < count; ++i)
            log += QByteArray("\x01\x00\x00\x00", 4);
        writeArchive(r.toBytes(), log);
        writeCustomerDatabase(QByteArray());
    }

    void writeCustomerDatabase(const QByteArray& entries)
    {
        Catalogue& files = station_.catalogue;
        files.CloseCstmrDbaseFiles();
        const DataFilePaths& p = station_.paths;
        put(p.CstmrDbsPath, entries);
        put(p.CmbNmNdxPath, BuildCustomerIndex(entries, cstmrdbs::CmbNmNdx));
        put(p.CmbAdNdxPath, BuildCustomerIndex(entries, cstmrdbs::CmbAdNdx));
        put(p.CmbTlNdxPath, BuildCustomerIndex(entries, cstmrdbs::CmbTlNdx));
        put(p.InvNdxPath, QByteArray());
        files.OpenCstmrDbaseFiles();
    }

    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

private:
    static JobDigestFields digest(const ArchivedJobRecord& r)
    {
        JobDigestFields d;
        d.InvoiceNumber = r.InvoiceNumber;
        d.CustomerName = r.CustomerName;
        d.CustomerAddress = r.CustomerAddress;
        d.CustomerTel1 = r.CustomerTel1;
        d.LocationName = r.LocationName;
        d.LocationAddress = r.LocationAddress;
        d.LocationTel1 = r.LocationTel1;
        return d;
    }
    void writeArchive(const QByteArray& arc, const QByteArray& log)
    {
        put(station_.paths.WipFileArcPath, arc);
        put(station_.paths.WipFileLogPath, log);
    }

    Station& station_;
    HvcAbbreviationTable clients_;
};

} // namespace wf::test
