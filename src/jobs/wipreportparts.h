#pragma once

#include "files/partsrequest.h"

#include <QString>

#include <optional>

namespace wf {

class Station;
struct JobRecord;
struct ReportState;

// What a post-dispatch report writes for the parts still to be ordered or inquired on:
// the history text of each described part and its request records in PrtsRqst.

// A quantity of the quantity box: a whole number of at least 1, blanks around it
// allowed; nothing for 0, a fraction, a sign or any other text.
std::optional<int> WholeQuantity(const QString& text);
// The message for a quantity that is not such a number.
QString QuantityRefusedMessage();

// The history text of one part and the wording it leaves for the next one: an order
// ("Definite") reads "ordrng", anything else "rqstng P&A"; a part with the same wording
// as the one before joins it with " and ", else it opens its own phrase (", ordrng ",
// ", rqstng P&A on "). A quantity other than 1 shows as typed, with the plural "s".
struct PartsNeededText {
    QString history;
    QString wording;
};
PartsNeededText PartsNeededHistory(const QString& orderKind, const QString& lastWording, const QString& quantityText,
                                   const QString& description);

// The machine the parts are for: its type, make, model and serial number.
struct PartsMachine {
    QString type, make, model, serial;
};

// The request of the report's part numbered `number` of `number` for the reported
// job: its customer's short name, the machine and the part in proper case (model and
// serial as typed), the report's order kind as its status, dated `requestDate`.
PartsRequestRecord ReportPartsRequest(const Station& station, const ReportState& state, const JobRecord& job,
                                      const PartsMachine& machine, qint16 number, double requestDate);

// Writes the requests of the described part (state.PrtDscrptn, state.OrderKind): one
// record a unit of the quantity, numbered as the report's next request, and the
// report's earlier requests given the new count, so that all of them read n of
// RqstCount. RqstCount is raised once the records are written; a report's first
// request (RqstCount 0) starts a new set. Throws FileError.
void WriteReportPartsRequests(Station& station, ReportState& state, const JobRecord& job, const PartsMachine& machine,
                              int quantity);

} // namespace wf
