#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace wf
