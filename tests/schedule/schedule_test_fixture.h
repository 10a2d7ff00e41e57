/*
 * Builds schedule records and jobs for the schedule tests. job() fills a Line with ordinary
 * values, a test changes the fields it cares about, and recordOf() turns the Line into the 96
 * bytes that one record takes in the list file.
 */
#pragma once

#include "files/jobrecord.h"

#include <QByteArray>
#include <QString>

namespace wf::schedtest {

// A schedule record laid out by hand at the layout's offsets, independent of the codec.
struct Line {
    qint32 invoice = 0;
    QByteArray name, telephone, city, appointment, tech, dort, page, column, row;
    char status = ' ';
    qint16 zone = 0, department = 0, jobCount = 1;
};
inline QByteArray recordOf(const Line& l)
{
    QByteArray r(96, ' ');
    // As many bytes go out as come in, so the record stays 96 bytes long: "QM" in the three-byte
    // city leaves byte 30 blank, and longer text is cut at the width.
    const auto put = [&](int offset, int width, const QByteArray& text) { r.replace(offset, qMin(width, int(text.size())), text.left(width)); };
    const auto putInt = [&](int offset, qint64 value, int bytes) {
        // The low byte goes first: invoice 1001 becomes E9 03 00 00.
        for (int i = 0; i < bytes; ++i)
            r[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    putInt(0, l.invoice, 4);
    put(4, 12, l.name);
    put(16, 12, l.telephone);
    put(28, 3, l.city);
    put(31, 16, l.appointment);
    put(47, 2, l.tech);
    put(49, 1, l.dort);
    put(50, 4, l.page);
    put(54, 3, l.column);
    put(57, 3, l.row);
    r[60] = l.status;
    putInt(61, l.zone, 2);
    putInt(63, l.department, 2);
    putInt(65, l.jobCount, 2);
    // Bytes 67 to 95 keep the blanks of the fill.
    return r;
}
inline Line job(qint32 invoice, const char* appointment, const char* tech = "JB", char status = ' ')
{
    Line l;
    l.invoice = invoice;
    l.name = "Cust/" + QByteArray::number(invoice);
    l.telephone = "555-0100";
    l.city = "QM";
    l.appointment = appointment;
    l.tech = tech;
    l.dort = "D";
    l.page = "103";
    l.column = "D";
    l.row = "5";
    l.status = status;
    return l;
}

inline JobRecord makeJob(qint32 invoice)
{
    JobRecord j;
    j.InvoiceNumber = invoice;
    j.Status = 1;
    j.OriginDate = 46125;
    j.Desk = QStringLiteral("AB");
    j.CustomerName = QStringLiteral("Customer ") + QString::number(invoice);
    j.History = QStringLiteral("4/13/26 9:00 AB: Job created");
    return j;
}

} // namespace wf::schedtest
