#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <numeric>

namespace wf {

// The claim file of the first claims processor: for each claim a group of records of
// exactly 200 CP1252 characters, each a line of its own ending in CR LF. Every record
// begins with the claim key (16 characters) and its type ("01" to "06"); text fields
// are left-aligned, cut or blank-padded to their width, number fields come from the
// claim formatters with their leading zeros. The file is written only, never read.
namespace maytagclaim {
constexpr int RecordLength = 200;
constexpr int KeyWidth = 16;
} // namespace maytagclaim

// "01": the claim's header.
struct MaytagHeaderRecord {
    QString Key;
    QString Type = QStringLiteral("01");
    QString ClaimType;     // "1", "2" or "3"
    QString Box0;          // 15
    QString Box3;          // 18
    QString Box4;          // 15
    QString Mileage;       // 3 digits
    QString Date8, Date9, Date10;  // "mmddyy"
    QString Amount30, Amount31, Amount34, Amount35;  // 6 digits, hundredths
    QString Box23;         // 20
    QString DealerName;    // 30
    QString DealerCity;    // 15
    QString DealerState;   // 2
    QByteArray toRecord() const;
};

// "02": the customer.
struct MaytagCustomerRecord {
    QString Key;
    QString Type = QStringLiteral("02");
    QString FirstName;  // 15, then one blank
    QString LastName;   // 15
    QString Street;     // 25
    QString City;       // 25
    QString State;      // 2
    QString Zip;        // 10, then ten zeros
    QByteArray toRecord() const;
};

// "03" and "04": a piece of up to 50 characters of a free text.
struct MaytagTextRecord {
    QString Key;
    QString Type;
    QString Piece;  // 50
    QByteArray toRecord() const;
};

// "05": one visit, its start and end as two-digit hour and minutes and "A" or "P".
struct MaytagVisitRecord {
    QString Key;
    QString Type = QStringLiteral("05");
    QString StartHour, StartMinute, StartMark;
    QString EndHour, EndMinute, EndMark;
    QString Date;  // "mmddyy"
    QByteArray toRecord() const;
};

// "06": one part used.
struct MaytagPartRecord {
    QString Key;
    QString Type = QStringLiteral("06");
    QString DistributorAccount;  // 6
    QString Quantity;            // 3 digits
    QString PartNumber;          // 14
    QString Reference;           // 15
    QString DealerAccount;       // 15
    QString UnitPrice;           // 6 digits, hundredths
    QByteArray toRecord() const;
};

// The one-line claim files of the second and third processors: per claim one line of
// single-byte characters and CR LF, its fields one after another in the widths below
// (text fields cut or blank-padded, number and money fields the formatters' digits),
// then the part slots, each a row of the parts table or empty. Written only, never read.
namespace servicebenchclaim {
constexpr std::array<int, 48> FieldWidths = {4,  16, 20, 8, 16, 20, 24, 20, 20, 20, 40, 40, 24, 2, 10, 2,
                                             16, 32, 10, 32, 32, 2, 1660, 2, 80, 4, 10, 10, 80, 2, 4, 2,
                                             8,  8,  4,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  12, 8, 12};
// Field 23 (index 22) holds the part slots.
constexpr int SlotsField = 22;
constexpr std::array<int, 6> SlotWidths = {20, 3, 8, 16, 16, 20};
constexpr int SlotCount = 20;
constexpr int LineLength = 2396;
static_assert(std::accumulate(FieldWidths.begin(), FieldWidths.end(), 0) == LineLength);
static_assert(std::accumulate(SlotWidths.begin(), SlotWidths.end(), 0) * SlotCount == FieldWidths[SlotsField]);
} // namespace servicebenchclaim

namespace keyprestigeclaim {
constexpr std::array<int, 71> FieldWidths = {
    30, 12, 12, 8,  12, 3,  20, 15, 20, 15, 30, 20, 2,  9,  10, 20, 20, 25, 7,  1, 30, 12, 30, 20,
    2,  9,  7,  7,  7,  4,  4,  4,  4,  150, 4, 4,  4,  4,  250, 10, 10, 10, 10, 10, 10, 2, 7, 7,
    7,  7,  7,  7,  7,  7,  7,  3,  20, 15, 4,  4,  1,  3,  10, 6,  12, 12, 2,  1,  40, 8, 2};
constexpr int ClaimLength = 1115;
constexpr std::array<int, 10> SlotWidths = {20, 3, 7, 10, 15, 1, 4, 4, 12, 10};
constexpr int SlotCount = 26;
constexpr int LineLength = 3351;
static_assert(std::accumulate(FieldWidths.begin(), FieldWidths.end(), 0) == ClaimLength);
static_assert(ClaimLength + std::accumulate(SlotWidths.begin(), SlotWidths.end(), 0) * SlotCount == LineLength);
} // namespace keyprestigeclaim

} // namespace wf
