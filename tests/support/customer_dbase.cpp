/*
 * Builds a customer file and its three sorted index files from entries in memory, then has the
 * station's catalogue open them. An entry's 1-based place in the vector is its record number,
 * which ties the index entries to it.
 */
#include "support/customer_dbase.h"

#include "core/catalogue.h"
#include "core/station.h"
#include "files/cstmrdbsindex.h"

#include <QFile>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace wf::test {

namespace {

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // WriteOnly empties a file already there, so no old bytes remain behind shorter contents.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

void writeCustomerDatabase(Station& station, const std::vector<CustomerDbaseEntry>& entries)
{
    QByteArray db;
    for (const CustomerDbaseEntry& entry : entries)
        db += entry.toRecord();
    writeWholeFile(station.paths.CstmrDbsPath, db);
    const std::pair<int, QString> indexes[] = {{cstmrdbs::CmbNmNdx, station.paths.CmbNmNdxPath},
                                               {cstmrdbs::CmbAdNdx, station.paths.CmbAdNdxPath},
                                               {cstmrdbs::CmbTlNdx, station.paths.CmbTlNdxPath}};
    for (const auto& [number, path] : indexes) {
        std::vector<qint32> order(entries.size());
        // Three entries start as 1, 2, 3; the key lookup subtracts 1 to reach the vector.
        std::iota(order.begin(), order.end(), 1);
        const auto key = [&, number = number](qint32 r) { return IndexedField(entries[size_t(r - 1)], number); };
        // Stable, so entries with equal keys stay in record order.
        std::stable_sort(order.begin(), order.end(),
                         [&](qint32 a, qint32 b) { return CompareIndexKeys(key(a), key(b)) < 0; });
        QByteArray index;
        for (qint32 r : order)
            index += CustomerIndexEntry{key(r), r}.toRecord();
        writeWholeFile(path, index);
    }
    station.catalogue.OpenCstmrDbaseFiles();
}

} // namespace wf::test
