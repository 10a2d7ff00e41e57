#pragma once

// Receivables and sales-journal entries laid out by hand at their stored offsets, not
// through the codecs, for the tests of ARFile and of the receivables browser.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstring>

namespace wf::test {

// A record of `length` bytes (146 a receivable, 44 a sales entry) filled field by field.
struct HandRecord {
    QByteArray bytes;

    explicit HandRecord(int length = 146)
        : bytes(length, '\0')
    {
    }
    HandRecord& text(int at, int width, QByteArray value)
    {
        value = value.left(width);
        value.append(QByteArray(width - value.size(), ' '));
        bytes.replace(at, width, value);
        return *this;
    }
    HandRecord& int16(int at, qint16 value)
    {
        qToLittleEndian(value, bytes.data() + at);
        return *this;
    }
    HandRecord& int32(int at, qint32 value)
    {
        qToLittleEndian(value, bytes.data() + at);
        return *this;
    }
    HandRecord& single(int at, float value)
    {
        quint32 raw;
        std::memcpy(&raw, &value, 4);
        qToLittleEndian(raw, bytes.data() + at);
        return *this;
    }
    HandRecord& int64(int at, qint64 value)
    {
        qToLittleEndian(value, bytes.data() + at);
        return *this;
    }
    HandRecord& real(int at, double value)
    {
        quint64 raw;
        std::memcpy(&raw, &value, 8);
        qToLittleEndian(raw, bytes.data() + at);
        return *this;
    }
};

// An application record of 44 bytes (AppsJrnl and the account files): the day as a
// stored date, the payer, check, amount, invoice, balance due, from the check, credited
// and the last field (to or from the account, or the running balance).
inline QByteArray HandApplication(double day, const QByteArray& payer, qint32 check, float amount, qint32 invoice,
                                  float due, float fromCheck, float credited, float last)
{
    return HandRecord(44)
        .real(0, day)
        .text(8, 8, payer)
        .int32(16, check)
        .single(20, amount)
        .int32(24, invoice)
        .single(28, due)
        .single(32, fromCheck)
        .single(36, credited)
        .single(40, last)
        .bytes;
}

// A funds journal entry of 48 bytes, the amount in whole cents.
inline QByteArray HandFundsEntry(double dateIn, qint32 invoice, const QByteArray& name, const QByteArray& kind,
                                 qint32 check, qint64 cents, double dateOut = 0)
{
    return HandRecord(48)
        .real(0, dateIn)
        .int32(8, invoice)
        .text(12, 15, name)
        .text(27, 1, kind)
        .int32(28, check)
        .int64(32, cents * 100)
        .real(40, dateOut)
        .bytes;
}

// A receivable: the invoice date and number, total, paid, the name, the tech and the
// four parts; the address lines, salutation and marks fixed.
inline QByteArray HandReceivable(const QByteArray& date, qint32 invoice, float total, float paid,
                                 const QByteArray& name, const QByteArray& tech = "JB", float merch = 12.5f,
                                 float parts = 20.25f, float call = 45.0f, float labor = 30.0f)
{
    return HandRecord()
        .text(0, 6, date)
        .int32(6, invoice)
        .single(10, total)
        .single(14, paid)
        .text(18, 30, name)
        .text(48, 30, "1402 W Alder St")
        .text(78, 30, "Pinwarren, OR 97401")
        .text(108, 18, "Mr. L\xe9vesque")  // a CP1252 e acute
        .text(126, 1, "N")
        .text(127, 1, "2")
        .text(128, 2, tech)
        .single(130, merch)
        .single(134, parts)
        .single(138, call)
        .single(142, labor)
        .bytes;
}

// A sales-journal entry of 44 bytes.
inline QByteArray HandSalesEntry(const QByteArray& date, const QByteArray& tech, const QByteArray& name,
                                 qint32 invoice, float merch, float parts, float call, float labor, float total,
                                 qint16 payCode)
{
    return HandRecord(44)
        .text(0, 6, date)
        .text(6, 2, tech)
        .text(8, 10, name)
        .int32(18, invoice)
        .single(22, merch)
        .single(26, parts)
        .single(30, call)
        .single(34, labor)
        .single(38, total)
        .int16(42, payCode)
        .bytes;
}

// Records one after another, as a file holds them.
inline QByteArray JoinedRecords(const QList<QByteArray>& records)
{
    QByteArray all;
    for (const QByteArray& r : records)
        all += r;
    return all;
}

} // namespace wf::test
