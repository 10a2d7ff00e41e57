#pragma once

namespace wf {

struct MapGeometry;

// What the gathering reads besides the source: the area's map for the service-call
// rate (none: no rate) and whether the invoice layout places boxes 29 and 30, as the
// start-up read them.
struct JobPrintSettings {
    const MapGeometry* mapGeometry = nullptr;
    bool InvoiceBox29Used = false;
    bool InvoiceBox30Used = false;
};

} // namespace wf
