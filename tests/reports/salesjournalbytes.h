#pragma once

// Sales-journal and department records laid out by hand, byte for byte, for the
// reports' tests.

#include <QByteArray>
#include <QtEndian>

namespace wf::test {

// One SlsJrnl record: date 6, technician 2, customer 10, invoice (int32), merchandise,
// parts, service call, labour, total (float), pay code (int16), little-endian.
inline QByteArray sale(const char* date, qint32 invoice, float merch, float parts, float scall, float labor,
                       float total, qint16 payCode, const char* tech = "RM", const char* customer = "SMITH")
{
    QByteArray r = QByteArray(date).leftJustified(6, ' ', true);
    r += QByteArray(tech).leftJustified(2, ' ', true);
    r += QByteArray(customer).leftJustified(10, ' ', true);
    char bytes[4];
    qToLittleEndian<qint32>(invoice, bytes);
    r += QByteArray(bytes, 4);
    for (float f : {merch, parts, scall, labor, total}) {
        qToLittleEndian<float>(f, bytes);
        r += QByteArray(bytes, 4);
    }
    qToLittleEndian<qint16>(payCode, bytes);
    r += QByteArray(bytes, 2);
    return r;
}

// A sale of a service call alone, paid at completion, on a day.
inline QByteArray call(const char* date, qint32 invoice = 1, float amount = 50)
{
    return sale(date, invoice, 0, 0, amount, 0, amount, 1);
}

// One DeptAsnd record: the invoice (int32) and an 8-character code.
inline QByteArray assignment(qint32 invoice, const char* code)
{
    char bytes[4];
    qToLittleEndian<qint32>(invoice, bytes);
    return QByteArray(bytes, 4) + QByteArray(code).leftJustified(8, ' ', true);
}

} // namespace wf::test
