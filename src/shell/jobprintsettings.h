#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace wf {

struct MapValues;

// The service-call amount the area's map gives a grid reference (page, letters and
// numbers as a schedule line holds them) by the station's mileage rates: nothing until
// the rates were read, for a map without an HQ and for a reference it cannot place.
using GridServiceCallRate = std::function<std::optional<double>(
    const MapValues& rates, const QString& page, const QString& letters, const QString& numbers)>;

// What the gathering reads besides the source: the area's map, as the service-call
// rate it gives a grid (none: no rate), and whether the invoice layout places boxes 29
// and 30, as the start-up read them.
struct JobPrintSettings {
    GridServiceCallRate serviceCallRateOfGrid;
    bool InvoiceBox29Used = false;
    bool InvoiceBox30Used = false;
};

} // namespace wf
