#pragma once

#include "files/partsrequest.h"

#include <QString>

#include <optional>

namespace wf {

class Station;

// What the parts request window does with PrtsRqst, without widgets: the look-ups it
// shows requests by, and its save with the renumbering of an invoice's requests. Every
// walk of the file is a block scan; every write holds PrtsRqst's write section from the
// read it depends on to the write.

// A request and where it is stored.
struct StoredPartsRequest {
    qint64 record = 0;
    PartsRequestRecord request;
};

// The latest request of an invoice (the one nearest the end of the file); nothing when
// the invoice has none. Throws FileError.
std::optional<StoredPartsRequest> LatestRequestOfInvoice(Station& station, qint32 invoice);

// The first request with this invoice and request number; 0 when there is none.
// Throws FileError.
qint64 FindPartsRequest(Station& station, qint32 invoice, qint32 requestNumber);

// A reference "invoice-request" or "invoice-request-slot" read as its two numbers: the
// invoice is the text before the first "-" from the second character on, the request
// the text after it up to the next "-"; each read by its leading number, so leading
// zeros do not matter.
struct PartsRequestReference {
    double invoice = 0;
    double request = 0;
};
PartsRequestReference ReadPartsRequestReference(const QString& reference);

// The record of the request a reference names; 0 when none. Throws FileError.
qint64 FindPartsRequestByReference(Station& station, const QString& reference);

// The entry the window shows: the record it was read from (or, for a new entry, the
// count + 1 it was proposed at) and the invoice and "n of m" it was shown with.
struct ShownPartsRequest {
    qint64 record = 0;
    bool isNew = false;
    qint32 invoice = 0;
    qint16 requestNumber = 0;
    qint16 requestCount = 0;
};

struct PartsRequestSaveResult {
    // Gone: the shown request is no longer on file (nothing was written).
    enum class Outcome { Written, Gone } outcome = Outcome::Written;
    qint64 record = 0;  // where the entry was written
    qint64 count = 0;   // the request count after the save
    qint16 requestNumber = 0;  // the n and m of "n of m" as written
    qint16 requestCount = 0;
};

// Saves an entry's fields (`entry`; its LineLinks are not used) under PrtsRqst's write
// section. A new entry goes after the last whole record as counted under the section.
// One that ends its invoice's sequence ("m of m") is numbered after the invoice's latest
// request as the file holds it then (another station may have added one since it was
// proposed); when its count is above 1, every earlier request of the invoice is then
// given that count (never for the no-invoice number). A shown
// entry is read again under the section: when its record no longer holds the invoice
// and request number it was shown with, it is found again by those numbers; its links
// keep what the file holds, and so does its "n of m" unless it was changed on screen (a
// count renumbered elsewhere since the entry was shown stays). Throws FileError.
PartsRequestSaveResult SavePartsRequest(Station& station, const ShownPartsRequest& shown,
                                        const PartsRequestRecord& entry);

} // namespace wf
