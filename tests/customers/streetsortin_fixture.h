/*
 * Gives street list tests a station with files on disk and the means to compare them byte for
 * byte. Records are turned into bytes, written straight to the station's paths and read back the
 * same way, past the catalogue. A test writes its files first and then calls openList(), which has
 * the catalogue open the street list.
 */
#pragma once

#include "core/station.h"
#include "files/streets.h"
#include "customers/streets_fixture.h"
#include "support/test_station.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace wf::test {

inline QByteArray streetBytes(const std::vector<StreetRecord>& records)
{
    QByteArray bytes;
    for (const StreetRecord& record : records)
        bytes += record.toBytes();
    return bytes;
}

// The grid parts are fixed at 7, A and 1, so these records differ only in name, zip and city.
inline StreetRecord street(const QString& name, const QString& zip, const QString& city = QStringLiteral("QM"))
{
    return makeStreet(name, zip, city, QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
}

// "NAME zip" for every record of a street file's bytes, in order.
inline QStringList namesAndZips(const QByteArray& bytes)
{
    QStringList out;
    // A tail shorter than a record is passed over: two and a half records give two entries.
    for (qsizetype at = 0; at + StreetRecord::Length <= bytes.size(); at += StreetRecord::Length) {
        const StreetRecord record = StreetRecord::fromBytes(bytes.mid(at, StreetRecord::Length));
        out.append(record.StreetName.trimmed() + QLatin1Char(' ') + record.Zip.trimmed());
    }
    return out;
}

inline void writeExactly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure noted.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline void stampFile(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one, so a test that needs the
    // difference must check existence itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A station with its street list, city list and AddStrts written by the test, the
// street list opened as start-up opens it.
class StreetListFiles : public testing::Test {
protected:
    void SetUp() override
    {
        s.catalogue.readViews().setSettleMilliseconds(0);
        writeCities({makeCity("QM", "QUILLMERE, WF"), makeCity("TL", "TARNLEIGH, WF")});
    }
    void writeList(const std::vector<StreetRecord>& records) { writeExactly(s.paths.StreetFilePath, streetBytes(records)); }
    void writeAdditions(const std::vector<StreetRecord>& records)
    {
        writeExactly(s.paths.AddStrtsPath, streetBytes(records));
    }
    void writeCities(const std::vector<CityRecord>& cities)
    {
        QByteArray bytes;
        for (const CityRecord& city : cities)
            bytes += city.toBytes();
        writeExactly(s.paths.CityFilePath, bytes);
    }
    void openList() { s.catalogue.OpenStreetListFiles(); }
    QByteArray list() const { return contentOf(s.paths.StreetFilePath); }
    QByteArray additions() const { return contentOf(s.paths.AddStrtsPath); }

    // Declared before s, which refers to the station inside it; members are built in this order.
    TestStation ts;
    Station& s = ts.station();
};

} // namespace wf::test
