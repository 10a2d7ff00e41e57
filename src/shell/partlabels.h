#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wf {

// The labels as the parts and inventory windows pass them to the label printing:
// fourteen parallel lists, element i - 1 being label i. Texts come as stored (fixed
// widths, not trimmed); the two costs are numbers.
struct PartLabelArrays {
    QStringList Supplier;
    QStringList OemNmbr;
    QStringList IndNmbr;
    QStringList JsNmbr;
    QStringList ItemDescription;
    QStringList ApplctnMake;
    QStringList ApplctnType;
    QStringList PurchaseDate;
    QStringList QtyPerStndrdTruck;
    QStringList QtyStoreRoom;
    QList<double> NominalCost;
    QList<double> TotalCost;  // the cost with shipping
    QStringList PriceNormal;
    QStringList PriceDiscount;
};

} // namespace wf
