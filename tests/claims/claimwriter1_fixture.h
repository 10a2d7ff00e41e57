#pragma once

// A filled claim form's boxes and the first processor's records they give, the
// records assembled field by field from the record tables, apart from the writer.

#include "claims/claimwriter1.h"

#include "core/text.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace wf::test {

// A record of fields, each padded or cut to its width.
inline QString claimRecord(std::initializer_list<std::pair<int, QString>> fields)
{
    QString record;
    for (const auto& [width, text] : fields)
        record += PadToLength(text, width);
    return record;
}

inline const QString FilledKeyBox = QStringLiteral("A123456789012");
inline const QString FilledFirstText = QStringLiteral("0123456789").repeated(12);

// Plain boxes 0 to 44, multi-line boxes 0 and 1, check boxes 0 to 3, the 49 parts
// boxes (seven rows with quantities) and the three extra boxes.
inline ClaimFormBoxes FilledClaimForm()
{
    ClaimFormBoxes b;
    for (int i = 0; i <= 44; ++i)
        b.plain[i] = QString();
    const std::pair<int, const char*> plain[] = {
        {0, "WARR"},       {3, "MODEL-A100"},  {4, "SER12345"},   {5, "John Q Public"},
        {6, "12 Elm St"},  {7, "Hilltown, OH 12345"},            {8, "04/10/26"},
        {9, "04/14/26"},   {10, "04/16/26"},   {13, "Corner Appliances, Hilltown, OH"},
        {14, "8:30"},      {15, "4:15"},       {17, "9:00"},      {18, "11:30"},
        {23, "Leaks water"}, {26, "45001"},    {30, "45.50"},     {31, "1,250.00"},
        {34, "12.00"},     {35, "0.00"},       {44, "A123456789012"}};
    for (const auto& [i, text] : plain)
        b.plain[i] = QString::fromLatin1(text);
    b.multi[0] = FilledFirstText;
    b.multi[1] = QStringLiteral("Replaced pump.");
    for (int i = 0; i < 4; ++i)
        b.checks[i] = i == 2;
    for (int i = 0; i < 49; ++i)
        b.parts[i] = QString();
    for (int r = 0; r < 7; ++r) {
        b.parts[r] = QString::number(r + 1);
        b.parts[7 + r] = QStringLiteral("PN10%1").arg(r);
        b.parts[14 + r] = QStringLiteral("Part %1").arg(r);
        b.parts[21 + r] = QStringLiteral("12.50");
        b.parts[42 + r] = QStringLiteral("REF%1").arg(r);
    }
    b.extras = {QStringLiteral("D12345"), QStringLiteral("ACCT-77"), QStringLiteral("27.6")};
    return b;
}

inline QStringList FilledClaimLines()
{
    const QString key = QStringLiteral("A123456789") + QStringLiteral("45001 ");
    QStringList lines;
    lines << claimRecord({{16, key}, {2, "01"}, {1, "3"}, {15, "WARR"}, {18, "MODEL-A100"}, {15, "SER12345"},
                          {3, "027"}, {6, "041026"}, {6, "041426"}, {6, "041626"}, {6, "004550"}, {6, "125000"},
                          {6, "001200"}, {6, "000000"}, {20, "Leaks water"}, {30, "Corner Appliances"},
                          {15, "Hilltown"}, {2, "OH"}, {21, ""}});
    lines << claimRecord({{16, key}, {2, "02"}, {15, "John"}, {1, ""}, {15, "Public"}, {25, "12 Elm St"},
                          {25, "Hilltown"}, {2, "OH"}, {10, "12345"}, {10, "0000000000"}, {79, ""}});
    for (int at = 0; at < 120; at += 50)
        lines << claimRecord({{16, key}, {2, "03"}, {50, FilledFirstText.mid(at, 50)}, {132, ""}});
    lines << claimRecord({{16, key}, {2, "04"}, {50, "Replaced pump."}, {132, ""}});
    // Two visits: the first is dated as the second, on the day of box 10.
    lines << claimRecord({{16, key}, {2, "05"}, {2, "08"}, {2, "30"}, {1, "A"}, {2, "04"}, {2, "15"}, {1, "P"},
                          {6, "041626"}, {166, ""}});
    lines << claimRecord({{16, key}, {2, "05"}, {2, "09"}, {2, "00"}, {1, "A"}, {2, "11"}, {2, "30"}, {1, "A"},
                          {6, "041626"}, {166, ""}});
    for (int r = 0; r < 7; ++r)
        lines << claimRecord({{16, key}, {2, "06"}, {6, "D12345"}, {3, QStringLiteral("00%1").arg(r + 1)},
                              {14, QStringLiteral("PN10%1").arg(r)}, {15, QStringLiteral("REF%1").arg(r)},
                              {15, "ACCT-77"}, {6, "001250"}, {123, ""}});
    return lines;
}

} // namespace wf::test
