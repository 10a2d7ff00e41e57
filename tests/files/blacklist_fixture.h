#pragma once

#include "core/records.h"
#include "core/station.h"
#include "files/blacklist.h"
#include "support/test_station.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

namespace wf::test {

// An advisory record built byte by byte from the stored layout: name 50, address 38,
// city 38, two telephones 12, a little-endian 16-bit status at 150, an 8-byte date at
// 152 and 864 bytes of notes at 160, texts blank-padded.
inline QByteArray advisoryBytes(const QByteArray& name, const QByteArray& address, const QByteArray& city,
                                const QByteArray& tel1, const QByteArray& tel2, qint16 status, double created,
                                const QByteArray& notes)
{
    QByteArray bytes(1024, ' ');
    auto put = [&bytes](int offset, const QByteArray& text) { bytes.replace(offset, text.size(), text); };
    put(0, name);
    put(50, address);
    put(88, city);
    put(126, tel1);
    put(138, tel2);
    bytes[150] = char(status & 0xFF);
    bytes[151] = char((status >> 8) & 0xFF);
    std::memcpy(bytes.data() + 152, &created, 8);  // the test machines are little-endian
    put(160, notes);
    return bytes;
}

// A plain advisory for a name.
inline QByteArray advisoryNamed(const QByteArray& name, qint16 status = 0)
{
    return advisoryBytes(name, "12 ELM ST", "OXNARD, CA", "805-555-0101", "", status,
                         toStoredDate(QDate(2024, 3, 9)), "Refused to pay.\r\nDog bites.");
}

inline QString blackListPath(TestStation& ts)
{
    return ts.station().paths.BlackListPath;
}

inline void writeBlackList(TestStation& ts, const QList<QByteArray>& records)
{
    QFile file(blackListPath(ts));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& r : records)
        file.write(r);
}

inline QByteArray blackListBytes(TestStation& ts)
{
    QFile file(blackListPath(ts));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Record n of the file as it stands.
inline QByteArray storedAdvisory(TestStation& ts, int n)
{
    return blackListBytes(ts).mid((n - 1) * 1024, 1024);
}

} // namespace wf::test
